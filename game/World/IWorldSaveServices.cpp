/*
 * Carries a loaded game's type and campaign into the shell's game context, and reads the
 * campaign's name back from it. The services pointer starts at a static default and returns to it
 * on null, so the getter needs no check.
 */
#include "game/World/IWorldSaveServices.h"

#include "game/Shell/GameContext.h"
#include "game/Triggers/CampaignDef.h"
#include "game/Triggers/CampaignDefList.h"

namespace
{
IWorldSaveServices g_DefaultWorldSaveServices;
IWorldSaveServices* g_WorldSaveServices = &g_DefaultWorldSaveServices;
}

void SetWorldSaveServices(IWorldSaveServices* services)
{
    g_WorldSaveServices = services != nullptr ? services : &g_DefaultWorldSaveServices;
}

IWorldSaveServices& GetWorldSaveServices()
{
    return *g_WorldSaveServices;
}

void IWorldSaveServices::ApplyGameType(int32_t gameType)
{
    CGameContext& context = GetShellGameContext();
    context.SetGameType(gameType);
    // A game that is no campaign keeps no scenario of an earlier one.
    if (gameType != IGameContext::GAME_CAMPAIGN) {
        // Because of this, a campaign selected before a non-campaign type is applied is lost
        // again.
        context.SetCampaign(nullptr);
    }
}

std::string IWorldSaveServices::GetCampaignName() const
{
    const CCampaignDef* campaign = GetGameContext().GetCampaign();
    return campaign != nullptr ? std::string(campaign->GetInternalName()) : std::string();
}

bool IWorldSaveServices::SelectCampaign(const std::string& name)
{
    CCampaignDef* campaign = FindCampaignDef(name.c_str());
    if (campaign == nullptr) {
        // An unknown name leaves the context's present campaign in place.
        return false;
    }
    GetShellGameContext().SetCampaign(campaign);
    // Gives back the lookup's reference, only after the context has been handed the campaign.
    campaign->Release();
    return true;
}
