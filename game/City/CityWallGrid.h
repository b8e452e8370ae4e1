#pragma once

#include "game/City/CityWallSegment.h"

#include <cstdint>
#include <memory>
#include <vector>

// The quarter-tile grid on which a city's wall ring is worked out: the
// footprint of the hub and the improvements is marked, small notches are
// filled, a clockwise walk from the north-west corner of the topmost
// footprint codes every ring cell (corners, straights, the one gate), and
// each coded cell becomes a wall segment.
//
// One int32 per quarter tile, row-major: cols = 4 x (tile width) + 8 and
// rows = 4 x (tile height) + 8. Tile (x, y) owns the cells at column
// 2 x (x - minX + 1) + dx and row 2 x (y - minY + 1) + dy; its quarter bits
// are 8 (dx 0, dy 0), 4 (1, 0), 1 (0, 1) and 2 (1, 1). Cell values: 0 empty,
// 1 footprint, 2 and 4..28 wall codes.
//
// Every read and write is bounded by the grid: a tile outside the box marks
// nothing, and the walk stops at the grid's edge.
//
// Threads: a grid belongs to the one call that made it.
class CCityWallGrid
{
public:
    static constexpr int32_t CELL_EMPTY = 0;
    static constexpr int32_t CELL_FOOTPRINT = 1;
    // A cell without a wall; a walked cell that keeps it becomes a filler.
    static constexpr int32_t CODE_NO_WALL = 2;
    static constexpr int32_t PIECE_FILLER = 20;
    // A box wider or taller than this (in tiles) comes from a damaged city
    // record: no city spreads that far, and its grid would be huge.
    static constexpr int32_t MAX_BOX_TILES = 512;

    // The grid of the tile box, all cells 0. 1 when made; 0 for an empty
    // box (a maximum below its minimum, compared unsigned as the city keeps
    // them), a box beyond MAX_BOX_TILES or a failed allocation.
    int Allocate(int32_t minX, int32_t maxX, int32_t minY, int32_t maxY);
    // The cells the last Allocate asked for (also when it failed); 0 for an
    // empty box.
    int64_t GetRequestedCellCount() const { return m_RequestedCells; }
    int32_t GetColumnCount() const { return m_Cols; }
    int32_t GetRowCount() const { return m_Rows; }
    // The cell's value; 0 outside the grid.
    int32_t GetCell(int32_t column, int32_t row) const;

    // Marks the tile's quarters whose bits are in the mask as footprint; a
    // mask without quarter bits (a type that does not place by quarters)
    // marks all four. A tile outside the box marks nothing.
    void MarkWallSubTiles(int32_t tileX, int32_t tileY, uint32_t mask);
    // Passes over the cells until one changes nothing: an empty cell with
    // three or four footprint neighbours (up, down, left, right, inside the
    // grid) becomes footprint at once, so later cells of the pass see it.
    void FillWallGaps();
    // The code of a cell from its eight neighbours (set when inside the grid
    // and holding 1 or 2); 2 for an index outside the grid or without one.
    int32_t ClassifyWallCell(int32_t index) const;
    // The clockwise walk around the ring of the first coded cell in grid
    // order: corners settled, the gate placed in the first straight pair. 1
    // when walked; 0 when no cell gets a code above 8 (nothing marked): the
    // walk does not run and no cell is coded. cityName goes into the line
    // logged when the walk meets a cell twice.
    int32_t CalcWallDirections(const char* cityName);
    // Appends a segment (without graphics) for each cell holding 2 or a code
    // above 8, in grid order.
    void CollectSegments(std::vector<SCityWallSegment>& out) const;

private:
    bool IsInside(int32_t column, int32_t row) const
    {
        return column >= 0 && row >= 0 && column < m_Cols && row < m_Rows;
    }
    // Footprint or "no wall": what a neighbour counts as.
    bool IsSetAt(int32_t column, int32_t row) const;
    bool IsFootprintAt(int32_t column, int32_t row) const;

    std::unique_ptr<int32_t[]> m_Cells;
    int32_t m_Cols = 0;
    int32_t m_Rows = 0;
    int32_t m_MinX = 0;
    int32_t m_MinY = 0;
    int64_t m_RequestedCells = 0;
};

// The piece's turn about the vertical axis in radians: pi for types 1, 6,
// 11, 14; pi/2 for 2, 7, 9, 16; 3pi/2 for 3, 4, 10, 18; 0 for the others.
float GetWallPieceAngle(int32_t pieceType);
