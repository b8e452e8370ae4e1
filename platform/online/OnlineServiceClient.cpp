#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/online/OnlineConnection.h"
#include "platform/online/OnlineService.h"

// The library's session: one connection to the local service, the registered
// callbacks, the log-in state and the last response of each call kind.
// Without an address or a key the library stays offline and opens nothing.
// The key is sent once in "Hello" and never written to a log.

namespace
{
struct SServiceSession
{
    std::mutex lock;
    COnlineConnection connection;
    bool initialised = false;
    bool loggedIn = false;
    uint32_t userId = 0;
    std::string nick;
    std::map<uint32_t, std::pair<uint32_t, std::string>> lastResponses;   // kind -> code, message
    QLNLoginCallback onLogin = nullptr;
    QLNGameDataUpdatedCallback onGameDataUpdated = nullptr;
    QLNMatchmakingResponseCallback onMatchmaking = nullptr;
    QLNOverlayCallback onOverlay = nullptr;
};

SServiceSession& Session()
{
    static SServiceSession session;
    return session;
}

char* CopyText(const std::string& text)
{
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

const char* TextOrEmpty(const char* text)
{
    return text ? text : "";
}

// Lists and replies never carry a password; only CreateGame's request does.
Json::Value GameToJson(const SQLNGameData& data, bool withPassword)
{
    Json::Value game;
    game["name"] = TextOrEmpty(data.gameName);
    if (withPassword)
        game["password"] = TextOrEmpty(data.password);
    game["mapName"] = TextOrEmpty(data.mapName);
    game["mapId"] = data.mapId;
    game["version"] = TextOrEmpty(data.versionText);
    game["creatorId"] = data.creatorId;
    game["maxPlayers"] = data.maxPlayers;
    game["currentPlayers"] = data.currentPlayers;
    game["listValue"] = data.listValue;
    game["gameId"] = data.gameId;
    game["hasPassword"] = data.hasPassword;
    game["teamId"] = data.teamId;
    game["entityId"] = data.entityId;
    game["serverHost"] = TextOrEmpty(data.serverHost);
    game["serverPort"] = data.serverPort;
    game["state"] = data.state;
    return game;
}

void GameFromJson(const Json::Value& game, SQLNGameData* data)
{
    *data = SQLNGameData();
    data->gameName = CopyText(game["name"].asString());
    data->mapName = CopyText(game["mapName"].asString());
    data->versionText = CopyText(game["version"].asString());
    data->serverHost = CopyText(game["serverHost"].asString());
    data->mapId = game["mapId"].asUInt();
    data->creatorId = game["creatorId"].asUInt();
    data->maxPlayers = game["maxPlayers"].asUInt();
    data->currentPlayers = game["currentPlayers"].asUInt();
    data->listValue = game["listValue"].asUInt();
    data->gameId = game["gameId"].asUInt();
    data->hasPassword = game["hasPassword"].asUInt();
    data->teamId = game["teamId"].asUInt();
    data->entityId = game["entityId"].asUInt();
    data->serverPort = game["serverPort"].asUInt();
    data->state = game["state"].asUInt();
}

// Runs on the connection's reader thread.
void OnServiceEvent(const Json::Value& event)
{
    SServiceSession& session = Session();
    const std::string name = event["event"].asString();
    QLNGameDataUpdatedCallback onGameData = nullptr;
    QLNMatchmakingResponseCallback onMatchmaking = nullptr;
    {
        std::lock_guard<std::mutex> guard(session.lock);
        if (name == "Matchmaking")
            session.lastResponses[QLN_RESPONSE_MATCHMAKING] = {event["code"].asUInt(), event["message"].asString()};
        onGameData = session.onGameDataUpdated;
        onMatchmaking = session.onMatchmaking;
    }
    // Callbacks run outside the session lock: they call back into the library.
    if (name == "GameDataUpdated" && onGameData)
        onGameData(event["kind"].asUInt());
    else if (name == "Matchmaking" && onMatchmaking)
        onMatchmaking();
    // Chat events are not handled yet: QLNInitializeMultiChannelIRCA keeps no callbacks.
}

// Sends one call; keeps the reply's code and message for responseKind (0:
// none). True when the service answered ok.
bool Call(const char* callName, Json::Value request, Json::Value* reply, uint32_t responseKind = 0)
{
    SServiceSession& session = Session();
    request["call"] = callName;
    if (!session.connection.Request(std::move(request), reply))
        return false;
    if (responseKind != 0)
    {
        std::lock_guard<std::mutex> guard(session.lock);
        session.lastResponses[responseKind] = {(*reply)["code"].asUInt(), (*reply)["message"].asString()};
    }
    return (*reply)["ok"].asInt() != 0;
}
} // namespace

int32_t QLNSetOnLoginCallback(QLNLoginCallback callback)
{
    std::lock_guard<std::mutex> guard(Session().lock);
    Session().onLogin = callback;
    return 1;
}

int32_t QLNSetOnGameDataUpdatedCallback(QLNGameDataUpdatedCallback callback)
{
    std::lock_guard<std::mutex> guard(Session().lock);
    Session().onGameDataUpdated = callback;
    return 1;
}

int32_t QLNSetOnMatchmakingResponseCallback(QLNMatchmakingResponseCallback callback)
{
    std::lock_guard<std::mutex> guard(Session().lock);
    Session().onMatchmaking = callback;
    return 1;
}

int32_t QLNSetQuickMatchOverlayCallbackA(QLNOverlayCallback callback)
{
    std::lock_guard<std::mutex> guard(Session().lock);
    Session().onOverlay = callback;
    return 1;
}

int32_t QLNInitializeClientExA(const char* appName, const char* appKey, const SQLNInitializeData* data)
{
    SServiceSession& session = Session();
    if (!data || data->size != sizeof(SQLNInitializeData))
    {
        std::fprintf(stderr, "ERROR: online service initialisation record is missing or of another size\n");
        return 0;
    }
    const std::string address = data->serviceAddress ? data->serviceAddress : "";
    const std::string key = appKey ? appKey : "";
    if (address.empty() || key.empty())
        return 0;   // offline: no address or no key in the settings
    QLNUninitializeClient();
    if (!session.connection.Open(address, OnServiceEvent))
        return 0;
    Json::Value hello;
    hello["app"] = appName ? appName : "";
    hello["key"] = key;
    hello["version"] = data->clientVersion;
    hello["build"] = data->buildNumber;
    Json::Value reply;
    if (!Call("Hello", std::move(hello), &reply))
    {
        std::fprintf(stderr, "ERROR: online service refused this client (%s)\n", reply["message"].asString().c_str());
        session.connection.Close();
        return 0;
    }
    std::lock_guard<std::mutex> guard(session.lock);
    session.initialised = true;
    return 1;
}

int32_t QLNUninitializeClient()
{
    SServiceSession& session = Session();
    session.connection.Close();   // joins the reader thread
    std::lock_guard<std::mutex> guard(session.lock);
    const bool wasInitialised = session.initialised;
    session.initialised = false;
    session.loggedIn = false;
    session.userId = 0;
    session.nick.clear();
    session.lastResponses.clear();
    return wasInitialised ? 1 : 0;
}

int32_t QLNClientLoginA(const char* user, const char* password)
{
    SServiceSession& session = Session();
    if (!user || !password)
        return 0;
    Json::Value request;
    request["user"] = user;
    request["password"] = password;
    Json::Value reply;
    const bool ok = Call("Login", std::move(request), &reply, QLN_RESPONSE_LOGIN);
    QLNLoginCallback onLogin = nullptr;
    {
        std::lock_guard<std::mutex> guard(session.lock);
        session.loggedIn = ok;
        session.userId = ok ? reply["playerId"].asUInt() : 0;
        session.nick = ok ? reply["nick"].asString() : "";
        onLogin = session.onLogin;
    }
    if (onLogin && reply.isObject())
        onLogin(ok ? 1 : 0);
    return ok ? 1 : 0;
}

int32_t QLNIsLoggedIn()
{
    std::lock_guard<std::mutex> guard(Session().lock);
    return Session().loggedIn ? 1 : 0;
}

uint32_t QLNGetUserPlayerID()
{
    std::lock_guard<std::mutex> guard(Session().lock);
    return Session().userId;
}

char* QLNGetUserNickA()
{
    std::lock_guard<std::mutex> guard(Session().lock);
    if (!Session().loggedIn)
        return nullptr;
    return CopyText(Session().nick);
}

int32_t QLNGetLastResponseDataExA(uint32_t kind, SQLNResponseData** response)
{
    if (!response)
        return 0;
    *response = nullptr;
    std::lock_guard<std::mutex> guard(Session().lock);
    auto found = Session().lastResponses.find(kind);
    if (found == Session().lastResponses.end())
        return 0;
    auto* data = new SQLNResponseData;
    data->code = found->second.first;
    data->message = CopyText(found->second.second);
    *response = data;
    return 1;
}

int32_t QLNCreateGameExA(const SQLNGameData* data)
{
    if (!data || data->size != sizeof(SQLNGameData))
        return 0;
    Json::Value request;
    request["game"] = GameToJson(*data, true);
    Json::Value reply;
    return Call("CreateGame", std::move(request), &reply, QLN_RESPONSE_CREATE_GAME) ? 1 : 0;
}

int32_t QLNJoinGameExA(const SQLNJoinGameData* data)
{
    if (!data || data->size != sizeof(SQLNJoinGameData))
        return 0;
    Json::Value request;
    request["gameId"] = data->gameId;
    if (data->password)
        request["password"] = data->password;
    request["entityId"] = data->entityId;
    request["teamId"] = data->teamId;
    request["champion"] = data->champion;
    Json::Value reply;
    return Call("JoinGame", std::move(request), &reply, QLN_RESPONSE_JOIN_GAME) ? 1 : 0;
}

int32_t QLNGetGameDataExA(SQLNGameData** data)
{
    if (!data)
        return 0;
    *data = nullptr;
    Json::Value reply;
    if (!Call("GetGame", Json::Value(Json::objectValue), &reply) || !reply["game"].isObject())
        return 0;
    auto* game = new SQLNGameData;
    GameFromJson(reply["game"], game);
    *data = game;
    return 1;
}
