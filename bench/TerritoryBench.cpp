#include "bench/BenchHeapCounter.h"
#include "engine/Polyline.h"
#include "engine/TerritoryGrid.h"
#include "platform/os/CrtRandom.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <vector>


namespace
{
constexpr int32_t OWNERS = 8;
constexpr int32_t CITIES_PER_OWNER = 20;

struct SCitySource
{
    int32_t x;
    int32_t y;
    int32_t owner;
    float radius;
};

// 8 owners x 20 cities at seeded random tiles, radius 2 to 5 tiles.
std::vector<SCitySource> MakeCities(int32_t width, int32_t height)
{
    platform::CrtSrand(17);
    std::vector<SCitySource> cities;
    for (int32_t owner = 0; owner < OWNERS; ++owner) {
        for (int32_t city = 0; city < CITIES_PER_OWNER; ++city) {
            const int32_t x = platform::CrtRand() % width;
            const int32_t y = platform::CrtRand() % height;
            cities.push_back(SCitySource{x, y, owner, float(2 + platform::CrtRand() % 4)});
        }
    }
    return cities;
}

// The whole territory from every city, as the first turn and a loaded game
// rebuild it, with the border edges and every owner's outline.
void BM_TerritoryRebuild(benchmark::State& state)
{
    const int32_t width = int32_t(state.range(0));
    const int32_t height = int32_t(state.range(1));
    const std::vector<SCitySource> cities = MakeCities(width, height);
    CTerritoryGrid grid(100.0f);
    grid.Resize(width, height);
    std::vector<CPolyline> outlines;
    size_t polylines = 0;
    for (auto _ : state) {
        grid.ClearInfluences();
        for (const SCitySource& city : cities) {
            grid.AddInfluence(city.x, city.y, city.owner, city.owner % 3, 1.0f, city.radius);
        }
        if (grid.HasChanges()) {
            grid.RebuildBorderEdges();
        }
        grid.ClearChangedCells();
        polylines = 0;
        for (int32_t owner = 0; owner < OWNERS; ++owner) {
            grid.BuildOwnerOutline(owner, outlines);
            polylines += outlines.size();
        }
        benchmark::DoNotOptimize(polylines);
    }
    state.counters["polylines"] = double(polylines);
}
BENCHMARK(BM_TerritoryRebuild)->Args({192, 128})->Args({256, 256})->Unit(benchmark::kMillisecond);

// Outline points as a ragged border gives them: lone and paired tiles in
// rows, a few tiles apart.
CPolyline MakeOutlinePoints(size_t count)
{
    CPolyline points;
    platform::CrtSrand(5);
    int32_t x = 0;
    int32_t y = 0;
    while (points.size() < count) {
        CTerritoryGrid::AppendCellOutline(x, y, uint32_t(1 + platform::CrtRand() % 15), 100.0f, points);
        x += 1 + platform::CrtRand() % 3;
        if (x > 120) {
            x = 0;
            y += 2;
        }
    }
    points.resize(count);
    return points;
}

// Chaining one owner's outline points into polylines: time and the peak of
// heap bytes it needed beyond its input.
void BM_OutlineChaining(benchmark::State& state)
{
    const CPolyline points = MakeOutlinePoints(size_t(state.range(0)));
    CTerritoryGrid grid(100.0f);
    std::vector<CPolyline> out;
    size_t peakBytes = 0;
    for (auto _ : state) {
        out = std::vector<CPolyline>();
        const size_t before = g_HeapBytes.load();
        g_HeapPeak.store(before);
        grid.ChainOutlinePoints(points, out);
        peakBytes = g_HeapPeak.load() - before;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["peak_bytes"] = double(peakBytes);
    state.counters["polylines"] = double(out.size());
}
BENCHMARK(BM_OutlineChaining)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
