#include "game/City/CityWallGrid.h"
#include "platform/os/CrtRandom.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr int32_t WALL_BENCH_TILES = 12;

struct SWallBenchTile
{
    int32_t x;
    int32_t y;
    uint32_t mask;
};

// A 12 x 12-tile city: every tile built over (solid), or about two tiles in
// three built with single quarters left open here and there (ragged), the
// layout that makes the gap filling and the walk work hardest.
std::vector<SWallBenchTile> MakeWallBenchCity(bool ragged)
{
    std::vector<SWallBenchTile> tiles;
    platform::CrtSrand(1981);
    for (int32_t y = 0; y < WALL_BENCH_TILES; ++y) {
        for (int32_t x = 0; x < WALL_BENCH_TILES; ++x) {
            if (!ragged) {
                tiles.push_back({x, y, 15});
                continue;
            }
            const int32_t roll = platform::CrtRand() % 6;
            if (roll < 3) {
                tiles.push_back({x, y, 15});
            } else if (roll == 3) {
                tiles.push_back({x, y, uint32_t(15 & ~(1u << (platform::CrtRand() % 4)))});
            }
        }
    }
    return tiles;
}

// One wall rebuild as the city runs it: the grid of its box, the
// footprint, the gaps, the walk and the segments.
void RebuildWalls(benchmark::State& state, bool ragged)
{
    const std::vector<SWallBenchTile> tiles = MakeWallBenchCity(ragged);
    std::vector<SCityWallSegment> segments;
    for (auto _ : state) {
        CCityWallGrid grid;
        grid.Allocate(0, WALL_BENCH_TILES - 1, 0, WALL_BENCH_TILES - 1);
        for (const SWallBenchTile& tile : tiles) {
            grid.MarkWallSubTiles(tile.x, tile.y, tile.mask);
        }
        grid.FillWallGaps();
        grid.CalcWallDirections("Bench");
        segments.clear();
        grid.CollectSegments(segments);
        benchmark::DoNotOptimize(segments.data());
    }
    state.counters["segments"] = double(segments.size());
}

void BM_CityWallRebuild_Solid12x12(benchmark::State& state)
{
    RebuildWalls(state, false);
}

void BM_CityWallRebuild_Ragged12x12(benchmark::State& state)
{
    RebuildWalls(state, true);
}
} // namespace

BENCHMARK(BM_CityWallRebuild_Solid12x12);
BENCHMARK(BM_CityWallRebuild_Ragged12x12);

BENCHMARK_MAIN();
