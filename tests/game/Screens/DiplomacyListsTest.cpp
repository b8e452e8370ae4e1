// The diplomacy screen's lists over a live headless game: what each asset
// scroll holds on each page, the treaty classification, the family and
// statistics lists, and the rows' own layouts and bad data.
#include "game/Screens/DiplomacyWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "game/City/City.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Objects/NPCChamp.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerCityRefs.h"
#include "game/Screens/DiplomacyConversationListEntry.h"
#include "game/Screens/DiplomacyScrollCategoryEntryWnd.h"
#include "game/Screens/DiplomacyScrollItemEntryWnd.h"
#include "game/Screens/DiplomacyTradeListEntry.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"
#include "tests/game/Screens/OpenLandCityTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// A shown row: "cat" or "item", its title, its value text, the item's kind.
struct SListRow
{
    // Stays empty for a row that is neither of the two scroll row classes, so an unexpected row
    // still takes its place in the vector and shows up in comparisons.
    std::string what;
    std::string title;
    std::string value;
    // Only item rows overwrite kind and owner; -1 in either therefore marks a category or an
    // unknown row and matches no player index.
    int32_t kind = -1;
    int32_t owner = -1;
};

// Copies the list into plain values, one element per entry and in list order. The copies stay
// usable after the list is emptied or rebuilt, which pointers to the rows would not.
std::vector<SListRow> RowsOf(const CCustomListBox& list)
{
    std::vector<SListRow> rows;
    for (uint32_t index = 0; index < list.GetEntryCount(); ++index) {
        CCustomListBoxEntry* entry = list.GetEntry(index);
        SListRow row;
        // The list hands out entries by their base class only, so the casts decide which control
        // ids may be read.
        if (auto* category = dynamic_cast<CDiplomacyScrollCategoryEntryWnd*>(entry)) {
            row.what = "cat";
            const char* text = category->GetStaticText(CDiplomacyScrollCategoryEntryWnd::CONTROL_TITLE);
            // The test for null is needed because a std::string must not be assigned a null
            // pointer; a missing text reads as empty.
            row.title = text != nullptr ? text : "";
        } else if (auto* item = dynamic_cast<CDiplomacyScrollItemEntryWnd*>(entry)) {
            row.what = "item";
            const char* title = item->GetStaticText(CDiplomacyScrollItemEntryWnd::CONTROL_TITLE);
            const char* value = item->GetStaticText(CDiplomacyScrollItemEntryWnd::CONTROL_VALUE);
            row.title = title != nullptr ? title : "";
            row.value = value != nullptr ? value : "";
            row.kind = item->GetKind();
            row.owner = item->GetOwner();
        }
        rows.push_back(row);
    }
    return rows;
}

// Matches whole titles and makes no difference between categories and items. A test that cares
// which of the two it found uses TitlesOf or reads the row itself.
bool HasTitle(const std::vector<SListRow>& rows, const std::string& title)
{
    for (const SListRow& row : rows) {
        if (row.title == title) {
            return true;
        }
    }
    return false;
}

// Puts the sort of row before its title, so that a category and an item of the same name stay
// apart: "cat:Gold" is not "item:Gold". Comparing the whole vector checks order, missing rows and
// extra rows at once.
std::vector<std::string> TitlesOf(const std::vector<SListRow>& rows)
{
    std::vector<std::string> titles;
    for (const SListRow& row : rows) {
        titles.push_back(row.what + ":" + row.title);
    }
    return titles;
}

std::string DisplayNameOf(const char* type)
{
    // An unknown type name gives an empty string instead of a null dereference, so the test that
    // asked fails on a comparison and not in a crash.
    SmartPtr<CResourceType> found;
    found.Attach(FindResourceType(type));
    return found ? found->GetDisplayName() : std::string();
}
} // namespace

class DiplomacyListsTest : public CMainScreenPanelTest
{
protected:
    // Picks the partners out of the base fixture's live game, opens the conversation between the
    // local player and m_Other, and adds a spare list. Most tests then call one of the screen's
    // Add or Build methods and read the rows back.
    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        // A fatal assertion in the base SetUp ends only that function, so the result is asked for
        // here before m_World is used.
        ASSERT_FALSE(HasFatalFailure());
        for (int32_t index = 0; index < m_World->GetNumPlayers(); ++index) {
            CPlayer* player = m_World->GetPlayer(index);
            // Sorts out every seat that can't serve as a partner. The m_Third branch below leans
            // on this, because it takes whichever player is left without a further test.
            if (index == m_Local || player == nullptr || index == m_World->WildCreaturesPlayerIndex ||
                index == m_World->WildlandsPlayerIndex || player->IsChampNPCFaction() != 0) {
                continue;
            }
            // The first computer faction is talked to, the next player looks on.
            if (m_Other < 0 && player->IsAI() && player->IsMajorFaction() != 0) {
                m_Other = index;
            } else if (m_Third < 0) {
                // This can be a player seen before m_Other is found. With the local player at 0, a
                // human at 1 and a major computer faction at 2, m_Third becomes 1 and m_Other 2.
                m_Third = index;
            }
        }
        // Only m_Other is required of the game. m_Third may stay -1, so each test that uses it
        // asserts it first.
        ASSERT_GE(m_Other, 0);
        m_Screen = new CDiplomacyWnd(&m_Root);
        m_Screen->Initialize();
        // What the opening queues is delivered straight away, so that it can't arrive later in the
        // middle of a test.
        m_Screen->OpenConversation(m_Local, m_Other);
        DeliverQueuedEvents();
        // A list apart from the screen's own scrolls: a test can have a single group of rows built
        // into it and count them without the other groups in between.
        m_List = new CCustomListBox(&m_Root, 900);
        m_List->SetSize(260, 400);
    }

    CPlayer* Local() const { return m_World->GetPlayer(m_Local); }
    CPlayer* Other() const { return m_World->GetPlayer(m_Other); }
    std::string Text(const char* table, const char* key) const
    {
        return classEditFieldWin::GetTableString(table, key, 0, 0);
    }

    // A wandering champion in the owner's service, on open land.
    SmartPtr<CNPCChamp> MakeChampion(int32_t owner)
    {
        int32_t x = 0;
        int32_t y = 0;
        // EXPECT and not ASSERT in this helper, because a fatal assertion needs a function that
        // returns void. After a failure the helper runs on, and the caller has to check the
        // returned pointer.
        EXPECT_TRUE(FindOpenRow(x, y));
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName("NPC_Hero_Maelis"));
        EXPECT_TRUE(type);
        SmartPtr<CMobileGameObject> made;
        made.Attach(m_World->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_NPC_CHAMPION, owner, "Maelis", x, y,
                                               type.Get(), 1, 1, -1, -1, -1));
        // The world returns the general object class. The cast gives null for anything but a
        // champion, and the second pointer keeps the object once "made" is gone.
        SmartPtr<CNPCChamp> champion(dynamic_cast<CNPCChamp*>(made.Get()));
        EXPECT_TRUE(champion);
        return champion;
    }

    // A city of the owner on open land away from the others, its capital
    // when it has none.
    SmartPtr<CCity> MakeCapital(int32_t owner, const char* name)
    {
        SmartPtr<CCity> city = MakeOpenLandCity(*m_World, m_Taken, owner, name);
        // Has to come after the founding, since an owner without a city has none to raise to
        // capital.
        m_World->GetPlayer(owner)->MakeFirstCityCapital();
        return city;
    }

    CDiplomacyWnd* m_Screen = nullptr; // a child of m_Root
    CCustomListBox* m_List = nullptr;  // a child of m_Root
    int32_t m_Other = -1;
    int32_t m_Third = -1;
};

// ---- The rows' own layouts ----

TEST_F(DiplomacyListsTest, RowsFindEveryControlOfTheirLayoutAndTakeTheBacksSize)
{
    // "controls" holds the ids the layout must supply, and "back" the one whose size the row takes
    // over; in these four cases that is the highest id.
    struct SCase
    {
        const char* name;
        CCustomListBoxEntry* row;
        std::vector<uint32_t> controls;
        uint32_t back;
    };
    // The rows get the list as their parent here but are added as entries only at the end of their
    // turn, so controls and size are checked as the constructor left them.
    const SCase cases[] = {
        {"conversation", new CDiplomacyConversationListEntry(m_List), {0, 1}, 1},
        {"category", new CDiplomacyScrollCategoryEntryWnd(m_List), {0, 1}, 1},
        {"item", new CDiplomacyScrollItemEntryWnd(m_List), {0, 1, 2, 3}, 3},
        {"trade", new CDiplomacyTradeListEntry(m_List), {0, 1, 2}, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t control : c.controls) {
            EXPECT_NE(c.row->GetControl(control), nullptr) << control;
        }
        const MWin* back = c.row->GetControl(c.back);
        // Fatal, unlike the checks in the loop above: a missing back would be dereferenced by the
        // size comparison, while other missing controls can all be reported in one run.
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(c.row->GetWidth(), back->GetWidth());
        EXPECT_EQ(c.row->GetHeight(), back->GetHeight());
        m_List->AddEntry(c.row, 0, false);
    }
}

TEST_F(DiplomacyListsTest, ItemValueTurnsRedBelowZeroAndKeepsTheLayoutColourOtherwise)
{
    auto* row = new CDiplomacyScrollItemEntryWnd(m_List);
    m_List->AddEntry(row, 0, false);
    const MWin* value = row->GetControl(CDiplomacyScrollItemEntryWnd::CONTROL_VALUE);
    ASSERT_NE(value, nullptr);
    // Read from the fresh row before a value is set, so the test follows whatever colour the
    // layout gives and names none itself.
    const uint32_t layoutColour = value->GetTextColor();
    // The text carries no fraction. Rounding and truncating both turn -1234.4 into "-1234", so the
    // case doesn't depend on which of them is used.
    row->SetValue(-1234.4f);
    EXPECT_STREQ(row->GetStaticText(CDiplomacyScrollItemEntryWnd::CONTROL_VALUE), "-1234");
    EXPECT_EQ(value->GetTextColor(), CDiplomacyScrollItemEntryWnd::NEGATIVE_VALUE_COLOUR);
    // The same row goes from negative to positive, which shows that the layout's colour survives
    // the red and is put back.
    row->SetValue(250.0f);
    EXPECT_STREQ(row->GetStaticText(CDiplomacyScrollItemEntryWnd::CONTROL_VALUE), "250");
    EXPECT_EQ(value->GetTextColor(), layoutColour);
}

// A disabled item shows it (the back's state 4 whatever the list asks,
// grey texts, the greyed picture) and is as before once enabled again.
TEST_F(DiplomacyListsTest, ADisabledItemLooksDisabledAndReturnsToItsLook)
{
    auto* row = new CDiplomacyScrollItemEntryWnd(m_List);
    m_List->AddEntry(row, 0, false);
    const MWin* back = row->GetControl(CDiplomacyScrollItemEntryWnd::CONTROL_BACK);
    const MWin* title = row->GetControl(CDiplomacyScrollItemEntryWnd::CONTROL_TITLE);
    const MWin* value = row->GetControl(CDiplomacyScrollItemEntryWnd::CONTROL_VALUE);
    const MWin* image = row->GetControl(CDiplomacyScrollItemEntryWnd::CONTROL_IMAGE);
    ASSERT_TRUE(back != nullptr && title != nullptr && value != nullptr && image != nullptr);
    // A precondition for the rest: the state checks below speak of a disabled picture, which the
    // back must have in the first place.
    ASSERT_NE(back->GetImageStates() & MWin::HAS_IMAGE_DISABLED, 0u) << "the layout's \"Hide\" look";
    const uint32_t titleColour = title->GetTextColor();
    row->SetStat("Structure_Icon.png", "Cities", "3");
    // Negative on purpose, so that the grey of the disabled row has to win over the red that -7
    // would otherwise show.
    row->SetValue(-7.0f);

    row->SetDisabled(true, true);
    m_List->SetHotEntry(row, false);
    EXPECT_EQ(back->GetImageState(), MWin::IMAGE_DISABLED) << "hovered";
    m_List->SetSelectedEntry(row, false, false);
    m_List->DeselectEntry(row);
    EXPECT_EQ(back->GetImageState(), MWin::IMAGE_DISABLED) << "selected and let go";
    EXPECT_EQ(title->GetTextColor(), CDiplomacyScrollItemEntryWnd::DISABLED_TEXT_COLOUR);
    EXPECT_EQ(value->GetTextColor(), CDiplomacyScrollItemEntryWnd::DISABLED_TEXT_COLOUR);
    EXPECT_EQ(image->GetTintColor(), CDiplomacyScrollItemEntryWnd::GREYED_TINT);
    // A value given while the row is disabled changes the number but not the colour. The colour
    // that belongs to the value has to wait until the row is enabled.
    row->SetValue(4.0f);
    EXPECT_EQ(value->GetTextColor(), CDiplomacyScrollItemEntryWnd::DISABLED_TEXT_COLOUR) << "a new value stays grey";

    row->SetDisabled(false, false);
    EXPECT_EQ(back->GetImageState(), MWin::IMAGE_NORMAL);
    EXPECT_EQ(title->GetTextColor(), titleColour);
    EXPECT_NE(value->GetTextColor(), CDiplomacyScrollItemEntryWnd::DISABLED_TEXT_COLOUR);
    // Every channel at full, the tint of a picture shown in its own colours.
    EXPECT_EQ(image->GetTintColor(), 0xFFFFFFFFu);
    // A second round with a value that is negative when the row is enabled again. Simply returning
    // to the layout's colour would pass the checks above but fail here.
    row->SetValue(-2.0f);
    row->SetDisabled(true, true);
    row->SetDisabled(false, false);
    EXPECT_EQ(value->GetTextColor(), CDiplomacyScrollItemEntryWnd::NEGATIVE_VALUE_COLOUR) << "red again below 0";
}

// A treaty that allows nothing beside it hides its value until it is
// valued; a valuation of 0 then shows as "0".
TEST_F(DiplomacyListsTest, AnExclusiveTreatyValuedAtZeroShowsZero)
{
    SmartPtr<CTreatyType> type(new CTreatyType());
    type->SetKeepAlive(0);
    type->SetField("DisplayName", "Pact of Ash");
    // Fields are set by name and as text, so the flag is the string "0". This field is what makes
    // the treaty exclusive.
    type->SetField("AllowsAdditionalTrading", "0");
    auto* row = new CDiplomacyScrollItemEntryWnd(m_List);
    m_List->AddEntry(row, 0, false);
    row->SetTreatyType(type.Get());
    const MWin* value = row->GetControl(CDiplomacyScrollItemEntryWnd::CONTROL_VALUE);
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->IsHidden(false)) << "an existing treaty shows no value";
    // Zero is a proper valuation here. What brings the value into view is the call to SetValue,
    // not a number different from 0, so a test of the number alone would wrongly keep it hidden.
    row->SetValue(0.0f);
    EXPECT_FALSE(value->IsHidden(false));
    EXPECT_STREQ(row->GetStaticText(CDiplomacyScrollItemEntryWnd::CONTROL_VALUE), "0");
}

// A foreign policy line of a faction whose data gives it no crest: no
// empty dark square in the crest's place, one warning however often the
// list is built.
TEST_F(DiplomacyListsTest, AForeignPolicyFactionWithoutACrestShowsNoneAndWarnsOnce)
{
    ASSERT_GE(m_Third, 0) << "the game seats a third player";
    CPlayer* third = m_World->GetPlayer(m_Third);
    // The replacement faction gets a short name and nothing else: the name is needed to find its
    // line, and the crest is left out.
    SmartPtr<CFactionConfig> crestless(new CFactionConfig());
    crestless->SetKeepAlive(0);
    crestless->SetField("ShortName", "Marshfolk");
    third->SetFaction(crestless.Get(), 0);
    ASSERT_EQ(third->GetLogoName(), nullptr);
    // Foreign policy has lines only for players the viewer has a relation record with, so the
    // third player must be met before the list is built.
    Local()->MeetPlayer(m_Third, 1, 0);
    // Opened after the faction swap and the meeting, so that the counts below cover only the two
    // builds of the list.
    CTestLog log;
    CCustomListBoxEntry* line = nullptr;
    // Two builds and one expected warning: a warning given per build would count 2. "line" is
    // cleared in each pass so that a row found in the first can't stand in for one missing in the
    // second.
    for (int pass = 0; pass < 2; ++pass) {
        m_Screen->BuildStatsList(Local(), Other(), m_List);
        line = nullptr;
        for (uint32_t index = 0; index < m_List->GetEntryCount(); ++index) {
            CCustomListBoxEntry* entry = m_List->GetEntry(index);
            const char* title = entry->GetStaticText(CDiplomacyScrollItemEntryWnd::CONTROL_TITLE);
            // rfind with start position 0 can match only at the very beginning, which makes it a
            // prefix test: "Marshfolk: " followed by anything passes, "Old Marshfolk: " does not.
            // What follows the colon is left open.
            if (title != nullptr && std::string(title).rfind("Marshfolk: ", 0) == 0) {
                line = entry;
            }
        }
        ASSERT_NE(line, nullptr) << pass;
    }
    // The first count rules out other warnings, the second says that the single one is about the
    // crest.
    EXPECT_EQ(log.Count("WARNING: "), 1u) << log.Read();
    EXPECT_EQ(log.Count("has no crest"), 1u);
    const MWin* well = line->GetControl(CDiplomacyScrollItemEntryWnd::CONTROL_WELL);
    ASSERT_NE(well, nullptr);
    EXPECT_TRUE(well->IsHidden(false));
    // A statistic with its picture keeps the well.
    const MWin* firstWell = m_List->GetEntry(0)->GetControl(CDiplomacyScrollItemEntryWnd::CONTROL_WELL);
    ASSERT_NE(firstWell, nullptr);
    EXPECT_FALSE(firstWell->IsHidden(false));
}

TEST_F(DiplomacyListsTest, TreatyTypeNamingAMissingImageWarnsOnceAndShowsTheRowWithoutPicture)
{
    SmartPtr<CTreatyType> type(new CTreatyType());
    type->SetKeepAlive(0);
    type->SetField("DisplayName", "Pact of Ash");
    type->SetField("Image", "Treaty_NoSuchPicture.png");
    auto* row = new CDiplomacyScrollItemEntryWnd(m_List);
    m_List->AddEntry(row, 0, false);
    // The log starts once the row exists, so it holds only what SetTreatyType writes.
    CTestLog log;
    row->SetTreatyType(type.Get());
    EXPECT_EQ(log.Count("WARNING: "), 1u) << log.Read();
    EXPECT_EQ(log.Count("Treaty_NoSuchPicture.png"), 1u);
    // The bad picture must not cut the rest of the row short: the title is still set and the type
    // still held.
    EXPECT_STREQ(row->GetStaticText(CDiplomacyScrollItemEntryWnd::CONTROL_TITLE), "Pact of Ash");
    SmartPtr<CTreatyType> held;
    held.Attach(row->GetTreatyType());
    ASSERT_TRUE(held);
    EXPECT_NE(held.Get(), type.Get()) << "the row holds its own copy";
}

// One row takes all the types in turn, and a single count at the end covers them. The test before
// this one shows that a missing picture does log a warning, which is what gives a count of 0 its
// meaning.
TEST_F(DiplomacyListsTest, EveryTreatyTypeOfTheGameNamesAPictureThatExists)
{
    auto* row = new CDiplomacyScrollItemEntryWnd(m_List);
    m_List->AddEntry(row, 0, false);
    CTestLog log;
    // With no treaty types loaded the loop would check nothing and the test would still pass.
    ASSERT_GT(GetTreatyTypeCount(), 0);
    for (int32_t index = 0; index < GetTreatyTypeCount(); ++index) {
        SmartPtr<CTreatyType> type;
        type.Attach(GetTreatyTypeByIndex(index));
        row->SetTreatyType(type.Get());
    }
    EXPECT_EQ(log.Count("WARNING: "), 0u) << log.Read();
}

// ---- The asset scrolls ----

TEST_F(DiplomacyListsTest, GoldShowsEvenAtZero)
{
    ASSERT_NE(m_Screen->GetLeftScroll(), nullptr);
    struct SCase
    {
        float gold;
        bool shown;
    };
    for (const SCase& c : {SCase{0.0f, true}, SCase{75.0f, true}}) {
        SCOPED_TRACE(c.gold);
        Local()->SetResourceAmount("Gold", c.gold, 1);
        // The mode goes first, because what BuildScroll puts into a scroll depends on the page
        // that is open.
        m_Screen->SetMode(CDiplomacyWnd::MODE_TRADE, false);
        m_Screen->BuildScroll(Local());
        const std::vector<SListRow> rows = RowsOf(*m_Screen->GetLeftScroll());
        // A lower bound only: the title and the gold have fixed places, while the rows after them
        // depend on what else the player holds.
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows[0].what + ":" + rows[0].title, "cat:" + Text("DiplomacyWnd", "AssetsTitle"));
        EXPECT_EQ(rows[1].title, DisplayNameOf("Gold"));
        // Amounts are shown as whole numbers: 75.0 reads "75", and 0.0 reads "0", not an empty
        // text.
        EXPECT_EQ(rows[1].value, std::to_string(int32_t(c.gold)));
        EXPECT_EQ(rows[1].kind, CDiplomacyScrollItemEntryWnd::KIND_RESOURCE);
        EXPECT_EQ(rows[1].owner, m_Local);
    }
}

TEST_F(DiplomacyListsTest, DiplomaticCapitalShowsOnlyWhenHeld)
{
    ASSERT_NE(m_Screen->GetLeftScroll(), nullptr);
    SmartPtr<CResourceType> capital;
    capital.Attach(FindResourceType("DiplomaticCapital"));
    if (!capital) {
        // The sample rules have no such resource: nothing can be held of it.
        m_Screen->SetMode(CDiplomacyWnd::MODE_TRADE, false);
        m_Screen->BuildScroll(Local());
        // Even then the page has to be built as usual, with the gold directly after the title at
        // index 0.
        EXPECT_EQ(RowsOf(*m_Screen->GetLeftScroll())[1].title, DisplayNameOf("Gold"));
        return;
    }
    // Nothing first, then 3, on the same screen: the second build has to add the row that the
    // first left out.
    for (float amount : {0.0f, 3.0f}) {
        Local()->SetResourceAmountOfType(capital.Get(), amount, 1);
        m_Screen->SetMode(CDiplomacyWnd::MODE_TRADE, false);
        m_Screen->BuildScroll(Local());
        EXPECT_EQ(HasTitle(RowsOf(*m_Screen->GetLeftScroll()), capital->GetDisplayName()), amount > 0.0f)
            << amount;
    }
}

TEST_F(DiplomacyListsTest, ResourcesTitleListsOnlyGlobalStoredTradeResourcesHeld)
{
    struct SType
    {
        const char* type;
        float amount;
        bool listed;
    };
    // Each unlisted type fails for one reason, given beside it. Where the amount isn't that reason
    // it is 9, so an empty stock can't be why the row is missing.
    const SType types[] = {
        {"Mana", 12.0f, true},      // global and stored
        {"Metal", 0.0f, false},     // global and stored, none held
        {"Research", 9.0f, false},  // global, not stored
        {"Food", 9.0f, false},      // stored, not global
        {"Gold", 9.0f, false},      // never under the resources
        {"Materials", 9.0f, false}, // never under the resources
    };
    for (const SType& t : types) {
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceType(t.type));
        ASSERT_TRUE(type) << t.type;
        // All six types are made diplomacy resources of the local side, and the stock goes to the
        // other side, whose rows are listed. The table alone thus decides what appears.
        Local()->AddDiplomacyResource(type.Get());
        Other()->SetResourceAmountOfType(type.Get(), t.amount, 1);
    }
    m_Screen->AddResourceRows(m_List, Other(), Local());
    const std::vector<SListRow> rows = RowsOf(*m_List);
    std::vector<std::string> expected = {"cat:" + Text("DiplomacyWnd", "ResourcesTitle")};
    for (const SType& t : types) {
        if (t.listed) {
            expected.push_back("item:" + DisplayNameOf(t.type));
        }
    }
    // The full sequence is compared, so an extra row fails as surely as a missing one. For this
    // table it is the title followed by Mana.
    EXPECT_EQ(TitlesOf(rows), expected);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].value, "12");
    EXPECT_EQ(rows[1].owner, m_Other);

    // Nothing to list: no title either.
    m_List->RemoveAllEntries();
    // Mana was the only type that qualified. At 0 it drops out as Metal did, and the 9 still held
    // of each of the other types must not bring the title back.
    Other()->SetResourceAmount("Mana", 0.0f, 1);
    m_Screen->AddResourceRows(m_List, Other(), Local());
    EXPECT_EQ(m_List->GetEntryCount(), 0u);
}

TEST_F(DiplomacyListsTest, ChampionsListOnlyWithTheLocalSidesTradeChampionsAbility)
{
    SmartPtr<CNPCChamp> champion = MakeChampion(m_Other);
    ASSERT_TRUE(champion);
    const float recruitValue = float(champion->GetRecruitCostFor(Local(), 0));
    // With a cost of 0 the expected asking price would be 0 as well, and the comparison of values
    // below would prove nothing.
    ASSERT_GT(recruitValue, 0.0f) << "a champion worth something";
    struct SCase
    {
        const char* name;
        bool localAbility;
        bool otherAbility;
        bool listed;
    };
    // The order counts: abilities are added and not taken away between cases. The third case
    // therefore runs with both sides able, and the local side's must come last, since it would
    // make the champion appear in the others.
    const SCase cases[] = {
        {"neither", false, false, false},
        {"only the other side", false, true, false},
        {"the local side", true, false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherAbility) {
            Other()->AddDiplomacyWndAbility(1);
        }
        if (c.localAbility) {
            Local()->AddDiplomacyWndAbility(1);
        }
        m_List->RemoveAllEntries();
        m_Screen->AddKnowledgeAndUnitRows(m_List, Other(), Local());
        const std::vector<SListRow> rows = RowsOf(*m_List);
        // Title and champion are checked separately, so a title standing over no rows is caught
        // too.
        EXPECT_EQ(HasTitle(rows, Text("DiplomacyWnd", "UnitsTitle")), c.listed);
        bool found = false;
        for (uint32_t index = 0; index < m_List->GetEntryCount(); ++index) {
            // The cast is null for category rows, and the kind sorts out items that aren't
            // champions, so the unit id is compared only where it belongs to one.
            auto* item = dynamic_cast<CDiplomacyScrollItemEntryWnd*>(m_List->GetEntry(index));
            if (item == nullptr || item->GetKind() != CDiplomacyScrollItemEntryWnd::KIND_CHAMPION) {
                continue;
            }
            found = true;
            EXPECT_EQ(item->GetUnitId(), champion->GetObjectID());
            // A computer player asks ten times what recruiting it costs.
            EXPECT_FLOAT_EQ(item->GetValue(), 10.0f * recruitValue);
        }
        EXPECT_EQ(found, c.listed);
    }
}

TEST_F(DiplomacyListsTest, TheOtherScrollInTreatyModeHoldsOnlyTheAssets)
{
    ASSERT_NE(m_Screen->GetRightScroll(), nullptr);
    // A level at which treaties are on offer: the right scroll has to leave them out although
    // there are some, which the left scroll confirms at the end.
    Other()->SetRelationLevel(m_Local, 7);
    m_Screen->SetMode(CDiplomacyWnd::MODE_TREATY, false);
    m_Screen->BuildScroll(Other());
    // A category passes by its title and an item by its kind, so a treaty, a champion or a family
    // row would each fail and be named in the message.
    for (const SListRow& row : RowsOf(*m_Screen->GetRightScroll())) {
        EXPECT_TRUE(row.what == "cat" ? row.title == Text("DiplomacyWnd", "AssetsTitle")
                                      : row.kind == CDiplomacyScrollItemEntryWnd::KIND_RESOURCE)
            << row.what << " " << row.title;
    }
    // The local scroll of the same page lists the treaties.
    m_Screen->BuildScroll(Local());
    // The counterpart of the loop: treaties are there to be listed on this page, so the right
    // scroll lacks them by rule and not for want of any.
    EXPECT_TRUE(HasTitle(RowsOf(*m_Screen->GetLeftScroll()), Text("DiplomacyWnd", "AvailableTreaties")));
}

TEST_F(DiplomacyListsTest, TradeRouteTreatyListsOnlyWithACaravanRouteBetweenTheCapitals)
{
    SmartPtr<CTreatyType> route;
    route.Attach(FindTreatyTypeByName("TradeRouteTreaty"));
    ASSERT_TRUE(route);
    Other()->SetRelationLevel(m_Local, 7);
    // Starts from an empty list on each call; a row left from an earlier call would otherwise
    // still be found.
    const auto routeListed = [&]() {
        m_List->RemoveAllEntries();
        m_Screen->AddTreatyRows(m_List, Local(), Other());
        return HasTitle(RowsOf(*m_List), route->GetDisplayName());
    };
    // The relation stays as it is through all three checks, so only the capitals and the land
    // between them can change the answer.
    EXPECT_FALSE(routeListed()) << "no capitals";
    SmartPtr<CCity> home = MakeCapital(m_Local, "Ashgate");
    SmartPtr<CCity> abroad = MakeCapital(m_Other, "Dunmere");
    ASSERT_TRUE(home && abroad);
    EXPECT_TRUE(routeListed()) << "capitals joined by land";

    // The other capital ringed by sea: no caravan reaches it.
    const int32_t sea = 1; // the test map's "Terrain_Sea"
    const int32_t cx = abroad->GetHubTileX();
    const int32_t cy = abroad->GetHubTileY();
    // The larger of the two distances picks the tiles. (1, 1) gives 1 and stays land, (2, 0) gives
    // 2 and turns to sea. Of the 49 tiles visited the inner 9 stay, and the other 40 form a ring
    // two tiles deep that not even a diagonal step crosses.
    for (int32_t dy = -3; dy <= 3; ++dy) {
        for (int32_t dx = -3; dx <= 3; ++dx) {
            if (std::max(std::abs(dx), std::abs(dy)) >= 2) {
                m_World->SetTileTerrainType(cx + dx, cy + dy, sea);
            }
        }
    }
    EXPECT_FALSE(routeListed()) << "the other capital cut off";
}

TEST_F(DiplomacyListsTest, FamilyTitleNeedsAGrownUnmarriedMember)
{
    struct SCase
    {
        const char* name;
        int32_t age;
        bool married;
        bool titled;
    };
    // Each case without a title misses one condition: the child is single but too young, the
    // married one is old enough.
    const SCase cases[] = {
        {"a child", 1, false, false},
        {"married", 300, true, false},
        {"grown and single", 300, false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CDynasty> dynasty(new CDynasty(m_Local));
        // The head is 400 and, in the child's case, has no spouse either, yet no title is expected
        // there. A head alone must therefore not be enough to bring up the family rows.
        SmartPtr<CDynastyMember> head(new CDynastyMember("Head", m_Local));
        head->SetDynastyID(9001);
        head->SetHead(1);
        head->SetAge(400);
        dynasty->AddMember(*m_World, head.Get());
        SmartPtr<CDynastyMember> member(new CDynastyMember("Ilsa", m_Local));
        member->SetDynastyID(9002);
        member->SetFemale(1);
        member->SetAge(c.age);
        if (c.married) {
            member->SetSpouse(head.Get());
        }
        dynasty->AddMember(*m_World, member.Get());
        Local()->SetDynasty(dynasty.Get());
        m_List->RemoveAllEntries();
        m_Screen->AddFamilyRows(m_List, Local(), Other());
        const std::vector<SListRow> rows = RowsOf(*m_List);
        EXPECT_EQ(HasTitle(rows, Text("DiplomacyWnd", "FamilyTitle")), c.titled);
        EXPECT_EQ(HasTitle(rows, "Ilsa"), c.titled);
        // Taken from the player before this turn's pointers go out of scope, so that the next case
        // starts without a dynasty.
        Local()->SetDynasty(nullptr);
    }
}

TEST_F(DiplomacyListsTest, ForeignPolicySkipsPlayersWithoutARelationRecord)
{
    ASSERT_GE(m_Third, 0) << "the game seats a third player";
    CPlayer* third = m_World->GetPlayer(m_Third);
    const std::string foreignPolicy = Text("RelationsSubWnd", "ForeignPolicy");
    const std::string line = third->GetFactionShortName() + ": ";

    // Builds the list and tells whether the third player has a line in it. Each call also checks
    // that the foreign policy title is there exactly when that line is, so no title may stand
    // without it.
    const auto listed = [&]() {
        m_Screen->BuildStatsList(Local(), Other(), m_List);
        const std::vector<SListRow> rows = RowsOf(*m_List);
        bool found = false;
        for (const SListRow& row : rows) {
            found = found || row.title.rfind(line, 0) == 0;
        }
        EXPECT_EQ(found, HasTitle(rows, foreignPolicy));
        return found;
    };
    // The two may know each other from the start of the game. Then there is no state without a
    // record to look at, and only the listed half is checked.
    if (Local()->HasRelationWith(m_Third) != 0) {
        EXPECT_TRUE(listed());
        return;
    }
    EXPECT_FALSE(listed());
    // The meeting is the one change between the two calls, so the new line must come from the
    // relation record.
    Local()->MeetPlayer(m_Third, 1, 0);
    ASSERT_NE(Local()->HasRelationWith(m_Third), 0);
    EXPECT_TRUE(listed());
}

TEST_F(DiplomacyListsTest, StatisticsListTheRealmsFiguresFirst)
{
    m_Screen->BuildStatsList(Local(), Other(), m_List);
    const std::vector<SListRow> rows = RowsOf(*m_List);
    // The checks below index rows 0 to 3. What comes after them varies with the players met.
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0].title, Text("EndGameRankSubWnd", "Population"));
    // The expected figures are asked of the player and not written down, so the test holds
    // whatever state the game starts in.
    EXPECT_EQ(rows[0].value, std::to_string(Local()->GetTotalPopulation()));
    EXPECT_EQ(rows[1].title, Text("LoreBookWnd", "Cities"));
    EXPECT_EQ(rows[1].value, std::to_string(Local()->GetNumCities()));
    EXPECT_EQ(rows[2].title, Text("DiplomacyWnd", "NetIncome"));
    EXPECT_EQ(rows[3].title, Text("LoreBookWnd", "PowerRating"));
    EXPECT_EQ(rows[3].value, std::to_string(Local()->GetPowerRating()));
    // The list is as tall as its rows.
    int32_t total = 0;
    // SetUp made the list 400 high, so building it has to set a new height: ten rows of 30 would
    // have to give 300.
    for (uint32_t index = 0; index < m_List->GetEntryCount(); ++index) {
        total += m_List->GetEntry(index)->GetHeight();
    }
    EXPECT_EQ(m_List->GetHeight(), total);
}
