/*
 * Drives the front end's title window over a plain root window, with the install's layouts and
 * string tables, and checks what its buttons queue, what its lines show and how it takes the load
 * dialog's answer. The fixture puts its shell, popup manager and movie clock into process-wide
 * slots and takes them out again at the end. Most cases first show the title through the popup
 * queue, then set the shared game context, swap in an empty manager and act on the title. The
 * result is read back from that manager's queue, so the swap has to come before the action under
 * test.
 */
#include "game/Screens/FrontEnd/TitleWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/MovieFiles.h"
#include "engine/GUI/MovieWindow.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/Multiplayer/MPMessageIds.h"
#include "game/OrvanePopupManager.h"
#include "game/OrvaneShell.h"
#include "game/PopupWindows.h"
#include "game/Screens/FrontEnd/BGBinkWnd.h"
#include "game/Screens/FrontEnd/LoadWndMessages.h"
#include "game/Screens/FrontEndMessageBoxes.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSaveListItem.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/Shell/SaveGameFileSetup.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/multiplayer/MultiplayerMessages.h"
#include "game/multiplayer/PlayerMPData.h"
#include "platform/net/BitStream.h"
#include "platform/net/NetTypes.h"
#include "platform/video/Movie.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/game/Screens/FrontEnd/RoutedClicks.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A movie clock that stands still: a movie opened during a case sees no time pass, however slowly
// the case runs.
uint32_t ReadTitleTestClock()
{
    return 0;
}

// A shell whose splash the test sets, as the program's start-up shows one.
class CSplashShell : public CEmptyGameShell
{
public:
    // The member belongs to the base shell, and deriving from it gives the test access. The
    // pointer is stored as it comes; the window itself stays a child of the root it was made
    // under.
    void SetSplash(MWin* splash) { m_SplashWindow = splash; }
};

// The client of a running online game: the host's record and its start
// message handled as the game server passes them on.
void StartOnlineGame(CMultiplayerClient& client)
{
    // The same id goes into the host's record and into the reserved field of both headers, so the
    // start message names the player that the record introduced.
    constexpr uint32_t HOST_ID = 20;
    client.SetQuickMatch(0);
    client.SetUpLocalUser();
    // The packet borrows the copied bytes, which live until the lambda returns. Its bit size
    // counts whole bytes: a stream using 3 bytes gives a length of 3 and a bit size of 24.
    auto handle = [&client](const CBitStream& stream) {
        std::vector<uint8_t> bytes(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
        Packet packet;
        packet.length = uint32_t(bytes.size());
        packet.bitSize = packet.length * 8;
        packet.data = bytes.data();
        client.HandlePacket(&packet);
    };
    // The host's record is handled before the start message, so the client already knows the
    // sender when the game starts.
    CPlayerMPData host;
    host.SetServicePlayerID(HOST_ID);
    host.SetHost(true);
    CBitStream hostData;
    COrvanePlayerDataHeader record(&host);
    record.SetReserved(HOST_ID);
    record.Write(hostData, MP_MSG_PLAYER_DATA, true, -1);
    handle(hostData);
    CBitStream start;
    COrvaneGameMsgHeader header;
    header.SetReserved(HOST_ID);
    header.Write(start, MP_MSG_START_GAME, true, -1);
    handle(start);
}

// The install's layouts and tables, an engine shell at version 1.00, the
// game's popup manager over a plain root and the title as the front end
// makes it.
class TitleWndTest : public ::testing::Test
{
protected:
    TitleWndTest()
    {
        SetBasicGameShell(&m_Shell);
        m_Shell.SetDisplayMode(1024, 768);
        m_Shell.SetVersionText("1.00");
        m_Root.SetSize(1024, 768);
        // Set before the video system starts, so no movie here is timed by another clock.
        platform::SetMovieClock(&ReadTitleTestClock);
        InitVideoSystem(nullptr);
        AddMovieFolder((std::filesystem::path(GetTestDataDir()) / "Movies" / "*.mkv").string().c_str());
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        for (const char* table : {"TitleWnd", "General", "SaveGames", "TitleMessageBoxes"}) {
            LoadTable(table);
        }
        UseNewManager();
        m_Title = new CTitleWnd(&m_Root);
    }
    // Runs while the members are still alive. The global manager pointer is cleared first, the
    // windows are deleted while the layouts, the video system and the shell still exist, and the
    // shell is taken out last.
    ~TitleWndTest() override
    {
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        // Closed windows wait on the process-wide deletion list; without this run they would be
        // carried into the next case.
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        ShutdownVideoSystem();
        platform::SetMovieClock(nullptr);
        // The context is not the fixture's own, so a running or networked game set by one case
        // would still be there for the next.
        CGameContext& context = GetShellGameContext();
        context.SetWorldRunning(0);
        context.SetGameType(IGameContext::GAME_STANDARD);
        SetBasicGameShell(nullptr);
    }

    // Serves the set-up, and also puts the install's texts back after a case has read its own over
    // them.
    static void LoadTable(const char* table)
    {
        GetStringTableManager().LoadFile(
            (std::string(GetTestDataDir()) + "/Data/English/" + table + ".str").c_str());
    }

    // An empty queue: the requests of the case before are forgotten.
    void UseNewManager()
    {
        // The assignment below destroys the old manager, so the global pointer lets go of it first
        // and never points at a deleted one.
        SetOrvanePopupManager(nullptr);
        m_Manager = std::make_unique<COrvanePopupManager>(&m_Root);
        SetOrvanePopupManager(m_Manager.get());
    }

    // Popup kind 3 as start-up queues it; the request is done once it shows.
    void ShowThroughPopup()
    {
        // The queue must be empty again afterwards: the title's own request would otherwise be
        // counted among those a button makes.
        QueueGamePopup(POPUP_KIND_TITLE, nullptr, false);
        m_Manager->Update();
        m_Manager->Update();
        ASSERT_FALSE(m_Title->IsHidden(true)) << "the layout is the install's";
        ASSERT_EQ(m_Manager->GetQueueLength(), 0u);
    }

    // The kinds in queue order, first request first, so that comparing the list checks number,
    // kind and order at once.
    std::vector<int32_t> QueuedKinds() const
    {
        std::vector<int32_t> kinds;
        for (size_t i = 0; i < m_Manager->GetQueueLength(); ++i) {
            kinds.push_back(m_Manager->GetRequestAt(i).m_PopupId);
        }
        return kinds;
    }

    // Members are destroyed in reverse order: the manager goes before the root it was built over,
    // and the root before the shell.
    CSplashShell m_Shell;
    MWin m_Root;
    std::unique_ptr<COrvanePopupManager> m_Manager;
    CTitleWnd* m_Title = nullptr;   // the root's tree deletes it
};
} // namespace

// Every button is tried without a game, in a local game and in an online one. Buttons 2, 6 and 8
// do the same in all three, as they end nothing. The others bring a box of kind 61 in a local game
// and of kind 62 in an online one, and the title then stays shown until the answer.
TEST_F(TitleWndTest, EachButtonQueuesItsScreenAndAsksFirstWhereItWouldEndARunningGame)
{
    enum EGame
    {
        NO_GAME,
        GAME,
        ONLINE_GAME,
    };
    // Which message data the first request has to carry. The two exit values share one class and
    // differ in the text shown.
    enum ERecord
    {
        NO_RECORD,
        ABANDON,
        CANCEL_RESIGN_QUIT,
        EXIT_ALONE,
        EXIT_GAME,
        TUTORIAL,
    };
    struct SCase
    {
        int32_t button;
        EGame game;
        std::vector<int32_t> kinds;
        ERecord record;   // the first request's
        bool hides;
    };
    // For example, button 5 without a game queues kind 61 and then 12 and hides the title; in a
    // local game the same button queues a single 61 that carries the abandon record, and the title
    // stays.
    const SCase cases[] = {
        {0, NO_GAME, {6}, NO_RECORD, true},
        {1, NO_GAME, {20}, NO_RECORD, true},
        {2, NO_GAME, {59}, NO_RECORD, true},
        {3, NO_GAME, {19}, NO_RECORD, false},
        {4, NO_GAME, {61}, TUTORIAL, false},
        {5, NO_GAME, {61, 12}, NO_RECORD, true},
        {6, NO_GAME, {11}, NO_RECORD, true},
        {7, NO_GAME, {61}, EXIT_ALONE, false},
        {8, NO_GAME, {4}, NO_RECORD, true},
        {0, GAME, {61}, ABANDON, false},
        {1, GAME, {61}, ABANDON, false},
        {2, GAME, {59}, NO_RECORD, true},
        {3, GAME, {61}, ABANDON, false},
        {4, GAME, {61}, ABANDON, false},
        {5, GAME, {61}, ABANDON, false},
        {6, GAME, {11}, NO_RECORD, true},
        {7, GAME, {61}, EXIT_GAME, false},
        {8, GAME, {4}, NO_RECORD, true},
        {0, ONLINE_GAME, {62}, CANCEL_RESIGN_QUIT, false},
        {1, ONLINE_GAME, {62}, CANCEL_RESIGN_QUIT, false},
        {2, ONLINE_GAME, {59}, NO_RECORD, true},
        {3, ONLINE_GAME, {62}, CANCEL_RESIGN_QUIT, false},
        {4, ONLINE_GAME, {62}, CANCEL_RESIGN_QUIT, false},
        {5, ONLINE_GAME, {62}, CANCEL_RESIGN_QUIT, false},
        {6, ONLINE_GAME, {11}, NO_RECORD, true},
        {7, ONLINE_GAME, {62}, CANCEL_RESIGN_QUIT, false},
        {8, ONLINE_GAME, {4}, NO_RECORD, true},
    };
    // The client stays in its started game for the whole table. The rows without an online game
    // therefore also show that a started client alone does not make an online session: the
    // context's game type has to say so too.
    CMultiplayerClient client;
    StartOnlineGame(client);
    ASSERT_EQ(client.IsGameStarted(), 1);
    CGameContext& context = GetShellGameContext();
    for (const SCase& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button) + ", game " + std::to_string(int(c.game)));
        // Hidden first, so that the popup really shows the title again and a row does not start
        // from the state the last button left.
        m_Title->Hide(true);
        UseNewManager();
        ShowThroughPopup();
        context.SetGameType(c.game == ONLINE_GAME ? IGameContext::GAME_NETWORKED : IGameContext::GAME_STANDARD);
        context.SetWorldRunning(c.game == NO_GAME ? 0 : 1);
        EXPECT_EQ(CTitleWnd::IsOnlineSessionActive(), c.game == ONLINE_GAME);
        UseNewManager();
        // Passed 1, the action asks before it would end a running game.
        m_Title->DoButtonAction(c.button, 1);
        EXPECT_EQ(QueuedKinds(), c.kinds);
        EXPECT_EQ(m_Title->IsHidden(false), c.hides);
        // Each row expects at least one request, so an empty queue has already failed above;
        // moving on avoids reading a first request that is not there.
        if (m_Manager->GetQueueLength() == 0) {
            continue;
        }
        // This may be null. A dynamic_cast of null gives null, so a request without data passes
        // the NO_RECORD check and fails the others.
        CMessageData* data = m_Manager->GetRequestAt(0).GetMessageData();
        switch (c.record) {
        case ABANDON: {
            const auto* box = dynamic_cast<const CConfirmAbandonCurrentGameMessageData*>(data);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->GetTitleButton(), c.button);
            break;
        }
        case CANCEL_RESIGN_QUIT: {
            const auto* box = dynamic_cast<const CCancelResignQuitMessageBoxData*>(data);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->GetTitleButton(), c.button);
            EXPECT_EQ(box->GetStyle(), MESSAGE_BOX_STYLE_CANCEL_FORFEIT_LEAVE);
            break;
        }
        // The text tells the two apart: "Message" when a game is running, "MessageAlternate" when
        // none is.
        case EXIT_ALONE:
        case EXIT_GAME: {
            const auto* box = dynamic_cast<const CConfirmExitGameMessageData*>(data);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->GetMessageText(),
                      GetStringTableManager().GetString(CConfirmExitGameMessageData::TEXT_TABLE,
                                                        c.record == EXIT_GAME ? "Message" : "MessageAlternate", 0,
                                                        0));
            break;
        }
        case TUTORIAL:
            EXPECT_NE(dynamic_cast<const CStartTutorialGameMessageBoxData*>(data), nullptr);
            break;
        // Rules out the two boxes that ask about a running game; other data is allowed, as button
        // 5's first request is a message box too.
        case NO_RECORD:
            EXPECT_EQ(dynamic_cast<const CConfirmAbandonCurrentGameMessageData*>(data), nullptr);
            EXPECT_EQ(dynamic_cast<const CCancelResignQuitMessageBoxData*>(data), nullptr);
            break;
        }
    }
}

TEST_F(TitleWndTest, TheOpenerShowsTheTitleInFrontOfTheBackgroundMovie)
{
    // As start-up leaves it: the layout read, the controls not made yet.
    auto* background = new CBGBinkWnd(&m_Root);
    // PollResources is deliberately not called here, so showing the title has to bring the
    // background the rest of the way.
    background->LoadResources();
    OpenTitleScreen();
    m_Manager->Update();
    m_Manager->Update();
    EXPECT_FALSE(m_Title->IsHidden(false));
    EXPECT_FALSE(background->IsHidden(false)) << "the title's kind shows the movie under it";
    ASSERT_NE(background->GetMovie(), nullptr);
    EXPECT_TRUE(background->GetMovie()->IsMovieOpen());
    EXPECT_GT(m_Root.IndexOfChild(m_Title), m_Root.IndexOfChild(background)) << "the title is in front";
}

// Takes the question from a routed click to its answer, calling the box's result handler directly
// in place of showing the box.
TEST_F(TitleWndTest, AClickOnAButtonActsAndTheAbandonBoxRepeatsTheActionWithoutAsking)
{
    ShowThroughPopup();
    GetShellGameContext().SetWorldRunning(1);
    UseNewManager();
    MWin* skirmish = m_Title->GetControl(CTitleWnd::CONTROL_SKIRMISH);
    ASSERT_NE(skirmish, nullptr);
    RouteClickAtCentre(m_Root, *skirmish, ERoutedClick::Left);
    ASSERT_EQ(QueuedKinds(), std::vector<int32_t>{POPUP_KIND_MESSAGE_BOX});
    // Held here because the next UseNewManager destroys the manager, and with it the request this
    // data came from.
    SmartPtr<CMessageData> question(m_Manager->GetRequestAt(0).GetMessageData());
    auto* box = dynamic_cast<CMessageBoxData*>(question.Get());
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(m_Title->IsHidden(false)) << "nothing happens before the answer";

    UseNewManager();
    // No comes first and Yes follows on the same box, so a refusal must leave both the game and
    // the box's recorded button as they were.
    box->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_NO);
    EXPECT_TRUE(QueuedKinds().empty()) << "No keeps the game";
    EXPECT_TRUE(GetShellGameContext().IsWorldRunning());
    // The world is still running at this point. If the repeated action asked again, the queue
    // would hold another message box and not the choice of sovereign.
    box->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    EXPECT_EQ(QueuedKinds(), std::vector<int32_t>{POPUP_KIND_CHOOSE_SOVEREIGN}) << "asked once only";
    EXPECT_TRUE(m_Title->IsHidden(false));
}

// The greying is worked out on two paths, a refresh of the shown title and a new showing. Both are
// taken with and without a game, so a state left over from the step before would be noticed.
TEST_F(TitleWndTest, ContinueGameIsGreyedWithoutARunningGameAfterShowAndRefresh)
{
    CGameContext& context = GetShellGameContext();
    ShowThroughPopup();
    EXPECT_TRUE(m_Title->IsControlDisabled(CTitleWnd::CONTROL_CONTINUE));
    context.SetWorldRunning(1);
    m_Title->Refresh();
    EXPECT_FALSE(m_Title->IsControlDisabled(CTitleWnd::CONTROL_CONTINUE));
    context.SetWorldRunning(0);
    m_Title->Refresh();
    EXPECT_TRUE(m_Title->IsControlDisabled(CTitleWnd::CONTROL_CONTINUE));

    context.SetWorldRunning(1);
    m_Title->Hide(true);
    ShowThroughPopup();
    EXPECT_FALSE(m_Title->IsControlDisabled(CTitleWnd::CONTROL_CONTINUE)) << "a game to return to";
    context.SetWorldRunning(0);
    m_Title->Hide(true);
    ShowThroughPopup();
    EXPECT_TRUE(m_Title->IsControlDisabled(CTitleWnd::CONTROL_CONTINUE));
    EXPECT_FALSE(m_Title->IsControlDisabled(CTitleWnd::CONTROL_WORKSHOP)) << "greyed in basic mode only";
    EXPECT_FALSE(m_Title->IsControlDisabled(CTitleWnd::CONTROL_CREDITS));
}

// The times add up over the rows: 59 seconds show 00:00, 59 + 3661 = 3720 seconds are 62 minutes
// and show 01:02, and 360000 more make 363720 seconds, shown as 101:02. Leftover seconds are
// dropped, and the hours neither wrap at 24 nor stop at two digits.
TEST_F(TitleWndTest, TheVersionLineShowsTheHoursAndMinutesPlayed)
{
    struct SCase
    {
        const char* name;
        float secondsAdded;
        const char* line;
    };
    // Cumulative, as the shell keeps the time across the run.
    const SCase cases[] = {
        {"the very first start", 0.0f, "Version 1.00, Time played: 00:00"},
        {"seconds only", 59.0f, "Version 1.00, Time played: 00:00"},
        {"an hour, two minutes", 3661.0f, "Version 1.00, Time played: 01:02"},
        {"past a hundred hours", 360000.0f, "Version 1.00, Time played: 101:02"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Shell.AddTimeInGame(c.secondsAdded);
        // The line is read after a new showing, which is what picks up the added time.
        m_Title->Hide(true);
        ShowThroughPopup();
        ASSERT_NE(m_Title->GetStaticText(CTitleWnd::CONTROL_VERSION), nullptr);
        EXPECT_STREQ(m_Title->GetStaticText(CTitleWnd::CONTROL_VERSION), c.line);
    }
    // Takes the shell out of the global slot only; m_Shell itself lives on until the fixture goes.
    SetBasicGameShell(nullptr);
    EXPECT_EQ(m_Title->MakeVersionAndTimeText(), "Version 1.00") << "without a shell, the version alone";
}

TEST_F(TitleWndTest, TheFirstInitialisationRemovesTheSplashAndOpensTheLogo)
{
    MWin* splash = new MWin(&m_Root);
    splash->Show();
    m_Shell.SetSplash(splash);
    // Opened before the title is shown, so that warnings from its first initialisation are counted
    // below.
    CTestLog log;
    ShowThroughPopup();
    EXPECT_FALSE(m_Shell.HasSplashWindow());
    EXPECT_TRUE(splash->IsHidden(false));
    EXPECT_TRUE(CMWinDeletionList::Get().IsPending(splash)) << "closed, so the deletion list frees it";
    // Counted while the closed splash is still a child of the root, so the drop by one after the
    // deletion run is the splash itself.
    const uint32_t windows = m_Root.GetChildCount();
    RunDeferredDeletion(1);
    EXPECT_EQ(m_Root.GetChildCount(), windows - 1) << "the splash is destroyed";
    auto* logo = dynamic_cast<CMovieWindow*>(m_Title->GetControl(CTitleWnd::CONTROL_LOGO));
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->IsMovieOpen()) << "\"" << CTitleWnd::LOGO_MOVIE << "\" is the install's Logo.mkv";
    EXPECT_TRUE(logo->IsLooping());
    EXPECT_TRUE(logo->IsUsingAlpha());
    EXPECT_STREQ(m_Title->GetStaticText(CTitleWnd::CONTROL_LOGIN_LINE),
                 GetStringTableManager().GetString(CTitleWnd::TEXT_TABLE, "NotLoggedIn", 0, 0));
    EXPECT_EQ(log.Count("WARNING"), 0u) << "every control the title sets is in its layout\n" << log.Read();
    EXPECT_EQ(log.Count("ERROR"), 0u) << log.Read();
}

// Follows the login line through its two ways of being renewed, the client's login and the title's
// own mark. Both take effect at a tick and not at the call.
TEST_F(TitleWndTest, ALogInIsShownAtTheNextTickAndAClickOnTheLineInAGameSaysItCannotBe)
{
    ShowThroughPopup();
    const std::string notLoggedIn = GetStringTableManager().GetString(CTitleWnd::TEXT_TABLE, "NotLoggedIn", 0, 0);
    CMultiplayerClient client;
    client.SetUpLocalUser();
    CMultiplayerClient::OnLogin(1);
    ASSERT_EQ(client.IsLoggedIn(), 1);
    EXPECT_EQ(m_Title->GetStaticText(CTitleWnd::CONTROL_LOGIN_LINE), notLoggedIn) << "until the tick";
    m_Title->HandleMessage(m_Title, MakeMWinMessage(MWIN_TICK, 0), 16, 0);
    const std::string line = m_Title->GetStaticText(CTitleWnd::CONTROL_LOGIN_LINE);
    // Searching backwards from position 0 can match at the start only, so this asks whether the
    // line begins with the table's text, whatever name follows.
    EXPECT_EQ(line.rfind(GetStringTableManager().GetString(CTitleWnd::TEXT_TABLE, "LoggedInAs", 0, 0), 0), 0u)
        << line;

    // The title's own mark, without the client's.
    m_Title->SetStaticText(CTitleWnd::CONTROL_LOGIN_LINE, "stale");
    MarkTitleLoginLineStale();
    EXPECT_TRUE(m_Title->IsLoginLineStale());
    m_Title->HandleMessage(m_Title, MakeMWinMessage(MWIN_TICK, 0), 16, 0);
    EXPECT_EQ(m_Title->GetStaticText(CTitleWnd::CONTROL_LOGIN_LINE), line);
    EXPECT_FALSE(m_Title->IsLoginLineStale());

    // With a world running, the click on the line is answered by a box saying that logging in is
    // unavailable.
    GetShellGameContext().SetWorldRunning(1);
    UseNewManager();
    MWin* login = m_Title->GetControl(CTitleWnd::CONTROL_LOGIN_LINE);
    ASSERT_NE(login, nullptr);
    RouteClickAtCentre(m_Root, *login, ERoutedClick::Left);
    ASSERT_EQ(QueuedKinds(), std::vector<int32_t>{POPUP_KIND_MESSAGE_BOX}) << "the line takes the click";
    EXPECT_EQ(m_Manager->GetRequestAt(0).GetMessageData()->GetMessageText(),
              GetStringTableManager().GetString(CTitleWnd::TEXT_TABLE, "LoginUnavailable", 0, 0));
}

// A delete needs a row whose path lies under the saves folder and whose name matches that file.
// Each refused row is paired with a save that would be lost if the name or the path alone decided.
TEST_F(TitleWndTest, TheLoadDialogsDeleteRemovesOnlyASaveOfTheSavesFolderByItsName)
{
    CScratchFolder folder;
    const std::filesystem::path saves = std::filesystem::path(folder.Path()) / "Saves";
    const std::filesystem::path outside = std::filesystem::path(folder.Path()) / "Elsewhere";
    std::filesystem::create_directories(saves / "Campaign");
    std::filesystem::create_directories(outside);
    InstallSaveGameFileManager(saves.string());
    // Returns the path, so that the table below can create its files while listing them. The
    // stream is a temporary, closed at the end of its statement, so the file is complete on
    // return.
    auto write = [](const std::filesystem::path& path) {
        std::ofstream(path, std::ios::binary) << std::string(2000, 'x');
        return path;
    };
    struct SCase
    {
        const char* name;
        std::string itemName;
        std::filesystem::path itemPath;
        bool deleted;
    };
    // The row "Second" points outside while Saves holds a Second.OrvSav of its own, and the row
    // "Third" points at Fourth.OrvSav while Third.OrvSav exists. All four of those files have to
    // remain.
    const SCase cases[] = {
        {"a save of the folder", "First", write(saves / "First.OrvSav"), true},
        {"a campaign's save", "Chapter", write(saves / "Campaign" / "Chapter.OrvSav"), true},
        {"a row naming a file elsewhere", "Second", write(outside / "Second.OrvSav"), false},
        {"a row whose name is another save's", "Third", write(saves / "Fourth.OrvSav"), false},
    };
    // What the rows that are refused must not take with them.
    const std::filesystem::path sameName = write(saves / "Second.OrvSav");
    const std::filesystem::path third = write(saves / "Third.OrvSav");
    ShowThroughPopup();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new log for each row, so that the warning count is that row's own: none for a delete,
        // exactly one for a refusal.
        CTestLog log;
        SmartPtr<CGameSaveListItem> item(new CGameSaveListItem(c.itemName.c_str(), c.itemPath.string().c_str()));
        SmartPtr<CLoadWndReturnMessage> answer(
            new CLoadWndReturnMessage(CLoadWndReturnMessage::ACTION_DELETE, item.Get(), c.itemName.c_str()));
        m_Title->SetMessageData(answer.Get());
        EXPECT_EQ(std::filesystem::exists(c.itemPath), !c.deleted);
        EXPECT_EQ(log.Count("WARNING"), c.deleted ? 0u : 1u) << log.Read();
        EXPECT_FALSE(m_Title->IsHidden(false)) << "the title stays shown";
    }
    EXPECT_TRUE(std::filesystem::exists(sameName));
    EXPECT_TRUE(std::filesystem::exists(third));
    // Not a saved-game row: ignored.
    SmartPtr<CLoadWndReturnMessage> none(new CLoadWndReturnMessage(CLoadWndReturnMessage::ACTION_DELETE, nullptr, "Third"));
    // The name "Third" fits an existing save, but without a list item the name alone deletes
    // nothing.
    m_Title->SetMessageData(none.Get());
    EXPECT_TRUE(std::filesystem::exists(third));
    RemoveSaveGameFileManager();
}

// Table texts must reach the window as plain text. Used as a format, "%s%d" would read arguments
// nobody passed; here it comes out unchanged, with the version number and the time added after it.
TEST_F(TitleWndTest, ATableTextWithAStrayFormatIsShownAsItIs)
{
    // The alias names the title's own table, so these three entries replace the install's for the
    // whole process until LoadTable reads them back at the end.
    ASSERT_EQ(GetStringTableManager().ReadText("[TABLEALIAS TitleWnd]\n[OrvaneVersion] Version %s%d\n"
                                               "[NotLoggedIn] %s not logged in\n[Skirmish] 100%\n[TABLEEND]\n",
                                               "stray.str"),
              S_OK);
    CTestLog log;
    ShowThroughPopup();
    EXPECT_STREQ(m_Title->GetStaticText(CTitleWnd::CONTROL_VERSION), "Version %s%d 1.00, Time played: 00:00");
    EXPECT_STREQ(m_Title->GetStaticText(CTitleWnd::CONTROL_LOGIN_LINE), "%s not logged in");
    EXPECT_EQ(log.Count("ERROR"), 0u) << log.Read();
    LoadTable("TitleWnd");
}

// Makes a shell and a title of its own for each mode, apart from the fixture's, since the mode is
// read from the command line. The campaign button is the control: it stays enabled in both.
TEST_F(TitleWndTest, BasicModeGreysTheWorkshop)
{
    CScratchFolder folder;
    // Both folders lie in the scratch folder, which is declared first and so outlives the two
    // settings.
    CScopedEnvironment user("SUNDERMOOR_USER_DIR", (folder.Path() + "/user").c_str());
    CScopedEnvironment registry("SUNDERMOOR_REGISTRY_DIR", (folder.Path() + "/user").c_str());
    for (const bool basic : {false, true}) {
        SCOPED_TRACE(basic ? "basic" : "full");
        std::unique_ptr<CBasicGameShell> shell(CreateGameShell());
        ASSERT_EQ(shell->ParseCommandLine(basic ? "-BASIC" : ""), 1);
        auto* title = new CTitleWnd(&m_Root);
        title->LoadResources();
        // A nonzero result means the layout is in and the controls are made; their greyed state
        // can be asked for from here on.
        ASSERT_NE(title->PollResources(), 0);
        EXPECT_EQ(title->IsControlDisabled(CTitleWnd::CONTROL_WORKSHOP), basic);
        EXPECT_FALSE(title->IsControlDisabled(CTitleWnd::CONTROL_CAMPAIGN)) << "campaigns are on";
        title->Close();
        // Frees the closed title now, while the shell it was made under still exists; that shell
        // goes at the end of this pass.
        RunDeferredDeletion(1);
    }
    // The shells of the loop are gone by now, so the fixture's own becomes the global one again
    // before the teardown deletes the remaining windows.
    SetBasicGameShell(&m_Shell);
}
