#include "game/Shell/CampaignAutoSave.h"

#include "engine/Core/DebugLog.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/Shell/SaveGameFileSetup.h"
#include "game/Triggers/CampaignDef.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"

namespace
{
std::string TextOr(const char* key, const char* fallback)
{
    const char* text = FindGameText("SaveGames", key);
    return text != nullptr && text[0] != '\0' ? text : fallback;
}
} // namespace

std::string GetCampaignAutoSaveName(bool previous)
{
    const IGameContext& context = GetGameContext();
    if (!context.IsCampaign()) {
        return std::string();
    }
    std::string prefix = TextOr("CampaignPrefix", "");
    if (const CCampaignDef* campaign = context.GetCampaign()) {
        // The campaign's own name wins even when empty, as the text of the
        // table is only the default for a game without its definition.
        prefix = campaign->GetAutoSaveName();
    }
    // The manager's names, as the standard autosave uses them.
    const CSaveGameFileManager* manager = GetSaveGameFileManager();
    if (manager != nullptr) {
        return prefix + (previous ? manager->GetPreviousAutoSaveName() : manager->GetAutoSaveName());
    }
    return prefix + (previous ? TextOr("PreviousAutoSave", "PreviousAutoSave") : TextOr("AutoSave", "AutoSave"));
}

int AutoSaveCampaignGame()
{
    const std::string name = GetCampaignAutoSaveName(false);
    if (name.empty()) {
        return 0;
    }
    CSaveGameFileManager* manager = GetSaveGameFileManager();
    if (manager == nullptr) {
        EchoDebugMessage("ERROR: AutoSaving: there is no saved-game manager; '%s' was not saved", name.c_str());
        return 0;
    }
    const std::string backup = GetCampaignAutoSaveName(true);
    return manager->SaveGame(name.c_str(), GetCampaignSaveSubFolder().c_str(), backup.c_str());
}
