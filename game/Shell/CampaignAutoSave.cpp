#include "game/Shell/CampaignAutoSave.h"

#include "engine/Core/DebugLog.h"
#include "game/Shell/CampaignSaveGame.h"
#include "game/Triggers/CampaignDef.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <filesystem>
#include <system_error>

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
    return prefix + (previous ? TextOr("PreviousAutoSave", "PreviousAutoSave") : TextOr("AutoSave", "AutoSave"));
}

int AutoSaveCampaignGame()
{
    const std::string name = GetCampaignAutoSaveName(false);
    if (name.empty()) {
        return 0;
    }
    DebugMessage("AutoSaving - Begin");
    if (CWorld* world = GetWorld()) {
        world->LastAutosaveTurn = world->TurnNumber;
    }
    // The last automatic save is kept as the previous one.
    const std::string folder = GetCampaignSaveFolder();
    const std::filesystem::path latest = folder + "/" + name + ".sav";
    std::error_code error;
    if (std::filesystem::exists(latest, error)) {
        const std::filesystem::path backup = folder + "/" + GetCampaignAutoSaveName(true) + ".sav";
        std::filesystem::rename(latest, backup, error);
        if (error) {
            EchoDebugMessage("WARNING: AutoSaving: the last automatic save %s could not be kept as %s",
                             latest.string().c_str(), backup.string().c_str());
        }
    }
    const int saved = SaveCampaignGame(name.c_str());
    DebugMessage("AutoSaving - Complete");
    return saved;
}
