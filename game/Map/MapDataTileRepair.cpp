/*
 * Judges a single tile by the categories around it and, where the rules ask for it, lays another
 * terrain through ApplyTerrainTypeToTile. RepairCliffTile acts only on cliffs, RepairShoreTile
 * only on land and forest. Both read the neighbours as they are at that moment, so over an area
 * the order of the calls can change the outcome, and one repair may call for another next door.
 */
#include "game/Map/MapData.h"

#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapTileInfo.h"

// The rules that keep cliffs and shores consistent after a tile's terrain
// changed in play: a cliff must stand between water and land, and land
// beside water has a shore.

namespace
{
// Land, Forest, Beach and City: ground a cliff can rise to.
bool IsCliffRepairLand(int32_t category)
{
    return category == TERRAIN_CATEGORY_LAND || category == TERRAIN_CATEGORY_FOREST ||
           category == TERRAIN_CATEGORY_BEACH || category == TERRAIN_CATEGORY_CITY;
}
} // namespace

// Returns -1 without a tile and the unchanged category for a tile that is no cliff. For a cliff
// the answer is 1 for water, 0 for land, or the cliff category when it may stay.
int32_t CMapData::RepairCliffTile(uint32_t x, uint32_t y, CTerrainType* waterType, CTerrainType* landType)
{
    const CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr) {
        return -1;
    }
    const int32_t category = tile->GetTerrainCategory();
    if (category != TERRAIN_CATEGORY_CLIFF) {
        return category;
    }
    int32_t water = 0;
    int32_t cliffs = 0;
    // Neighbours off the map have category -1 and count as neither, so a tile at the map's edge
    // never reaches the full count tested below.
    for (int32_t direction = 0; direction < NUM_DIRECTIONS; ++direction) {
        const int32_t other = GetNeighbourCategory(x, y, direction);
        water += other == TERRAIN_CATEGORY_WATER ? 1 : 0;
        cliffs += other == TERRAIN_CATEGORY_CLIFF ? 1 : 0;
    }
    const int32_t n = GetNeighbourCategory(x, y, MAP_DIR_N);
    const int32_t w = GetNeighbourCategory(x, y, MAP_DIR_W);
    const int32_t s = GetNeighbourCategory(x, y, MAP_DIR_S);
    const int32_t e = GetNeighbourCategory(x, y, MAP_DIR_E);
    const int32_t sides[4] = {n, w, s, e};
    int32_t waterSides = 0;
    bool mountainSide = false;
    bool landSide = false;
    bool cliffSide = false;
    for (int32_t side : sides) {
        waterSides += side == TERRAIN_CATEGORY_WATER ? 1 : 0;
        mountainSide = mountainSide || side == TERRAIN_CATEGORY_MOUNTAIN;
        landSide = landSide || IsCliffRepairLand(side);
        cliffSide = cliffSide || side == TERRAIN_CATEGORY_CLIFF;
    }

    int32_t result = 1;
    // Water on three sides, or only water and cliffs all round, leaves no land to rise to. This
    // comes before the test for no water, so a cliff amid eight cliffs turns to water, not land.
    if (waterSides >= 3 || water + cliffs == NUM_DIRECTIONS) {
        result = 1;
    } else if (water == 0) {
        result = 0;
    } else if ((n == TERRAIN_CATEGORY_WATER && s == TERRAIN_CATEGORY_WATER) ||
               (w == TERRAIN_CATEGORY_WATER && e == TERRAIN_CATEGORY_WATER)) {
        // Water on two opposite sides would leave the cliff as a thin wall in the sea.
        result = 1;
    } else if (mountainSide) {
        // Beside a mountain the tile becomes land only if it has a land side too and the water
        // touches it at corners alone.
        result = landSide && waterSides == 0 ? 0 : 1;
    } else {
        const bool landN = IsCliffRepairLand(n);
        const bool landS = IsCliffRepairLand(s);
        const bool landW = IsCliffRepairLand(w);
        const bool landE = IsCliffRepairLand(e);
        // Land to the west and east with cliffs to the north and south gives true: the cliff line
        // would run through land, and what water there is lies at a corner.
        const bool betweenWestAndEast = (!landN || !landS) && landW && landE &&
                                        (landN || (n == TERRAIN_CATEGORY_CLIFF && s == TERRAIN_CATEGORY_CLIFF));
        const bool betweenNorthAndSouth = landN && landS && (w == TERRAIN_CATEGORY_CLIFF || landW) &&
                                          (e == TERRAIN_CATEGORY_CLIFF || landE);
        if (betweenWestAndEast || betweenNorthAndSouth) {
            result = 0;
        } else {
            // A cliff stays only where another cliff carries the line on at one of its four sides;
            // a lone one goes to water.
            result = cliffSide ? TERRAIN_CATEGORY_CLIFF : 1;
        }
    }
    if (result == TERRAIN_CATEGORY_CLIFF) {
        return result;
    }
    // Without the type to lay the tile keeps its cliff; the answer still
    // says what it should become.
    CTerrainType* type = result == 1 ? waterType : landType;
    if (type != nullptr) {
        ApplyTerrainTypeToTile(x, y, type, 0, nullptr);
    }
    return result;
}

// Returns 1 only when the shore was laid. Water at a corner does not count, and categories other
// than land and forest are left alone.
int32_t CMapData::RepairShoreTile(uint32_t x, uint32_t y, CTerrainType* shoreType)
{
    const CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr || shoreType == nullptr) {
        return 0;
    }
    const int32_t category = tile->GetTerrainCategory();
    if (category != TERRAIN_CATEGORY_LAND && category != TERRAIN_CATEGORY_FOREST) {
        return 0;
    }
    for (int32_t direction : {MAP_DIR_E, MAP_DIR_W, MAP_DIR_S, MAP_DIR_N}) {
        if (GetNeighbourCategory(x, y, direction) == TERRAIN_CATEGORY_WATER) {
            // One side with water settles it, and leaving at once keeps the terrain from being
            // laid a second time.
            ApplyTerrainTypeToTile(x, y, shoreType, 0, nullptr);
            return 1;
        }
    }
    return 0;
}
