#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/online/LoopbackLineService.h"

#include <json/reader.h>
#include <json/writer.h>

#include "platform/online/OnlineLog.h"
#include "platform/online/OnlineService.h"
#include "tools/onlineservice/ServiceServer.h"
#include "tools/onlineservice/ServiceState.h"

// The library against the local service in process: the library is the
// process's one client (user ann); a second user (bo) speaks the line
// protocol directly through a bare socket.

namespace
{
const char* const TEST_KEY = "test-key-7f3a";

const char* const ACCOUNTS = R"({
  "users": [
    { "user": "ann", "password": "ann-pass", "playerId": 5, "nick": "Ann", "league": 2 },
    { "user": "bo", "password": "bo-pass", "playerId": 6, "nick": "Bo", "rank": 3 }
  ],
  "games": [
    { "gameId": 1, "name": "Locked Rivers", "password": "rivers", "mapName": "custom-Skirmish-Two Rivers",
      "maxPlayers": 2, "creatorId": 6 }
  ],
  "achievements": [ { "playerId": 5, "list": [ { "id": 11, "name": "FirstCity" }, { "id": 12, "name": "FirstWin" } ] } ],
  "downloads": [ { "source": "banner.png", "bytes": "iVBORw==" } ],
  "matchmaking": [
    { "code": 57, "message": "<ResponseMessage>Waiting</ResponseMessage><NumberOfOpenServers>1</NumberOfOpenServers>" },
    { "code": 0, "message": "<ResponseMessage>Found</ResponseMessage><NumberOfOpenServers>1</NumberOfOpenServers>" }
  ]
})";

std::string ToJsonLine(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value) + "\n";
}

// The second user: one line-JSON connection, replies matched by id, events
// kept in arrival order.
class CRawClient
{
public:
    explicit CRawClient(uint16_t port)
    {
        m_Socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        connect(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    }
    ~CRawClient() { close(m_Socket); }

    void SendRaw(const std::string& bytes) { send(m_Socket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    Json::Value Call(const char* call, Json::Value request = Json::Value(Json::objectValue))
    {
        request["call"] = call;
        request["id"] = ++m_NextId;
        SendRaw(ToJsonLine(request));
        for (;;) {
            Json::Value line;
            if (!ReadLine(&line)) {
                return Json::Value();
            }
            if (line.isMember("id")) {
                return line;
            }
            events.push_back(line);
        }
    }

    // False once the service hangs up or sends nothing for waitMs.
    bool ReadLine(Json::Value* line, int waitMs = 3000)
    {
        for (;;) {
            const size_t end = m_Pending.find('\n');
            if (end != std::string::npos) {
                Json::CharReaderBuilder builder;
                std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
                std::string errors;
                reader->parse(m_Pending.data(), m_Pending.data() + end, line, &errors);
                m_Pending.erase(0, end + 1);
                return true;
            }
            pollfd waiting{m_Socket, POLLIN, 0};
            char buffer[4096];
            if (poll(&waiting, 1, waitMs) <= 0) {
                return false;
            }
            const ssize_t count = recv(m_Socket, buffer, sizeof(buffer), 0);
            if (count <= 0) {
                return false;
            }
            m_Pending.append(buffer, size_t(count));
        }
    }

    void LogIn(const char* user, const char* password)
    {
        Json::Value hello;
        hello["key"] = TEST_KEY;
        ASSERT_EQ(Call("Hello", hello)["ok"].asInt(), 1);
        Json::Value login;
        login["user"] = user;
        login["password"] = password;
        ASSERT_EQ(Call("Login", login)["ok"].asInt(), 1);
    }

    std::vector<Json::Value> events;

private:
    int m_Socket = -1;
    uint32_t m_NextId = 0;
    std::string m_Pending;
};

// A service that answers each request with the next scripted lines ("ID"
// replaced by the request's id), whatever the request: for replies and
// events the real service never sends.
class CScriptedService
{
public:
    explicit CScriptedService(std::vector<std::string> script)
        : m_Script(std::move(script)),
          m_Service([this](const std::string& line) { return Answer(line); }, true)
    {
    }
    std::string Address() const { return m_Service.Address(); }

private:
    std::string Answer(const std::string& line)
    {
        const std::string id = CLoopbackLineService::RequestId(line);
        std::string lines = m_Next < m_Script.size() ? m_Script[m_Next++] : "{\"id\":ID,\"ok\":0}";
        for (size_t at = lines.find("ID"); at != std::string::npos; at = lines.find("ID", at)) {
            lines.replace(at, 2, id);
        }
        return lines + "\n";
    }

    std::vector<std::string> m_Script;
    size_t m_Next = 0;
    CLoopbackLineService m_Service;   // last: its thread calls Answer
};

class OnlineServiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_State.LoadAccounts(ACCOUNTS, &error)) << error;
        m_State.SetKey(TEST_KEY);
        m_State.SetGameServer("127.0.0.1", 4100);
        ASSERT_TRUE(m_Server.Start(0));
        m_Address = "127.0.0.1:" + std::to_string(m_Server.GetPort());
    }

    void TearDown() override
    {
        QLNUninitializeClient();
        QLNSetOnLoginCallback(nullptr);
        QLNSetOnGameDataUpdatedCallback(nullptr);
        QLNSetOnMatchmakingResponseCallback(nullptr);
        m_Server.Stop();
    }

    int32_t Initialize(const char* key)
    {
        SQLNInitializeData data;
        data.serviceAddress = m_Address.c_str();
        return QLNInitializeClientExA("QLN_ORVANE", key, &data);
    }

    void LogInAnn()
    {
        ASSERT_EQ(Initialize(TEST_KEY), 1);
        ASSERT_EQ(QLNClientLoginA("ann", "ann-pass"), 1);
    }

    uint32_t ResponseCode(uint32_t kind)
    {
        SQLNResponseData* response = nullptr;
        if (QLNGetLastResponseDataExA(kind, &response) == 0) {
            return 9999;
        }
        const uint32_t code = response->code;
        QLNFreeResponseDataExA(response);
        return code;
    }

    // Creates ann's game (password "pw") and lets bo join it.
    void HostAnnsGame(CRawClient& bo)
    {
        SQLNGameData game;
        game.gameName = "Ann's Vale";
        game.password = "pw";
        game.mapName = "seed-small-Vale";
        game.maxPlayers = 3;
        ASSERT_EQ(QLNCreateGameExA(&game), 1);
        SQLNGameData* created = nullptr;
        ASSERT_EQ(QLNGetGameDataExA(&created), 1);
        m_GameId = created->gameId;
        QLNFreeGameDataExA(created);
        bo.LogIn("bo", "bo-pass");
        Json::Value join;
        join["gameId"] = m_GameId;
        join["password"] = "pw";
        join["teamId"] = 2;
        join["entityId"] = 12;
        ASSERT_EQ(bo.Call("JoinGame", join)["ok"].asInt(), 1);
    }

    CServiceState m_State;
    COnlineServiceServer m_Server{m_State};
    std::string m_Address;
    uint32_t m_GameId = 0;
};

std::atomic<int> g_LoginResult{-1};
std::atomic<uint32_t> g_QueuePlayers{0};
std::atomic<int> g_MatchReadyHost{-1};

// Waits up to 3 s for a flag set by a callback on the library's event thread.
template <typename TCondition>
bool WaitFor(TCondition condition)
{
    for (int tries = 0; tries < 300 && !condition(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}
} // namespace

TEST_F(OnlineServiceTest, WithoutAddressOrKeyTheLibraryStaysOfflineAndConnectsNowhere)
{
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    listen(listener, 1);
    const std::string watched = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    SQLNInitializeData data;
    data.serviceAddress = "";
    EXPECT_EQ(QLNInitializeClientExA("QLN_ORVANE", TEST_KEY, &data), 0);
    data.serviceAddress = watched.c_str();
    EXPECT_EQ(QLNInitializeClientExA("QLN_ORVANE", "", &data), 0);
    EXPECT_EQ(QLNInitializeClientExA("QLN_ORVANE", nullptr, &data), 0);
    // Keys and passwords go in clear text: another machine is never reached.
    data.serviceAddress = "192.0.2.7:4000";
    testing::internal::CaptureStderr();
    EXPECT_EQ(QLNInitializeClientExA("QLN_ORVANE", TEST_KEY, &data), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "ERROR: online service address 192.0.2.7:4000 is not on this machine"),
              std::string::npos);
    EXPECT_EQ(QLNClientLoginA("ann", "ann-pass"), 0);
    EXPECT_EQ(QLNIsLoggedIn(), 0);
    EXPECT_EQ(QLNShowOverlayLoginDialog(), 0);
    EXPECT_LT(accept(listener, nullptr, nullptr), 0);   // nobody knocked
    close(listener);
}

TEST_F(OnlineServiceTest, AnotherKeyIsRefusedAtInitialisationAndNeverLogged)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(Initialize("k2-not-for-logs"), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("ERROR: "), std::string::npos);
    EXPECT_EQ(log.find("k2-not-for-logs"), std::string::npos);
    EXPECT_EQ(QLNClientLoginA("ann", "ann-pass"), 0);

    // The service refuses every call before a hello with its key.
    CRawClient stranger(m_Server.GetPort());
    EXPECT_EQ(stranger.Call("ListGames")["ok"].asInt(), 0);
    Json::Value line;
    EXPECT_FALSE(stranger.ReadLine(&line));   // and hangs up
}

TEST_F(OnlineServiceTest, LogInSetsTheUserAndReportsTheResponse)
{
    g_LoginResult = -1;
    QLNSetOnLoginCallback([](int32_t result) { g_LoginResult = result; });
    ASSERT_EQ(Initialize(TEST_KEY), 1);

    EXPECT_EQ(QLNClientLoginA("ann", "wrong"), 0);
    EXPECT_EQ(g_LoginResult, 0);
    EXPECT_EQ(ResponseCode(QLN_RESPONSE_LOGIN), 7u);
    EXPECT_EQ(QLNGetUserNickA(), nullptr);

    EXPECT_EQ(QLNClientLoginA("ann", "ann-pass"), 1);
    EXPECT_EQ(g_LoginResult, 1);
    EXPECT_EQ(QLNIsLoggedIn(), 1);
    EXPECT_EQ(QLNGetUserPlayerID(), 5u);
    char* nick = QLNGetUserNickA();
    ASSERT_NE(nick, nullptr);
    EXPECT_STREQ(nick, "Ann");
    QLNFreeStringA(nick);
    SQLNPlayerData* self = QLNGetUserPlayerDataExA();
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->playerId, 5u);
    EXPECT_EQ(self->league, 2u);
    QLNFreePlayerDataExA(self);

    EXPECT_EQ(QLNUninitializeClient(), 1);
    EXPECT_EQ(QLNIsLoggedIn(), 0);
    EXPECT_EQ(QLNGetUserPlayerID(), 0u);
}

TEST_F(OnlineServiceTest, JoiningChecksTheTypedPasswordAndListsNeverCarryIt)
{
    LogInAnn();
    SQLNGameData* list = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(QLNGetAvailableGamesListFilteredExA(&list, &count, 1), 1);
    ASSERT_EQ(count, 1u);
    EXPECT_STREQ(list[0].gameName, "Locked Rivers");
    EXPECT_EQ(list[0].hasPassword, 1u);
    EXPECT_EQ(list[0].password, nullptr);
    EXPECT_STREQ(list[0].serverHost, "127.0.0.1");
    EXPECT_EQ(list[0].serverPort, 4100u);
    QLNFreeGameDataListExA(list, count, 0);
    // Not even the raw line names it.
    CRawClient bo(m_Server.GetPort());
    bo.LogIn("bo", "bo-pass");
    EXPECT_EQ(ToJsonLine(bo.Call("ListGames")).find("rivers\""), std::string::npos);

    struct SCase
    {
        const char* password;
        int32_t result;
        uint32_t code;
    };
    for (const SCase& entry : {SCase{"wrong", 0, 38}, SCase{nullptr, 0, 38}, SCase{"rivers", 1, 0}}) {
        SQLNJoinGameData join;
        join.gameId = 1;
        join.password = entry.password;
        EXPECT_EQ(QLNJoinGameExA(&join), entry.result);
        EXPECT_EQ(ResponseCode(QLN_RESPONSE_JOIN_GAME), entry.code);
    }
    SQLNGameData* game = nullptr;
    ASSERT_EQ(QLNGetGameDataExA(&game), 1);
    EXPECT_EQ(game->gameId, 1u);
    EXPECT_EQ(game->currentPlayers, 2u);
    EXPECT_EQ(game->password, nullptr);
    QLNFreeGameDataExA(game);

    // An unknown game is 39.
    SQLNJoinGameData missing;
    missing.gameId = 77;
    EXPECT_EQ(QLNJoinGameExA(&missing), 0);
    EXPECT_EQ(ResponseCode(QLN_RESPONSE_JOIN_GAME), 39u);
}

TEST_F(OnlineServiceTest, CreateFailsWithTheServiceMessageAndSucceedsWithAName)
{
    LogInAnn();
    SQLNGameData game;
    game.gameName = "";
    EXPECT_EQ(QLNCreateGameExA(&game), 0);
    SQLNResponseData* response = nullptr;
    ASSERT_EQ(QLNGetLastResponseDataExA(QLN_RESPONSE_CREATE_GAME, &response), 1);
    EXPECT_EQ(response->code, 1u);
    EXPECT_STREQ(response->message, "Game name missing.");
    QLNFreeResponseDataExA(response);
    game.gameName = "Locked Rivers";   // taken
    EXPECT_EQ(QLNCreateGameExA(&game), 0);

    game.gameName = "Fresh";
    ASSERT_EQ(QLNCreateGameExA(&game), 1);   // a maximum of 1, as created: others may still join
    EXPECT_EQ(ResponseCode(QLN_RESPONSE_CREATE_GAME), 0u);
    EXPECT_EQ(QLNIsHostPlayer(), 1);
    EXPECT_EQ(QLNUpdateGameExA(0, 0, 0), 1);
    EXPECT_EQ(QLNGetUpdateFrequencyInSeconds(), 10u);
    SQLNGameData* current = nullptr;
    ASSERT_EQ(QLNGetGameDataExA(&current), 1);
    EXPECT_STREQ(current->gameName, "Fresh");
    EXPECT_EQ(current->creatorId, 5u);
    EXPECT_EQ(current->serverPort, 4100u);
    Json::Value join;
    join["gameId"] = current->gameId;
    QLNFreeGameDataExA(current);
    CRawClient bo(m_Server.GetPort());
    bo.LogIn("bo", "bo-pass");
    EXPECT_EQ(bo.Call("JoinGame", join)["ok"].asInt(), 1);
}

TEST_F(OnlineServiceTest, PropertiesAndPlayersComeBackInTheGameXml)
{
    LogInAnn();
    CRawClient bo(m_Server.GetPort());
    HostAnnsGame(bo);

    EXPECT_EQ(QLNUpdateGameDataStringPropertyA("MapName", "custom-Skirmish-Two Rivers"), 1);
    EXPECT_EQ(QLNUpdateGameDataIntPropertyA("VictoryCondition", 1), 1);
    EXPECT_EQ(QLNUpdateGameDataIntPropertyA("MaxPlayers", 1), 1);   // below the two present: kept at 3
    EXPECT_EQ(QLNUpdatePlayerDataIntPropertyA(0, "AllyID", 1), 1);
    EXPECT_EQ(QLNUpdatePlayerDataIntPropertyA(6, "Score", 40), 1);   // the host writes anyone's
    EXPECT_EQ(QLNUpdateGameDataIntPropertyA("bad name", 1), 0);
    Json::Value foreign;
    foreign["playerId"] = 5;
    foreign["name"] = "AllyID";
    foreign["int"] = 9;
    EXPECT_EQ(bo.Call("SetPlayerProperty", foreign)["code"].asUInt(), 41u);   // a guest only its own

    char* xml = QLNGetGameDataAsXMLA(m_GameId);
    ASSERT_NE(xml, nullptr);
    const std::string text = xml;
    QLNFreeStringA(xml);
    for (const char* part :
         {"<GameInfo><GameID>", "<MapName>custom-Skirmish-Two Rivers</MapName>", "<MaxPlayers>3</MaxPlayers>",
          "<VictoryCondition>1</VictoryCondition>", "<PlayerID>5</PlayerID><PlayerName>Ann</PlayerName>",
          "<AllyID>1</AllyID>", "<PlayerID>6</PlayerID><PlayerName>Bo</PlayerName><TeamID>2</TeamID>",
          "<EntityID>12</EntityID>", "<Score>40</Score>", "<AIPlayer>0</AIPlayer>"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    }
    EXPECT_EQ(text.find("pw"), std::string::npos);

    // A guest's copy of the host's XML changes nothing; the host's does.
    Json::Value update;
    update["xml"] = "<Game><GameInfo><MapName>Elsewhere</MapName></GameInfo></Game>";
    EXPECT_EQ(bo.Call("UpdateGameFromXml", update)["ok"].asInt(), 1);
    EXPECT_EQ(QLNUpdateGameDataFromXMLA("<Game><GameInfo><MapID>1001</MapID></GameInfo></Game>"), 1);
    EXPECT_EQ(QLNUpdateGameDataFromXMLA("<Game><GameInfo>"), 0);   // not XML
    const std::string after = m_State.GetGameXml(m_GameId);
    EXPECT_EQ(after.find("Elsewhere"), std::string::npos);
    EXPECT_NE(after.find("<MapID>1001</MapID>"), std::string::npos);

    char* player = QLNGetPlayerDataAsXMLA(6);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(std::string(player).rfind("<Player><PlayerID>6</PlayerID>", 0), 0u);
    QLNFreeStringA(player);
}

TEST_F(OnlineServiceTest, ComputerPlayersKicksAndAHostThatLeaves)
{
    LogInAnn();
    auto bo = std::make_unique<CRawClient>(m_Server.GetPort());
    HostAnnsGame(*bo);

    SQLNPlayerData computer;
    computer.name = "Vesk";
    computer.playerId = 900;
    computer.allyId = 2;
    ASSERT_EQ(QLNAddAIPlayerExA(&computer), 1);
    EXPECT_EQ(QLNAddAIPlayerExA(&computer), 1);   // the same one again replaces it
    SQLNPlayerData* players = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(QLNGetPlayerDataListExA(&players, &count), 1);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(players[2].reserved, -1);
    EXPECT_EQ(players[2].allyId, 2u);
    EXPECT_EQ(players[1].teamId, 2u);
    QLNFreePlayerDataListExA(players, count);
    computer.name = "Overflow";
    computer.playerId = 901;
    EXPECT_EQ(QLNAddAIPlayerExA(&computer), 0);   // three of three seats taken
    Json::Value aiName;
    aiName["name"] = "Vesk";
    EXPECT_EQ(bo->Call("RemoveAIPlayer", aiName)["code"].asUInt(), 41u);
    EXPECT_EQ(QLNRemovePlayerDataByID(900, 1), 1);   // by its id, as the host drops it

    Json::Value kickAnn;
    kickAnn["playerId"] = 5;
    EXPECT_EQ(bo->Call("KickPlayer", kickAnn)["ok"].asInt(), 0);
    EXPECT_EQ(QLNKickPlayer(5, 0), 0);   // never the host itself
    EXPECT_EQ(QLNKickPlayer(6, 2), 1);
    EXPECT_EQ(bo->Call("GetGame")["code"].asUInt(), 42u);

    // A guest takes over once the host's connection is gone.
    Json::Value rejoin;
    rejoin["gameId"] = m_GameId;
    rejoin["password"] = "pw";
    ASSERT_EQ(bo->Call("JoinGame", rejoin)["ok"].asInt(), 1);
    EXPECT_EQ(bo->Call("IsHost")["host"].asInt(), 0);
    EXPECT_EQ(bo->Call("ReplaceHost")["code"].asUInt(), 41u);   // not while the host is there
    QLNUninitializeClient();
    // The service's thread of ann's connection sees it close on its own time.
    ASSERT_TRUE(WaitFor(
        [this] { return m_State.GetGameXml(m_GameId).find("<HostID>0</HostID>") != std::string::npos; }));
    EXPECT_EQ(bo->Call("ReplaceHost")["ok"].asInt(), 1);
    EXPECT_EQ(bo->Call("IsHost")["host"].asInt(), 1);
    EXPECT_NE(m_State.GetGameXml(m_GameId).find("<HostID>6</HostID>"), std::string::npos);
    bo.reset();   // the last human gone: the game ends
    EXPECT_TRUE(WaitFor([this] { return m_State.GetGameXml(m_GameId).empty(); }));
}

TEST_F(OnlineServiceTest, MatchmakingAnswers57ThenMatchesAndTellsTheHostInItsCallback)
{
    g_QueuePlayers = 0;
    g_MatchReadyHost = -1;
    QLNSetOnMatchmakingResponseCallback([](uint32_t players) { g_QueuePlayers = players; });
    // The callback calls back into the library, as the client's does.
    QLNSetOnGameDataUpdatedCallback([](uint32_t kind) {
        if (kind == QLN_GAME_DATA_MATCH_READY) {
            g_MatchReadyHost = QLNIsHostPlayer();
        }
    });
    LogInAnn();
    SQLNQuickStartData start;
    start.matchMode = 3;
    start.entityId = 6;
    ASSERT_EQ(QLNQuickStartGameExA(&start), 1);
    ASSERT_TRUE(WaitFor([] { return g_QueuePlayers == 1; }));
    EXPECT_EQ(ResponseCode(QLN_RESPONSE_MATCHMAKING), 57u);

    CRawClient bo(m_Server.GetPort());
    bo.LogIn("bo", "bo-pass");
    Json::Value queue;
    queue["mode"] = 3;
    ASSERT_EQ(bo.Call("QuickStart", queue)["ok"].asInt(), 1);
    ASSERT_TRUE(WaitFor([] { return g_MatchReadyHost != -1; }));
    EXPECT_EQ(g_MatchReadyHost, 1);   // the first queued hosts
    SQLNResponseData* response = nullptr;
    ASSERT_EQ(QLNGetLastResponseDataExA(QLN_RESPONSE_MATCHMAKING, &response), 1);
    EXPECT_EQ(response->code, 0u);
    const std::string message = response->message;
    QLNFreeResponseDataExA(response);
    for (const char* part :
         {"<ResponseMessage>Found</ResponseMessage>", "<PlayerName>Ann</PlayerName>",
          "<PlayerName>Bo</PlayerName>",
          "<GameInfo><Server><Address>127.0.0.1</Address><Port>4100</Port></Server></GameInfo>"}) {
        EXPECT_NE(message.find(part), std::string::npos) << part;
    }
    SQLNPlayerData* self = QLNGetPlayerDataExA(0);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->allyId, 1u);
    EXPECT_EQ(self->factionId, 6u);
    QLNFreePlayerDataExA(self);
    EXPECT_EQ(bo.Call("IsHost")["host"].asInt(), 0);
    EXPECT_EQ(QLNExitQuickStartQueue(), 0);   // matched: no longer queued
}

TEST_F(OnlineServiceTest, LinesOverTheCapAreRefusedOnBothSides)
{
    LogInAnn();
    // Past the cap both sides keep (a saved game's line is a few megabytes).
    const std::string huge(16u * 1024u * 1024u + 1000u, 'x');
    testing::internal::CaptureStderr();
    EXPECT_EQ(QLNUpdateGameDataStringPropertyA("Notes", huge.c_str()), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: "), std::string::npos);
    EXPECT_EQ(QLNIsLoggedIn(), 1);
    SQLNGameData* list = nullptr;
    uint32_t count = 0;
    EXPECT_EQ(QLNGetAvailableGamesListFilteredExA(&list, &count, 0), 1);   // still connected
    QLNFreeGameDataListExA(list, count, 0);

    CRawClient bo(m_Server.GetPort());
    bo.LogIn("bo", "bo-pass");
    testing::internal::CaptureStderr();
    bo.SendRaw(huge);
    Json::Value line;
    // The refusal and the hang-up end the waits: the long limit only keeps a
    // busy machine's slow read of the line from passing for one.
    ASSERT_TRUE(bo.ReadLine(&line, 60000));
    EXPECT_EQ(line["ok"].asInt(), 0);
    EXPECT_EQ(line["code"].asUInt(), 1u);
    EXPECT_NE(line["message"].asString().find("longer than 16777216 bytes"), std::string::npos);
    EXPECT_FALSE(bo.ReadLine(&line, 60000));   // the service hung up
    EXPECT_NE(testing::internal::GetCapturedStderr().find("WARNING: "), std::string::npos);
}

TEST_F(OnlineServiceTest, ALostServiceLogsOutAndLeavesNoStaleResponse)
{
    g_LoginResult = -1;
    QLNSetOnLoginCallback([](int32_t result) { g_LoginResult = result; });
    LogInAnn();
    SQLNJoinGameData join;
    join.gameId = 1;
    join.password = "rivers";
    ASSERT_EQ(QLNJoinGameExA(&join), 1);
    ASSERT_EQ(ResponseCode(QLN_RESPONSE_JOIN_GAME), 0u);
    g_LoginResult = -1;

    m_Server.Stop();
    EXPECT_TRUE(WaitFor([] { return g_LoginResult == 0; }));
    EXPECT_EQ(QLNIsLoggedIn(), 0);
    EXPECT_EQ(QLNGetUpdateFrequencyInSeconds(), 10u);   // never 0: a pusher would spin
    EXPECT_EQ(QLNJoinGameExA(&join), 0);
    SQLNResponseData* response = nullptr;
    ASSERT_EQ(QLNGetLastResponseDataExA(QLN_RESPONSE_JOIN_GAME, &response), 1);
    EXPECT_EQ(response->code, 1u);   // not the earlier join's 0
    EXPECT_STREQ(response->message, "No reply from the online service.");
    QLNFreeResponseDataExA(response);
}

std::atomic<int> g_Warnings{0};
std::atomic<int> g_GameDataCalls{0};
std::atomic<int> g_UserListCalls{0};

TEST_F(OnlineServiceTest, FieldsOfAnotherTypeFromTheServiceAreWarnedAboutAndNeverThrow)
{
    CScriptedService service({
        R"({"id":ID,"ok":1})",                          // Hello
        R"({"id":ID,"ok":"1","code":"7"})",             // Login: ok as a text is no success
        R"({"id":ID,"ok":1,"playerId":"5","nick":7})"   // Login
        "\n{\"id\":999,\"ok\":1}"                       // a reply nobody waits for
        "\n{\"event\":{\"x\":1}}"                       // an event not named by a text
        "\n{\"event\":\"GameDataUpdated\",\"kind\":\"a\"}"
        "\n{\"event\":\"Matchmaking\",\"code\":-1,\"message\":[1],\"players\":\"x\"}"
        "\n{\"event\":\"ChatUsers\",\"channel\":\"#c\",\"users\":[1,{}]}",
        R"({"id":ID,"ok":1,"player":"not an object"})",   // GetPlayer after the log-in
        R"({"id":ID,"ok":1,"game":{"name":5,"serverPort":"x","gameId":-3,"started":[]}})",   // GetGame
        R"({"id":ID,"ok":1,"games":[3,{"name":"A"}]})",                                      // ListGames
    });
    g_Warnings = 0;
    g_GameDataCalls = 0;
    g_UserListCalls = 0;
    SetOnlineLogSink([](const char* line) {
        if (std::string(line).rfind("WARNING: ", 0) == 0) {
            ++g_Warnings;
        }
    });
    QLNSetOnGameDataUpdatedCallback([](uint32_t kind) { g_GameDataCalls += kind == 0 ? 1 : 100; });
    QLNInitializeMultiChannelIRCA(0, "#c", "", nullptr, [](const char*, uint32_t count, SQLNChatUser* list) {
        g_UserListCalls += count == 2 && list[0].nick[0] == '\0' ? 1 : 100;
        QLNFreeIRCUserListA(list, count);
    });
    SQLNInitializeData data;
    const std::string address = service.Address();
    data.serviceAddress = address.c_str();
    ASSERT_EQ(QLNInitializeClientExA("QLN_ORVANE", TEST_KEY, &data), 1);
    EXPECT_EQ(QLNClientLoginA("ann", "ann-pass"), 0);
    EXPECT_EQ(ResponseCode(QLN_RESPONSE_LOGIN), 0u);
    EXPECT_EQ(QLNClientLoginA("ann", "ann-pass"), 1);
    EXPECT_EQ(QLNGetUserPlayerID(), 0u);
    SQLNGameData* game = nullptr;
    ASSERT_EQ(QLNGetGameDataExA(&game), 1);
    EXPECT_STREQ(game->gameName, "");
    EXPECT_EQ(game->serverPort, 0u);
    EXPECT_EQ(game->gameId, 0u);
    QLNFreeGameDataExA(game);
    SQLNGameData* list = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(QLNGetAvailableGamesListFilteredExA(&list, &count, 1), 1);
    ASSERT_EQ(count, 2u);
    EXPECT_STREQ(list[1].gameName, "A");
    QLNFreeGameDataListExA(list, count, 0);
    EXPECT_TRUE(WaitFor([] { return g_GameDataCalls == 1 && g_UserListCalls == 1; }));
    QLNUninitializeClient();
    SetOnlineLogSink(nullptr);
    EXPECT_GE(g_Warnings, 10);
}

namespace
{
std::string ReadFileText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct SScratchFolder
{
    SScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "online-test-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~SScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::filesystem::path path;
};

std::vector<std::string> g_ChatLines;
std::vector<uint32_t> g_ChatUserCounts;
std::mutex g_ChatLock;
} // namespace

TEST_F(OnlineServiceTest, ChatLinesReachEveryMemberOfTheChannelAndTheLog)
{
    SScratchFolder folder;
    const std::string logPath = (folder.path / "chat.txt").string();
    {
        std::lock_guard<std::mutex> hold(g_ChatLock);
        g_ChatLines.clear();
        g_ChatUserCounts.clear();
    }
    LogInAnn();
    ASSERT_EQ(QLNInitializeMultiChannelIRCA(
                  0, "#orvane", logPath.c_str(),
                  [](const char* channel, const char* user, const char* text) {
                      std::lock_guard<std::mutex> hold(g_ChatLock);
                      g_ChatLines.push_back(std::string(channel) + " " + user + ": " + text);
                  },
                  [](const char*, uint32_t count, SQLNChatUser* list) {
                      std::lock_guard<std::mutex> hold(g_ChatLock);
                      g_ChatUserCounts.push_back(count);
                      QLNFreeIRCUserListA(list, count);
                  }),
              1);
    ASSERT_EQ(QLNSwitchIRCChannelA("#orvane_lobby", 0), 1);
    ASSERT_EQ(QLNStartIRC(), 1);
    CRawClient bo(m_Server.GetPort());
    bo.LogIn("bo", "bo-pass");
    Json::Value join;
    join["channel"] = "#orvane_lobby";
    ASSERT_EQ(bo.Call("ChatJoin", join)["ok"].asInt(), 1);
    Json::Value line = join;
    line["text"] = "hi all";
    ASSERT_EQ(bo.Call("ChatSend", line)["ok"].asInt(), 1);
    EXPECT_EQ(QLNSendIRCMessageToChannelA("hello Bo", "#orvane_lobby", 1), 1);
    EXPECT_EQ(QLNSendIRCMessageToChannelA("elsewhere", "#other", 1), 0);   // not joined there
    ASSERT_TRUE(WaitFor([] {
        std::lock_guard<std::mutex> hold(g_ChatLock);
        return g_ChatLines.size() == 2;
    }));
    {
        std::lock_guard<std::mutex> hold(g_ChatLock);
        EXPECT_EQ(g_ChatLines[0], "#orvane_lobby Bo: hi all");
        EXPECT_EQ(g_ChatLines[1], "#orvane_lobby Ann: hello Bo");   // the sender hears its own line
        ASSERT_GE(g_ChatUserCounts.size(), 2u);
        EXPECT_EQ(g_ChatUserCounts.front(), 1u);
        EXPECT_EQ(g_ChatUserCounts.back(), 2u);
    }
    EXPECT_NE(ReadFileText(logPath).find("#orvane_lobby <Bo> hi all"), std::string::npos);
    Json::Value pushed;
    while (bo.ReadLine(&pushed) && pushed["text"].asString() != "hello Bo") {
    }
    EXPECT_EQ(pushed["user"].asString(), "Ann");
    EXPECT_EQ(QLNStopIRC(), 1);
    ASSERT_TRUE(bo.ReadLine(&pushed));
    EXPECT_EQ(pushed["event"].asString(), "ChatUsers");
    EXPECT_EQ(pushed["users"].size(), 1u);   // bo alone once ann left
}

// Two clients talk at once; every member of the channel must hear the
// lines in one and the same order (the order the service took them in).
TEST_F(OnlineServiceTest, EveryListenerHearsConcurrentSpeakersInOneOrder)
{
    const int LINES = 150;
    CRawClient speakerA(m_Server.GetPort());
    CRawClient speakerB(m_Server.GetPort());
    CRawClient listenerA(m_Server.GetPort());
    CRawClient listenerB(m_Server.GetPort());
    speakerA.LogIn("ann", "ann-pass");
    speakerB.LogIn("bo", "bo-pass");
    listenerA.LogIn("ann", "ann-pass");
    listenerB.LogIn("bo", "bo-pass");
    Json::Value join;
    join["channel"] = "#orvane_race";
    for (CRawClient* client : {&listenerA, &listenerB, &speakerA, &speakerB}) {
        ASSERT_EQ(client->Call("ChatJoin", join)["ok"].asInt(), 1);
    }
    auto speak = [&join, LINES](CRawClient* speaker, const char* prefix) {
        for (int index = 0; index < LINES; ++index) {
            Json::Value line = join;
            line["text"] = prefix + std::to_string(index);
            speaker->SendRaw(ToJsonLine([&] {
                line["call"] = "ChatSend";
                line["id"] = 1000 + index;
                return line;
            }()));
        }
    };
    std::thread first(speak, &speakerA, "a");
    std::thread second(speak, &speakerB, "b");
    first.join();
    second.join();
    auto heard = [LINES](CRawClient& listener) {
        std::vector<std::string> texts;
        for (const Json::Value& event : listener.events) {
            if (event["event"].asString() == "Chat") {
                texts.push_back(event["text"].asString());
            }
        }
        Json::Value line;
        while (texts.size() < size_t(2 * LINES) && listener.ReadLine(&line)) {
            if (line["event"].asString() == "Chat") {
                texts.push_back(line["text"].asString());
            }
        }
        return texts;
    };
    const std::vector<std::string> heardA = heard(listenerA);
    const std::vector<std::string> heardB = heard(listenerB);
    ASSERT_EQ(heardA.size(), size_t(2 * LINES));
    EXPECT_EQ(heardA, heardB);
    int nextA = 0;
    for (const std::string& text : heardA) {
        if (text[0] == 'a') {
            EXPECT_EQ(text, "a" + std::to_string(nextA++));   // a speaker's own lines keep their order
        }
    }
}

TEST_F(OnlineServiceTest, SavedGamesListLoadAsAResumedGameAndDeleteOnlyTheirOwn)
{
    LogInAnn();
    CRawClient bo(m_Server.GetPort());
    HostAnnsGame(bo);
    const uint8_t saveBytes[] = {'S', 'A', 'V', 0, 1, 2, 250};
    SQLNSaveAttachment attachments[2];
    attachments[0].kind = 2;
    attachments[0].fileName = "2.Orvsav";
    attachments[0].bytes = saveBytes;
    attachments[0].length = sizeof(saveBytes);
    attachments[0].value = 1;
    attachments[1].kind = 5;
    attachments[1].fileName = "2.png";
    SQLNSaveNames names;
    names.firstText = "Turn 12";
    names.secondText = "Vale";
    ASSERT_EQ(QLNSaveGameWithOptionsExA(&names, attachments, 2), 1);

    SQLNSaveListRequest request;
    request.pageSize = QLNGetLibraryMaxPageSize();
    SQLNSavedGameData* list = nullptr;
    uint32_t count = 0;
    int32_t more = 1;
    ASSERT_EQ(QLNGetSaveGameListExA(&request, &list, &count, &more), 1);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(more, 0);
    EXPECT_EQ(list[0].gameId, m_GameId);
    EXPECT_STREQ(list[0].firstText, "Turn 12");
    ASSERT_EQ(list[0].attachmentCount, 2u);
    EXPECT_EQ(list[0].attachments[0].length, sizeof(saveBytes));
    EXPECT_EQ(list[0].attachments[0].bytes, nullptr);   // lists name the files only
    QLNFreeSavedGameDataListExA(list, count, 1);
    EXPECT_EQ(QLNQuitGame(), 1);

    SQLNSavedGameData* save = nullptr;
    ASSERT_EQ(QLNLoadGameExA(m_GameId, &save), 1);
    EXPECT_EQ(ResponseCode(QLN_RESPONSE_LOAD_GAME), 0u);
    ASSERT_EQ(save->attachmentCount, 2u);
    ASSERT_EQ(save->attachments[0].length, sizeof(saveBytes));
    EXPECT_EQ(std::memcmp(save->attachments[0].bytes, saveBytes, sizeof(saveBytes)), 0);
    ASSERT_EQ(save->playerCount, 2u);
    EXPECT_EQ(save->players[1].factionId, 12u);
    ASSERT_NE(save->game, nullptr);
    EXPECT_EQ(save->game->state, 2u);
    const uint32_t resumed = save->game->gameId;
    QLNFreeSavedGameDataExA(save, 1);
    EXPECT_EQ(QLNIsHostPlayer(), 1);
    // Bo's seat waits for him with his saved faction.
    Json::Value rejoin;
    rejoin["gameId"] = resumed;
    rejoin["entityId"] = 6;
    ASSERT_EQ(bo.Call("JoinGame", rejoin)["ok"].asInt(), 1);
    Json::Value self;
    self["playerId"] = 0;
    EXPECT_EQ(bo.Call("GetPlayer", self)["player"]["factionId"].asUInt(), 12u);

    Json::Value remove;
    remove["gameId"] = m_GameId;
    EXPECT_EQ(bo.Call("DeleteSavedGame", remove)["ok"].asInt(), 0);
    EXPECT_EQ(QLNDeleteSaveGame(m_GameId), 1);
    EXPECT_EQ(QLNLoadGameExA(m_GameId, &save), 0);
    EXPECT_EQ(save, nullptr);
}

TEST_F(OnlineServiceTest, AchievementsDownloadsAndCrashUploads)
{
    SScratchFolder folder;
    m_State.SetUploadFolder(folder.path.string());
    LogInAnn();
    SQLNAchievement* list = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(QLNGetPlayerAchievementsByIDExA(&list, &count, 5), 1);
    ASSERT_EQ(count, 2u);
    EXPECT_STREQ(list[1].name, "FirstWin");
    EXPECT_EQ(list[1].posted, 0u);
    EXPECT_EQ(QLNPostAchievementsDialogExA(&list[1], 1, 4), 1);
    EXPECT_EQ(list[1].posted, 1u);
    QLNFreeAchievementsListExA(list, count, 1);
    ASSERT_EQ(QLNGetPlayerAchievementsByIDExA(&list, &count, 5), 1);
    EXPECT_EQ(list[1].posted, 1u);
    QLNFreeAchievementsListExA(list, count, 1);
    ASSERT_EQ(QLNGetPlayerAchievementsByIDExA(&list, &count, 6), 1);
    EXPECT_EQ(count, 0u);

    SQLNDownloadRequest download;
    download.sourceName = "banner.png";
    const std::string target = folder.path.string();
    download.targetFolder = target.c_str();
    download.fileName = "banner.png";
    ASSERT_EQ(QLNRequestFileDownloadExA(&download, 0, 0), 1);
    EXPECT_EQ(ReadFileText(folder.path / "banner.png"), std::string("\x89PNG", 4));
    testing::internal::CaptureStderr();
    download.fileName = "../x.png";
    EXPECT_EQ(QLNRequestFileDownloadExA(&download, 0, 0), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: "), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.path.parent_path() / "x.png"));
    download.fileName = "other.png";
    download.sourceName = "missing.png";
    EXPECT_EQ(QLNRequestFileDownloadExA(&download, 0, 0), 0);

    SQLNCrashReport report;
    report.location = "Unhandled exception at 'game' + 0x10";
    std::strcpy(report.exceptionName, "ACCESS_VIOLATION");
    std::strcpy(report.versionText, "1.00");
    const uint8_t dump[] = {0xde, 0xad, 0xbe, 0xef};
    report.dumpBytes = dump;
    report.dumpLength = sizeof(dump);
    ASSERT_EQ(QLNUploadCrashReportExA(&report), 1);
    EXPECT_EQ(ReadFileText(folder.path / "crash-1.dmp"), std::string("\xde\xad\xbe\xef", 4));
    const std::string text = ReadFileText(folder.path / "crash-1.json");
    EXPECT_NE(text.find("ACCESS_VIOLATION"), std::string::npos);
    EXPECT_NE(text.find("\"userId\" : 5"), std::string::npos);
}

std::atomic<int> g_OverlayPresses{0};

TEST_F(OnlineServiceTest, HeadlessScreensFollowTheirHooks)
{
    QLNTestResetOverlays();
    ASSERT_EQ(Initialize(TEST_KEY), 1);
    int32_t result = -1;
    ASSERT_EQ(QLNShowOverlayLoginDialog(), 1);
    EXPECT_EQ(QLNTestIsOverlayShown("LoginDialog"), 1);
    EXPECT_EQ(QLNGetOverlayLoginDialogResult(&result), 0);   // nobody answers: pending
    QLNTestSetOverlayLoginResult(0);
    ASSERT_EQ(QLNGetOverlayLoginDialogResult(&result), 1);
    EXPECT_EQ(result, 0);   // cancelled
    EXPECT_EQ(QLNIsLoggedIn(), 0);
    QLNTestSetOverlayLoginCredentials("ann", "ann-pass");
    ASSERT_EQ(QLNShowOverlayLoginDialog(), 1);
    ASSERT_EQ(QLNGetOverlayLoginDialogResult(&result), 1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(QLNIsLoggedIn(), 1);
    EXPECT_EQ(QLNTestIsOverlayShown("LoginDialog"), 0);

    EXPECT_EQ(QLNIsAppUpdateRequiredDialog(0), 0);   // no update by default
    QLNTestSetUpdateRequired(1);
    ASSERT_EQ(QLNIsAppUpdateRequiredDialog(0), 1);
    EXPECT_EQ(QLNGetUpdateDialogResult(&result), 0);
    QLNTestSetUpdateDialogResult(1);
    ASSERT_EQ(QLNGetUpdateDialogResult(&result), 1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(QLNRequestVersionInfoRefresh(), 1);
    EXPECT_EQ(QLNTestGetVersionRefreshCount(), 1u);

    g_OverlayPresses = 0;
    QLNSetQuickMatchOverlayCallbackA([](const char* control, uint32_t event) {
        g_OverlayPresses += std::string(control) == "1v1Btn" && event == QLN_OVERLAY_EVENT_PRESS ? 1 : 100;
        return int32_t(0);
    });
    EXPECT_EQ(QLNShowQuickMatchScreen(1), 0);   // not set up yet
    ASSERT_EQ(QLNInitializeQuickMatchScreen(1024, 768), 1);
    ASSERT_EQ(QLNShowQuickMatchScreen(1), 1);
    EXPECT_EQ(QLNTestIsOverlayShown("QuickMatchScreen"), 1);
    EXPECT_EQ(QLNSetOverlayControlTextA("QuickMatchScreen", "Option1Text", "Corwen"), 1);
    EXPECT_EQ(QLNEnableOverlayControlA("QuickMatchScreen", "1v1Btn", 0), 1);
    EXPECT_EQ(QLNSetOverlayControlStateA("QuickMatchScreen", "2v2Btn", 2), 1);
    char text[16] = {};
    int32_t enabled = -1;
    int32_t state = -1;
    ASSERT_EQ(
        QLNTestGetOverlayControl("QuickMatchScreen", "Option1Text", text, sizeof(text), &enabled, &state), 1);
    EXPECT_STREQ(text, "Corwen");
    ASSERT_EQ(QLNTestGetOverlayControl("QuickMatchScreen", "1v1Btn", nullptr, 0, &enabled, nullptr), 1);
    EXPECT_EQ(enabled, 0);
    ASSERT_EQ(QLNTestGetOverlayControl("QuickMatchScreen", "2v2Btn", nullptr, 0, nullptr, &state), 1);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(QLNTestGetOverlayControl("QuickMatchScreen", "Nothing", nullptr, 0, nullptr, nullptr), 0);
    QLNTestPressOverlayControl("1v1Btn");
    EXPECT_EQ(g_OverlayPresses, 1);
    EXPECT_EQ(QLNShowGameModsScreen(1), 1);
    EXPECT_EQ(QLNTestIsOverlayShown("GameModsScreen"), 1);

    QLNUninitializeClient();   // the screens close with the library
    EXPECT_EQ(QLNTestIsOverlayShown("QuickMatchScreen"), 0);
    EXPECT_EQ(QLNShowAchievementsScreen(1), 0);
    QLNSetQuickMatchOverlayCallbackA(nullptr);
    QLNTestResetOverlays();
}

namespace
{
std::mutex g_ClientLock;   // stands for a lock of the game's client
std::atomic<int> g_CallbackState{0};   // 1 inside, 2 done
} // namespace

// A callback waiting for a lock that the stopping thread holds would make
// the join wait for ever: the library waits a while, then leaves it.
TEST_F(OnlineServiceTest, StoppingWhileACallbackWaitsForTheCallersLockEnds)
{
    g_CallbackState = 0;
    QLNSetOnGameDataUpdatedCallback([](uint32_t) {
        g_CallbackState = 1;
        std::lock_guard<std::mutex> hold(g_ClientLock);
        g_CallbackState = 2;
    });
    LogInAnn();
    CRawClient bo(m_Server.GetPort());
    std::unique_lock<std::mutex> held(g_ClientLock);
    HostAnnsGame(bo);   // bo's join tells ann's library the game changed
    ASSERT_TRUE(WaitFor([] { return g_CallbackState == 1; }));
    SetOnlineLogSink([](const char* line) {
        if (std::string(line).find("still runs") != std::string::npos) {
            g_CallbackState = 3;
        }
    });
    EXPECT_EQ(QLNUninitializeClient(), 1);
    SetOnlineLogSink(nullptr);
    EXPECT_EQ(g_CallbackState, 3);   // warned, not stuck
    held.unlock();
    EXPECT_TRUE(WaitFor([] { return g_CallbackState == 2; }));
    QLNSetOnGameDataUpdatedCallback(nullptr);
    LogInAnn();   // a new connection, a new event thread
    EXPECT_EQ(QLNIsLoggedIn(), 1);
}
