#pragma once

#include "engine/Core/GridPoint.h"
#include "engine/Polyline.h"
#include "engine/TerritoryCell.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

// Which player owns each tile of a map, and which environment that
// ownership imposes. Every influence source (a city's tiles, a wildlands
// area) adds a strength that falls off with distance around its tile; the
// strongest sum above a floor owns the tile. The grid lists the tiles whose
// owner or environment changed until the world has applied them, marks on
// which sides each tile's neighbour has another owner, and turns one
// owner's tiles into border polylines in world units.
//
// Threads: the computer players' turn threads add influence (their cities'
// tiles) while other turns read tile owners, so every change and every read
// of the influence sums, the changed-cell list and the border edges is under
// m_Lock. GetTileOwner, GetTileEnvironment, CollectOwnersInRect, the size and
// GetCell read without it: the owner and environment of a cell are atomic,
// and the cells live in blocks that are never freed before the grid, so a
// reader that raced a Resize reads a cell of the old block, never freed
// memory. A Resize to new dimensions therefore keeps the old block (its
// influence sums emptied) until the grid goes.
class CTerritoryGrid
{
public:
    // A 1 x 1 grid; scale is the tile size in world units.
    explicit CTerritoryGrid(float scale);

    // Discards every cell: width columns of height reset cells, none when
    // either is 0 or below.
    void Resize(int32_t width, int32_t height);
    // The scale is set with the map, before any turn runs.
    void SetScale(float scale) { m_Scale = scale; }
    float GetScale() const { return m_Scale; }
    int32_t GetWidth() const { return CurrentBlock().width; }
    int32_t GetHeight() const { return CurrentBlock().height; }
    // Resets every cell; the changed-cell list stays.
    void ClearInfluences();
    // Lays the whole territory anew. Between the two calls every influence
    // goes into cells of their own, starting empty, while readers still see
    // the old owners; EndRebuild then takes the new cells over and lists
    // exactly the cells whose owner or environment differ from before (a
    // cell that lost its owner among them), in place of what the additions
    // would have listed. Calls do not nest.
    void BeginRebuild();
    void EndRebuild();

    // -1 outside the grid or for a tile nobody owns.
    int32_t GetTileOwner(int32_t x, int32_t y) const;
    int32_t GetTileEnvironment(int32_t x, int32_t y) const;
    // The cell, or null outside the grid. Fields other than the owner and
    // the environment are for the thread that changes the grid.
    const CTerritoryCell* GetCell(int32_t x, int32_t y) const;

    // Spreads strength over the square of ceil(radius) tiles around (x, y):
    // 1.1 x strength at the centre falling to 0.1 x strength at the edge,
    // and records it as the tile's source. A positive strength on a tile
    // that holds a source first withdraws that source's spread. A radius of
    // 0 or below (or not a number) reaches the centre alone at full
    // strength. The reach is capped by the grid's width. Returns 1.
    int32_t AddInfluence(int32_t x, int32_t y, int32_t owner, int32_t environment, float strength, float radius);
    // Each listed tile inside the grid gets the full strength, no spread;
    // 0 for an empty list, else 1.
    int32_t AddInfluenceToTiles(const std::vector<CGridPoint>& tiles, int32_t owner, int32_t environment,
                                float strength);

    // Sorts the changed-cell list by x then y and drops duplicates; false
    // when it is empty.
    bool HasChanges();
    // A copy, in order after HasChanges; read by the world's territory update.
    std::vector<CGridPoint> GetChangedCells() const;
    // Drops the cells the last HasChanges sorted; cells changed since (by a
    // turn thread while the world applied the others) stay for the next
    // update. Returns how many stay.
    size_t ClearChangedCells();

    // Every cell's border edges from its four neighbours' owners, a
    // neighbour outside the grid counting as -1.
    void RebuildBorderEdges();
    // The border polylines of every tile of owner, in world units. Returns 1.
    int32_t BuildOwnerOutline(int32_t owner, std::vector<CPolyline>& out) const;
    // The owner of every owned cell of the rectangle, both corners included.
    void CollectOwnersInRect(std::set<int32_t>& out, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;

    // A tile's outline points for its border edges (1 to 15), appended in
    // the fixed order of each edge mask; nothing for 0.
    static void AppendCellOutline(int32_t x, int32_t y, uint32_t edges, float scale, CPolyline& points);
    // Orders points into polylines by nearest neighbour: a polyline ends
    // where the next nearest point lies more than 3 tiles away, and each is
    // simplified with a tolerance of 5 world units. A trailing single point
    // makes no polyline. Quadratic in the points, without a table of pairs.
    void ChainOutlinePoints(const CPolyline& points, std::vector<CPolyline>& out) const;

private:
    // Column x holds cells x * height ... + height - 1; no cells when either
    // dimension is 0 or below. Its size never changes once published.
    struct SCellBlock
    {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<CTerritoryCell> cells;
    };

    const SCellBlock& CurrentBlock() const { return *m_Block.load(std::memory_order_acquire); }
    static const CTerritoryCell* CellOf(const SCellBlock& block, int32_t x, int32_t y);
    // The cell additions go to (the rebuild's own while one runs), or null
    // outside the grid; under m_Lock.
    CTerritoryCell* FindCell(int32_t x, int32_t y);
    void AddCellInfluence(int32_t x, int32_t y, int32_t owner, int32_t environment, float amount);
    void ResetCells(SCellBlock& block);

    mutable std::mutex m_Lock;
    std::vector<std::unique_ptr<SCellBlock>> m_Blocks;   // the current one last; under m_Lock
    std::atomic<SCellBlock*> m_Block{nullptr};           // m_Blocks.back(), for readers without the lock
    std::vector<CGridPoint> m_ChangedCells;
    size_t m_SortedChanges = 0;   // the front of m_ChangedCells that the last HasChanges sorted
    // A rebuild's cells, laid out as the current block's; under m_Lock.
    std::vector<CTerritoryCell> m_RebuildCells;
    bool m_Rebuilding = false;
    float m_Scale;
};
