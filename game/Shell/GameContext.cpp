#include "game/Shell/GameContext.h"

#include "engine/Core/DebugLog.h"
#include "game/Triggers/CampaignDef.h"
#include "game/Triggers/CampaignDefList.h"
#include "game/World/World.h"

// The campaign list lets go of the context's def before it destroys the
// defs (UnloadCampaignDefs); at exit nothing is released any more.
CGameContext::~CGameContext() = default;

CCampaignDef* CGameContext::GetCampaign() const
{
    return m_Campaign.load();
}

void CGameContext::SetCampaign(CCampaignDef* campaign)
{
    if (campaign != nullptr) {
        campaign->AddRef();
    }
    CCampaignDef* old = m_Campaign.exchange(campaign);
    if (old != nullptr) {
        old->Release();
    }
}

bool CGameContext::IsTutorialCampaign() const
{
    return m_Tutorial || IGameContext::IsTutorialCampaign();
}

void CGameContext::Reset()
{
    SetCampaign(nullptr);
    m_Tutorial = false;
    m_NextScenario.clear();
}

void CGameContext::ResetAll()
{
    Reset();
    ClearCampaignProgression();
    m_GameType = GAME_STANDARD;
}

int CGameContext::StoreCampaignProgression()
{
    const CCampaignDef* campaign = GetCampaign();
    const CWorld* world = GetWorld();
    if (campaign == nullptr || campaign->GetNextCampaignScenario().empty() || world == nullptr) {
        return 0;
    }
    const CPlayer* local = world->GetLocalPlayer();
    if (local == nullptr) {
        return 0;
    }
    m_Carried = RecordCarriedPlayer(*local);
    m_HasCarried = true;
    return 1;
}

void CGameContext::ClearCampaignProgression()
{
    m_Carried = SCarriedPlayer();
    m_HasCarried = false;
}

int CGameContext::RequestNextScenario(const char* name)
{
    CCampaignDef* next = FindCampaignDef(name);
    if (next == nullptr) {
        EchoDebugMessage("ERROR: the next campaign scenario '%s' does not exist", name != nullptr ? name : "");
        return 0;
    }
    next->Release();
    m_NextScenario = name;
    return 1;
}

std::string CGameContext::TakeNextScenario()
{
    std::string name;
    name.swap(m_NextScenario);
    return name;
}

CGameContext& GetShellGameContext()
{
    static CGameContext context;
    return context;
}

void ApplyLoadedGameType(int32_t gameType)
{
    CGameContext& context = GetShellGameContext();
    context.SetGameType(gameType);
    // A game that is no campaign keeps no scenario of an earlier one.
    if (gameType != IGameContext::GAME_CAMPAIGN) {
        context.SetCampaign(nullptr);
    }
}

std::string GetCurrentCampaignName()
{
    const CCampaignDef* campaign = GetGameContext().GetCampaign();
    return campaign != nullptr ? std::string(campaign->GetInternalName()) : std::string();
}

bool SelectCurrentCampaign(const std::string& name)
{
    CCampaignDef* campaign = FindCampaignDef(name.c_str());
    if (campaign == nullptr) {
        return false;
    }
    GetShellGameContext().SetCampaign(campaign);
    campaign->Release();
    return true;
}
