#pragma once

#include <cstdint>

// Records exchanged with the online-service library. Each begins with its
// size in bytes so the library can tell which form a caller holds; texts are
// narrow, owned by the caller on the way in and by the library on the way out
// (freed with the free function of their kind, see OnlineService.h).
// Fields the callers never read stay out; nothing here is a wire form.

// Passed to QLNInitializeClientExA.
struct SQLNInitializeData
{
    uint32_t size = sizeof(SQLNInitializeData);
    const char* caption = nullptr;
    const char* programFile = nullptr;   // "<base name>.exe"
    const char* versionText = nullptr;   // "1.00"
    const char* workingFolder = nullptr;
    const char* sharedFolder = nullptr;
    const char* makerName = nullptr;     // "Quentari"
    uint32_t buildNumber = 0;
    uint32_t autoLogin = 0;
    uint32_t maxPlayers = 0;             // 0 when the game constants do not exist yet
    uint32_t clientVersion = 54;
    // The service's "host:port" from the user's settings; null or empty: offline.
    const char* serviceAddress = nullptr;
};

// An online game, as created by the client and as listed by the service.
// The password goes out in QLNCreateGameExA only; lists and QLNGetGameDataExA
// never carry it back (only hasPassword).
struct SQLNGameData
{
    uint32_t size = sizeof(SQLNGameData);
    const char* gameName = nullptr;
    const char* password = nullptr;
    const char* mapName = nullptr;
    const char* versionText = nullptr;
    uint32_t creatorId = 0;
    uint32_t createdFlag = 1;            // 1 at creation
    uint32_t maxPlayers = 1;
    uint32_t listValue = 1;              // copied into the game list entry
    uint32_t mapId = 0;
    uint32_t currentPlayers = 1;
    uint32_t gameId = 0;                 // set by the service
    uint32_t openFlag = 1;               // 1 at creation
    uint32_t hasPassword = 0;
    float turnSeconds = 600.0f;
    uint32_t teamId = 0;
    uint32_t entityId = 0;
    const char* serverHost = nullptr;
    uint32_t serverPort = 0;
    uint32_t state = 0;                  // 2: resumed from a saved game
    uint32_t hostId = 0;                 // the player the service has as host; 0 when it names none
};

// A player of an online game (also a computer player for QLNAddAIPlayerExA).
struct SQLNPlayerData
{
    uint32_t size = sizeof(SQLNPlayerData);
    const char* name = nullptr;
    uint32_t playerId = 0;
    uint32_t teamId = 0;
    int32_t reserved = -1;               // -1 for computer players
    uint32_t factionId = 0;              // the faction's "EntityID"
    uint32_t league = 0;                 // for computer players: level
    uint32_t allyId = 0;
    uint32_t champion = 0;               // the sovereign's unit-type id
    uint32_t rank = 0;                   // 0 unranked
};

// Passed to QLNJoinGameExA. The typed password travels here; the service
// checks it and answers code 38 on a mismatch.
struct SQLNJoinGameData
{
    uint32_t size = sizeof(SQLNJoinGameData);
    uint32_t gameId = 0;
    const char* password = nullptr;      // null: none typed
    uint32_t entityId = 0;
    uint32_t teamId = 0;
    uint32_t champion = 0;
};

// Passed to QLNQuickStartGameExA.
struct SQLNQuickStartData
{
    uint32_t size = sizeof(SQLNQuickStartData);
    uint32_t entityId = 0;
    uint32_t teamId = 0;
    uint32_t matchMode = 0;              // 3: one against one, 2: two against two
    uint32_t champion = 0;
};

// The last response of a call kind (QLNGetLastResponseDataExA).
enum EQLNResponseKind : uint32_t
{
    QLN_RESPONSE_LOGIN = 2,
    QLN_RESPONSE_CREATE_GAME = 12,
    QLN_RESPONSE_JOIN_GAME = 13,
    QLN_RESPONSE_MATCHMAKING = 14,
    QLN_RESPONSE_LOAD_GAME = 64,
};

// Response codes the client tells apart.
enum EQLNResponseCode : uint32_t
{
    QLN_CODE_OK = 0,
    QLN_CODE_WRONG_PASSWORD = 38,
    QLN_CODE_QUEUE_FORMING = 57,
};

struct SQLNResponseData
{
    uint32_t size = sizeof(SQLNResponseData);
    uint32_t code = 0;
    const char* message = nullptr;       // for matchmaking: XML with "ResponseMessage", "Players", "GameInfo"
};

// Game data kind of the game-data-updated callback: matchmaking found a game.
constexpr uint32_t QLN_GAME_DATA_MATCH_READY = 14;
// Overlay event of a pressed control.
constexpr uint32_t QLN_OVERLAY_EVENT_PRESS = 8;

// An attachment of a saved game: kind 5 an image, kind 2 the save bytes.
struct SQLNSaveAttachment
{
    uint32_t size = sizeof(SQLNSaveAttachment);
    uint32_t kind = 0;
    const char* sourceName = nullptr;
    const char* fileName = nullptr;
    uint32_t length = 0;
    uint32_t value = 0;
    const uint8_t* bytes = nullptr;      // only when saving
};

// A saved game on the service (QLNGetSaveGameListExA, QLNLoadGameExA).
struct SQLNSavedGameData
{
    uint32_t size = sizeof(SQLNSavedGameData);
    uint32_t gameId = 0;
    const char* name = nullptr;
    const char* firstText = nullptr;
    const char* secondText = nullptr;
    SQLNSaveAttachment* attachments = nullptr;
    uint32_t attachmentCount = 0;
    SQLNPlayerData* players = nullptr;
    uint32_t playerCount = 0;
    SQLNGameData* game = nullptr;        // QLNLoadGameExA: the online game that resumes it
};

// Passed to QLNGetSaveGameListExA.
struct SQLNSaveListRequest
{
    uint32_t size = sizeof(SQLNSaveListRequest);
    uint32_t value1 = 5;
    uint32_t value2 = 2;
    uint32_t value3 = 1;
    uint32_t page = 1;                   // from 1
    uint32_t pageSize = 0;               // QLNGetLibraryMaxPageSize
    uint32_t value4 = 3;
};

// Names passed to QLNSaveGameWithOptionsExA.
struct SQLNSaveNames
{
    uint32_t size = sizeof(SQLNSaveNames);
    const char* firstText = nullptr;
    const char* secondText = nullptr;
    uint32_t value = 0;
};

// An achievement of the user's list.
struct SQLNAchievement
{
    uint32_t size = sizeof(SQLNAchievement);
    uint32_t achievementId = 0;
    const char* name = nullptr;
    uint32_t posted = 0;                 // set by the client once shown
};

// Passed to QLNRequestFileDownloadExA.
struct SQLNDownloadRequest
{
    uint32_t size = sizeof(SQLNDownloadRequest);
    const char* sourceName = nullptr;
    const char* targetFolder = nullptr;
    const char* fileName = nullptr;
    uint32_t fileKind = 0;               // 5: avatar images
    uint32_t parameter = 0;
};

// Passed to QLNUploadCrashReportExA.
struct SQLNCrashReport
{
    uint32_t size = sizeof(SQLNCrashReport);
    uint32_t clientVersion = 54;
    const char* location = nullptr;
    char exceptionName[260] = {};
    const char* modulePath = nullptr;
    char systemText[256] = {};
    const char* nestedLocation = nullptr;
    char nestedExceptionName[260] = {};
    char versionText[21] = {};
    char dumpPath[261] = {};
    const uint8_t* dumpBytes = nullptr;
    uint32_t dumpLength = 0;
    char reporterText[101] = {};
};

// A user of a chat channel (user-list callback).
struct SQLNChatUser
{
    uint32_t size = sizeof(SQLNChatUser);
    const char* nick = nullptr;
};

// Callbacks; they run on the library's reader thread.
using QLNLoginCallback = void (*)(int32_t result);
using QLNGameDataUpdatedCallback = void (*)(uint32_t kind);
// playersInQueue: the players waiting in the caller's match mode (the response itself is kind 14).
using QLNMatchmakingResponseCallback = void (*)(uint32_t playersInQueue);
using QLNOverlayCallback = int32_t (*)(const char* control, uint32_t event);
using QLNChatMessageCallback = void (*)(const char* channel, const char* user, const char* text);
using QLNChatUserListCallback = void (*)(const char* channel, uint32_t count, SQLNChatUser* list);
