// The founding orders of a unit: "Event_UnitFoundKingdom" and
// "Event_UnitBuildTownHall". The deciding machine checks the order, founds,
// and writes what it made into the record (name, ids, the founder's step),
// so that every other machine repeats the same founding.
#include "game/Events/UnitListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "game/City/City.h"
#include "game/Events/UnitCityEventRecords.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Triggers/GameTrigger.h"
#include "game/World/World.h"

#include <map>
#include <string>

namespace
{
// Where the town-hall record carries what the host made, after the tile.
constexpr uint32_t TOWN_HALL_CITY_ID = 2;
constexpr uint32_t TOWN_HALL_HUB_ID = 3;

// Kingdom record fields: destination, founding tile, city id.
constexpr uint32_t KINGDOM_DEST_X = 0;
constexpr uint32_t KINGDOM_DEST_Y = 1;
constexpr uint32_t KINGDOM_FOUND_X = 2;
constexpr uint32_t KINGDOM_FOUND_Y = 3;
constexpr uint32_t KINGDOM_CITY_ID = 4;

// The tile a founding at (x, y) uses: the unit's own for -1.
void FoundingTile(const CUnit& unit, int32_t& x, int32_t& y)
{
    if (x == -1 || y == -1) {
        x = unit.GetTileX();
        y = unit.GetTileY();
    }
}

// On the deciding machine: whether the owner may found a city on the tile;
// the warning of the reason against it otherwise.
bool FoundingSiteAllowed(const CUnit& unit, int32_t x, int32_t y, std::string& reason)
{
    const CPlayer* owner = PeekWorldPlayer(unit.GetOwner());
    if (owner == nullptr) {
        return true;   // an ownerless founder builds an outpost; the world checks the spacing
    }
    std::map<std::string, float> yields;
    return owner->CheckCityFoundingSite(x, y, reason, yields) != 0;
}
} // namespace

void CUnitListener::OnFounding(CEvent& event, int32_t which)
{
    if (event.GetResult() == OUTCOME_REFUSED) {
        return;   // the host refused it: nothing to repeat
    }
    const bool deciding = IsDecidingMachine();
    if (which == EVENT_UNIT_FOUND_KINGDOM) {
        auto* record = dynamic_cast<CEventData_UnitFoundKingdom*>(event.GetPayload());
        if (record == nullptr) {
            return;
        }
        int32_t x = record->GetInt(KINGDOM_FOUND_X);
        int32_t y = record->GetInt(KINGDOM_FOUND_Y);
        FoundingTile(*m_Unit, x, y);
        std::string reason;
        if (deciding && !m_Unit->MayFoundKingdom()) {
            EchoDebugMessage("%s: CUnitListener: unit %d of player %d may not found a kingdom; refused",
                             RefusalLevel(event), m_Unit->GetObjectID(), m_Unit->GetOwner());
            SetOutcome(event, OUTCOME_REFUSED);
            return;
        }
        if (deciding && !FoundingSiteAllowed(*m_Unit, x, y, reason)) {
            EchoDebugMessage("%s: CUnitListener: unit %d may not found a kingdom at (%d, %d): %s",
                             RefusalLevel(event), m_Unit->GetObjectID(), x, y, reason.c_str());
            SetOutcome(event, OUTCOME_REFUSED);
            return;
        }
        int32_t stepped = 0;
        CCity* city = m_Unit->FoundKingdom(record->GetName(), record->GetInt(KINGDOM_CITY_ID),
                                           record->GetInt(KINGDOM_DEST_X), record->GetInt(KINGDOM_DEST_Y),
                                           record->GetInt(KINGDOM_FOUND_X), record->GetInt(KINGDOM_FOUND_Y), stepped,
                                           record->GetSecondLastInt(), record->GetLastInt());
        if (city == nullptr) {
            SetOutcome(event, OUTCOME_REFUSED);
            return;
        }
        if (deciding) {
            // What the clients need to found the same city and step the
            // founder the same way: the host drew the free tile.
            record->SetName(city->GetCityName());
            record->SetInt(KINGDOM_CITY_ID, city->GetCityID());
            record->SetSecondLastInt(city->GetHubObjectId());
            if (stepped != 0 && m_Unit->HasDestination()) {
                record->SetInt(KINGDOM_DEST_X, m_Unit->GetDestination().m_X);
                record->SetInt(KINGDOM_DEST_Y, m_Unit->GetDestination().m_Y);
            }
        }
        NotifyTriggers(CGameTrigger::KIND_NEW_CITY, event);
        SetOutcome(event, OUTCOME_APPLIED);
        return;
    }

    auto* record = dynamic_cast<CEventData_UnitBuildTownHall*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    int32_t x = record->GetInt(0);
    int32_t y = record->GetInt(1);
    FoundingTile(*m_Unit, x, y);
    std::string reason;
    if (deciding && !m_Unit->HasUnlockedAction(CUnit::ACTION_BUILD_TOWN)) {
        EchoDebugMessage("%s: CUnitListener: unit %d of player %d cannot build a town; refused",
                         RefusalLevel(event), m_Unit->GetObjectID(), m_Unit->GetOwner());
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    if (deciding && !FoundingSiteAllowed(*m_Unit, x, y, reason)) {
        EchoDebugMessage("%s: CUnitListener: unit %d may not found a city at (%d, %d): %s",
                         RefusalLevel(event), m_Unit->GetObjectID(), x, y, reason.c_str());
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    CCity* city = m_Unit->BuildCity(record->GetCityName(), record->GetInt(TOWN_HALL_CITY_ID), x, y,
                                    record->GetInt(TOWN_HALL_HUB_ID));
    if (city == nullptr) {
        EchoDebugMessage("WARNING: Unit %s failed to start a new city, won't be consumed", m_Unit->GetName().c_str());
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    // The founder settles in its city: a champion stays stationed there,
    // any other founder is used up.
    m_Unit->JoinCity(city);
    if (deciding) {
        record->SetCityName(city->GetCityName());
        record->SetTile(x, y);
        record->SetInt(TOWN_HALL_CITY_ID, city->GetCityID());
        record->SetInt(TOWN_HALL_HUB_ID, city->GetHubObjectId());
    }
    NotifyTriggers(CGameTrigger::KIND_NEW_CITY, event);
    SetOutcome(event, OUTCOME_APPLIED);
}
