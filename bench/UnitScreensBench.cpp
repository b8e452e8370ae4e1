// The unit screens: the level-up, recruit, trade-equipment and unit details
// windows.
//
// Rows:
// - BM_UnitScreensFrame: under xvfb-run -a, the game program itself after
//   loading the unit screens' sample game (--sample PATH or
//   SUNDERMOOR_SCREENS_SAMPLE, as MainScreenBench; made by
//   "tests/tools/screens_sample.sh AUTOPLAY INSTALL USER UnitsSample" as
//   USER/Saves/UnitsSample.OrvSav): the main screen with the sovereign
//   selected in the capital, as the unit screens open over it; its frames
//   as the game draws them (x_empty: over an empty frame of the draw
//   manager).
// Bench-only.

#include "BenchMainScreen.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWin.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Shell/MapSelection.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
struct SUnitScreensFrameBench
{
    bool tried = false;
    std::string failure;
};
SUnitScreensFrameBench g_UnitScreensFrameBench;

// The popup the sample raises as it is loaded (the capital's pending
// level-up) put away as its own close does, and the sovereign selected.
bool ShowUnitScreensFrameBench()
{
    SUnitScreensFrameBench& bench = g_UnitScreensFrameBench;
    if (!bench.tried) {
        bench.tried = true;
        if (COrvanePopupManager* popups = GetOrvanePopupManager()) {
            if (MWin* current = popups->GetCurrentWindow(); current != nullptr && !current->IsHidden(false)) {
                current->Hide(true);
            }
        }
        CWorld* world = GetWorld();
        const CPlayer* player = world != nullptr ? world->GetLocalPlayer() : nullptr;
        SmartPtr<CUnit> sovereign;
        sovereign.Attach(player != nullptr ? player->GetSovereign() : nullptr);
        if (!sovereign || SelectUnitByID(sovereign->GetObjectID()) == 0) {
            bench.failure = "the sovereign of the sample's local player was not selected";
        } else {
            benchmainscreen::RunFrames(benchmainscreen::SETTLE_FRAMES);
        }
    }
    return bench.failure.empty();
}

void BM_UnitScreensFrame(benchmark::State& state)
{
    if (!benchmainscreen::IsFrameRowReady(state)) {
        return;
    }
    if (!ShowUnitScreensFrameBench()) {
        state.SkipWithError(g_UnitScreensFrameBench.failure.c_str());
        return;
    }
    CDrawManager* drawManager = GetDrawManager();
    std::vector<double> shown;
    uint64_t drawCalls = 0;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        benchmainscreen::RunFrames(1);
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        shown.push_back(benchmainscreen::TicksToMilliseconds(ticks));
        drawCalls += drawManager->GetLastFrameDrawCalls();
    }
    const int64_t frames = int64_t(shown.size());
    const std::vector<double> empty = benchmainscreen::TimeEmptyFrames(frames);
    benchmainscreen::RunFrames(benchmainscreen::SETTLE_FRAMES);
    const double shownMs = benchmainscreen::Mean(shown);
    const double emptyMs = benchmainscreen::Mean(empty);
    state.counters["p99_ms"] = benchmainscreen::Percentile(shown, 0.99);
    state.counters["empty_ms"] = emptyMs;
    state.counters["x_empty"] = emptyMs > 0.0 ? shownMs / emptyMs : 0.0;
    state.counters["draw_calls"] = frames > 0 ? double(drawCalls) / double(frames) : 0.0;
    state.SetLabel("UnitsSample, the sovereign selected in the capital");
}

// The bench has no null-device rows of its own to end.
void EndUnitScreensNullDeviceRows()
{
}
} // namespace

int main(int argc, char** argv)
{
    benchmainscreen::SScreenBench bench;
    bench.tool = "UnitScreensBench";
    bench.frameRow = "BM_UnitScreensFrame";
    bench.frame = &BM_UnitScreensFrame;
    bench.endNullDeviceRows = &EndUnitScreensNullDeviceRows;
    return benchmainscreen::RunScreenBench(argc, argv, bench);
}
