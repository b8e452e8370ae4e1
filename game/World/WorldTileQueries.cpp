/*
 * Answers questions about single tiles and positions on the world and tactical maps, and changes
 * tile marks, block values, environment and terrain. Most methods take signed coordinates, check
 * them with one shared test and hand them to the map data as unsigned numbers; a tile that fails
 * gets a fixed fallback value or is left alone. Exploration and ownership questions go through the
 * sector mapper instead, and map graphics and tile reports are passed on to the scene sink and the
 * game presentation. The fallback differs from method to method, so callers have to know which
 * value means that there was no tile.
 */
#include "game/World/World.h"

#include "engine/ISceneSink.h"
#include "engine/ObjectVisitFunctors.h"
#include "engine/SectorMapper.h"
#include "engine/TerritoryGrid.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/MapObjectPlacementDef.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Game/ReportItem.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Shell/IGamePresentation.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace
{
constexpr const char* TILE_REPORT_PICTURE = "Gfx\\Icons\\Event_Important.png";
// Starting value for a search for the smallest distance. It comes back unchanged when there is no
// map or the allowed side is 0.
constexpr float NO_SPAWN_DISTANCE = 99999.99f;
constexpr int32_t TERRAIN_CATEGORY_ONE = 1;
constexpr int32_t TILE_EDGE_CLASS_NONE = 8;
constexpr int32_t UNDERLYING_TERRAIN_NO_TILE = 0;

// The null test comes first so that callers may use the map once this returns true. The sign tests
// come before the casts because -1 would turn into 4294967295 as an unsigned coordinate.
bool IsGridTile(const CMapData* map, int32_t x, int32_t y)
{
    return map != nullptr && x >= 0 && y >= 0 && map->IsValidTile(uint32_t(x), uint32_t(y)) != 0;
}

// The tile is of the category and, with skipMarked, not marked.
bool PassesBlockTest(const CMapData& map, int32_t x, int32_t y, int32_t category, bool skipMarked)
{
    if (!IsGridTile(&map, x, y) || map.GetTileTerrainCategory(x, y) != category) {
        return false;
    }
    return !skipMarked || map.IsTileMarked(uint32_t(x), uint32_t(y)) == 0;
}

void LowerToSpawnDistance(const CMapData& map, int32_t x, int32_t y, float& smallest)
{
    if (IsGridTile(&map, x, y)) {
        smallest = std::min(smallest, map.GetTileDistanceFromSpawnPoint(uint32_t(x), uint32_t(y)));
    }
}
}

// Off the map this gives -1, which RefreshShardEnvironment takes as a call to look the environment
// up itself.
int32_t CWorld::GetTileEnvironment(int32_t x, int32_t y) const
{
    return IsGridTile(MapData, x, y) ? MapData->GetTileEnvironment(uint32_t(x), uint32_t(y)) : -1;
}

// The same lookup with 0 as its fallback, for callers that cannot handle -1; they cannot tell an
// off-map tile from one whose environment is 0.
int32_t CWorld::GetTileEnvironmentOrBarren(int32_t x, int32_t y) const
{
    return IsGridTile(MapData, x, y) ? MapData->GetTileEnvironment(uint32_t(x), uint32_t(y)) : 0;
}

int32_t CWorld::GetTileTerrainTypeIndex(int32_t x, int32_t y) const
{
    return IsGridTile(MapData, x, y) ? MapData->GetTileTerrainTypeIndex(uint32_t(x), uint32_t(y)) : -1;
}

const char* CWorld::GetTileTerrainTypeName(int32_t x, int32_t y) const
{
    return IsGridTile(MapData, x, y) ? MapData->GetTileTerrainTypeName(uint32_t(x), uint32_t(y)) : nullptr;
}

int32_t CWorld::GetTileContinentID(int32_t x, int32_t y) const
{
    return IsGridTile(MapData, x, y) ? MapData->GetTileContinentID(uint32_t(x), uint32_t(y)) : -1;
}

int32_t CWorld::GetTileGeographicalID(int32_t x, int32_t y) const
{
    return IsGridTile(MapData, x, y) ? MapData->GetTileGeographicalID(uint32_t(x), uint32_t(y)) : -1;
}

void CWorld::MarkTile(int32_t x, int32_t y)
{
    if (IsGridTile(MapData, x, y)) {
        MapData->SetTileMark(uint32_t(x), uint32_t(y));
    }
}

bool CWorld::IsTileMarked(int32_t x, int32_t y) const
{
    return IsGridTile(MapData, x, y) && MapData->IsTileMarked(uint32_t(x), uint32_t(y)) != 0;
}

// The rectangle holds left, top, right and bottom, with right and bottom included; null clears the
// marks of the whole map. The map data wants ends that lie one past the last tile, so {-3, 2, 4,
// 5} becomes 0, 2, 5, 6.
void CWorld::ClearTileMarks(const int32_t* rectangle)
{
    if (MapData == nullptr) {
        return;
    }
    if (rectangle == nullptr) {
        MapData->ClearTileMarks();
        return;
    }
    const int32_t x1 = std::max(0, rectangle[0]);
    const int32_t y1 = std::max(0, rectangle[1]);
    // Besides refusing an empty rectangle, this ensures that right and bottom are not negative
    // before they are cast, since x1 and y1 are at least 0 by now.
    if (rectangle[2] < x1 || rectangle[3] < y1) {
        return;
    }
    MapData->ClearTileMarks(uint32_t(x1), uint32_t(y1), uint32_t(rectangle[2]) + 1, uint32_t(rectangle[3]) + 1);
}

int32_t CWorld::GetTileDirectionToSpawnPoint(int32_t x, int32_t y) const
{
    return IsGridTile(MapData, x, y) ? MapData->GetTileDirectionToSpawnPoint(uint32_t(x), uint32_t(y)) : 0;
}

float CWorld::GetTileDistanceFromSpawnPoint(int32_t x, int32_t y) const
{
    // The fallback is a small distance, so an off-map tile reads as lying close to a spawn point,
    // not far from one.
    return IsGridTile(MapData, x, y) ? MapData->GetTileDistanceFromSpawnPoint(uint32_t(x), uint32_t(y)) : 0.1f;
}

bool CWorld::IsAdjacentToTerrainCategoryOne(int32_t x, int32_t y) const
{
    return IsGridTile(MapData, x, y) && MapData->IsAdjacentToTerrainCategoryOne(uint32_t(x), uint32_t(y)) != 0;
}

bool CWorld::IsAdjacentToTerrainCategory(int32_t x, int32_t y, int32_t category) const
{
    return IsGridTile(MapData, x, y) &&
           MapData->IsAdjacentToTerrainCategory(uint32_t(x), uint32_t(y), category) != 0;
}

bool CWorld::IsAdjacentToTerrainType(int32_t x, int32_t y, int32_t typeIndex) const
{
    return IsGridTile(MapData, x, y) && MapData->IsNeighbourOfTerrainIndex(uint32_t(x), uint32_t(y), typeIndex) != 0;
}

bool CWorld::FindAdjacentTileOfCategory(int32_t x, int32_t y, int32_t category, int32_t& outX, int32_t& outY,
                                        bool allEight) const
{
    // When this fails, outX and outY keep whatever the caller had in them, so they may be read
    // only after a true result.
    if (!IsGridTile(MapData, x, y)) {
        return false;
    }
    return MapData->FindNeighbourOfCategory(uint32_t(x), uint32_t(y), category, &outX, &outY,
                                            allEight ? 1 : 0) != 0;
}

// The result is an index into the neighbour table: 0 for y - 1, 1 for x - 1, 2 for y + 1, 3 for x
// + 1, and -1 for no match. The loop runs to the end, so the last match wins: matches at 0 and 3
// give 3.
int32_t CWorld::GetAdjacentCategoryOneDirection(int32_t x, int32_t y) const
{
    if (MapData == nullptr) {
        return -1;
    }
    const int32_t neighbours[4][2] = {{x, y - 1}, {x - 1, y}, {x, y + 1}, {x + 1, y}};
    int32_t direction = -1;
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t nx = neighbours[i][0];
        const int32_t ny = neighbours[i][1];
        // Each neighbour is checked by itself because a tile on the map's edge has neighbours
        // outside it.
        if (IsGridTile(MapData, nx, ny) && MapData->GetTileTerrainCategory(nx, ny) == TERRAIN_CATEGORY_ONE) {
            direction = i;
        }
    }
    return direction;
}

// Grows a square from (x, y) towards higher x and y, one ring at a time, until a tile fails or
// maxSide is reached. Both sides are set together and stay equal. A start tile that fails leaves
// them at 0.
void CWorld::MeasureTerrainBlock(int32_t x, int32_t y, int32_t maxSide, int32_t category, int32_t& sideA,
                                 int32_t& sideB, float& smallestValue, bool skipMarked) const
{
    sideA = 0;
    sideB = 0;
    smallestValue = NO_SPAWN_DISTANCE;
    if (MapData == nullptr) {
        return;
    }
    const CMapData& map = *MapData;
    for (int32_t ring = 0; ring < maxSide; ++ring) {
        // The new column and the new row of the ring, then its corner; the
        // first tile that fails ends the growth at the last full ring.
        for (int32_t j = 0; j < ring; ++j) {
            for (const auto& tile : {std::pair<int32_t, int32_t>{x + ring, y + j}, {x + j, y + ring}}) {
                if (!PassesBlockTest(map, tile.first, tile.second, category, skipMarked)) {
                    return;
                }
                LowerToSpawnDistance(map, tile.first, tile.second, smallestValue);
            }
        }
        LowerToSpawnDistance(map, x + ring, y + ring, smallestValue);
        if (!PassesBlockTest(map, x + ring, y + ring, category, skipMarked)) {
            return;
        }
        // Written only once the whole ring has passed, so returning in the middle of a ring leaves
        // the size of the last complete square.
        sideA = ring + 1;
        sideB = ring + 1;
    }
}

// The mapper serves only to choose the map. An off-map tile is reported as not blocked, so a
// caller that must stay on the map needs a bounds check of its own.
bool CWorld::IsTileBlockedOnMap(int32_t x, int32_t y, const CSectorMapper* mapper, int32_t ignoreBlocked) const
{
    // Without the null test, a null mapper would equal a missing tactical mapper and select the
    // tactical map; as it stands, null means the world map.
    const bool tactical = mapper != nullptr && mapper == GetTacticalSectorMapper();
    const CMapData* map = tactical ? TacticalMapData : MapData;
    if (!IsGridTile(map, x, y)) {
        return false;
    }
    // The caller's ignoreBlocked applies to the world map alone; the tactical map is asked with 0.
    return map->IsTileBlocked(uint32_t(x), uint32_t(y), tactical ? 0 : ignoreBlocked) != 0;
}

bool CWorld::IsTacticalTileBlocked(int32_t x, int32_t y) const
{
    return IsGridTile(TacticalMapData, x, y) && TacticalMapData->IsTileBlocked(uint32_t(x), uint32_t(y), 0) != 0;
}

int32_t CWorld::GetTacticalTileTerrainCategory(int32_t x, int32_t y) const
{
    return IsGridTile(TacticalMapData, x, y) ? TacticalMapData->GetTileTerrainCategory(x, y) : -1;
}

// The larger of the two axis differences, so a diagonal step counts as one: from (2, 3) to (7, 5)
// the differences are 5 and 2 and the distance is 5.
uint32_t CWorld::GetTileDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // In 64 bits: a tile a peer's record names may be any 32-bit number,
    // and the widest distance (2^32 - 1) still fits the result.
    return uint32_t(std::max(std::llabs(int64_t(x1) - x2), std::llabs(int64_t(y1) - y2)));
}

// Returns 0 only when the report cannot be allocated. An off-map tile still gets its report shown
// and merely goes without a marker.
int32_t CWorld::PostTileReport(int32_t x, int32_t y, const char* text, int32_t show, int32_t lifetime,
                               int32_t category, const char* markerImage)
{
    auto* report = new (std::nothrow) CReportItem();
    if (report == nullptr) {
        return 0;
    }
    // This method's own reference keeps the report alive through both presentation calls. After
    // the Release below, it lives on only if something else holds it.
    report->AddRef();
    report->SetText(text != nullptr ? text : "");
    report->SetTile(x, y);
    report->SetLifetime(lifetime);
    report->SetCategory(category);
    report->SetMedallionImage(TILE_REPORT_PICTURE);
    report->SetIconImage(TILE_REPORT_PICTURE);
    if (IsGridTile(MapData, x, y)) {
        GetGamePresentation().PlaceTileReportMarker(report, markerImage, x, y);
    }
    GetGamePresentation().ShowReportItem(report, show);
    report->Release();
    return 1;
}

void CWorld::RemoveTileReports(int32_t x, int32_t y, int32_t category)
{
    // Reports are left alone while no game is loaded, even if map data is present.
    if (!IsGridTile(MapData, x, y) || NoGameLoaded != 0) {
        return;
    }
    GetGamePresentation().RemoveTileReports(x, y, category);
}

void CWorld::ClearTileBlockValue(int32_t x, int32_t y)
{
    if (IsGridTile(MapData, x, y)) {
        MapData->SetTileBlocked(uint32_t(x), uint32_t(y), 0);
    }
}

void CWorld::SetTileEnvironmentCode(int32_t x, int32_t y, int32_t code)
{
    if (IsGridTile(MapData, x, y)) {
        MapData->SetTileEnvironment(uint32_t(x), uint32_t(y), code);
    }
}

CTerrainType* CWorld::GetTileTerrainType(int32_t x, int32_t y) const
{
    return IsGridTile(MapData, x, y) ? MapData->GetTileTerrainType(uint32_t(x), uint32_t(y)) : nullptr;
}

// A second name for GetTileTerrainType: both read the world map, and GetTacticalTileTerrainType is
// the counterpart for the tactical map.
CTerrainType* CWorld::GetMapTileTerrainType(int32_t x, int32_t y) const
{
    return GetTileTerrainType(x, y);
}

int32_t CWorld::GetTileUnderlyingTerrainTypeID(int32_t x, int32_t y) const
{
    return IsGridTile(MapData, x, y) ? MapData->GetTileTerrainSubTypeIndex(uint32_t(x), uint32_t(y))
                                     : UNDERLYING_TERRAIN_NO_TILE;
}

bool CWorld::IsTileTerrainAllowed(const CMapObjectPlacementDef* placement, int32_t x, int32_t y) const
{
    // The order of the tests guards what follows: the placement is known to exist and the tile to
    // be valid before the terrain index is read. A missing placement allows no terrain.
    return placement != nullptr && IsGridTile(MapData, x, y) &&
           placement->IsTerrainAllowed(MapData->GetTileTerrainTypeIndex(uint32_t(x), uint32_t(y)));
}

int32_t CWorld::GetTileEdgeClass(int32_t x, int32_t y) const
{
    return IsGridTile(MapData, x, y) ? MapData->GetTileEdgeShape(uint32_t(x), uint32_t(y)) : TILE_EDGE_CLASS_NONE;
}

// World positions are passed on without a tile check, here and in the two methods below; only a
// missing map is handled, and it counts as not being on such terrain.
bool CWorld::IsPositionOnTerrainCategoryFive(float worldX, float worldZ) const
{
    return MapData != nullptr && MapData->IsPositionOnCliff(worldX, worldZ) != 0;
}

bool CWorld::IsPositionOnTerrainCategoryFour(float worldX, float worldZ) const
{
    return MapData != nullptr && MapData->IsPositionOnBeach(worldX, worldZ) != 0;
}

bool CWorld::IsPositionOnTerrainCategoryEightOrNine(float worldX, float worldZ) const
{
    return MapData != nullptr && MapData->IsPositionOnChasm(worldX, worldZ) != 0;
}

int32_t CWorld::GetTileChangeByte(int32_t x, int32_t y) const
{
    return IsGridTile(MapData, x, y) ? MapData->IsTileChanged(uint32_t(x), uint32_t(y)) : 0;
}

void CWorld::ClearTileChangeByte(int32_t x, int32_t y)
{
    if (IsGridTile(MapData, x, y)) {
        MapData->ClearTileChanged(uint32_t(x), uint32_t(y));
    }
}

// This and the next two methods go to the scene sink and do not depend on MapData being set.
void CWorld::RebuildMapGraphicsData(int32_t level)
{
    GetSceneSink().RebuildMapGraphics(level);
}

void CWorld::SetMapGraphicsFlag(int32_t value)
{
    GetSceneSink().SetMapGraphicsFlag(value);
}

int32_t CWorld::GetNumMapClouds() const
{
    return GetSceneSink().GetNumMapClouds();
}

CTerrainType* CWorld::GetTacticalTileTerrainType(int32_t x, int32_t y) const
{
    return IsGridTile(TacticalMapData, x, y) ? TacticalMapData->GetTileTerrainType(uint32_t(x), uint32_t(y))
                                             : nullptr;
}

float CWorld::GetTacticalTerrainHeight(float worldX, float worldZ) const
{
    return TacticalMapData != nullptr ? TacticalMapData->GetTerrainHeightAt(worldX, worldZ, 0) : 0.0f;
}

// With visibleCounts, a tile in sight counts as known even if it is not marked explored: visible
// but unexplored gives false with the flag and true without it. Without a visibility grid every
// tile is unexplored.
bool CWorld::IsTileUnexploredByLocalPlayer(int32_t x, int32_t y, bool visibleCounts) const
{
    const CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr || mapper->GetVisibilityGrid() == nullptr) {
        return true;
    }
    if (visibleCounts && IsVisibleToLocalPlayer(x, y)) {
        return false;
    }
    return !IsExploredByLocalPlayer(x, y);
}

void CWorld::CollectTileOwnersInRect(std::set<int32_t>& owners, int32_t x1, int32_t y1, int32_t x2,
                                     int32_t y2) const
{
    const CSectorMapper* mapper = GetWorldSectorMapper();
    // Both corners must lie on the map. A rectangle that sticks out is not clipped; it adds no
    // owners at all, and the set stays as the caller passed it.
    if (!IsGridTile(MapData, x1, y1) || !IsGridTile(MapData, x2, y2) || mapper == nullptr ||
        mapper->GetTerritoryGrid() == nullptr) {
        return;
    }
    mapper->GetTerritoryGrid()->CollectOwnersInRect(owners, x1, y1, x2, y2);
}

void CWorld::MarkAllObjectsForGraphicUpdate()
{
    CSectorMapper* mapper = GetWorldSectorMapper();
    // The rectangle below includes its last column and row, so a map 100 tiles wide ends at 99. A
    // width or height of 0 would turn that end into -1 and is refused here.
    if (mapper == nullptr || MapData == nullptr || MapData->GetWidth() == 0 || MapData->GetHeight() == 0) {
        return;
    }
    CSetNeedToModifyGfxFunctor refresh;
    mapper->ForEachObjectInRect(0, 0, int32_t(MapData->GetWidth()) - 1, int32_t(MapData->GetHeight()) - 1,
                                &refresh);
}

int32_t CWorld::SetTileTerrainType(int32_t x, int32_t y, int32_t terrainTypeId)
{
    if (!IsGridTile(MapData, x, y)) {
        return 0;
    }
    CTerrainType* type = FindTerrainTypeByIndex(terrainTypeId);
    if (type == nullptr) {
        return 0;
    }
    // The mountains are graphics of their own, rebuilt when a tile becomes
    // or stops being one; the new type is judged by its category, as the
    // old one is.
    const int32_t oldCategory = MapData->GetTileTerrainCategory(x, y);
    if (IsGameRunning != 0 &&
        (oldCategory == TERRAIN_CATEGORY_MOUNTAIN || type->GetCategory() == TERRAIN_CATEGORY_MOUNTAIN)) {
        // This only raises a flag; the mountain graphics are not rebuilt within this call.
        TerrainChanged = 1;
    }
    const int32_t changed = MapData->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), type, 0, nullptr);
    // Gives back the reference from FindTerrainTypeByIndex, so type must not be used after this; a
    // new early return above would have to release it too.
    type->Release();
    return changed;
}
