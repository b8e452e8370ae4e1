#include "tools/onlineservice/ServiceState.h"
#include "tools/onlineservice/ServiceJson.h"

#include <cstdarg>
#include <cstdio>
#include <memory>

#include <json/reader.h>

// Sessions, the accounts file, the hello and log-in calls and the table of
// every call. Games live in ServiceGames.cpp, the rest in ServiceExtras.cpp.

namespace
{
bool ReadAccountsText(const std::string& text, Json::Value* root, std::string* error)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(text.data(), text.data() + text.size(), root, error)) {
        return false;
    }
    if (!root->isObject() || !(*root)["users"].isArray()) {
        *error = "no \"users\" list";
        return false;
    }
    return true;
}
} // namespace

CServiceState::CServiceState() = default;

bool CServiceState::LoadAccounts(const std::string& text, std::string* error)
{
    // The file is outside input: a value of an unexpected type anywhere is a
    // refusal, not an exception.
    try {
        return LoadAccountsChecked(text, error);
    } catch (const Json::Exception& exception) {
        *error = std::string("a value of an unexpected type: ") + exception.what();
        return false;
    }
}

bool CServiceState::LoadAccountsChecked(const std::string& text, std::string* error)
{
    Json::Value root;
    if (!ReadAccountsText(text, &root, error)) {
        return false;
    }
    std::vector<SAccount> accounts;
    for (const Json::Value& entry : root["users"]) {
        SAccount account;
        account.user = JsonText(entry, "user");
        account.password = JsonText(entry, "password");
        account.nick = JsonText(entry, "nick");
        account.playerId = JsonUInt(entry, "playerId");
        account.league = JsonUInt(entry, "league");
        account.rank = JsonUInt(entry, "rank");
        account.avatar = JsonText(entry, "avatar");
        if (account.user.empty() || account.playerId == 0) {
            *error = "a user without \"user\" or \"playerId\"";
            return false;
        }
        if (account.nick.empty()) {
            account.nick = account.user;
        }
        accounts.push_back(account);
    }
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Accounts.swap(accounts);
    for (const Json::Value& entry : root["games"]) {
        SGame game;
        game.gameId = JsonUInt(entry, "gameId", m_NextGameId);
        game.name = JsonText(entry, "name");
        game.password = JsonText(entry, "password");
        game.mapName = JsonText(entry, "mapName");
        game.mapId = JsonUInt(entry, "mapId");
        game.version = JsonText(entry, "version");
        game.creatorId = JsonUInt(entry, "creatorId");
        game.hostId = game.creatorId;
        game.maxPlayers = JsonUInt(entry, "maxPlayers", 2);
        game.state = JsonUInt(entry, "state");
        game.serverHost = m_ServerHost;
        game.serverPort = m_ServerPort;
        for (const Json::Value& seat : entry["players"]) {
            SPlayer player;
            player.playerId = JsonUInt(seat, "playerId");
            player.name = JsonText(seat, "name");
            player.teamId = JsonUInt(seat, "teamId");
            player.factionId = JsonUInt(seat, "factionId");
            player.allyId = JsonUInt(seat, "allyId");
            player.champion = JsonUInt(seat, "champion");
            player.ai = JsonUInt(seat, "ai") != 0;
            game.players.push_back(player);
        }
        if (game.players.empty() && game.creatorId != 0) {
            SPlayer creator;
            creator.playerId = game.creatorId;
            for (const SAccount& account : m_Accounts) {
                if (account.playerId == game.creatorId) {
                    creator.name = account.nick;
                }
            }
            game.players.push_back(creator);
        }
        m_NextGameId = std::max(m_NextGameId, game.gameId + 1);
        m_Games[game.gameId] = game;
    }
    for (const Json::Value& entry : root["matchmaking"]) {
        m_MatchmakingTexts[JsonUInt(entry, "code")] = JsonText(entry, "message");
    }
    for (const Json::Value& entry : root["achievements"]) {
        m_Achievements[JsonUInt(entry, "playerId")] = entry["list"];
    }
    for (const Json::Value& entry : root["downloads"]) {
        m_Downloads[JsonText(entry, "source")] = JsonText(entry, "bytes");
    }
    return true;
}

void CServiceState::SetKey(const std::string& key)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Key = key;
}

void CServiceState::SetGameServer(const std::string& host, uint32_t port)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_ServerHost = host;
    m_ServerPort = port;
    for (auto& [gameId, game] : m_Games) {
        game.serverHost = host;
        game.serverPort = port;
    }
}

void CServiceState::SetUploadFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_UploadFolder = folder;
}

std::string CServiceState::GetUploadFolder() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_UploadFolder;
}

void CServiceState::SetLogging(bool on)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Logging = on;
}

void CServiceState::LogLine(const char* format, ...) const
{
    if (!m_Logging) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::fflush(stdout);
}

uint32_t CServiceState::OpenSession()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    const uint32_t session = m_NextSession++;
    m_Sessions[session].id = session;
    return session;
}

void CServiceState::CloseSession(uint32_t sessionId, std::vector<SPush>* pushes)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    auto found = m_Sessions.find(sessionId);
    if (found == m_Sessions.end()) {
        return;
    }
    SSession& session = found->second;
    RemoveFromQueue(sessionId);
    // A dropped client stays a player of a started game (the game server
    // reports it lost; the others mark it disconnected); it leaves a game
    // still in its lobby.
    SGame* game = GameOf(session);
    if (game && !game->started) {
        LeaveCurrentGame(session, pushes);
    } else if (game) {
        if (SPlayer* player = FindPlayer(*game, UserIdOf(session))) {
            player->connected = false;
        }
    }
    const std::set<std::string> channels = session.channels;
    m_Sessions.erase(found);
    for (const std::string& channel : channels) {
        PushChatUsers(channel, pushes);
    }
}

Json::Value CServiceState::Handle(uint32_t sessionId, const Json::Value& request, std::vector<SPush>* pushes,
                                  bool* close)
{
    *close = false;
    const uint32_t id = request["id"].isUInt() ? request["id"].asUInt() : 0;
    const std::string call = request["call"].isString() ? request["call"].asString() : std::string();
    std::lock_guard<std::mutex> hold(m_Lock);
    auto found = m_Sessions.find(sessionId);
    if (found == m_Sessions.end()) {
        *close = true;
        return ServiceReply(id, false, CODE_BAD_REQUEST, "no session");
    }
    try {
        return HandleChecked(found->second, call, id, request, pushes, close);
    } catch (const Json::Exception&) {
        // A request with a field of an unexpected type: refused, the service goes on.
        return ServiceReply(id, false, CODE_BAD_REQUEST, "A field of the request has an unexpected type.");
    }
}

Json::Value CServiceState::HandleChecked(SSession& session, const std::string& call, uint32_t id,
                                         const Json::Value& request, std::vector<SPush>* pushes, bool* close)
{
    if (call == "Hello") {
        // The key is compared, never echoed or logged.
        const std::string key = request["key"].isString() ? request["key"].asString() : std::string();
        if (m_Key.empty() || key != m_Key) {
            *close = true;
            return ServiceReply(id, false, CODE_BAD_REQUEST, "this client's key is not the service's");
        }
        session.greeted = true;
        return ServiceReply(id, true, CODE_OK, "");
    }
    if (!session.greeted) {
        *close = true;
        return ServiceReply(id, false, CODE_BAD_REQUEST, "the first call must be Hello");
    }
    const auto& handlers = Handlers();
    auto handler = handlers.find(call);
    if (handler == handlers.end()) {
        return ServiceReply(id, false, CODE_BAD_REQUEST, "unknown call");
    }
    // A crash report comes at the start after the crash, before any log-in.
    if (call != "Login" && call != "AutoLogin" && call != "UploadCrash" && !AccountOf(session)) {
        return ServiceReply(id, false, CODE_NOT_LOGGED_IN, "not logged in");
    }
    Json::Value reply = (this->*(handler->second))(session, id, request, pushes);
    reply["id"] = id;
    return reply;
}

const std::map<std::string, CServiceState::Handler>& CServiceState::Handlers()
{
    static const std::map<std::string, Handler> table = {
        {"Login", &CServiceState::OnLogin},
        {"AutoLogin", &CServiceState::OnAutoLogin},
        {"Logout", &CServiceState::OnLogout},
        {"CreateGame", &CServiceState::OnCreateGame},
        {"JoinGame", &CServiceState::OnJoinGame},
        {"ListGames", &CServiceState::OnListGames},
        {"GetGame", &CServiceState::OnGetGame},
        {"UpdateGameData", &CServiceState::OnUpdateGameData},
        {"UpdateGame", &CServiceState::OnUpdateGame},
        {"UpdateFrequency", &CServiceState::OnUpdateFrequency},
        {"StartGame", &CServiceState::OnStartGame},
        {"QuitGame", &CServiceState::OnQuitGame},
        {"CancelGame", &CServiceState::OnCancelGame},
        {"PostCompletedGame", &CServiceState::OnPostCompletedGame},
        {"ReplaceHost", &CServiceState::OnReplaceHost},
        {"IsHost", &CServiceState::OnIsHost},
        {"KickPlayer", &CServiceState::OnKickPlayer},
        {"SetGameProperty", &CServiceState::OnSetGameProperty},
        {"SetPlayerProperty", &CServiceState::OnSetPlayerProperty},
        {"GetGameXml", &CServiceState::OnGetGameXml},
        {"GetPlayerXml", &CServiceState::OnGetPlayerXml},
        {"UpdateGameFromXml", &CServiceState::OnUpdateGameFromXml},
        {"UpdatePlayerFromXml", &CServiceState::OnUpdatePlayerFromXml},
        {"GetPlayer", &CServiceState::OnGetPlayer},
        {"ListPlayers", &CServiceState::OnListPlayers},
        {"SetPlayerConnected", &CServiceState::OnSetPlayerConnected},
        {"RemovePlayer", &CServiceState::OnRemovePlayer},
        {"AddAIPlayer", &CServiceState::OnAddAIPlayer},
        {"RemoveAIPlayer", &CServiceState::OnRemoveAIPlayer},
        {"QuickStart", &CServiceState::OnQuickStart},
        {"ExitQueue", &CServiceState::OnExitQueue},
        {"MatchReady", &CServiceState::OnMatchReady},
        {"ListSavedGames", &CServiceState::OnListSavedGames},
        {"LoadGame", &CServiceState::OnLoadGame},
        {"SaveGame", &CServiceState::OnSaveGame},
        {"DeleteSavedGame", &CServiceState::OnDeleteSavedGame},
        {"ChatJoin", &CServiceState::OnChatJoin},
        {"ChatLeave", &CServiceState::OnChatLeave},
        {"ChatSend", &CServiceState::OnChatSend},
        {"ChatName", &CServiceState::OnChatName},
        {"ListAchievements", &CServiceState::OnListAchievements},
        {"PostAchievement", &CServiceState::OnPostAchievement},
        {"Download", &CServiceState::OnDownload},
        {"UploadCrash", &CServiceState::OnUploadCrash},
    };
    return table;
}

Json::Value CServiceState::OnLogin(SSession& session, uint32_t id, const Json::Value& request,
                                   std::vector<SPush>* pushes)
{
    const std::string user = JsonText(request, "user");
    const std::string password = JsonText(request, "password");
    for (size_t index = 0; index < m_Accounts.size(); ++index) {
        const SAccount& account = m_Accounts[index];
        if (account.user == user && account.password == password) {
            session.account = int32_t(index);
            session.lastAccount = int32_t(index);
            LogLine("login %s (%u)\n", account.user.c_str(), account.playerId);
            Json::Value reply = ServiceReply(id, true, CODE_OK, "");
            reply["playerId"] = account.playerId;
            reply["nick"] = account.nick;
            return reply;
        }
    }
    session.account = -1;
    LogLine("login refused: code %u\n", uint32_t(CODE_BAD_LOGIN));
    return ServiceReply(id, false, CODE_BAD_LOGIN, "Unknown user name or wrong password.");
}

Json::Value CServiceState::OnAutoLogin(SSession& session, uint32_t id, const Json::Value& request,
                                       std::vector<SPush>* pushes)
{
    // Only the user this connection logged in before: nothing is remembered
    // across connections, so a fresh client has no automatic log-in.
    if (session.lastAccount < 0) {
        return ServiceReply(id, false, CODE_BAD_LOGIN, "No saved log-in.");
    }
    session.account = session.lastAccount;
    const SAccount& account = m_Accounts[size_t(session.account)];
    Json::Value reply = ServiceReply(id, true, CODE_OK, "");
    reply["playerId"] = account.playerId;
    reply["nick"] = account.nick;
    return reply;
}

Json::Value CServiceState::OnLogout(SSession& session, uint32_t id, const Json::Value& request,
                                    std::vector<SPush>* pushes)
{
    RemoveFromQueue(session.id);
    LeaveCurrentGame(session, pushes);
    session.account = -1;
    return ServiceReply(id, true, CODE_OK, "");
}

const CServiceState::SAccount* CServiceState::AccountOf(const SSession& session) const
{
    if (session.account < 0 || size_t(session.account) >= m_Accounts.size()) {
        return nullptr;
    }
    return &m_Accounts[size_t(session.account)];
}

uint32_t CServiceState::UserIdOf(const SSession& session) const
{
    const SAccount* account = AccountOf(session);
    return account ? account->playerId : 0;
}
