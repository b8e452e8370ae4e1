/*
 * Answers the requests around a game rather than in it: chat, saved games, achievements, downloads
 * and crash uploads. Each handler gets the asking session and the request, and returns the one
 * reply for that session; lines for other sessions are added to pushes for the caller to deliver.
 * Chat membership lives in the sessions themselves, so a member list is built by walking
 * m_Sessions. OnSaveGame fills m_SavedGames, which listing, loading, deleting and downloading then
 * read. Saves and online games draw their ids from the same counter, m_NextGameId.
 */
#include "tools/onlineservice/ServiceState.h"
#include "tools/onlineservice/ServiceJson.h"

#include "platform/online/OnlineBase64.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <json/writer.h>

// Chat channels, saved games, achievements, downloads and crash uploads.

namespace
{
// Counted in bytes, not characters: 512 pass, 513 are refused, and a letter outside ASCII takes
// more than one in UTF-8.
constexpr uint32_t MAX_CHAT_TEXT = 512;
// Both the page size when the request names none and the largest one it can get.
constexpr uint32_t MAX_SAVES_PAGE = 20;

// Channels are "#" and a short plain name.
bool IsChannelName(const std::string& channel)
{
    // The '#' counts, so 1 to 63 characters may follow it. The length is tested first, so
    // channel[0] is read only when it exists.
    if (channel.size() < 2 || channel.size() > 64 || channel[0] != '#') {
        return false;
    }
    return std::all_of(channel.begin() + 1, channel.end(), [](char c) {
        // isalnum is undefined for negative values, which a plain char can have for bytes above
        // 127; hence the cast.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}
} // namespace

// Sends the whole member list to every member, not just the change. It reads the channels in
// m_Sessions as they are now, so a caller must change the membership or the name first. For a
// channel nobody is in it adds no push.
void CServiceState::PushChatUsers(const std::string& channel, std::vector<SPush>* pushes) const
{
    Json::Value users(Json::arrayValue);
    for (const auto& [sessionId, session] : m_Sessions) {
        // A session without an account is left out of the list, but the second loop still sends it
        // the list.
        if (session.channels.count(channel) != 0 && AccountOf(session)) {
            // One entry per session: two members with the same name both appear.
            users.append(session.chatName.empty() ? AccountOf(session)->nick : session.chatName);
        }
    }
    for (const auto& [sessionId, session] : m_Sessions) {
        if (session.channels.count(channel) != 0) {
            SPush push;
            push.session = sessionId;
            push.line["event"] = "ChatUsers";
            push.line["channel"] = channel;
            push.line["users"] = users;
            pushes->push_back(push);
        }
    }
}

Json::Value CServiceState::OnChatJoin(SSession& session, uint32_t id, const Json::Value& request,
                                      std::vector<SPush>* pushes)
{
    const std::string channel = JsonText(request, "channel");
    // Checked before anything changes, so a refused join leaves the session in its old channel.
    if (!IsChannelName(channel)) {
        return ServiceReply(id, false, CODE_BAD_REQUEST, "Not a channel name.");
    }
    // One channel at a time: joining switches.
    const std::set<std::string> left = session.channels;
    // Cleared before the pushes, so the old channel's new list no longer names this session and is
    // not sent to it. This works only because session is the entry in m_Sessions, not a copy; the
    // old names are copied first because the loop needs them.
    session.channels.clear();
    for (const std::string& old : left) {
        // Joining the channel one is already in skips this push, which would list the others
        // without the joiner; the push after the insert sends the right list.
        if (old != channel) {
            PushChatUsers(old, pushes);
        }
    }
    session.channels.insert(channel);
    PushChatUsers(channel, pushes);
    return ServiceReply(id, true, CODE_OK, "");
}

// Leaves every channel the session is in and does not read the request, so a channel named there
// makes no difference. With no channel it succeeds and pushes nothing.
Json::Value CServiceState::OnChatLeave(SSession& session, uint32_t id, const Json::Value& request,
                                       std::vector<SPush>* pushes)
{
    const std::set<std::string> left = session.channels;
    session.channels.clear();
    for (const std::string& channel : left) {
        PushChatUsers(channel, pushes);
    }
    return ServiceReply(id, true, CODE_OK, "");
}

// Needs a session with an account: without a chat name the account's nick signs the line.
Json::Value CServiceState::OnChatSend(SSession& session, uint32_t id, const Json::Value& request,
                                      std::vector<SPush>* pushes)
{
    const std::string channel = JsonText(request, "channel");
    const std::string text = JsonText(request, "text");
    // Only members may speak. This also refuses an empty or malformed name, since OnChatJoin
    // enters only names it has checked.
    if (session.channels.count(channel) == 0) {
        return ServiceReply(id, false, CODE_NOT_FOUND, "Not in that channel.");
    }
    if (text.empty() || text.size() > MAX_CHAT_TEXT) {
        return ServiceReply(id, false, CODE_BAD_REQUEST, "Empty or too long a line.");
    }
    // Every member hears the line, the sender too: the chat view shows only
    // what comes back from the channel.
    const std::string user = session.chatName.empty() ? AccountOf(session)->nick : session.chatName;
    for (const auto& [sessionId, other] : m_Sessions) {
        if (other.channels.count(channel) != 0) {
            SPush push;
            push.session = sessionId;
            push.line["event"] = "Chat";
            push.line["channel"] = channel;
            push.line["user"] = user;
            push.line["text"] = text;
            pushes->push_back(push);
        }
    }
    return ServiceReply(id, true, CODE_OK, "");
}

Json::Value CServiceState::OnChatName(SSession& session, uint32_t id, const Json::Value& request,
                                      std::vector<SPush>* pushes)
{
    const std::string name = JsonText(request, "name");
    // An empty name passes: it takes the chat name away and the account's nick shows again. Line
    // breaks are refused so that a name stays on one line.
    if (name.size() > 64 || name.find_first_of("\r\n") != std::string::npos) {
        return ServiceReply(id, false, CODE_BAD_REQUEST, "Not a chat name.");
    }
    session.chatName = name;
    // No copy of the channels is needed here, unlike in OnChatLeave, as PushChatUsers does not
    // change them.
    for (const std::string& channel : session.channels) {
        PushChatUsers(channel, pushes);
    }
    return ServiceReply(id, true, CODE_OK, "");
}

// True for the saver and for each human player of the saved game. User 0 is ruled out first, or it
// would match a save or a seat whose id is 0. Seats of AI players do not count, whatever id they
// carry.
bool CServiceState::SaveBelongsTo(const SSavedGame& save, uint32_t user)
{
    return user != 0 && (save.ownerId == user || std::any_of(save.players.begin(), save.players.end(),
                                                             [user](const SPlayer& player) {
                                                                 return !player.ai && player.playerId == user;
                                                             }));
}

// Searches every attachment of every save. A source starts with its save's id, so two saves do not
// share one. The pointer leads into m_SavedGames: use it before that save is replaced or deleted.
const CServiceState::SSavedGame* CServiceState::SaveOfFile(const std::string& source) const
{
    for (const auto& [gameId, save] : m_SavedGames) {
        for (const Json::Value& attachment : save.attachments) {
            if (JsonText(attachment, "source") == source) {
                return &save;
            }
        }
    }
    return nullptr;
}

// The save is built in a local and stored at the very end, so a bad attachment refuses the whole
// request and an earlier save of the same game stays as it was.
Json::Value CServiceState::OnSaveGame(SSession& session, uint32_t id, const Json::Value& request,
                                      std::vector<SPush>* pushes)
{
    const Json::Value& attachments = request["attachments"];
    if (!attachments.isArray()) {
        return ServiceReply(id, false, CODE_BAD_REQUEST, "SaveGame without attachments.");
    }
    SSavedGame save;
    save.ownerId = UserIdOf(session);
    save.first = JsonText(request, "first");
    save.second = JsonText(request, "second");
    save.value = JsonUInt(request, "value");
    const SGame* game = GameOf(session);
    // The online game's id names its save: its host saving again replaces
    // it. A save outside a game takes an id no game will take.
    save.gameId = game ? game->gameId : m_NextGameId++;
    save.name = game ? game->name : save.first;
    if (game) {
        // The copied players are what SaveBelongsTo checks and what OnLoadGame seats. A save made
        // outside a game has none, so it belongs to its owner alone.
        save.players = game->players;
    }
    save.attachments = Json::Value(Json::arrayValue);
    for (const Json::Value& attachment : attachments) {
        std::vector<uint8_t> bytes;
        // Decoded only to check the text and to count its bytes; what is kept is the base64 text
        // itself.
        if (!DecodeOnlineBase64(JsonText(attachment, "bytes"), &bytes)) {
            return ServiceReply(id, false, CODE_BAD_REQUEST, "An attachment's bytes are not base64.");
        }
        Json::Value kept;
        kept["kind"] = JsonUInt(attachment, "kind");
        kept["file"] = JsonText(attachment, "file");
        // The name OnDownload finds the file by: "a.sav" saved from game 12 becomes "12/a.sav".
        kept["source"] = std::to_string(save.gameId) + "/" + JsonText(attachment, "file");
        kept["value"] = JsonUInt(attachment, "value");
        // The decoded size: for "aGVsbG8=" this is 5, while the kept text has 8 characters.
        kept["length"] = uint32_t(bytes.size());
        kept["bytes"] = JsonText(attachment, "bytes");
        save.attachments.append(kept);
    }
    LogLine("save game %u by %u\n", save.gameId, save.ownerId);
    Json::Value reply = ServiceReply(id, true, CODE_OK, "");
    reply["gameId"] = save.gameId;
    // Comes after the log line and the reply, which still read the save before it is moved away.
    m_SavedGames[save.gameId] = std::move(save);
    return reply;
}

Json::Value CServiceState::OnListSavedGames(SSession& session, uint32_t id, const Json::Value& request,
                                            std::vector<SPush>* pushes)
{
    const uint32_t user = UserIdOf(session);
    // Pages count from 1, and page 0 is taken as 1.
    const uint32_t page = std::max(JsonUInt(request, "page", 1), 1u);
    // A size of 0 becomes 1 and 500 becomes 20. The reply names the size used, so the client can
    // page with it.
    const uint32_t pageSize = std::clamp(JsonUInt(request, "pageSize", MAX_SAVES_PAGE), 1u, MAX_SAVES_PAGE);
    std::vector<const SSavedGame*> own;
    for (const auto& [gameId, save] : m_SavedGames) {
        if (SaveBelongsTo(save, user)) {
            own.push_back(&save);
        }
    }
    Json::Value saves(Json::arrayValue);
    // Widened before the multiplication, so a large page number does not wrap in 32 bits. A page
    // past the end gives an empty list, not an error.
    const size_t first = size_t(page - 1) * pageSize;
    for (size_t index = first; index < own.size() && index < first + pageSize; ++index) {
        const SSavedGame& save = *own[index];
        Json::Value entry;
        entry["gameId"] = save.gameId;
        entry["name"] = save.name;
        entry["first"] = save.first;
        entry["second"] = save.second;
        entry["attachments"] = Json::Value(Json::arrayValue);
        // Taken by value on purpose: the bytes are removed from the copy, and the stored save
        // keeps them.
        for (Json::Value attachment : save.attachments) {
            attachment.removeMember("bytes");   // lists name the files; downloads and loads carry them
            entry["attachments"].append(attachment);
        }
        saves.append(entry);
    }
    Json::Value reply = ServiceReply(id, true, CODE_OK, "");
    reply["saves"] = saves;
    // With 45 saves and a page size of 20, page 2 gives 40 < 45, so more is 1; page 3 starts at
    // 40, lists 5 and gives 60 < 45, so more is 0.
    reply["more"] = first + pageSize < own.size() ? 1 : 0;
    reply["pageSize"] = pageSize;
    return reply;
}

Json::Value CServiceState::OnLoadGame(SSession& session, uint32_t id, const Json::Value& request,
                                      std::vector<SPush>* pushes)
{
    const uint32_t gameId = JsonUInt(request, "gameId");
    auto found = m_SavedGames.find(gameId);
    const uint32_t user = UserIdOf(session);
    if (found == m_SavedGames.end()) {
        return ServiceReply(id, false, CODE_NOT_FOUND, "No such saved game.");
    }
    const SSavedGame& save = found->second;
    // Only once the save is found: a refused load leaves the player's queue place and current game
    // alone.
    RemoveFromQueue(session.id);
    LeaveCurrentGame(session, pushes);
    // The loader hosts a new online game that resumes the save (state 2);
    // the saved players hold their seats until they join.
    SGame game;
    // A new id, not the save's: the save stays as it is, and saving from the resumed game makes a
    // second save under the new id.
    game.gameId = m_NextGameId++;
    game.name = save.name;
    game.creatorId = user;
    game.hostId = user;
    game.state = 2;
    game.serverHost = m_ServerHost;
    game.serverPort = m_ServerPort;
    game.players = save.players;
    for (SPlayer& player : game.players) {
        // AI players count as present at once; every human seat starts as not connected, the
        // loader's own included.
        player.connected = player.ai;
    }
    // A loader who has no seat in the save gets one. That is the usual case for a save made
    // outside a game, which has no players at all.
    if (!FindPlayer(game, user)) {
        SPlayer self;
        self.playerId = user;
        self.name = AccountOf(session)->nick;
        game.players.push_back(self);
    }
    // As many places as seats: two humans and one AI player make 3, or 4 if the loader had to be
    // added.
    game.maxPlayers = std::max<uint32_t>(uint32_t(game.players.size()), 1);
    session.gameId = game.gameId;
    Json::Value data;
    data["gameId"] = save.gameId;
    data["name"] = save.name;
    data["first"] = save.first;
    data["second"] = save.second;
    // Here the attachments go out with their bytes, unlike in OnListSavedGames.
    data["attachments"] = save.attachments;
    data["players"] = Json::Value(Json::arrayValue);
    // The players as saved, with the flags they had then, and without a seat added for the loader;
    // the seats of the new game are in data["game"].
    for (const SPlayer& player : save.players) {
        data["players"].append(PlayerToJson(player));
    }
    // Must be built before the game is moved into m_Games below.
    data["game"] = GameToJson(game);
    LogLine("load game %u as game %u by %u\n", save.gameId, game.gameId, user);
    m_Games[game.gameId] = std::move(game);
    Json::Value reply = ServiceReply(id, true, CODE_OK, "");
    reply["save"] = data;
    return reply;
}

Json::Value CServiceState::OnDeleteSavedGame(SSession& session, uint32_t id, const Json::Value& request,
                                             std::vector<SPush>* pushes)
{
    auto found = m_SavedGames.find(JsonUInt(request, "gameId"));
    // Only the owner may delete, though other players of the game can see the save in their lists.
    // A save of someone else gets the same answer as one that does not exist.
    if (found == m_SavedGames.end() || found->second.ownerId != UserIdOf(session)) {
        return ServiceReply(id, false, CODE_NOT_FOUND, "No such saved game.");
    }
    m_SavedGames.erase(found);
    return ServiceReply(id, true, CODE_OK, "");
}

Json::Value CServiceState::OnListAchievements(SSession& session, uint32_t id, const Json::Value& request,
                                              std::vector<SPush>* pushes)
{
    uint32_t playerId = JsonUInt(request, "playerId");
    // 0 stands for the asker; another id lists that player's achievements. A player without any
    // gets an empty list and a success.
    if (playerId == 0) {
        playerId = UserIdOf(session);
    }
    Json::Value list(Json::arrayValue);
    auto found = m_Achievements.find(playerId);
    if (found != m_Achievements.end() && found->second.isArray()) {
        for (const Json::Value& entry : found->second) {
            Json::Value achievement;
            achievement["achievementId"] = JsonUInt(entry, "id");
            achievement["name"] = JsonText(entry, "name");
            achievement["posted"] = JsonUInt(entry, "posted");
            list.append(achievement);
        }
    }
    Json::Value reply = ServiceReply(id, true, CODE_OK, "");
    reply["achievements"] = list;
    return reply;
}

// Marks an achievement already in the user's list and never adds one, so an unknown id is refused.
// Posting the same one again succeeds and changes nothing.
Json::Value CServiceState::OnPostAchievement(SSession& session, uint32_t id, const Json::Value& request,
                                             std::vector<SPush>* pushes)
{
    const uint32_t user = UserIdOf(session);
    const uint32_t achievementId = JsonUInt(request, "achievementId");
    auto found = m_Achievements.find(user);
    if (found != m_Achievements.end() && found->second.isArray()) {
        // By reference, so that the mark is set in m_Achievements and OnListAchievements shows it.
        for (Json::Value& entry : found->second) {
            if (JsonUInt(entry, "id") == achievementId) {
                entry["posted"] = 1;
                LogLine("achievement %u posted by %u\n", achievementId, user);
                return ServiceReply(id, true, CODE_OK, "");
            }
        }
    }
    return ServiceReply(id, false, CODE_NOT_FOUND, "No such achievement of this user.");
}

Json::Value CServiceState::OnDownload(SSession& session, uint32_t id, const Json::Value& request,
                                      std::vector<SPush>* pushes)
{
    const std::string source = JsonText(request, "source");
    std::string bytes;
    // The listed downloads come first: one with the same name as a saved file is sent in its
    // place.
    auto found = m_Downloads.find(source);
    if (found != m_Downloads.end()) {
        bytes = found->second;
    } else if (const SSavedGame* save = SaveOfFile(source)) {
        // A saved game's attachment ("GAMEID/FILE"), for its players only
        // (the rights table).
        for (const Json::Value& attachment : save->attachments) {
            if (JsonText(attachment, "source") == source) {
                bytes = JsonText(attachment, "bytes");
            }
        }
    }
    // Empty stands for not found, so a file with no content gets the same refusal.
    if (bytes.empty()) {
        return ServiceReply(id, false, CODE_NOT_FOUND, "No such file.");
    }
    Json::Value reply = ServiceReply(id, true, CODE_OK, "");
    reply["bytes"] = bytes;
    return reply;
}

Json::Value CServiceState::OnUploadCrash(SSession& session, uint32_t id, const Json::Value& request,
                                         std::vector<SPush>* pushes)
{
    std::vector<uint8_t> dump;
    // Checked first, so a bad dump makes no folder, writes no file and uses up no number.
    if (!DecodeOnlineBase64(JsonText(request, "dump"), &dump)) {
        return ServiceReply(id, false, CODE_BAD_REQUEST, "The dump is not base64.");
    }
    if (m_UploadFolder.empty()) {
        const char* temp = std::getenv("TMPDIR");
        std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/onlineservice-crashes-XXXXXX";
        // mkdtemp writes the real name over the X's, so it needs the string's own writable buffer.
        // An empty TMPDIR counts as unset.
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "ERROR: onlineservice: cannot make a folder for crash uploads\n");
            return ServiceReply(id, false, CODE_BAD_REQUEST, "The service cannot store uploads.");
        }
        // Kept for later uploads, which all go into this folder. It is set only after success, so
        // after a failure the next upload tries again.
        m_UploadFolder = pattern;
    }
    // The report and its dump share the number, as in "crash-7.json" and "crash-7.dmp". A number
    // is used up even when the writing fails.
    const std::string base = m_UploadFolder + "/crash-" + std::to_string(++m_UploadCount);
    Json::Value report;
    // Only these texts are copied; other members of the request do not reach the report.
    for (const char* name :
         {"location", "exception", "system", "version", "nestedLocation", "nestedException", "reporter"}) {
        report[name] = JsonText(request, name);
    }
    report["clientVersion"] = JsonUInt(request, "clientVersion");
    // Taken from the session, not from the request, so a client cannot report under another user's
    // id.
    report["userId"] = UserIdOf(session);
    report["dumpLength"] = uint32_t(dump.size());
    std::ofstream text(base + ".json");
    Json::StreamWriterBuilder builder;
    text << Json::writeString(builder, report) << "\n";
    std::ofstream bytes(base + ".dmp", std::ios::binary);
    bytes.write(reinterpret_cast<const char*>(dump.data()), std::streamsize(dump.size()));
    if (!text || !bytes) {
        std::fprintf(stderr, "ERROR: onlineservice: cannot write crash upload %s\n", base.c_str());
        return ServiceReply(id, false, CODE_BAD_REQUEST, "The service cannot store uploads.");
    }
    LogLine("crash upload %s\n", base.c_str());
    return ServiceReply(id, true, CODE_OK, "");
}
