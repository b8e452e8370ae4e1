#pragma once

#include "platform/os/HResult.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class CAStarPathFinder;

// A point in world units on the map plane (x, y) with its height z.
struct SMapPosition
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// The sector of a region grid: its column and row in the sector grid.
struct SSectorRegion
{
    int32_t column = 0;
    int32_t row = 0;
};

// The spatial index of one map (the world map or a tactical map): tiles of
// a fixed size in world units, grouped into equal sectors, with the
// conversions between world units, tiles and sectors, and the pool of A*
// path finders that searches on the map borrow from. Objects are filed by
// sector and kind by the game object model, which builds on this class.
//
// Set-up, in this order, on the game thread before any search: the path
// cost factors and marks, Initialize, CreatePathFinders, the influence
// kinds. The finders copy the marks, factors and map size when they are
// made, so a later change of any of them rebuilds the pool.
//
// Threads: after set-up the grid fields are read-only and may be read from
// any thread. The pool (every finder's in-use mark) is guarded by
// m_PathFinderLock; AcquirePathFinder and ReleasePathFinder may be called
// from any thread. The rest is game thread only.
class CSectorMapper
{
public:
    // The path marks until SetPathMarks.
    static constexpr int32_t DEFAULT_UNREACHED_MARK = -1;
    static constexpr int32_t DEFAULT_IMPASSABLE_MARK = -2;

    CSectorMapper();
    // Every handle on a finder of the pool must have ended.
    virtual ~CSectorMapper();
    CSectorMapper(const CSectorMapper&) = delete;
    CSectorMapper& operator=(const CSectorMapper&) = delete;

    // Tile size in world units, sector size in tiles, sector counts.
    // E_INVALIDARG with an "ERROR: " line for a value below 1 or a map whose
    // size in world units does not fit 32 bits; the old grid stays. A pool
    // made for another map size is rebuilt with its old count.
    virtual HRESULT Initialize(int32_t tileWidth, int32_t tileHeight, int32_t sectorWidth, int32_t sectorHeight,
                               int32_t sectorsAcross, int32_t sectorsDown);
    // The factor by which the A* search weighs its estimate at a tile: 1.0
    // here; a derived mapper may favour tiles such as roads. Called from every
    // searching thread, so an override must be safe to call concurrently.
    virtual float GetHeuristicWeight(int32_t x, int32_t y) const;

    // The map code's name for Initialize.
    HRESULT Setup(int32_t tileWidth, int32_t tileHeight, int32_t sectorWidth, int32_t sectorHeight,
                  int32_t sectorsAcross, int32_t sectorsDown)
    {
        return Initialize(tileWidth, tileHeight, sectorWidth, sectorHeight, sectorsAcross, sectorsDown);
    }

    // World coordinate (already truncated to an integer) to tile by floor
    // division: -1 is tile -1, not tile 0.
    int32_t WorldToTileX(int32_t worldX) const;
    int32_t WorldToTileY(int32_t worldY) const;
    // The tile's corner, or its centre; a negative tile's centre lies half a
    // tile further from 0 (tile -1 of 100 units: -150).
    int32_t TileXToWorld(int32_t tileX, bool centre) const;
    int32_t TileYToWorld(int32_t tileY, bool centre) const;
    // (TileXToWorld, TileYToWorld, 0.0).
    SMapPosition GetTilePosition(int32_t tileX, int32_t tileY, bool centre) const;
    // Tile column (row) to sector column (row), truncating: no range test.
    int32_t GetSectorX(int32_t tileX) const;
    int32_t GetSectorY(int32_t tileY) const;
    bool IsTileInBounds(int32_t x, int32_t y) const;
    // The height level of a tile for the A* estimate; every tile is level 0.
    int32_t GetTileLevel(int32_t x, int32_t y) const { return 0; }

    int32_t GetTileWidth() const { return m_TileWidth; }
    int32_t GetTileHeight() const { return m_TileHeight; }
    int32_t GetSectorWidth() const { return m_SectorWidth; }
    int32_t GetSectorHeight() const { return m_SectorHeight; }
    int32_t GetSectorWorldWidth() const { return m_SectorWorldWidth; }
    int32_t GetSectorWorldHeight() const { return m_SectorWorldHeight; }
    int32_t GetSectorsAcross() const { return m_SectorsAcross; }
    int32_t GetSectorsDown() const { return m_SectorsDown; }
    int32_t GetSectorCount() const { return m_SectorCount; }
    // In tiles.
    int32_t GetMapWidth() const { return m_MapWidth; }
    int32_t GetMapHeight() const { return m_MapHeight; }
    // In world units.
    int32_t GetMapWorldWidth() const { return m_MapWorldWidth; }
    int32_t GetMapWorldHeight() const { return m_MapWorldHeight; }
    bool IsInitialized() const { return m_Initialized; }

    // Divides the sector grid into regions of columns by rows sectors (0 or
    // less is taken as 1) and makes one record per sector, row by row,
    // holding the sector's column and row. Initialize remakes the records for
    // its new sector grid.
    void SetRegionGrid(int32_t columns, int32_t rows);
    int32_t GetRegionColumns() const { return m_RegionColumns; }
    int32_t GetRegionRows() const { return m_RegionRows; }
    const std::vector<SSectorRegion>& GetRegions() const { return m_Regions; }

    // Object kinds whose objects exert territory influence.
    void RegisterInfluenceKind(int32_t kind);
    // The map code's name for RegisterInfluenceKind.
    void ReserveValue(int32_t value) { RegisterInfluenceKind(value); }
    const std::set<int32_t>& GetInfluenceKinds() const { return m_InfluenceKinds; }

    // The values the finders write for a tile not reached and a tile that
    // cannot be entered. E_INVALIDARG with an "ERROR: " line when they are
    // equal; the old marks stay.
    HRESULT SetPathMarks(int32_t unreachedMark, int32_t impassableMark);
    // The map code's name for SetPathMarks.
    HRESULT SetMarkers(int32_t unreachedMark, int32_t impassableMark)
    {
        return SetPathMarks(unreachedMark, impassableMark);
    }
    int32_t GetUnreachedMark() const { return m_UnreachedMark; }
    int32_t GetImpassableMark() const { return m_ImpassableMark; }

    // The A* estimate's factors; the world map uses 10, 10, 8, 8, 8.
    void SetPathCostFactors(int32_t levelDescent, int32_t levelAscent, int32_t yStep, int32_t xStep,
                            int32_t diagonalStep);
    // The map code's name for SetPathCostFactors.
    void SetLayout(int32_t levelDescent, int32_t levelAscent, int32_t yStep, int32_t xStep, int32_t diagonalStep)
    {
        SetPathCostFactors(levelDescent, levelAscent, yStep, xStep, diagonalStep);
    }
    // All five, in the order SetPathCostFactors takes them.
    const int32_t* GetPathCostFactors() const { return m_PathCostFactors; }

    // Replaces the pool by count finders for the current map size.
    // E_INVALIDARG for a negative count, E_FAIL while a finder of the old
    // pool is taken, E_OUTOFMEMORY when a finder's grids could not be had;
    // each with an "ERROR: " line, and the old pool stays.
    HRESULT CreatePathFinders(int32_t count);
    // E_FAIL with an "ERROR: " line while a finder is taken; nothing is freed.
    HRESULT DestroyPathFinders();
    // The first free finder, marked taken, or null when every finder is
    // still taken after waitMs. Callers that cannot cope with null use a
    // CAStarPathFinderHandle, which falls back to a temporary finder.
    CAStarPathFinder* AcquirePathFinder(uint32_t waitMs = 0);
    // Gives a finder of this pool back; any other pointer is ignored.
    void ReleasePathFinder(CAStarPathFinder* finder);
    int32_t GetPathFinderCount() const;
    int32_t CountPathFindersInUse() const;

private:
    // Caller holds m_PathFinderLock.
    bool IsAnyPathFinderInUseLocked() const;
    // Remakes an existing pool after the size, marks or factors changed.
    void RebuildPathFinders(const char* reason);
    void RebuildRegions();

    int32_t m_TileWidth = 100;
    int32_t m_TileHeight = 100;
    int32_t m_SectorWidth = 16;
    int32_t m_SectorHeight = 16;
    int32_t m_SectorWorldWidth = 1600;
    int32_t m_SectorWorldHeight = 1600;
    int32_t m_SectorsAcross = 4;
    int32_t m_SectorsDown = 4;
    int32_t m_SectorCount = 16;
    int32_t m_MapWidth = 64;
    int32_t m_MapHeight = 64;
    int32_t m_MapWorldWidth = 6400;
    int32_t m_MapWorldHeight = 6400;

    int32_t m_UnreachedMark = DEFAULT_UNREACHED_MARK;
    int32_t m_ImpassableMark = DEFAULT_IMPASSABLE_MARK;
    int32_t m_PathCostFactors[5] = {1, 1, 1, 1, 1};

    mutable std::mutex m_PathFinderLock;
    std::condition_variable m_PathFinderFreed;   // signalled by ReleasePathFinder
    std::vector<std::unique_ptr<CAStarPathFinder>> m_PathFinders;   // guarded by m_PathFinderLock

    std::set<int32_t> m_InfluenceKinds;
    int32_t m_RegionColumns = 0;                 // 0 until SetRegionGrid
    int32_t m_RegionRows = 0;
    std::vector<SSectorRegion> m_Regions;
    bool m_Initialized = false;
};
