// The unit level-up window over a live headless game on the null device,
// with three level perks of its own whose display names differ in case
// ("cinder", "Ash", "Ember") and change the hit points and the dodge:
// the offer's order, the preview and its colours, that the preview never
// stays on the unit, the titles and the level line, reopening for another
// unit, OK and a double click requesting the perk, an empty offer, the
// fanfare's own draw, and a unit destroyed while the window is open.
#include "game/Screens/UnitScreens/LevelUpWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/InfoCardStatTitleEntryWnd.h"
#include "game/Screens/LevelUpWndEntry_LargePerk.h"
#include "game/Screens/ScreenRandom.h"
#include "game/Screens/UnitScreens/LevelUpWndEntry_SmallPerk.h"
#include "game/Screens/UnitScreens/LevelUpWndMessageData.h"
#include "game/World/GameText.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Five perks every unit reaching level 2 is offered: the offer (five
// perks) is theirs alone, none drawn by chance.
std::string LevelUpPerk(const char* name, const char* display, const char* stat, int32_t value)
{
    // The texts are pasted into the XML as they stand, so they must hold no markup characters. The
    // value is added to the stat, so Ember's -2 lowers the hit points it names.
    return std::string("<AbilityBonusOption InternalName=\"") + name + "\"><DisplayName>" + display +
           "</DisplayName><Description>" + display + " perk.</Description><RequiredLevel>2</RequiredLevel>"
           "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute><StrVal>" + stat +
           "</StrVal><Value>" + std::to_string(value) + "</Value></GameModifier></AbilityBonusOption>";
}

// The perks are listed as cinder, Ash, Ember, Dusk, birch, which is not sorted order, so a window
// that merely kept the file's order would fail the sorting test. Dodge and hit points are both
// covered, and Ember is the one perk that lowers a stat.
std::string LevelUpPerkFixture()
{
    return "<AbilityBonuses><AbilityBonus InternalName=\"Test_LevelUpPerks\"><DisplayName>Test Level Perks"
           "</DisplayName><AbilityBonusType>Unit_Level</AbilityBonusType>" +
           LevelUpPerk("Test_LevelPerk_Cinder", "cinder", "UnitStat_Dodge", 5) +
           LevelUpPerk("Test_LevelPerk_Ash", "Ash", "UnitStat_HitPoints", 3) +
           LevelUpPerk("Test_LevelPerk_Ember", "Ember", "UnitStat_HitPoints", -2) +
           LevelUpPerk("Test_LevelPerk_Dusk", "Dusk", "UnitStat_Dodge", 1) +
           LevelUpPerk("Test_LevelPerk_Birch", "birch", "UnitStat_Dodge", 2) + "</AbilityBonus></AbilityBonuses>";
}

// Internal names, which must match the fixture above: HoldsAnyTestPerk looks the perks up by them,
// so a name misspelt here would make its checks pass without testing anything.
const std::vector<std::string> LEVEL_UP_OFFER = {"Test_LevelPerk_Cinder", "Test_LevelPerk_Ash", "Test_LevelPerk_Ember",
                                                 "Test_LevelPerk_Dusk", "Test_LevelPerk_Birch"};
// Display names in the order the window must show. A plain byte comparison would put Ash, Dusk,
// Ember before birch and cinder, since capitals sort before small letters.
const std::vector<std::string> LEVEL_UP_SORTED = {"Ash", "birch", "cinder", "Dusk", "Ember"};

// Gives each test a loaded, still closed window and two units, the sovereign and a militia, each
// with exactly one level-up pending. Tests open the window themselves through Open.
class LevelUpWndTest : public CMainScreenPanelTest
{
protected:
    // The perks are loaded once for the suite, after the base class has set up its own data and
    // before SetUp makes a unit gain a level, so they are there when the offers are made.
    static void SetUpTestSuite()
    {
        CMainScreenPanelTest::SetUpTestSuite();
        const std::string fixture = LevelUpPerkFixture();
        ASSERT_EQ(GenericLoadXMLBuffer(fixture.data(), fixture.size(), "level_perks.xml", nullptr, nullptr, 0), S_OK);
    }

    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked
        // about here before its world and root window are used.
        ASSERT_FALSE(HasFatalFailure());
        m_Root.SetSize(1024, 768);
        m_Window = new CLevelUpWnd(&m_Root);
        m_Window->LoadResources();
        // Loading advances through queued events, so they are delivered between polls. After 50
        // passes the loop gives up, and the assertion below it tells a finished load from one that
        // never ended.
        for (int32_t pass = 0; pass < 50 && m_Window->PollResources() == 0; ++pass) {
            DeliverQueuedEvents();
        }
        ASSERT_NE(m_Window->PollResources(), 0);
        m_Root.Show();
        m_Sovereign.Attach(LocalPlayer()->GetSovereign());
        ASSERT_TRUE(m_Sovereign);
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y));
        m_Militia = MakeUnit(m_Local, x, y);
        ASSERT_TRUE(m_Militia);
        // A plain unit of a type that chooses perks on its level-ups.
        m_MilitiaType = m_Militia->GetUnitType();
        ASSERT_NE(m_MilitiaType, nullptr);
        // Set before the experience is granted below, so that the militia's level-up is one that
        // offers perks. The flag belongs to the type, not to this unit, which is why TearDown sets
        // it back.
        m_MilitiaType->SetField("GetPerksOnLevelUp", "1");
        for (CUnit* unit : {m_Sovereign.Get(), m_Militia.Get()}) {
            ASSERT_EQ(unit->GetLevel(), 1);
            // Granting just the amount the next level asks for takes both units from level 1
            // through one level-up, leaving one choice pending. The tests rely on that single
            // choice being used up.
            ASSERT_EQ(unit->GainExperience(unit->GetNextLevelExperience(), 1, nullptr), 1);
            ASSERT_EQ(unit->GetPendingLevelUps(), 1);
        }
    }

    void TearDown() override
    {
        // Still null when SetUp stopped before it reached the type. Otherwise the flag is put
        // back, as the registry keeps the type beyond this test.
        if (m_MilitiaType != nullptr) {
            m_MilitiaType->SetField("GetPerksOnLevelUp", "0");
        }
        // The unit references are dropped while the base fixture is still standing, before its
        // TearDown runs.
        m_Militia.Reset();
        m_Sovereign.Reset();
        CMainScreenPanelTest::TearDown();
    }

    // As the popup manager opens the window: the payload, then Show.
    void Open(CUnit* unit, int32_t level)
    {
        // This reference ends with the function, so the window has to hold on by itself to what it
        // needs. The level is handed over separately from the unit and need not be the unit's own.
        SmartPtr<CLevelUpWndMessageData> payload(new CLevelUpWndMessageData(unit, level));
        m_Window->SetMessageData(payload.Get());
        m_Window->Show();
    }

    // Names are read from the rows, in the order shown. A row of another class gives a marker
    // text, so a comparison fails with a readable message; a missing list gives an empty result,
    // just like an empty offer.
    std::vector<std::string> ChoiceNames() const
    {
        std::vector<std::string> names;
        CCustomListBox* list = m_Window->GetChoiceList();
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CLevelUpWndEntry_LargePerk*>(list->GetEntry(i));
            names.push_back(row != nullptr ? row->GetDisplayName() : "(not a perk row)");
        }
        return names;
    }

    CCustomListBoxEntry* ChoiceRow(uint32_t index) const
    {
        CCustomListBox* list = m_Window->GetChoiceList();
        return list != nullptr ? list->GetEntry(index) : nullptr;
    }

    // The offer's row of the perk, by display name; its index.
    uint32_t ChoiceIndex(const char* display) const
    {
        // The match is exact, case included: "birch" is found, "Birch" is not. With the five perks
        // sorted, "Ember" gives 4.
        const std::vector<std::string> names = ChoiceNames();
        for (uint32_t i = 0; i < names.size(); ++i) {
            if (names[i] == display) {
                return i;
            }
        }
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded and
        // the test goes on with the first row.
        ADD_FAILURE() << display << " not offered";
        return 0;
    }

    // A row of the offer clicked: the list selects it and tells the window.
    void SelectChoice(uint32_t index)
    {
        m_Window->GetChoiceList()->SetSelectedEntry(ChoiceRow(index), true, false);
    }

    // A row of the offer double-clicked: selected, then the list's notice.
    void DoubleClickChoice(uint32_t index)
    {
        SelectChoice(index);
        // The notice sits in the upper 16 bits of the message with control number 0 below, and the
        // row travels as a pointer in the last argument.
        m_Window->HandleMessage(m_Window, CCustomListBox::MSG_ROW_DOUBLE_CLICKED << 16, 0,
                                reinterpret_cast<uintptr_t>(ChoiceRow(index)));
    }

    // The stat row of the stat; null when not listed.
    CInfoCardStatTitleEntryWnd* StatRow(const char* statName) const
    {
        // Names and rows run in parallel: the name at an index belongs to the row at the same
        // index. Both sizes bound the loop, so a mismatch ends in null and not in a read past the
        // end.
        const std::vector<std::string>& names = m_Window->GetStatNames();
        for (size_t i = 0; i < names.size() && i < m_Window->GetStatRows().size(); ++i) {
            if (names[i] == statName) {
                return m_Window->GetStatRows()[i];
            }
        }
        return nullptr;
    }

    // Gives 0 for a missing row or value control, so that a comparison reports a failure where a
    // null pointer would crash the test.
    static uint32_t ValueColour(CInfoCardStatTitleEntryWnd* row)
    {
        MWin* value = row != nullptr ? row->GetControl(CInfoCardStatTitleEntryWnd::CONTROL_VALUE) : nullptr;
        return value != nullptr ? value->GetTextColor() : 0;
    }

    static std::string ValueText(CInfoCardStatTitleEntryWnd* row)
    {
        return row != nullptr ? row->GetStaticText(CInfoCardStatTitleEntryWnd::CONTROL_VALUE) : "(no row)";
    }

    std::string Text(uint32_t control) const { return m_Window->GetStaticText(control); }

    // Asks only for perks the unit holds itself, by internal name, and stops at the first one
    // found. The tests use it to show that a preview has not been left on the unit.
    static bool HoldsAnyTestPerk(const CUnit& unit)
    {
        for (const std::string& name : LEVEL_UP_OFFER) {
            if (unit.HoldsOwnAbilityBonusOption(name.c_str())) {
                return true;
            }
        }
        return false;
    }

    CLevelUpWnd* m_Window = nullptr;   // a child of m_Root
    UnitRef m_Sovereign;
    UnitRef m_Militia;
    CUnitType* m_MilitiaType = nullptr;   // the registry keeps it
};

TEST_F(LevelUpWndTest, OfferIsSortedWithoutCaseAndTheFirstIsPreviewed)
{
    CInfoCardStatTitleEntryWnd* hitPoints = nullptr;
    // Read before the window opens, so a preview that changed the unit could not spoil the value
    // compared with below.
    const float before = m_Sovereign->GetUnitStat("UnitStat_HitPoints");
    Open(m_Sovereign.Get(), 2);

    EXPECT_EQ(ChoiceNames(), LEVEL_UP_SORTED);
    ASSERT_NE(m_Window->GetSelectedPerk(), nullptr);
    EXPECT_STREQ(m_Window->GetSelectedPerk()->GetInternalName(), "Test_LevelPerk_Ash");
    EXPECT_EQ(m_Window->GetChoiceList()->GetSelectedEntry(), ChoiceRow(0));
    EXPECT_EQ(Text(CLevelUpWnd::CONTROL_CONTEXT_TITLE), "Ash");
    hitPoints = StatRow("UnitStat_HitPoints");
    ASSERT_NE(hitPoints, nullptr);
    // The row keeps the unpreviewed value as its base and shows the previewed one as text. Ash
    // adds 3, so a base of 10 would read 13, in the colour for a higher value.
    EXPECT_EQ(hitPoints->GetBaseValue(), int32_t(before));
    EXPECT_EQ(ValueText(hitPoints), std::to_string(int32_t(before) + 3));
    EXPECT_EQ(ValueColour(hitPoints), CInfoCardStatTitleEntryWnd::HIGHER_COLOUR);
    // The preview is the window's: the unit's stats and perks are as before.
    EXPECT_FALSE(HoldsAnyTestPerk(*m_Sovereign));
    EXPECT_FLOAT_EQ(m_Sovereign->GetUnitStat("UnitStat_HitPoints"), before);
}

// Each case is measured from the unit's own stats and not from the choice before. Going from Ember
// (-2) to Ash (+3) must show the base plus 3; a preview that piled up would show the base plus 1.
TEST_F(LevelUpWndTest, ASecondChoiceReplacesTheFirstAndNothingStaysOnTheUnit)
{
    const float hitPoints = m_Sovereign->GetUnitStat("UnitStat_HitPoints");
    const float dodge = m_Sovereign->GetUnitStat("UnitStat_Dodge");
    // The list hands out references that the caller must release, so only the count is kept for
    // comparison after the window has closed.
    const size_t perksBefore = [&] {
        std::vector<CAbilityBonusOption*> held;
        m_Sovereign->GetAbilityBonusOptions(held, -1);
        const size_t count = held.size();
        for (CAbilityBonusOption* option : held) {
            option->Release();
        }
        return count;
    }();
    Open(m_Sovereign.Get(), 2);
    struct SCase
    {
        const char* name;
        const char* row;
        int32_t hitPointsChange;
        int32_t dodgeChange;
    };
    const SCase cases[] = {
        {"cinder: the dodge up, the hit points back", "cinder", 0, 5},
        {"Ember: the hit points down, the dodge back", "Ember", -2, 0},
        {"Ash again", "Ash", 3, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SelectChoice(ChoiceIndex(c.row));
        EXPECT_EQ(ValueText(StatRow("UnitStat_HitPoints")), std::to_string(int32_t(hitPoints) + c.hitPointsChange));
        EXPECT_EQ(ValueText(StatRow("UnitStat_Dodge")), std::to_string(int32_t(dodge) + c.dodgeChange));
        // The expected colour follows the sign of the hit point change: cinder (0) gives the row's
        // neutral colour, Ember (-2) the lower one, Ash (+3) the higher one.
        const uint32_t expected = c.hitPointsChange > 0   ? CInfoCardStatTitleEntryWnd::HIGHER_COLOUR
                                  : c.hitPointsChange < 0 ? CInfoCardStatTitleEntryWnd::LOWER_COLOUR
                                                          : StatRow("UnitStat_HitPoints")->GetEqualColour();
        EXPECT_EQ(ValueColour(StatRow("UnitStat_HitPoints")), expected);
        // What a save made now would write: none of the offer.
        EXPECT_FALSE(HoldsAnyTestPerk(*m_Sovereign));
    }
    // Closed from outside (the game ending) without a perk taken.
    m_Window->Hide(false);
    EXPECT_TRUE(m_Window->IsHidden(false));
    // Hiding the window lets go of the unit, the chosen perk and the stat rows, so a closed window
    // keeps nothing of the unit it showed.
    EXPECT_EQ(m_Window->GetUnit(), nullptr);
    EXPECT_EQ(m_Window->GetSelectedPerk(), nullptr);
    EXPECT_TRUE(m_Window->GetStatRows().empty());
    // Counted again to catch perks beyond the five of the fixture: the total held must equal the
    // one taken before opening.
    std::vector<CAbilityBonusOption*> held;
    m_Sovereign->GetAbilityBonusOptions(held, -1);
    EXPECT_EQ(held.size(), perksBefore);
    for (CAbilityBonusOption* option : held) {
        option->Release();
    }
    EXPECT_FLOAT_EQ(m_Sovereign->GetUnitStat("UnitStat_HitPoints"), hitPoints);
    EXPECT_FLOAT_EQ(m_Sovereign->GetUnitStat("UnitStat_Dodge"), dodge);
}

TEST_F(LevelUpWndTest, TitleAndLevelLineFollowTheUnit)
{
    struct SCase
    {
        const char* name;
        bool sovereign;
        int32_t level;
        std::string title;
    };
    const std::string unitTitle = GetGameTextOrKey("LevelUpWnd", "Title_Unit");
    const std::string militiaName = m_Militia->GetName();
    char formatted[256];
    // The title for a plain unit is a format text that takes the unit's name, while the
    // sovereign's is used as it stands.
    std::snprintf(formatted, sizeof(formatted), unitTitle.c_str(), militiaName.c_str());
    const SCase cases[] = {
        {"the sovereign", true, 2, GetGameTextOrKey("LevelUpWnd", "Title_Sovereign")},
        {"a plain unit", false, 12, formatted},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CUnit* unit = c.sovereign ? m_Sovereign.Get() : m_Militia.Get();
        Open(unit, c.level);
        EXPECT_EQ(Text(CLevelUpWnd::CONTROL_TITLE), c.title);
        EXPECT_EQ(Text(CLevelUpWnd::CONTROL_UNIT_NAME), unit->GetName());
        // The militia has gained a single level, yet 12 is expected here: the line shows the level
        // given in the payload, not one read from the unit.
        EXPECT_EQ(Text(CLevelUpWnd::CONTROL_LEVEL),
                  std::string(GetGameTextOrKey("General", "Level")) + ": " + std::to_string(c.level));
        m_Window->Hide(false);
    }
    EXPECT_NE(Text(CLevelUpWnd::CONTROL_TITLE), "Title_Sovereign") << "the table has the key";
}

TEST_F(LevelUpWndTest, ReopeningForAnotherUnitKeepsNothingOfThePrevious)
{
    // Gives the sovereign a held perk, so that the held list has a row which could wrongly survive
    // the change to the militia.
    ASSERT_EQ(m_Sovereign->AddAbilityBonusOptionByName("Spirit_Wolfheart"), 1);
    Open(m_Sovereign.Get(), 2);
    SelectChoice(ChoiceIndex("Ember"));
    ASSERT_GT(m_Window->GetHeldList()->GetEntryCount(), 0u);
    EXPECT_EQ(m_Window->GetSelectedPerk()->GetDisplayName(), "Ember");
    // A second payload while the first shows.
    Open(m_Militia.Get(), 2);
    EXPECT_EQ(m_Window->GetUnit(), m_Militia.Get());
    EXPECT_EQ(ChoiceNames(), LEVEL_UP_SORTED);
    ASSERT_NE(m_Window->GetSelectedPerk(), nullptr);
    EXPECT_EQ(m_Window->GetSelectedPerk()->GetDisplayName(), "Ash") << "the new unit's first, not the old choice";
    // Rows of both lists name their unit, whether they are of the large or the small kind. A row
    // of neither kind yields null and fails the comparison.
    for (CCustomListBox* list : {m_Window->GetHeldList(), m_Window->GetChoiceList()}) {
        for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
            const auto* large = dynamic_cast<const CLevelUpWndEntry_LargePerk*>(list->GetEntry(i));
            const auto* small = dynamic_cast<const CLevelUpWndEntry_SmallPerk*>(list->GetEntry(i));
            EXPECT_EQ(large != nullptr ? large->GetUnit() : small != nullptr ? small->GetUnit() : nullptr,
                      m_Militia.Get())
                << "row " << i;
        }
    }
    // Names, row pointers and list entries must agree in number. Rows left from the sovereign
    // would make the list longer than the names.
    EXPECT_EQ(m_Window->GetStatRows().size(), m_Window->GetStatNames().size());
    EXPECT_EQ(m_Window->GetStatsList()->GetEntryCount(), m_Window->GetStatNames().size());
    EXPECT_FALSE(HoldsAnyTestPerk(*m_Sovereign));
    m_Sovereign->RemoveAbilityBonusOption("Spirit_Wolfheart");
}

// Both ways of confirming end in the same queued request: the window closes at once, but the unit
// gets the perk only when the events are delivered.
TEST_F(LevelUpWndTest, OkOrADoubleClickRequestsTheChosenPerk)
{
    struct SCase
    {
        const char* name;
        uint32_t message;   // 0: the OK button
        CUnit* unit;
        const char* row;
        const char* taken;
    };
    const SCase cases[] = {
        {"OK on the second choice", 0, m_Militia.Get(), "birch", "Test_LevelPerk_Birch"},
        {"a double click on another", CCustomListBox::MSG_ROW_DOUBLE_CLICKED, m_Sovereign.Get(), "Ember",
         "Test_LevelPerk_Ember"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitRef unit(c.unit);
        Open(unit.Get(), 2);
        SelectChoice(ChoiceIndex(c.row));
        if (c.message == 0) {
            m_Window->HandleMessage(m_Window, MakeMWinMessage(MWIN_BUTTON_CLICKED, CLevelUpWnd::CONTROL_OK), 0, 0);
        } else {
            // This selects the row once more before the notice is sent, as a real double click
            // would.
            DoubleClickChoice(ChoiceIndex(c.row));
        }
        EXPECT_TRUE(m_Window->IsHidden(false));
        EXPECT_FALSE(unit->HoldsOwnAbilityBonusOption(c.taken)) << "taken only by the request's handler";
        DeliverQueuedEvents();
        EXPECT_TRUE(unit->HoldsOwnAbilityBonusOption(c.taken));
        // The single level-up from SetUp is used up by the request, and the offer that went with
        // it is gone.
        EXPECT_EQ(unit->GetPendingLevelUps(), 0);
        EXPECT_TRUE(unit->GetOfferedPerks().empty());
        unit->RemoveAbilityBonusOption(c.taken);
    }
}

// With no rows there is no selection to request, but OK must still close the window so the player
// is not stuck in it.
TEST_F(LevelUpWndTest, AnEmptyOfferClosesOnOkWithoutARequest)
{
    // Its level-up spent elsewhere: nothing is offered any more.
    m_Militia->ConsumePerkOffer();
    Open(m_Militia.Get(), 2);
    EXPECT_TRUE(ChoiceNames().empty());
    EXPECT_EQ(m_Window->GetSelectedPerk(), nullptr);
    m_Window->HandleMessage(m_Window, MakeMWinMessage(MWIN_BUTTON_CLICKED, CLevelUpWnd::CONTROL_OK), 0, 0);
    EXPECT_TRUE(m_Window->IsHidden(false));
    // Delivered so that a request sent by mistake would take effect and show up in the checks
    // below.
    DeliverQueuedEvents();
    EXPECT_EQ(m_Militia->GetPendingLevelUps(), 0);
    EXPECT_FALSE(HoldsAnyTestPerk(*m_Militia.Get()));
}

TEST_F(LevelUpWndTest, TheFanfareIsDrawnFromTheScreensOwnGenerator)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        // The generator is seeded and drawn once to learn whether the number is odd, then seeded
        // again so that the window's own draw meets the same number.
        SeedScreenRandom(seed);
        const bool odd = (DrawScreenRandom() & 1) != 0;
        SeedScreenRandom(seed);
        // Earlier calls are dropped, so the count below covers this opening alone.
        m_Presentation.m_Calls.clear();
        const uint32_t gameState = platform::CrtRandState();
        Open(m_Militia.Get(), 2);
        EXPECT_EQ(platform::CrtRandState(), gameState) << "the game's sequence never moves for a sound";
        const std::string expected = odd ? "LevelUp_K_1" : "LevelUpCity_K_1";
        size_t found = 0;
        for (const std::string& call : m_Presentation.m_Calls) {
            // Neither sound name is contained in the other, as "City" stands before the underscore
            // in one of them, so a search for part of the call text cannot confuse the two.
            found += call.find(expected) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(found, 1u) << "seed " << seed;
        m_Window->Hide(false);
    }
}

// The window learns of the loss on a tick, not at the moment of destruction. The first tick, with
// the unit alive, shows that ticking alone does not close it.
TEST_F(LevelUpWndTest, AUnitDestroyedWhileShownClosesTheWindowWithAWarning)
{
    CTestLog log;
    Open(m_Militia.Get(), 2);
    ASSERT_FALSE(m_Window->IsHidden(false));
    m_Window->HandleMessage(m_Window, MakeMWinMessage(MWIN_TICK, 0), 20, 0);
    EXPECT_FALSE(m_Window->IsHidden(false)) << "a live unit keeps the window";
    // The test's own reference is still held here, so the window must go by the unit's being
    // destroyed and cannot wait for the last reference to go.
    m_Militia->Destroy(1, 0);
    m_Window->HandleMessage(m_Window, MakeMWinMessage(MWIN_TICK, 0), 20, 0);
    EXPECT_TRUE(m_Window->IsHidden(false));
    EXPECT_EQ(m_Window->GetUnit(), nullptr);
    // Exactly one warning is expected for the whole run, including the tick that found the unit
    // alive.
    EXPECT_EQ(log.Count("WARNING: LevelUpWnd: unit"), 1u);
}
} // namespace
