/*
 * Drives the process-wide multiplayer client through its quick-match screen, matchmaking answers,
 * queue and server list, against a service running in the same process. The fixture builds the
 * client over a popup manager and short texts; Connect then starts the service, points the library
 * at its port and makes the overlay screen. Button presses and answers enter through static
 * callbacks, and their effect is read back from the client, the popup queue and the overlay
 * controls. The server-list thread is never left to the clock: tests call its Run with a chosen
 * number of elapsed milliseconds. Teardown goes from the client to the library to the service,
 * since each uses the next.
 */
#include "game/multiplayer/MultiplayerClient.h"

#include "engine/Core/ThreadChecks.h"
#include "engine/GUI/MWin.h"
#include "game/OrvanePopupManager.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/multiplayer/MultiplayerClientThreads.h"
#include "game/multiplayer/ServerData.h"
#include "game/multiplayer/VersionPongText.h"
#include "platform/net/NetTypes.h"
#include "platform/online/OnlineService.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/World/TestTextTables.h"
#include "tools/onlineservice/ServiceServer.h"
#include "tools/onlineservice/ServiceState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Connect gives this one key to both the service and the library.
const char* const QM_SERVICE_KEY = "quick-match-test-key";

// One user; one open game on the game server 127.0.0.1:4100.
const char* const QM_ACCOUNTS = R"({
  "users": [ { "user": "bo", "password": "bo-pass", "playerId": 6, "nick": "Bo" } ],
  "games": [ { "gameId": 31, "name": "Open Vale", "mapName": "Vale", "mapId": 1, "maxPlayers": 4,
               "creatorId": 5, "players": [ { "playerId": 5, "name": "Ann" } ] } ]
})";

// The texts the quick-match status is assembled from, short so a test
// reads the whole assembly.
const char* const QM_TEXTS = "[TABLEALIAS MultiplayerClient]\n"
                             "[DefaultMultiplayerStatus] Looking\n"
                             "[AvailableServersFormatString] Open: %d\n"
                             "[NoAvailableServers] None open\n"
                             "[OnlyPlayerInQueue] Alone\n"
                             "[PlayersInQueueFormatString] Waiting: %d\n"
                             "[PlayerList] Players:\n"
                             "[AttemptingToConnectToServer] To %s:%s\n";

// The -1 defaults lie outside the 0 and 1 that the tests expect, so a field that was not filled in
// cannot pass for a disabled or enabled control.
struct SQmControl
{
    std::string text;
    int32_t enabled = -1;
    int32_t state = -1;
};

// Takes a snapshot: the text is copied out of the local buffer, so a result read earlier can be
// compared with the control's later state. The buffer starts zeroed and therefore reads as an
// empty string if nothing is written to it.
SQmControl QmControl(const char* control)
{
    SQmControl read;
    char text[512] = {};
    QLNTestGetOverlayControl("QuickMatchScreen", control, text, sizeof(text), &read.enabled, &read.state);
    read.text = text;
    return read;
}

// Polls about every 5 ms for up to 5 seconds and reports whether the condition came true. The
// condition is tested before the deadline, so one that already holds returns without sleeping.
bool QmWaitFor(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        // Requests queued for the game thread run only when that thread drains them. While the
        // test itself is the game thread and waits here, nobody else would do it, and a condition
        // that depends on such a request would time out.
        if (IsGameThread()) {
            RunQueuedGameThreadRequests();
        }
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A client (the process-wide one) over the popup manager, the short texts,
// and the overlays closed; connected to the in-process service when a test
// asks for it.
class MultiplayerClientQuickMatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Overlays belong to the library and outlive a client, so whatever an earlier test left
        // shown is cleared before this one looks at them.
        QLNTestResetOverlays();
        m_Root.SetSize(1024, 768);
        SetOrvanePopupManager(&m_Popups);
        GetShellGameContext().SetMultiplayerGameNumber(0);
        m_Client = std::make_unique<CMultiplayerClient>();
        // The button and matchmaking callbacks are static and receive no client. They can act on
        // m_Client only if constructing it made it the process-wide one, so every later check
        // rests on this.
        ASSERT_EQ(GetMultiplayerClient(), m_Client.get());
    }

    // The client goes first, while the library and service it talks to still run; the library
    // disconnects next, and the service stops last. Tests that never called Connect skip the
    // middle part through m_Connected.
    void TearDown() override
    {
        m_Client.reset();
        if (m_Connected) {
            QLNUninitializeClient();
            m_Server.Stop();
        }
        // The global pointer is cleared before m_Popups is destroyed with the fixture, so it never
        // dangles into the next test.
        SetOrvanePopupManager(nullptr);
        GetShellGameContext().SetMultiplayerGameNumber(0);
        QLNTestResetOverlays();
    }

    // The overlays live in the library: connected, the quick-match screen
    // made; logged in unless asked not to be.
    void Connect(bool login = true)
    {
        std::string error;
        ASSERT_TRUE(m_State.LoadAccounts(QM_ACCOUNTS, &error)) << error;
        m_State.SetKey(QM_SERVICE_KEY);
        m_State.SetGameServer("127.0.0.1", 4100);
        // Port 0 lets the system pick a free port, so the address can be put together only after
        // Start, from GetPort.
        ASSERT_TRUE(m_Server.Start(0));
        // The initialize data holds just a pointer into this string, so the string must stay alive
        // until the library has been initialized.
        const std::string address = "127.0.0.1:" + std::to_string(m_Server.GetPort());
        SQLNInitializeData data;
        data.serviceAddress = address.c_str();
        ASSERT_NE(QLNInitializeClientExA("QLN_ORVANE", QM_SERVICE_KEY, &data), 0);
        // Set right after the library is up and before the next assertion, so a failure further
        // down still has TearDown disconnect it.
        m_Connected = true;
        ASSERT_NE(QLNInitializeQuickMatchScreen(1024, 768), 0);
        if (login) {
            ASSERT_NE(QLNClientLoginA("bo", "bo-pass"), 0);
        }
        // Without this callback the service's matchmaking answers would not reach the client, and
        // the queue test would wait in vain for its status text.
        QLNSetOnMatchmakingResponseCallback(&CMultiplayerClient::OnMatchmakingResponse);
    }

    // Gives the popup ids in queue order, so a test can compare the whole queue at once, including
    // the absence of extra popups.
    std::vector<int32_t> QueuedPopups() const
    {
        std::vector<int32_t> kinds;
        for (size_t index = 0; index < m_Popups.GetQueueLength(); ++index) {
            kinds.push_back(m_Popups.GetRequestAt(index).m_PopupId);
        }
        return kinds;
    }

    CTestTextTables m_Texts{QM_TEXTS};
    // Declaration order matters from here on: the service keeps a reference to m_State and the
    // popup manager a pointer to m_Root, so each must be declared after what it uses and is then
    // destroyed before it.
    CServiceState m_State;
    COnlineServiceServer m_Server{m_State};
    bool m_Connected = false;
    MWin m_Root;
    COrvanePopupManager m_Popups{&m_Root};
    std::unique_ptr<CMultiplayerClient> m_Client;
};
} // namespace

TEST_F(MultiplayerClientQuickMatchTest, OnlyPressesOfTheKnownButtonsAct)
{
    Connect();
    ASSERT_EQ(m_Client->ShowQuickMatchScreen(1), 1);
    EXPECT_EQ(QmControl("QuickMatchStatus").text, "Looking");
    const SQmControl statusBefore = QmControl("QuickMatchStatus");

    // The free-for-all and the second option act as disabled; so does any
    // event but a press, and a control without a name.
    struct SCase { const char* control; uint32_t event; };
    // Most rows are real presses turned down by their control name. "2v2Btn" is the one row naming
    // a button that the test later shows working; there only the event differs, by one, which
    // proves that the event is checked as well as the name.
    const SCase inert[] = {
        {"FFABtn", QLN_OVERLAY_EVENT_PRESS},     {"Option2Btn", QLN_OVERLAY_EVENT_PRESS},
        {"", QLN_OVERLAY_EVENT_PRESS},           {"NoSuchBtn", QLN_OVERLAY_EVENT_PRESS},
        {"2v2Btn", QLN_OVERLAY_EVENT_PRESS + 1}, {"CancelBtn", 0},
    };
    for (const SCase& c : inert) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(CMultiplayerClient::OnQuickMatchButton(c.control, c.event), 0);
        // The client starts in one-against-one, so a wrongly accepted "2v2Btn" row would show up
        // here.
        EXPECT_EQ(m_Client->GetMatchMode(), CMultiplayerClient::MATCH_MODE_ONE_AGAINST_ONE);
        EXPECT_EQ(m_Client->IsQuickMatch(), 1);
        EXPECT_TRUE(QueuedPopups().empty());
        EXPECT_EQ(QLNTestIsOverlayShown("QuickMatchScreen"), 1);
        EXPECT_EQ(QmControl("QuickMatchStatus").text, statusBefore.text);
    }
    EXPECT_EQ(CMultiplayerClient::OnQuickMatchButton(nullptr, QLN_OVERLAY_EVENT_PRESS), 0);

    // An accepted press returns 0 just like an ignored one, so success has to be read from the
    // match mode. Two-against-two is pressed first because the client already starts in the other
    // mode, and pressing "1v1Btn" first would prove nothing.
    EXPECT_EQ(CMultiplayerClient::OnQuickMatchButton("2v2Btn", QLN_OVERLAY_EVENT_PRESS), 0);
    EXPECT_EQ(m_Client->GetMatchMode(), CMultiplayerClient::MATCH_MODE_TWO_AGAINST_TWO);
    EXPECT_EQ(CMultiplayerClient::OnQuickMatchButton("1v1Btn", QLN_OVERLAY_EVENT_PRESS), 0);
    EXPECT_EQ(m_Client->GetMatchMode(), CMultiplayerClient::MATCH_MODE_ONE_AGAINST_ONE);
    // The sovereign choice hides the screen; the custom games leave quick match.
    CMultiplayerClient::OnQuickMatchButton("Option1Btn", QLN_OVERLAY_EVENT_PRESS);
    EXPECT_EQ(QLNTestIsOverlayShown("QuickMatchScreen"), 0);
    CMultiplayerClient::OnQuickMatchButton("CustomGameBtn", QLN_OVERLAY_EVENT_PRESS);
    EXPECT_EQ(m_Client->IsQuickMatch(), 0);
    // The complete queue is compared, so a popup queued by the two mode presses would fail here
    // too.
    EXPECT_EQ(QueuedPopups(), (std::vector<int32_t>{6, 14}));
}

TEST_F(MultiplayerClientQuickMatchTest, TheMatchmakingTextIsAssembledPieceByPiece)
{
    // The last three fields are expected results. Host and port stay empty and 0 unless the answer
    // has code 0 and names both.
    struct SCase
    {
        const char* name;
        uint32_t code;
        const char* xml;
        uint32_t players;
        std::string text;
        std::string host;
        uint32_t port;
    };
    // Pieces are joined by blank lines. In the first row 3 open servers give "Open: 3", 1 player
    // gives "Alone", and the player with just a rank adds no name. Code 9 keeps the counts but
    // drops the names: no server count gives "None open", 4 players give "Waiting: 4". Code 0
    // shows the message and, if address and port are both there, the server; without the port even
    // the address is withheld.
    const SCase cases[] = {
        {"code 57: servers, the only player, the names", 57,
         "<ResponseMessage>Forming</ResponseMessage><NumberOfOpenServers>3</NumberOfOpenServers>"
         "<Players><Player><PlayerName>Ann</PlayerName></Player><Player><Rank>2</Rank></Player>"
         "<Player><PlayerName>Bo</PlayerName></Player></Players>",
         1, "Forming\n\nOpen: 3\n\nAlone\n\nPlayers:\n\nAnn\nBo", "", 0},
        {"another failure: no servers, a queue, no names", 9,
         "<ResponseMessage>No</ResponseMessage><Players><Player><PlayerName>Ann</PlayerName></Player></Players>",
         4, "No\n\nNone open\n\nWaiting: 4", "", 0},
        {"code 0 with a server", 0,
         "<ResponseMessage>Found</ResponseMessage><GameInfo><Server><Address>127.0.0.1</Address>"
         "<Port>4100</Port></Server></GameInfo>",
         2, "Found\n\nTo 127.0.0.1:4100", "127.0.0.1", 4100},
        {"code 0 without a port", 0,
         "<ResponseMessage>Found</ResponseMessage><GameInfo><Server><Address>127.0.0.1</Address></Server></GameInfo>",
         2, "Found", "", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each row, so a host or port left by an earlier row cannot satisfy a later one.
        std::string host;
        uint32_t port = 0;
        EXPECT_EQ(CMultiplayerClient::BuildMatchmakingText(c.code, c.xml, c.players, &host, &port), c.text);
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }

    CTestLog log;
    // An unreadable answer still yields a status: the message is empty, which leaves the two
    // leading line breaks, and the other pieces follow from the code and the player count. The
    // "Players:" header brings one line break and each name would bring its own in front. Null
    // host and port pointers are allowed.
    EXPECT_EQ(CMultiplayerClient::BuildMatchmakingText(57, "<ResponseMessage>cut", 2, nullptr, nullptr),
              "\n\nNone open\n\nWaiting: 2\n\nPlayers:\n");
    EXPECT_EQ(log.Count("ERROR: CMultiplayerClient: the matchmaking answer is no XML"), 1u);
}

TEST_F(MultiplayerClientQuickMatchTest, AQueuedPlayerWaitsWithTheModeButtonsOffAndHearsTheQueue)
{
    // Logged out the service refuses: the search may be pressed again.
    Connect(false);
    // Switched off by hand first, so that finding it enabled below can only be the work of the
    // refused search.
    QLNEnableOverlayControlA("QuickMatchScreen", "FindMatchBtn", 0);
    EXPECT_EQ(m_Client->QuickStartGame(), 0);
    EXPECT_EQ(QmControl("FindMatchBtn").enabled, 1);
    EXPECT_EQ(m_Client->IsInQuickMatchQueue(), 0);

    ASSERT_NE(QLNClientLoginA("bo", "bo-pass"), 0);
    // The login went straight to the library; the client takes over the logged-in user in this
    // separate step, before it joins the queue.
    m_Client->SetUpLocalUser();
    ASSERT_EQ(m_Client->QuickStartGame(), 1);
    EXPECT_EQ(m_Client->IsInQuickMatchQueue(), 1);
    for (const char* control : {"1v1Btn", "2v2Btn", "FFABtn", "CustomGameBtn", "Option1Btn", "Option2Btn"}) {
        EXPECT_EQ(QmControl(control).enabled, 0) << control;
    }
    // The service answers the lone player with code 57 and its nick.
    ASSERT_TRUE(QmWaitFor([] { return QmControl("QuickMatchStatus").text.find("Alone") != std::string::npos; }));
    // The first line is the service's own message, since QM_TEXTS has no such text; the rest is
    // assembled from QM_TEXTS and the player's nick. The answer arrives through the callback after
    // QuickStartGame has returned, hence the wait for "Alone", which the initial status lacks.
    EXPECT_EQ(QmControl("QuickMatchStatus").text, "Waiting for players\n\nNone open\n\nAlone\n\nPlayers:\n\nBo");

    // Leaving the queue gives the buttons back.
    m_Client->QuitGame(0);
    EXPECT_EQ(m_Client->IsInQuickMatchQueue(), 0);
    EXPECT_EQ(QmControl("2v2Btn").enabled, 1);
}

TEST_F(MultiplayerClientQuickMatchTest, TheServerListRefreshesFirstThenPingsEvery3000Ms)
{
    Connect();
    // Run is called from the test with made-up elapsed times, which makes the timers exact. The
    // object is given up through StopAndDeleteThread and not by a plain delete.
    auto* thread = new CThreadRefreshServerList(m_Client.get());
    // The first pass refreshes and pings the fresh list.
    thread->Run(0);
    EXPECT_EQ(thread->GetRefreshCount(), 1u);
    EXPECT_EQ(thread->GetPingPassCount(), 1u);
    // The copied list hands a reference on each entry to the caller, so every copy is paired with
    // a loop of Release calls.
    std::vector<CServerData*> servers = thread->CopyServers();
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ(servers[0]->GetHost(), "127.0.0.1");
    EXPECT_EQ(servers[0]->GetPort(), 4100u);
    EXPECT_EQ(servers[0]->GetGameID(), 31u);
    EXPECT_TRUE(servers[0]->IsAvailable());
    for (CServerData* server : servers) {
        server->Release();
    }

    struct SStep { uint32_t elapsedMs; uint32_t refreshes; uint32_t pings; };
    // Pings: 2999 ms is too early, 1 more makes 3000 and pings. A single pass of 23999 ms pings
    // once, not several times. Refreshes: 2999 + 1 + 3000 + 23999 = 29999 ms is too early, and 1
    // more makes 30000. That refresh pings although just 1 ms has passed, and it restarts the ping
    // time: the next ping needs 2999 + 1 again.
    const SStep steps[] = {
        {2999, 1, 1}, {1, 1, 2}, {3000, 1, 3}, {23999, 1, 4}, {1, 2, 5}, {2999, 2, 5}, {1, 2, 6},
    };
    for (const SStep& step : steps) {
        thread->Run(step.elapsedMs);
        EXPECT_EQ(thread->GetRefreshCount(), step.refreshes) << "after " << step.elapsedMs;
        EXPECT_EQ(thread->GetPingPassCount(), step.pings) << "after " << step.elapsedMs;
    }
    // Asked to, the next pass refreshes, and pings at once.
    thread->RefreshNow();
    // No time passes, and the last refresh was only 3000 ms ago, so neither timer is due and both
    // counts rise because of RefreshNow alone.
    thread->Run(0);
    EXPECT_EQ(thread->GetRefreshCount(), 3u);
    EXPECT_EQ(thread->GetPingPassCount(), 7u);
    StopAndDeleteThread(thread);
}

TEST_F(MultiplayerClientQuickMatchTest, VersionAnswersFindTheirServerByAddressThenByGame)
{
    Connect();
    auto* thread = new CThreadRefreshServerList(m_Client.get());
    // Fills the list with game 31 at port 4100, the entry that the answers below have to find.
    thread->Run(0);
    SystemAddress listed;
    ASSERT_TRUE(listed.FromDotted("127.0.0.1", 4100));
    SVersionPongInfo info;
    info.gameID = 31;
    info.name = "Vale server";
    info.currentPlayers = 2;
    info.maxPlayers = 4;
    thread->UpdateServer(listed, info, true);
    // Another address with the listed game's id is the same server; one
    // with neither is a new one.
    SystemAddress moved;
    ASSERT_TRUE(moved.FromDotted("127.0.0.1", 4200));
    info.currentPlayers = 3;
    thread->UpdateServer(moved, info, true);
    SystemAddress other;
    ASSERT_TRUE(other.FromDotted("127.0.0.1", 4300));
    // The default info carries none of the listed game's data and the address is new, so neither
    // way of matching applies and an entry is added. The false passed here shows up as an entry
    // that is not available.
    thread->UpdateServer(other, SVersionPongInfo(), false);

    std::vector<CServerData*> servers = thread->CopyServers();
    // Three answers leave two entries: ports 4100 and 4200 met in the first one, which therefore
    // holds the later count of 3 players.
    ASSERT_EQ(servers.size(), 2u);
    EXPECT_EQ(servers[0]->GetName(), "Vale server");
    EXPECT_EQ(servers[0]->GetCurrentPlayers(), 3u);
    EXPECT_EQ(servers[0]->GetMaxPlayers(), 4u);
    // Only the lower bound is checked, because a round trip within one machine may well measure 0.
    EXPECT_GE(servers[0]->GetPing(), 0);
    EXPECT_EQ(servers[1]->GetPort(), 4300u);
    EXPECT_FALSE(servers[1]->IsAvailable());
    for (CServerData* server : servers) {
        server->Release();
    }
    StopAndDeleteThread(thread);
}
