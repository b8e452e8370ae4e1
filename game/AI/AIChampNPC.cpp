/*
 * Ends its turn on request without giving an order and picks a level-up perk for a unit handed to
 * it, keeping no state of its own between calls beyond the faction's short name.
 */
#include "game/AI/AIChampNPC.h"

#include "engine/Core/ContainerUtils.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/Unit.h"

#include <vector>

namespace
{
// Perks offered when the constants record is missing.
constexpr int32_t CHAMP_NPC_PERK_CHOICES = 5;
} // namespace

CAIChampNPC::CAIChampNPC()
    : CAISkeleton("AI_General")
{
    SetControllerKind(CONTROLLER_CHAMP_NPC);
}

void CAIChampNPC::SetFaction(CFactionConfig* faction, int32_t fullSetUp)
{
    CAISkeleton::SetFaction(faction, fullSetUp);
    // A null faction empties the name, so none is left over from an earlier call.
    m_FactionShortName = faction != nullptr ? faction->GetShortName() : std::string();
}

int32_t CAIChampNPC::TakeTurn()
{
    SetWantsToEndTurn(1);
    return 0;
}

void CAIChampNPC::ChooseLevelUpPerk(CUnit* unit)
{
    if (unit == nullptr) {
        return;
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    std::vector<CAbilityBonusOption*> choices;
    unit->ChooseLevelUpPerks(choices, defs != nullptr ? defs->UnitLevelUpPerkOfferCount : CHAMP_NPC_PERK_CHOICES, -1);
    // The perk's own event takes the pending level-up when it is applied.
    if (!choices.empty()) {
        // The chosen perk is borrowed from choices, so its name has to be used before the
        // references are released below.
        const CAbilityBonusOption* chosen = ChooseBestValuedPerk(choices);
        unit->RequestApplyUnitPerk(chosen->GetInternalName());
        ReleaseAndClearRefVector(choices, 1);
    }
}
