// The diplomacy screen's cost: its treaty page, where a caravan walks the
// map once to tell whether a trade route can be offered, and its frame.
//
// On the null device (no display needed) the screen is built as the game
// builds it, from the install's layouts over a headless game on the largest
// sample map (Marchlands, 64 x 64; the local human player first, two
// computer players, seed 3), with the local player's capital founded near
// one corner and the computer player's near the opposite one, the computer
// player holding the local one warm (every treaty of a neutral relation or
// better open, the trade route among them).
//
// - BM_DiplomacyTreatyPage: one refresh of the treaty page's asset scroll
//   (CDiplomacyWnd::BuildScroll in the treaty mode: the assets, each treaty
//   type classified and valued, the caravans' route test from each capital
//   to the other) and the scroll fitted. ms a refresh (Time the mean,
//   p99_ms), rows the scroll's rows, route 1 when the trade route was
//   listed. A frame is 16.7 ms: the page is rebuilt on each click of the
//   page, never per frame.
//
// Under xvfb-run -a, BM_DiplomacyFrame: the program runs in process as a
// player starts it, loads the screens' sample game (--sample PATH or
// SUNDERMOOR_SCREENS_SAMPLE; without either, or without a display, the row
// is skipped with the reason) and opens diplomacy between players 0 and 1
// (OpenDiplomacy); 300 frames with it open (ms a frame, p99_ms,
// draw_calls), 300 over a flat backdrop (screens_ms) and 300 empty frames
// of the draw manager (empty_ms); x_empty is the frame with diplomacy over
// the empty one.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUNDERMOOR_BENCH=ON
//   cmake --build build/bench --target DiplomacyBench
//   bash tests/tools/screens_sample.sh build/default/tools/autoplay data /tmp/screens
//   xvfb-run -a build/bench/bench/DiplomacyBench --sample /tmp/screens/Saves/ScreensSample.OrvSav

#include "BenchMainScreen.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "game/City/City.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/TreatyType.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Screens/DiplomacyScrollItemEntryWnd.h"
#include "game/Screens/DiplomacyWnd.h"
#include "game/Shell/DiplomacyOpeners.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "platform/os/Clock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr const char* DIPLOMACY_BENCH_MAP = "Marchlands";
constexpr int64_t DIPLOMACY_BENCH_REFRESHES = 40;

bool IsDiplomacyBenchOpenTile(const CWorld& world, int32_t x, int32_t y)
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    return world.IsTileOnMap(x, y) && mapper != nullptr && world.MapData != nullptr &&
           world.MapData->GetTileTerrainCategory(x, y) == TERRAIN_CATEGORY_LAND &&
           world.MapData->IsTileBlocked(uint32_t(x), uint32_t(y), 0) == 0 && world.GetTileOwner(x, y) < 0;
}

// A city of the owner on the open tile nearest the corner (cx, cy), made
// its capital; null when the map has none.
SmartPtr<CCity> FoundDiplomacyBenchCapital(CWorld& world, int32_t owner, int32_t cx, int32_t cy,
                                           const char* name)
{
    SmartPtr<CCity> city;
    const int32_t reach = std::max(world.GetMapWidth(), world.GetMapHeight());
    for (int32_t ring = 0; ring < reach && !city; ++ring) {
        for (int32_t dy = -ring; dy <= ring && !city; ++dy) {
            for (int32_t dx = -ring; dx <= ring && !city; ++dx) {
                const int32_t x = cx + dx;
                const int32_t y = cy + dy;
                if (std::max(std::abs(dx), std::abs(dy)) != ring || !IsDiplomacyBenchOpenTile(world, x, y) ||
                    !IsDiplomacyBenchOpenTile(world, x - 1, y) ||
                    !IsDiplomacyBenchOpenTile(world, x + 1, y)) {
                    continue;
                }
                city.Attach(world.CreateCity(owner, name, -1, x, y, nullptr, 0, 0, 0, -1, 0, 1));
            }
        }
    }
    if (CPlayer* player = world.GetPlayer(owner); player != nullptr && city) {
        player->MakeFirstCityCapital();
    }
    return city;
}

struct SDiplomacyBenchScreen
{
    benchmainscreen::SNullDeviceGame game;
    CDiplomacyWnd* screen = nullptr; // a child of game.root
    int32_t local = -1;
    int32_t other = -1;
    SmartPtr<CCity> home;
    SmartPtr<CCity> abroad;
};
SDiplomacyBenchScreen g_Diplomacy;

// The null device and the headless game on the bench's map, as
// benchmainscreen::StartNullDeviceGame starts City_Test.
bool StartDiplomacyBenchGame(benchmainscreen::SNullDeviceGame& game)
{
    game.tried = true;
    std::error_code error;
    std::filesystem::current_path(SUNDERMOOR_DATA_DIR, error);
    game.graphics.tool = "DiplomacyBench";
    game.graphicsStarted = StartToolNullGraphics(SUNDERMOOR_DATA_DIR, benchmainscreen::SCREEN_WIDTH,
                                                 benchmainscreen::SCREEN_HEIGHT, false, game.graphics);
    if (!game.graphicsStarted) {
        game.failure = "the null device did not start";
        return false;
    }
    LoadGameFonts(game.graphics);
    SHeadlessGameSetup setup;
    setup.mapName = DIPLOMACY_BENCH_MAP;
    setup.computerPlayers = 2;
    setup.humanFirstPlayer = true;
    setup.seed = benchmainscreen::SCREEN_SEED;
    game.gameStarted = benchgame::StartBenchGame(setup, nullptr) != nullptr;
    if (!game.gameStarted) {
        game.failure = std::string("the headless game on ") + DIPLOMACY_BENCH_MAP + " did not start";
        return false;
    }
    ScanLayoutFolder((std::string(SUNDERMOOR_DATA_DIR) + "/Screens").c_str(), 0);
    RegisterGameControls();
    return true;
}

CDiplomacyWnd* GetDiplomacyBenchScreen(std::string& failure)
{
    SDiplomacyBenchScreen& bench = g_Diplomacy;
    if (!bench.game.tried && StartDiplomacyBenchGame(bench.game)) {
        CWorld* world = GetWorld();
        bench.local = world->LocalPlayerIndex;
        for (int32_t index = 0; index < world->GetNumPlayers() && bench.other < 0; ++index) {
            const CPlayer* player = world->GetPlayer(index);
            if (index != bench.local && player != nullptr && player->IsAI() &&
                player->IsMajorFaction() != 0) {
                bench.other = index;
            }
        }
        if (bench.other < 0) {
            bench.game.failure = "the game seats no computer faction";
        } else {
            bench.home = FoundDiplomacyBenchCapital(*world, bench.local, 2, 2, "Benchgate");
            bench.abroad = FoundDiplomacyBenchCapital(*world, bench.other, world->GetMapWidth() - 3,
                                                      world->GetMapHeight() - 3, "Farmere");
            if (!bench.home || !bench.abroad) {
                bench.game.failure = "no capital could be founded at a far end of the map";
            }
        }
        if (bench.game.failure.empty()) {
            world->GetPlayer(bench.other)->SetRelationLevel(bench.local, 7);
            world->GetPlayer(bench.local)->SetRelationLevel(bench.other, 7);
            bench.screen = new CDiplomacyWnd(&bench.game.root);
            bench.screen->LoadResources();
            bench.screen->Initialize();
            bench.screen->OpenConversation(bench.local, bench.other);
            DeliverQueuedEvents();
            bench.screen->SetMode(CDiplomacyWnd::MODE_TREATY, false);
        }
    }
    failure = bench.game.failure;
    if (failure.empty() && (bench.screen == nullptr || bench.screen->GetLeftScroll() == nullptr)) {
        failure = "the diplomacy screen made no asset scroll";
    }
    return failure.empty() ? bench.screen : nullptr;
}

void EndDiplomacyBenchScreen()
{
    SDiplomacyBenchScreen& bench = g_Diplomacy;
    bench.home = SmartPtr<CCity>();
    bench.abroad = SmartPtr<CCity>();
    benchmainscreen::EndNullDeviceGame(bench.game, bench.screen != nullptr);
    bench.screen = nullptr;
}

bool IsTradeRouteListed(const CCustomListBox& scroll)
{
    for (uint32_t index = 0; index < scroll.GetEntryCount(); ++index) {
        auto* row = dynamic_cast<CDiplomacyScrollItemEntryWnd*>(scroll.GetEntry(index));
        if (row == nullptr) {
            continue;
        }
        SmartPtr<CTreatyType> type;
        type.Attach(row->GetTreatyType());
        if (type && type->IsTradeRouteTreaty()) {
            return true;
        }
    }
    return false;
}

void BM_DiplomacyTreatyPage(benchmark::State& state)
{
    std::string failure;
    CDiplomacyWnd* screen = GetDiplomacyBenchScreen(failure);
    if (screen == nullptr) {
        state.SkipWithError(failure.c_str());
        return;
    }
    CPlayer* local = screen->GetLocalPlayer();
    std::vector<double> times;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        screen->BuildScroll(local);
        screen->FitScrollHeight(screen->GetLeftScroll());
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        times.push_back(benchmainscreen::TicksToMilliseconds(ticks));
    }
    state.counters["p99_ms"] = benchmainscreen::Percentile(times, 0.99);
    state.counters["rows"] = double(screen->GetLeftScroll()->GetEntryCount());
    state.counters["route"] = IsTradeRouteListed(*screen->GetLeftScroll()) ? 1.0 : 0.0;
}
BENCHMARK(BM_DiplomacyTreatyPage)
    ->Iterations(DIPLOMACY_BENCH_REFRESHES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- The program's frame ----

void BM_DiplomacyFrame(benchmark::State& state)
{
    if (!benchmainscreen::IsFrameRowReady(state)) {
        return;
    }
    const CWorld* world = GetWorld();
    if (world == nullptr || world->GetPlayer(0) == nullptr || world->GetPlayer(1) == nullptr) {
        state.SkipWithError("the sample has no players 0 and 1");
        return;
    }
    OpenDiplomacy(0, 1);
    benchmainscreen::RunFrames(benchmainscreen::SETTLE_FRAMES);
    if (GetDiplomacyWnd() == nullptr || GetDiplomacyWnd()->IsHidden(true)) {
        state.SkipWithError("the diplomacy screen did not open over the sample");
        return;
    }
    benchmainscreen::TimeScreenFrame(state);
}
} // namespace

int main(int argc, char** argv)
{
    benchmainscreen::SScreenBench bench;
    bench.tool = "DiplomacyBench";
    bench.frameRow = "BM_DiplomacyFrame";
    bench.frame = &BM_DiplomacyFrame;
    bench.endNullDeviceRows = &EndDiplomacyBenchScreen;
    return benchmainscreen::RunScreenBench(argc, argv, bench);
}
