/*
 * Turns technology names into changes to the player: what the tech manager records, which
 * improvements become available and which bonuses the faction brings. UnlockTechnology adds the
 * tech to the manager and then runs OnTechnologyUnlocked with notification; the faction set-up
 * first initializes the tech tree and then runs the same method without it. Without a tech manager
 * the technology steps do nothing, while the faction's ability bonuses still apply. Definitions
 * found by name are attached to smart pointers, which drop the lookup's reference at scope end.
 */
#include "game/Player/Player.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/TechTree.h"
#include "game/Defs/TechTreeLists.h"
#include "game/Defs/TechUnlockBonuses.h"
#include "game/Game/ResourceHoard.h"
#include "game/Player/TechManager.h"
#include "game/World/IGameContext.h"

#include <string>
#include <vector>

// Returns 0 when the manager is absent or unlocks nothing, and then no bonus, improvement or event
// follows. With notify set, the result is that of the request instead of UnlockTech's.
int32_t CPlayer::OnTechnologyUnlocked(const char* techName, int32_t notify)
{
    if (m_TechManager == nullptr) {
        return 0;
    }
    const int32_t unlocked = m_TechManager->UnlockTech(techName);
    if (unlocked == 0) {
        return 0;
    }
    SmartPtr<CTechData> tech;
    tech.Attach(FindTechData(techName));
    if (tech) {
        // An item type opened by the technology may be the better gear
        // the cities' guardians are entitled to.
        for (int32_t i = 0; i < tech->GetTechBonusCount(); ++i) {
            if (dynamic_cast<const CItemPrereqTechBonus*>(tech->PeekTechBonus(i)) != nullptr) {
                RefreshStationedUnitEquipment();
                // One item bonus is enough, since the refresh takes no argument and a second call
                // would repeat the same work.
                break;
            }
        }
        std::vector<CImprovementType*> types;
        GetImprovementTypesForTech(tech.Get(), types);
        int32_t added = 0;
        int32_t needResource = 0;
        for (CImprovementType* type : types) {
            // An already unlocked type passes whatever its prerequisites say. Otherwise all but
            // the building ones must hold, so a missing building does not keep a type out.
            if (IsImprovementUnlocked(type) == 0 && !type->ArePrerequisitesSatisfiedExceptBuildings(this)) {
                continue;
            }
            if (type->RequiresResource() != 0) {
                ++needResource;
            }
            added += AddAvailableImprovement(type);
        }
        // The list holds a reference for each type, including those the loop skipped, so the
        // release covers the whole list.
        ReleaseAllAndClear(types);
        if (added > 0) {
            m_BuildCacheInvalid = 1;
        }
        const IGameContext& game = GetGameContext();
        // In multiplayer this is left to the host's own player; a client that unlocks the same
        // tech does not set the flag.
        if (needResource > 0 && IsLocalPlayer() && (!game.IsMultiplayer() || game.IsHost())) {
            CResourceHoard::SetDisplayOptionChanged(1);
        }
    }
    // The other machines learn it through the technology-unlocked event.
    if (notify != 0) {
        return RequestTechnologyUnlocked(techName);
    }
    return unlocked;
}

// An unknown name changes nothing. Without a manager the message is logged and
// OnTechnologyUnlocked returns 0 at once, so no event is requested.
void CPlayer::UnlockTechnology(const char* techName, int32_t forced)
{
    SmartPtr<CTechData> tech;
    tech.Attach(FindTechData(techName));
    if (!tech) {
        return;
    }
    if (m_TechManager != nullptr) {
        m_TechManager->AddTech(tech.Get(), forced);
    } else {
        EchoDebugMessage("Player %ld doesn't have a tech manager!", long(m_PlayerIndex));
    }
    OnTechnologyUnlocked(techName, 1);
}

void CPlayer::ApplyFactionStartingSetUp()
{
    const CFactionConfig* config = m_Faction;
    if (config == nullptr) {
        return;
    }
    if (m_TechManager != nullptr) {
        // Must come before the loop, which unlocks techs in the manager that this call
        // initializes.
        SetUpFactionTechTree();
        // Learned in the faction's order, without the technology-unlocked
        // request: every machine sets up every player's faction itself.
        for (const std::string& name : config->GetKnownStartingTechs()) {
            OnTechnologyUnlocked(name.c_str(), 0);
        }
    }
    for (const std::string& name : config->GetAbilityBonusOptionNames()) {
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(name.c_str()));
        if (option) {
            option->ApplyModifiersToPlayer(this);
        }
    }
}

// A given manager wins even when player is null; with both null the result is null.
const CTechManager* CPlayer::GetTechManagerOf(const CPlayer* player, const CTechManager* given)
{
    if (given != nullptr || player == nullptr) {
        return given;
    }
    return player->GetTechManager();
}

void CPlayer::SetCurrentTechResearch(const char* techName)
{
    SmartPtr<CTechData> tech;
    tech.Attach(FindTechData(techName));
    if (m_TechManager == nullptr || !tech) {
        return;
    }
    m_TechManager->SetResearchTarget(tech.Get());
    // Passing 0 new points lets the overflow left from earlier research count toward the new
    // target now.
    if (m_TechManager->GetResearchOverflow() > 0.0f) {
        m_TechManager->DoResearch(0.0f);
    }
    ReportResearchToTutorial(techName);
}

void CPlayer::SetUpFactionTechTree()
{
    const CFactionConfig* config = m_Faction;
    if (m_TechManager == nullptr || config == nullptr) {
        return;
    }
    SmartPtr<CTechTree> tree;
    tree.Attach(FindTechTree(config->GetTechTree().c_str()));
    if (!tree) {
        // The faction's tree was not found, so the pointer is empty here and the default tree can
        // be attached.
        tree.Attach(FindTechTree(CTechTree::DEFAULT_TREE));
    }
    if (!tree) {
        EchoDebugMessage("WARNING: CPlayer::SetUpFactionTechTree: no tech tree '%s' nor '%s' for player %d",
                         config->GetTechTree().c_str(), CTechTree::DEFAULT_TREE, m_PlayerIndex);
        return;
    }
    m_TechManager->InitializeFromTechTree(tree.Get());
}
