#include "platform/online/OnlineService.h"

// What the library hands out: records made with new, arrays with new[], and
// every text a new char[] copy, so each free function below releases exactly
// what its kind owns. Null is always accepted.

namespace
{
void FreeText(const char* text)
{
    delete[] text;
}

void FreeGameTexts(SQLNGameData& data)
{
    FreeText(data.gameName);
    FreeText(data.password);
    FreeText(data.mapName);
    FreeText(data.versionText);
    FreeText(data.serverHost);
}

void FreeSavedGameTexts(SQLNSavedGameData& data)
{
    FreeText(data.name);
    FreeText(data.firstText);
    FreeText(data.secondText);
    for (uint32_t i = 0; i < data.attachmentCount; ++i) {
        FreeText(data.attachments[i].sourceName);
        FreeText(data.attachments[i].fileName);
        delete[] data.attachments[i].bytes;   // handed out by QLNLoadGameExA only
    }
    delete[] data.attachments;
    for (uint32_t i = 0; i < data.playerCount; ++i) {
        FreeText(data.players[i].name);
    }
    delete[] data.players;
    if (data.game) {
        FreeGameTexts(*data.game);
        delete data.game;
    }
}
} // namespace

void QLNFreeResponseDataExA(SQLNResponseData* response)
{
    if (!response) {
        return;
    }
    FreeText(response->message);
    delete response;
}

void QLNFreeGameDataExA(SQLNGameData* data)
{
    if (!data) {
        return;
    }
    FreeGameTexts(*data);
    delete data;
}

// The texts of a list belong to it whatever the flag says: leaving them
// would only leak.
void QLNFreeGameDataListExA(SQLNGameData* list, uint32_t count, int32_t freeTexts)
{
    (void)freeTexts;
    if (!list) {
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        FreeGameTexts(list[i]);
    }
    delete[] list;
}

void QLNFreePlayerDataExA(SQLNPlayerData* data)
{
    if (!data) {
        return;
    }
    FreeText(data->name);
    delete data;
}

void QLNFreePlayerDataListExA(SQLNPlayerData* list, uint32_t count)
{
    if (!list) {
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        FreeText(list[i].name);
    }
    delete[] list;
}

void QLNFreeSavedGameDataExA(SQLNSavedGameData* data, int32_t freeTexts)
{
    (void)freeTexts;
    if (!data) {
        return;
    }
    FreeSavedGameTexts(*data);
    delete data;
}

void QLNFreeSavedGameDataListExA(SQLNSavedGameData* list, uint32_t count, int32_t freeTexts)
{
    (void)freeTexts;
    if (!list) {
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        FreeSavedGameTexts(list[i]);
    }
    delete[] list;
}

void QLNFreeIRCUserListA(SQLNChatUser* list, uint32_t count)
{
    if (!list) {
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        FreeText(list[i].nick);
    }
    delete[] list;
}

void QLNFreeAchievementsListExA(SQLNAchievement* list, uint32_t count, int32_t freeTexts)
{
    (void)freeTexts;
    if (!list) {
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        FreeText(list[i].name);
    }
    delete[] list;
}

void QLNFreeStringA(char* text)
{
    FreeText(text);
}
