#pragma once

#include <cstdint>

// The world map's measures, shared by setting the world up and by starting
// a game on it.

// Every world map tile is this many world units square.
inline constexpr int32_t WORLD_TILE_SIZE = 100;
// The side of a sector, in tiles, of a map that names none (a generated one).
inline constexpr int32_t WORLD_SECTOR_TILES = 16;

// The sectors that cover a row of tiles; 0 for a sector size of 0 or less.
inline int32_t SectorsFor(int32_t tiles, int32_t sectorTiles)
{
    return sectorTiles > 0 ? (tiles + sectorTiles - 1) / sectorTiles : 0;
}
