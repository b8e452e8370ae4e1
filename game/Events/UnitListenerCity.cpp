// The unit listener's city events: laying and lifting a siege, and
// stationing the unit in a city.
#include "game/Events/UnitListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Events/UnitCityEventRecords.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

void CUnitListener::OnCityEvent(CEvent& event, int32_t which)
{
    if (which == EVENT_UNIT_LAY_SEIGE) {
        OnLaySiege(event);
    } else if (which == EVENT_STATION_UNIT_IN_CITY) {
        OnStationUnitInCity(event);
    }
}

void CUnitListener::OnLaySiege(CEvent& event)
{
    auto* record = dynamic_cast<CEventData_LaySeige*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    if (m_Unit->IsBesieging()) {
        // The city the unit held under siege is freed, whichever the record names.
        SmartPtr<CCity> city(m_Unit->GetSiegeTarget() != nullptr ? m_Unit->GetSiegeTarget() : record->GetCity());
        m_Unit->SetBesieging(0);
        m_Unit->SetSiegeTarget(nullptr);
        if (city) {
            city->SetUnderSiege(0);
        }
        return;
    }
    SmartPtr<CCity> city(record->GetCity());
    if (!city) {
        // The first city on a tile sharing an edge with the unit's.
        city.Attach(m_Unit->FindAdjacentCity(0, 0, 1));
        record->SetCity(city.Get());
    }
    if (!city) {
        return;
    }
    const CPlayer* owner = PeekWorldPlayer(m_Unit->GetOwner());
    if (owner == nullptr || !owner->IsAtWarWith(city->GetOwnerPlayerId())) {
        return;
    }
    city->SetUnderSiege(1);
    m_Unit->SetBesieging(1);
    m_Unit->SetSiegeTarget(city.Get());
}

void CUnitListener::OnStationUnitInCity(CEvent& event)
{
    if (event.GetResult() == OUTCOME_REFUSED) {
        return;
    }
    const auto* record = dynamic_cast<const CEventData_StationUnitInCity*>(event.GetPayload());
    if (record == nullptr || record->GetCity() == nullptr) {
        return;
    }
    SmartPtr<CCity> city(record->GetCity());
    if (city->HasRoomToStation(*m_Unit) && m_Unit->EnterCity(city.Get()) != 0) {
        return;
    }
    if (IsDecidingMachine()) {
        EchoDebugMessage("CUnitListener::OnEvent() - Failed to station unit in city.");
        SetOutcome(event, OUTCOME_REFUSED);
    }
}
