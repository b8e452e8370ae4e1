// ScreensBench: what a player waits for and how the screens of a whole game
// draw, in the game program itself under a virtual display (taskset -c 0-3
// xvfb-run -a ScreensBench), in a 1280 x 1024 window.
//
// - BM_StartToTitle: the program started as a player starts it, each
//   iteration a fresh process (this bench again, with --start-child USER),
//   in a user folder with the preferences a first start writes and the
//   intro skipped, drawing as a player's program draws (its own frame
//   pacing); one untimed start first, as a player's later starts find the
//   disk's caches warm. Time (title_ms) runs from the spawn of the process
//   to the end of the first frame at which the title menu takes input: the
//   title window shown with its buttons made, Skirmish enabled and the
//   shell's input not blocked. splash_ms is the same run's spawn to its
//   splash screen drawn and presented, entry_ms to RunGameProgram entered
//   (the process's own start), first_frame_ms to the end of the message
//   loop's first pass (the game's initialisation: fonts, sound, movies,
//   definitions, screens), frames the passes until the title took input;
//   title_max_ms the slowest start. The goal: well under a second.
//
// Then the program runs in this process (BenchGameProgram.h), each frame
// 1/60 s of the program's time, drawing on the main thread through Mesa's
// llvmpipe and each frame drawn at once. Once its definitions are read it
// loads the whole-game save as shellplay's "load NAME" loads one: the file
// given by --save PATH or SCREENSBENCH_SAVE (the lead's whole-game script
// saves one), else one the bench makes with the autoplay tool of its build
// tree (a generated TinyMaps Continents world, the human first and one
// computer opponent, seed 7, the human's kingdom founded on turn 1, saved as
// turn 20 starts). Once the main screen has shown over
// it for 30 frames the rows run, each 200 of the program's frames (a pass of
// the message loop: the game's update, the window tree and its draw nodes,
// the views, the task pass, the drawn and presented frame; ms a frame,
// p99_ms, draw_calls), then as many empty frames of the draw manager (an
// empty tree through the task pass, the render and the present: empty_ms,
// empty_p99_ms); x_empty is the row's mean over the empty mean, p99_x_empty
// its 99th percentile over the empty frames':
//
// - BM_MainScreenStill: the main screen over the world map, the camera
//   still. Goal x_empty <= 2, p99_x_empty <= 3.
// - BM_MainScreenScrolling: the same with an arrow key held as a player
//   holds it (the window system's key events), the camera moving every
//   frame; at an edge of the map the next key of a round (right, down,
//   left, up) takes over. moved the share of frames the camera moved (under
//   0.9 the row is skipped). Goal x_empty <= 3, p99_x_empty <= 3.
// - BM_CityScreen: the city details screen on the local capital (popup
//   kind 41) over the map.
// - BM_ResearchTab: the kingdom window on its research tab.
// - BM_TacticalScreen: a tactical battle of the local sovereign against the
//   first unit of the computer opponent, started as the battle initiation
//   window's tactical choice starts it, its screen up with its battlefield.
// The 99th percentile's goal (<= 3 x the empty frame's) holds for every
// screen; a summary of the figures against their goals ends the output.
//
//   cmake --build --preset default --target ScreensBench
//   taskset -c 0-3 xvfb-run -a build/default/bench/ScreensBench

#include "BenchMainScreen.h"
#include "BenchProgramRun.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWin.h"
#include "engine/Shell/BasicGameShell.h"
#include "engine/Shell/EntryPoint.h"
#include "game/Battle/PendingBattles.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/OrvaneShell.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/Screens/CityDetailsWnd.h"
#include "game/Screens/FrontEnd/TitleWnd.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/Research/ResearchSubWnd.h"
#include "game/Screens/TacticalMapViewWindow.h"
#include "game/Screens/TacticalWnd.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/World/World.h"
#include "platform/os/Clock.h"
#include "platform/window/InputEvents.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
constexpr const char* SCREENS_BENCH = "ScreensBench";
constexpr int32_t SCREENS_BENCH_WIDTH = 1280;
constexpr int32_t SCREENS_BENCH_HEIGHT = 1024;
constexpr float SCREENS_BENCH_FRAME_SECONDS = 1.0f / 60.0f;
// The program's start and the save's load may take this many frames.
constexpr uint32_t SCREENS_BENCH_START_PASSES = 20000;
// Frames a screen may take from its request to shown, and the frames it is
// shown before its timed frames (its fades and first loads run out).
constexpr uint32_t SCREENS_BENCH_OPEN_PASSES = 3000;
constexpr uint32_t SCREENS_BENCH_SETTLE_FRAMES = 30;
constexpr int64_t SCREENS_BENCH_FRAMES = 200;
constexpr int64_t SCREENS_BENCH_STARTS = 5;
constexpr const char* SCREENS_BENCH_SAVE_NAME = "WholeGame";
constexpr const char* SCREENS_BENCH_SAVE_VARIABLE = "SCREENSBENCH_SAVE";
// The bench's own save: autoplay's game on a generated Tiny world, the
// human first and one computer opponent, saved as turn 20 starts.
constexpr const char* SCREENS_BENCH_SAVE_GAME =
    "--generate TinyMaps --style Continents --players 2 --human --seed 7 --turns 21 --save-turn 20";
constexpr const char* SCREENS_BENCH_START_CHILD = "--start-child";
constexpr const char* SCREENS_BENCH_START_LINE = "screensbench start:";
// The goals: the main screen's mean over the empty frame's, still and
// scrolling; every screen's 99th percentile over the empty frame's; the
// start to the title menu.
constexpr double SCREENS_BENCH_STILL_GOAL = 2.0;
constexpr double SCREENS_BENCH_SCROLL_GOAL = 3.0;
constexpr double SCREENS_BENCH_P99_GOAL = 3.0;
constexpr double SCREENS_BENCH_START_GOAL_MS = 1000.0;
// The scrolling row's frames with the camera moving, at the least (a key
// turns round at an edge in two frames).
constexpr double SCREENS_BENCH_MOVED_SHARE = 0.9;

// ---- The start to the title menu, in a process of its own ----

// The title menu takes input: shown with its buttons made, Skirmish
// enabled, the shell's input not blocked.
bool IsTitleTakingInput(const CBasicGameShell& shell)
{
    const auto* title =
        dynamic_cast<const CTitleWnd*>(FindPopupWindow(COrvanePopupManager::GetKindWindowName(POPUP_KIND_TITLE)));
    const MWin* skirmish = title != nullptr ? title->GetControl(CTitleWnd::CONTROL_SKIRMISH) : nullptr;
    return skirmish != nullptr && title->IsInitialized() && !title->IsHidden(true) && !skirmish->IsDisabled() &&
           shell.IsInputBlocked() == 0;
}

uint32_t g_StartChildPasses = 0;
bool g_StartChildDone = false;
// The end of the first pass of the message loop (the game's initialisation:
// fonts, sound, movies, the definitions, the screens made).
int64_t g_StartChildFirstPass = 0;

// The child's pass hook: once the frame just drawn shows the title menu
// taking input, the start's moments as performance counter readings on
// stdout, and the program closed.
void RunStartChildPass(CBasicGameShell& shell)
{
    if (g_StartChildDone) {
        return;
    }
    if (++g_StartChildPasses == 1) {
        g_StartChildFirstPass = platform::GetPerformanceCounter();
    }
    const bool ready = IsTitleTakingInput(shell);
    if (!ready && g_StartChildPasses <= SCREENS_BENCH_START_PASSES) {
        return;
    }
    g_StartChildDone = true;
    if (ready) {
        const int64_t title = platform::GetPerformanceCounter();
        const SProgramStartMoments moments = GetProgramStartMoments();
        std::printf("%s entered %lld splash %lld first %lld title %lld passes %u\n", SCREENS_BENCH_START_LINE,
                    static_cast<long long>(moments.entered), static_cast<long long>(moments.splashShown),
                    static_cast<long long>(g_StartChildFirstPass), static_cast<long long>(title),
                    unsigned(g_StartChildPasses));
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "ERROR: %s: the title menu did not take input within %u frames\n", SCREENS_BENCH,
                     SCREENS_BENCH_START_PASSES);
    }
    benchprogram::CloseProgram(shell);
}

int RunStartChild(const char* user)
{
    const int status = benchprogram::RunProgram(user, &RunStartChildPass);
    return g_StartChildDone ? status : 1;
}

// One start of the program in a process of its own: the moments it
// printed, in ms from its spawn; false with the reason.
struct SStartMoments
{
    double entryMs = 0.0;
    double splashMs = 0.0;
    double firstPassMs = 0.0;
    double titleMs = 0.0;
    uint32_t passes = 0;
};

bool RunOneStart(const std::string& user, SStartMoments& out, std::string& failure)
{
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    int pipeEnds[2] = {-1, -1};
    if (self.empty() || pipe(pipeEnds) != 0) {
        failure = "the bench cannot start itself again";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string startArgument = SCREENS_BENCH_START_CHILD;
    std::string userArgument = user;
    std::string selfArgument = self;
    char* arguments[] = {selfArgument.data(), startArgument.data(), userArgument.data(), nullptr};
    pid_t child = -1;
    const int64_t spawned = platform::GetPerformanceCounter();
    const int spawnError = posix_spawn(&child, self.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    if (spawnError == 0) {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(pipeEnds[0], buffer, sizeof(buffer))) > 0) {
            output.append(buffer, size_t(got));
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    if (spawnError != 0 || waitpid(child, &status, 0) != child) {
        failure = "the start's process could not be run";
        return false;
    }
    const size_t line = output.find(SCREENS_BENCH_START_LINE);
    long long entered = 0;
    long long splash = 0;
    long long first = 0;
    long long title = 0;
    unsigned passes = 0;
    if (line == std::string::npos ||
        std::sscanf(output.c_str() + line + std::strlen(SCREENS_BENCH_START_LINE),
                    " entered %lld splash %lld first %lld title %lld passes %u", &entered, &splash, &first, &title,
                    &passes) != 5 ||
        splash < entered || first < splash || title < first) {
        failure = "the started program never showed the title menu (its log: " + user + "/debug.err)";
        return false;
    }
    out.entryMs = benchfrontend::TicksToMs(int64_t(entered) - spawned);
    out.splashMs = benchfrontend::TicksToMs(int64_t(splash) - spawned);
    out.firstPassMs = benchfrontend::TicksToMs(int64_t(first) - spawned);
    out.titleMs = benchfrontend::TicksToMs(int64_t(title) - spawned);
    out.passes = passes;
    return true;
}

// The figures the closing summary sets against the goals.
struct SScreensBenchFigures
{
    bool startMeasured = false;
    double titleMs = 0.0;
    double titleMaxMs = 0.0;
    double splashMs = 0.0;
    struct SRow
    {
        std::string name;
        double ms = 0.0;
        double p99Ms = 0.0;
        double emptyMs = 0.0;
        double emptyP99Ms = 0.0;
        double meanGoal = 0.0;   // 0: the row has no goal of its mean
    };
    std::vector<SRow> rows;
    std::string saveLabel;
};
SScreensBenchFigures g_Figures;

void BM_StartToTitle(benchmark::State& state)
{
    const std::string user = benchprogram::PrepareUserFolder(SCREENS_BENCH, "ScreensBenchStart",
                                                             SCREENS_BENCH_WIDTH, SCREENS_BENCH_HEIGHT);
    SStartMoments moments;
    std::string failure;
    // The first start in the folder, untimed.
    if (user.empty() || !RunOneStart(user, moments, failure)) {
        state.SkipWithError(failure.empty() ? "no user folder for the starts" : failure.c_str());
        return;
    }
    std::vector<double> entry;
    std::vector<double> splash;
    std::vector<double> firstPass;
    std::vector<double> title;
    double passes = 0.0;
    for (auto _ : state) {
        if (!RunOneStart(user, moments, failure)) {
            state.SkipWithError(failure.c_str());
            return;
        }
        state.SetIterationTime(moments.titleMs / 1000.0);
        entry.push_back(moments.entryMs);
        splash.push_back(moments.splashMs);
        firstPass.push_back(moments.firstPassMs);
        title.push_back(moments.titleMs);
        passes += double(moments.passes);
    }
    state.counters["entry_ms"] = benchfrontend::MeanOf(entry);
    state.counters["splash_ms"] = benchfrontend::MeanOf(splash);
    state.counters["first_frame_ms"] = benchfrontend::MeanOf(firstPass);
    state.counters["title_ms"] = benchfrontend::MeanOf(title);
    state.counters["frames"] = title.empty() ? 0.0 : passes / double(title.size());
    state.counters["title_max_ms"] = benchmainscreen::Percentile(title, 1.0);
    g_Figures.startMeasured = true;
    g_Figures.titleMs = benchfrontend::MeanOf(title);
    g_Figures.titleMaxMs = benchmainscreen::Percentile(title, 1.0);
    g_Figures.splashMs = benchfrontend::MeanOf(splash);
    char label[96];
    std::snprintf(label, sizeof(label), "%dx%d window, spawn to title menu", int(SCREENS_BENCH_WIDTH),
                  int(SCREENS_BENCH_HEIGHT));
    state.SetLabel(label);
}

// ---- The whole-game save ----

// The autoplay tool of the bench's build tree, or "".
std::string FindScreensBenchAutoplay()
{
#ifdef SCREENS_BENCH_AUTOPLAY
    std::error_code error;
    if (std::filesystem::is_regular_file(SCREENS_BENCH_AUTOPLAY, error)) {
        return SCREENS_BENCH_AUTOPLAY;
    }
#endif
    return std::string();
}

// The bench's own whole-game save made by autoplay in a scratch folder: its
// path, or "" with the reason. The human founds its kingdom at once (the
// one order of the game: a city for the city screen); the save is the one
// at the start of turn 20, a game still in progress.
std::string MakeScreensBenchSave(std::string& failure)
{
    const std::string autoplay = FindScreensBenchAutoplay();
    if (autoplay.empty()) {
        failure = "no autoplay tool in the build tree to make the save: give --save PATH or set " +
                  std::string(SCREENS_BENCH_SAVE_VARIABLE);
        return std::string();
    }
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error) / "ScreensBenchSave";
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    const std::string orders = (folder / "orders.txt").string();
    if (FILE* file = std::fopen(orders.c_str(), "w")) {
        std::fputs("1 found-kingdom 0 0 Westmarch\n", file);
        std::fclose(file);
    }
    const std::filesystem::path user = folder / "user";
    const std::string output = (folder / "autoplay.txt").string();
    const std::string command = "'" + autoplay + "' " + SCREENS_BENCH_SAVE_GAME + " --script '" + orders +
                                "' --install '" + SUNDERMOOR_DATA_DIR + "' --user '" + user.string() + "' > '" +
                                output + "' 2>&1";
    const std::string save = (user / "Saves" / "AutoPlay_Turn20.sav").string();
    if (std::system(command.c_str()) != 0 || !std::filesystem::is_regular_file(save, error)) {
        failure = "autoplay did not make the save (its output: " + output + ")";
        return std::string();
    }
    return save;
}

// --save PATH taken out of the arguments the library reads, else the
// environment's.
std::string TakeScreensBenchSaveArgument(int& argc, char** argv)
{
    std::string save;
    int kept = 1;
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--save") == 0 && index + 1 < argc) {
            save = argv[++index];
            continue;
        }
        if (std::strncmp(argv[index], "--save=", 7) == 0) {
            save = argv[index] + 7;
            continue;
        }
        argv[kept++] = argv[index];
    }
    argc = kept;
    argv[argc] = nullptr;
    if (save.empty()) {
        if (const char* variable = std::getenv(SCREENS_BENCH_SAVE_VARIABLE)) {
            save = variable;
        }
    }
    return save;
}

// ---- The program's frames over the save ----

struct SScreensBenchRun : benchprogram::SProgramRun
{
    uint32_t readyPasses = 0;
    bool loadAsked = false;
};
SScreensBenchRun g_Run;

void CloseScreensBenchProgram(CBasicGameShell& shell)
{
    g_Run.finished = true;
    benchprogram::CloseProgram(shell);
}

// The save loaded once the definitions are read, then, once the main screen
// has shown over it for a while, the rows run from inside the program.
void RunScreensBenchPass(CBasicGameShell& shell)
{
    if (!benchprogram::CountStartPass(shell, g_Run, SCREENS_BENCH, SCREENS_BENCH_FRAME_SECONDS,
                                      SCREENS_BENCH_START_PASSES, "the main screen over the whole-game save",
                                      &CloseScreensBenchProgram)) {
        return;
    }
    if (!g_Run.loadAsked) {
        const COrvaneShell* orvane = GetOrvaneShell();
        if (g_Run.passes < 2 || orvane == nullptr || orvane->IsDataReady() == 0) {
            return;
        }
        g_Run.loadAsked = true;
        if (!benchprogram::LoadUserSave(SCREENS_BENCH_SAVE_NAME)) {
            std::fprintf(stderr, "ERROR: %s: the whole-game save was not loaded\n", SCREENS_BENCH);
            CloseScreensBenchProgram(shell);
        }
        return;
    }
    if (!benchmainscreen::IsScreenReady()) {
        g_Run.readyPasses = 0;
        return;
    }
    if (++g_Run.readyPasses < SCREENS_BENCH_SETTLE_FRAMES) {
        return;
    }
    g_Run.shell = &shell;
    g_Run.started = true;
    if (const CWorld* world = GetWorld()) {
        g_Figures.saveLabel = "turn " + std::to_string(world->TurnNumber) + ", " +
                              std::to_string(world->GetMapWidth()) + "x" + std::to_string(world->GetMapHeight()) +
                              " tiles";
    }
    benchmark::RunSpecifiedBenchmarks(g_Run.reporter);
    CloseScreensBenchProgram(shell);
}

// The popup on screen put away as its own close does (the capital's pending
// level-up a loaded save raises would hold the queue and cover the map).
void PutAwayScreensBenchPopup()
{
    if (COrvanePopupManager* popups = GetOrvanePopupManager()) {
        if (MWin* current = popups->GetCurrentWindow(); current != nullptr && !current->IsHidden(false)) {
            current->Hide(true);
        }
    }
}

// Frames until shown() holds SETTLE_FRAMES frames in a row; false when it
// did not within OPEN_PASSES or the program quit.
bool WaitForScreensBenchScreen(const std::function<bool()>& shown)
{
    uint32_t settled = 0;
    for (uint32_t pass = 0; pass < SCREENS_BENCH_OPEN_PASSES && settled < SCREENS_BENCH_SETTLE_FRAMES; ++pass) {
        if (!benchprogram::RunFrames(g_Run, 1)) {
            return false;
        }
        settled = shown() ? settled + 1 : 0;
    }
    return settled >= SCREENS_BENCH_SETTLE_FRAMES;
}

// The row's frames, each after beforeFrame (may be empty), then as many
// empty frames; the counters and the summary's figures. false (the row
// skipped) when the screen went during the frames.
bool TimeScreensBenchFrames(benchmark::State& state, const char* row, double meanGoal,
                            const std::function<void()>& beforeFrame, const std::function<bool()>& shown)
{
    CDrawManager* drawManager = GetDrawManager();
    std::vector<double> frames;
    uint64_t drawCalls = 0;
    for (auto _ : state) {
        if (beforeFrame) {
            beforeFrame();
        }
        const int64_t start = platform::GetPerformanceCounter();
        benchprogram::RunFrames(g_Run, 1);
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        frames.push_back(benchmainscreen::TicksToMilliseconds(ticks));
        drawCalls += drawManager->GetLastFrameDrawCalls();
    }
    const bool stillShown = shown();
    const std::vector<double> empty = benchprogram::TimeEmptyFrames(*drawManager, frames.size());
    benchprogram::RunFrames(g_Run, SCREENS_BENCH_SETTLE_FRAMES);
    if (!stillShown) {
        state.SkipWithError("the screen went during its frames");
        return false;
    }
    SScreensBenchFigures::SRow figures;
    figures.name = row;
    figures.ms = benchmainscreen::Mean(frames);
    figures.p99Ms = benchmainscreen::Percentile(frames, 0.99);
    figures.emptyMs = benchmainscreen::Mean(empty);
    figures.emptyP99Ms = benchmainscreen::Percentile(empty, 0.99);
    figures.meanGoal = meanGoal;
    g_Figures.rows.push_back(figures);
    state.counters["p99_ms"] = figures.p99Ms;
    state.counters["empty_ms"] = figures.emptyMs;
    state.counters["empty_p99_ms"] = figures.emptyP99Ms;
    state.counters["x_empty"] = figures.emptyMs > 0.0 ? figures.ms / figures.emptyMs : 0.0;
    state.counters["p99_x_empty"] = figures.emptyP99Ms > 0.0 ? figures.p99Ms / figures.emptyP99Ms : 0.0;
    state.counters["draw_calls"] = frames.empty() ? 0.0 : double(drawCalls) / double(frames.size());
    state.SetLabel(g_Figures.saveLabel);
    return true;
}

bool IsScreensBenchRunning(benchmark::State& state)
{
    if (!g_Run.started || g_Run.quit || GetDrawManager() == nullptr) {
        state.SkipWithError("the program over the whole-game save is not running");
        return false;
    }
    return true;
}

bool IsScreensBenchMainScreenShown()
{
    const COrvanePopupManager* popups = GetOrvanePopupManager();
    return benchmainscreen::IsScreenReady() && (popups == nullptr || !popups->IsPopupShowing());
}

void BM_MainScreenStill(benchmark::State& state)
{
    if (!IsScreensBenchRunning(state)) {
        return;
    }
    PutAwayScreensBenchPopup();
    if (!WaitForScreensBenchScreen(&IsScreensBenchMainScreenShown)) {
        state.SkipWithError("the main screen over the save does not show alone");
        return;
    }
    TimeScreensBenchFrames(state, "main screen, still", SCREENS_BENCH_STILL_GOAL, {},
                           &benchmainscreen::IsScreenReady);
}

// The camera's eye over the ground, or false without the map view's
// camera.
bool GetScreensBenchCameraEye(float& x, float& y)
{
    const CMainMapViewWindow* view = CurrentMainMapView;
    const ICamera* camera = view != nullptr ? view->GetCamera() : nullptr;
    if (camera == nullptr) {
        return false;
    }
    GFXVector3 eye;
    camera->GetEye(&eye);
    x = eye.x;
    y = eye.z;
    return true;
}

// An arrow key held as a player holds it, the opposite one taking over
// once the camera stops at an edge of the map.
class CScreensBenchScroll
{
public:
    explicit CScreensBenchScroll(platform::SWindow* window) : m_Window(window) {}
    ~CScreensBenchScroll() { Release(); }

    bool Press()
    {
        m_Held = platform::PushKey(m_Window, KEYS[m_Key], true);
        return m_Held;
    }
    void Release()
    {
        if (m_Held) {
            platform::PushKey(m_Window, KEYS[m_Key], false);
            m_Held = false;
        }
    }
    // Before each frame: the camera's move over the frame before counted,
    // and at an edge the next key of the round pressed.
    void BeforeFrame()
    {
        float x = 0.0f;
        float y = 0.0f;
        if (!GetScreensBenchCameraEye(x, y)) {
            return;
        }
        if (m_Frames > 0) {
            const bool moved = std::fabs(x - m_LastX) > 0.01f || std::fabs(y - m_LastY) > 0.01f;
            m_Moved += moved ? 1 : 0;
            m_Stuck = moved ? 0 : m_Stuck + 1;
            if (m_Stuck >= 2) {
                Release();
                m_Key = (m_Key + 1) % 4;
                Press();
                m_Stuck = 0;
            }
        }
        m_LastX = x;
        m_LastY = y;
        ++m_Frames;
    }
    double MovedShare() const { return m_Frames > 1 ? double(m_Moved) / double(m_Frames - 1) : 0.0; }

private:
    // Round the map: right, down, left, up.
    static constexpr const char* KEYS[4] = {"Right", "Down", "Left", "Up"};

    platform::SWindow* m_Window = nullptr;
    size_t m_Key = 0;
    bool m_Held = false;
    float m_LastX = 0.0f;
    float m_LastY = 0.0f;
    uint32_t m_Frames = 0;
    uint32_t m_Moved = 0;
    uint32_t m_Stuck = 0;
};

void BM_MainScreenScrolling(benchmark::State& state)
{
    if (!IsScreensBenchRunning(state)) {
        return;
    }
    PutAwayScreensBenchPopup();
    if (!WaitForScreensBenchScreen(&IsScreensBenchMainScreenShown)) {
        state.SkipWithError("the main screen over the save does not show alone");
        return;
    }
    CScreensBenchScroll scroll(g_Run.shell->GetWindow());
    if (!scroll.Press()) {
        state.SkipWithError("the arrow key could not be pressed");
        return;
    }
    // The key's first frames: the camera picks up its speed.
    benchprogram::RunFrames(g_Run, 2);
    const bool timed = TimeScreensBenchFrames(state, "main screen, scrolling", SCREENS_BENCH_SCROLL_GOAL,
                                              [&scroll]() { scroll.BeforeFrame(); }, &benchmainscreen::IsScreenReady);
    scroll.Release();
    benchprogram::RunFrames(g_Run, SCREENS_BENCH_SETTLE_FRAMES);
    if (!timed) {
        return;
    }
    state.counters["moved"] = scroll.MovedShare();
    // A camera that stood still measured the still screen again.
    if (scroll.MovedShare() < SCREENS_BENCH_MOVED_SHARE) {
        state.SkipWithError("the camera did not move with the arrow keys held");
    }
}

bool IsScreensBenchCityShown(const CCity* city)
{
    const CCityDetailsWnd* screen = GetCityDetailsWnd();
    return screen != nullptr && !screen->IsHidden(true) && screen->GetCity() == city;
}

void BM_CityScreen(benchmark::State& state)
{
    if (!IsScreensBenchRunning(state)) {
        return;
    }
    const CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    SmartPtr<CCity> capital;
    capital.Attach(local != nullptr ? local->GetCapitalCity() : nullptr);
    if (!capital) {
        state.SkipWithError("the local player of the save has no capital");
        return;
    }
    PutAwayScreensBenchPopup();
    OpenCityDetails(capital.Get(), 0);
    const CCity* city = capital.Get();
    const auto shown = [city]() { return IsScreensBenchCityShown(city); };
    if (!WaitForScreensBenchScreen(shown)) {
        state.SkipWithError("the city screen did not show the capital");
        return;
    }
    TimeScreensBenchFrames(state, "city screen", 0.0, {}, shown);
    if (CCityDetailsWnd* screen = GetCityDetailsWnd()) {
        screen->Hide(true);
    }
    benchprogram::RunFrames(g_Run, SCREENS_BENCH_SETTLE_FRAMES);
    state.SetLabel(g_Figures.saveLabel + ", " + capital->GetName());
}

bool IsScreensBenchResearchShown()
{
    const CResearchSubWnd* tab = GetResearchSubWnd();
    return tab != nullptr && !tab->IsHidden(true);
}

void BM_ResearchTab(benchmark::State& state)
{
    if (!IsScreensBenchRunning(state)) {
        return;
    }
    PutAwayScreensBenchPopup();
    OpenKingdomTab1(false);
    if (!WaitForScreensBenchScreen(&IsScreensBenchResearchShown)) {
        state.SkipWithError("the kingdom window did not open on its research tab");
        return;
    }
    TimeScreensBenchFrames(state, "research tab", 0.0, {}, &IsScreensBenchResearchShown);
    if (CKingdomWnd* kingdom = GetKingdomWnd()) {
        kingdom->Hide(true);
    }
    benchprogram::RunFrames(g_Run, SCREENS_BENCH_SETTLE_FRAMES);
}

// The first living unit of the player, its sovereign only when it has no
// other; null for none.
SmartPtr<CUnit> FindScreensBenchUnit(const CPlayer& player)
{
    SmartPtr<CUnit> found;
    player.ForEachUnit([&found](CUnit* unit) {
        if (!found && unit != nullptr && !unit->IsDestroyed() && !unit->IsSovereign()) {
            found = SmartPtr<CUnit>(unit);
        }
    });
    if (!found) {
        found.Attach(player.GetSovereign());
    }
    return found;
}

bool IsScreensBenchBattleShown()
{
    const CTacticalBattle* battle = GetTacticalBattle();
    const CTacticalWnd* screen = GetTacticalScreen();
    const CTacticalMapViewWindow* view = screen != nullptr && !screen->IsHidden(true) ? screen->GetMapView() : nullptr;
    return battle != nullptr && battle->IsStarted() != 0 && battle->IsBattleOver() == 0 && view != nullptr &&
           view->IsMapGfxInitialized();
}

void BM_TacticalScreen(benchmark::State& state)
{
    if (!IsScreensBenchRunning(state)) {
        return;
    }
    CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    SmartPtr<CUnit> attacker;
    if (local != nullptr) {
        attacker.Attach(local->GetSovereign());
    }
    SmartPtr<CUnit> defender;
    for (int32_t index = 0; world != nullptr && index < world->GetNumPlayers() && !defender; ++index) {
        const CPlayer* player = world->GetPlayer(index);
        if (player != nullptr && index != world->LocalPlayerIndex && world->IsMajorPlayer(index) != 0) {
            defender = FindScreensBenchUnit(*player);
        }
    }
    if (!attacker || !defender || world->TacticalMapData == nullptr) {
        state.SkipWithError("the save has no local sovereign, no computer opponent's unit or no tactical map");
        return;
    }
    PutAwayScreensBenchPopup();
    int32_t id = -1;
    if (CreatePendingBattle(attacker.Get(), defender.Get(), nullptr, defender->GetTileX(), defender->GetTileY(), &id,
                            "", 1, 0) == 0) {
        state.SkipWithError("the tactical battle was refused");
        return;
    }
    if (!WaitForScreensBenchScreen(&IsScreensBenchBattleShown)) {
        state.SkipWithError("the tactical screen did not come up with its battlefield");
        return;
    }
    TimeScreensBenchFrames(state, "tactical screen", 0.0, {}, &IsScreensBenchBattleShown);
    const CTacticalBattle* battle = GetTacticalBattle();
    state.counters["units"] = battle != nullptr ? double(battle->GetUnits().size()) : 0.0;
}

void RegisterScreensBenchFrameRows()
{
    const std::pair<const char*, void (*)(benchmark::State&)> rows[] = {
        {"BM_MainScreenStill", &BM_MainScreenStill},
        {"BM_MainScreenScrolling", &BM_MainScreenScrolling},
        {"BM_CityScreen", &BM_CityScreen},
        {"BM_ResearchTab", &BM_ResearchTab},
        {"BM_TacticalScreen", &BM_TacticalScreen},
    };
    for (const auto& [name, function] : rows) {
        benchmark::RegisterBenchmark(name, function)
            ->Iterations(SCREENS_BENCH_FRAMES)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

bool IsAnyScreensBenchFrameRowWanted()
{
    for (const char* row :
         {"BM_MainScreenStill", "BM_MainScreenScrolling", "BM_CityScreen", "BM_ResearchTab", "BM_TacticalScreen"}) {
        if (benchprogram::IsRowWanted(row)) {
            return true;
        }
    }
    return false;
}

const char* GoalVerdict(bool met)
{
    return met ? "met" : "MISSED";
}

// The figures against their goals, after the rows.
void PrintScreensBenchGoals(const std::string& save)
{
    std::printf("\n%s goals (%dx%d window; save %s%s%s):\n", SCREENS_BENCH, int(SCREENS_BENCH_WIDTH),
                int(SCREENS_BENCH_HEIGHT), save.c_str(), g_Figures.saveLabel.empty() ? "" : ", ",
                g_Figures.saveLabel.c_str());
    if (g_Figures.startMeasured) {
        std::printf("  start to the title menu %.0f ms (slowest %.0f ms; splash %.0f ms): goal under %.0f ms, %s\n",
                    g_Figures.titleMs, g_Figures.titleMaxMs, g_Figures.splashMs, SCREENS_BENCH_START_GOAL_MS,
                    GoalVerdict(g_Figures.titleMaxMs < SCREENS_BENCH_START_GOAL_MS));
    }
    for (const SScreensBenchFigures::SRow& row : g_Figures.rows) {
        const double mean = row.emptyMs > 0.0 ? row.ms / row.emptyMs : 0.0;
        const double p99 = row.emptyP99Ms > 0.0 ? row.p99Ms / row.emptyP99Ms : 0.0;
        std::printf("  %-24s %.2f ms (p99 %.2f ms) against empty %.2f ms (p99 %.2f ms): x%.2f", row.name.c_str(),
                    row.ms, row.p99Ms, row.emptyMs, row.emptyP99Ms, mean);
        if (row.meanGoal > 0.0) {
            std::printf(" (goal <= %.0f, %s)", row.meanGoal, GoalVerdict(mean <= row.meanGoal));
        }
        std::printf(", p99 x%.2f (goal <= %.0f, %s)\n", p99, SCREENS_BENCH_P99_GOAL,
                    GoalVerdict(p99 <= SCREENS_BENCH_P99_GOAL));
    }
    std::fflush(stdout);
}

void SkipScreensBenchRow(benchmark::State& state)
{
    for (auto _ : state) {
    }
    state.SkipWithError(g_Run.skipReason.c_str());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], SCREENS_BENCH_START_CHILD) == 0) {
        return RunStartChild(argv[2]);
    }
    std::string save = TakeScreensBenchSaveArgument(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::ConsoleReporter reporter(benchprogram::ConsoleOptions());
    g_Run.reporter = &reporter;
    if (std::getenv("DISPLAY") == nullptr) {
        g_Run.skipReason = "no display: run under xvfb-run -a";
        benchmark::RegisterBenchmark("BM_StartToTitle", &SkipScreensBenchRow)->Iterations(1);
        benchmark::RegisterBenchmark("BM_ScreenFrames", &SkipScreensBenchRow)->Iterations(1);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        return 0;
    }
    benchmark::RegisterBenchmark("BM_StartToTitle", &BM_StartToTitle)
        ->Iterations(SCREENS_BENCH_STARTS)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::ClearRegisteredBenchmarks();
    if (!IsAnyScreensBenchFrameRowWanted()) {
        PrintScreensBenchGoals(save.empty() ? "none" : save);
        benchmark::Shutdown();
        return 0;
    }
    std::string failure;
    std::error_code error;
    if (save.empty()) {
        save = MakeScreensBenchSave(failure);
    } else if (!std::filesystem::is_regular_file(save, error)) {
        failure = "the save " + save + " is not a file";
    }
    if (!failure.empty()) {
        // Printed too: the filter may leave the skipped row out.
        std::fprintf(stderr, "ERROR: %s: %s\n", SCREENS_BENCH, failure.c_str());
        g_Run.skipReason = failure;
        benchmark::RegisterBenchmark("BM_ScreenFrames", &SkipScreensBenchRow)->Iterations(1);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        return 0;
    }
    RegisterScreensBenchFrameRows();
    const std::string user = benchmainscreen::PrepareSampleUser(SCREENS_BENCH, save, SCREENS_BENCH_SAVE_NAME,
                                                                SCREENS_BENCH_WIDTH, SCREENS_BENCH_HEIGHT);
    if (user.empty()) {
        benchmark::Shutdown();
        return 1;
    }
    // SCREENSBENCH_MULTISAMPLE=N: the frames with N samples a pixel in
    // place of the default preferences' (what the setting costs).
    if (const char* samples = std::getenv("SCREENSBENCH_MULTISAMPLE")) {
        CPrefs prefs((std::filesystem::path(user) / "Prefs.ini").string(), 1);
        prefs.SetInt("Video", "Multisample", std::atoi(samples));
    }
    const int status = benchprogram::RunProgram(user, &RunScreensBenchPass);
    benchmark::Shutdown();
    if (!g_Run.started) {
        std::fprintf(stderr, "ERROR: %s: the screens' rows never ran (the program's status %d, its log %s)\n",
                     SCREENS_BENCH, status, (std::filesystem::path(user) / "debug.err").c_str());
        return 1;
    }
    PrintScreensBenchGoals(save);
    return status;
}
