/*
 * Reads and changes single tiles by coordinate and answers questions about a tile and its
 * neighbours. Access runs through PeekTile, which gives null off the map or before there are
 * tiles, and each getter has its own answer for that case. Setters that alter terrain, roads or
 * environment also mark the change, but not while m_BulkEdit is set. ApplyTerrainTypeToTile keeps
 * the tile lists per category up to date as well, and CanPlaceTerrainTypeAt hands the lengths of
 * these lists to the terrain's rules.
 */
#include "game/Map/MapData.h"

#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Defs/Terrain/ForestType.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainSubTypeData.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapDirections.h"
#include "game/Map/MapTileInfo.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>

namespace
{
// The fallback value of MinDistanceBetweenStartingPoints without a global
// record.
constexpr int32_t DEFAULT_MIN_DISTANCE_BETWEEN_STARTING_POINTS = 10;

// Mountains and cities count, beaches and cliffs do not, so a tile between water and nothing but
// beach has no land neighbour for HasWaterAndLandNeighbours.
bool IsLandForNeighbourCount(int32_t category)
{
    return category == TERRAIN_CATEGORY_LAND || category == TERRAIN_CATEGORY_MOUNTAIN ||
           category == TERRAIN_CATEGORY_FOREST || category == TERRAIN_CATEGORY_CITY;
}
} // namespace

// Checks the map's size only. It can say 1 while PeekTile still gives null because no tiles have
// been made. A negative number passed in becomes a huge unsigned one and fails.
int32_t CMapData::IsValidTile(uint32_t x, uint32_t y) const
{
    return (x < m_Width && y < m_Height) ? 1 : 0;
}

// Adds no reference, so the caller must not release the tile. Tiles are stored by column: x comes
// first, then y.
CMapTileInfo* CMapData::PeekTile(uint32_t x, uint32_t y) const
{
    if (x >= m_Width || y >= m_Height || m_Tiles.empty()) {
        return nullptr;
    }
    return m_Tiles[x][y];
}

// Like PeekTile, but with a reference added that the caller has to release.
CMapTileInfo* CMapData::GetTile(uint32_t x, uint32_t y) const
{
    CMapTileInfo* tile = PeekTile(x, y);
    if (tile != nullptr) {
        tile->AddRef();
    }
    return tile;
}

// The 0 for a missing tile looks like a real height of 0; use IsValidTile or PeekTile where the
// difference matters.
float CMapData::GetTileHeight(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    return tile != nullptr ? tile->GetHeight() : 0.0f;
}

// A missing tile answers 0.1 here, not 0 as for the height, so don't test for 0 to detect one.
float CMapData::GetTileDistanceFromSpawnPoint(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    return tile != nullptr ? tile->GetDistanceFromSpawnPoint() : 0.1f;
}

int32_t CMapData::GetTileDirectionToSpawnPoint(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    return tile != nullptr ? tile->GetDirectionToSpawnPoint() : 0;
}

// A missing tile answers -1, as in most of the index and ID getters below, and a tile that stores
// -1 looks the same.
int32_t CMapData::GetTileNameIndex(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    return tile != nullptr ? tile->GetNameIndex() : -1;
}

int32_t CMapData::IsTileMarked(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    return tile != nullptr ? tile->IsMarked() : 0;
}

// With ignoreBlocked set the answer is 0 for every tile. A place off the map is not blocked
// either, so a caller who wants to move there has to check the bounds too, or ask IsTilePassable,
// which refuses it.
int32_t CMapData::IsTileBlocked(uint32_t x, uint32_t y, int32_t ignoreBlocked) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr || ignoreBlocked != 0) {
        return 0;
    }
    return tile->IsBlocked();
}

int32_t CMapData::TileHasRoad(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    return tile != nullptr ? tile->HasRoad() : 0;
}

int32_t CMapData::GetTileRoadType(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    return tile != nullptr ? tile->GetRoadType() : -1;
}

int32_t CMapData::GetTileExtraData(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    return tile != nullptr ? tile->GetExtraData() : -1;
}

int32_t CMapData::GetTileGeographicalID(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    return tile != nullptr ? tile->GetGeographicalID() : -1;
}

// The -1 off the map is also what ResetTileGroupFlags writes, so both cases read as belonging to
// no group.
int32_t CMapData::GetTileGroupFlag(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    return tile != nullptr ? tile->GetGroupFlag() : -1;
}

int32_t CMapData::GetTileEnvironment(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    return tile != nullptr ? tile->GetEnvironment() : -1;
}

int32_t CMapData::GetTileContinentID(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    return tile != nullptr ? tile->GetContinentID() : -1;
}

int32_t CMapData::GetTileWaterBodyID(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    return tile != nullptr ? tile->GetWaterBodyID() : -1;
}

CTerrainType* CMapData::GetTileTerrainType(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    return tile != nullptr ? tile->GetTerrainType() : nullptr;
}

CTerrainType* CMapData::GetTileTerrainSubType(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    return tile != nullptr ? tile->GetTerrainSubType() : nullptr;
}

// Null for a missing tile and for one without terrain; check before using it as text.
const char* CMapData::GetTileTerrainTypeName(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr || tile->PeekTerrainType() == nullptr) {
        return nullptr;
    }
    return tile->PeekTerrainType()->GetInternalName();
}

int32_t CMapData::GetTileTerrainTypeIndex(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    return tile != nullptr ? tile->GetTerrainTypeIndex() : -1;
}

int32_t CMapData::GetTileTerrainSubTypeIndex(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    return tile != nullptr ? tile->GetTerrainSubTypeIndex() : -1;
}

// Takes signed coordinates so that callers can step off the west or north edge, as
// HasWaterAndLandNeighbours does. Negative ones are turned away before the cast to unsigned.
int32_t CMapData::GetTileTerrainCategory(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0) {
        return -1;
    }
    const CMapTileInfo* tile = PeekTile(uint32_t(x), uint32_t(y));
    return tile != nullptr ? tile->GetTerrainCategory() : -1;
}

int32_t CMapData::GetTileTerrainSuperCategory(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0) {
        return -1;
    }
    const CMapTileInfo* tile = PeekTile(uint32_t(x), uint32_t(y));
    return tile != nullptr ? tile->GetTerrainSuperCategory() : -1;
}

// A tile without terrain answers 0, the same as one whose terrain takes no sub-terrain.
int32_t CMapData::TileSupportsSubTerrain(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr || tile->PeekTerrainType() == nullptr) {
        return 0;
    }
    return tile->PeekTerrainType()->SupportsSubTerrain();
}

// Like the other plain setters, it silently does nothing when there is no tile, and it marks no
// change.
void CMapData::SetTileDistanceFromSpawnPoint(uint32_t x, uint32_t y, float distance)
{
    if (CMapTileInfo* tile = PeekTile(x, y)) {
        tile->SetDistanceFromSpawnPoint(distance);
    }
}

void CMapData::SetTileDirectionToSpawnPoint(uint32_t x, uint32_t y, int32_t direction)
{
    if (CMapTileInfo* tile = PeekTile(x, y)) {
        tile->SetDirectionToSpawnPoint(direction);
    }
}

void CMapData::SetTileNameIndex(uint32_t x, uint32_t y, int32_t index)
{
    if (CMapTileInfo* tile = PeekTile(x, y)) {
        tile->SetNameIndex(index);
    }
}

void CMapData::SetTileMark(uint32_t x, uint32_t y)
{
    if (CMapTileInfo* tile = PeekTile(x, y)) {
        tile->SetMark();
    }
}

// Clears a rectangle whose end column and row are not part of it. On a map 50 wide, columns 40 to
// 60 become 40 to 49. A start beyond the clipped end clears nothing.
void CMapData::ClearTileMarks(uint32_t firstX, uint32_t firstY, uint32_t endX, uint32_t endY)
{
    if (m_Tiles.empty()) {
        return;
    }
    endX = std::min(endX, m_Width);
    endY = std::min(endY, m_Height);
    for (uint32_t x = firstX; x < endX; ++x) {
        for (uint32_t y = firstY; y < endY; ++y) {
            m_Tiles[x][y]->ClearMark();
        }
    }
}

void CMapData::ClearTileMarks()
{
    ClearTileMarks(0, 0, m_Width, m_Height);
}

void CMapData::SetTileExtraData(uint32_t x, uint32_t y, int32_t value)
{
    if (CMapTileInfo* tile = PeekTile(x, y)) {
        tile->SetExtraData(value);
    }
}

void CMapData::SetTileContinentID(uint32_t x, uint32_t y, int32_t id)
{
    if (CMapTileInfo* tile = PeekTile(x, y)) {
        tile->SetContinentID(id);
    }
}

void CMapData::SetTileWaterBodyID(uint32_t x, uint32_t y, int32_t id)
{
    if (CMapTileInfo* tile = PeekTile(x, y)) {
        tile->SetWaterBodyID(id);
    }
}

// Changes the flag on the tile alone; the groups in m_TileGroups don't learn of it.
void CMapData::SetTileGroupFlag(uint32_t x, uint32_t y, int32_t group)
{
    if (CMapTileInfo* tile = PeekTile(x, y)) {
        tile->SetGroupFlag(group);
    }
}

// Common end of the terrain setters. The section is marked once with no flag and once with the
// second; road changes use the first flag and environment changes the last. A bulk edit skips all
// of it, so its changes go unmarked.
void CMapData::MarkTerrainChange(uint32_t x, uint32_t y)
{
    if (m_BulkEdit != 0) {
        return;
    }
    MarkTileChanged(x, y);
    MarkSectionChanged(x, y, 0, 0, 0, 0);
    MarkSectionChanged(x, y, 0, 1, 0, 0);
}

// Marks the change even if the height is the same as before, so avoid calling it for tiles that
// don't change.
void CMapData::SetTileHeight(uint32_t x, uint32_t y, float height)
{
    CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr) {
        return;
    }
    tile->SetHeight(height);
    MarkTerrainChange(x, y);
}

// The bounds are tested apart from the tile, so within the map's size the change is marked even
// while there are no tiles.
void CMapData::SetTileBlocked(uint32_t x, uint32_t y, int32_t blocked)
{
    if (x >= m_Width || y >= m_Height) {
        return;
    }
    if (CMapTileInfo* tile = PeekTile(x, y)) {
        tile->SetBlocked(blocked);
    }
    MarkTerrainChange(x, y);
}

void CMapData::SetTileRoad(uint32_t x, uint32_t y, int32_t present)
{
    CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr) {
        return;
    }
    if (present != 0) {
        tile->CreateRoad();
    } else {
        tile->RemoveRoad();
    }
    // Has to follow the change, since the masks of this tile and those around it depend on whether
    // the road is there. It also runs during a bulk edit, unlike the mark.
    UpdateRoadMasksAround(x, y);
    if (m_BulkEdit == 0) {
        MarkSectionChanged(x, y, 1, 0, 0, 0);
    }
}

// The masks are left alone, because a new type neither adds nor removes a road.
void CMapData::SetTileRoadType(uint32_t x, uint32_t y, int32_t roadType)
{
    CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr) {
        return;
    }
    tile->SetRoadType(roadType);
    if (m_BulkEdit == 0) {
        MarkSectionChanged(x, y, 1, 0, 0, 0);
    }
}

// Returns 0 for a missing tile or an environment out of range, and 1 otherwise. During a bulk edit
// only the tile's own value changes: its tint keeps the old colour until ApplyEnvironmentTint is
// called for it.
int32_t CMapData::SetTileEnvironment(uint32_t x, uint32_t y, int32_t environment)
{
    CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr || environment < 0 || environment >= NUM_ENVIRONMENTS) {
        return 0;
    }
    tile->SetEnvironment(environment);
    if (m_BulkEdit == 0) {
        ApplyEnvironmentTint(x, y, environment);
        MarkSectionChanged(x, y, 0, 0, 0, 1);
    }
    return 1;
}

// Lays a terrain, with a sub-terrain if one is given, and moves the tile between the category
// lists. A null type is allowed and counts as category -1, which has no list. Returns 0 only when
// there is no tile.
int32_t CMapData::ApplyTerrainTypeToTile(uint32_t x, uint32_t y, CTerrainType* type, int32_t randomHeight,
                                         CTerrainType* subType)
{
    CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr) {
        return 0;
    }
    // The old category has to be read before the new type is set, or the tile could not be found
    // in its old list.
    const int32_t oldCategory = tile->GetTerrainCategory();
    const int32_t newCategory = type != nullptr ? type->GetCategory() : -1;
    // A change within one category, such as from one land terrain to another, leaves the lists
    // alone and saves the search.
    if (oldCategory != newCategory) {
        const CGridPoint point{int32_t(x), int32_t(y)};
        if (oldCategory >= 0 && oldCategory < NUM_CATEGORIES) {
            std::vector<CGridPoint>& list = m_CategoryTiles[oldCategory];
            // The entry found is overwritten with a default point, not erased, so the entries
            // behind it keep their positions and the list its length.
            const auto found = std::find(list.begin(), list.end(), point);
            if (found != list.end()) {
                *found = CGridPoint();
            }
        }
        if (newCategory >= 0 && newCategory < NUM_CATEGORIES) {
            m_CategoryTiles[newCategory].push_back(point);
        }
    }
    if (subType != nullptr) {
        tile->SetTerrainTypes(type, subType);
    } else {
        tile->SetTerrainType(type);
    }
    if (randomHeight != 0 && type != nullptr) {
        const float minHeight = type->GetMinHeight();
        const float maxHeight = type->GetMaxHeight();
        // The draw lies between 0 and 1, both included. With limits 2 and 6 a draw of 0.25 gives a
        // height of 3. Each such call uses up one number of the random sequence, so calls with and
        // without a random height leave later draws different.
        const float draw = float(platform::CrtRand()) / float(platform::CRT_RAND_MAX);
        SetTileHeight(x, y, minHeight + draw * (maxHeight - minHeight));
    }
    MarkTerrainChange(x, y);
    return 1;
}

// Lays the first terrain that the collection finds for the category. If there is none, the tile
// keeps its terrain but is marked as changed all the same.
void CMapData::SetTileTerrainCategory(uint32_t x, uint32_t y, int32_t category)
{
    if (PeekTile(x, y) == nullptr) {
        return;
    }
    std::vector<CTerrainType*> types;
    CollectTerrainTypesByCategory(category, types, 1);
    if (!types.empty()) {
        ApplyTerrainTypeToTile(x, y, types.front(), 0, nullptr);
    }
    // Gives back the whole collected list, and only after the chosen type has been laid.
    ReleaseTerrainTypes(types);
    MarkTerrainChange(x, y);
}

// Makes the tile at x, y a copy of another one, which may belong to a different map. The copy
// keeps its own position and takes a height that fits the terrain.
void CMapData::CopyTileFrom(uint32_t x, uint32_t y, const CMapTileInfo* source)
{
    CMapTileInfo* target = PeekTile(x, y);
    // Copying a tile onto itself has to stop here: clearing the target's modifiers further down
    // would empty the source before they are read.
    if (target == nullptr || source == nullptr || target == source) {
        return;
    }
    CTerrainType* type = source->PeekTerrainType();
    float height = source->GetHeight();
    // A source without terrain type has no limits to keep its height in.
    if (type != nullptr) {
        // With limits 2 and 6 a height of 7.5 becomes 6 and one of 1 becomes 2.
        height = std::max(type->GetMinHeight(), std::min(type->GetMaxHeight(), height));
    }
    target->SetHeight(height);
    target->SetTerrainTypes(type, source->PeekTerrainSubType());
    target->SetContinentID(source->GetContinentID());
    target->SetEnvironment(source->GetEnvironment());
    target->SetDirectionToSpawnPoint(source->GetDirectionToSpawnPoint());
    target->SetDistanceFromSpawnPoint(source->GetDistanceFromSpawnPoint());
    target->SetNameIndex(source->GetNameIndex());
    target->SetExtraData(source->GetExtraData());
    // The position is the target's own; with the source's, the tile would claim to lie elsewhere.
    target->SetLocalX(int32_t(x));
    target->SetLocalY(int32_t(y));
    if (source->HasRoad() != 0) {
        target->CreateRoad();
        // The type is set after the road exists, and only then.
        target->SetRoadType(source->GetRoadType());
    } else {
        target->RemoveRoad();
    }
    // The road bits are taken from the source, not worked out from the neighbours here. The loop
    // includes NUM_DIRECTIONS itself, so one bit more than there are directions goes along.
    for (int32_t n = 0; n <= NUM_DIRECTIONS; ++n) {
        target->SetAdjacentRoadBit(n, source->IsAdjacentRoadBitSet(n) != 0 ? 1 : 0);
    }
    target->SetBlocked(source->IsBlocked());
    if (source->IsMarked() != 0) {
        target->SetMark();
    } else {
        target->ClearMark();
    }
    // The old modifiers go first, or the copy would have those of both tiles.
    target->ClearModifierDefs();
    for (int32_t i = 0; i < source->GetNumModifierDefs(); ++i) {
        COrvaneGameModifier* modifier = source->GetModifierDef(i);
        target->AddModifierDef(modifier);
        // Gives back the reference that GetModifierDef handed out, once the target has been given
        // the modifier.
        modifier->Release();
    }
    MarkTerrainChange(x, y);
}

// Changes the table only. Tiles already tinted keep their colour until ApplyEnvironmentTint is
// called for them again. The tint must hold four floats.
void CMapData::SetEnvironmentTint(int32_t environment, const float tint[4])
{
    if (environment < 0 || environment >= NUM_ENVIRONMENTS || tint == nullptr) {
        return;
    }
    std::copy(tint, tint + 4, m_EnvironmentTints[environment]);
}

// Points into the table itself, so a later SetEnvironmentTint shows through it. Null means an
// environment out of range.
const float* CMapData::GetEnvironmentTint(int32_t environment) const
{
    if (environment < 0 || environment >= NUM_ENVIRONMENTS) {
        return nullptr;
    }
    return m_EnvironmentTints[environment];
}

// Copies the environment's present colour into the tile's tint, which GetSectionTints reads. It
// does nothing before the tints have been allocated, and it marks no section; SetTileEnvironment
// does that after the call.
void CMapData::ApplyEnvironmentTint(uint32_t x, uint32_t y, int32_t environment)
{
    if (environment < 0 || environment >= NUM_ENVIRONMENTS || x >= m_Width || y >= m_Height ||
        m_TileTints.empty()) {
        return;
    }
    std::array<float, 4>& tint = m_TileTints[TileKey(x, y)];
    std::copy(m_EnvironmentTints[environment], m_EnvironmentTints[environment] + 4, tint.begin());
}

// Points to four floats within the tint list, or is null off the map and while there are no tints.
const float* CMapData::GetTileTint(uint32_t x, uint32_t y) const
{
    if (x >= m_Width || y >= m_Height || m_TileTints.empty()) {
        return nullptr;
    }
    return m_TileTints[TileKey(x, y)].data();
}

// Answers -1 beyond the map's edge. The direction is used as an index unchecked, so it must lie
// from 0 to below NUM_DIRECTIONS.
int32_t CMapData::GetNeighbourCategory(uint32_t x, uint32_t y, int32_t direction) const
{
    // From column 0 a step west gives -1 in signed arithmetic and is caught below; unsigned it
    // would wrap round.
    const int64_t nx = int64_t(x) + DIRECTION_DX[direction];
    const int64_t ny = int64_t(y) + DIRECTION_DY[direction];
    if (nx < 0 || ny < 0 || nx >= int64_t(m_Width) || ny >= int64_t(m_Height)) {
        return -1;
    }
    const CMapTileInfo* tile = PeekTile(uint32_t(nx), uint32_t(ny));
    return tile != nullptr ? tile->GetTerrainCategory() : -1;
}

int32_t CMapData::GetNeighbourTerrainIndex(uint32_t x, uint32_t y, int32_t direction) const
{
    const int64_t nx = int64_t(x) + DIRECTION_DX[direction];
    const int64_t ny = int64_t(y) + DIRECTION_DY[direction];
    if (nx < 0 || ny < 0 || nx >= int64_t(m_Width) || ny >= int64_t(m_Height)) {
        return -1;
    }
    const CMapTileInfo* tile = PeekTile(uint32_t(nx), uint32_t(ny));
    return tile != nullptr ? tile->GetTerrainTypeIndex() : -1;
}

// Ask for a real terrain index: -1 would match the places beyond the map's edge, since they answer
// -1 too.
int32_t CMapData::IsNeighbourOfTerrainIndex(uint32_t x, uint32_t y, int32_t terrainIndex) const
{
    if (PeekTile(x, y) == nullptr) {
        return 0;
    }
    for (int32_t direction = 0; direction < NUM_DIRECTIONS; ++direction) {
        if (GetNeighbourTerrainIndex(x, y, direction) == terrainIndex) {
            return 1;
        }
    }
    return 0;
}

// Looks at all eight neighbours but not at the tile itself. As with the terrain index, a category
// of -1 would match the map's edge.
int32_t CMapData::IsAdjacentToTerrainCategory(uint32_t x, uint32_t y, int32_t category) const
{
    if (PeekTile(x, y) == nullptr) {
        return 0;
    }
    for (int32_t direction = 0; direction < NUM_DIRECTIONS; ++direction) {
        if (GetNeighbourCategory(x, y, direction) == category) {
            return 1;
        }
    }
    return 0;
}

int32_t CMapData::IsAdjacentToTerrainCategoryOne(uint32_t x, uint32_t y) const
{
    return IsAdjacentToTerrainCategory(x, y, TERRAIN_CATEGORY_WATER);
}

// Reports the first match, with the four sides tried before the corners; without allEight the
// corners are left out. The outputs become -1 when nothing is found, and either pointer may be
// null if the caller doesn't need it.
int32_t CMapData::FindNeighbourOfCategory(uint32_t x, uint32_t y, int32_t category, int32_t* outX, int32_t* outY,
                                          int32_t allEight) const
{
    int32_t foundX = -1;
    int32_t foundY = -1;
    int32_t found = 0;
    if (PeekTile(x, y) != nullptr) {
        const int32_t count = allEight != 0 ? NUM_DIRECTIONS : 4;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t direction = ORTHOGONAL_FIRST[i];
            if (GetNeighbourCategory(x, y, direction) == category) {
                foundX = int32_t(x) + DIRECTION_DX[direction];
                foundY = int32_t(y) + DIRECTION_DY[direction];
                found = 1;
                break;
            }
        }
    }
    if (outX != nullptr) {
        *outX = foundX;
    }
    if (outY != nullptr) {
        *outY = foundY;
    }
    return found;
}

// Finds water tiles at a coast; for any other tile the answer is 0, whatever lies around it.
int32_t CMapData::HasNonWaterNeighbour(uint32_t x, uint32_t y, int32_t allEight) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr || tile->GetTerrainCategory() != TERRAIN_CATEGORY_WATER) {
        return 0;
    }
    const int32_t count = allEight != 0 ? NUM_DIRECTIONS : 4;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t direction = ORTHOGONAL_FIRST[i];
        const int64_t nx = int64_t(x) + DIRECTION_DX[direction];
        const int64_t ny = int64_t(y) + DIRECTION_DY[direction];
        // Places off the map are skipped here, because their category of -1 would differ from
        // water and turn the whole edge of the sea into coast.
        if (nx < 0 || ny < 0 || nx >= int64_t(m_Width) || ny >= int64_t(m_Height)) {
            continue;
        }
        if (GetNeighbourCategory(x, y, direction) != TERRAIN_CATEGORY_WATER) {
            return 1;
        }
    }
    return 0;
}

// With checkBounds at 0 the tile itself may lie off the map, and only its neighbours on the map
// count. The search ends as soon as one water and one land neighbour have been seen.
int32_t CMapData::HasWaterAndLandNeighbours(int32_t x, int32_t y, int32_t checkBounds) const
{
    const bool inside = x >= 0 && y >= 0 && uint32_t(x) < m_Width && uint32_t(y) < m_Height;
    if (checkBounds != 0 && !inside) {
        return 0;
    }
    int32_t water = 0;
    int32_t land = 0;
    for (int32_t direction = 0; direction < NUM_DIRECTIONS; ++direction) {
        const int32_t category =
            GetTileTerrainCategory(x + DIRECTION_DX[direction], y + DIRECTION_DY[direction]);
        if (category == TERRAIN_CATEGORY_WATER) {
            ++water;
        } else if (IsLandForNeighbourCount(category)) {
            ++land;
        }
        if (water > 0 && land > 0) {
            return 1;
        }
    }
    return 0;
}

// Picks the shape of a tile's edge from which neighbours match it. The values 0 to 7 go round from
// south by way of east, north and west, with odd numbers for corners: 0 south, 2 east, 4 north, 6
// west. From 0x8000 on come inner corners, and 8 means no edge or no tile.
int32_t CMapData::GetTileEdgeShape(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr) {
        return 8;
    }
    const int32_t category = tile->GetTerrainCategory();
    // Chasm and chasm edge match each other, so no edge appears between them. Any other terrain
    // matches only its own index.
    const bool chasm = category == TERRAIN_CATEGORY_CHASM || category == TERRAIN_CATEGORY_CHASM_EDGE;
    const int32_t terrainIndex = tile->GetTerrainTypeIndex();
    bool match[NUM_DIRECTIONS];
    for (int32_t direction = 0; direction < NUM_DIRECTIONS; ++direction) {
        const int64_t nx = int64_t(x) + DIRECTION_DX[direction];
        const int64_t ny = int64_t(y) + DIRECTION_DY[direction];
        const bool inside = nx >= 0 && ny >= 0 && nx < int64_t(m_Width) && ny < int64_t(m_Height);
        if (!inside) {
            // The map's edge counts as different terrain, so tiles along it get an edge there.
            match[direction] = false;
        } else if (chasm) {
            const int32_t other = GetNeighbourCategory(x, y, direction);
            match[direction] = other == TERRAIN_CATEGORY_CHASM || other == TERRAIN_CATEGORY_CHASM_EDGE;
        } else {
            match[direction] = GetNeighbourTerrainIndex(x, y, direction) == terrainIndex;
        }
    }
    const bool n = match[MAP_DIR_N];
    const bool nw = match[MAP_DIR_NW];
    const bool w = match[MAP_DIR_W];
    const bool sw = match[MAP_DIR_SW];
    const bool s = match[MAP_DIR_S];
    const bool se = match[MAP_DIR_SE];
    const bool e = match[MAP_DIR_E];
    const bool ne = match[MAP_DIR_NE];
    // An inner corner: both sides match and only the diagonal between them differs. These are
    // tested first, so a tile with such a notch gets it even if another side is open as well.
    if (!sw && w && s) {
        return 0x8000;
    }
    if (!se && e && s) {
        return 0x8001;
    }
    if (!nw && w && n) {
        return 0x8002;
    }
    if (!ne && e && n) {
        return 0x8003;
    }
    // An outer corner needs both sides and the diagonal between them to differ: with E, S and SE
    // different the shape is 1.
    if (!se && !e && !s) {
        return 1;
    }
    if (!sw && !w && !s) {
        return 7;
    }
    if (!ne && !e && !n) {
        return 3;
    }
    if (!nw && !w && !n) {
        return 5;
    }
    // Single sides come last, and the first open one wins. If E and S differ but SE matches, no
    // outer corner fits there, and the east edge is taken.
    if (!e) {
        return 2;
    }
    if (!w) {
        return 6;
    }
    if (!s) {
        return 0;
    }
    if (!n) {
        return 4;
    }
    return 8;
}

// The terrain has to admit the movement kind and the tile must not be blocked. A missing tile or
// one without terrain is impassable. Choke points and tile groups both rest on this answer.
int32_t CMapData::IsTilePassable(uint32_t x, uint32_t y, int32_t movementKind) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr || tile->PeekTerrainType() == nullptr) {
        return 0;
    }
    if (tile->PeekTerrainType()->IsPassableBy(movementKind) == 0) {
        return 0;
    }
    return tile->IsBlocked() != 0 ? 0 : 1;
}

// Suitable terrain is not enough; a block or a river on the tile rules it out.
int32_t CMapData::IsTileSuitableForStartingLocation(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr || tile->PeekTerrainType() == nullptr) {
        return 0;
    }
    const bool suitable = tile->PeekTerrainType()->IsSuitableForStartingLocation() != 0 && tile->IsBlocked() == 0 &&
                          tile->HasRiver() == 0;
    return suitable ? 1 : 0;
}

// Off the map the answer is 0, but a place on the map without terrain answers 1, since no terrain
// is there to object.
int32_t CMapData::TerrainAllowsCategory(uint32_t x, uint32_t y, int32_t category) const
{
    if (x >= m_Width || y >= m_Height) {
        return 0;
    }
    const CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr || tile->PeekTerrainType() == nullptr) {
        return 1;
    }
    return tile->PeekTerrainType()->PermitsNeighbourCategory(category) ? 1 : 0;
}

// Compares the new type with the terrain on the tile alone; CanPlaceTerrainTypeAt looks at the
// neighbours.
int32_t CMapData::CanPlaceTerrainType(uint32_t x, uint32_t y, const CTerrainType* type) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    if (type == nullptr || tile == nullptr || tile->PeekTerrainType() == nullptr) {
        return 0;
    }
    const CTerrainType* current = tile->PeekTerrainType();
    // The super category goes first, and the plain category serves only when there is none.
    const int32_t kind = type->GetSuperCategory() != -1 ? type->GetSuperCategory() : type->GetCategory();
    if (current->IsBaseTerrain() != 0) {
        // On base terrain a type is refused only if it has a known kind, that kind fits neither
        // category of the ground, and it is not base terrain itself.
        if (kind != -1 && kind != current->GetCategory() && kind != current->GetSuperCategory() &&
            type->IsBaseTerrain() == 0) {
            return 0;
        }
        return 1;
    }
    // On other ground only a feature may go, and on top of another feature only one that is border
    // terrain too.
    if (type->IsTerrainFeature() != 0 && (current->IsTerrainFeature() == 0 || type->IsBorderTerrain() != 0)) {
        return 1;
    }
    return 0;
}

// Asks the new type whether it accepts what is on the tile and around it, and then applies its
// neighbourhood rules if it has any. Empty places raise no objection.
int32_t CMapData::CanPlaceTerrainTypeAt(const CTerrainType* type, uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    if (type == nullptr || tile == nullptr) {
        return 0;
    }
    // Another terrain has to pass on all counts: its category, its super category if it has one,
    // and its index.
    auto permits = [type](const CTerrainType* other) {
        if (!type->PermitsNeighbourCategory(other->GetCategory())) {
            return false;
        }
        if (other->GetSuperCategory() != -1 && !type->PermitsNeighbourCategory(other->GetSuperCategory())) {
            return false;
        }
        return type->PermitsTerrainIndex(other->GetTerrainIndex());
    };
    if (tile->PeekTerrainType() != nullptr && !permits(tile->PeekTerrainType())) {
        return 0;
    }
    // The lists below serve only the neighbourhood rules, so for a type without them they stay
    // empty.
    const bool hasRules = type->HasNeighbourhoodRules();
    std::vector<int32_t> categories;
    std::vector<int32_t> indices;
    for (int32_t direction = 0; direction < NUM_DIRECTIONS; ++direction) {
        const int64_t nx = int64_t(x) + DIRECTION_DX[direction];
        const int64_t ny = int64_t(y) + DIRECTION_DY[direction];
        if (nx < 0 || ny < 0 || nx >= int64_t(m_Width) || ny >= int64_t(m_Height)) {
            continue;
        }
        const CMapTileInfo* neighbour = PeekTile(uint32_t(nx), uint32_t(ny));
        const CTerrainType* other = neighbour != nullptr ? neighbour->PeekTerrainType() : nullptr;
        if (other == nullptr) {
            continue;
        }
        if (!permits(other)) {
            return 0;
        }
        if (hasRules) {
            categories.push_back(other->GetCategory());
            // A neighbour with a super category enters the category list twice, so this list can
            // be longer than that of the indices and the two don't match by position.
            if (other->GetSuperCategory() != -1) {
                categories.push_back(other->GetSuperCategory());
            }
            indices.push_back(other->GetTerrainIndex());
        }
    }
    if (!hasRules) {
        return 1;
    }
    std::vector<int32_t> counts(NUM_CATEGORIES, 0);
    for (int32_t category = 0; category < NUM_CATEGORIES; ++category) {
        counts[category] = int32_t(m_CategoryTiles[category].size());
    }
    return type->CheckNeighbourhood(categories, indices, counts) ? 1 : 0;
}

// Tries the forest named by the tile's sub-terrain first and falls back to that of its
// environment. Null means that neither route gave one.
CForestType* CMapData::GetTileForestType(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr) {
        return nullptr;
    }
    if (const CTerrainType* type = tile->PeekTerrainType()) {
        CTerrainSubTypeData* entry = type->GetSubTerrainEntry(tile->GetTerrainSubTypeIndex());
        if (entry != nullptr) {
            // The entry names its forest through the graphic of its terrain object.
            CForestType* forest = FindForestType(entry->GetTerrainObjectGraphic().c_str());
            // Released only now, because the name for the search was read from the entry.
            entry->Release();
            if (forest != nullptr) {
                return forest;
            }
        }
    }
    const int32_t environment = tile->GetEnvironment();
    if (environment < 0 || environment >= NUM_ENVIRONMENTS) {
        return nullptr;
    }
    // The environment's number was checked above, since its code name is looked up by that number.
    CEnvironmentType* environmentType = FindEnvironmentType(GetEnvironmentCodeName(environment));
    if (environmentType == nullptr) {
        return nullptr;
    }
    CForestType* forest = environmentType->GetForestType();
    // The environment type is given back only after its forest has been read.
    environmentType->Release();
    return forest;
}

// Works without global definitions too, for which a fixed distance stands in.
int32_t CMapData::GetMinDistanceBetweenStartingPoints() const
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->MinDistanceBetweenStartingPoints : DEFAULT_MIN_DISTANCE_BETWEEN_STARTING_POINTS;
}

// Any attacker value other than 0 adds to the attacker's list, 0 to the defender's. The point is
// not checked against the map.
void CMapData::AddBattleStartPoint(int32_t x, int32_t y, int32_t attacker)
{
    (attacker != 0 ? m_AttackerStartPoints : m_DefenderStartPoints).emplace_back(x, y);
}

// Appends without a check, so the same tile can be in the list twice.
void CMapData::AddEscapeTile(int32_t x, int32_t y)
{
    m_EscapeTiles.emplace_back(x, y);
}

// A bad index gets one shared empty effect, so the reference can be read in any case. One to a
// real effect may go stale when AddPeakEffect lets the list grow.
const SMapPeakEffect& CMapData::GetPeakEffect(int32_t index) const
{
    static const SMapPeakEffect empty;
    if (index < 0 || index >= int32_t(m_PeakEffects.size())) {
        return empty;
    }
    return m_PeakEffects[index];
}
