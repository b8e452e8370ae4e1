/*
 * Ranks terrain types for laying land and finds the border tiles of an area already laid. One part
 * orders types by a fixed chain of keys and picks the list index of the type that comes first. The
 * other reads the terrain now on the map, so an area's tiles must be painted before its edge is
 * collected.
 */
#include "game/MapGen/MapGenerator.h"

#include "engine/Core/IndexSequence.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Map/MapData.h"

#include <algorithm>

namespace
{
// The neighbours an edge test looks at, clockwise from the upper left.
constexpr int32_t MAPGEN_EDGE_DX[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr int32_t MAPGEN_EDGE_DY[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
} // namespace

// Strict ordering for sorting: a key decides only when the two types differ on it, and full
// equality gives false both ways. Null sorts last, and two nulls compare equal.
bool CMapGenerator::CompareLandTerrainTypes(const CTerrainType* a, const CTerrainType* b)
{
    if (a == nullptr) {
        return false;
    }
    if (b == nullptr) {
        return true;
    }
    if ((a->IsBaseTerrain() != 0) != (b->IsBaseTerrain() != 0)) {
        return a->IsBaseTerrain() != 0;
    }
    if ((a->IsTerrainFeature() != 0) != (b->IsTerrainFeature() != 0)) {
        return a->IsTerrainFeature() == 0;
    }
    if ((a->IsBorderTerrain() != 0) != (b->IsBorderTerrain() != 0)) {
        return a->IsBorderTerrain() == 0;
    }
    const uint32_t orderA = uint32_t(a->GetPlacementOrder());
    const uint32_t orderB = uint32_t(b->GetPlacementOrder());
    if (orderA != orderB) {
        return orderA < orderB;
    }
    return a->GetPlacementChance() > b->GetPlacementChance();
}

// Returns an index into the caller's list, which is left unsorted. An empty list also gives 0, so
// the caller must check for that before indexing. With a feature at 0 and a base terrain at 1, the
// order becomes 1, 0 and the result is 1.
int32_t CMapGenerator::ChooseBaseLandType(const std::vector<CTerrainType*>& types)
{
    if (types.size() < 2) {
        return 0;
    }
    std::vector<int32_t> order;
    FillIndexSequence(order, int32_t(types.size()));
    // Stable, so that types equal on every key keep their list order and a
    // run is the same on every machine.
    std::stable_sort(order.begin(), order.end(), [&types](int32_t a, int32_t b) {
        return CompareLandTerrainTypes(types[size_t(a)], types[size_t(b)]);
    });
    return order.front();
}

void CMapGenerator::CollectRegionEdgeTiles(STerrainRegion& region, const CTerrainType* type, const CMapData* map)
{
    if (type == nullptr || map == nullptr) {
        return;
    }
    const int32_t typeIndex = type->GetTerrainIndex();
    for (const CGridPoint& tile : region.m_Tiles) {
        for (int32_t i = 0; i < 8; ++i) {
            const int32_t x = tile.m_X + MAPGEN_EDGE_DX[i];
            const int32_t y = tile.m_Y + MAPGEN_EDGE_DY[i];
            // The sign tests come before the casts, as -1 would turn into 4294967295. Neighbours
            // off the map are skipped, so the map's rim alone does not make a tile an edge tile.
            if (x < 0 || y < 0 || map->IsValidTile(uint32_t(x), uint32_t(y)) == 0) {
                continue;
            }
            if (map->GetTileTerrainTypeIndex(uint32_t(x), uint32_t(y)) != typeIndex) {
                region.m_EdgeTiles.push_back(tile);
                // One differing neighbour is enough; going on would list the same tile up to eight
                // times.
                break;
            }
        }
    }
}
