// The actions grid's costs: the fill of a selection on the null device,
// and the main screen's frame with an army selected in the game program
// itself under a virtual display (xvfb-run -a ActionsGridBench).
//
// On the null device (no display needed) the main game window is built as
// the game builds it, from the install's layouts over a headless game on
// City_Test (the local human player first, two computer players, seed 3),
// with the game's fonts loaded and the actions popup made, so that the
// entries take their layouts' sizes and the overflow reaches the popup.
//
// - BM_ArmySelection: the selection of an army of nine (a Pioneer leading
//   eight Militia on an open tile) through the main game window
//   (SelectUnitAsArmy): its actions grid asks every action whether it is
//   offered and whether it can be given, fills its pooled entries and hands
//   the rest to the popup. us a selection (Time the mean, p99_us); grid_rows
//   the grid's rows (entries and More), popup_rows the popup's, offered the
//   actions of the fill.
// - BM_CitySelection: the same for the local player's capital
//   (SelectCity): us a selection, grid_rows, popup_rows.
//
// Under xvfb-run -a, BM_ActionsFrame: the program runs in process as a
// player starts it, loads the screens' sample game (as MainScreenBench does:
// --sample PATH or SUNDERMOOR_SCREENS_SAMPLE; without either, or without a
// display, the row is skipped with the reason), makes the same army of nine
// beside the local sovereign and selects it as an army; 300 frames with it
// selected (ms a frame, p99_ms, draw_calls, grid_rows), 300 over a flat
// backdrop in place of the map (screens_ms) and 300 empty frames of the draw
// manager (empty_ms); x_empty is the frame with the army selected over the
// empty one.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUNDERMOOR_BENCH=ON
//   cmake --build build/bench --target ActionsGridBench
//   bash tests/tools/screens_sample.sh build/default/tools/autoplay data /tmp/screens
//   xvfb-run -a build/bench/bench/ActionsGridBench --sample /tmp/screens/Saves/ScreensSample.OrvSav

#include "BenchMainScreen.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWin.h"
#include "game/City/City.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Screens/MainActionLongEntryWnd.h"
#include "game/Screens/MainActionsContextWnd.h"
#include "game/Screens/MainActionsMoreEntryWnd.h"
#include "game/Screens/MainActionsPopupWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Shell/GameGlobals.h"
#include "game/World/World.h"
#include "platform/os/Clock.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr int64_t ACTIONS_GRID_BENCH_SELECTIONS = 2000;
// The army's leader and its eight members.
constexpr int32_t ACTIONS_GRID_BENCH_MEMBERS = 8;

// ---- The army ----

bool IsActionsGridBenchOpenTile(const CWorld& world, int32_t x, int32_t y)
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (!world.IsTileOnMap(x, y) || mapper == nullptr || world.MapData == nullptr ||
        world.MapData->GetTileTerrainCategory(x, y) != TERRAIN_CATEGORY_LAND ||
        world.MapData->IsTileBlocked(uint32_t(x), uint32_t(y), 0) != 0) {
        return false;
    }
    std::vector<CBasicGameObject*> objects;
    mapper->CollectObjectsAtTile(x, y, 0, objects);
    const bool empty = objects.empty();
    ReleaseAllAndClear(objects);
    return empty;
}

SmartPtr<CUnit> MakeActionsGridBenchUnit(CWorld& world, const char* typeName, int32_t x, int32_t y)
{
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName(typeName));
    if (!type) {
        return SmartPtr<CUnit>();
    }
    SmartPtr<CMobileGameObject> made;
    made.Attach(world.CreateUnitByClass(CWorld::UNIT_CLASS_CODE_UNIT, world.LocalPlayerIndex, typeName, x, y,
                                        type.Get(), 1, 1, -1, -1, -1));
    return SmartPtr<CUnit>(dynamic_cast<CUnit*>(made.Get()));
}

// A Pioneer leading eight Militia of the local player on the open tile
// nearest the local sovereign (the first open tile without one); null with
// the reason in failure.
SmartPtr<CUnit> MakeActionsGridBenchArmy(std::string& failure)
{
    CWorld* world = GetWorld();
    CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (local == nullptr) {
        failure = "no local player";
        return SmartPtr<CUnit>();
    }
    int32_t cx = world->GetMapWidth() / 2;
    int32_t cy = world->GetMapHeight() / 2;
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(local->GetSovereign());
    if (sovereign) {
        cx = sovereign->GetTileX();
        cy = sovereign->GetTileY();
    }
    int32_t bestX = -1;
    int32_t bestY = -1;
    int32_t best = 0;
    for (int32_t y = 0; y < world->GetMapHeight(); ++y) {
        for (int32_t x = 0; x < world->GetMapWidth(); ++x) {
            const int32_t distance = std::abs(x - cx) + std::abs(y - cy);
            if ((bestX < 0 || distance < best) && IsActionsGridBenchOpenTile(*world, x, y)) {
                bestX = x;
                bestY = y;
                best = distance;
            }
        }
    }
    if (bestX < 0) {
        failure = "no open land tile for the army";
        return SmartPtr<CUnit>();
    }
    SmartPtr<CUnit> leader = MakeActionsGridBenchUnit(*world, "Pioneer", bestX, bestY);
    if (!leader) {
        failure = "no Pioneer could be made";
        return leader;
    }
    for (int32_t i = 0; i < ACTIONS_GRID_BENCH_MEMBERS; ++i) {
        SmartPtr<CUnit> member = MakeActionsGridBenchUnit(*world, "Militia", bestX, bestY);
        if (!member || leader->AddArmyMember(member.Get(), 1) == 0) {
            failure = "a Militia did not join the army";
            return SmartPtr<CUnit>();
        }
    }
    leader->SetMovesLeft(16);
    return leader;
}

// ---- The null device's window ----

struct SActionsGridBenchWindow
{
    benchmainscreen::SNullDeviceGame game;
    CMainGameWnd* window = nullptr;          // a child of game.root
    CMainActionsPopupWnd* popup = nullptr;   // a child of game.root
    SmartPtr<CUnit> army;
    SmartPtr<CCity> city;   // made when the local player has none
};
SActionsGridBenchWindow g_Window;

CMainGameWnd* GetActionsGridBenchWindow(std::string& failure)
{
    SActionsGridBenchWindow& bench = g_Window;
    if (bench.game.tried) {
        failure = bench.game.failure;
        return bench.window;
    }
    if (!benchmainscreen::StartNullDeviceGame(bench.game, "ActionsGridBench")) {
        failure = bench.game.failure;
        return nullptr;
    }
    bench.popup = new CMainActionsPopupWnd(&bench.game.root);
    SetMainActionsPopup(bench.popup);
    bench.popup->LoadResources();
    bench.popup->Initialize();
    bench.window = new CMainGameWnd(&bench.game.root);
    bench.window->LoadResources();
    bench.window->Initialize();
    bench.window->MWin::Show();
    const CMainActionsContextWnd* actions = GetMainActionsContextWnd();
    if (actions == nullptr || actions->GetGrid() == nullptr) {
        bench.game.failure = "the main game window has no actions grid (its layout did not load)";
    } else {
        bench.army = MakeActionsGridBenchArmy(bench.game.failure);
    }
    failure = bench.game.failure;
    return bench.window;
}

void EndActionsGridBenchWindow()
{
    SActionsGridBenchWindow& bench = g_Window;
    bench.army = SmartPtr<CUnit>();
    bench.city = SmartPtr<CCity>();
    if (bench.game.tried) {
        SetMainActionsPopup(nullptr);
    }
    benchmainscreen::EndNullDeviceGame(bench.game, bench.window != nullptr);
    bench.window = nullptr;
    bench.popup = nullptr;
}

void ReportActionsGridBenchRows(benchmark::State& state)
{
    const CMainActionsContextWnd* actions = GetMainActionsContextWnd();
    const CMainActionsPopupWnd* popup = GetMainActionsPopup();
    state.counters["grid_rows"] = actions != nullptr ? double(actions->GetGrid()->GetEntryCount()) : 0.0;
    state.counters["popup_rows"] = popup != nullptr ? double(popup->GetRowCount()) : 0.0;
}

void BM_ArmySelection(benchmark::State& state)
{
    std::string failure;
    CMainGameWnd* window = GetActionsGridBenchWindow(failure);
    if (window == nullptr || !failure.empty() || !g_Window.army) {
        state.SkipWithError(failure.c_str());
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        window->SelectUnitAsArmy(g_Window.army.Get(), 0, 0);
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        times.push_back(benchmainscreen::TicksToMicroseconds(ticks));
    }
    CMainActionsContextWnd* actions = GetMainActionsContextWnd();
    CMainActionsContextWnd::SActionMap offered;
    actions->BuildActionMap(offered);
    state.counters["p99_us"] = benchmainscreen::Percentile(times, 0.99);
    state.counters["offered"] = double(offered.size());
    ReportActionsGridBenchRows(state);
    if (actions->GetGrid()->GetEntryCount() == 0) {
        state.SkipWithError("the army's grid shows no action: nothing was measured");
    }
    window->ClearSelection();
}
BENCHMARK(BM_ArmySelection)
    ->Iterations(ACTIONS_GRID_BENCH_SELECTIONS)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_CitySelection(benchmark::State& state)
{
    std::string failure;
    CMainGameWnd* window = GetActionsGridBenchWindow(failure);
    const CWorld* world = GetWorld();
    CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    SmartPtr<CCity> capital;
    if (local != nullptr) {
        capital.Attach(local->GetCapitalCity());
    }
    if (!capital && !g_Window.city && g_Window.army) {
        // A headless start founds no city: one beside the army's tile.
        CWorld* game = GetWorld();
        const int32_t x = g_Window.army->GetTileX();
        const int32_t y = g_Window.army->GetTileY();
        for (int32_t dx = 2; dx <= 6 && !g_Window.city; ++dx) {
            if (IsActionsGridBenchOpenTile(*game, x + dx, y)) {
                g_Window.city.Attach(game->CreateCity(game->LocalPlayerIndex, "Benchhold", -1, x + dx, y, nullptr,
                                                      0, 0, 0, -1, 0, 1));
            }
        }
    }
    if (!capital) {
        capital = g_Window.city;
    }
    if (window == nullptr || !failure.empty() || !capital) {
        state.SkipWithError(failure.empty() ? "the local player has no city" : failure.c_str());
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        window->SelectCity(capital.Get(), 0, 0);
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        times.push_back(benchmainscreen::TicksToMicroseconds(ticks));
    }
    state.counters["p99_us"] = benchmainscreen::Percentile(times, 0.99);
    ReportActionsGridBenchRows(state);
    window->ClearSelection();
}
BENCHMARK(BM_CitySelection)
    ->Iterations(ACTIONS_GRID_BENCH_SELECTIONS)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// ---- The program's frame ----

void BM_ActionsFrame(benchmark::State& state)
{
    if (!benchmainscreen::IsFrameRowReady(state)) {
        return;
    }
    std::string failure;
    SmartPtr<CUnit> army = MakeActionsGridBenchArmy(failure);
    CMainGameWnd* main = GetMainGameWnd();
    if (!army || main == nullptr) {
        state.SkipWithError(failure.empty() ? "no main game window" : failure.c_str());
        return;
    }
    main->SelectUnitAsArmy(army.Get(), 0, 0);
    benchmainscreen::RunFrames(benchmainscreen::SETTLE_FRAMES);
    const CMainActionsContextWnd* actions = GetMainActionsContextWnd();
    const uint32_t gridRows = actions != nullptr && actions->GetGrid() != nullptr ? actions->GetGrid()->GetEntryCount() : 0;
    benchmainscreen::TimeScreenFrame(state);
    main->ClearSelection();
    state.counters["grid_rows"] = double(gridRows);
}
} // namespace

int main(int argc, char** argv)
{
    benchmainscreen::SScreenBench bench;
    bench.tool = "ActionsGridBench";
    bench.frameRow = "BM_ActionsFrame";
    bench.frame = &BM_ActionsFrame;
    bench.endNullDeviceRows = &EndActionsGridBenchWindow;
    return benchmainscreen::RunScreenBench(argc, argv, bench);
}
