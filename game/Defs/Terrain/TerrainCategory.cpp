/*
 * Translates terrain category ids to names and back through one table, checking the range of an id
 * before it is used as an index.
 */
#include "game/Defs/Terrain/TerrainCategory.h"

#include "game/World/GameText.h"

#include <cstring>

namespace
{
// Index = category id, so the order must follow ETerrainCategory. Too few names would leave null
// entries for the strcmp below to read.
const char* const CATEGORY_NAMES[TERRAIN_CATEGORY_COUNT] = {
    "Land", "Water", "Mountain", "Forest", "Beach", "Cliff", "City", "Coastal", "Chasm", "ChasmEdge",
};
} // namespace

const char* GetTerrainCategoryName(int32_t category)
{
    if (category < 0 || category >= TERRAIN_CATEGORY_COUNT) {
        return "";
    }
    return CATEGORY_NAMES[category];
}

const char* GetTerrainCategoryDisplayName(int32_t category)
{
    const bool known = category >= 0 && category < TERRAIN_CATEGORY_COUNT;
    return GetGameText("TerrainCategoryNames", known ? CATEGORY_NAMES[category] : "UnknownTerrainCategory");
}

int32_t GetTerrainCategoryByName(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return TERRAIN_CATEGORY_NONE;
    }
    for (int32_t category = 0; category < TERRAIN_CATEGORY_COUNT; ++category) {
        if (std::strcmp(name, CATEGORY_NAMES[category]) == 0) {
            return category;
        }
    }
    return TERRAIN_CATEGORY_NONE;
}
