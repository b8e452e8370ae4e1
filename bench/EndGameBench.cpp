// EndGameBench: what the end of a game costs to show.
// - BM_ComputeGraphData: the history page's figures worked out for 16
//   players x 5 categories x 1,000 turns of history (points: the points
//   copied per computation). No device needed.
// - BM_EndGameHistoryFrame: under xvfb-run -a, in the game program over the
//   screens' sample game (--sample PATH or SUNDERMOOR_SCREENS_SAMPLE, as
//   MainScreenBench): the end-game screen opened as the world's game over
//   opens it and turned to its history page, its frames timed as the game
//   draws them (x_empty: over an empty frame of the draw manager).
// More rows: a null-device row registers with BENCHMARK below and, when it
// starts the null device's game (BenchMainScreen.h), ends it in
// EndEndGameBenchRows, which runs before the program's game starts.
// Bench-only.

#include "BenchMainScreen.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/Graph.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/HistoryLog.h"
#include "game/Player/HistoryLogEntry.h"
#include "game/Screens/Popups/EndGameGraphData.h"
#include "game/Screens/Popups/EndGameHistorySubWnd.h"
#include "game/Screens/Popups/GameOverWnd.h"
#include "game/Screens/Popups/GameOverWndMessageData.h"
#include "game/World/World.h"
#include "platform/os/Clock.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t GRAPH_BENCH_PLAYERS = 16;
constexpr int32_t GRAPH_BENCH_TURNS = 1000;
constexpr int32_t GAME_OVER_POPUP = 48;
// The screen may take this many frames to load and show.
constexpr uint32_t GAME_OVER_SHOW_FRAMES = 600;

// Logs of a long game: every recorded category of every player holds one
// point a turn, a slow rise with a wobble so no two series are alike.
struct SGraphBenchLogs
{
    std::vector<std::unique_ptr<CHistoryLog>> logs;
    std::vector<SEndGameGraphPlayer> players;
};

SGraphBenchLogs MakeGraphBenchLogs()
{
    SGraphBenchLogs made;
    for (int32_t player = 0; player < GRAPH_BENCH_PLAYERS; ++player) {
        auto log = std::make_unique<CHistoryLog>(player);
        for (int32_t key = 0; key < CHistoryLog::HISTORY_RECORDED_KEYS; ++key) {
            SmartPtr<CHistoryLogEntry> series;
            series.Attach(log->GetSeries(key));
            for (int32_t turn = 1; turn <= GRAPH_BENCH_TURNS; ++turn) {
                const float value = float(turn * (player + 1) + key * 7 + (turn * 31 + player * 17) % 53);
                series->AddPoint(turn, value);
            }
        }
        made.players.push_back({player, 0xFF000000u | uint32_t(player * 0x0F0F0F), log.get()});
        made.logs.push_back(std::move(log));
    }
    return made;
}

void BM_ComputeGraphData(benchmark::State& state)
{
    const SGraphBenchLogs bench = MakeGraphBenchLogs();
    std::vector<GraphData> data;
    for (auto _ : state) {
        ComputeGraphData(bench.players, GRAPH_BENCH_TURNS, data);
        benchmark::DoNotOptimize(data.data());
    }
    size_t points = 0;
    for (const GraphData& category : data) {
        for (const SEndGameGraphSeries& line : category.series) {
            points += line.points.size();
        }
    }
    state.counters["points"] = double(points);
    state.counters["top_might"] = data.empty() ? 0.0 : double(data.back().yMax);
    state.SetLabel("16 players x 5 categories x 1000 turns");
}
BENCHMARK(BM_ComputeGraphData)->Unit(benchmark::kMillisecond);

// The null-device rows' end (none starts the null device's game so far).
void EndEndGameBenchRows()
{
}

// The end-game screen as the world's game over queues it, shown and turned
// to its history page; null (the row skipped) when it did not show.
CGameOverWnd* ShowEndGameHistoryPage(benchmark::State& state)
{
    CGameOverWnd* window = GetGameOverWnd();
    const CWorld* world = GetWorld();
    if (window == nullptr || world == nullptr) {
        state.SkipWithError("the program made no end-game screen");
        return nullptr;
    }
    SmartPtr<CMessageData> request(new CGameOverWndMessageData(CWorld::OUTCOME_CONQUEST, world->LocalPlayerIndex));
    QueueGamePopup(GAME_OVER_POPUP, request.Get(), false);
    for (uint32_t frame = 0; frame < GAME_OVER_SHOW_FRAMES && window->IsHidden(false); ++frame) {
        // The popups the sample's load raised (a city's level) are waved
        // away: the screen queues behind them, as at a real game's end.
        const COrvanePopupManager* manager = GetOrvanePopupManager();
        MWin* current = manager != nullptr ? manager->GetCurrentWindow() : nullptr;
        if (current != nullptr && current != window && !current->IsHidden(false)) {
            current->Hide(true);
        }
        benchmainscreen::RunFrames(1);
    }
    if (window->IsHidden(false)) {
        const COrvanePopupManager* manager = GetOrvanePopupManager();
        char reason[160];
        std::snprintf(reason, sizeof(reason), "the end-game screen did not show (queue %d, head %d, current %d)",
                      manager != nullptr ? int(manager->GetQueueLength()) : -1,
                      manager != nullptr && manager->GetQueueLength() > 0 ? manager->GetRequestAt(0).m_PopupId : -1,
                      manager != nullptr ? manager->GetCurrentPopupId() : -1);
        state.SkipWithError(reason);
        return nullptr;
    }
    window->Navigate(CGameOverWnd::CONTROL_NEXT);
    benchmainscreen::RunFrames(benchmainscreen::SETTLE_FRAMES);
    return window;
}

void BM_EndGameHistoryFrame(benchmark::State& state)
{
    if (!benchmainscreen::IsFrameRowReady(state)) {
        return;
    }
    CGameOverWnd* window = ShowEndGameHistoryPage(state);
    if (window == nullptr) {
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
    const CEndGameHistorySubWnd* history = GetEndGameHistorySubWnd();
    const CGraph* graph = history != nullptr ? history->GetGraph() : nullptr;
    state.counters["lines"] = graph != nullptr ? double(graph->GetSeriesCount()) : 0.0;
    state.counters["history_page"] = window->GetCurrentPage() == 1 ? 1.0 : 0.0;
    const CWorld* world = GetWorld();
    char label[96];
    std::snprintf(label, sizeof(label), "%s turn %d, history page", benchmainscreen::SAMPLE_NAME,
                  world != nullptr ? int(world->TurnNumber) : 0);
    state.SetLabel(label);
    window->Hide(true);
    benchmainscreen::RunFrames(benchmainscreen::SETTLE_FRAMES);
}
} // namespace

int main(int argc, char** argv)
{
    benchmainscreen::SScreenBench bench;
    bench.tool = "EndGameBench";
    bench.frameRow = "BM_EndGameHistoryFrame";
    bench.frame = &BM_EndGameHistoryFrame;
    bench.endNullDeviceRows = &EndEndGameBenchRows;
    return benchmainscreen::RunScreenBench(argc, argv, bench);
}
