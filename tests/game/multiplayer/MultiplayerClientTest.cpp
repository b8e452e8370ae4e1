/*
 * Drives CMultiplayerClient through start-up, log-in, joining a game and shutdown, against
 * services that run inside the test process. Each test builds its client on the fixture, which
 * installs process-wide settings, a popup manager and a trace callback, and removes them again
 * after the client is gone. Results are read from outside: traced state names, queued popup kinds,
 * the count of registered threads and the calls a service received. Much of the work happens on
 * other threads, so tests either poll with WaitFor or call Shutdown, which joins the client's
 * threads, before they compare exact lists.
 */
#include "game/multiplayer/MultiplayerClient.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/Thread.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/GUI/MWin.h"
#include "engine/Multiplayer/MultiplayerEngine.h"
#include "game/OrvanePopupManager.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/multiplayer/MultiplayerTrace.h"
#include "game/multiplayer/PlayerMPData.h"
#include "tests/engine/Core/TestLog.h"
#include "platform/online/OnlineService.h"
#include "tests/platform/online/LoopbackLineService.h"
#include "tests/platform/os/ScratchFolder.h"
#include "tools/onlineservice/ServiceServer.h"
#include "tools/onlineservice/ServiceState.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A stand-in for the online service on 127.0.0.1 port 0, one connection at
// a time: "Hello" is accepted with the key, "Login" with the password
// "secret" (user 5, "ann"); every other call is refused and counted, so a
// test sees whether the client asked the service at all.
class CFakeService
{
public:
    // The service takes a callback into this object, so it has to be built after the key and the
    // counters and destroyed before them; the member order below gives both.
    explicit CFakeService(std::string key)
        : m_Key(std::move(key)), m_Service([this](const std::string& line) { return Answer(line); })
    {
    }

    std::string Address() const { return m_Service.Address(); }
    int Logins() const { return m_Logins.load(); }
    int OtherCalls() const { return m_OtherCalls.load(); }

private:
    // Builds one JSON reply line, with the request's id copied in so the caller can match it. A
    // "Login" with id 3 and the right password gives ok 1, code 0, an empty message, playerId 5
    // and nick "ann". A refused call gives ok 0, code 7 and the message "refused", with no player
    // fields.
    std::string Answer(const std::string& line)
    {
        const std::string id = CLoopbackLineService::RequestId(line);
        if (id.empty()) {
            return "";
        }
        bool ok = false;
        std::string extra;
        // Calls are recognised by plain text search, so the client's JSON must have no space after
        // the colon to match.
        if (line.find("\"call\":\"Hello\"") != std::string::npos) {
            ok = line.find("\"key\":\"" + m_Key + "\"") != std::string::npos;
        } else if (line.find("\"call\":\"Login\"") != std::string::npos) {
            // Counted before the password is looked at, so a refused log-in counts too and a count
            // of 0 means none was sent.
            ++m_Logins;
            ok = line.find("\"password\":\"secret\"") != std::string::npos;
            extra = ok ? ",\"playerId\":5,\"nick\":\"ann\"" : "";
        } else {
            ++m_OtherCalls;
        }
        return "{\"id\":" + id + ",\"ok\":" + (ok ? "1" : "0") + ",\"code\":" + (ok ? "0" : "7") +
               ",\"message\":\"" + (ok ? "" : "refused") + "\"" + extra + "}\n";
    }

    std::string m_Key;
    // Raised while a request is answered on the service's thread and read by the test's thread,
    // hence atomic.
    std::atomic<int> m_Logins{0};
    std::atomic<int> m_OtherCalls{0};
    CLoopbackLineService m_Service;   // last: its thread calls Answer
};

// The project's own service, in process on port 0, with two users.
class CLocalService
{
public:
    // Accounts and key go into the state before the server starts, so the first connection already
    // finds both. The server is built from m_State, which is why the state is declared first.
    explicit CLocalService(const std::string& key) : m_Server(m_State)
    {
        std::string error;
        m_State.LoadAccounts("{\"users\":[{\"user\":\"ann\",\"password\":\"ann-pass\",\"playerId\":5,"
                             "\"nick\":\"Ann\"},{\"user\":\"bo\",\"password\":\"bo-pass\",\"playerId\":6,"
                             "\"nick\":\"Bo\"}],\"games\":[],\"matchmaking\":[]}",
                             &error);
        // A constructor cannot use the ASSERT macros, since they return from the function. A
        // failure here is only recorded, and tests check IsStarted themselves before going on.
        EXPECT_TRUE(error.empty()) << error;
        m_State.SetKey(key);
        m_Started = m_Server.Start(0);
    }
    ~CLocalService() { m_Server.Stop(); }

    bool IsStarted() const { return m_Started; }
    // Port 0 lets the system pick a free port, so the address means something only after Start has
    // succeeded.
    std::string Address() const { return "127.0.0.1:" + std::to_string(m_Server.GetPort()); }

private:
    CServiceState m_State;
    COnlineServiceServer m_Server;
    bool m_Started = false;
};

// Guards g_TracedStates, as the client runs threads of its own while a test reads the list.
std::mutex g_TraceLock;
// State names in the order they were traced. The list outlives a single test, so the fixture
// empties it before each one.
std::vector<std::string> g_TracedStates;

// Keeps state changes only and drops other trace lines. The text is copied into a string, so the
// line's pointer need not stay valid after the call.
void CollectStates(const SMPTraceLine& line)
{
    if (line.direction == SMPTraceLine::TRACE_STATE && line.state != nullptr) {
        std::lock_guard<std::mutex> hold(g_TraceLock);
        g_TracedStates.push_back(line.state);
    }
}

// Runs the game thread's queue while it waits, as the shell's frame would,
// when an earlier test of the process made this thread the game thread.
bool WaitFor(const std::function<bool()>& done, int timeLimitMs = 5000)
{
    // The steady clock keeps the limit right even when the system time is changed during the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
    for (;;) {
        // Queued work runs before the condition is tested, so a condition that depends on that
        // work can succeed in the same pass.
        if (IsGameThread()) {
            RunQueuedGameThreadRequests();
        }
        // Tested before the time limit, so the condition gets at least one try even with a limit
        // of 0.
        if (done()) {
            break;
        }
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Every test: its own settings file, shared folder (packet logs, chat log)
// and data folder, the game's popup manager over a root window, a clean
// game context; all put back afterwards.
class MultiplayerClientTest : public ::testing::Test
{
protected:
    MultiplayerClientTest() : m_Manager(&m_Root)
    {
        const char* cache = std::getenv("XDG_CACHE_HOME");
        // Tells a variable that was not set from one set to an empty string; the destructor unsets
        // the first and restores the second.
        m_HadCache = cache != nullptr;
        // Copied because the pointer from getenv may no longer be valid after the setenv below.
        m_OldCache = cache != nullptr ? cache : "";
        setenv("XDG_CACHE_HOME", m_Folder.Path().c_str(), 1);
        SetPrefs(std::make_unique<CPrefs>(m_Folder.File("Prefs.ini"), 0));
        m_Root.SetSize(1024, 768);
        SetOrvanePopupManager(&m_Manager);
        {
            std::lock_guard<std::mutex> hold(g_TraceLock);
            g_TracedStates.clear();
        }
        SetMultiplayerTrace(&CollectStates);
    }
    // The process-wide pointers are cleared in the body, before the members they refer to, such as
    // m_Manager, are destroyed. The shell's game context is shared by the whole process, so game
    // type, host flag and game number go back to neutral values for the next test.
    ~MultiplayerClientTest() override
    {
        SetMultiplayerTrace(nullptr);
        SetOrvanePopupManager(nullptr);
        SetPrefs(nullptr);
        GetShellGameContext().SetGameType(IGameContext::GAME_STANDARD);
        GetShellGameContext().SetMultiplayerHost(false);
        GetShellGameContext().SetMultiplayerGameNumber(0);
        if (m_HadCache) {
            setenv("XDG_CACHE_HOME", m_OldCache.c_str(), 1);
        } else {
            unsetenv("XDG_CACHE_HOME");
        }
    }

    // Call this before the client is brought up: Initialize goes by these settings, and stays
    // offline when they name no service.
    void UseService(const std::string& address, const std::string& key)
    {
        GetPrefs()->SetString("Online", "ServiceAddress", address);
        GetPrefs()->SetString("Online", "ServiceKey", key);
    }

    // Lists the popup kinds in queue order, the front first, so tests can compare both content and
    // order.
    std::vector<int32_t> QueuedPopups() const
    {
        std::vector<int32_t> kinds;
        for (size_t i = 0; i < m_Manager.GetQueueLength(); ++i) {
            kinds.push_back(m_Manager.GetRequestAt(i).m_PopupId);
        }
        return kinds;
    }

    // A popup from a worker thread is queued at once, or waits in the game
    // thread's queue when an earlier test of the process recorded one.
    bool PopupsWaiting() const { return m_Manager.GetQueueLength() > 0 || GetQueuedGameThreadRequestCount() > 0; }

    // Returns a copy made under the lock, so the caller can compare it while the client goes on
    // tracing.
    std::vector<std::string> TracedStates() const
    {
        std::lock_guard<std::mutex> hold(g_TraceLock);
        return g_TracedStates;
    }

    CScratchFolder m_Folder;
    bool m_HadCache = false;
    std::string m_OldCache;
    // Declared before m_Manager, which is built with a pointer to it and so has to be destroyed
    // first.
    MWin m_Root;
    COrvanePopupManager m_Manager;
};
} // namespace

TEST_F(MultiplayerClientTest, InitializeTwiceAndShutdownBeforeInitializeDoNothing)
{
    // A baseline rather than an assumed zero, since other threads of the process may already be
    // registered.
    const size_t threadsBefore = GetRegisteredThreadCount();
    {
        CMultiplayerClient client;
        EXPECT_EQ(GetMultiplayerClient(), &client);
        client.Shutdown();
        EXPECT_EQ(client.GetState(), EMPClientState::CONSTRUCTED);
        EXPECT_EQ(client.GetEngine(), nullptr);

        EXPECT_EQ(client.Initialize(), 1);
        CMultiplayerEngine* engine = client.GetEngine();
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(client.Initialize(), 1);
        EXPECT_EQ(client.GetEngine(), engine) << "the second Initialize must not make a second engine";
        EXPECT_EQ(client.GetState(), EMPClientState::LOGGED_OUT) << "offline without a service in the settings";

        // A second client never takes the process-wide place.
        CMultiplayerClient other;
        EXPECT_EQ(GetMultiplayerClient(), &client);
    }
    EXPECT_EQ(GetMultiplayerClient(), nullptr);
    EXPECT_EQ(GetRegisteredThreadCount(), threadsBefore);
    // Exactly two entries: "logged-out" from the first Initialize and "constructed" when the
    // client is destroyed. The early Shutdown, the second Initialize and the other client add
    // none.
    EXPECT_EQ(TracedStates(), (std::vector<std::string>{"logged-out", "constructed"}));
}

TEST_F(MultiplayerClientTest, ColoursComeFromTheDataFolderAndAMissingFileLeavesTheTableEmpty)
{
    m_Folder.Write("Data/MultiplayerColors.xml",
                   "<PlayerColors>\n"
                   "  <PlayerColor><ZoneOfControlColor>40, 96, 200</ZoneOfControlColor>"
                   "<ClothMapColor>52,110,214</ClothMapColor></PlayerColor>\n"
                   "  <PlayerColor><ClothMapColor>1, 2, 3</ClothMapColor></PlayerColor>\n"
                   "</PlayerColors>\n");
    // Well-formed XML under the expected file name but with another root element, to tell an
    // unusable file from a missing one.
    m_Folder.Write("Other/MultiplayerColors.xml", "<Colours><PlayerColor/></Colours>");
    {
        CMultiplayerClient client;
        client.SetDataFolder(m_Folder.File("Data"));
        client.Initialize();
        // Fatal on purpose, as the lines below index the table.
        ASSERT_EQ(client.GetColors().size(), 2u);
        // The decimal parts become the bytes of an opaque ARGB value: 40, 96, 200 is 28, 60, C8 in
        // hex, giving FF2860C8. In the same way 52, 110, 214 gives FF346ED6, so blanks after the
        // commas do not matter.
        EXPECT_EQ(uint32_t(client.GetColors()[0].zoneOfControlColor), 0xFF2860C8u);
        EXPECT_EQ(uint32_t(client.GetColors()[0].clothMapColor), 0xFF346ED6u);
        EXPECT_EQ(client.GetColors()[1].zoneOfControlColor, 0) << "a colour not given stays 0: the player's own";
        EXPECT_EQ(uint32_t(client.GetColors()[1].clothMapColor), 0xFF010203u);
    }
    {
        CMultiplayerClient client;
        client.SetDataFolder(m_Folder.File("Missing"));
        client.Initialize();
        EXPECT_TRUE(client.GetColors().empty());
        EXPECT_EQ(client.IsInitialized(), 1) << "a missing colour file does not stop the client";
    }
    {
        // Opened before the client so that it catches the warning from Initialize; exactly one is
        // expected.
        CTestLog log;
        CMultiplayerClient client;
        client.SetDataFolder(m_Folder.File("Other"));
        client.Initialize();
        EXPECT_TRUE(client.GetColors().empty());
        EXPECT_EQ(log.Count("WARNING: "), 1u);
    }
}

TEST_F(MultiplayerClientTest, AutoLoginLogsInOnlyWithNameAndPasswordAndTheKeyNeverReachesTheLog)
{
    const std::string key = "k-7f3a9c";
    CFakeService service(key);
    UseService(service.Address(), key);
    GetPrefs()->SetInt("GameOptions", "AutoLogin", 1);
    CTestLog log;
    {
        CMultiplayerClient client;
        client.SetLoginCredentials("", "secret");
        client.Initialize();
        EXPECT_EQ(service.Logins(), 0) << "no name: no log-in call";
        EXPECT_EQ(client.IsLoggedIn(), 0);
        EXPECT_EQ(client.GetAutoLogin(), 1);
    }
    {
        CMultiplayerClient client;
        client.SetLoginCredentials("ann", "secret");
        client.Initialize();
        // The service and its counter serve the whole test, so this 1 is the running total. The
        // next block expects it to be still 1, which shows that no further log-in was sent.
        EXPECT_EQ(service.Logins(), 1);
        EXPECT_EQ(client.IsLoggedIn(), 1);
        EXPECT_EQ(client.GetState(), EMPClientState::LOGGED_IN);
        // The log-in callback (the service's thread) sets the local user up,
        // then flags the title screen.
        EXPECT_TRUE(WaitFor([&] { return client.TakeTitleScreenRefresh() == 1; }));
        EXPECT_EQ(client.GetLocalServiceId(), 5u);
        EXPECT_EQ(client.GetUserNick(), "ann");
    }
    {
        // Auto-login off: the credentials wait for the front end.
        GetPrefs()->SetInt("GameOptions", "AutoLogin", 0);
        CMultiplayerClient client;
        client.SetLoginCredentials("ann", "secret");
        client.Initialize();
        EXPECT_EQ(service.Logins(), 1);
        EXPECT_EQ(client.IsLoggedIn(), 0);
    }
    {
        // Another key: the service refuses the client, which plays offline.
        UseService(service.Address(), "not-the-key-42");
        CMultiplayerClient client;
        client.Initialize();
        EXPECT_EQ(client.IsInitialized(), 1);
        EXPECT_EQ(client.IsLoggedIn(), 0);
    }
    // Read after all four clients are gone, so start-up, log-in, refusal and shutdown are all
    // covered by the searches below.
    const std::string text = log.Read();
    EXPECT_EQ(text.find(key), std::string::npos);
    EXPECT_EQ(text.find("not-the-key-42"), std::string::npos);
    EXPECT_EQ(text.find("secret"), std::string::npos);
}

TEST_F(MultiplayerClientTest, PushGameUpdateOffTheHostRetriesIn20SecondsWithoutAskingTheService)
{
    const std::string key = "k-push";
    CFakeService service(key);
    UseService(service.Address(), key);
    CMultiplayerClient client;
    client.Initialize();
    // Sets up the local user's record without a log-in, so the host flag can be switched by hand.
    client.SetUpLocalUser();
    // Start-up may already have made calls that the fake service counts, so only the difference
    // matters.
    const int callsBefore = service.OtherCalls();

    // The two conditions are tested one at a time: first a game number without the host flag, then
    // the host flag with game number 0. Both give the retry delay of 20000 milliseconds.
    GetShellGameContext().SetMultiplayerGameNumber(12);
    EXPECT_EQ(client.PushGameUpdate(), 20000u) << "not host";
    client.SetLocalHost(1);
    EXPECT_TRUE(GetShellGameContext().IsHost()) << "the context follows the record's host flag";
    GetShellGameContext().SetMultiplayerGameNumber(0);
    EXPECT_EQ(client.PushGameUpdate(), 20000u) << "host without an online game";
    EXPECT_EQ(service.OtherCalls(), callsBefore);

    // Leaving has to clear the host flag in the client's record and in the shell's game context
    // alike.
    client.LeaveGame(1);
    EXPECT_EQ(client.IsLocalHost(), 0);
    EXPECT_FALSE(GetShellGameContext().IsHost());
}

TEST_F(MultiplayerClientTest, AHostTokenThatNeverComesEndsTheAttemptAtTheGameList)
{
    CMultiplayerClient client;
    client.Initialize();
    client.SetUpLocalUser();
    client.SetQuickMatch(0);
    // Short, so that the time-out really runs within the test.
    client.SetHostTokenWaitMs(100);
    // A port nobody answers on.
    ASSERT_EQ(client.SetServerAddress("127.0.0.1", 9), 1);
    EXPECT_EQ(client.GetState(), EMPClientState::CONNECTING);
    client.RequestHostToken(client.GetServerAddress());
    EXPECT_EQ(client.GetState(), EMPClientState::TOKEN);

    // Waits for both effects of the time-out, the end of the wait and the emptied server host,
    // before the client is shut down.
    ASSERT_TRUE(WaitFor([&] { return client.IsWaitingForHostToken() == 0 && client.GetServerHost().empty(); }));
    // Joined here: the popups the wait thread queued are complete (or wait
    // in the game thread's queue when an earlier test recorded one).
    client.Shutdown();
    // Runs after Shutdown has joined the wait thread, so no further request from it can arrive
    // once the queue is emptied.
    RunQueuedGameThreadRequests();
    EXPECT_EQ(client.GetServerPort(), 6112u);
    const std::vector<int32_t> popups = QueuedPopups();
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups.front(), 14) << "back to the game list";
    const std::vector<std::string> states = TracedStates();
    // One entry per step: Initialize, SetServerAddress, RequestHostToken, the time-out and
    // Shutdown. The second "logged-out" shows that the time-out gave up the attempt before the
    // shutdown did.
    EXPECT_EQ(states, (std::vector<std::string>{"logged-out", "connecting", "token", "logged-out", "constructed"}));
}

TEST_F(MultiplayerClientTest, AReplyInTimeEndsTheWaitWithoutTheTimeOut)
{
    CMultiplayerClient client;
    client.Initialize();
    client.SetUpLocalUser();
    client.SetQuickMatch(0);
    client.SetHostTokenWaitMs(150);
    client.SetServerAddress("127.0.0.1", 9);
    client.RequestHostToken(client.GetServerAddress());
    client.StopHostTokenWait();
    // Stopping the wait steps back from TOKEN to CONNECTING, so the attempt itself goes on.
    EXPECT_EQ(client.GetState(), EMPClientState::CONNECTING);
    // Twice the 150 ms wait set above, so a wait that was still running would have timed out by
    // now.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    client.Shutdown();
    // A popup from a late time-out could be held in this queue instead of the manager's, so it is
    // emptied before the check.
    RunQueuedGameThreadRequests();
    EXPECT_TRUE(QueuedPopups().empty()) << "the stopped wait must not run its time-out";
}

TEST_F(MultiplayerClientTest, ShutdownJoinsEveryThreadTheClientStarted)
{
    const size_t threadsBefore = GetRegisteredThreadCount();
    CMultiplayerClient client;
    client.Initialize();
    client.SetUpLocalUser();
    client.StartGameUpdateThread();
    // A full minute, so the wait thread is certain to be alive when threads are counted, and
    // Shutdown has to end it early instead of letting it run out.
    client.SetHostTokenWaitMs(60000);
    client.RequestHostToken(UNASSIGNED_SYSTEM_ADDRESS);
    client.StartMultiplayer();   // offline: the log-in dialog's poll starts
    // The game update thread, the token wait and the log-in poll make three. Initialize may start
    // more, hence a lower bound and not an exact number.
    EXPECT_GT(GetRegisteredThreadCount(), threadsBefore + 2);
    client.Shutdown();
    EXPECT_EQ(GetRegisteredThreadCount(), threadsBefore);
    EXPECT_EQ(client.GetState(), EMPClientState::CONSTRUCTED);

    // A client never brought up still joins what it started when it goes.
    {
        CMultiplayerClient bare;
        bare.SetHostTokenWaitMs(60000);
        bare.RequestHostToken(UNASSIGNED_SYSTEM_ADDRESS);
        bare.StartGameUpdateThread();
        // Exact this time: without Initialize there are only the token wait and the game update
        // thread.
        EXPECT_EQ(GetRegisteredThreadCount(), threadsBefore + 2);
    }
    // No Shutdown was called on the inner client, so its destructor did the joining.
    EXPECT_EQ(GetRegisteredThreadCount(), threadsBefore);
}

TEST_F(MultiplayerClientTest, PopupKind15StartsMultiplayerThroughTheClient)
{
    CMultiplayerClient client;
    QueueGamePopup(15, nullptr, false);
    // Takes the request off the queue and carries it out on this thread. The test never calls
    // Initialize itself, so the state checked below comes from the popup alone.
    m_Manager.Update();
    EXPECT_EQ(client.IsInitialized(), 1) << "StartMultiplayer brings the client up";
    EXPECT_EQ(GetShellGameContext().GetGameType(), IGameContext::GAME_NETWORKED);
    // Other kinds are allowed, as starting multiplayer may queue popups of its own.
    for (int32_t kind : QueuedPopups()) {
        EXPECT_NE(kind, 15) << "the request has left the queue";
    }
}

TEST_F(MultiplayerClientTest, TheLogInDialogEndsAtTheTitleScreenOrTheMultiplayerScreen)
{
    CLocalService service("k-dialog");
    ASSERT_TRUE(service.IsStarted());
    UseService(service.Address(), "k-dialog");
    // This thread plays the game thread: the log-in thread's work queues for
    // it, as in the program, and runs while the test waits.
    struct SGameThreadScope
    {
        SGameThreadScope() { RecordGameThread(); }
        ~SGameThreadScope()
        {
            RunQueuedGameThreadRequests();
            ForgetGameThread();
        }
    } gameThread;
    // Wraps a condition so that the queued work runs before each try. The result holds its own
    // copy of the condition.
    auto pumped = [](const std::function<bool()>& done) {
        return [done]() {
            RunQueuedGameThreadRequests();
            return done();
        };
    };
    {
        QLNTestResetOverlays();
        // Makes the dialog end with result 0, which stands for a cancelled log-in.
        QLNTestSetOverlayLoginResult(0);
        CMultiplayerClient client;
        client.StartMultiplayer();
        // The dialog closes and the popup is queued on the client's side at separate moments, so
        // both are awaited.
        ASSERT_TRUE(WaitFor(pumped([&] { return QLNTestIsOverlayShown("LoginDialog") == 0 && PopupsWaiting(); })));
        client.Shutdown();
        RunQueuedGameThreadRequests();
        EXPECT_EQ(client.IsLoggedIn(), 0);
        EXPECT_EQ(QueuedPopups(), (std::vector<int32_t>{3})) << "a cancelled dialog returns to the title screen";
    }
    // The manager is shared by both blocks; emptying it lets the second one compare an exact list
    // as well.
    while (m_Manager.GetQueueLength() > 0) {
        m_Manager.RemoveRequestAt(0);
    }
    {
        QLNTestResetOverlays();
        QLNTestSetOverlayLoginCredentials("bo", "bo-pass");
        CMultiplayerClient client;
        client.StartMultiplayer();
        ASSERT_TRUE(WaitFor(pumped([&] { return client.IsLoggedIn() != 0 && PopupsWaiting(); })));
        client.Shutdown();
        RunQueuedGameThreadRequests();
        EXPECT_EQ(client.GetLocalServiceId(), 0u) << "the record goes with the shutdown";
        // Without definitions the local record names no usable sovereign:
        // the multiplayer screen starts at the sovereign choice.
        EXPECT_EQ(QueuedPopups(), (std::vector<int32_t>{6}));
    }
    // The overlay test state outlives this test, so the credentials set above must not reach a
    // later one.
    QLNTestResetOverlays();
}

TEST_F(MultiplayerClientTest, LoginTakesTheCommandLineCredentialsAndSetsTheLocalUserUp)
{
    CLocalService service("k-login");
    ASSERT_TRUE(service.IsStarted());
    UseService(service.Address(), "k-login");
    CMultiplayerClient client;
    client.Initialize();
    EXPECT_EQ(client.Login(), 0) << "no credentials";
    client.SetLoginCredentials("ann", "wrong");
    // Opened after the call without credentials, so the single error counted below belongs to the
    // wrong password.
    CTestLog log;
    EXPECT_EQ(client.Login(), 0);
    // The service's callback reports the refusal on its own thread.
    EXPECT_TRUE(WaitFor([&] { return log.Count("Error logging in:") == 1u; })) << log.Read();
    client.SetLoginCredentials("ann", "ann-pass");
    EXPECT_EQ(client.Login(), 1);
    EXPECT_EQ(client.GetState(), EMPClientState::LOGGED_IN);
    // Read at once, without WaitFor: a successful Login has set up the local user by the time it
    // returns, whereas after an automatic log-in a test has to wait for the callback.
    EXPECT_EQ(client.GetLocalServiceId(), 5u);
    // The nick comes from the service's account, "Ann", and not from the user name "ann" given to
    // log in.
    EXPECT_EQ(client.GetUserNick(), "Ann");
    EXPECT_EQ(log.Read().find("ann-pass"), std::string::npos);
}

TEST_F(MultiplayerClientTest, TheServerAddressParsesOrStaysUnassigned)
{
    struct SCase
    {
        const char* host;
        uint32_t port;
        int result;
    };
    // A port inside the host text is accepted, though only success is checked and not which port
    // wins. An empty host fails, and so does 70000, which is above the highest port, 65535.
    const SCase cases[] = {{"127.0.0.1", 4100, 1}, {"127.0.0.1:4200", 4100, 1}, {"", 4100, 0}, {"127.0.0.1", 70000, 0}};
    // Never initialized: parsing an address and setting the override work on a client that was
    // only constructed.
    CMultiplayerClient client;
    for (const SCase& entry : cases) {
        SCOPED_TRACE(std::string(entry.host) + " " + std::to_string(entry.port));
        EXPECT_EQ(client.SetServerAddress(entry.host, entry.port), entry.result);
        if (entry.result == 0) {
            // The cases share one client and the empty host follows two good addresses, so this
            // also shows that a failure clears the address set before it.
            EXPECT_TRUE(client.GetServerAddress() == UNASSIGNED_SYSTEM_ADDRESS);
        } else {
            EXPECT_FALSE(client.GetServerAddress() == UNASSIGNED_SYSTEM_ADDRESS);
        }
    }
    client.SetServerOverride("", 5000);
    EXPECT_EQ(client.HasServerOverride(), 0) << "an empty host leaves the override off";
    client.SetServerOverride("10.0.0.2", 5000);
    EXPECT_EQ(client.HasServerOverride(), 1);
}
