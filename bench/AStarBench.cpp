#include "engine/AStarPathFinder.h"
#include "engine/AStarPathFinderHandle.h"
#include "engine/SectorMapper.h"

#include "platform/os/CrtRandom.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace
{
constexpr int32_t MAP_WIDTH = 192;   // the world map: 12 x 8 sectors of 16 tiles
constexpr int32_t MAP_HEIGHT = 128;
constexpr int32_t QUERY_COUNT = 256;

// Tile entry costs of a generated world: plain 8, forest 16, road 2, and
// mountain ranges and lakes that refuse entry.
struct SBenchMap
{
    std::vector<uint32_t> costs;   // [x * MAP_HEIGHT + y]
    std::vector<CGridPoint> starts;
    std::vector<CGridPoint> goals;

    uint32_t At(int32_t x, int32_t y) const { return costs[size_t(x) * MAP_HEIGHT + size_t(y)]; }
    void Set(int32_t x, int32_t y, uint32_t cost)
    {
        if (x >= 0 && y >= 0 && x < MAP_WIDTH && y < MAP_HEIGHT) {
            costs[size_t(x) * MAP_HEIGHT + size_t(y)] = cost;
        }
    }
};

int32_t RandomBelow(int32_t limit)
{
    return platform::CrtRand() % limit;
}

// Fixed seed: every run measures the same map and queries.
SBenchMap MakeBenchMap()
{
    SBenchMap map;
    map.costs.assign(size_t(MAP_WIDTH) * MAP_HEIGHT, 8);
    platform::CrtSrand(1983);
    // Blobs of forest and of impassable ground.
    for (int32_t blob = 0; blob < 260; ++blob) {
        const int32_t cx = RandomBelow(MAP_WIDTH);
        const int32_t cy = RandomBelow(MAP_HEIGHT);
        const int32_t radius = 1 + RandomBelow(4);
        const uint32_t cost = blob % 3 == 0 ? 16 : CAStarPathFinder::STEP_IMPOSSIBLE;
        for (int32_t dx = -radius; dx <= radius; ++dx) {
            for (int32_t dy = -radius; dy <= radius; ++dy) {
                if (dx * dx + dy * dy <= radius * radius) {
                    map.Set(cx + dx, cy + dy, cost);
                }
            }
        }
    }
    // Long walls with a few gaps, so that many searches must go around.
    for (int32_t wall = 0; wall < 12; ++wall) {
        const int32_t x = 8 + RandomBelow(MAP_WIDTH - 16);
        const int32_t y0 = RandomBelow(MAP_HEIGHT / 2);
        for (int32_t y = y0; y < y0 + MAP_HEIGHT / 2; ++y) {
            if (RandomBelow(12) != 0) {
                map.Set(x, y, CAStarPathFinder::STEP_IMPOSSIBLE);
            }
        }
    }
    // A few roads across.
    for (int32_t road = 0; road < 4; ++road) {
        const int32_t y = RandomBelow(MAP_HEIGHT);
        for (int32_t x = 0; x < MAP_WIDTH; ++x) {
            map.Set(x, y, 2);
        }
    }
    while (int32_t(map.starts.size()) < QUERY_COUNT) {
        const CGridPoint start(RandomBelow(MAP_WIDTH), RandomBelow(MAP_HEIGHT));
        const CGridPoint goal(RandomBelow(MAP_WIDTH), RandomBelow(MAP_HEIGHT));
        if (map.At(start.m_X, start.m_Y) != CAStarPathFinder::STEP_IMPOSSIBLE &&
            map.At(goal.m_X, goal.m_Y) != CAStarPathFinder::STEP_IMPOSSIBLE) {
            map.starts.push_back(start);
            map.goals.push_back(goal);
        }
    }
    return map;
}

uint32_t BenchStepCost(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY, int32_t toX,
                       int32_t toY, int32_t direction, uint32_t flags, const SAStarNode* node)
{
    return static_cast<const SBenchMap*>(context)->At(toX, toY);
}

// One random query per iteration on a finder borrowed from the world map's
// pool, as a unit's move does. range(0) is the expansion budget.
void BM_AStarRandomQueries(benchmark::State& state)
{
    static SBenchMap map = MakeBenchMap();
    CSectorMapper mapper;
    mapper.SetPathCostFactors(10, 10, 8, 8, 8);
    mapper.SetPathMarks(0xFFFF, 0xFFFE);
    mapper.Initialize(100, 100, 16, 16, MAP_WIDTH / 16, MAP_HEIGHT / 16);
    mapper.CreatePathFinders(8);
    const int32_t budget = int32_t(state.range(0));

    std::deque<CGridPoint> path;
    uint64_t expansions = 0;
    uint64_t found = 0;
    size_t query = 0;
    for (auto _ : state) {
        CAStarPathFinderHandle finder(&mapper);
        const CGridPoint& start = map.starts[query];
        const CGridPoint& goal = map.goals[query];
        uint32_t cost = 0;
        const HRESULT hr = finder->FindPath(&map, start.m_X, start.m_Y, BenchStepCost,
                                            goal.m_X, goal.m_Y, 0x89, nullptr, 0, budget, path, &cost);
        benchmark::DoNotOptimize(hr);
        expansions += finder->GetExpansionCount();
        found += SUCCEEDED(hr) ? 1 : 0;
        query = (query + 1) % map.starts.size();
    }
    state.counters["expansions/s"] = benchmark::Counter(double(expansions), benchmark::Counter::kIsRate);
    state.counters["expansions/query"] =
        benchmark::Counter(double(expansions), benchmark::Counter::kAvgIterations);
    state.counters["found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}
} // namespace

// 10000: a unit's move; 24576 (width x height): the map grid's choke points.
BENCHMARK(BM_AStarRandomQueries)->Arg(10000)->Arg(MAP_WIDTH * MAP_HEIGHT);

BENCHMARK_MAIN();
