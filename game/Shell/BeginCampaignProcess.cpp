/*
 * Splits a campaign's start over two updates, with m_Started telling them apart, and chains world
 * creation behind it. The scenario is found by name in both steps, so an unknown one passes the
 * first silently and is logged in the second.
 */
#include "game/Shell/BeginCampaignProcess.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Shell/CampaignStart.h"
#include "game/Shell/CreateWorldProcess.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/Triggers/CampaignDef.h"
#include "game/Triggers/CampaignDefList.h"

CBeginCampaignProcess::CBeginCampaignProcess(const char* campaignName)
    : CProcess(CCreateWorldProcess::START_UP_PROCESS_TYPE), m_CampaignName(campaignName != nullptr ? campaignName : "")
{
    SetName("CBeginCampaignProcess");
}

void CBeginCampaignProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    CGameContext& context = GetShellGameContext();
    if (!m_Started) {
        // Set before the work, so the popup is queued once however many updates pass while waiting
        // below.
        m_Started = true;
        context.SetGameType(IGameContext::GAME_CAMPAIGN);
        SmartPtr<CCampaignDef> campaign;
        campaign.Attach(FindCampaignDef(m_CampaignName.c_str()));
        if (campaign) {
            context.SetCampaign(campaign.Get());
        }
        GetGameStartScreens().QueuePopup(POPUP_GAME_START);
        return;
    }
    if (!IsLoadingScreenShown() && !context.IsHost()) {
        return;
    }
    // 0 because the popup is already queued and world creation already chained; 1 would ask for
    // both again. The result is not looked at: the process ends either way.
    BeginCampaignProcess(m_CampaignName.c_str(), 0);
    Kill();
}

int StartCampaignProcess(const char* campaignName)
{
    CBasicGameShell* shell = GetBasicGameShell();
    SmartPtr<CProcess> campaign(new CBeginCampaignProcess(campaignName));
    campaign->AppendProcess(SmartPtr<CProcess>(new CCreateWorldProcess()));
    return shell != nullptr ? shell->AddProcess(campaign.Get()) : 0;
}
