/*
 * Runs the path finder on small maps drawn as text and checks the path, cost, log lines and
 * step-cost calls that come back. CPathSearch ties a map, its mapper, a finder and a recording
 * probe together; a query goes through Find or FindBetween into FindPath, which calls the
 * step-cost function with the probe as its context. Ordinary ground costs 8 a step, straight or
 * diagonal, so expected costs are mostly step counts times 8. Many tests end by checking that the
 * finder's cost grid is restored, because one finder serves many queries. Tests that call Search
 * directly must call ClearCosts themselves.
 */
#include "engine/AStarPathFinder.h"

#include "engine/Core/WorkCounts.h"
#include "engine/SectorMapper.h"
#include "tests/engine/AStarTestMap.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr uint32_t GAME_FLAGS = 0x89;   // what the game's callers pass

// One map, its mapper and a finder, and the last query's results.
class CPathSearch
{
public:
    // The mapper gets the map's size before the finder is built on it. The probe keeps a pointer
    // to the m_Map member, so the object has to stay where it was constructed.
    explicit CPathSearch(std::vector<std::string> rows) : m_Map(std::move(rows))
    {
        SetUpTestMapper(m_Mapper, m_Map.GetWidth(), m_Map.GetHeight());
        m_Finder = std::make_unique<CAStarPathFinder>(&m_Mapper, -1);
        m_Probe.map = &m_Map;
    }

    // From 'S' to 'G' (or to 'X', the goal that refuses entry).
    HRESULT Find(uint32_t flags, int32_t budget = 10000, AStarStepCostFn stepCost = TestStepCost)
    {
        const CGridPoint start = m_Map.Find('S');
        CGridPoint goal = m_Map.Find('G');
        if (goal.IsUnset()) {
            goal = m_Map.Find('X');
        }
        return FindBetween(start, goal, flags, budget, stepCost);
    }

    HRESULT FindBetween(const CGridPoint& start, const CGridPoint& goal, uint32_t flags, int32_t budget = 10000,
                        AStarStepCostFn stepCost = TestStepCost)
    {
        // Drops the calls of earlier queries, so a test can count those of the latest one alone.
        m_Probe.calls.clear();
        return m_Finder->FindPath(&m_Probe, start.m_X, start.m_Y, stepCost, goal.m_X, goal.m_Y, flags, &m_Best, 0,
                                  budget, m_Path, &m_Cost);
    }

    std::set<std::pair<int32_t, int32_t>> PathTiles() const
    {
        // A set loses order and repeats. Tests that need those compare the path's size and its two
        // ends as well.
        std::set<std::pair<int32_t, int32_t>> tiles;
        for (const CGridPoint& point : m_Path) {
            tiles.insert({point.m_X, point.m_Y});
        }
        return tiles;
    }

    CTestMap m_Map;
    CSectorMapper m_Mapper;
    // Declared after m_Mapper and so destroyed before it, since the finder is built on a pointer
    // to the mapper.
    std::unique_ptr<CAStarPathFinder> m_Finder;
    SStepProbe m_Probe;
    SAStarNode m_Best;
    std::deque<CGridPoint> m_Path;
    uint32_t m_Cost = 0;
};

// The tiles drawn 'S', 'G' or '*'.
std::set<std::pair<int32_t, int32_t>> DrawnPath(const std::vector<std::string>& rows)
{
    std::set<std::pair<int32_t, int32_t>> tiles;
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            if (c == 'S' || c == 'G' || c == '*') {
                tiles.insert({int32_t(x), int32_t(y)});
            }
        }
    }
    return tiles;
}

std::vector<std::string> OpenMap(int32_t width, int32_t height)
{
    return std::vector<std::string>(size_t(height), std::string(size_t(width), '.'));
}
} // namespace

TEST(AStarPathFinder, TracesTheRouteTheTieBreakingOrderPicks)
{
    struct SCase
    {
        const char* name;
        std::vector<std::string> rows;
        uint32_t cost;
        std::vector<std::string> path;   // drawn over the map where the map's marks cannot show it
    };
    // The cost of a step is that of the tile entered: S***G is 4 x 8 = 32. On the road map four
    // tiles of 1 and the goal's 8 make 12, against 5 x 8 = 40 along the bottom row. The direction
    // numbers read backwards from the goal: in the second case (3,1) can be reached from (2,0),
    // direction 1, or from (2,2), direction 3, at equal cost, and the drawn path uses (2,0).
    const SCase cases[] = {
        {"straight beats the diagonals beside it", {".....", "S***G", "....."}, 32, {}},
        {"direction 1 before 3 around a wall", {".**..", "S.#*G", "....."}, 32, {}},
        {"under a wall that closes the top", {"..#..", "S.#*G", ".**.."}, 32, {}},
        {"diagonal on open ground", {"S...", ".*..", "..*.", "...G"}, 24, {}},
        {"direction 0 before 2 on two equal ways", {"S*.", ".#*", "..G"}, 24, {}},
        {"cheap road tiles beat the short way", {".1111.", "S....G"}, 12, {".****.", "S....G"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPathSearch search(c.rows);
        const std::set<std::pair<int32_t, int32_t>> expected = DrawnPath(c.path.empty() ? c.rows : c.path);
        ASSERT_EQ(search.Find(GAME_FLAGS), S_OK);
        EXPECT_EQ(search.PathTiles(), expected);
        // Equal sizes rule out a tile visited twice, which the set comparison above cannot show.
        EXPECT_EQ(search.m_Path.size(), expected.size());
        EXPECT_TRUE(search.m_Path.front() == search.m_Map.Find('S'));
        EXPECT_TRUE(search.m_Path.back() == search.m_Map.Find('G'));
        EXPECT_TRUE(IsWalkable(search.m_Map, search.m_Path));
        EXPECT_EQ(search.m_Cost, c.cost);
        EXPECT_TRUE(IsCostGridClean(*search.m_Finder));
    }
}

TEST(AStarPathFinder, AWalledInStartFailsWithTheNoPathLineUnlessQuiet)
{
    const std::vector<std::string> rows = {"###..", "#S#..", "###.G"};
    struct SCase
    {
        uint32_t flags;
        size_t lines;
    };
    // The two flag values differ only in 0x80, the bit that keeps the line out of the log.
    for (const SCase& c : {SCase{0x09, 1}, SCase{GAME_FLAGS, 0}}) {
        SCOPED_TRACE(c.flags);
        CTestLog log;
        CPathSearch search(rows);
        // A leftover point from before the query must not survive a failure, or a caller could
        // follow a stale path.
        search.m_Path.push_back(CGridPoint(7, 7));
        EXPECT_EQ(search.Find(c.flags), E_FAIL);
        EXPECT_TRUE(search.m_Path.empty());
        EXPECT_EQ(log.Count("No path from 1,1 to 4,2"), c.lines);
        EXPECT_TRUE(IsCostGridClean(*search.m_Finder));
    }
}

TEST(AStarPathFinder, ExpansionBudgetOfNAllowsNMinusOneExpansions)
{
    // Reaching G at x = 10 takes the ten expansions of x = 0 to 9.
    struct SCase
    {
        int32_t budget;
        HRESULT result;
    };
    // Ten expansions are needed, so a budget of 11 is the smallest that succeeds. Zero and
    // negative budgets fail like a budget of 1; INT32_MIN is the value from which nothing can be
    // subtracted without overflow.
    const SCase cases[] = {{11, S_OK}, {10, E_FAIL}, {1, E_FAIL}, {0, E_FAIL}, {-5, E_FAIL}, {INT32_MIN, E_FAIL}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.budget);
        CTestLog log;
        CPathSearch search({"S.........G"});
        EXPECT_EQ(search.Find(0x09, c.budget), c.result);
        // Eleven tiles are x = 0 to 10 with both ends counted.
        EXPECT_EQ(search.m_Path.size(), c.result == S_OK ? 11u : 0u);
        EXPECT_EQ(log.Count("No path"), 0u);   // a spent budget is silent
        EXPECT_TRUE(IsCostGridClean(*search.m_Finder));
    }
}

TEST(AStarPathFinder, RefusedGoalEndsTheSearchEightNodesAfterTheLastRefusal)
{
    // The start expands, then (1,0) is refused entry into the goal; the seven
    // nodes after it expand and the eighth ends the search, long before the
    // corridor to the right runs out.
    CTestLog log;
    CPathSearch search({"X.S" + std::string(27, '.')});
    // Neither the budget nor the quiet flag can explain the result: 100000 is far more than the 30
    // tiles of the map, and 0x09 lets the no-path line through if the open list runs out.
    EXPECT_EQ(search.Find(0x09, 100000), E_FAIL);
    // One for the start, one for the refused (1,0) and seven after it make 9.
    EXPECT_EQ(search.m_Finder->GetExpansionCount(), 9u);
    EXPECT_EQ(log.Count("No path"), 0u);
    EXPECT_TRUE(search.m_Path.empty());
    EXPECT_TRUE(IsCostGridClean(*search.m_Finder));
}

TEST(AStarPathFinder, WorkCountsTakeEachSearchAndItsExpansionsButNoShortcut)
{
    // The counters are reached through free functions, not through the finder, so what earlier
    // tests added must be cleared first.
    ResetWorkCounts();
    CPathSearch search({"S.........G"});
    ASSERT_EQ(search.Find(0x09), S_OK);
    EXPECT_EQ(GetWorkCount(EWorkCount::PathSearches), 1u);
    EXPECT_EQ(GetWorkCount(EWorkCount::PathExpansions), search.m_Finder->GetExpansionCount());
    EXPECT_EQ(search.m_Finder->GetExpansionCount(), 10u);
    // A goal beside the start is one step's cost, no search.
    ASSERT_EQ(search.FindBetween(CGridPoint(0, 0), CGridPoint(1, 0), 0x09), S_OK);
    // A flood is a search too.
    search.m_Finder->SetUseDistanceField(true);
    ASSERT_EQ(search.m_Finder->BuildDistanceField(&search.m_Probe, 0, 0, TestStepCost, 0, 0, 10, 0, GAME_FLAGS),
              S_OK);
    // Copied now because the finder reports the expansions of its latest search only.
    const uint64_t floodExpansions = search.m_Finder->GetExpansionCount();
    EXPECT_GT(floodExpansions, 0u);
    // Answered from the field: no search.
    ASSERT_EQ(search.FindBetween(CGridPoint(0, 0), CGridPoint(9, 0), GAME_FLAGS), S_OK);
    // The two are the first search and the flood. The neighbouring goal and the answer from the
    // field add nothing.
    EXPECT_EQ(GetWorkCount(EWorkCount::PathSearches), 2u);
    EXPECT_EQ(GetWorkCount(EWorkCount::PathExpansions), 10u + floodExpansions);
    ResetWorkCounts();
    EXPECT_EQ(GetWorkCount(EWorkCount::PathSearches), 0u);
}

TEST(AStarPathFinder, TraceToBestLeadsAsCloseAsTheSearchGot)
{
    CPathSearch search({"S.......", "........", ".....##.", ".....#X.", "........"});
    // 0x189 is GAME_FLAGS with 0x100 added. With that bit the query returns S_OK although the goal
    // is never entered.
    ASSERT_EQ(search.Find(0x189), S_OK);
    ASSERT_FALSE(search.m_Path.empty());
    EXPECT_TRUE(search.m_Path.front() == search.m_Map.Find('S'));
    // The path ends where the tile nearest the goal was reached from.
    const CGridPoint goal = search.m_Map.Find('X');
    const CGridPoint& end = search.m_Path.back();
    // Distance is the larger of the two axis differences, since a diagonal step covers both at
    // once. The expected value is 2 although open tiles such as (7,3) lie right beside the goal.
    EXPECT_EQ(std::max(std::abs(end.m_X - goal.m_X), std::abs(end.m_Y - goal.m_Y)), 2);
    EXPECT_EQ(search.m_Best.x, end.m_X);
    EXPECT_EQ(search.m_Best.y, end.m_Y);
    EXPECT_TRUE(IsWalkable(search.m_Map, search.m_Path));
    EXPECT_TRUE(IsCostGridClean(*search.m_Finder));

    // Without the flag the same query fails and leaves no path.
    EXPECT_EQ(search.Find(GAME_FLAGS), E_FAIL);
    EXPECT_TRUE(search.m_Path.empty());
}

TEST(AStarPathFinder, GoalRefusedFromOneSideIsStillReachedFromAnother)
{
    // (1,1) costs 9, so (1,0) expands first and reaches G straight along the
    // row for 16; (1,1) then tries the diagonal into G, which this map
    // refuses. That refusal must not undo the 16 already found.
    CPathSearch search({"S.G.", ".9.."});
    // The lambda captures nothing, which lets it convert to a plain function pointer. Direction 7
    // is one right and one up, here the step from (1,1) into G at (2,0).
    auto refuseDiagonalIntoGoal = [](void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY,
                                     int32_t toX, int32_t toY, int32_t direction, uint32_t flags,
                                     const SAStarNode* node) -> uint32_t {
        if (toX == 2 && toY == 0 && direction == 7) {
            return CAStarPathFinder::STEP_IMPOSSIBLE;
        }
        return TestStepCost(context, finder, fromX, fromY, toX, toY, direction, flags, node);
    };
    // With no estimate the nodes are taken by cost alone: (1,0) at 8, then (1,1) at 9, before the
    // goal at 16. The refusal therefore comes after the goal already has its cost, which is the
    // order this test needs.
    ASSERT_EQ(search.Find(GAME_FLAGS | CAStarPathFinder::FLAG_NO_ESTIMATE, 10000, refuseDiagonalIntoGoal), S_OK);
    ASSERT_EQ(search.m_Path.size(), 3u);
    EXPECT_TRUE(search.m_Path[1] == CGridPoint(1, 0));
    EXPECT_EQ(search.m_Cost, 16u);
    EXPECT_TRUE(IsCostGridClean(*search.m_Finder));
}

TEST(AStarPathFinder, OpenListBeyondTheNodeLimitEndsTheSearch)
{
    // A uniform-cost flood from the middle of an open map keeps a ring of
    // some eight nodes per step of radius open; the goal sits in a sealed
    // box far away, so the ring passes 1300 nodes first.
    std::vector<std::string> rows = OpenMap(400, 400);
    rows[200][200] = 'S';
    // The four sides run from 385 to 395 and share their corners, so no diagonal step leads in to
    // G at (390,390).
    for (int32_t i = 385; i <= 395; ++i) {
        rows[385][size_t(i)] = '#';
        rows[395][size_t(i)] = '#';
        rows[size_t(i)][385] = '#';
        rows[size_t(i)][395] = '#';
    }
    rows[390][390] = 'G';
    CTestLog log;
    CPathSearch search(rows);
    // The flood asks for a very large number of steps, which would otherwise all be kept in the
    // probe.
    search.m_Probe.record = false;
    // At eight nodes per step of radius, 1300 open nodes are passed near radius 163. That is
    // before the box, 185 steps away, and the map's edge, about 200 away. The map has 160000
    // tiles, so the budget of 1000000 is not what ends the search.
    EXPECT_EQ(search.Find(0x09 | CAStarPathFinder::FLAG_NO_ESTIMATE, 1000000), E_FAIL);
    EXPECT_EQ(log.Count("AStar no path found."), 1u);
    // The flags leave out 0x80, so this line is missing because the search ended another way, not
    // because it was silenced.
    EXPECT_EQ(log.Count("No path from"), 0u);
    EXPECT_EQ(search.m_Finder->GetNodePool().GetNodesInUse(), 0u);
    // Thousands of cells were touched: all of them are restored.
    EXPECT_TRUE(IsCostGridClean(*search.m_Finder));

    // The finder is as good as new for the next query.
    EXPECT_EQ(search.FindBetween(CGridPoint(10, 10), CGridPoint(20, 15), GAME_FLAGS), S_OK);
    // Ten columns and five rows take ten steps, as the diagonal steps cover the rows on the way;
    // with the start that is 11 tiles.
    EXPECT_EQ(search.m_Path.size(), 11u);
}

TEST(AStarPathFinder, TraceStopsAfterSixHundredSteps)
{
    struct SCase
    {
        int32_t goalX;
        HRESULT result;
        size_t tiles;
        size_t tooLongLines;
    };
    // On a map one tile high the number of steps equals goalX. So 600 steps give 601 tiles, and
    // 601 steps are one too many: the query fails and leaves no path, although the search itself
    // could reach the goal.
    const SCase cases[] = {{600, S_OK, 601, 0}, {601, E_FAIL, 0, 1}, {650, E_FAIL, 0, 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.goalX);
        CTestLog log;
        CPathSearch search(OpenMap(700, 1));
        search.m_Probe.record = false;
        EXPECT_EQ(search.FindBetween(CGridPoint(0, 0), CGridPoint(c.goalX, 0), GAME_FLAGS, 100000), c.result);
        EXPECT_EQ(search.m_Path.size(), c.tiles);
        EXPECT_EQ(log.Count("A* Path too long to calculate"), c.tooLongLines);
        EXPECT_TRUE(IsCostGridClean(*search.m_Finder));
    }
    // A fresh log and finder for checking the whole text: the number printed is the 650 tiles
    // between start and goal.
    CTestLog log;
    CPathSearch search(OpenMap(700, 1));
    search.m_Probe.record = false;
    EXPECT_EQ(search.FindBetween(CGridPoint(0, 0), CGridPoint(650, 0), GAME_FLAGS, 100000), E_FAIL);
    EXPECT_EQ(log.Count("A* Path too long to calculate (650.000000).  Aborting"), 1u);
}

TEST(AStarPathFinder, NeighbouringGoalCostsOneStepCallAndNoSearch)
{
    struct SCase
    {
        const char* name;
        CGridPoint goal;
        bool refuseSameTile;
        HRESULT result;
        int32_t direction;
    };
    // All goals are the start (1,1) itself or touch it. The last column is the direction code
    // handed to the step-cost function, with 8 for staying on the same tile.
    const SCase cases[] = {
        {"up and right", CGridPoint(2, 0), false, S_OK, 7},
        {"left", CGridPoint(0, 1), false, S_OK, 2},
        {"onto a wall", CGridPoint(1, 2), false, E_FAIL, 4},
        {"the start itself", CGridPoint(1, 1), false, S_OK, 8},
        {"the start, same tile refused", CGridPoint(1, 1), true, E_FAIL, 8},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPathSearch search({"...", "...", ".#."});
        search.m_Probe.refuseSameTile = c.refuseSameTile;
        EXPECT_EQ(search.FindBetween(CGridPoint(1, 1), c.goal, 0x01), c.result);
        ASSERT_EQ(search.m_Probe.calls.size(), 1u);
        const SStepCall& call = search.m_Probe.calls[0];
        EXPECT_EQ(call.direction, c.direction);
        // The caller passes 0x01 and the function sees 0x09, so FindPath adds 0x08. The 0x10 that
        // a real search sets on steps out of its start is absent here.
        EXPECT_EQ(call.flags, 0x09u);
        // No search ran, so there is no node to hand over; step-cost functions must cope with a
        // null node.
        EXPECT_FALSE(call.hasNode);
        if (c.result == S_OK) {
            // Start and goal are both listed even when they are the same tile, so the path then
            // holds (1,1) twice and still costs one step of 8.
            ASSERT_EQ(search.m_Path.size(), 2u);
            EXPECT_TRUE(search.m_Path[0] == CGridPoint(1, 1));
            EXPECT_TRUE(search.m_Path[1] == c.goal);
            EXPECT_EQ(search.m_Cost, 8u);
        } else {
            EXPECT_TRUE(search.m_Path.empty());
        }
        EXPECT_TRUE(IsCostGridClean(*search.m_Finder));
    }
}

TEST(AStarPathFinder, TilesOffTheMapFailBeforeAnyStepIsAsked)
{
    struct SCase
    {
        const char* name;
        CGridPoint start;
        CGridPoint goal;
    };
    // Valid coordinates on this map are 0 to 3. The goal at (-1,0) touches the start, so the
    // bounds have to be checked before the shortcut for neighbours asks its one step.
    const SCase cases[] = {
        {"goal beside the start but off the map", CGridPoint(0, 0), CGridPoint(-1, 0)},
        {"start off the map", CGridPoint(4, 1), CGridPoint(0, 0)},
        {"goal far off the map", CGridPoint(0, 0), CGridPoint(100, -100)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPathSearch search(OpenMap(4, 4));
        EXPECT_EQ(search.FindBetween(c.start, c.goal, GAME_FLAGS), E_FAIL);
        EXPECT_TRUE(search.m_Probe.calls.empty());
        // The best node is filled in on failure too: it names the start as given, even one off the
        // map, with a cost of 0.
        EXPECT_EQ(search.m_Best.x, c.start.m_X);
        EXPECT_EQ(search.m_Best.y, c.start.m_Y);
        EXPECT_EQ(search.m_Best.g, 0u);
        EXPECT_TRUE(IsCostGridClean(*search.m_Finder));
    }
}

TEST(AStarPathFinder, StepCostFunctionGetsTheSearchFlags)
{
    CPathSearch search({"S..G"});
    ASSERT_EQ(search.Find(0x01), S_OK);
    ASSERT_FALSE(search.m_Probe.calls.empty());
    for (const SStepCall& call : search.m_Probe.calls) {
        const bool fromStart = call.fromX == 0 && call.fromY == 0;
        // 0x19 is the caller's 0x01, the 0x08 that is added to each query's steps here, and 0x10
        // for a step that leaves the start tile.
        EXPECT_EQ(call.flags, fromStart ? 0x19u : 0x09u);
        EXPECT_TRUE(call.hasNode);
    }
    EXPECT_EQ(search.m_Finder->GetStartX(), 0);
    EXPECT_EQ(search.m_Finder->GetGoalX(), 3);
}

TEST(AStarPathFinder, StopNextToGoalEndsBesideTheGoalWithoutAskingIt)
{
    CPathSearch search({"S....G"});
    ASSERT_EQ(search.Find(GAME_FLAGS | CAStarPathFinder::FLAG_STOP_NEXT_TO_GOAL), S_OK);
    // The tiles x = 0 to 4. The goal at x = 5 is neither part of the path nor ever passed to the
    // step-cost function, so it may be a tile that cannot be entered.
    ASSERT_EQ(search.m_Path.size(), 5u);
    EXPECT_TRUE(search.m_Path.back() == CGridPoint(4, 0));
    for (const SStepCall& call : search.m_Probe.calls) {
        EXPECT_FALSE(call.toX == 5 && call.toY == 0);
    }
    EXPECT_TRUE(IsCostGridClean(*search.m_Finder));
}

TEST(AStarPathFinder, DistanceFieldAnswersQueriesFromItsOriginWithoutSearching)
{
    CPathSearch search({"........", ".S..#...", "....#...", "..###...", "........", "........"});
    CAStarPathFinder& finder = *search.m_Finder;
    finder.SetUseDistanceField(true);
    // The four numbers are the inclusive corners (0,0) and (5,4) of the rectangle. Grown by one
    // tile the flood covers x up to 6 and y up to 5.
    EXPECT_EQ(finder.BuildDistanceField(&search.m_Probe, 1, 1, TestStepCost, 0, 0, 5, 4, GAME_FLAGS), S_OK);
    EXPECT_TRUE(IsCostGridClean(finder));
    // The last argument chooses the distance field; false reads the search's own cost grid, which
    // stays restored while the field keeps its costs.
    EXPECT_EQ(finder.GetTileCost(1, 1, true), 0u);
    EXPECT_EQ(finder.GetTileCost(2, 2, true), 8u);
    // The flood reached the rectangle grown by one tile; the column beyond
    // it was refused, and nothing further was touched.
    EXPECT_EQ(finder.GetTileCost(6, 5, true), 56u);   // seven steps under the wall
    EXPECT_EQ(finder.GetTileCost(7, 0, true), finder.GetImpassableMark());

    search.m_Probe.calls.clear();
    // Start and flags match those the field was built with, so the path is read from the stored
    // costs without a single step call.
    ASSERT_EQ(search.FindBetween(CGridPoint(1, 1), CGridPoint(5, 3), GAME_FLAGS), S_OK);
    EXPECT_TRUE(search.m_Probe.calls.empty());
    EXPECT_TRUE(search.m_Path.front() == CGridPoint(1, 1));
    EXPECT_TRUE(search.m_Path.back() == CGridPoint(5, 3));
    EXPECT_TRUE(IsWalkable(search.m_Map, search.m_Path));
    // Six steps, 48, whether the route goes over the top of the wall or under it.
    EXPECT_EQ(search.m_Cost, finder.GetTileCost(5, 3, true));
    EXPECT_TRUE(IsCostGridClean(finder));

    // Off again: the same query searches.
    finder.SetUseDistanceField(false);
    ASSERT_EQ(search.FindBetween(CGridPoint(1, 1), CGridPoint(5, 3), GAME_FLAGS), S_OK);
    EXPECT_FALSE(search.m_Probe.calls.empty());

    // The map's columns end at 7, so a rectangle reaching x = 8 is refused.
    EXPECT_EQ(finder.BuildDistanceField(&search.m_Probe, 1, 1, TestStepCost, 0, 0, 8, 4, GAME_FLAGS), E_FAIL);
}

TEST(AStarPathFinder, DirectSearchLeavesCostsUntilClearCosts)
{
    CPathSearch search({"S...", "....", "...G"});
    SAStarNode best;
    // Unlike FindPath, Search leaves the costs it wrote in the grid, where they can be read: 0 at
    // the start and three steps, 24, at the goal.
    ASSERT_EQ(search.m_Finder->Search(&search.m_Probe, 0, 0, TestStepCost, 3, 2, GAME_FLAGS, &best, 0, 1000), S_OK);
    EXPECT_EQ(search.m_Finder->GetTileCost(0, 0, false), 0u);
    EXPECT_EQ(search.m_Finder->GetTileCost(3, 2, false), 24u);
    search.m_Finder->ClearCosts(0, 0);
    EXPECT_TRUE(IsCostGridClean(*search.m_Finder));

    // A search that ended before its first expansion touched only its start.
    ASSERT_EQ(search.m_Finder->Search(&search.m_Probe, 0, 0, TestStepCost, 3, 2, GAME_FLAGS, &best, 0, 1), E_FAIL);
    search.m_Finder->ClearCosts(0, 0);
    EXPECT_TRUE(IsCostGridClean(*search.m_Finder));
}

TEST(AStarPathFinder, EstimateUsesTheMappersCostFactors)
{
    CSectorMapper mapper;
    SetUpTestMapper(mapper, 8, 8);
    mapper.SetPathCostFactors(10, 30, 20, 21, 30);
    CAStarPathFinder finder(&mapper, -1);
    struct SCase
    {
        int32_t dx;
        int32_t dy;
        int32_t level;
        uint32_t flags;
        uint32_t estimate;
    };
    // With these factors a step costs 21 along x, 20 along y and 30 on a diagonal; a level costs
    // 30 up and 10 down. For (3,1) one diagonal covers the single row and two x steps remain: 30 +
    // 42 = 72. Signs of dx and dy do not matter, the sign of the level does.
    const SCase cases[] = {
        {3, 1, 0, 0, 2 * 21 + 30},     // mostly along x
        {-1, -3, 0, 0, 2 * 20 + 30},   // mostly along y
        {2, 2, 0, 0, 60},              // pure diagonal
        {0, 0, 2, 0, 60},              // climbing
        {0, 0, -2, 0, 20},             // descending
        {5, 5, 0, 0x40, 0},            // uniform cost
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(finder.EstimateCost(c.dx, c.dy, c.level, c.flags), c.estimate) << c.dx << "," << c.dy;
    }
}

namespace
{
// Column 1 is a road: the search trusts its estimate less there.
class CRoadMapper : public CSectorMapper
{
public:
    // Covers all of column 1, so in the test below (1,1) gets the lower weight and its rival (3,1)
    // keeps 1.0.
    float GetHeuristicWeight(int32_t x, int32_t y) const override { return x == 1 ? 0.3375f : 1.0f; }
};
} // namespace

TEST(AStarPathFinder, OfTwoEqualNodesTheOneOnARoadIsTakenFirst)
{
    // From (2,0) towards (2,4), (1,1) and (3,1) have equal g and estimate;
    // without a road the newer, (3,1), comes first.
    const CTestMap map(OpenMap(5, 5));
    struct SCase
    {
        bool road;
        int32_t secondX;
    };
    for (const SCase& c : {SCase{false, 3}, SCase{true, 1}}) {
        SCOPED_TRACE(c.road);
        std::unique_ptr<CSectorMapper> mapper =
            c.road ? std::make_unique<CRoadMapper>() : std::make_unique<CSectorMapper>();
        SetUpTestMapper(*mapper, 5, 5);
        // Declared after the mapper it points to, so each pass of the loop destroys the finder
        // first.
        CAStarPathFinder finder(mapper.get(), -1);
        SStepProbe probe;
        probe.map = &map;
        SAStarNode best;
        ASSERT_EQ(finder.Search(&probe, 2, 0, TestStepCost, 2, 4, GAME_FLAGS, &best, 0, 1000), S_OK);
        finder.ClearCosts(2, 0);
        // Rebuilds the order of expansion from the recorded calls. Consecutive calls from the same
        // tile belong to one expansion and are folded into one entry, so entry 0 is the start
        // (2,0) and entry 1 the node taken next.
        std::vector<std::pair<int32_t, int32_t>> expanded;
        for (const SStepCall& call : probe.calls) {
            if (expanded.empty() || expanded.back() != std::make_pair(call.fromX, call.fromY)) {
                expanded.push_back({call.fromX, call.fromY});
            }
        }
        ASSERT_GE(expanded.size(), 2u);
        EXPECT_EQ(expanded[1], std::make_pair(c.secondX, 1));
    }
}

TEST(AStarPathFinder, NullStepCostIsRefused)
{
    CTestLog log;
    CPathSearch search(OpenMap(4, 4));
    // A missing function gives E_INVALIDARG, which callers can tell apart from the E_FAIL of a
    // query that found no path.
    EXPECT_EQ(search.FindBetween(CGridPoint(0, 0), CGridPoint(3, 3), GAME_FLAGS, 1000, nullptr), E_INVALIDARG);
    EXPECT_EQ(log.Count("ERROR: CAStarPathFinder::FindPath"), 1u);
    SAStarNode best;
    // Search refuses a null function on its own as well, since it can be called without going
    // through FindPath.
    EXPECT_EQ(search.m_Finder->Search(nullptr, 0, 0, nullptr, 3, 3, 0, &best, 0, 10), E_INVALIDARG);
    EXPECT_TRUE(IsCostGridClean(*search.m_Finder));
}

TEST(AStarPathFinder, AStepCostFunctionThatChangesTheGridIsHeardAtOnce)
{
    // On its first call the function writes every tile's cost, or clears
    // the grid from the start. Costs on every tile leave no tile unsettled,
    // so no further step is asked; either way the grid is clean afterwards.
    struct SCase
    {
        const char* name;
        AStarStepCostFn stepCost;
        size_t calls;   // 0: not checked
    };
    const SCase cases[] = {
        {"every tile costed",
         [](void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY,
            int32_t direction, uint32_t flags, const SAStarNode* node) -> uint32_t {
             // The probe's list is empty only until TestStepCost records the first call, so the
             // grid is changed exactly once. This relies on recording being left on.
             if (static_cast<SStepProbe*>(context)->calls.empty()) {
                 for (int32_t x = 0; x < finder->GetWidth(); ++x) {
                     for (int32_t y = 0; y < finder->GetHeight(); ++y) {
                         finder->SetTileCost(x, y, 0);
                     }
                 }
             }
             return TestStepCost(context, finder, fromX, fromY, toX, toY, direction, flags, node);
         },
         1},
        {"grid cleared",
         [](void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY,
            int32_t direction, uint32_t flags, const SAStarNode* node) -> uint32_t {
             if (static_cast<SStepProbe*>(context)->calls.empty()) {
                 // The first step leaves the start, so this wipes the start's own cost while its
                 // expansion is still under way.
                 finder->ClearCosts(fromX, fromY);
             }
             return TestStepCost(context, finder, fromX, fromY, toX, toY, direction, flags, node);
         },
         0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPathSearch search(OpenMap(5, 3));
        // The goal is three tiles from the start, so the shortcut for neighbours does not apply
        // and a real search runs.
        EXPECT_EQ(search.FindBetween(CGridPoint(1, 1), CGridPoint(4, 1), GAME_FLAGS, 1000, c.stepCost), E_FAIL);
        if (c.calls != 0) {
            EXPECT_EQ(search.m_Probe.calls.size(), c.calls);
        }
        EXPECT_TRUE(IsCostGridClean(*search.m_Finder));
    }
}

TEST(AStarPathFinder, ClearCostsRestoresOnlyTheCellsConnectedToItsTile)
{
    // Two direct searches left uncleared, one on each side of the wall; each
    // ends on the tile before it, so their touched cells stay apart.
    CPathSearch search({"S..#..T"});
    CAStarPathFinder& finder = *search.m_Finder;
    SAStarNode best;
    ASSERT_EQ(finder.Search(&search.m_Probe, 0, 0, TestStepCost, 2, 0, GAME_FLAGS, &best, 0, 1000), S_OK);
    ASSERT_EQ(finder.Search(&search.m_Probe, 6, 0, TestStepCost, 4, 0, GAME_FLAGS, &best, 0, 1000), S_OK);
    // The wall tile keeps the unreached mark and so separates the two groups of touched cells, x =
    // 0 to 2 and x = 4 to 6.
    EXPECT_EQ(finder.GetTileCost(3, 0, false), finder.GetUnreachedMark());

    // Clearing spreads from the given tile through touched neighbours and stops at unreached
    // cells. From (6,0) it restores the right group only; the left one keeps its 0 and its 2 x 8 =
    // 16.
    finder.ClearCosts(6, 0);
    for (int32_t x = 3; x < 7; ++x) {
        EXPECT_EQ(finder.GetTileCost(x, 0, false), finder.GetUnreachedMark()) << x;
    }
    EXPECT_EQ(finder.GetTileCost(0, 0, false), 0u);
    EXPECT_EQ(finder.GetTileCost(2, 0, false), 16u);

    // The left group needs a call of its own, from a tile inside it, before the whole grid is
    // restored.
    finder.ClearCosts(0, 0);
    EXPECT_TRUE(IsCostGridClean(finder));
}
