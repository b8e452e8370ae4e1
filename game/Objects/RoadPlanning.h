#pragma once

#include "engine/Core/GridPoint.h"

#include <cstdint>
#include <deque>

class CAStarPathFinder;
class CMapData;
class CMobileGameObject;
class CSectorMapper;
struct SAStarNode;

// Planning the tiles of a road: the step cost of road building and the path
// search that cities and caravans run between two tiles.
//
// Threads: any thread that holds its own path finder; the map grid is only
// read.

// The cost of building a road into tile (x, y) of the map: 1 (or the tile's
// environment "JobCostBuildRoad" + 1), 20 for the step, and by terrain
// category 1000 more for water or mountain, 1 for forest, 4 for cliff. A
// tile off the map costs as open land.
uint32_t GetRoadStepCost(const CMapData* map, int32_t x, int32_t y, int32_t direction);

// The search's cost callback without a mover; context is the map grid
// (const CMapData*, null: every tile costs as open land).
uint32_t RoadStepCost(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY, int32_t toX,
                      int32_t toY, int32_t direction, uint32_t flags, const SAStarNode* node);

struct SRoadSearch
{
    uint32_t cost = 0;         // the goal's cost when found
    uint32_t expansions = 0;   // nodes the search expanded
};

// Search flags (quiet, cost query, and the first caller bit) and limits.
constexpr uint32_t ROAD_SEARCH_FLAGS = 137;
constexpr uint32_t ROAD_COST_LIMIT = 1000;
constexpr int32_t ROAD_EXPANSION_BUDGET = 1000;

// The road path from (x0, y0) to (x1, y1), both included, into path (emptied
// first), on a finder of the mapper's pool. With a mover the mover's own
// step cost is used (a unit's; any other kind of mover finds every step
// impassable); without one RoadStepCost over map. 1 when found, else 0 with
// an empty path. stats may be null.
int32_t FindRoadPathOn(CSectorMapper* mapper, const CMapData* map, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                       CMobileGameObject* mover, std::deque<CGridPoint>& path, SRoadSearch* stats);
// The same on the world map (its sector mapper and grid); 0 without them.
int32_t FindRoadPath(int32_t x0, int32_t y0, int32_t x1, int32_t y1, CMobileGameObject* mover,
                     std::deque<CGridPoint>& path, SRoadSearch* stats = nullptr);
