// TileEditorBench: what the tile editor makes its designer wait for, in the
// game program itself under a virtual display (xvfb-run -a TileEditorBench).
//
// The program runs in process as a player starts it (BenchGameProgram.h) in
// a fresh user folder, in a 1280 x 800 window with the intro skipped,
// drawing on the main thread through Mesa's llvmpipe, each frame 1/60 s of
// the program's time. Once its definitions are read and the title movie
// shows, the tile editor is opened as the workshop's Tile editor opens it
// (popup 32) and the rows run inside it, once its view shows.
//
// - BM_ViewFrame/objects:N (N 0, 10, 100, 500): 120 of the program's frames
//   (a pass of the message loop: the view's tick, the window tree, the task
//   pass, the drawn and presented frame) over a new design of N crates,
//   placed as a designer places them: the Structure palette's crate picked,
//   then a move and a click of the view for each at the points of a grid
//   over the tile (ms a frame, p99_ms); then as many empty frames of the
//   draw manager (an empty tree through the task pass, the render and the
//   present: empty_ms); x_empty is the view's frame over the empty one.
// - BM_Pick/objects:N (N 10, 100, 500): a click of the pointer on the
//   middle crate of the same design: the pick ray against every crate's
//   box, the hit chosen and selected (hits: whether one was).
// - BM_RebuildBaseGraphic: the ground tile built again, as a decal or a
//   building colour rebuilds it.
// - BM_SaveWithShadow: the design of 100 crates saved as "TileEditorBench"
//   as the save dialog's answer saves it (registered, written into the
//   user's Tiles folder, its shadow asked for), then the program's frames
//   until the shadow's picture is written (ms from the save; frames the
//   frames it took).
//
// The machine counts: llvmpipe draws on every core it finds, so a frame's
// time follows the cores other work leaves free; the edits are the main
// thread's alone.
//
//   cmake --build --preset default --target TileEditorBench
//   xvfb-run -a build/default/bench/TileEditorBench

#include "BenchProgramRun.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "game/Defs/Terrain/PropModelTypeList.h"
#include "game/Editors/TileEditor/TileEditorViewWindow.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/OrvanePopupManager.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "platform/os/Clock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
constexpr int32_t TILE_EDITOR_BENCH_WIDTH = 1280;
constexpr int32_t TILE_EDITOR_BENCH_HEIGHT = 800;
constexpr float TILE_EDITOR_BENCH_FRAME_SECONDS = 1.0f / 60.0f;
constexpr uint32_t TILE_EDITOR_BENCH_START_PASSES = 20000;
// Frames the editor may take from its popup to its shown view.
constexpr uint32_t TILE_EDITOR_BENCH_OPEN_PASSES = 3000;
constexpr uint32_t TILE_EDITOR_BENCH_SETTLE_FRAMES = 30;
constexpr int64_t TILE_EDITOR_BENCH_FRAMES = 120;
constexpr int32_t TILE_EDITOR_BENCH_POPUP = 32;
constexpr const char* TILE_EDITOR_BENCH_PROP = "Prop_Crate";
constexpr const char* TILE_EDITOR_BENCH_SAVE_NAME = "TileEditorBench";
constexpr int32_t TILE_EDITOR_BENCH_SAVE_OBJECTS = 100;
// Frames a save may take to write its shadow.
constexpr uint32_t TILE_EDITOR_BENCH_SAVE_PASSES = 600;
// The placements keep this far inside the tile's edge.
constexpr float TILE_EDITOR_BENCH_MARGIN = 5.0f;

struct STileEditorBenchRun : benchprogram::SProgramRun
{
    bool opened = false;
    int32_t objects = -1;   // the crates of the design shown, -1 for none made here
};
STileEditorBenchRun g_TileEditorRun;

// The editor shown with its view past the loading text, its scene and
// graphics made.
bool IsTileEditorBenchViewShown()
{
    const CTileEditorViewWindow* view = g_pTileEditorWnd != nullptr ? g_pTileEditorWnd->GetView() : nullptr;
    return view != nullptr && view == CurrentTileEditorView && !g_pTileEditorWnd->IsHidden(true) &&
           !view->IsHidden(true) && view->IsGraphicsInitialized() != 0 && view->GetCamera() != nullptr;
}

// The editor opened as the workshop's Tile editor opens it; false with the
// reason when its view did not show.
bool OpenTileEditorBench(std::string& failure)
{
    if (g_TileEditorRun.opened && IsTileEditorBenchViewShown()) {
        return true;
    }
    QueueGamePopup(TILE_EDITOR_BENCH_POPUP, nullptr, false);
    uint32_t settled = 0;
    for (uint32_t pass = 0; pass < TILE_EDITOR_BENCH_OPEN_PASSES && settled < TILE_EDITOR_BENCH_SETTLE_FRAMES; ++pass) {
        if (!benchprogram::RunFrames(g_TileEditorRun, 1)) {
            failure = "the program quit";
            return false;
        }
        settled = IsTileEditorBenchViewShown() ? settled + 1 : 0;
    }
    if (settled < TILE_EDITOR_BENCH_SETTLE_FRAMES) {
        failure = g_pTileEditorWnd == nullptr ? "there is no tile editor window" : "the tile editor's view did not show";
        return false;
    }
    g_TileEditorRun.opened = true;
    return true;
}

// The view's message coordinates of a ground point: the screen's.
bool GetTileEditorBenchGroundPoint(const CTileEditorViewWindow& view, float x, float z, int32_t& screenX,
                                   int32_t& screenY)
{
    int32_t windowX = 0;
    int32_t windowY = 0;
    if (!view.GroundToScreen(x, z, &windowX, &windowY)) {
        return false;
    }
    screenX = windowX;
    screenY = windowY;
    for (const MWin* at = &view; at != nullptr; at = at->GetParent()) {
        screenX += at->GetX();
        screenY += at->GetY();
    }
    return true;
}

void SendTileEditorBenchMouse(CTileEditorViewWindow& view, uint32_t code, int32_t x, int32_t y)
{
    view.HandleMessage(&view, MakeMWinMessage(code, 0), 0, PackGuiPoint(x, y));
}

// The ground points of count placements: a square grid over the tile.
std::vector<std::pair<float, float>> MakeTileEditorBenchPoints(int32_t count)
{
    const int32_t side = std::max(1, int32_t(std::ceil(std::sqrt(double(count)))));
    const float span = CTileEditorViewWindow::TILE_SIZE - 2.0f * TILE_EDITOR_BENCH_MARGIN;
    const float step = side > 1 ? span / float(side - 1) : 0.0f;
    const float first = side > 1 ? -CTileEditorViewWindow::HALF_TILE + TILE_EDITOR_BENCH_MARGIN : 0.0f;
    std::vector<std::pair<float, float>> points;
    for (int32_t i = 0; i < count; ++i) {
        points.emplace_back(first + step * float(i % side), first + step * float(i / side));
    }
    return points;
}

// A new design of count crates in the view, placed as the palette's pick
// and the view's clicks place them; false with the reason.
bool MakeTileEditorBenchDesign(int32_t count, std::string& failure)
{
    if (!OpenTileEditorBench(failure)) {
        return false;
    }
    if (g_TileEditorRun.objects == count) {
        return true;
    }
    CTileEditorWnd& editor = *g_pTileEditorWnd;
    CTileEditorViewWindow& view = *editor.GetView();
    editor.NewDesign();
    g_TileEditorRun.objects = -1;
    SmartPtr<CPropModelType> crate;
    crate.Attach(FindPropModelType(TILE_EDITOR_BENCH_PROP));
    if (!crate) {
        failure = std::string("the data has no prop model type ") + TILE_EDITOR_BENCH_PROP;
        return false;
    }
    view.SetMode(CTileEditorViewWindow::MODE_PLACING_OBJECT);
    view.BeginPlacement(crate.Get(), true);
    for (const std::pair<float, float>& point : MakeTileEditorBenchPoints(count)) {
        int32_t x = 0;
        int32_t y = 0;
        if (!GetTileEditorBenchGroundPoint(view, point.first, point.second, x, y)) {
            failure = "the tile's ground has no screen point";
            return false;
        }
        SendTileEditorBenchMouse(view, MWIN_MOUSE_MOVE, x, y);
        SendTileEditorBenchMouse(view, MWIN_LEFT_CLICK, x, y);
    }
    // The right click ends the placement.
    SendTileEditorBenchMouse(view, MWIN_RIGHT_CLICK, 0, 0);
    benchprogram::RunFrames(g_TileEditorRun, TILE_EDITOR_BENCH_SETTLE_FRAMES);
    const CTileDesign* design = view.GetTileDesign();
    const int32_t placed = design != nullptr ? int32_t(design->GetObjectCount()) : 0;
    if (placed != count) {
        failure = "the design holds " + std::to_string(placed) + " crates, not " + std::to_string(count);
        return false;
    }
    g_TileEditorRun.objects = count;
    return true;
}

void BM_ViewFrame(benchmark::State& state)
{
    const int32_t count = int32_t(state.range(0));
    std::string failure;
    CDrawManager* drawManager = GetDrawManager();
    if (g_TileEditorRun.shell == nullptr || drawManager == nullptr || !MakeTileEditorBenchDesign(count, failure)) {
        state.SkipWithError(failure.empty() ? "the program is not running" : failure.c_str());
        return;
    }
    std::vector<double> shown;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        benchprogram::RunFrames(g_TileEditorRun, 1);
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(double(ticks) / double(platform::GetPerformanceFrequency()));
        shown.push_back(benchfrontend::TicksToMs(ticks));
    }
    const std::vector<double> empty = benchprogram::TimeEmptyFrames(*drawManager, shown.size());
    benchprogram::RunFrames(g_TileEditorRun, TILE_EDITOR_BENCH_SETTLE_FRAMES);
    const double shownMs = benchfrontend::MeanOf(shown);
    const double emptyMs = benchfrontend::MeanOf(empty);
    state.counters["p99_ms"] = benchfrontend::P99Of(shown);
    state.counters["empty_ms"] = emptyMs;
    state.counters["x_empty"] = emptyMs > 0.0 ? shownMs / emptyMs : 0.0;
    state.SetLabel(std::to_string(count) + " crates");
}

void BM_Pick(benchmark::State& state)
{
    const int32_t count = int32_t(state.range(0));
    std::string failure;
    if (g_TileEditorRun.shell == nullptr || !MakeTileEditorBenchDesign(count, failure)) {
        state.SkipWithError(failure.empty() ? "the program is not running" : failure.c_str());
        return;
    }
    CTileEditorViewWindow& view = *g_pTileEditorWnd->GetView();
    // The crate in the middle of the placements' grid.
    const std::pair<float, float> middle = MakeTileEditorBenchPoints(count)[size_t(count / 2)];
    int32_t x = 0;
    int32_t y = 0;
    if (!GetTileEditorBenchGroundPoint(view, middle.first, middle.second, x, y)) {
        state.SkipWithError("the middle crate has no screen point");
        return;
    }
    int32_t hits = 0;
    for (auto _ : state) {
        hits = view.Pick(x, y);
        state.PauseTiming();
        // Nothing selected for the next pick, as a right click leaves it.
        SendTileEditorBenchMouse(view, MWIN_RIGHT_CLICK, x, y);
        state.ResumeTiming();
    }
    benchprogram::RunFrames(g_TileEditorRun, 1);
    state.counters["hits"] = double(hits);
    state.SetLabel(std::to_string(count) + " crates");
}

void BM_RebuildBaseGraphic(benchmark::State& state)
{
    std::string failure;
    if (g_TileEditorRun.shell == nullptr || !OpenTileEditorBench(failure)) {
        state.SkipWithError(failure.empty() ? "the program is not running" : failure.c_str());
        return;
    }
    CTileEditorViewWindow& view = *g_pTileEditorWnd->GetView();
    for (auto _ : state) {
        view.RebuildBaseGraphic();
    }
    benchprogram::RunFrames(g_TileEditorRun, 1);
    if (view.GetBaseGraphic() == nullptr) {
        state.SkipWithError("the ground tile was not built");
    }
}

void BM_SaveWithShadow(benchmark::State& state)
{
    std::string failure;
    if (g_TileEditorRun.shell == nullptr || !MakeTileEditorBenchDesign(TILE_EDITOR_BENCH_SAVE_OBJECTS, failure)) {
        state.SkipWithError(failure.empty() ? "the program is not running" : failure.c_str());
        return;
    }
    // The shadow task writes the pictures beside the user's designs.
    const std::filesystem::path folder(CTileDesignManager::GetUserTilesFolder());
    const std::filesystem::path shadow =
        folder / "Shadows" / (std::string(TILE_EDITOR_BENCH_SAVE_NAME) + "_shadow.png");
    std::vector<double> frames;
    bool written = true;
    for (auto _ : state) {
        std::error_code error;
        std::filesystem::remove(shadow, error);
        const int64_t start = platform::GetPerformanceCounter();
        const int32_t saved = g_pTileEditorWnd->SaveDesignAs(TILE_EDITOR_BENCH_SAVE_NAME);
        uint32_t pass = 0;
        // The shadow is drawn by a task of the draw manager, written a few
        // frames later.
        for (; saved != 0 && pass < TILE_EDITOR_BENCH_SAVE_PASSES; ++pass) {
            benchprogram::RunFrames(g_TileEditorRun, 1);
            if (std::filesystem::file_size(shadow, error) > 0 && !error) {
                break;
            }
        }
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(double(ticks) / double(platform::GetPerformanceFrequency()));
        frames.push_back(double(pass + 1));
        written = written && saved != 0 && pass < TILE_EDITOR_BENCH_SAVE_PASSES;
    }
    // The view edits a clone of the saved design now.
    g_TileEditorRun.objects = -1;
    if (!written) {
        state.SkipWithError("the design or its shadow was not written");
        return;
    }
    state.counters["frames"] = benchfrontend::MeanOf(frames);
    state.SetLabel(shadow.string());
}

void RegisterTileEditorBenchRows()
{
    benchmark::RegisterBenchmark("BM_ViewFrame", &BM_ViewFrame)
        ->ArgName("objects")
        ->Arg(0)
        ->Arg(10)
        ->Arg(100)
        ->Arg(500)
        ->Iterations(TILE_EDITOR_BENCH_FRAMES)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Pick", &BM_Pick)
        ->ArgName("objects")
        ->Arg(10)
        ->Arg(100)
        ->Arg(500)
        ->Iterations(50)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RebuildBaseGraphic", &BM_RebuildBaseGraphic)
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SaveWithShadow", &BM_SaveWithShadow)
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// The editor closed as its designer closes it, before the program's end.
void LeaveTileEditorBench()
{
    if (g_pTileEditorWnd != nullptr && !g_pTileEditorWnd->IsHidden(true)) {
        g_pTileEditorWnd->CloseEditor();
        benchprogram::RunFrames(g_TileEditorRun, TILE_EDITOR_BENCH_SETTLE_FRAMES);
    }
}

constexpr benchprogram::STitleBench TILE_EDITOR_BENCH = {
    .name = "TileEditorBench",
    .skippedRow = "BM_TileEditor",
    .rowDescription = "the editor's rows",
    .width = TILE_EDITOR_BENCH_WIDTH,
    .height = TILE_EDITOR_BENCH_HEIGHT,
    .frameSeconds = TILE_EDITOR_BENCH_FRAME_SECONDS,
    .startPasses = TILE_EDITOR_BENCH_START_PASSES,
    .registerRows = &RegisterTileEditorBenchRows,
    .leave = &LeaveTileEditorBench,
};
} // namespace

int main(int argc, char** argv)
{
    return benchprogram::RunTitleBenchMain(argc, argv, g_TileEditorRun, TILE_EDITOR_BENCH);
}
