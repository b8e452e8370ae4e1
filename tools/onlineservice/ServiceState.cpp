/*
 * Loads accounts, games and other data from JSON text, tracks one session per client, and answers
 * requests. Handle finds the session under m_Lock, HandleChecked insists on a Hello, looks the
 * call up in the Calls table, and RefusalOf decides from the row's right whether the handler runs.
 * Handlers return the reply and append lines for other clients to the pushes vector. Because
 * Handle and CloseSession hold m_Lock throughout, the helpers and handlers they reach must not
 * take it again. An account is known by its index in m_Accounts, and user id 0 means nobody is
 * logged in.
 */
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
// Parses the text and checks only the outermost shape; the types of the entries are left to the
// caller. On failure *error holds either the parser's messages or the missing-list text.
bool ReadAccountsText(const std::string& text, Json::Value* root, std::string* error)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(text.data(), text.data() + text.size(), root, error)) {
        return false;
    }
    // The object test has to come first: looking up a name in a JSON array or number throws, while
    // on an object a missing "users" simply yields null, which is not an array.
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

// May throw Json::Exception, which LoadAccounts turns into a false return. The accounts are
// collected in a local list before m_Lock is taken, so a text refused while the users are read
// leaves the accounts in use untouched.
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
        // playerId 0 is refused because UserIdOf returns 0 for a session without an account; a
        // user with that id could log in and still be treated as not logged in.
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
    // Replaces the whole list rather than adding to it. Sessions refer to accounts by position, so
    // the order of "users" in the text decides which account an index means.
    m_Accounts.swap(accounts);
    // The sections from here on are optional: a missing one reads as null, and looping over null
    // makes no rounds. Unlike the accounts, their entries are added to the maps, and an entry with
    // a key already there replaces the old one.
    for (const Json::Value& entry : root["games"]) {
        SGame game;
        game.gameId = JsonUInt(entry, "gameId", m_NextGameId);
        game.name = JsonText(entry, "name");
        game.password = JsonText(entry, "password");
        game.mapName = JsonText(entry, "mapName");
        game.mapId = JsonUInt(entry, "mapId");
        game.version = JsonText(entry, "version");
        game.creatorId = JsonUInt(entry, "creatorId");
        // A loaded game starts with its creator as host, so the creator's user id is the one that
        // gets the host's rights.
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
        // A game listed without players still gets its creator as a seat. The nick is looked up in
        // the accounts just swapped in, which is why the users are loaded before the games; a
        // creator without an account keeps an empty name.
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
        // Keeps the counter above every id loaded. With the counter at 5, a game with id 9 moves
        // it to 10, while one with id 2 leaves it at 5, so an id taken from the counter does not
        // replace a loaded game.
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

// Has to be called before clients are served: as long as m_Key is empty, HandleChecked refuses
// each Hello.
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
    // Each game carries its own copy of the address, so the ones already present are updated too.
    // That makes it irrelevant whether this is called before or after LoadAccounts.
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

// Takes printf arguments and adds no line end of its own. It does not lock m_Lock, because
// handlers such as OnLogin call it with that lock held and a std::mutex cannot be taken twice by
// one thread.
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

// The returned number is what the caller passes to Handle and CloseSession later. The session is
// stored under it and also keeps it as its id, which OnLogout needs to find its own place in the
// queue.
uint32_t CServiceState::OpenSession()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    const uint32_t session = m_NextSession++;
    m_Sessions[session].id = session;
    return session;
}

// An id that is not open is ignored, so closing twice does no harm. The order matters: the queue
// and the game are dealt with while the session and its account can still be looked up, and the
// chat channels after it is gone.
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
    // Copied because the erase destroys the session and its set with it. Erasing before the loop
    // means the user lists are pushed when this session is no longer in m_Sessions.
    const std::set<std::string> channels = session.channels;
    m_Sessions.erase(found);
    for (const std::string& channel : channels) {
        PushChatUsers(channel, pushes);
    }
}

// The lock is held from the session lookup to the finished reply, so calls from different
// connections run one after another and the session reference stays valid. *close tells the caller
// to drop the connection once the call is answered.
Json::Value CServiceState::Handle(uint32_t sessionId, const Json::Value& request, std::vector<SPush>* pushes,
                                  bool* close)
{
    *close = false;
    // The reply repeats this id so the client can match it to its request. A missing, negative or
    // text id counts as 0: both -1 and "7" in quotes give 0.
    const uint32_t id = request["id"].isUInt() ? request["id"].asUInt() : 0;
    const std::string call = request["call"].isString() ? request["call"].asString() : std::string();
    std::lock_guard<std::mutex> hold(m_Lock);
    auto found = m_Sessions.find(sessionId);
    if (found == m_Sessions.end()) {
        *close = true;
        return ServiceReply(id, false, CODE_BAD_REQUEST, "no session");
    }
    try {
        // *close is still false here, so a badly typed field costs the client this one call and
        // not its connection.
        return HandleChecked(found->second, call, id, request, pushes, close);
    } catch (const Json::Exception&) {
        // A request with a field of an unexpected type: refused, the service goes on.
        return ServiceReply(id, false, CODE_BAD_REQUEST, "A field of the request has an unexpected type.");
    }
}

// Passes a request through its gates in order: Hello, greeted, known call, right, handler. The
// first two failures close the connection; an unknown call or a missing right only gets a refusal.
Json::Value CServiceState::HandleChecked(SSession& session, const std::string& call, uint32_t id,
                                         const Json::Value& request, std::vector<SPush>* pushes, bool* close)
{
    if (call == "Hello") {
        // The key is compared, never echoed or logged.
        const std::string key = request["key"].isString() ? request["key"].asString() : std::string();
        // The key is checked on each Hello, also on a repeated one, so a later Hello with a wrong
        // key closes a connection that was already greeted.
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
    const auto& calls = Calls();
    auto found = calls.find(call);
    if (found == calls.end()) {
        return ServiceReply(id, false, CODE_BAD_REQUEST, "unknown call");
    }
    const SCall& row = found->second;
    const SRefusal refusal = RefusalOf(session, row.right, request);
    if (refusal.code != CODE_OK) {
        const SGame* game = GameOf(session);
        // Only the "not host" refusal can be turned into an ok, and the handler is not run for it.
        // Example: a player who is not host sends StartGame for a game already started; RefusalOf
        // gives CODE_NOT_HOST, StartedAlready is true, and the player gets ok with nothing
        // changed.
        if (row.holds && refusal.code == CODE_NOT_HOST && game && (this->*row.holds)(*game, request)) {
            return ServiceReply(id, true, CODE_OK, "");
        }
        // A client reaching for what another holds (the host's game,
        // another's record, another's save) is named on the log; one only
        // not logged in or in no game touches nothing of anyone's.
        if (refusal.code != CODE_NOT_LOGGED_IN && refusal.code != CODE_NOT_IN_GAME) {
            WarnRefused(session, call, refusal.why);
        }
        return ServiceReply(id, false, refusal.code, refusal.message);
    }
    Json::Value reply = (this->*(row.handler))(session, id, request, pushes);
    // Set last, so the reply carries the request's id whatever the handler put there.
    reply["id"] = id;
    return reply;
}

// Every call after Hello, with who may make it. Hello itself is anyone's
// first line (HandleChecked); a crash report comes at the start after the
// crash, before any log-in. Host-only calls change the game for every
// player; a player changes only its own record; a saved game is its
// players'. A player's repeat of what the host did already (its client
// hears of it from the game server too) is answered ok.
const std::map<std::string, CServiceState::SCall>& CServiceState::Calls()
{
    // Built once, on the first use. A row holds the handler, the right RefusalOf checks and, for
    // some host calls, the test that tells a harmless repeat. A new call needs a row here, or it
    // is answered as unknown.
    static const std::map<std::string, SCall> table = {
        {"Login", {&CServiceState::OnLogin, RIGHT_GREETED}},
        {"AutoLogin", {&CServiceState::OnAutoLogin, RIGHT_GREETED}},
        {"UploadCrash", {&CServiceState::OnUploadCrash, RIGHT_GREETED}},
        {"Logout", {&CServiceState::OnLogout, RIGHT_LOGGED_IN}},
        {"CreateGame", {&CServiceState::OnCreateGame, RIGHT_LOGGED_IN}},
        {"JoinGame", {&CServiceState::OnJoinGame, RIGHT_LOGGED_IN}},
        {"ListGames", {&CServiceState::OnListGames, RIGHT_LOGGED_IN}},
        {"GetGame", {&CServiceState::OnGetGame, RIGHT_MEMBER}},
        {"UpdateGameData", {&CServiceState::OnUpdateGameData, RIGHT_HOST}},
        {"UpdateGame", {&CServiceState::OnUpdateGame, RIGHT_HOST}},
        {"UpdateFrequency", {&CServiceState::OnUpdateFrequency, RIGHT_LOGGED_IN}},
        {"StartGame", {&CServiceState::OnStartGame, RIGHT_HOST, &CServiceState::StartedAlready}},
        {"QuitGame", {&CServiceState::OnQuitGame, RIGHT_MEMBER}},
        {"CancelGame", {&CServiceState::OnCancelGame, RIGHT_HOST}},
        {"PostCompletedGame", {&CServiceState::OnPostCompletedGame, RIGHT_HOST}},
        {"ReplaceHost", {&CServiceState::OnReplaceHost, RIGHT_HOST_IF_GONE}},
        {"IsHost", {&CServiceState::OnIsHost, RIGHT_LOGGED_IN}},
        {"KickPlayer", {&CServiceState::OnKickPlayer, RIGHT_HOST, &CServiceState::PlayerGoneAlready}},
        // Each player's client reports the game won at its end (the host's
        // client, which computed it, does not).
        {"SetGameProperty", {&CServiceState::OnSetGameProperty, RIGHT_HOST_OR_RESULT}},
        {"SetPlayerProperty", {&CServiceState::OnSetPlayerProperty, RIGHT_HOST_OR_SELF}},
        {"GetGameXml", {&CServiceState::OnGetGameXml, RIGHT_LOGGED_IN}},
        {"GetPlayerXml", {&CServiceState::OnGetPlayerXml, RIGHT_MEMBER}},
        // Every player hands in the copies the host and the others send it:
        // taken, and applied only from the host (the game) or the record's
        // own player.
        {"UpdateGameFromXml", {&CServiceState::OnUpdateGameFromXml, RIGHT_MEMBER}},
        {"UpdatePlayerFromXml", {&CServiceState::OnUpdatePlayerFromXml, RIGHT_MEMBER}},
        {"GetPlayer", {&CServiceState::OnGetPlayer, RIGHT_LOGGED_IN}},
        {"ListPlayers", {&CServiceState::OnListPlayers, RIGHT_MEMBER}},
        {"SetPlayerConnected",
         {&CServiceState::OnSetPlayerConnected, RIGHT_HOST_OR_SELF, &CServiceState::ConnectedAlready}},
        {"RemovePlayer", {&CServiceState::OnRemovePlayer, RIGHT_HOST_OR_SELF}},
        {"AddAIPlayer", {&CServiceState::OnAddAIPlayer, RIGHT_HOST}},
        {"RemoveAIPlayer", {&CServiceState::OnRemoveAIPlayer, RIGHT_HOST}},
        {"QuickStart", {&CServiceState::OnQuickStart, RIGHT_LOGGED_IN}},
        {"ExitQueue", {&CServiceState::OnExitQueue, RIGHT_LOGGED_IN}},
        {"MatchReady", {&CServiceState::OnMatchReady, RIGHT_HOST}},
        {"ListSavedGames", {&CServiceState::OnListSavedGames, RIGHT_LOGGED_IN}},   // lists the caller's only
        {"LoadGame", {&CServiceState::OnLoadGame, RIGHT_SAVE_PLAYER}},
        {"SaveGame", {&CServiceState::OnSaveGame, RIGHT_HOST_IN_GAME}},
        {"DeleteSavedGame", {&CServiceState::OnDeleteSavedGame, RIGHT_SAVER}},
        {"ChatJoin", {&CServiceState::OnChatJoin, RIGHT_LOGGED_IN}},
        {"ChatLeave", {&CServiceState::OnChatLeave, RIGHT_LOGGED_IN}},
        {"ChatSend", {&CServiceState::OnChatSend, RIGHT_LOGGED_IN}},
        {"ChatName", {&CServiceState::OnChatName, RIGHT_LOGGED_IN}},
        {"ListAchievements", {&CServiceState::OnListAchievements, RIGHT_LOGGED_IN}},
        {"PostAchievement", {&CServiceState::OnPostAchievement, RIGHT_LOGGED_IN}},   // the caller's own
        {"Download", {&CServiceState::OnDownload, RIGHT_FILE_READER}},
    };
    return table;
}

// Decides whether the session may make a call of this right, without changing anything. A default
// SRefusal means allowed. Otherwise its parts are the code, the message sent to the client and the
// reason written to the log, which may say more than the client is told.
CServiceState::SRefusal CServiceState::RefusalOf(const SSession& session, ERight right,
                                                 const Json::Value& request) const
{
    SRefusal refusal;
    if (right == RIGHT_GREETED) {
        return refusal;
    }
    const uint32_t user = UserIdOf(session);
    if (user == 0) {
        return {CODE_NOT_LOGGED_IN, "not logged in", "not logged in"};
    }
    auto current = m_Games.find(session.gameId);
    const SGame* game = current == m_Games.end() ? nullptr : &current->second;
    // Rights answered inside the switch do not require a current game. Those that break out do,
    // and are settled below it, from the weakest demand to the strictest.
    switch (right) {
    case RIGHT_GREETED:
    case RIGHT_LOGGED_IN:
        return refusal;
    case RIGHT_HOST_IN_GAME:
        // Outside a game the call is let through and its handler answers; inside one, only the
        // host passes.
        if (game && !IsHostOf(session, *game)) {
            return {CODE_NOT_HOST, "Only the host of the game.", "not the host"};
        }
        return refusal;
    case RIGHT_SAVE_PLAYER:
    case RIGHT_SAVER: {
        // Answered as the call answers a save that does not exist: the ids
        // of others' saves are not told apart from free ones.
        auto save = m_SavedGames.find(JsonUInt(request, "gameId"));
        if (save == m_SavedGames.end()) {
            return refusal;
        }
        // The request's "gameId" names the saved game here, not the session's current one.
        // RIGHT_SAVER asks for the owner alone, RIGHT_SAVE_PLAYER for anyone SaveBelongsTo
        // accepts.
        const bool mine =
            right == RIGHT_SAVER ? save->second.ownerId == user : SaveBelongsTo(save->second, user);
        if (!mine) {
            return {CODE_NOT_FOUND, "No such saved game.",
                    "saved game " + std::to_string(save->first) + " is not this user's"};
        }
        return refusal;
    }
    case RIGHT_FILE_READER: {
        const std::string source = JsonText(request, "source");
        // A source listed in m_Downloads is open to any logged-in user and is not looked up among
        // the saves. A source that is neither a download nor a save's file passes too, and the
        // handler answers for it.
        const SSavedGame* save = m_Downloads.count(source) != 0 ? nullptr : SaveOfFile(source);
        if (save && !SaveBelongsTo(*save, user)) {
            return {CODE_NOT_FOUND, "No such file.",
                    "the file " + source + " is of saved game " + std::to_string(save->gameId) +
                        ", not this user's"};
        }
        return refusal;
    }
    case RIGHT_MEMBER:
    case RIGHT_HOST:
    case RIGHT_HOST_OR_RESULT:
    case RIGHT_HOST_OR_SELF:
    case RIGHT_HOST_IF_GONE:
        break;
    }
    if (!game) {
        return {CODE_NOT_IN_GAME, "Not in a game.", "not in a game"};
    }
    // The host passes every right that is left, so the checks below deal only with players who are
    // not the host.
    if (right == RIGHT_MEMBER || IsHostOf(session, *game)) {
        return refusal;
    }
    if (right == RIGHT_HOST_OR_SELF) {
        if (MayReachPlayer(session, *game, request)) {
            return refusal;
        }
        return {CODE_NOT_HOST, "Only the host changes another player's record.",
                "player " + std::to_string(JsonUInt(request, "playerId")) + " is another's; not the host"};
    }
    if (right == RIGHT_HOST_OR_RESULT && IsGameResult(request)) {
        return refusal;
    }
    if (right == RIGHT_HOST_IF_GONE) {
        if (!HostPresent(*game)) {
            return refusal;
        }
        return {CODE_NOT_HOST, "The host is still in the game.",
                "the host " + std::to_string(game->hostId) + " is still in the game"};
    }
    return {CODE_NOT_HOST, "Only the host of the game.", "not the host"};
}

bool CServiceState::MayReachPlayer(const SSession& session, const SGame& game, const Json::Value& request) const
{
    // The record the call reaches: "playerId", 0 naming the caller unless a
    // computer player holds id 0 (RemovePlayer takes the id as it is).
    // Nobody's record: the call itself answers there is none.
    const uint32_t named = JsonUInt(request, "playerId");
    const SPlayer* reached = FindAnyPlayer(game, named);
    if (named == 0 && !reached) {
        return true;
    }
    // For caller 7: id 7 is its own record and passes, id 9 held by another player does not, and
    // id 9 held by nobody passes. The ai test is needed because a computer player's id may equal a
    // user's id, and its record belongs to the host.
    return !reached || (!reached->ai && reached->playerId == UserIdOf(session));
}

// The host counts as present while some open session is logged in as that user and still in this
// game. It walks all sessions, so m_Lock must be held.
bool CServiceState::HostPresent(const SGame& game) const
{
    // Without this test a session with no account, whose user id is also 0, would match a game
    // that has no host. A failed Login can leave such a session, as it clears the account but not
    // the game.
    if (game.hostId == 0) {
        return false;
    }
    for (const auto& [sessionId, session] : m_Sessions) {
        if (session.gameId == game.gameId && UserIdOf(session) == game.hostId) {
            return true;
        }
    }
    return false;
}

bool CServiceState::IsGameResult(const Json::Value& request)
{
    const Json::Value& value = request["int"];
    // Exactly the name "VictoryCondition" with "int" 1 lets a player who is not host through;
    // "int" 0 or another property stays with the host. The type is tested before the value is
    // read, since reading a text as a number would throw.
    return JsonText(request, "name") == "VictoryCondition" && value.isInt64() && value.asInt64() == 1;
}

bool CServiceState::StartedAlready(const SGame& game, const Json::Value& request) const
{
    return game.started;
}

// Makes a repeated KickPlayer succeed: once the named player is no longer found in the game, there
// is nothing left to do.
bool CServiceState::PlayerGoneAlready(const SGame& game, const Json::Value& request) const
{
    return FindPlayer(game, JsonUInt(request, "playerId")) == nullptr;
}

bool CServiceState::ConnectedAlready(const SGame& game, const Json::Value& request) const
{
    const SPlayer* player = FindPlayer(game, JsonUInt(request, "playerId"));
    // An unknown player gives false, so the refusal stands. Any "connected" other than 0 means
    // true: a request with 1 for a player already connected is a repeat, one with 0 is a change
    // and stays refused.
    return player && player->connected == (JsonUInt(request, "connected") != 0);
}

// Writes only while logging is on, and to stderr, whereas LogLine uses stdout. Expects m_Lock to
// be held, as it reads the session's account.
void CServiceState::WarnRefused(const SSession& session, const std::string& call, const std::string& why) const
{
    if (!m_Logging) {
        return;
    }
    const SAccount* account = AccountOf(session);
    std::fprintf(stderr, "WARNING: onlineservice: %s by %s (%u) in game %u refused: %s\n", call.c_str(),
                 account ? account->user.c_str() : "nobody", UserIdOf(session), session.gameId, why.c_str());
    std::fflush(stderr);
}

Json::Value CServiceState::OnLogin(SSession& session, uint32_t id, const Json::Value& request,
                                   std::vector<SPush>* pushes)
{
    const std::string user = JsonText(request, "user");
    const std::string password = JsonText(request, "password");
    // The first entry matching both texts wins. Its index goes into account, the user logged in
    // now, and into lastAccount, which a logout or failed log-in leaves alone so that AutoLogin
    // can return to it.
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
    // A failed attempt also ends a log-in this session had before. The reply does not tell whether
    // the name or the password was wrong, and the log names neither.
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
    // Only a successful OnLogin sets lastAccount, so no password is needed again. After Login and
    // Logout, AutoLogin restores the same user on this connection.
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
    // Cleared last, so UserIdOf still names the player while the game is being left.
    session.account = -1;
    return ServiceReply(id, true, CODE_OK, "");
}

// Returns null for -1 (nobody) and for an index past the end of the list. The pointer leads into
// m_Accounts, which LoadAccounts replaces, so use it only while m_Lock is held.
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
