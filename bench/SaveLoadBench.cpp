// Saving and loading a full game the size of a large one: a headless game of
// 16 computer players on a generated 128 x 128 map, with 300 cities, 3,000
// units and 1,000 map objects (huts and lairs, dungeons, hoards, shards,
// quest locations, props) made through the world, saved and loaded the way
// the game does it.
// - BM_SaveStream/V: CWorld::SaveGame into a new memory archive, the stream
//   written at version V (248: records without their lengths; 249: with).
//   Reports the stream's MB and the heap's peak MB above the start.
// - BM_SaveGameFile/V: SaveGameFile, the file manager's save callback: the
//   stream, the ZIP file beside it, then the rename over the old file.
//   Reports the file's MB.
// - BM_LoadGameFile/V: LoadHeadlessGame over that file, as autoplay --load
//   takes it: the file manager's load callback (the file read, its first
//   phase: definitions, map settings, map) and the world's creation (a new
//   sector mapper, the world set up over the saved map, the second phase:
//   every section checked, then applied). Includes tearing down the game
//   it replaces. Reports the units and cities before the save and after
//   the last load (they should be equal) and the heap's peak MB.
//
// Run on the cores the benchmarks are given, e.g.
//   taskset -c 8-12 build/default/bench/SaveLoadBench

#include "BenchHeapCounter.h"
#include "BenchPopulation.h"
#include "MapObjectBenchWorld.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/HeadlessGame.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace
{
constexpr int32_t PLAYERS = 16;
constexpr int32_t SECTORS = 8;   // of 16 tiles: 128 x 128
constexpr int32_t CITY_TARGET = 300;
constexpr int32_t UNIT_TARGET = 3000;
constexpr int32_t OBJECT_TARGET = 1000;
constexpr int32_t CITY_SPACING = 5;
constexpr double MB = 1024.0 * 1024.0;

SHeadlessGameSetup LargeGameSetup()
{
    SHeadlessGameSetup setup = benchgame::ContinentsSetup();
    setup.sectorsAcross = SECTORS;
    setup.sectorsDown = SECTORS;
    setup.computerPlayers = PLAYERS;
    return setup;
}

class CSaveLoadBenchGame
{
public:
    CSaveLoadBenchGame() : m_Objects(LargeGameSetup())
    {
        if (!m_Objects.Ready()) {
            return;
        }
        m_World = &m_Objects.World();
        AddCities();
        AddUnits();
        m_Objects.AddTiledObjects(OBJECT_TARGET);
        m_Units = CountUnits();
        m_Cities = CountCities();
        std::error_code error;
        m_Folder = std::filesystem::temp_directory_path(error) / "sundermoor_saveload_bench";
        std::filesystem::create_directories(m_Folder, error);
    }
    ~CSaveLoadBenchGame()
    {
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }
    CSaveLoadBenchGame(const CSaveLoadBenchGame&) = delete;
    CSaveLoadBenchGame& operator=(const CSaveLoadBenchGame&) = delete;

    bool Ready() const { return m_World != nullptr; }
    std::string FilePath(int32_t version) const
    {
        return (m_Folder / ("SaveLoadBench_" + std::to_string(version) + ".OrvSav")).string();
    }
    size_t Units() const { return m_Units; }
    size_t Cities() const { return m_Cities; }

    static size_t CountUnits()
    {
        CWorld* world = GetWorld();
        return world != nullptr ? benchgame::CountLiveUnits(*world) : 0;
    }
    static size_t CountCities()
    {
        CWorld* world = GetWorld();
        return world != nullptr ? benchgame::CountCities(*world) : 0;
    }

private:
    void AddCities()
    {
        // Every point of the spaced grid first, then the grid shifted, until
        // the map holds the target; the map objects keep off the cities.
        benchgame::SCityGrid grid;
        grid.target = CITY_TARGET;
        grid.owners = PLAYERS;
        grid.spacing = CITY_SPACING;
        grid.margin = 2;
        grid.shiftStep = 2;
        m_HeldCities = benchgame::AddCityGrid(*m_World, grid, [this](int32_t x, int32_t y) {
            m_Objects.Reserve(x - 1, y - 1, 3, 3);
        });
    }

    void AddUnits()
    {
        benchgame::SUnitSpread spread;
        spread.target = UNIT_TARGET;
        spread.wrapAround = true;
        benchgame::AddUnitSpread(*m_World, m_HeldCities, spread);
    }

    mapobjectbench::CMapObjectBenchWorld m_Objects;
    CWorld* m_World = nullptr;
    std::vector<SmartPtr<CCity>> m_HeldCities;
    size_t m_Units = 0;
    size_t m_Cities = 0;
    std::filesystem::path m_Folder;
};

std::unique_ptr<CSaveLoadBenchGame> g_Game;

CSaveLoadBenchGame* Game()
{
    if (!g_Game) {
        g_Game = std::make_unique<CSaveLoadBenchGame>();
    }
    return g_Game->Ready() ? g_Game.get() : nullptr;
}

void BM_SaveStream(benchmark::State& state)
{
    CSaveLoadBenchGame* game = Game();
    CWorld* world = GetWorld();
    if (game == nullptr || world == nullptr) {
        state.SkipWithError("no headless game could be started");
        return;
    }
    const int32_t version = int32_t(state.range(0));
    size_t bytes = 0;
    const size_t heapBefore = g_HeapBytes.load();
    g_HeapPeak = heapBefore;
    for (auto _ : state) {
        CSaveArchive archive("bench save", version, GAME_BUILD_NUMBER, 1);
        if (world->SaveGame(&archive) == 0) {
            state.SkipWithError("the game could not be saved");
            return;
        }
        bytes = archive.GetLength();
    }
    state.counters["stream_MB"] = double(bytes) / MB;
    state.counters["heap_peak_MB"] = double(g_HeapPeak.load() - heapBefore) / MB;
    state.counters["units"] = double(game->Units());
    state.counters["cities"] = double(game->Cities());
}
BENCHMARK(BM_SaveStream)->Arg(248)->Arg(SAVED_GAME_VERSION)->Unit(benchmark::kMillisecond);

void BM_SaveGameFile(benchmark::State& state)
{
    CSaveLoadBenchGame* game = Game();
    if (game == nullptr || GetWorld() == nullptr) {
        state.SkipWithError("no headless game could be started");
        return;
    }
    const int32_t version = int32_t(state.range(0));
    const std::string path = game->FilePath(version);
    SetSavedGameWriteVersion(version);
    for (auto _ : state) {
        if (SaveGameFile(path.c_str()) == 0) {
            SetSavedGameWriteVersion(0);
            state.SkipWithError("the game could not be saved to its file");
            return;
        }
    }
    SetSavedGameWriteVersion(0);
    std::error_code error;
    state.counters["file_MB"] = double(std::filesystem::file_size(path, error)) / MB;
}
BENCHMARK(BM_SaveGameFile)->Arg(248)->Arg(SAVED_GAME_VERSION)->Unit(benchmark::kMillisecond);

void BM_LoadGameFile(benchmark::State& state)
{
    CSaveLoadBenchGame* game = Game();
    if (game == nullptr) {
        state.SkipWithError("no headless game could be started");
        return;
    }
    const int32_t version = int32_t(state.range(0));
    const std::string path = game->FilePath(version);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        state.SkipWithError("BM_SaveGameFile wrote no file to load");
        return;
    }
    const size_t heapBefore = g_HeapBytes.load();
    g_HeapPeak = heapBefore;
    for (auto _ : state) {
        if (LoadHeadlessGame(path.c_str(), false) == 0) {
            state.SkipWithError("the saved game could not be loaded");
            return;
        }
    }
    state.counters["heap_peak_MB"] = double(g_HeapPeak.load() - heapBefore) / MB;
    state.counters["units_saved"] = double(game->Units());
    state.counters["units_loaded"] = double(CSaveLoadBenchGame::CountUnits());
    state.counters["cities_saved"] = double(game->Cities());
    state.counters["cities_loaded"] = double(CSaveLoadBenchGame::CountCities());
}
BENCHMARK(BM_LoadGameFile)->Arg(248)->Arg(SAVED_GAME_VERSION)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
