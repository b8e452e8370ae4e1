#include "game/World/World.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/MapSelection.h"

#include <vector>

namespace
{
constexpr int32_t DIRECTION_BACKWARD = 0;
constexpr int32_t DIRECTION_FORWARD = 1;
// The selected-object value that means nothing is selected. Object ids
// start at 0, so 0 is a real selection.
constexpr int32_t NO_SELECTION = -1;

// The position in ids (candidates in list order) of the next selection
// after current, or -1. Forward takes the first id above current, wrapping
// to the first below it; backward the last id below current, wrapping to
// the last above it. With nothing selected forward takes the first and
// backward the last.
int32_t FindNextSelection(const std::vector<int32_t>& ids, int32_t current, int32_t direction, int32_t wrap)
{
    const int32_t count = int32_t(ids.size());
    if (direction == DIRECTION_FORWARD) {
        for (int32_t i = 0; i < count; ++i) {
            if (current == NO_SELECTION || ids[size_t(i)] > current) {
                return i;
            }
        }
        if (wrap != 0 && current != NO_SELECTION) {
            for (int32_t i = 0; i < count; ++i) {
                if (ids[size_t(i)] < current) {
                    return i;
                }
            }
        }
        return -1;
    }
    for (int32_t i = count - 1; i >= 0; --i) {
        if (current == NO_SELECTION || ids[size_t(i)] < current) {
            return i;
        }
    }
    if (wrap != 0) {
        for (int32_t i = count - 1; i >= 0; --i) {
            if (ids[size_t(i)] > current) {
                return i;
            }
        }
    }
    return -1;
}

bool IsUnitInCity(const CBasicGameObject& object)
{
    const auto* unit = dynamic_cast<const CUnit*>(&object);
    return unit != nullptr && unit->GetCity() != nullptr;
}
} // namespace

bool CWorld::SelectNextUnit(int32_t direction, int32_t wrap)
{
    if (direction != DIRECTION_FORWARD && direction != DIRECTION_BACKWARD) {
        return false;
    }
    CRecursiveLockGuard hold(UnitLock);
    if (Units.empty()) {
        return false;
    }
    const int32_t current = GetSelectedObjectID();
    std::vector<CWorldUnit*> candidates;
    std::vector<int32_t> ids;
    for (CWorldUnit* unit : Units) {
        if (unit != nullptr && LocalPlayerIndex >= 0 && unit->GetOwner() == LocalPlayerIndex &&
            unit->IsRegistered() && !IsUnitInCity(*unit)) {
            candidates.push_back(unit);
            ids.push_back(unit->GetObjectID());
        }
    }
    const int32_t found = FindNextSelection(ids, current, direction, wrap);
    CWorldUnit* chosen = found >= 0 ? candidates[size_t(found)] : nullptr;
    // Without a candidate the selection is emptied: nothing stays selected
    // that the keys cannot reach. A world unit that is no unit of the game
    // has no city or army to stand for it: it is selected as itself.
    CUnit* unit = dynamic_cast<CUnit*>(chosen);
    if (chosen == nullptr) {
        SetSelectedObject(nullptr);
    } else if (unit != nullptr) {
        SelectUnit(unit, 0);
    } else {
        SetSelectedObject(chosen);
    }
    return chosen != nullptr;
}

bool CWorld::SelectNextCity(int32_t direction, int32_t wrap)
{
    if (direction != DIRECTION_FORWARD && direction != DIRECTION_BACKWARD) {
        return false;
    }
    std::vector<SmartPtr<CBasicGameObject>> hubs;
    std::vector<int32_t> ids;
    {
        CRecursiveLockGuard hold(CityLock);
        if (Cities.empty()) {
            return false;
        }
        for (CCity* city : Cities) {
            if (city == nullptr) {
                continue;
            }
            CImprovement* hub = city->GetCityHub();
            if (hub == nullptr) {
                continue;
            }
            CBasicGameObject* object = hub->GetGameObject();
            if (LocalPlayerIndex >= 0 && object->GetOwner() == LocalPlayerIndex) {
                SmartPtr<CBasicGameObject> held;
                held.Attach(object);
                hubs.push_back(held);
                // The selection holds object ids, so the hub is compared by
                // its id too.
                ids.push_back(object->GetObjectID());
            } else {
                object->Release();
            }
        }
    }
    const int32_t found = FindNextSelection(ids, GetSelectedObjectID(), direction, wrap);
    if (found < 0) {
        return false;
    }
    SetSelectedObject(nullptr);
    SelectObjectOnMap(hubs[size_t(found)].Get(), 1, 0, 0);
    return true;
}
