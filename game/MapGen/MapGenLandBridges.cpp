// Land bridges between placed stamps and the disc painting they are made of.

#include "game/MapGen/MapGenerator.h"

#include "engine/AStarPathFinder.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Directions.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/Map/MapStampPlacement.h"
#include "game/MapGen/MapGenPathCosts.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// A disc of this radius is 7 tiles wide and covers at most 29 tiles, those with dx * dx + dy * dy
// <= 9.
constexpr int32_t LAND_BRIDGE_RADIUS = 3;

// The map's tile lists and the generator's sector lists after land changed.
void RefreshLandBridgeLists(CMapGenerator& generator, CMapData& map, const std::vector<SMapGenSector>& covered)
{
    map.PrepareRandomTileLists(0);
    generator.RebuildSectorLists(covered);
}
} // namespace

// Joins pairs of stamps that have no inland path between them. Each pair names a link tile on
// either side; if HasLandPath fails, FindShorePath supplies a route and discs of land are painted
// along its wet parts. Land painted for one pair counts for the next: once 0-1 and 0-2 are
// bridged, 1-2 may already be joined through 0.
void CMapGenerator::LinkStampLand(const std::vector<SMapGenSector>& coveredSectors,
                                  const std::vector<CMapStampPlacement*>& placements)
{
    CMapData* map = m_Map.Get();
    if (map == nullptr) {
        return;
    }
    map->ResetContinentIDs();
    map->ResetWaterBodyIDs();
    map->GenerateContinentIDs();
    map->GenerateWaterBodyIDs();
    RefreshLandBridgeLists(*this, *map, coveredSectors);

    SmartPtr<CTerrainType> land;
    land.Attach(FindTerrainType("Land"));
    if (!land) {
        DebugMessage("WARNING: CMapGenerator::LinkStampLand: no terrain type \"Land\"; the stamps are not joined "
                     "by land bridges");
    }
    int32_t painted = 0;
    // A missing land type ends the loop at once, leaving only the list refresh. Otherwise each
    // pair is visited once: three placements give 0-1, 0-2 and 1-2.
    for (size_t i = 0; land && i < placements.size(); ++i) {
        for (size_t j = i + 1; j < placements.size(); ++j) {
            if (placements[i] == nullptr || placements[j] == nullptr) {
                continue;
            }
            CGridPoint start(-1, -1);
            CGridPoint goal(-1, -1);
            placements[i]->GetLinkTiles(*placements[j], start, goal, *map);
            // The start tile is tested as a step onto itself. If it cannot be entered, the land
            // search is skipped and the pair goes straight to the shore path.
            const bool blocked = InlandPathCost(this, nullptr, start.m_X, start.m_Y, start.m_X, start.m_Y, 0, 0,
                                                nullptr) == CAStarPathFinder::STEP_IMPOSSIBLE;
            if (!blocked && HasLandPath(start.m_X, start.m_Y, goal.m_X, goal.m_Y, &InlandPathCost)) {
                continue;
            }
            std::vector<CGridPoint> path;
            if (!FindShorePath(start.m_X, start.m_Y, goal.m_X, goal.m_Y, path)) {
                continue;
            }
            for (const CGridPoint& tile : path) {
                // The negative test must come before the casts, which would turn -1 into
                // 4294967295.
                if (tile.m_X < 0 || tile.m_Y < 0 || map->IsValidTile(uint32_t(tile.m_X), uint32_t(tile.m_Y)) == 0) {
                    continue;
                }
                // Route tiles well inland are already land and get no disc.
                if (map->GetTileTerrainCategory(tile.m_X, tile.m_Y) == TERRAIN_CATEGORY_WATER ||
                    map->IsAdjacentToTerrainCategoryOne(uint32_t(tile.m_X), uint32_t(tile.m_Y)) != 0) {
                    painted += PaintTerrainDisc(land.Get(), tile.m_X, tile.m_Y, 0, 0, LAND_BRIDGE_RADIUS, -1, -1, 0,
                                                &CMapGenerator::IsWaterOrCoastalTile);
                }
            }
        }
    }
    if (painted != 0) {
        RefreshLandBridgeLists(*this, *map, coveredSectors);
    }
    RefreshLandBridgeLists(*this, *map, coveredSectors);
}

// Returns how many tiles were changed; those already of this type are not counted. Rows run from
// low to high y, clipped to the border band and the map. A null test accepts any tile that is not
// reserved, and radius 0 covers just the centre.
int32_t CMapGenerator::PaintTerrainDisc(CTerrainType* type, int32_t centreX, int32_t centreY, int32_t offsetX,
                                        int32_t offsetY, int32_t radius, int32_t nameIndex, int32_t extra,
                                        int32_t wholeMap, TileTest test)
{
    const CMapData* map = m_Map.Get();
    if (type == nullptr || map == nullptr || m_SectorMapper == nullptr || radius < 0) {
        return 0;
    }
    centreX += offsetX;
    centreY += offsetY;
    // The whole map lifts the border band; the map's own edge always holds.
    const int32_t borderX = wholeMap != 0 ? 0 : m_BorderAcross;
    const int32_t borderY = wholeMap != 0 ? 0 : m_BorderDown;
    const int32_t lastX = std::min(m_TilesAcross - borderX, int32_t(map->GetWidth()) - 1);
    const int32_t lastY = std::min(m_TilesDown - borderY, int32_t(map->GetHeight()) - 1);
    const int32_t radiusSquared = radius * radius;
    int32_t painted = 0;
    for (int32_t y = centreY - radius; y <= centreY + radius; ++y) {
        if (y < borderY || y < 0) {
            continue;
        }
        if (y > lastY) {
            break;
        }
        bool touched = false;
        for (int32_t x = centreX - radius; x <= centreX + radius; ++x) {
            if (x < borderX || x < 0) {
                continue;
            }
            if (x > lastX) {
                break;
            }
            const int32_t dx = x - centreX;
            const int32_t dy = y - centreY;
            // Comparing squares avoids a root: with radius 2, the offset (1, 1) gives 2 <= 4 and
            // is in, (2, 1) gives 5 and is out.
            if (dx * dx + dy * dy > radiusSquared) {
                continue;
            }
            if (map->GetTileTerrainTypeIndex(uint32_t(x), uint32_t(y)) == type->GetTerrainIndex()) {
                touched = true;
                continue;
            }
            const bool refused =
                m_SectorMapper->IsTileReserved(x, y) || (test != nullptr && !(this->*test)(x, y, type));
            if (refused) {
                // Once the row has met land of this type, a refused tile ends it, so the disc does
                // not jump across an obstacle. Before that, refused tiles are merely passed.
                if (touched) {
                    break;
                }
                continue;
            }
            // The tile is given its direction to the centre and its distance in steps along the
            // axes: 2 left and 1 up gives 3.0.
            if (PaintTile(type, x, y, GetDirectionToTile(x, y, centreX, centreY), float(std::abs(dx) + std::abs(dy)),
                          1, nameIndex, extra) != 0) {
                ++painted;
                touched = true;
            }
        }
        // A row without contact ends the disc only after something was painted; until then, empty
        // rows are passed so that later ones still get their turn.
        if (!touched && painted > 0) {
            break;
        }
    }
    return painted;
}
