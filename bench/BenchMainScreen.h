#pragma once

// What the main game screen's benches share: the timing figures, the main
// game window's headless game on the null device, and the screen's frame in
// the game program itself under xvfb-run -a.
//
// The program runs in process as a player starts it, in a fresh user folder
// with the default preferences in the bench's window and the intro skipped.
// Once its definitions are read it loads the screens' sample game as
// shellplay's "load ScreensSample" does (the saved-game manager's path of
// ScreensSample in the user folder's Saves, where the bench copies the
// sample made by tests/tools/screens_sample.sh). The bench takes the
// sample's path from --sample PATH or SUNDERMOOR_SCREENS_SAMPLE and, without
// either or without a display, skips the frame's row with the reason. The
// frame's row times the program's frames with the screen shown, then as many
// with the map view drawing one flat colour (screens_ms) and as many empty
// frames of the draw manager (empty_ms); x_empty is the first over the last.
// Bench-only.

#include "BenchGame.h"
#include "BenchGameFonts.h"
#include "BenchGameProgram.h"

#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/Shell/BasicGameShell.h"
#include "engine/Shell/EntryPoint.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/OrvaneShell.h"
#include "game/PopupWindows.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewBackdrop.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Shell/CreateWorldProcess.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/InGameScreens.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/World/World.h"
#include "platform/os/Clock.h"
#include "tools/common/ToolGraphics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace benchmainscreen
{
// The window's size on the null device and in the program (the screens'
// shellplay takes the same).
constexpr int32_t SCREEN_WIDTH = 1280;
constexpr int32_t SCREEN_HEIGHT = 800;
constexpr uint32_t SCREEN_SEED = 3;
constexpr const char* SCREEN_MAP = "City_Test";

constexpr float FRAME_SECONDS = 1.0f / 60.0f;
// The program's start and the load may take this many frames to show.
constexpr uint32_t START_PASSES = 20000;
// Frames after the screen shows: its first focus and fade run out.
constexpr uint32_t SETTLE_FRAMES = 30;
constexpr int64_t FRAMES = 300;
// The map view's flat colour for screens_ms (shellplay's backdrop).
constexpr uint32_t BACKDROP_ARGB = 0xFF304050;
constexpr const char* SAMPLE_NAME = "ScreensSample";
constexpr const char* SAMPLE_VARIABLE = "SUNDERMOOR_SCREENS_SAMPLE";

// ---- Timing figures ----

inline double TicksToMicroseconds(int64_t ticks)
{
    return 1e6 * double(ticks) / double(platform::GetPerformanceFrequency());
}

inline double TicksToMilliseconds(int64_t ticks)
{
    return 1000.0 * double(ticks) / double(platform::GetPerformanceFrequency());
}

inline double TicksToSeconds(int64_t ticks)
{
    return double(ticks) / double(platform::GetPerformanceFrequency());
}

// The share of the samples at or below the value: the 99th percentile of
// 200 samples is the 2nd slowest.
inline double Percentile(std::vector<double> samples, double share)
{
    if (samples.empty()) {
        return 0.0;
    }
    std::sort(samples.begin(), samples.end());
    const size_t index = std::min(samples.size() - 1, size_t(std::ceil(share * double(samples.size()))) - 1);
    return samples[index];
}

inline double Mean(std::vector<double>::const_iterator begin, std::vector<double>::const_iterator end)
{
    double sum = 0.0;
    size_t count = 0;
    for (auto it = begin; it != end; ++it) {
        sum += *it;
        ++count;
    }
    return count == 0 ? 0.0 : sum / double(count);
}

inline double Mean(const std::vector<double>& samples)
{
    return Mean(samples.begin(), samples.end());
}

// ---- The null device's game ----

// The null device with the install's pictures and the game's fonts, a
// headless game on City_Test (the local human player first, two computer
// players, seed 3), the layout folder scanned and the game's control types
// registered: what the main game window needs to be built as the game
// builds it, under root.
struct SNullDeviceGame
{
    bool tried = false;
    std::string failure;   // why the rows cannot run; empty when they can
    SToolGraphics graphics;
    bool graphicsStarted = false;
    bool gameStarted = false;
    MWin root;
};

// false with game.failure set when the device or the game did not start.
// addDefinitions (may be null): definitions of the bench's own, read after
// the install's and before the game starts.
inline bool StartNullDeviceGame(SNullDeviceGame& game, const char* tool, void (*addDefinitions)() = nullptr)
{
    game.tried = true;
    std::error_code error;
    std::filesystem::current_path(SUNDERMOOR_DATA_DIR, error);
    game.graphics.tool = tool;
    game.graphicsStarted =
        StartToolNullGraphics(SUNDERMOOR_DATA_DIR, SCREEN_WIDTH, SCREEN_HEIGHT, false, game.graphics);
    if (!game.graphicsStarted) {
        game.failure = "the null device did not start";
        return false;
    }
    LoadGameFonts(game.graphics);
    SHeadlessGameSetup setup;
    setup.mapName = SCREEN_MAP;
    setup.computerPlayers = 2;
    setup.humanFirstPlayer = true;
    setup.seed = SCREEN_SEED;
    game.gameStarted = benchgame::StartBenchGame(setup, addDefinitions) != nullptr;
    if (!game.gameStarted) {
        game.failure = "the headless game on City_Test did not start";
        return false;
    }
    ScanLayoutFolder((std::string(SUNDERMOOR_DATA_DIR) + "/Screens").c_str(), 0);
    RegisterGameControls();
    return true;
}

// Everything the start made let go, the windows under root first (when
// windowsMade), before the program's own game starts.
inline void EndNullDeviceGame(SNullDeviceGame& game, bool windowsMade)
{
    if (!game.tried) {
        return;
    }
    if (windowsMade) {
        game.root.DeleteAllChildren();
        RunDeferredDeletion(1);
    }
    ClearPopupWindows();
    ClearLayoutCache();
    ClearLayoutFileIndex();
    if (game.gameStarted) {
        EndHeadlessGame();
        UnloadHeadlessDefinitions();
    }
    if (game.graphicsStarted) {
        ShutdownToolGraphics(game.graphics);
    }
}

// ---- The program's frame ----

struct SProgramRun
{
    const char* tool = "";
    CBasicGameShell* shell = nullptr;
    std::string samplePath;   // as given; copied into the user folder's Saves
    uint32_t passes = 0;
    uint32_t readyPasses = 0;
    bool paced = false;
    bool loadAsked = false;
    bool started = false;
    bool finished = false;
    bool quit = false;
    std::string frameSkipReason;   // the frame row's, when the program is not started
    benchmark::BenchmarkReporter* reporter = nullptr;
};

// The one run of the bench's program (the loop's pass hook takes no state).
inline SProgramRun& GetProgramRun()
{
    static SProgramRun run;
    return run;
}

// The loaded game runs, its map view is ready and the main screen shows.
inline bool IsScreenReady()
{
    const CWorld* world = GetWorld();
    const CMainMapViewWindow* view = CurrentMainMapView;
    const CMainGameWnd* window = GetMainGameWnd();
    return world != nullptr && world->IsGameRunning != 0 && world->MapData != nullptr && IsGameLoaded() != 0 &&
           GetPendingSavedGame() == nullptr && GetShellGameContext().IsWorldRunning() &&
           !IsCreateWorldProcessRunning() && view != nullptr && view->IsMapGfxInitialized() &&
           view->AreEffectsSetUp() && window != nullptr && !window->IsHidden(true);
}

// The program's frames from inside a benchmark; false once the quit came.
inline bool RunFrames(uint32_t frames)
{
    SProgramRun& run = GetProgramRun();
    for (uint32_t frame = 0; frame < frames && !run.quit; ++frame) {
        if (!RunMessageLoopPass(*run.shell)) {
            run.quit = true;
        }
    }
    return !run.quit;
}

// The program's frames, each timed (ms); the draw calls summed.
inline std::vector<double> TimeFrames(int64_t frames, uint64_t* drawCalls)
{
    std::vector<double> times;
    CDrawManager* drawManager = GetDrawManager();
    for (int64_t frame = 0; frame < frames && !GetProgramRun().quit; ++frame) {
        const int64_t start = platform::GetPerformanceCounter();
        RunFrames(1);
        times.push_back(TicksToMilliseconds(platform::GetPerformanceCounter() - start));
        if (drawCalls != nullptr && drawManager != nullptr) {
            *drawCalls += drawManager->GetLastFrameDrawCalls();
        }
    }
    return times;
}

// Empty frames, each timed (ms): an empty root node through the draw
// manager's task pass and render, the reference a screen's frame is
// measured against (x_empty).
inline std::vector<double> TimeEmptyFrames(int64_t frames)
{
    std::vector<double> empty;
    CDrawManager* drawManager = GetDrawManager();
    for (int64_t frame = 0; frame < frames && drawManager != nullptr; ++frame) {
        const int64_t start = platform::GetPerformanceCounter();
        drawManager->SetNextRootNode(TakeNode());
        drawManager->RunTaskPass();
        drawManager->RenderFrame();
        drawManager->ReleaseQueuedObjects();
        empty.push_back(TicksToMilliseconds(platform::GetPerformanceCounter() - start));
    }
    return empty;
}

// The frame row's start: false (the row skipped) unless the program runs
// with the main screen shown over the sample.
inline bool IsFrameRowReady(benchmark::State& state)
{
    if (!GetProgramRun().started || GetDrawManager() == nullptr || !IsScreenReady()) {
        state.SkipWithError("the main screen over the sample game is not shown");
        return false;
    }
    return true;
}

// The frame row's iterations as the screen shows now (ms a frame, p99_ms,
// draw_calls), then the backdrop's and the empty frames, the counters and
// the label.
inline void TimeScreenFrame(benchmark::State& state)
{
    CDrawManager* drawManager = GetDrawManager();
    std::vector<double> shown;
    uint64_t drawCalls = 0;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        RunFrames(1);
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(TicksToSeconds(ticks));
        shown.push_back(TicksToMilliseconds(ticks));
        drawCalls += drawManager->GetLastFrameDrawCalls();
    }
    const int64_t frames = int64_t(shown.size());
    // The screen's windows alone, over one flat colour in place of the map.
    SetMainMapViewBackdrop(BACKDROP_ARGB);
    RunFrames(SETTLE_FRAMES);
    uint64_t screenCalls = 0;
    const std::vector<double> screens = TimeFrames(frames, &screenCalls);
    SetMainMapViewBackdrop(0);
    const std::vector<double> empty = TimeEmptyFrames(frames);
    RunFrames(SETTLE_FRAMES);
    const double shownMs = Mean(shown);
    const double emptyMs = Mean(empty);
    state.counters["p99_ms"] = Percentile(shown, 0.99);
    state.counters["screens_ms"] = Mean(screens);
    state.counters["empty_ms"] = emptyMs;
    state.counters["x_empty"] = emptyMs > 0.0 ? shownMs / emptyMs : 0.0;
    state.counters["draw_calls"] = frames > 0 ? double(drawCalls) / double(frames) : 0.0;
    state.counters["screens_calls"] = frames > 0 ? double(screenCalls) / double(frames) : 0.0;
    const CWorld* world = GetWorld();
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    char label[160] = "";
    if (world != nullptr && mapper != nullptr) {
        std::snprintf(label, sizeof(label), "%s turn %d, %dx%d tiles, %dx%d window", SAMPLE_NAME,
                      int(world->TurnNumber), mapper->GetMapWidth(), mapper->GetMapHeight(), int(SCREEN_WIDTH),
                      int(SCREEN_HEIGHT));
    }
    state.SetLabel(label);
}

inline void SkipFrameRow(benchmark::State& state)
{
    for (auto _ : state) {
    }
    state.SkipWithError(GetProgramRun().frameSkipReason.c_str());
}

inline void CloseBenchProgram(CBasicGameShell& shell)
{
    GetProgramRun().finished = true;
    benchprogram::CloseProgram(shell);
}

// The load as shellplay's "load NAME" asks it, once the definitions are read.
inline void LoadSample(CBasicGameShell& shell)
{
    SProgramRun& run = GetProgramRun();
    const COrvaneShell* orvane = GetOrvaneShell();
    CSaveGameFileManager* manager = GetSaveGameFileManager();
    if (run.passes < 2 || orvane == nullptr || orvane->IsDataReady() == 0 || manager == nullptr) {
        return;
    }
    run.loadAsked = true;
    if (!benchprogram::LoadUserSave(SAMPLE_NAME)) {
        std::fprintf(stderr, "ERROR: %s: the sample %s was not loaded\n", run.tool, run.samplePath.c_str());
        CloseBenchProgram(shell);
    }
}

// The message loop's pass hook: the sample loaded, then, once the screen has
// shown for SETTLE_FRAMES, the frame's row run from inside the program.
inline void RunBenchPass(CBasicGameShell& shell)
{
    SProgramRun& run = GetProgramRun();
    if (run.finished) {
        return;
    }
    ++run.passes;
    benchprogram::ApplyPacing(shell, FRAME_SECONDS, run.paced);
    if (!run.loadAsked) {
        LoadSample(shell);
        return;
    }
    if (!IsScreenReady()) {
        run.readyPasses = 0;
        if (run.passes > START_PASSES) {
            std::fprintf(stderr, "ERROR: %s: the main screen over the sample was not shown within %u frames\n",
                         run.tool, START_PASSES);
            CloseBenchProgram(shell);
        }
        return;
    }
    if (++run.readyPasses < SETTLE_FRAMES) {
        return;
    }
    run.shell = &shell;
    run.started = true;
    benchmark::RunSpecifiedBenchmarks(run.reporter);
    CloseBenchProgram(shell);
}

// --sample PATH taken out of the arguments the library reads.
inline std::string TakeSampleArgument(int& argc, char** argv)
{
    std::string sample;
    int kept = 1;
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--sample") == 0 && index + 1 < argc) {
            sample = argv[++index];
            continue;
        }
        if (std::strncmp(argv[index], "--sample=", 9) == 0) {
            sample = argv[index] + 9;
            continue;
        }
        argv[kept++] = argv[index];
    }
    argc = kept;
    argv[argc] = nullptr;
    if (sample.empty()) {
        if (const char* variable = std::getenv(SAMPLE_VARIABLE)) {
            sample = variable;
        }
    }
    return sample;
}

// A fresh user folder with the preferences a first start writes, in a
// width x height window (the bench's by default) and without the intro, and
// the sample in its Saves as name; "" on failure (printed).
inline std::string PrepareSampleUser(const char* tool, const std::string& sample, const char* name = SAMPLE_NAME,
                                     int32_t width = SCREEN_WIDTH, int32_t height = SCREEN_HEIGHT)
{
    const std::string user = benchprogram::PrepareUserFolder(tool, tool, width, height);
    if (user.empty()) {
        return std::string();
    }
    std::error_code error;
    std::filesystem::copy_file(std::filesystem::absolute(sample, error),
                               std::filesystem::path(user) / "Saves" / (std::string(name) + ".OrvSav"), error);
    if (error) {
        std::fprintf(stderr, "ERROR: %s: the sample %s cannot be copied: %s\n", tool, sample.c_str(),
                     error.message().c_str());
        return std::string();
    }
    return user;
}

// What a main-screen bench's main hands over: its name (the log lines' and
// the user folder's), the frame's row and the end of its null-device rows.
struct SScreenBench
{
    const char* tool = "";
    const char* frameRow = "";
    void (*frame)(benchmark::State&) = nullptr;
    void (*endNullDeviceRows)() = nullptr;
    // A second frame row in the same program run, after the first (a window
    // opened over the screen the first timed); none when null.
    const char* secondFrameRow = nullptr;
    void (*secondFrame)(benchmark::State&) = nullptr;
};

// The bench's main: the null device's rows (registered by the bench), then
// the program with the frame's row; the exit status.
inline int RunScreenBench(int argc, char** argv, const SScreenBench& bench)
{
    SProgramRun& run = GetProgramRun();
    run.tool = bench.tool;
    const std::string sample = TakeSampleArgument(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const bool secondWanted = bench.secondFrameRow != nullptr && bench.secondFrame != nullptr &&
                              benchprogram::IsRowWanted(bench.secondFrameRow);
    const bool frameWanted = benchprogram::IsRowWanted(bench.frameRow) || secondWanted;
    std::error_code error;
    if (frameWanted) {
        if (sample.empty()) {
            run.frameSkipReason = std::string("no sample game: give --sample PATH or set ") + SAMPLE_VARIABLE +
                                  " (tests/tools/screens_sample.sh AUTOPLAY INSTALL USER makes "
                                  "USER/Saves/ScreensSample.OrvSav)";
        } else if (!std::filesystem::is_regular_file(sample, error)) {
            run.frameSkipReason = "the sample game " + sample + " is not a file";
        } else if (std::getenv("DISPLAY") == nullptr) {
            run.frameSkipReason = "no display: run under xvfb-run -a";
        }
        if (!run.frameSkipReason.empty()) {
            benchmark::RegisterBenchmark(bench.frameRow, &SkipFrameRow)->Iterations(1);
            if (secondWanted) {
                benchmark::RegisterBenchmark(bench.secondFrameRow, &SkipFrameRow)->Iterations(1);
            }
        }
    }
    // The null device's rows first: the program's game replaces the headless
    // one. The library's own reporter cannot serve a second run (the second
    // call without one crashes): one reporter, as the library makes it
    // (coloured on a terminal), serves both.
    benchmark::ConsoleReporter reporter(isatty(fileno(stdout)) != 0 ? benchmark::ConsoleReporter::OO_Color
                                                                    : benchmark::ConsoleReporter::OO_None);
    run.reporter = &reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench.endNullDeviceRows();
    if (!frameWanted || !run.frameSkipReason.empty()) {
        benchmark::Shutdown();
        return 0;
    }
    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark(bench.frameRow, bench.frame)
        ->Iterations(FRAMES)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    if (secondWanted) {
        benchmark::RegisterBenchmark(bench.secondFrameRow, bench.secondFrame)
            ->Iterations(FRAMES)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    const std::string user = PrepareSampleUser(bench.tool, sample);
    if (user.empty()) {
        benchmark::Shutdown();
        return 1;
    }
    run.samplePath = sample;
    const int status = benchprogram::RunProgram(user, &RunBenchPass);
    benchmark::Shutdown();
    if (!run.started) {
        std::fprintf(stderr, "ERROR: %s: the frame's row never ran (the program's status %d, its log %s)\n",
                     bench.tool, status, (std::filesystem::path(user) / "debug.err").c_str());
        return 1;
    }
    return status;
}
} // namespace benchmainscreen
