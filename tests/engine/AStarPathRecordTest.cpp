#include "engine/AStarPathFinder.h"

#include "engine/AStarPathFinderHandle.h"
#include "engine/SectorMapper.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/AStarBenchMap.h"
#include "tests/engine/AStarPathRecord.h"
#include "tests/engine/AStarTestMap.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t RECORD_UNIT_FLAGS = 0x89;   // what a unit's move passes
constexpr int32_t RECORD_UNIT_BUDGET = 10000;

// Roads (cost 2) weigh the estimate as the world map's mapper does.
class CBenchRoadMapper : public CSectorMapper
{
public:
    explicit CBenchRoadMapper(const SAStarBenchMap& map) : m_Map(map) {}
    float GetHeuristicWeight(int32_t x, int32_t y) const override
    {
        return m_Map.At(x, y) == SAStarBenchMap::ROAD_COST ? 0.3375f : 1.0f;
    }

private:
    const SAStarBenchMap& m_Map;
};

// Every cell of one grid, in order, folded into 64 bits (FNV-1a), with the
// number of cells holding neither mark.
std::string DescribeFinderGrid(const CAStarPathFinder& finder, bool fromDistanceField)
{
    uint64_t hash = 14695981039346656037ull;
    uint32_t reached = 0;
    for (int32_t x = 0; x < finder.GetWidth(); ++x) {
        for (int32_t y = 0; y < finder.GetHeight(); ++y) {
            const uint32_t value = finder.GetTileCost(x, y, fromDistanceField);
            hash = (hash ^ value) * 1099511628211ull;
            reached += value != finder.GetUnreachedMark() && value != finder.GetImpassableMark() ? 1 : 0;
        }
    }
    std::ostringstream text;
    text << "reached=" << reached << " hash=" << std::hex << hash;
    return text.str();
}

CGridPoint RandomBenchTile()
{
    const int32_t x = platform::CrtRand() % SAStarBenchMap::WIDTH;
    return CGridPoint(x, platform::CrtRand() % SAStarBenchMap::HEIGHT);
}

// The queries of one part of the record: the benchmark's own queries from
// index first on, or random tiles anywhere, entered or not.
struct SRecordQuerySet
{
    const char* label;
    size_t first;
    size_t count;
    uint32_t flags;
    int32_t budget;   // 0: a random budget below 400 each
    bool anywhere;
};
} // namespace

// Every result of a fixed set of searches on the benchmark map equals the
// recorded one: the paths tile by tile, costs, failures, best nodes and the
// expansions and step-cost calls spent. A faster search must not change any.
TEST(AStarPathRecord, BenchmarkMapQueriesGiveTheRecordedResults)
{
    SAStarBenchMap map = MakeAStarBenchMap();
    CTestLog log;
    std::vector<std::string> lines;
    platform::CrtSrand(2024);

    CSectorMapper mapper;
    ASSERT_EQ(SetUpAStarBenchMapper(mapper, 2), S_OK);
    const SRecordQuerySet sets[] = {
        {"unit", 0, 80, RECORD_UNIT_FLAGS, RECORD_UNIT_BUDGET, false},
        {"closest", 80, 30, RECORD_UNIT_FLAGS | CAStarPathFinder::FLAG_TRACE_TO_BEST, RECORD_UNIT_BUDGET, false},
        {"budget", 110, 20, RECORD_UNIT_FLAGS | CAStarPathFinder::FLAG_TRACE_TO_BEST, 0, false},
        {"beside", 130, 20, RECORD_UNIT_FLAGS | CAStarPathFinder::FLAG_STOP_NEXT_TO_GOAL, RECORD_UNIT_BUDGET, false},
        {"uniform", 150, 12, 0x09 | CAStarPathFinder::FLAG_NO_ESTIMATE, RECORD_UNIT_BUDGET, false},
        {"anywhere", 0, 30, 0x09, RECORD_UNIT_BUDGET, true},
    };
    for (const SRecordQuerySet& set : sets) {
        for (size_t i = 0; i < set.count; ++i) {
            CGridPoint start = map.starts[set.first + i];
            CGridPoint goal = map.goals[set.first + i];
            if (set.anywhere) {
                start = RandomBenchTile();
                // Every third a neighbour or the start itself: the one-step answer.
                goal = i % 3 == 0 ? CGridPoint(start.m_X + platform::CrtRand() % 3 - 1,
                                               start.m_Y + platform::CrtRand() % 3 - 1)
                                  : RandomBenchTile();
            }
            const int32_t budget = set.budget != 0 ? set.budget : 1 + platform::CrtRand() % 400;
            CAStarPathFinderHandle finder(&mapper);
            const SAStarQueryOutcome outcome =
                RunAStarQuery(*finder, &map, AStarBenchStepCost, start, goal, set.flags, budget);
            const std::string label =
                std::string(set.label) + "#" + std::to_string(i) + " b" + std::to_string(budget);
            lines.push_back(FormatAStarQuery(label, start, goal, outcome));
            EXPECT_TRUE(IsCostGridClean(*finder)) << lines.back();
        }
    }

    // The world map weighs the estimate down on roads.
    CBenchRoadMapper roadMapper(map);
    ASSERT_EQ(SetUpAStarBenchMapper(roadMapper, 1), S_OK);
    for (size_t i = 0; i < 30; ++i) {
        CAStarPathFinderHandle finder(&roadMapper);
        const CGridPoint& start = map.starts[170 + i];
        const CGridPoint& goal = map.goals[170 + i];
        const SAStarQueryOutcome outcome =
            RunAStarQuery(*finder, &map, AStarBenchStepCost, start, goal, RECORD_UNIT_FLAGS, RECORD_UNIT_BUDGET);
        lines.push_back(FormatAStarQuery("road#" + std::to_string(i), start, goal, outcome));
    }

    // A direct search leaves its costs, impassable marks included, for the
    // caller, who may read them before clearing.
    for (size_t i = 0; i < 12; ++i) {
        CAStarPathFinderHandle finder(&mapper);
        const CGridPoint& start = map.starts[200 + i];
        const CGridPoint& goal = map.goals[200 + i];
        SAStarNode best;
        const HRESULT hr = finder->Search(&map, start.m_X, start.m_Y, AStarBenchStepCost, goal.m_X, goal.m_Y,
                                          RECORD_UNIT_FLAGS, &best, 0, 2000);
        std::ostringstream line;
        line << "search#" << i << ' ' << start.m_X << ',' << start.m_Y << '>' << goal.m_X << ',' << goal.m_Y
             << " hr=" << (hr == S_OK ? "OK" : "FAIL") << " exp=" << finder->GetExpansionCount() << " best=" << best.x
             << ',' << best.y << ',' << best.g << " goal=" << finder->GetTileCost(goal.m_X, goal.m_Y, false) << ' '
             << DescribeFinderGrid(*finder, false);
        lines.push_back(line.str());
        finder->ClearCosts(start.m_X, start.m_Y);
        EXPECT_TRUE(IsCostGridClean(*finder)) << lines.back();
    }

    // A distance field from one origin, then queries from it: inside the
    // field they trace, outside they search and add to the field.
    {
        CAStarPathFinder finder(&mapper, -1);
        const CGridPoint origin = map.starts[220];
        finder.SetUseDistanceField(true);
        const int32_t x0 = std::max(origin.m_X - 20, 0);
        const int32_t y0 = std::max(origin.m_Y - 15, 0);
        const int32_t x1 = std::min(origin.m_X + 20, SAStarBenchMap::WIDTH - 1);
        const int32_t y1 = std::min(origin.m_Y + 15, SAStarBenchMap::HEIGHT - 1);
        const HRESULT hr = finder.BuildDistanceField(&map, origin.m_X, origin.m_Y, AStarBenchStepCost, x0, y0, x1, y1,
                                                     RECORD_UNIT_FLAGS);
        lines.push_back("field " + std::to_string(origin.m_X) + "," + std::to_string(origin.m_Y) +
                        " hr=" + std::to_string(hr) + " " + DescribeFinderGrid(finder, true));
        for (size_t i = 0; i < 16; ++i) {
            const CGridPoint goal = i % 2 == 0 ? CGridPoint(origin.m_X + platform::CrtRand() % 31 - 15,
                                                            origin.m_Y + platform::CrtRand() % 21 - 10)
                                               : map.goals[221 + i];
            const SAStarQueryOutcome outcome =
                RunAStarQuery(finder, &map, AStarBenchStepCost, origin, goal, RECORD_UNIT_FLAGS, RECORD_UNIT_BUDGET);
            lines.push_back(FormatAStarQuery("field#" + std::to_string(i), origin, goal, outcome));
        }
        lines.push_back("field after " + DescribeFinderGrid(finder, true));
        EXPECT_TRUE(IsCostGridClean(finder));
    }

    lines.push_back("log no-path-found=" + std::to_string(log.Count("AStar no path found.")) +
                    " no-path-from=" + std::to_string(log.Count("No path from")) +
                    " too-long=" + std::to_string(log.Count("A* Path too long")) +
                    " unblocked=" + std::to_string(log.Count("A* could not find an unblocked tile")));
    EXPECT_TRUE(MatchesRecordedPaths(lines, "engine/AStarPathRecord.txt"));
}
