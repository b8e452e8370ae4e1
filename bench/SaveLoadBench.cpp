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
#include "MapObjectBenchWorld.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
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
const char* const UNIT_TYPES[] = {"Militia", "Archer", "Pikeman", "Pioneer"};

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
        if (world == nullptr) {
            return 0;
        }
        CRecursiveLockGuard hold(world->UnitLock);
        size_t count = 0;
        for (const CWorldUnit* unit : world->Units) {
            count += dynamic_cast<const CUnit*>(unit) != nullptr && !unit->IsDestroyed() ? 1 : 0;
        }
        return count;
    }
    static size_t CountCities()
    {
        CWorld* world = GetWorld();
        size_t count = 0;
        if (world != nullptr) {
            for (CCity* city : world->HoldCities()) {
                ++count;
                city->Release();
            }
        }
        return count;
    }

private:
    bool IsOpenLand(int32_t x, int32_t y) const
    {
        COrvaneSectorMapper* mapper = GetWorldSectorMapper();
        return m_World->IsTileOnMap(x, y) && mapper != nullptr &&
               m_World->MapData->GetTileTerrainCategory(x, y) == TERRAIN_CATEGORY_LAND &&
               m_World->MapData->IsTileBlocked(uint32_t(x), uint32_t(y), 0) == 0 && mapper->GetTileOwner(x, y) == -1;
    }

    void AddCities()
    {
        const int32_t width = m_World->GetMapWidth();
        const int32_t height = m_World->GetMapHeight();
        // Every tile of the spaced grid first, then the grid shifted, until
        // the map holds the target.
        for (int32_t shift = 0; shift < CITY_SPACING && int32_t(m_HeldCities.size()) < CITY_TARGET; shift += 2) {
            for (int32_t y = 2 + shift; y + 2 < height && int32_t(m_HeldCities.size()) < CITY_TARGET;
                 y += CITY_SPACING) {
                for (int32_t x = 2 + shift; x + 2 < width && int32_t(m_HeldCities.size()) < CITY_TARGET;
                     x += CITY_SPACING) {
                    if (!IsOpenLand(x, y)) {
                        continue;
                    }
                    const int32_t owner = int32_t(m_HeldCities.size() % PLAYERS);
                    SmartPtr<CCity> city;
                    city.Attach(m_World->CreateCity(owner, "Bench", -1, x, y, nullptr, 0, 0, 0, -1, 0, 1));
                    if (city) {
                        m_Objects.Reserve(x - 1, y - 1, 3, 3);
                        m_HeldCities.push_back(city);
                    }
                }
            }
        }
    }

    void AddUnits()
    {
        std::vector<SmartPtr<CUnitType>> types;
        for (const char* name : UNIT_TYPES) {
            SmartPtr<CUnitType> type;
            type.Attach(FindUnitTypeByName(name));
            if (type) {
                types.push_back(type);
            }
        }
        if (types.empty() || m_HeldCities.empty()) {
            return;
        }
        const int32_t width = m_World->GetMapWidth();
        const int32_t height = m_World->GetMapHeight();
        int32_t x = 0;
        int32_t y = 1;
        for (int32_t made = 0; made < UNIT_TARGET; ++made) {
            CCity& city = *m_HeldCities[size_t(made) % m_HeldCities.size()].Get();
            const int32_t owner = city.GetOwnerPlayerId();
            CUnitType* type = types[size_t(made) % types.size()].Get();
            const bool stationed = made % 3 == 0;
            int32_t tileX = city.GetHubTileX();
            int32_t tileY = city.GetHubTileY();
            if (!stationed) {
                // The next open land tile, row by row, round again at the end.
                int32_t tries = width * height;
                do {
                    if (++x >= width) {
                        x = 0;
                        y = y + 1 < height ? y + 1 : 0;
                    }
                } while (--tries > 0 && !IsOpenLand(x, y));
                tileX = x;
                tileY = y;
            }
            SmartPtr<CMobileGameObject> object;
            object.Attach(m_World->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_UNIT, owner, "", tileX, tileY, type, 1,
                                                     made % 10 == 0 ? 4 : 1, -1, -1, -1));
            CUnit* unit = dynamic_cast<CUnit*>(object.Get());
            if (unit != nullptr && stationed) {
                unit->EnterCity(&city);
            }
        }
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
