// The unit listener's disbanding and battle events.
#include "game/Events/UnitListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Events/UnitBattleEventRecords.h"
#include "game/Objects/Unit.h"

void CUnitListener::OnDisbandOrDesertion(CEvent& event, int32_t which)
{
    auto* record = dynamic_cast<CEventData_DisbandUnit*>(event.GetPayload());
    if (record == nullptr || event.GetResult() == OUTCOME_REFUSED) {
        return;
    }
    if (which == EVENT_UNIT_DESERTION) {
        // The draw is the deciding machine's; a desertion reaches the other
        // machines as the disband it posts.
        if (IsDecidingMachine()) {
            m_Unit->CheckDesertion(record->GetReason());
        }
        return;
    }
    if (which != EVENT_DISBAND_UNIT) {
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
    CCity* city = record->GetCity();
    if (!defender && city != nullptr && !m_Unit->IsDestroyed()) {
        // An attack on a city fights the garrison the city gathers.
        defender.Attach(city->GetBestDefender());
    }
    if (!defender || defender->IsDestroyed() || m_Unit->IsDestroyed()) {
        EchoDebugMessage("WARNING: CUnitListener: unit %d has no defending unit to fight; battle refused",
                         m_Unit->GetObjectID());
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    // The step onto the defender's tile is priced here, never taken from
    // the record: a sender cannot make its attack free.
    const int32_t moveCost =
        city != nullptr ? m_Unit->GetWorldTileMovementCost(city->GetHubTileX(), city->GetHubTileY())
                        : m_Unit->GetWorldTileMovementCost(defender->GetTileX(), defender->GetTileY());
    SmartPtr<CUnit> attacker(m_Unit);
    attacker->InitiateBattle(defender.Get(), city, moveCost, nullptr);
    if (city != nullptr && !record->GetDefender()) {
        // The garrison that held goes back to its own orders and moves.
        city->DisbandDefenders(defender->IsDestroyed() ? nullptr : defender.Get());
    }
    SetOutcome(event, OUTCOME_APPLIED);
}
