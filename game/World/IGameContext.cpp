/*
 * Keeps the pointer to the installed game context and answers the campaign rules from whatever
 * GetCampaign returns. Each of those rules fetches the definition anew, so a change of campaign
 * shows at the next call, and has a fixed answer when there is none. Because GetCampaign is
 * virtual, a context that overrides it alone already changes these rules.
 */
#include "game/World/IGameContext.h"

#include "game/Map/MapSettings.h"
#include "game/Shell/GameContext.h"
#include "game/Triggers/CampaignDef.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <string>

namespace
{
constexpr const char* GAME_CONTEXT_TUTORIAL_MAP_FILE = "Campaigns/tutorial";

// Null: the shell's own context answers.
IGameContext* g_Context = nullptr;
}

void SetGameContext(IGameContext* context)
{
    // The pointer is neither owned nor locked: install it before other threads read it, and put
    // null back before the context is destroyed.
    g_Context = context;
}

IGameContext& GetGameContext()
{
    return g_Context != nullptr ? *g_Context : GetShellGameContext();
}

bool IGameContext::IsPlaceableGoodieHut(const char* name) const
{
    const CCampaignDef* campaign = GetCampaign();
    return campaign != nullptr && campaign->IsGoodieHutPlaceable(name) != 0;
}

int32_t IGameContext::GetCampaignResearchCostMod() const
{
    const CCampaignDef* campaign = GetCampaign();
    return campaign != nullptr ? campaign->GetResearchCostMod() : 100;
}

int32_t IGameContext::GetProductionCostPercent() const
{
    const CCampaignDef* campaign = GetCampaign();
    return campaign != nullptr ? campaign->GetProductionCostMod() : 100;
}

bool IGameContext::AreChampionsBound() const
{
    const CCampaignDef* campaign = GetCampaign();
    return campaign != nullptr && campaign->AreChampionsBound();
}

bool IGameContext::IsFertileLandBonus() const
{
    const CCampaignDef* campaign = GetCampaign();
    // The one yes-or-no rule here that answers true without a campaign; the null test must stay
    // first, as it guards the call.
    return campaign == nullptr || campaign->IsFertileLandBonus();
}

bool IGameContext::IsCampaignResearchAllowed() const
{
    const CCampaignDef* campaign = GetCampaign();
    return campaign != nullptr && campaign->IsResearchAllowed();
}

bool IGameContext::ShowsGridOnWater() const
{
    const CCampaignDef* campaign = GetCampaign();
    return campaign != nullptr && campaign->ShowsGridOnWater();
}

bool IGameContext::AllowsAIBuildingAndTraining() const
{
    const CCampaignDef* campaign = GetCampaign();
    return campaign != nullptr && campaign->AllowsAIBuildingAndTraining();
}

int32_t IGameContext::GetHunterRange() const
{
    const CCampaignDef* campaign = GetCampaign();
    return campaign != nullptr ? campaign->GetHunterRange() : 25;
}

float IGameContext::GetCreatureAttackDecisionMultiplier() const
{
    const CCampaignDef* campaign = GetCampaign();
    return campaign != nullptr ? campaign->GetCreatureAttackDecisionMultiplier() : 1.0f;
}

bool IGameContext::DoCreaturesFormArmies() const
{
    const CCampaignDef* campaign = GetCampaign();
    return campaign != nullptr && campaign->DoCreaturesFormArmies();
}

bool IGameContext::IsNotStartingCampaignScenario() const
{
    const CCampaignDef* campaign = GetCampaign();
    // False means either a starting scenario or no campaign at all, so it does not prove that a
    // campaign is running.
    return campaign != nullptr && campaign->GetIsStartingCampaignScenario() == 0;
}

bool IGameContext::GetCampaignRecruitCostOverride(const char* unitTypeName, int32_t& cost) const
{
    const CCampaignDef* campaign = GetCampaign();
    // A definition alone is not enough: the game type must be campaign too. If either test fails,
    // cost is left untouched, so read it only after true.
    return IsCampaign() && campaign != nullptr && campaign->GetRecruitCostOverride(unitTypeName, cost) != 0;
}

bool IGameContext::IsTutorialCampaign() const
{
    // Asks the shell's context even while another one is installed; a context with its own answer
    // has to override this method.
    const CMapSettings* settings = GetShellGameContext().GetMapSettings();
    if (settings == nullptr) {
        return false;
    }
    std::string name = settings->GetMapFileName();
    // One separator lets a single constant match both spellings: "campaigns\Tutorial" becomes
    // "campaigns/Tutorial", equal but for case. The whole name is compared, so an added folder or
    // extension gives false.
    std::replace(name.begin(), name.end(), '\\', '/');
    return platform::EqualsNoCase(name, GAME_CONTEXT_TUTORIAL_MAP_FILE);
}
