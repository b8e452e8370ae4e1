// Requests a game modifier's effect makes of a unit: they travel as events,
// so that each machine of a game applies them once.
#include "game/Objects/Unit.h"

#include "engine/Core/Vector3.h"
#include "game/Events/UnitItemEventRecords.h"

#include <new>

int32_t CUnit::RequestIncrementExperience(int32_t amount)
{
    return PostGenericCommand("IncrementExpPoints", "", amount, SVector3(), 1, 0);
}

int32_t CUnit::RequestSetRoamRadius(int32_t radius)
{
    return PostGenericCommand("SetRoamRadius", "", radius, SVector3(), 1, 0);
}

int32_t CUnit::RequestRegainHitPoints(int32_t amount)
{
    return PostGenericCommand("RegainHitPoints", "", amount, SVector3(), 1, 0);
}

int32_t CUnit::RequestAdjustStat(const char* statName, float amount)
{
    // Stat changes are the deciding machine's: a client's would be refused.
    if (statName == nullptr || statName[0] == '\0' || IsMultiplayerClient()) {
        return 0;
    }
    auto* record = new (std::nothrow) CEventData_AdjustUnitStats(GetObjectID());
    if (record == nullptr) {
        return 0;
    }
    record->AddStat(statName, amount);
    return PostToOwnListener(CEventData_AdjustUnitStats::EVENT_NAME, record);
}
