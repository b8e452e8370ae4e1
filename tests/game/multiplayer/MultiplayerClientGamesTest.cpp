/*
 * Drives a CMultiplayerClient and checks which players it holds, what a host may do that a guest
 * may not, and how joining, creating and reporting games turn out. The first tests use no service:
 * they read player records from an archive in memory and record sent messages through the trace
 * hook. The later ones run in a fixture that starts an online service in the same process, logs in
 * as player 6 and compares the client, the popup queue and the game XML held by the service. The
 * shell game context, the trace hook and the service connection outlive a single client, so the
 * order of setup and cleanup matters.
 */
#include "game/multiplayer/MultiplayerClient.h"

#include <gtest/gtest.h>

#include "platform/online/OnlineService.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MessageData.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/multiplayer/AvailableGameMsgData.h"
#include "game/multiplayer/MapManager.h"
#include "game/multiplayer/MultiplayerMapData.h"
#include "game/OrvanePopupManager.h"
#include "game/Shell/GameContext.h"
#include "game/World/GameText.h"
#include "game/AI/AIPlayerData.h"
#include "engine/Multiplayer/MPMessageIds.h"
#include "game/multiplayer/MultiplayerPlayerFunctors.h"
#include "game/multiplayer/MultiplayerTrace.h"
#include "game/multiplayer/MultiplayerMessages.h"
#include "game/multiplayer/PlayerMPData.h"
#include "game/Player/Player.h"
#include "game/Shell/GameContext.h"
#include "game/World/IGameContext.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Player/PlayerTestDefinitions.h"
#include "tools/onlineservice/ServiceServer.h"
#include "tools/onlineservice/ServiceState.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace
{

// The players' records of a saved game: the count, then per entry the
// service id and, for a non-zero id, the record.
std::vector<uint8_t> SaveGamesPlayers(const std::vector<std::pair<uint32_t, std::string>>& entries)
{
    // The last argument is 1 for an archive to be written; ReadGamesPlayers passes 0 to read. Both
    // sides use the same version and build constants.
    CSaveArchive archive("players", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    archive.WriteUInt32(uint32_t(entries.size()));
    for (const auto& [id, name] : entries) {
        archive.WriteUInt32(id);
        // An entry with id 0 is the bare id. Writing a record after it would shift each later
        // entry, because the reader expects the next id right there.
        if (id != 0) {
            CPlayerMPData record;
            record.SetServicePlayerID(id);
            record.SetPlayerName(name);
            record.Save(&archive);
        }
    }
    // The bytes are copied into the returned vector while the archive is still alive; it is
    // destroyed when this function returns.
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

int ReadGamesPlayers(CMultiplayerClient& client, const std::vector<uint8_t>& bytes)
{
    CSaveArchive archive("players", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    // The result -1 keeps an archive that does not open apart from the 0 that the damaged-data
    // test expects from the client's own reading.
    if (!archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1)) {
        return -1;
    }
    return client.ReadPlayersFromArchive(&archive);
}

// Names the records and slots in the order the walk meets them.
class CCollectPlayers : public IMultiplayerPlayerDataFunctorHelper
{
public:
    // The prefix puts kind and order into one list, so a single comparison can show that the
    // player records come before the computer players.
    void OnAIPlayerData(CAIPlayerData* player) override { visited.push_back("ai:" + player->GetDisplayName()); }
    void OnPlayerData(CPlayerMPData* player) override { visited.push_back("mp:" + player->GetPlayerName()); }

    std::vector<std::string> visited;
};

// The first record the walk meets: the local one.
class CFindLocalRecordFirst : public IMultiplayerPlayerDataFunctorHelper
{
public:
    void OnAIPlayerData(CAIPlayerData*) override {}
    void OnPlayerData(CPlayerMPData* player) override
    {
        // Later records are ignored. The record found is the local one only if SetUpLocalUser ran
        // before the walk; on a client without a local user it would be the first remote player.
        if (record == nullptr) {
            record = player;
        }
    }

    // Borrowed from the client and valid only as long as the client keeps the record. It stays
    // null when the walk meets no player record, which is why the tests assert on it before use.
    CPlayerMPData* record = nullptr;
};

// Builds a computer player for AddComputerPlayer. The id is given as text, as the field takes it,
// and the client is later asked for it as a number: "900" answers to 900.
CAIPlayerData* MakeComputerPlayer(const char* name, const char* id)
{
    auto* computer = new CAIPlayerData();
    computer->SetKeepAlive(0);   // the test's own: gone at the last release
    computer->SetField("DisplayName", name);
    computer->SetField("ID", id);
    return computer;
}

} // namespace

TEST(MultiplayerClientPlayers, SavedPlayersAreBoundByServiceIdAndIndex)
{
    CMultiplayerClient client;
    // Id 0 carries no record; a known id reads into its record again.
    ASSERT_EQ(ReadGamesPlayers(client, SaveGamesPlayers({{11, "Ann"}, {0, ""}, {12, "Bo"}})), 1);
    // The second list names only 11. The walk below still finds Bo, and finds Ann once under the
    // new name, so reading updates or adds records and does not drop those the list leaves out.
    ASSERT_EQ(ReadGamesPlayers(client, SaveGamesPlayers({{11, "Ann again"}})), 1);
    CAIPlayerData* computer = MakeComputerPlayer("Rook", "900");
    client.AddComputerPlayer(computer);

    EXPECT_EQ(client.SetPlayerIndex(11, 2), 1);
    EXPECT_EQ(client.SetPlayerIndex(12, 3), 1);
    // The same call also reaches computer players, by the id in their "ID" field.
    EXPECT_EQ(client.SetPlayerIndex(900, 5), 1);
    // Nobody has id 77, so nothing is bound and index 6 stays free. The lookup of index 6 below
    // then gives 0, the answer for no player.
    EXPECT_EQ(client.SetPlayerIndex(77, 6), 0);

    EXPECT_EQ(client.GetServiceIdByPlayerIndex(2), 11u);
    EXPECT_EQ(client.GetServiceIdByPlayerIndex(3), 12u);
    EXPECT_EQ(client.GetServiceIdByPlayerIndex(5), 900u);
    EXPECT_EQ(client.GetServiceIdByPlayerIndex(6), 0u);

    CCollectPlayers walk;
    client.ForEachPlayer(&walk);
    EXPECT_EQ(walk.visited, (std::vector<std::string>{"mp:Ann again", "mp:Bo", "ai:Rook"}));

    // A remote player counts by its connection, a seated computer player
    // always, a player nobody holds never.
    CPlayer remote;
    remote.SetPlayerIndex(3);
    CPlayer seatedComputer;
    seatedComputer.SetPlayerIndex(5);
    CPlayer nobody;
    nobody.SetPlayerIndex(6);
    // Bo's record was only read from the archive and not marked as lost, which is enough to count
    // as connected.
    EXPECT_EQ(client.IsPlayerConnected(&remote), 1);
    EXPECT_EQ(client.IsPlayerConnected(&seatedComputer), 1);
    EXPECT_EQ(client.IsPlayerConnected(&nobody), 0);
    EXPECT_EQ(client.IsPlayerConnected(nullptr), 0);
}

TEST(MultiplayerClientPlayers, TheHostEndsOnlyALostPlayersTurn)
{
    CGameContext& context = GetShellGameContext();
    // The CPlayer objects below are given neither a client nor a context, so the game type and the
    // host role are set on the shared context before they are asked about their turns.
    context.SetGameType(IGameContext::GAME_NETWORKED);
    context.SetMultiplayerHost(true);
    CMultiplayerClient client;
    ASSERT_EQ(ReadGamesPlayers(client, SaveGamesPlayers({{11, "Ann"}, {12, "Bo"}})), 1);
    client.SetPlayerIndex(11, 1);
    client.SetPlayerIndex(12, 2);
    CPlayerMPData* lost = client.FindRemoteRecord(12);
    ASSERT_NE(lost, nullptr);
    // Losing the connection keeps the record and its index. Player 2 can therefore still be
    // matched to service id 12 and be recognized as disconnected.
    lost->SetConnected(false, 1);

    // The connected human's turn is its own machine's to end; the lost
    // one's units move on and its turn ends on the host.
    CPlayer connected;
    connected.SetPlayerIndex(1);
    CPlayer gone;
    gone.SetPlayerIndex(2);
    EXPECT_FALSE(IsPlayerDisconnected(&connected));
    EXPECT_TRUE(IsPlayerDisconnected(&gone));
    EXPECT_EQ(connected.RequestNewTurn(), 0);
    EXPECT_EQ(connected.AreUnitsAutoMoved(), 0);
    EXPECT_EQ(gone.RequestNewTurn(), 1);
    EXPECT_EQ(gone.AreUnitsAutoMoved(), 1);

    // The shared context outlives this test, so it goes back to a standard game without a host
    // role for the tests that run later.
    context.SetMultiplayerHost(false);
    context.SetGameType(IGameContext::GAME_STANDARD);
}

TEST(MultiplayerClientPlayers, EveryMachineOrdersThePlayersAlike)
{
    // A guest's view: itself (30), the host (40) and two others, one of
    // them gone. Host first, then by service id.
    CMultiplayerClient client;
    client.SetUpLocalUser();
    CFindLocalRecordFirst local;
    client.ForEachPlayer(&local);
    ASSERT_NE(local.record, nullptr);
    // No service has given the local user an id here, so the test sets one. 30 lies below the
    // host's 40 on purpose: by id alone the order would be 30, 40, 50, while host first gives 40,
    // 30, 50.
    local.record->SetServicePlayerID(30);
    ASSERT_EQ(ReadGamesPlayers(client, SaveGamesPlayers({{50, "Cy"}, {40, "Host"}, {20, "Gone"}})), 1);
    client.FindRemoteRecord(40)->SetHost(true);
    client.FindRemoteRecord(20)->SetConnected(false, 1);

    // The result counts the players who got an index. Player 20 has the lowest id of all, but
    // being disconnected it takes no place and keeps index -1.
    EXPECT_EQ(client.AssignPlayerIndexes(1), 3);
    EXPECT_EQ(client.GetServiceIdByPlayerIndex(1), 40u);
    EXPECT_EQ(client.GetServiceIdByPlayerIndex(2), 30u);
    EXPECT_EQ(client.GetServiceIdByPlayerIndex(3), 50u);
    EXPECT_EQ(client.FindRemoteRecord(20)->GetPlayerIndex(), -1);
}

namespace
{
struct SGamesSentMessage
{
    uint8_t messageId;
    int32_t extendedId;
    std::vector<uint32_t> recipients;
};
// Global because the trace hook is a plain function that receives nothing but the line. Its
// content survives from test to test, so each test clears it right before the step it measures.
std::vector<SGamesSentMessage> g_GamesSent;

void RecordGamesSend(const SMPTraceLine& line)
{
    if (line.direction == SMPTraceLine::TRACE_SEND) {
        // The recipients are copied, as the line only points at them. A null pointer is stored as
        // an empty list, so the two cannot be told apart afterwards.
        g_GamesSent.push_back({line.messageId, line.extendedId,
                          line.recipients != nullptr ? *line.recipients : std::vector<uint32_t>()});
    }
}
} // namespace

TEST(MultiplayerClientPlayers, CancelAndKickAreTheHostsAndReachThePlayersConnected)
{
    g_GamesSent.clear();
    SetMultiplayerTrace(&RecordGamesSend);
    CMultiplayerClient client;
    client.SetUpLocalUser();
    client.SetLocalHost(1);
    // With nobody connected the cancellation goes to nobody at all: an
    // empty list would go to every other player as the server routes it.
    EXPECT_EQ(client.CancelGame(), 1);
    ASSERT_EQ(g_GamesSent.size(), 1u);
    EXPECT_EQ(g_GamesSent[0].messageId, MP_MSG_GAME_CANCELLED);
    // The list holds one entry, the id 0, which belongs to no player. That differs from an empty
    // list, which would reach everybody else.
    EXPECT_EQ(g_GamesSent[0].recipients, std::vector<uint32_t>{0});

    ASSERT_EQ(ReadGamesPlayers(client, SaveGamesPlayers({{11, "Ann"}, {12, "Gone"}})), 1);
    client.FindRemoteRecord(12)->SetConnected(false, 1);
    g_GamesSent.clear();
    EXPECT_EQ(client.CancelGame(), 1);
    ASSERT_EQ(g_GamesSent.size(), 1u);
    EXPECT_EQ(g_GamesSent[0].recipients, std::vector<uint32_t>{11});

    // The host never kicks itself; a kicked player's record goes.
    g_GamesSent.clear();
    EXPECT_EQ(client.KickPlayer(client.GetLocalServiceId(), 1, 0), 0);
    // The second argument asks for a notice to the players. With it set on the host, exactly one
    // MP_MSG_PLAYER_KICKED goes out and the record can no longer be found.
    EXPECT_EQ(client.KickPlayer(11, 1, 4), 1);
    EXPECT_EQ(client.FindRemoteRecord(11), nullptr);
    ASSERT_EQ(g_GamesSent.size(), 1u);
    EXPECT_EQ(g_GamesSent[0].messageId, MP_MSG_PLAYER_KICKED);

    // A guest neither kicks with notice nor cancels.
    client.SetLocalHost(0);
    g_GamesSent.clear();
    EXPECT_EQ(client.KickPlayer(12, 1, 4), 0);
    // Player 12 has been marked as lost but still has its record, and the refused kick must leave
    // that record in place.
    EXPECT_NE(client.FindRemoteRecord(12), nullptr);
    EXPECT_EQ(client.CancelGame(), 0);
    EXPECT_TRUE(g_GamesSent.empty());
    // The hook is taken out so that clients in later tests do not add to g_GamesSent.
    SetMultiplayerTrace(nullptr);
}

TEST(MultiplayerClientPlayers, TheMatchIdentityFollowsTheFactionsAllegiance)
{
    struct SCase
    {
        const char* name;
        const char* allegiance;   // null: none
        const char* entityId;     // null: not set
        int32_t team;
        int32_t entity;
    };
    const SCase cases[] = {
        {"Kingdom", "Kingdom", nullptr, 1, 6},
        {"Empire", "Empire", nullptr, 2, 12},
        {"Empire with its own entity", "Empire", "44", 2, 44},
        {"no allegiance", nullptr, nullptr, 0, 0},
        {"no allegiance, entity set", nullptr, "30", 0, 30},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFactionConfig faction;
        faction.SetInternalName("Faction_Test", 1);
        // The fields are set only when the case names a value, so "not set" is tested as a field
        // never touched and not as an empty text.
        if (c.allegiance != nullptr) {
            faction.SetField("FactionAllegiance", c.allegiance);
        }
        if (c.entityId != nullptr) {
            faction.SetField("EntityID", c.entityId);
        }
        // Declared after the faction, so the client is destroyed first and does not outlive the
        // faction it was given.
        CMultiplayerClient client;
        client.SetUpLocalUser();
        ASSERT_EQ(client.SetLocalFaction(&faction), 1);
        // The three values start at -1, which no case expects, so a result of 0 must have been
        // written by the call.
        int32_t team = -1;
        int32_t entity = -1;
        int32_t champion = -1;
        client.GetLocalMatchIdentity(team, entity, champion);
        EXPECT_EQ(team, c.team);
        // The faction's own entity id replaces only the entity: Empire alone gives team 2 and
        // entity 12, Empire with "44" gives team 2 and entity 44. An entity without an allegiance
        // leaves the team at 0.
        EXPECT_EQ(entity, c.entity);
        // No sovereign has been chosen in this test, so there is no champion to report.
        EXPECT_EQ(champion, 0);
    }
}

TEST(MultiplayerClientPlayers, OnlyTheHostRemovesComputerPlayers)
{
    struct SCase
    {
        const char* name;
        int host;
        int notify;
        int removed;
        size_t messages;   // REMOVE_AI_PLAYER sent
    };
    // A removal without notice reaching the host came from a peer; a guest
    // never removes with notice.
    const SCase cases[] = {
        {"host, its own lobby", 1, 1, 1, 1},
        {"host, from the network", 1, 0, 0, 0},
        {"guest, with notice", 0, 1, 0, 0},
        {"guest, the host's removal", 0, 0, 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetMultiplayerTrace(&RecordGamesSend);
        CMultiplayerClient client;
        client.SetUpLocalUser();
        client.SetLocalHost(c.host);
        CAIPlayerData* computer = MakeComputerPlayer("Rook", "900");
        client.AddComputerPlayer(computer);
        // Cleared after the computer player is added, so a message sent during the setup does not
        // count toward the removal.
        g_GamesSent.clear();
        EXPECT_EQ(client.RemoveAIPlayer(900, c.notify), c.removed);
        CCollectPlayers walk;
        client.ForEachPlayer(&walk);
        const bool seated = std::find(walk.visited.begin(), walk.visited.end(), "ai:Rook") != walk.visited.end();
        // The expected return value doubles as the expected seating: where the call reports 0, the
        // computer player must still turn up in the walk. This catches a removal that reports
        // failure but happens anyway.
        EXPECT_EQ(seated, c.removed == 0);
        EXPECT_EQ(g_GamesSent.size(), c.messages);
        SetMultiplayerTrace(nullptr);
        client.SetLocalHost(0);
    }
}

TEST(MultiplayerClientPlayers, DamagedSavedPlayersAreRefused)
{
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> oneOfTwo = SaveGamesPlayers({{11, "Ann"}});
    // The count says two entries; the stream holds one.
    oneOfTwo[8] = 2;
    std::vector<uint8_t> hugeCount = SaveGamesPlayers({});
    // The count starts at byte 8 of the buffer, low byte first. Setting byte 8 above turns 1 into
    // 2; setting bytes 8 to 10 to 0xFF here turns 0 into 16,777,215 entries with nothing behind
    // them.
    hugeCount[8] = hugeCount[9] = hugeCount[10] = 0xFF;
    const SCase cases[] = {{"count past the records", oneOfTwo}, {"count past the stream", hugeCount}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMultiplayerClient client;
        // Exactly 0 is expected, not -1: the archive itself still opens, and it is the reading of
        // the players that has to notice the damage.
        EXPECT_EQ(ReadGamesPlayers(client, c.bytes), 0);
    }
}

// ---- Against the local online service, in process ----

namespace
{

// Given both to the service state and to the client's initialization, so the two sides agree on
// the key.
const char* const GAMES_SERVICE_KEY = "games-test-key";

// Two users; games whose seats hold allies {1, 2}, {1, 3} and {2}; a game
// resumed from a saved game with a seat kept for bo; a game behind a
// password; a full one.
const char* const GAMES_ACCOUNTS = R"({
  "users": [
    { "user": "bo", "password": "bo-pass", "playerId": 6, "nick": "Bo" },
    { "user": "ann", "password": "ann-pass", "playerId": 5, "nick": "Ann" }
  ],
  "games": [
    { "gameId": 21, "name": "Allies 1 2", "mapName": "Vale", "mapId": 1, "maxPlayers": 4, "creatorId": 5,
      "players": [ { "playerId": 5, "name": "Ann", "allyId": 1 }, { "playerId": 9, "name": "Cy", "allyId": 2 } ] },
    { "gameId": 22, "name": "Allies 1 3", "mapName": "Vale", "mapId": 1, "maxPlayers": 4, "creatorId": 5,
      "players": [ { "playerId": 5, "name": "Ann", "allyId": 1 }, { "playerId": 9, "name": "Cy", "allyId": 3 } ] },
    { "gameId": 23, "name": "Ally 2", "mapName": "Vale", "mapId": 1, "maxPlayers": 4, "creatorId": 5,
      "players": [ { "playerId": 5, "name": "Ann", "allyId": 2 } ] },
    { "gameId": 7, "name": "Resumed", "mapName": "Vale", "mapId": 1, "maxPlayers": 2, "creatorId": 5, "state": 2,
      "players": [ { "playerId": 5, "name": "Ann" },
                   { "playerId": 6, "name": "Bo", "factionId": 12, "champion": 41, "allyId": 2, "teamId": 2 } ] },
    { "gameId": 8, "name": "Locked", "mapName": "Vale", "mapId": 1, "maxPlayers": 2, "creatorId": 5,
      "password": "rivers" },
    { "gameId": 9, "name": "Full", "mapName": "Vale", "mapId": 1, "maxPlayers": 2, "creatorId": 5,
      "players": [ { "playerId": 5, "name": "Ann" }, { "playerId": 9, "name": "Cy" } ] }
  ]
})";

// The popups the client queued, kind by kind, with their texts.
struct SQueuedPopup
{
    // The request's m_PopupId, by which the tests tell a queued screen or dialog from a message.
    int32_t kind;
    std::string text;
    CMessageData* data;   // borrowed from the queue
};

// Gives each test its own service state, server, popup manager and client. The logged-in user is
// bo, player 6, so the games listed in GAMES_ACCOUNTS were created by somebody else, and only game
// 7 already has a seat for him.
class MultiplayerClientGamesTest : public ::testing::Test
{
protected:
    // The order matters: accounts and key are in place before the server accepts anyone, the
    // address is known only once the server runs, and the login comes before SetUpLocalUser. The
    // results test later finds the local player under bo's id 6.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_State.LoadAccounts(GAMES_ACCOUNTS, &error)) << error;
        m_State.SetKey(GAMES_SERVICE_KEY);
        m_State.SetGameServer("127.0.0.1", 4100);
        // Port 0 leaves the choice of a free port to the system, so the real one has to be asked
        // for with GetPort.
        ASSERT_TRUE(m_Server.Start(0));
        const std::string address = "127.0.0.1:" + std::to_string(m_Server.GetPort());
        SQLNInitializeData data;
        // Only a pointer is stored here, so the address string must live at least until the
        // initialization call has returned.
        data.serviceAddress = address.c_str();
        ASSERT_NE(QLNInitializeClientExA("QLN_ORVANE", GAMES_SERVICE_KEY, &data), 0);
        ASSERT_NE(QLNClientLoginA("bo", "bo-pass"), 0);

        m_Root.SetSize(1024, 768);
        // Installed before the client is created, because the popups that the tests inspect are
        // read from this manager's queue.
        SetOrvanePopupManager(&m_Popups);
        CGameContext& context = GetShellGameContext();
        context.BeginGame();
        context.SetGamePassword(nullptr);
        // The name under which CreateGame registers a game; the unknown-map test looks for it in
        // the list to show that nothing was created.
        context.SetGameName("Bo's game");
        context.SetMultiplayerGameNumber(0);

        m_Client = std::make_unique<CMultiplayerClient>();
        m_Client->SetUpLocalUser();
    }

    // Undoes SetUp from the user's side down: the client goes while the connection, the server and
    // the popup manager still exist, then the connection closes, then the server stops. The global
    // popup pointer is cleared before m_Popups is destroyed, and the map manager goes last so that
    // a registered map does not reach the next test.
    void TearDown() override
    {
        m_Client.reset();
        QLNUninitializeClient();
        m_Server.Stop();
        SetOrvanePopupManager(nullptr);
        CGameContext& context = GetShellGameContext();
        context.SetMultiplayerHost(false);
        context.SetMultiplayerGameNumber(0);
        context.SetGamePassword(nullptr);
        context.EndGame(0);
        DestroyMapManager();
    }

    // Returns the queue in its own order, so the tests can compare by position. Kind and text are
    // copied, but the data pointers are good only until the request leaves the queue. A request
    // without message data gives an empty text.
    std::vector<SQueuedPopup> QueuedPopups() const
    {
        std::vector<SQueuedPopup> popups;
        for (size_t index = 0; index < m_Popups.GetQueueLength(); ++index) {
            const CPopupRequest& request = m_Popups.GetRequestAt(index);
            CMessageData* data = request.GetMessageData();
            popups.push_back({request.m_PopupId, data != nullptr ? data->GetMessageText() : std::string(), data});
        }
        return popups;
    }

    void ClearPopups()
    {
        // Takes the front request until the call reports that there was none left to remove.
        while (m_Popups.RemoveRequestAt(0)) {
        }
    }

    // Builds a list entry by hand instead of fetching it, so a test chooses what the entry says
    // about the game. The password text is null even when the flag is 1, so a typed password has
    // to come from the shell context.
    static SmartPtr<CAvailableGameMsgData> Entry(uint32_t gameId, int32_t passwordFlag, bool saved)
    {
        SmartPtr<CAvailableGameMsgData> entry(new CAvailableGameMsgData());
        entry->SetGameID(gameId);
        entry->SetPassword(passwordFlag, nullptr);
        entry->SetSavedGame(saved);
        entry->SetHostAddress("127.0.0.1", 4100);
        return entry;
    }

    // A world map the manager can pick for two players.
    static void RegisterVale()
    {
        MapManager* maps = CreateMapManager();
        ASSERT_NE(maps, nullptr);
        int existed = 0;
        CMultiplayerMapData* map = maps->FindOrAddMap("Vale", &existed);
        ASSERT_NE(map, nullptr);
        map->SetTactical(false);
        map->SetField("SupportedPlayers", "2");
        map->SetField("MapID", "3");
        // Gives back the reference received from FindOrAddMap; the map stays registered with the
        // manager, which is how CreateGame can still find it.
        map->Release();
    }

    // The text of the first element of that name in the game's XML on the
    // service, under "GameInfo" or the player's "Player"; empty when absent.
    std::string GameValue(uint32_t gameId, const char* name) const
    {
        // A missing node in pugixml yields an empty node and not an error, so the chain is valid
        // for an unknown game or an absent element and ends in an empty text.
        pugi::xml_document document;
        document.load_string(m_State.GetGameXml(gameId).c_str());
        return document.child("Game").child("GameInfo").child(name).text().as_string();
    }
    // Finds the player by the PlayerID element, not by position. A missing player and a missing
    // element both give an empty text, so a comparison with a non-empty value also proves that the
    // player is there.
    std::string PlayerValue(uint32_t gameId, uint32_t playerId, const char* name) const
    {
        pugi::xml_document document;
        document.load_string(m_State.GetGameXml(gameId).c_str());
        for (const pugi::xml_node& player : document.child("Game").child("Players").children("Player")) {
            if (player.child("PlayerID").text().as_uint() == playerId) {
                return player.child(name).text().as_string();
            }
        }
        return std::string();
    }

    CServiceState m_State;
    // Holds on to m_State, as m_Popups below holds on to m_Root. Members are built in this order
    // and destroyed in reverse, so each must stay declared after the one it uses.
    COnlineServiceServer m_Server{m_State};
    MWin m_Root;
    COrvanePopupManager m_Popups{&m_Root};
    std::unique_ptr<CMultiplayerClient> m_Client;
};

} // namespace

TEST_F(MultiplayerClientGamesTest, FreeTeamNumberIsTheLowestAllyNotTaken)
{
    struct SCase
    {
        uint32_t gameId;
        int32_t team;
    };
    // The joining player's own ally 0 takes no number.
    const SCase cases[] = {{21, 3}, {22, 2}, {23, 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.gameId);
        // The temporary smart pointer lives until the end of this whole expression, so the entry
        // behind the raw pointer exists for the full length of the call.
        ASSERT_EQ(m_Client->JoinGame(Entry(c.gameId, 0, false).Get()), 1);
        // Game 21 has 1 and 2 taken, which leaves 3. Game 22 has 1 and 3 taken, and the gap at 2
        // is filled before 4 is tried. Game 23 has only 2 taken, so the answer is 1.
        EXPECT_EQ(m_Client->FindFreeTeamNumber(), c.team);
        // The game is left and its number cleared in each pass, so the next pass reads the seats
        // of its own game. After the last pass this also leaves the client without a game for the
        // check below.
        m_Client->QuitGame(1);
        GetShellGameContext().SetMultiplayerGameNumber(0);
    }
    // No game: no list to read.
    EXPECT_EQ(m_Client->FindFreeTeamNumber(), 0);
}

TEST_F(MultiplayerClientGamesTest, TheTypedPasswordIsCheckedByTheService)
{
    struct SCase
    {
        const char* typed;
        int joined;
    };
    // A wrong or missing password asks for it again (the password dialog,
    // popup 16, with the entry); the right one joins.
    const SCase cases[] = {{nullptr, 0}, {"wrong", 0}, {"rivers", 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.typed != nullptr ? c.typed : "(none)");
        ClearPopups();
        // JoinGame receives no password argument; the typed text reaches it through the shared
        // context. Setting it in each pass also replaces what the pass before left there.
        GetShellGameContext().SetGamePassword(c.typed);
        // Held in a variable because its address is needed after the join: the password popup must
        // carry this same entry, not a copy, so that the join can be tried again with it.
        SmartPtr<CAvailableGameMsgData> entry = Entry(8, 1, false);
        EXPECT_EQ(m_Client->JoinGame(entry.Get()), c.joined);
        const std::vector<SQueuedPopup> popups = QueuedPopups();
        if (c.joined == 0) {
            ASSERT_EQ(popups.size(), 1u);
            EXPECT_EQ(popups[0].kind, 16);
            EXPECT_EQ(popups[0].data, entry.Get());
        } else {
            EXPECT_TRUE(popups.empty());
            EXPECT_EQ(GetShellGameContext().GetMultiplayerGameNumber(), 8);
        }
    }
}

TEST_F(MultiplayerClientGamesTest, AFailedJoinReturnsToTheGameListWithTheServiceMessage)
{
    // Game 9 has both of its two seats taken by others, and the flag 0 keeps the password dialog
    // out of the way, so the refusal comes from the full game.
    EXPECT_EQ(m_Client->JoinGame(Entry(9, 0, false).Get()), 0);
    const std::vector<SQueuedPopup> popups = QueuedPopups();
    ASSERT_EQ(popups.size(), 2u);
    // The order in the queue is part of the check: first the game list to return to, then the
    // message that explains the failure.
    EXPECT_EQ(popups[0].kind, 14);
    EXPECT_EQ(popups[1].kind, 63) << "the join prompt is a name box: it takes a password";
    EXPECT_FALSE(popups[1].text.empty());
}

TEST_F(MultiplayerClientGamesTest, OnlyThePlayerTheServiceNamesIsTakenAsHost)
{
    // Game 21 is Ann's (5); Cy (9) plays in it too.
    ASSERT_EQ(m_Client->JoinGame(Entry(21, 0, false).Get()), 1);
    // Hands a written stream to the client as if it had arrived from the network. The packet
    // borrows the vector's memory for the length of the call.
    auto handle = [this](const CBitStream& stream) {
        std::vector<uint8_t> bytes(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
        Packet packet;
        packet.length = uint32_t(bytes.size());
        // Counted from whole bytes, so padding bits in the last byte are included: 3 bytes give 24
        // bits.
        packet.bitSize = packet.length * 8;
        packet.data = bytes.data();
        m_Client->HandlePacket(&packet);
        // The memory belongs to the vector, so the packet lets go of the pointer before it is
        // destroyed.
        packet.data = nullptr;
    };
    // Sends a player record that calls itself host, under that player's own id, and reports
    // whether the client believed it.
    auto claimHost = [this, &handle](uint32_t serviceId) {
        CPlayerMPData record;
        record.SetServicePlayerID(serviceId);
        record.SetPlayerName("player" + std::to_string(serviceId));
        record.SetHost(true);
        CBitStream stream;
        COrvanePlayerDataHeader header(&record);
        header.SetReserved(serviceId);   // the game server's stamp
        header.Write(stream, MP_MSG_PLAYER_DATA, true, -1);
        handle(stream);
        const CPlayerMPData* seen = m_Client->FindRemoteRecord(serviceId);
        // A claim counts as rejected both when no record was kept and when one was kept without
        // the host mark.
        return seen != nullptr && seen->IsHost();
    };
    // Before any record says who hosts, a message only the host sends is
    // taken from the player the service names (the host's first answer to a
    // newcomer comes before its record), and from nobody else.
    auto hostOnlyMessage = [&handle](uint32_t serviceId) {
        CBitStream stream;
        COrvaneGameMsgHeader header;
        header.SetReserved(serviceId);
        header.Write(stream, MP_MSG_EXTENDED, true, ORVANE_MP_MSG_CHOOSE_NEW_FACTION);
        handle(stream);
    };
    {
        // This log lives only inside the block, so its counts cover the two early messages and the
        // log created afterwards starts at zero for the claims.
        CTestLog early;
        // The service names Ann, player 5, as the creator of game 21. Her message passes without
        // an error and the same message from 9 logs one.
        hostOnlyMessage(5);
        EXPECT_EQ(early.Count("who is not the host"), 0u);
        hostOnlyMessage(9);
        EXPECT_EQ(early.Count("who is not the host"), 1u);
    }
    CTestLog log;
    EXPECT_FALSE(claimHost(9)) << "a guest's word on itself is not the service's";
    // Counted before 5 makes her claim, so the single error belongs to the rejected claim of 9.
    EXPECT_EQ(log.Count("ERROR: "), 1u);
    EXPECT_TRUE(claimHost(5));
}

TEST_F(MultiplayerClientGamesTest, TheListCarriesThePasswordFlagButNoPassword)
{
    // The call fills the vector with entries that the caller has to release, which the loop does
    // for each one once it has been checked.
    std::vector<CAvailableGameMsgData*> list;
    const int32_t listed = m_Client->RefreshGameList(list);
    ASSERT_EQ(listed, int32_t(list.size()));
    ASSERT_FALSE(list.empty());
    bool sawLocked = false;
    bool sawResumed = false;
    for (CAvailableGameMsgData* entry : list) {
        EXPECT_TRUE(entry->GetPassword().empty());
        if (entry->GetGameID() == 8) {
            sawLocked = true;
            EXPECT_EQ(entry->GetPasswordFlag(), 1);
            // A password does not make a game impossible to join; it is asked for during the join
            // itself. The full game 9 below is the one that is turned down here.
            EXPECT_EQ(m_Client->CanJoinGame(entry), 1);
        }
        if (entry->GetGameID() == 7) {
            sawResumed = true;
            // The entry is recognized as a saved game from what the service sends; in the accounts
            // only game 7 has "state": 2.
            EXPECT_TRUE(entry->IsSavedGame());
        }
        if (entry->GetGameID() == 9) {
            EXPECT_EQ(m_Client->CanJoinGame(entry), 0);
        }
        entry->Release();
    }
    // The checks in the loop run only for games that are listed, so without these two flags a
    // missing game would pass unnoticed.
    EXPECT_TRUE(sawLocked);
    EXPECT_TRUE(sawResumed);
}

TEST_F(MultiplayerClientGamesTest, ACreateTheServiceRefusesShowsItsMessage)
{
    RegisterVale();
    // The service refuses a game without a name.
    GetShellGameContext().SetGameName("");
    // The map is registered and known, so the empty name is what makes this fail, and the refusal
    // comes from the service rather than from the client's own map check.
    EXPECT_EQ(m_Client->CreateGame(), 0);
    const std::vector<SQueuedPopup> popups = QueuedPopups();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0].kind, 14);
    EXPECT_EQ(popups[1].kind, 61);
    // The title is compared through the same text lookup, so the test does not depend on the
    // wording of a particular language.
    EXPECT_EQ(popups[1].data->GetTitle(), GetGameTextOrKey("MultiplayerClient", "Error"));
    EXPECT_EQ(popups[1].text, "Game name missing.");
    // A refused create must not leave a game number behind, since 0 stands for no game.
    EXPECT_EQ(GetShellGameContext().GetMultiplayerGameNumber(), 0);
}

TEST_F(MultiplayerClientGamesTest, AnUnknownMapCreatesNothing)
{
    RegisterVale();
    GetShellGameContext().SetMapFile("Nowhere", 1);
    EXPECT_EQ(m_Client->CreateGame(), 0);
    const std::vector<SQueuedPopup> popups = QueuedPopups();
    // A refusal by the service queues two popups, the game list and its message. Here there is
    // only the return to the list, as the service had nothing to refuse.
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].kind, 14);
    std::vector<CAvailableGameMsgData*> list;
    m_Client->RefreshGameList(list);
    for (CAvailableGameMsgData* entry : list) {
        EXPECT_NE(entry->GetGameName(), "Bo's game");
        entry->Release();
    }
}

TEST_F(MultiplayerClientGamesTest, MaxPlayersStaysBetweenThePlayersPresentAndTheLimit)
{
    RegisterVale();
    COrvaneDefs* defs = CreateGlobalDefs();
    ASSERT_NE(defs, nullptr);
    // Lowered to 2 so that the upper limit is reached in a single step up from the creator alone.
    // The value is set before the game is created.
    defs->MaxPlayersInMultiplayerGame = 2;
    ASSERT_EQ(m_Client->CreateGame(), 1);
    const uint32_t gameId = uint32_t(GetShellGameContext().GetMultiplayerGameNumber());
    ASSERT_NE(gameId, 0u);
    EXPECT_EQ(GameValue(gameId, "MapName"), "Vale");
    // A new game starts with room for the one player present, even though the map supports two.
    EXPECT_EQ(GameValue(gameId, "MaxPlayers"), "1");

    struct SStep
    {
        int up;
        const char* expected;
    };
    // Down below the one player present changes nothing; up stops at the
    // game constants' maximum.
    const SStep steps[] = {{0, "1"}, {1, "2"}, {1, "2"}};
    for (const SStep& step : steps) {
        m_Client->ChangeMaxPlayers(step.up);
        // The service's copy and the client's own value are both compared, so a change that
        // reached only one side would show.
        EXPECT_EQ(GameValue(gameId, "MaxPlayers"), step.expected);
        EXPECT_EQ(std::to_string(m_Client->GetMaxPlayers()), step.expected);
    }
    // Two separate holds end here: the reference this test received and the global one. Without
    // the second, the limit of 2 could carry over into later tests.
    defs->Release();
    ReleaseGlobalDefs();
}

TEST_F(MultiplayerClientGamesTest, ResultsGoToTheServiceByOutcome)
{
    RegisterVale();
    ASSERT_EQ(m_Client->CreateGame(), 1);
    const uint32_t gameId = uint32_t(GetShellGameContext().GetMultiplayerGameNumber());
    // Binds bo's service id 6 to index 0. The CPlayer objects below carry only that index, and
    // their results have to end up under PlayerID 6.
    ASSERT_EQ(m_Client->SetPlayerIndex(6, 0), 1);

    struct SCase
    {
        int32_t outcome;
        const char* status;
        const char* gameVictory;
    };
    // Only a won game (outcome 1) writes the game's own property.
    const SCase cases[] = {{2, "0", ""}, {0, "1", ""}, {1, "3", "1"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.outcome);
        CPlayer player;
        player.SetPlayerIndex(0);
        player.SetVictoryType(c.outcome);
        // The score differs in each pass (122, 120, 121), so a value left over from the pass
        // before cannot satisfy the check.
        player.SetScore(120 + c.outcome);
        EXPECT_EQ(m_Client->UpdateGameResultProperties(&player), 1);
        EXPECT_EQ(PlayerValue(gameId, 6, "VictoryStatusID"), c.status);
        EXPECT_EQ(PlayerValue(gameId, 6, "VictoryCondition"), std::to_string(c.outcome));
        EXPECT_EQ(PlayerValue(gameId, 6, "Score"), std::to_string(120 + c.outcome));
        // The won case comes last in the table because the game's property stays once it is
        // written; the two cases before it need to find it absent.
        EXPECT_EQ(GameValue(gameId, "VictoryCondition"), c.gameVictory);
    }
}


TEST_F(MultiplayerClientGamesTest, JoiningAResumedGameTakesTheSeatKeptOnTheService)
{
    // The seat kept on the service holds only numbers: faction 12 and champion 41. The faction
    // with EntityID 12 and the unit with ChampionID 41 must therefore be registered before the
    // join, or there would be no names to find for them.
    CTestPlayerDefinitions definitions;
    CFactionConfig* faction = definitions.AddFaction("Faction_Vesh", {"Vesh", CFactionConfig::KIND_STANDARD, "", ""});
    ASSERT_NE(faction, nullptr);
    faction->SetField("FactionAllegiance", "Empire");
    faction->SetField("EntityID", "12");
    auto* sovereign = new CUnitType();
    sovereign->SetInternalName("Sovereign_Vesh", 1);
    sovereign->SetField("ChampionID", "41");
    ASSERT_EQ(RegisterUnitType(sovereign), 1);

    ASSERT_EQ(m_Client->JoinGame(Entry(7, 0, true).Get()), 1);
    EXPECT_EQ(m_Client->IsLoadingSavedGame(), 1);
    CFindLocalRecordFirst local;
    m_Client->ForEachPlayer(&local);
    ASSERT_NE(local.record, nullptr);
    EXPECT_EQ(local.record->GetFactionName(), "Faction_Vesh");
    EXPECT_EQ(local.record->GetSovereignName(), "Sovereign_Vesh");
    // The ally number is taken from the seat as well; a player who joins an ordinary game starts
    // with 0.
    EXPECT_EQ(local.record->GetAllyID(), 2);
    int32_t team = 0;
    int32_t entity = 0;
    int32_t champion = 0;
    m_Client->GetLocalMatchIdentity(team, entity, champion);
    // The team follows from the faction's allegiance, Empire, and agrees with the teamId 2 stored
    // for the seat.
    EXPECT_EQ(team, 2);
    EXPECT_EQ(entity, 12);
    EXPECT_EQ(champion, 41);

    // Destroying the client here makes the reset in TearDown a harmless repeat on an empty
    // pointer. The unit type is taken out of the registry only afterwards, and the definitions go
    // last, when the test's scope ends.
    m_Client.reset();   // the record lets go of the faction's player first
    RemoveUnitType(sovereign);
}
