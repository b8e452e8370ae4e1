// EndGameBench: what the end of a game costs to show.
// - BM_ComputeGraphData: the history page's figures worked out for 16
//   players x 5 categories x 1,000 turns of history (points: the points
//   copied per computation). No device needed.
// - BM_EndGameHistoryFrame: under xvfb-run -a, in the game program over the
//   screens' sample game (--sample PATH or SUNDERMOOR_SCREENS_SAMPLE, as
//   MainScreenBench): the end-game screen opened as the world's game over
//   opens it and turned to its history page, its frames timed as the game
//   draws them (x_empty: over an empty frame of the draw manager).
// - BM_KingdomVictoryShow: on the null device, over a headless game on
//   City_Test, the kingdom report's victory page shown for a realm of
//   1,000 militia and the cities the map takes (up to 50: the row reports
//   how many), with 200 technologies of the bench's own in two chains of
//   a hundred that end in the two paths' technologies and the four towers
//   of magic defined; µs a Show (every list and bar rebuilt).
// More rows: a null-device row registers with BENCHMARK below and, when it
// starts the null device's game (BenchMainScreen.h), ends it in
// EndEndGameBenchRows, which runs before the program's game starts.
// Bench-only.

#include "BenchMainScreen.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/GUI/Graph.h"
#include "game/City/City.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/HistoryLog.h"
#include "game/Player/HistoryLogEntry.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomReportSubWnd.h"
#include "game/Screens/KingdomWnd.h"
#include "game/Screens/Popups/KingdomVictorySubWnd.h"
#include "game/Screens/Popups/EndGameGraphData.h"
#include "game/Screens/Popups/EndGameHistorySubWnd.h"
#include "game/Screens/Popups/GameOverWnd.h"
#include "game/Screens/Popups/GameOverWndMessageData.h"
#include "game/World/World.h"
#include "platform/os/Clock.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t GRAPH_BENCH_PLAYERS = 16;
constexpr int32_t GRAPH_BENCH_TURNS = 1000;
constexpr int32_t GAME_OVER_POPUP = 48;
// The screen may take this many frames to load and show.
constexpr uint32_t GAME_OVER_SHOW_FRAMES = 600;

// Logs of a long game: every recorded category of every player holds one
// point a turn, a slow rise with a wobble so no two series are alike.
struct SGraphBenchLogs
{
    std::vector<std::unique_ptr<CHistoryLog>> logs;
    std::vector<SEndGameGraphPlayer> players;
};

SGraphBenchLogs MakeGraphBenchLogs()
{
    SGraphBenchLogs made;
    for (int32_t player = 0; player < GRAPH_BENCH_PLAYERS; ++player) {
        auto log = std::make_unique<CHistoryLog>(player);
        for (int32_t key = 0; key < CHistoryLog::HISTORY_RECORDED_KEYS; ++key) {
            SmartPtr<CHistoryLogEntry> series;
            series.Attach(log->GetSeries(key));
            for (int32_t turn = 1; turn <= GRAPH_BENCH_TURNS; ++turn) {
                const float value = float(turn * (player + 1) + key * 7 + (turn * 31 + player * 17) % 53);
                series->AddPoint(turn, value);
            }
        }
        made.players.push_back({player, 0xFF000000u | uint32_t(player * 0x0F0F0F), log.get()});
        made.logs.push_back(std::move(log));
    }
    return made;
}

void BM_ComputeGraphData(benchmark::State& state)
{
    const SGraphBenchLogs bench = MakeGraphBenchLogs();
    std::vector<GraphData> data;
    for (auto _ : state) {
        ComputeGraphData(bench.players, GRAPH_BENCH_TURNS, data);
        benchmark::DoNotOptimize(data.data());
    }
    size_t points = 0;
    for (const GraphData& category : data) {
        for (const SEndGameGraphSeries& line : category.series) {
            points += line.points.size();
        }
    }
    state.counters["points"] = double(points);
    state.counters["top_might"] = data.empty() ? 0.0 : double(data.back().yMax);
    state.SetLabel("16 players x 5 categories x 1000 turns");
}
BENCHMARK(BM_ComputeGraphData)->Unit(benchmark::kMillisecond);

// ---- The kingdom victory page on the null device ----

constexpr int32_t VICTORY_BENCH_TECHS = 200;
constexpr int32_t VICTORY_BENCH_CITIES = 50;
constexpr int32_t VICTORY_BENCH_UNITS = 1000;
constexpr int64_t VICTORY_BENCH_SHOWS = 100;

std::string VictoryBenchTechName(int32_t index)
{
    // The two paths' technologies close the bench's two chains, so asking
    // their research walks a hundred prerequisites each.
    if (index == VICTORY_BENCH_TECHS / 2 - 1) {
        return "Breons_Letters";
    }
    if (index == VICTORY_BENCH_TECHS - 1) {
        return "Book_Of_Mastery";
    }
    char name[32];
    std::snprintf(name, sizeof(name), "BenchVictoryTech_%03d", int(index));
    return name;
}

// Two chains of a hundred technologies of Craft, each needing the one
// before and every fifth also the one five back; the four towers of magic.
void AddVictoryBenchDefinitions()
{
    std::string text = "<Techs>";
    for (int32_t index = 0; index < VICTORY_BENCH_TECHS; ++index) {
        text += "<TechDef InternalName='" + VictoryBenchTechName(index) + "'><DisplayName>Bench " +
                std::to_string(index) + "</DisplayName><Category>TechCat_Craft</Category><Cost>" +
                std::to_string(40 + index) + "</Cost>";
        const int32_t inChain = index % (VICTORY_BENCH_TECHS / 2);
        std::vector<int32_t> needs;
        if (inChain > 0) {
            needs.push_back(index - 1);
        }
        if (inChain >= 5 && inChain % 5 == 0) {
            needs.push_back(index - 5);
        }
        for (int32_t need : needs) {
            text += "<Prereq><Type>Tech</Type><Target>Player</Target><Attribute>" + VictoryBenchTechName(need) +
                    "</Attribute><Value>1</Value></Prereq>";
        }
        text += "</TechDef>";
    }
    text += "</Techs>";
    GenericLoadXMLBuffer(text.data(), text.size(), "VictoryBenchTechs.xml", nullptr, nullptr, 0);
    std::string towers = "<ImprovementTypes>";
    for (int32_t index = 1; index <= 4; ++index) {
        towers += "<ImprovementType InternalName='TowerOfMagic" + std::to_string(index) +
                  "'><DisplayName>Bench Tower</DisplayName><LaborToBuild>200</LaborToBuild></ImprovementType>";
    }
    towers += "</ImprovementTypes>";
    GenericLoadXMLBuffer(towers.data(), towers.size(), "VictoryBenchTowers.xml", nullptr, nullptr, 0);
}

struct SVictoryBench
{
    benchmainscreen::SNullDeviceGame game;
    std::unique_ptr<COrvanePopupManager> popups;
    CKingdomWnd* kingdom = nullptr;   // a child of game.root
    std::vector<SmartPtr<CCity>> cities;
    std::vector<SmartPtr<CUnit>> units;
};
SVictoryBench g_VictoryBench;

bool IsVictoryBenchLand(const CWorld& world, int32_t x, int32_t y)
{
    return world.IsTileOnMap(x, y) && world.MapData != nullptr &&
           world.MapData->GetTileTerrainCategory(x, y) == TERRAIN_CATEGORY_LAND &&
           world.MapData->IsTileBlocked(uint32_t(x), uint32_t(y), 0) == 0;
}

// The local realm: cities where the land is free, 1,000 militia on the land
// from the map's corner, the bench's technologies in its tree.
void MakeVictoryBenchRealm(SVictoryBench& bench)
{
    CWorld* world = GetWorld();
    CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    CTechManager* tech = local != nullptr ? local->GetTechManager() : nullptr;
    if (tech == nullptr) {
        bench.game.failure = "the game has no local player with a tech manager";
        return;
    }
    for (int32_t index = 0; index < VICTORY_BENCH_TECHS; ++index) {
        const std::string name = VictoryBenchTechName(index);
        SmartPtr<CTechData> data;
        data.Attach(FindTechData(name.c_str()));
        if (!data || (tech->HasTech(name.c_str()) == 0 && tech->AddTech(data.Get(), 1) == 0)) {
            bench.game.failure = "the bench's technology " + VictoryBenchTechName(index) + " is not in the tree";
            return;
        }
    }
    auto moreCities = [&bench]() { return int32_t(bench.cities.size()) < VICTORY_BENCH_CITIES; };
    for (int32_t y = 2; y + 2 < world->GetMapHeight() && moreCities(); y += 3) {
        for (int32_t x = 2; x + 2 < world->GetMapWidth() && moreCities(); x += 3) {
            if (!IsVictoryBenchLand(*world, x, y) || world->GetTileOwner(x, y) >= 0) {
                continue;
            }
            const std::string name = "Victory" + std::to_string(bench.cities.size());
            SmartPtr<CCity> city;
            city.Attach(
                world->CreateCity(world->LocalPlayerIndex, name.c_str(), -1, x, y, nullptr, 0, 0, 0, -1, 0, 1));
            if (city) {
                bench.cities.push_back(city);
            }
        }
    }
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName("Militia"));
    // The map's land holds fewer tiles than the bench has units: two a tile.
    int32_t x = 0;
    int32_t y = 0;
    while (type && int32_t(bench.units.size()) < VICTORY_BENCH_UNITS && y < 2 * world->GetMapHeight()) {
        const int32_t row = y % world->GetMapHeight();
        if (IsVictoryBenchLand(*world, x, row)) {
            SmartPtr<CMobileGameObject> made;
            made.Attach(world->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_UNIT, world->LocalPlayerIndex, "Militia",
                                                 x, row, type.Get(), 1, 1, -1, -1, -1));
            if (SmartPtr<CUnit> unit(dynamic_cast<CUnit*>(made.Get())); unit) {
                bench.units.push_back(unit);
            }
        }
        if (++x >= world->GetMapWidth()) {
            x = 0;
            ++y;
        }
    }
    if (int32_t(bench.units.size()) < VICTORY_BENCH_UNITS) {
        bench.game.failure = "the bench made " + std::to_string(bench.units.size()) + " of its " +
                             std::to_string(VICTORY_BENCH_UNITS) + " units";
    }
}

CKingdomVictorySubWnd* GetVictoryBenchPage(std::string& failure)
{
    SVictoryBench& bench = g_VictoryBench;
    if (!bench.game.tried) {
        if (benchmainscreen::StartNullDeviceGame(bench.game, "EndGameBench", AddVictoryBenchDefinitions)) {
            bench.popups = std::make_unique<COrvanePopupManager>(&bench.game.root);
            SetOrvanePopupManager(bench.popups.get());
            bench.kingdom = new CKingdomWnd(&bench.game.root);
            bench.kingdom->LoadResources();
            bench.kingdom->Initialize();
            DeliverQueuedEvents();
            MakeVictoryBenchRealm(bench);
            DeliverQueuedEvents();
        }
    }
    CKingdomReportSubWnd* report = GetKingdomReportSubWnd();
    CKingdomVictorySubWnd* page = report != nullptr ? report->GetVictoryPage() : nullptr;
    if (bench.game.failure.empty() && page == nullptr) {
        bench.game.failure = "the kingdom window has no victory page";
    }
    failure = bench.game.failure;
    if (!failure.empty()) {
        return nullptr;
    }
    report->LoadResources();
    report->Initialize();
    return page;
}

void EndVictoryBench()
{
    SVictoryBench& bench = g_VictoryBench;
    bench.cities.clear();
    bench.units.clear();
    benchmainscreen::EndNullDeviceGame(bench.game, bench.kingdom != nullptr);
    SetOrvanePopupManager(nullptr);
    bench.popups.reset();
    bench.kingdom = nullptr;
}

void BM_KingdomVictoryShow(benchmark::State& state)
{
    std::string failure;
    CKingdomVictorySubWnd* page = GetVictoryBenchPage(failure);
    if (page == nullptr) {
        state.SkipWithError(failure.c_str());
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        page->Show();
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        times.push_back(benchmainscreen::TicksToMicroseconds(ticks));
    }
    state.counters["p99_us"] = benchmainscreen::Percentile(times, 0.99);
    state.counters["cities"] = double(g_VictoryBench.cities.size());
    state.counters["units"] = double(g_VictoryBench.units.size());
    int32_t towers = 0;
    for (int32_t index = 1; index <= 4; ++index) {
        SmartPtr<CImprovementType> tower;
        tower.Attach(FindImprovementTypeByName(("TowerOfMagic" + std::to_string(index)).c_str()));
        towers += tower ? 1 : 0;
    }
    state.counters["towers"] = double(towers);
}
BENCHMARK(BM_KingdomVictoryShow)->Iterations(VICTORY_BENCH_SHOWS)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The null-device rows' end: the victory page's game.
void EndEndGameBenchRows()
{
    EndVictoryBench();
}

// The end-game screen as the world's game over queues it, shown and turned
// to its history page; null (the row skipped) when it did not show.
CGameOverWnd* ShowEndGameHistoryPage(benchmark::State& state)
{
    CGameOverWnd* window = GetGameOverWnd();
    const CWorld* world = GetWorld();
    if (window == nullptr || world == nullptr) {
        state.SkipWithError("the program made no end-game screen");
        return nullptr;
    }
    SmartPtr<CMessageData> request(new CGameOverWndMessageData(CWorld::OUTCOME_CONQUEST, world->LocalPlayerIndex));
    QueueGamePopup(GAME_OVER_POPUP, request.Get(), false);
    for (uint32_t frame = 0; frame < GAME_OVER_SHOW_FRAMES && window->IsHidden(false); ++frame) {
        // The popups the sample's load raised (a city's level) are waved
        // away: the screen queues behind them, as at a real game's end.
        const COrvanePopupManager* manager = GetOrvanePopupManager();
        MWin* current = manager != nullptr ? manager->GetCurrentWindow() : nullptr;
        if (current != nullptr && current != window && !current->IsHidden(false)) {
            current->Hide(true);
        }
        benchmainscreen::RunFrames(1);
    }
    if (window->IsHidden(false)) {
        const COrvanePopupManager* manager = GetOrvanePopupManager();
        char reason[160];
        std::snprintf(reason, sizeof(reason), "the end-game screen did not show (queue %d, head %d, current %d)",
                      manager != nullptr ? int(manager->GetQueueLength()) : -1,
                      manager != nullptr && manager->GetQueueLength() > 0 ? manager->GetRequestAt(0).m_PopupId : -1,
                      manager != nullptr ? manager->GetCurrentPopupId() : -1);
        state.SkipWithError(reason);
        return nullptr;
    }
    window->Navigate(CGameOverWnd::CONTROL_NEXT);
    benchmainscreen::RunFrames(benchmainscreen::SETTLE_FRAMES);
    return window;
}

void BM_EndGameHistoryFrame(benchmark::State& state)
{
    if (!benchmainscreen::IsFrameRowReady(state)) {
        return;
    }
    CGameOverWnd* window = ShowEndGameHistoryPage(state);
    if (window == nullptr) {
        return;
    }
    CDrawManager* drawManager = GetDrawManager();
    std::vector<double> shown;
    uint64_t drawCalls = 0;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        benchmainscreen::RunFrames(1);
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        shown.push_back(benchmainscreen::TicksToMilliseconds(ticks));
        drawCalls += drawManager->GetLastFrameDrawCalls();
    }
    const int64_t frames = int64_t(shown.size());
    const std::vector<double> empty = benchmainscreen::TimeEmptyFrames(frames);
    benchmainscreen::RunFrames(benchmainscreen::SETTLE_FRAMES);
    const double shownMs = benchmainscreen::Mean(shown);
    const double emptyMs = benchmainscreen::Mean(empty);
    state.counters["p99_ms"] = benchmainscreen::Percentile(shown, 0.99);
    state.counters["empty_ms"] = emptyMs;
    state.counters["x_empty"] = emptyMs > 0.0 ? shownMs / emptyMs : 0.0;
    state.counters["draw_calls"] = frames > 0 ? double(drawCalls) / double(frames) : 0.0;
    const CEndGameHistorySubWnd* history = GetEndGameHistorySubWnd();
    const CGraph* graph = history != nullptr ? history->GetGraph() : nullptr;
    state.counters["lines"] = graph != nullptr ? double(graph->GetSeriesCount()) : 0.0;
    state.counters["history_page"] = window->GetCurrentPage() == 1 ? 1.0 : 0.0;
    const CWorld* world = GetWorld();
    char label[96];
    std::snprintf(label, sizeof(label), "%s turn %d, history page", benchmainscreen::SAMPLE_NAME,
                  world != nullptr ? int(world->TurnNumber) : 0);
    state.SetLabel(label);
    window->Hide(true);
    benchmainscreen::RunFrames(benchmainscreen::SETTLE_FRAMES);
}
} // namespace

int main(int argc, char** argv)
{
    benchmainscreen::SScreenBench bench;
    bench.tool = "EndGameBench";
    bench.frameRow = "BM_EndGameHistoryFrame";
    bench.frame = &BM_EndGameHistoryFrame;
    bench.endNullDeviceRows = &EndEndGameBenchRows;
    return benchmainscreen::RunScreenBench(argc, argv, bench);
}
