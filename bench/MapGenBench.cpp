// The map generator on the install image's map types, stamps and terrain
// types: one whole generation of a world map of 64 x 64, 128 x 128 and
// 192 x 128 tiles with a fixed seed, as a new game without a map file runs
// it (the world and its sector mapper made first, the stamp tallies counted
// afresh before each run). Counters: the whole generation and each phase in
// milliseconds (the mean over the iterations), the start locations placed
// against those requested, and the low 32 bits of the grid's digest (the
// whole digest in the label), which must not change when the generator is
// made faster.
//
// The path searches of the start-location and land-bridge tests are not
// counted: the path finder counts the expansions of its last search only.

#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Map/MapData.h"
#include "game/Map/MapImageApply.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/MapGen/MapGenReport.h"
#include "game/MapGen/MapGridHash.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/WorldGeometry.h"

#include <benchmark/benchmark.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace
{
constexpr const char* MAPGEN_BENCH_TYPE = "TinyMaps";
constexpr const char* MAPGEN_BENCH_STYLE = "TinyMaps_Continents";
constexpr int32_t MAPGEN_BENCH_SEED = 1983;
constexpr int32_t MAPGEN_BENCH_PLAYERS = 4;

bool g_MapGenBenchLoaded = false;

bool LoadMapGenBenchData()
{
    if (!g_MapGenBenchLoaded && LoadHeadlessDefinitions(SUNDERMOOR_DATA_DIR) != 0) {
        InitializeWorld();
        g_MapGenBenchLoaded = true;
    }
    return g_MapGenBenchLoaded;
}

void BM_GenerateRandomMap(benchmark::State& state)
{
    if (!LoadMapGenBenchData()) {
        state.SkipWithError("the definitions could not be read");
        return;
    }
    const int32_t sectorsAcross = int32_t(state.range(0));
    const int32_t sectorsDown = int32_t(state.range(1));
    SmartPtr<CMapType> type;
    type.Attach(FindMapTypeByName(MAPGEN_BENCH_TYPE));
    SmartPtr<CMapTypeStyleData> style;
    if (type) {
        style.Attach(type->GetStyleByName(MAPGEN_BENCH_STYLE));
    }
    if (!style) {
        state.SkipWithError("the sample data has no map type TinyMaps with its Continents style");
        return;
    }
    DestroySectorMapper();
    if (FAILED(CreateSectorMapper(WORLD_TILE_SIZE, WORLD_SECTOR_TILES, sectorsAcross, sectorsDown))) {
        state.SkipWithError("no sector mapper");
        return;
    }
    CSectorMapper* mapper = CSectorMapper::GetCurrentSectorMapper();

    std::map<std::string, double> phaseMilliseconds;
    double totalMilliseconds = 0.0;
    int32_t placed = 0;
    int32_t requested = 0;
    uint64_t digest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FinishLoadingMapDefinitions();
        SmartPtr<CMapSettings> settings(new CMapSettings());
        settings->PrepareForGeneration(type.Get(), style.Get(), MAPGEN_BENCH_SEED);
        settings->SetSectorSize(sectorsAcross, sectorsDown);
        SmartPtr<CMapData> map;
        map.Attach(CreateEmptyMapGrid(mapper->GetMapWidth(), mapper->GetMapHeight(), WORLD_SECTOR_TILES,
                                      WORLD_SECTOR_TILES, 0));
        SMapGenReport report;
        state.ResumeTiming();
        GenerateRandomMap(map.Get(), mapper, settings.Get(), MAPGEN_BENCH_PLAYERS + 1, nullptr, 0, 0, &report);
        state.PauseTiming();
        totalMilliseconds += report.totalMilliseconds;
        for (const SMapGenPhaseTime& phase : report.phases) {
            phaseMilliseconds[phase.name] += phase.milliseconds;
        }
        placed = map ? map->GetNumStartLocations() : 0;
        requested = report.requestedStartLocations;
        digest = map ? HashMapGrid(*map) : 0;
        state.ResumeTiming();
    }
    const double runs = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    state.counters["total_ms"] = totalMilliseconds / runs;
    for (const auto& phase : phaseMilliseconds) {
        state.counters[phase.first + " ms"] = phase.second / runs;
    }
    state.counters["starts_placed"] = placed;
    state.counters["starts_requested"] = requested;
    state.counters["hash_low32"] = double(uint32_t(digest & 0xFFFFFFFFu));
    char label[40];
    std::snprintf(label, sizeof(label), "hash %016" PRIx64, digest);
    state.SetLabel(label);
    DestroySectorMapper();
}
} // namespace

BENCHMARK(BM_GenerateRandomMap)
    ->Args({4, 4})
    ->Args({8, 8})
    ->Args({12, 8})
    ->ArgNames({"sectors_across", "sectors_down"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
