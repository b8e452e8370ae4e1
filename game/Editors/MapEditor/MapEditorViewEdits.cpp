/*
 * Finds the map point under the mouse, edits single tiles and brushed sets, and keeps the records
 * behind them. The river and road toggles go from a window position through PickTile to a tile;
 * the forest, cliff and environment edits walk m_BrushedTiles instead. m_BrushedIndex maps a tile
 * to its position in that vector, so whatever removes or moves records has to renew it. Mountain
 * edits collect in m_PendingTiles and m_TerrainChanged until ApplyPendingTerrainUpdates rebuilds
 * the mountains and empties both.
 */
#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "engine/BoundingBox.h"
#include "engine/Core/Directions.h"
#include "engine/Core/RandomHelpers.h"
#include "engine/ICamera.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/ForestType.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Editors/MapEditor/PlacedObjectRecord.h"
#include "game/GameInterfaceIds.h"
#include "game/Map/MapData.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/Forest.h"
#include "game/SceneNodes/EditorTileGraphic.h"
#include "game/SceneNodes/ITerrainGraphic.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// The eight neighbours in the order the cliff clean-up counts them.
constexpr int32_t MAP_EDITOR_CLIFF_NEIGHBOURS[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1},
                                                        {1, 0},  {1, 1},   {0, 1},  {-1, 1}};

// Column above, row below, each through uint32_t so that a negative row cannot spill into the
// column: (3, 5) gives 0x0000000300000005. AddBrushedTile writes its index entries with the same
// layout, and the two must stay alike or brushed tiles are no longer found.
int64_t MapEditorBrushKey(int32_t column, int32_t row)
{
    return int64_t((uint64_t(uint32_t(column)) << 32) | uint64_t(uint32_t(row)));
}

// The world while it holds a map; null otherwise.
CWorld* MapEditorEditWorld()
{
    CWorld* world = GetWorld();
    return world != nullptr && world->MapData != nullptr ? world : nullptr;
}

// The first terrain type of the category, held for the scope.
SmartPtr<CTerrainType> MapEditorFirstTypeOf(int32_t category)
{
    SmartPtr<CTerrainType> type;
    // Attach takes over the reference the lookup returns, without adding one. The result is empty
    // when the category has no type, so callers test it.
    type.Attach(FindFirstTerrainTypeOfCategory(category));
    return type;
}
} // namespace

// Turns a window position into a map point by shooting a ray at the terrain sectors, with the flat
// ground as fallback. Without a scene or a camera, or when both picks fail, the result is (0, 0,
// 0), which cannot be told from a real hit there.
void CMapEditorViewWindow::PickMapPoint(int32_t x, int32_t y, float out[3])
{
    out[0] = 0.0f;
    out[1] = 0.0f;
    out[2] = 0.0f;
    CScene* scene = GetScene();
    const ICamera* camera = GetCamera();
    if (scene == nullptr || camera == nullptr) {
        return;
    }
    const GFXViewport& viewport = GetViewport();
    // The camera counts from the viewport's corner: with the viewport at x 200, a window x of 250
    // becomes 50.
    const int32_t localX = x - int32_t(viewport.x);
    const int32_t localY = y - int32_t(viewport.y);
    GFXVector3 origin;
    GFXVector3 direction;
    if (SUCCEEDED(camera->GetPickRay(localX, localY, &origin, &direction))) {
        const CFrustum* frustum = scene->GetFrustum();
        const float rayOrigin[3] = {origin.x, origin.y, origin.z};
        const float rayDirection[3] = {direction.x, direction.y, direction.z};
        for (int32_t column = 0; column < m_SectorColumns; ++column) {
            for (int32_t row = 0; row < m_SectorRows; ++row) {
                CSceneNode* node = GetGridEntry(m_Grids[GRID_TERRAIN], column, row);
                if (node == nullptr) {
                    continue;
                }
                const CBoundingBox* local = node->GetBoundingBox(nullptr);
                // Sectors outside the view are dropped before the dearer ray test. The box is
                // copied and moved into world space, so the node's own box stays as it is. Without
                // a frustum, or with no box or an empty one, the sector is not culled and the ray
                // decides.
                if (frustum != nullptr && local != nullptr && !local->IsEmpty()) {
                    CBoundingBox box;
                    box.InitFromMinMax(local->GetMin(), local->GetMax());
                    GFXMatrix world;
                    node->GetWorldMatrix(&world);
                    box.Transform(&world);
                    if (frustum->IsBoundingBoxOutsideFrustum(box)) {
                        continue;
                    }
                }
                void* face = nullptr;
                // A successful query hands over a reference, which is released right after the ray
                // test, before the result is looked at, so both outcomes give it back.
                if (!node->QueryInterface(IID_TERRAIN_GRAPHIC, &face) || face == nullptr) {
                    continue;
                }
                auto* terrain = static_cast<ITerrainGraphic*>(face);
                float hit[3] = {0.0f, 0.0f, 0.0f};
                const int32_t found = terrain->IntersectRay(rayOrigin, rayDirection, hit);
                terrain->Release();
                // The first sector that reports a hit ends the search, going column by column and
                // row by row within each.
                if (found != 0) {
                    // The scene has the height second; the map keeps it last.
                    out[0] = hit[0];
                    out[1] = hit[2];
                    out[2] = hit[1];
                    return;
                }
            }
        }
    }
    GFXVector2 ground;
    // Reached when the ray could not be made or met no terrain. The height stays 0, as this pick
    // knows just the ground plane.
    if (SUCCEEDED(camera->PickGroundPoint2D(localX, localY, &ground))) {
        out[0] = ground.x;
        out[1] = ground.y;
    }
}

// False only without a sector mapper. A pick that met nothing still answers true, with the tile of
// point (0, 0), and the tile may lie off the map, so callers test IsTileOnMap before using it.
// Either out pointer may be null.
bool CMapEditorViewWindow::PickTile(int32_t x, int32_t y, int32_t* column, int32_t* row)
{
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return false;
    }
    float point[3];
    PickMapPoint(x, y, point);
    if (column != nullptr) {
        *column = mapper->PositionToTileX(point[0]);
    }
    if (row != nullptr) {
        *row = mapper->PositionToTileY(point[1]);
    }
    return true;
}

// Derives the three corners other than the start, in drawing order: across, diagonal, down.
// m_RectStart must be set first, as two of them take a coordinate from it. AddOverlayDrawNodes
// joins them into the closed line.
void CMapEditorViewWindow::SetRectangleCorner(float x, float y)
{
    m_RectCorner[0] = x;
    m_RectCorner[1] = y;
    m_RectOutline[0][0] = x;
    m_RectOutline[0][1] = m_RectStart[1];
    m_RectOutline[1][0] = x;
    m_RectOutline[1][1] = y;
    m_RectOutline[2][0] = m_RectStart[0];
    m_RectOutline[2][1] = y;
}

// Takes delta off the tile's height, not below 0, and picks the terrain whose band holds the
// result. Say water ends at 5 and land spans 5 to 20: from height 12, a delta of 10 gives 2 and
// the tile becomes water, a delta of -10 gives 22 and it becomes mountain.
void CMapEditorViewWindow::ChangeTileHeight(int32_t column, int32_t row, float delta, int32_t /*mode*/)
{
    // The mode (0 or 2) asked for a sector refresh; the terrain graphics
    // follow the map data's change marks, so nothing more is needed here.
    CWorld* world = MapEditorEditWorld();
    if (world == nullptr) {
        return;
    }
    SmartPtr<CTerrainType> current;
    current.Attach(world->GetTileTerrainType(column, row));
    if (!current) {
        return;
    }
    const int32_t category = current->GetCategory();
    const bool wasMountain = category == TERRAIN_CATEGORY_MOUNTAIN;
    const float height = std::max(world->GetTileHeight(column, row) - delta, 0.0f);
    const SmartPtr<CTerrainType> water = MapEditorFirstTypeOf(TERRAIN_CATEGORY_WATER);
    const SmartPtr<CTerrainType> land = MapEditorFirstTypeOf(TERRAIN_CATEGORY_LAND);
    const SmartPtr<CTerrainType> mountain = MapEditorFirstTypeOf(TERRAIN_CATEGORY_MOUNTAIN);
    // The present type stays unless its category differs from that of the band, so a special type
    // of the right category is not replaced by the first one of its kind.
    CTerrainType* chosen = current.Get();
    if (water && water->GetMaxHeight() > height) {
        if (category != TERRAIN_CATEGORY_WATER) {
            chosen = water.Get();
        }
    } else if (land && land->GetMinHeight() <= height && height <= land->GetMaxHeight()) {
        // Forest shares the land band: a wooded tile that stays within it remains forest.
        if (category != TERRAIN_CATEGORY_LAND && category != TERRAIN_CATEGORY_FOREST) {
            chosen = land.Get();
        }
    } else if (mountain) {
        if (category != TERRAIN_CATEGORY_MOUNTAIN) {
            chosen = mountain.Get();
        }
    }
    world->PaintTileTerrain(column, row, chosen, 0, false, true, true);
    // The height is pulled into the chosen type's range. The upper limit is raised to at least the
    // minimum, because std::clamp is undefined when its limits are the wrong way round.
    world->SetTileHeight(column, row, std::clamp(height, chosen->GetMinHeight(),
                                                 std::max(chosen->GetMinHeight(), chosen->GetMaxHeight())));
    // A mountain that appears, changes or vanishes calls for a rebuild. This only sets the flag;
    // listing the tile is left to the caller, as RaiseBrushedTiles does.
    if (wasMountain || chosen->GetCategory() == TERRAIN_CATEGORY_MOUNTAIN) {
        m_TerrainChanged = 1;
    }
}

// Makes the ground agree with the water around it after a painting, over the given rectangle grown
// by one tile. The map is read afresh for each tile, so a repair made earlier in the scan counts
// for the neighbours that come later. All three types must exist, or nothing is repaired.
void CMapEditorViewWindow::RepairCoast(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    CWorld* world = MapEditorEditWorld();
    if (world == nullptr) {
        return;
    }
    const SmartPtr<CTerrainType> water = MapEditorFirstTypeOf(TERRAIN_CATEGORY_WATER);
    const SmartPtr<CTerrainType> beach = MapEditorFirstTypeOf(TERRAIN_CATEGORY_BEACH);
    const SmartPtr<CTerrainType> land = MapEditorFirstTypeOf(TERRAIN_CATEGORY_LAND);
    if (!water || !beach || !land) {
        return;
    }
    CMapData* map = world->MapData;
    for (int32_t x = left - 1; x <= right + 1; ++x) {
        for (int32_t y = top - 1; y <= bottom + 1; ++y) {
            // The signs are tested before the casts, since a negative coordinate would turn into a
            // huge unsigned one. Water tiles are left alone; it is the ground beside them that
            // adapts.
            if (x < 0 || y < 0 || map->IsValidTile(uint32_t(x), uint32_t(y)) == 0 ||
                map->GetTileTerrainCategory(x, y) == TERRAIN_CATEGORY_WATER) {
                continue;
            }
            SmartPtr<CTerrainType> type;
            type.Attach(map->GetTileTerrainType(uint32_t(x), uint32_t(y)));
            // The coastal mark is a super category, apart from the category itself; a tile without
            // a type counts as none.
            const int32_t second = type ? type->GetSuperCategory() : TERRAIN_CATEGORY_NONE;
            if (map->IsAdjacentToTerrainCategoryOne(uint32_t(x), uint32_t(y)) != 0) {
                CTerrainType* paint = nullptr;
                // A type that may not border water gives way to beach; a
                // coastal type that no longer lies between water and land
                // becomes water.
                if (map->TerrainAllowsCategory(uint32_t(x), uint32_t(y), TERRAIN_CATEGORY_WATER) == 0) {
                    paint = beach.Get();
                } else if (second == TERRAIN_CATEGORY_COASTAL && map->HasWaterAndLandNeighbours(x, y, 0) == 0) {
                    paint = water.Get();
                }
                if (paint != nullptr) {
                    map->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), paint, 1, nullptr);
                    // What stood on the old ground is cleared together with it; a tile that needed
                    // no new paint keeps its objects.
                    world->ClearTileObjects(x, y, true, false, true, false, true, true, true, true, true, true);
                }
            } else if (second == TERRAIN_CATEGORY_COASTAL) {
                map->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), land.Get(), 1, nullptr);
                world->DestroyWorldPropAtTile(x, y, false);
            }
        }
    }
}

// Fills in brushed cliffs that no longer divide anything: first those among cliffs and water, then
// those among cliffs and land. Five cliffs and three water tiles around one make it water; five
// cliffs, two water and one land leave it a cliff in both passes.
void CMapEditorViewWindow::CleanUpCliffs()
{
    CWorld* world = MapEditorEditWorld();
    if (world == nullptr) {
        return;
    }
    for (int32_t pass : {int32_t(TERRAIN_CATEGORY_WATER), int32_t(TERRAIN_CATEGORY_LAND)}) {
        const SmartPtr<CTerrainType> type = MapEditorFirstTypeOf(pass);
        if (!type) {
            // Ends the whole clean-up, not just this pass; tiles the water pass has already filled
            // stay filled.
            return;
        }
        for (const std::unique_ptr<CPlacedObjectRecord>& record : m_BrushedTiles) {
            const int32_t x = record->GetColumn();
            const int32_t y = record->GetRow();
            if (world->GetTerrainCategory(x, y) != TERRAIN_CATEGORY_CLIFF) {
                continue;
            }
            int32_t cliffs = 0;
            int32_t others = 0;
            for (const auto& offset : MAP_EDITOR_CLIFF_NEIGHBOURS) {
                const int32_t category = world->GetTerrainCategory(x + offset[0], y + offset[1]);
                cliffs += category == TERRAIN_CATEGORY_CLIFF ? 1 : 0;
                others += category == pass ? 1 : 0;
            }
            // A cliff with eight cliffs around it also meets this, so it falls to the water pass,
            // which comes first. Each fill is seen at once by the brushed tiles that follow.
            if (cliffs + others == 8) {
                world->PaintTileTerrain(x, y, type.Get(), 0, false, true, true);
                world->SetTileHeight(x, y, RandomFloatInRange(type->GetMinHeight(), type->GetMaxHeight()));
            }
        }
    }
}

// Grows forest on the brushed tiles that are land, all facing the given tile. Other ground is
// skipped, which also keeps existing forest tiles from being planted twice.
void CMapEditorViewWindow::PlaceForest(int32_t column, int32_t row)
{
    CWorld* world = MapEditorEditWorld();
    const SmartPtr<CTerrainType> forestTerrain = MapEditorFirstTypeOf(TERRAIN_CATEGORY_FOREST);
    if (world == nullptr || !forestTerrain) {
        return;
    }
    CMapData* map = world->MapData;
    // Starts from the given tile, so that one is always refreshed even if it is not brushed.
    // Skipped tiles widen the rectangle too.
    int32_t left = column;
    int32_t top = row;
    int32_t right = column;
    int32_t bottom = row;
    for (const std::unique_ptr<CPlacedObjectRecord>& record : m_BrushedTiles) {
        const int32_t x = record->GetColumn();
        const int32_t y = record->GetRow();
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
        if (world->GetTerrainCategory(x, y) != TERRAIN_CATEGORY_LAND) {
            continue;
        }
        RemovePlacedObjectOnCategoryChange(x, y, TERRAIN_CATEGORY_FOREST);
        world->PaintTileTerrain(x, y, forestTerrain.Get(), 0, false, true, true);
        const int32_t direction = GetDirectionToTile(x, y, column, row);
        SmartPtr<CForestType> forestType;
        forestType.Attach(map->GetTileForestType(uint32_t(x), uint32_t(y)));
        SmartPtr<CMapTileInfo> tile;
        tile.Attach(world->GetMapTile(x, y));
        if (tile) {
            tile->SetDirectionToSpawnPoint(direction);
            // Counted in steps along columns and rows: from (5, 4) to (7, 3) is 2 + 1 = 3.
            // Direction and distance must be on the tile before CreateForest, which takes the
            // facing from there.
            tile->SetDistanceFromSpawnPoint(float(std::abs(x - column) + std::abs(y - row)));
        }
        // The forest's facing comes from the tile's spawn direction; the
        // factory's own argument is the forest terrain id.
        world->CreateForest("Forest!", x, y, forestType.Get(), 1.2f, CForest::FOREST_TERRAIN_ID, 0, 0);
    }
    // Runs after all the forests exist and reaches one tile further out, so that older forests
    // along the rim are refreshed against their new neighbours.
    for (int32_t x = left - 1; x <= right + 1; ++x) {
        for (int32_t y = top - 1; y <= bottom + 1; ++y) {
            if (world->TileHasForest(x, y) != 0) {
                world->RefreshForestsAtTile(x, y, true, nullptr);
            }
        }
    }
}

// Adds a river to the tile under the mouse or takes it away. Mountain and water tiles are left
// alone, and so is a position off the map.
void CMapEditorViewWindow::ToggleRiverAt(int32_t x, int32_t y)
{
    CWorld* world = MapEditorEditWorld();
    SmartPtr<CTerrainType> river;
    river.Attach(FindTerrainType("River"));
    int32_t column = 0;
    int32_t row = 0;
    if (world == nullptr || !river || !PickTile(x, y, &column, &row) || !world->IsTileOnMap(column, row)) {
        return;
    }
    const int32_t category = world->GetTerrainCategory(column, row);
    if (category == TERRAIN_CATEGORY_MOUNTAIN || category == TERRAIN_CATEGORY_WATER) {
        return;
    }
    if (world->TileHasRiver(column, row) != 0) {
        // Only the river goes: the terrain painted when it was added stays.
        world->RemoveRiverAtTile(column, row, false);
        return;
    }
    // A tile beside the middle of a river cannot join it: left as it was
    // rather than painted as a river without one.
    if (world->AddRiverAtTile(column, row) == 0) {
        return;
    }
    // Done after the river has been accepted, so a refusal costs the tile neither its forest nor
    // its swamp. The category was read at the start, before anything changed.
    if (category == TERRAIN_CATEGORY_FOREST) {
        world->DestroyForestAtTile(column, row, -1, 0);
    }
    world->DestroySwampAtTile(column, row, -1, 0);
    // A cliff with a river keeps its own terrain and height.
    if (category != TERRAIN_CATEGORY_CLIFF) {
        world->PaintTileTerrain(column, row, river.Get(), 0, false, true, true);
        world->SetTileHeight(column, row, RandomFloatInRange(river->GetMinHeight(), river->GetMaxHeight()));
    }
}

// Flips the road flag of the tile under the mouse, 0 to 1 or back. The road mask is set to 0 both
// ways, so none from the earlier state remains.
void CMapEditorViewWindow::ToggleRoadAt(int32_t x, int32_t y)
{
    CWorld* world = MapEditorEditWorld();
    int32_t column = 0;
    int32_t row = 0;
    if (world == nullptr || !PickTile(x, y, &column, &row) || !world->IsTileOnMap(column, row)) {
        return;
    }
    world->SetTileRoad(column, row, world->TileHasRoad(column, row) != 0 ? 0 : 1);
    world->SetTileRoadMask(column, row, 0);
}

void CMapEditorViewWindow::SetEnvironmentOnBrushedTiles(int32_t environment)
{
    CWorld* world = MapEditorEditWorld();
    if (world == nullptr) {
        return;
    }
    for (const std::unique_ptr<CPlacedObjectRecord>& record : m_BrushedTiles) {
        const int32_t x = record->GetColumn();
        const int32_t y = record->GetRow();
        // A tile that already has the environment is skipped, so its objects are not refreshed for
        // nothing.
        if (!world->IsTileOnMap(x, y) || world->GetTileEnvironment(x, y) == environment) {
            continue;
        }
        world->SetTileEnvironmentCode(x, y, environment);
        // A refused code leaves the tile as it was: nothing to refresh.
        if (world->GetTileEnvironment(x, y) == environment) {
            world->RefreshTileObjectsForEnvironment(x, y);
        }
    }
}

// Carries out the mountain work gathered by earlier edits, in one go. With listed tiles just their
// area is rebuilt. An empty list with the flag set means everything: ClearMap with terrain empties
// the list and sets the flag to get there.
void CMapEditorViewWindow::ApplyPendingTerrainUpdates()
{
    if (m_TerrainChanged == 0) {
        return;
    }
    if (CWorld* world = MapEditorEditWorld()) {
        if (!m_PendingTiles.empty()) {
            int32_t left = m_PendingTiles.front().first;
            int32_t top = m_PendingTiles.front().second;
            int32_t right = left;
            int32_t bottom = top;
            for (const auto& [x, y] : m_PendingTiles) {
                // Such a tile was listed because it was a mountain or lies beside one; its
                // mountain object, if any, must go before the area is built again.
                if (world->GetTerrainCategory(x, y) != TERRAIN_CATEGORY_MOUNTAIN) {
                    world->DestroyMountainAtTile(x, y);
                }
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
            // The far edges are passed one beyond the last tile: tiles from (4, 4) to (6, 5) give
            // the call 4, 4, 7, 6.
            world->BuildMountains(left, top, right + 1, bottom + 1);
        } else {
            world->DestroyAllMountains();
            world->BuildMountains(-1, -1, -1, -1);
        }
    }
    // Cleared even when there was no map to work on, so the request is dropped and not carried
    // over to the next map.
    m_TerrainChanged = 0;
    m_PendingTiles.clear();
}

// Borrowed: the record lives until its tile is unbrushed or the set is cleared. The size test
// turns an index entry beyond the vector into null instead of a bad read.
CPlacedObjectRecord* CMapEditorViewWindow::FindBrushedTile(int32_t column, int32_t row) const
{
    const auto found = m_BrushedIndex.find(MapEditorBrushKey(column, row));
    if (found == m_BrushedIndex.end() || found->second >= m_BrushedTiles.size()) {
        return nullptr;
    }
    return m_BrushedTiles[found->second].get();
}

bool CMapEditorViewWindow::IsTileBrushed(int32_t column, int32_t row) const
{
    return FindBrushedTile(column, row) != nullptr;
}

// Takes one tile out of the set; a tile that is not brushed is ignored. With removeHighlight false
// its highlight stays.
void CMapEditorViewWindow::UnbrushTile(int32_t column, int32_t row, bool removeHighlight)
{
    if (m_BrushedTiles.empty()) {
        return;
    }
    const auto found = m_BrushedIndex.find(MapEditorBrushKey(column, row));
    if (found == m_BrushedIndex.end() || found->second >= m_BrushedTiles.size()) {
        return;
    }
    // Copied out because the entry is erased below, before the position is used for the vector.
    const size_t index = found->second;
    if (removeHighlight && m_TileSelection) {
        m_TileSelection->RemoveTile(column, row);
    }
    // The record is released while the set still owns it; erasing it from the vector then deletes
    // it.
    m_BrushedTiles[index]->Release();
    m_BrushedIndex.erase(found);
    // The set keeps the brush's order: the tiles after the gap move up one.
    m_BrushedTiles.erase(m_BrushedTiles.begin() + ptrdiff_t(index));
    // Positions from the gap on have dropped by one. Removing position 1 of four records rewrites
    // the entries of the two that moved to 1 and 2.
    ReindexBrushedTilesFrom(index);
}

// Clears a tile's objects and its placed record ahead of a terrain change. It must be called
// before the painting, since a tile that already has the new category is left untouched.
void CMapEditorViewWindow::RemovePlacedObjectOnCategoryChange(int32_t column, int32_t row, int32_t category)
{
    CWorld* world = MapEditorEditWorld();
    if (world == nullptr || world->GetTerrainCategory(column, row) == category) {
        return;
    }
    world->ClearTileObjects(column, row, true, true, true, false, true, true, true, true, true, true);
    for (auto it = m_PlacedObjects.begin(); it != m_PlacedObjects.end(); ++it) {
        if ((*it)->GetColumn() == column && (*it)->GetRow() == row) {
            (*it)->Release();
            // The erase invalidates the iterator, so the loop has to stop here; at most one record
            // goes per call.
            m_PlacedObjects.erase(it);
            break;
        }
    }
    m_PlacedObjectsChanged = 1;
}

// Destroys the placed objects in the world kind by kind, and then drops the editor's records of
// them. A new kind of placeable object has to be added to this list, or it would outlive its
// record.
void CMapEditorViewWindow::ClearPlacedObjects()
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    world->DestroyAllGoodieHuts();
    world->DestroyAllShards();
    world->DestroyAllDungeons();
    world->DestroyAllImprovements();
    world->DestroyAllResourceHoards();
    world->DestroyAllWorldProps();
    ReleasePlacedObjects();
}

// Lets go of the records alone; objects in the world stay. Each is released before the clear
// deletes it.
void CMapEditorViewWindow::ReleasePlacedObjects()
{
    for (std::unique_ptr<CPlacedObjectRecord>& record : m_PlacedObjects) {
        record->Release();
    }
    m_PlacedObjects.clear();
}

// Empties the brush set together with its index, whose entries are positions in the vector and
// would be wrong without it. The highlights and the contents of the working stamp go too; the
// stamp itself is kept.
void CMapEditorViewWindow::ClearBrushedTiles()
{
    for (std::unique_ptr<CPlacedObjectRecord>& record : m_BrushedTiles) {
        record->Release();
    }
    m_BrushedTiles.clear();
    m_BrushedIndex.clear();
    if (m_TileSelection) {
        m_TileSelection->RemoveAllTiles();
    }
    if (m_WorkingStamp) {
        m_WorkingStamp->Clear();
    }
}

// Empties the map of forests, swamps, placed objects, rivers, brush and player starts; with
// terrain, all of it also becomes water at height 0. Without terrain the ground keeps its types
// and heights.
void CMapEditorViewWindow::ClearMap(bool withTerrain)
{
    CWorld* world = MapEditorEditWorld();
    if (GetSectorMapper() == nullptr || world == nullptr) {
        return;
    }
    m_PendingTiles.clear();
    SmartPtr<CTerrainType> water;
    if (withTerrain) {
        water = MapEditorFirstTypeOf(TERRAIN_CATEGORY_WATER);
        // Tested before any tile is changed, so a missing water type leaves the map's contents
        // whole.
        if (!water) {
            return;
        }
        // Together with the list emptied above, this makes the next ApplyPendingTerrainUpdates
        // remove and rebuild all mountains.
        m_TerrainChanged = 1;
    }
    const int32_t width = world->GetMapWidth();
    const int32_t height = world->GetMapHeight();
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            world->DestroyForestAtTile(x, y, -1, 0);
            world->DestroySwampAtTile(x, y, -1, 0);
            if (withTerrain) {
                world->PaintTileTerrain(x, y, water.Get(), 0, false, true, true);
                world->SetTileHeight(x, y, 0.0f);
            }
        }
    }
    ClearPlacedObjects();
    world->DestroyAllRiverObjects();
    ClearBrushedTiles();
    // A position of (-1, -1) lies off the map, so no start keeps a place on the cleared ground.
    for (SMapEditorTilePoint& start : m_PlayerStarts) {
        start.x = -1.0f;
        start.y = -1.0f;
    }
    m_PlacedObjectsChanged = 1;
}

// The plain mean, without the brush weights: heights 2, 4 and 9 give 5. An empty brush gives 0
// instead of a division by zero.
float CMapEditorViewWindow::GetSelectionAverageHeight() const
{
    const CWorld* world = GetWorld();
    if (m_BrushedTiles.empty() || world == nullptr) {
        return 0.0f;
    }
    float total = 0.0f;
    for (const std::unique_ptr<CPlacedObjectRecord>& record : m_BrushedTiles) {
        total += world->GetTileHeight(record->GetColumn(), record->GetRow());
    }
    return total / float(m_BrushedTiles.size());
}

// The straight distance in tile widths: (1, 1) to (4, 5) is 5 on square tiles. BrushTile uses it
// for the falloff.
float CMapEditorViewWindow::GetTileDistance(int32_t column1, int32_t row1, int32_t column2, int32_t row2) const
{
    const CSectorMapper* mapper = GetSectorMapper();
    // Without a mapper, or with a width of 0 that would be divided by below, the tile numbers
    // themselves are measured.
    if (mapper == nullptr || mapper->GetTileWidth() == 0) {
        const float dx = float(column2 - column1);
        const float dy = float(row2 - row1);
        return std::sqrt(dx * dx + dy * dy);
    }
    const float dx = float(mapper->TileXToWorld(column2, true) - mapper->TileXToWorld(column1, true));
    const float dy = float(mapper->TileYToWorld(row2, true) - mapper->TileYToWorld(row1, true));
    return std::fabs(std::sqrt(dx * dx + dy * dy) / float(mapper->GetTileWidth()));
}

// The caller gets a reference to release. Null without the terrain grid, outside it, or for a
// sector that has no node.
CSceneNode* CMapEditorViewWindow::GetSectorNode(int32_t sectorColumn, int32_t sectorRow) const
{
    if (m_Grids[GRID_TERRAIN] == nullptr || sectorColumn < 0 || sectorRow < 0 || sectorColumn >= m_SectorColumns ||
        sectorRow >= m_SectorRows) {
        return nullptr;
    }
    CSceneNode* node = GetGridEntry(m_Grids[GRID_TERRAIN], sectorColumn, sectorRow);
    if (node != nullptr) {
        node->AddRef();
    }
    return node;
}

// Adds a reference for the caller, who has to release it; null when there is no stamp.
CMapStamp* CMapEditorViewWindow::GetWorkingStamp() const
{
    CMapStamp* stamp = m_WorkingStamp.Get();
    if (stamp != nullptr) {
        stamp->AddRef();
    }
    return stamp;
}

// Drops the view's own reference; a stamp handed out earlier by GetWorkingStamp lives on while its
// holder keeps it.
void CMapEditorViewWindow::ReleaseWorkingStamp()
{
    m_WorkingStamp.Reset();
}

// Borrowed, in brush order; null past the end. Unbrushing an earlier tile shifts the positions, so
// an index should not be kept across edits.
CPlacedObjectRecord* CMapEditorViewWindow::GetBrushedTile(size_t index) const
{
    return index < m_BrushedTiles.size() ? m_BrushedTiles[index].get() : nullptr;
}

// For when the whole vector has changed. The clear is needed because reindexing writes entries but
// never removes those of tiles that are gone.
void CMapEditorViewWindow::RebuildBrushedIndex()
{
    m_BrushedIndex.clear();
    ReindexBrushedTilesFrom(0);
}

// Rewrites the entries from the given position to the end. Those before it must already be right,
// and the entry of a removed tile must have been erased by the caller.
void CMapEditorViewWindow::ReindexBrushedTilesFrom(size_t index)
{
    for (size_t i = index; i < m_BrushedTiles.size(); ++i) {
        const CPlacedObjectRecord& record = *m_BrushedTiles[i];
        m_BrushedIndex[MapEditorBrushKey(record.GetColumn(), record.GetRow())] = i;
    }
}
