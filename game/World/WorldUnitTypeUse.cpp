#include "game/World/World.h"

#include "game/Objects/Unit.h"

#include <algorithm>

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
    CRecursiveLockGuard hold(TacticalUnitLock);
    return std::any_of(TacticalUnits.begin(), TacticalUnits.end(), ofType);
}
