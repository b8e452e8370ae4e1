/*
 * Gives the tiles along the coast their terrain in two stages. FillCoastTerrain first paints the
 * coastal tiles that may not border water with a base coast type, or with a water type where the
 * base is not allowed, and then grows patches of the remaining coast types over the tiles that
 * took the base. GrowTerrainPatches collects each patch in the pending list, and
 * CommitPendingTiles paints it or drops it whole. The region list of the type runs in step with
 * this: a region is begun before a patch is queued and is kept or removed at the commit.
 */
#include "game/MapGen/MapGenerator.h"

#include "engine/Core/Directions.h"
#include "engine/Core/IndexSequence.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Map/MapData.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

namespace
{
using MapGenCoastKey = std::pair<int32_t, int32_t>;

// The first list position of each candidate tile, so that a patch finds the
// candidates around a tile without walking the whole list.
std::map<MapGenCoastKey, int32_t> MapGenCoastIndexCandidates(const std::vector<CGridPoint>& candidates)
{
    std::map<MapGenCoastKey, int32_t> positions;
    for (size_t i = 0; i < candidates.size(); ++i) {
        // emplace leaves an existing key alone, so a tile listed twice keeps its lower position.
        positions.emplace(MapGenCoastKey(candidates[i].m_X, candidates[i].m_Y), int32_t(i));
    }
    return positions;
}

// The list positions of the candidates among the eight neighbours of (x, y),
// in candidate order.
std::vector<int32_t> MapGenCoastNeighbourCandidates(const std::map<MapGenCoastKey, int32_t>& positions, int32_t x,
                                                    int32_t y)
{
    std::vector<int32_t> found;
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) {
                continue;
            }
            const auto it = positions.find(MapGenCoastKey(x + dx, y + dy));
            if (it != positions.end()) {
                found.push_back(it->second);
            }
        }
    }
    // The scan finds neighbours row by row; sorting the positions makes growth follow the
    // candidate list instead of favouring the upper rows.
    std::sort(found.begin(), found.end());
    return found;
}

bool MapGenCoastTileHasType(const CMapData* map, int32_t x, int32_t y, const CTerrainType* type)
{
    // The sign is tested before the casts, because -1 would become 4294967295 as an unsigned
    // coordinate.
    if (x < 0 || y < 0 || map->IsValidTile(uint32_t(x), uint32_t(y)) == 0) {
        return false;
    }
    return map->GetTileTerrainTypeIndex(uint32_t(x), uint32_t(y)) == type->GetTerrainIndex();
}
} // namespace

void CMapGenerator::FillCoastTerrain(const std::vector<CTerrainType*>& coastTypes,
                                     const std::vector<CTerrainType*>& waterTypes)
{
    CMapData* map = m_Map.Get();
    if (coastTypes.empty() || map == nullptr) {
        return;
    }
    CTerrainType* fallback = waterTypes.empty() ? nullptr : waterTypes[size_t(ChooseBaseLandType(waterTypes))];
    map->PrepareRandomStartingPoints(0);
    std::vector<CTerrainType*> ordered = coastTypes;
    // Sorts a copy, so the caller's list keeps its order, and types that compare equal stay as
    // they were given. The front type becomes the base coat; the rest are grown over it in this
    // order.
    std::stable_sort(ordered.begin(), ordered.end(), &CMapGenerator::CompareLandTerrainTypes);
    if (m_SectorMapper != nullptr) {
        m_SectorMapper->ClearReservedTiles();
    }

    CTerrainType* first = ordered.front();
    const uint32_t coastalCount = map->GetCoastalTileCount();
    if (coastalCount == 0) {
        // Without candidates no patch can start, but the call still empties m_PaintedTiles.
        GrowTerrainPatches(first, {});
        return;
    }
    // A copy: painting changes categories, and the map's list may be
    // rebuilt under a reference into it.
    std::vector<CGridPoint> coastal;
    coastal.reserve(coastalCount);
    for (uint32_t i = 0; i < coastalCount; ++i) {
        coastal.push_back(map->GetCoastalTile(i));
    }

    std::vector<CGridPoint> coastList;
    CWorld* world = GetWorld();
    for (const CGridPoint& tile : coastal) {
        const uint32_t x = uint32_t(tile.m_X);
        const uint32_t y = uint32_t(tile.m_Y);
        if (map->CanTileBorderCategory(x, y, TERRAIN_CATEGORY_WATER) != 0) {
            // Already fit for the shore: it stays, and no patch grows over it.
            if (m_SectorMapper != nullptr) {
                m_SectorMapper->ReserveTiles(tile.m_X, tile.m_Y, 0);
            }
            continue;
        }
        if (first != nullptr && map->IsTerrainTypeAllowedAt(first, x, y) != 0) {
            if (world != nullptr) {
                // Both removals must precede PaintTile, which changes the category that the forest
                // test reads.
                if (map->GetTileTerrainCategory(tile.m_X, tile.m_Y) == TERRAIN_CATEGORY_FOREST) {
                    world->DestroyForestAtTile(tile.m_X, tile.m_Y, -1, 0);
                }
                world->DestroySwampAtTile(tile.m_X, tile.m_Y, -1, 0);
            }
            PaintTile(first, tile.m_X, tile.m_Y, 8, 0.0f, 0, -1, -1);
            // Only tiles that took the base type become candidates; those painted with the
            // fallback are left out of the later patches.
            coastList.push_back(tile);
        } else {
            PaintTile(fallback, tile.m_X, tile.m_Y, 8, 0.0f, 0, -1, -1);
        }
    }
    if (coastList.empty()) {
        return;
    }
    // Starts at 1 because the front type is already on the ground. A later type may take tiles
    // from an earlier one where the map accepts it.
    for (size_t i = 1; i < ordered.size(); ++i) {
        GrowTerrainPatches(ordered[i], coastList);
    }
}

void CMapGenerator::GrowTerrainPatches(CTerrainType* type, const std::vector<CGridPoint>& candidates)
{
    m_PaintedTiles.clear();
    CMapData* map = m_Map.Get();
    if (type == nullptr || map == nullptr) {
        return;
    }
    const int32_t count = int32_t(candidates.size());
    // The product is formed in 64 bits so that a large candidate list cannot overflow it. With 200
    // candidates and a chance of 15 the share is 30 tiles; a maximum of 12 per splat then gives a
    // cap of 12, while a maximum of 0 or 50 gives 30.
    const int32_t share = int32_t(int64_t(count) * type->GetPlacementChance() / 100);
    int32_t cap = type->GetMaxTilesPerSplat();
    if (cap == 0 || cap > share) {
        cap = share;
    }
    if (count < type->GetMinTilesPerSplat()) {
        return;
    }
    if (type->IsTerrainFeature() != 0 && m_SectorMapper != nullptr) {
        m_SectorMapper->ClearReservedTiles();
    }

    const std::map<MapGenCoastKey, int32_t> positions = MapGenCoastIndexCandidates(candidates);
    std::vector<int32_t> order;
    // Seeds are tried in shuffled order, so patches do not gather at the start of the candidate
    // list. Each candidate is tried as a seed at most once.
    FillShuffledIndexSequence(order, count);
    int32_t painted = 0;
    for (const int32_t index : order) {
        const CGridPoint& seed = candidates[size_t(index)];
        if (seed.m_X < 0 || seed.m_Y < 0 || map->IsValidTile(uint32_t(seed.m_X), uint32_t(seed.m_Y)) == 0) {
            continue;
        }
        if (m_SectorMapper != nullptr && m_SectorMapper->IsTileReserved(seed.m_X, seed.m_Y)) {
            continue;
        }
        const uint32_t seedX = uint32_t(seed.m_X);
        const uint32_t seedY = uint32_t(seed.m_Y);
        if (map->AcceptsTerrainType(seedX, seedY, type) == 0 || map->IsTerrainTypeAllowedAt(type, seedX, seedY) == 0) {
            continue;
        }
        BeginTerrainRegion(type, seed.m_X, seed.m_Y);
        if (QueuePendingTile(type, seed.m_X, seed.m_Y, 8, 0.0f, 1, -1, -1) != 0) {
            std::vector<CGridPoint> patch{seed};
            bool full = false;
            // The patch is its own queue: tiles appended below are visited in turn, so it spreads
            // breadth first from the seed and ends when no candidate joins or a limit is reached.
            for (size_t i = 0; i < patch.size() && !full; ++i) {
                const CGridPoint from = patch[i];
                for (const int32_t next : MapGenCoastNeighbourCandidates(positions, from.m_X, from.m_Y)) {
                    const CGridPoint& tile = candidates[size_t(next)];
                    if (!CanPlaceTerrainAt(tile.m_X, tile.m_Y, type)) {
                        break;
                    }
                    if (std::find(patch.begin(), patch.end(), tile) != patch.end()) {
                        continue;
                    }
                    // The cap is tested before a tile joins, so a patch never
                    // grows past it; the share only after, so that even a
                    // share of 0 lets the seed grow by one tile.
                    if (cap != 0 && int32_t(patch.size()) >= cap) {
                        full = true;
                        break;
                    }
                    patch.push_back(tile);
                    // Distance counts steps along the two axes: a tile 3 across and 2 down from
                    // the seed is at 5.
                    const float distance = float(std::abs(tile.m_X - seed.m_X) + std::abs(tile.m_Y - seed.m_Y));
                    QueuePendingTile(type, tile.m_X, tile.m_Y, GetDirectionToTile(tile.m_X, tile.m_Y, seed.m_X, seed.m_Y),
                                     distance, 1, -1, -1);
                    if (painted + int32_t(patch.size()) >= share) {
                        full = true;
                        break;
                    }
                }
            }
        }
        // Read before the commit, which empties the pending list either way.
        const int32_t queued = int32_t(m_PendingTiles.size());
        // Reached even when the seed was not queued, because the region begun above still has to
        // be settled.
        if (CommitPendingTiles(type, type->GetMinTilesPerSplat()) != 0) {
            painted += queued;
            if (painted >= share) {
                break;
            }
        }
    }

    // Fill the gaps: a candidate between two patched candidates joins them.
    for (const CGridPoint& tile : candidates) {
        if (tile.m_X < 0 || tile.m_Y < 0 || map->IsValidTile(uint32_t(tile.m_X), uint32_t(tile.m_Y)) == 0 ||
            MapGenCoastTileHasType(map, tile.m_X, tile.m_Y, type)) {
            continue;
        }
        int32_t patched = 0;
        // Neighbours are read from the map as it now stands, so a tile filled here counts for
        // candidates later in the list. The two may lie on any of the eight sides, and filled
        // tiles are not counted against the share.
        for (const int32_t next : MapGenCoastNeighbourCandidates(positions, tile.m_X, tile.m_Y)) {
            const CGridPoint& neighbour = candidates[size_t(next)];
            if (MapGenCoastTileHasType(map, neighbour.m_X, neighbour.m_Y, type)) {
                ++patched;
            }
        }
        if (patched >= 2) {
            PaintTileFromRecord(type, SPendingTile{tile.m_X, tile.m_Y, 8, 0.0f, 1, -1, -1});
        }
    }
}

int32_t CMapGenerator::CommitPendingTiles(CTerrainType* type, int32_t minimum)
{
    std::vector<STerrainRegion>* regions = type != nullptr ? GetTerrainRegionsOf(type->GetTerrainIndex()) : nullptr;
    // All or nothing: with a minimum of 5, four pending tiles paint nothing and the result is 0. A
    // minimum of 0 commits even an empty list.
    if (int32_t(m_PendingTiles.size()) >= minimum) {
        for (const SPendingTile& record : m_PendingTiles) {
            PaintTileFromRecord(type, record);
        }
        ClearPendingTiles();
        if (regions != nullptr && !regions->empty()) {
            // Runs after the painting, so the edges are collected from a map that already holds
            // the patch.
            CollectRegionEdgeTiles(regions->back(), type, m_Map.Get());
        }
        return 1;
    }
    ClearPendingTiles();
    if (regions != nullptr && !regions->empty()) {
        // Removes the type's last region, so the caller must have begun one for this patch, or an
        // earlier patch would lose its record.
        regions->pop_back();
    }
    return 0;
}
