// The empire tree beside the world map: its refresh and its removals with
// a large realm (50 cities and 500 units in 100 armies of the local
// player), on the null device (no display needed); then, under xvfb-run -a
// with the screens' sample game, the frame of the program itself.
//
// Rows:
// - BM_EmpireTreeRefresh: one RefreshEmpireTree over the whole tree
//   (every card and member row refreshed); µs a refresh.
// - BM_EmpireTreeRemovalBatch: half the armies destroyed, one refresh
//   takes their cards and rows out; µs a batch (the headers are settled
//   once at the end of the batch, not once a removal).
// - BM_EmpireTreeSingleRemovals: the 100 army cards removed one by one
//   (each removal settles its header); µs for the 100.
// - BM_EmpireTreeFrame: the program's frame with the main screen and its
//   tree shown (x_empty: over an empty frame).
// - BM_KingdomLedgerFrame: then the kingdom window opened on the ledger's
//   city list over it (x_empty: over the same empty frame).
// Bench-only.

#include "BenchMainScreen.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "game/City/City.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/EmpireTreeEntries.h"
#include "game/Screens/KingdomWnd.h"
#include "game/Shell/ScreenOpeners.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{

constexpr int32_t BENCH_CITIES = 50;
constexpr int32_t BENCH_ARMIES = 100;
constexpr int32_t BENCH_ARMY_SIZE = 5;   // 500 units
constexpr int64_t BENCH_REFRESHES = 200;
constexpr int64_t BENCH_BATCHES = 20;

struct SEmpireTreeBench
{
    benchmainscreen::SNullDeviceGame game;
    CMainGameWnd* window = nullptr;   // a child of game.root
    std::vector<SmartPtr<CCity>> cities;
    std::vector<SmartPtr<CUnit>> leaders;
    std::vector<SmartPtr<CUnit>> units;
};
SEmpireTreeBench g_Bench;

bool IsBenchLandTile(const CWorld& world, int32_t x, int32_t y)
{
    return world.IsTileOnMap(x, y) && world.MapData != nullptr &&
           world.MapData->GetTileTerrainCategory(x, y) == TERRAIN_CATEGORY_LAND &&
           world.MapData->IsTileBlocked(uint32_t(x), uint32_t(y), 0) == 0;
}

// The realm: the cities outside the map (cards need no tiles), the armies
// on the land tiles from the map's corner.
void MakeBenchRealm(SEmpireTreeBench& bench)
{
    CWorld* world = GetWorld();
    CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (local == nullptr) {
        bench.game.failure = "the game has no local player";
        return;
    }
    // Cities founded where the land is free, as many as the map takes up to
    // the bench's count (the row reports how many).
    for (int32_t y = 2; y + 2 < world->GetMapHeight() && int32_t(bench.cities.size()) < BENCH_CITIES; y += 3) {
        for (int32_t x = 2; x + 2 < world->GetMapWidth() && int32_t(bench.cities.size()) < BENCH_CITIES; x += 3) {
            if (!IsBenchLandTile(*world, x, y) || world->GetTileOwner(x, y) >= 0) {
                continue;
            }
            const std::string name = "Bench" + std::to_string(bench.cities.size());
            SmartPtr<CCity> city;
            city.Attach(world->CreateCity(world->LocalPlayerIndex, name.c_str(), -1, x, y, nullptr, 0, 0, 0, -1, 0, 1));
            if (city) {
                bench.cities.push_back(city);
            }
        }
    }
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName("Militia"));
    int32_t x = 0;
    int32_t y = 0;
    for (int32_t army = 0; army < BENCH_ARMIES && type; ++army) {
        while (y < world->GetMapHeight() && !IsBenchLandTile(*world, x, y)) {
            if (++x >= world->GetMapWidth()) {
                x = 0;
                ++y;
            }
        }
        SmartPtr<CUnit> leader;
        for (int32_t i = 0; i < BENCH_ARMY_SIZE; ++i) {
            SmartPtr<CMobileGameObject> made;
            made.Attach(world->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_UNIT, world->LocalPlayerIndex, "Militia", x,
                                                 y, type.Get(), 1, 1, -1, -1, -1));
            SmartPtr<CUnit> unit(dynamic_cast<CUnit*>(made.Get()));
            if (!unit) {
                continue;
            }
            bench.units.push_back(unit);
            if (!leader) {
                leader = unit;
                bench.leaders.push_back(unit);
            } else {
                leader->AddArmyMember(unit.Get(), 1);
            }
        }
        if (++x >= world->GetMapWidth()) {
            x = 0;
            ++y;
        }
    }
    if (int32_t(bench.units.size()) < BENCH_ARMIES * BENCH_ARMY_SIZE) {
        bench.game.failure = "the bench made " + std::to_string(bench.units.size()) + " of its " +
                             std::to_string(BENCH_ARMIES * BENCH_ARMY_SIZE) + " units";
    }
}

// The tree emptied and filled again with the whole realm.
void FillBenchTree(CMainGameWnd& window)
{
    window.ClearEmpireTree();
    for (const SmartPtr<CCity>& city : g_Bench.cities) {
        window.AddEmpireTreeCity(city.Get(), 0);
    }
    for (const SmartPtr<CUnit>& leader : g_Bench.leaders) {
        window.AddEmpireTreeUnit(leader.Get(), 0);
    }
    window.RelayoutEmpireTree();
}

CMainGameWnd* GetBenchWindow(std::string& failure)
{
    SEmpireTreeBench& bench = g_Bench;
    if (!bench.game.tried) {
        if (!benchmainscreen::StartNullDeviceGame(bench.game, "EmpireTreeBench")) {
            failure = bench.game.failure;
            return nullptr;
        }
        bench.window = new CMainGameWnd(&bench.game.root);
        bench.window->LoadResources();
        bench.window->Initialize();
        DeliverQueuedEvents();
        MakeBenchRealm(bench);
        DeliverQueuedEvents();
        if (bench.game.failure.empty() && bench.window->GetEmpireTreeList() == nullptr) {
            bench.game.failure = "the main game window has no empire tree";
        }
    }
    failure = bench.game.failure;
    return failure.empty() ? bench.window : nullptr;
}

void EndBenchWindow()
{
    SEmpireTreeBench& bench = g_Bench;
    if (bench.window != nullptr) {
        bench.window->ClearEmpireTree();
    }
    bench.cities.clear();
    bench.leaders.clear();
    bench.units.clear();
    benchmainscreen::EndNullDeviceGame(bench.game, bench.window != nullptr);
    bench.window = nullptr;
}

void BM_EmpireTreeRefresh(benchmark::State& state)
{
    std::string failure;
    CMainGameWnd* window = GetBenchWindow(failure);
    if (window == nullptr) {
        state.SkipWithError(failure.c_str());
        return;
    }
    FillBenchTree(*window);
    std::vector<double> times;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        window->RefreshEmpireTree();
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        times.push_back(benchmainscreen::TicksToMicroseconds(ticks));
    }
    state.counters["p99_us"] = benchmainscreen::Percentile(times, 0.99);
    state.counters["rows"] = double(window->GetEmpireTreeList()->GetEntryCount());
    state.counters["cities"] = double(g_Bench.cities.size());
}
BENCHMARK(BM_EmpireTreeRefresh)->Iterations(BENCH_REFRESHES)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_EmpireTreeRemovalBatch(benchmark::State& state)
{
    std::string failure;
    CMainGameWnd* window = GetBenchWindow(failure);
    if (window == nullptr) {
        state.SkipWithError(failure.c_str());
        return;
    }
    std::vector<double> times;
    double removed = 0.0;
    for (auto _ : state) {
        FillBenchTree(*window);
        const uint32_t before = window->GetEmpireTreeList()->GetEntryCount();
        // Every second army's leader and members gone at once, as a lost
        // battle takes them.
        for (size_t i = 0; i < g_Bench.units.size(); ++i) {
            if ((i / BENCH_ARMY_SIZE) % 2 == 0) {
                g_Bench.units[i]->WriteFlag(CBasicGameObject::FLAG_DESTROYED, true);
            }
        }
        const int64_t start = platform::GetPerformanceCounter();
        window->RefreshEmpireTree();
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        for (const SmartPtr<CUnit>& unit : g_Bench.units) {
            unit->WriteFlag(CBasicGameObject::FLAG_DESTROYED, false);
        }
        removed = double(before - window->GetEmpireTreeList()->GetEntryCount());
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        times.push_back(benchmainscreen::TicksToMicroseconds(ticks));
    }
    state.counters["p99_us"] = benchmainscreen::Percentile(times, 0.99);
    state.counters["rows_removed"] = removed;
}
BENCHMARK(BM_EmpireTreeRemovalBatch)->Iterations(BENCH_BATCHES)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_EmpireTreeSingleRemovals(benchmark::State& state)
{
    std::string failure;
    CMainGameWnd* window = GetBenchWindow(failure);
    if (window == nullptr) {
        state.SkipWithError(failure.c_str());
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        FillBenchTree(*window);
        const int64_t start = platform::GetPerformanceCounter();
        for (const SmartPtr<CUnit>& leader : g_Bench.leaders) {
            window->RemoveEmpireTreeUnit(leader.Get());
        }
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        times.push_back(benchmainscreen::TicksToMicroseconds(ticks));
    }
    state.counters["p99_us"] = benchmainscreen::Percentile(times, 0.99);
    state.counters["removals"] = double(g_Bench.leaders.size());
}
BENCHMARK(BM_EmpireTreeSingleRemovals)->Iterations(BENCH_BATCHES)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- The program's frame ----

void BM_EmpireTreeFrame(benchmark::State& state)
{
    if (!benchmainscreen::IsFrameRowReady(state)) {
        return;
    }
    // The sample's main screen, its tree beside the map.
    benchmainscreen::RunFrames(benchmainscreen::SETTLE_FRAMES);
    benchmainscreen::TimeScreenFrame(state);
}

// The kingdom window on the ledger's city list over the same sample, as the
// main screen's kingdom button opens it (after the tree's row: the window
// hides the main screen).
void BM_KingdomLedgerFrame(benchmark::State& state)
{
    if (!benchmainscreen::IsFrameRowReady(state)) {
        return;
    }
    // The popup the sample raises as it is loaded (the capital's pending
    // level-up) would hold the queue: it is put away as its own close does.
    if (COrvanePopupManager* popups = GetOrvanePopupManager()) {
        if (MWin* current = popups->GetCurrentWindow(); current != nullptr && !current->IsHidden(false)) {
            current->Hide(true);
        }
    }
    OpenKingdomEconomyPage(0);
    benchmainscreen::RunFrames(benchmainscreen::SETTLE_FRAMES);
    const CKingdomWnd* kingdom = GetKingdomWnd();
    if (kingdom == nullptr || kingdom->IsHidden(true) || kingdom->GetCurrentContext() != 6) {
        state.SkipWithError("the kingdom window did not open on the ledger over the sample");
        return;
    }
    benchmainscreen::TimeScreenFrame(state);
}
} // namespace

int main(int argc, char** argv)
{
    benchmainscreen::SScreenBench bench;
    bench.tool = "EmpireTreeBench";
    bench.frameRow = "BM_EmpireTreeFrame";
    bench.frame = &BM_EmpireTreeFrame;
    bench.endNullDeviceRows = &EndBenchWindow;
    bench.secondFrameRow = "BM_KingdomLedgerFrame";
    bench.secondFrame = &BM_KingdomLedgerFrame;
    return benchmainscreen::RunScreenBench(argc, argv, bench);
}
