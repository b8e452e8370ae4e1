#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

class CMapData;

// What the analysis found on a map grid, in the numbers a person checking a
// map wants to see.
struct SMapSummary
{
    uint32_t width = 0;
    uint32_t height = 0;
    bool tactical = false;
    int32_t tilesByCategory[10] = {};
    int32_t tilesWithoutTerrain = 0;
    int32_t continents = 0;
    std::vector<int32_t> continentSizes;     // tiles with terrain, largest first
    int32_t waterBodies = 0;
    std::vector<int32_t> waterBodySizes;     // largest first
    int32_t largestWaterBodyID = -1;
    int32_t tileGroups = 0;
    int32_t passableTilesInNoGroup = 0;
    int32_t chokePointTiles = 0;             // status 1
    int32_t groupPairs = 0;                  // pairs of groups on one continent or not
    int32_t groupPairsOnOneContinent = 0;
    int32_t connectedGroupPairs = 0;
    int32_t chokePointsBetweenGroups = 0;    // distinct tiles on the paths between groups
    int32_t startLocations = 0;
    int32_t assignedStartLocations = 0;
    int32_t attackerStarts = 0;
    int32_t defenderStarts = 0;
    int32_t escapeTiles = 0;
    int32_t rivers = 0;
    int32_t riverTiles = 0;
    int32_t roadTiles = 0;
    int32_t blockedTiles = 0;
};

// The grid must have been analysed (AnalyseMapGrid).
SMapSummary SummariseMap(const CMapData& map);

void PrintMapSummary(const SMapSummary& summary, FILE* out);
