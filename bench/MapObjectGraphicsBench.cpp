// A full graphic rebuild of about 20,000 map objects of every kind the world
// makes (improvements, huts and lairs with their guardians, dungeons,
// hoards, shards, quest locations, world props, forests, swamps, mountains,
// river pieces, cloth-map objects, wildlands areas' tiles and creatures,
// and the game's own units and cities) on a generated 128 x 96 map of a
// headless two-player game, drawn on the recording scene sink of the tests.
// One iteration asks every object filed with the world sector mapper for a
// rebuild and runs the per-frame graphic pass (CUpdateObjectGfxFunctor)
// over them: each object lets its old nodes go and makes them again. The
// sink's record of calls is emptied between iterations, untimed. Reports
// objects rebuilt per second and the sink calls one rebuild makes.

#include "MapObjectBenchWorld.h"

#include "engine/ObjectVisitFunctors.h"
#include "tests/engine/RecordingSceneSink.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{
constexpr int32_t OBJECT_TARGET = 20000;

void BM_MapObjectGraphicRebuild(benchmark::State& state)
{
    // The sink outlives the world: the game's end lets every node go.
    CScopedRecordingSceneSink sink;
    mapobjectbench::CMapObjectBenchWorld bench;
    if (!bench.Ready()) {
        state.SkipWithError("no headless game could be started");
        return;
    }
    bench.AddMixedObjects(OBJECT_TARGET);
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    const mapobjectbench::CKindCounter counts = bench.Count();
    mapobjectbench::CRequestRebuildFunctor request;
    CUpdateObjectGfxFunctor pass(nullptr, 0.0f);
    // The first build, untimed: every iteration is a rebuild.
    mapper->ForEachObjectOfKind(GAME_OBJECT_KIND_ANY, &request);
    mapper->ForEachObjectOfKind(GAME_OBJECT_KIND_ANY, &pass);
    size_t calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        calls = sink.m_Sink.m_Calls.size();
        sink.m_Sink.m_Calls.clear();
        state.ResumeTiming();
        mapper->ForEachObjectOfKind(GAME_OBJECT_KIND_ANY, &request);
        mapper->ForEachObjectOfKind(GAME_OBJECT_KIND_ANY, &pass);
    }
    calls = sink.m_Sink.m_Calls.size();
    state.counters["objects"] = double(counts.m_Total);
    state.counters["objects/s"] =
        benchmark::Counter(double(counts.m_Total) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sink_calls"] = double(calls);
    state.counters["live_nodes"] = double(sink.m_Sink.GetLiveNodeCount());
    const std::pair<const char*, int32_t> kinds[] = {
        {"k_units", GAME_OBJECT_KIND_UNIT},           {"k_improvements", GAME_OBJECT_KIND_IMPROVEMENT},
        {"k_mountains", GAME_OBJECT_KIND_MOUNTAIN},   {"k_forests", GAME_OBJECT_KIND_FOREST},
        {"k_swamps", GAME_OBJECT_KIND_SWAMP},         {"k_huts", GAME_OBJECT_KIND_GOODIE_HUT},
        {"k_dungeons", GAME_OBJECT_KIND_DUNGEON},     {"k_quests", GAME_OBJECT_KIND_QUEST_LOCATION},
        {"k_shards", GAME_OBJECT_KIND_ORVANE_SHARD},  {"k_hoards", GAME_OBJECT_KIND_RESOURCE_HOARD},
        {"k_props", GAME_OBJECT_KIND_WORLD_PROP},     {"k_rivers", GAME_OBJECT_KIND_RIVER},
        {"k_wildtiles", GAME_OBJECT_KIND_WILDLANDS_TILE}, {"k_citytiles", GAME_OBJECT_KIND_CITY_TILE},
    };
    int64_t listed = 0;
    for (const auto& [name, kind] : kinds) {
        const auto found = counts.m_ByKind.find(kind);
        const int64_t count = found != counts.m_ByKind.end() ? found->second : 0;
        state.counters[name] = double(count);
        listed += count;
    }
    state.counters["k_other"] = double(counts.m_Total - listed);
}
BENCHMARK(BM_MapObjectGraphicRebuild)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
