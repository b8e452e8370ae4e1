#pragma once

#include "engine/Polyline.h"

#include <cstdint>
#include <vector>

// One closed border polyline of a player's territory in map units, with
// its bounding box, as the terrain graphics draw it.
struct STerritoryOutline
{
    CPolyline points;
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
};

// Copies polyline into outline (emptied first), inserting evenly spaced
// points into every segment longer than 40 map units, so that no stretch
// runs farther than about 25 units without a point to bend the drawn line
// over the terrain. The box holds the polyline's own points.
void DensifyTerritoryOutline(const CPolyline& polyline, STerritoryOutline& outline);

// A player whose borders are drawn, and the colour (ARGB) to draw them in.
struct STerritoryBorderPlayer
{
    int32_t index = -1;
    uint32_t colour = 0xFFFFFFFFu;
};

// What a territory border rebuild is handed: the sectors whose tiles changed
// owner, each as row * indexStride + column (the sector mapper's sector
// column and row), the sectors' size in tiles, and the players to draw.
struct STerritoryBorderRequest
{
    std::vector<int32_t> sectorIndices;
    int32_t indexStride = 1;
    int32_t sectorTilesX = 1;
    int32_t sectorTilesY = 1;
    std::vector<STerritoryBorderPlayer> players;
};
