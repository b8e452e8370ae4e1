/*
 * Helpers for random placement: one resolves a category's requirement from the map settings and
 * the global definitions, the others turn float weights into integers, shuffle a visiting order
 * and drop the tiles a walk has marked.
 */
#include "game/World/RandomPlacementSupport.h"

#include "engine/Core/IndexSequence.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Map/MapSettings.h"

#include <algorithm>
#include <cmath>
#include <new>

SmartPtr<CRandomPlacementReqDef> FindPlacementRequirement(const CMapSettings* settings, int32_t category,
                                                          bool* missing)
{
    SmartPtr<CRandomPlacementReqDef> found;
    const COrvaneDefs* defs = GetGlobalDefs();
    const int32_t choice = settings != nullptr ? settings->GetPlacementChoice(category) : 0;
    if (defs != nullptr && choice >= 0) {
        found.Attach(defs->GetRandomPlacementDef(category, size_t(choice)));
    }
    // Set before the fallback is made, so the caller learns that the definition was absent even
    // though it still gets an object.
    if (missing != nullptr) {
        *missing = !found;
    }
    if (!found) {
        CRandomPlacementReqDef* made = new (std::nothrow) CRandomPlacementReqDef();
        if (made != nullptr) {
            // Held by references only: the last release deletes it.
            made->SetKeepAlive(0);
            found = SmartPtr<CRandomPlacementReqDef>(made);
        }
    }
    return found;
}

int32_t TruncateWeight(float value)
{
    // The upper bound uses >= because 2147483647.0f rounds to 2147483648, one past the int32_t
    // range, where the cast is undefined. So 2.9 gives 2, -0.5 gives 0 and 3e9 gives 0.
    if (!std::isfinite(value) || value <= -2147483648.0f || value >= 2147483647.0f) {
        return 0;
    }
    return int32_t(value);
}

void RemoveUsedTiles(std::vector<std::pair<int32_t, int32_t>>& tiles)
{
    // Only pairs with both halves equal to USED_TILE go; the rest keep their order.
    tiles.erase(std::remove(tiles.begin(), tiles.end(), std::make_pair(USED_TILE, USED_TILE)), tiles.end());
}

std::vector<int32_t> ShuffledOrder(size_t count)
{
    std::vector<int32_t> order;
    FillShuffledIndexSequence(order, int32_t(count));
    return order;
}
