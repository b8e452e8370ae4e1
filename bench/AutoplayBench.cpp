// Whole turns of a headless game of computer players, sixty turns from a new
// game, run through the game's own start and frames as autoplay plays them,
// every computer player at the hardest sample difficulty level
// (AIDiffLvl_Impossible, given as autoplay --difficulty gives it):
//   Marchlands_8          eight players on the 64 x 64 sample map Marchlands
//   Generated128_16       sixteen players on a 128 x 128 map generated at a
//                         fixed seed (the HugeMaps Continents style sized to
//                         8 x 8 sectors of 16 tiles, as mapgen --sectors 8x8)
// each with the computer players' turns on the game thread in player order
// ("inline", autoplay's default: the same game every run) and on their own
// threads ("threaded", autoplay --threads). The start of the game is not
// timed. The turns are seeded as autoplay seeds them.
//
// Each case plays one game for each of five seeds and adds their turns up.
// A threaded game plays differently from run to run, and from the inline
// game of its seed: its players decide at once, so its turns draw on the
// generator in another order. One seed set one inline game, of whatever size
// that seed gives (on Marchlands seed 1983 ends with 268 units, where the
// five seeds' inline games end with 229 to 368), against threaded games of
// every size; over five seeds both sides stand for the games a seed gives.
//
// Counters, per turn played (over every seed's game):
//   ms_per_turn           wall milliseconds of a turn (the frames and the work
//                         between turns)
//   cpu_ms_per_turn       the processor time of the process's threads in a
//                         turn: on a busy machine it stays near what the turn
//                         costs where the wall time grows with the wait for a
//                         core (threaded: every thread's time added up)
//   units, cities         the living units and the cities at a turn's end, the
//                         mean over the turns; units_last, cities_last at a
//                         game's end, the mean over the games
//   ms_per_turn_per_unit  ms_per_turn over units, to set the two maps side by
//                         side; per_unit_vs_marchlands, on the generated map's
//                         cases, its ms_per_turn_per_unit over that of the
//                         Marchlands case of the same turn mode when that ran
//                         first in the same process
//   battles_per_turn      battles whose results were applied
//   <phase>_pct           the share of the turn's wall time spent in a phase
//                         (AITurnProfile.h): diplomacy, economy (economy
//                         status, taxes, resource sites), cities_training,
//                         research, the unit orders by kind (unit_orders for
//                         what no kind takes, orders_behaviors,
//                         orders_army_groups, orders_armies,
//                         orders_single_units, orders_founders, orders_traders,
//                         orders_scouts, orders_sovereign, orders_champions),
//                         spells, monsters, tactical (none here: a headless
//                         game decides its battles at once), wait (a turn
//                         thread's sleep until its units' moves end: threaded
//                         only; inline that wait is frames) and events (the
//                         game thread applying the posted events)
//   computer_players_pct  the computer players' turns as a whole (the phases
//                         above but research, events and the spells of their
//                         frame step, plus their first-turn steps and the
//                         wait), turn_steps_pct the players' turn steps
//                         (economy, research, cities), world_steps_pct and
//                         autosave_pct the world's work between turns; what is
//                         left of 100 is the frames
//   <work>_per_turn       the work counts (WorkCounts.h): path_searches and
//                         path_expansions (A* searches and floods, and the
//                         nodes they expanded), world_unit_walks and
//                         world_units_walked (walks over every unit of the
//                         world, the enemy and nearest-unit searches among
//                         them, and the units they handed out),
//                         threat_assessments and threat_units_read (AssessThreat
//                         reads the world's units, not tiles), city_site_searches
//                         (FindBestCitySite), lock_waits (a CRecursiveLock found
//                         held by another thread), end_turn_wait_frames (the
//                         frames a computer player's end-of-turn wait held its
//                         turn open while its units were still on their way,
//                         one per waiting player and frame: inline the wait's
//                         share of the turn, which no clock of the wait
//                         phase sees); the bench's own reads between turns
//                         are left out
// With threaded turns the phases of several players run at once and each adds
// its own time, so their shares can add up to more than the turn.
//
// SUNDERMOOR_BENCH_LOG names a file for the game's log (see BenchGame.h);
// the autosave writes to the user folder (SUNDERMOOR_USER_DIR).

#include "BenchGame.h"

#include "platform/os/Clock.h"
#include "platform/os/CrtRandom.h"
#include "engine/Core/WorkCounts.h"
#include "game/AI/AITurnProfile.h"
#include "game/Battle/FoughtBattles.h"
#include "game/Objects/Unit.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <string>

namespace
{
constexpr int32_t TURNS = 60;
constexpr uint32_t SEEDS[] = {1983, 1, 2, 3, 4};
constexpr uint32_t MAX_FRAMES_PER_TURN = 50000;
// The hardest of the sample difficulty levels.
constexpr const char* DIFFICULTY = "AIDiffLvl_Impossible";
constexpr size_t WORK_COUNTS = size_t(EWorkCount::Count);

// ms_per_turn_per_unit of the Marchlands cases run so far, inline and
// threaded; 0 until one has run.
std::array<double, 2> s_MarchlandsMsPerUnit{};

SHeadlessGameSetup MarchlandsSetup(bool threaded)
{
    SHeadlessGameSetup setup;
    setup.mapName = "Marchlands";
    setup.computerPlayers = 8;
    setup.threadedTurns = threaded;
    setup.difficulty = DIFFICULTY;
    return setup;
}

SHeadlessGameSetup Generated128Setup(bool threaded)
{
    SHeadlessGameSetup setup;
    setup.mapType = "HugeMaps";
    setup.mapStyle = "HugeMaps_Continents";
    setup.sectorsAcross = 8;
    setup.sectorsDown = 8;
    setup.computerPlayers = 16;
    setup.threadedTurns = threaded;
    setup.difficulty = DIFFICULTY;
    return setup;
}

// As autoplay seeds each turn, so that the inline game repeats.
void SeedTurn(uint32_t seed, int32_t turn)
{
    platform::CrtSrand(seed * 2654435761u + uint32_t(turn));
}

int32_t CountLivingUnits(const CWorld& world)
{
    int32_t living = 0;
    for (CUnit* unit : world.HoldUnits()) {
        living += unit->IsDestroyed() ? 0 : 1;
        unit->Release();
    }
    return living;
}

std::array<uint64_t, WORK_COUNTS> ReadWorkCounts()
{
    std::array<uint64_t, WORK_COUNTS> counts{};
    for (size_t count = 0; count < WORK_COUNTS; ++count) {
        counts[count] = GetWorkCount(EWorkCount(count));
    }
    return counts;
}

double Milliseconds(int64_t ticks)
{
    return double(ticks) * 1000.0 / double(platform::GetPerformanceFrequency());
}

// What the turns of one run add up to, in milliseconds and counts.
struct SRunTotals
{
    int64_t turns = 0;
    double turnMs = 0.0;
    double cpuMs = 0.0;
    double autosaveMs = 0.0;
    double computerPlayersMs = 0.0;
    double turnStepsMs = 0.0;
    double worldStepsMs = 0.0;
    std::array<double, size_t(EAITurnPhase::Count)> phaseMs{};
    std::array<uint64_t, WORK_COUNTS> work{};
    int64_t units = 0;
    int64_t cities = 0;
    int64_t battles = 0;
    // Summed over the games, each at its end.
    int32_t lastUnits = 0;
    int32_t lastCities = 0;
    int32_t games = 0;
};

// Plays the started game to the last turn; false when a turn did not end.
bool PlayTurns(benchmark::State& state, CWorld& world, uint32_t seed, SRunTotals& totals)
{
    std::array<uint64_t, WORK_COUNTS> ownWork{};
    for (int32_t played = 0; played < TURNS && !IsHeadlessGameOver(); ++played) {
        SeedTurn(seed, int32_t(world.TurnNumber));
        const std::clock_t cpuStart = std::clock();
        const int64_t start = platform::GetPerformanceCounter();
        const int started = RunHeadlessTurn(MAX_FRAMES_PER_TURN);
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        const std::clock_t cpuTicks = std::clock() - cpuStart;
        if (started == 0 && !IsHeadlessGameOver()) {
            return false;
        }
        state.PauseTiming();
        totals.turnMs += Milliseconds(ticks);
        totals.cpuMs += double(cpuTicks) * 1000.0 / double(CLOCKS_PER_SEC);
        ++totals.turns;
        const CWorld::STurnProfile profile = world.GetLastTurnProfile();
        totals.autosaveMs += profile.autosaveMs;
        totals.computerPlayersMs += profile.computerPlayersMs;
        totals.turnStepsMs += profile.turnStepsMs;
        totals.worldStepsMs += profile.worldStepsMs;
        // The bench's own walk over the units is no work of the turn.
        const std::array<uint64_t, WORK_COUNTS> before = ReadWorkCounts();
        const int32_t living = CountLivingUnits(world);
        const std::array<uint64_t, WORK_COUNTS> after = ReadWorkCounts();
        for (size_t count = 0; count < WORK_COUNTS; ++count) {
            ownWork[count] += after[count] - before[count];
        }
        const int32_t cities = world.GetNumCities();
        totals.units += living;
        totals.cities += cities;
        if (played + 1 == TURNS || IsHeadlessGameOver()) {
            totals.lastUnits += living;
            totals.lastCities += cities;
        }
        // Taken every turn, as autoplay takes them, so the record stays short.
        totals.battles += int64_t(TakeFoughtBattles().size());
        state.ResumeTiming();
    }
    for (size_t phase = 0; phase < totals.phaseMs.size(); ++phase) {
        totals.phaseMs[phase] += GetAITurnPhaseMs(EAITurnPhase(phase));
    }
    const std::array<uint64_t, WORK_COUNTS> work = ReadWorkCounts();
    for (size_t count = 0; count < WORK_COUNTS; ++count) {
        totals.work[count] += work[count] - ownWork[count];
    }
    return true;
}

void ReportTotals(benchmark::State& state, const SRunTotals& totals, const SHeadlessGameSetup& setup)
{
    if (totals.turns == 0 || totals.turnMs <= 0.0) {
        return;
    }
    const double turns = double(totals.turns);
    const auto percent = [&](double ms) { return benchmark::Counter(100.0 * ms / totals.turnMs); };
    state.counters["ms_per_turn"] = benchmark::Counter(totals.turnMs / turns);
    state.counters["cpu_ms_per_turn"] = benchmark::Counter(totals.cpuMs / turns);
    state.counters["turns"] = benchmark::Counter(turns);
    state.counters["units"] = benchmark::Counter(double(totals.units) / turns);
    state.counters["cities"] = benchmark::Counter(double(totals.cities) / turns);
    const double games = double(std::max(totals.games, 1));
    state.counters["games"] = benchmark::Counter(double(totals.games));
    state.counters["units_last"] = benchmark::Counter(double(totals.lastUnits) / games);
    state.counters["cities_last"] = benchmark::Counter(double(totals.lastCities) / games);
    if (totals.units > 0) {
        // Both are means over the turns: the mean turn's time per unit of the mean turn.
        const double msPerUnit = totals.turnMs / double(totals.units);
        state.counters["ms_per_turn_per_unit"] = benchmark::Counter(msPerUnit);
        double& marchlands = s_MarchlandsMsPerUnit[setup.threadedTurns ? 1 : 0];
        if (setup.mapName == "Marchlands") {
            marchlands = msPerUnit;
        } else if (marchlands > 0.0) {
            state.counters["per_unit_vs_marchlands"] = benchmark::Counter(msPerUnit / marchlands);
        }
    }
    state.counters["battles_per_turn"] = benchmark::Counter(double(totals.battles) / turns);
    for (size_t phase = 0; phase < totals.phaseMs.size(); ++phase) {
        state.counters[std::string(GetAITurnPhaseName(EAITurnPhase(phase))) + "_pct"] =
            percent(totals.phaseMs[phase]);
    }
    state.counters["computer_players_pct"] = percent(totals.computerPlayersMs);
    state.counters["turn_steps_pct"] = percent(totals.turnStepsMs);
    state.counters["world_steps_pct"] = percent(totals.worldStepsMs);
    state.counters["autosave_pct"] = percent(totals.autosaveMs);
    for (size_t count = 0; count < WORK_COUNTS; ++count) {
        state.counters[std::string(GetWorkCountName(EWorkCount(count))) + "_per_turn"] =
            benchmark::Counter(double(totals.work[count]) / turns);
    }
}

void BM_AutoplayTurns(benchmark::State& state, SHeadlessGameSetup setup)
{
    SRunTotals totals;
    for (auto _ : state) {
        for (const uint32_t seed : SEEDS) {
            state.PauseTiming();
            setup.seed = seed;
            CWorld* world = benchgame::StartBenchGame(setup);
            if (world == nullptr) {
                state.SkipWithError("no game could be started on the map");
                return;
            }
            ResetAITurnProfile();
            ResetWorkCounts();
            EnableAITurnProfile(true);
            TakeFoughtBattles();
            state.ResumeTiming();
            const bool played = PlayTurns(state, *world, seed, totals);
            state.PauseTiming();
            EnableAITurnProfile(false);
            EndHeadlessGame();
            UnloadHeadlessDefinitions();
            state.ResumeTiming();
            if (!played) {
                state.SkipWithError("a turn did not end");
                return;
            }
            ++totals.games;
        }
    }
    ReportTotals(state, totals, setup);
}
} // namespace

BENCHMARK_CAPTURE(BM_AutoplayTurns, Marchlands_8_inline, MarchlandsSetup(false))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AutoplayTurns, Marchlands_8_threaded, MarchlandsSetup(true))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_AutoplayTurns, Generated128_16_inline, Generated128Setup(false))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AutoplayTurns, Generated128_16_threaded, Generated128Setup(true))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
