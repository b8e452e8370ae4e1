/*
 * Feeds hand-built packets to a multiplayer client and checks what comes of them: the return
 * value, the client's records, the messages it tries to send, the events that reach listeners, and
 * the log. Helper functions turn a message into bytes stamped with a sender, the fixture's Handle
 * wraps those bytes in a Packet for HandlePacket, and a trace callback collects outgoing messages
 * in a shared list. Tests usually introduce the host or a guest through its player data first,
 * since later decisions depend on who the stamped sender is known to be. The last two tests use no
 * client and call the checks on received avatar and faction files directly.
 */
#include "game/multiplayer/MultiplayerClient.h"

#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/Hash.h"
#include "engine/GUI/MWin.h"
#include "engine/Multiplayer/BitStreamFields.h"
#include "engine/Multiplayer/MPMessageIds.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/OrvaneEventData.h"
#include "game/OrvanePopupManager.h"
#include "game/Shell/GameContext.h"
#include "game/World/IGameEndShell.h"
#include "game/multiplayer/MultiplayerMessages.h"
#include "game/multiplayer/MultiplayerTrace.h"
#include "game/multiplayer/PeerFiles.h"
#include "game/multiplayer/PlayerMPData.h"
#include "game/multiplayer/VersionPongText.h"
#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
// These numbers also appear as text in the tests, "player30" as a name and "10" as a host token
// reply, so a changed id needs those strings changed with it.
constexpr uint32_t LOCAL_ID = 10;
constexpr uint32_t HOST_ID = 20;
constexpr uint32_t GUEST_ID = 30;

struct SSent
{
    uint8_t messageId;
    int32_t extendedId;
    std::vector<uint32_t> recipients;
};
// Global because CollectSends is a free function with no object to keep the list in. The fixture
// empties it for each test, and a test that counts its sends exactly empties it again just before
// them.
std::vector<SSent> g_Sent;

void CollectSends(const SMPTraceLine& line)
{
    if (line.direction == SMPTraceLine::TRACE_SEND) {
        // The recipients are copied, so an entry stays valid after the trace call. A null list is
        // stored as an empty one; either way, empty means that nobody was named.
        g_Sent.push_back({line.messageId, line.extendedId,
                          line.recipients != nullptr ? *line.recipients : std::vector<uint32_t>()});
    }
}

std::vector<uint8_t> BytesOf(const CBitStream& stream)
{
    // The length is the number of bytes used, and the bytes are copied out because the callers'
    // streams are locals that end with the call.
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

// A message as the game server passes it on: stamped with its sender.
std::vector<uint8_t> Message(uint8_t messageId, int32_t extendedId, uint32_t sender,
                             const std::function<void(CBitStream&)>& body = {})
{
    CBitStream stream;
    COrvaneGameMsgHeader header;
    // The sender has to be set before Write puts the header into the stream, and the body has to
    // follow the header. Callers pass -1 as extendedId for messages that are not of the extended
    // kind.
    header.SetReserved(sender);
    header.Write(stream, messageId, true, extendedId);
    if (body) {
        body(stream);
    }
    return BytesOf(stream);
}

// The record's own id and the stamped sender are separate parameters, so a test can let player 30
// send the record of player 20 and see it refused.
std::vector<uint8_t> PlayerData(uint32_t serviceId, uint32_t sender, bool host, int32_t playerIndex, int32_t ally,
                                uint8_t messageId = MP_MSG_PLAYER_DATA)
{
    CPlayerMPData record;
    record.SetServicePlayerID(serviceId);
    record.SetPlayerName("player" + std::to_string(serviceId));
    record.SetHost(host);
    record.SetPlayerIndex(playerIndex);
    record.SetAllyID(ally);
    CBitStream stream;
    // The header is given the record's address, so the record is filled in beforehand and stays
    // alive until Write is done.
    COrvanePlayerDataHeader header(&record);
    header.SetReserved(sender);
    header.Write(stream, messageId, true, -1);
    return BytesOf(stream);
}

// No game header and no sender stamp here: the text starts right after the identifier and carries
// no terminating zero, so the receiver has just the packet length to go by.
std::vector<uint8_t> Raw(uint8_t identifier, const std::string& text)
{
    std::vector<uint8_t> bytes{identifier};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// The byte form of a game event without a record (type id, status 2, -1).
std::vector<uint8_t> RecordlessEvent(const char* name)
{
    std::vector<uint8_t> bytes;
    // Each value goes out lowest byte first whatever the machine's own byte order: 2 becomes 2, 0,
    // 0, 0. Three values make twelve bytes.
    for (uint32_t value : {HashFNV1(name), 2u, 0xFFFFFFFFu}) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(uint8_t(value >> shift));
        }
    }
    return bytes;
}

// A SEND_EVENT message carrying that record-less event for the listener.
std::vector<uint8_t> RecordlessEventMessage(uint32_t sender, uint32_t listenerID, const char* name)
{
    // The listener id comes before the event block. Message runs this body before it returns, so
    // the captured name pointer is still valid.
    return Message(MP_MSG_EXTENDED, ORVANE_MP_MSG_SEND_EVENT, sender, [listenerID, name](CBitStream& s) {
        s.Write(listenerID);
        const std::vector<uint8_t> bytes = RecordlessEvent(name);
        WriteBlob(s, bytes.data(), uint32_t(bytes.size()));
    });
}

SystemAddress AddressOf(const char* dotted, uint16_t port)
{
    SystemAddress address;
    address.FromDotted(dotted, port);
    return address;
}

struct SDelivery
{
    uint32_t typeID;
    int32_t sender;
};

// Holds a reference to the caller's list, so that list has to outlive the listener.
class CRecordingListener : public CEventListener
{
public:
    CRecordingListener(const char* name, std::vector<SDelivery>& deliveries)
        : CEventListener(name), m_Deliveries(deliveries)
    {
    }

    void OnEvent(CEvent& event) override
    {
        // The cast gives null for a missing payload or one of another type, and -99 records that.
        // It cannot be mistaken for a real player index such as 0, the host's in these tests.
        const auto* record = dynamic_cast<const COrvaneEventData*>(event.GetPayload());
        m_Deliveries.push_back({event.GetTypeID(), record != nullptr ? record->GetSenderPlayer() : -99});
    }

private:
    std::vector<SDelivery>& m_Deliveries;
};

// Counts the requests to end the turn, so that the timeout test can tell exactly one from none or
// several.
class CCountingEndShell : public IGameEndShell
{
public:
    void EndLocalTurnFromMainWindow() override { ++m_Ended; }
    int m_Ended = 0;
};

// A client that was never started: no engine (sends are traced and go
// nowhere), no service (its calls answer 0), and a local record of its own.
class MultiplayerClientPacketsTest : public ::testing::Test
{
protected:
    MultiplayerClientPacketsTest() : m_Manager(&m_Root)
    {
        m_Root.SetSize(1024, 768);
        SetOrvanePopupManager(&m_Manager);
        g_Sent.clear();
        // Installed before the client is set up, so sends made during setup would be recorded too.
        // The dispatch test expects an empty list at its end, which also means that setup must
        // send nothing.
        SetMultiplayerTrace(&CollectSends);
        m_Client.SetQuickMatch(0);
        m_Client.SetUpLocalUser();
        // Comes after SetUpLocalUser, because the local record is used here without a null check.
        m_Client.GetLocalRecord()->SetServicePlayerID(LOCAL_ID);
    }

    ~MultiplayerClientPacketsTest() override
    {
        // The trace, the popup manager and the shell's game context are global and outlive the
        // fixture. They are reset here, while m_Manager still exists, since members are destroyed
        // after this body has run.
        SetMultiplayerTrace(nullptr);
        SetOrvanePopupManager(nullptr);
        GetShellGameContext().SetMultiplayerHost(false);
    }

    // Takes the bytes by value because Packet points straight into them; they stay alive until
    // HandlePacket returns. The answer is 1 when the client dealt with the packet, even by
    // refusing it, and 0 when it left the packet alone.
    int Handle(std::vector<uint8_t> bytes, const SystemAddress& from = AddressOf("127.0.0.1", 6112))
    {
        Packet packet;
        packet.systemAddress = from;
        packet.length = uint32_t(bytes.size());
        // The length in bits has to agree with the length in bytes: 9 bytes give 72 bits.
        packet.bitSize = packet.length * 8;
        packet.data = bytes.data();
        return m_Client.HandlePacket(&packet);
    }

    std::vector<int32_t> QueuedPopups() const
    {
        std::vector<int32_t> kinds;
        for (size_t i = 0; i < m_Manager.GetQueueLength(); ++i) {
            kinds.push_back(m_Manager.GetRequestAt(i).m_PopupId);
        }
        return kinds;
    }

    // The order of declaration matters: m_Manager is constructed with the address of m_Root, so
    // m_Root has to be built first and destroyed last.
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CMultiplayerClient m_Client;
};

// The game event centre with one listener that notes what reaches it.
class CEventCentreScope
{
public:
    CEventCentreScope()
    {
        CreateGameEventCenter();
        // Registered in the constructor body, when m_Deliveries already exists and the listener
        // can refer to it. Tests address their events to the id returned here.
        m_ListenerID = GetGameEventCenter()->RegisterListener(new CRecordingListener("PacketsTestTarget", m_Deliveries));
    }
    // The body runs before the members are destroyed, so the centre goes while the list its
    // listener writes to is still there.
    ~CEventCentreScope() { DestroyGameEventCenter(); }

    // Runs the queue first, so that events from packets handled before are in the list. The list
    // grows from call to call: unless a test clears it, a later size includes the earlier
    // deliveries.
    std::vector<SDelivery>& Deliver()
    {
        GetGameEventCenter()->ProcessQueue();
        return m_Deliveries;
    }

    uint32_t m_ListenerID = 0;
    std::vector<SDelivery> m_Deliveries;
};
} // namespace

TEST_F(MultiplayerClientPacketsTest, DispatchesByTheIdentifierAndLeavesTheRestToTheEngine)
{
    CTestLog log;
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int handled;
    };
    // The stamp fills bytes 0 to 8, so the identifier that decides is the one appended at index 9.
    // Each call of withStamp copies the nine bytes, so the cases do not affect one another.
    std::vector<uint8_t> stamped(9, 0);
    stamped[0] = ID_TIMESTAMP;
    auto withStamp = [&stamped](uint8_t identifier) {
        std::vector<uint8_t> bytes = stamped;
        bytes.push_back(identifier);
        return bytes;
    };
    // The short cases guard against reading past the end: a stamped packet of three bytes has no
    // byte 9, an extended message of three bytes lacks its full id, and an empty packet has no
    // identifier. All three give 0.
    const SCase cases[] = {
        {"already connected", {ID_ALREADY_CONNECTED}, 1},
        {"client to client", {MP_MSG_CLIENT_TO_CLIENT}, 1},
        {"generic game data", {MP_MSG_GENERIC_GAMEDATA_MSG}, 1},
        {"generic lobby", {MP_MSG_GENERIC_LOBBY_MSG}, 1},
        {"135", {135}, 1},
        {"106 after a time stamp: byte 9 decides", withStamp(MP_MSG_CLIENT_TO_CLIENT), 1},
        {"byte 9 unknown after a time stamp", withStamp(50), 0},
        {"the engine's own ping", {MP_MSG_REQUEST_AVERAGE_PING}, 0},
        {"a version ping is the server's", {MP_MSG_VERSION_PING}, 0},
        {"a library identifier the client leaves", {40}, 0},
        {"a time stamp cut short", {ID_TIMESTAMP, 1, 2}, 0},
        {"empty", {}, 0},
        {"game loaded is only sent", Message(MP_MSG_EXTENDED, ORVANE_MP_MSG_GAME_LOADED, HOST_ID), 0},
        {"quick start is only sent", Message(MP_MSG_EXTENDED, ORVANE_MP_MSG_QUICK_START, HOST_ID), 0},
        {"change sovereign is never handled", Message(MP_MSG_EXTENDED, ORVANE_MP_MSG_CHANGE_SOVEREIGN, HOST_ID), 0},
        {"kind 20 is no kind", Message(MP_MSG_EXTENDED, 20, HOST_ID), 0},
        {"choose new sovereign is ignored", Message(MP_MSG_EXTENDED, ORVANE_MP_MSG_CHOOSE_NEW_SOVEREIGN, HOST_ID), 1},
        {"an extended message without its id", {MP_MSG_EXTENDED, 0, 0}, 0},
    };
    for (const SCase& test : cases) {
        EXPECT_EQ(Handle(test.bytes), test.handled) << test.name;
    }
    EXPECT_TRUE(g_Sent.empty()) << "ignored packets are not answered";
}

TEST_F(MultiplayerClientPacketsTest, PlayerDataIsTakenOnlyFromThePlayerItDescribes)
{
    CTestLog log;
    // Every call in this test answers 1, refused records included, so the return value says
    // nothing about acceptance. The remote records and the log do.
    EXPECT_EQ(Handle(PlayerData(GUEST_ID, GUEST_ID, false, 1, 2)), 1);
    ASSERT_NE(m_Client.FindRemoteRecord(GUEST_ID), nullptr);
    EXPECT_EQ(m_Client.FindRemoteRecord(GUEST_ID)->GetPlayerName(), "player30");
    EXPECT_EQ(m_Client.GetRemotePlayerCount(), 1u);

    // Another player's record, or one stamped by nobody, changes nothing.
    EXPECT_EQ(Handle(PlayerData(HOST_ID, GUEST_ID, true, 0, 1)), 1);
    EXPECT_EQ(Handle(PlayerData(HOST_ID, 0, true, 0, 1)), 1);
    EXPECT_EQ(m_Client.FindRemoteRecord(HOST_ID), nullptr);
    // Our own record coming back is not a remote player.
    EXPECT_EQ(Handle(PlayerData(LOCAL_ID, LOCAL_ID, false, 2, 1)), 1);
    EXPECT_EQ(m_Client.GetRemotePlayerCount(), 1u);

    // A body cut anywhere is dropped whole: the name it would bring stays out.
    std::vector<uint8_t> renamed = PlayerData(GUEST_ID, GUEST_ID, false, 1, 2);
    // Tries cuts seven bytes apart so that they fall in different fields. The unsigned counter
    // cannot wrap: the loop body needs more than 30, so the smallest value after a step is 31 - 7
    // = 24, which ends the loop.
    for (size_t cut = renamed.size() - 1; cut > 30; cut -= 7) {
        std::vector<uint8_t> bytes(renamed.begin(), renamed.begin() + long(cut));
        EXPECT_EQ(Handle(bytes), 1) << "cut at " << cut;
    }
    EXPECT_EQ(m_Client.GetRemotePlayerCount(), 1u);
    EXPECT_NE(log.Read().find("cut short"), std::string::npos);
    EXPECT_NE(log.Read().find("ERROR: CMultiplayerClient: player 30 sent the record of player 20"), std::string::npos);
}

TEST_F(MultiplayerClientPacketsTest, NewcomersAreAnsweredAndReadyStatesDecideTheStartControl)
{
    CTestLog log;
    m_Client.SetLocalHost(1);
    m_Client.GetLocalRecord()->SetAllyID(1);
    // A newcomer asks; we tell it who we are.
    EXPECT_EQ(Handle(Message(MP_MSG_JOIN_GAME_REQUEST, -1, GUEST_ID)), 1);
    ASSERT_FALSE(g_Sent.empty());
    // Index 0 is the first send of the whole test, so becoming host and choosing an ally must not
    // have sent anything.
    EXPECT_EQ(g_Sent[0].messageId, MP_MSG_PLAYER_DATA);

    Handle(PlayerData(GUEST_ID, GUEST_ID, false, 1, 1));
    m_Client.SetPlayerReady(LOCAL_ID, 1);
    ASSERT_FALSE(g_Sent.empty());
    EXPECT_EQ(g_Sent.back().messageId, MP_MSG_PLAYER_READY) << "the local ready state goes out";
    // The guest has not reported ready yet, so the control stays off although the host is ready.
    EXPECT_EQ(m_Client.IsStartControlEnabled(), 0);

    // The id in the body is separate from the stamped sender, so a test can let one player speak
    // for another. Capturing by reference works because Message runs the body before the lambda
    // returns.
    auto ready = [this](uint32_t sender, uint32_t id, int32_t value) {
        return Handle(Message(MP_MSG_PLAYER_READY, -1, sender, [&](CBitStream& s) {
            s.Write(id);
            s.Write(value);
        }));
    };
    EXPECT_EQ(ready(GUEST_ID, GUEST_ID, 1), 1);
    EXPECT_EQ(m_Client.FindRemoteRecord(GUEST_ID)->GetReady(), 1);
    EXPECT_EQ(m_Client.IsStartControlEnabled(), 0) << "all ready, but one team";

    // Ally 2 opposes us: start.
    Handle(PlayerData(GUEST_ID, GUEST_ID, false, 1, 2));
    // Sent again so that the check does not depend on whether the fresh player data kept the
    // earlier ready state. With both ready and allies 1 and 2, the control goes on.
    ready(GUEST_ID, GUEST_ID, 1);
    EXPECT_EQ(m_Client.IsStartControlEnabled(), 1);

    // Nobody says another player is ready.
    EXPECT_EQ(ready(HOST_ID, GUEST_ID, 0), 1);
    EXPECT_EQ(m_Client.FindRemoteRecord(GUEST_ID)->GetReady(), 1);
    EXPECT_EQ(ready(GUEST_ID, GUEST_ID, 0), 1);
    EXPECT_EQ(m_Client.IsStartControlEnabled(), 0);
}

TEST_F(MultiplayerClientPacketsTest, OnlyTheHostStartsTheGame)
{
    CTestLog log;
    // Both players are introduced first, because the client learns who the host is from the host
    // flag in the player data. Both start messages answer 1; IsGameStarted shows which one
    // counted.
    Handle(PlayerData(HOST_ID, HOST_ID, true, 0, 1));
    Handle(PlayerData(GUEST_ID, GUEST_ID, false, 1, 2));
    EXPECT_EQ(Handle(Message(MP_MSG_START_GAME, -1, GUEST_ID)), 1);
    EXPECT_EQ(m_Client.IsGameStarted(), 0);
    EXPECT_NE(log.Read().find("a start message from player 30, who is not the host"), std::string::npos);
    EXPECT_EQ(Handle(Message(MP_MSG_START_GAME, -1, HOST_ID)), 1);
    EXPECT_EQ(m_Client.IsGameStarted(), 1);
}

TEST_F(MultiplayerClientPacketsTest, OpposingTeamsCountConnectedPlayersOnly)
{
    struct SCase
    {
        const char* name;
        int32_t localAlly;
        std::vector<std::pair<int32_t, bool>> remotes;   // ally, connected
        int opposing;
    };
    // An opponent is a connected player with another ally, and ally 0 means no team: with 0 here
    // and 0 there the two still oppose each other. Players who left do not count, whatever their
    // ally.
    const SCase cases[] = {
        {"alone", 1, {}, 0},
        {"same ally", 1, {{1, true}}, 0},
        {"another ally", 1, {{2, true}}, 1},
        {"no ally here, anyone there", 0, {{0, true}}, 1},
        {"the opponent left", 1, {{2, false}, {1, true}}, 0},
        {"no ally here, the only one left", 0, {{1, false}}, 0},
    };
    for (const SCase& test : cases) {
        // A new client for each case, as the remote players of one case would otherwise still be
        // counted in the next. Handle feeds the fixture's client, so the packet is put together by
        // hand below.
        CMultiplayerClient client;
        client.SetQuickMatch(0);
        client.SetUpLocalUser();
        client.GetLocalRecord()->SetServicePlayerID(LOCAL_ID);
        client.GetLocalRecord()->SetAllyID(test.localAlly);
        uint32_t id = 100;
        for (const auto& [ally, connected] : test.remotes) {
            std::vector<uint8_t> bytes = PlayerData(id, id, false, -1, ally);
            Packet packet;
            packet.length = uint32_t(bytes.size());
            packet.data = bytes.data();
            client.HandlePacket(&packet);
            // Comes after the packet is handled, since it is the player data that creates the
            // remote record.
            client.FindRemoteRecord(id)->SetConnected(connected, connected ? 0 : 1);
            ++id;
        }
        EXPECT_EQ(client.HasOpposingTeams(), test.opposing) << test.name;
    }
}

TEST_F(MultiplayerClientPacketsTest, VersionRepliesAreParsedKeyByKey)
{
    struct SCase
    {
        const char* name;
        std::string text;
        uint32_t gameID;
        std::string serverName;
        int32_t current;
        int32_t maximum;
    };
    // Missing or unreadable numbers keep their defaults, 0 for the game id and -1 for the player
    // counts, so an unknown count differs from a count of 0. Keys may come in any order, and one
    // the result has no field for, such as Open, does no harm.
    const SCase cases[] = {
        {"every key", "?GameID=12?Name=Alpha?Curr=2?Max=4?Open=1", 12, "Alpha", 2, 4},
        {"a name only", "?Name=Alpha", 0, "Alpha", -1, -1},
        {"keys out of order", "?Max=8?Name=Beta?GameID=3", 3, "Beta", -1, 8},
        {"no number", "?GameID=x?Curr=?Max=4", 0, "", -1, 4},
        {"terminated early", std::string("?GameID=5\0?Max=9", 16), 5, "", -1, -1},
        {"nothing", "", 0, "", -1, -1},
    };
    for (const SCase& test : cases) {
        const SVersionPongInfo info = ParseVersionPongText(test.text.data(), test.text.size());
        EXPECT_EQ(info.gameID, test.gameID) << test.name;
        EXPECT_EQ(info.name, test.serverName) << test.name;
        EXPECT_EQ(info.currentPlayers, test.current) << test.name;
        EXPECT_EQ(info.maxPlayers, test.maximum) << test.name;
    }

    // Each server that answers is listed once, and the list has an end.
    CTestLog log;
    EXPECT_EQ(Handle(Raw(MP_MSG_VERSION_PONG, "?GameID=12?Name=Alpha"), AddressOf("10.0.0.1", 6112)), 1);
    Handle(Raw(MP_MSG_VERSION_PONG, "?GameID=12?Name=Alpha"), AddressOf("10.0.0.1", 6112));
    EXPECT_EQ(m_Client.GetServerListCount(), 1u);
    // Ports 7000 to 7099 make 100 different servers although the name is the same. With the one
    // already listed that is 101, of which the list keeps 64.
    for (uint16_t port = 7000; port < 7100; ++port) {
        Handle(Raw(MP_MSG_VERSION_PONG, "?Name=x"), AddressOf("10.0.0.2", port));
    }
    EXPECT_EQ(m_Client.GetServerListCount(), 64u);
}

TEST_F(MultiplayerClientPacketsTest, HostTokenRepliesCountOnlyFromTheServerAsked)
{
    CTestLog log;
    CScratchFolder shared;
    // Set before Initialize, so that a cache folder looked up from there on is the scratch one.
    // Locals are destroyed in reverse order, so the setting goes before the folder it names.
    CScopedEnvironment cache("XDG_CACHE_HOME", shared.Path().c_str());
    // Offline, with an engine to connect with, and its wait thread joined
    // at the end.
    m_Client.Initialize();
    // Called before each attempt, so that the second does not depend on what the failed first one
    // left of the id and the host role.
    auto becomeHost = [this]() {
        m_Client.GetLocalRecord()->SetServicePlayerID(LOCAL_ID);
        m_Client.SetLocalHost(1);
    };
    const SystemAddress asked = AddressOf("127.0.0.1", 6200);
    becomeHost();
    // A full minute, so that the wait cannot run out by itself while the replies below are
    // checked.
    m_Client.SetHostTokenWaitMs(60000);
    m_Client.RequestHostToken(asked);
    ASSERT_EQ(m_Client.IsWaitingForHostToken(), 1);

    // From somewhere else, or empty: the wait goes on.
    EXPECT_EQ(Handle(Raw(MP_MSG_RESPOND_HOST_TOKEN, "10"), AddressOf("127.0.0.1", 6201)), 1);
    EXPECT_EQ(Handle(Raw(MP_MSG_RESPOND_HOST_TOKEN, ""), asked), 1);
    EXPECT_EQ(m_Client.IsWaitingForHostToken(), 1);
    EXPECT_NE(log.Read().find("which was not asked"), std::string::npos);

    // The server asked gave the token to another player: the attempt ends.
    EXPECT_EQ(Handle(Raw(MP_MSG_RESPOND_HOST_TOKEN, "11"), asked), 1);
    EXPECT_EQ(m_Client.IsWaitingForHostToken(), 0);
    const std::vector<int32_t> popups = QueuedPopups();
    EXPECT_NE(std::find(popups.begin(), popups.end(), 14), popups.end()) << "back to the game list";
    EXPECT_NE(m_Client.GetServerAddress(), asked);

    // With our own id the server asked becomes the game server.
    becomeHost();
    m_Client.RequestHostToken(asked);
    EXPECT_EQ(Handle(Raw(MP_MSG_RESPOND_HOST_TOKEN, "10"), asked), 1);
    EXPECT_EQ(m_Client.IsWaitingForHostToken(), 0);
    EXPECT_EQ(m_Client.GetServerAddress(), asked);
    // Done here and not left to the fixture, whose client is destroyed after this test's locals,
    // when the scratch folder and the cache setting are already gone.
    m_Client.Shutdown();
}

TEST_F(MultiplayerClientPacketsTest, EndTurnTimeoutShowsWholeSecondsAndZeroEndsTheTurn)
{
    CCountingEndShell shell;
    SetGameEndShell(&shell);
    // Stamped with sender 0, which the client takes as the server's own message for this kind.
    auto timeout = [this](uint32_t ms) {
        return Handle(Message(MP_MSG_EXTENDED, ORVANE_MP_MSG_END_TURN_TIMEOUT, 0, [ms](CBitStream& s) { s.Write(ms); }));
    };
    // Alone, there is no turn to wait for.
    EXPECT_EQ(timeout(3000), 1);
    EXPECT_EQ(m_Client.GetTurnSecondsLeft(), 0);

    Handle(PlayerData(HOST_ID, HOST_ID, true, 0, 1));
    struct SCase
    {
        uint32_t ms;
        int32_t seconds;
    };
    // Milliseconds are cut down to whole seconds but never below 1 while time is left: 1500 gives
    // 1, 60999 gives 60, and 999 gives 1 and not 0. That keeps 0 for a turn that is over.
    for (const SCase& test : {SCase{1500, 1}, SCase{999, 1}, SCase{3000, 3}, SCase{60999, 60}}) {
        EXPECT_EQ(timeout(test.ms), 1);
        EXPECT_EQ(m_Client.GetTurnSecondsLeft(), test.seconds) << test.ms << " ms";
    }
    EXPECT_EQ(shell.m_Ended, 0);
    // A player's copy, stamped with its id, is not the server's clock.
    {
        CTestLog log;
        // A 0 would end the turn if it were taken, so the unchanged count shows the refusal. The
        // 60 seconds are left from the last case above, 60999 ms. The inner log sees just this
        // message, hence one error.
        EXPECT_EQ(Handle(Message(MP_MSG_EXTENDED, ORVANE_MP_MSG_END_TURN_TIMEOUT, HOST_ID,
                                 [](CBitStream& s) { s.Write(uint32_t(0)); })),
                  1);
        EXPECT_EQ(shell.m_Ended, 0);
        EXPECT_EQ(m_Client.GetTurnSecondsLeft(), 60);
        EXPECT_EQ(log.Count("ERROR: "), 1u);
    }
    EXPECT_EQ(timeout(0), 1);
    EXPECT_EQ(shell.m_Ended, 1);
    EXPECT_EQ(m_Client.GetTurnSecondsLeft(), 0);
    // The global pointer must not outlive the local shell. The checks above are EXPECT and carry
    // on after a failure; an ASSERT would return early and skip this line.
    SetGameEndShell(nullptr);
}

TEST_F(MultiplayerClientPacketsTest, AGuestTakesTheLobbysSettingsOnlyFromTheHost)
{
    Handle(PlayerData(HOST_ID, HOST_ID, true, 0, 1));
    Handle(PlayerData(GUEST_ID, GUEST_ID, false, 2, 2));
    const int32_t kinds[] = {ORVANE_MP_MSG_CHANGE_WORLD_SETTINGS, ORVANE_MP_MSG_CHOOSE_NEW_FACTION,
                             ORVANE_MP_MSG_SAVE_GAME_DATA,        ORVANE_MP_MSG_ADD_AI_PLAYER,
                             ORVANE_MP_MSG_REMOVE_AI_PLAYER,      ORVANE_MP_MSG_QLN_GAME_DATA};
    auto countRefusals = [](const std::string& text) {
        size_t count = 0;
        // The next search starts one character after the last hit, or it would find the same one
        // for ever.
        for (size_t at = text.find("who is not the host"); at != std::string::npos;
             at = text.find("who is not the host", at + 1)) {
            ++count;
        }
        return count;
    };
    for (int32_t kind : kinds) {
        SCOPED_TRACE(kind);
        for (uint32_t sender : {GUEST_ID, HOST_ID}) {
            // A new log for each message, so that the guest's refusal is not counted again for the
            // host. Both messages answer 1 and have the same body; the refusal line is what tells
            // them apart.
            CTestLog log;
            EXPECT_EQ(Handle(Message(MP_MSG_EXTENDED, kind, sender, [](CBitStream& s) { s.Write(uint32_t(0)); })), 1);
            EXPECT_EQ(countRefusals(log.Read()), sender == HOST_ID ? 0u : 1u);
        }
    }
}

TEST_F(MultiplayerClientPacketsTest, OnlyTheHostNamesTheGamePlayers)
{
    CTestLog log;
    Handle(PlayerData(HOST_ID, HOST_ID, true, 0, 1));
    Handle(PlayerData(GUEST_ID, GUEST_ID, false, 2, 2));
    auto playerId = [](uint32_t sender, uint32_t serviceId, int32_t index) {
        return Message(MP_MSG_EXTENDED, ORVANE_MP_MSG_GAME_PLAYER_ID, sender, [=](CBitStream& s) {
            s.Write(serviceId);
            s.Write(index);
        });
    };
    // Read back and not assumed, so that the check holds for whatever index the client stored. The
    // refused message names 0, the accepted one 3, both different from the 2 in the player data.
    const int32_t before = m_Client.FindRemoteRecord(GUEST_ID)->GetPlayerIndex();
    EXPECT_EQ(Handle(playerId(GUEST_ID, GUEST_ID, 0)), 1);
    EXPECT_EQ(m_Client.FindRemoteRecord(GUEST_ID)->GetPlayerIndex(), before) << "a guest names nobody's player";
    EXPECT_EQ(log.Count("ERROR: "), 1u);
    EXPECT_EQ(Handle(playerId(HOST_ID, GUEST_ID, 3)), 1);
    EXPECT_EQ(m_Client.FindRemoteRecord(GUEST_ID)->GetPlayerIndex(), 3);
}

TEST_F(MultiplayerClientPacketsTest, GuestsApplyOnlyTheHostsEventsAsTheHostsPlayer)
{
    CTestLog log;
    CEventCentreScope centre;
    // With the game not ready, events are held back, and an empty list of deliveries would then
    // not show that they were refused.
    m_Client.SetGameReady(1);
    Handle(PlayerData(HOST_ID, HOST_ID, true, 0, 1));
    Handle(PlayerData(GUEST_ID, GUEST_ID, false, 2, 2));
    auto event = [&centre](uint32_t sender) {
        return RecordlessEventMessage(sender, centre.m_ListenerID, "Event_PlayerDoneMoving");
    };
    EXPECT_EQ(Handle(event(GUEST_ID)), 1);
    // Sender 0 is refused as well: the turn timeout is taken from it, but an event has to carry
    // the host's id.
    EXPECT_EQ(Handle(event(0)), 1);
    EXPECT_TRUE(centre.Deliver().empty()) << "another guest's order is the host's to judge";
    EXPECT_NE(log.Read().find("only the host's events are applied here"), std::string::npos);

    EXPECT_EQ(Handle(event(HOST_ID)), 1);
    ASSERT_EQ(centre.Deliver().size(), 1u);
    EXPECT_EQ(centre.m_Deliveries[0].typeID, HashFNV1("Event_PlayerDoneMoving"));
    // This is the index from the host's player data, not its id 20. The event carried no record,
    // so the client supplied the sender.
    EXPECT_EQ(centre.m_Deliveries[0].sender, 0) << "the host's game player";
}

TEST_F(MultiplayerClientPacketsTest, AGuestTakesTheHostsTurnStateInTheOrderOfTheEventsAroundIt)
{
    CTestLog log;
    CEventCentreScope centre;
    m_Client.SetGameReady(1);
    Handle(PlayerData(HOST_ID, HOST_ID, true, 0, 1));
    Handle(PlayerData(GUEST_ID, GUEST_ID, false, 2, 2));
    auto event = [&centre](const char* name) { return RecordlessEventMessage(HOST_ID, centre.m_ListenerID, name); };
    // Takes its own copy of the bytes, so one save serves every call and an empty block can be
    // passed as {}.
    auto turnState = [](uint32_t sender, std::vector<uint8_t> bytes) {
        return Message(MP_MSG_EXTENDED, ORVANE_MP_MSG_TURN_STATE, sender, [&bytes](CBitStream& s) {
            s.Write(int32_t(4));
            WriteBlob(s, bytes.data(), uint32_t(bytes.size()));
        });
    };
    const std::vector<uint8_t> save(2000, 7);

    // Only the host's state is taken, and only whole; none of these waits.
    EXPECT_EQ(Handle(turnState(GUEST_ID, save)), 1);
    EXPECT_EQ(Handle(turnState(HOST_ID, {})), 1);
    std::vector<uint8_t> cut = turnState(HOST_ID, save);
    // Ten bytes off the end leave the block shorter than the 2000 bytes it was written with, so
    // the state is not whole and is dropped.
    cut.resize(cut.size() - 10);
    EXPECT_EQ(Handle(cut), 1);
    EXPECT_EQ(m_Client.GetHeldGameEventCount(), 0u);

    // While this machine's world is made, the state waits in line with the
    // events: those before it first, those after it behind it.
    m_Client.SetGameReady(0);
    EXPECT_EQ(Handle(event("Event_PlayerRequestAutoMoveUnits")), 1);
    EXPECT_EQ(Handle(turnState(HOST_ID, save)), 1);
    EXPECT_EQ(Handle(event("Event_PlayerDoneMoving")), 1);
    // The state counts as one entry in the same queue as the two events, which is how it keeps its
    // place between them.
    EXPECT_EQ(m_Client.GetHeldGameEventCount(), 3u);
    EXPECT_EQ(m_Client.IsPlayingHostState(), 0) << "a guest plays only on a state of the host";
    log.Read();
    // No saves folder here: the state cannot load, said aloud, and the game
    // goes on with its own world and the events after the state.
    m_Client.SetGameReady(1);
    EXPECT_NE(log.Read().find("ERROR: CMultiplayerClient: the host's turn state has nowhere to load"),
              std::string::npos);
    // Two and not three, since the state itself is not delivered to the listener. Making the game
    // ready released the queue in order, and the failed load did not stop the event behind it.
    ASSERT_EQ(centre.Deliver().size(), 2u);
    EXPECT_EQ(centre.m_Deliveries[0].typeID, HashFNV1("Event_PlayerRequestAutoMoveUnits"));
    EXPECT_EQ(centre.m_Deliveries[1].typeID, HashFNV1("Event_PlayerDoneMoving"));
    EXPECT_EQ(m_Client.IsGameReady(), 1);
    EXPECT_EQ(m_Client.GetTurnStatesTaken(), 0u);

    // The host makes its own.
    m_Client.SetLocalHost(1);
    // A host neither holds nor takes the state, even one stamped with the known host's id, and it
    // counts as playing on the host's state without having received any.
    EXPECT_EQ(Handle(turnState(HOST_ID, save)), 1);
    EXPECT_EQ(m_Client.GetHeldGameEventCount(), 0u);
    EXPECT_EQ(m_Client.IsPlayingHostState(), 1);
}

TEST_F(MultiplayerClientPacketsTest, TheHostAppliesOrdersAsTheStampedSendersPlayerAndPassesThemOn)
{
    CTestLog log;
    CEventCentreScope centre;
    m_Client.SetLocalHost(1);
    Handle(PlayerData(GUEST_ID, GUEST_ID, false, 2, 2));
    // Index -1 leaves player 40 connected but without a player in the game. Its orders are ignored
    // below, yet it still receives what the host passes on.
    Handle(PlayerData(40, 40, false, -1, 2));
    auto event = [&centre](uint32_t sender, std::vector<uint8_t> bytes) {
        return Message(MP_MSG_EXTENDED, ORVANE_MP_MSG_SEND_EVENT, sender, [&](CBitStream& s) {
            s.Write(centre.m_ListenerID);
            WriteBlob(s, bytes.data(), uint32_t(bytes.size()));
        });
    };
    const std::vector<uint8_t> order = RecordlessEvent("Event_PlayerDoneMoving");
    const std::vector<uint8_t> other = RecordlessEvent("Event_PlayerRequestAutoMoveUnits");
    // Orders that come while this machine's world is being made wait for it,
    // in the order they came; a world that goes drops what still waits.
    EXPECT_EQ(Handle(event(GUEST_ID, order)), 1);
    EXPECT_EQ(m_Client.GetHeldGameEventCount(), 1u);
    // Setting the state to 0 empties the queue even though the game was not ready before either.
    m_Client.SetGameReady(0);
    EXPECT_EQ(m_Client.GetHeldGameEventCount(), 0u);
    // The two events come in the opposite order to the names above, and the dropped one was an
    // "order" too. Had it survived, there would be three deliveries below, with it in front.
    EXPECT_EQ(Handle(event(GUEST_ID, other)), 1);
    EXPECT_EQ(Handle(event(GUEST_ID, order)), 1);
    EXPECT_TRUE(centre.Deliver().empty());
    m_Client.SetGameReady(1);
    ASSERT_EQ(centre.Deliver().size(), 2u);
    EXPECT_EQ(centre.m_Deliveries[0].typeID, HashFNV1("Event_PlayerRequestAutoMoveUnits"));
    EXPECT_EQ(centre.m_Deliveries[1].typeID, HashFNV1("Event_PlayerDoneMoving"));
    // Deliveries add up, so the list is emptied for the count of 1 below to cover just the next
    // three messages.
    centre.m_Deliveries.clear();

    EXPECT_EQ(Handle(event(GUEST_ID, order)), 1);
    EXPECT_EQ(Handle(event(40, order)), 1) << "a player without a game player orders nothing";
    EXPECT_EQ(Handle(event(99, order)), 1) << "nor does a stranger";
    ASSERT_EQ(centre.Deliver().size(), 1u);
    EXPECT_EQ(centre.m_Deliveries[0].sender, 2) << "the listeners check the orders against this player";

    // A block longer than the message, or none at all, is dropped.
    std::vector<uint8_t> cut = event(GUEST_ID, order);
    cut.resize(cut.size() - 2);
    EXPECT_EQ(Handle(cut), 1);
    EXPECT_EQ(Handle(event(GUEST_ID, {})), 1);
    // Still the one delivery from before: the two dropped messages added none.
    EXPECT_EQ(centre.Deliver().size(), 1u);

    // What the host applied goes to every connected player by id.
    g_Sent.clear();
    // The send is traced before the missing engine makes it fail, so the recipients can be checked
    // although nothing goes out. The comparison below includes their order, 30 and then 40.
    EXPECT_EQ(m_Client.ForwardEventToPlayers(centre.m_ListenerID, order.data(), uint32_t(order.size())), E_FAIL)
        << "no engine: traced, not sent";
    ASSERT_EQ(g_Sent.size(), 1u);
    EXPECT_EQ(g_Sent[0].extendedId, ORVANE_MP_MSG_SEND_EVENT);
    EXPECT_EQ(g_Sent[0].recipients, (std::vector<uint32_t>{GUEST_ID, 40}));
    m_Client.FindRemoteRecord(GUEST_ID)->SetConnected(false, 1);
    m_Client.FindRemoteRecord(40)->SetConnected(false, 1);
    // With nobody connected the call answers S_FALSE and does not even trace a send, so the list
    // stays at one entry.
    EXPECT_EQ(m_Client.ForwardEventToPlayers(centre.m_ListenerID, order.data(), uint32_t(order.size())), S_FALSE);
    EXPECT_EQ(g_Sent.size(), 1u);

    // A guest's own send names nobody: the server hands it to the host.
    g_Sent.clear();
    m_Client.SendEventToHost(centre.m_ListenerID, order.data(), uint32_t(order.size()));
    ASSERT_EQ(g_Sent.size(), 1u);
    EXPECT_TRUE(g_Sent[0].recipients.empty());
}

TEST(MultiplayerPeerFiles, AvatarsMustBePlainPngsOfBoundedSize)
{
    CTestLog log;
    CScratchFolder folder;
    // Twelve bytes are no complete picture and are still accepted, so the content check looks at
    // how the file begins and does not decode the image.
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    const std::vector<uint8_t> text{'h', 'e', 'l', 'l', 'o', '!', '!', '!', '!'};
    const std::vector<uint8_t> huge(MAX_PEER_AVATAR_BYTES + 1, 0x89);
    struct SCase
    {
        const char* name;
        const std::vector<uint8_t>* bytes;
        int written;
    };
    // The extension is compared without regard to case, has to be the last one, and needs a name
    // in front of it, so ".png" and "face.png.txt" fail. Both kinds of slash are refused on every
    // platform. A good name does not help text content or a file over the size limit.
    const SCase cases[] = {
        {"face.png", &png, 1},
        {"Face.PNG", &png, 1},
        {"../x.png", &png, 0},
        {"../x", &png, 0},
        {"sub/face.png", &png, 0},
        {"sub\\face.png", &png, 0},
        {"face.exe", &png, 0},
        {".png", &png, 0},
        {"face.png.txt", &png, 0},
        {"fake.png", &text, 0},
        {"huge.png", &huge, 0},
    };
    for (const SCase& test : cases) {
        EXPECT_EQ(WritePeerAvatarImage(folder.Path(), test.name, test.bytes->data(), test.bytes->size()), test.written)
            << test.name;
    }
    // "Face.PNG" was written with the same bytes, so the size is right even where file names
    // ignore case.
    EXPECT_EQ(folder.Read("face.png").size(), png.size());
    // Looks at the disk as well, so that an answer of 0 cannot hide a file written outside the
    // folder.
    EXPECT_FALSE(std::filesystem::exists(folder.File("../x.png")));
}

TEST(MultiplayerPeerFiles, FactionFilesHoldExactlyOneFactionOfThePlainNameGiven)
{
    CTestLog log;
    // The checksum element beside the faction is allowed, so the check counts definitions and not
    // simply the children of the root.
    const std::string one = "<RaceConfigs><DataChecksum NoParse=\"1\"><Ignore>DisplayName</Ignore></DataChecksum>"
                            "<RaceConfig InternalName=\"Custom_Ash\"><DisplayName>Ash</DisplayName>"
                            "<IsCustom>1</IsCustom></RaceConfig></RaceConfigs>";
    const std::string two = "<RaceConfigs><RaceConfig InternalName=\"Custom_Ash\"><DisplayName>Ash</DisplayName>"
                            "</RaceConfig><RaceConfig InternalName=\"Custom_Oak\"><DisplayName>Oak</DisplayName>"
                            "</RaceConfig></RaceConfigs>";
    const std::string nested = "<RaceConfigs><RaceConfig InternalName=\"Custom_Ash\"><DisplayName>Ash</DisplayName>"
                               "<UnitType InternalName=\"Sneaky\"><Name>x</Name></UnitType></RaceConfig></RaceConfigs>";
    const std::string other = "<UnitTypes><UnitType InternalName=\"Custom_Ash\"><Name>x</Name></UnitType></UnitTypes>";
    // The test passes the same "../Ash" as the expected name, so the two agree and the path in the
    // name is the reason for the refusal.
    const std::string pathName = "<RaceConfigs><RaceConfig InternalName=\"../Ash\"><DisplayName>Ash</DisplayName>"
                                 "</RaceConfig></RaceConfigs>";
    std::string huge = one;
    // The closing root tag is 14 characters long, so the spaces go in just before it. The text
    // stays well formed, and its size alone, the limit plus the length of the first file, makes it
    // fail.
    huge.insert(huge.size() - 14, std::string(MAX_PEER_FACTION_FILE_BYTES, ' '));
    struct SCase
    {
        const char* name;
        const std::string* file;
        const char* faction;
        int accepted;
    };
    const SCase cases[] = {
        {"one faction", &one, "Custom_Ash", 1},
        {"two factions", &two, "Custom_Ash", 0},
        {"a definition inside the faction", &nested, "Custom_Ash", 0},
        {"no faction file", &other, "Custom_Ash", 0},
        {"another faction than named", &one, "Custom_Oak", 0},
        {"a path for a name", &pathName, "../Ash", 0},
        {"too large", &huge, "Custom_Ash", 0},
    };
    for (const SCase& test : cases) {
        EXPECT_EQ(CheckPeerFactionFile(reinterpret_cast<const uint8_t*>(test.file->data()), test.file->size(),
                                       test.faction),
                  test.accepted)
            << test.name;
    }
    // Text that breaks off inside a tag is refused like a wrong file, and so is a null pointer
    // with length 0, which must not be read.
    const std::string broken = "<RaceConfigs><RaceConfig";
    EXPECT_EQ(CheckPeerFactionFile(reinterpret_cast<const uint8_t*>(broken.data()), broken.size(), "Custom_Ash"), 0);
    EXPECT_EQ(CheckPeerFactionFile(nullptr, 0, "Custom_Ash"), 0);
}
