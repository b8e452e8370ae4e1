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

#include "BenchMainScreen.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/Renderer/Handles/TexturePainterBuffer.h"
#include "engine/ResourceManager.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Game/ReportItem.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Shell/GameGlobals.h"
#include "game/World/World.h"
#include "platform/os/Clock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace
{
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

// ---- The null device's window ----

// The window over the headless game, made by the first benchmark that
// needs it and ended before the program starts.
struct SMainScreenBenchWindow
{
    benchmainscreen::SNullDeviceGame game;
    CMainGameWnd* window = nullptr;   // a child of game.root
};
SMainScreenBenchWindow g_Window;

CMainGameWnd* GetMainScreenBenchWindow(std::string& failure)
{
    SMainScreenBenchWindow& bench = g_Window;
    if (bench.game.tried) {
        failure = bench.game.failure;
        return bench.window;
    }
    if (!benchmainscreen::StartNullDeviceGame(bench.game, "MainScreenBench")) {
        failure = bench.game.failure;
        return nullptr;
    }
    bench.window = new CMainGameWnd(&bench.game.root);
    bench.window->LoadResources();
    bench.window->Initialize();
    // The controls' own show: the window's readiness steps are the
    // shell's, not the bench's.
    bench.window->MWin::Show();
    if (MWin* terrain = bench.window->GetControl(CMainGameWnd::CONTROL_TERRAIN_WND)) {
        terrain->Show();
    }
    if (dynamic_cast<CCustomListBox*>(bench.window->GetControl(CMainGameWnd::CONTROL_NOTICE_LIST)) == nullptr) {
        bench.game.failure = "the main game window has no notice list (its layout did not load)";
    }
    failure = bench.game.failure;
    return bench.window;
}

void EndMainScreenBenchWindow()
{
    benchmainscreen::EndNullDeviceGame(g_Window.game, g_Window.window != nullptr);
    g_Window.window = nullptr;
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
        state.SetIterationTime(benchmainscreen::TicksToSeconds(added - start));
        adds.push_back(benchmainscreen::TicksToMicroseconds(added - start));
        frees.push_back(benchmainscreen::TicksToMicroseconds(freed - added));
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
    state.counters["p99_us"] = benchmainscreen::Percentile(adds, 0.99);
    state.counters["first_us"] = benchmainscreen::Mean(adds.begin(), adds.begin() + std::ptrdiff_t(ends));
    state.counters["last_us"] = benchmainscreen::Mean(adds.end() - std::ptrdiff_t(ends), adds.end());
    state.counters["free_us"] = benchmainscreen::Mean(frees);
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
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        times.push_back(benchmainscreen::TicksToMicroseconds(ticks));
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
    state.counters["p99_us"] = benchmainscreen::Percentile(times, 0.99);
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
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        times.push_back(benchmainscreen::TicksToMicroseconds(ticks));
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
    state.counters["p99_us"] = benchmainscreen::Percentile(times, 0.99);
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

void BM_MainScreenFrame(benchmark::State& state)
{
    if (benchmainscreen::IsFrameRowReady(state)) {
        benchmainscreen::TimeScreenFrame(state);
    }
}
} // namespace

int main(int argc, char** argv)
{
    benchmainscreen::SScreenBench bench;
    bench.tool = "MainScreenBench";
    bench.frameRow = "BM_MainScreenFrame";
    bench.frame = &BM_MainScreenFrame;
    bench.endNullDeviceRows = &EndMainScreenBenchWindow;
    return benchmainscreen::RunScreenBench(argc, argv, bench);
}
