/*
 * Each On handler receives a session and a JSON request, finds the game in m_Games, changes it and
 * returns a JSON reply, while notices for other sessions are appended to the caller's pushes
 * vector. Membership is held twice, as the gameId of a session and as a seat in the players of a
 * game, so code that ends, leaves or joins a game must keep the two in step. Property writes,
 * whether single or from XML, go through SetGameProperty and SetPlayerProperty, which apply the
 * ranges and skip reserved names. Quick match keeps one queue per mode in m_Queues, and
 * FormMatches turns its front entries into a game in the same m_Games map.
 */
#include "tools/onlineservice/ServiceState.h"
#include "tools/onlineservice/ServiceJson.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <pugixml.hpp>

// Online games: create, join, list, start, quit, cancel, kick, host
// replacement, players and computer players, properties and the XML the
// client reads, and quick-match matchmaking.

namespace
{
// Sent as the kind of a GameDataUpdated event when a game changes or ends. The event carries no
// game data, so a client has to ask for the new state.
constexpr uint32_t GAME_CHANGED_KIND = 1;
// Sent with the same event name, but to the sessions FormMatches has just placed in a game.
constexpr uint32_t MATCH_READY_KIND = 14;
// Ceiling for a requested or changed player maximum, and the admission limit while the maximum of
// a game is still below 2. Computer players count towards it.
constexpr uint32_t MAX_GAME_PLAYERS = 16;
// Reported to the client by OnUpdateFrequency; nothing here is timed by it.
constexpr uint32_t UPDATE_FREQUENCY_SECONDS = 10;

// Decimal text to a number; false for anything else (signs, spaces, overflow).
bool ParseDecimal(const std::string& text, uint32_t* value)
{
    // Ten digits are enough for the largest 32-bit number, 4294967295, and any ten digits fit in
    // 64 bits, so strtoull below cannot overflow. Leading zeros pass within that length: "0007"
    // gives 7.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    // Parsed in 64 bits so that a value just past the range is seen rather than wrapped:
    // 4294967296 has ten digits, passes the first test and is refused by the next. The output is
    // written only on success, so callers keep their initial value otherwise.
    const unsigned long long number = std::strtoull(text.c_str(), nullptr, 10);
    if (number > 0xffffffffull) {
        return false;
    }
    *value = uint32_t(number);
    return true;
}

void AppendValue(pugi::xml_node parent, const char* name, const std::string& value)
{
    parent.append_child(name).text().set(value.c_str());
}

void AppendValue(pugi::xml_node parent, const char* name, uint32_t value)
{
    parent.append_child(name).text().set(value);
}

// Raw format adds no indentation or line breaks. MatchmakingMessage relies on getting bare
// fragments that it can join, and GameXml parses the text of a player again.
std::string PrintXml(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

// Element names for properties: the names the client writes are plain
// words; anything else cannot be an element and is refused.
bool IsPropertyName(const std::string& name)
{
    // The cast matters because the character functions of the C library are undefined for negative
    // char values, which bytes above 127 can be. The first character must be a letter: "Team_1"
    // passes, "1Team" and "_Team" do not.
    if (name.empty() || name.size() > 64 || !std::isalpha(static_cast<unsigned char>(name[0]))) {
        return false;
    }
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// How many players a game admits. A game is created with a maximum of 1
// (the host alone) and its host raises it in the lobby or fixes it to the
// players present at the start: until then a maximum below 2 does not
// limit, or nobody could ever join a fresh game.
uint32_t AdmissionLimit(uint32_t maxPlayers)
{
    // A maximum of 1 admits up to 16 players, a maximum of 4 admits 4. The stored maxPlayers is
    // left alone, so clients still read 1 from a fresh game.
    return maxPlayers < 2 ? MAX_GAME_PLAYERS : maxPlayers;
}

// Number of queued sessions that make one game of the mode. Zero marks an unknown mode:
// OnQuickStart refuses it and FormMatches forms nothing for it.
uint32_t PlayersForMode(uint32_t mode)
{
    switch (mode) {
    case 3:
        return 2;   // one against one
    case 2:
    case 5:
        return 4;   // two against two
    case 7:
        return 4;   // free for all
    default:
        return 0;
    }
}
} // namespace

// Gives the game the session is in, or null when its gameId is 0 or names a game that is gone. The
// pointer leads into m_Games, so it must not be used after EndGame, or after a LeaveCurrentGame
// that may have ended the game.
CServiceState::SGame* CServiceState::GameOf(const SSession& session)
{
    auto found = m_Games.find(session.gameId);
    return found == m_Games.end() ? nullptr : &found->second;
}

// Looks for human seats only. Computer players take their ids from the host's request, so one of
// them may carry the same number as a user and must not be mistaken for that user. The pointer is
// good until the players vector changes.
CServiceState::SPlayer* CServiceState::FindPlayer(SGame& game, uint32_t playerId)
{
    for (SPlayer& player : game.players) {
        if (player.playerId == playerId && !player.ai) {
            return &player;
        }
    }
    return nullptr;
}

const CServiceState::SPlayer* CServiceState::FindPlayer(const SGame& game, uint32_t playerId) const
{
    for (const SPlayer& player : game.players) {
        if (player.playerId == playerId && !player.ai) {
            return &player;
        }
    }
    return nullptr;
}

// Searches humans first and falls back to computer players, so when both carry the same id the
// human wins whatever the order of the seats.
const CServiceState::SPlayer* CServiceState::FindAnyPlayer(const SGame& game, uint32_t playerId) const
{
    if (const SPlayer* human = FindPlayer(game, playerId)) {
        return human;
    }
    for (const SPlayer& player : game.players) {
        if (player.playerId == playerId) {
            return &player;
        }
    }
    return nullptr;
}

bool CServiceState::IsHostOf(const SSession& session, const SGame& game) const
{
    const uint32_t user = UserIdOf(session);
    // A game without a host has hostId 0. Without the test for 0, a session whose user id is 0
    // would count as the host of such a game.
    return user != 0 && game.hostId == user;
}

// Summary used in replies and lists. It tells whether a password is set but not the password
// itself, and leaves out the free properties, which only GameXml writes.
Json::Value CServiceState::GameToJson(const SGame& game) const
{
    Json::Value value;
    value["gameId"] = game.gameId;
    value["name"] = game.name;
    value["mapName"] = game.mapName;
    value["mapId"] = game.mapId;
    value["version"] = game.version;
    value["creatorId"] = game.creatorId;
    value["hostId"] = game.hostId;
    value["maxPlayers"] = game.maxPlayers;
    // Counts seats, so computer players and players marked as not connected are included.
    value["currentPlayers"] = uint32_t(game.players.size());
    value["listValue"] = game.listValue;
    value["hasPassword"] = game.password.empty() ? 0 : 1;
    value["teamId"] = game.teamId;
    value["entityId"] = game.entityId;
    value["serverHost"] = game.serverHost;
    value["serverPort"] = game.serverPort;
    value["state"] = game.state;
    value["started"] = game.started ? 1 : 0;
    return value;
}

// The same value is called factionId here and EntityID in PlayerXml and SetPlayerProperty; a
// rename on one side has to keep that pairing.
Json::Value CServiceState::PlayerToJson(const SPlayer& player)
{
    Json::Value value;
    value["playerId"] = player.playerId;
    value["name"] = player.name;
    value["teamId"] = player.teamId;
    value["factionId"] = player.factionId;
    value["league"] = player.league;
    value["allyId"] = player.allyId;
    value["champion"] = player.champion;
    value["rank"] = player.rank;
    value["ai"] = player.ai ? 1 : 0;
    value["connected"] = player.connected ? 1 : 0;
    return value;
}

// Writes the fixed elements first and the free properties after them. The fixed names must stay
// among those SetPlayerProperty handles or ignores, because otherwise a client that writes back
// what it read would store them as free properties and the element would appear twice.
std::string CServiceState::PlayerXml(const SPlayer& player)
{
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("Player");
    AppendValue(node, "PlayerID", player.playerId);
    AppendValue(node, "PlayerName", player.name);
    AppendValue(node, "TeamID", player.teamId);
    AppendValue(node, "AllyID", player.allyId);
    AppendValue(node, "EntityID", player.factionId);
    AppendValue(node, "ChampionID", player.champion);
    AppendValue(node, "League", player.league);
    AppendValue(node, "Rank", player.rank);
    AppendValue(node, "AIPlayer", player.ai ? 1u : 0u);
    AppendValue(node, "Connected", player.connected ? 1u : 0u);
    for (const auto& [name, value] : player.properties) {
        AppendValue(node, name.c_str(), value);
    }
    return PrintXml(node);
}

// Builds a Game element with GameInfo and Players below it. As with players, each fixed name in
// GameInfo needs its branch in SetGameProperty, or a host returning this XML would add a second
// element of that name through the properties.
std::string CServiceState::GameXml(const SGame& game) const
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Game");
    pugi::xml_node info = root.append_child("GameInfo");
    AppendValue(info, "GameID", game.gameId);
    AppendValue(info, "GameName", game.name);
    AppendValue(info, "MapName", game.mapName);
    AppendValue(info, "MapID", game.mapId);
    AppendValue(info, "MaxPlayers", game.maxPlayers);
    AppendValue(info, "CurrentPlayers", uint32_t(game.players.size()));
    AppendValue(info, "HostID", game.hostId);
    AppendValue(info, "ServerAddress", game.serverHost);
    AppendValue(info, "ServerPort", game.serverPort);
    AppendValue(info, "State", game.state);
    AppendValue(info, "HasPassword", game.password.empty() ? 0u : 1u);
    for (const auto& [name, value] : game.properties) {
        AppendValue(info, name.c_str(), value);
    }
    pugi::xml_node players = root.append_child("Players");
    for (const SPlayer& player : game.players) {
        // Each player is parsed from its own XML so that PlayerXml stays the one place that lays
        // out a player. Nodes belong to their document, so the element is copied into the outer
        // one before the temporary document goes out of scope.
        pugi::xml_document one;
        one.load_string(PlayerXml(player).c_str());
        players.append_copy(one.first_child());
    }
    return PrintXml(root);
}

std::string CServiceState::GetGameXml(uint32_t gameId) const
{
    // Takes the lock itself, and std::mutex is not recursive: code that already holds m_Lock must
    // call GameXml directly, as OnGetGameXml does, or it would deadlock. An unknown game gives an
    // empty string.
    std::lock_guard<std::mutex> hold(m_Lock);
    auto found = m_Games.find(gameId);
    return found == m_Games.end() ? std::string() : GameXml(found->second);
}

// Applies one named value to a game. Values that are out of range or not numeric where a number is
// needed are dropped without an error, so a caller that answers with success has not thereby
// confirmed the change. Names without a branch are kept as text and come back through GameXml.
void CServiceState::SetGameProperty(SGame& game, const std::string& name, const std::string& value)
{
    uint32_t number = 0;
    const bool isNumber = ParseDecimal(value, &number);
    // With three players seated, 2 is ignored, 3 to 16 are taken and 17 is ignored. The test for
    // at least 1 still matters for a game with no seats, where the comparison with the player
    // count alone would let 0 through.
    if (name == "MaxPlayers") {
        // Never below the players present, never above the service's limit.
        if (isNumber && number >= game.players.size() && number >= 1 && number <= MAX_GAME_PLAYERS) {
            game.maxPlayers = number;
        }
    } else if (name == "MapID") {
        if (isNumber) {
            game.mapId = number;
        }
    } else if (name == "MapName") {
        game.mapName = value;
    } else if (name == "GameName") {
        game.name = value;
    } else if (name == "ServerAddress") {
        game.serverHost = value;
    } else if (name == "ServerPort") {
        // Zero is accepted; a number such as 70000 is ignored and the earlier port stays.
        if (isNumber && number <= 65535) {
            game.serverPort = number;
        }
    } else if (name == "GameID" || name == "CurrentPlayers" || name == "HostID" || name == "State" ||
               name == "HasPassword") {
        // The service's own values.
    } else {
        game.properties[name] = value;
    }
}

// Player counterpart of SetGameProperty, with the same silent handling of unusable and reserved
// values. It sends nothing; the caller decides whether the others hear of it.
void CServiceState::SetPlayerProperty(SPlayer& player, const std::string& name, const std::string& value)
{
    uint32_t number = 0;
    const bool isNumber = ParseDecimal(value, &number);
    if (name == "TeamID" || name == "AllyID" || name == "EntityID" || name == "ChampionID") {
        if (!isNumber) {
            return;
        }
        // Picks the field by name so that the assignment is written once. The last choice has no
        // test of its own: a name added to the condition above without a branch here would
        // overwrite the champion.
        uint32_t& field = name == "TeamID"     ? player.teamId
                          : name == "AllyID"   ? player.allyId
                          : name == "EntityID" ? player.factionId
                                               : player.champion;
        field = number;
    } else if (name == "PlayerID" || name == "PlayerName" || name == "AIPlayer" || name == "Connected" ||
               name == "League" || name == "Rank") {
        // The service's own values.
    } else {
        player.properties[name] = value;
    }
}

// Appends one notice for each session whose gameId is this game. Recipients are chosen from the
// sessions and not from the seats, so a session must still have its gameId set to be told. The
// excepted session is normally the caller, which learns the outcome from its reply.
void CServiceState::PushGameChanged(const SGame& game, uint32_t kind, uint32_t exceptSession,
                                    std::vector<SPush>* pushes)
{
    for (const auto& [sessionId, session] : m_Sessions) {
        if (session.gameId == game.gameId && sessionId != exceptSession) {
            SPush push;
            push.session = sessionId;
            push.line["event"] = "GameDataUpdated";
            push.line["kind"] = kind;
            pushes->push_back(push);
        }
    }
}

// Takes the session out of its game, frees the seat and ends the game when no human is left.
// Harmless when the session is in no game. Afterwards the caller must treat earlier pointers to
// that game as possibly dead.
void CServiceState::LeaveCurrentGame(SSession& session, std::vector<SPush>* pushes)
{
    SGame* game = GameOf(session);
    // Cleared after the lookup, which needs it, and before any notice, so the leaving session is
    // not among the recipients even when EndGame excludes nobody by id.
    session.gameId = 0;
    if (!game) {
        return;
    }
    const uint32_t user = UserIdOf(session);
    game->players.erase(
        std::remove_if(game->players.begin(), game->players.end(),
                       [user](const SPlayer& player) { return !player.ai && player.playerId == user; }),
        game->players.end());
    // While hostId is 0 nobody passes IsHostOf, so the actions reserved for the host are refused
    // until OnReplaceHost sets a new one.
    if (game->hostId == user) {
        game->hostId = 0;   // until the game server names another and it calls ReplaceHost
    }
    // Computer players do not keep a game alive: a host leaving a game with three of them ends it,
    // while one remaining human keeps it.
    const bool humanLeft = std::any_of(game->players.begin(), game->players.end(),
                                       [](const SPlayer& player) { return !player.ai; });
    if (!humanLeft) {
        EndGame(game->gameId, pushes);
        return;
    }
    PushGameChanged(*game, GAME_CHANGED_KIND, session.id, pushes);
}

// Removes a game and frees the sessions in it; an unknown id does nothing. The id is passed by
// value, so callers may hand over the gameId of the very game that is erased here.
void CServiceState::EndGame(uint32_t gameId, std::vector<SPush>* pushes)
{
    auto found = m_Games.find(gameId);
    if (found == m_Games.end()) {
        return;
    }
    // Must come before the loop below, because the notice goes to sessions whose gameId still
    // names the game. The map entry is erased last since the notice reads it.
    PushGameChanged(found->second, GAME_CHANGED_KIND, 0, pushes);
    for (auto& [sessionId, session] : m_Sessions) {
        if (session.gameId == gameId) {
            session.gameId = 0;
        }
    }
    m_Games.erase(found);
    LogLine("game %u ended\n", gameId);
}

// Creates a game with the caller as creator, host and first seat. All checks come before the
// caller leaves its queue and its present game, so a refused request costs the player nothing.
Json::Value CServiceState::OnCreateGame(SSession& session, uint32_t id, const Json::Value& request,
                                        std::vector<SPush>* pushes)
{
    const Json::Value& data = request["game"];
    if (!data.isObject()) {
        return ServiceReply(id, false, CODE_BAD_REQUEST, "CreateGame without a game");
    }
    const std::string name = JsonText(data, "name");
    if (name.empty()) {
        return ServiceReply(id, false, CODE_BAD_REQUEST, "Game name missing.");
    }
    // Completed games no longer block their name, and the caller's own current game is passed over
    // because the caller is about to leave it.
    for (const auto& [gameId, other] : m_Games) {
        if (other.name == name && !other.completed && gameId != session.gameId) {
            return ServiceReply(id, false, CODE_BAD_REQUEST, "A game of that name exists.");
        }
    }
    RemoveFromQueue(session.id);
    LeaveCurrentGame(session, pushes);
    const SAccount* account = AccountOf(session);
    SGame game;
    game.gameId = m_NextGameId++;
    game.name = name;
    game.password = JsonText(data, "password");
    game.mapName = JsonText(data, "mapName");
    game.mapId = JsonUInt(data, "mapId");
    game.version = JsonText(data, "version");
    game.creatorId = account->playerId;
    game.hostId = account->playerId;
    // A missing value or 0 becomes 1 and 20 becomes 16. With 1, AdmissionLimit still lets others
    // in.
    game.maxPlayers = std::clamp(JsonUInt(data, "maxPlayers", 1), 1u, MAX_GAME_PLAYERS);
    game.listValue = JsonUInt(data, "listValue", 1);
    game.teamId = JsonUInt(data, "teamId");
    game.entityId = JsonUInt(data, "entityId");
    game.state = JsonUInt(data, "state");
    // The address is the one the service is set up with, not one from the request. The host can
    // replace it later through the ServerAddress and ServerPort properties.
    game.serverHost = m_ServerHost;
    game.serverPort = m_ServerPort;
    SPlayer creator;
    creator.playerId = account->playerId;
    creator.name = account->nick;
    creator.teamId = game.teamId;
    creator.factionId = game.entityId;
    creator.league = account->league;
    creator.rank = account->rank;
    game.players.push_back(creator);
    session.gameId = game.gameId;
    LogLine("create game %u \"%s\" by %u\n", game.gameId, game.name.c_str(), account->playerId);
    Json::Value reply = ServiceReply(id, true, CODE_OK, "");
    // The reply is built before the game is moved into the map; after the move the local object no
    // longer holds the data.
    reply["game"] = GameToJson(game);
    m_Games[game.gameId] = std::move(game);
    return reply;
}

// Seats the caller in a game, or returns it to a seat it already has. The refusals are tested in a
// fixed order, so a wrong password for a full game is reported as a wrong password.
Json::Value CServiceState::OnJoinGame(SSession& session, uint32_t id, const Json::Value& request,
                                      std::vector<SPush>* pushes)
{
    const uint32_t gameId = JsonUInt(request, "gameId");
    const uint32_t user = UserIdOf(session);
    auto found = m_Games.find(gameId);
    if (found == m_Games.end() || found->second.completed) {
        LogLine("join game %u by %u refused: code 39\n", gameId, user);
        return ServiceReply(id, false, CODE_NO_SUCH_GAME, "The game no longer exists.");
    }
    SGame& game = found->second;
    // The typed password is checked here; lists never carry the game's.
    if (!game.password.empty() && JsonText(request, "password") != game.password) {
        LogLine("join game %u by %u refused: code 38\n", gameId, user);
        return ServiceReply(id, false, CODE_WRONG_GAME_PASSWORD, "Wrong password.");
    }
    // A player with a seat passes even if the game has started or is full. For others the seats of
    // computer players count: with a maximum of 4, three humans and one computer player, a
    // newcomer is refused.
    SPlayer* seat = FindPlayer(game, user);
    if (!seat && (game.started || game.players.size() >= AdmissionLimit(game.maxPlayers))) {
        LogLine("join game %u by %u refused: code 40\n", gameId, user);
        return ServiceReply(id, false, CODE_GAME_FULL, "The game is full.");
    }
    // Joining the game one is already in must not leave it first: that would free the seat found
    // above and could end the game, leaving both game and seat dangling. Leaving another game
    // touches a different map entry.
    if (session.gameId != gameId) {
        RemoveFromQueue(session.id);
        LeaveCurrentGame(session, pushes);
    }
    // A seat already held (a resumed game) keeps its saved faction, team
    // and champion; a new player takes the join record's.
    if (!seat) {
        const SAccount* account = AccountOf(session);
        SPlayer player;
        player.playerId = user;
        player.name = account->nick;
        player.teamId = JsonUInt(request, "teamId");
        player.factionId = JsonUInt(request, "entityId");
        player.champion = JsonUInt(request, "champion");
        player.league = account->league;
        player.rank = account->rank;
        game.players.push_back(player);
    } else if (seat->name.empty()) {
        seat->name = AccountOf(session)->nick;
    }
    // Set after LeaveCurrentGame, which resets it to 0, and together with the seat so that both
    // records of membership agree.
    session.gameId = gameId;
    LogLine("join game %u by %u\n", gameId, user);
    PushGameChanged(game, GAME_CHANGED_KIND, session.id, pushes);
    Json::Value reply = ServiceReply(id, true, CODE_OK, "");
    reply["game"] = GameToJson(game);
    return reply;
}

// Lists games that are not completed. With openOnly, started games and quick matches drop out too;
// full games and those with a password stay in, and the client can tell them by currentPlayers,
// maxPlayers and hasPassword.
Json::Value CServiceState::OnListGames(SSession& session, uint32_t id, const Json::Value& request,
                                       std::vector<SPush>* pushes)
{
    const bool openOnly = JsonUInt(request, "openOnly") != 0;
    Json::Value games(Json::arrayValue);
    for (const auto& [gameId, game] : m_Games) {
        if (game.completed || (openOnly && (game.started || game.quickMatch))) {
            continue;
        }
        games.append(GameToJson(game));
    }
    Json::Value reply = ServiceReply(id, true, CODE_OK, "");
    reply["games"] = games;
    return reply;
}

Json::Value CServiceState::OnGetGame(SSession& session, uint32_t id, const Json::Value& request,
                                     std::vector<SPush>* pushes)
{
    const SGame* game = GameOf(session);
    if (!game) {
        return ServiceReply(id, false, CODE_NOT_IN_GAME, "Not in a game.");
    }
    Json::Value reply = ServiceReply(id, true, CODE_OK, "");
    reply["game"] = GameToJson(*game);
    return reply;
}

Json::Value CServiceState::OnUpdateGameData(SSession& session, uint32_t id, const Json::Value& request,
                                            std::vector<SPush>* pushes)
{
    SGame* game = GameOf(session);
    if (!game || !IsHostOf(session, *game)) {
        return ServiceReply(id, false, CODE_NOT_HOST, "Only the host changes the game.");
    }
    const Json::Value& data = request["game"];
    if (!data.isObject()) {
        return ServiceReply(id, false, CODE_BAD_REQUEST, "UpdateGameData without a game");
    }
    // Sent through SetGameProperty as text so that the same range applies as for a single
    // property. A refused maximum raises no error, but the reply holds the game as it now stands
    // and so shows the old one.
    if (data["maxPlayers"].isUInt()) {
        SetGameProperty(*game, "MaxPlayers", std::to_string(data["maxPlayers"].asUInt()));
    }
    if (!JsonText(data, "name").empty()) {
        game->name = JsonText(data, "name");
    }
    // The map id is read only along with a map name, and keeps its present value if the request
    // gives none. Empty text means no change, so a name cannot be cleared this way.
    if (!JsonText(data, "mapName").empty()) {
        game->mapName = JsonText(data, "mapName");
        game->mapId = JsonUInt(data, "mapId", game->mapId);
    }
    PushGameChanged(*game, GAME_CHANGED_KIND, session.id, pushes);
    Json::Value reply = ServiceReply(id, true, CODE_OK, "");
    reply["game"] = GameToJson(*game);
    return reply;
}

// Confirms that the caller is the host and changes nothing; game data is written by
// OnUpdateGameData and the property handlers.
Json::Value CServiceState::OnUpdateGame(SSession& session, uint32_t id, const Json::Value& request,
                                        std::vector<SPush>* pushes)
{
    const SGame* game = GameOf(session);
    if (!game || !IsHostOf(session, *game)) {
        return ServiceReply(id, false, CODE_NOT_HOST, "Only the host updates the game.");
    }
    return ServiceReply(id, true, CODE_OK, "");
}

Json::Value CServiceState::OnUpdateFrequency(SSession& session, uint32_t id, const Json::Value& request,
                                             std::vector<SPush>* pushes)
{
    Json::Value reply = ServiceReply(id, true, CODE_OK, "");
    reply["seconds"] = UPDATE_FREQUENCY_SECONDS;
    return reply;
}

Json::Value CServiceState::OnStartGame(SSession& session, uint32_t id, const Json::Value& request,
                                       std::vector<SPush>* pushes)
{
    SGame* game = GameOf(session);
    if (!game) {
        return ServiceReply(id, false, CODE_NOT_IN_GAME, "Not in a game.");
    }
    // Once started, a game admits only players who already have a seat, drops out of open lists
    // and can no longer be cancelled. Repeating the call succeeds without a second log line.
    if (!game->started) {
        game->started = true;
        LogLine("start game %u\n", game->gameId);
    }
    return ServiceReply(id, true, CODE_OK, "");
}

Json::Value CServiceState::OnQuitGame(SSession& session, uint32_t id, const Json::Value& request,
                                      std::vector<SPush>* pushes)
{
    if (!GameOf(session)) {
        return ServiceReply(id, false, CODE_NOT_IN_GAME, "Not in a game.");
    }
    // Logged before leaving, because LeaveCurrentGame resets the gameId of the session.
    LogLine("quit game %u by %u\n", session.gameId, UserIdOf(session));
    LeaveCurrentGame(session, pushes);
    return ServiceReply(id, true, CODE_OK, "");
}

// Ends the game for everyone in it, the caller included: EndGame excludes no session by id, so the
// host gets the notice as well as the reply.
Json::Value CServiceState::OnCancelGame(SSession& session, uint32_t id, const Json::Value& request,
                                        std::vector<SPush>* pushes)
{
    SGame* game = GameOf(session);
    if (!game || !IsHostOf(session, *game) || game->started) {
        return ServiceReply(id, false, CODE_NOT_HOST, "Only the host cancels a game before it starts.");
    }
    LogLine("cancel game %u by %u\n", game->gameId, UserIdOf(session));
    EndGame(game->gameId, pushes);
    return ServiceReply(id, true, CODE_OK, "");
}

Json::Value CServiceState::OnPostCompletedGame(SSession& session, uint32_t id, const Json::Value& request,
                                               std::vector<SPush>* pushes)
{
    SGame* game = GameOf(session);
    if (!game || !IsHostOf(session, *game)) {
        return ServiceReply(id, false, CODE_NOT_HOST, "Only the host posts the result.");
    }
    // Completed games are refused to joiners, left out of lists and free their name. The entry and
    // its seats remain in m_Games, so players can still read and write results until the last
    // human leaves.
    game->completed = true;
    LogLine("completed game %u\n", game->gameId);
    return ServiceReply(id, true, CODE_OK, "");
}

Json::Value CServiceState::OnReplaceHost(SSession& session, uint32_t id, const Json::Value& request,
                                         std::vector<SPush>* pushes)
{
    // The game server names the new host once the old one went; the
    // service takes any player of the game then (the rights table keeps the
    // call from every player while the host's session is in the game).
    SGame* game = GameOf(session);
    const uint32_t user = UserIdOf(session);
    if (!game || !FindPlayer(*game, user)) {
        return ServiceReply(id, false, CODE_NOT_IN_GAME, "Not in a game.");
    }
    // Repeating the call as the present host succeeds without another notice to the players.
    if (game->hostId == user) {
        return ServiceReply(id, true, CODE_OK, "");
    }
    game->hostId = user;
    LogLine("host of game %u is now %u\n", game->gameId, user);
    PushGameChanged(*game, GAME_CHANGED_KIND, session.id, pushes);
    return ServiceReply(id, true, CODE_OK, "");
}

Json::Value CServiceState::OnIsHost(SSession& session, uint32_t id, const Json::Value& request,
                                    std::vector<SPush>* pushes)
{
    const SGame* game = GameOf(session);
    Json::Value reply = ServiceReply(id, true, CODE_OK, "");
    // Being in no game is not an error here; the answer is simply 0.
    reply["host"] = game && IsHostOf(session, *game) ? 1 : 0;
    return reply;
}

Json::Value CServiceState::OnKickPlayer(SSession& session, uint32_t id, const Json::Value& request,
                                        std::vector<SPush>* pushes)
{
    SGame* game = GameOf(session);
    if (!game) {
        return ServiceReply(id, false, CODE_NOT_IN_GAME, "Not in a game.");
    }
    const uint32_t target = JsonUInt(request, "playerId");
    const bool present = FindPlayer(*game, target) != nullptr;
    // The others' clients hear of the kick from the game server and report
    // it too: for them the player is already gone, which is success.
    if (!IsHostOf(session, *game)) {
        return present ? ServiceReply(id, false, CODE_NOT_HOST, "Only the host kicks players.")
                       : ServiceReply(id, true, CODE_OK, "");
    }
    if (target == UserIdOf(session) || !present) {
        return ServiceReply(id, false, CODE_NOT_FOUND, "No such player to kick.");
    }
    // The gameId is cleared before the notice is sent, so the kicked session gets none from here.
    // Clearing it also stops that session from acting on the game through GameOf.
    for (auto& [sessionId, other] : m_Sessions) {
        if (other.gameId == game->gameId && UserIdOf(other) == target) {
            other.gameId = 0;
        }
    }
    game->players.erase(
        std::remove_if(game->players.begin(), game->players.end(),
                       [target](const SPlayer& player) { return !player.ai && player.playerId == target; }),
        game->players.end());
    LogLine("kick %u from game %u\n", target, game->gameId);
    PushGameChanged(*game, GAME_CHANGED_KIND, session.id, pushes);
    return ServiceReply(id, true, CODE_OK, "");
}

Json::Value CServiceState::OnSetGameProperty(SSession& session, uint32_t id, const Json::Value& request,
                                             std::vector<SPush>* pushes)
{
    SGame* game = GameOf(session);
    if (!game) {
        return ServiceReply(id, false, CODE_NOT_IN_GAME, "Not in a game.");
    }
    const std::string name = JsonText(request, "name");
    if (!IsPropertyName(name)) {
        return ServiceReply(id, false, CODE_BAD_REQUEST, "Not a property name.");
    }
    // An integer wins over text and is turned into text, so both kinds take one path. A value of
    // -1 becomes "-1": numeric fields such as MapID ignore it, while a free property stores it as
    // it is.
    const std::string value =
        request["int"].isInt64() ? std::to_string(request["int"].asInt64()) : JsonText(request, "text");
    SetGameProperty(*game, name, value);
    PushGameChanged(*game, GAME_CHANGED_KIND, session.id, pushes);
    return ServiceReply(id, true, CODE_OK, "");
}

Json::Value CServiceState::OnSetPlayerProperty(SSession& session, uint32_t id, const Json::Value& request,
                                               std::vector<SPush>* pushes)
{
    SGame* game = GameOf(session);
    const uint32_t user = UserIdOf(session);
    // A missing playerId or 0 means the caller.
    const uint32_t playerId = JsonUInt(request, "playerId") != 0 ? JsonUInt(request, "playerId") : user;
    if (!game) {
        return ServiceReply(id, false, CODE_NOT_IN_GAME, "Not in a game.");
    }
    // Players write their own record; the host writes anyone's (the end of
    // game results of every player).
    if (playerId != user && !IsHostOf(session, *game)) {
        return ServiceReply(id, false, CODE_NOT_HOST, "Only the host writes other players' properties.");
    }
    // FindAnyPlayer exists only in a const form. The game itself is not const here, so casting the
    // result back for writing is well defined.
    SPlayer* player = const_cast<SPlayer*>(FindAnyPlayer(*game, playerId));
    if (!player) {
        return ServiceReply(id, false, CODE_NOT_FOUND, "No such player.");
    }
    const std::string name = JsonText(request, "name");
    if (!IsPropertyName(name) || !request["int"].isInt64()) {
        return ServiceReply(id, false, CODE_BAD_REQUEST, "Not a property name and number.");
    }
    SetPlayerProperty(*player, name, std::to_string(request["int"].asInt64()));
    PushGameChanged(*game, GAME_CHANGED_KIND, session.id, pushes);
    return ServiceReply(id, true, CODE_OK, "");
}

Json::Value CServiceState::OnGetGameXml(SSession& session, uint32_t id, const Json::Value& request,
                                        std::vector<SPush>* pushes)
{
    const uint32_t gameId = JsonUInt(request, "gameId");
    // Without an id the session's own game is used. If the session is in none, the lookup finds
    // nothing and the request is refused.
    auto found = m_Games.find(gameId != 0 ? gameId : session.gameId);
    if (found == m_Games.end()) {
        return ServiceReply(id, false, CODE_NO_SUCH_GAME, "No such game.");
    }
    Json::Value reply = ServiceReply(id, true, CODE_OK, "");
    reply["xml"] = GameXml(found->second);
    return reply;
}

Json::Value CServiceState::OnGetPlayerXml(SSession& session, uint32_t id, const Json::Value& request,
                                          std::vector<SPush>* pushes)
{
    const SGame* game = GameOf(session);
    uint32_t playerId = JsonUInt(request, "playerId");
    if (playerId == 0) {
        playerId = UserIdOf(session);
    }
    // Being in no game and naming an unknown player give the same refusal.
    const SPlayer* player = game ? FindAnyPlayer(*game, playerId) : nullptr;
    if (!player) {
        return ServiceReply(id, false, CODE_NOT_FOUND, "No such player.");
    }
    Json::Value reply = ServiceReply(id, true, CODE_OK, "");
    reply["xml"] = PlayerXml(*player);
    return reply;
}

Json::Value CServiceState::OnUpdateGameFromXml(SSession& session, uint32_t id, const Json::Value& request,
                                               std::vector<SPush>* pushes)
{
    SGame* game = GameOf(session);
    if (!game) {
        return ServiceReply(id, false, CODE_NOT_IN_GAME, "Not in a game.");
    }
    pugi::xml_document document;
    const std::string xml = JsonText(request, "xml");
    if (!document.load_buffer(xml.data(), xml.size())) {
        return ServiceReply(id, false, CODE_BAD_REQUEST, "The game data is not XML.");
    }
    // Accepts a whole Game document, as GameXml writes it, or a bare GameInfo element. A missing
    // child gives an empty pugixml node that can be queried further, so the chained lookup needs
    // no checks between.
    pugi::xml_node info = document.child("Game").child("GameInfo");
    if (!info) {
        info = document.child("GameInfo");
    }
    // The service holds the game: only its host's copy changes it; the
    // others' copies are the host's, already here.
    if (info && IsHostOf(session, *game)) {
        // Comments and loose text between the elements are skipped, as are elements that are not
        // property names. A Players section has no effect here. One notice after the loop covers
        // all the changes.
        for (const pugi::xml_node& child : info.children()) {
            if (child.type() == pugi::node_element && IsPropertyName(child.name())) {
                SetGameProperty(*game, child.name(), child.text().as_string());
            }
        }
        PushGameChanged(*game, GAME_CHANGED_KIND, session.id, pushes);
    }
    return ServiceReply(id, true, CODE_OK, "");
}

Json::Value CServiceState::OnUpdatePlayerFromXml(SSession& session, uint32_t id, const Json::Value& request,
                                                 std::vector<SPush>* pushes)
{
    SGame* game = GameOf(session);
    if (!game) {
        return ServiceReply(id, false, CODE_NOT_IN_GAME, "Not in a game.");
    }
    pugi::xml_document document;
    const std::string xml = JsonText(request, "xml");
    if (!document.load_buffer(xml.data(), xml.size())) {
        return ServiceReply(id, false, CODE_BAD_REQUEST, "The player data is not XML.");
    }
    const uint32_t playerId = JsonUInt(request, "playerId");
    // A player's record changes only by its own client.
    SPlayer* player = playerId == UserIdOf(session) ? FindPlayer(*game, playerId) : nullptr;
    // A missing or foreign playerId changes nothing but is still answered with success. If the
    // root element is not Player, the loop has no children to visit. No notice is sent, unlike
    // OnSetPlayerProperty.
    if (player) {
        for (const pugi::xml_node& child : document.child("Player").children()) {
            if (child.type() == pugi::node_element && IsPropertyName(child.name())) {
                SetPlayerProperty(*player, child.name(), child.text().as_string());
            }
        }
    }
    return ServiceReply(id, true, CODE_OK, "");
}

// Answers from the seat if the player is in the caller's game. Otherwise only the caller itself
// can be described, from its account; any other id is refused.
Json::Value CServiceState::OnGetPlayer(SSession& session, uint32_t id, const Json::Value& request,
                                       std::vector<SPush>* pushes)
{
    const uint32_t user = UserIdOf(session);
    uint32_t playerId = JsonUInt(request, "playerId");
    if (playerId == 0) {
        playerId = user;
    }
    const SGame* game = GameOf(session);
    const SPlayer* player = game ? FindAnyPlayer(*game, playerId) : nullptr;
    Json::Value reply = ServiceReply(id, true, CODE_OK, "");
    if (player) {
        reply["player"] = PlayerToJson(*player);
        return reply;
    }
    if (playerId != user) {
        return ServiceReply(id, false, CODE_NOT_FOUND, "No such player.");
    }
    // The user outside a game: its account.
    const SAccount* account = AccountOf(session);
    // Built as a temporary seat so that the reply has the same fields as for a player in a game;
    // team, faction and the like keep the defaults of SPlayer. The avatar is added only in this
    // case.
    SPlayer self;
    self.playerId = account->playerId;
    self.name = account->nick;
    self.league = account->league;
    self.rank = account->rank;
    reply["player"] = PlayerToJson(self);
    reply["player"]["avatar"] = account->avatar;
    return reply;
}

Json::Value CServiceState::OnListPlayers(SSession& session, uint32_t id, const Json::Value& request,
                                         std::vector<SPush>* pushes)
{
    const SGame* game = GameOf(session);
    if (!game) {
        return ServiceReply(id, false, CODE_NOT_IN_GAME, "Not in a game.");
    }
    Json::Value players(Json::arrayValue);
    for (const SPlayer& player : game->players) {
        players.append(PlayerToJson(player));
    }
    Json::Value reply = ServiceReply(id, true, CODE_OK, "");
    reply["players"] = players;
    return reply;
}

Json::Value CServiceState::OnSetPlayerConnected(SSession& session, uint32_t id, const Json::Value& request,
                                                std::vector<SPush>* pushes)
{
    SGame* game = GameOf(session);
    // Looks at human seats only. The seat stays in the game when the flag goes off, so the player
    // still counts towards the limit, and the others see the flag at their next read because
    // nothing is pushed.
    SPlayer* player = game ? FindPlayer(*game, JsonUInt(request, "playerId")) : nullptr;
    if (!player) {
        return ServiceReply(id, false, CODE_NOT_FOUND, "No such player.");
    }
    player->connected = JsonUInt(request, "connected") != 0;
    return ServiceReply(id, true, CODE_OK, "");
}

Json::Value CServiceState::OnRemovePlayer(SSession& session, uint32_t id, const Json::Value& request,
                                          std::vector<SPush>* pushes)
{
    // The host reports a player that left (its connection is gone) or a
    // computer player it dropped; a player removing itself leaves.
    SGame* game = GameOf(session);
    const uint32_t target = JsonUInt(request, "playerId");
    // Humans come first in the lookup, so an id shared by a human and a computer player removes
    // the human.
    const SPlayer* player = game ? FindAnyPlayer(*game, target) : nullptr;
    if (!player) {
        return ServiceReply(id, false, CODE_NOT_FOUND, "No such player.");
    }
    // Leaving through LeaveCurrentGame also clears the host and ends a game that has no human
    // left. After it the player pointer may be dead, so the function returns at once.
    if (!player->ai && target == UserIdOf(session)) {
        LogLine("quit game %u by %u\n", session.gameId, target);
        LeaveCurrentGame(session, pushes);
        return ServiceReply(id, true, CODE_OK, "");
    }
    const bool human = !player->ai;
    if (human) {
        for (auto& [sessionId, other] : m_Sessions) {
            if (other.gameId == game->gameId && UserIdOf(other) == target) {
                other.gameId = 0;
            }
        }
        if (game->hostId == target) {
            game->hostId = 0;
        }
    }
    // Turns the pointer into an iterator by its distance from the start of the vector. The pointer
    // is invalid after the erase, which is why what is needed from the player is read before.
    game->players.erase(game->players.begin() + (player - game->players.data()));
    // The others are told only if the request asks for it.
    if (JsonUInt(request, "notify") != 0) {
        PushGameChanged(*game, GAME_CHANGED_KIND, session.id, pushes);
    }
    return ServiceReply(id, true, CODE_OK, "");
}

// Adds a computer player or replaces one already there. It counts as connected from the start, and
// gets no session, so notices never concern it.
Json::Value CServiceState::OnAddAIPlayer(SSession& session, uint32_t id, const Json::Value& request,
                                         std::vector<SPush>* pushes)
{
    SGame* game = GameOf(session);
    if (!game || !IsHostOf(session, *game)) {
        return ServiceReply(id, false, CODE_NOT_HOST, "Only the host adds computer players.");
    }
    const Json::Value& data = request["player"];
    SPlayer player;
    player.playerId = JsonUInt(data, "playerId");
    player.name = JsonText(data, "name");
    player.teamId = JsonUInt(data, "teamId");
    player.factionId = JsonUInt(data, "factionId");
    player.league = JsonUInt(data, "league");
    player.allyId = JsonUInt(data, "allyId");
    player.champion = JsonUInt(data, "champion");
    player.ai = true;
    player.connected = true;
    if (player.name.empty()) {
        return ServiceReply(id, false, CODE_BAD_REQUEST, "A computer player needs a name.");
    }
    // Matches by name or by id, but an id of 0 means none was given and must not match, or all
    // computer players without an id would replace each other. Humans are never matched.
    auto same = std::find_if(game->players.begin(), game->players.end(), [&player](const SPlayer& other) {
        return other.ai &&
               (other.name == player.name || (player.playerId != 0 && other.playerId == player.playerId));
    });
    // Replacing is tested before the limit, so the host can still change a computer player in a
    // full game.
    if (same != game->players.end()) {
        *same = player;
    } else if (game->players.size() >= AdmissionLimit(game->maxPlayers)) {
        return ServiceReply(id, false, CODE_GAME_FULL, "The game is full.");
    } else {
        game->players.push_back(player);
    }
    PushGameChanged(*game, GAME_CHANGED_KIND, session.id, pushes);
    return ServiceReply(id, true, CODE_OK, "");
}

Json::Value CServiceState::OnRemoveAIPlayer(SSession& session, uint32_t id, const Json::Value& request,
                                            std::vector<SPush>* pushes)
{
    SGame* game = GameOf(session);
    if (!game || !IsHostOf(session, *game)) {
        return ServiceReply(id, false, CODE_NOT_HOST, "Only the host removes computer players.");
    }
    const std::string name = JsonText(request, "name");
    // Computer players are removed by name, and the flag is tested too so that a human of the same
    // name keeps the seat.
    auto found = std::find_if(game->players.begin(), game->players.end(),
                              [&name](const SPlayer& player) { return player.ai && player.name == name; });
    if (found == game->players.end()) {
        return ServiceReply(id, false, CODE_NOT_FOUND, "No such computer player.");
    }
    game->players.erase(found);
    PushGameChanged(*game, GAME_CHANGED_KIND, session.id, pushes);
    return ServiceReply(id, true, CODE_OK, "");
}

// Drops the session from the queues of all modes and resets its queueMode. It tells nobody;
// OnExitQueue calls FormMatches afterwards for that.
void CServiceState::RemoveFromQueue(uint32_t sessionId)
{
    for (auto& [mode, queue] : m_Queues) {
        queue.erase(std::remove_if(queue.begin(), queue.end(),
                                   [sessionId](const SQueued& entry) { return entry.session == sessionId; }),
                    queue.end());
    }
    auto found = m_Sessions.find(sessionId);
    if (found != m_Sessions.end()) {
        found->second.queueMode = 0;
    }
}

// Joins up to three XML fragments: a response text, the player names and, for a formed game, the
// server address. The result has no single root element. A configured text for the code replaces
// the built-in one.
std::string CServiceState::MatchmakingMessage(uint32_t code, uint32_t mode, const SGame* game) const
{
    auto text = m_MatchmakingTexts.find(code);
    std::string message = text != m_MatchmakingTexts.end()
                              ? text->second
                              : (code == CODE_OK ? "<ResponseMessage>Match found</ResponseMessage>"
                                                 : "<ResponseMessage>Waiting for players</ResponseMessage>");
    pugi::xml_document document;
    pugi::xml_node players = document.append_child("Players");
    if (game) {
        for (const SPlayer& player : game->players) {
            AppendValue(players.append_child("Player"), "PlayerName", player.name);
        }
    } else if (auto queue = m_Queues.find(mode); queue != m_Queues.end()) {
        for (const SQueued& entry : queue->second) {
            auto session = m_Sessions.find(entry.session);
            if (session != m_Sessions.end() && AccountOf(session->second)) {
                AppendValue(players.append_child("Player"), "PlayerName", AccountOf(session->second)->nick);
            }
        }
    }
    message += PrintXml(players);
    if (game) {
        pugi::xml_node server = document.append_child("GameInfo").append_child("Server");
        AppendValue(server, "Address", game->serverHost);
        AppendValue(server, "Port", game->serverPort);
        message += PrintXml(server.parent());
    }
    return message;
}

// Forms as many games as the queue of the mode allows and then tells those still waiting how many
// they are. With five queued for mode 3, which needs two, it makes two games and the fifth player
// is told that one is waiting.
void CServiceState::FormMatches(uint32_t mode, std::vector<SPush>* pushes)
{
    std::vector<SQueued>& queue = m_Queues[mode];
    const uint32_t needed = PlayersForMode(mode);
    // The test for 0 keeps an unknown mode from looping forever, since a queue always has at least
    // 0 entries.
    while (needed != 0 && queue.size() >= needed) {
        SGame game;
        game.gameId = m_NextGameId++;
        game.name = "Quick match " + std::to_string(game.gameId);
        game.maxPlayers = needed;
        game.quickMatch = true;
        game.serverHost = m_ServerHost;
        game.serverPort = m_ServerPort;
        // Seats are filled in queue order, so those who waited longest go first. For modes 2 and 5
        // the four seats get allyId 1, 2, 1, 2; for mode 7 they get 1, 2, 3, 4.
        for (uint32_t index = 0; index < needed; ++index) {
            SSession& session = m_Sessions[queue[index].session];
            const SAccount* account = AccountOf(session);
            SPlayer player;
            player.playerId = account ? account->playerId : 0;
            player.name = account ? account->nick : std::string();
            player.teamId = queue[index].teamId;
            player.factionId = queue[index].entityId;
            player.champion = queue[index].champion;
            player.league = account ? account->league : 0;
            player.rank = account ? account->rank : 0;
            // Two against two: alternate teams; otherwise each on its own.
            player.allyId = (mode == 2 || mode == 5) ? index % 2 + 1 : index + 1;
            game.players.push_back(player);
            session.gameId = game.gameId;
            session.queueMode = 0;
        }
        // The first in the queue becomes host and creator. This has to follow the loop, since the
        // seats do not exist before it.
        game.hostId = game.players.front().playerId;
        game.creatorId = game.hostId;
        // Built once for all players and while the local game still holds its data, which is moved
        // away at the end of the pass.
        const std::string message = MatchmakingMessage(CODE_OK, mode, &game);
        for (uint32_t index = 0; index < needed; ++index) {
            SPush response;
            response.session = queue[index].session;
            response.line["event"] = "Matchmaking";
            response.line["code"] = uint32_t(CODE_OK);
            response.line["message"] = message;
            response.line["players"] = needed;
            pushes->push_back(response);
            // Queued after the Matchmaking event, so the session has the players and the server
            // address in hand before it is told that the match is ready.
            SPush ready;
            ready.session = queue[index].session;
            ready.line["event"] = "GameDataUpdated";
            ready.line["kind"] = MATCH_READY_KIND;
            pushes->push_back(ready);
        }
        LogLine("match game %u for %u players\n", game.gameId, needed);
        // Removed only now because both loops above read the entries by index. The remaining
        // entries move to the front for the next pass.
        queue.erase(queue.begin(), queue.begin() + needed);
        m_Games[game.gameId] = std::move(game);
    }
    // Built after the loop so that it names only those left over. With an empty queue nobody
    // receives it.
    const std::string waiting = MatchmakingMessage(CODE_QUEUE_FORMING, mode, nullptr);
    for (const SQueued& entry : queue) {
        SPush push;
        push.session = entry.session;
        push.line["event"] = "Matchmaking";
        push.line["code"] = uint32_t(CODE_QUEUE_FORMING);
        push.line["message"] = waiting;
        push.line["players"] = uint32_t(queue.size());
        pushes->push_back(push);
    }
}

Json::Value CServiceState::OnQuickStart(SSession& session, uint32_t id, const Json::Value& request,
                                        std::vector<SPush>* pushes)
{
    const uint32_t mode = JsonUInt(request, "mode");
    // Checked before anything changes, so an unknown mode leaves the player in its present queue
    // or game and adds no queue for that number.
    if (PlayersForMode(mode) == 0) {
        return ServiceReply(id, false, CODE_BAD_REQUEST, "No such match mode.");
    }
    // Removing first means that a repeated request replaces the earlier entry and moves the player
    // to the end, instead of letting one session fill two seats of a match.
    RemoveFromQueue(session.id);
    LeaveCurrentGame(session, pushes);
    SQueued entry;
    entry.session = session.id;
    entry.entityId = JsonUInt(request, "entityId");
    entry.teamId = JsonUInt(request, "teamId");
    entry.champion = JsonUInt(request, "champion");
    m_Queues[mode].push_back(entry);
    // Must be set before FormMatches, which resets it to 0 for matched sessions; set afterwards,
    // it would mark a player as queued who is already in a game.
    session.queueMode = mode;
    LogLine("queue %u for mode %u\n", UserIdOf(session), mode);
    // May put the caller into a game at once. The reply says only that the request was accepted;
    // the match or the waiting state arrives as a push.
    FormMatches(mode, pushes);
    return ServiceReply(id, true, CODE_OK, "");
}

Json::Value CServiceState::OnExitQueue(SSession& session, uint32_t id, const Json::Value& request,
                                       std::vector<SPush>* pushes)
{
    // Read first, because RemoveFromQueue resets it and FormMatches needs to know which queue to
    // report on.
    const uint32_t mode = session.queueMode;
    if (mode == 0) {
        return ServiceReply(id, false, CODE_NOT_FOUND, "Not in the queue.");
    }
    RemoveFromQueue(session.id);
    FormMatches(mode, pushes);   // tells the others the queue shrank
    return ServiceReply(id, true, CODE_OK, "");
}

Json::Value CServiceState::OnMatchReady(SSession& session, uint32_t id, const Json::Value& request,
                                        std::vector<SPush>* pushes)
{
    // Checks that the caller is the host and confirms; the state of the game does not change.
    const SGame* game = GameOf(session);
    if (!game || !IsHostOf(session, *game)) {
        return ServiceReply(id, false, CODE_NOT_HOST, "Only the host readies the match.");
    }
    return ServiceReply(id, true, CODE_OK, "");
}
