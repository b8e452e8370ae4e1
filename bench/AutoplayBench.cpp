// Whole turns of a headless game: eight computer players on the 64 x 64
// sample map Highmoor_Vale (4,096 tiles), sixty turns from a new game, run
// through the game's own start and frames with the computer players' turns
// on the game thread (the same game every run). Reports the milliseconds a
// turn takes ("ms_per_turn"); the start of the game is not timed.

#include "platform/os/Clock.h"
#include "platform/os/CrtRandom.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{
constexpr const char* MAP_NAME = "Highmoor_Vale";
constexpr int32_t PLAYERS = 8;
constexpr int32_t TURNS = 60;
constexpr uint32_t SEED = 1983;
constexpr uint32_t MAX_FRAMES_PER_TURN = 50000;

void BM_AutoplayTurns(benchmark::State& state)
{
    if (LoadHeadlessDefinitions(SUNDERMOOR_DATA_DIR) == 0) {
        state.SkipWithError("the definitions could not be read");
        return;
    }
    double turnSeconds = 0.0;
    int64_t turnsPlayed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SHeadlessGameSetup setup;
        setup.mapName = MAP_NAME;
        setup.computerPlayers = PLAYERS;
        setup.seed = SEED;
        const int started = StartHeadlessGame(setup);
        state.ResumeTiming();
        if (started == 0) {
            state.SkipWithError("no game could be started on the map");
            break;
        }
        const CWorld* world = GetWorld();
        while (world->TurnNumber < TURNS && !IsHeadlessGameOver()) {
            const int64_t start = platform::GetPerformanceCounter();
            if (RunHeadlessTurn(MAX_FRAMES_PER_TURN) == 0) {
                break;
            }
            turnSeconds += double(platform::GetPerformanceCounter() - start) /
                           double(platform::GetPerformanceFrequency());
            ++turnsPlayed;
        }
        state.PauseTiming();
        EndHeadlessGame();
        state.ResumeTiming();
    }
    if (turnsPlayed > 0) {
        state.counters["ms_per_turn"] = benchmark::Counter(turnSeconds * 1000.0 / double(turnsPlayed));
        state.counters["turns"] = benchmark::Counter(double(turnsPlayed));
    }
    UnloadHeadlessDefinitions();
}
} // namespace

BENCHMARK(BM_AutoplayTurns)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
