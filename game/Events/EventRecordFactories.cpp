#include "game/Events/EventRecordFactories.h"

#include "engine/Core/DebugLog.h"
#include "game/Events/EventData_OnMoveIntoTile.h"
#include "game/Events/EventRegistrationTable.h"

#include <new>

namespace
{

CEventData* MakeOnMoveIntoTile(const char* /*eventName*/)
{
    return new (std::nothrow) CEventData_OnMoveIntoTile();
}

struct SFactoryRow
{
    const char* eventName;
    GameEventDataFactory factory;
};

constexpr SFactoryRow FACTORY_ROWS[] = {
    {CEventData_OnMoveIntoTile::EVENT_NAME, MakeOnMoveIntoTile},
};

}   // namespace

void RegisterEventRecordFactories()
{
    for (const SFactoryRow& row : FACTORY_ROWS) {
        if (!SetEventDataFactory(FindEventIndexByName(row.eventName), row.factory)) {
            DebugError("ERROR: No event row takes the record factory of \"%s\".", row.eventName);
        }
    }
}
