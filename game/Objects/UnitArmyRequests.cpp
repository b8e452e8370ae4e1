// The unit's requests about armies, cities, sieges, disbanding and battles:
// each only posts its event to the unit's own listener, which applies it on
// every machine of the game.
#include "game/Objects/Unit.h"

#include "engine/Core/Event.h"
#include "game/City/City.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitBattleEventRecords.h"
#include "game/Events/UnitCityEventRecords.h"
#include "game/Events/UnitMoveEventRecords.h"

#include <memory>
#include <new>
#include <string>

namespace
{
// Posts the record to the unit's listener (the queue takes it). 0 with the
// record deleted when there is no centre or listener, or no record.
int32_t PostArmyRequest(const CUnit& unit, const char* eventName, std::unique_ptr<CEventData> record)
{
    CGameEventCenter* centre = GetGameEventCenter();
    // All refusals come before the record is released from its pointer, so a record that is not
    // posted is freed on return.
    if (centre == nullptr || unit.GetListenerId() == 0 || !record) {
        return 0;
    }
    // From here the event owns the record.
    centre->PostTo(unit.GetListenerId(), CEvent(eventName, record.release()));
    return 1;
}
} // namespace

// The record names the army by object id, not by pointer. A result of 1 means that the request was
// posted, not that the unit has joined.
int32_t CUnit::RequestJoinArmy(CUnit* army, int32_t issuedHere)
{
    if (army == nullptr) {
        return 0;
    }
    std::unique_ptr<CEventData_JoinArmy> record(new (std::nothrow) CEventData_JoinArmy(army->GetObjectID()));
    // The allocation gives null instead of throwing. PostArmyRequest turns a null record into 0,
    // so only this access needs its own test.
    if (record) {
        record->SetIssuedHere(issuedHere);
    }
    return PostArmyRequest(*this, CEventData_JoinArmy::EVENT_NAME, std::move(record));
}

int32_t CUnit::RequestStationInCity(CCity* city)
{
    // A city on its way out takes no new units, so nothing is posted for it.
    if (city == nullptr || city->IsBeingRemoved()) {
        return 0;
    }
    return PostArmyRequest(*this, CEventData_StationUnitInCity::EVENT_NAME,
                           std::unique_ptr<CEventData>(new (std::nothrow) CEventData_StationUnitInCity(city)));
}

int32_t CUnit::RequestEnterCity(CCity* city)
{
    // While this flag is set no request goes out, and the caller gets 0.
    if (m_ReadingRecord != 0) {
        return 0;
    }
    // Unlike stationing, a null city is no refusal here: the request is still posted, with city id
    // 0.
    const int32_t cityId = city != nullptr ? city->GetCityID() : 0;
    return PostArmyRequest(*this, CEventData_UnitEnterCity::EVENT_NAME,
                           std::unique_ptr<CEventData>(new (std::nothrow)
                                                           CEventData_UnitEnterCity(GetObjectID(), cityId)));
}

// The city goes into the record as given; the result only tells whether the event was posted.
int32_t CUnit::RequestLaySiege(CCity* city)
{
    return PostArmyRequest(*this, CEventData_LaySeige::EVENT_NAME,
                           std::unique_ptr<CEventData>(new (std::nothrow) CEventData_LaySeige(city)));
}

// Both options travel unchanged in the record. The unit is not touched here; that is left to
// whatever handles the event.
int32_t CUnit::RequestDisband(int32_t disbandArmy, int32_t reportDesertion)
{
    return PostArmyRequest(*this, CEventData_DisbandUnit::EVENT_NAME,
                           std::unique_ptr<CEventData>(new (std::nothrow) CEventData_DisbandUnit(
                               CEventData_DisbandUnit::EVENT_NAME, disbandArmy, reportDesertion)));
}

int32_t CUnit::RequestInitiateBattle(CUnit* defender, CCity* city, int32_t optionA, int32_t optionB,
                                     int32_t tactical, const char* text, int32_t value)
{
    // One of the two is enough: a battle can be asked for against a unit, a city, or a unit
    // together with a city.
    if (defender == nullptr && city == nullptr) {
        return 0;
    }
    // A std::string must not be built from a null pointer, so null text becomes an empty name.
    std::string name = text != nullptr ? text : "";
    // Text from the caller wins. Without it the defender's own map name is used, and with only a
    // city the name stays empty.
    if (name.empty() && defender != nullptr) {
        name = defender->GetTacticalMapName();
    }
    return PostArmyRequest(*this, CEventData_InitiateBattle::EVENT_NAME,
                           std::unique_ptr<CEventData>(new (std::nothrow) CEventData_InitiateBattle(
                               this, defender, city, optionA, optionB, tactical, name, value)));
}
