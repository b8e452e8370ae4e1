// Saving and loading the mixed world of the graphics benchmark (about
// 20,000 map objects of every kind on a generated 128 x 96 map of a
// headless two-player game), in memory, through the world's own save and
// load (CWorld::SaveGame, LoadGameQuickData, LoadGameWorld, the map
// objects' sections, CSaveArchive).
// - BM_SaveGame: one iteration writes the whole saved game (definitions,
//   map, world values, every map-object section, players, roads) into a
//   new memory archive. Reports the bytes, and the bytes of the map
//   objects' sections (wildlands to roads, with the world props) alone.
// - BM_LoadGame: one iteration reads those bytes back as a loaded game
//   starts: the quick data (definitions, settings, map), a new sector
//   mapper and the world's set-up over the map, then the world with the
//   check pass and the apply pass of every section. The world's clear
//   before each load is untimed. Reports the filed objects before the
//   first save and after the last load (they should be equal).
// - BM_SaveMapObjectSections / BM_CheckMapObjectSections: the map objects'
//   sections alone, written, and read back by their check pass (the whole
//   stream read and tested, nothing made).

#include "MapObjectBenchWorld.h"

#include "engine/Core/SaveArchive.h"
#include "game/Shell/GameGlobals.h"
#include "game/World/WorldGeometry.h"
#include "game/World/WorldSaveSections.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t OBJECT_TARGET = 20000;

std::unique_ptr<mapobjectbench::CMapObjectBenchWorld> g_Bench;
int64_t g_ObjectsBuilt = 0;
std::map<int32_t, int64_t> g_BuiltByKind;

mapobjectbench::CMapObjectBenchWorld* GetBench()
{
    if (!g_Bench) {
        g_Bench = std::make_unique<mapobjectbench::CMapObjectBenchWorld>();
        if (g_Bench->Ready()) {
            g_Bench->AddMixedObjects(OBJECT_TARGET);
            const mapobjectbench::CKindCounter built = g_Bench->Count();
            g_ObjectsBuilt = built.m_Total;
            g_BuiltByKind = built.m_ByKind;
        }
    }
    return g_Bench->Ready() ? g_Bench.get() : nullptr;
}

std::vector<uint8_t> Bytes(const CSaveArchive& archive)
{
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    if (archive.GetBuffer(&bytes, &length) == 0) {
        return {};
    }
    return std::vector<uint8_t>(bytes, bytes + length);
}

// The map objects' sections in the saved game's order.
void SaveSections(const CWorld& world, CSaveArchive* archive)
{
    size_t count = 0;
    const SWorldObjectSection* sections = GetSectionsBeforeProps(count);
    for (size_t i = 0; i < count; ++i) {
        sections[i].save(world, archive);
    }
    world.SaveWorldProps(archive);
    sections = GetSectionsAfterProps(count);
    for (size_t i = 0; i < count; ++i) {
        sections[i].save(world, archive);
    }
    GetRoadSection().save(world, archive);
}

std::vector<uint8_t> SaveWholeGame(CWorld& world)
{
    CSaveArchive archive("bench save", CWorld::SAVE_STREAM_VERSION, CWorld::SAVE_BUILD_NUMBER, 1);
    if (world.SaveGame(&archive) == 0) {
        return {};
    }
    return Bytes(archive);
}

void BM_SaveGame(benchmark::State& state)
{
    mapobjectbench::CMapObjectBenchWorld* bench = GetBench();
    if (bench == nullptr) {
        state.SkipWithError("no headless game could be started");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        CSaveArchive archive("bench save", CWorld::SAVE_STREAM_VERSION, CWorld::SAVE_BUILD_NUMBER, 1);
        if (bench->World().SaveGame(&archive) == 0) {
            state.SkipWithError("the game could not be saved");
            return;
        }
        bytes = Bytes(archive).size();
    }
    CSaveArchive sections("bench sections", CWorld::SAVE_STREAM_VERSION, CWorld::SAVE_BUILD_NUMBER, 0);
    SaveSections(bench->World(), &sections);
    state.counters["objects"] = double(bench->Count().m_Total);
    state.counters["bytes"] = double(bytes);
    state.counters["section_bytes"] = double(Bytes(sections).size());
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

void BM_LoadGame(benchmark::State& state)
{
    mapobjectbench::CMapObjectBenchWorld* bench = GetBench();
    if (bench == nullptr) {
        state.SkipWithError("no headless game could be started");
        return;
    }
    CWorld& world = bench->World();
    const std::vector<uint8_t> bytes = SaveWholeGame(world);
    for (auto _ : state) {
        state.PauseTiming();
        world.Clear();
        state.ResumeTiming();
        if (benchgame::LoadGameFromBytes(world, bytes) == 0) {
            state.SkipWithError("the saved game could not be loaded");
            return;
        }
    }
    state.counters["bytes"] = double(bytes.size());
    state.counters["objects_built"] = double(g_ObjectsBuilt);
    const mapobjectbench::CKindCounter loaded = bench->Count();
    state.counters["objects_loaded"] = double(loaded.m_Total);
    // Each kind whose count changed: "d<kind>" = loaded - built.
    for (const auto& [kind, count] : g_BuiltByKind) {
        const auto found = loaded.m_ByKind.find(kind);
        const int64_t now = found != loaded.m_ByKind.end() ? found->second : 0;
        if (now != count) {
            state.counters[std::string("d").append(std::to_string(kind))] = double(now - count);
        }
    }
    for (const auto& [kind, count] : loaded.m_ByKind) {
        if (g_BuiltByKind.count(kind) == 0) {
            state.counters[std::string("d").append(std::to_string(kind))] = double(count);
        }
    }
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);

void BM_SaveMapObjectSections(benchmark::State& state)
{
    mapobjectbench::CMapObjectBenchWorld* bench = GetBench();
    if (bench == nullptr) {
        state.SkipWithError("no headless game could be started");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        CSaveArchive archive("bench sections", CWorld::SAVE_STREAM_VERSION, CWorld::SAVE_BUILD_NUMBER, 0);
        SaveSections(bench->World(), &archive);
        bytes = Bytes(archive).size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_SaveMapObjectSections)->Unit(benchmark::kMillisecond);

void BM_CheckMapObjectSections(benchmark::State& state)
{
    mapobjectbench::CMapObjectBenchWorld* bench = GetBench();
    if (bench == nullptr) {
        state.SkipWithError("no headless game could be started");
        return;
    }
    CWorld& world = bench->World();
    CSaveArchive written("bench sections", CWorld::SAVE_STREAM_VERSION, CWorld::SAVE_BUILD_NUMBER, 1);
    SaveSections(world, &written);
    const std::vector<uint8_t> bytes = Bytes(written);
    for (auto _ : state) {
        CSaveArchive archive("bench sections", CWorld::SAVE_STREAM_VERSION, CWorld::SAVE_BUILD_NUMBER, 0);
        // The header, then the sections.
        if (archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1) == 0) {
            state.SkipWithError("the sections could not be opened");
            return;
        }
        size_t count = 0;
        const SWorldObjectSection* sections = GetSectionsBeforeProps(count);
        int ok = 1;
        for (size_t i = 0; i < count && ok != 0; ++i) {
            ok = sections[i].load(world, &archive, false);
        }
        if (ok == 0) {
            state.SkipWithError("a section was refused");
            return;
        }
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_CheckMapObjectSections)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The game ends before the program's own teardown.
    g_Bench.reset();
    return 0;
}
