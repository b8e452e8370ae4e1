/*
 * Checks how a map finds and stores the choke points, tiles where land narrows, that lie between
 * two places. CAnalysedGrid draws a small map from rows of letters and runs the choke point,
 * continent, water body and tile group passes on it, so that a test can start from a finished
 * analysis. ConnectGroups then stores the choke points between tile groups, and Collect reads them
 * back or, when an end is itself a choke point, has a path finder search for them. The last two
 * tests go without that class's stored results: one prices single steps directly, the other
 * searches a map of 192 x 128 tiles.
 */
#include "MapTestGrid.h"
#include "engine/AStarPathFinder.h"
#include "engine/AStarPathFinderHandle.h"
#include "engine/SectorMapper.h"
#include "game/Map/MapTileGroup.h"
#include "../../engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A grid drawn from rows, analysed as the world does after a terrain change,
// with a path finder of the game's settings for a map of its size.
class CAnalysedGrid
{
public:
    // A mapperWidth above zero gives the path finder another width than the map's; the default of
    // -1 takes the map's own, which the connection pass needs to find anything.
    explicit CAnalysedGrid(const std::vector<std::string>& rows, int32_t mapperWidth = -1)
    {
        m_Grid.Build(rows);
        CMapData& map = m_Grid.Map();
        const int32_t width = mapperWidth > 0 ? mapperWidth : int32_t(map.GetWidth());
        m_Mapper.SetMarkers(0xFFFF, 0xFFFE);
        m_Mapper.SetLayout(10, 10, 8, 8, 8);
        EXPECT_EQ(m_Mapper.Initialize(100, 100, width, int32_t(map.GetHeight()), 1, 1), S_OK);
        EXPECT_EQ(m_Mapper.CreatePathFinders(1), S_OK);
        // Tile groups come last because they build on the earlier passes: a corridor of choke
        // points parts two groups even where the land is one continent.
        map.ComputeChokePointStatus(0);
        map.ResetContinentIDs();
        map.GenerateContinentIDs();
        map.ResetWaterBodyIDs();
        map.GenerateWaterBodyIDs();
        map.ResetTileGroupFlags();
        map.CalculateTileGroupFlags();
    }

    void ConnectGroups()
    {
        CAStarPathFinderHandle finder(&m_Mapper);
        m_Grid.Map().CalculateChokePointsBetweenTileGroups(finder.Get());
    }

    std::vector<CGridPoint> Collect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool withFinder)
    {
        CAStarPathFinderHandle finder(&m_Mapper);
        std::vector<CGridPoint> out;
        // The list starts empty, so the returned count has to match its size exactly.
        const int32_t count =
            m_Grid.Map().CollectChokePointsBetween(x1, y1, x2, y2, withFinder ? finder.Get() : nullptr, out);
        EXPECT_EQ(count, int32_t(out.size()));
        return out;
    }

    CMapData& Map() { return m_Grid.Map(); }
    CSectorMapper& Mapper() { return m_Mapper; }

private:
    CTestGrid m_Grid;
    CSectorMapper m_Mapper;
};

using Points = std::vector<CGridPoint>;
} // namespace

TEST(MapDataChokePoints, ConnectedGroupsKeepTheChokePointsOnTheWay)
{
    CAnalysedGrid grid({"LLLWWWLLL",
                        "LLLLLLLLL",
                        "LLLWWWLLL"});
    CMapData& map = grid.Map();
    // The 3 x 3 blocks on either side are the two groups; the one-tile land bridge in row 1 joins
    // them.
    ASSERT_EQ(map.GetNumTileGroups(), 2);
    grid.ConnectGroups();
    EXPECT_EQ(map.AreTileGroupsConnected(0, 1), 1);
    EXPECT_EQ(map.AreTileGroupsConnected(1, 0), 1);
    // A group doesn't count as connected to itself, and an index past the last group (here 1)
    // gives 0 on either side instead of failing.
    EXPECT_EQ(map.AreTileGroupsConnected(0, 0), 0);
    EXPECT_EQ(map.AreTileGroupsConnected(0, 9), 0);
    EXPECT_EQ(map.AreTileGroupsConnected(9, 0), 0);

    const Points corridor = {{3, 1}, {4, 1}, {5, 1}};
    EXPECT_EQ(grid.Collect(0, 0, 8, 2, false), corridor);
    // Asked from the east, the stored list still comes back in the same west-to-east order, so
    // callers can't read it as the order of travel.
    EXPECT_EQ(grid.Collect(8, 0, 0, 2, false), corridor);
    EXPECT_EQ(grid.Collect(0, 0, 2, 2, false), Points{});   // one group

    // Running again replaces what the first run stored.
    grid.ConnectGroups();
    // Had the second run appended, six points would come back here instead of three.
    EXPECT_EQ(grid.Collect(0, 0, 8, 2, false), corridor);
}

TEST(MapDataChokePoints, GroupsWithoutALandPathAreNotConnected)
{
    struct SCase
    {
        const char* name;
        std::vector<std::string> rows;
    };
    // Water leaves two separate continents. Mountains count as land, so the second map is one
    // continent, but no step may enter a mountain and the search fails all the same.
    const SCase cases[] = {
        {"two continents", {"LLWLL", "LLWLL", "LLWLL"}},
        {"a mountain wall on one continent", {"LLMLL", "LLMLL", "LLMLL"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CAnalysedGrid grid(c.rows);
        CMapData& map = grid.Map();
        ASSERT_EQ(map.GetNumTileGroups(), 2);
        grid.ConnectGroups();
        EXPECT_EQ(map.AreTileGroupsConnected(0, 1), 0);
        EXPECT_EQ(map.AreTileGroupsConnected(1, 0), 0);
        EXPECT_EQ(grid.Collect(0, 0, 4, 2, true), Points{});
    }
}

TEST(MapDataChokePoints, AChokePointEndSearchesThePath)
{
    CAnalysedGrid grid({"LLLWWWLLL",
                        "LLLLLLLLL",
                        "LLLWWWLLL"});
    grid.ConnectGroups();
    // The start is a choke point and is part of the result: leaving (4, 1) eastwards passes (5, 1)
    // and then open land. In the next call only the end, (3, 1), qualifies.
    EXPECT_EQ(grid.Collect(4, 1, 8, 2, true), (Points{{4, 1}, {5, 1}}));
    EXPECT_EQ(grid.Collect(0, 2, 3, 1, true), (Points{{3, 1}}));
    // Only a search can tell, and none is possible without a finder.
    EXPECT_EQ(grid.Collect(4, 1, 8, 2, false), Points{});
}

TEST(MapDataChokePoints, AChokePointEndOnAnotherContinentGivesNothing)
{
    CAnalysedGrid grid({"WWWWW",
                        "LLLWL",
                        "WWWWL"});
    // Makes sure that the start really is a choke point, with water above and below it, so the
    // empty result comes from the separate continents: columns 0 to 2 and column 4 don't touch
    // even at a corner.
    EXPECT_EQ(grid.Map().IsPossibleChokePoint(1, 1, 0, 1), 1);
    EXPECT_EQ(grid.Collect(1, 1, 4, 2, true), Points{});
}

TEST(MapDataChokePoints, AFinderForAnotherMapFindsNothing)
{
    // Declared before the grid so that it is listening when the connection pass reports the
    // mismatch.
    CTestLog log;
    CAnalysedGrid grid({"LLLWWWLLL",
                        "LLLLLLLLL",
                        "LLLWWWLLL"},
                       12);
    grid.ConnectGroups();
    // The mapper spans 12 columns and the map 9: the pass logs one error and leaves the groups
    // unconnected.
    EXPECT_EQ(grid.Map().AreTileGroupsConnected(0, 1), 0);
    EXPECT_EQ(log.Count("ERROR: CMapData::CalculateChokePointsBetweenTileGroups: the path finder covers 12 x 3"),
              1u);
}

TEST(MapDataChokePoints, StepCostsFavourStraightPaths)
{
    CAnalysedGrid grid({"LLLL",
                        "LLLL",
                        "LLLM"});
    CMapData& map = grid.Map();
    CAStarPathFinderHandle finder(&grid.Mapper());
    // The search reached (1, 1) from (0, 1), heading east.
    finder->SetTileCost(0, 1, 0);
    // The two costs lie 20 apart, the price of one straight step, and node.g below agrees with the
    // second. That marks (0, 1) as the tile before the node.
    finder->SetTileCost(1, 1, 20);
    SAStarNode node;
    node.x = 1;
    node.y = 1;
    node.g = 20;
    struct SCase
    {
        const char* name;
        const SAStarNode* node;
        int32_t toX;
        int32_t toY;
        uint32_t cost;
    };
    // A step costs 20, and after an eastward step each 45 degrees of turn adds 10: south-east is
    // 20 + 10 = 30, south is 20 + 20 = 40. Without a node there is no heading to compare, so only
    // the 20 remains. The map is 4 tiles wide, which makes x = 4 the first column outside it.
    const SCase cases[] = {
        {"no node", nullptr, 2, 1, 20},
        {"straight on", &node, 2, 1, 20},
        {"turning south", &node, 1, 2, 40},
        {"turning south-east", &node, 2, 2, 30},
        {"back to the node's own tile", &node, 1, 1, 20},
        {"into a mountain", &node, 3, 2, CAStarPathFinder::STEP_IMPOSSIBLE},
        {"off the map", nullptr, 4, 1, CAStarPathFinder::STEP_IMPOSSIBLE},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CMapData::GetLandPathStepCost(&map, finder.Get(), 1, 1, c.toX, c.toY, 0, 0, c.node), c.cost);
    }
    // A node the search starts from has no step before it: every step turns.
    SAStarNode start;
    start.x = 0;
    start.y = 1;
    start.g = 0;
    EXPECT_EQ(CMapData::GetLandPathStepCost(&map, finder.Get(), 0, 1, 1, 1, 6, 0, &start), 30u);
    EXPECT_EQ(CMapData::GetLandPathStepCost(&map, finder.Get(), 0, 1, 1, 2, 5, 0, &start), 40u);
    // Without the grid nothing is impassable.
    EXPECT_EQ(CMapData::GetLandPathStepCost(nullptr, nullptr, 2, 1, 3, 2, 5, 0, nullptr), 20u);
    finder->ClearCosts(0, 1);
}

// Turning costs make the search take some tiles up twice: a path across the
// largest map needs more expansions than the map has tiles.
TEST(MapDataChokePoints, LongPathsAcrossTheLargestMapAreFound)
{
    // Rooms of cliffs (C) with one-tile doors, on a map of 192 x 128 tiles.
    std::vector<std::string> rows(128, std::string(192, 'L'));
    for (int32_t y = 0; y < 128; ++y) {
        for (int32_t x = 0; x < 192; ++x) {
            // Walls stand at x = 12, 36, ... 180 with doors where y % 16 is 8, and at y = 16, 48,
            // 80, 112 with doors where x % 12 is 6. Tile (186, 48) is such a door: 48 % 32 = 16
            // and 186 % 12 = 6.
            if ((x % 24 == 12 && y % 16 != 8) || (y % 32 == 16 && x % 12 != 6)) {
                rows[size_t(y)][size_t(x)] = 'C';
            }
        }
    }
    CTestGrid grid;
    grid.Build(rows);
    CMapData& map = grid.Map();
    // Tile groups aren't computed here: the target is a choke point, so the answer comes from a
    // search and not from stored connections.
    map.ComputeChokePointStatus(0);
    CSectorMapper mapper;
    mapper.SetMarkers(0xFFFF, 0xFFFE);
    mapper.SetLayout(10, 10, 8, 8, 8);
    // 12 x 8 sections of 16 x 16 tiles cover the same 192 x 128 tiles as the rows.
    ASSERT_EQ(mapper.Initialize(100, 100, 16, 16, 12, 8), S_OK);
    ASSERT_EQ(mapper.CreatePathFinders(1), S_OK);
    CAStarPathFinderHandle finder(&mapper);
    ASSERT_EQ(map.IsPossibleChokePoint(186, 48, 0, 1), 1);   // a door in the far corner
    Points out;
    EXPECT_GT(map.CollectChokePointsBetween(5, 120, 186, 48, finder.Get(), out), 1);
    ASSERT_FALSE(out.empty());
    // Points found by a search run from start to end, so the target door comes last.
    EXPECT_EQ(out.back(), CGridPoint(186, 48));
}
