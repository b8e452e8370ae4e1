/*
 * Holds the installed end-of-game shell and the default answers that need the campaign. Questions
 * about the campaign go through GetGameContext and so follow an installed context, while starting
 * the next scenario and saving progression go straight to the shell's own context.
 */
#include "game/World/IGameEndShell.h"

#include "game/Shell/GameContext.h"
#include "game/Triggers/CampaignDef.h"

namespace
{
IGameEndShell g_DefaultGameEndShell;
IGameEndShell* g_GameEndShell = &g_DefaultGameEndShell;
}

void SetGameEndShell(IGameEndShell* value)
{
    g_GameEndShell = value != nullptr ? value : &g_DefaultGameEndShell;
}

IGameEndShell& GetGameEndShell()
{
    return *g_GameEndShell;
}

bool IGameEndShell::HasCampaignDefinition() const
{
    return GetGameContext().GetCampaign() != nullptr;
}

bool IGameEndShell::AllowsNormalVictories() const
{
    const CCampaignDef* campaign = GetGameContext().GetCampaign();
    return campaign == nullptr || campaign->AllowsNormalVictories();
}

const char* IGameEndShell::GetCampaignText(const char* name) const
{
    const CCampaignDef* campaign = GetGameContext().GetCampaign();
    const std::string* text = campaign != nullptr ? campaign->GetText(name) : nullptr;
    // The characters belong to the campaign definition; copy them if they must outlive it. A text
    // that is set but empty comes back as "", not null.
    return text != nullptr ? text->c_str() : nullptr;
}

int32_t IGameEndShell::GetCampaignStartingYear() const
{
    const CCampaignDef* campaign = GetGameContext().GetCampaign();
    return campaign != nullptr ? campaign->GetStartingYear() : -1;
}

int IGameEndShell::StartNextCampaignScenario(const char* scenario)
{
    return GetShellGameContext().RequestNextScenario(scenario);
}

void IGameEndShell::UpdateCampaignProgression()
{
    GetShellGameContext().SaveCampaignProgression();
}
