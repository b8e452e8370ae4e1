#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/SelectableObject.h"
#include "game/Objects/WorldSectorMapper.h"

#include <vector>

void CWorld::UpdateAfterSetUp()
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    // A restored game reads its units without their sight, and a new game's
    // units may have been placed before their owners' sight counted: both
    // see what their units see from the first turn on.
    const int32_t units = UpdateRegisteredUnitSight();
    mapper->RefreshHiddenInSectorRect(mapper->GetSectorX(0), mapper->GetSectorY(0),
                                      mapper->GetSectorX(mapper->GetMapWidth()),
                                      mapper->GetSectorY(mapper->GetMapHeight()), LocalPlayerIndex);
    DebugMessage("World set-up update: %d units", int(units));
}

int32_t CWorld::UpdateRegisteredUnitSight()
{
    // Walked over a held copy: a unit's sight asks the players' relations,
    // and a player's save asks the world's unit list under its own locks.
    std::vector<SmartPtr<CWorldUnit>> held;
    {
        CRecursiveLockGuard hold(UnitLock);
        for (CWorldUnit* unit : Units) {
            if (unit != nullptr) {
                held.emplace_back(unit);
            }
        }
    }
    int32_t units = 0;
    for (const SmartPtr<CWorldUnit>& unit : held) {
        if (!unit->IsRegistered() || unit->IsDestroyed()) {
            continue;
        }
        // Every machine of a networked game runs this update itself: the
        // host tells no client where its units stand here.
        unit->CSelectableObject::UpdateSightSource(false);
        ++units;
    }
    return units;
}
