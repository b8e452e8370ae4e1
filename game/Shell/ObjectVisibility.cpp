/*
 * Has every object on the map update its on-screen state, from a list collected beforehand.
 */
#include "game/Shell/ObjectVisibility.h"

#include "engine/BasicGameObject.h"
#include "engine/SectorMapper.h"

#include <vector>

void CCheckIsObjectVisibleFunctor::Visit(CBasicGameObject* object)
{
    if (object != nullptr) {
        object->UpdateOnScreenFlag();
    }
}

void RefreshObjectVisibility(CSectorMapper* mapper)
{
    if (mapper == nullptr) {
        return;
    }
    std::vector<CBasicGameObject*> objects;
    // The far corner is the last tile: a map 100 wide runs from 0 to 99.
    mapper->CollectObjectsInRect(0, 0, mapper->GetMapWidth() - 1, mapper->GetMapHeight() - 1, 0, objects, -1, false);
    CCheckIsObjectVisibleFunctor check;
    for (CBasicGameObject* object : objects) {
        check.Visit(object);
        // The collected objects carry a reference each, dropped once visited.
        object->Release();
    }
}
