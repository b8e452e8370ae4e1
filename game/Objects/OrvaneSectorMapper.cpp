/*
 * Sizes and answers the world map's per-tile grids: unit presence, owners and quadrant marks, next
 * to the road weight and the view test. Initialize lays the grids out from the map size the base
 * has set up, so it has to succeed before the lookups can give more than their fallback values.
 * All three grids are flat vectors, but the owner grid runs column by column while unit counts and
 * quadrant records run row by row, so an index must not be carried from one to another. The unit
 * counts and the stack queue share m_QueueLock; the quadrant methods take no lock here.
 */
#include "game/Objects/OrvaneSectorMapper.h"

#include "engine/BasicGameObject.h"
#include "game/Defs/GameObjectKind.h"
#include "game/World/World.h"

#include <algorithm>

namespace
{
// Quadrant codes in the order of a record's marks.
constexpr int32_t QUADRANT_CODES[4] = {
    COrvaneSectorMapper::QUADRANT_NEG_X_POS_Y,
    COrvaneSectorMapper::QUADRANT_POS_X_POS_Y,
    COrvaneSectorMapper::QUADRANT_POS_X_NEG_Y,
    COrvaneSectorMapper::QUADRANT_NEG_X_NEG_Y,
};
}

COrvaneSectorMapper::COrvaneSectorMapper()
{
    // Walks the whole kind range instead of a fixed list, so a kind newly classed as a terrain
    // feature is excluded without a change here.
    for (int32_t kind = 0; kind < GAME_OBJECT_KIND_COUNT; ++kind) {
        if (IsTerrainFeatureKind(kind)) {
            AddMouseExcludedKind(kind);
        }
    }
}

COrvaneSectorMapper::~COrvaneSectorMapper()
{
    CRecursiveLockGuard hold(m_QueueLock);
    m_StackQueue.clear();
}

HRESULT COrvaneSectorMapper::Initialize(int32_t tileWidth, int32_t tileHeight, int32_t sectorWidth,
                                        int32_t sectorHeight, int32_t sectorsAcross, int32_t sectorsDown)
{
    const HRESULT hr =
        CSectorMapper::Initialize(tileWidth, tileHeight, sectorWidth, sectorHeight, sectorsAcross, sectorsDown);
    // Leaves before any grid is touched: the sizes below come from the map the base has just set
    // up.
    if (FAILED(hr)) {
        return hr;
    }
    const size_t tileCount = size_t(GetMapWidth()) * size_t(GetMapHeight());
    m_OwnerGrid.assign(tileCount, 0);
    {
        CRecursiveLockGuard hold(m_QueueLock);
        // -1 rather than 0, because 0 is a real count for an empty tile. The queue is emptied
        // under the same lock, as its coordinates belong to the former map.
        m_UnitCounts.assign(tileCount, -1);
        m_StackQueue.clear();
    }
    // The quadrant records follow the map: a new map size with the old
    // records would index past them.
    SetQuadrantDivision(m_QuadrantsPerTileX, m_QuadrantsPerTileY);
    return hr;
}

bool COrvaneSectorMapper::IsPositionInView(const SMapPosition& position) const
{
    if (m_HasFrustum == 0) {
        return CSectorMapper::IsPositionInView(position);
    }
    // Render order: x, height, y.
    for (const float* plane : m_Frustum.planes) {
        // One negative result is enough to reject the point, and a point exactly on a plane is
        // inside. With the plane (0, 1, 0, -5) and z = 3 the sum is 3 - 5 = -2, so the position is
        // out of view.
        if (plane[0] * position.x + plane[1] * position.z + plane[2] * position.y + plane[3] < 0.0f) {
            return false;
        }
    }
    return true;
}

float COrvaneSectorMapper::GetHeuristicWeight(int32_t x, int32_t y) const
{
    const CWorld* world = GetWorld();
    // Without a world each tile weighs 1.0, the same as a tile without a road.
    return world != nullptr && world->TileHasRoad(x, y) != 0 ? ROAD_HEURISTIC_WEIGHT : 1.0f;
}

void COrvaneSectorMapper::RefreshHiddenFlags(const SectorIndexSet& sectors, int32_t player)
{
    CSectorMapper::RefreshHiddenFlags(sectors, player);
}

// Answers from a cached count and walks the tile's objects only when that count is -1. The lock is
// held across the walk, so two threads cannot both count the tile; this keeps the order of queue
// lock first, objects lock second.
bool COrvaneSectorMapper::HasUnitsAtTile(int32_t x, int32_t y)
{
    if (!IsTileInBounds(x, y)) {
        return false;
    }
    CRecursiveLockGuard hold(m_QueueLock);
    const size_t index = size_t(x) + size_t(y) * size_t(GetMapWidth());
    if (index >= m_UnitCounts.size()) {
        return false;
    }
    if (m_UnitCounts[index] == -1) {
        std::vector<CBasicGameObject*> units;
        m_UnitCounts[index] = CollectObjectsAtTile(x, y, GAME_OBJECT_KIND_UNIT, units, -1, true);
        // Only the number is kept, so the reference that came with each collected unit is given
        // back at once.
        for (CBasicGameObject* unit : units) {
            unit->Release();
        }
    }
    return m_UnitCounts[index] != 0;
}

void COrvaneSectorMapper::SetQuadrantDivision(int32_t perTileAcross, int32_t perTileDown)
{
    // The lower bound of 1 also keeps the two divisions below from dividing by zero.
    m_QuadrantsPerTileX = std::max(perTileAcross, 1);
    m_QuadrantsPerTileY = std::max(perTileDown, 1);
    m_QuadrantsAcross = GetMapWidth() * m_QuadrantsPerTileX;
    m_QuadrantsDown = GetMapHeight() * m_QuadrantsPerTileY;
    // Whole-number division drops the remainder: a tile 100 wide split in 3 gives quadrants 33
    // wide, and 1 unit at the far edge belongs to none.
    m_QuadrantWidth = GetTileWidth() / m_QuadrantsPerTileX;
    m_QuadrantHeight = GetTileHeight() / m_QuadrantsPerTileY;
    m_QuadrantRecords.assign(size_t(GetMapWidth()) * size_t(GetMapHeight()), SQuadrantRecord{});
    for (int32_t y = 0; y < GetMapHeight(); ++y) {
        for (int32_t x = 0; x < GetMapWidth(); ++x) {
            SQuadrantRecord& record = m_QuadrantRecords[size_t(y) * size_t(GetMapWidth()) + size_t(x)];
            record.x = x;
            record.y = y;
        }
    }
}

void COrvaneSectorMapper::WorldToTileQuadrant(int32_t worldX, int32_t worldY, int32_t& tileX, int32_t& tileY,
                                              int32_t& quadrant) const
{
    // Both tile coordinates are written even when the quadrant is left alone, so a caller should
    // give the quadrant a value beforehand.
    tileX = WorldToTileX(worldX);
    tileY = WorldToTileY(worldY);
    const int32_t dx = worldX - TileXToWorld(tileX, true);
    const int32_t dy = worldY - TileYToWorld(tileY, true);
    // On a centre line the point belongs to no quadrant: the caller's stays.
    if (dx == 0 || dy == 0) {
        return;
    }
    // For example, dx = -3 and dy = 4 give QUADRANT_NEG_X_POS_Y, code 1.
    if (dx < 0) {
        quadrant = dy < 0 ? QUADRANT_NEG_X_NEG_Y : QUADRANT_NEG_X_POS_Y;
    } else {
        quadrant = dy < 0 ? QUADRANT_POS_X_NEG_Y : QUADRANT_POS_X_POS_Y;
    }
}

void COrvaneSectorMapper::QuadrantToWorld(int32_t tileX, int32_t tileY, int32_t quadrant, int32_t& worldX,
                                          int32_t& worldY, bool centre) const
{
    worldX = TileXToWorld(tileX, false);
    worldY = TileYToWorld(tileY, false);
    // Offsets are added to the tile's base coordinates. With quadrants 5 by 5, code 2 adds 5 to
    // both axes, and centring adds 5 / 2 = 2 more, which makes 7.
    switch (quadrant) {
    case QUADRANT_NEG_X_POS_Y:
        worldY += m_QuadrantHeight;
        break;
    case QUADRANT_POS_X_POS_Y:
        worldX += m_QuadrantWidth;
        worldY += m_QuadrantHeight;
        break;
    case QUADRANT_POS_X_NEG_Y:
        worldX += m_QuadrantWidth;
        break;
    // QUADRANT_NEG_X_NEG_Y needs no offset and lands here, as does a value that is no single code,
    // such as 3.
    default:
        break;
    }
    if (centre) {
        worldX += m_QuadrantWidth / 2;
        worldY += m_QuadrantHeight / 2;
    }
}

SVector3 COrvaneSectorMapper::GetQuadrantPosition(int32_t tileX, int32_t tileY, int32_t quadrant, bool centre) const
{
    int32_t worldX = 0;
    int32_t worldY = 0;
    QuadrantToWorld(tileX, tileY, quadrant, worldX, worldY, centre);
    return SVector3{float(worldX), 0.0f, float(worldY)};
}

void COrvaneSectorMapper::SetQuadrantMarks(int32_t tileX, int32_t tileY, int32_t, int32_t mask, int32_t value)
{
    if (m_QuadrantRecords.empty() || !IsTileInBounds(tileX, tileY)) {
        return;
    }
    SQuadrantRecord& record = m_QuadrantRecords[size_t(tileY) * size_t(GetMapWidth()) + size_t(tileX)];
    for (int i = 0; i < 4; ++i) {
        // The codes are single bits, so one call can set several marks: mask 5 is 1 + 4 and writes
        // marks[0] and marks[2].
        if ((mask & QUADRANT_CODES[i]) != 0) {
            record.marks[i] = value;
        }
    }
}

bool COrvaneSectorMapper::IsQuadrantMarked(int32_t tileX, int32_t tileY, int32_t, int32_t mask) const
{
    if (m_QuadrantRecords.empty() || tileX < 0 || tileY < 0) {
        return false;
    }
    // A tile past the map has no record and counts as taken.
    if (!IsTileInBounds(tileX, tileY)) {
        return true;
    }
    const SQuadrantRecord& record = m_QuadrantRecords[size_t(tileY) * size_t(GetMapWidth()) + size_t(tileX)];
    for (int i = 0; i < 4; ++i) {
        // Only the value 1 counts as marked; another value stored by SetQuadrantMarks, such as 2,
        // reads as free.
        if ((mask & QUADRANT_CODES[i]) != 0 && record.marks[i] == 1) {
            return true;
        }
    }
    return false;
}

int32_t COrvaneSectorMapper::GetOwnerGridCell(int32_t x, int32_t y) const
{
    if (!IsTileInBounds(x, y)) {
        return 0;
    }
    // Column by column: on a map 4 tiles high, tile (2, 1) is cell 2 * 4 + 1 = 9. The size check
    // covers a grid not yet laid out.
    const size_t index = size_t(x) * size_t(GetMapHeight()) + size_t(y);
    return index < m_OwnerGrid.size() ? m_OwnerGrid[index] : 0;
}

void COrvaneSectorMapper::SetViewFrustum(const SViewFrustum* frustum)
{
    if (frustum == nullptr) {
        return;
    }
    // The planes are copied, so the caller's frustum need not outlive the call, and a camera
    // change shows only after another call.
    m_Frustum = *frustum;
    m_HasFrustum = 1;
}

bool COrvaneSectorMapper::IsTerrainFeatureKind(int32_t kind)
{
    // The leading :: picks the free function; without it this method would call itself without
    // end.
    return ::IsTerrainFeatureKind(kind);
}
