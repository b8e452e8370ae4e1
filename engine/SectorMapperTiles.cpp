// The sector mapper's tile services: reserved tiles, tile collections, the
// nearest free tile and the per-tile grids of the game layer.
#include "engine/SectorMapper.h"

#include "engine/BasicGameObject.h"
#include "engine/BasicGameObjectFunctor.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Counts a diagonal step as one, so tiles at equal distance form a square: (3, -5) gives 5.
int32_t LargerAxisDistance(int32_t dx, int32_t dy)
{
    return std::max(std::abs(dx), std::abs(dy));
}
} // namespace

// Radius 0 or less reserves the one tile as given, without cutting it to the map. A larger one
// reserves a square cut at the edges: (0, 5) with radius 1 covers x 0 to 1 and y 4 to 6, six
// tiles.
void CSectorMapper::ReserveTiles(int32_t x, int32_t y, int32_t radius)
{
    if (radius <= 0) {
        m_ReservedTiles[{x, y}] = 1;
        return;
    }
    const int32_t xEnd = std::min(x + radius, m_MapWidth - 1);
    const int32_t yEnd = std::min(y + radius, m_MapHeight - 1);
    for (int32_t tx = std::max(x - radius, 0); tx <= xEnd; ++tx) {
        for (int32_t ty = std::max(y - radius, 0); ty <= yEnd; ++ty) {
            m_ReservedTiles[{tx, ty}] = 1;
        }
    }
}

void CSectorMapper::ReserveTileList(const std::vector<CGridPoint>& tiles, int32_t radius)
{
    for (const CGridPoint& tile : tiles) {
        ReserveTiles(tile.m_X, tile.m_Y, radius);
    }
}

void CSectorMapper::ReserveTileList(const std::list<CGridPoint>& tiles, int32_t radius)
{
    for (const CGridPoint& tile : tiles) {
        ReserveTiles(tile.m_X, tile.m_Y, radius);
    }
}

// Tiles off the map count as reserved, so a caller looking for a free tile needs no bounds test of
// its own.
bool CSectorMapper::IsTileReserved(int32_t x, int32_t y) const
{
    return !IsTileInBounds(x, y) || m_ReservedTiles.count({x, y}) != 0;
}

// Starts from nothing, so tiles reserved by other calls are lost. A sector index in range rebuilds
// from that sector alone; any other, such as -1, from all objects. Each branch holds the lock of
// the one list it walks.
void CSectorMapper::RebuildReservedTiles(int32_t sector, int32_t radius, const std::vector<int32_t>& skippedKinds)
{
    m_ReservedTiles.clear();
    auto reserveAround = [this, radius, &skippedKinds](const KindObjectMap& list) {
        for (const auto& entry : list) {
            const CBasicGameObject* object = entry.second;
            if (!object->IsRegistered() || object->IsDestroyed() ||
                std::find(skippedKinds.begin(), skippedKinds.end(), object->GetKind()) != skippedKinds.end()) {
                continue;
            }
            ReserveTiles(object->GetTileX(), object->GetTileY(), radius);
        }
    };
    if (sector >= 0 && sector < m_SectorCount) {
        CSharedReadGuard hold(m_ObjectsLock);
        if (IsValidSector(sector)) {
            reserveAround(m_SectorLists[size_t(sector)]);
        }
        return;
    }
    CRecursiveLockGuard hold(m_AllObjectsLock);
    reserveAround(m_AllObjects);
}

// Adds to out without clearing it, unlike CollectTilesInRadius, so several areas can be merged in
// one set.
void CSectorMapper::CollectTileSetAroundTile(int32_t x, int32_t y, int32_t radius, TileSet& out,
                                             bool skipCentre) const
{
    if (x < 0 || y < 0 || radius < 0) {
        return;
    }
    const int32_t xEnd = std::min(x + radius, m_MapWidth - 1);
    const int32_t yEnd = std::min(y + radius, m_MapHeight - 1);
    for (int32_t tx = std::max(x - radius, 0); tx <= xEnd; ++tx) {
        for (int32_t ty = std::max(y - radius, 0); ty <= yEnd; ++ty) {
            if (!(skipCentre && tx == x && ty == y)) {
                out.insert(CGridPoint(tx, ty));
            }
        }
    }
}

// Empties out even when the arguments are refused. The map size is that of the current sector
// mapper; with none set, the result is empty.
void CSectorMapper::CollectTilesInRadius(int32_t x, int32_t y, int32_t radius, std::vector<CGridPoint>& out,
                                         bool skipCentre)
{
    out.clear();
    const CSectorMapper* mapper = GetCurrentSectorMapper();
    if (mapper == nullptr || x < 0 || y < 0 || radius < 0) {
        return;
    }
    const int32_t xEnd = std::min(x + radius, mapper->m_MapWidth - 1);
    const int32_t yEnd = std::min(y + radius, mapper->m_MapHeight - 1);
    for (int32_t tx = std::max(x - radius, 0); tx <= xEnd; ++tx) {
        for (int32_t ty = std::max(y - radius, 0); ty <= yEnd; ++ty) {
            if (!(skipCentre && tx == x && ty == y)) {
                out.emplace_back(tx, ty);
            }
        }
    }
}

void CSectorMapper::CollectTilesInRing(int32_t x, int32_t y, int32_t inner, int32_t outer,
                                       std::vector<CGridPoint>& out)
{
    out.clear();
    const CSectorMapper* mapper = GetCurrentSectorMapper();
    if (mapper == nullptr || x < 0 || y < 0 || inner < 0 || outer < 0) {
        return;
    }
    const int32_t xEnd = std::min(x + outer, mapper->m_MapWidth - 1);
    const int32_t yEnd = std::min(y + outer, mapper->m_MapHeight - 1);
    for (int32_t tx = std::max(x - outer, 0); tx <= xEnd; ++tx) {
        for (int32_t ty = std::max(y - outer, 0); ty <= yEnd; ++ty) {
            // With inner 2 and outer 3 well inside the map, the 7 by 7 square loses its middle 3
            // by 3 and leaves 40 tiles. Inner 0 keeps the centre; inner above outer leaves
            // nothing.
            if (LargerAxisDistance(tx - x, ty - y) >= inner) {
                out.emplace_back(tx, ty);
            }
        }
    }
}

// Walks square rings outward from the functor's start tile, which itself isn't tested as the rings
// begin at 1. Without m_FindBest the first accepted tile ends the walk. The outputs are written on
// success alone.
bool CSectorMapper::FindNearestFreeTile(IBasicGameObjectTileFunctor* functor, int32_t* outX, int32_t* outY)
{
    if (functor == nullptr || outX == nullptr || outY == nullptr) {
        return false;
    }
    const int32_t x0 = functor->m_StartX;
    const int32_t y0 = functor->m_StartY;
    functor->m_BestX = -1;
    functor->m_BestY = -1;
    functor->m_BestDistance = -1;
    // Enough to cross the map from any start tile on it: on 100 by 60 the last ring is 99, the
    // distance between the outermost columns.
    const int32_t rings = std::max(m_MapWidth, m_MapHeight);
    for (int32_t ring = 1; ring < rings; ++ring) {
        // Column by column, each column top to bottom; inner columns have
        // only their two ends on the ring.
        for (int32_t x = x0 - ring; x <= x0 + ring; ++x) {
            const bool edgeColumn = std::abs(x - x0) == ring;
            // On ring 2 the two edge columns give 5 tiles each and the three inner ones 2 each, 16
            // in all.
            const int32_t step = edgeColumn ? 1 : 2 * ring;
            for (int32_t y = y0 - ring; y <= y0 + ring; y += step) {
                if (!IsTileInBounds(x, y) || !functor->TestTile(x, y)) {
                    continue;
                }
                if (!functor->m_FindBest) {
                    *outX = x;
                    *outY = y;
                    return true;
                }
                const int32_t distance = LargerAxisDistance(x - x0, y - y0);
                // Later rings are never nearer, so the strict comparison keeps the first tile
                // found at a distance.
                if (functor->m_BestDistance == -1 || distance < functor->m_BestDistance) {
                    functor->m_BestX = x;
                    functor->m_BestY = y;
                    functor->m_BestDistance = distance;
                }
            }
        }
    }
    if (functor->m_BestDistance == -1) {
        return false;
    }
    *outX = functor->m_BestX;
    *outY = functor->m_BestY;
    return true;
}

// Answers 0 off the map, and also while the grid's size doesn't match the map's, as before it is
// allocated.
int32_t CSectorMapper::GetTileGridValue(int32_t x, int32_t y) const
{
    if (!IsTileInBounds(x, y) || m_TileGrid.size() != size_t(m_MapWidth) * size_t(m_MapHeight)) {
        return 0;
    }
    // Stored row by row: on a map 100 wide, tile (5, 2) is entry 205.
    return m_TileGrid[size_t(y) * size_t(m_MapWidth) + size_t(x)];
}

void CSectorMapper::SetTileGridValue(int32_t x, int32_t y, int32_t value)
{
    if (!IsTileInBounds(x, y) || m_TileGrid.size() != size_t(m_MapWidth) * size_t(m_MapHeight)) {
        return;
    }
    m_TileGrid[size_t(y) * size_t(m_MapWidth) + size_t(x)] = value;
}

// Does nothing once the grid exists, so sets already filled are kept. The column comes first here,
// [x][y], unlike the row order of m_TileGrid.
void CSectorMapper::AllocateTileSetGrid()
{
    if (!m_TileSetGrid.empty() || m_MapWidth <= 0 || m_MapHeight <= 0) {
        return;
    }
    m_TileSetGrid.assign(size_t(m_MapWidth), std::vector<std::set<int32_t>>(size_t(m_MapHeight)));
}

// Checked against the grid's own size, so it gives null while the grid is empty. The pointer leads
// into the grid and is good only until the grid is cleared or assigned anew.
std::set<int32_t>* CSectorMapper::GetTileSet(int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || size_t(x) >= m_TileSetGrid.size() || size_t(y) >= m_TileSetGrid[size_t(x)].size()) {
        return nullptr;
    }
    return &m_TileSetGrid[size_t(x)][size_t(y)];
}
