/*
 * Checks a save name, then has the manager write the running game into the campaign sub-folder.
 * The manager is given only the sub-folder; the full path from GetCampaignSaveFolder serves the
 * error line.
 */
#include "game/Shell/CampaignSaveGame.h"

#include "engine/Core/DebugLog.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/Shell/SaveGameFileSetup.h"

std::string GetCampaignSaveFolder()
{
    const CSaveGameFileManager* manager = GetSaveGameFileManager();
    if (manager == nullptr) {
        // Returned before the join, so a missing manager gives an empty string and not a path
        // starting with "/".
        return std::string();
    }
    return manager->GetFolder() + "/" + GetCampaignSaveSubFolder();
}

int SaveCampaignGame(const char* name)
{
    // The names come from trigger files: checked before the manager sees
    // them, so that the line names the trigger's save.
    const std::string saveName = name != nullptr ? name : "";
    // A null name has become an empty one by now, so both fail here, before the manager is even
    // looked up.
    if (!CSaveGameFileManager::IsUsableName(saveName.c_str())) {
        EchoDebugMessage("ERROR: SaveCampaignGame: '%s' is no plain save name; nothing saved", saveName.c_str());
        return 0;
    }
    CSaveGameFileManager* manager = GetSaveGameFileManager();
    if (manager == nullptr) {
        EchoDebugMessage("ERROR: SaveCampaignGame: there is no saved-game manager; '%s' was not saved",
                         saveName.c_str());
        return 0;
    }
    // The null last argument asks for no backup name, unlike the automatic campaign save, which
    // passes one.
    if (manager->SaveGame(saveName.c_str(), GetCampaignSaveSubFolder().c_str(), nullptr) == 0) {
        EchoDebugMessage("ERROR: SaveCampaignGame: the game could not be saved into %s/%s%s",
                         GetCampaignSaveFolder().c_str(), saveName.c_str(), manager->GetExtension().c_str());
        return 0;
    }
    return 1;
}
