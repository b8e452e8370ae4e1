#pragma once

// Open land for tests over a live headless game: tiles to put units and
// cities on without meeting what the game placed.
#include "engine/Core/ContainerUtils.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/World.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

// The tiles a test has handed out already (with their margins).
using TakenTestTiles = std::set<std::pair<int32_t, int32_t>>;

// A land tile with nothing filed on it, outside every territory.
inline bool IsOpenLandTile(const CWorld& world, int32_t x, int32_t y)
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (!world.IsTileOnMap(x, y) || mapper == nullptr ||
        world.MapData->GetTileTerrainCategory(x, y) != TERRAIN_CATEGORY_LAND ||
        world.MapData->IsTileBlocked(uint32_t(x), uint32_t(y), 0) != 0 || mapper->GetTileOwner(x, y) != -1) {
        return false;
    }
    std::vector<CBasicGameObject*> objects;
    mapper->CollectObjectsAtTile(x, y, 0, objects);
    const bool empty = objects.empty();
    ReleaseAllAndClear(objects);
    return empty;
}

// Three open tiles in a row, (x, y) to (x + 2, y), none handed out before;
// they and a tile either side are taken.
inline bool FindOpenLandRow(const CWorld& world, TakenTestTiles& taken, int32_t& x, int32_t& y)
{
    for (y = 1; y < world.GetMapHeight() - 1; ++y) {
        for (x = 1; x + 3 < world.GetMapWidth(); ++x) {
            bool open = true;
            for (int32_t i = 0; i < 3 && open; ++i) {
                open = IsOpenLandTile(world, x + i, y) && taken.count({x + i, y}) == 0;
            }
            if (open) {
                for (int32_t i = -1; i < 4; ++i) {
                    taken.insert({x + i, y});
                }
                return true;
            }
        }
    }
    return false;
}
