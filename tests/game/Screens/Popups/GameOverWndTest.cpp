/*
 * Opens the end-game screen through the popup queue of a headless game, presses its page buttons
 * and compares what the pages, the queue and the log then hold. The fixture loads the definitions
 * once for the suite, but gives each test a fresh world, root window, popup manager and screen. A
 * test usually installs a game context or changes the world first, because the screen picks its
 * texts, ranks and way out from them, and then calls Open and Press. Popup requests are seen
 * through a hook that writes to one list shared by the file, and scenario starts through a
 * recording shell. A test that opens the screen twice hides it and updates the manager in between.
 */
#include "game/Screens/Popups/GameOverWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/Graph.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/ResourceManager.h"
#include "game/Defs/HistoricalFigureDef.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupEvents.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/Screens/Popups/EndGameHistorySubWnd.h"
#include "game/Screens/Popups/EndGamePlayerEntryWnd.h"
#include "game/Screens/Popups/EndGameRankEntryWnd.h"
#include "game/Screens/Popups/EndGameRankSubWnd.h"
#include "game/Screens/Popups/EndGameSummerySubWnd.h"
#include "game/Screens/Popups/GameOverWndMessageData.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/InGameScreens.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Triggers/CampaignDef.h"
#include "game/World/IGameContext.h"
#include "game/World/IGameEndShell.h"
#include "game/World/World.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The kind under which Open queues the game-over record.
constexpr int32_t GAME_OVER_KIND = 48;

// The kinds the popup manager was asked to queue, in order.
std::vector<int32_t> g_GameOverQueued;

// The hook is a plain function without a context argument, so it writes to the file's list instead
// of to the fixture. Other events are dropped: a kind in the list means that it was requested, not
// that its window ever showed.
void RecordGameOverQueued(EPopupEvent event, int32_t kind, const char* /*windowName*/)
{
    if (event == EPopupEvent::Queued) {
        g_GameOverQueued.push_back(kind);
    }
}

// A game of the kind given, the tutorial or not.
class CGameOverTestContext : public IGameContext
{
public:
    CGameOverTestContext(int32_t type, bool tutorial) : m_Type(type), m_Tutorial(tutorial) {}
    int32_t GetGameType() const override { return m_Type; }
    bool IsTutorialCampaign() const override { return m_Tutorial; }

private:
    int32_t m_Type;
    bool m_Tutorial;
};

// A game of the kind given with a campaign definition of its own.
class CGameOverCampaignContext : public CGameOverTestContext
{
public:
    CGameOverCampaignContext(int32_t type, CCampaignDef* campaign)
        : CGameOverTestContext(type, false), m_Campaign(campaign)
    {
    }
    // Type and tutorial flag come from the base, so a test can pair a campaign definition with a
    // game that is not of campaign type and check the two conditions apart.
    CCampaignDef* GetCampaign() const override { return m_Campaign; }

private:
    CCampaignDef* m_Campaign;   // borrowed: the test's
};

// The scenarios the screen asked the shell to begin; each start succeeds.
class CGameOverRecordingEndShell : public IGameEndShell
{
public:
    // A null name is kept as an empty string, so even a call without a scenario leaves an entry
    // and fails the comparison with an empty list.
    int StartNextCampaignScenario(const char* scenario) override
    {
        m_Started.emplace_back(scenario != nullptr ? scenario : "");
        return 1;
    }
    std::vector<std::string> m_Started;
};

// A missing window, control or text reads as "(none)", so a broken layout fails a comparison with
// a readable value instead of crashing the run.
std::string ControlText(const classEditFieldWin* window, uint32_t index)
{
    const MWin* control = window != nullptr ? window->GetControl(index) : nullptr;
    return control != nullptr && control->GetText() != nullptr ? control->GetText() : "(none)";
}

// The cast of a null control is null as well, so one test covers a missing window, a missing
// control and a control of another class. "(no frame)" differs from the empty string, which stands
// for a frame that is there but has no picture.
std::string PictureOf(const classEditFieldWin* window, uint32_t index)
{
    const auto* frame = dynamic_cast<const classEFFrame*>(window != nullptr ? window->GetControl(index) : nullptr);
    return frame != nullptr ? frame->GetPictureFile() : "(no frame)";
}
} // namespace

// The end-game screen over a live headless game on the null device: the
// install's definitions, layouts and texts, a new game on City_Test (the
// local human first, three computer players, seed 3), the game's popup
// manager over a plain root and the screen made as the shell makes it.
class GameOverWndTest : public ::testing::Test
{
protected:
    GameOverWndTest() : m_Manager(&m_Root) {}

    static void SetUpTestSuite()
    {
        // Another suite in the same run may already have created the global manager. The flag
        // remembers who made it, so that TearDownTestSuite releases only its own.
        s_MadeResourceManager = CResourceManager::GetGlobal() == nullptr;
        if (s_MadeResourceManager) {
            ASSERT_EQ(CResourceManager::CreateGlobal(), S_OK);
            ASSERT_EQ(SetResourceBaseDirectory(nullptr), S_OK);
        }
        // Loaded once and shared by the tests of the suite: a test that edits a definition has to
        // put it back, as the portrait test does.
        ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1);
        ASSERT_EQ(AddGraphicsResourceFolder((std::string(GetTestDataDir()) + "/Gfx").c_str()), S_OK);
    }
    static void TearDownTestSuite()
    {
        UnloadHeadlessDefinitions();
        if (s_MadeResourceManager) {
            CResourceManager::ReleaseGlobal();
        }
    }

    void SetUp() override
    {
        SHeadlessGameSetup setup;
        setup.mapName = "City_Test";
        setup.computerPlayers = 3;
        setup.humanFirstPlayer = true;
        setup.seed = 3;
        ASSERT_EQ(StartHeadlessGame(setup), 1);
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        m_Local = m_World->GetLocalPlayer();
        ASSERT_NE(m_Local, nullptr);
        // Begun only when starting the headless game has not already left the shell's game in
        // progress.
        if (!GetShellGameContext().IsGameInProgress()) {
            GetShellGameContext().BeginGame();
        }
        // Layout index, control classes, presentation and popup manager are set up before the
        // window is made, so that it finds them from its first call on.
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        RegisterGameControls();
        SetGamePresentation(&m_Presentation);
        SetOrvanePopupManager(&m_Manager);
        // Emptied before the hook goes in, since the list outlives the fixture and would still
        // hold the previous test's kinds.
        g_GameOverQueued.clear();
        SetPopupEventHook(RecordGameOverQueued);
        m_Window = new CGameOverWnd(&m_Root);
        m_Root.Show();
    }

    void TearDown() override
    {
        // Taken off first, so that nothing queued while the windows go down reaches the list.
        SetPopupEventHook(nullptr);
        // The contexts the tests install are locals of their bodies and are gone by now, so the
        // pointer is dropped before the windows are deleted.
        SetGameContext(nullptr);
        SetOrvanePopupManager(nullptr);
        // Deletes from the inside out: first the children of each top window, then the top windows
        // themselves, the screen among them.
        for (uint32_t i = 0; i < m_Root.GetChildCount(); ++i) {
            m_Root.GetChildAt(i)->DeleteAllChildren();
        }
        m_Root.DeleteAllChildren();
        m_Window = nullptr;
        // Carries out the deletions that were put off while the presentation, the layout cache and
        // the world still exist. It therefore has to stay ahead of the calls below.
        RunDeferredDeletion(1);
        SetGamePresentation(nullptr);
        ClearPopupWindows();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        EndHeadlessGame();
    }

    // Queued as the shell queues it when the world's game ends, then the
    // manager's updates until the screen shows.
    void Open(int32_t outcome)
    {
        // Holds the record until Open returns, across the updates that hand it to the window.
        SmartPtr<CMessageData> request(new CGameOverWndMessageData(outcome, m_World->LocalPlayerIndex));
        QueueGamePopup(GAME_OVER_KIND, request.Get(), false);
        // The limit of six ends the loop when the screen gives way to another popup and stays
        // hidden. Open reports nothing itself, so callers check IsHidden. If the window is already
        // visible the loop does not run at all, which is why tests hide it before opening it
        // again.
        for (int i = 0; i < 6 && m_Window->IsHidden(false); ++i) {
            m_Manager.Update();
        }
    }

    // The click goes straight to the window's own handler, not through the button. A disabled
    // button therefore does not stop it, and pressing Back on page 0 tests the handler's own
    // bound.
    void Press(uint32_t control)
    {
        m_Window->HandleMessage(m_Window, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }

    // Looks at the whole list and ignores order and count, so a test with several cases has to
    // clear the list between them.
    static bool WasQueued(int32_t kind)
    {
        for (int32_t queued : g_GameOverQueued) {
            if (queued == kind) {
                return true;
            }
        }
        return false;
    }

    // The ranks page's rows as "name|score|known".
    std::vector<std::string> RankRows() const
    {
        // Without a list the result is empty. An entry of another class reads
        // "(none)|(none)|unknown", so it shows up in a failed comparison instead of being skipped.
        std::vector<std::string> rows;
        const CCustomListBox* list = GetEndGameRankSubWnd()->GetRankList();
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            const auto* row = dynamic_cast<const CEndGameRankEntryWnd*>(list->GetEntry(i));
            rows.push_back(ControlText(row, CEndGameRankEntryWnd::CONTROL_NAME) + "|" +
                           ControlText(row, CEndGameRankEntryWnd::CONTROL_SCORE) + "|" +
                           (row != nullptr && row->IsKnown() ? "known" : "unknown"));
        }
        return rows;
    }

    static inline bool s_MadeResourceManager = false;
    // Declared before m_Manager, whose constructor is given its address: members are built in this
    // order and destroyed in reverse, so the root outlives the manager.
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CRecordingPresentation m_Presentation;
    CWorld* m_World = nullptr;
    CPlayer* m_Local = nullptr;
    CGameOverWnd* m_Window = nullptr;   // the root's tree deletes it
};

// Walks the pages 0, 1, 2 and back to 1, checking that title, button text and visible page change
// together.
TEST_F(GameOverWndTest, NextAndBackLeafThroughThePagesAndNextReadsFinishOnTheLast)
{
    Open(CWorld::OUTCOME_CONQUEST);
    ASSERT_FALSE(m_Window->IsHidden(false));
    EXPECT_EQ(m_Window->GetCurrentPage(), 0);
    EXPECT_TRUE(m_Window->IsControlDisabled(CGameOverWnd::CONTROL_BACK));
    EXPECT_EQ(ControlText(m_Window, CGameOverWnd::CONTROL_NEXT), "Next");
    EXPECT_EQ(ControlText(m_Window, CGameOverWnd::CONTROL_TITLE), "Victory by Conquest");
    EXPECT_FALSE(GetEndGameSummerySubWnd()->IsHidden(false));
    EXPECT_TRUE(GetEndGameHistorySubWnd()->IsHidden(false));

    Press(CGameOverWnd::CONTROL_BACK);   // nothing before page 0
    EXPECT_EQ(m_Window->GetCurrentPage(), 0);
    Press(CGameOverWnd::CONTROL_NEXT);
    EXPECT_EQ(m_Window->GetCurrentPage(), 1);
    EXPECT_FALSE(m_Window->IsControlDisabled(CGameOverWnd::CONTROL_BACK));
    EXPECT_EQ(ControlText(m_Window, CGameOverWnd::CONTROL_TITLE), "History");
    EXPECT_FALSE(GetEndGameHistorySubWnd()->IsHidden(false));
    EXPECT_TRUE(GetEndGameSummerySubWnd()->IsHidden(false));
    Press(CGameOverWnd::CONTROL_NEXT);
    EXPECT_EQ(m_Window->GetCurrentPage(), 2);
    EXPECT_EQ(ControlText(m_Window, CGameOverWnd::CONTROL_NEXT), "Finish");
    EXPECT_EQ(ControlText(m_Window, CGameOverWnd::CONTROL_TITLE), "Score");
    // The ranks page repeats the summary's title as the result.
    EXPECT_EQ(ControlText(GetEndGameRankSubWnd(), CEndGameRankSubWnd::CONTROL_RESULT_VALUE), "Victory by Conquest");
    Press(CGameOverWnd::CONTROL_TITLE);   // not a page button
    EXPECT_EQ(m_Window->GetCurrentPage(), 2);
    Press(CGameOverWnd::CONTROL_BACK);
    EXPECT_EQ(m_Window->GetCurrentPage(), 1);
    EXPECT_EQ(ControlText(m_Window, CGameOverWnd::CONTROL_NEXT), "Next");
    // Esc and Enter leave an ended game on screen.
    m_Window->OnCancel(m_Window, 0, 0);
    m_Window->OnAccept(m_Window, 0, 0);
    EXPECT_FALSE(m_Window->IsHidden(false));
}

TEST_F(GameOverWndTest, FinishLeavesForTheCreditsTheTitleOrNothing)
{
    // Here -1 stands for no popup: it equals neither kind, so both comparisons below then demand
    // that nothing was queued.
    struct SCase { const char* name; int32_t type; bool tutorial; int32_t queued; };
    const SCase cases[] = {
        {"a standard game: the credits", IGameContext::GAME_STANDARD, false, CGameOverWnd::POPUP_CREDITS},
        {"the tutorial: the title", IGameContext::GAME_STANDARD, true, CGameOverWnd::POPUP_TITLE},
        {"a networked game: nothing", IGameContext::GAME_NETWORKED, false, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGameOverTestContext context(c.type, c.tutorial);
        SetGameContext(&context);
        Open(CWorld::OUTCOME_DEFEAT);
        ASSERT_FALSE(m_Window->IsHidden(false));
        // Two presses lead from page 0 to page 2, and the third is Finish.
        for (int page = 0; page < 3; ++page) {
            Press(CGameOverWnd::CONTROL_NEXT);
        }
        EXPECT_TRUE(m_Window->IsHidden(false));
        // Leaving also resets the screen: it is back on its first page, and the history and rank
        // lists are empty.
        EXPECT_EQ(m_Window->GetCurrentPage(), 0);
        EXPECT_TRUE(GetEndGameHistorySubWnd()->GetPlayerIndices().empty());
        EXPECT_EQ(GetEndGameRankSubWnd()->GetRankList()->GetEntryCount(), 0u);
        EXPECT_EQ(WasQueued(CGameOverWnd::POPUP_CREDITS), c.queued == CGameOverWnd::POPUP_CREDITS);
        EXPECT_EQ(WasQueued(CGameOverWnd::POPUP_TITLE), c.queued == CGameOverWnd::POPUP_TITLE);
        // The screen's request leaves; the front end's, without a window
        // here, is dropped.
        for (int i = 0; i < 4 && m_Manager.GetQueueLength() > 0; ++i) {
            m_Manager.Update();
        }
        // A request left over would still be in the queue when the next case opens the screen, so
        // the test stops here rather than go on.
        ASSERT_EQ(m_Manager.GetQueueLength(), 0u);
        g_GameOverQueued.clear();
        // The context ends with this round of the loop, so it is uninstalled before it goes out of
        // scope.
        SetGameContext(nullptr);
    }
}

TEST_F(GameOverWndTest, ASinglePlayerCampaignShowsTheCreditsInstead)
{
    CGameOverTestContext campaign(IGameContext::GAME_CAMPAIGN, false);
    SetGameContext(&campaign);
    Open(CWorld::OUTCOME_CAMPAIGN);
    // Still hidden here means that Open used up its six updates. The credits were queued without a
    // single button press.
    EXPECT_TRUE(m_Window->IsHidden(false));
    EXPECT_TRUE(WasQueued(CGameOverWnd::POPUP_CREDITS));
}

TEST_F(GameOverWndTest, RetirementReadsAsVictoryOnlyForTheLastRealmStanding)
{
    Open(CWorld::OUTCOME_RETIRED);
    const CEndGameSummerySubWnd* summary = GetEndGameSummerySubWnd();
    EXPECT_EQ(summary->GetFlavorTextName(), "EndGameWnd_Retire");
    EXPECT_NE(PictureOf(summary, CEndGameSummerySubWnd::CONTROL_IMAGE).find("Army_Defeat_1.png"), std::string::npos);
    EXPECT_EQ(ControlText(m_Window, CGameOverWnd::CONTROL_TITLE), "Retirement");

    // Only the other major factions are marked dead. Whatever else lives in the world stays alive,
    // so the change to a victory text shows that those players do not count as rivals.
    for (int32_t i = 0; i < m_World->GetNumPlayers(); ++i) {
        CPlayer* player = m_World->GetPlayer(i);
        if (player != nullptr && player != m_Local && player->IsMajorFaction() != 0) {
            player->SetDead(1);
        }
    }
    // Closes the first showing and lets the manager finish it; with the window still visible, the
    // second Open would not update at all.
    m_Window->Hide(true);
    m_Manager.Update();
    Open(CWorld::OUTCOME_RETIRED);
    EXPECT_EQ(summary->GetFlavorTextName(), "EndGameWnd_RetireFromEndlessGame");
    EXPECT_NE(PictureOf(summary, CEndGameSummerySubWnd::CONTROL_IMAGE).find("Army_Victory_1.png"), std::string::npos);
    // The names are filled in: no tag is left in the text.
    const std::string text = ControlText(summary, CEndGameSummerySubWnd::CONTROL_TEXT);
    EXPECT_NE(text.find("crown in peace"), std::string::npos) << text;
    // Tags are written in square brackets, so a '[' left in the text would be a name that was not
    // filled in.
    EXPECT_EQ(text.find('['), std::string::npos) << text;
}

TEST_F(GameOverWndTest, TheScoreReachesTheFirstFigureItEqualsAndTheYearsReadAsWords)
{
    struct SCase { const char* name; int32_t score; int32_t rank; std::vector<std::string> rows; };
    const SCase cases[] = {
        {"above every figure", 9000, 0,
         {"Odran Stonehand|2500|known", "Maelis the Lamplighter|1200|known", "Tamsin of the Ferries|1200|known"}},
        {"equal to a shared score: the first listed", 1200, 1,
         {"???|???|unknown", "Maelis the Lamplighter|1200|known", "Tamsin of the Ferries|1200|known"}},
        {"one below", 1199, -1, {"???|???|unknown", "???|???|unknown", "???|???|unknown"}},
        {"negative", -50, -1, {"???|???|unknown", "???|???|unknown", "???|???|unknown"}},
    };
    CEndGameRankSubWnd* ranks = GetEndGameRankSubWnd();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Local->SetScore(c.score);
        Open(CWorld::OUTCOME_CONQUEST);
        EXPECT_EQ(ranks->GetRankIndex(), c.rank);
        EXPECT_EQ(RankRows(), c.rows);
        if (c.rank == 1) {
            EXPECT_NE(PictureOf(ranks, CEndGameRankSubWnd::CONTROL_RANK_IMAGE).find("Figure_Maelis.png"),
                      std::string::npos);
            EXPECT_EQ(ranks->GetRankList()->GetSelectedEntry(), ranks->GetRankList()->GetEntry(1));
        }
        if (c.rank == -1) {
            EXPECT_EQ(ranks->GetRankList()->GetSelectedEntry(), nullptr);
        }
        m_Window->Hide(true);
        m_Manager.Update();
    }

    struct SYears { int32_t turn; const char* text; };
    // The expected words fit four turns to a year, rounded down: turn 1 gives 0 years, turn 5
    // gives 1 and turn 13 gives 3. The page is filled by SetPlayer directly, so no popup has to be
    // opened for each turn.
    for (const SYears& y : {SYears{1, "< 1 year"}, SYears{5, "1 year"}, SYears{13, "3 years"}}) {
        m_World->TurnNumber = y.turn;
        ranks->SetPlayer(m_Local);
        EXPECT_EQ(ControlText(ranks, CEndGameRankSubWnd::CONTROL_YEARS_VALUE), y.text) << y.turn;
    }
}

TEST_F(GameOverWndTest, AFigureWithoutAPortraitLeavesThePictureEmptyWithAWarning)
{
    SmartPtr<CHistoricalFigureDef> figure;
    figure.Attach(FindHistoricalFigureDef("Figure_Tamsin"));
    ASSERT_TRUE(figure);
    // Copied into strings, since ClearData wipes the definition they are read from.
    const std::string name = figure->GetDisplayName();
    const std::string portrait = figure->GetPortrait();
    const std::string story = figure->GetBackstory();
    figure->ClearData();   // no portrait, rank score 0
    CTestLog log;
    // The cleared figure now asks for 0, so a score of 10 passes 2500 and 1200 and stops at index
    // 2, the figure without a portrait.
    m_Local->SetScore(10);
    Open(CWorld::OUTCOME_CONQUEST);
    CEndGameRankSubWnd* ranks = GetEndGameRankSubWnd();
    EXPECT_EQ(ranks->GetRankIndex(), 2);
    EXPECT_EQ(PictureOf(ranks, CEndGameRankSubWnd::CONTROL_RANK_IMAGE), "");
    EXPECT_EQ(log.Count("WARNING: CEndGameRankSubWnd: figure 'Figure_Tamsin' has no portrait"), 1u);
    // Puts the shared definition back for the tests that follow. The checks since ClearData are
    // EXPECTs, so a failed one does not skip this.
    figure->SetField("DisplayName", name.c_str());
    figure->SetField("Portrait", portrait.c_str());
    figure->SetField("Backstory", story.c_str());
    figure->SetField("RankScore", "1200");
}

TEST_F(GameOverWndTest, TheHistoryPageShowsMajorFactionsOnlyAndHidesALineWithoutMovingTheAxes)
{
    // Figures for a few turns; the game's own start has recorded none.
    for (int32_t turn = 1; turn <= 4; ++turn) {
        // Every player records, not just the major factions, so a player missing from the page was
        // left out by its kind and not for want of figures.
        for (int32_t i = 0; i < m_World->GetNumPlayers(); ++i) {
            if (CPlayer* player = m_World->GetPlayer(i)) {
                player->RecordHistoryTurn(turn);
            }
        }
    }
    m_World->TurnNumber = 4;
    Open(CWorld::OUTCOME_CONQUEST);
    CEndGameHistorySubWnd* history = GetEndGameHistorySubWnd();
    std::vector<int32_t> majors;
    int32_t others = 0;
    for (int32_t i = 0; i < m_World->GetNumPlayers(); ++i) {
        const CPlayer* player = m_World->GetPlayer(i);
        if (player != nullptr && player->IsMajorFaction() != 0) {
            majors.push_back(i);
        } else if (player != nullptr) {
            ++others;
        }
    }
    ASSERT_GT(others, 0) << "the game should hold monsters or minor factions to leave out";
    // Compares order as well as content: the page lists the major factions by rising player index.
    EXPECT_EQ(history->GetPlayerIndices(), majors);
    ASSERT_EQ(history->GetPlayerList()->GetEntryCount(), uint32_t(majors.size()));
    ASSERT_EQ(history->GetGraphData().size(), size_t(END_GAME_GRAPH_CATEGORY_COUNT));

    // Category buttons select one at a time; the selected one again redraws alike.
    for (uint32_t button : {8u, 8u, 6u, 10u}) {
        history->HandleMessage(history, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(button)), 0, 0);
        EXPECT_EQ(history->GetCurrentCategory(), int32_t(button - CEndGameHistorySubWnd::CONTROL_FIRST_CATEGORY));
        for (uint32_t other = 6; other <= 10; ++other) {
            EXPECT_EQ(history->IsControlChecked(other), other == button) << button << " " << other;
        }
    }
    history->SelectCategory(11);   // not a category button
    // The loop ended on button 10, category 4, and the invalid request leaves that selection
    // alone.
    EXPECT_EQ(history->GetCurrentCategory(), 4);

    const GraphData& might = history->GetGraphData()[4];
    CGraph* graph = history->GetGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetSeriesCount(), uint32_t(majors.size()));
    // Kept to compare with the label after a line has been hidden.
    const std::string top = ControlText(history, CEndGameHistorySubWnd::CONTROL_TOP_VALUE);
    EXPECT_EQ(top, std::to_string(int32_t(might.yMax)));
    auto* row = dynamic_cast<CEndGamePlayerEntryWnd*>(history->GetPlayerList()->GetEntry(0));
    ASSERT_NE(row, nullptr);
    row->HandleMessage(row, MakeMWinMessage(MWIN_BUTTON_CLICKED, CEndGamePlayerEntryWnd::CONTROL_CHECKBOX), 0, 0);
    EXPECT_EQ(row->IsChecked(), 0);
    // The row's click reaches the page's graph: one series fewer, and the one with id 0 is gone.
    // The top label stays, because the range comes from the data of all listed players and not
    // from the lines on show.
    EXPECT_EQ(graph->GetSeriesCount(), uint32_t(majors.size()) - 1);
    EXPECT_EQ(graph->FindSeries(0), nullptr);
    EXPECT_EQ(ControlText(history, CEndGameHistorySubWnd::CONTROL_TOP_VALUE), top);
}

TEST_F(GameOverWndTest, AGameWithoutHistoryOrARecordOfAnotherKindStillShows)
{
    CTestLog log;
    Open(CWorld::OUTCOME_CONQUEST);
    ASSERT_FALSE(m_Window->IsHidden(false));
    EXPECT_GE(log.Count("WARNING: CEndGameHistorySubWnd: player "), 1u);
    const GraphData& population = GetEndGameHistorySubWnd()->GetGraphData()[0];
    // With no points recorded the range is 0 to 0, and the label reads "0" rather than staying
    // empty.
    EXPECT_FLOAT_EQ(population.yMax, 0.0f);
    EXPECT_EQ(ControlText(GetEndGameHistorySubWnd(), CEndGameHistorySubWnd::CONTROL_TOP_VALUE), "0");

    m_Window->Hide(true);
    m_Manager.Update();
    // Given to the window directly, past the queue. A record of the wrong class leaves the outcome
    // at -1 and the screen on its first page, with one warning.
    SmartPtr<CMessageData> other(new CMessageData());
    m_Window->SetMessageData(other.Get());
    EXPECT_EQ(m_Window->GetOutcome(), -1);
    EXPECT_EQ(m_Window->GetCurrentPage(), 0);
    EXPECT_EQ(log.Count("WARNING: CGameOverWnd: a popup without a game-over record"), 1u);
}

TEST_F(GameOverWndTest, FinishAfterAVictoryBeginsTheCampaignsNextScenarioButNotAfterADefeat)
{
    SmartPtr<CCampaignDef> campaign(new CCampaignDef());
    campaign->SetKeepAlive(0);   // a definition outlives its last reference unless told
    ASSERT_EQ(campaign->SetField("NextCampaignScenario", "Chapter_Two"), 1);
    // Not a campaign game: the screen shows rather than giving way to the credits.
    CGameOverCampaignContext context(IGameContext::GAME_STANDARD, campaign.Get());
    SetGameContext(&context);
    CGameOverRecordingEndShell shell;
    SetGameEndShell(&shell);
    struct SCase { int32_t outcome; bool started; };
    for (const SCase& c : {SCase{CWorld::OUTCOME_CONQUEST, true}, SCase{CWorld::OUTCOME_DEFEAT, false},
                           SCase{CWorld::OUTCOME_RETIRED, false}}) {
        SCOPED_TRACE(c.outcome);
        shell.m_Started.clear();
        g_GameOverQueued.clear();
        Open(c.outcome);
        ASSERT_FALSE(m_Window->IsHidden(false));
        for (int page = 0; page < 3; ++page) {
            Press(CGameOverWnd::CONTROL_NEXT);
        }
        EXPECT_EQ(shell.m_Started, c.started ? std::vector<std::string>{"Chapter_Two"} : std::vector<std::string>{});
        // Starting the next scenario takes the place of the credits, so exactly one of the two
        // happens. Retiring counts like a defeat here.
        EXPECT_EQ(WasQueued(CGameOverWnd::POPUP_CREDITS), !c.started);
        for (int i = 0; i < 4 && m_Manager.GetQueueLength() > 0; ++i) {
            m_Manager.Update();
        }
    }
    // The shell is a local and TearDown does not reset this pointer, so the test has to do it.
    SetGameEndShell(nullptr);
}

TEST_F(GameOverWndTest, ACampaignsClosingTextTakesThePlaceOfTheFlavourText)
{
    SmartPtr<CCampaignDef> campaign(new CCampaignDef());
    campaign->SetKeepAlive(0);   // a definition outlives its last reference unless told
    // Only the losing text is set, so the same definition also serves for the fallback checked at
    // the end.
    ASSERT_EQ(campaign->SetField("YouLoseText", "The valley is lost."), 1);
    CGameOverCampaignContext context(IGameContext::GAME_CAMPAIGN, campaign.Get());
    SetGameContext(&context);
    // Filled directly: shown through the queue, a single-player campaign's
    // screen gives way to the credits.
    m_Window->Initialize();
    CEndGameSummerySubWnd* summary = GetEndGameSummerySubWnd();
    summary->SetOutcome(m_Local, CWorld::OUTCOME_DEFEAT);
    EXPECT_EQ(ControlText(summary, CEndGameSummerySubWnd::CONTROL_TEXT), "The valley is lost.");
    // The campaign replaces the body text only; the title still follows from the outcome.
    EXPECT_EQ(std::string(summary->GetPageTitle()), "Defeat");
    // A victory without a "YouWinText" falls back to the flavour text.
    summary->SetOutcome(m_Local, CWorld::OUTCOME_CONQUEST);
    EXPECT_NE(ControlText(summary, CEndGameSummerySubWnd::CONTROL_TEXT).find("No realm stands"), std::string::npos);
}
