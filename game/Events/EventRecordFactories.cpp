/*
 * Gives the event table the functions that make blank records, so that received bytes can be
 * handed to an object of the right class. RegisterEventRecordFactories walks FACTORY_ROWS once,
 * finds each row's index by name and stores its function there, then calls the registration
 * functions of further record families. Last it files the makers of embedded objects, which go by
 * archive name and not by event. All of this has to happen before records are rebuilt, as nothing
 * here adds a factory on demand.
 */
#include "game/Events/EventRecordFactories.h"

#include "engine/Core/DebugLog.h"
#include "game/Battle/BattleResults.h"
#include "game/Events/CheatEventRecords.h"
#include "game/Events/CityEventRecordFactories.h"
#include "game/Events/DiplomacyEventRecords.h"
#include "game/Events/EventData_OnMoveIntoTile.h"
#include "game/Events/EventRegistrationTable.h"
#include "game/Events/EventRoad.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Events/UnitBattleEventRecords.h"
#include "game/Events/UnitCityEventRecords.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Events/UnitMoveEventRecords.h"
#include "game/Events/WorldEventRecordFactories.h"

#include <new>

namespace
{
// The blank record of a class that serves one event.
template <class TRecord>
CEventData* MakeRecord(const char* /*eventName*/)
{
    // The name goes unused: CEventData_OnMoveIntoTile, for one, passes its own EVENT_NAME in its
    // default constructor. The parameter stays so that the function fits the same pointer type as
    // MakeNamedRecord. The result is null when memory runs out.
    return new (std::nothrow) TRecord();
}

// The blank record of a class that serves several events, built under the
// row's own name so that its index tells the rows apart.
template <class TRecord>
CEventData* MakeNamedRecord(const char* eventName)
{
    // TRecord must have a constructor that takes the event name. As in MakeRecord, running out of
    // memory gives null and not an exception.
    return new (std::nothrow) TRecord(eventName);
}

// Pairs a factory with a name instead of an index, so the rows need not follow the order of the
// event table.
struct SFactoryRow
{
    const char* eventName;
    GameEventDataFactory factory;
};

// A class listed under two names uses MakeNamedRecord in both rows: CEventData_DisbandUnit appears
// under EVENT_NAME and DESERTION_EVENT_NAME, and the name passed in is what tells the two records
// apart. CEventData_UnitCastSpell and CEventData_UnitUpdateMoveStatus work the same way. A class
// that serves one event takes a single MakeRecord row and needs a default constructor.
constexpr SFactoryRow FACTORY_ROWS[] = {
    // Unit events.
    {CEventData_GenericUnitMsg::EVENT_NAME, MakeRecord<CEventData_GenericUnitMsg>},
    {CEventData_UnitBuildTownHall::EVENT_NAME, MakeRecord<CEventData_UnitBuildTownHall>},
    {CEventData_UnitFoundKingdom::EVENT_NAME, MakeRecord<CEventData_UnitFoundKingdom>},
    {CEventData_SetDestination::EVENT_NAME, MakeRecord<CEventData_SetDestination>},
    {CEventData_SetDestinationWithinTile::EVENT_NAME, MakeRecord<CEventData_SetDestinationWithinTile>},
    {CEventData_LeaveCitySetDestination::EVENT_NAME, MakeRecord<CEventData_LeaveCitySetDestination>},
    {CEventData_JoinArmy::EVENT_NAME, MakeRecord<CEventData_JoinArmy>},
    {CEventData_LeaveArmySetDestination::EVENT_NAME, MakeRecord<CEventData_LeaveArmySetDestination>},
    {CEventData_UnitAddPersonalItem::EVENT_NAME, MakeRecord<CEventData_UnitAddPersonalItem>},
    {CEventData_EquipItem::EVENT_NAME, MakeRecord<CEventData_EquipItem>},
    {CEventData_UseItem::EVENT_NAME, MakeRecord<CEventData_UseItem>},
    {CEventData_TradeItemToUnit::EVENT_NAME, MakeRecord<CEventData_TradeItemToUnit>},
    {CEventData_AttackUnit::EVENT_NAME, MakeRecord<CEventData_AttackUnit>},
    {CEventData_AttackCity::EVENT_NAME, MakeRecord<CEventData_AttackCity>},
    {CEventData_LaySeige::EVENT_NAME, MakeRecord<CEventData_LaySeige>},
    {CEventData_DisbandUnit::EVENT_NAME, MakeNamedRecord<CEventData_DisbandUnit>},
    {CEventData_DisbandUnit::DESERTION_EVENT_NAME, MakeNamedRecord<CEventData_DisbandUnit>},
    {CEventData_UnitEnterCity::EVENT_NAME, MakeRecord<CEventData_UnitEnterCity>},
    {CEventData_UnitLeveledUp::EVENT_NAME, MakeRecord<CEventData_UnitLeveledUp>},
    {CEventData_MoveUnit::EVENT_NAME, MakeRecord<CEventData_MoveUnit>},
    {CEventData_AdjustUnitStats::EVENT_NAME, MakeRecord<CEventData_AdjustUnitStats>},
    {CEventData_UnitCancelSpellChanneling::EVENT_NAME, MakeRecord<CEventData_UnitCancelSpellChanneling>},
    {CEventData_UnitCastSpell::EVENT_NAME, MakeNamedRecord<CEventData_UnitCastSpell>},
    {CEventData_UnitCastSpell::CAST_TIME_EVENT_NAME, MakeNamedRecord<CEventData_UnitCastSpell>},
    {CEventData_UnitCastTacticalSpell::EVENT_NAME, MakeRecord<CEventData_UnitCastTacticalSpell>},
    {CEventData_UnitUpdateMoveStatus::EVENT_NAME, MakeNamedRecord<CEventData_UnitUpdateMoveStatus>},
    {CEventData_UnitCollisionDetection::EVENT_NAME, MakeRecord<CEventData_UnitCollisionDetection>},
    {CEventData_UnitUpdateMoveStatus::FIND_PATH_EVENT_NAME, MakeNamedRecord<CEventData_UnitUpdateMoveStatus>},
    {CEventData_CancelDestination::EVENT_NAME, MakeRecord<CEventData_CancelDestination>},
    {CEventData_UnitRecruit::EVENT_NAME, MakeRecord<CEventData_UnitRecruit>},
    {CEventData_InitiateBattle::EVENT_NAME, MakeRecord<CEventData_InitiateBattle>},
    {CEventData_MoveToTile::EVENT_NAME, MakeRecord<CEventData_MoveToTile>},
    {CEventData_StationUnitInCity::EVENT_NAME, MakeRecord<CEventData_StationUnitInCity>},
    {CEventData_UnitCrossForeignTerritory::EVENT_NAME, MakeRecord<CEventData_UnitCrossForeignTerritory>},
    {CEventData_OnSetPositionTile::EVENT_NAME, MakeRecord<CEventData_OnSetPositionTile>},
    {CEventData_CaravanCityHit::EVENT_NAME, MakeRecord<CEventData_CaravanCityHit>},
    {CEventData_CaravanCityRejectedAtWar::EVENT_NAME, MakeRecord<CEventData_CaravanCityRejectedAtWar>},
    {CEventData_CaravanExistingRoute::EVENT_NAME, MakeRecord<CEventData_CaravanExistingRoute>},
    {CEventData_GenericCaravanMsg::EVENT_NAME, MakeRecord<CEventData_GenericCaravanMsg>},
    {CEventData_CancelAttack::EVENT_NAME, MakeRecord<CEventData_CancelAttack>},
    {CEventData_UpdateBattle::EVENT_NAME, MakeRecord<CEventData_UpdateBattle>},
    // World events.
    {CEventData_OnMoveIntoTile::EVENT_NAME, MakeRecord<CEventData_OnMoveIntoTile>},
    // Cheat events.
    {CEventData_CheatTeleport::EVENT_NAME, MakeRecord<CEventData_CheatTeleport>},
    {CEventData_CheatPlayerGeneric::EVENT_NAME, MakeRecord<CEventData_CheatPlayerGeneric>},
    {CEventData_CheatGeneric::EVENT_NAME, MakeRecord<CEventData_CheatGeneric>},
};

}   // namespace

void RegisterEventRecordFactories()
{
    for (const SFactoryRow& row : FACTORY_ROWS) {
        // A refused row is logged and the loop goes on, so one unmatched name costs that event its
        // factory and leaves the others in place.
        if (!SetEventDataFactory(FindEventIndexByName(row.eventName), row.factory)) {
            DebugError("ERROR: No event row takes the record factory of \"%s\".", row.eventName);
        }
    }
    // Further record families register through functions of their own; a record added to one of
    // them needs no row in FACTORY_ROWS.
    RegisterWorldEventRecordFactories();
    RegisterPlayerEventRecordFactories();
    RegisterDiplomacyEventRecordFactories();
    RegisterCityEventRecordFactories();
    // ReadEmbeddedObjectBlock asks for a new object by archive name, so each kind it is to read
    // needs a maker filed under the name the sender used. The move status needs none, since
    // ReadMoveStatusBlock makes its object directly.
    SetEventEmbeddedObjectFactory(ROAD_ARCHIVE, &CEventRoad::Make);
    SetEventEmbeddedObjectFactory(BATTLE_RESULTS_ARCHIVE, &CBattleResults::MakeForEvent);
}
