/*
 * Checks how a map splits its land into connected groups parted by choke points, and how a group
 * finds its bounds. A case builds a grid from letters, may store choke point statuses on tiles,
 * runs CalculateTileGroupFlags and compares the result drawn as text. Statuses have to be stored
 * between Build and the calculation, because the calculation reads them to decide which tiles stay
 * out. The remaining tests call CMapTileGroup and the choke point queries directly.
 */
#include "MapTestGrid.h"
#include "game/Map/MapTileGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A choke point status to store on a tile: 1 marks a choke point, 2 a tile known to be none. Tiles
// not listed keep 0, which means not yet known and has the map work it out from the neighbours.
struct SStatus
{
    uint32_t x;
    uint32_t y;
    int32_t status;
};

// The group of every tile drawn as the map is: '.' for none, else the
// group index as a digit.
std::vector<std::string> DrawGroups(const CMapData& map)
{
    std::vector<std::string> rows(map.GetHeight(), std::string(map.GetWidth(), '.'));
    for (uint32_t y = 0; y < map.GetHeight(); ++y) {
        for (uint32_t x = 0; x < map.GetWidth(); ++x) {
            const int32_t group = map.GetTileGroupFlag(x, y);
            if (group >= 0) {
                // One character per tile is enough for groups 0 to 9; group 10 would be drawn as
                // ':'.
                rows[y][x] = char('0' + group);
            }
        }
    }
    return rows;
}
} // namespace

TEST(MapDataTileGroups, BottlenecksSeparateGroups)
{
    struct SCase
    {
        const char* name;
        std::vector<std::string> rows;
        std::vector<SStatus> statuses;
        std::vector<std::string> groups;
    };
    // In the corridor case the two middle tiles of row 1 have water to the N and S, so they join
    // no group and the fields beside them become groups 0 and 1. In the next case status 2 on (2,
    // 1) lifts that bar, and both halves merge into group 0. In the diagonal pinch, (1, 1) and (2,
    // 2) touch only across a corner and both stay out.
    const SCase cases[] = {
        {"one open field", {"LLLL", "LLLL", "LLLM"}, {}, {"0000", "0000", "000."}},
        {"corridor tiles stay out",
         {"LLWWLL", "LLLLLL", "LLWWLL"},
         {},
         {"00..11", "00..11", "00..11"}},
        {"a corridor tile known to be no choke point joins",
         {"LLWLL", "LLLLL", "LLWLL"},
         {{2, 1, 2}},
         {"00.00", "00000", "00.00"}},
        {"a stored choke point never joins",
         {"LLL", "LLL"},
         {{1, 0, 1}},
         {"0.0", "000"}},
        {"a diagonal pinch stays out",
         {"LLWW", "LLWW", "WWLL", "WWLL"},
         {},
         {"00..", "0...", "...1", "..11"}},
        {"water alone", {"WW"}, {}, {".."}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestGrid grid;
        grid.Build(c.rows);
        for (const SStatus& status : c.statuses) {
            grid.Tile(status.x, status.y).SetPossibleChokePointStatus(status.status);
        }
        grid.Map().CalculateTileGroupFlags();
        EXPECT_EQ(DrawGroups(grid.Map()), c.groups);
        // Indexes are the list positions, without gaps.
        for (int32_t i = 0; i < grid.Map().GetNumTileGroups(); ++i) {
            EXPECT_EQ(grid.Map().GetTileGroup(i)->GetIndex(), i);
            EXPECT_EQ(grid.Map().FindTileGroup(i), grid.Map().GetTileGroup(i));
        }
        // The first index past the end finds no group and gives null.
        EXPECT_EQ(grid.Map().FindTileGroup(grid.Map().GetNumTileGroups()), nullptr);
    }
}

TEST(MapDataTileGroups, CalculatingAgainGivesTheSameGroups)
{
    CTestGrid grid;
    grid.Build({"LLWLL", "LLLLL", "LLWLL"});
    CMapData& map = grid.Map();
    map.CalculateTileGroupFlags();
    const std::vector<std::string> first = DrawGroups(map);
    // A copy, because the second calculation builds the groups again. Comparing it later also
    // checks that the tiles come in the same order.
    const std::vector<CGridPoint> firstTiles = map.GetTileGroup(1)->GetTiles();
    map.CalculateTileGroupFlags();
    EXPECT_EQ(DrawGroups(map), first);
    ASSERT_EQ(map.GetNumTileGroups(), 2);
    EXPECT_EQ(map.GetTileGroup(1)->GetTiles(), firstTiles);

    map.ResetTileGroupFlags();
    EXPECT_EQ(map.GetNumTileGroups(), 0);
    // -1 is the mark of a tile in no group, the value DrawGroups leaves as '.'.
    EXPECT_EQ(map.GetTileGroupFlag(0, 0), -1);
}

TEST(MapDataTileGroups, RepresentativeTileIsNearestTheCentre)
{
    struct SCase
    {
        const char* name;
        std::vector<CGridPoint> tiles;
        int32_t box[4];
        CGridPoint representative;
    };
    // The box is listed as min x, min y, max x, max y. For the ring it runs from (0, 0) to (4, 4)
    // with its middle at (2, 2); (2, 1) and (2, 3) are both one tile away, and the one added first
    // is expected.
    const SCase cases[] = {
        {"a pair: the first", {{10, 10}, {11, 10}}, {10, 10, 11, 10}, {10, 10}},
        {"a single tile", {{4, 7}}, {4, 7, 4, 7}, {4, 7}},
        {"a ring of tiles: the first nearest", {{0, 0}, {4, 0}, {2, 1}, {2, 3}, {0, 4}}, {0, 0, 4, 4}, {2, 1}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMapTileGroup group(3);
        // A group without tiles has no bounds, and UpdateBounds says so with 0.
        EXPECT_EQ(group.UpdateBounds(), 0);
        for (const CGridPoint& tile : c.tiles) {
            group.AddTile(tile.m_X, tile.m_Y);
        }
        EXPECT_EQ(group.UpdateBounds(), 1);
        EXPECT_EQ(group.GetMinX(), c.box[0]);
        EXPECT_EQ(group.GetMinY(), c.box[1]);
        EXPECT_EQ(group.GetMaxX(), c.box[2]);
        EXPECT_EQ(group.GetMaxY(), c.box[3]);
        EXPECT_EQ(group.GetRepresentativeTile(), c.representative);
    }
}

TEST(MapDataTileGroups, StoredStatusAnswersWithoutLookingAtNeighbours)
{
    CTestGrid grid;
    grid.Build({"WWW", "LLL", "WWW"});
    CMapData& map = grid.Map();
    EXPECT_EQ(map.IsPossibleChokePoint(1, 1, 0, 1), 1);   // status 0: computed on the spot
    grid.Tile(1, 1).SetPossibleChokePointStatus(2);
    // The last argument chooses whether the stored status counts. With 1 the stored 2 answers no;
    // with 0 the water to the N and S is looked at again and the answer is yes.
    EXPECT_EQ(map.IsPossibleChokePoint(1, 1, 0, 1), 0);
    EXPECT_EQ(map.IsPossibleChokePoint(1, 1, 0, 0), 1);
    EXPECT_EQ(map.IsPossibleChokePoint(7, 1, 0, 1), 0);

    // Only the listed tiles get a status; points outside are passed over.
    map.ComputeChokePointStatusOf({CGridPoint(1, 1), CGridPoint(0, 1), CGridPoint(-1, 0), CGridPoint(3, 0)}, 0);
    // The fresh result replaces the 2 stored above. Tile (0, 1) at the map's W edge comes out as
    // no choke point, and the unlisted (2, 1) keeps 0.
    EXPECT_EQ(grid.Tile(1, 1).GetPossibleChokePointStatus(), 1);
    EXPECT_EQ(grid.Tile(0, 1).GetPossibleChokePointStatus(), 2);
    EXPECT_EQ(grid.Tile(2, 1).GetPossibleChokePointStatus(), 0);
}
