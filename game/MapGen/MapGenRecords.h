#pragma once

#include "engine/Core/GridPoint.h"

#include <cstdint>
#include <vector>

// The small records the map generator's phases share.

// A sector of the sector mapper's grid with a count: how many stamps cover
// it (inner sectors), or 0 (sectors kept out of stamp placement).
struct SMapGenSector
{
    int32_t m_SectorX = 0;
    int32_t m_SectorY = 0;
    int32_t m_Count = 0;
};

// A tile queued for painting: where it is and what the painting writes on
// it besides the terrain type.
struct SPendingTile
{
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Direction = 8;       // to the spawn point, 0-7; 8 on the spawn point itself
    float m_Distance = 0.0f;       // from the spawn point, in tiles
    int32_t m_Reserve = 0;         // reserve the tile in the sector mapper once painted
    int32_t m_NameIndex = -1;
    int32_t m_ExtraData = -1;
};

// One area where a terrain type was laid: its first tile, its bounding box
// (inclusive), its tiles in the order queued and, once collected, the tiles
// on its edge.
struct STerrainRegion
{
    STerrainRegion() = default;
    STerrainRegion(int32_t x, int32_t y) : m_SeedX(x), m_SeedY(y), m_MinX(x), m_MinY(y), m_MaxX(x), m_MaxY(y) {}

    int32_t m_SeedX = 0;
    int32_t m_SeedY = 0;
    int32_t m_MinX = 0;
    int32_t m_MinY = 0;
    int32_t m_MaxX = 0;
    int32_t m_MaxY = 0;
    std::vector<CGridPoint> m_Tiles;
    std::vector<CGridPoint> m_EdgeTiles;
};
