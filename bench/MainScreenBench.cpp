// The main game screen's costs: its notice list and terrain window on the
// null device, and its frame in the game program itself under a virtual
// display (xvfb-run -a MainScreenBench).
//
// On the null device (no display needed) the window is built as the game
// builds it, from the install's layouts over a headless game on City_Test
// (the local human player first, one computer player, seed 3): the layout
// folder scanned, the game's control types registered, the window made
// under a root, its resources loaded and its controls made, then shown. The
// recording null device stands in for the display, with the install's
// pictures indexed and the game's fonts loaded, so that the rows resolve
// their pictures and measure their texts as in the game. Each iteration is
// timed by hand (the Time column is the mean of those times); what runs
// between two iterations is not.
//
// - BM_AddNotice: 200 notices added one by one (AddNotice(item, 1): each
//   rebuilds the list), their categories taken in turn from 0 to 7, each
//   shown large as a new notice is; us an add (Time the mean, p99_us the
//   99th percentile, first_us and last_us the means of the first and last
//   20 adds: the list grows from none to 199 notices), rows the list's rows
//   at the end (200 and 7 headers); free_us the deferred deletion of the
//   rows a rebuild closed and the release of the buffers and cached objects
//   no one holds any more, untimed and run after each add as the program's
//   frames run them (as after each ageing and tile change below);
//   buffers_kept the vertex and index buffers the resource manager still
//   holds once every notice and row is gone (the rows' framed pictures make
//   them).
// - BM_AgeNotices: one AgeNotices over 500 notices shown in the list, every
//   other one at the end of its lifetime (250 go, one rebuild of what
//   stays); us an ageing, gone the notices that went.
// - BM_TerrainWindow/unit:U: UpdateTerrainWindow alternating between the
//   local sovereign's tile and a seen tile near it (of another terrain when
//   one is seen, else the farthest seen; the label names both), each call a
//   change of tile: the founding sums, the title, the yield rows, the
//   movement note. U 1 with the sovereign selected (its movement note).
//   us a change, p99_us, yield_rows the rows each tile showed.
//
// Under xvfb-run -a, BM_MainScreenFrame: the program runs in process as a
// player starts it (RunGameProgram with "-W") in a fresh user folder, with
// the default preferences in a 1280 x 800 window and the intro skipped. Once
// its definitions are read it loads the screens' sample game as shellplay's
// "load ScreensSample" does (the saved-game manager's path of
// ScreensSample in the user folder's Saves, where the bench copies the
// sample). The sample is made by tests/tools/screens_sample.sh
// ("screens_sample.sh AUTOPLAY INSTALL USER" makes
// USER/Saves/ScreensSample.OrvSav); the bench takes its path from --sample
// PATH or, without it, from the environment variable
// SUNDERMOOR_SCREENS_SAMPLE, and without either (or without a display)
// skips the row with the reason. It draws on the main
// thread through Mesa's llvmpipe, each frame 1/60 s of the program's time
// and drawn at once (the frame limiter's pacing left out). 30 frames after
// the main screen shows over the loaded game's map: 300 of the program's
// frames (a pass of the message loop: the game's update, the window tree
// and its draw nodes, the map view, the task pass, the drawn and presented
// frame; ms a frame, p99_ms, draw_calls a frame); then 300 with the map
// view drawing one flat colour (shellplay's --map-backdrop: the screen's
// windows alone, screens_ms, screens_calls their draw calls) and 300 empty
// frames of the draw manager (an empty tree through the task pass, the
// render and the present: empty_ms). x_empty is the main screen's frame
// over the empty one.
//
// The machine counts: llvmpipe draws on every core it finds, so a frame's
// time follows the cores other work leaves free; the null device's rows are
// the main thread's alone. The recorded run's figures and machine are in
// docs/tools.md.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUNDERMOOR_BENCH=ON
//   cmake --build build/bench --target MainScreenBench
//   bash tests/tools/screens_sample.sh build/default/tools/autoplay data /tmp/screens
//   xvfb-run -a build/bench/bench/MainScreenBench --sample /tmp/screens/Saves/ScreensSample.OrvSav

#include "BenchGame.h"
#include "BenchGameFonts.h"
#include "BenchGameProgram.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/Renderer/Handles/TexturePainterBuffer.h"
#include "engine/ResourceManager.h"
#include "engine/Shell/BasicGameShell.h"
#include "engine/Shell/EntryPoint.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Game/ReportItem.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/OrvaneDrawManager.h"
#include "game/OrvaneShell.h"
#include "game/Player/Player.h"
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
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "tools/common/ToolGraphics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace
{
// The window's size on the null device and in the program (the screens'
// shellplay takes the same).
constexpr int32_t MAIN_SCREEN_BENCH_WIDTH = 1280;
constexpr int32_t MAIN_SCREEN_BENCH_HEIGHT = 800;
constexpr uint32_t MAIN_SCREEN_BENCH_SEED = 3;
constexpr const char* MAIN_SCREEN_BENCH_MAP = "City_Test";

constexpr int64_t MAIN_SCREEN_BENCH_ADDS = 200;
// The adds whose mean is first_us and last_us.
constexpr size_t MAIN_SCREEN_BENCH_ADD_ENDS = 20;
constexpr int32_t MAIN_SCREEN_BENCH_AGED = 500;
constexpr int64_t MAIN_SCREEN_BENCH_AGEINGS = 30;
constexpr int64_t MAIN_SCREEN_BENCH_TILE_CHANGES = 2000;
// A notice's lifetime in turns when it outlives the ageing.
constexpr int32_t MAIN_SCREEN_BENCH_LASTING = 5;
// Explored or in sight; never explored is 1 (the terrain window's rule).
constexpr float MAIN_SCREEN_BENCH_SEEN_FOG = 0.75f;
// How far from the sovereign the second tile is looked for.
constexpr int32_t MAIN_SCREEN_BENCH_TILE_RADIUS = 6;

constexpr float MAIN_SCREEN_BENCH_FRAME_SECONDS = 1.0f / 60.0f;
// The program's start and the load may take this many frames to show.
constexpr uint32_t MAIN_SCREEN_BENCH_START_PASSES = 20000;
// Frames after the screen shows: its first focus and fade run out.
constexpr uint32_t MAIN_SCREEN_BENCH_SETTLE_FRAMES = 30;
constexpr int64_t MAIN_SCREEN_BENCH_FRAMES = 300;
// The map view's flat colour for screens_ms (shellplay's backdrop).
constexpr uint32_t MAIN_SCREEN_BENCH_BACKDROP_ARGB = 0xFF304050;
constexpr const char* MAIN_SCREEN_BENCH_SAMPLE_NAME = "ScreensSample";
constexpr const char* MAIN_SCREEN_BENCH_SAMPLE_VARIABLE = "SUNDERMOOR_SCREENS_SAMPLE";

double MainScreenBenchMicroseconds(int64_t ticks)
{
    return 1e6 * double(ticks) / double(platform::GetPerformanceFrequency());
}

double MainScreenBenchSeconds(int64_t ticks)
{
    return double(ticks) / double(platform::GetPerformanceFrequency());
}

// The share of the samples at or below the value: the 99th percentile of
// 200 adds is the 2nd slowest.
double MainScreenBenchPercentile(std::vector<double> samples, double share)
{
    if (samples.empty()) {
        return 0.0;
    }
    std::sort(samples.begin(), samples.end());
    const size_t index = std::min(samples.size() - 1, size_t(std::ceil(share * double(samples.size()))) - 1);
    return samples[index];
}

double MainScreenBenchMean(std::vector<double>::const_iterator begin, std::vector<double>::const_iterator end)
{
    double sum = 0.0;
    size_t count = 0;
    for (auto it = begin; it != end; ++it) {
        sum += *it;
        ++count;
    }
    return count == 0 ? 0.0 : sum / double(count);
}

double MainScreenBenchMean(const std::vector<double>& samples)
{
    return MainScreenBenchMean(samples.begin(), samples.end());
}

// ---- The null device's window ----

// The window over the headless game, made by the first benchmark that
// needs it and ended before the program starts.
struct SMainScreenBenchWindow
{
    bool tried = false;
    std::string failure;
    SToolGraphics graphics;
    bool graphicsStarted = false;
    bool gameStarted = false;
    MWin root;
    CMainGameWnd* window = nullptr;   // a child of root
};
SMainScreenBenchWindow g_Window;

CMainGameWnd* GetMainScreenBenchWindow(std::string& failure)
{
    SMainScreenBenchWindow& bench = g_Window;
    if (bench.tried) {
        failure = bench.failure;
        return bench.window;
    }
    bench.tried = true;
    std::error_code error;
    std::filesystem::current_path(SUNDERMOOR_DATA_DIR, error);
    bench.graphics.tool = "MainScreenBench";
    bench.graphicsStarted = StartToolNullGraphics(SUNDERMOOR_DATA_DIR, MAIN_SCREEN_BENCH_WIDTH,
                                                  MAIN_SCREEN_BENCH_HEIGHT, false, bench.graphics);
    if (!bench.graphicsStarted) {
        bench.failure = "the null device did not start";
        failure = bench.failure;
        return nullptr;
    }
    LoadGameFonts(bench.graphics);
    SHeadlessGameSetup setup;
    setup.mapName = MAIN_SCREEN_BENCH_MAP;
    setup.computerPlayers = 2;
    setup.humanFirstPlayer = true;
    setup.seed = MAIN_SCREEN_BENCH_SEED;
    bench.gameStarted = benchgame::StartBenchGame(setup) != nullptr;
    if (!bench.gameStarted) {
        bench.failure = "the headless game on City_Test did not start";
        failure = bench.failure;
        return nullptr;
    }
    ScanLayoutFolder((std::string(SUNDERMOOR_DATA_DIR) + "/Screens").c_str(), 0);
    RegisterGameControls();
    bench.window = new CMainGameWnd(&bench.root);
    bench.window->LoadResources();
    bench.window->Initialize();
    // The controls' own show: the window's readiness steps are the
    // shell's, not the bench's.
    bench.window->MWin::Show();
    if (MWin* terrain = bench.window->GetControl(CMainGameWnd::CONTROL_TERRAIN_WND)) {
        terrain->Show();
    }
    if (dynamic_cast<CCustomListBox*>(bench.window->GetControl(CMainGameWnd::CONTROL_NOTICE_LIST)) == nullptr) {
        bench.failure = "the main game window has no notice list (its layout did not load)";
    }
    failure = bench.failure;
    return bench.window;
}

void EndMainScreenBenchWindow()
{
    SMainScreenBenchWindow& bench = g_Window;
    if (!bench.tried) {
        return;
    }
    if (bench.window != nullptr) {
        bench.root.DeleteAllChildren();
        bench.window = nullptr;
        RunDeferredDeletion(1);
    }
    ClearPopupWindows();
    ClearLayoutCache();
    ClearLayoutFileIndex();
    if (bench.gameStarted) {
        EndHeadlessGame();
        UnloadHeadlessDefinitions();
    }
    if (bench.graphicsStarted) {
        ShutdownToolGraphics(bench.graphics);
    }
}

// A notice as the game's reports make one: a line of text, a category, the
// default medallion and icon, shown large while new.
SmartPtr<CReportItem> MakeMainScreenBenchNotice(int32_t index, int32_t category, int32_t lifetime)
{
    static const char* const texts[] = {
        "Brightwater has grown to size %d.",
        "Your scouts found ruins to the north; their guardians number %d.",
        "A caravan of %d gold reached your capital from the coast, its guards weary but unharmed.",
        "Research done: Masonry (%d).",
    };
    char text[160];
    std::snprintf(text, sizeof(text), texts[size_t(index) % std::size(texts)], int(index));
    SmartPtr<CReportItem> item(new CReportItem());
    item->SetText(text);
    item->SetCategory(category);
    item->SetLifetime(lifetime);
    return item;
}

size_t CountMainScreenBenchNotices(CMainGameWnd& window)
{
    size_t count = 0;
    for (int32_t category = 0; category < int32_t(CMainGameWnd::NOTICE_CATEGORIES); ++category) {
        count += window.GetNoticeCount(category);
    }
    return count;
}

uint32_t CountMainScreenBenchRows(CMainGameWnd& window)
{
    const auto* list = dynamic_cast<const CCustomListBox*>(window.GetControl(CMainGameWnd::CONTROL_NOTICE_LIST));
    return list != nullptr ? list->GetEntryCount() : 0;
}

// The vertex and index buffers the resource manager holds.
size_t CountMainScreenBenchBuffers()
{
    const CResourceManager* resources = CResourceManager::GetGlobal();
    return resources != nullptr ? resources->GetResourceCount(EResourceKind::VertexBuffer) +
                                      resources->GetResourceCount(EResourceKind::IndexBuffer)
                                : 0;
}

// What the program's frames do after the window's work, untimed here as
// the frame would run it: the closed rows deleted, the painters' buffers
// and the cached objects nobody holds let go (each drawn frame, and every
// 60th, in the program).
void RunMainScreenBenchUpkeep()
{
    RunDeferredDeletion(1);
    CollectTexturePainterBuffers();
    if (CResourceManager* resources = CResourceManager::GetGlobal()) {
        resources->ReleaseUnusedResources();
    }
}

void ClearMainScreenBenchNotices(CMainGameWnd& window)
{
    window.ClearNotices();
    RunMainScreenBenchUpkeep();
}

void BM_AddNotice(benchmark::State& state)
{
    std::string failure;
    CMainGameWnd* window = GetMainScreenBenchWindow(failure);
    if (window == nullptr || !failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    ClearMainScreenBenchNotices(*window);
    const size_t buffersBefore = CountMainScreenBenchBuffers();
    std::vector<double> adds;
    std::vector<double> frees;
    adds.reserve(size_t(state.max_iterations));
    int32_t index = 0;
    for (auto _ : state) {
        const int32_t category = index % int32_t(CMainGameWnd::NOTICE_CATEGORIES);
        SmartPtr<CReportItem> item = MakeMainScreenBenchNotice(index, category, MAIN_SCREEN_BENCH_LASTING);
        ++index;
        const int64_t start = platform::GetPerformanceCounter();
        window->AddNotice(item.Get(), 1);
        const int64_t added = platform::GetPerformanceCounter();
        RunMainScreenBenchUpkeep();
        const int64_t freed = platform::GetPerformanceCounter();
        state.SetIterationTime(MainScreenBenchSeconds(added - start));
        adds.push_back(MainScreenBenchMicroseconds(added - start));
        frees.push_back(MainScreenBenchMicroseconds(freed - added));
    }
    const uint32_t rows = CountMainScreenBenchRows(*window);
    const size_t notices = CountMainScreenBenchNotices(*window);
    ClearMainScreenBenchNotices(*window);
    const size_t buffersKept = CountMainScreenBenchBuffers() - std::min(buffersBefore, CountMainScreenBenchBuffers());
    // An add that keeps nothing or shows nothing measured nothing.
    if (notices != adds.size() || rows <= notices) {
        char text[160];
        std::snprintf(text, sizeof(text),
                      "the window holds %zu notices in %u rows after %zu adds: nothing was measured", notices,
                      unsigned(rows), adds.size());
        state.SkipWithError(text);
        return;
    }
    const size_t ends = std::min(MAIN_SCREEN_BENCH_ADD_ENDS, adds.size());
    state.counters["p99_us"] = MainScreenBenchPercentile(adds, 0.99);
    state.counters["first_us"] = MainScreenBenchMean(adds.begin(), adds.begin() + std::ptrdiff_t(ends));
    state.counters["last_us"] = MainScreenBenchMean(adds.end() - std::ptrdiff_t(ends), adds.end());
    state.counters["free_us"] = MainScreenBenchMean(frees);
    state.counters["rows"] = double(rows);
    state.counters["buffers_kept"] = double(buffersKept);
}
BENCHMARK(BM_AddNotice)
    ->Iterations(MAIN_SCREEN_BENCH_ADDS)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_AgeNotices(benchmark::State& state)
{
    std::string failure;
    CMainGameWnd* window = GetMainScreenBenchWindow(failure);
    if (window == nullptr || !failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    size_t gone = 0;
    size_t ageings = 0;
    bool rebuilt = true;
    std::vector<double> times;
    for (auto _ : state) {
        ClearMainScreenBenchNotices(*window);
        for (int32_t index = 0; index < MAIN_SCREEN_BENCH_AGED; ++index) {
            // Every other notice ends with this turn: one more turn is past its lifetime.
            const int32_t lifetime = index % 2 == 0 ? 0 : MAIN_SCREEN_BENCH_LASTING;
            SmartPtr<CReportItem> item =
                MakeMainScreenBenchNotice(index, index % int32_t(CMainGameWnd::NOTICE_CATEGORIES), lifetime);
            window->AddNotice(item.Get(), index + 1 == MAIN_SCREEN_BENCH_AGED ? 1 : 0);
        }
        RunMainScreenBenchUpkeep();
        const uint32_t rowsBefore = CountMainScreenBenchRows(*window);
        const int64_t start = platform::GetPerformanceCounter();
        window->AgeNotices();
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(MainScreenBenchSeconds(ticks));
        times.push_back(MainScreenBenchMicroseconds(ticks));
        const size_t left = CountMainScreenBenchNotices(*window);
        gone += size_t(MAIN_SCREEN_BENCH_AGED) - left;
        ++ageings;
        // The list showed the 500 and shows what stays.
        rebuilt = rebuilt && rowsBefore > uint32_t(MAIN_SCREEN_BENCH_AGED) &&
                  CountMainScreenBenchRows(*window) > uint32_t(left) &&
                  CountMainScreenBenchRows(*window) < rowsBefore;
    }
    ClearMainScreenBenchNotices(*window);
    const double goneMean = ageings > 0 ? double(gone) / double(ageings) : 0.0;
    if (goneMean != double(MAIN_SCREEN_BENCH_AGED / 2) || !rebuilt) {
        char text[160];
        std::snprintf(text, sizeof(text), "%.1f of %d notices went an ageing (%s): nothing was measured", goneMean,
                      int(MAIN_SCREEN_BENCH_AGED), rebuilt ? "list rebuilt" : "the list not rebuilt");
        state.SkipWithError(text);
        return;
    }
    state.counters["p99_us"] = MainScreenBenchPercentile(times, 0.99);
    state.counters["gone"] = goneMean;
}
BENCHMARK(BM_AgeNotices)
    ->Iterations(MAIN_SCREEN_BENCH_AGEINGS)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

bool IsMainScreenBenchTileSeen(const COrvaneSectorMapper& mapper, int32_t x, int32_t y, int32_t player)
{
    return x >= 0 && y >= 0 && x < mapper.GetMapWidth() && y < mapper.GetMapHeight() &&
           mapper.GetTileFogAlpha(x, y, player) <= MAIN_SCREEN_BENCH_SEEN_FOG;
}

std::string GetMainScreenBenchTerrainName(const CWorld& world, int32_t x, int32_t y)
{
    SmartPtr<CTerrainType> terrain;
    terrain.Attach(world.GetTileTerrainType(x, y));
    return terrain ? terrain->GetDisplayName() : std::string();
}

// The sovereign's tile and the nearest seen tile of another terrain, or
// without one the farthest seen tile; false without a sovereign or a seen
// tile near it.
bool FindMainScreenBenchTiles(SmartPtr<CUnit>& sovereign, int32_t tiles[2][2], std::string& failure)
{
    CWorld* world = GetWorld();
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (mapper == nullptr || local == nullptr) {
        failure = "no map or no local player";
        return false;
    }
    sovereign.Attach(local->GetSovereign());
    if (!sovereign) {
        failure = "the local player has no sovereign";
        return false;
    }
    const int32_t x = sovereign->GetTileX();
    const int32_t y = sovereign->GetTileY();
    const std::string home = GetMainScreenBenchTerrainName(*world, x, y);
    if (!IsMainScreenBenchTileSeen(*mapper, x, y, world->LocalPlayerIndex) || home.empty()) {
        failure = "the sovereign's tile is not seen";
        return false;
    }
    tiles[0][0] = x;
    tiles[0][1] = y;
    int32_t seen = 0;
    for (int32_t radius = 1; radius <= MAIN_SCREEN_BENCH_TILE_RADIUS; ++radius) {
        for (int32_t dy = -radius; dy <= radius; ++dy) {
            for (int32_t dx = -radius; dx <= radius; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != radius ||
                    !IsMainScreenBenchTileSeen(*mapper, x + dx, y + dy, world->LocalPlayerIndex)) {
                    continue;
                }
                // The first seen tile of the farthest ring stands in for
                // one of another terrain.
                if (seen++ == 0 || std::max(std::abs(tiles[1][0] - x), std::abs(tiles[1][1] - y)) < radius) {
                    tiles[1][0] = x + dx;
                    tiles[1][1] = y + dy;
                }
                const std::string other = GetMainScreenBenchTerrainName(*world, x + dx, y + dy);
                if (!other.empty() && other != home) {
                    tiles[1][0] = x + dx;
                    tiles[1][1] = y + dy;
                    return true;
                }
            }
        }
    }
    if (seen > 0) {
        return true;
    }
    failure = "no seen tile near the sovereign's at " + std::to_string(x) + "," + std::to_string(y);
    return false;
}

void BM_TerrainWindow(benchmark::State& state)
{
    const bool withUnit = state.range(0) != 0;
    std::string failure;
    CMainGameWnd* window = GetMainScreenBenchWindow(failure);
    SmartPtr<CUnit> sovereign;
    int32_t tiles[2][2] = {};
    if (window == nullptr || !failure.empty() || !FindMainScreenBenchTiles(sovereign, tiles, failure)) {
        state.SkipWithError(failure.c_str());
        return;
    }
    if (withUnit) {
        window->SelectUnit(sovereign.Get(), 0, 0, 0);
    } else {
        window->ClearSelection();
    }
    // Off the map first: the window's last tile outlives a game.
    window->UpdateTerrainWindow(-1, -1);
    std::string titles[2];
    uint32_t yieldRows[2] = {};
    const auto* stats = dynamic_cast<const CCustomListBox*>(window->GetControl(CMainGameWnd::CONTROL_TERRAIN_STATS));
    std::vector<double> times;
    times.reserve(size_t(state.max_iterations));
    size_t next = 0;
    for (auto _ : state) {
        const int32_t* tile = tiles[next];
        const int64_t start = platform::GetPerformanceCounter();
        window->UpdateTerrainWindow(tile[0], tile[1]);
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(MainScreenBenchSeconds(ticks));
        times.push_back(MainScreenBenchMicroseconds(ticks));
        RunMainScreenBenchUpkeep();
        if (times.size() <= 2) {
            const char* title = window->GetStaticText(CMainGameWnd::CONTROL_TERRAIN_TITLE);
            titles[next] = title != nullptr ? title : "";
            yieldRows[next] = stats != nullptr ? stats->GetEntryCount() : 0;
        }
        next = 1 - next;
    }
    window->ClearSelection();
    // A change that leaves no title filled nothing.
    if (times.size() >= 2 && (titles[0].empty() || titles[1].empty())) {
        const std::string text = "the terrain window showed '" + titles[0] + "' and '" + titles[1] +
                                 "' for two seen tiles: nothing was measured";
        state.SkipWithError(text.c_str());
        return;
    }
    state.counters["p99_us"] = MainScreenBenchPercentile(times, 0.99);
    state.counters["yield_rows"] = 0.5 * double(yieldRows[0] + yieldRows[1]);
    char label[160];
    std::snprintf(label, sizeof(label), "%s at %d,%d / %s at %d,%d", titles[0].c_str(), int(tiles[0][0]),
                  int(tiles[0][1]), titles[1].c_str(), int(tiles[1][0]), int(tiles[1][1]));
    state.SetLabel(label);
}
BENCHMARK(BM_TerrainWindow)
    ->ArgName("unit")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(MAIN_SCREEN_BENCH_TILE_CHANGES)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// ---- The program's frame ----

struct SMainScreenBenchRun
{
    CBasicGameShell* shell = nullptr;
    std::string samplePath;   // in the user folder's Saves
    uint32_t passes = 0;
    uint32_t readyPasses = 0;
    bool paced = false;
    bool loadAsked = false;
    bool started = false;
    bool finished = false;
    bool quit = false;
    size_t benchmarksRun = 0;
    benchmark::BenchmarkReporter* reporter = nullptr;
};
SMainScreenBenchRun g_Run;

double MainScreenBenchMs(int64_t ticks)
{
    return 1000.0 * double(ticks) / double(platform::GetPerformanceFrequency());
}

// The loaded game runs, its map view is ready and the main screen shows.
bool IsMainScreenBenchReady()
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
bool RunMainScreenBenchFrames(uint32_t frames)
{
    for (uint32_t frame = 0; frame < frames && !g_Run.quit; ++frame) {
        if (!RunMessageLoopPass(*g_Run.shell)) {
            g_Run.quit = true;
        }
    }
    return !g_Run.quit;
}

// The program's frames, each timed (ms); the draw calls summed.
std::vector<double> TimeMainScreenBenchFrames(int64_t frames, uint64_t* drawCalls)
{
    std::vector<double> times;
    CDrawManager* drawManager = GetDrawManager();
    for (int64_t frame = 0; frame < frames && !g_Run.quit; ++frame) {
        const int64_t start = platform::GetPerformanceCounter();
        RunMainScreenBenchFrames(1);
        times.push_back(MainScreenBenchMs(platform::GetPerformanceCounter() - start));
        if (drawCalls != nullptr && drawManager != nullptr) {
            *drawCalls += drawManager->GetLastFrameDrawCalls();
        }
    }
    return times;
}

void BM_MainScreenFrame(benchmark::State& state)
{
    CDrawManager* drawManager = GetDrawManager();
    if (!g_Run.started || drawManager == nullptr || !IsMainScreenBenchReady()) {
        state.SkipWithError("the main screen over the sample game is not shown");
        return;
    }
    std::vector<double> shown;
    uint64_t drawCalls = 0;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        RunMainScreenBenchFrames(1);
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(MainScreenBenchSeconds(ticks));
        shown.push_back(MainScreenBenchMs(ticks));
        drawCalls += drawManager->GetLastFrameDrawCalls();
    }
    const int64_t frames = int64_t(shown.size());
    // The screen's windows alone, over one flat colour in place of the map.
    SetMainMapViewBackdrop(MAIN_SCREEN_BENCH_BACKDROP_ARGB);
    RunMainScreenBenchFrames(MAIN_SCREEN_BENCH_SETTLE_FRAMES);
    uint64_t screenCalls = 0;
    const std::vector<double> screens = TimeMainScreenBenchFrames(frames, &screenCalls);
    SetMainMapViewBackdrop(0);
    std::vector<double> empty;
    for (int64_t frame = 0; frame < frames; ++frame) {
        const int64_t start = platform::GetPerformanceCounter();
        drawManager->SetNextRootNode(TakeNode());
        drawManager->RunTaskPass();
        drawManager->RenderFrame();
        drawManager->ReleaseQueuedObjects();
        empty.push_back(MainScreenBenchMs(platform::GetPerformanceCounter() - start));
    }
    RunMainScreenBenchFrames(MAIN_SCREEN_BENCH_SETTLE_FRAMES);
    const double shownMs = MainScreenBenchMean(shown);
    const double emptyMs = MainScreenBenchMean(empty);
    state.counters["p99_ms"] = MainScreenBenchPercentile(shown, 0.99);
    state.counters["screens_ms"] = MainScreenBenchMean(screens);
    state.counters["empty_ms"] = emptyMs;
    state.counters["x_empty"] = emptyMs > 0.0 ? shownMs / emptyMs : 0.0;
    state.counters["draw_calls"] = frames > 0 ? double(drawCalls) / double(frames) : 0.0;
    state.counters["screens_calls"] = frames > 0 ? double(screenCalls) / double(frames) : 0.0;
    const CWorld* world = GetWorld();
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    char label[160] = "";
    if (world != nullptr && mapper != nullptr) {
        std::snprintf(label, sizeof(label), "%s turn %d, %dx%d tiles, %dx%d window", MAIN_SCREEN_BENCH_SAMPLE_NAME,
                      int(world->TurnNumber), mapper->GetMapWidth(), mapper->GetMapHeight(),
                      int(MAIN_SCREEN_BENCH_WIDTH), int(MAIN_SCREEN_BENCH_HEIGHT));
    }
    state.SetLabel(label);
}

// The row, with the reason it cannot run, when the program is not started.
std::string g_FrameSkipReason;

void BM_MainScreenFrameSkipped(benchmark::State& state)
{
    for (auto _ : state) {
    }
    state.SkipWithError(g_FrameSkipReason.c_str());
}

void RegisterMainScreenBenchFrame()
{
    benchmark::RegisterBenchmark("BM_MainScreenFrame", &BM_MainScreenFrame)
        ->Iterations(MAIN_SCREEN_BENCH_FRAMES)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

void CloseMainScreenBenchProgram(CBasicGameShell& shell)
{
    g_Run.finished = true;
    benchprogram::CloseProgram(shell);
}

// The load as shellplay's "load NAME" asks it, once the definitions are read.
void LoadMainScreenBenchSample(CBasicGameShell& shell)
{
    const COrvaneShell* orvane = GetOrvaneShell();
    CSaveGameFileManager* manager = GetSaveGameFileManager();
    if (g_Run.passes < 2 || orvane == nullptr || orvane->IsDataReady() == 0 || manager == nullptr) {
        return;
    }
    g_Run.loadAsked = true;
    std::string path;
    if (manager->MakeSavePath(nullptr, MAIN_SCREEN_BENCH_SAMPLE_NAME, path) == 0 ||
        manager->LoadGame(path.c_str()) == 0) {
        std::fprintf(stderr, "ERROR: MainScreenBench: the sample %s was not loaded\n", g_Run.samplePath.c_str());
        CloseMainScreenBenchProgram(shell);
    }
}

void RunMainScreenBenchPass(CBasicGameShell& shell)
{
    if (g_Run.finished) {
        return;
    }
    ++g_Run.passes;
    benchprogram::ApplyPacing(shell, MAIN_SCREEN_BENCH_FRAME_SECONDS, g_Run.paced);
    if (!g_Run.loadAsked) {
        LoadMainScreenBenchSample(shell);
        return;
    }
    if (!IsMainScreenBenchReady()) {
        g_Run.readyPasses = 0;
        if (g_Run.passes > MAIN_SCREEN_BENCH_START_PASSES) {
            std::fprintf(stderr, "ERROR: MainScreenBench: the main screen over the sample was not shown within %u "
                                 "frames\n",
                         MAIN_SCREEN_BENCH_START_PASSES);
            CloseMainScreenBenchProgram(shell);
        }
        return;
    }
    if (++g_Run.readyPasses < MAIN_SCREEN_BENCH_SETTLE_FRAMES) {
        return;
    }
    g_Run.shell = &shell;
    g_Run.started = true;
    g_Run.benchmarksRun = benchmark::RunSpecifiedBenchmarks(g_Run.reporter);
    CloseMainScreenBenchProgram(shell);
}

// --sample PATH taken out of the arguments the library reads.
std::string TakeMainScreenBenchSampleArgument(int& argc, char** argv)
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
        if (const char* variable = std::getenv(MAIN_SCREEN_BENCH_SAMPLE_VARIABLE)) {
            sample = variable;
        }
    }
    return sample;
}

// A fresh user folder with the preferences a first start writes, in the
// bench's window and without the intro, and the sample in its Saves; "" on
// failure (printed).
std::string PrepareMainScreenBenchUser(const std::string& sample)
{
    const std::string user = benchprogram::PrepareUserFolder("MainScreenBench", "MainScreenBench",
                                                             MAIN_SCREEN_BENCH_WIDTH, MAIN_SCREEN_BENCH_HEIGHT);
    if (user.empty()) {
        return std::string();
    }
    std::error_code error;
    std::filesystem::copy_file(std::filesystem::absolute(sample, error),
                               std::filesystem::path(user) / "Saves" /
                                   (std::string(MAIN_SCREEN_BENCH_SAMPLE_NAME) + ".OrvSav"),
                               error);
    if (error) {
        std::fprintf(stderr, "ERROR: MainScreenBench: the sample %s cannot be copied: %s\n", sample.c_str(),
                     error.message().c_str());
        return std::string();
    }
    return user;
}
} // namespace

int main(int argc, char** argv)
{
    const std::string sample = TakeMainScreenBenchSampleArgument(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const bool frameWanted = benchprogram::IsRowWanted("BM_MainScreenFrame");
    std::error_code error;
    if (frameWanted) {
        if (sample.empty()) {
            g_FrameSkipReason = std::string("no sample game: give --sample PATH or set ") +
                                MAIN_SCREEN_BENCH_SAMPLE_VARIABLE +
                                " (tests/tools/screens_sample.sh AUTOPLAY INSTALL USER makes "
                                "USER/Saves/ScreensSample.OrvSav)";
        } else if (!std::filesystem::is_regular_file(sample, error)) {
            g_FrameSkipReason = "the sample game " + sample + " is not a file";
        } else if (std::getenv("DISPLAY") == nullptr) {
            g_FrameSkipReason = "no display: run under xvfb-run -a";
        }
        if (!g_FrameSkipReason.empty()) {
            benchmark::RegisterBenchmark("BM_MainScreenFrame", &BM_MainScreenFrameSkipped)->Iterations(1);
        }
    }
    // The null device's rows first: the program's game replaces the headless
    // one. The library's own reporter cannot serve a second run (the second
    // call without one crashes): one reporter, as the library makes it
    // (coloured on a terminal), serves both.
    benchmark::ConsoleReporter reporter(isatty(fileno(stdout)) != 0 ? benchmark::ConsoleReporter::OO_Color
                                                                    : benchmark::ConsoleReporter::OO_None);
    g_Run.reporter = &reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    EndMainScreenBenchWindow();
    if (!frameWanted || !g_FrameSkipReason.empty()) {
        benchmark::Shutdown();
        return 0;
    }
    benchmark::ClearRegisteredBenchmarks();
    RegisterMainScreenBenchFrame();
    const std::string user = PrepareMainScreenBenchUser(sample);
    if (user.empty()) {
        benchmark::Shutdown();
        return 1;
    }
    g_Run.samplePath = sample;
    const int status = benchprogram::RunProgram(user, &RunMainScreenBenchPass);
    benchmark::Shutdown();
    if (!g_Run.started) {
        std::fprintf(stderr,
                     "ERROR: MainScreenBench: the frame's row never ran (the program's status %d, its log %s)\n",
                     status, (std::filesystem::path(user) / "debug.err").c_str());
        return 1;
    }
    return status;
}
