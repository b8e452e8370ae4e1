/*
 * Reduces an analysed map grid to a set of counts and prints them as indented lines of text. One
 * function creates the summary and hands it to four counters in turn, for tiles, areas, tile
 * groups and places, which read the map and add to the summary. Printing works from the finished
 * summary alone, so it needs no map. The counters expect a fresh summary, because they add to its
 * totals and append to its lists.
 */
#include "MapSummary.h"

#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileGroup.h"
#include "game/Map/MapTileInfo.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace
{
constexpr int32_t LAND_UNITS = 0;
// Sizes listed of the largest areas; the rest are only counted.
constexpr size_t LISTED_SIZES = 5;

void CountTiles(const CMapData& map, SMapSummary& summary)
{
    for (uint32_t x = 0; x < map.GetWidth(); ++x) {
        for (uint32_t y = 0; y < map.GetHeight(); ++y) {
            const int32_t category = map.GetTileTerrainCategory(int32_t(x), int32_t(y));
            // tilesByCategory has ten slots, so NUM_CATEGORIES may not grow past 10 without the
            // array growing too. Anything outside the range is counted as a tile without terrain.
            if (category >= 0 && category < CMapData::NUM_CATEGORIES) {
                ++summary.tilesByCategory[category];
            } else {
                ++summary.tilesWithoutTerrain;
            }
            const CMapTileInfo* tile = map.PeekTile(x, y);
            if (tile != nullptr && tile->GetPossibleChokePointStatus() == 1) {
                ++summary.chokePointTiles;
            }
            // A group flag of -1 marks a tile that belongs to no group; the test counts those a
            // land unit could still stand on.
            if (map.IsTilePassable(x, y, LAND_UNITS) != 0 && map.GetTileGroupFlag(x, y) == -1) {
                ++summary.passableTilesInNoGroup;
            }
            // The results are added as they come, so these totals are numbers of tiles as long as
            // the calls return 0 or 1.
            summary.riverTiles += map.TileHasRiver(x, y);
            summary.roadTiles += map.TileHasRoad(x, y);
            summary.blockedTiles += map.IsTileBlocked(x, y, 0);
        }
    }
}

void CountAreas(const CMapData& map, SMapSummary& summary)
{
    summary.continents = map.GetNumContinents();
    for (uint32_t i = 0; i < map.GetNumContinentEntries(); ++i) {
        // Land not numbered gathers under -1; it is no continent.
        if (map.GetContinentEntryID(i) != -1) {
            summary.continentSizes.push_back(map.GetContinentEntryTileCount(i));
        }
    }
    // ListSizes shows the front of the list and cuts the rest, so the largest have to come first.
    std::sort(summary.continentSizes.begin(), summary.continentSizes.end(), std::greater<int32_t>());
    summary.waterBodies = int32_t(map.GetNumWaterBodies());
    // Asked of the map, because the sizes gathered below carry no ids and lose their order in the
    // sort.
    summary.largestWaterBodyID = map.GetLargestWaterBodyID();
    std::vector<CGridPoint> tiles;
    for (uint32_t i = 0; i < map.GetNumWaterBodies(); ++i) {
        tiles.clear();
        // Just the returned count is kept; the tile list is a buffer used again for the next body.
        summary.waterBodySizes.push_back(map.GetWaterBodyTiles(map.GetWaterBodyID(i), tiles));
    }
    std::sort(summary.waterBodySizes.begin(), summary.waterBodySizes.end(), std::greater<int32_t>());
}

void CountGroups(const CMapData& map, SMapSummary& summary)
{
    // A set, so that a choke point lying on the paths of several pairs is counted once.
    std::set<std::pair<int32_t, int32_t>> chokePoints;
    std::vector<CGridPoint> between;
    for (int32_t a = 0; a < map.GetNumTileGroups(); ++a) {
        const CMapTileGroup* groupA = map.GetTileGroup(a);
        if (!groupA->IsInUse()) {
            continue;
        }
        ++summary.tileGroups;
        // Starting after a visits each pair once and never pairs a group with itself: four groups
        // in use give 3 + 2 + 1 = 6 pairs.
        for (int32_t b = a + 1; b < map.GetNumTileGroups(); ++b) {
            const CMapTileGroup* groupB = map.GetTileGroup(b);
            if (!groupB->IsInUse()) {
                continue;
            }
            ++summary.groupPairs;
            const CGridPoint& tileA = groupA->GetRepresentativeTile();
            const CGridPoint& tileB = groupB->GetRepresentativeTile();
            // One representative tile stands for its whole group here, so the continent is
            // compared once a pair and not tile by tile.
            if (map.GetTileContinentID(uint32_t(tileA.m_X), uint32_t(tileA.m_Y)) ==
                map.GetTileContinentID(uint32_t(tileB.m_X), uint32_t(tileB.m_Y))) {
                ++summary.groupPairsOnOneContinent;
            }
            summary.connectedGroupPairs += map.AreTileGroupsConnected(groupA->GetIndex(), groupB->GetIndex());
            between.clear();
            groupA->CollectChokePointsTo(groupB->GetIndex(), between);
            for (const CGridPoint& point : between) {
                chokePoints.emplace(point.m_X, point.m_Y);
            }
        }
    }
    summary.chokePointsBetweenGroups = int32_t(chokePoints.size());
}

void CountPlaces(const CMapData& map, SMapSummary& summary)
{
    summary.startLocations = map.GetNumStartLocations();
    for (int32_t i = 0; i < map.GetNumStartLocations(); ++i) {
        int32_t x = 0;
        int32_t y = 0;
        // Set anew for each location, so that no player carries over from the one before; -1
        // counts as free.
        int32_t player = -1;
        map.GetStartLocation(uint32_t(i), x, y, &player, nullptr);
        summary.assignedStartLocations += player != -1 ? 1 : 0;
    }
    summary.attackerStarts = int32_t(map.GetAttackerStartPoints().size());
    summary.defenderStarts = int32_t(map.GetDefenderStartPoints().size());
    summary.escapeTiles = int32_t(map.GetEscapeTiles().size());
    summary.rivers = map.GetNumRivers();
}

std::string ListSizes(const std::vector<int32_t>& sizes)
{
    if (sizes.empty()) {
        return "none";
    }
    std::string text;
    // Sizes 90, 40, 30, 12, 8, 5, 1 give "90, 40, 30, 12, 8, ..."; a list of exactly five gets no
    // dots.
    for (size_t i = 0; i < sizes.size() && i < LISTED_SIZES; ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(sizes[i]);
    }
    if (sizes.size() > LISTED_SIZES) {
        text += ", ...";
    }
    return text;
}
} // namespace

SMapSummary SummariseMap(const CMapData& map)
{
    SMapSummary summary;
    summary.width = map.GetWidth();
    summary.height = map.GetHeight();
    summary.tactical = map.IsTactical() != 0;
    // The four counters fill separate fields and read none of each other's, so their order is
    // free.
    CountTiles(map, summary);
    CountAreas(map, summary);
    CountGroups(map, summary);
    CountPlaces(map, summary);
    return summary;
}

void PrintMapSummary(const SMapSummary& summary, FILE* out)
{
    std::fprintf(out, "  size: %u x %u tiles, %s map\n", summary.width, summary.height,
                 summary.tactical ? "tactical" : "world");
    std::fprintf(out, "  tiles by category:");
    for (int32_t category = 0; category < CMapData::NUM_CATEGORIES; ++category) {
        std::fprintf(out, " %s %d%s", GetTerrainCategoryName(category), summary.tilesByCategory[category],
                     category + 1 < CMapData::NUM_CATEGORIES ? "," : "");
    }
    std::fprintf(out, "; without terrain %d\n", summary.tilesWithoutTerrain);
    std::fprintf(out, "  continents: %d (tiles: %s)\n", summary.continents, ListSizes(summary.continentSizes).c_str());
    std::fprintf(out, "  water bodies: %d (tiles: %s; largest id %d)\n", summary.waterBodies,
                 ListSizes(summary.waterBodySizes).c_str(), summary.largestWaterBodyID);
    std::fprintf(out, "  tile groups: %d; passable tiles in no group: %d\n", summary.tileGroups,
                 summary.passableTilesInNoGroup);
    std::fprintf(out,
                 "  choke points: %d tiles; of %d group pairs %d share a continent and %d are connected, with %d "
                 "choke points between them\n",
                 summary.chokePointTiles, summary.groupPairs, summary.groupPairsOnOneContinent,
                 summary.connectedGroupPairs, summary.chokePointsBetweenGroups);
    // The line is left open because the tactical counts may follow on it; the line break that ends
    // it stands at the front of the last print below.
    std::fprintf(out, "  start locations: %d (%d assigned, %d free)", summary.startLocations,
                 summary.assignedStartLocations, summary.startLocations - summary.assignedStartLocations);
    if (summary.tactical) {
        std::fprintf(out, "; attacker %d, defender %d, escape tiles %d", summary.attackerStarts,
                     summary.defenderStarts, summary.escapeTiles);
    }
    std::fprintf(out, "\n  rivers: %d (%d river tiles); road tiles %d; blocked tiles %d\n", summary.rivers,
                 summary.riverTiles, summary.roadTiles, summary.blockedTiles);
}
