// Stat changes of a unit that the host decides.
#include "game/Events/UnitListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

void CUnitListener::OnStatsOrLevel(CEvent& event, int32_t /*which*/)
{
    const auto* record = dynamic_cast<const CEventData_AdjustUnitStats*>(event.GetPayload());
    if (record == nullptr || event.GetResult() == OUTCOME_REFUSED) {
        return;
    }
    // A peer could otherwise raise any stat of any unit at will.
    if (RefuseHostOnlyFromPeer(event, CEventData_AdjustUnitStats::EVENT_NAME)) {
        return;
    }
    const CWorld* world = GetWorld();
    SmartPtr<CUnit> unit;
    unit.Attach(world != nullptr ? world->GetUnitByID(record->GetUnitID()) : nullptr);
    if (!unit) {
        EchoDebugMessage("WARNING: CUnitListener: stat change for unit %d, which does not exist; nothing changed",
                         record->GetUnitID());
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    for (const auto& [name, value] : record->GetStats()) {
        unit->AdjustUnitStat(name.c_str(), value);
    }
}
