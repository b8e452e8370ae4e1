// First sighting: what a mobile object's owner sees for the first time
// where the object arrives, and who sees the object.
#include "game/Objects/MobileObject.h"

#include "engine/SectorMapper.h"
#include "game/Objects/CheckForUnknownObjectsFunctor.h"

void CMobileGameObject::RevealNearbyObjects(int32_t x, int32_t y)
{
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    SectorIndexSet sectors;
    mapper->CollectSectorsAroundTile(sectors, x, y, GetSightRadius());
    for (auto it = sectors.begin(); it != sectors.end();) {
        it = mapper->HasUndiscoveredObjects(*it, GetOwner()) ? std::next(it) : sectors.erase(it);
    }
    if (sectors.empty()) {
        return;
    }
    CCheckForUnknownObjectsFunctor functor(this, mapper);
    mapper->ForEachObjectInSectors(sectors, &functor);
}
