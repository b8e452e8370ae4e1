// The world sector mapper's occupancy (owner) grid, rebuilt on request:
// at once when the mapper is there, else on a later frame.
#include "game/World/World.h"

#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"

void CWorld::RequestOccupancyRefresh(int32_t request)
{
    OccupancyRefreshRequested = request != 0 ? 1 : 0;
    ServiceOccupancyRefresh();
}

void CWorld::ServiceOccupancyRefresh()
{
    if (OccupancyRefreshRequested == 0) {
        return;
    }
    if (COrvaneSectorMapper* mapper = GetWorldSectorMapper()) {
        mapper->RebuildOwnerGrid();
        OccupancyRefreshRequested = 0;
    }
}
