#pragma once

// The run of the game program that the editor and front-end benches share
// (under xvfb-run -a; their timing figures are the front-end benches'): the
// run's state, its frames from inside a row, the title movie the rows wait
// for, the empty frames a shown screen is set against, the start's passes,
// and the main of a bench whose rows all run once the title movie shows.
// Bench-only.

#include "BenchFrontEndScreen.h"
#include "BenchGameProgram.h"

#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/MovieWindow.h"
#include "engine/Shell/BasicGameShell.h"
#include "engine/Shell/EntryPoint.h"
#include "game/OrvaneShell.h"
#include "game/Screens/FrontEnd/BGBinkWnd.h"
#include "platform/os/Clock.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace benchprogram
{
// One bench's run of the program: the shell once the rows run, the start's
// passes, whether the frame pacing was set, the rows started, the program
// closed or quit, the reporter the rows report to and why the rows cannot
// run.
struct SProgramRun
{
    CBasicGameShell* shell = nullptr;
    uint32_t passes = 0;
    bool paced = false;
    bool started = false;
    bool finished = false;
    bool quit = false;
    benchmark::BenchmarkReporter* reporter = nullptr;
    std::string skipReason;
};

// The program's frames from inside a row; false once the quit came.
inline bool RunFrames(SProgramRun& run, uint32_t frames)
{
    for (uint32_t frame = 0; frame < frames && !run.quit; ++frame) {
        if (!RunMessageLoopPass(*run.shell)) {
            run.quit = true;
        }
    }
    return !run.quit;
}

// The title movie shows, its movie open.
inline bool IsTitleMovieShown()
{
    const CBGBinkWnd* title = GetBGBinkWnd();
    const CMovieWindow* movie = title != nullptr ? title->GetMovie() : nullptr;
    return movie != nullptr && !title->IsHidden(true) && movie->IsMovieOpen();
}

// As many empty frames of the draw manager (an empty tree through the task
// pass, the render and the present), each in ms.
inline std::vector<double> TimeEmptyFrames(CDrawManager& drawManager, size_t count)
{
    std::vector<double> empty;
    empty.reserve(count);
    for (size_t frame = 0; frame < count; ++frame) {
        const int64_t start = platform::GetPerformanceCounter();
        drawManager.SetNextRootNode(TakeNode());
        drawManager.RunTaskPass();
        drawManager.RenderFrame();
        drawManager.ReleaseQueuedObjects();
        empty.push_back(benchfrontend::TicksToMs(platform::GetPerformanceCounter() - start));
    }
    return empty;
}

// The start's pass counted and paced; false when the rows ran or run, or
// when the start took more than startPasses (printed as bench's waitedFor
// not shown, and close called).
inline bool CountStartPass(CBasicGameShell& shell, SProgramRun& run, const char* bench, float frameSeconds,
                           uint32_t startPasses, const char* waitedFor, void (*close)(CBasicGameShell&))
{
    if (run.finished || run.started) {
        return false;
    }
    ++run.passes;
    ApplyPacing(shell, frameSeconds, run.paced);
    if (run.passes > startPasses) {
        std::fprintf(stderr, "ERROR: %s: %s was not shown within %u frames\n", bench, waitedFor, startPasses);
        close(shell);
        return false;
    }
    return true;
}

// The console reporter as the library makes it: coloured on a terminal.
inline benchmark::ConsoleReporter::OutputOptions ConsoleOptions()
{
    return isatty(fileno(stdout)) != 0 ? benchmark::ConsoleReporter::OO_Color : benchmark::ConsoleReporter::OO_None;
}

// A bench whose rows all run in the program once its definitions are read
// and the title movie shows.
struct STitleBench
{
    const char* name = "";          // the program, its user folder and its messages
    const char* skippedRow = "";    // the row that says why, without a display
    const char* rowDescription = "";
    int32_t width = 0;
    int32_t height = 0;
    float frameSeconds = 0.0f;
    uint32_t startPasses = 0;
    void (*registerRows)() = nullptr;
    // Before the program's end, with the rows' shell: the editor left as
    // its designer leaves it. May be null.
    void (*leave)() = nullptr;
};

namespace titlebench
{
inline SProgramRun* g_Run = nullptr;
inline const STitleBench* g_Bench = nullptr;

inline void Close(CBasicGameShell& shell)
{
    if (g_Run->shell != nullptr && g_Bench->leave != nullptr) {
        g_Bench->leave();
    }
    g_Run->finished = true;
    CloseProgram(shell);
}

// The program's start as a player sees it: the definitions read and the
// title movie shown; then the rows run inside the program.
inline void Pass(CBasicGameShell& shell)
{
    if (!CountStartPass(shell, *g_Run, g_Bench->name, g_Bench->frameSeconds, g_Bench->startPasses, "the title movie",
                        &Close)) {
        return;
    }
    const COrvaneShell* orvane = GetOrvaneShell();
    if (orvane == nullptr || orvane->IsDataReady() == 0 || !IsTitleMovieShown()) {
        return;
    }
    g_Run->shell = &shell;
    g_Run->started = true;
    benchmark::RunSpecifiedBenchmarks(g_Run->reporter);
    Close(shell);
}

inline void Skipped(benchmark::State& state)
{
    for (auto _ : state) {
    }
    state.SkipWithError(g_Run->skipReason.c_str());
}
} // namespace titlebench

// The main of such a bench: without a display one row that says so, else
// the bench's rows registered and the program run until they end.
inline int RunTitleBenchMain(int argc, char** argv, SProgramRun& run, const STitleBench& bench)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    titlebench::g_Run = &run;
    titlebench::g_Bench = &bench;
    benchmark::ConsoleReporter reporter(ConsoleOptions());
    run.reporter = &reporter;
    if (std::getenv("DISPLAY") == nullptr) {
        run.skipReason = "no display: run under xvfb-run -a";
        benchmark::RegisterBenchmark(bench.skippedRow, &titlebench::Skipped)->Iterations(1);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        return 0;
    }
    bench.registerRows();
    return RunBenchInProgram(bench.name, bench.width, bench.height, &titlebench::Pass, run.started,
                             bench.rowDescription);
}
} // namespace benchprogram
