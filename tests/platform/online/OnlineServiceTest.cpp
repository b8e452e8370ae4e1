#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <json/reader.h>
#include <json/writer.h>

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

    // False once the service closed the connection or nothing came in 3 s.
    bool ReadLine(Json::Value* line)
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
            if (poll(&waiting, 1, 3000) <= 0) {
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
    game.maxPlayers = 2;
    ASSERT_EQ(QLNCreateGameExA(&game), 1);
    EXPECT_EQ(ResponseCode(QLN_RESPONSE_CREATE_GAME), 0u);
    EXPECT_EQ(QLNIsHostPlayer(), 1);
    SQLNGameData* current = nullptr;
    ASSERT_EQ(QLNGetGameDataExA(&current), 1);
    EXPECT_STREQ(current->gameName, "Fresh");
    EXPECT_EQ(current->creatorId, 5u);
    EXPECT_EQ(current->serverPort, 4100u);
    QLNFreeGameDataExA(current);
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
    for (const char* part : {"<GameInfo><GameID>", "<MapName>custom-Skirmish-Two Rivers</MapName>",
                             "<MaxPlayers>3</MaxPlayers>", "<VictoryCondition>1</VictoryCondition>",
                             "<PlayerID>5</PlayerID><PlayerName>Ann</PlayerName>", "<AllyID>1</AllyID>",
                             "<PlayerID>6</PlayerID><PlayerName>Bo</PlayerName><TeamID>2</TeamID>",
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
    QLNUninitializeClient();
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
    for (const char* part : {"<ResponseMessage>Found</ResponseMessage>", "<PlayerName>Ann</PlayerName>",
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
    const std::string huge(70000, 'x');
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
    EXPECT_FALSE(bo.ReadLine(&line));   // the service hung up
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: "), std::string::npos);
}
