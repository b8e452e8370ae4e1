/*
 * Builds and starts the chain of four processes that shows a fight between two units, and holds
 * the movement test and the turning that its links share. StartTacticalExchangeAnimation first
 * prepares the pair, setting targets, troop positions and facing, then appends the links in
 * playing order and gives the first to the shell. The units' state must already reflect the fight,
 * since the way the troops return is chosen during the building.
 */
#include "game/processes/TacticalExchange.h"

#include "engine/Core/Process.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/SceneNodes/BattleAnimationPositions.h"
#include "game/processes/TacticalBattleAnimateUnitsProcess.h"
#include "game/processes/TacticalBattleCleanupProcess.h"
#include "game/processes/TacticalBattleReturnToFormationProcess.h"
#include "game/processes/TacticalBattleWaitForUnitsToStopMovingProcess.h"

namespace
{
// The attacker's maul or backswing follows at once: its troops stay where
// they struck.
int32_t ChooseReturnMode(const CTacticalUnit& attacker)
{
    const bool followUp = attacker.IsMaulActive() != 0 || attacker.IsBackswingPending() != 0;
    return followUp ? CTacticalBattleReturnToFormationProcess::MODE_TURN_ONLY
                    : CTacticalBattleReturnToFormationProcess::MODE_REFORM;
}
} // namespace

// A unit counts as moving while it has a path or destination, or while a single troop still walks,
// so a unit that has reached its tile can still be pending.
bool IsTacticalMovePending(const CTacticalUnit& unit)
{
    if (unit.IsMovingAlongPath() || unit.HasDestination()) {
        return true;
    }
    for (const STacticalTroop& troop : unit.GetTroops()) {
        if (troop.walking != 0) {
            return true;
        }
    }
    return false;
}

// The callers here pass checkStance as true for the defender and false for the attacker, so an
// attacker in a defensive stance still turns. Destroyed and charging units stay as they are in
// both cases.
void TurnTacticalUnitTowards(CTacticalUnit& unit, const CTacticalUnit& target, bool checkStance)
{
    // A charging unit keeps facing its spell's target; a defending one its
    // stance.
    if (unit.IsDestroyed() != 0 || unit.IsCharging() != 0 || (checkStance && unit.IsDefending() != 0)) {
        return;
    }
    unit.FaceTile(target.GetTileX(), target.GetTileY());
}

void PrepareTacticalExchange(CTacticalUnit* attacker, CTacticalUnit* defender)
{
    if (attacker == nullptr || defender == nullptr) {
        return;
    }
    attacker->SetAttackTarget(defender);
    defender->SetAttackTarget(attacker);
    // The troops are paired and sent to their meeting line; the turns
    // below keep a defending or charging unit's stance.
    ClearBattleTargets(attacker);
    ClearBattleTargets(defender);
    // Both units' battle targets are cleared before this call, so the choice for the pair does not
    // run between the two clearings.
    ChooseCharacterGfxDataBattleTargets(attacker, defender);
    CalculateBattleAnimationPositions(attacker, defender);
    TurnTacticalUnitTowards(*defender, *attacker, true);
    TurnTacticalUnitTowards(*attacker, *defender, false);
}

// Returns 1 when the chain was started and 0 when nothing was done.
int32_t StartTacticalExchangeAnimation(CTacticalUnit* attacker, CTacticalUnit* defender)
{
    if (attacker == nullptr || defender == nullptr) {
        return 0;
    }
    CBasicGameShell* shell = GetBasicGameShell();
    // Tested before the preparation: the last link clears the attack targets, so setting them
    // without a chain would leave them set.
    if (shell == nullptr || shell->GetProcessManager() == nullptr) {
        return 0;
    }
    PrepareTacticalExchange(attacker, defender);
    SmartPtr<CProcess> wait(new CTacticalBattleWaitForUnitsToStopMovingProcess(attacker, defender));
    // Every link is constructed now and holds both units from here on, so they stay valid through
    // the links that wait their turn.
    wait->AppendProcess(SmartPtr<CProcess>(new CTacticalBattleAnimateUnitsProcess(attacker, defender)));
    // The maul and backswing flags are read at this point, not when the third link runs; a later
    // change to them does not alter the mode.
    wait->AppendProcess(SmartPtr<CProcess>(
        new CTacticalBattleReturnToFormationProcess(attacker, defender, ChooseReturnMode(*attacker))));
    wait->AppendProcess(SmartPtr<CProcess>(new CTacticalBattleCleanupProcess(attacker, defender)));
    // The first link alone is added; the others hang on it, and adding them too would run them
    // beside it.
    shell->AddProcess(wait.Get());
    return 1;
}
