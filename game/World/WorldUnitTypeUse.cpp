#include "game/World/World.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/UnitInTraining.h"
#include "game/Objects/Unit.h"

#include <algorithm>

namespace
{
// A unit of the type waits in the city's training queue, at its head or
// further back.
bool IsTrainingUnitType(const CCity& city, const CUnitType& type)
{
    for (int32_t position = 0; position < city.GetTrainingQueueLength(); ++position) {
        SmartPtr<CUnitInTraining> entry;
        entry.Attach(city.GetTrainingQueueEntry(position));
        if (!entry) {
            continue;
        }
        SmartPtr<CUnitType> trained;
        trained.Attach(entry->GetUnitType());
        if (trained.Get() == &type) {
            return true;
        }
    }
    return false;
}
} // namespace

bool CWorld::IsUnitTypeInUse(const CUnitType& type) const
{
    const auto ofType = [&type](const CWorldUnit* held) {
        const auto* unit = dynamic_cast<const CUnit*>(held);
        return unit != nullptr && unit->GetUnitType() == &type;
    };
    {
        CRecursiveLockGuard hold(UnitLock);
        if (std::any_of(Units.begin(), Units.end(), ofType)) {
            return true;
        }
    }
    {
        CRecursiveLockGuard hold(TacticalUnitLock);
        if (std::any_of(TacticalUnits.begin(), TacticalUnits.end(), ofType)) {
            return true;
        }
    }
    // A design a city still trains or has queued keeps its type: the unit
    // it finishes must have one. The queues are read outside the city lock,
    // which comes before the cities' own.
    bool training = false;
    for (CCity* city : HoldCities()) {
        training = training || IsTrainingUnitType(*city, type);
        city->Release();
    }
    return training;
}
