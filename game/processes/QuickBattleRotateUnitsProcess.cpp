/*
 * Turns attacker and defender towards each other's tile and ends in the same call. It relies on
 * the move process having run first, since a city defender is only then on the tile it fights
 * from.
 */
#include "game/processes/QuickBattleRotateUnitsProcess.h"

#include "game/Objects/Unit.h"
#include "game/processes/ProcessTypes.h"

CQuickBattleRotateUnitsProcess::CQuickBattleRotateUnitsProcess(CUnit* attacker, CBasicGameObject* defender)
    : CProcess(ProcessType::WORLD_ANIMATION), m_Units(attacker, defender)
{
    SetName("CQuickBattleRotateUnitsProcess");
}

void CQuickBattleRotateUnitsProcess::OnInitialize()
{
    CUnit* attacker = m_Units.attacker.Get();
    CBasicGameObject* defender = m_Units.defender.Get();
    if (attacker != nullptr && defender != nullptr) {
        const int32_t towardsAttacker = defender->GetDirectionToTile(attacker->GetTileX(), attacker->GetTileY());
        const int32_t towardsDefender = attacker->GetDirectionToTile(defender->GetTileX(), defender->GetTileY());
        if (CUnit* defenderUnit = m_Units.DefenderUnit()) {
            // The rotation offset is cleared first so the new facing starts from none. Offsets are
            // held only during the defender's turn.
            defenderUnit->SetRotationOffset(SVector3{});
            defenderUnit->SetHoldCharacterOffsets(1);
            defenderUnit->SetFacing(towardsAttacker);
            defenderUnit->SetHoldCharacterOffsets(0);
        } else {
            defender->SetFacing(towardsAttacker);
        }
        attacker->SetRotationOffset(SVector3{});
        // Not released here: the clean-up process sets it back to 0 after the blows.
        attacker->SetHoldCharacterOffsets(1);
        attacker->SetFacing(towardsDefender);
    }
    Kill();
}
