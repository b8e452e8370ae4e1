/*
 * Brings the fighters back into order after the blows. In the re-form mode the first update sends
 * the troops to their formation places, and later updates wait until neither unit has a move
 * pending. Then, or at once in the turn-only mode, TurnToFace faces the units to each other and
 * the link ends. The constructor settles the mode for good, and OnUpdate checks the units and
 * their world units before any helper uses them.
 */
#include "game/processes/TacticalBattleReturnToFormationProcess.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/Vector3.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/UnitFormation.h"
#include "game/Defs/UnitFormationPosition.h"
#include "game/Objects/Unit.h"
#include "game/processes/TacticalExchange.h"

#include <cmath>

namespace
{
// The troops a unit's formation is for; 1 without a formation.
int32_t GetFormationTroopCount(const CTacticalUnit& unit)
{
    // The world unit is used unchecked; OnUpdate has ruled out null before it calls this.
    const CUnitFormation* formation = unit.GetWorldUnit()->GetFormation();
    return formation != nullptr ? formation->GetTroopCount() : 1;
}

// Accepts null units and null world units because the constructor asks before anything has been
// tested.
bool CoversSeveralTiles(const CTacticalUnit* unit)
{
    return unit != nullptr && unit->GetWorldUnit() != nullptr && unit->GetWorldUnit()->GetTileRadius() != 0;
}
} // namespace

CTacticalBattleReturnToFormationProcess::CTacticalBattleReturnToFormationProcess(CTacticalUnit* attacker,
                                                                                 CTacticalUnit* defender,
                                                                                 int32_t mode)
    : CTacticalBattleExchangeProcess(attacker, defender), m_Mode(mode)
{
    SetName("CTacticalBattleReturnToFormationProcess");
    // A large unit's troops must stand clear of the tiles it covers again.
    if (CoversSeveralTiles(defender) || CoversSeveralTiles(attacker)) {
        m_Mode = MODE_REFORM;
        // One flag serves the pair: if the defender alone is large, an attacker with a one-troop
        // formation is re-formed too.
        m_LargeUnit = 1;
    }
}

void CTacticalBattleReturnToFormationProcess::ReformTroops(CTacticalUnit& unit)
{
    const CUnitFormation* formation = unit.GetWorldUnit()->GetFormation();
    if (formation == nullptr) {
        unit.SetTroopTargetPosition(0, SVector3{});
        return;
    }
    // Turned about the vertical axis by the unit's facing, as the troops are
    // laid out for it.
    const float angle = unit.GetRotation().y;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const std::vector<STacticalTroop>& troops = unit.GetTroops();
    for (int32_t index = 0; index < formation->GetPositionCount(); ++index) {
        // A formation may have more places than the unit has troops, so the size is tested before
        // the index is used. Troops already shown dead are left where they are.
        if (size_t(index) >= troops.size() || troops[size_t(index)].shownDead != 0) {
            continue;
        }
        SmartPtr<CUnitFormationPosition> place;
        place.Attach(formation->GetPosition(index));
        if (!place) {
            continue;
        }
        // A turn of the place by the facing. At a quarter turn c is 0 and s is 1, so place (1, 0)
        // becomes (0, -1) and place (0, 2) becomes (2, 0).
        const float x = place->GetX() * c + place->GetY() * s;
        const float y = -place->GetX() * s + place->GetY() * c;
        unit.SetTroopTargetPosition(index, SVector3{x, y, 0.0f});
    }
}

void CTacticalBattleReturnToFormationProcess::TurnToFace()
{
    CTacticalUnit& attacker = *m_Attacker;
    CTacticalUnit& defender = *m_Defender;
    // The old lock values are kept so that the turn-only mode can put back a lock that was already
    // set before this link.
    const int32_t attackerLock = attacker.IsTroopLayoutFixed();
    const int32_t defenderLock = defender.IsTroopLayoutFixed();
    if (m_Mode == MODE_TURN_ONLY) {
        attacker.SetTroopLayoutFixed(1);
        defender.SetTroopLayoutFixed(1);
    } else {
        // A single troop turns where it stands, and keeps to that.
        if (attacker.GetTroopCount() <= 1) {
            attacker.SetTroopLayoutFixed(1);
        }
        if (defender.GetTroopCount() <= 1) {
            defender.SetTroopLayoutFixed(1);
        }
    }
    // The defender's turn respects a defensive stance, the attacker's does not.
    TurnTacticalUnitTowards(defender, attacker, true);
    TurnTacticalUnitTowards(attacker, defender, false);
    // In the re-form mode nothing is put back, so a lock set above for a single troop outlasts
    // this link.
    if (m_Mode == MODE_TURN_ONLY) {
        attacker.SetTroopLayoutFixed(attackerLock);
        defender.SetTroopLayoutFixed(defenderLock);
    }
}

void CTacticalBattleReturnToFormationProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    CTacticalUnit* attacker = m_Attacker.Get();
    CTacticalUnit* defender = m_Defender.Get();
    if (attacker == nullptr || defender == nullptr || attacker->GetWorldUnit() == nullptr ||
        defender->GetWorldUnit() == nullptr) {
        Kill();
        return;
    }
    if (m_Mode == MODE_REFORM) {
        if (m_TroopsPlaced == 0) {
            const int32_t attackerTroops = GetFormationTroopCount(*attacker);
            const int32_t defenderTroops = GetFormationTroopCount(*defender);
            // A one-troop attacker is normally left alone, but goes back to its place when the
            // defender was charging or either unit is large.
            if (attacker->IsDestroyed() == 0 &&
                (attackerTroops > 1 || defender->IsCharging() != 0 || m_LargeUnit != 0)) {
                ReformTroops(*attacker);
            }
            // A defending defender is not re-formed, even when a large unit is involved.
            if (defender->IsDestroyed() == 0 && (defenderTroops > 1 || m_LargeUnit != 0) &&
                defender->IsDefending() == 0) {
                ReformTroops(*defender);
            }
            // Set even if neither unit was sent anywhere, so the walk is ordered once. Waiting
            // starts with the next update, which makes a re-form last at least two updates.
            m_TroopsPlaced = 1;
            return;
        }
        if (IsTacticalMovePending(*attacker) || IsTacticalMovePending(*defender)) {
            return;
        }
    }
    TurnToFace();
    Kill();
}
