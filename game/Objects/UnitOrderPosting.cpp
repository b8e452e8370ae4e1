// The one road of a unit's orders: a record posted to the unit's own
// listener through the game event centre. A unit without a listener, a
// missing centre or a record that could not be made posts nothing: an order
// without its record would reach every machine as an empty event.
#include "game/Objects/Unit.h"

#include "engine/Core/Event.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/OrvaneEventData.h"
#include "game/Events/UnitItemEventRecords.h"

#include <memory>
#include <new>

int32_t CUnit::PostToOwnListener(const char* eventName, COrvaneEventData* record) const
{
    std::unique_ptr<COrvaneEventData> owned(record);
    CGameEventCenter* centre = GetGameEventCenter();
    if (owned == nullptr || centre == nullptr || GetListenerId() == 0) {
        return 0;
    }
    centre->PostTo(GetListenerId(), CEvent(eventName, owned.release()));
    return 1;
}

int32_t CUnit::PostGenericCommand(const char* command, const char* text, int32_t value, const SVector3& position,
                                  int32_t valueA, int32_t valueB) const
{
    if (GetGameEventCenter() == nullptr || GetListenerId() == 0) {
        return 0;
    }
    return PostToOwnListener(CEventData_GenericUnitMsg::EVENT_NAME,
                             new (std::nothrow) CEventData_GenericUnitMsg(command, text != nullptr ? text : "", value,
                                                                          position, valueA, valueB));
}
