/*
 * Turns the tiles a city covers into a ring of wall pieces around them. It works on a grid with
 * four cells per tile, which is shared by all steps and rewritten in place, so the order counts:
 * Allocate, MarkWallSubTiles for the tiles, FillWallGaps, CalcWallDirections, then
 * CollectSegments. The marked cells are the footprint; the walk follows its outside edge and
 * replaces cell values with wall codes, which the last step turns into piece types and tile
 * positions.
 */
#include "game/City/CityWallGrid.h"

#include "engine/Core/DebugLog.h"

#include <new>

namespace
{
// The wall code by neighbours: row high = S + 2 SE + 4 E + 8 NE, column
// low = N + 2 NW + 4 W + 8 SW.
constexpr int8_t WALL_CODES[16][16] = {
    {2, 10, 19, 10, 12, 15, 12, 15, 17, 15, 12, 15, 12, 15, 12, 15},
    {9, 9, 13, 9, 13, 2, 13, 2, 9, 9, 13, 9, 13, 2, 13, 2},
    {18, 16, 4, 18, 13, 15, 13, 15, 9, 9, 9, 9, 13, 15, 13, 15},
    {9, 9, 9, 9, 13, 2, 13, 2, 9, 9, 9, 9, 13, 2, 13, 2},
    {11, 16, 16, 16, 11, 2, 11, 2, 14, 16, 14, 16, 11, 2, 11, 2},
    {14, 2, 14, 2, 2, 2, 2, 2, 14, 2, 14, 2, 2, 2, 2, 2},
    {11, 16, 16, 16, 11, 2, 11, 2, 14, 16, 14, 16, 11, 2, 11, 2},
    {14, 2, 14, 2, 2, 2, 2, 2, 14, 2, 14, 2, 2, 2, 2, 2},
    {20, 10, 10, 10, 15, 15, 15, 15, 5, 15, 12, 15, 15, 15, 15, 15},
    {9, 9, 13, 9, 13, 2, 13, 2, 9, 9, 13, 9, 13, 2, 13, 2},
    {11, 16, 11, 18, 13, 15, 13, 15, 9, 9, 9, 9, 13, 15, 13, 15},
    {9, 9, 9, 9, 13, 2, 13, 2, 9, 9, 9, 9, 13, 2, 13, 2},
    {11, 16, 16, 16, 11, 2, 11, 2, 14, 16, 14, 16, 11, 2, 11, 2},
    {14, 2, 14, 2, 2, 2, 2, 2, 14, 2, 14, 2, 2, 2, 2, 2},
    {11, 16, 16, 16, 11, 2, 11, 2, 14, 16, 14, 16, 11, 2, 11, 2},
    {14, 2, 14, 2, 2, 2, 2, 2, 14, 2, 14, 2, 2, 2, 2, 2},
};

// Codes of the walk.
constexpr int32_t WALL_CODE_DIAGONAL_A = 4;
constexpr int32_t WALL_CODE_DIAGONAL_B = 5;
constexpr int32_t WALL_CODE_FIRST_WALL = 9;   // codes above 8 are walls
// Codes 9 to 12 are the four straight sides, and the walk passes them without turning. The codes
// from 13 to 20 are corners.
constexpr int32_t WALL_CODE_LAST_STRAIGHT = 12;
// The gate's first cell in a straight of code c is 21 + 2 (c - 9).
constexpr int32_t WALL_CODE_FIRST_GATE = 21;

enum EWallWalkDirection
{
    WALL_WALK_NORTH,
    WALL_WALK_WEST,
    WALL_WALK_SOUTH,
    WALL_WALK_EAST,
};

// Where a piece type looks: the footprint cell it faces (column, row step).
struct SWallFacing
{
    int32_t dx;
    int32_t dy;
};

// The step leads from the wall cell towards the footprint: piece 0, the northern side, looks one
// row down. Gate halves share the facing of their side, so 12 and 13 go with 0. An unlisted type
// faces its own cell.
SWallFacing GetWallFacing(int32_t pieceType)
{
    switch (pieceType) {
    case 0:
    case 12:
    case 13:
        return {0, 1};
    case 1:
    case 14:
    case 15:
        return {0, -1};
    case 2:
    case 16:
    case 17:
        return {1, 0};
    case 3:
    case 18:
    case 19:
        return {-1, 0};
    case 4:
    case 8:
        return {-1, 1};
    case 5:
    case 9:
        return {1, 1};
    case 6:
    case 10:
        return {-1, -1};
    case 7:
    case 11:
        return {1, -1};
    default:
        return {0, 0};
    }
}

// Halves rounding down: a facing cell left of column 0 lies in the tile
// before the box, not in its first tile.
int32_t WallHalfDown(int32_t value)
{
    // Plain division would turn -1 into 0, the same as column 1. Here -1 and -2 both give -1, and
    // 3 gives 1.
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

// Only the parity of the cell counts, so grid columns and plain 0 or 1 offsets both work. Column
// 3, row 2 gives 4, the north-east quarter.
int32_t WallQuarterBit(int32_t column, int32_t row)
{
    if (row % 2 == 0) {
        return column % 2 == 0 ? 8 : 4;
    }
    return column % 2 == 0 ? 1 : 2;
}

// The code the walk settles at a cell and the turn it takes there.
int32_t SettleWallCode(int32_t code, EWallWalkDirection& direction)
{
    // In the two diagonal codes the footprint touches the cell at two opposite corners, so the
    // heading decides which corner piece results. Code 4 reached going north turns west and
    // becomes 16; reached going west it turns north and becomes 13.
    if (code == WALL_CODE_DIAGONAL_A) {
        switch (direction) {
        case WALL_WALK_NORTH: direction = WALL_WALK_WEST; return 16;
        case WALL_WALK_WEST: direction = WALL_WALK_NORTH; return 13;
        case WALL_WALK_SOUTH: direction = WALL_WALK_EAST; return 13;
        case WALL_WALK_EAST: direction = WALL_WALK_SOUTH; return 16;
        }
    }
    if (code == WALL_CODE_DIAGONAL_B) {
        switch (direction) {
        case WALL_WALK_NORTH: direction = WALL_WALK_EAST; return 15;
        case WALL_WALK_WEST: direction = WALL_WALK_SOUTH; return 15;
        case WALL_WALK_SOUTH: direction = WALL_WALK_WEST; return 14;
        case WALL_WALK_EAST: direction = WALL_WALK_NORTH; return 14;
        }
    }
    // Each corner code joins two sides and turns only the two headings that can arrive at it;
    // other headings pass unchanged. Round a plain block the walk goes clockwise: 17 turns east to
    // south, 19 south to west, 20 west to north.
    if (code == 13 || code == 20) {
        direction = direction == WALL_WALK_WEST ? WALL_WALK_NORTH
                  : direction == WALL_WALK_SOUTH ? WALL_WALK_EAST : direction;
    } else if (code == 14 || code == 19) {
        direction = direction == WALL_WALK_EAST ? WALL_WALK_NORTH
                  : direction == WALL_WALK_SOUTH ? WALL_WALK_WEST : direction;
    } else if (code == 15 || code == 18) {
        direction = direction == WALL_WALK_WEST ? WALL_WALK_SOUTH
                  : direction == WALL_WALK_NORTH ? WALL_WALK_EAST : direction;
    } else if (code == 16 || code == 17) {
        direction = direction == WALL_WALK_EAST ? WALL_WALK_SOUTH
                  : direction == WALL_WALK_NORTH ? WALL_WALK_WEST : direction;
    }
    return code;
}
} // namespace

// Any earlier grid is dropped first, so a failed call leaves an empty grid on which the other
// methods do nothing. A box of 3 by 2 tiles gets 20 by 16 cells, more than its 6 by 4 quarters
// need, which leaves free cells around the footprint for the wall.
int CCityWallGrid::Allocate(int32_t minX, int32_t maxX, int32_t minY, int32_t maxY)
{
    m_Cells.reset();
    m_Cols = 0;
    m_Rows = 0;
    m_RequestedCells = 0;
    if (uint32_t(maxX) < uint32_t(minX) || uint32_t(maxY) < uint32_t(minY)) {
        return 0;
    }
    // Computed in 64 bits so that extreme coordinates can't overflow before the size limit is
    // tested.
    const int64_t width = int64_t(maxX) - int64_t(minX) + 1;
    const int64_t height = int64_t(maxY) - int64_t(minY) + 1;
    const int64_t cols = 4 * width + 8;
    const int64_t rows = 4 * height + 8;
    // Stored before the limit is checked, so the wanted size is known even when the box is
    // refused.
    m_RequestedCells = cols * rows;
    if (width > MAX_BOX_TILES || height > MAX_BOX_TILES) {
        return 0;
    }
    // The trailing parentheses zero every cell, and nothrow turns a failed allocation into a
    // return of 0.
    m_Cells.reset(new (std::nothrow) int32_t[size_t(m_RequestedCells)]());
    if (!m_Cells) {
        return 0;
    }
    m_Cols = int32_t(cols);
    m_Rows = int32_t(rows);
    m_MinX = minX;
    m_MinY = minY;
    return 1;
}

// Cells outside the grid read as empty, which lets the neighbour tests run at the border without
// checks of their own.
int32_t CCityWallGrid::GetCell(int32_t column, int32_t row) const
{
    return IsInside(column, row) ? m_Cells[size_t(row) * size_t(m_Cols) + size_t(column)] : CELL_EMPTY;
}

// Wall codes don't count as set. The ring can thus be written into the grid during the walk
// without changing how the cells after it are classified.
bool CCityWallGrid::IsSetAt(int32_t column, int32_t row) const
{
    const int32_t value = GetCell(column, row);
    return value == CELL_FOOTPRINT || value == CODE_NO_WALL;
}

bool CCityWallGrid::IsFootprintAt(int32_t column, int32_t row) const
{
    return GetCell(column, row) == CELL_FOOTPRINT;
}

void CCityWallGrid::MarkWallSubTiles(int32_t tileX, int32_t tileY, uint32_t mask)
{
    if (!m_Cells) {
        return;
    }
    // Quarter bits by (dx, dy): 8 (0, 0), 4 (1, 0), 1 (0, 1), 2 (1, 1).
    constexpr uint32_t ALL_QUARTERS = 15;
    // A mask with none of the low four bits set means the whole tile.
    const uint32_t quarters = (mask & ALL_QUARTERS) != 0 ? mask : ALL_QUARTERS;
    // The added 1 keeps one tile of margin before the box, so the tile at the minimum corner
    // starts at column 2, row 2. CollectSegments undoes this offset, and the two must agree.
    const int64_t baseColumn = 2 * (int64_t(tileX) - m_MinX + 1);
    const int64_t baseRow = 2 * (int64_t(tileY) - m_MinY + 1);
    for (int32_t dy = 0; dy < 2; ++dy) {
        for (int32_t dx = 0; dx < 2; ++dx) {
            const int64_t column = baseColumn + dx;
            const int64_t row = baseRow + dy;
            const uint32_t bit = uint32_t(WallQuarterBit(dx, dy));
            if ((quarters & bit) == 0 || column < 0 || row < 0 || column >= m_Cols || row >= m_Rows) {
                continue;
            }
            m_Cells[size_t(row) * size_t(m_Cols) + size_t(column)] = CELL_FOOTPRINT;
        }
    }
}

// Closes notches one cell wide, where a wall would have no room to turn. It must run before the
// walk, since it counts only footprint cells.
void CCityWallGrid::FillWallGaps()
{
    if (!m_Cells) {
        return;
    }
    bool changed = true;
    // One filled cell can complete the next, so passes repeat until nothing changes. A slot open
    // to the north closes one row per pass from its bottom, while one open to the south closes in
    // a single pass. It ends because cells only ever go from empty to footprint.
    while (changed) {
        changed = false;
        for (int32_t row = 0; row < m_Rows; ++row) {
            for (int32_t column = 0; column < m_Cols; ++column) {
                int32_t& cell = m_Cells[size_t(row) * size_t(m_Cols) + size_t(column)];
                if (cell != CELL_EMPTY) {
                    continue;
                }
                const int32_t neighbours = int32_t(IsFootprintAt(column, row - 1)) +
                                           int32_t(IsFootprintAt(column, row + 1)) +
                                           int32_t(IsFootprintAt(column - 1, row)) +
                                           int32_t(IsFootprintAt(column + 1, row));
                if (neighbours >= 3) {
                    cell = CELL_FOOTPRINT;
                    changed = true;
                }
            }
        }
    }
}

// Looks only at the eight neighbours and not at the cell's own value. With the footprint to the
// south and south-east, high is 1 + 2 = 3 and low is 0, which gives code 9, a northern side. An
// index outside the grid gives no wall.
int32_t CCityWallGrid::ClassifyWallCell(int32_t index) const
{
    if (!m_Cells || index < 0 || int64_t(index) >= int64_t(m_Cols) * m_Rows) {
        return CODE_NO_WALL;
    }
    const int32_t column = index % m_Cols;
    const int32_t row = index / m_Cols;
    const int32_t low = int32_t(IsSetAt(column, row - 1)) + 2 * int32_t(IsSetAt(column - 1, row - 1)) +
                        4 * int32_t(IsSetAt(column - 1, row)) + 8 * int32_t(IsSetAt(column - 1, row + 1));
    const int32_t high = int32_t(IsSetAt(column, row + 1)) + 2 * int32_t(IsSetAt(column + 1, row + 1)) +
                         4 * int32_t(IsSetAt(column + 1, row)) + 8 * int32_t(IsSetAt(column + 1, row - 1));
    return WALL_CODES[high][low];
}

// Walks once round the footprint and writes a settled code into each cell it passes. Round a block
// of 2 by 2 cells it starts at corner 18, puts the gate 21, 22 on the northern side, then passes
// 17, 12, 12, 19, 10, 10, 20, 11, 11 and is back at the start. The result is 0 only without cells
// or without a wall to follow; a walk that stops early still returns 1 and keeps what it wrote.
int32_t CCityWallGrid::CalcWallDirections(const char* cityName)
{
    if (!m_Cells) {
        return 0;
    }
    const int32_t cellCount = m_Cols * m_Rows;
    int32_t start = -1;
    for (int32_t index = 0; index < cellCount; ++index) {
        const int32_t code = ClassifyWallCell(index);
        if (code >= WALL_CODE_FIRST_WALL) {
            m_Cells[size_t(index)] = code;
            start = index;
            break;
        }
    }
    // Nothing marked: there is no ring to walk.
    if (start < 0) {
        return 0;
    }
    const int32_t steps[] = {-m_Cols, -1, m_Cols, 1};   // north, west, south, east
    // In reading order the first wall cell is the north-west corner outside the topmost footprint
    // cells, so the wall continues to the east.
    EWallWalkDirection direction = WALL_WALK_EAST;
    int32_t previous = start;
    int32_t previousCode = m_Cells[size_t(start)];
    bool gatePlaced = false;
    // A bitmap, not a list: the walk meets each cell at most once, and a
    // long ring must not cost a search per step.
    std::vector<uint8_t> visited(size_t(cellCount), 0);
    visited[size_t(start)] = 1;
    int32_t current = start + 1;
    while (current != start) {
        if (current < 0 || current >= cellCount) {
            EchoDebugMessage("WARNING: CCity::UpdateCityWalls_CalcWallDirections left the grid %s",
                             cityName != nullptr ? cityName : "");
            break;
        }
        // Meeting a cell again before the start means the path can't close; without this stop it
        // could circle forever.
        if (visited[size_t(current)] != 0) {
            DebugMessage("CCity::UpdateCityWalls_CalcWallDirections loop %s", cityName != nullptr ? cityName : "");
            break;
        }
        visited[size_t(current)] = 1;
        int32_t code = ClassifyWallCell(current);
        if (code >= WALL_CODE_FIRST_WALL && code <= WALL_CODE_LAST_STRAIGHT) {
            // The city gets a single gate, two cells wide, at the first place where two equal
            // straight codes follow each other. The earlier cell is rewritten as the first half:
            // two cells of code 10 become 23 and 24.
            if (previousCode == code && !gatePlaced) {
                const int32_t gate = WALL_CODE_FIRST_GATE + 2 * (code - WALL_CODE_FIRST_WALL);
                if (previous > 0 && previous < cellCount) {
                    m_Cells[size_t(previous)] = gate;
                }
                code = gate + 1;
                gatePlaced = true;
            }
        } else {
            // A corner can change the heading, so it must be settled before the step at the end of
            // the loop uses it.
            code = SettleWallCode(code, direction);
        }
        if (current > 0) {
            m_Cells[size_t(current)] = code;
        }
        previous = current;
        previousCode = code;
        current += steps[direction];
    }
    return 1;
}

void CCityWallGrid::CollectSegments(std::vector<SCityWallSegment>& out) const
{
    if (!m_Cells) {
        return;
    }
    for (int32_t row = 0; row < m_Rows; ++row) {
        for (int32_t column = 0; column < m_Cols; ++column) {
            const int32_t value = GetCell(column, row);
            // Untouched footprint and empty cells are below the wall codes and give no segment.
            // Cells the walk settled as no wall do give one, as filler pieces.
            if (value != CODE_NO_WALL && value < WALL_CODE_FIRST_WALL) {
                continue;
            }
            SCityWallSegment segment;
            segment.pieceType = value == CODE_NO_WALL ? PIECE_FILLER : value - WALL_CODE_FIRST_WALL;
            const SWallFacing facing = GetWallFacing(segment.pieceType);
            // Reverses the offset of MarkWallSubTiles. With the box starting at tile (10, 20), the
            // corner at column 1, row 1 stands on tile (9, 19) in quarter 2; as code 18 it is
            // piece 9 and faces tile (10, 20).
            segment.tileX = m_MinX - 1 + column / 2;
            segment.tileY = m_MinY - 1 + row / 2;
            segment.facingTileX = m_MinX - 1 + WallHalfDown(column + facing.dx);
            segment.facingTileY = m_MinY - 1 + WallHalfDown(row + facing.dy);
            segment.subTileBit = WallQuarterBit(column, row);
            out.push_back(segment);
        }
    }
}

// The turn of a piece's model in radians. It isn't derived from the facing: pieces 5 and 9 look
// the same way, yet 5 stays at 0 and 9 gets a quarter turn. The second gate halves, 13, 15, 17 and
// 19, fall to the default of 0.
float GetWallPieceAngle(int32_t pieceType)
{
    constexpr float PI = 3.14159265358979f;
    switch (pieceType) {
    case 1:
    case 6:
    case 11:
    case 14:
        return PI;
    case 2:
    case 7:
    case 9:
    case 16:
        return PI * 0.5f;
    case 3:
    case 4:
    case 10:
    case 18:
        return PI * 1.5f;
    default:
        return 0.0f;
    }
}
