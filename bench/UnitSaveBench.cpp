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

#include "engine/Core/DebugLog.h"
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
const char* const UNIT_TYPES[] = {"Militia", "Archer", "Pikeman", "Pioneer"};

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

    size_t CountUnits() const
    {
        CRecursiveLockGuard hold(m_World->UnitLock);
        size_t count = 0;
        for (const CWorldUnit* unit : m_World->Units) {
            count += dynamic_cast<const CUnit*>(unit) != nullptr && !unit->IsDestroyed() ? 1 : 0;
        }
        return count;
    }
    size_t CountCities() const
    {
        size_t count = 0;
        for (CCity* city : m_World->HoldCities()) {
            ++count;
            city->Release();
        }
        return count;
    }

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
        for (int32_t y = 3; y + 3 < height && int32_t(m_Cities.size()) < CITY_TARGET; y += CITY_SPACING) {
            for (int32_t x = 3; x + 3 < width && int32_t(m_Cities.size()) < CITY_TARGET; x += CITY_SPACING) {
                if (!IsOpenLand(x, y)) {
                    continue;
                }
                const int32_t owner = int32_t(m_Cities.size() % 2);
                SmartPtr<CCity> city;
                city.Attach(m_World->CreateCity(owner, "Bench", -1, x, y, nullptr, 0, 0, 0, -1, 0, 1));
                if (city) {
                    m_Cities.push_back(city);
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
        if (types.empty() || m_Cities.empty()) {
            return;
        }
        const int32_t width = m_World->GetMapWidth();
        const int32_t height = m_World->GetMapHeight();
        int32_t made = 0;
        int32_t x = 0;
        int32_t y = 1;
        while (made < UNIT_TARGET) {
            CCity& city = *m_Cities[size_t(made) % m_Cities.size()].Get();
            const int32_t owner = city.GetOwnerPlayerId();
            CUnitType* type = types[size_t(made) % types.size()].Get();
            const bool stationed = made % 3 == 0;
            int32_t tileX = city.GetHubTileX();
            int32_t tileY = city.GetHubTileY();
            if (!stationed) {
                // The next open land tile, row by row.
                do {
                    if (++x >= width) {
                        x = 0;
                        ++y;
                    }
                } while (y < height && !IsOpenLand(x, y));
                if (y >= height) {
                    return;
                }
                tileX = x;
                tileY = y;
            }
            SmartPtr<CMobileGameObject> object;
            object.Attach(m_World->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_UNIT, owner, "", tileX, tileY, type, 1,
                                                     made % 10 == 0 ? 4 : 1, -1, -1, -1));
            CUnit* unit = dynamic_cast<CUnit*>(object.Get());
            if (unit == nullptr) {
                ++made;
                continue;
            }
            if (made % 10 == 0) {
                unit->SetStoredStat("UnitStat_Accuracy", 3.0f);
                unit->SetResourceUpkeep("Mana", 0.5f);
                unit->SetSpellCooldown("Spell_Heal", 2);
            }
            if (stationed) {
                unit->EnterCity(&city);
            }
            ++made;
        }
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
