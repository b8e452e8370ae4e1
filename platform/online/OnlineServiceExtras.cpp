#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/online/OnlineBase64.h"
#include "platform/online/OnlineLog.h"
#include "platform/online/OnlineService.h"
#include "platform/online/OnlineSession.h"

// Saved games, chat channels, achievements, downloads and crash uploads.
// Byte blocks travel as base64 inside the 64 KB line: a larger save or dump
// is refused with an "ERROR: " line before anything is sent.

namespace
{
constexpr uint32_t SAVES_PAGE_SIZE = 20;

std::string FixedText(const char* text, size_t capacity)
{
    return std::string(text, strnlen(text, capacity));
}

// Names of files the service hands over: a plain base name, never a path.
bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

void SavedGameFromJson(const Json::Value& entry, bool withBytes, SQLNSavedGameData* data)
{
    *data = SQLNSavedGameData();
    data->gameId = OnlineUInt(entry, "gameId");
    data->name = CopyOnlineText(OnlineText(entry, "name"));
    data->firstText = CopyOnlineText(OnlineText(entry, "first"));
    data->secondText = CopyOnlineText(OnlineText(entry, "second"));
    const Json::Value& attachments = entry["attachments"];
    if (attachments.isArray() && !attachments.empty()) {
        data->attachments = new SQLNSaveAttachment[attachments.size()];
        data->attachmentCount = attachments.size();
        for (Json::ArrayIndex index = 0; index < attachments.size(); ++index) {
            const Json::Value& from = attachments[index];
            SQLNSaveAttachment& to = data->attachments[index];
            to.kind = OnlineUInt(from, "kind");
            to.sourceName = CopyOnlineText(OnlineText(from, "source"));
            to.fileName = CopyOnlineText(OnlineText(from, "file"));
            to.length = OnlineUInt(from, "length");
            to.value = OnlineUInt(from, "value");
            std::vector<uint8_t> bytes;
            if (withBytes && DecodeOnlineBase64(OnlineText(from, "bytes"), &bytes) && !bytes.empty()) {
                auto* copy = new uint8_t[bytes.size()];
                std::memcpy(copy, bytes.data(), bytes.size());
                to.bytes = copy;
                to.length = uint32_t(bytes.size());
            }
        }
    }
    const Json::Value& players = entry["players"];
    if (players.isArray() && !players.empty()) {
        data->players = new SQLNPlayerData[players.size()];
        data->playerCount = players.size();
        for (Json::ArrayIndex index = 0; index < players.size(); ++index) {
            OnlinePlayerFromJson(players[index], &data->players[index]);
        }
    }
    if (entry["game"].isObject()) {
        data->game = new SQLNGameData;
        OnlineGameFromJson(entry["game"], data->game);
    }
}

int32_t ChatCall(const char* callName, const std::string& channel)
{
    Json::Value request;
    request["channel"] = channel;
    Json::Value reply;
    return CallOnlineService(callName, std::move(request), &reply) ? 1 : 0;
}
} // namespace

int32_t QLNLoadGameExA(uint32_t gameId, SQLNSavedGameData** data)
{
    if (!data) {
        return 0;
    }
    *data = nullptr;
    Json::Value request;
    request["gameId"] = gameId;
    Json::Value reply;
    if (!CallOnlineService("LoadGame", std::move(request), &reply, QLN_RESPONSE_LOAD_GAME) ||
        !reply["save"].isObject()) {
        return 0;
    }
    auto* save = new SQLNSavedGameData;
    SavedGameFromJson(reply["save"], true, save);
    *data = save;
    return 1;
}

int32_t QLNGetSaveGameListExA(const SQLNSaveListRequest* request, SQLNSavedGameData** list, uint32_t* count,
                              int32_t* morePages)
{
    if (!request || request->size != sizeof(SQLNSaveListRequest) || !list || !count || !morePages) {
        return 0;
    }
    *list = nullptr;
    *count = 0;
    *morePages = 0;
    Json::Value call;
    call["page"] = request->page;
    call["pageSize"] = request->pageSize;
    Json::Value reply;
    if (!CallOnlineService("ListSavedGames", std::move(call), &reply) || !reply["saves"].isArray()) {
        return 0;
    }
    const Json::Value& saves = reply["saves"];
    *morePages = OnlineInt(reply, "more") != 0 ? 1 : 0;
    if (saves.empty()) {
        return 1;
    }
    *list = new SQLNSavedGameData[saves.size()];
    for (Json::ArrayIndex index = 0; index < saves.size(); ++index) {
        SavedGameFromJson(saves[index], false, &(*list)[index]);
    }
    *count = saves.size();
    return 1;
}

uint32_t QLNGetLibraryMaxPageSize()
{
    return SAVES_PAGE_SIZE;
}

int32_t QLNSaveGameWithOptionsExA(const SQLNSaveNames* names, const SQLNSaveAttachment* attachments,
                                  uint32_t attachmentCount)
{
    if (!names || names->size != sizeof(SQLNSaveNames) || (!attachments && attachmentCount != 0)) {
        return 0;
    }
    Json::Value request;
    request["first"] = names->firstText ? names->firstText : "";
    request["second"] = names->secondText ? names->secondText : "";
    request["value"] = names->value;
    request["attachments"] = Json::Value(Json::arrayValue);
    for (uint32_t index = 0; index < attachmentCount; ++index) {
        const SQLNSaveAttachment& from = attachments[index];
        if (from.size != sizeof(SQLNSaveAttachment) || (!from.bytes && from.length != 0)) {
            return 0;
        }
        Json::Value to;
        to["kind"] = from.kind;
        to["file"] = from.fileName ? from.fileName : "";
        to["value"] = from.value;
        to["bytes"] = EncodeOnlineBase64(from.bytes, from.length);
        request["attachments"].append(to);
    }
    Json::Value reply;
    return CallOnlineService("SaveGame", std::move(request), &reply) ? 1 : 0;
}

int32_t QLNDeleteSaveGame(uint32_t gameId)
{
    Json::Value request;
    request["gameId"] = gameId;
    Json::Value reply;
    return CallOnlineService("DeleteSavedGame", std::move(request), &reply) ? 1 : 0;
}

int32_t QLNInitializeMultiChannelIRCA(uint32_t flags, const char* channel, const char* logPath,
                                      QLNChatMessageCallback onMessage, QLNChatUserListCallback onUserList)
{
    (void)flags;
    SServiceSession& session = OnlineSession();
    std::lock_guard<std::mutex> guard(session.lock);
    session.chatRootChannel = channel ? channel : "";
    session.chatChannel = session.chatRootChannel;
    session.chatLogPath = logPath ? logPath : "";
    session.onChatMessage = onMessage;
    session.onChatUserList = onUserList;
    return session.initialised ? 1 : 0;
}

int32_t QLNSwitchIRCChannelA(const char* channel, uint32_t flags)
{
    (void)flags;
    if (!channel) {
        return 0;
    }
    SServiceSession& session = OnlineSession();
    bool started = false;
    {
        std::lock_guard<std::mutex> guard(session.lock);
        session.chatChannel = channel;
        started = session.chatStarted;
    }
    return started ? ChatCall("ChatJoin", channel) : 1;
}

int32_t QLNStartIRC()
{
    SServiceSession& session = OnlineSession();
    std::string channel;
    {
        std::lock_guard<std::mutex> guard(session.lock);
        channel = session.chatChannel;
    }
    const int32_t joined = ChatCall("ChatJoin", channel);
    std::lock_guard<std::mutex> guard(session.lock);
    session.chatStarted = joined != 0;
    return joined;
}

int32_t QLNStopIRC()
{
    SServiceSession& session = OnlineSession();
    {
        std::lock_guard<std::mutex> guard(session.lock);
        session.chatStarted = false;
    }
    return ChatCall("ChatLeave", std::string());
}

int32_t QLNSendIRCMessageToChannelA(const char* text, const char* channel, uint32_t flags)
{
    (void)flags;
    if (!text || !channel) {
        return 0;
    }
    Json::Value request;
    request["channel"] = channel;
    request["text"] = text;
    Json::Value reply;
    return CallOnlineService("ChatSend", std::move(request), &reply) ? 1 : 0;
}

int32_t QLNSetIRCUserInfoA(const char* name, uint32_t a, uint32_t b, uint32_t c)
{
    (void)a;
    (void)b;
    (void)c;
    if (!name) {
        return 0;
    }
    Json::Value request;
    request["name"] = name;
    Json::Value reply;
    return CallOnlineService("ChatName", std::move(request), &reply) ? 1 : 0;
}

// On the event thread: a chat line goes to the log and the message callback;
// a user list to the user-list callback, which owns it from then on.
void HandleOnlineChatEvent(const Json::Value& event)
{
    SServiceSession& session = OnlineSession();
    QLNChatMessageCallback onMessage = nullptr;
    QLNChatUserListCallback onUserList = nullptr;
    std::string logPath;
    {
        std::lock_guard<std::mutex> guard(session.lock);
        onMessage = session.onChatMessage;
        onUserList = session.onChatUserList;
        logPath = session.chatLogPath;
    }
    const std::string channel = OnlineText(event, "channel");
    if (OnlineText(event, "event") == "Chat") {
        const std::string user = OnlineText(event, "user");
        const std::string text = OnlineText(event, "text");
        if (!logPath.empty()) {
            std::ofstream log(logPath, std::ios::app);
            log << channel << " <" << user << "> " << text << "\n";
        }
        if (onMessage) {
            onMessage(channel.c_str(), user.c_str(), text.c_str());
        }
        return;
    }
    const Json::Value& users = event["users"];
    if (!users.isArray()) {
        return;
    }
    SQLNChatUser* list = users.empty() ? nullptr : new SQLNChatUser[users.size()];
    for (Json::ArrayIndex index = 0; index < users.size(); ++index) {
        list[index].nick = CopyOnlineText(OnlineTextOf(users[index]));
    }
    if (onUserList) {
        onUserList(channel.c_str(), users.size(), list);
    } else {
        QLNFreeIRCUserListA(list, users.size());
    }
}

int32_t QLNGetPlayerAchievementsByIDExA(SQLNAchievement** list, uint32_t* count, uint32_t playerId)
{
    if (!list || !count) {
        return 0;
    }
    *list = nullptr;
    *count = 0;
    Json::Value request;
    request["playerId"] = playerId;
    Json::Value reply;
    if (!CallOnlineService("ListAchievements", std::move(request), &reply) ||
        !reply["achievements"].isArray()) {
        return 0;
    }
    const Json::Value& achievements = reply["achievements"];
    if (achievements.empty()) {
        return 1;
    }
    *list = new SQLNAchievement[achievements.size()];
    for (Json::ArrayIndex index = 0; index < achievements.size(); ++index) {
        (*list)[index].achievementId = OnlineUInt(achievements[index], "achievementId");
        (*list)[index].name = CopyOnlineText(OnlineText(achievements[index], "name"));
        (*list)[index].posted = OnlineUInt(achievements[index], "posted");
    }
    *count = achievements.size();
    return 1;
}

int32_t QLNPostAchievementsDialogExA(SQLNAchievement* entry, uint32_t a, uint32_t b)
{
    (void)a;
    (void)b;
    if (!entry || entry->size != sizeof(SQLNAchievement)) {
        return 0;
    }
    Json::Value request;
    request["achievementId"] = entry->achievementId;
    Json::Value reply;
    if (!CallOnlineService("PostAchievement", std::move(request), &reply)) {
        return 0;
    }
    entry->posted = 1;
    return 1;
}

int32_t QLNRequestFileDownloadExA(const SQLNDownloadRequest* request, uint32_t a, uint32_t b)
{
    (void)a;
    (void)b;
    if (!request || request->size != sizeof(SQLNDownloadRequest) || !request->sourceName ||
        !request->targetFolder || !request->fileName) {
        return 0;
    }
    const std::string fileName = request->fileName;
    if (!IsPlainFileName(fileName)) {
        OnlineLog("ERROR: online download refused: \"%s\" is not a plain file name", fileName.c_str());
        return 0;
    }
    Json::Value call;
    call["source"] = request->sourceName;
    call["kind"] = request->fileKind;
    call["parameter"] = request->parameter;
    Json::Value reply;
    std::vector<uint8_t> bytes;
    if (!CallOnlineService("Download", std::move(call), &reply) ||
        !DecodeOnlineBase64(OnlineText(reply, "bytes"), &bytes)) {
        return 0;
    }
    const std::filesystem::path path = std::filesystem::path(request->targetFolder) / fileName;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file) {
        OnlineLog("ERROR: online download cannot write %s", path.string().c_str());
        return 0;
    }
    return 1;
}

int32_t QLNUploadCrashReportExA(const SQLNCrashReport* report)
{
    if (!report || report->size != sizeof(SQLNCrashReport) ||
        (!report->dumpBytes && report->dumpLength != 0)) {
        return 0;
    }
    Json::Value request;
    request["clientVersion"] = report->clientVersion;
    request["location"] = report->location ? report->location : "";
    request["exception"] = FixedText(report->exceptionName, sizeof(report->exceptionName));
    request["system"] = FixedText(report->systemText, sizeof(report->systemText));
    request["nestedLocation"] = report->nestedLocation ? report->nestedLocation : "";
    request["nestedException"] = FixedText(report->nestedExceptionName, sizeof(report->nestedExceptionName));
    request["version"] = FixedText(report->versionText, sizeof(report->versionText));
    request["reporter"] = FixedText(report->reporterText, sizeof(report->reporterText));
    request["dump"] = EncodeOnlineBase64(report->dumpBytes, report->dumpLength);
    Json::Value reply;
    return CallOnlineService("UploadCrash", std::move(request), &reply) ? 1 : 0;
}
