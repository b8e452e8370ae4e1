#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/online/OnlineBase64.h"
#include "platform/online/OnlineLog.h"
#include "platform/online/OnlineService.h"
#include "platform/online/OnlineSession.h"

// The library's session: one connection to the local service, the registered
// callbacks, the log-in state and the last response of each call kind.
// Without an address or a key the library stays offline and opens nothing.
// The key is sent once in "Hello" and never written to a log.

namespace
{
const char* TextOrEmpty(const char* text)
{
    return text ? text : "";
}

// The shared folder of the initialisation record; avatars go below it.
std::string& SharedFolder()
{
    static std::string folder;
    return folder;
}

// Runs on the connection's event thread.
void OnServiceEvent(const Json::Value& event)
{
    SServiceSession& session = OnlineSession();
    const std::string name = OnlineText(event, "event");
    QLNGameDataUpdatedCallback onGameData = nullptr;
    QLNMatchmakingResponseCallback onMatchmaking = nullptr;
    QLNLoginCallback onLogin = nullptr;
    {
        std::lock_guard<std::mutex> guard(session.lock);
        if (name == "Login" && OnlineInt(event, "result") == 0) {
            session.loggedIn = false;   // the service hung up or logged the user out
        }
        if (name == "Matchmaking") {
            session.lastResponses[QLN_RESPONSE_MATCHMAKING] = {OnlineUInt(event, "code"),
                                                               OnlineText(event, "message")};
        }
        onGameData = session.onGameDataUpdated;
        onMatchmaking = session.onMatchmaking;
        onLogin = session.onLogin;
    }
    // Callbacks run outside the session lock: they call back into the library.
    if (name == "GameDataUpdated" && onGameData) {
        onGameData(OnlineUInt(event, "kind"));
    } else if (name == "Matchmaking" && onMatchmaking) {
        onMatchmaking(OnlineUInt(event, "players"));
    } else if (name == "Login" && onLogin) {
        onLogin(OnlineInt(event, "result"));
    } else if (name == "Chat" || name == "ChatUsers") {
        HandleOnlineChatEvent(event);
    }
}

// The avatar named by the account, written below the shared folder under
// its base name; only ".png" names are taken.
std::string FetchAvatar(const std::string& source)
{
    const std::string baseName = std::filesystem::path(source).filename().string();
    if (source.empty() || SharedFolder().empty() || baseName != source || baseName.size() < 5 ||
        baseName.compare(baseName.size() - 4, 4, ".png") != 0) {
        return std::string();
    }
    Json::Value request;
    request["source"] = source;
    request["kind"] = 5;
    Json::Value reply;
    std::vector<uint8_t> bytes;
    if (!CallOnlineService("Download", std::move(request), &reply) ||
        !DecodeOnlineBase64(OnlineText(reply, "bytes"), &bytes)) {
        return std::string();
    }
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(SharedFolder()) / "Avatars";
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / baseName).string();
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file ? path : std::string();
}

void TakeLogin(const Json::Value& reply, bool ok)
{
    SServiceSession& session = OnlineSession();
    std::string avatar;
    if (ok) {
        Json::Value request;
        request["playerId"] = 0;
        Json::Value player;
        if (CallOnlineService("GetPlayer", std::move(request), &player)) {
            avatar = FetchAvatar(OnlineText(player["player"], "avatar"));
        }
    }
    std::lock_guard<std::mutex> guard(session.lock);
    session.loggedIn = ok;
    session.userId = ok ? OnlineUInt(reply, "playerId") : 0;
    session.nick = ok ? OnlineText(reply, "nick") : "";
    session.avatarFile = avatar;
}

int32_t UninitializeLocked()
{
    SServiceSession& session = OnlineSession();
    session.connection.Close();   // joins the reader and the event thread
    ResetOnlineOverlays();
    std::lock_guard<std::mutex> guard(session.lock);
    const bool wasInitialised = session.initialised;
    session.initialised = false;
    session.loggedIn = false;
    session.userId = 0;
    session.nick.clear();
    session.avatarFile.clear();
    session.lastResponses.clear();
    session.chatChannel.clear();
    session.chatStarted = false;
    return wasInitialised ? 1 : 0;
}

// From a callback the lifecycle lock may be held by a thread that waits for
// this very thread: there it is only tried, never waited for.
bool TakeLifecycle(std::unique_lock<std::mutex>& lifecycle)
{
    if (OnlineSession().connection.IsEventThread()) {
        return lifecycle.try_lock();
    }
    lifecycle.lock();
    return true;
}
} // namespace

uint32_t OnlineUInt(const Json::Value& object, const char* name)
{
    if (!object.isObject() || !object.isMember(name)) {
        return 0;
    }
    const Json::Value& value = object[name];
    if (!value.isUInt()) {
        OnlineLog("WARNING: online service sent \"%s\" of another type; taken as 0", name);
        return 0;
    }
    return value.asUInt();
}

int32_t OnlineInt(const Json::Value& object, const char* name)
{
    if (!object.isObject() || !object.isMember(name)) {
        return 0;
    }
    const Json::Value& value = object[name];
    if (!value.isInt()) {
        OnlineLog("WARNING: online service sent \"%s\" of another type; taken as 0", name);
        return 0;
    }
    return value.asInt();
}

std::string OnlineText(const Json::Value& object, const char* name)
{
    if (!object.isObject() || !object.isMember(name)) {
        return std::string();
    }
    return OnlineTextOf(object[name]);
}

std::string OnlineTextOf(const Json::Value& value)
{
    if (!value.isString()) {
        if (!value.isNull()) {
            OnlineLog("WARNING: online service sent a text of another type; taken as empty");
        }
        return std::string();
    }
    return value.asString();
}

SServiceSession& OnlineSession()
{
    static SServiceSession session;
    return session;
}

char* CopyOnlineText(const std::string& text)
{
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Lists and replies never carry a password; only CreateGame's request does.
Json::Value OnlineGameToJson(const SQLNGameData& data, bool withPassword)
{
    Json::Value game;
    game["name"] = TextOrEmpty(data.gameName);
    if (withPassword) {
        game["password"] = TextOrEmpty(data.password);
    }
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

void OnlineGameFromJson(const Json::Value& game, SQLNGameData* data)
{
    *data = SQLNGameData();
    data->gameName = CopyOnlineText(OnlineText(game, "name"));
    data->mapName = CopyOnlineText(OnlineText(game, "mapName"));
    data->versionText = CopyOnlineText(OnlineText(game, "version"));
    data->serverHost = CopyOnlineText(OnlineText(game, "serverHost"));
    data->mapId = OnlineUInt(game, "mapId");
    data->creatorId = OnlineUInt(game, "creatorId");
    data->hostId = OnlineUInt(game, "hostId");
    data->maxPlayers = OnlineUInt(game, "maxPlayers");
    data->currentPlayers = OnlineUInt(game, "currentPlayers");
    data->listValue = OnlineUInt(game, "listValue");
    data->gameId = OnlineUInt(game, "gameId");
    data->hasPassword = OnlineUInt(game, "hasPassword");
    data->teamId = OnlineUInt(game, "teamId");
    data->entityId = OnlineUInt(game, "entityId");
    data->serverPort = OnlineUInt(game, "serverPort");
    data->state = OnlineUInt(game, "state");
    data->openFlag = OnlineUInt(game, "started") != 0 ? 0 : 1;
}

Json::Value OnlinePlayerToJson(const SQLNPlayerData& data)
{
    Json::Value player;
    player["name"] = TextOrEmpty(data.name);
    player["playerId"] = data.playerId;
    player["teamId"] = data.teamId;
    player["factionId"] = data.factionId;
    player["league"] = data.league;
    player["allyId"] = data.allyId;
    player["champion"] = data.champion;
    return player;
}

void OnlinePlayerFromJson(const Json::Value& player, SQLNPlayerData* data)
{
    *data = SQLNPlayerData();
    data->name = CopyOnlineText(OnlineText(player, "name"));
    data->playerId = OnlineUInt(player, "playerId");
    data->teamId = OnlineUInt(player, "teamId");
    data->factionId = OnlineUInt(player, "factionId");
    data->league = OnlineUInt(player, "league");
    data->allyId = OnlineUInt(player, "allyId");
    data->champion = OnlineUInt(player, "champion");
    data->rank = OnlineUInt(player, "rank");
    data->reserved = OnlineUInt(player, "ai") != 0 ? -1 : 0;
}

bool CallOnlineService(const char* callName, Json::Value request, Json::Value* reply, uint32_t responseKind)
{
    SServiceSession& session = OnlineSession();
    request["call"] = callName;
    if (!session.connection.Request(std::move(request), reply)) {
        // No reply is a response too: an earlier one of the kind must not
        // stand for this call.
        if (responseKind != 0) {
            std::lock_guard<std::mutex> guard(session.lock);
            session.lastResponses[responseKind] = {1, "No reply from the online service."};
        }
        return false;
    }
    if (responseKind != 0) {
        std::lock_guard<std::mutex> guard(session.lock);
        session.lastResponses[responseKind] = {OnlineUInt(*reply, "code"), OnlineText(*reply, "message")};
    }
    return OnlineInt(*reply, "ok") != 0;
}

int32_t QLNSetOnLoginCallback(QLNLoginCallback callback)
{
    std::lock_guard<std::mutex> guard(OnlineSession().lock);
    OnlineSession().onLogin = callback;
    return 1;
}

int32_t QLNSetOnGameDataUpdatedCallback(QLNGameDataUpdatedCallback callback)
{
    std::lock_guard<std::mutex> guard(OnlineSession().lock);
    OnlineSession().onGameDataUpdated = callback;
    return 1;
}

int32_t QLNSetOnMatchmakingResponseCallback(QLNMatchmakingResponseCallback callback)
{
    std::lock_guard<std::mutex> guard(OnlineSession().lock);
    OnlineSession().onMatchmaking = callback;
    return 1;
}

int32_t QLNSetQuickMatchOverlayCallbackA(QLNOverlayCallback callback)
{
    std::lock_guard<std::mutex> guard(OnlineSession().lock);
    OnlineSession().onOverlay = callback;
    return 1;
}

int32_t QLNInitializeClientExA(const char* appName, const char* appKey, const SQLNInitializeData* data)
{
    SServiceSession& session = OnlineSession();
    std::unique_lock<std::mutex> lifecycle(session.lifecycle, std::defer_lock);
    if (!TakeLifecycle(lifecycle)) {
        OnlineLog("ERROR: online library started from a callback while it is being stopped");
        return 0;
    }
    if (!data || data->size != sizeof(SQLNInitializeData)) {
        OnlineLog("ERROR: online service initialisation record is missing or of another size");
        return 0;
    }
    const std::string address = data->serviceAddress ? data->serviceAddress : "";
    const std::string key = appKey ? appKey : "";
    if (address.empty() || key.empty()) {
        return 0;   // offline: no address or no key in the settings
        UninitializeLocked();
    }
    if (!session.connection.Open(address, OnServiceEvent)) {
        return 0;
    }
    Json::Value hello;
    hello["app"] = appName ? appName : "";
    hello["key"] = key;
    hello["version"] = data->clientVersion;
    hello["build"] = data->buildNumber;
    Json::Value reply;
    if (!CallOnlineService("Hello", std::move(hello), &reply)) {
        OnlineLog("ERROR: online service refused this client (%s)", OnlineText(reply, "message").c_str());
        session.connection.Close();
        return 0;
    }
    SharedFolder() = TextOrEmpty(data->sharedFolder);
    std::lock_guard<std::mutex> guard(session.lock);
    session.initialised = true;
    return 1;
}

int32_t QLNUninitializeClient()
{
    SServiceSession& session = OnlineSession();
    std::unique_lock<std::mutex> lifecycle(session.lifecycle, std::defer_lock);
    if (!TakeLifecycle(lifecycle)) {
        OnlineLog("WARNING: online library stopped from a callback while it is being stopped");
        return 0;
    }
    return UninitializeLocked();
}

int32_t QLNClientLoginA(const char* user, const char* password)
{
    SServiceSession& session = OnlineSession();
    if (!user || !password) {
        return 0;
    }
    Json::Value request;
    request["user"] = user;
    request["password"] = password;
    Json::Value reply;
    const bool ok = CallOnlineService("Login", std::move(request), &reply, QLN_RESPONSE_LOGIN);
    TakeLogin(reply, ok);
    QLNLoginCallback onLogin = nullptr;
    {
        std::lock_guard<std::mutex> guard(session.lock);
        onLogin = session.onLogin;
    }
    if (onLogin && reply.isObject()) {
        onLogin(ok ? 1 : 0);
    }
    return ok ? 1 : 0;
}

int32_t QLNClientAutoLogin(int32_t showDialogOnFailure)
{
    (void)showDialogOnFailure;   // the headless dialog is opened by the caller (QLNShowOverlayLoginDialog)
    Json::Value reply;
    const bool ok =
        CallOnlineService("AutoLogin", Json::Value(Json::objectValue), &reply, QLN_RESPONSE_LOGIN);
    if (ok) {
        TakeLogin(reply, true);
    }
    return ok ? 1 : 0;
}

// Only while the service still answers: a dropped connection logs out.
int32_t QLNIsLoggedIn()
{
    if (!OnlineSession().connection.IsOpen()) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(OnlineSession().lock);
    return OnlineSession().loggedIn ? 1 : 0;
}

uint32_t QLNGetUserPlayerID()
{
    std::lock_guard<std::mutex> guard(OnlineSession().lock);
    return OnlineSession().userId;
}

char* QLNGetUserNickA()
{
    std::lock_guard<std::mutex> guard(OnlineSession().lock);
    if (!OnlineSession().loggedIn) {
        return nullptr;
    }
    return CopyOnlineText(OnlineSession().nick);
}

SQLNPlayerData* QLNGetUserPlayerDataExA()
{
    if (!QLNIsLoggedIn()) {
        return nullptr;
    }
    Json::Value request;
    request["playerId"] = 0;
    Json::Value reply;
    if (!CallOnlineService("GetPlayer", std::move(request), &reply) || !reply["player"].isObject()) {
        return nullptr;
    }
    auto* player = new SQLNPlayerData;
    OnlinePlayerFromJson(reply["player"], player);
    return player;
}

// The library keeps the text; empty when the user has no avatar here.
const char* QLNGetUserAvatarImageFilenameA()
{
    static thread_local std::string copy;
    std::lock_guard<std::mutex> guard(OnlineSession().lock);
    copy = OnlineSession().avatarFile;
    return copy.c_str();
}

// The bytes are the library's: freed with QLNFreeStringA.
int32_t QLNGetUserAvatarImage(uint8_t** bytes, uint32_t* length)
{
    if (!bytes || !length) {
        return 0;
    }
    *bytes = nullptr;
    *length = 0;
    std::string path;
    {
        std::lock_guard<std::mutex> guard(OnlineSession().lock);
        path = OnlineSession().avatarFile;
    }
    std::ifstream file(path, std::ios::binary);
    if (path.empty() || !file) {
        return 0;
    }
    const std::vector<char> content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    char* copy = new char[content.size() + 1];
    std::memcpy(copy, content.data(), content.size());
    *bytes = reinterpret_cast<uint8_t*>(copy);
    *length = uint32_t(content.size());
    return 1;
}

// "Connected" means the local service answers.
int32_t QLNVerifyInternetConnected()
{
    return OnlineSession().connection.IsOpen() ? 1 : 0;
}

int32_t QLNGetLastResponseDataExA(uint32_t kind, SQLNResponseData** response)
{
    if (!response) {
        return 0;
    }
    *response = nullptr;
    std::lock_guard<std::mutex> guard(OnlineSession().lock);
    auto found = OnlineSession().lastResponses.find(kind);
    if (found == OnlineSession().lastResponses.end()) {
        return 0;
    }
    auto* data = new SQLNResponseData;
    data->code = found->second.first;
    data->message = CopyOnlineText(found->second.second);
    *response = data;
    return 1;
}
