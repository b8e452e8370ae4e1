#include <string>

#include "platform/online/OnlineService.h"
#include "platform/online/OnlineSession.h"

// Online games, their players and computer players, properties and XML, and
// the quick-match queue: each call one request of PROTOCOL.md.

namespace
{
// A call whose only result is its success.
int32_t SimpleCall(const char* callName, Json::Value request = Json::Value(Json::objectValue),
                   uint32_t responseKind = 0)
{
    Json::Value reply;
    return CallOnlineService(callName, std::move(request), &reply, responseKind) ? 1 : 0;
}

// The reply's "xml" as a text the caller frees with QLNFreeStringA.
char* XmlCall(const char* callName, Json::Value request)
{
    Json::Value reply;
    if (!CallOnlineService(callName, std::move(request), &reply) || !reply["xml"].isString()) {
        return nullptr;
    }
    return CopyOnlineText(OnlineText(reply, "xml"));
}
} // namespace

int32_t QLNCreateGameExA(const SQLNGameData* data)
{
    if (!data || data->size != sizeof(SQLNGameData)) {
        return 0;
    }
    Json::Value request;
    request["game"] = OnlineGameToJson(*data, true);
    return SimpleCall("CreateGame", std::move(request), QLN_RESPONSE_CREATE_GAME);
}

int32_t QLNJoinGameExA(const SQLNJoinGameData* data)
{
    if (!data || data->size != sizeof(SQLNJoinGameData)) {
        return 0;
    }
    Json::Value request;
    request["gameId"] = data->gameId;
    if (data->password) {
        request["password"] = data->password;
    }
    request["entityId"] = data->entityId;
    request["teamId"] = data->teamId;
    request["champion"] = data->champion;
    return SimpleCall("JoinGame", std::move(request), QLN_RESPONSE_JOIN_GAME);
}

int32_t QLNGetAvailableGamesListFilteredExA(SQLNGameData** list, uint32_t* count, int32_t openOnly)
{
    if (!list || !count) {
        return 0;
    }
    *list = nullptr;
    *count = 0;
    Json::Value request;
    request["openOnly"] = openOnly ? 1 : 0;
    Json::Value reply;
    if (!CallOnlineService("ListGames", std::move(request), &reply) || !reply["games"].isArray()) {
        return 0;
    }
    const Json::Value& games = reply["games"];
    if (games.empty()) {
        return 1;
    }
    *list = new SQLNGameData[games.size()];
    for (Json::ArrayIndex index = 0; index < games.size(); ++index) {
        OnlineGameFromJson(games[index], &(*list)[index]);
    }
    *count = games.size();
    return 1;
}

int32_t QLNGetGameDataExA(SQLNGameData** data)
{
    if (!data) {
        return 0;
    }
    *data = nullptr;
    Json::Value reply;
    if (!CallOnlineService("GetGame", Json::Value(Json::objectValue), &reply) || !reply["game"].isObject()) {
        return 0;
    }
    auto* game = new SQLNGameData;
    OnlineGameFromJson(reply["game"], game);
    *data = game;
    return 1;
}

int32_t QLNUpdateGameDataExA(const SQLNGameData* data)
{
    if (!data || data->size != sizeof(SQLNGameData)) {
        return 0;
    }
    Json::Value request;
    request["game"] = OnlineGameToJson(*data, false);
    return SimpleCall("UpdateGameData", std::move(request));
}

int32_t QLNUpdateGameExA(uint32_t a, uint32_t b, uint32_t c)
{
    (void)a;
    (void)b;
    (void)c;
    return SimpleCall("UpdateGame");
}

// 0 when the service does not answer: the caller keeps its own interval.
uint32_t QLNGetUpdateFrequencyInSeconds()
{
    Json::Value reply;
    if (!CallOnlineService("UpdateFrequency", Json::Value(Json::objectValue), &reply)) {
        return 0;
    }
    return OnlineUInt(reply, "seconds");
}

int32_t QLNStartGame()
{
    return SimpleCall("StartGame");
}

int32_t QLNQuitGame()
{
    return SimpleCall("QuitGame");
}

int32_t QLNCancelGame()
{
    return SimpleCall("CancelGame");
}

int32_t QLNPostCompletedGameExA(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    (void)a;
    (void)b;
    (void)c;
    (void)d;
    return SimpleCall("PostCompletedGame");
}

int32_t QLNReplaceHost()
{
    return SimpleCall("ReplaceHost");
}

int32_t QLNIsHostPlayer()
{
    Json::Value reply;
    if (!CallOnlineService("IsHost", Json::Value(Json::objectValue), &reply)) {
        return 0;
    }
    return OnlineInt(reply, "host") != 0 ? 1 : 0;
}

int32_t QLNKickPlayer(uint32_t playerId, uint32_t reason)
{
    Json::Value request;
    request["playerId"] = playerId;
    request["reason"] = reason;
    return SimpleCall("KickPlayer", std::move(request));
}

int32_t QLNQuickStartGameExA(const SQLNQuickStartData* data)
{
    if (!data || data->size != sizeof(SQLNQuickStartData)) {
        return 0;
    }
    Json::Value request;
    request["entityId"] = data->entityId;
    request["teamId"] = data->teamId;
    request["mode"] = data->matchMode;
    request["champion"] = data->champion;
    return SimpleCall("QuickStart", std::move(request));
}

int32_t QLNExitQuickStartQueue()
{
    return SimpleCall("ExitQueue");
}

int32_t QLNOnMatchReady()
{
    return SimpleCall("MatchReady");
}

int32_t QLNUpdateGameDataIntPropertyA(const char* name, int32_t value)
{
    if (!name) {
        return 0;
    }
    Json::Value request;
    request["name"] = name;
    request["int"] = value;
    return SimpleCall("SetGameProperty", std::move(request));
}

int32_t QLNUpdateGameDataStringPropertyA(const char* name, const char* value)
{
    if (!name || !value) {
        return 0;
    }
    Json::Value request;
    request["name"] = name;
    request["text"] = value;
    return SimpleCall("SetGameProperty", std::move(request));
}

int32_t QLNUpdatePlayerDataIntPropertyA(uint32_t playerId, const char* name, int32_t value)
{
    if (!name) {
        return 0;
    }
    Json::Value request;
    request["playerId"] = playerId;
    request["name"] = name;
    request["int"] = value;
    return SimpleCall("SetPlayerProperty", std::move(request));
}

char* QLNGetGameDataAsXMLA(uint32_t gameId)
{
    Json::Value request;
    request["gameId"] = gameId;
    return XmlCall("GetGameXml", std::move(request));
}

char* QLNGetPlayerDataAsXMLA(uint32_t playerId)
{
    Json::Value request;
    request["playerId"] = playerId;
    return XmlCall("GetPlayerXml", std::move(request));
}

int32_t QLNUpdateGameDataFromXMLA(const char* xml)
{
    if (!xml) {
        return 0;
    }
    Json::Value request;
    request["xml"] = xml;
    return SimpleCall("UpdateGameFromXml", std::move(request));
}

int32_t QLNUpdatePlayerDataFromXMLA(uint32_t playerId, const char* xml)
{
    if (!xml) {
        return 0;
    }
    Json::Value request;
    request["playerId"] = playerId;
    request["xml"] = xml;
    return SimpleCall("UpdatePlayerFromXml", std::move(request));
}

SQLNPlayerData* QLNGetPlayerDataExA(uint32_t playerId)
{
    Json::Value request;
    request["playerId"] = playerId;
    Json::Value reply;
    if (!CallOnlineService("GetPlayer", std::move(request), &reply) || !reply["player"].isObject()) {
        return nullptr;
    }
    auto* player = new SQLNPlayerData;
    OnlinePlayerFromJson(reply["player"], player);
    return player;
}

int32_t QLNGetPlayerDataListExA(SQLNPlayerData** list, uint32_t* count)
{
    if (!list || !count) {
        return 0;
    }
    *list = nullptr;
    *count = 0;
    Json::Value reply;
    if (!CallOnlineService("ListPlayers", Json::Value(Json::objectValue), &reply) ||
        !reply["players"].isArray()) {
        return 0;
    }
    const Json::Value& players = reply["players"];
    if (players.empty()) {
        return 1;
    }
    *list = new SQLNPlayerData[players.size()];
    for (Json::ArrayIndex index = 0; index < players.size(); ++index) {
        OnlinePlayerFromJson(players[index], &(*list)[index]);
    }
    *count = players.size();
    return 1;
}

int32_t QLNSetPlayerIsConnected(uint32_t playerId, int32_t connected)
{
    Json::Value request;
    request["playerId"] = playerId;
    request["connected"] = connected ? 1 : 0;
    return SimpleCall("SetPlayerConnected", std::move(request));
}

int32_t QLNRemovePlayerDataByID(uint32_t playerId, int32_t notify)
{
    Json::Value request;
    request["playerId"] = playerId;
    request["notify"] = notify ? 1 : 0;
    return SimpleCall("RemovePlayer", std::move(request));
}

int32_t QLNAddAIPlayerExA(const SQLNPlayerData* data)
{
    if (!data || data->size != sizeof(SQLNPlayerData)) {
        return 0;
    }
    Json::Value request;
    request["player"] = OnlinePlayerToJson(*data);
    return SimpleCall("AddAIPlayer", std::move(request));
}

int32_t QLNRemoveAIPlayerA(const char* displayName)
{
    if (!displayName) {
        return 0;
    }
    Json::Value request;
    request["name"] = displayName;
    return SimpleCall("RemoveAIPlayer", std::move(request));
}
