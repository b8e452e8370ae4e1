#include "game/Shell/SaveGameFileSetup.h"

#include "game/Shell/GameStart.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/World/GameText.h"

#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

namespace
{
// The file names follow the game's language; without the table they keep
// the English ones, so saves and loads still find each other.
std::string SaveGamesText(const char* key)
{
    const char* text = FindGameText("SaveGames", key);
    return text != nullptr && text[0] != '\0' ? text : key;
}
} // namespace

void InstallSaveGameFileManager(const std::string& savesFolder)
{
    // A folder that cannot be made fails each save with its own line.
    std::error_code error;
    std::filesystem::create_directories(savesFolder, error);
    std::unique_ptr<CSaveGameFileManager> manager(new (std::nothrow) CSaveGameFileManager());
    if (!manager) {
        SetSaveGameFileManager(nullptr);
        return;
    }
    manager->SetFolder(savesFolder.c_str());
    manager->SetExtension(SAVED_GAME_EXTENSION);
    manager->SetAutoSaveName(SaveGamesText("AutoSave").c_str());
    manager->SetPreviousAutoSaveName(SaveGamesText("PreviousAutoSave").c_str());
    manager->SetQuickSaveName(SaveGamesText("QuickSave").c_str());
    manager->SetSaveCallback(&SaveGameFile);
    manager->SetLoadCallback(&LoadSavedGame);
    SetSaveGameFileManager(std::move(manager));
}

void RemoveSaveGameFileManager()
{
    SetSaveGameFileManager(nullptr);
}

std::string GetCampaignSaveSubFolder()
{
    return SaveGamesText("Campaign");
}
