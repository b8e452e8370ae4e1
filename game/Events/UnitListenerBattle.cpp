// The unit listener's disbanding and battle events.
#include "game/Events/UnitListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/Events/UnitBattleEventRecords.h"
#include "game/Objects/Unit.h"

void CUnitListener::OnDisbandOrDesertion(CEvent& event, int32_t which)
{
    if (which != EVENT_DISBAND_UNIT) {
        return;
    }
    auto* record = dynamic_cast<CEventData_DisbandUnit*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    // Disbanding destroys the unit and takes its listener away: the record
    // does it once delivery is over.
    record->SetUnit(m_Unit);
}

void CUnitListener::OnBattleEvent(CEvent& event, int32_t which)
{
    if (which != EVENT_UNIT_INITIATE_BATTLE || event.GetResult() == OUTCOME_REFUSED) {
        return;
    }
    const auto* record = dynamic_cast<const CEventData_InitiateBattle*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    SmartPtr<CUnit> defender(dynamic_cast<CUnit*>(record->GetDefender()));
    if (!defender || defender->IsDestroyed() || m_Unit->IsDestroyed()) {
        // A city's defence chooses its defender; until it can, an attack
        // on a city without a named defending unit is not fought.
        EchoDebugMessage("WARNING: CUnitListener: unit %d has no defending unit to fight; battle refused",
                         m_Unit->GetObjectID());
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    // The step onto the defender's tile is priced here, never taken from
    // the record: a sender cannot make its attack free.
    const int32_t moveCost = m_Unit->GetWorldTileMovementCost(defender->GetTileX(), defender->GetTileY());
    SmartPtr<CUnit> attacker(m_Unit);
    attacker->InitiateBattle(defender.Get(), record->GetCity(), moveCost, nullptr);
    SetOutcome(event, OUTCOME_APPLIED);
}
