#include "game/City/CityWallGrid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
struct SWallTile
{
    int32_t x;
    int32_t y;
    uint32_t mask;
};

struct SWallCell
{
    int32_t column;
    int32_t row;
    int32_t code;
};

// The grid of the tiles' box with the tiles marked, gaps filled and the
// ring walked, as a city works its walls out.
CCityWallGrid WalledGrid(const std::vector<SWallTile>& tiles)
{
    int32_t minX = tiles.front().x;
    int32_t maxX = minX;
    int32_t minY = tiles.front().y;
    int32_t maxY = minY;
    for (const SWallTile& tile : tiles) {
        minX = std::min(minX, tile.x);
        maxX = std::max(maxX, tile.x);
        minY = std::min(minY, tile.y);
        maxY = std::max(maxY, tile.y);
    }
    CCityWallGrid grid;
    EXPECT_EQ(grid.Allocate(minX, maxX, minY, maxY), 1);
    for (const SWallTile& tile : tiles) {
        grid.MarkWallSubTiles(tile.x, tile.y, tile.mask);
    }
    grid.FillWallGaps();
    grid.CalcWallDirections("Testville");
    return grid;
}

// Every wall cell of the grid (2 or above 8), in grid order.
std::vector<std::string> WallCells(const CCityWallGrid& grid)
{
    std::vector<std::string> cells;
    for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
        for (int32_t column = 0; column < grid.GetColumnCount(); ++column) {
            const int32_t value = grid.GetCell(column, row);
            if (value == 2 || value > 8) {
                cells.push_back(std::to_string(column) + "," + std::to_string(row) + ":" + std::to_string(value));
            }
        }
    }
    return cells;
}
} // namespace

TEST(CityWallGrid, RingsTheFirstFootprintWithCornersAndOneGate)
{
    struct SCase
    {
        const char* name;
        std::vector<SWallTile> tiles;
        size_t segments;
        std::vector<SWallCell> cells;   // a few cells that must hold these codes
    };
    const SCase cases[] = {
        // Corners 18 (north-west), 17, 19, 20; the gate 21, 22 on the north
        // side; 12 east, 10 south, 11 west.
        {"one tile", {{5, 5, 15}}, 12,
         {{1, 1, 18}, {2, 1, 21}, {3, 1, 22}, {4, 1, 17}, {1, 2, 11}, {4, 2, 12}, {1, 3, 11}, {4, 3, 12},
          {1, 4, 20}, {2, 4, 10}, {3, 4, 10}, {4, 4, 19}}},
        // Two tiles on top, one below the left one: the notch takes an
        // inner corner.
        {"L of three tiles", {{0, 0, 15}, {1, 0, 15}, {0, 1, 15}}, 20, {{1, 1, 18}, {4, 4, 15}}},
        // Only the ring of the first coded cell is walked: the tile beyond
        // the gap stays bare.
        {"two tiles apart", {{0, 0, 15}, {2, 0, 15}}, 12, {{1, 1, 18}, {5, 1, 0}, {8, 2, 0}}},
        // A quarter left out of a block is filled before the ring is traced.
        {"notched 2x2 block", {{0, 0, 15}, {1, 0, 15}, {0, 1, 15}, {1, 1, 4 | 1 | 2}}, 20, {{4, 4, 1}}},
        {"full 2x2 block", {{0, 0, 15}, {1, 0, 15}, {0, 1, 15}, {1, 1, 15}}, 20, {{4, 4, 1}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CCityWallGrid grid = WalledGrid(c.tiles);
        std::vector<SCityWallSegment> segments;
        grid.CollectSegments(segments);
        EXPECT_EQ(segments.size(), c.segments);
        for (const SWallCell& cell : c.cells) {
            EXPECT_EQ(grid.GetCell(cell.column, cell.row), cell.code) << cell.column << "," << cell.row;
        }
    }
    // The one tile's ring holds exactly the twelve listed codes.
    const CCityWallGrid one = WalledGrid({{5, 5, 15}});
    EXPECT_EQ(WallCells(one), (std::vector<std::string>{"1,1:18", "2,1:21", "3,1:22", "4,1:17", "1,2:11", "4,2:12",
                                                        "1,3:11", "4,3:12", "1,4:20", "2,4:10", "3,4:10",
                                                        "4,4:19"}));
    // A block with a filled notch is walled like the full block.
    EXPECT_EQ(WallCells(WalledGrid({{0, 0, 15}, {1, 0, 15}, {0, 1, 15}, {1, 1, 4 | 1 | 2}})),
              WallCells(WalledGrid({{0, 0, 15}, {1, 0, 15}, {0, 1, 15}, {1, 1, 15}})));
}

TEST(CityWallGrid, SegmentsNameTheirTileQuarterAndTheTileTheyFace)
{
    const CCityWallGrid grid = WalledGrid({{5, 7, 15}});
    std::vector<SCityWallSegment> segments;
    grid.CollectSegments(segments);
    ASSERT_EQ(segments.size(), 12u);
    struct SExpected
    {
        int32_t tileX, tileY, facingX, facingY, bit, piece;
    };
    // The north-west corner, the gate's two cells and the south-east corner.
    const SExpected expected[] = {
        {4, 6, 5, 7, 2, 9},
        {5, 6, 5, 7, 1, 12},
        {5, 6, 5, 7, 2, 13},
        {6, 8, 5, 7, 8, 10},
    };
    const size_t indexes[] = {0, 1, 2, 11};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const SCityWallSegment& segment = segments[indexes[i]];
        EXPECT_EQ(segment.tileX, expected[i].tileX);
        EXPECT_EQ(segment.tileY, expected[i].tileY);
        EXPECT_EQ(segment.facingTileX, expected[i].facingX);
        EXPECT_EQ(segment.facingTileY, expected[i].facingY);
        EXPECT_EQ(segment.subTileBit, expected[i].bit);
        EXPECT_EQ(segment.pieceType, expected[i].piece);
        EXPECT_EQ(segment.wallIcon, nullptr);
    }
}

TEST(CityWallGrid, BareOrDamagedBoxesBuildNoRing)
{
    // Nothing marked: no start cell, so no walk and no segment.
    CCityWallGrid bare;
    ASSERT_EQ(bare.Allocate(3, 3, 3, 3), 1);
    EXPECT_EQ(bare.GetColumnCount(), 12);
    EXPECT_EQ(bare.CalcWallDirections("Bare"), 0);
    std::vector<SCityWallSegment> segments;
    bare.CollectSegments(segments);
    EXPECT_TRUE(segments.empty());

    // Tiles outside the box mark nothing, however far off.
    bare.MarkWallSubTiles(-40000, 3, 15);
    bare.MarkWallSubTiles(3, 2000000000, 15);
    EXPECT_EQ(bare.CalcWallDirections("Bare"), 0);

    // An empty box (the city's unset minima of -1) and a box from a damaged
    // record make no grid; the damaged one still reports its size.
    CCityWallGrid none;
    EXPECT_EQ(none.Allocate(-1, 0, -1, 0), 0);
    EXPECT_EQ(none.GetRequestedCellCount(), 0);
    EXPECT_EQ(none.Allocate(0, 100000, 0, 0), 0);
    EXPECT_GT(none.GetRequestedCellCount(), 0);
    EXPECT_EQ(none.CalcWallDirections("None"), 0);
    EXPECT_EQ(none.ClassifyWallCell(0), 2);
}
