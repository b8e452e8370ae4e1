#include "game/Player/Player.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/TechTree.h"
#include "game/Defs/TechTreeLists.h"
#include "game/Player/TechManager.h"

int32_t CPlayer::OnTechnologyUnlocked(const char* techName, int32_t notify)
{
    if (m_TechManager == nullptr) {
        return 0;
    }
    // TODO: bring the available improvement types and the stationed units'
    // equipment up to date, and with notify post the technology-unlocked
    // event, once the player's unlock bookkeeping and its events are built;
    // the manager's own unlock (counters, modifiers, bonuses) is complete.
    (void)notify;
    return m_TechManager->UnlockTech(techName);
}

void CPlayer::SetCurrentTechResearch(const char* techName)
{
    SmartPtr<CTechData> tech;
    tech.Attach(FindTechData(techName));
    if (m_TechManager == nullptr || !tech) {
        return;
    }
    m_TechManager->SetResearchTarget(tech.Get());
    if (m_TechManager->GetResearchOverflow() > 0.0f) {
        m_TechManager->DoResearch(0.0f);
    }
    ReportResearchToTutorial(techName);
}

void CPlayer::RequestSetCurrentTechResearch(const char* techName)
{
    SetCurrentTechResearch(techName);
    // TODO: in a multiplayer game post the choice ("SetCurrentTechResearch"
    // of "Event_GenericPlayerMsg") once the player's request events exist;
    // a single-player game posts nothing.
}

void CPlayer::SetUpFactionTechTree()
{
    const auto* config = dynamic_cast<const CFactionConfig*>(m_Faction);
    if (m_TechManager == nullptr || config == nullptr) {
        return;
    }
    SmartPtr<CTechTree> tree;
    tree.Attach(FindTechTree(config->GetTechTree().c_str()));
    if (!tree) {
        tree.Attach(FindTechTree(CTechTree::DEFAULT_TREE));
    }
    if (!tree) {
        EchoDebugMessage("WARNING: CPlayer::SetUpFactionTechTree: no tech tree '%s' nor '%s' for player %d",
                         config->GetTechTree().c_str(), CTechTree::DEFAULT_TREE, m_PlayerIndex);
        return;
    }
    m_TechManager->InitializeFromTechTree(tree.Get());
}
