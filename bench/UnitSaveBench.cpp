// Saving and loading a game of many units: a headless game of two computer
// players on a generated large map, with 60 cities and 1,500 units of the
// sample data made through the world (a third of them stationed in the
// cities, the others on open land, every tenth at a higher level with a
// stored stat, an upkeep and a spell cooldown so the records are not all
// empty), in memory, through the world's own save and load.
// - BM_SaveUnitGame: one iteration writes the whole saved game into a new
//   memory archive. Reports the bytes of the save (its file size) and the
//   bytes per unit of the players' part beyond an empty game's.
// - BM_LoadUnitGame: one iteration reads those bytes back as a loaded game
//   starts (quick data, a new sector mapper and the world's set-up, then
//   the world). The world's clear before each load is untimed. Reports the
//   units and cities before the first save and after the last load (they
//   should be equal).

#include "BenchGame.h"
#include "BenchPopulation.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Objects/Unit.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "game/World/WorldGeometry.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t CITY_TARGET = 60;
constexpr int32_t UNIT_TARGET = 1500;
// Cities stand at least this many tiles apart.
constexpr int32_t CITY_SPACING = 5;

class CUnitSaveBenchWorld
{
public:
    CUnitSaveBenchWorld()
    {
        m_World = benchgame::StartBenchGame(benchgame::ContinentsSetup());
        if (m_World == nullptr) {
            return;
        }
        m_EmptyBytes = Save().size();
        AddCities();
        AddUnits();
    }
    ~CUnitSaveBenchWorld()
    {
        if (m_World != nullptr) {
            m_Cities.clear();
            EndHeadlessGame();
            UnloadHeadlessDefinitions();
        }
    }
    CUnitSaveBenchWorld(const CUnitSaveBenchWorld&) = delete;
    CUnitSaveBenchWorld& operator=(const CUnitSaveBenchWorld&) = delete;

    bool Ready() const { return m_World != nullptr; }
    CWorld& World() { return *m_World; }
    size_t EmptyBytes() const { return m_EmptyBytes; }

    size_t CountUnits() const { return benchgame::CountLiveUnits(*m_World); }
    size_t CountCities() const { return benchgame::CountCities(*m_World); }

    std::vector<uint8_t> Save()
    {
        CSaveArchive archive("bench save", CWorld::SAVE_STREAM_VERSION, CWorld::SAVE_BUILD_NUMBER, 1);
        if (m_World->SaveGame(&archive) == 0) {
            return {};
        }
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        archive.GetBuffer(&bytes, &length);
        return std::vector<uint8_t>(bytes, bytes + length);
    }

private:
    void AddCities()
    {
        benchgame::SCityGrid grid;
        grid.target = CITY_TARGET;
        grid.owners = 2;
        grid.spacing = CITY_SPACING;
        grid.margin = 3;
        m_Cities = benchgame::AddCityGrid(*m_World, grid);
    }

    void AddUnits()
    {
        benchgame::SUnitSpread spread;
        spread.target = UNIT_TARGET;
        // Every tenth unit carries a stored stat, an upkeep and a cooldown.
        benchgame::AddUnitSpread(*m_World, m_Cities, spread, [](CUnit& unit, int32_t made) {
            if (made % 10 == 0) {
                unit.SetStoredStat("UnitStat_Accuracy", 3.0f);
                unit.SetResourceUpkeep("Mana", 0.5f);
                unit.SetSpellCooldown("Spell_Heal", 2);
            }
        });
    }

    CWorld* m_World = nullptr;
    size_t m_EmptyBytes = 0;
    std::vector<SmartPtr<CCity>> m_Cities;
};

std::unique_ptr<CUnitSaveBenchWorld> g_Bench;
size_t g_UnitsBuilt = 0;
size_t g_CitiesBuilt = 0;

CUnitSaveBenchWorld* GetBench()
{
    if (!g_Bench) {
        g_Bench = std::make_unique<CUnitSaveBenchWorld>();
        if (g_Bench->Ready()) {
            g_UnitsBuilt = g_Bench->CountUnits();
            g_CitiesBuilt = g_Bench->CountCities();
        }
    }
    return g_Bench->Ready() ? g_Bench.get() : nullptr;
}

void BM_SaveUnitGame(benchmark::State& state)
{
    CUnitSaveBenchWorld* bench = GetBench();
    if (bench == nullptr) {
        state.SkipWithError("no headless game could be started");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = bench->Save().size();
        if (bytes == 0) {
            state.SkipWithError("the game could not be saved");
            return;
        }
    }
    state.counters["bytes"] = double(bytes);
    state.counters["units"] = double(g_UnitsBuilt);
    state.counters["cities"] = double(g_CitiesBuilt);
    if (g_UnitsBuilt != 0) {
        state.counters["bytes_per_unit"] = double(bytes - bench->EmptyBytes()) / double(g_UnitsBuilt);
    }
}
BENCHMARK(BM_SaveUnitGame)->Unit(benchmark::kMillisecond);

void BM_LoadUnitGame(benchmark::State& state)
{
    CUnitSaveBenchWorld* bench = GetBench();
    if (bench == nullptr) {
        state.SkipWithError("no headless game could be started");
        return;
    }
    CWorld& world = bench->World();
    const std::vector<uint8_t> bytes = bench->Save();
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
    state.counters["units_built"] = double(g_UnitsBuilt);
    state.counters["units_loaded"] = double(bench->CountUnits());
    state.counters["cities_built"] = double(g_CitiesBuilt);
    state.counters["cities_loaded"] = double(bench->CountCities());
}
BENCHMARK(BM_LoadUnitGame)->Unit(benchmark::kMillisecond);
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
