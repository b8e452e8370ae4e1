// The main game window's notice list over a live headless game: categories
// with their headers, collapsing and dismissing by the rows' own messages,
// the expand timer, ageing, tile notices, the refused category and the
// missing picture, and the threat notice of a settled turn without threats.

#include "game/Screens/MainGameWnd.h"

#include "engine/Core/EventSem.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/ResourceManager.h"
#include "game/Game/ReportItem.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/NoticeEntryWnd.h"
#include "game/Screens/NoticeToolTip.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/ShellPresentation.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/GUI/FakeFontObject.h"
#include "tests/game/Screens/MainGameWndFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Adds to the live game fixture the means to read the notice list as plain strings and to send
// messages straight to its rows.
class MainGameWndNoticesTest : public CMainGameWndTest
{
protected:
    // The tests often pass a temporary's pointer to AddNotice. That reference ends with the
    // statement, so the window has to hold its own for the rows read later.
    static SmartPtr<CReportItem> Notice(const char* text, int32_t category, int32_t lifetime = 2)
    {
        SmartPtr<CReportItem> item(new CReportItem());
        item->SetText(text);
        item->SetCategory(category);
        item->SetLifetime(lifetime);
        return item;
    }

    CCustomListBox* List() const
    {
        // Null if the control is missing or is of another class, which the helpers below treat as
        // a list without rows.
        return dynamic_cast<CCustomListBox*>(m_Window->GetControl(CMainGameWnd::CONTROL_NOTICE_LIST));
    }

    // "Domestic Events 2" for a header (its count), the text for a notice.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        CCustomListBox* list = List();
        for (uint32_t index = 0; list != nullptr && index < list->GetEntryCount(); ++index) {
            CCustomListBoxEntry* row = list->GetEntry(index);
            if (auto* header = dynamic_cast<CMainGameCategoryEntryWnd*>(row)) {
                // A header's name is not read from a text of its own but from the tooltip of its
                // back button.
                const MWin* back = header->GetControl(CMainGameCategoryEntryWnd::CONTROL_BACK);
                const char* name = back != nullptr ? back->GetToolTipText() : nullptr;
                rows.push_back(std::string(name != nullptr ? name : "(no name)") + " " +
                               std::to_string(header->GetCount()));
            } else if (auto* notice = dynamic_cast<CMainGameEventEntryWnd*>(row)) {
                rows.push_back(notice->GetItem() != nullptr ? notice->GetItem()->GetText() : "(empty)");
            }
        }
        return rows;
    }

    // Null also when the row is of the other kind, so a test that asserts the result checks the
    // position and the kind together. A rebuild makes new rows: ask again after one instead of
    // keeping the pointer.
    template <class TRow>
    TRow* Row(uint32_t index) const
    {
        CCustomListBox* list = List();
        return list != nullptr ? dynamic_cast<TRow*>(list->GetEntry(index)) : nullptr;
    }

    // The control's own flag: the window is hidden, so every row is too.
    static bool Hidden(const classEditFieldWin* row, uint32_t control)
    {
        // A missing control counts as hidden, so an expectation that a control is not hidden also
        // proves that it exists.
        const MWin* window = row->GetControl(control);
        return window == nullptr || window->IsHidden(false);
    }

    // The message carries the code and the control's id in one value, as if that control had sent
    // it. The answer is 1 when the row handled it and 0 when it lets it go on.
    static intptr_t Send(classEditFieldWin* row, uint32_t code, uint32_t control, uintptr_t param = 0)
    {
        return row->HandleMessage(row, MakeMWinMessage(code, uint16_t(control)), param, 0);
    }
};

TEST_F(MainGameWndNoticesTest, CategoryZeroComesFirstWithoutHeaderAndAHeaderCollapsesItsCategory)
{
    ASSERT_NE(List(), nullptr);
    m_Window->AddNotice(Notice("first domestic", 1).Get(), 0);
    m_Window->AddNotice(Notice("second domestic", 1).Get(), 0);
    // Added last but expected first: the list is ordered by category, and by arrival only inside a
    // category.
    m_Window->AddNotice(Notice("urgent", 0).Get(), 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"urgent", "Domestic Events 2", "first domestic", "second domestic"}));
    // One sound for each notice, whichever value its second argument had.
    EXPECT_EQ(m_Presentation.Count("PlaySound Campaign_LogEntryAdded|1|1"), 3u);

    auto* header = Row<CMainGameCategoryEntryWnd>(1);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(Send(header, 0x8020, CMainGameCategoryEntryWnd::CONTROL_BACK), 1);
    EXPECT_TRUE(m_Window->IsNoticeCategoryCollapsed(1));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"urgent", "Domestic Events 2"}));
    // The toggle rebuilt the list, so the header is fetched again instead of using the row that
    // took the click.
    header = Row<CMainGameCategoryEntryWnd>(1);
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(Hidden(header, CMainGameCategoryEntryWnd::CONTROL_COUNT)) << "the count shows while collapsed";
    EXPECT_STREQ(header->GetStaticText(CMainGameCategoryEntryWnd::CONTROL_COUNT), "2");

    EXPECT_EQ(Send(header, 0x8020, CMainGameCategoryEntryWnd::CONTROL_BACK), 1);
    // The second click restores the same rows in the same order: collapsing hides the notices but
    // does not drop them.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"urgent", "Domestic Events 2", "first domestic", "second domestic"}));
    header = Row<CMainGameCategoryEntryWnd>(1);
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(Hidden(header, CMainGameCategoryEntryWnd::CONTROL_COUNT));

    m_Window->ToggleNoticeCategory(0);
    EXPECT_FALSE(m_Window->IsNoticeCategoryCollapsed(0)) << "category 0 has no header to collapse";
    EXPECT_EQ(Send(header, 0x8023, CMainGameCategoryEntryWnd::CONTROL_BACK), 0) << "other kinds go on to the list";
}

TEST_F(MainGameWndNoticesTest, ARightClickDismissesAndTheHeaderCountsAtTheNextRebuild)
{
    m_Window->AddNotice(Notice("city grew", 2).Get(), 0);
    m_Window->AddNotice(Notice("city built", 2).Get(), 1);
    // Row 0 is the category's header, so the first notice is row 1.
    auto* first = Row<CMainGameEventEntryWnd>(1);
    ASSERT_NE(first, nullptr);
    // The right click on the back button, which tells its row.
    MWin* back = first->GetControl(CMainGameEventEntryWnd::CONTROL_BACK);
    ASSERT_NE(back, nullptr);
    // Sent through the button's own callback, not to the row, so the link from the button to its
    // row is tested too.
    back->CallMessageCallback(MakeMWinMessage(MWIN_RIGHT_CLICK, back->GetId()), 0, 0);
    // The row goes at once, but the header still says 2 because it took its count when it was
    // built. The window's own count, checked next, is already 1.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"City Events 2", "city built"}));
    EXPECT_EQ(m_Window->GetNoticeCount(2), 1u);
    m_Window->RebuildNoticeList();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"City Events 1", "city built"}));

    auto* header = Row<CMainGameCategoryEntryWnd>(0);
    ASSERT_NE(header, nullptr);
    // This message to the header dismisses what is left of the category, and the header goes with
    // it.
    EXPECT_EQ(Send(header, 0x8021, CMainGameCategoryEntryWnd::CONTROL_BACK), 1);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(m_Window->GetNoticeCount(2), 0u);
}

TEST_F(MainGameWndNoticesTest, AClickGoesToTheNoticesUnitAndRemovesTheNotice)
{
    CPlayer* local = LocalPlayer();
    ASSERT_NE(local, nullptr);
    // The vector holds references, so the unit stays alive while the notice points to it.
    const std::vector<SmartPtr<CUnit>> units = local->HoldUnits();
    ASSERT_FALSE(units.empty());
    SmartPtr<CReportItem> trained = Notice("a unit was trained", 3);
    trained->SetFocusObject(units.front().Get());
    m_Window->AddNotice(trained.Get(), 0);
    m_Window->AddNotice(Notice("about nothing", 3).Get(), 1);
    // Reset to "nothing selected", so that a later change of the value can only come from the
    // click.
    m_Presentation.m_SelectedObjectID = -1;

    // The rows are the header, the trained unit and then this one. Taking the last first leaves
    // the other at row 1.
    auto* nothing = Row<CMainGameEventEntryWnd>(2);
    ASSERT_NE(nothing, nullptr);
    // The row accepts a click from its small back button as well as from the large one, which is
    // used for the unit below.
    EXPECT_EQ(Send(nothing, 0x8020, CMainGameEventEntryWnd::CONTROL_SMALL_BACK), 1);
    EXPECT_EQ(m_Presentation.m_SelectedObjectID, -1);
    EXPECT_EQ(m_Window->GetNoticeCount(3), 1u) << "a notice about nothing only goes";

    auto* row = Row<CMainGameEventEntryWnd>(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Send(row, 0x8020, CMainGameEventEntryWnd::CONTROL_BACK), 1);
    EXPECT_NE(m_Presentation.m_SelectedObjectID, -1) << "the unit, or what stands for it on the map";
    EXPECT_EQ(m_Window->GetNoticeCount(3), 0u);
    EXPECT_EQ(Send(row, 0x8020, 9), 0) << "a click of another control goes on";
}

TEST_F(MainGameWndNoticesTest, ANoticeOfTheTurnStaysExpandedAndCollapsesOnceATurnOld)
{
    m_Window->AddNotice(Notice("a long report of the turn", 3).Get(), 1);
    auto* row = Row<CMainGameEventEntryWnd>(1);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->IsExpanded(), 1);
    EXPECT_TRUE(Hidden(row, CMainGameEventEntryWnd::CONTROL_SMALL_BACK));
    EXPECT_FALSE(Hidden(row, CMainGameEventEntryWnd::CONTROL_TITLE));
    // Three ticks of 2000 ms make 6000, twice the expand time. Time alone must not collapse a
    // notice of the current turn.
    for (int32_t tick = 0; tick < 3; ++tick) {
        EXPECT_EQ(Send(row, 0x8042, 0, 2000), 1);
    }
    EXPECT_EQ(row->IsExpanded(), 1) << "past the 3000 ms, but of this turn";

    // The notice has the default lifetime of 2, so one ageing makes it a turn old without dropping
    // it. The row therefore stays the same object and keeps the time it has already counted.
    m_Window->AgeNotices();
    ASSERT_EQ(Row<CMainGameEventEntryWnd>(1), row) << "nothing went: no rebuild";
    // A tick of 20 ms is enough now: the time had run out before, and only the notice's age held
    // the row open.
    EXPECT_EQ(Send(row, 0x8042, 0, 20), 1);
    EXPECT_EQ(row->IsExpanded(), 0);
    // The state is written to the notice as well as to the row. This is what lets the row made by
    // the rebuild below start collapsed.
    EXPECT_EQ(row->GetItem()->IsExpanded(), 0);
    // Collapsing swaps the controls: the small back button appears, while the large one and the
    // title disappear.
    EXPECT_FALSE(Hidden(row, CMainGameEventEntryWnd::CONTROL_SMALL_BACK));
    EXPECT_TRUE(Hidden(row, CMainGameEventEntryWnd::CONTROL_BACK));
    EXPECT_TRUE(Hidden(row, CMainGameEventEntryWnd::CONTROL_TITLE));
    EXPECT_EQ(row->GetHeight(), row->GetCollapsedHeight());

    m_Window->RebuildNoticeList();
    row = Row<CMainGameEventEntryWnd>(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->IsExpanded(), 0) << "a rebuilt row keeps the notice collapsed";
}

TEST_F(MainGameWndNoticesTest, AgeingDropsTheNoticesWhoseLifetimeIsOver)
{
    m_Window->AddNotice(Notice("two turns", 1, 2).Get(), 0);
    m_Window->AddNotice(Notice("this turn", 1, 0).Get(), 0);
    m_Window->AddNotice(Notice("for ever", 1, -1).Get(), 1);
    // One list for each ageing. Lifetime 0 goes at the first, lifetime 2 lasts through two and
    // goes at the third, and -1 stays. The fourth ageing shows that nothing more happens to it.
    // The header's count is right each time, so an ageing that drops something also rebuilds the
    // list.
    const std::vector<std::vector<std::string>> expected = {
        {"Domestic Events 2", "two turns", "for ever"},
        {"Domestic Events 2", "two turns", "for ever"},
        {"Domestic Events 1", "for ever"},
        {"Domestic Events 1", "for ever"},
    };
    for (size_t turn = 0; turn < expected.size(); ++turn) {
        m_Window->AgeNotices();
        EXPECT_EQ(Rows(), expected[turn]) << "after " << turn + 1 << " turn(s)";
    }
}

TEST_F(MainGameWndNoticesTest, TileNoticesGoByTileAndCategory)
{
    const struct
    {
        const char* text;
        int32_t category;
        int32_t x;
        int32_t y;
    } notices[] = {{"here", 1, 3, 4}, {"here too", 1, 3, 4}, {"elsewhere", 1, 5, 5}, {"other category", 2, 3, 4}};
    for (const auto& notice : notices) {
        SmartPtr<CReportItem> item = Notice(notice.text, notice.category);
        item->SetTile(notice.x, notice.y);
        m_Window->AddNotice(item.Get(), 0);
    }
    // No notice has category 9, so this call must remove nothing although three notices lie on the
    // tile. The next one takes the two of category 1 there, and leaves the one of category 2 on
    // the same tile.
    m_Window->RemoveNoticesAtTile(3, 4, 9, 1);
    m_Window->RemoveNoticesAtTile(3, 4, 1, 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Domestic Events 1", "elsewhere", "City Events 1", "other category"}));
}

TEST_F(MainGameWndNoticesTest, ACategoryOutsideZeroToSevenIsRefusedWithOneWarning)
{
    m_Window->AddNotice(Notice("kept", 1).Get(), 1);
    // Taken after the accepted notice, whose sound is thereby left out of the comparison.
    const size_t sounds = m_Presentation.Count("PlaySound");
    // 8 is the first value above the range and -1 the first below it, so both edges are tried.
    for (int32_t category : {9, -1, 8}) {
        // A new log for each category, so that the count of one warning is for that category
        // alone.
        CTestLog log;
        m_Window->AddNotice(Notice("stray", category).Get(), 1);
        EXPECT_EQ(log.Count("WARNING: "), 1u) << category;
        EXPECT_EQ(log.Count("notice category " + std::to_string(category)), 1u) << log.Read();
    }
    EXPECT_EQ(m_Presentation.Count("PlaySound"), sounds) << "a refused notice makes no sound";
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Domestic Events 1", "kept"}));
    // The sum over the valid categories shows that a stray notice was not filed under some other
    // one.
    size_t total = 0;
    for (int32_t category = 0; category < int32_t(CMainGameWnd::NOTICE_CATEGORIES); ++category) {
        total += m_Window->GetNoticeCount(category);
    }
    EXPECT_EQ(total, 1u);
}

TEST_F(MainGameWndNoticesTest, AMissingPictureIsReportedOnceAndLeftOut)
{
    // The file map of the data folders, which knows no such picture.
    const bool madeHere = CResourceManager::GetGlobal() == nullptr;
    ASSERT_EQ(CResourceManager::CreateGlobal(), S_OK);
    {
        CTestLog log;
        // Category 0: no header, whose icon the empty file map would miss too.
        SmartPtr<CReportItem> item = Notice("a notice of a lost picture", 0);
        item->SetIconImage("Gfx/Icons/NoticeTestMissing.png");
        m_Window->AddNotice(item.Get(), 1);
        // Makes the row a second time. The count of one warning below covers both builds, so the
        // failed lookup must be remembered with the notice or its picture.
        m_Window->RebuildNoticeList();
        EXPECT_EQ(log.Count("WARNING: "), 1u) << log.Read();
        EXPECT_EQ(log.Count("NoticeTestMissing.png"), 1u) << log.Read();
        auto* row = Row<CMainGameEventEntryWnd>(0);
        ASSERT_NE(row, nullptr);
        // The expanded and the collapsed form have a picture each, and both must stay empty.
        for (uint32_t control : {CMainGameEventEntryWnd::CONTROL_IMAGE, CMainGameEventEntryWnd::CONTROL_SMALL_IMAGE}) {
            auto* frame = dynamic_cast<classEFFrame*>(row->GetControl(control));
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->GetPictureFile(), "") << control;
        }
        SmartPtr<CToolTipData> tip;
        if (MWin* back = row->GetControl(CMainGameEventEntryWnd::CONTROL_SMALL_BACK)) {
            tip.Attach(back->GetToolTipData());
        }
        // A cast of a null pointer gives null, so the assertion below also catches a missing
        // button or a button without tooltip data.
        auto* notice = dynamic_cast<CEventListEntryTooltipData*>(tip.Get());
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->GetText(), "a notice of a lost picture");
        EXPECT_EQ(notice->GetImage(), "") << "the tooltip is not asked to look again";
    }
    if (madeHere) {
        CResourceManager::ReleaseGlobal();
    }
}

TEST_F(MainGameWndNoticesTest, ASettledTurnWithoutThreatsDecidesQuietly)
{
    // The computer players' turn steps done and their thread's signal given.
    for (int32_t index = 0; index < m_World->GetNumPlayers(); ++index) {
        if (CPlayer* player = m_World->GetPlayer(index); player != nullptr && player->IsAI()) {
            // Both flags and the event posted below are set up before the world is asked whether
            // the computer players are done.
            player->SetTurnEnded(1);
            player->SetDoneMoving(1);
        }
    }
    if (m_World->AITurnDoneEvent == nullptr) {
        m_World->AITurnDoneEvent = new EventSem();   // the world's to delete
    }
    m_World->AITurnDoneEvent->Post();
    ASSERT_EQ(m_World->AreComputerPlayersDone(), 1);
    std::vector<CUnit*> threats;
    // A precondition, not the result under test: with a threat in the sample, a report would be
    // right.
    ASSERT_EQ(m_World->FindThreatsToPlayer(threats, m_World->LocalPlayerIndex), 0) << "the sample starts in peace";
    // Forgets the calls made while the game and window were set up, so the zero counts below speak
    // for the check alone.
    m_Presentation.m_Calls.clear();
    // Cleared first, so the decision seen afterwards was made by CheckThreatReport.
    m_Window->ClearThreatDecided();
    m_Window->CheckThreatReport();
    EXPECT_TRUE(m_Window->IsThreatDecided());
    EXPECT_EQ(m_Window->GetNoticeCount(0), 0u);
    EXPECT_EQ(m_Presentation.Count("PlaySound"), 0u);
    EXPECT_EQ(m_Presentation.Count("OpenLoreBookTutorialPage"), 0u);
}

TEST_F(MainGameWndNoticesTest, TheShellsNoticesReachTheList)
{
    CShellPresentation shell;
    shell.ShowReportItem(Notice("before the game", 1).Get(), 1);
    EXPECT_EQ(m_Window->GetNoticeCount(1), 0u) << "no game in progress";
    GetShellGameContext().BeginGame();   // the headless game's end resets the context
    ASSERT_TRUE(GetShellGameContext().IsGameInProgress());
    SmartPtr<CReportItem> atTile = Notice("a tile report", 1);
    atTile->SetTile(2, 3);
    // Added with 0, like the notices of a batch. The rows are read only after FinishNoticesList.
    shell.ShowReportItem(atTile.Get(), 0);
    shell.ShowTextReportItem("a treaty ended", "Action_Negotiations.png");
    shell.ShowTextReportItem("a unit joined", "Karsh");
    // An empty text makes no notice: the header below counts four, not five.
    shell.ShowTextReportItem("", "Action_Negotiations.png");
    // A unit outside the game, made without any of its three objects. The notice needs only its
    // name.
    CUnit scout(nullptr, nullptr, nullptr);
    scout.SetName("Scout");
    shell.ShowExplorationEndedNotice(&scout);
    shell.FinishNoticesList();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Domestic Events 4", "a tile report", "a treaty ended", "a unit joined",
                                                "Scout has nothing left to explore."}));
    // After the header and the tile report, the treaty is row 2 and the joined unit row 3.
    auto* treaty = Row<CMainGameEventEntryWnd>(2);
    ASSERT_NE(treaty, nullptr);
    EXPECT_EQ(treaty->GetItem()->GetIconImage(), "Action_Negotiations.png");
    auto* joined = Row<CMainGameEventEntryWnd>(3);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->GetItem()->GetIconImage(), CReportItem::DEFAULT_ICON_IMAGE) << "a city's name is no picture";

    // Only the first report was given tile 2, 3, so one of the four goes and the text notices
    // stay.
    shell.RemoveTileReports(2, 3, 1);
    EXPECT_EQ(m_Window->GetNoticeCount(1), 3u);
}

// A notice row alone over the install's layout with fake fonts (10 pixels a
// character, a space 5, lines 16).
class NoticeRowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fake fonts have to be in place before a row is built, since a row measures its text
        // while it is being made.
        SetDrawManager(&m_DrawManager);
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
    }
    void TearDown() override
    {
        // Windows still waiting for deletion go first, while the layouts and the draw manager they
        // may use are there.
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        m_DrawManager.Uninitialize();
        SetDrawManager(nullptr);
    }

    CFakeFontDrawManager m_DrawManager;
};

TEST_F(NoticeRowTest, AnExpandedRowIsAsTallAsItsTextAndACollapsedOneAsItsLayout)
{
    SmartPtr<CReportItem> item(new CReportItem());
    item->SetText("abcdefg");
    // Seven letters are 70 pixels wide, which fits on one line. This row gives the layout's own
    // measures for the comparisons below.
    CMainGameEventEntryWnd shortText(nullptr, item.Get(), 1);
    const uint16_t layoutHeight = shortText.GetCollapsedHeight();
    ASSERT_GT(layoutHeight, 0);
    EXPECT_EQ(shortText.GetHeight(), layoutHeight) << "one line: the layout's height";
    EXPECT_EQ(item->IsUnseen(), 0) << "seen once a row shows it";
    const MWin* shortTitle = shortText.GetControl(CMainGameEventEntryWnd::CONTROL_TITLE);
    ASSERT_NE(shortTitle, nullptr);
    const int32_t titleHeight = shortTitle->GetHeight();
    const int32_t offset = shortTitle->GetTextOffsetY();

    // Two words of seven letters fill a line of the title: four lines.
    item->SetText("abcdefg abcdefg abcdefg abcdefg abcdefg abcdefg abcdefg abcdefg");
    CMainGameEventEntryWnd expanded(nullptr, item.Get(), 1);
    // Four lines of 16 are 64 pixels. The growth is that plus the text's offset, less the height
    // the title already has in the layout.
    const int32_t growth = offset + 4 * 16 - titleHeight;
    // Without real growth the height checks below would pass for a row that ignores its text.
    ASSERT_GT(growth, 0);
    EXPECT_EQ(expanded.GetHeight(), layoutHeight + growth);
    const MWin* title = expanded.GetControl(CMainGameEventEntryWnd::CONTROL_TITLE);
    ASSERT_NE(title, nullptr);
    // Row and title grow by the same amount, so the added height goes to the text.
    EXPECT_EQ(title->GetHeight(), titleHeight + growth) << "no line is cut";

    // The same long text with 0 for expanded: the height comes from the layout and the text has no
    // say.
    CMainGameEventEntryWnd collapsed(nullptr, item.Get(), 0);
    EXPECT_EQ(collapsed.GetHeight(), layoutHeight);
    const MWin* icon = collapsed.GetControl(CMainGameEventEntryWnd::CONTROL_SMALL_IMAGE);
    ASSERT_NE(icon, nullptr);
    // No colour was set on the item, so this is its default: alpha FF, red DA, green CE, blue A8.
    EXPECT_EQ(icon->GetTintColor(), 0xFFDACEA8u) << "the notice's colour";
}

TEST(NoticeRowColour, ChannelsAreClampedAndRounded)
{
    const struct
    {
        float rgba[4];
        uint32_t argb;
    } cases[] = {
        {{1.0f, 0.0f, 0.5f, 1.0f}, 0xFFFF0080u},
        {{2.0f, -1.0f, 0.999f, 0.0f}, 0x00FF00FFu},
        {{0.002f, 0.001f, 0.0f, 0.5f}, 0x80010000u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMainGameEventEntryWnd::ColourToARGB(c.rgba), c.argb) << std::hex << c.argb;
    }
}
} // namespace
