// The players' end-of-turn economy (CPlayer::DoEndOfTurnResources, then
// CPlayer::RecalculateResourcesPerTurn) for 8 players, each with 30 cities
// and 200 units and accounts of 15 resources, in a headless game on the
// bundled definitions: run for one player after another on one thread, and
// on one thread per player as the world's threaded end of turn runs them.
// The ratio of the two is the threads' gain. The cities are cities without
// an economy of their own (their records' per-turn amounts); the units
// produce through their type's modifiers and pay an upkeep.

#include "BenchGame.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/CityResourceData.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int32_t BENCH_PLAYERS = 8;
constexpr int32_t BENCH_CITIES = 30;
constexpr int32_t BENCH_UNITS = 200;
constexpr int32_t BENCH_RESOURCES = 15;
constexpr const char* BENCH_MAP = "Highmoor_Vale";
constexpr const char* BENCH_UNIT_TYPE = "Sovereign_Human_Male";
constexpr int32_t BENCH_CITY_ID_BASE = 100000;

// The game with its players' extra cities and units, made once.
class CEndOfTurnBenchGame
{
public:
    CEndOfTurnBenchGame()
    {
        SHeadlessGameSetup setup;
        setup.mapName = BENCH_MAP;
        setup.computerPlayers = BENCH_PLAYERS;
        setup.seed = 7;
        CWorld* world = benchgame::StartBenchGame(setup);
        if (world == nullptr) {
            std::abort();
        }
        std::vector<std::string> resources;
        for (int32_t index = 0; index < GetResourceTypeCount() && int32_t(resources.size()) < BENCH_RESOURCES;
             ++index) {
            SmartPtr<CResourceType> type;
            type.Attach(GetResourceTypeByIndex(index));
            resources.emplace_back(type->GetInternalName());
        }
        SmartPtr<CUnitType> unitType;
        unitType.Attach(FindUnitTypeByName(BENCH_UNIT_TYPE));
        int32_t cityId = BENCH_CITY_ID_BASE;
        for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
            CPlayer* player = world->GetPlayer(index);
            if (!CWorld::IsPlayerLiving(player) || int32_t(m_Players.size()) == BENCH_PLAYERS) {
                continue;
            }
            m_Players.push_back(player);
            for (const std::string& name : resources) {
                player->AdjustResource(name.c_str(), 10.0f, 0, 0.0f, 0);
            }
            for (int32_t n = 0; n < BENCH_CITIES; ++n) {
                SmartPtr<CCity> city(new CCity(cityId++));
                for (const std::string& name : resources) {
                    if (CityResourceData* record = city->NewCityResourceData(name.c_str(), 5.0f)) {
                        record->SetPerTurn(1.5f);
                    }
                }
                player->AddCity(city.Get(), 1);
                m_Cities.push_back(city);
            }
            for (int32_t n = 0; n < BENCH_UNITS; ++n) {
                CUnit* unit = new CUnit(unitType.Get(), nullptr, nullptr);
                unit->AddRef();
                unit->SetOwner(player->GetPlayerIndex());
                unit->SetResourceUpkeep(std::map<std::string, float>{{"Gold", 0.5f}, {"Mana", 0.25f}});
                player->AddUnit(unit);
                m_Units.push_back(unit);
            }
        }
    }

    void RunPlayer(CPlayer* player) const
    {
        player->DoEndOfTurnResources();
        player->RecalculateResourcesPerTurn();
    }
    const std::vector<CPlayer*>& GetPlayers() const { return m_Players; }

private:
    std::vector<CPlayer*> m_Players;
    std::vector<SmartPtr<CCity>> m_Cities;
    std::vector<CUnit*> m_Units;   // kept for the whole program, as the game keeps them
};

CEndOfTurnBenchGame& Game()
{
    static CEndOfTurnBenchGame game;
    return game;
}

void BM_EndOfTurnSerial(benchmark::State& state)
{
    CEndOfTurnBenchGame& game = Game();
    for (auto _ : state) {
        for (CPlayer* player : game.GetPlayers()) {
            game.RunPlayer(player);
        }
    }
    state.counters["players"] = double(game.GetPlayers().size());
}
BENCHMARK(BM_EndOfTurnSerial)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EndOfTurnThreaded(benchmark::State& state)
{
    CEndOfTurnBenchGame& game = Game();
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (CPlayer* player : game.GetPlayers()) {
            threads.emplace_back([&game, player] { game.RunPlayer(player); });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    state.counters["players"] = double(game.GetPlayers().size());
}
BENCHMARK(BM_EndOfTurnThreaded)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
