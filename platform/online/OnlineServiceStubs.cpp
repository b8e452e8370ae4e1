/*
 * Answers a range of online-service calls with a fixed failure value, without contacting a service
 * or changing any session state. Arguments are discarded through void casts, so pointers are
 * neither read nor written, and output parameters keep whatever the caller put there. The calls
 * have no required order, because none depends on an earlier one. Callers have to test the return
 * value before they look at an output. The two test setters at the end are the exception: they
 * store a number in file-local variables.
 */
#include "platform/online/OnlineService.h"

// Calls the local service does not answer yet. Each one fails (0, null) so a
// caller never takes a result that was not given; they move to the
// connection file one by one as the service learns them.

namespace
{
int32_t g_TestOverlayLoginResult = 0;
int32_t g_TestUpdateDialogResult = 0;
} // namespace








// The failure is reported by the return value alone; no log-in callback runs from here, so a
// caller must not wait for one after a 0.
int32_t QLNClientAutoLogin(int32_t showDialogOnFailure)
{
    (void)showDialogOnFailure;
    return 0;
}


int32_t QLNShowOverlayLoginDialog()
{
    return 0;
}

// A 0 comes back on each poll and *result stays as it was, so a polling loop needs another way to
// end.
int32_t QLNGetOverlayLoginDialogResult(int32_t* result)
{
    (void)result;
    return 0;
}



// Callers must test for null before reading a field.
SQLNPlayerData* QLNGetUserPlayerDataExA()
{
    return nullptr;
}

// This is a null pointer, not an empty text; building a std::string from it without a test is
// undefined behaviour.
const char* QLNGetUserAvatarImageFilenameA()
{
    return 0;
}

// Neither *bytes nor *length is set, so a length left uninitialised by the caller stays
// indeterminate after the call.
int32_t QLNGetUserAvatarImage(uint8_t** bytes, uint32_t* length)
{
    (void)bytes;
    (void)length;
    return 0;
}

// The 0 reads as "not connected", so callers that ask first take their offline path.
int32_t QLNVerifyInternetConnected()
{
    return 0;
}




// *data is not assigned, so there is no record to read or free after the 0.
int32_t QLNLoadGameExA(uint32_t gameId, SQLNSavedGameData** data)
{
    (void)gameId;
    (void)data;
    return 0;
}

// A 0 here means failure, not an empty list: *count is not cleared, and a loop over it must depend
// on the return value.
int32_t QLNGetAvailableGamesListFilteredExA(SQLNGameData** list, uint32_t* count, int32_t openOnly)
{
    (void)list;
    (void)count;
    (void)openOnly;
    return 0;
}


int32_t QLNUpdateGameDataExA(const SQLNGameData* data)
{
    (void)data;
    return 0;
}

int32_t QLNUpdateGameExA(uint32_t a, uint32_t b, uint32_t c)
{
    (void)a;
    (void)b;
    (void)c;
    return 0;
}

// There is no separate error value. A caller that uses the result as a timer period or a divisor
// has to handle 0 itself.
uint32_t QLNGetUpdateFrequencyInSeconds()
{
    return 0;
}

int32_t QLNStartGame()
{
    return 0;
}

int32_t QLNQuitGame()
{
    return 0;
}

int32_t QLNCancelGame()
{
    return 0;
}

int32_t QLNPostCompletedGameExA(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    (void)a;
    (void)b;
    (void)c;
    (void)d;
    return 0;
}

int32_t QLNReplaceHost()
{
    return 0;
}

// "Not the host" and "not answered" are the same 0, so host-only work is skipped in both cases.
int32_t QLNIsHostPlayer()
{
    return 0;
}

int32_t QLNKickPlayer(uint32_t playerId, uint32_t reason)
{
    (void)playerId;
    (void)reason;
    return 0;
}

int32_t QLNQuickStartGameExA(const SQLNQuickStartData* data)
{
    (void)data;
    return 0;
}

int32_t QLNExitQuickStartQueue()
{
    return 0;
}

int32_t QLNOnMatchReady()
{
    return 0;
}

int32_t QLNUpdateGameDataIntPropertyA(const char* name, int32_t value)
{
    (void)name;
    (void)value;
    return 0;
}

int32_t QLNUpdateGameDataStringPropertyA(const char* name, const char* value)
{
    (void)name;
    (void)value;
    return 0;
}

int32_t QLNUpdatePlayerDataIntPropertyA(const char* name, int32_t value)
{
    (void)name;
    (void)value;
    return 0;
}

// Null stands for "no data" here; an XML parser must not be handed the result untested.
char* QLNGetGameDataAsXMLA(uint32_t gameId)
{
    (void)gameId;
    return nullptr;
}

char* QLNGetPlayerDataAsXMLA(uint32_t playerId)
{
    (void)playerId;
    return nullptr;
}

int32_t QLNUpdateGameDataFromXMLA(const char* xml)
{
    (void)xml;
    return 0;
}

int32_t QLNUpdatePlayerDataFromXMLA(uint32_t playerId, const char* xml)
{
    (void)playerId;
    (void)xml;
    return 0;
}

SQLNPlayerData* QLNGetPlayerDataExA(uint32_t playerId)
{
    (void)playerId;
    return nullptr;
}

int32_t QLNGetPlayerDataListExA(SQLNPlayerData** list, uint32_t* count)
{
    (void)list;
    (void)count;
    return 0;
}

int32_t QLNSetPlayerIsConnected(uint32_t playerId, int32_t connected)
{
    (void)playerId;
    (void)connected;
    return 0;
}

int32_t QLNRemovePlayerDataByID(uint32_t playerId, int32_t notify)
{
    (void)playerId;
    (void)notify;
    return 0;
}

int32_t QLNAddAIPlayerExA(const SQLNPlayerData* data)
{
    (void)data;
    return 0;
}

int32_t QLNRemoveAIPlayerA(const char* displayName)
{
    (void)displayName;
    return 0;
}

// *morePages is left alone as well, so a paging loop has to stop on the 0 return and not on that
// flag.
int32_t QLNGetSaveGameListExA(const SQLNSaveListRequest* request, SQLNSavedGameData** list, uint32_t* count, int32_t* morePages)
{
    (void)request;
    (void)list;
    (void)count;
    (void)morePages;
    return 0;
}

// SQLNSaveListRequest::pageSize is filled from this value, so it becomes 0; dividing an entry
// count by it would be a division by zero.
uint32_t QLNGetLibraryMaxPageSize()
{
    return 0;
}

// The attachment bytes are neither read nor kept, so the caller may release them as soon as the
// call returns.
int32_t QLNSaveGameWithOptionsExA(const SQLNSaveNames* names, const SQLNSaveAttachment* attachments, uint32_t attachmentCount)
{
    (void)names;
    (void)attachments;
    (void)attachmentCount;
    return 0;
}

int32_t QLNDeleteSaveGame(uint32_t gameId)
{
    (void)gameId;
    return 0;
}

// The two callbacks are not stored, so this call leads to no chat message or user list being
// delivered.
int32_t QLNInitializeMultiChannelIRCA(uint32_t flags, const char* channel, const char* logPath, QLNChatMessageCallback onMessage, QLNChatUserListCallback onUserList)
{
    (void)flags;
    (void)channel;
    (void)logPath;
    (void)onMessage;
    (void)onUserList;
    return 0;
}

int32_t QLNSwitchIRCChannelA(const char* channel, uint32_t flags)
{
    (void)channel;
    (void)flags;
    return 0;
}

int32_t QLNStartIRC()
{
    return 0;
}

int32_t QLNStopIRC()
{
    return 0;
}

int32_t QLNSendIRCMessageToChannelA(const char* text, const char* channel, uint32_t flags)
{
    (void)text;
    (void)channel;
    (void)flags;
    return 0;
}

int32_t QLNSetIRCUserInfoA(const char* name, uint32_t a, uint32_t b, uint32_t c)
{
    (void)name;
    (void)a;
    (void)b;
    (void)c;
    return 0;
}

int32_t QLNInitializeQuickMatchScreen(uint32_t width, uint32_t height)
{
    (void)width;
    (void)height;
    return 0;
}

int32_t QLNShowQuickMatchScreen(int32_t show)
{
    (void)show;
    return 0;
}

int32_t QLNSetOverlayControlTextA(const char* screen, const char* control, const char* text)
{
    (void)screen;
    (void)control;
    (void)text;
    return 0;
}

int32_t QLNEnableOverlayControlA(const char* screen, const char* control, int32_t enable)
{
    (void)screen;
    (void)control;
    (void)enable;
    return 0;
}

int32_t QLNSetOverlayControlStateA(const char* screen, const char* control, int32_t state)
{
    (void)screen;
    (void)control;
    (void)state;
    return 0;
}

int32_t QLNUnhideMessageBoxA(const char* text, int32_t flag)
{
    (void)text;
    (void)flag;
    return 0;
}

int32_t QLNShowGameModsScreen(int32_t show)
{
    (void)show;
    return 0;
}

int32_t QLNShowAchievementsScreen(int32_t show)
{
    (void)show;
    return 0;
}

int32_t QLNRequestVersionInfoRefresh()
{
    return 0;
}

// The 0 means that no update is required, so the caller continues without waiting for a dialog.
int32_t QLNIsAppUpdateRequiredDialog(int32_t flags)
{
    (void)flags;
    return 0;
}

int32_t QLNGetUpdateDialogResult(int32_t* result)
{
    (void)result;
    return 0;
}

int32_t QLNGetPlayerAchievementsByIDExA(SQLNAchievement** list, uint32_t* count, uint32_t playerId)
{
    (void)list;
    (void)count;
    (void)playerId;
    return 0;
}

// The entry is not touched, so its posted field keeps the value the caller gave it.
int32_t QLNPostAchievementsDialogExA(SQLNAchievement* entry, uint32_t a, uint32_t b)
{
    (void)entry;
    (void)a;
    (void)b;
    return 0;
}

int32_t QLNRequestFileDownloadExA(const SQLNDownloadRequest* request, uint32_t a, uint32_t b)
{
    (void)request;
    (void)a;
    (void)b;
    return 0;
}

int32_t QLNUploadCrashReportExA(const SQLNCrashReport* report)
{
    (void)report;
    return 0;
}

void QLNTestSetOverlayLoginResult(int32_t result)
{
    g_TestOverlayLoginResult = result;
}

void QLNTestSetUpdateDialogResult(int32_t result)
{
    g_TestUpdateDialogResult = result;
}
