/*
 * Gathers the units and improvements on one tile and looks for a live one with a different owner.
 */
#include "game/World/TileHolders.h"

#include "engine/BasicGameObject.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GameObjectKind.h"

#include <vector>

bool IsTileHeldByAnotherOwner(CSectorMapper& mapper, int32_t x, int32_t y, int32_t owner)
{
    std::vector<CBasicGameObject*> found;
    mapper.CollectObjectsOfKindsAtTile(x, y, {GAME_OBJECT_KIND_UNIT, GAME_OBJECT_KIND_IMPROVEMENT}, found);
    bool held = false;
    for (CBasicGameObject* object : found) {
        if (object->GetOwner() != owner && !object->IsDestroyed()) {
            held = true;
        }
        // Each collected object must be released, so the loop runs on after a holder is found.
        object->Release();
    }
    return held;
}
