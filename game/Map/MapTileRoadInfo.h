#pragma once

#include <cstdint>

// The road on one map tile, owned by its CMapTileInfo. Present only while the
// tile has a road.
struct SMapTileRoadInfo
{
    uint32_t m_AdjacentRoadMask = 0;   // bits 0..7, one per neighbour direction (N, NW, W, SW, S, SE, E, NE)
    int32_t m_RoadType = 0;            // the number of the road type lying on the tile
};
