/*
 * Gives the city event rows their record factories from a constant table that pairs an event name
 * with a function making a blank record of the matching class. RegisterCityEventRecordFactories
 * walks the table once, finds the row index for each name and stores the function there. A record
 * made this way holds no event data until its Deserialize has run.
 */
#include "game/Events/CityEventRecordFactories.h"

#include "engine/Core/DebugLog.h"
#include "game/Events/BuildRoadEventRecord.h"
#include "game/Events/CityEventRecords.h"
#include "game/Events/EventRegistrationTable.h"

#include <new>

namespace
{
// Each city record class serves one row, so the name given is its own.
template <typename TRecord>
CEventData* MakeBlankCityRecord(const char* /*eventName*/)
{
    // Without memory this returns null instead of throwing. TRecord must be constructible without
    // arguments.
    return new (std::nothrow) TRecord();
}

struct SCityFactoryRow
{
    const char* eventName;
    GameEventDataFactory factory;
};

// Rows are matched by name, so their order here has no effect. A further record class needs its
// own line, an EVENT_NAME and a constructor without arguments.
constexpr SCityFactoryRow CITY_FACTORY_ROWS[] = {
    {CEventData_GenericCityMsg::EVENT_NAME, MakeBlankCityRecord<CEventData_GenericCityMsg>},
    {CEventData_QueueImprovement::EVENT_NAME, MakeBlankCityRecord<CEventData_QueueImprovement>},
    {CEventData_BuildImprovement::EVENT_NAME, MakeBlankCityRecord<CEventData_BuildImprovement>},
    {CEventData_DestroyMultipleImprovements::EVENT_NAME, MakeBlankCityRecord<CEventData_DestroyMultipleImprovements>},
    {CEventData_DestroyImprovement::EVENT_NAME, MakeBlankCityRecord<CEventData_DestroyImprovement>},
    {CEventData_UpgradeImprovement::EVENT_NAME, MakeBlankCityRecord<CEventData_UpgradeImprovement>},
    {CEventData_TrainUnitMsg::EVENT_NAME, MakeBlankCityRecord<CEventData_TrainUnitMsg>},
    {CEventData_ApplyCityLevelBonus::EVENT_NAME, MakeBlankCityRecord<CEventData_ApplyCityLevelBonus>},
    {CEventData_CityLevelUp::EVENT_NAME, MakeBlankCityRecord<CEventData_CityLevelUp>},
    {CEventData_CityPopulationMsg::EVENT_NAME, MakeBlankCityRecord<CEventData_CityPopulationMsg>},
    {CEventData_CityEjectAllStationedUnits::EVENT_NAME, MakeBlankCityRecord<CEventData_CityEjectAllStationedUnits>},
    {CEventData_CityAddImprovement::EVENT_NAME, MakeBlankCityRecord<CEventData_CityAddImprovement>},
    {CEventData_RushProduction::EVENT_NAME, MakeBlankCityRecord<CEventData_RushProduction>},
    {CEventData_CityUpdateFOW::EVENT_NAME, MakeBlankCityRecord<CEventData_CityUpdateFOW>},
    {CEventData_BuildRoad::EVENT_NAME, MakeBlankCityRecord<CEventData_BuildRoad>},
};

}   // namespace

void RegisterCityEventRecordFactories()
{
    for (const SCityFactoryRow& row : CITY_FACTORY_ROWS) {
        // A refused row is logged and the loop goes on, so one bad name does not cost the later
        // events their factories.
        if (!SetEventDataFactory(FindEventIndexByName(row.eventName), row.factory)) {
            DebugError("ERROR: No event row takes the record factory of \"%s\".", row.eventName);
        }
    }
}
