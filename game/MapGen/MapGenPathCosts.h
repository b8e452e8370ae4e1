#pragma once

#include <cstdint>

class CAStarPathFinder;
struct SAStarNode;

// The step costs of the map generator's path searches, in the path finder's
// callback form. context is the CMapGenerator whose map is searched; the
// result is the cost of entering (toX, toY): 20 on a tile that may be
// entered, 31 on one that may not (also without a generator or a map).

// The goal is always open; other tiles need terrain passable by land units
// on an unblocked tile.
uint32_t LandPathCost(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY, int32_t toX,
                      int32_t toY, int32_t direction, uint32_t flags, const SAStarNode* node);
// As LandPathCost without the open goal, and never next to water.
uint32_t InlandPathCost(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY, int32_t toX,
                        int32_t toY, int32_t direction, uint32_t flags, const SAStarNode* node);
// Land as LandPathCost; water costs 120 and coastal terrain 90 rather than
// being refused, so a shore path prefers land but may cross the coast.
uint32_t ShorePathCost(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY, int32_t toX,
                       int32_t toY, int32_t direction, uint32_t flags, const SAStarNode* node);
