/*
 * Prices single steps for the path finder, under three rules of differing strictness. Each
 * callback gets the generator through its untyped context, reads that generator's map and answers
 * with a step cost or the impossible mark. The callbacks keep no state, so the answer depends on
 * the map and the finder's goal at the time of the call.
 */
#include "game/MapGen/MapGenPathCosts.h"

#include "engine/AStarPathFinder.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Map/MapData.h"
#include "game/MapGen/MapGenerator.h"

namespace
{
// Added to the plain step of 20: one water step costs as much as six land steps, so a shore path
// goes around by land when the detour is shorter than that.
constexpr uint32_t MAPGEN_WATER_EXTRA_COST = 100;
constexpr uint32_t MAPGEN_COASTAL_EXTRA_COST = 70;
constexpr int32_t MAPGEN_LAND_UNITS = 0;

const CMapData* MapGenSearchedMap(void* context)
{
    const CMapGenerator* generator = static_cast<const CMapGenerator*>(context);
    return generator != nullptr ? generator->GetMap() : nullptr;
}

bool MapGenIsGoal(const CAStarPathFinder* finder, int32_t x, int32_t y)
{
    return finder != nullptr && finder->GetGoalX() == x && finder->GetGoalY() == y;
}

// The map must not be null here; the callers test it first. Negative coordinates are refused
// before the casts to unsigned.
bool MapGenIsLandPassable(const CMapData* map, int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && map->IsTilePassableForKind(uint32_t(x), uint32_t(y), MAPGEN_LAND_UNITS) != 0;
}
} // namespace

uint32_t LandPathCost(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY, int32_t toX,
                      int32_t toY, int32_t direction, uint32_t flags, const SAStarNode* node)
{
    // Tested before the terrain, so a search can end on a tile that land units could not enter,
    // such as one that is blocked.
    if (MapGenIsGoal(finder, toX, toY)) {
        return CMapGenerator::PATH_STEP_COST;
    }
    const CMapData* map = MapGenSearchedMap(context);
    if (map == nullptr || !MapGenIsLandPassable(map, toX, toY)) {
        return CAStarPathFinder::STEP_IMPOSSIBLE;
    }
    return CMapGenerator::PATH_STEP_COST;
}

uint32_t InlandPathCost(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY, int32_t toX,
                        int32_t toY, int32_t direction, uint32_t flags, const SAStarNode* node)
{
    const CMapData* map = MapGenSearchedMap(context);
    // The order matters: the passability test has already refused negative coordinates when the
    // adjacency test casts them. The goal gets no exception here, so a goal that fails either test
    // cannot be reached.
    if (map == nullptr || !MapGenIsLandPassable(map, toX, toY) ||
        map->IsAdjacentToTerrainCategoryOne(uint32_t(toX), uint32_t(toY)) != 0) {
        return CAStarPathFinder::STEP_IMPOSSIBLE;
    }
    return CMapGenerator::PATH_STEP_COST;
}

uint32_t ShorePathCost(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY, int32_t toX,
                       int32_t toY, int32_t direction, uint32_t flags, const SAStarNode* node)
{
    if (MapGenIsGoal(finder, toX, toY)) {
        return CMapGenerator::PATH_STEP_COST;
    }
    const CMapData* map = MapGenSearchedMap(context);
    if (map == nullptr || toX < 0 || toY < 0) {
        return CAStarPathFinder::STEP_IMPOSSIBLE;
    }
    const int32_t category = map->GetTileTerrainCategory(toX, toY);
    if (category == TERRAIN_CATEGORY_NONE) {
        return CAStarPathFinder::STEP_IMPOSSIBLE;
    }
    // Passable land is settled before the category is looked at, so the surcharges below fall on
    // tiles that land units cannot enter.
    if (MapGenIsLandPassable(map, toX, toY)) {
        return CMapGenerator::PATH_STEP_COST;
    }
    if (category == TERRAIN_CATEGORY_WATER) {
        return CMapGenerator::PATH_STEP_COST + MAPGEN_WATER_EXTRA_COST;
    }
    // Coastal terrain is recognised by its super category, not by the category tested above. What
    // is neither passable, water nor coastal stays closed.
    if (map->GetTileSuperCategory(toX, toY) == TERRAIN_CATEGORY_COASTAL) {
        return CMapGenerator::PATH_STEP_COST + MAPGEN_COASTAL_EXTRA_COST;
    }
    return CAStarPathFinder::STEP_IMPOSSIBLE;
}
