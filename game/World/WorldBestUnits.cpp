// The world's strongest champion and monster, which the computer players'
// conversations name ("[BEST_CHAMPION]", "[BEST_MONSTER]").
#include "game/World/World.h"

#include "engine/Core/ContainerUtils.h"
#include "game/Objects/Unit.h"

#include <functional>
#include <vector>

namespace
{
// The unit of the highest power rating among those that qualify, the first
// of equals, with a reference; null for none.
CUnit* FindStrongestWorldUnit(const CWorld& world, const std::function<bool(const CUnit&)>& qualifies)
{
    // Rated outside the unit lock: a rating takes the unit's own locks.
    std::vector<CUnit*> units = world.HoldUnits();
    CUnit* best = nullptr;
    int32_t bestRating = 0;
    for (CUnit* unit : units) {
        if (unit->IsDestroyed() || !qualifies(*unit)) {
            continue;
        }
        const int32_t rating = unit->GetPowerRating();
        if (best == nullptr || rating > bestRating) {
            best = unit;
            bestRating = rating;
        }
    }
    if (best != nullptr) {
        best->AddRef();
    }
    ReleaseAndClearRefVector(units, 1);
    return best;
}
} // namespace

CUnit* CWorld::GetBestChampion() const
{
    return FindStrongestWorldUnit(*this, [](const CUnit& unit) { return unit.IsChampion(); });
}

CUnit* CWorld::GetBestMonster() const
{
    return FindStrongestWorldUnit(*this, [](const CUnit& unit) { return unit.IsOwnedByCreatureFaction(); });
}
