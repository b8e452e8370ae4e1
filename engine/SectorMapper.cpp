/*
 * Converts between world units, tiles and sectors for one map and lends out its path finders. A
 * float position is truncated, floor-divided into a tile, then range-tested and turned into a
 * row-by-row sector index. Initialize tests its arguments, stores the sizes the conversions read,
 * then resets what was sized for the old map. A change of map size, path marks or cost factors
 * goes through RebuildPathFinders, which remakes an existing pool by way of CreatePathFinders.
 * Finders are taken and given back under one mutex, and a release wakes a waiting taker.
 */
#include "engine/SectorMapper.h"

#include "engine/AStarPathFinder.h"
#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/SceneNode.h"
#include "engine/TerritoryGrid.h"
#include "engine/TileVisibilityGrid.h"

#include <atomic>
#include <chrono>
#include <new>
#include <utility>

namespace
{
// The territory grid's tile size until Initialize gives the map's.
constexpr float DEFAULT_TILE_SCALE = 100.0f;
// Floor division for a positive divisor: -1 / 100 is -1, not 0.
int32_t FloorDivide(int32_t value, int32_t divisor)
{
    // Integer division truncates toward zero, so only a negative value with a remainder needs one
    // less: -100 / 100 stays -1, while -101 / 100 goes from -1 to -2.
    const int32_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

int32_t TileToWorld(int32_t tile, int32_t tileSize, bool centre)
{
    // Multiplied in 64 bits, so that a large tile number cannot overflow before the result is
    // narrowed.
    const int64_t corner = int64_t(tile) * tileSize;
    if (!centre) {
        return int32_t(corner);
    }
    // Half the size is itself truncated: tile 2 of 100 units has its centre at 250, tile 2 of 25
    // units at 50 + 12 = 62.
    const int64_t half = tileSize / 2;
    return int32_t(corner < 0 ? corner - half : corner + half);
}

// The mapper of the map in play; not owned.
std::atomic<CSectorMapper*> g_CurrentSectorMapper{nullptr};
} // namespace

int32_t CSectorMapper::TruncateWorldCoordinate(float value)
{
    // Truncation toward zero; a value beyond 32 bits, or not a number, would
    // be undefined: such a position lies off every map.
    if (!(value > -2147483520.0f && value < 2147483520.0f)) {
        // A NaN fails both comparisons of the test, which is why the test is written negated; not
        // being above 0, it gives INT32_MIN. The bound is the largest float below 2^31.
        return value > 0.0f ? INT32_MAX : INT32_MIN;
    }
    return int32_t(value);
}

// Both grids exist from here on, so their getters never return null. The sector lists stay empty
// until Initialize, so until then IsValidSector refuses every index even though the default sizes
// describe 16 sectors.
CSectorMapper::CSectorMapper()
    : m_VisibilityGrid(std::make_unique<CTileVisibilityGrid>()),
      m_TerritoryGrid(std::make_unique<CTerritoryGrid>(DEFAULT_TILE_SCALE))
{
}

CSectorMapper::~CSectorMapper()
{
    // Cleared only when it is this mapper: another map may already have been made current, and
    // that one must stay.
    if (g_CurrentSectorMapper.load() == this) {
        g_CurrentSectorMapper.store(nullptr);
    }
    // Objects may outlive the map: they must not keep pointing at it.
    {
        // Runs before ClearAllObjects, while the filings' references still keep the objects alive.
        // The scope ends the hold first, since taking m_AllObjectsLock under m_ObjectsLock would
        // reverse the class's lock order.
        CSharedWriteGuard hold(m_ObjectsLock);
        for (const auto& entry : m_FiledSectors) {
            // An object that has since been given another mapper keeps that one.
            if (entry.first->GetSectorMapper() == this) {
                entry.first->SetSectorMapper(nullptr);
            }
        }
    }
    ClearAllObjects();
    ReleaseQuadTree();
    std::lock_guard<std::mutex> hold(m_PathFinderLock);
    if (IsAnyPathFinderInUseLocked()) {
        DebugMessage("ERROR: CSectorMapper: destroyed while a path finder of its pool is taken");
    }
    m_PathFinders.clear();
}

HRESULT CSectorMapper::Initialize(int32_t tileWidth, int32_t tileHeight, int32_t sectorWidth, int32_t sectorHeight,
                                  int32_t sectorsAcross, int32_t sectorsDown)
{
    const bool positive =
        tileWidth > 0 && tileHeight > 0 && sectorWidth > 0 && sectorHeight > 0 && sectorsAcross > 0 && sectorsDown > 0;
    const int64_t worldWidth = int64_t(tileWidth) * sectorWidth * sectorsAcross;
    const int64_t worldHeight = int64_t(tileHeight) * sectorHeight * sectorsDown;
    const int64_t sectorCount = int64_t(sectorsAcross) * sectorsDown;
    // Nothing has been assigned yet, so a refusal leaves the old grid whole. Tiles of 100 units,
    // 16 to a sector and 4 sectors across give a world width of 6400, which passes.
    if (!positive || worldWidth > INT32_MAX || worldHeight > INT32_MAX || sectorCount > INT32_MAX) {
        DebugMessage("ERROR: CSectorMapper::Initialize: tiles %d x %d, sectors of %d x %d tiles, %d x %d sectors "
                     "refused; the grid stays",
                     tileWidth, tileHeight, sectorWidth, sectorHeight, sectorsAcross, sectorsDown);
        return E_INVALIDARG;
    }
    // Compared before the fields below are overwritten, and in tiles: a new tile size alone does
    // not make the finders' grids the wrong size. The products fit 32 bits because the world
    // sizes, which are at least as large, were just tested.
    const bool resized = sectorWidth * sectorsAcross != m_MapWidth || sectorHeight * sectorsDown != m_MapHeight;
    m_TileWidth = tileWidth;
    m_TileHeight = tileHeight;
    m_SectorWidth = sectorWidth;
    m_SectorHeight = sectorHeight;
    m_SectorWorldWidth = tileWidth * sectorWidth;
    m_SectorWorldHeight = tileHeight * sectorHeight;
    m_SectorsAcross = sectorsAcross;
    m_SectorsDown = sectorsDown;
    m_SectorCount = sectorsAcross * sectorsDown;
    m_MapWidth = sectorWidth * sectorsAcross;
    m_MapHeight = sectorHeight * sectorsDown;
    m_MapWorldWidth = int32_t(worldWidth);
    m_MapWorldHeight = int32_t(worldHeight);
    // Above 0 only once SetRegionGrid has been called; a map without regions gets no records.
    if (m_RegionColumns > 0) {
        RebuildRegions();
    }

    // The old map's filings and sector nodes mean nothing on the new grid.
    ReleaseAllFilings();
    {
        // Must follow ReleaseAllFilings: assigning new lists discards the object pointers without
        // giving back their references.
        CSharedWriteGuard hold(m_ObjectsLock);
        m_SectorLists.assign(size_t(m_SectorCount), KindObjectMap());
    }
    ReleaseQuadTree();
    // A map the fog cannot cover plays without fog rather than failing;
    // the grid logged why.
    m_VisibilityGrid->Initialize(m_MapWidth, m_MapHeight, m_SectorWidth, m_SectorHeight);
    m_TerritoryGrid->Resize(m_MapWidth, m_MapHeight);
    // The grid takes a single scale, the tile width; the tile height does not enter.
    m_TerritoryGrid->SetScale(float(m_TileWidth));
    m_TileGrid.assign(size_t(m_MapWidth) * size_t(m_MapHeight), 0);
    // Left empty rather than resized: the tile sets have to be allocated again for the new map
    // through AllocateTileSetGrid.
    m_TileSetGrid.clear();
    m_Initialized = true;
    if (resized) {
        // Comes after the new sizes are stored, because the finders are built from this mapper and
        // CreatePathFinders checks their grids against m_MapWidth and m_MapHeight.
        RebuildPathFinders("the map size changed");
    }
    return S_OK;
}

float CSectorMapper::GetHeuristicWeight(int32_t x, int32_t y) const
{
    return 1.0f;
}

bool CSectorMapper::IsPositionInView(const SMapPosition& position) const
{
    const float margin = float(m_ViewMargin);
    // World y grows upward here, so top is the larger bound. With the default margin of 50, a view
    // from left 0 to right 1000 accepts x from -50 to 1050, both ends included.
    return float(m_ViewLeft) <= position.x + margin && float(m_ViewRight) >= position.x - margin &&
           float(m_ViewTop) >= position.y - margin && float(m_ViewBottom) <= position.y + margin;
}

void CSectorMapper::OnObjectEnteredTile(int32_t x, int32_t y, CBasicGameObject* object)
{
}

void CSectorMapper::AddTileListener(CBasicGameObject* unit, int32_t radius)
{
}

void CSectorMapper::RemoveTileListener(CBasicGameObject* unit, int32_t radius)
{
}

void CSectorMapper::ResizeTileListener(CBasicGameObject* unit, int32_t oldRadius, int32_t newRadius)
{
}

bool CSectorMapper::IsObjectShownToLocalPlayer(CBasicGameObject* object)
{
    return object != nullptr && !object->IsHiddenFromLocalPlayer();
}

int32_t CSectorMapper::WorldToTileX(int32_t worldX) const
{
    // The divisor is positive, as FloorDivide needs: it starts at 100 and Initialize refuses
    // anything below 1.
    return FloorDivide(worldX, m_TileWidth);
}

int32_t CSectorMapper::WorldToTileY(int32_t worldY) const
{
    return FloorDivide(worldY, m_TileHeight);
}

int32_t CSectorMapper::TileXToWorld(int32_t tileX, bool centre) const
{
    return TileToWorld(tileX, m_TileWidth, centre);
}

int32_t CSectorMapper::TileYToWorld(int32_t tileY, bool centre) const
{
    return TileToWorld(tileY, m_TileHeight, centre);
}

SMapPosition CSectorMapper::GetTilePosition(int32_t tileX, int32_t tileY, bool centre) const
{
    SMapPosition position;
    position.x = float(TileXToWorld(tileX, centre));
    position.y = float(TileYToWorld(tileY, centre));
    position.z = 0.0f;
    return position;
}

int32_t CSectorMapper::GetSectorX(int32_t tileX) const
{
    // With 16 tiles to a sector, tiles -15 to -1 also give 0, so a caller that may hold a negative
    // tile has to test it first, as GetSectorIndex does.
    return tileX / m_SectorWidth;
}

int32_t CSectorMapper::GetSectorY(int32_t tileY) const
{
    return tileY / m_SectorHeight;
}

int32_t CSectorMapper::WorldToSectorX(int32_t worldX) const
{
    return FloorDivide(worldX, m_SectorWorldWidth);
}

int32_t CSectorMapper::WorldToSectorY(int32_t worldY) const
{
    return FloorDivide(worldY, m_SectorWorldHeight);
}

int32_t CSectorMapper::GetSectorBlockX(int32_t worldX) const
{
    const int32_t tile = WorldToTileX(worldX);
    // The remainder of a negative tile is negative; adding the sector width and taking the
    // remainder again brings it into 0 .. width - 1. For world -1 in sectors of 16 tiles: tile -1,
    // remainder -1, then 15, block 1.
    return ((tile % m_SectorWidth + m_SectorWidth) % m_SectorWidth) / 8;
}

int32_t CSectorMapper::GetSectorBlockY(int32_t worldY) const
{
    const int32_t tile = WorldToTileY(worldY);
    return ((tile % m_SectorHeight + m_SectorHeight) % m_SectorHeight) / 8;
}

int32_t CSectorMapper::SectorCoordsToIndex(int32_t sectorX, int32_t sectorY) const
{
    if (sectorX < 0 || sectorY < 0 || sectorX >= m_SectorsAcross || sectorY >= m_SectorsDown) {
        return -1;
    }
    // With 4 sectors across, sector (2, 1) has index 2 + 1 * 4 = 6.
    return sectorX + sectorY * m_SectorsAcross;
}

int32_t CSectorMapper::GetSectorIndex(int32_t tileX, int32_t tileY) const
{
    // Tested before the division, which would truncate tile -1 to sector 0 and file it inside the
    // map.
    if (tileX < 0 || tileY < 0) {
        return -1;
    }
    return SectorCoordsToIndex(tileX / m_SectorWidth, tileY / m_SectorHeight);
}

int32_t CSectorMapper::SectorIndexOfPosition(const SMapPosition& position) const
{
    const int32_t tileX = WorldToTileX(TruncateWorldCoordinate(position.x));
    const int32_t tileY = WorldToTileY(TruncateWorldCoordinate(position.y));
    return GetSectorIndex(tileX, tileY);
}

void CSectorMapper::SectorIndexToCoords(int32_t index, int32_t& sectorX, int32_t& sectorY) const
{
    if (index < 0) {
        sectorX = -1;
        sectorY = -1;
        return;
    }
    // Undoes SectorCoordsToIndex: with 4 across, 6 gives (2, 1). There is no upper test, so an
    // index past the last sector gives a row past the last one.
    sectorX = index % m_SectorsAcross;
    sectorY = index / m_SectorsAcross;
}

bool CSectorMapper::IsTileInBounds(int32_t x, int32_t y) const
{
    return x >= 0 && y >= 0 && x < m_MapWidth && y < m_MapHeight;
}

bool CSectorMapper::IsPositionInMap(const SMapPosition& position) const
{
    // Truncation maps everything between -1 and 0 to 0, so x = -0.5 counts as inside and x = -1.0
    // does not.
    const int32_t x = TruncateWorldCoordinate(position.x);
    const int32_t y = TruncateWorldCoordinate(position.y);
    return x >= 0 && y >= 0 && x < m_MapWorldWidth && y < m_MapWorldHeight;
}

void CSectorMapper::ClampTileToMap(int32_t& x, int32_t& y) const
{
    // On a map 64 tiles wide, -3 becomes 0 and 70 becomes 63.
    x = x < 0 ? 0 : (x >= m_MapWidth ? m_MapWidth - 1 : x);
    y = y < 0 ? 0 : (y >= m_MapHeight ? m_MapHeight - 1 : y);
}

void CSectorMapper::SetViewRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    m_ViewLeft = left;
    m_ViewTop = top;
    m_ViewRight = right;
    m_ViewBottom = bottom;
}

void CSectorMapper::SetCurrentSectorMapper(CSectorMapper* mapper)
{
    // The atomic covers only the pointer itself. The mapper's owner must keep it alive while other
    // code uses what GetCurrentSectorMapper returned.
    g_CurrentSectorMapper.store(mapper);
}

CSectorMapper* CSectorMapper::GetCurrentSectorMapper()
{
    return g_CurrentSectorMapper.load();
}

void CSectorMapper::SetRegionGrid(int32_t columns, int32_t rows)
{
    // Raising the count to at least 1 also serves as the mark by which Initialize knows that
    // regions are in use.
    m_RegionColumns = columns > 0 ? columns : 1;
    m_RegionRows = rows > 0 ? rows : 1;
    RebuildRegions();
}

void CSectorMapper::RegisterInfluenceKind(int32_t kind)
{
    m_InfluenceKinds.insert(kind);
}

HRESULT CSectorMapper::SetPathMarks(int32_t unreachedMark, int32_t impassableMark)
{
    // With equal marks, a tile not yet reached could not be told from one that cannot be entered.
    if (unreachedMark == impassableMark) {
        DebugMessage("ERROR: CSectorMapper::SetPathMarks: unreached and impassable marks are both %d; marks stay",
                     unreachedMark);
        return E_INVALIDARG;
    }
    const bool changed = unreachedMark != m_UnreachedMark || impassableMark != m_ImpassableMark;
    m_UnreachedMark = unreachedMark;
    m_ImpassableMark = impassableMark;
    if (changed) {
        RebuildPathFinders("the path marks changed");
    }
    return S_OK;
}

void CSectorMapper::SetPathCostFactors(int32_t levelDescent, int32_t levelAscent, int32_t yStep, int32_t xStep,
                                       int32_t diagonalStep)
{
    const int32_t factors[5] = {levelDescent, levelAscent, yStep, xStep, diagonalStep};
    bool changed = false;
    for (int32_t i = 0; i < 5; ++i) {
        // The flag only gathers; each factor is stored whether or not it differs, so that the one
        // rebuild after the loop sees all five new values.
        changed = changed || factors[i] != m_PathCostFactors[i];
        m_PathCostFactors[i] = factors[i];
    }
    if (changed) {
        RebuildPathFinders("the path cost factors changed");
    }
}

HRESULT CSectorMapper::CreatePathFinders(int32_t count)
{
    if (count < 0) {
        DebugMessage("ERROR: CSectorMapper::CreatePathFinders: count %d refused; the pool stays", count);
        return E_INVALIDARG;
    }
    // Built aside and swapped in whole, so a failure leaves the old pool.
    std::vector<std::unique_ptr<CAStarPathFinder>> finders;
    try {
        finders.reserve(size_t(count));
        for (int32_t index = 0; index < count; ++index) {
            // The index given to the finder is its place in the vector; ReleasePathFinder relies
            // on the two agreeing.
            finders.push_back(std::make_unique<CAStarPathFinder>(this, index));
            if (finders.back()->GetWidth() != m_MapWidth || finders.back()->GetHeight() != m_MapHeight) {
                DebugMessage("ERROR: CSectorMapper::CreatePathFinders: finder %d of %d has no grid; the pool stays",
                             index, count);
                return E_OUTOFMEMORY;
            }
        }
    } catch (const std::bad_alloc&) {
        DebugMessage("ERROR: CSectorMapper::CreatePathFinders: out of memory for %d finders; the pool stays", count);
        return E_OUTOFMEMORY;
    }
    // Locked only now, so the old pool can still be borrowed from during the slow building. The
    // test and the swap share one hold, so no finder can be taken in between.
    std::lock_guard<std::mutex> hold(m_PathFinderLock);
    if (IsAnyPathFinderInUseLocked()) {
        DebugMessage("ERROR: CSectorMapper::CreatePathFinders: a path finder of the pool is taken; the pool stays");
        return E_FAIL;
    }
    // The old finders move into the local vector, which was declared before the lock guard and is
    // therefore destroyed after it: they are freed with the mutex already released.
    m_PathFinders.swap(finders);
    return S_OK;
}

HRESULT CSectorMapper::DestroyPathFinders()
{
    std::lock_guard<std::mutex> hold(m_PathFinderLock);
    if (IsAnyPathFinderInUseLocked()) {
        DebugMessage("ERROR: CSectorMapper::DestroyPathFinders: a path finder of the pool is taken; the pool stays");
        return E_FAIL;
    }
    m_PathFinders.clear();
    return S_OK;
}

CAStarPathFinder* CSectorMapper::AcquirePathFinder(uint32_t waitMs)
{
    std::unique_lock<std::mutex> hold(m_PathFinderLock);
    CAStarPathFinder* taken = nullptr;
    // Marks the finder as well as finding it, so it must run with m_PathFinderLock held. It walks
    // the pool afresh on each call and so also sees a pool swapped in during a wait.
    auto takeFree = [this, &taken]() {
        for (const std::unique_ptr<CAStarPathFinder>& finder : m_PathFinders) {
            if (!finder->m_InUse) {
                finder->m_InUse = true;
                taken = finder.get();
                return true;
            }
        }
        return false;
    };
    // The first try lets a waitMs of 0 return without blocking. wait_for runs takeFree under the
    // lock on each wake and once more at the timeout, so a spurious wake or a finder lost to
    // another thread just continues the wait.
    if (!takeFree() && waitMs > 0) {
        m_PathFinderFreed.wait_for(hold, std::chrono::milliseconds(waitMs), takeFree);
    }
    return taken;
}

void CSectorMapper::ReleasePathFinder(CAStarPathFinder* finder)
{
    if (finder == nullptr) {
        return;
    }
    {
        std::lock_guard<std::mutex> hold(m_PathFinderLock);
        const int32_t index = finder->GetPoolIndex();
        // Compares the pointer with the slot its index names, since a temporary finder may carry
        // an index that is out of range or belongs to another. The finder itself must still be
        // alive, as its index is read from it.
        if (index < 0 || size_t(index) >= m_PathFinders.size() || m_PathFinders[size_t(index)].get() != finder) {
            return;
        }
        finder->m_InUse = false;
    }
    // Signalled after the lock is given back, so the woken thread need not wait for it; one freed
    // finder can serve only one waiter.
    m_PathFinderFreed.notify_one();
}

int32_t CSectorMapper::GetPathFinderCount() const
{
    std::lock_guard<std::mutex> hold(m_PathFinderLock);
    return int32_t(m_PathFinders.size());
}

int32_t CSectorMapper::CountPathFindersInUse() const
{
    std::lock_guard<std::mutex> hold(m_PathFinderLock);
    int32_t count = 0;
    for (const std::unique_ptr<CAStarPathFinder>& finder : m_PathFinders) {
        count += finder->m_InUse ? 1 : 0;
    }
    return count;
}

// Takes no lock itself: m_PathFinderLock is not recursive, and the callers already hold it so that
// their answer stays true while they act on it.
bool CSectorMapper::IsAnyPathFinderInUseLocked() const
{
    for (const std::unique_ptr<CAStarPathFinder>& finder : m_PathFinders) {
        if (finder->m_InUse) {
            return true;
        }
    }
    return false;
}

void CSectorMapper::RebuildPathFinders(const char* reason)
{
    // The count is read under a lock that ends before CreatePathFinders takes it again. With no
    // pool yet, as during set-up, there is nothing to remake.
    const int32_t count = GetPathFinderCount();
    if (count == 0) {
        return;
    }
    DebugMessage("WARNING: CSectorMapper: %s after the path finders were made; remaking %d finders", reason, count);
    CreatePathFinders(count);
}

// The records follow the sector index order, so m_Regions[i] describes sector i: with 4 across,
// record 6 holds column 2, row 1.
void CSectorMapper::RebuildRegions()
{
    m_Regions.clear();
    m_Regions.reserve(size_t(m_SectorCount));
    for (int32_t row = 0; row < m_SectorsDown; ++row) {
        for (int32_t column = 0; column < m_SectorsAcross; ++column) {
            SSectorRegion region;
            region.column = column;
            region.row = row;
            m_Regions.push_back(region);
        }
    }
}
