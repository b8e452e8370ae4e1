// The shell's process manager and the map graphic start-up:
//
// - BM_BattleProcessUpdate/N: one frame's update (16 ms) of the process
//   manager holding N processes of a large tactical battle (16 units a side
//   on a 40 x 24 battle map), at 100, 500 and 2,000, the kinds that stay in
//   the list for the whole run, a third each: the battle screen's updater
//   (CTacticalGUIUpdater, its screen shown, so it counts its 500 ms period
//   and refreshes through the presentation), spell applications
//   (CApplyTacticalModifierProcess) counting down a delay longer than the
//   run, and timers (CWaitProcess) each with a follow-up behind it, the shape
//   of the exchange chains' waits. Microseconds per frame.
// - BM_MapGraphicStartUp: the world map's graphics of 16 x 10 = 160 sectors
//   built by CMapGraphicInitializationProcess in its one update, five
//   graphics a sector from a double factory whose graphics are bare scene
//   nodes: the process's own cost (walk, naming, placing, grids, neighbour
//   links), not the graphics'. Total time per build, and the longest gap
//   between two shell pumps (the first and last measured from the start and
//   to the end of the update), which bounds how long the loading screen goes
//   without a frame.
//
//   cmake --preset default -DSUNDERMOOR_BENCH=ON && cmake --build --preset default --target ProcessBench
//   build/default/bench/ProcessBench

#include "BenchTacticalBattle.h"

#include "engine/Core/ProcessManager.h"
#include "engine/Core/WaitProcess.h"
#include "engine/GUI/MWin.h"
#include "engine/Scene.h"
#include "game/Battle/ApplyTacticalModifierProcess.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/processes/MapGraphicInitializationProcess.h"
#include "game/processes/TacticalGUIUpdater.h"
#include "platform/os/Clock.h"
#include "tests/game/processes/SectorGraphicsDouble.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t MAP_WIDTH = 40;
constexpr int32_t MAP_HEIGHT = 24;
constexpr int32_t SIDE_SIZE = 16;
constexpr uint32_t FRAME_MS = 16;
// Longer than any run: the processes stay live for the whole benchmark.
constexpr uint32_t LONG_WAIT_MS = 2000000000u;
constexpr float LONG_DELAY_SECONDS = 1.0e7f;
const char* const UNIT_TYPES[] = {"Shieldbearers", "Militia"};
const char* const MAP_NAME = "Bench_Process_Field";

class CProcessBenchWorld : public benchgame::CBenchBattleWorld
{
public:
    CProcessBenchWorld() : CBenchBattleWorld("processbench") { m_Ready = Build(); }

private:
    bool Build()
    {
        if (!MakeArmies(SIDE_SIZE, [](int32_t i) { return UNIT_TYPES[i % 2]; }) ||
            !StartBattle(MAP_NAME, Map())) {
            return false;
        }
        if (GetTacticalBattle()->GetUnits().size() != size_t(2 * SIDE_SIZE)) {
            return Fail("the battle did not deploy every unit");
        }
        return true;
    }

    static benchgame::STacticalMapFile Map()
    {
        benchgame::STacticalMapFile map;
        map.width = MAP_WIDTH;
        map.height = MAP_HEIGHT;
        for (int32_t i = 0; i < SIDE_SIZE; ++i) {
            map.attackerStarts.push_back({3 + i % 2, 4 + i});
            map.defenderStarts.push_back({MAP_WIDTH - 4 - i % 2, 4 + i});
        }
        return map;
    }
};

std::unique_ptr<CProcessBenchWorld> g_Battle;

// The battle screen and its map view shown, so that the updaters do their
// work; the refreshes are counted, not drawn.
class CShownBattleScreen : public CRecordingPresentation
{
public:
    CShownBattleScreen() { SetGamePresentation(this); }
    ~CShownBattleScreen() override { SetGamePresentation(nullptr); }
    bool IsTacticalScreenShown() const override { return true; }
    MWin* GetTacticalMapView() const override { return m_View.get(); }
    void RefreshTacticalHoverInfo() override { ++m_Refreshes; }

    std::unique_ptr<MWin> m_View = std::make_unique<MWin>();
    int64_t m_Refreshes = 0;
};

void BM_BattleProcessUpdate(benchmark::State& state)
{
    if (!g_Battle) {
        g_Battle = std::make_unique<CProcessBenchWorld>();
    }
    if (!g_Battle->Ready()) {
        state.SkipWithError(g_Battle->Failure());
        return;
    }
    CTacticalBattle& battle = *GetTacticalBattle();
    const std::vector<CTacticalUnit*>& units = battle.GetUnits();
    CShownBattleScreen screen;
    CProcessManager processes;
    const int32_t count = int32_t(state.range(0));
    for (int32_t i = 0; i < count; ++i) {
        if (i % 3 == 0) {
            processes.AddProcess(SmartPtr<CProcess>(new CTacticalGUIUpdater()));
        } else if (i % 3 == 1) {
            STacticalCastRecord cast;
            cast.spellName = "Bench_Spell";
            cast.casterID = units[size_t(i / 3) % units.size()]->GetObjectID();
            processes.AddProcess(
                SmartPtr<CProcess>(new CApplyTacticalModifierProcess(cast, LONG_DELAY_SECONDS)));
        } else {
            SmartPtr<CProcess> wait(new CWaitProcess(LONG_WAIT_MS));
            wait->SetNextProcess(SmartPtr<CProcess>(new CWaitProcess(LONG_WAIT_MS)));
            processes.AddProcess(wait);
        }
    }
    for (auto _ : state) {
        processes.Update(FRAME_MS);
    }
    if (processes.GetProcessCount() != size_t(count)) {
        state.SkipWithError("a process ended during the run");
    }
    if (screen.m_Refreshes == 0) {
        state.SkipWithError("the updaters never refreshed the screen");
    }
    processes.RemoveAll(1);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BattleProcessUpdate)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

constexpr int32_t SECTORS_ACROSS = 16;
constexpr int32_t SECTORS_DOWN = 10;

// The test shell with the time of every pump kept.
class CPumpClockShell : public mapgfxtest::CMapGfxTestShell
{
public:
    CPumpClockShell() : CMapGfxTestShell(nullptr) {}
    void PumpMessages() override { m_PumpTicks.push_back(platform::GetPerformanceCounter()); }

    std::vector<int64_t> m_PumpTicks;
};

void BM_MapGraphicStartUp(benchmark::State& state)
{
    // A map of its own size: the battle's game, with its world map, goes first.
    g_Battle.reset();
    if (GetWorldSectorMapper() != nullptr ||
        CreateWorldSectorMapper(100, 16, SECTORS_ACROSS, SECTORS_DOWN) == nullptr) {
        state.SkipWithError("no world sector mapper of the bench's own");
        return;
    }
    mapgfxtest::CDoubleSectorGraphicsFactory factory;
    CPumpClockShell shell;
    const double ticksPerMs = double(platform::GetPerformanceFrequency()) / 1000.0;
    double longestGapMs = 0.0;
    int64_t pumps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        factory.m_Log.clear();
        shell.m_PumpTicks.clear();
        auto scene = std::make_unique<CScene>();
        auto grids = std::make_unique<mapgfxtest::CTestSectorGrids>(SECTORS_ACROSS, SECTORS_DOWN);
        auto record = std::make_unique<SMapGraphicInitData>();
        record->scene = scene.get();
        grids->FillRecord(*record);
        SmartPtr<CProcess> process(
            new CMapGraphicInitializationProcess(IGamePresentation::MAP_VIEW_WORLD, std::move(record)));
        shell.AddProcess(process.Get());
        state.ResumeTiming();

        const int64_t start = platform::GetPerformanceCounter();
        shell.Processes().Update(FRAME_MS);
        const int64_t end = platform::GetPerformanceCounter();

        state.PauseTiming();
        int64_t previous = start;
        for (int64_t tick : shell.m_PumpTicks) {
            longestGapMs = std::max(longestGapMs, double(tick - previous) / ticksPerMs);
            previous = tick;
        }
        longestGapMs = std::max(longestGapMs, double(end - previous) / ticksPerMs);
        pumps = int64_t(shell.m_PumpTicks.size());
        if (!process->IsDead() ||
            grids->At(mapgfxtest::GRID_FIFTH, SECTORS_ACROSS - 1, SECTORS_DOWN - 1) == nullptr) {
            state.SkipWithError("the map's graphics were not all built");
        }
        shell.Processes().Update(FRAME_MS); // takes the dead process out
        grids.reset();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["longest_pump_gap_ms"] = longestGapMs;
    state.counters["pumps"] = double(pumps);
    state.counters["graphics"] = double(SECTORS_ACROSS * SECTORS_DOWN * 5);
    DestroyWorldSectorMapper();
}
BENCHMARK(BM_MapGraphicStartUp)->Unit(benchmark::kMillisecond);

} // namespace

// The game is taken down before the program's statics go, the battle
// controller among them.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    g_Battle.reset();
    benchmark::Shutdown();
    return 0;
}
