// The costs of the views that draw the game into pictures, under a virtual
// display (xvfb-run -a build/default/bench/ViewsBench), on the game's draw
// manager started as the shell starts it (windowed, hardware vertex
// processing, the main thread), at 1920 x 1080:
//
// - BM_FullscreenCapture/ms:S: the capture a fullscreen popup (or the world
//   map's transition) makes of the game view into the shared background
//   picture: StartFullscreenBackgroundUpdate(1) with the main game window
//   up (its HUD hidden and shown again), the task performed at once, then
//   one frame presented, which makes the device finish the capture's work.
//   S: the device's (and so the capture surfaces') samples, 0 or 4. ms a
//   capture and its frame, frame_ms the frame alone (measured on the same
//   device before), capture_ms the difference.
//
// - BM_Portraits/units:U: the portrait generator over a headless game on
//   City_Test (the local human player first, one computer player, seed 3):
//   50 forced requests (GeneratePortraitIfNeeded(unit, name, 1)) of the
//   game's first U units in turn (U 8; the game has no more), queued at
//   once and drained as the game's frames drain them (a pass: the
//   generator's step, the windows' preparation, one presented frame of an
//   empty tree, whose task pass draws the portrait) until it is ready with
//   nothing queued. Each unit's first portrait is made before, untimed (its
//   model and textures loaded). ms the 50 portraits, portraits_per_s,
//   frame_ms and draw_calls a pass meanwhile, idle_frame_ms and
//   idle_draw_calls a pass with nothing asked for, passes a portrait.
// - BM_RefreshScene/model:M: a unit scene view of a portrait's size staged
//   by "InfoCardCutScene" over the same game, SetUnit then RefreshScene.
//   M 0: the unit shown again (a clean view: its equipment taken over,
//   nothing rebuilt); M 1: two units whose models differ in turn (a new
//   figure each time). ms a refresh (the frame after it, which runs the
//   tasks it queued, untimed), figures the figures built and equipment
//   the figures that took over new equipment, a refresh.
//
// Each row is a case of the table in main: a case starts its own display
// and draw manager with the samples it needs (and the game it needs), runs,
// and shuts them down.
//
//   cmake --build --preset default --target ViewsBench
//   xvfb-run -a build/default/bench/ViewsBench

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/RenderMWinTextureTask.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "game/Objects/Unit.h"
#include "game/OrvaneDrawManager.h"
#include "game/Player/ObjectListIterator.h"
#include "game/SceneNodes/PortraitGenerator.h"
#include "game/Screens/FullscreenBackgroundWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "platform/os/Clock.h"
#include "tools/common/ToolGraphics.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t SCREEN_WIDTH = 1920;
constexpr int32_t SCREEN_HEIGHT = 1080;
constexpr int32_t FRAMES_FOR_BASELINE = 30;
// Task passes a capture may wait for its picture and surfaces to be made.
constexpr int32_t MAX_CAPTURE_PASSES = 20;
constexpr int32_t PORTRAIT_REQUESTS = 50;
// Passes a portrait may take before the drain counts as stuck.
constexpr int32_t MAX_PASSES_A_PORTRAIT = 20;
// The equip-idle pose the screens show a unit in.
constexpr int32_t REFRESH_ANIMATION_TYPE = 2;

// The samples the next display is started with (StartViewsDrawManager).
uint32_t s_Samples = 0;

double Milliseconds(int64_t ticks)
{
    return 1000.0 * double(ticks) / double(platform::GetPerformanceFrequency());
}

int32_t StartViewsDrawManager(platform::SWindow* window, int32_t width, int32_t height, bool graphicsThread)
{
    bool windowed = true;
    uint32_t samples = s_Samples;
    return window != nullptr
               ? InitializeOrvaneDrawManager(window, 0, 0, windowed, samples, graphicsThread, false, 0)
               : InitializeOrvaneDrawManager(nullptr, width, height, windowed, samples, graphicsThread, false, 0);
}

// A display and draw manager of the samples for one case, shut down with it.
class CViewsDisplay
{
public:
    explicit CViewsDisplay(uint32_t samples)
    {
        s_Samples = samples;
        m_Graphics.tool = "ViewsBench";
        m_Graphics.startDrawManager = &StartViewsDrawManager;
        std::filesystem::current_path(SUNDERMOOR_DATA_DIR);
        m_Started = StartToolGraphics(SUNDERMOOR_DATA_DIR, SCREEN_WIDTH, SCREEN_HEIGHT, false, m_Graphics);
    }
    ~CViewsDisplay()
    {
        ReleaseFullscreenBackgroundTexture();
        ShutdownToolGraphics(m_Graphics);
    }
    CViewsDisplay(const CViewsDisplay&) = delete;
    CViewsDisplay& operator=(const CViewsDisplay&) = delete;

    bool IsStarted() const { return m_Started; }
    SToolGraphics& Graphics() { return m_Graphics; }

    // One presented frame of an empty tree; its milliseconds.
    double Frame()
    {
        const int64_t start = platform::GetPerformanceCounter();
        DrawToolFrame(m_Graphics, TakeNode());
        return Milliseconds(platform::GetPerformanceCounter() - start);
    }

private:
    SToolGraphics m_Graphics;
    bool m_Started = false;
};

// The definitions read and a headless game started on City_Test, after the
// display (its units' figures load through the draw manager) and ended
// before it.
class CViewsGame
{
public:
    CViewsGame()
    {
        if (LoadHeadlessDefinitions(SUNDERMOOR_DATA_DIR) == 0) {
            return;
        }
        m_DefinitionsLoaded = true;
        SHeadlessGameSetup setup;
        setup.mapName = "City_Test";
        setup.computerPlayers = 1;
        setup.humanFirstPlayer = true;
        setup.seed = 3;
        if (StartHeadlessGame(setup) == 0) {
            return;
        }
        m_GameStarted = true;
        CObjectListIterator units;
        GetWorld()->GetUnitIterator(units);
        while (CUnit* unit = units.Next()) {
            m_Units.emplace_back(unit);
        }
    }
    ~CViewsGame()
    {
        m_Units.clear();
        if (m_GameStarted) {
            EndHeadlessGame();
        }
        if (m_DefinitionsLoaded) {
            UnloadHeadlessDefinitions();
        }
    }
    CViewsGame(const CViewsGame&) = delete;
    CViewsGame& operator=(const CViewsGame&) = delete;

    bool IsStarted() const { return m_GameStarted; }
    const std::vector<SmartPtr<CUnit>>& Units() const { return m_Units; }

private:
    bool m_DefinitionsLoaded = false;
    bool m_GameStarted = false;
    std::vector<SmartPtr<CUnit>> m_Units;
};

// A display with the game on it: the reason it could not start, or null.
const char* StartViewsGame(CViewsDisplay& display, const CViewsGame& game)
{
    if (!display.IsStarted()) {
        return "the display or the draw manager did not start";
    }
    if (!game.IsStarted()) {
        return "the definitions or the game on City_Test did not start";
    }
    if (game.Units().empty()) {
        return "the game on City_Test has no units";
    }
    // The shell's game start: the shared point-lit effects the figures use.
    display.Graphics().drawManager->LoadPointLightEffects();
    return nullptr;
}

void BM_FullscreenCapture(benchmark::State& state)
{
    CViewsDisplay display(uint32_t(state.range(0)));
    if (!display.IsStarted()) {
        state.SkipWithError("the display or the draw manager did not start");
        return;
    }
    CDrawManager* drawManager = display.Graphics().drawManager;
    // The capture asks for the main game window; its HUD flag is all it
    // touches of it here.
    auto screen = std::make_unique<CMainGameWnd>(nullptr);
    double frameMs = 0.0;
    display.Frame();
    for (int32_t frame = 0; frame < FRAMES_FOR_BASELINE; ++frame) {
        frameMs += display.Frame();
    }
    frameMs /= FRAMES_FOR_BASELINE;
    // The first capture makes the picture and the surfaces: not timed.
    StartFullscreenBackgroundUpdate(1);
    for (int32_t pass = 0; pass < MAX_CAPTURE_PASSES && drawManager->GetTasksWaiting() != 0; ++pass) {
        display.Frame();
    }
    if (drawManager->GetTasksWaiting() != 0) {
        state.SkipWithError("the capture's surfaces could not be made on this device");
        return;
    }
    double totalMs = 0.0;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        StartFullscreenBackgroundUpdate(1);
        DrawToolFrame(display.Graphics(), TakeNode());
        const double ms = Milliseconds(platform::GetPerformanceCounter() - start);
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
    }
    const double meanMs = state.iterations() != 0 ? totalMs / double(state.iterations()) : 0.0;
    state.counters["frame_ms"] = frameMs;
    state.counters["capture_ms"] = meanMs - frameMs;
    screen.reset();
}

// What the passes of the portraits took: ms and draw calls.
struct SPassSums
{
    double ms = 0.0;
    double drawCalls = 0.0;
};

// One pass of the game's frame for the portraits: the generator's step,
// the windows' preparation, a presented frame of an empty tree (its draw
// calls those of the portrait drawn in its task pass).
void PortraitPass(CViewsDisplay& display, SPassSums& sums)
{
    const int64_t start = platform::GetPerformanceCounter();
    PortraitGenerator::ProcessNextRequest();
    CRenderMWinTextureTask::PrepareWindowTextures();
    DrawToolFrame(display.Graphics(), TakeNode());
    sums.ms += Milliseconds(platform::GetPerformanceCounter() - start);
    sums.drawCalls += double(display.Graphics().drawManager->GetLastFrameDrawCalls());
}

// Passes until the generator is ready with nothing queued (the last
// request finished by one more step): the passes, or -1 when it is stuck.
int32_t DrainPortraits(CViewsDisplay& display, int32_t requests, SPassSums& sums)
{
    const int32_t most = MAX_PASSES_A_PORTRAIT * requests;
    for (int32_t pass = 1; pass <= most; ++pass) {
        PortraitPass(display, sums);
        if (PortraitGenerator::IsReady() && PortraitGenerator::GetQueuedRequestCount() == 0) {
            PortraitGenerator::ProcessNextRequest();
            return pass;
        }
    }
    return -1;
}

// Forced: each asks for a new picture, cached or not.
void RequestPortraits(const std::vector<SmartPtr<CUnit>>& units, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        GeneratePortraitIfNeeded(units[size_t(i) % units.size()].Get(), name, 1);
    }
}

void BM_Portraits(benchmark::State& state)
{
    CViewsDisplay display(0);
    CViewsGame game;
    if (const char* reason = StartViewsGame(display, game)) {
        state.SkipWithError(reason);
        return;
    }
    std::vector<SmartPtr<CUnit>> units(game.Units());
    if (units.size() < size_t(state.range(0))) {
        state.SkipWithError("the game on City_Test has fewer units than the row asks for");
        return;
    }
    units.resize(size_t(state.range(0)));
    InitializePortraitGenerator();
    SPassSums idle;
    PortraitPass(display, idle);
    idle = SPassSums();
    for (int32_t frame = 0; frame < FRAMES_FOR_BASELINE; ++frame) {
        PortraitPass(display, idle);
    }
    const uint32_t startedBefore = PortraitGenerator::GetStartedRequestCount();
    RequestPortraits(units, int32_t(units.size()));
    SPassSums warm;
    const bool warmed = DrainPortraits(display, int32_t(units.size()), warm) >= 0 &&
                        PortraitGenerator::GetStartedRequestCount() - startedBefore == units.size();
    const char* stuck = "the portraits did not drain (a request never started or never finished)";
    if (!warmed) {
        ShutdownPortraitGenerator();
        state.SkipWithError(stuck);
        return;
    }
    double totalMs = 0.0;
    SPassSums drain;
    int64_t passes = 0;
    for (auto _ : state) {
        const uint32_t started = PortraitGenerator::GetStartedRequestCount();
        const int64_t start = platform::GetPerformanceCounter();
        RequestPortraits(units, PORTRAIT_REQUESTS);
        const int32_t drainPasses = DrainPortraits(display, PORTRAIT_REQUESTS, drain);
        const double ms = Milliseconds(platform::GetPerformanceCounter() - start);
        if (drainPasses < 0 || PortraitGenerator::GetStartedRequestCount() - started != PORTRAIT_REQUESTS) {
            state.SkipWithError(stuck);
            break;
        }
        passes += drainPasses;
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
    }
    ShutdownPortraitGenerator();
    const double portraits = double(PORTRAIT_REQUESTS) * double(state.iterations());
    state.counters["portraits_per_s"] = totalMs > 0.0 ? 1000.0 * portraits / totalMs : 0.0;
    state.counters["frame_ms"] = passes != 0 ? drain.ms / double(passes) : 0.0;
    state.counters["idle_frame_ms"] = idle.ms / FRAMES_FOR_BASELINE;
    state.counters["draw_calls"] = passes != 0 ? drain.drawCalls / double(passes) : 0.0;
    state.counters["idle_draw_calls"] = idle.drawCalls / FRAMES_FOR_BASELINE;
    state.counters["passes"] = portraits > 0.0 ? double(passes) / portraits : 0.0;
}

void ShowUnit(CUnitSceneViewWindow& view, CUnit* unit)
{
    view.SetUnit(unit);
    view.SetAnimation(REFRESH_ANIMATION_TYPE, -1);
    view.RefreshScene();
}

void BM_RefreshScene(benchmark::State& state)
{
    CViewsDisplay display(0);
    CViewsGame game;
    if (const char* reason = StartViewsGame(display, game)) {
        state.SkipWithError(reason);
        return;
    }
    const bool modelChange = state.range(0) != 0;
    auto view = std::make_unique<CUnitSceneViewWindow>(nullptr);
    view->SetPosition(0, 0);
    view->SetSize(uint16_t(PORTRAIT_SIZE), uint16_t(PORTRAIT_SIZE));
    view->Initialize();
    view->Show();
    view->ClearCamera();
    view->SetCutSceneName(PORTRAIT_CUT_SCENE);
    CUnit* first = game.Units().front().Get();
    ShowUnit(*view, first);
    // The second unit: the first whose SetUnit asks for a new figure.
    CUnit* second = first;
    for (const SmartPtr<CUnit>& unit : game.Units()) {
        view->SetUnit(unit.Get());
        if (view->GetDirtyFlags().model) {
            second = unit.Get();
            break;
        }
    }
    if (modelChange && second == first) {
        state.SkipWithError("no two units of the game on City_Test differ in their model");
        return;
    }
    // Both figures built once (their models and textures loaded), untimed.
    ShowUnit(*view, second);
    display.Frame();
    ShowUnit(*view, first);
    display.Frame();
    const CUnitSceneViewWindow::SRebuildCounts before = view->GetRebuildCounts();
    int64_t refreshes = 0;
    for (auto _ : state) {
        CUnit* unit = modelChange && refreshes % 2 == 0 ? second : first;
        const int64_t start = platform::GetPerformanceCounter();
        ShowUnit(*view, unit);
        const double ms = Milliseconds(platform::GetPerformanceCounter() - start);
        state.SetIterationTime(ms / 1000.0);
        ++refreshes;
        display.Frame();
    }
    const CUnitSceneViewWindow::SRebuildCounts& after = view->GetRebuildCounts();
    const double perRefresh = refreshes != 0 ? 1.0 / double(refreshes) : 0.0;
    state.counters["figures"] = double(after.figures - before.figures) * perRefresh;
    state.counters["equipment"] = double(after.equipment - before.equipment) * perRefresh;
    view.reset();
}

// One row: "NAME/ARGNAME:ARGUMENT", run that many iterations.
struct SViewsCase
{
    const char* name;
    void (*function)(benchmark::State&);
    const char* argumentName;
    int64_t argument;
    int64_t iterations;
};

const SViewsCase VIEWS_CASES[] = {
    {"BM_FullscreenCapture", &BM_FullscreenCapture, "ms", 0, 60},
    {"BM_FullscreenCapture", &BM_FullscreenCapture, "ms", 4, 60},
    {"BM_Portraits", &BM_Portraits, "units", 8, 3},
    {"BM_RefreshScene", &BM_RefreshScene, "model", 0, 60},
    {"BM_RefreshScene", &BM_RefreshScene, "model", 1, 60},
};
} // namespace

int main(int argc, char** argv)
{
    // The game's log is off in a benchmark; SUNDERMOOR_BENCH_LOG names a
    // file to write it to (to see what a run logs).
    if (const char* log = std::getenv("SUNDERMOOR_BENCH_LOG")) {
        SetDebugLogFile(log);
    }
    for (const SViewsCase& c : VIEWS_CASES) {
        benchmark::RegisterBenchmark(c.name, c.function)
            ->ArgName(c.argumentName)
            ->Arg(c.argument)
            ->UseManualTime()
            ->Iterations(c.iterations)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
