/*
 * Prices road building tile by tile and runs the path search with those prices. FindRoadPath
 * supplies the world's mapper and grid to FindRoadPathOn, which picks a cost callback and the
 * context that belongs to it, then searches on a pooled finder. Without a mover the callback is
 * RoadStepCost, a thin adapter over GetRoadStepCost.
 */
#include "game/Objects/RoadPlanning.h"

#include "engine/AStarPathFinder.h"
#include "engine/AStarPathFinderHandle.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapData.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/World.h"

namespace
{
// Every direction costs the same to build in.
constexpr uint32_t ROAD_DIRECTION_STEP_COST[8] = {20, 20, 20, 20, 20, 20, 20, 20};
constexpr uint32_t ROAD_WATER_OR_MOUNTAIN_COST = 1000;
constexpr uint32_t ROAD_FOREST_COST = 1;
constexpr uint32_t ROAD_CLIFF_COST = 4;

// The lookup's reference is released here, so the cost is copied out first. A build cost of 0
// gives 1, the same as a tile whose environment is not found.
uint32_t RoadEnvironmentCost(const CMapData& map, int32_t x, int32_t y)
{
    CEnvironmentType* environment = FindEnvironmentTypeByCode(map.GetTileEnvironment(uint32_t(x), uint32_t(y)));
    if (environment == nullptr) {
        return 1;
    }
    const uint32_t cost = uint32_t(environment->GetJobCostBuildRoad(0)) + 1;
    environment->Release();
    return cost;
}

// A mover that is not a unit cannot lay roads.
uint32_t NonUnitRoadStepCost(void*, CAStarPathFinder*, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t,
                            const SAStarNode*)
{
    return CAStarPathFinder::STEP_IMPOSSIBLE;
}
} // namespace

uint32_t GetRoadStepCost(const CMapData* map, int32_t x, int32_t y, int32_t direction)
{
    // Negative coordinates are refused before the casts, because -1 would turn into 4294967295 as
    // an unsigned index.
    const bool onMap = map != nullptr && x >= 0 && y >= 0 && map->IsValidTile(uint32_t(x), uint32_t(y));
    uint32_t cost = onMap ? RoadEnvironmentCost(*map, x, y) : 1;
    // A direction outside 0 to 7 takes entry 0 instead of reading past the table. A forest tile
    // with build cost 4 comes to 5 + 20 + 1 = 26; a water tile without an environment comes to 1 +
    // 20 + 1000 = 1021.
    cost += ROAD_DIRECTION_STEP_COST[direction >= 0 && direction < 8 ? direction : 0];
    switch (onMap ? map->GetTileTerrainCategory(x, y) : TERRAIN_CATEGORY_NONE) {
    case TERRAIN_CATEGORY_WATER:
    case TERRAIN_CATEGORY_MOUNTAIN:
        cost += ROAD_WATER_OR_MOUNTAIN_COST;
        break;
    case TERRAIN_CATEGORY_FOREST:
        cost += ROAD_FOREST_COST;
        break;
    case TERRAIN_CATEGORY_CLIFF:
        cost += ROAD_CLIFF_COST;
        break;
    default:
        break;
    }
    return cost;
}

// The context must be a map grid or null, never a mover. Only the tile being entered and the
// direction count; the tile being left has no effect on the price.
uint32_t RoadStepCost(void* context, CAStarPathFinder*, int32_t, int32_t, int32_t toX, int32_t toY,
                      int32_t direction, uint32_t, const SAStarNode*)
{
    return GetRoadStepCost(static_cast<const CMapData*>(context), toX, toY, direction);
}

int32_t FindRoadPathOn(CSectorMapper* mapper, const CMapData* map, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                       CMobileGameObject* mover, std::deque<CGridPoint>& path, SRoadSearch* stats)
{
    path.clear();
    CAStarPathFinderHandle finder(mapper);
    void* context = const_cast<CMapData*>(map);
    AStarStepCostFn stepCost = &RoadStepCost;
    uint32_t costLimit = ROAD_COST_LIMIT;
    // Context and callback have to change together, since the callback casts the untyped context
    // back. The search with a mover passes 0 as the cost limit in place of ROAD_COST_LIMIT, while
    // the expansion budget stays the same.
    if (mover != nullptr) {
        context = mover;
        stepCost = mover->GetKind() == GAME_OBJECT_KIND_UNIT ? mover->GetStepCostFunction() : &NonUnitRoadStepCost;
        costLimit = 0;
    }
    uint32_t cost = 0;
    const HRESULT hr = finder->FindPath(context, x0, y0, stepCost, x1, y1, ROAD_SEARCH_FLAGS, nullptr, costLimit,
                                        ROAD_EXPANSION_BUDGET, path, &cost);
    if (stats != nullptr) {
        stats->cost = SUCCEEDED(hr) ? cost : 0;
        // Expansions are reported for a failed search too, so a caller can see how much work it
        // took; the cost is then 0.
        stats->expansions = finder->GetExpansionCount();
    }
    if (FAILED(hr)) {
        path.clear();
        return 0;
    }
    return 1;
}

// An early return empties the path but does not write stats, so a caller that reuses a stats
// record would still see its previous numbers.
int32_t FindRoadPath(int32_t x0, int32_t y0, int32_t x1, int32_t y1, CMobileGameObject* mover,
                     std::deque<CGridPoint>& path, SRoadSearch* stats)
{
    CWorld* world = GetWorld();
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (world == nullptr || world->MapData == nullptr || mapper == nullptr) {
        path.clear();
        return 0;
    }
    return FindRoadPathOn(mapper, world->MapData, x0, y0, x1, y1, mover, path, stats);
}
