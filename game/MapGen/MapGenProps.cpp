/*
 * Scatters decorative props over a finished map, as densely as the user's display setting asks.
 * The setting picks a divisor, each tile inside the margin gets one random roll against it, and
 * the tiles that win the roll must then pass the terrain, blocking, river and existing prop tests.
 * Terrain must be in place before this runs, since it decides which props a tile can have.
 */
#include "game/MapGen/MapGenerator.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/Prefs.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Map/MapData.h"
#include "game/World/World.h"

#include <algorithm>

namespace
{
// A prop lands on a candidate tile with chance 1 in the divisor of the
// density 1..5.
constexpr int32_t MAP_GEN_PROP_DIVISORS[] = {16, 8, 4, 2, 1};
constexpr int32_t MAP_GEN_MAX_PROP_DENSITY = 5;
// A battle map keeps its outer tiles clear of props.
constexpr int32_t MAP_GEN_TACTICAL_PROP_MARGIN = 2;
} // namespace

// Gives -1 without preferences and 0 to 5 otherwise, with 2 when the setting is absent. The caller
// treats 0 and below as no props.
int32_t CMapGenerator::GetEnvironmentPropDensity()
{
    CPrefs* prefs = GetPrefs();
    if (prefs == nullptr) {
        return -1;
    }
    // The value indexes the divisor table: a hand-edited file must not
    // reach outside it.
    return std::clamp(prefs->GetInt("Display", "EnvPropsTitle", 2), 0, MAP_GEN_MAX_PROP_DENSITY);
}

int32_t CMapGenerator::PlaceEnvironmentProps()
{
    CMapData* map = m_Map.Get();
    const int32_t density = GetEnvironmentPropDensity();
    if (map == nullptr || density <= 0) {
        return 0;
    }
    // Density 0 has already returned, so the index runs from 0 to 4. Density 2 reads entry 1, the
    // divisor 8, for one tile in eight.
    const int32_t divisor = MAP_GEN_PROP_DIVISORS[density - 1];
    const bool tactical = m_Tactical != 0;
    const int32_t margin = tactical ? MAP_GEN_TACTICAL_PROP_MARGIN : 0;
    const int32_t xEnd = m_TilesAcross - margin;
    const int32_t yEnd = m_TilesDown - margin;
    CWorld* world = GetWorld();
    for (int32_t y = margin; y < yEnd; ++y) {
        for (int32_t x = margin; x < xEnd; ++x) {
            // Rolled ahead of the tile tests, so the number of rolls made here depends on the
            // map's size and not on its terrain. With divisor 1 the remainder is always 0 and each
            // tile goes on to the tests.
            if (platform::CrtRand() % divisor != 0) {
                continue;
            }
            const uint32_t tileX = uint32_t(x);
            const uint32_t tileY = uint32_t(y);
            if (map->IsValidTile(tileX, tileY) == 0 || map->IsTileBlocked(tileX, tileY, 0) != 0) {
                continue;
            }
            SmartPtr<CTerrainType> type;
            type.Attach(map->GetTileTerrainType(tileX, tileY));
            const int32_t code = map->GetTileEnvironment(tileX, tileY);
            if (type.Get() == nullptr || type->GetEnvironmentPropCount(code) <= 0) {
                continue;
            }
            if (world == nullptr || world->HasWorldPropAt(x, y, tactical) != 0 ||
                map->TileHasRiver(tileX, tileY) != 0) {
                continue;
            }
            const char* name = type->PickEnvironmentProp(code);
            if (name != nullptr) {
                world->CreateWorldProp(nullptr, x, y, name, 1, 1, tactical ? 1 : 0, nullptr, -1, 0, 1.0f, 1);
            }
        }
    }
    return xEnd > margin && yEnd > margin ? xEnd : 0;
}
