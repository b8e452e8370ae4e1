// The world map's thin tile reads and writes, the tiles marked for refresh
// after land was reshaped, and the one-step raising and lowering of land
// the land-shaping modifiers use.
#include "game/World/World.h"

#include "engine/AStarPathFinderHandle.h"
#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/ForestType.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"

#include <algorithm>

namespace
{
// The sign is tested before the casts: a coordinate of -1 would turn into 4294967295 as uint32_t.
// A null map counts as having no tiles, so callers that pass this test may use the map directly.
bool IsOnShapedMap(const CMapData* map, int32_t x, int32_t y)
{
    return map != nullptr && x >= 0 && y >= 0 && map->IsValidTile(uint32_t(x), uint32_t(y)) != 0;
}

// Gives null both for a null record and for a record of another kind. No reference is added, so
// the result must not be released.
CTerrainType* AsTerrain(CWorldRecord* record)
{
    return dynamic_cast<CTerrainType*>(record);
}

// The list index of the held type, else of the type of that name; -1.
int32_t TerrainIndexOf(CWorldRecord* held, const char* name)
{
    // The held type is only borrowed, whereas the one found by name below comes with a reference
    // that is released once its index is read.
    if (const CTerrainType* type = AsTerrain(held)) {
        return type->GetTerrainIndex();
    }
    CTerrainType* found = FindTerrainType(name);
    if (found == nullptr) {
        return -1;
    }
    const int32_t index = found->GetTerrainIndex();
    found->Release();
    return index;
}

bool IsOneOf(int32_t category, std::initializer_list<int32_t> categories)
{
    return std::find(categories.begin(), categories.end(), category) != categories.end();
}

// Land, Water, Forest, Beach and Cliff: what the greater steps reshape.
bool IsReshapeable(int32_t category)
{
    // Mountains are absent, so the greater steps don't repaint them, though ReshapeTile still
    // collects their units and marks the tiles.
    return IsOneOf(category, {TERRAIN_CATEGORY_LAND, TERRAIN_CATEGORY_WATER, TERRAIN_CATEGORY_FOREST,
                              TERRAIN_CATEGORY_BEACH, TERRAIN_CATEGORY_CLIFF});
}
// The objects standing on the tile redraw where the ground now lies.
void RequestGraphicsAtTile(CSectorMapper& mapper, int32_t x, int32_t y)
{
    std::vector<CBasicGameObject*> objects;
    // Both corners are the same tile, so the rectangle covers just that one. Each object collected
    // carries a reference, which the loop gives back.
    mapper.CollectObjectsInRect(x, y, x, y, 0, objects);
    for (CBasicGameObject* object : objects) {
        object->RequestPositionUpdate(true);
        object->Release();
    }
}

// The common steps of the four land-shaping operations: a tile with a
// shard stays; otherwise it takes after (when given), its units are
// collected and its 3 x 3 square is marked for refresh.
int32_t ReshapeTile(CWorld& world, int32_t x, int32_t y, CWorldRecord* after, const char* logFormat,
                    std::vector<CUnit*>& units)
{
    // A shard ends the operation before anything changes: no paint, no units collected, no tiles
    // marked, and 0 returned.
    if (CResourceHoard* shard = world.FindShardAtTile(x, y)) {
        shard->Release();
        return 0;
    }
    // A null after skips only the painting. The units are still collected and the result is still
    // 1, so 1 does not prove that the terrain changed.
    if (CTerrainType* type = AsTerrain(after)) {
        if (world.PaintTileTerrain(x, y, type, 0, true, false, false) != 0 && logFormat != nullptr) {
            DebugMessage(logFormat, (unsigned long)x, (unsigned long)y);
        }
    }
    world.CollectUnitsAtTile(x, y, units, false);
    // Radius 1 around (10, 5) covers columns 9 to 11 and rows 4 to 6. The neighbours are included
    // because their cliffs and shores may no longer fit the new ground. The repairs wait for
    // ProcessRefreshTiles.
    world.MarkTilesForRefresh(x, y, 1);
    return 1;
}
} // namespace

int32_t CWorld::TileHasRoad(int32_t x, int32_t y) const
{
    return IsOnShapedMap(MapData, x, y) ? MapData->TileHasRoad(uint32_t(x), uint32_t(y)) : 0;
}

int32_t CWorld::TileHasRiver(int32_t x, int32_t y) const
{
    return IsOnShapedMap(MapData, x, y) ? MapData->TileHasRiver(uint32_t(x), uint32_t(y)) : 0;
}

int32_t CWorld::GetTileRiverEdge(int32_t x, int32_t y, int32_t side) const
{
    // A nonzero TileHasRiver also proves that the map exists and the tile lies on it, which is why
    // MapData is used below without another check.
    if (side < 0 || side > 3 || TileHasRiver(x, y) == 0) {
        return -1;
    }
    return MapData->GetTileRiverSide(uint32_t(x), uint32_t(y), side);
}

CForestType* CWorld::GetTileForestType(int32_t x, int32_t y) const
{
    return IsOnShapedMap(MapData, x, y) ? MapData->GetTileForestType(uint32_t(x), uint32_t(y)) : nullptr;
}

// Off the map the height is 0.0, which a caller cannot tell from a real tile at that height.
float CWorld::GetTileHeight(int32_t x, int32_t y) const
{
    return IsOnShapedMap(MapData, x, y) ? MapData->GetTileHeight(uint32_t(x), uint32_t(y)) : 0.0f;
}

int32_t CWorld::SetTileHeight(int32_t x, int32_t y, float height)
{
    // Nothing is written off the map and 0 is returned. A successful write does not mark the tile
    // for refresh.
    if (!IsOnShapedMap(MapData, x, y)) {
        return 0;
    }
    MapData->SetTileHeight(uint32_t(x), uint32_t(y), height);
    return 1;
}

CMapData* CWorld::GetMapData() const
{
    // The reference added here belongs to the caller, who must release it. A null map is returned
    // as it is.
    if (MapData != nullptr) {
        MapData->AddRef();
    }
    return MapData;
}

CMapData* CWorld::GetTacticalMapData() const
{
    if (TacticalMapData != nullptr) {
        TacticalMapData->AddRef();
    }
    return TacticalMapData;
}

CMapTileInfo* CWorld::GetMapTile(int32_t x, int32_t y) const
{
    return IsOnShapedMap(MapData, x, y) ? MapData->GetTile(uint32_t(x), uint32_t(y)) : nullptr;
}

CMapTileInfo* CWorld::GetTacticalMapTile(int32_t x, int32_t y) const
{
    return IsOnShapedMap(TacticalMapData, x, y) ? TacticalMapData->GetTile(uint32_t(x), uint32_t(y)) : nullptr;
}

int32_t CWorld::GetForestTerrainIndex() const
{
    return TerrainIndexOf(ForestTerrain, "Forest");
}

int32_t CWorld::GetRiverTerrainIndex() const
{
    return TerrainIndexOf(RiverTerrain, "River");
}

void CWorld::ReleaseCachedTerrainTypes()
{
    // Every one of the eight: leaving "Beach" and "River" held would keep
    // them alive past the definitions they belong to.
    for (CWorldRecord** field : {&LandTerrain, &SubmergedTerrain, &MountainRangeTerrain, &ForestTerrain,
                                 &HillsTerrain, &BeachTerrain, &RiverTerrain, &SwampTerrainType}) {
        // Clearing the field makes a second call harmless and lets TerrainIndexOf go back to
        // searching by name instead of reading a released type.
        if (*field != nullptr) {
            (*field)->Release();
            *field = nullptr;
        }
    }
}

void CWorld::UpdateMapData(float seconds)
{
    if (MapData == nullptr) {
        return;
    }
    MapData->Update(seconds);
    // The flag is cleared only after the rebuild, so one change leads to one rebuild rather than
    // one on every update.
    if (MapData->AreRiversChanged() != 0) {
        RebuildRiverObjects();
        MapData->ClearRiversChanged();
    }
}

void CWorld::MarkTileForRefresh(int32_t x, int32_t y)
{
    if (!IsOnShapedMap(MapData, x, y)) {
        return;
    }
    const std::pair<int32_t, int32_t> tile(x, y);
    // Listing a tile once does more than save work: ProcessRefreshTiles adds tiles while it walks
    // this list, and refusing those already listed is what lets that walk end.
    if (std::find(TilesToRefresh.begin(), TilesToRefresh.end(), tile) == TilesToRefresh.end()) {
        TilesToRefresh.push_back(tile);
    }
}

void CWorld::MarkTilesForRefresh(int32_t x, int32_t y, int32_t radius)
{
    // Squares that reach over the map's edge need no clipping, as MarkTileForRefresh drops such
    // tiles. Around (0, 0) with radius 1, at most 4 of the 9 tiles remain.
    for (int32_t row = y - radius; row <= y + radius; ++row) {
        for (int32_t column = x - radius; column <= x + radius; ++column) {
            MarkTileForRefresh(column, row);
        }
    }
}

// Works off the marked tiles in two stages: first it mends terrain and props tile by tile, then it
// recomputes the map-wide data that depends on the finished terrain. The caster decides whether
// the world map or the tactical map is meant.
void CWorld::ProcessRefreshTiles(CBasicGameObject* caster)
{
    if (TilesToRefresh.empty()) {
        return;
    }
    CSectorMapper* tacticalMapper = GetTacticalSectorMapper();
    // The tactical map is chosen only if the caster stands on the tactical mapper. Without a
    // caster, or with no tactical mapper, the world map is used.
    const bool tactical = caster != nullptr && tacticalMapper != nullptr && caster->GetSectorMapper() == tacticalMapper;
    CMapData* map = tactical ? TacticalMapData : MapData;
    CSectorMapper* mapper = tactical ? tacticalMapper : static_cast<CSectorMapper*>(GetWorldSectorMapper());
    CTerrainType* submerged = AsTerrain(SubmergedTerrain);
    CTerrainType* beach = AsTerrain(BeachTerrain);
    // By index: a cliff that gives way marks its neighbours, which this
    // same pass then works off; an iterator would be left dangling.
    for (size_t i = 0; i < TilesToRefresh.size(); ++i) {
        const int32_t x = TilesToRefresh[i].first;
        const int32_t y = TilesToRefresh[i].second;
        if (!tactical && mapper != nullptr) {
            RequestGraphicsAtTile(*mapper, x, y);
        }
        // The tile is tested again because marking checked it against the world map, while map may
        // be the tactical one. Without a submerged terrain type, neither cliffs nor shores are
        // repaired.
        if (map != nullptr && submerged != nullptr && IsOnShapedMap(map, x, y)) {
            if (map->GetTileTerrainCategory(x, y) == TERRAIN_CATEGORY_CLIFF) {
                map->RepairCliffTile(uint32_t(x), uint32_t(y), submerged, AsTerrain(LandTerrain));
                // Only a cliff that became something else spreads the refresh. One that remains a
                // cliff adds no tiles.
                if (map->GetTileTerrainCategory(x, y) != TERRAIN_CATEGORY_CLIFF) {
                    MarkTilesForRefresh(x, y, 1);
                }
            }
            if (beach != nullptr) {
                map->RepairShoreTile(uint32_t(x), uint32_t(y), beach);
            }
        }
        // Comes after the repairs, so the prop is placed for the terrain the tile ends up with.
        PlaceEnvironmentProp(x, y, tactical ? 1 : 0);
    }
    if (map != nullptr) {
        // A caster that is null or not a mobile object leaves mover null, and movement type 0 is
        // used for the choke points.
        const CMobileGameObject* mover = dynamic_cast<const CMobileGameObject*>(caster);
        std::vector<CGridPoint> points;
        points.reserve(TilesToRefresh.size());
        for (const std::pair<int32_t, int32_t>& tile : TilesToRefresh) {
            points.emplace_back(tile.first, tile.second);
        }
        map->ComputeChokePointStatusOf(points, mover != nullptr ? mover->GetMovementType() : 0);
        // Old ids and flags are reset before each new calculation. All of this waits until the
        // loop is done, since a later cliff repair could still change the terrain being measured.
        map->ResetContinentIDs();
        map->GenerateContinentIDs();
        map->ResetWaterBodyIDs();
        map->GenerateWaterBodyIDs();
        map->ResetTileGroupFlags();
        map->CalculateTileGroupFlags();
        CAStarPathFinderHandle finder(mapper);
        map->CalculateChokePointsBetweenTileGroups(finder.Get());
    }
    // Emptied only now, as the points above were built from the full list, including tiles added
    // during the pass. A further call returns at once until something is marked again.
    TilesToRefresh.clear();
}

int32_t CWorld::GreaterRaiseLandAt(int32_t x, int32_t y, std::vector<CUnit*>& units)
{
    // Without a map the category is -1, and MapData is not touched.
    const int32_t category = MapData != nullptr ? MapData->GetTileTerrainCategory(x, y) : -1;
    return ReshapeTile(*this, x, y, IsReshapeable(category) ? MountainRangeTerrain : nullptr, "Raised land at %lu, %lu",
                       units);
}

int32_t CWorld::RaiseLandAt(int32_t x, int32_t y, std::vector<CUnit*>& units)
{
    const int32_t category = MapData != nullptr ? MapData->GetTileTerrainCategory(x, y) : -1;
    CWorldRecord* after = nullptr;
    // Plain land and forest rise to hills, and hills, which are found by comparing the tile's
    // type, rise to a mountain range. Raising one plain tile twice thus gives hills, then
    // mountains.
    if (IsOneOf(category, {TERRAIN_CATEGORY_LAND, TERRAIN_CATEGORY_FOREST})) {
        if (LandTerrain != nullptr && HillsTerrain != nullptr) {
            CTerrainType* current = MapData->GetTileTerrainType(uint32_t(x), uint32_t(y));
            after = current == HillsTerrain ? MountainRangeTerrain : HillsTerrain;
            // The type was needed only for its address, so its reference is returned right after
            // the comparison.
            if (current != nullptr) {
                current->Release();
            }
        }
    } else if (IsOneOf(category, {TERRAIN_CATEGORY_WATER, TERRAIN_CATEGORY_BEACH, TERRAIN_CATEGORY_CLIFF})) {
        // Water, beach and cliff all become plain land in one step, so water needs two raises to
        // reach hills.
        after = LandTerrain;
    }
    return ReshapeTile(*this, x, y, after, "Raised land at %lu, %lu", units);
}

int32_t CWorld::GreaterLowerLandAt(int32_t x, int32_t y, std::vector<CUnit*>& units)
{
    const int32_t category = MapData != nullptr ? MapData->GetTileTerrainCategory(x, y) : -1;
    // Goes straight to submerged terrain whatever the starting height, where LowerLandAt takes a
    // mountain down only to hills.
    return ReshapeTile(*this, x, y, IsReshapeable(category) ? SubmergedTerrain : nullptr,
                       "Lowered land into ocean at %lu, %lu", units);
}

int32_t CWorld::LowerLandAt(int32_t x, int32_t y, std::vector<CUnit*>& units)
{
    const int32_t category = MapData != nullptr ? MapData->GetTileTerrainCategory(x, y) : -1;
    CWorldRecord* after = nullptr;
    if (category == TERRAIN_CATEGORY_MOUNTAIN) {
        after = HillsTerrain;
    } else if (category == TERRAIN_CATEGORY_LAND) {
        // Hills that carry the land category are flattened to plain land here. Land is not turned
        // into water by this step; that is left to GreaterLowerLandAt.
        after = LandTerrain;
    }
    // The null format means a lowering by one step writes no log line. Categories other than
    // mountain and land arrive with a null after and keep their terrain.
    return ReshapeTile(*this, x, y, after, nullptr, units);
}
