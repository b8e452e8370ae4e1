/*
 * Finds the side of a tile that faces water, as 0 to 3, or -1 when no straight neighbour is water
 * or there is no map data.
 */
#include "game/World/World.h"

#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapData.h"

int32_t CWorld::GetHarborDirection(int32_t x, int32_t y) const
{
    if (MapData == nullptr) {
        return -1;
    }
    // North, west, south, east; a later side with water wins.
    constexpr int32_t OFFSETS[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    int32_t direction = -1;
    for (int32_t side = 0; side < 4; ++side) {
        const int32_t nx = x + OFFSETS[side][0];
        const int32_t ny = y + OFFSETS[side][1];
        // Negative neighbours must go before the casts, which would turn -1 into a huge unsigned
        // value.
        if (nx >= 0 && ny >= 0 && MapData->IsValidTile(uint32_t(nx), uint32_t(ny)) != 0 &&
            MapData->GetTileTerrainCategory(nx, ny) == TERRAIN_CATEGORY_WATER) {
            direction = side;
        }
    }
    return direction;
}
