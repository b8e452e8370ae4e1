/*
 * Checks the city banner by changing a city and its owner, handing the city to the window with
 * SetCity, and reading the controls and list rows back. The fixture loads a few spell definitions
 * from XML and builds one city on a hub owned by player 1. Modifier instances drive most of the
 * display: their source type and source name choose the crest and the enchantment cells, and
 * essence sets how many slots there are. The window is read after SetCity, so a test that changes
 * the city or its owner calls it again before it looks.
 */
#include "game/hud/CityHUDWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/AnimatedSlider.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/FontManager.h"
#include "game/City/City.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellRepository.h"
#include "game/hud/CityHUDEntries.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/hud/HUDWindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Source types for the modifiers the tests add: with the first the source name is a spell, with
// the second it is an unlock option such as "UnlockFortress".
constexpr int32_t SPELL_SOURCE = 55;
constexpr int32_t OPTION_SOURCE = 17;

// A city of player 1 on its own hub, with the banner window and two city
// enchantments ("Ward", "Bounty"), one hidden from the banner ("Secret")
// and one for units ("Haste").
class CityHUDWndTest : public HUDWindowTest
{
protected:
    // The spell repository exists before the XML is read, and the window is made last, when the
    // hub, city and owner's colour are in place. It is not given the city here; each test does
    // that itself.
    void SetUp() override
    {
        HUDWindowTest::SetUp();
        CreateSpellRepository();
        const char* spells[][2] = {{"Ward", "FriendlyCity"}, {"Bounty", "FriendlyCity"}, {"Haste", "FriendlyUnit"}};
        std::string xml = "<Spells>";
        for (const auto& [name, target] : spells) {
            xml += std::string("<SpellDef InternalName='") + name + "'><DisplayName>" + name +
                   "</DisplayName><SpellTargetType>" + target +
                   "</SpellTargetType><IconFG>Spell.png</IconFG><IconColor>255,0,0</IconColor></SpellDef>";
        }
        // Aimed at cities like Ward and Bounty, so its hiding flag is what keeps it off the
        // banner. Haste is left out for its target instead.
        xml += "<SpellDef InternalName='Secret'><SpellTargetType>FriendlyCity</SpellTargetType>"
               "<HideInZarididorur>1</HideInZarididorur></SpellDef></Spells>";
        ReadXml(xml);
        ASSERT_NE(FinishLoadingAllDefinitions(), 0);
        m_Hub->SetOwner(1);
        m_Hub->SetName("Emberfall");
        m_Hub->SetTilePosition(4, 6, 0.0f, 0.0f, false);
        m_City->SetCityHub(m_Hub.Get());
        Player(1).SetZoneOfControlColor(int32_t(0xFF2040C0u));
        m_Window = MakeWindow<CCityHUDWnd>();
    }

    // Takes things down from the user to the used: the window first, then the modifiers, the city
    // and the hub. The references are emptied by hand because the fixture's members would
    // otherwise live on until after TearDown, past the repository and the base window support.
    void TearDown() override
    {
        DeleteWindow(m_Window);
        for (const SmartPtr<COrvaneGameModifierInstance>& instance : m_Instances) {
            m_City->RemoveModifierInstance(instance.Get());
        }
        m_Instances.clear();
        m_City = SmartPtr<CCity>();
        m_Hub = SmartPtr<CTestHub>();
        DestroySpellRepository();
        HUDWindowTest::TearDown();
    }

    // Builds a modifier through its text fields, as a definition would be, and puts an instance of
    // it on the city. The instance is also kept in m_Instances, so that it can be removed again;
    // the returned pointer is borrowed from there. The cast id tells separate castings of a spell
    // apart, and -1 is used when there is none.
    COrvaneGameModifierInstance* Add(const char* attribute, float value, int32_t sourceType, const char* source,
                                     int32_t cast = -1)
    {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", "Resource");
        modifier->SetField("Attribute", attribute);
        modifier->SetField("Value", std::to_string(value).c_str());
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        instance->SetSourceType(sourceType);
        instance->SetSourceName(source);
        instance->SetCastID(cast);
        m_City->AddModifierInstance(instance.Get());
        m_Instances.push_back(instance);
        return instance.Get();
    }
    // Source type 0 is neither a spell nor an option, so essence changes the number of slots
    // without adding a cell or a rank of its own.
    void AddEssence(float amount) { Add("TileYieldEssence", amount, 0, "Shrine"); }
    // The gold is a mere carrier: the banner tests look at the spell's name and the cast id.
    void AddEnchantment(const char* spell, int32_t cast) { Add("Gold", 1.0f, SPELL_SOURCE, spell, cast); }

    // How many shown cells of the enchantment list are of the row class.
    template <class TRow>
    uint32_t ShownCells() const
    {
        // Goes over the shown entries, not all the rows the list holds, and counts those the cast
        // accepts.
        CCustomListBox* list = m_Window->GetEnchantmentList();
        uint32_t count = 0;
        for (uint32_t i = 0; i < list->GetShownEntryCount(); ++i) {
            count += dynamic_cast<TRow*>(list->GetShownEntry(i)) != nullptr ? 1 : 0;
        }
        return count;
    }

    SmartPtr<CTestHub> m_Hub{new CTestHub()};
    SmartPtr<CCity> m_City{new CCity(5)};
    std::vector<SmartPtr<COrvaneGameModifierInstance>> m_Instances;
    // Null until SetUp; owned by the fixture and freed through DeleteWindow.
    CCityHUDWnd* m_Window = nullptr;
};
} // namespace

// The brightness weighs the channels: yellow is 0.299 for red plus 0.587 for green, 0.886 in all.
// The limit itself belongs to the white text: grey 153 is 153 / 255 = 0.6 and gets white, grey 154
// is about 0.604 and gets black.
TEST_F(CityHUDWndTest, NameIsBlackOnBrightColoursAndWhiteFromExactlyPointSixDown)
{
    struct SCase { const char* name; uint32_t colour; uint32_t text; };
    const SCase cases[] = {
        {"white", 0xFFFFFFFFu, 0xFF000000u},
        {"yellow, L 0.886", 0xFFFFFF00u, 0xFF000000u},
        {"grey 153, L exactly 0.6", 0xFF999999u, 0xFFFFFFFFu},
        {"grey 154, just above", 0xFF9A9A9Au, 0xFF000000u},
        {"dark blue", 0xFF2040C0u, 0xFFFFFFFFu},
    };
    MWin* title = m_Window->GetControl(CCityHUDWnd::CONTROL_NAME);
    ASSERT_NE(title, nullptr);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Player(1).SetZoneOfControlColor(int32_t(c.colour));
        // The same city is given again each time, so the window must read the owner's colour
        // afresh and not skip a city it already shows.
        m_Window->SetCity(m_City.Get());
        EXPECT_EQ(title->GetTextColor(), c.text);
        EXPECT_EQ(m_Window->GetTintColor(), c.colour);
        EXPECT_STREQ(title->GetText(), "Emberfall");
    }
}

TEST_F(CityHUDWndTest, LongNameWidensTheBannerAndTheNextShortOneShrinksItBack)
{
    const int32_t base = m_Window->GetBaseWidth();
    ASSERT_EQ(base, 256) << "the container's layout width";
    MWin* container = m_Window->GetControl(CCityHUDWnd::CONTROL_CONTAINER);
    MWin* title = m_Window->GetControl(CCityHUDWnd::CONTROL_NAME);
    // Read before any long name is set, so this is the layout's width, to which the title must
    // return.
    const int32_t titleWidth = title->GetWidth();

    // 26 characters of the fake font's 10 pixels: wider than the banner.
    const char* longName = "Aaaaaaaaaaaaaaaaaaaaaaaaaa";
    const int32_t nameWidth = m_DrawManager.GetFontManager()->MeasureText(title->GetFontName(), longName);
    ASSERT_GT(nameWidth, base);
    m_Hub->SetName(longName);
    m_Window->SetCity(m_City.Get());
    // The banner grows by as much as the title does. The 26 characters measure 260 pixels, so the
    // title becomes 270 and the banner 256 - titleWidth + 270.
    const int32_t wide = base - titleWidth + nameWidth + 10;
    EXPECT_EQ(m_Window->GetWidth(), wide);
    EXPECT_EQ(container->GetWidth(), wide);
    EXPECT_EQ(title->GetWidth(), nameWidth + 10) << "the name's width and its margin";

    // Narrower than the title itself, or wider than the title but not than
    // the banner: the layout's width.
    for (const char* name : {"Ash", "Bbbbbbbbbbbbbbbbbbbbbbbbb"}) {
        // The shrinking has to start from the remembered base width, as the current one is still
        // the wide one. The 25 characters measure 250 pixels: that stays within 256, although the
        // margin of 10 would bring it to 260, so the name alone decides.
        SCOPED_TRACE(name);
        m_Hub->SetName(name);
        m_Window->SetCity(m_City.Get());
        EXPECT_EQ(m_Window->GetWidth(), base);
        EXPECT_EQ(container->GetWidth(), base);
        EXPECT_EQ(title->GetWidth(), titleWidth);
    }
}

// The filter key names the crest: 1 without a rank, 2 for the conclave, 3 for the fortress, 4 for
// the trade guild. When a city has two ranks the lower key wins, so guild and fortress together
// show 3.
TEST_F(CityHUDWndTest, CrestFollowsTheFirstRankTheCityHas)
{
    struct SCase
    {
        const char* name;
        std::vector<const char*> options;
        uint32_t filter;
    };
    const SCase cases[] = {
        {"none", {}, 1},
        {"trade guild", {"UnlockTradeGuild"}, 4},
        {"fortress over trade guild", {"UnlockTradeGuild", "UnlockFortress"}, 3},
        {"conclave over fortress", {"UnlockFortress", "UnlockConclave"}, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* option : c.options) {
            Add("Gold", 1.0f, OPTION_SOURCE, option);
        }
        m_Window->SetCity(m_City.Get());
        CCustomListBox* crests = m_Window->GetCrestList();
        ASSERT_NE(crests, nullptr);
        // All four crests stay in the list and the filter lets one through.
        EXPECT_EQ(crests->GetEntryCount(), 4u);
        ASSERT_EQ(crests->GetShownEntryCount(), 1u);
        EXPECT_EQ(crests->GetShownEntry(0)->GetFilterKey(), c.filter);
        EXPECT_EQ(crests->GetShownEntry(0)->GetTintColor(), 0xFF2040C0u) << "tinted with the owner's colour";
        // The city is shared by the cases, so its modifiers are taken off before the next one; a
        // rank left over could outweigh the one under test.
        for (const SmartPtr<COrvaneGameModifierInstance>& instance : m_Instances) {
            m_City->RemoveModifierInstance(instance.Get());
        }
        m_Instances.clear();
    }
}

// The banner shows five cells in all cases. Essence, capped at five, gives the slots; enchantments
// take the first ones and blanks fill up the rest. Essence 3 with one enchantment gives 1 full, 3
// - 1 = 2 empty and 5 - 3 = 2 blank. Without essence even a cast Ward gets no cell.
TEST_F(CityHUDWndTest, CellsShowEnchantmentsThenFreeSlotsThenBlanks)
{
    struct SCase
    {
        const char* name;
        float essence;
        std::vector<std::pair<const char*, int32_t>> enchantments;   // spell, cast id
        uint32_t full, empty, blank;
    };
    const SCase cases[] = {
        {"no essence", 0.0f, {{"Ward", 1}}, 0, 0, 5},
        {"essence 3, one enchantment", 3.0f, {{"Ward", 1}}, 1, 2, 2},
        {"essence 7, none", 7.0f, {}, 0, 5, 0},
        {"one cast twice is one cell", 3.0f, {{"Ward", 4}, {"Ward", 4}, {"Bounty", 5}}, 2, 1, 2},
        {"hidden, unit and unknown spells take none", 2.0f, {{"Secret", 1}, {"Haste", 2}, {"Nothing", 3}}, 0, 2, 3},
        {"at most five enchantments", 9.0f,
         {{"Ward", 1}, {"Ward", 2}, {"Ward", 3}, {"Ward", 4}, {"Ward", 5}, {"Ward", 6}}, 5, 0, 0},
        {"free slots fill no more than five cells", 9.0f, {{"Ward", 1}, {"Bounty", 2}}, 2, 3, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With no essence the city gets no essence modifier at all, rather than one worth zero.
        if (c.essence > 0.0f) {
            AddEssence(c.essence);
        }
        for (const auto& [spell, cast] : c.enchantments) {
            AddEnchantment(spell, cast);
        }
        m_Window->SetCity(m_City.Get());
        EXPECT_EQ(m_Window->GetEnchantmentList()->GetShownEntryCount(), 5u);
        // The three counts add up to five in each case. With essence 9 and two enchantments seven
        // slots would be free, but three cells are left for them.
        EXPECT_EQ(ShownCells<CCityHUDEnchantmentEntry_Full>(), c.full);
        EXPECT_EQ(ShownCells<CCityHUDEnchantmentEntry_Empty>(), c.empty);
        EXPECT_EQ(ShownCells<CCityHUDEnchantmentEntry_Blank>(), c.blank);
        for (const SmartPtr<COrvaneGameModifierInstance>& instance : m_Instances) {
            m_City->RemoveModifierInstance(instance.Get());
        }
        m_Instances.clear();
    }
    // Five rows of each of the three kinds, since each kind fills all five cells in some case. The
    // total is still 15 after seven fills, so filling again adds no rows.
    EXPECT_EQ(m_Window->GetEnchantmentList()->GetEntryCount(), 15u) << "the rows are made once and kept";
}

TEST_F(CityHUDWndTest, FullCellShowsItsSpell)
{
    AddEssence(1.0f);
    AddEnchantment("Ward", 1);
    m_Window->SetCity(m_City.Get());
    // Enchantments come before free slots, so the one cast spell is in the first cell.
    auto* cell = dynamic_cast<CCityHUDEnchantmentEntry_Full*>(m_Window->GetEnchantmentList()->GetShownEntry(0));
    ASSERT_NE(cell, nullptr);
    EXPECT_STREQ(cell->GetControl(CCityHUDEnchantmentEntry_Full::CONTROL_IMAGE)->GetToolTipText(), "Ward");
    // The mask drops the alpha byte and compares the colour alone: 255,0,0 from the definition is
    // 0xFF0000, while the owner's colour would give 0x2040C0.
    EXPECT_EQ(cell->GetControl(CCityHUDEnchantmentEntry_Full::CONTROL_TINT)->GetTintColor() & 0xFFFFFFu, 0xFF0000u)
        << "the spell's icon colour, not the owner's";
}

// Nothing is queued in this city, so the bar stands at 0 out of 1 and the text control is still
// there.
TEST_F(CityHUDWndTest, ProductionShowsNothingQueuedUntilTheQueueHoldsSomething)
{
    m_Window->SetCity(m_City.Get());
    auto* bar = dynamic_cast<CAnimatedSlider*>(m_Window->GetControl(CCityHUDWnd::CONTROL_PRODUCTION_BAR));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetMaximum(), 1);
    EXPECT_EQ(bar->GetValue(), 0);
    EXPECT_NE(m_Window->GetStaticText(CCityHUDWnd::CONTROL_PRODUCTION_TEXT), nullptr);
}

// Releasing empties both lists but leaves the window usable: the next SetCity makes the same 4 and
// 15 rows anew.
TEST_F(CityHUDWndTest, ReleasingResourcesDropsTheRowsAndTheNextFillMakesThemAgain)
{
    m_Window->SetCity(m_City.Get());
    m_Window->ReleaseResources();
    EXPECT_EQ(m_Window->GetCrestList()->GetEntryCount(), 0u);
    EXPECT_EQ(m_Window->GetEnchantmentList()->GetEntryCount(), 0u);
    m_Window->SetCity(m_City.Get());
    EXPECT_EQ(m_Window->GetCrestList()->GetEntryCount(), 4u);
    EXPECT_EQ(m_Window->GetEnchantmentList()->GetEntryCount(), 15u);
    // Null and an ownerless city change nothing.
    m_Window->SetCity(nullptr);
    // This city has been given neither a hub nor an owner. The rows made for the earlier city must
    // still be there afterwards.
    CCity ownerless(9);
    m_Window->SetCity(&ownerless);
    EXPECT_EQ(m_Window->GetCrestList()->GetEntryCount(), 4u);
}

// The log is opened before a second window is made, so that messages from loading its layouts are
// caught. It is read after the city is set, because the list rows are made by that first fill and
// their layouts must load without complaint too.
TEST_F(CityHUDWndTest, InstallLayoutsMakeEveryNamedControlAndRow)
{
    CTestLog log;
    CCityHUDWnd* window = MakeWindow<CCityHUDWnd>();
    for (uint32_t index = 0; index < 6; ++index) {
        EXPECT_NE(window->GetControl(index), nullptr) << index;
    }
    ASSERT_NE(window->GetCrestList(), nullptr);
    ASSERT_NE(window->GetEnchantmentList(), nullptr);
    AddEssence(2.0f);
    AddEnchantment("Ward", 1);
    window->SetCity(m_City.Get());
    EXPECT_EQ(window->GetCrestList()->GetEntryCount(), 4u);
    // Goes through all entries, not just the shown one, so the three crests held back by the
    // filter are checked as well.
    for (uint32_t i = 0; i < window->GetCrestList()->GetEntryCount(); ++i) {
        CCustomListBoxEntry* crest = window->GetCrestList()->GetEntry(i);
        EXPECT_NE(crest->GetControl(CCityHUDImageEntry::CONTROL_CREST), nullptr) << crest->GetName();
        EXPECT_EQ(crest->GetWidth(), 56) << "sized from its container";
    }
    CCustomListBox* cells = window->GetEnchantmentList();
    ASSERT_EQ(cells->GetShownEntryCount(), 5u);
    for (uint32_t i = 0; i < cells->GetShownEntryCount(); ++i) {
        // An entry can pass the filter and still be hidden, so being counted as shown is not
        // enough here.
        EXPECT_FALSE(cells->GetShownEntry(i)->IsHidden(false)) << "all five fit the line: " << i;
    }
    const std::string text = log.Read();
    EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_EQ(text.find("Error parsing"), std::string::npos) << text;
    EXPECT_EQ(text.find("WARNING"), std::string::npos) << text;
    // TearDown deletes m_Window alone, so this second window is deleted here.
    DeleteWindow(window);
}
