// Requests a game modifier's effect makes of a unit: they travel as events,
// so that each machine of a game applies them once.
#include "game/Objects/Unit.h"

#include "engine/Core/Event.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitItemEventRecords.h"

#include <new>

int32_t CUnit::RequestIncrementExperience(int32_t amount)
{
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr || GetListenerId() == 0) {
        // No event path (a tool, or a unit not yet listened to): no other
        // machine to tell, so the unit gains it here.
        GainExperience(amount, 0, nullptr);
        return 1;
    }
    auto* record = new (std::nothrow)
        CEventData_GenericUnitMsg("IncrementExpPoints", "", amount, SVector3(), 1, 0);
    if (record == nullptr) {
        return 0;
    }
    centre->PostTo(GetListenerId(), CEvent(CEventData_GenericUnitMsg::EVENT_NAME, record));
    return 1;
}
