#include "engine/AStarPathFinder.h"
#include "engine/AStarPathFinderHandle.h"
#include "engine/SectorMapper.h"
#include "tests/engine/AStarBenchMap.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace
{
// One random query per iteration on a finder borrowed from the world map's
// pool, as a unit's move does. range(0) is the expansion budget.
void BM_AStarRandomQueries(benchmark::State& state)
{
    static SAStarBenchMap map = MakeAStarBenchMap();
    CSectorMapper mapper;
    if (FAILED(SetUpAStarBenchMapper(mapper, 8))) {
        state.SkipWithError("no path finders for the benchmark map");
        return;
    }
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
        const HRESULT hr = finder->FindPath(&map, start.m_X, start.m_Y, AStarBenchStepCost,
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
BENCHMARK(BM_AStarRandomQueries)->Arg(10000)->Arg(SAStarBenchMap::WIDTH * SAStarBenchMap::HEIGHT);

BENCHMARK_MAIN();
