// The map generator on the install image's map types, stamps and terrain
// types: one whole generation of a world map of 64 x 64, 128 x 128 and
// 192 x 128 tiles with a fixed seed, as a new game without a map file runs
// it (the world and its sector mapper made first, the stamp tallies counted
// afresh before each run, the world building its map through the generator
// and analysing it; the time counted is the world's whole map building). Counters: the whole generation and each phase in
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
#include "game/Map/MapSettings.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/MapGen/MapGenReport.h"
#include "game/MapGen/MapGridHash.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/IWorldStartServices.h"
#include "game/World/World.h"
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
// Players of the game: the generator is asked for one start location more.
constexpr int32_t MAPGEN_BENCH_PLAYERS = 4;

bool g_MapGenBenchLoaded = false;

// The world's set-up answered by the generator, the report kept.
class CMapGenBenchStartServices : public IWorldStartServices
{
public:
    int32_t GenerateMap(CSectorMapper* mapper, CMapData* map, CMapSettings* settings, int32_t playerCount) override
    {
        GenerateRandomMap(map, mapper, settings, playerCount + 1, nullptr, 0, 0, &report);
        return 1;
    }

    SMapGenReport report;
};

CMapGenBenchStartServices g_MapGenBenchServices;

bool LoadMapGenBenchData()
{
    if (!g_MapGenBenchLoaded && LoadHeadlessDefinitions(SUNDERMOOR_DATA_DIR) != 0) {
        SetWorldStartServices(&g_MapGenBenchServices);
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
        CWorld* world = GetWorld();
        state.ResumeTiming();
        // The world's own map building: a grid of the mapper's size, the
        // generation, the analysis the world runs on a new map.
        world->BuildWorldMap(mapper, nullptr, settings.Get(), MAPGEN_BENCH_PLAYERS);
        state.PauseTiming();
        const SMapGenReport& report = g_MapGenBenchServices.report;
        totalMilliseconds += report.totalMilliseconds;
        for (const SMapGenPhaseTime& phase : report.phases) {
            phaseMilliseconds[phase.name] += phase.milliseconds;
        }
        const CMapData* map = world->MapData;
        placed = map != nullptr ? map->GetNumStartLocations() : 0;
        requested = report.requestedStartLocations;
        digest = map != nullptr ? HashMapGrid(*map) : 0;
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
