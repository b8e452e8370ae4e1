// The action entries over the install's layouts and string tables: what a
// row shows for each kind of action, its tooltip, count and image states.

#include "game/Screens/MainActionEntryWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MultiLayerPictureFrame.h"
#include "engine/GUI/StringTableManager.h"
#include "game/Screens/MainActionHotkeyEntryWnd.h"
#include "game/Screens/MainActionLongEntryWnd.h"
#include "game/Screens/MainActionPopupEntryWnd.h"
#include "game/Screens/MainActionShortEntryWnd.h"
#include "game/Screens/MainActionTables.h"
#include "game/Screens/MainActionsMoreEntryWnd.h"
#include "game/Screens/ScreenColours.h"
#include "game/World/GameText.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Action rows are built over real layouts and string tables, given an SMainActionInfo, and then
// read back through their getters and their controls. The fixture loads that data before each test
// and drops it afterwards, so the global caches carry nothing from one test to the next. Expected
// texts mostly come from the same tables through GetGameText, which ties the tests to the keys and
// not to the wording. An info reaches a row either in its constructor or later through
// SetActionInfo, and the tests use both ways. Mouse tests send the row image states or list
// messages and check what its back then shows.
const uint32_t BLACK = PackScreenColour(0.0f, 0.0f, 0.0f, 1.0f);
const uint32_t GREY = PackScreenColour(0.3f, 0.3f, 0.3f, 1.0f);

class MainActionEntryWndTest : public ::testing::Test
{
protected:
    // The list has no parent, so m_List alone keeps it alive. It is made before the layouts and
    // tables are loaded; the rows that draw on them come later, in the test bodies.
    MainActionEntryWndTest() : m_List(new CCustomListBox(nullptr, 1))
    {
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        const std::string english = std::string(GetTestDataDir()) + "/Data/English/";
        // A test that looks up a key in a further table has to add that table here.
        for (const char* table : {"UnitActions.str", "CityActions.str", "KingdomActions.str", "ImprovementActions.str",
                                  "General.str", "MainGameWnd.str", "MainActionHotkeyEntryWnd.str",
                                  "MainActionsMoreEntryWnd.str"}) {
            GetStringTableManager().LoadFile((english + table).c_str());
        }
        m_List->SetHoverTracking(true);
    }
    // The order matters: the windows go first, then the texts and layouts they were filled from.
    ~MainActionEntryWndTest() override
    {
        m_List.reset();
        // Comes after the reset so that windows queued for deletion by it are gone before the
        // tables are cleared.
        RunDeferredDeletion(1);
        GetStringTableManager().Clear();
        ClearLayoutCache();
        ClearLayoutFileIndex();
    }

    // Sets only the number, kind and enabled flag. All other fields keep the defaults of
    // SMainActionInfo, so a test that depends on altTitle, count or an overlay sets it itself.
    static SMainActionInfo Unit(int32_t actionId, bool enabled)
    {
        SMainActionInfo info;
        info.actionId = actionId;
        info.kind = MAIN_ACTION_UNIT;
        info.enabled = enabled ? 1 : 0;
        return info;
    }

    // The state the row shows: its back's (the row passes it on).
    static int32_t BackState(const CMainActionEntryWnd& row)
    {
        // Control 0 is the back in each row class used here. A missing back gives -1, which
        // matches none of the states 1 to 4 the tests expect, so the test fails and does not
        // crash.
        const MWin* back = row.GetControl(0);
        return back != nullptr ? back->GetImageState() : -1;
    }

    // The control's own flag (the row is in no shown list).
    static bool Hidden(const CMainActionEntryWnd& row, uint32_t control)
    {
        // A control the layout lacks counts as hidden too, so a true result does not prove that
        // the control exists. TheLayoutsNameEveryControlOfTheRows checks that for the short row.
        const MWin* window = row.GetControl(control);
        return window == nullptr || window->IsHidden(false);
    }

    // Returns the row under its own type, so that a test can create, add and keep it in one line
    // and still call the members of the derived class. The pointer is for use within the test
    // body, before the list goes.
    template <class TRow>
    TRow* Add(TRow* row)
    {
        m_List->AddEntry(row, 0, true);
        return row;
    }

    // Reset by hand in the destructor: left to itself the member would be destroyed only after the
    // destructor body, when the tables and layouts are already cleared.
    std::unique_ptr<CCustomListBox> m_List;
};
} // namespace

TEST_F(MainActionEntryWndTest, FoundingWithoutAKingdomShowsTheEmpiresGreyedTitleAndInvalidIcon)
{
    // Action 2 has two titles, and altTitle chooses: 0 gives FoundEmpire, 1 gives FoundKingdom.
    // The enabled flag separately chooses the icon, with or without "_Invalid", and the title
    // colour, black or grey.
    SMainActionInfo info = Unit(2, false);
    info.altTitle = 0;   // the owner's faction is no kingdom
    auto* row = Add(new CMainActionShortEntryWnd(m_List.get(), info));
    EXPECT_EQ(row->GetIconFile(), "Action_FoundEmpire_Invalid.png");
    EXPECT_EQ(row->GetTitleText(), GetGameText("UnitActions", "FoundEmpire"));
    EXPECT_EQ(row->GetTitleColour(), GREY);

    // The same info goes through SetActionInfo here, where the short row took it in its
    // constructor; both ways must give the same title and colour.
    auto* grid = Add(new CMainActionLongEntryWnd(m_List.get()));
    grid->SetActionInfo(info);
    ASSERT_NE(grid->GetStaticText(CMainActionLongEntryWnd::CONTROL_TITLE), nullptr) << "the layout has the title";
    EXPECT_STREQ(grid->GetStaticText(CMainActionLongEntryWnd::CONTROL_TITLE), GetGameText("UnitActions", "FoundEmpire"));
    EXPECT_EQ(grid->GetTitleColour(), GREY);

    // Both fields change at once on a row already filled, so icon, title and colour must all be
    // replaced.
    info.altTitle = 1;
    info.enabled = 1;
    grid->SetActionInfo(info);
    EXPECT_EQ(grid->GetIconFile(), "Action_FoundKingdom.png");
    EXPECT_STREQ(grid->GetStaticText(CMainActionLongEntryWnd::CONTROL_TITLE), GetGameText("UnitActions", "FoundKingdom"));
    EXPECT_EQ(grid->GetTitleColour(), BLACK);
}

TEST_F(MainActionEntryWndTest, TheDefaultTooltipIsTheTitleAndTheHotkeyTextOnTwoLines)
{
    const std::string fortify = GetGameText("UnitActions", "Fortify");
    const std::string hotkey = GetGameText("UnitActions", "Fortify_Hotkey");
    auto* row = Add(new CMainActionPopupEntryWnd(m_List.get(), Unit(16, true)));
    EXPECT_EQ(row->GetToolTipTextShown(), fortify + "\n" + hotkey);
    // The text has to reach the back as well, because the back is the window that a hit test finds
    // under the pointer.
    ASSERT_NE(row->GetControl(CMainActionPopupEntryWnd::CONTROL_BACK), nullptr);
    EXPECT_STREQ(row->GetControl(CMainActionPopupEntryWnd::CONTROL_BACK)->GetToolTipText(),
                 (fortify + "\n" + hotkey).c_str());

    // Without a hotkey text the title alone; a reason given replaces both.
    auto* road = Add(new CMainActionPopupEntryWnd(m_List.get(), Unit(3, true)));
    EXPECT_EQ(road->GetToolTipTextShown(), GetGameText("UnitActions", "BuildRoad"));
    // The row that held action 3 is refilled with a disabled action 16. Fortify has a title and a
    // hotkey text, yet neither may show once toolTipText is filled.
    SMainActionInfo blocked = Unit(16, false);
    blocked.toolTipText = "The unit has moved this turn.";
    road->SetActionInfo(blocked);
    EXPECT_EQ(road->GetToolTipTextShown(), "The unit has moved this turn.");
}

TEST_F(MainActionEntryWndTest, BuildImprovementNamesTheImprovementInItsTitle)
{
    SMainActionInfo info = Unit(12, true);
    // The title is put together from the action's own text and extraText, so the expected value is
    // written out and depends on the English wording.
    info.extraText = "Lumber Mill";
    auto* row = Add(new CMainActionPopupEntryWnd(m_List.get(), info));
    EXPECT_EQ(row->GetTitleText(), "Build Lumber Mill");
}

TEST_F(MainActionEntryWndTest, ACountOfOneShowsNoNumberAndThreeShowThree)
{
    // The count is left at its default, which must hide the number; only the second row sets it,
    // to 3.
    SMainActionInfo info = Unit(16, true);
    auto* one = Add(new CMainActionShortEntryWnd(m_List.get(), info));
    EXPECT_TRUE(Hidden(*one, CMainActionShortEntryWnd::CONTROL_NUMBER_TITLE));
    info.count = 3;
    auto* three = Add(new CMainActionShortEntryWnd(m_List.get(), info));
    EXPECT_FALSE(Hidden(*three, CMainActionShortEntryWnd::CONTROL_NUMBER_TITLE));
    EXPECT_STREQ(three->GetStaticText(CMainActionShortEntryWnd::CONTROL_NUMBER_TITLE), "3");
    // The hotkey number has its own control beside the count. With 3 and 4 as values, a mix-up of
    // the two would show.
    three->SetHotkeyNumber(4);
    EXPECT_FALSE(Hidden(*three, CMainActionShortEntryWnd::CONTROL_HOTKEY_TITLE));
    EXPECT_STREQ(three->GetStaticText(CMainActionShortEntryWnd::CONTROL_HOTKEY_TITLE), "4");
}

TEST_F(MainActionEntryWndTest, APressLockedRowStaysPressedAndAClickedOneLetsGoOnTheNextRest)
{
    // The image states are 1 for rest, 2 for pressed and 3 for hovered. A locked press turns both
    // the hover and the rest into 2, so the row never leaves the pressed look while the lock
    // holds.
    auto* locked = Add(new CMainActionLongEntryWnd(m_List.get()));
    locked->SetActionInfo(Unit(16, true));
    locked->SetPressLocked(true);
    locked->SetImageState(3);   // hovered
    EXPECT_EQ(BackState(*locked), 2);
    locked->SetImageState(1);   // the mouse left
    EXPECT_EQ(BackState(*locked), 2);
    EXPECT_TRUE(locked->IsPressed());

    auto* clicked = Add(new CMainActionLongEntryWnd(m_List.get()));
    clicked->SetActionInfo(Unit(18, true));
    // The press arrives as a list message that carries the row's own id, not as a direct
    // SetImageState(2), so the message handling is covered as well.
    EXPECT_EQ(clicked->HandleListMessage(MakeMWinMessage(MWIN_LEFT_DOWN, clicked->GetId()), 0, 0), 1);
    EXPECT_EQ(BackState(*clicked), 2);
    clicked->SetImageState(3);
    EXPECT_EQ(BackState(*clicked), 2) << "a hover leaves the press alone";
    clicked->SetImageState(1);
    EXPECT_FALSE(clicked->IsPressed()) << "the rest state ends a press that is not locked";
    // The first rest state is only held to ending the press; the back is checked for state 1 after
    // this second one.
    clicked->SetImageState(1);
    EXPECT_EQ(BackState(*clicked), 1);
}

TEST_F(MainActionEntryWndTest, AClickOnTheRowsBackSelectsTheRowInItsList)
{
    // The grid and the popup carry an action out when their list reports
    // the row selected: a click that lands on the back must reach the list.
    auto* grid = Add(new CMainActionLongEntryWnd(m_List.get()));
    grid->SetActionInfo(Unit(16, true));
    auto* popup = Add(new CMainActionPopupEntryWnd(m_List.get(), Unit(16, true)));
    // The hit test below works on screen rectangles, so the list needs a real size and its rows
    // must be laid out first.
    m_List->SetPositionAndSize(400, 200, 0, 0, true);
    m_List->LayoutRows();
    // The casts give both pointers one type, without which the braced list could not be deduced.
    for (CMainActionEntryWnd* row : {static_cast<CMainActionEntryWnd*>(grid), static_cast<CMainActionEntryWnd*>(popup)}) {
        const MWin* back = row->GetControl(0);
        ASSERT_NE(back, nullptr);
        const platform::RECT& rect = back->GetScreenRect();
        // The centre of the back: edges at 10 and 110, for example, give 60.
        const uintptr_t point = PackGuiPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        // Makes sure the point lands on the back itself and not on a control above it; otherwise
        // the click would prove nothing about the back.
        ASSERT_EQ(row->FindWindowAtPoint(GetGuiPointX(point), GetGuiPointY(point)), back);
        // Each row is checked straight after its own click, so it does not matter whether
        // selecting the second row deselects the first.
        EXPECT_EQ(row->HandleListMessage(MakeMWinMessage(MWIN_LEFT_CLICK, row->GetId()), 0, point), 1);
        EXPECT_TRUE(row->IsSelected());
    }
}

TEST_F(MainActionEntryWndTest, ADisabledRowNeverLightsUp)
{
    auto* row = Add(new CMainActionHotkeyEntryWnd(m_List.get(), Unit(9, false)));
    // Rest, press and hover all end in 4: being disabled outranks whatever state is asked for.
    for (int32_t state : {1, 2, 3}) {
        row->SetImageState(state);
        EXPECT_EQ(BackState(*row), 4) << "state " << state;
    }
    // Only greyed (an empty slot): a hover shows the rest state.
    auto* empty = Add(new CMainActionShortEntryWnd(m_List.get()));
    empty->SetGreyed(true);
    empty->SetImageState(3);
    EXPECT_EQ(BackState(*empty), 1);
}

TEST_F(MainActionEntryWndTest, EveryKindShowsItsTableRowAndANumberOutsideItLeavesTheRowEmpty)
{
    struct SCase
    {
        int32_t kind;
        int32_t actionId;
        bool enabled;
        const char* icon;      // "" none
        const char* table;     // null: no title
        const char* key;
        const char* tip;       // the tooltip: "title", "hotkey:<key>", or a literal ("" none)
    };
    // The cases mix rows in the tables with numbers beyond them, such as unit 28 and -1, city 10
    // and an unknown kind. City action 3 lies between: it is in its table and has a title, but
    // neither icon nor tooltip, so it must not warn.
    const SCase cases[] = {
        {MAIN_ACTION_UNIT, 1, true, "Action_BuildCity_Green.png", "UnitActions", "BuildTown", "title+hotkey:BuildTown_Hotkey"},
        {MAIN_ACTION_UNIT, 10, false, "Action_Negotiate_Invalid.png", "General", "Negotiate", "title+hotkey:Negotiate_Hotkey"},
        {MAIN_ACTION_UNIT, 15, true, "Action_Scroll-ai.png", nullptr, "AI", "title"},
        {MAIN_ACTION_UNIT, 19, false, "Action_PassTurn.png", "UnitActions", "PassTurn", "title+hotkey:PassTurn_Hotkey"},
        {MAIN_ACTION_UNIT, 28, true, "", nullptr, nullptr, ""},
        {MAIN_ACTION_UNIT, -1, true, "", nullptr, nullptr, ""},
        {MAIN_ACTION_CITY, 9, true, "Action_Raze.png", "CityActions", "RazeCity", "hotkey:RazeCity_Hotkey"},
        {MAIN_ACTION_CITY, 3, true, "", "CityActions", "RushProduction", ""},
        {MAIN_ACTION_CITY, 10, true, "", nullptr, nullptr, ""},
        {MAIN_ACTION_RESOURCE_SITE, 2, false, "Action_BuildMode_Invalid.png", "MainGameWnd", "ResourceBuild_Tooltip", ""},
        {MAIN_ACTION_KINGDOM, 6, true, "Action_Dynasty.png", "KingdomActions", "FamilyTreeTitle", ""},
        {MAIN_ACTION_KINGDOM, 8, true, "", nullptr, nullptr, ""},
        {MAIN_ACTION_OBJECT, 1, true, "Action_Scroll.png", "General", "Details", ""},
        {MAIN_ACTION_IMPROVEMENT, 0, false, "Action_Raze_Invalid.png", "ImprovementActions", "RazeOutpost",
         "hotkey:RazeOutpost_Hotkey"},
        {MAIN_ACTION_IMPROVEMENT, 4, true, "", nullptr, nullptr, ""},
        {MAIN_ACTION_SPELL + 100, 0, true, "", nullptr, nullptr, ""},
    };
    auto* row = Add(new CMainActionLongEntryWnd(m_List.get()));
    for (const SCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " action " + std::to_string(c.actionId));
        // The row is refilled, as the grid reuses its rows: nothing of the
        // last action may stay.
        row->SetActionInfo(Unit(16, true));
        // Opened after the refill with action 16, so the count covers only the call under test.
        CTestLog log;
        SMainActionInfo info;
        info.kind = c.kind;
        info.actionId = c.actionId;
        info.enabled = c.enabled ? 1 : 0;
        row->SetActionInfo(info);
        // Looked up while the log is open, so the lookup itself must stay silent: a number outside
        // the table has to give exactly one warning, the one from SetActionInfo.
        const bool inTable = PeekMainActionRow(c.kind, c.actionId) != nullptr;
        EXPECT_EQ(log.Count("WARNING"), inTable ? 0u : 1u) << log.Read();
        EXPECT_EQ(row->GetActionId(), inTable ? c.actionId : -1);
        EXPECT_EQ(row->GetIconFile(), c.icon);
        // Three ways to a title: no key means none, a key without a table is the literal text (as
        // "AI"), and otherwise the key is looked up.
        const std::string title = c.key == nullptr ? "" : c.table == nullptr ? c.key : GetGameText(c.table, c.key);
        EXPECT_EQ(row->GetTitleText(), title);
        std::string tip = c.tip;
        if (tip == "title") {
            tip = title;
        } else if (tip.rfind("title+hotkey:", 0) == 0) {
            // The prefix "title+hotkey:" is 13 characters long, so "title+hotkey:BuildTown_Hotkey"
            // leaves BuildTown_Hotkey. The hotkey is sought in UnitActions even when the title
            // comes from elsewhere, as Negotiate does from General.
            tip = title + "\n" + GetGameText("UnitActions", tip.substr(13).c_str());
        } else if (tip.rfind("hotkey:", 0) == 0) {
            // Without the title part the prefix is 7 characters, and the hotkey text comes from
            // the case's own table.
            tip = GetGameText(c.table, tip.substr(7).c_str());
        }
        EXPECT_EQ(row->GetToolTipTextShown(), tip);
    }
}

TEST_F(MainActionEntryWndTest, TheAntiOverlayIsTheThirdLayerOfTheIcon)
{
    SMainActionInfo info = Unit(16, true);
    info.showAntiOverlay = 1;
    auto* row = Add(new CMainActionShortEntryWnd(m_List.get(), info));
    // The cast gives null if the layout uses another class for the icon. The pointer is kept
    // across the later SetActionInfo calls, so a refill must change the layers and leave the
    // control in place.
    auto* picture = dynamic_cast<CMultiLayerPictureFrame*>(row->GetControl(CMainActionShortEntryWnd::CONTROL_IMAGE));
    ASSERT_NE(picture, nullptr) << "the layout's icon is a picture with layers";
    EXPECT_EQ(picture->GetNumLayers(), 3u);
    info.showAntiOverlay = 0;
    row->SetActionInfo(info);
    EXPECT_EQ(picture->GetNumLayers(), 2u);
    // A disabled bar slot that shows a hotkey draws no overlay unless asked.
    row->SetHotkeyNumber(2);
    // showAntiOverlay is 0 here, so only overlayWhenDisabled can bring the third layer back.
    row->SetEnabledLook(false);
    EXPECT_EQ(picture->GetNumLayers(), 2u);
    info.overlayWhenDisabled = 1;
    row->SetActionInfo(info);
    // Repeated because the refill passes an info that is still marked enabled.
    row->SetEnabledLook(false);
    EXPECT_EQ(picture->GetNumLayers(), 3u);
}

TEST_F(MainActionEntryWndTest, TheLayoutsNameEveryControlOfTheRows)
{
    // Opened before the rows are made, so that a warning raised while their layouts load is
    // counted by the last check.
    CTestLog log;
    auto* shortRow = Add(new CMainActionShortEntryWnd(m_List.get()));
    auto* hotkey = Add(new CMainActionHotkeyEntryWnd(m_List.get(), Unit(16, true)));
    auto* more = Add(new CMainActionsMoreEntryWnd(m_List.get()));
    // Runs to CONTROL_COUNT, so a control added to the enum is checked without a change here.
    for (uint32_t index = 0; index < CMainActionShortEntryWnd::CONTROL_COUNT; ++index) {
        EXPECT_NE(shortRow->GetControl(index), nullptr) << "short control " << index;
    }
    for (uint32_t index = 0; index < CMainActionHotkeyEntryWnd::CONTROL_COUNT; ++index) {
        EXPECT_NE(hotkey->GetControl(index), nullptr) << "hotkey control " << index;
    }
    ASSERT_NE(more->GetControl(CMainActionsMoreEntryWnd::CONTROL_MORE), nullptr);
    EXPECT_STREQ(more->GetControl(CMainActionsMoreEntryWnd::CONTROL_MORE)->GetToolTipText(),
                 GetGameText("MainActionsMoreEntryWnd", "MoreActions"));
    EXPECT_TRUE(Hidden(*shortRow, CMainActionShortEntryWnd::CONTROL_HOTKEY_TITLE));
    EXPECT_TRUE(Hidden(*shortRow, CMainActionShortEntryWnd::CONTROL_BLANK_BACK));
    // The row takes its width from its back.
    EXPECT_EQ(shortRow->GetWidth(), shortRow->GetControl(0)->GetWidth());
    EXPECT_STREQ(hotkey->GetTitle(), GetGameText("UnitActions", "Fortify"));
    hotkey->SetFavoriteSlot(3);
    EXPECT_STREQ(hotkey->GetStaticText(CMainActionHotkeyEntryWnd::CONTROL_SLOT_TITLE), "3");
    EXPECT_TRUE(hotkey->IsControlChecked(CMainActionHotkeyEntryWnd::CONTROL_SLOT_CHECKBOX));
    // A slot of -1 means no favourite: the number becomes empty and the box is unchecked.
    hotkey->SetFavoriteSlot(-1);
    EXPECT_STREQ(hotkey->GetStaticText(CMainActionHotkeyEntryWnd::CONTROL_SLOT_TITLE), "");
    EXPECT_FALSE(hotkey->IsControlChecked(CMainActionHotkeyEntryWnd::CONTROL_SLOT_CHECKBOX));
    EXPECT_EQ(log.Count("WARNING"), 0u) << log.Read();
}
