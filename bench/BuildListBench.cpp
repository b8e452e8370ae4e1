// The city build list's cost: its refresh with many improvement types while
// the game applies events.
//
// On the null device (no display needed) the main game window is built as
// the game builds it, from the install's layouts over a headless game on
// City_Test (the local human player first, two computer players, seed 3),
// with 150 improvement types of the bench's own beside the install's (half
// of them want a city level no new city has, so they stand as blocked rows
// with their reasons), and the build list is shown for a city of the local
// player.
//
// - BM_BuildListRefresh: one CBuildListWnd::Refresh (the player's list of
//   the city, the pooled rows refilled, the tile-action rows, the resource
//   grid, the row selected again with its stat changes) after one city
//   event is applied, as the listeners refresh the shown list after each
//   event; 20 such refreshes stand for a second of 20 applied events. us a
//   refresh (Time the mean, p99_us), rows the list's rows, events the
//   events applied, us_per_second the time 20 refreshes take.
//
// - BM_TrainUnitWndFill: one CTrainUnitWnd::RefreshList for the same city
//   with 100 unit designs of the bench's own beside the install's (each
//   row a display-only training with its preview unit); us a fill (Time
//   the mean, p99_us), rows the list's rows, objects_changed the change of
//   the world's object counts over all fills (0: the previews stay out of
//   the world).
//
// Under xvfb-run -a, BM_CityDetailsFrame: the program runs in process as a
// player starts it, loads the screens' sample game (--sample PATH or
// SUNDERMOOR_SCREENS_SAMPLE; without either, or without a display, the row
// is skipped with the reason) and opens city details for the local
// player's capital (OpenCityDetails); 300 frames with it open (ms a frame,
// p99_ms, draw_calls), 300 over a flat backdrop (screens_ms) and 300 empty
// frames of the draw manager (empty_ms); x_empty is the frame with city
// details over the empty one.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUNDERMOOR_BENCH=ON
//   cmake --build build/bench --target BuildListBench
//   bash tests/tools/screens_sample.sh build/default/tools/autoplay data /tmp/screens
//   xvfb-run -a build/bench/bench/BuildListBench --sample /tmp/screens/Saves/ScreensSample.OrvSav

#include "BenchMainScreen.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/GUI/CustomListBox.h"
#include "game/City/City.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Screens/BuildListWnd.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/TrainUnitWnd.h"
#include "game/Screens/TrainUnitWndMessageData.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/World/World.h"
#include "platform/os/Clock.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
constexpr int64_t BUILD_LIST_BENCH_REFRESHES = 400;
constexpr int32_t BUILD_LIST_BENCH_TYPES = 150;
constexpr int32_t BUILD_LIST_BENCH_EVENTS_A_SECOND = 20;
constexpr int64_t TRAIN_WINDOW_BENCH_FILLS = 100;
constexpr int32_t TRAIN_WINDOW_BENCH_DESIGNS = 100;

// The bench's improvement types: a gold or food yield each; every second
// one wants city level 9 (blocked in a new city).
void AddBuildListBenchTypes()
{
    std::string text = "<ImprovementTypes>";
    for (int32_t i = 0; i < BUILD_LIST_BENCH_TYPES; ++i) {
        const std::string name = "BenchWorkshop" + std::to_string(i);
        text += "<ImprovementType InternalName=\"" + name + "\"><DisplayName>Bench Workshop " +
                std::to_string(i) + "</DisplayName><ArtDef>Art_Farm</ArtDef><LaborToBuild>" +
                std::to_string(10 + i % 40) + "</LaborToBuild>";
        if (i % 2 == 1) {
            text += "<ReqCityLevel>9</ReqCityLevel>";
        }
        text += std::string("<GameModifier><ModType>Resource</ModType><Attribute>") + (i % 3 == 0 ? "Food" : "Gold") +
                "</Attribute><Value>" + std::to_string(1 + i % 4) + "</Value></GameModifier></ImprovementType>";
    }
    text += "</ImprovementTypes>";
    GenericLoadXMLBuffer(text.data(), text.size(), "BuildListBench.xml", nullptr, nullptr, 0);

    // Designs as a player trains them: archers of their own grouping.
    std::string designs = "<UnitTypes>";
    for (int32_t i = 0; i < TRAIN_WINDOW_BENCH_DESIGNS; ++i) {
        designs += "<UnitType InternalName=\"BenchArcher" + std::to_string(i) + "\"><DisplayName>Bench Archer " +
                   std::to_string(i) +
                   "</DisplayName><Medallions InternalName=\"BenchArcher" + std::to_string(i) +
                   "_Medallions\"><Default>gfx/Medallions/Medallion_Archer.png</Default></Medallions>"
                   "<Class>Ranged</Class>"
                   "<BattleAnimationBehavior>Ranged</BattleAnimationBehavior><GroupingType>Grouping_Squad</GroupingType>"
                   "<LevelMilestone InternalName=\"Level1\"><Level>1</Level><UnitStat_Attack>" +
                   std::to_string(3 + i % 4) +
                   "</UnitStat_Attack><UnitStat_Defense>2</UnitStat_Defense><UnitStat_HitPoints>12</UnitStat_HitPoints>"
                   "<UnitStat_Moves>2</UnitStat_Moves></LevelMilestone></UnitType>";
    }
    designs += "</UnitTypes>";
    GenericLoadXMLBuffer(designs.data(), designs.size(), "TrainUnitBench.xml", nullptr, nullptr, 0);
}

int32_t CountBenchWorldObjects()
{
    int32_t count = 0;
    for (int32_t list = 0; list < MANAGED_LIST_COUNT; ++list) {
        count += GetManagedObjectCount(EManagedObjectList(list));
    }
    return count;
}

bool IsBuildListBenchOpenTile(const CWorld& world, int32_t x, int32_t y)
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    return world.IsTileOnMap(x, y) && mapper != nullptr && world.MapData != nullptr &&
           world.MapData->GetTileTerrainCategory(x, y) == TERRAIN_CATEGORY_LAND &&
           world.MapData->IsTileBlocked(uint32_t(x), uint32_t(y), 0) == 0 && world.GetTileOwner(x, y) < 0;
}

struct SBuildListBenchWindow
{
    benchmainscreen::SNullDeviceGame game;
    CMainGameWnd* window = nullptr;   // a child of game.root
    SmartPtr<CCity> city;
};
SBuildListBenchWindow g_Window;

CBuildListWnd* GetBuildListBenchPanel(std::string& failure)
{
    SBuildListBenchWindow& bench = g_Window;
    if (!bench.game.tried) {
        if (!benchmainscreen::StartNullDeviceGame(bench.game, "BuildListBench", &AddBuildListBenchTypes)) {
            failure = bench.game.failure;
            return nullptr;
        }
        bench.window = new CMainGameWnd(&bench.game.root);
        bench.window->LoadResources();
        bench.window->Initialize();
        bench.window->MWin::Show();
        CWorld* world = GetWorld();
        CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
        if (local != nullptr) {
            bench.city.Attach(local->GetCapitalCity());
        }
        for (int32_t y = 3; world != nullptr && !bench.city && y + 3 < world->GetMapHeight(); ++y) {
            for (int32_t x = 3; !bench.city && x + 3 < world->GetMapWidth(); ++x) {
                if (IsBuildListBenchOpenTile(*world, x, y) && IsBuildListBenchOpenTile(*world, x + 1, y) &&
                    IsBuildListBenchOpenTile(*world, x - 1, y)) {
                    bench.city.Attach(world->CreateCity(world->LocalPlayerIndex, "Benchhold", -1, x, y, nullptr, 0, 0,
                                                        0, -1, 0, 1));
                }
            }
        }
        if (!bench.city) {
            bench.game.failure = "the local player has no city and none could be founded";
        }
        DeliverQueuedEvents();
    }
    failure = bench.game.failure;
    CBuildListWnd* panel = GetBuildListWnd();
    if (failure.empty() && panel == nullptr) {
        failure = "the main game window made no build list";
    }
    return failure.empty() ? panel : nullptr;
}

void EndBuildListBenchWindow()
{
    SBuildListBenchWindow& bench = g_Window;
    if (CBuildListWnd* panel = GetBuildListWnd()) {
        panel->Clear();
    }
    if (CTrainUnitWnd* window = GetTrainUnitWnd()) {
        window->Clear();
    }
    bench.city = SmartPtr<CCity>();
    benchmainscreen::EndNullDeviceGame(bench.game, bench.window != nullptr);
    bench.window = nullptr;
}

void BM_BuildListRefresh(benchmark::State& state)
{
    std::string failure;
    CBuildListWnd* panel = GetBuildListBenchPanel(failure);
    if (panel == nullptr) {
        state.SkipWithError(failure.c_str());
        return;
    }
    CCity* city = g_Window.city.Get();
    panel->SetCity(city);
    panel->Show();
    if (panel->GetRowList() == nullptr || panel->GetRowList()->GetEntryCount() < uint32_t(BUILD_LIST_BENCH_TYPES)) {
        state.SkipWithError("the build list shows fewer rows than the bench's types: nothing was measured");
        return;
    }
    // The second row chosen, so that each refresh selects it again and
    // shows its stat changes.
    panel->GetRowList()->SelectEntryAt(1, true);
    std::vector<double> times;
    int64_t events = 0;
    for (auto _ : state) {
        const int32_t population = int32_t(city->GetPopulation());
        city->RequestPopulationChange(population, population);
        events += DeliverQueuedEvents();
        const int64_t start = platform::GetPerformanceCounter();
        panel->Refresh();
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        times.push_back(benchmainscreen::TicksToMicroseconds(ticks));
    }
    state.counters["p99_us"] = benchmainscreen::Percentile(times, 0.99);
    state.counters["rows"] = double(panel->GetRowList()->GetEntryCount());
    state.counters["events"] = double(events);
    state.counters["us_per_second"] = benchmainscreen::Mean(times) * BUILD_LIST_BENCH_EVENTS_A_SECOND;
    panel->Hide();
}
BENCHMARK(BM_BuildListRefresh)
    ->Iterations(BUILD_LIST_BENCH_REFRESHES)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_TrainUnitWndFill(benchmark::State& state)
{
    std::string failure;
    if (GetBuildListBenchPanel(failure) == nullptr) {
        state.SkipWithError(failure.c_str());
        return;
    }
    CTrainUnitWnd* window = GetTrainUnitWnd();
    if (window == nullptr) {
        state.SkipWithError("the main game window made no train unit window");
        return;
    }
    CCity* city = g_Window.city.Get();
    SmartPtr<CTrainUnitWndMessageData> data(new CTrainUnitWndMessageData(city));
    window->LoadResources();
    window->SetMessageData(data.Get());
    window->Show();
    if (window->GetList() == nullptr || window->GetList()->GetEntryCount() < uint32_t(TRAIN_WINDOW_BENCH_DESIGNS)) {
        state.SkipWithError("the train window lists fewer rows than the bench's designs: nothing was measured");
        window->Close();
        return;
    }
    const int32_t objects = CountBenchWorldObjects();
    std::vector<double> times;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        window->RefreshList();
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        times.push_back(benchmainscreen::TicksToMicroseconds(ticks));
    }
    state.counters["p99_us"] = benchmainscreen::Percentile(times, 0.99);
    state.counters["rows"] = double(window->GetList()->GetEntryCount());
    state.counters["objects_changed"] = double(CountBenchWorldObjects() - objects);
    window->Close();
}
BENCHMARK(BM_TrainUnitWndFill)
    ->Iterations(TRAIN_WINDOW_BENCH_FILLS)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// ---- The program's frame ----

void BM_CityDetailsFrame(benchmark::State& state)
{
    if (!benchmainscreen::IsFrameRowReady(state)) {
        return;
    }
    const CWorld* world = GetWorld();
    CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    SmartPtr<CCity> capital;
    if (local != nullptr) {
        capital.Attach(local->GetCapitalCity());
    }
    if (!capital) {
        state.SkipWithError("the sample's local player has no city");
        return;
    }
    OpenCityDetails(capital.Get(), 0);
    benchmainscreen::RunFrames(benchmainscreen::SETTLE_FRAMES);
    benchmainscreen::TimeScreenFrame(state);
}
} // namespace

int main(int argc, char** argv)
{
    benchmainscreen::SScreenBench bench;
    bench.tool = "BuildListBench";
    bench.frameRow = "BM_CityDetailsFrame";
    bench.frame = &BM_CityDetailsFrame;
    bench.endNullDeviceRows = &EndBuildListBenchWindow;
    return benchmainscreen::RunScreenBench(argc, argv, bench);
}
