/*
 * Holds the exchange back until both units have arrived, then faces them to each other and ends.
 * It polls on every update and sets no time limit, so the blows wait as long as a move is pending.
 */
#include "game/processes/TacticalBattleWaitForUnitsToStopMovingProcess.h"

#include "game/Battle/TacticalUnit.h"
#include "game/processes/TacticalExchange.h"

CTacticalBattleWaitForUnitsToStopMovingProcess::CTacticalBattleWaitForUnitsToStopMovingProcess(
    CTacticalUnit* attacker, CTacticalUnit* defender)
    : CTacticalBattleExchangeProcess(attacker, defender)
{
    SetName("CTacticalBattleWaitForUnitsToStopMovingProcess");
}

void CTacticalBattleWaitForUnitsToStopMovingProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    CTacticalUnit* attacker = m_Attacker.Get();
    CTacticalUnit* defender = m_Defender.Get();
    // With a unit missing there is nothing to wait for or turn, so the link ends at once.
    if (attacker != nullptr && defender != nullptr) {
        if (IsTacticalMovePending(*attacker) || IsTacticalMovePending(*defender)) {
            return;
        }
        // Turned with their formations held: the troops keep their places
        // until the return to formation walks them back.
        const int32_t attackerLock = attacker->IsTroopLayoutFixed();
        const int32_t defenderLock = defender->IsTroopLayoutFixed();
        // The previous values were read first and are restored after both turns, so a lock set by
        // other code survives and a free layout is free again.
        attacker->SetTroopLayoutFixed(1);
        defender->SetTroopLayoutFixed(1);
        TurnTacticalUnitTowards(*defender, *attacker, true);
        TurnTacticalUnitTowards(*attacker, *defender, false);
        attacker->SetTroopLayoutFixed(attackerLock);
        defender->SetTroopLayoutFixed(defenderLock);
    }
    Kill();
}
