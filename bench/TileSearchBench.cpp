// The world's tile searches on a land map of 128 x 128 tiles and on the
// largest the map data takes, 192 x 128, with its sector mapper: a random pick near a tile and in a ring of radius
// R (5 to 20), and the worst case of each, a search that fails because
// every tile is excluded by its terrain name and so filters every
// candidate. The time per iteration is the time of one search.

#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{
constexpr int32_t TILE_SEARCH_BENCH_SECTOR = 16;
bool g_TileSearchBenchLoaded = false;

// A world whose map of width x height tiles is all "Land"; false when the
// definitions, the terrain or the map are missing.
bool BuildTileSearchWorld(int32_t width, int32_t height)
{
    if (!g_TileSearchBenchLoaded) {
        g_TileSearchBenchLoaded = LoadHeadlessDefinitions(SUNDERMOOR_DATA_DIR) != 0;
    }
    CTerrainType* land = FindTerrainType("Land");
    if (!g_TileSearchBenchLoaded || land == nullptr) {
        return false;
    }
    CreateWorldObject();
    CWorld* world = GetWorld();
    world->MapData = new CMapData();
    world->MapData->AddRef();
    if (world->MapData->Initialize(uint32_t(width), uint32_t(height), 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f) ==
        0) {
        land->Release();
        DestroyWorldObject();
        return false;
    }
    CreateWorldSectorMapper(100, TILE_SEARCH_BENCH_SECTOR, width / TILE_SEARCH_BENCH_SECTOR,
                            height / TILE_SEARCH_BENCH_SECTOR);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            world->MapData->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), land, 0, nullptr);
        }
    }
    land->Release();
    return true;
}

void TearDownTileSearchWorld()
{
    DestroyWorldObject();
    DestroyWorldSectorMapper();
}

// range(0): map width (the height is 128); range(1): radius; range(2): 1 for the ring search;
// range(3): 1 for the failing worst case.
void BM_TileSearch(benchmark::State& state)
{
    const int32_t width = int32_t(state.range(0));
    const int32_t height = 128;
    const int32_t radius = int32_t(state.range(1));
    const bool ring = state.range(2) != 0;
    const char* excluded = state.range(3) != 0 ? "Land" : nullptr;
    if (!BuildTileSearchWorld(width, height)) {
        state.SkipWithError("no sample definitions or map");
        return;
    }
    CWorld* world = GetWorld();
    platform::CrtSrand(7);
    int32_t found = 0;
    for (auto _ : state) {
        int32_t x = -1;
        int32_t y = -1;
        found += ring ? world->PickRandomTileInRing(width / 2, height / 2, radius / 2, radius, x, y, 1, excluded, 0)
                      : world->PickRandomTileNear(width / 2, height / 2, radius, x, y, 1, excluded);
        benchmark::DoNotOptimize(x);
    }
    state.counters["found"] = double(found) / double(state.iterations());
    TearDownTileSearchWorld();
}

void TileSearchArguments(benchmark::internal::Benchmark* bench)
{
    for (int64_t size : {int64_t(128), int64_t(CMapData::MAX_SIDE_TILES)}) {
        for (int64_t radius : {5, 10, 20}) {
            for (int64_t ring : {0, 1}) {
                for (int64_t worst : {0, 1}) {
                    bench->Args({size, radius, ring, worst});
                }
            }
        }
    }
    bench->ArgNames({"width", "R", "ring", "fail"});
}
} // namespace

BENCHMARK(BM_TileSearch)->Apply(TileSearchArguments);

BENCHMARK_MAIN();
