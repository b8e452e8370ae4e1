#pragma once

#include "engine/Core/ICoreUnknown.h"

#include <cstdint>

// The face a terrain graphic answers for IID_TERRAIN_GRAPHIC (5,
// game/GameInterfaceIds.h). A map's terrain is one graphic per sector, and
// each blends its edges into the eight sectors around it, so it keeps those
// eight graphics as its neighbours.
//
// Directions, index: (column offset, row offset): 0 (-1, -1), 1 (0, -1),
// 2 (+1, -1), 3 (-1, 0), 4 (+1, 0), 5 (-1, +1), 6 (0, +1), 7 (+1, +1).
//
// Threads: the thread that builds the map's graphics.
class ITerrainGraphic : public ICoreUnknown
{
public:
    // An index above 7 is ignored. The old neighbour is released, the new
    // one (null for a direction that leaves the map) referenced.
    virtual void SetNeighbour(uint32_t index, ITerrainGraphic* terrain) = 0;
};
