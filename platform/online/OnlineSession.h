#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include <json/value.h>

#include "platform/online/OnlineConnection.h"
#include "platform/online/OnlineTypes.h"

// The library's one session with the local service, shared by the files of
// platform/online: the connection, the callbacks, the log-in state and the
// last response of each call kind. Internal to platform/online.
//
// Threads: every field is guarded by lock; calls into the service are made
// without holding it (their replies come on the reader thread).
struct SServiceSession
{
    // Serialises QLNInitializeClientExA and QLNUninitializeClient; never held
    // while a callback runs.
    std::mutex lifecycle;
    std::mutex lock;
    COnlineConnection connection;
    bool initialised = false;
    bool loggedIn = false;
    uint32_t userId = 0;
    std::string nick;
    std::string avatarFile;
    std::map<uint32_t, std::pair<uint32_t, std::string>> lastResponses;   // kind -> code, message
    QLNLoginCallback onLogin = nullptr;
    QLNGameDataUpdatedCallback onGameDataUpdated = nullptr;
    QLNMatchmakingResponseCallback onMatchmaking = nullptr;
    QLNOverlayCallback onOverlay = nullptr;
    QLNChatMessageCallback onChatMessage = nullptr;
    QLNChatUserListCallback onChatUserList = nullptr;
    std::string chatRootChannel;
    std::string chatChannel;                 // the channel switched to
    std::string chatLogPath;
    bool chatStarted = false;
};

SServiceSession& OnlineSession();

// Sends one call; keeps the reply's code and message for responseKind (0:
// none). True when the service answered ok.
bool CallOnlineService(const char* callName, Json::Value request, Json::Value* reply, uint32_t responseKind = 0);

// Fields of what the service sent, checked before they are converted: a
// missing field gives 0 or "", one of another type the same with a
// "WARNING: " line (the service is outside input; nothing it sends throws).
uint32_t OnlineUInt(const Json::Value& object, const char* name);
int32_t OnlineInt(const Json::Value& object, const char* name);
std::string OnlineText(const Json::Value& object, const char* name);
std::string OnlineTextOf(const Json::Value& value);

// A text the library hands out (freed with QLNFreeStringA or the record's
// free function).
char* CopyOnlineText(const std::string& text);

Json::Value OnlineGameToJson(const SQLNGameData& data, bool withPassword);
void OnlineGameFromJson(const Json::Value& game, SQLNGameData* data);
Json::Value OnlinePlayerToJson(const SQLNPlayerData& data);
void OnlinePlayerFromJson(const Json::Value& player, SQLNPlayerData* data);

// The headless screens closed (QLNUninitializeClient); armed test hooks stay.
void ResetOnlineOverlays();

// Called for each pushed event by the connection's event thread.
void HandleOnlineChatEvent(const Json::Value& event);
