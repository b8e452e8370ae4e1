/*
 * Runs the popup queue against test windows that are registered by class name. A test queues a
 * kind, calls Update once for each frame it wants to simulate, and then looks at which window is
 * visible, what is still queued and which id is current. The windows report a readiness the test
 * sets and count load calls and handed records, so a waiting request can be told from one that was
 * opened and hidden again. Queue events arrive through a hook as lines of text in a shared list.
 * Manager, hook, window registry and world are process-wide, so the fixture undoes them after each
 * test, and loops that reuse class names empty the registry themselves.
 */
#include "game/OrvanePopupManager.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/MovieFiles.h"
#include "engine/GUI/MovieWindow.h"
#include "game/OrvaneShell.h"
#include "game/PopupEvents.h"
#include "game/PopupWindows.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/Shell/ShellSound.h"
#include "game/World/World.h"
#include "game/platform/SoundSystem.h"
#include "platform/sound/RecordingSoundLibrary.h"
#include "platform/video/Movie.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A popup window registered under a class name, ready or loading as the
// test says; it keeps the last data it was handed.
class CTestPopupWnd : public classEditFieldWin
{
public:
    // Layout and controls count as present from the start, which leaves m_Ready as the value a
    // test changes to hold the window back. The constructor does not show the window; a test that
    // needs it visible beforehand calls Show.
    CTestPopupWnd(MWin* parent, const char* className) : classEditFieldWin(parent)
    {
        SetName(className);
        SetHasLayout(true);
        SetControlsReady(true);
        RegisterPopupWindow(className, this);
    }
    // LoadResources does not touch m_Ready, so a window with m_Ready 0 goes on loading until the
    // test itself sets 1.
    int PollResources() override { return m_Ready; }
    void LoadResources() override { ++m_Loads; }
    // Counts a null record too. That makes m_Handed == 0 the proof that the window was never given
    // a turn, which a null m_Data alone would not be.
    void SetMessageData(CMessageData* data) override
    {
        m_Data = data;
        ++m_Handed;
    }
    bool IsShown() const { return !IsHidden(false); }

    int m_Ready = 1;
    int m_Loads = 0;
    int m_Handed = 0;
    CMessageData* m_Data = nullptr;   // borrowed: the queue's request holds it
};

// File-wide because the hook is a plain function with no argument through which it could reach the
// fixture.
std::vector<std::string> g_Events;

// Builds lines such as "opened 61 CMessageBoxWnd". A kind without a window comes with an empty
// name, which leaves the trailing space in "dropped 84 ". The name must not be null, since it is
// appended to a std::string.
void RecordEvent(EPopupEvent event, int32_t kind, const char* windowName)
{
    g_Events.push_back(std::string(GetPopupEventName(event)) + " " + std::to_string(kind) + " " + windowName);
}

// A record whose subject the test takes away while it waits.
class CObsoleteTestMessage : public CMessageData
{
public:
    // Reads the field at each call, so a test can turn a record obsolete while the queue already
    // holds it.
    int32_t IsObsolete() const override { return m_Obsolete; }
    int32_t m_Obsolete = 0;
};

// The returned pointer keeps the test's own reference. The record therefore outlives its request,
// and its reference count can still be read after the queue has dropped it.
SmartPtr<CObsoleteTestMessage> ObsoleteTestMessage(const char* title, int32_t obsolete)
{
    SmartPtr<CObsoleteTestMessage> message(new CObsoleteTestMessage());
    message->SetTitle(title);
    message->m_Obsolete = obsolete;
    return message;
}

// m_Root is declared before m_Manager because the manager is constructed with its address; the
// manager is also destroyed first.
class OrvanePopupManagerTest : public ::testing::Test
{
protected:
    // QueueGamePopup takes no manager argument, so m_Manager has to be installed as the global one
    // before anything is queued. The list is emptied before the hook goes in, so a test starts
    // without the lines of the one before.
    OrvanePopupManagerTest() : m_Manager(&m_Root)
    {
        m_Root.SetSize(1024, 768);
        SetOrvanePopupManager(&m_Manager);
        g_Events.clear();
        SetPopupEventHook(&RecordEvent);
    }
    // The hook goes first, so the teardown adds no events. The registry is emptied before the
    // windows are deleted, because it was given plain pointers to them.
    ~OrvanePopupManagerTest() override
    {
        SetPopupEventHook(nullptr);
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        // Tests that never call MakeWorld have no world to destroy.
        if (GetWorld() != nullptr) {
            DestroyWorldObject();
        }
        // The context is shared by the whole process. Left at 1, it would let a later test open
        // the main game window without the wait it wants to see.
        GetShellGameContext().SetWorldRunning(0);
    }

    // The pointer is not the test's to delete: the window is a child of m_Root and goes with
    // DeleteAllChildren.
    CTestPopupWnd* Window(const char* className) { return new CTestPopupWnd(&m_Root, className); }
    // The queue has to take its own reference before this returns. In Queue(61,
    // Message("first").Get()) the caller's pointer is a temporary that dies at the end of the
    // statement, yet the title is read from the window frames later.
    void Queue(int32_t kind, CMessageData* data = nullptr) { QueueGamePopup(kind, data, false); }
    static SmartPtr<CMessageData> Message(const char* title)
    {
        SmartPtr<CMessageData> message(new CMessageData());
        message->SetTitle(title);
        return message;
    }
    // The world is a global object; the fixture's destructor destroys it, not the caller.
    CWorld* MakeWorld()
    {
        CreateWorldObject();
        return GetWorld();
    }

    MWin m_Root;
    COrvanePopupManager m_Manager;
};
} // namespace

// Two separate waits are passed one after the other: first the visible loading window, then the
// box's own resources. The load count tells them apart, staying at 0 during the first and going to
// 1 in the second.
TEST_F(OrvanePopupManagerTest, AMessageBoxWaitsBehindTheLoadingWindowAndItsOwnResources)
{
    CTestPopupWnd* loading = Window("CLoadingWnd");
    loading->Show();
    CTestPopupWnd* box = Window("CMessageBoxWnd");
    box->m_Ready = 0;
    Queue(61, Message("first").Get());
    m_Manager.Update();
    m_Manager.Update();
    EXPECT_FALSE(box->IsShown());
    EXPECT_EQ(box->m_Loads, 0) << "nothing is tried behind the loading screen";

    loading->Hide();
    // This frame asks for the resources but cannot open the box, because m_Ready is still 0.
    m_Manager.Update();
    EXPECT_EQ(box->m_Loads, 1);
    EXPECT_FALSE(box->IsShown());
    box->m_Ready = 1;
    m_Manager.Update();
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(m_Manager.GetCurrentPopupId(), 61);
    ASSERT_NE(box->m_Data, nullptr);
    EXPECT_EQ(box->m_Data->GetTitle(), "first");

    // Hiding its window is how a popup ends. The manager notices at the next Update, and only then
    // does the request leave the queue.
    box->Hide();
    m_Manager.Update();
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
    EXPECT_EQ(m_Manager.GetCurrentPopupId(), -1);
    // The whole list is compared, so the frames spent waiting must not have added events of their
    // own.
    const std::vector<std::string> expected = {"queued 61 CMessageBoxWnd", "opened 61 CMessageBoxWnd",
                                               "hidden 61 CMessageBoxWnd"};
    EXPECT_EQ(g_Events, expected);
}

// Normally the next box opens in a later frame, after the window was hidden. AdvanceSameKind swaps
// the record without an Update in between, so the window is still visible right after the call.
TEST_F(OrvanePopupManagerTest, AdvanceSameKindShowsTheNextBoxInTheSameWindowAtOnce)
{
    CTestPopupWnd* box = Window("CMessageBoxWnd");
    Queue(61, Message("first").Get());
    Queue(61, Message("second").Get());
    m_Manager.Update();
    ASSERT_TRUE(box->IsShown());
    EXPECT_EQ(box->m_Data->GetTitle(), "first");
    // The second box waits for the first rather than replacing what it shows.
    m_Manager.Update();
    EXPECT_EQ(box->m_Data->GetTitle(), "first");

    // Kind 41 is not the current one, so the call is refused and the first box stays. The next
    // line asks for 61 and gets the second.
    EXPECT_EQ(m_Manager.AdvanceSameKind(41), 0);
    EXPECT_EQ(m_Manager.AdvanceSameKind(61), 1);
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(box->m_Data->GetTitle(), "second");
    // Two requests were queued; the first is gone and the second remains because its box is
    // showing.
    EXPECT_EQ(m_Manager.GetQueueLength(), 1u);
    EXPECT_EQ(m_Manager.GetCurrentPopupId(), 61);
    EXPECT_EQ(m_Manager.AdvanceSameKind(61), 0) << "no third box";
}

// With kind 41 current and 78 queued there are two requests. Opening the tutorial removes its own
// at once, which leaves the city window's request as the one in the queue and the current id at
// 41.
TEST_F(OrvanePopupManagerTest, ATutorialOpensOverTheCityWindowWhichStaysCurrent)
{
    CTestPopupWnd* city = Window("CCityDetailsWnd");
    CTestPopupWnd* tutorial = Window("CTutorialPopupWnd");
    Queue(41);
    m_Manager.Update();
    ASSERT_EQ(m_Manager.GetCurrentPopupId(), 41);
    Queue(78);
    m_Manager.Update();
    EXPECT_TRUE(tutorial->IsShown());
    EXPECT_TRUE(city->IsShown());
    EXPECT_EQ(m_Manager.GetCurrentPopupId(), 41);
    EXPECT_EQ(m_Manager.GetCurrentWindow(), city);
    EXPECT_EQ(m_Manager.GetQueueLength(), 1u) << "the tutorial's request is gone";
}

// Goes through the ways a request can fare while auto-turn runs: held until it ends (43, 62 and a
// record without a safe answer), opened and hidden again (a plain 61), or ending auto-turn itself
// (11). Each part must leave the queue empty, since the next one reads the request at index 0.
TEST_F(OrvanePopupManagerTest, AutoTurnHoldsAConversationDiscardsPopupsAndTheOptionsSwitchItOff)
{
    CWorld* world = MakeWorld();
    ASSERT_NE(world, nullptr);
    world->AutoTurn = 1;
    CTestPopupWnd* conversation = Window("CConversationPopupWnd");
    CTestPopupWnd* box = Window("CMessageBoxWnd");
    Queue(43);
    m_Manager.Update();
    m_Manager.Update();
    EXPECT_FALSE(conversation->IsShown());
    EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, 43) << "held, not dropped";

    world->AutoTurn = 0;
    m_Manager.Update();
    EXPECT_TRUE(conversation->IsShown());
    conversation->Hide();
    m_Manager.Update();

    // A popup opened while auto-turn runs is hidden at once and dropped; a
    // three-button box has no safe answer and waits like the conversation.
    world->AutoTurn = 1;
    CTestPopupWnd* threeButtons = Window("CMessageBox3ButtonWnd");
    // Takes two frames: the first leaves the box hidden, and after the second its request is gone.
    Queue(61);
    m_Manager.Update();
    EXPECT_FALSE(box->IsShown());
    m_Manager.Update();
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
    Queue(62);
    m_Manager.Update();
    m_Manager.Update();
    EXPECT_FALSE(threeButtons->IsShown());
    // Being hidden would not be enough here, as the plain box was hidden too. No record handed
    // over means that this window was not opened even for a moment.
    EXPECT_EQ(threeButtons->m_Handed, 0);
    EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, 62) << "held, not dropped";
    world->AutoTurn = 0;
    m_Manager.Update();
    EXPECT_TRUE(threeButtons->IsShown());
    threeButtons->Hide();
    m_Manager.Update();

    // So does a message box whose record has no safe answer; the box before
    // it then hides rather than keep showing its own answered record.
    SmartPtr<CMessageBoxData> notice(new CMessageBoxData());
    SmartPtr<CMessageBoxData> noSafeAnswer(new CMessageBoxData());
    noSafeAnswer->SetStyle(MESSAGE_BOX_STYLE_THREE_CUSTOM);
    Queue(61, notice.Get());
    Queue(61, noSafeAnswer.Get());
    m_Manager.Update();
    ASSERT_TRUE(box->IsShown());
    world->AutoTurn = 1;
    // The next record is of the same kind but has no safe answer, so the advance is refused and
    // the test has to hide the box itself.
    EXPECT_EQ(m_Manager.AdvanceSameKind(61), 0);
    box->Hide();
    // The first frame removes the answered notice, the second gives the held record its chance to
    // open. It must then be at the head, still unshown.
    m_Manager.Update();
    m_Manager.Update();
    EXPECT_FALSE(box->IsShown());
    EXPECT_EQ(m_Manager.GetRequestAt(0).GetMessageData(), noSafeAnswer.Get()) << "held, not dropped";
    world->AutoTurn = 0;
    m_Manager.Update();
    EXPECT_EQ(box->m_Data, noSafeAnswer.Get());
    box->Hide();
    m_Manager.Update();
    // The options request has to be at the head of the queue for the single Update below to open
    // it.
    ASSERT_EQ(m_Manager.GetQueueLength(), 0u);
    world->AutoTurn = 1;

    CTestPopupWnd* options = Window("COptionsWnd");
    Queue(11);
    m_Manager.Update();
    EXPECT_EQ(world->IsAutoTurnEnabled(), 0);
    EXPECT_TRUE(options->IsShown());
    EXPECT_EQ(m_Manager.GetCurrentPopupId(), 11);
}

// A world object alone is not enough: the request waits until the shell's context says the world
// is running. It is then removed as soon as the window opens, so the current id never becomes 59.
TEST_F(OrvanePopupManagerTest, TheMainGameWindowOpensOnlyOnceTheGameIsReady)
{
    MakeWorld();
    CTestPopupWnd* title = Window("CTitleWnd");
    title->Show();
    CTestPopupWnd* mainGame = Window("CMainGameWnd");
    Queue(59);
    m_Manager.Update();
    m_Manager.Update();
    EXPECT_FALSE(mainGame->IsShown()) << "a saved game still loads";
    EXPECT_EQ(m_Manager.GetQueueLength(), 1u);

    GetShellGameContext().SetWorldRunning(1);
    m_Manager.Update();
    EXPECT_TRUE(mainGame->IsShown());
    EXPECT_FALSE(title->IsShown());
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u) << "a screen leaves the queue at once";
    EXPECT_EQ(m_Manager.GetCurrentPopupId(), -1);
}

// Both passes differ only in the switch, so the second one proves that the movie window would open
// in this setup. The request leaves the queue either way.
TEST_F(OrvanePopupManagerTest, QuickStartShowsNoBackgroundMovie)
{
    CScratchFolder folder;
    CScopedEnvironment user("SUNDERMOOR_USER_DIR", (folder.Path() + "/user").c_str());
    CScopedEnvironment registry("SUNDERMOOR_REGISTRY_DIR", (folder.Path() + "/user").c_str());
    for (const bool quickStart : {true, false}) {
        // Made anew in each pass and destroyed at its end, so GetOrvaneShell answers for the shell
        // that parsed this pass's line.
        std::unique_ptr<CBasicGameShell> shell(CreateGameShell());
        ASSERT_EQ(shell->ParseCommandLine(quickStart ? "-QUICKSTART" : ""), 1);
        ASSERT_EQ(GetOrvaneShell()->IsQuickStart(), quickStart ? 1 : 0);
        CTestPopupWnd* background = Window("CBGBinkWnd");
        Queue(21);
        m_Manager.Update();
        EXPECT_EQ(background->IsShown(), !quickStart) << quickStart;
        EXPECT_EQ(m_Manager.GetQueueLength(), 0u) << quickStart;
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
    }
}

TEST_F(OrvanePopupManagerTest, KindsWithoutActionOrOutOfRangeAreDropped)
{
    CTestLog log;
    // Behind a box that nobody answers, a kind out of range does not wait.
    CTestPopupWnd* box = Window("CMessageBoxWnd");
    Queue(61);
    m_Manager.Update();
    // No Update follows: the kind is refused while being queued, so the length stays at the one
    // box already there.
    Queue(84);
    EXPECT_EQ(m_Manager.GetQueueLength(), 1u);
    EXPECT_EQ(g_Events.back(), "dropped 84 ");
    box->Hide();
    m_Manager.Update();
    ASSERT_EQ(m_Manager.GetQueueLength(), 0u);
    for (const int32_t kind : {39, 65, 76, 84, -1, 10}) {
        Queue(kind);
        m_Manager.Update();
        EXPECT_EQ(m_Manager.GetQueueLength(), 0u) << kind;
        EXPECT_EQ(m_Manager.GetCurrentPopupId(), -1) << kind;
        EXPECT_EQ(g_Events.back(), "dropped " + std::to_string(kind) + " ") << kind;
    }
    // Kind 84 was queued twice, once behind the box and once in the loop, and -1 once. That makes
    // three warnings in all, so 39, 65, 76 and 10 were dropped without one.
    EXPECT_EQ(log.Count("WARNING: COrvanePopupManager: popup kind 84 is out of range"), 2u) << log.Read();
    EXPECT_EQ(log.Count("WARNING: COrvanePopupManager: popup kind -1 is out of range"), 1u) << log.Read();
    EXPECT_EQ(log.Count("WARNING"), 3u) << log.Read();
}

// The two requests for 61 share a single warning, and neither blocks the city window behind them.
// Three frames are run so that a warning repeated per frame would show up in the count.
TEST_F(OrvanePopupManagerTest, AKindWithoutItsWindowIsDroppedWithOneWarning)
{
    CTestLog log;
    CTestPopupWnd* city = Window("CCityDetailsWnd");
    Queue(61);
    Queue(61);
    Queue(41);
    for (int frame = 0; frame < 3; ++frame) {
        m_Manager.Update();
    }
    EXPECT_TRUE(city->IsShown()) << "the queue moved on";
    EXPECT_EQ(m_Manager.GetQueueLength(), 1u);
    EXPECT_EQ(log.Count("WARNING: COrvanePopupManager: popup kind 61 dropped: CMessageBoxWnd is not registered"), 1u)
        << log.Read();
}

// The container measures 1000 x 700. The main game window is hidden at a height of 723 but not at
// 724, which is 24 more than the container's, and a width of 1001 keeps it visible even at height
// 700. Both dimensions therefore have to be small enough.
TEST_F(OrvanePopupManagerTest, TheKingdomWindowCoversTheMainGameWindowOnlyOnASmallScreen)
{
    struct SCase
    {
        uint16_t screenWidth;
        uint16_t screenHeight;
        bool hidesMainGame;
    };
    const SCase cases[] = {{1000, 700, true}, {1000, 723, true}, {1000, 724, false}, {1001, 700, false}};
    for (const SCase& c : cases) {
        m_Root.SetSize(c.screenWidth, c.screenHeight);
        CTestPopupWnd* mainGame = Window("CMainGameWnd");
        mainGame->Show();
        CTestPopupWnd* kingdom = Window("CKingdomWnd");
        MWin* container = new MWin(kingdom);
        container->SetName("Kindgom_Screen_Container");
        container->SetSize(1000, 700);
        std::vector<CTestPopupWnd*> subWindows;
        for (const char* name : {"CResearchSubWnd", "CUnitDesignsSubWnd", "CRelationsSubWnd", "CKingdomReportSubWnd",
                                 "CFamilyTreeSubWnd", "CKingdomLedgerSubWnd"}) {
            subWindows.push_back(Window(name));
        }
        // One window in the middle of the list is enough to hold the kingdom window back, although
        // the other five are ready.
        subWindows[2]->m_Ready = 0;
        Queue(50);
        m_Manager.Update();
        EXPECT_FALSE(kingdom->IsShown()) << "waits for every sub-window";
        EXPECT_EQ(subWindows[2]->m_Loads, 1);
        subWindows[2]->m_Ready = 1;
        m_Manager.Update();
        EXPECT_TRUE(kingdom->IsShown());
        EXPECT_EQ(m_Manager.GetCurrentPopupId(), 50);
        EXPECT_EQ(!mainGame->IsShown(), c.hidesMainGame) << c.screenWidth << " x " << c.screenHeight;

        kingdom->Hide();
        m_Manager.Update();
        ClearPopupWindows();
        // The container is a child of the kingdom window, not of the root, so it is deleted while
        // its parent still exists. The registry was emptied before, as the next pass registers the
        // same names again.
        kingdom->DeleteAllChildren();
        m_Root.DeleteAllChildren();
    }
}

// The request is made on another thread and must stay outside the queue until the game thread runs
// what was handed over to it. Joining first makes sure that the request exists by then and that
// the captured message is no longer in use.
TEST_F(OrvanePopupManagerTest, ARequestFromAnotherThreadIsQueuedByTheGameThreadsFrame)
{
    RecordGameThread();
    Window("CMessageBoxWnd");
    SmartPtr<CMessageData> message = Message("from a computer player");
    std::thread other([&message] { QueueGamePopup(61, message.Get(), false); });
    other.join();
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u) << "not touched off the game thread";
    EXPECT_EQ(RunQueuedGameThreadRequests(), 1u);
    ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
    EXPECT_EQ(m_Manager.GetRequestAt(0).GetMessageData(), message.Get());
    EXPECT_EQ(g_Events, std::vector<std::string>{"queued 61 CMessageBoxWnd"});
}

// Each row opens one kind among a visible ordinary window, a hidden background window and, where
// possible, a visible title, then compares what is left on screen. Rows with the same kind show
// what m_KeepWindows changes: 41 hides the others with 0 and leaves them with 1.
TEST_F(OrvanePopupManagerTest, TheKindsTableHidesShowsAndKeepsAsEachRowSays)
{
    struct SCase
    {
        int32_t kind;
        const char* window;
        int32_t keepWindows;
        bool hidesOthers;      // a shown top-level window
        bool showsBackground;
        bool hidesTitle;
        bool staysCurrent;     // popup; else a screen off the queue at once
    };
    const SCase cases[] = {
        {47, "CDiplomacyWnd", 1, true, false, false, true},     // hide all
        {6, "CChooseSovereignWnd", 1, true, false, false, false},  // hide all (flag)
        {41, "CCityDetailsWnd", 0, true, false, false, true},   // keep-windows cleared: all but the background
        {41, "CCityDetailsWnd", 1, false, false, false, true},
        {12, "CWorkshopWnd", 1, true, true, false, true},       // hide all (flag), background
        {3, "CTitleWnd", 1, true, true, false, false},          // hide all but the background, to the front
        {1, "CWorldSetupWnd", 1, false, false, true, false},    // hide the title after showing
        {74, "CTrainUnitWnd", 1, false, false, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        CTestPopupWnd* other = Window("COtherWnd");
        other->Show();
        CTestPopupWnd* background = Window("CBGBinkWnd");
        // Kind 3 opens CTitleWnd itself, so no second window may take that name in its row.
        CTestPopupWnd* title = c.kind == 3 ? nullptr : Window("CTitleWnd");
        if (title != nullptr) {
            title->Show();
        }
        CTestPopupWnd* window = Window(c.window);
        // Built by hand because Queue has no way to set m_KeepWindows.
        CPopupRequest request(c.kind);
        request.m_KeepWindows = c.keepWindows;
        m_Manager.QueueRequest(request);
        m_Manager.Update();
        EXPECT_TRUE(window->IsShown());
        EXPECT_EQ(!other->IsShown(), c.hidesOthers);
        EXPECT_EQ(background->IsShown(), c.showsBackground);
        if (title != nullptr && title != window) {
            // The title is also one of the other windows. For kind 41 with keep-windows 0
            // hidesTitle is false, yet the title goes because hidesOthers is true.
            EXPECT_EQ(!title->IsShown(), c.hidesTitle || c.hidesOthers);
        }
        EXPECT_EQ(m_Manager.GetCurrentPopupId(), c.staysCurrent ? c.kind : -1);
        EXPECT_EQ(m_Manager.GetQueueLength(), c.staysCurrent ? 1u : 0u);
        // A popup's request leaves only after its window was hidden and a frame has run. This has
        // to happen before the windows are deleted; for a screen there is nothing left to remove.
        window->Hide();
        m_Manager.Update();
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
    }
}

namespace
{
// Time stands still, so the movie cannot run to its end between two frames, however slowly the
// test runs.
uint32_t ReadStoppedMovieClock()
{
    return 0;
}
} // namespace

// The mute must last as long as the movie window, not just for the frame that opened it. Hence the
// check after a second Update, and another once the window is closed and hidden.
TEST_F(OrvanePopupManagerTest, AMoviePopupStillsTheMusicUntilItsWindowIsGone)
{
    platform::SetMovieClock(&ReadStoppedMovieClock);
    InitVideoSystem(nullptr);
    AddMovieFolder((std::filesystem::path(GetTestDataDir()) / "Movies" / "*.mkv").string().c_str());
    StartShellSound(nullptr, std::make_unique<platform::CRecordingSoundLibrary>());
    auto* movie = new CMovieWindow(&m_Root, 7);
    RegisterPopupWindow("classBinkWin", movie);

    SmartPtr<CMessageData> message(new CMessageData());
    message->SetMessageText("Movies/Bars320.mkv");
    Queue(22, message.Get());
    m_Manager.Update();
    EXPECT_TRUE(movie->IsMovieOpen());
    EXPECT_EQ(GetSoundSystem()->IsMusicMuted(), 1);
    m_Manager.Update();
    EXPECT_EQ(GetSoundSystem()->IsMusicMuted(), 1) << "still muted while the movie plays";

    movie->CloseMovie();
    movie->Hide(true);
    m_Manager.Update();
    EXPECT_EQ(GetSoundSystem()->IsMusicMuted(), 0);

    // Taken down in the reverse order of the setup, so the clock function stays installed for as
    // long as the video system is up.
    StopShellSound();
    ShutdownVideoSystem();
    platform::SetMovieClock(nullptr);
}

// A record that went obsolete while it waited is dropped unshown, with its
// event, wherever it waits: at the head, behind the current box of its
// kind (which then opens the next live one or hides), and while its window
// still loads. The next request takes the head's turn in the same frame.
TEST_F(OrvanePopupManagerTest, AnObsoleteRecordIsDroppedUnshown)
{
    CTestPopupWnd* box = Window("CMessageBoxWnd");
    CTestPopupWnd* city = Window("CCityDetailsWnd");
    SmartPtr<CObsoleteTestMessage> gone = ObsoleteTestMessage("gone", 1);
    Queue(61, gone.Get());
    Queue(41);
    // Clears the two queued lines. The record was obsolete before it was queued, so the drop
    // recorded below shows that the check is made in Update.
    g_Events.clear();
    m_Manager.Update();
    EXPECT_EQ(box->m_Handed, 0);
    EXPECT_FALSE(box->IsShown());
    EXPECT_TRUE(city->IsShown()) << "the next request takes the turn at once";
    EXPECT_EQ(g_Events, (std::vector<std::string>{"dropped obsolete 61 CMessageBoxWnd", "opened 41 CCityDetailsWnd"}));
    city->Hide();
    m_Manager.Update();
    ASSERT_EQ(m_Manager.GetQueueLength(), 0u);

    // Behind the current box: the same-kind advance skips it.
    SmartPtr<CObsoleteTestMessage> first = ObsoleteTestMessage("first", 0);
    SmartPtr<CObsoleteTestMessage> second = ObsoleteTestMessage("second", 0);
    SmartPtr<CObsoleteTestMessage> third = ObsoleteTestMessage("third", 0);
    Queue(61, first.Get());
    Queue(61, second.Get());
    Queue(61, third.Get());
    m_Manager.Update();
    ASSERT_EQ(box->m_Data, first.Get());
    second->m_Obsolete = 1;
    g_Events.clear();
    // Three requests become one: the second is dropped as obsolete, the first is finished and the
    // third now shows. The events come in that order, the drop before the current box gives way.
    EXPECT_EQ(m_Manager.AdvanceSameKind(61), 1);
    EXPECT_EQ(box->m_Data, third.Get());
    EXPECT_EQ(m_Manager.GetQueueLength(), 1u);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"dropped obsolete 61 CMessageBoxWnd", "hidden 61 CMessageBoxWnd",
                                                  "opened 61 CMessageBoxWnd"}));
    // With only an obsolete one behind, nothing advances and it is gone.
    SmartPtr<CObsoleteTestMessage> fourth = ObsoleteTestMessage("fourth", 1);
    Queue(61, fourth.Get());
    EXPECT_EQ(m_Manager.AdvanceSameKind(61), 0);
    // What remains is the third box's request, which is still showing.
    EXPECT_EQ(m_Manager.GetQueueLength(), 1u);
    box->Hide();
    m_Manager.Update();
    ASSERT_EQ(m_Manager.GetQueueLength(), 0u);

    // While its window loads it is looked at again each frame.
    box->m_Ready = 0;
    SmartPtr<CObsoleteTestMessage> waiting = ObsoleteTestMessage("waiting", 0);
    Queue(61, waiting.Get());
    m_Manager.Update();
    EXPECT_EQ(m_Manager.GetQueueLength(), 1u);
    // The record goes obsolete and the window becomes ready before the same frame, so the obsolete
    // check has to win over opening.
    waiting->m_Obsolete = 1;
    box->m_Ready = 1;
    m_Manager.Update();
    EXPECT_FALSE(box->IsShown());
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
    EXPECT_EQ(waiting->GetRefCount(), 1) << "the queue let its reference go";
}
