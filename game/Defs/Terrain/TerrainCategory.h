#pragma once

#include <cstdint>

// Terrain categories of terrain types and map tiles. A tile's category is
// that of its terrain type, -1 without one; it is not the type's index in the
// terrain type list.
enum ETerrainCategory : int32_t
{
    TERRAIN_CATEGORY_NONE = -1,
    TERRAIN_CATEGORY_LAND = 0,
    TERRAIN_CATEGORY_WATER = 1,
    TERRAIN_CATEGORY_MOUNTAIN = 2,
    TERRAIN_CATEGORY_FOREST = 3,
    TERRAIN_CATEGORY_BEACH = 4,
    TERRAIN_CATEGORY_CLIFF = 5,
    TERRAIN_CATEGORY_CITY = 6,
    TERRAIN_CATEGORY_COASTAL = 7,
    TERRAIN_CATEGORY_CHASM = 8,
    TERRAIN_CATEGORY_CHASM_EDGE = 9,
    TERRAIN_CATEGORY_COUNT = 10
};

// "Land" .. "ChasmEdge"; an empty text for any id outside 0..9.
const char* GetTerrainCategoryName(int32_t category);
// The player's name of a category: string table "TerrainCategoryNames"
// under the category's name, or under "UnknownTerrainCategory" for an id
// outside 0..9. Never null.
const char* GetTerrainCategoryDisplayName(int32_t category);
// The id of a category name, matched exactly (letter case counts); -1 for an
// unknown, null or empty name.
int32_t GetTerrainCategoryByName(const char* name);
