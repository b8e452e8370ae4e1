// The units' turn update (CPlayer::UpdateUnitsForTurn, each unit's
// CUnit::UpdateTurn) for 400 units of 8 players in a headless game on the
// bundled definitions: one player after another on one thread (inline), and
// one thread per player as the world's threaded end of turn runs them.
// BM_UnitTurnThreadGain times both in each iteration and reports the ratio
// inline / threaded as its "ratio" counter. The units are wounded, draw
// wages and regenerate, so that each step of the update has work.

#include "BenchGame.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace
{
// Measures the turn update of many units, run player by player on one thread or with a thread for
// each player. One game is built on first use and shared by all three benchmarks, so its state
// carries over from pass to pass and from one benchmark to the next. Before each pass the units
// are wounded again, outside the measured time.
constexpr int32_t BENCH_PLAYERS = 8;
constexpr int32_t BENCH_UNITS = 400;
constexpr const char* BENCH_MAP = "Highmoor_Vale";
constexpr const char* BENCH_UNIT_TYPE = "Sovereign_Human_Male";

class CUnitTurnBenchGame
{
public:
    CUnitTurnBenchGame()
    {
        SHeadlessGameSetup setup;
        setup.mapName = BENCH_MAP;
        setup.computerPlayers = BENCH_PLAYERS;
        setup.seed = 7;
        CWorld* world = benchgame::StartBenchGame(setup);
        if (world == nullptr) {
            // The constructor has no benchmark state to report an error to, so a failed start ends
            // the process.
            std::abort();
        }
        for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
            CPlayer* player = world->GetPlayer(index);
            // Keeps living computer players other than the wild creatures, up to BENCH_PLAYERS of
            // them.
            if (CWorld::IsPlayerLiving(player) && player->IsAI() && world->IsWildCreaturesPlayer(index) == 0 &&
                int32_t(m_Players.size()) < BENCH_PLAYERS) {
                m_Players.push_back(player);
            }
        }
        // An empty list would also make the modulo below divide by zero.
        if (m_Players.empty()) {
            std::abort();
        }
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(BENCH_UNIT_TYPE));
        for (int32_t n = 0; n < BENCH_UNITS; ++n) {
            // Deals the units out in turn: with 8 players each gets 50, with 6 four get 67 and two
            // get 66.
            CPlayer* player = m_Players[size_t(n) % m_Players.size()];
            int32_t x = 0;
            int32_t y = 0;
            player->GetHomeTile(x, y);
            SmartPtr<CUnit> unit;
            // The smart pointer takes over the reference from CreateUnit. A result that is not a
            // CUnit becomes null in the cast and is caught below.
            unit.Attach(
                dynamic_cast<CUnit*>(world->CreateUnit(player->GetPlayerIndex(), "", x, y, type.Get(), 1, -1, -1)));
            if (!unit) {
                std::abort();
            }
            unit->SetHasWages(1);
            unit->SetStoredStat("UnitStat_HealthRegen", 1.0f);
            m_Units.push_back(unit);
        }
    }

    // The units start each pass wounded, so that healing has work.
    void Wound() const
    {
        for (const SmartPtr<CUnit>& unit : m_Units) {
            // A maximum of 10 gives 6. The added 1 keeps the result above zero, and it stays below
            // any maximum greater than 2.
            unit->SetHitPoints(unit->GetMaxHitPoints() / 2 + 1);
        }
    }
    void RunInline() const
    {
        for (CPlayer* player : m_Players) {
            player->UpdateUnitsForTurn();
        }
    }
    void RunThreaded() const
    {
        std::vector<std::thread> threads;
        for (CPlayer* player : m_Players) {
            // The pointer is captured by value because the loop variable changes while earlier
            // threads are running.
            threads.emplace_back([player] { player->UpdateUnitsForTurn(); });
        }
        // Every thread must be joined before the vector is destroyed, or std::terminate is called.
        // Starting and joining the threads is thus part of the measured time.
        for (std::thread& thread : threads) {
            thread.join();
        }
    }

private:
    std::vector<CPlayer*> m_Players;
    std::vector<SmartPtr<CUnit>> m_Units;
};

CUnitTurnBenchGame& Game()
{
    // Built on the first call, which each benchmark makes before its loop, so the game's start is
    // not timed.
    static CUnitTurnBenchGame game;
    return game;
}

void BM_UnitTurnInline(benchmark::State& state)
{
    CUnitTurnBenchGame& game = Game();
    for (auto _ : state) {
        state.PauseTiming();
        game.Wound();
        state.ResumeTiming();
        game.RunInline();
    }
    state.counters["units"] = double(BENCH_UNITS);
}
BENCHMARK(BM_UnitTurnInline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnitTurnThreaded(benchmark::State& state)
{
    CUnitTurnBenchGame& game = Game();
    for (auto _ : state) {
        state.PauseTiming();
        game.Wound();
        state.ResumeTiming();
        game.RunThreaded();
    }
    state.counters["units"] = double(BENCH_UNITS);
}
// Real time matters here: the main thread mostly waits in join, and its CPU time would miss the
// workers' share.
BENCHMARK(BM_UnitTurnThreaded)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnitTurnThreadGain(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    CUnitTurnBenchGame& game = Game();
    double inlineMs = 0.0;
    double threadedMs = 0.0;
    for (auto _ : state) {
        // The iteration's own time covers both passes and both calls of Wound; the counters hold
        // just the passes, taken between the clock readings.
        game.Wound();
        const Clock::time_point start = Clock::now();
        game.RunInline();
        const Clock::time_point middle = Clock::now();
        game.Wound();
        const Clock::time_point resumed = Clock::now();
        game.RunThreaded();
        const Clock::time_point end = Clock::now();
        inlineMs += std::chrono::duration<double, std::milli>(middle - start).count();
        threadedMs += std::chrono::duration<double, std::milli>(end - resumed).count();
    }
    const double passes = double(state.iterations());
    state.counters["inline_ms"] = inlineMs / passes;
    state.counters["threaded_ms"] = threadedMs / passes;
    // Above 1 the threads win: 12 ms inline against 3 ms threaded gives 4. A threaded sum of zero
    // reports 0 instead of dividing.
    state.counters["ratio"] = threadedMs > 0.0 ? inlineMs / threadedMs : 0.0;
}
BENCHMARK(BM_UnitTurnThreadGain)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
