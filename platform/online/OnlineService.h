#pragma once

#include <cstdint>

#include "platform/online/OnlineTypes.h"

// The online-service library: log-in, online games and their players, chat,
// saved games, achievements, downloads and crash uploads, served on this
// machine by tools/onlineservice (wire form in PROTOCOL.md); an address of
// another machine is refused (the key and passwords travel in clear text).
//
// Every call answers non-zero for success and 0 for failure. Without a
// service address or key (Prefs "Online"/"ServiceAddress", "ServiceKey") the
// library is offline: no socket is opened and every call answers 0. A lost
// connection logs the user out (the log-in callback hears 0).
// What the library hands out goes back through the free function of its kind.
// Log lines go through OnlineLog.h's sink.
//
// Threads: calls from any thread, each waiting for its own reply;
// QLNInitializeClientExA and QLNUninitializeClient are serialised. The
// service's callbacks (game data, matchmaking, chat, a lost log-in) run on the
// library's event thread, in order, and may call the library; the log-in
// callback of QLNClientLoginA runs on the calling thread. QLNUninitializeClient
// joins the library's threads.

// Start and end
int32_t QLNSetOnLoginCallback(QLNLoginCallback callback);
int32_t QLNSetOnGameDataUpdatedCallback(QLNGameDataUpdatedCallback callback);
int32_t QLNSetOnMatchmakingResponseCallback(QLNMatchmakingResponseCallback callback);
int32_t QLNSetQuickMatchOverlayCallbackA(QLNOverlayCallback callback);
int32_t QLNInitializeClientExA(const char* appName, const char* appKey, const SQLNInitializeData* data);
int32_t QLNUninitializeClient();

// Log-in
int32_t QLNClientLoginA(const char* user, const char* password);
int32_t QLNClientAutoLogin(int32_t showDialogOnFailure);
int32_t QLNIsLoggedIn();
int32_t QLNShowOverlayLoginDialog();
// 0 while the dialog is pending; otherwise non-zero and *result the outcome.
int32_t QLNGetOverlayLoginDialogResult(int32_t* result);
uint32_t QLNGetUserPlayerID();
char* QLNGetUserNickA();
SQLNPlayerData* QLNGetUserPlayerDataExA();
const char* QLNGetUserAvatarImageFilenameA();
int32_t QLNGetUserAvatarImage(uint8_t** bytes, uint32_t* length);
int32_t QLNVerifyInternetConnected();

// Responses
int32_t QLNGetLastResponseDataExA(uint32_t kind, SQLNResponseData** response);
void QLNFreeResponseDataExA(SQLNResponseData* response);

// Games
int32_t QLNCreateGameExA(const SQLNGameData* data);
int32_t QLNJoinGameExA(const SQLNJoinGameData* data);
int32_t QLNLoadGameExA(uint32_t gameId, SQLNSavedGameData** data);
int32_t QLNGetAvailableGamesListFilteredExA(SQLNGameData** list, uint32_t* count, int32_t openOnly);
int32_t QLNGetGameDataExA(SQLNGameData** data);
int32_t QLNUpdateGameDataExA(const SQLNGameData* data);
int32_t QLNUpdateGameExA(uint32_t a, uint32_t b, uint32_t c);
uint32_t QLNGetUpdateFrequencyInSeconds();
int32_t QLNStartGame();
int32_t QLNQuitGame();
int32_t QLNCancelGame();
int32_t QLNPostCompletedGameExA(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
int32_t QLNReplaceHost();
int32_t QLNIsHostPlayer();
int32_t QLNKickPlayer(uint32_t playerId, uint32_t reason);
int32_t QLNQuickStartGameExA(const SQLNQuickStartData* data);
int32_t QLNExitQuickStartQueue();
int32_t QLNOnMatchReady();
void QLNFreeGameDataExA(SQLNGameData* data);
void QLNFreeGameDataListExA(SQLNGameData* list, uint32_t count, int32_t freeTexts);

// Properties, XML
int32_t QLNUpdateGameDataIntPropertyA(const char* name, int32_t value);
int32_t QLNUpdateGameDataStringPropertyA(const char* name, const char* value);
// playerId 0: the user. The service takes the user's own id, or any player of
// the user's game when the user hosts it.
int32_t QLNUpdatePlayerDataIntPropertyA(uint32_t playerId, const char* name, int32_t value);
char* QLNGetGameDataAsXMLA(uint32_t gameId);
char* QLNGetPlayerDataAsXMLA(uint32_t playerId);
int32_t QLNUpdateGameDataFromXMLA(const char* xml);
int32_t QLNUpdatePlayerDataFromXMLA(uint32_t playerId, const char* xml);
SQLNPlayerData* QLNGetPlayerDataExA(uint32_t playerId);
int32_t QLNGetPlayerDataListExA(SQLNPlayerData** list, uint32_t* count);
int32_t QLNSetPlayerIsConnected(uint32_t playerId, int32_t connected);
int32_t QLNRemovePlayerDataByID(uint32_t playerId, int32_t notify);
int32_t QLNAddAIPlayerExA(const SQLNPlayerData* data);
int32_t QLNRemoveAIPlayerA(const char* displayName);
void QLNFreePlayerDataExA(SQLNPlayerData* data);
void QLNFreePlayerDataListExA(SQLNPlayerData* list, uint32_t count);

// Saved games
int32_t QLNGetSaveGameListExA(const SQLNSaveListRequest* request, SQLNSavedGameData** list, uint32_t* count,
                              int32_t* morePages);
uint32_t QLNGetLibraryMaxPageSize();
int32_t QLNSaveGameWithOptionsExA(const SQLNSaveNames* names, const SQLNSaveAttachment* attachments,
                                  uint32_t attachmentCount);
int32_t QLNDeleteSaveGame(uint32_t gameId);
void QLNFreeSavedGameDataExA(SQLNSavedGameData* data, int32_t freeTexts);
void QLNFreeSavedGameDataListExA(SQLNSavedGameData* list, uint32_t count, int32_t freeTexts);

// Chat
int32_t QLNInitializeMultiChannelIRCA(uint32_t flags, const char* channel, const char* logPath,
                                      QLNChatMessageCallback onMessage, QLNChatUserListCallback onUserList);
int32_t QLNSwitchIRCChannelA(const char* channel, uint32_t flags);
int32_t QLNStartIRC();
int32_t QLNStopIRC();
int32_t QLNSendIRCMessageToChannelA(const char* text, const char* channel, uint32_t flags);
int32_t QLNSetIRCUserInfoA(const char* name, uint32_t a, uint32_t b, uint32_t c);
void QLNFreeIRCUserListA(SQLNChatUser* list, uint32_t count);

// Screens (headless until the front end has its own)
int32_t QLNInitializeQuickMatchScreen(uint32_t width, uint32_t height);
int32_t QLNShowQuickMatchScreen(int32_t show);
int32_t QLNSetOverlayControlTextA(const char* screen, const char* control, const char* text);
int32_t QLNEnableOverlayControlA(const char* screen, const char* control, int32_t enable);
int32_t QLNSetOverlayControlStateA(const char* screen, const char* control, int32_t state);
int32_t QLNUnhideMessageBoxA(const char* text, int32_t flag);
int32_t QLNShowGameModsScreen(int32_t show);
int32_t QLNShowAchievementsScreen(int32_t show);
int32_t QLNRequestVersionInfoRefresh();
int32_t QLNIsAppUpdateRequiredDialog(int32_t flags);
// 0 while no result; otherwise non-zero and *result the choice (1: close the program).
int32_t QLNGetUpdateDialogResult(int32_t* result);

// Other
int32_t QLNGetPlayerAchievementsByIDExA(SQLNAchievement** list, uint32_t* count, uint32_t playerId);
int32_t QLNPostAchievementsDialogExA(SQLNAchievement* entry, uint32_t a, uint32_t b);
void QLNFreeAchievementsListExA(SQLNAchievement* list, uint32_t count, int32_t freeTexts);
int32_t QLNRequestFileDownloadExA(const SQLNDownloadRequest* request, uint32_t a, uint32_t b);
int32_t QLNUploadCrashReportExA(const SQLNCrashReport* report);
void QLNFreeStringA(char* text);

// Test hooks for the headless screens (tests and headless programs only).
// The next log-in dialog ends with this result (0: cancelled; non-zero: the
// connection's saved log-in is tried and its result taken).
void QLNTestSetOverlayLoginResult(int32_t result);
// The next log-in dialog logs in with these and ends with that result.
void QLNTestSetOverlayLoginCredentials(const char* user, const char* password);
// Whether QLNIsAppUpdateRequiredDialog finds an update (default 0).
void QLNTestSetUpdateRequired(int32_t required);
// The next update dialog ends with this choice (1: close the program).
void QLNTestSetUpdateDialogResult(int32_t result);
// 1 while the screen is shown: "LoginDialog", "UpdateDialog",
// "QuickMatchScreen", "GameModsScreen", "AchievementsScreen".
int32_t QLNTestIsOverlayShown(const char* screen);
// A control's text (cut to textSize), enabled flag and state; 0 when the
// control was never set.
int32_t QLNTestGetOverlayControl(const char* screen, const char* control, char* text, uint32_t textSize,
                                 int32_t* enabled, int32_t* state);
// Presses a quick-match control: calls the overlay callback (control, 8);
// answers the callback's result, 0 without a callback.
int32_t QLNTestPressOverlayControl(const char* control);
uint32_t QLNTestGetVersionRefreshCount();
void QLNTestGetMessageBox(char* text, uint32_t textSize);
// Every screen closed and every hook disarmed.
void QLNTestResetOverlays();
