// The unit screens: the level-up, recruit, trade-equipment and unit details
// windows.
//
// Rows:
// - BM_TradeSelectionPreview: on the null device, over a headless game on
//   City_Test with 30 item types of the bench's own (each raising stats of
//   the bench's own, so that the two sides list 20 stats): the trade
//   window open on two champions of the local player, each carrying 30
//   items; a click on a row of side one (two rows in turn) up to both
//   sides' previewed stats and loads; ms a selection, the goal under 16 ms
//   (p99_ms).
// - BM_UnitDetailsOpen: the same game: the unit details screen opened on
//   the first champion's Equipment tab (its 30 items listed), as the
//   popup manager opens it (the payload, then Show); ms an opening, the
//   screen hidden between openings (not timed).
// - BM_UnitScreensFrame: under xvfb-run -a, the game program itself after
//   loading the unit screens' sample game (--sample PATH or
//   SUNDERMOOR_SCREENS_SAMPLE, as MainScreenBench; made by
//   "tests/tools/screens_sample.sh AUTOPLAY INSTALL USER UnitsSample" as
//   USER/Saves/UnitsSample.OrvSav): the sovereign selected in the capital
//   and its shop action taken: the trade window in shop mode (the two
//   figures, the lists, the previews) over the main screen; its frames as
//   the game draws them (x_empty: over an empty frame of the draw
//   manager; screens_ms: over a flat map).
// Bench-only.

#include "BenchMainScreen.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWin.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Screens/UnitScreens/TradeEquipmentWnd.h"
#include "game/Screens/UnitScreens/UnitDesignEntryWnd.h"
#include "game/Screens/UnitScreens/UnitDetailsWnd.h"
#include "game/Shell/MapSelection.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
struct SUnitScreensFrameBench
{
    bool tried = false;
    std::string failure;
};
SUnitScreensFrameBench g_UnitScreensFrameBench;

// The popup the sample raises as it is loaded (the capital's pending
// level-up) put away as its own close does, and the sovereign selected.
bool ShowUnitScreensFrameBench()
{
    SUnitScreensFrameBench& bench = g_UnitScreensFrameBench;
    if (!bench.tried) {
        bench.tried = true;
        if (COrvanePopupManager* popups = GetOrvanePopupManager()) {
            if (MWin* current = popups->GetCurrentWindow(); current != nullptr && !current->IsHidden(false)) {
                current->Hide(true);
            }
        }
        CWorld* world = GetWorld();
        const CPlayer* player = world != nullptr ? world->GetLocalPlayer() : nullptr;
        SmartPtr<CUnit> sovereign;
        sovereign.Attach(player != nullptr ? player->GetSovereign() : nullptr);
        if (!sovereign || SelectUnitByID(sovereign->GetObjectID()) == 0) {
            bench.failure = "the sovereign of the sample's local player was not selected";
        } else {
            // The sovereign's shop action, as its button gives it: the trade
            // window in shop mode over the main screen.
            sovereign->PerformUnitAction(CUnit::ACTION_VISIT_SHOP, 1, world->LocalPlayerIndex);
            benchmainscreen::RunFrames(benchmainscreen::SETTLE_FRAMES);
            const CTradeEquipmentWnd* trade = GetTradeEquipmentWnd();
            if (trade == nullptr || trade->IsHidden(false)) {
                bench.failure = "the sovereign's shop action did not show the trade window";
            }
        }
    }
    return bench.failure.empty();
}

void BM_UnitScreensFrame(benchmark::State& state)
{
    if (!benchmainscreen::IsFrameRowReady(state)) {
        return;
    }
    if (!ShowUnitScreensFrameBench()) {
        state.SkipWithError(g_UnitScreensFrameBench.failure.c_str());
        return;
    }
    benchmainscreen::TimeScreenFrame(state);
    state.SetLabel("UnitsSample, the trade window in shop mode");
}

// ---- The trade window and the details screen on the null device ----

constexpr int32_t SCREENS_BENCH_ITEMS = 30;
constexpr int32_t SCREENS_BENCH_STATS = 20;
constexpr int64_t SCREENS_BENCH_SELECTIONS = 200;
constexpr int64_t SCREENS_BENCH_OPENINGS = 30;
constexpr int32_t SCREENS_BENCH_LOAD_FRAMES = 200;
// The stat groupings the trade window lists (ability and calculated stats).
constexpr const char* SCREENS_BENCH_STAT_GROUPING = "AbilityStat";

// Stats of the bench's own until the trade window's groupings hold 20, and
// 30 item types, each raising two of them (weapons, armour, accessories
// and items to use in turn).
void AddUnitScreensBenchDefinitions()
{
    int32_t listed = 0;
    for (int32_t category : {0, 2}) {
        UnitStatTypeList stats;
        GetUnitStatTypesOfCategory(stats, category, 0);
        listed += int32_t(stats.size());
    }
    const int32_t added = listed < SCREENS_BENCH_STATS ? SCREENS_BENCH_STATS - listed : 0;
    std::string text = "<UnitStatTypes>";
    for (int32_t index = 0; index < added; ++index) {
        char stat[256];
        std::snprintf(stat, sizeof(stat),
                      "<UnitStatType InternalName='BenchStat_%02d'><DisplayName>Bench Stat %02d</DisplayName>"
                      "<UnitStatGrouping>%s</UnitStatGrouping></UnitStatType>",
                      int(index), int(index), SCREENS_BENCH_STAT_GROUPING);
        text += stat;
    }
    text += "</UnitStatTypes>";
    if (added > 0) {
        GenericLoadXMLBuffer(text.data(), text.size(), "UnitScreensBenchStats.xml", nullptr, nullptr, 0);
    }
    static const char* const KINDS[4] = {"<Type>Weapon</Type><WeaponType>OneHanded</WeaponType>"
                                         "<CanBeEquipped>1</CanBeEquipped>",
                                         "<Type>Torso</Type><CanBeEquipped>1</CanBeEquipped>",
                                         "<IsAccessory>1</IsAccessory><IsUsable>0</IsUsable>", "<IsUsable>1</IsUsable>"};
    const int32_t stats = added > 0 ? added : 1;
    text = "<GameItemTypes>";
    for (int32_t index = 0; index < SCREENS_BENCH_ITEMS; ++index) {
        char item[1024];
        std::snprintf(item, sizeof(item),
                      "<GameItemType InternalName='BenchTradeItem_%02d'><DisplayName>Bench Item %02d</DisplayName>"
                      "<Description>An item of the bench.</Description>%s<Weight>%d</Weight>"
                      "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                      "<StrVal>%s</StrVal><Value>%d</Value></GameModifier>"
                      "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                      "<StrVal>BenchStat_%02d</StrVal><Value>%d</Value></GameModifier></GameItemType>",
                      int(index), int(index), KINDS[index % 4], int(1 + index % 3),
                      index % 2 == 0 ? "UnitStat_Attack" : "UnitStat_Defense", int(1 + index % 4),
                      int(index % stats), int(2 + index % 5));
        text += item;
    }
    text += "</GameItemTypes>";
    GenericLoadXMLBuffer(text.data(), text.size(), "UnitScreensBenchItems.xml", nullptr, nullptr, 0);
}

struct SScreensBench
{
    benchmainscreen::SNullDeviceGame game;
    SmartPtr<CUnit> champions[2];
    CTradeEquipmentWnd* trade = nullptr;   // a child of game.root
    CUnitDetailsWnd* details = nullptr;    // a child of game.root
};
SScreensBench g_ScreensBench;

// A champion of the local player at the sovereign's tile carrying the
// bench's 30 items; null when none could be made.
SmartPtr<CUnit> MakeScreensBenchChampion(CWorld& world, const CUnit& sovereign)
{
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName(sovereign.GetUnitType() != nullptr ? sovereign.GetUnitType()->GetInternalName()
                                                                      : ""));
    SmartPtr<CMobileGameObject> made;
    if (type) {
        made.Attach(world.CreateUnitByClass(CWorld::UNIT_CLASS_CODE_CHAMPION, world.LocalPlayerIndex, "Bench Hero",
                                            sovereign.GetTileX(), sovereign.GetTileY(), type.Get(), 1, 1, -1, -1,
                                            -1));
    }
    SmartPtr<CUnit> champion(dynamic_cast<CUnit*>(made.Get()));
    for (int32_t index = 0; champion && index < SCREENS_BENCH_ITEMS; ++index) {
        char name[64];
        std::snprintf(name, sizeof(name), "BenchTradeItem_%02d", int(index));
        SmartPtr<CGameItemType> itemType;
        itemType.Attach(FindGameItemType(name, 0));
        SmartPtr<CGameItem> item;
        item.Attach(itemType ? world.CreateItem(itemType.Get(), -1) : nullptr);
        if (item) {
            champion->AddPersonalItem(item.Get());
        }
    }
    return champion;
}

template <class TWindow>
TWindow* MakeScreensBenchWindow(SScreensBench& bench)
{
    auto* window = new TWindow(&bench.game.root);
    window->LoadResources();
    for (int32_t frame = 0; frame < SCREENS_BENCH_LOAD_FRAMES && window->PollResources() == 0; ++frame) {
        WaitForToolTasks(bench.game.graphics);
    }
    return window;
}

// The game, the two champions and both windows, made at the first row.
SScreensBench* GetScreensBench(std::string& failure)
{
    SScreensBench& bench = g_ScreensBench;
    if (!bench.game.tried) {
        if (!benchmainscreen::StartNullDeviceGame(bench.game, "UnitScreensBench", &AddUnitScreensBenchDefinitions)) {
            failure = bench.game.failure;
            return nullptr;
        }
        CWorld* world = GetWorld();
        const CPlayer* player = world != nullptr ? world->GetLocalPlayer() : nullptr;
        SmartPtr<CUnit> sovereign;
        sovereign.Attach(player != nullptr ? player->GetSovereign() : nullptr);
        if (!sovereign) {
            bench.game.failure = "the headless game's local player has no sovereign";
        } else {
            for (SmartPtr<CUnit>& champion : bench.champions) {
                champion = MakeScreensBenchChampion(*world, *sovereign);
            }
            bench.trade = MakeScreensBenchWindow<CTradeEquipmentWnd>(bench);
            bench.details = MakeScreensBenchWindow<CUnitDetailsWnd>(bench);
            if (!bench.champions[0] || !bench.champions[1] ||
                bench.champions[0]->GetPersonalItemCount() != uint32_t(SCREENS_BENCH_ITEMS)) {
                bench.game.failure = "the bench's champions or their 30 items were not made";
            }
        }
    }
    failure = bench.game.failure;
    return failure.empty() ? &bench : nullptr;
}

// The first two item rows of the list.
bool FindTradeBenchRows(CCustomListBox* list, CUnitDesignEntryWnd* (&rows)[2])
{
    int found = 0;
    for (uint32_t index = 0; list != nullptr && index < list->GetEntryCount() && found < 2; ++index) {
        if (auto* row = dynamic_cast<CUnitDesignEntryWnd*>(list->GetEntry(index))) {
            rows[found++] = row;
        }
    }
    return found == 2;
}

void BM_TradeSelectionPreview(benchmark::State& state)
{
    std::string failure;
    SScreensBench* bench = GetScreensBench(failure);
    if (bench == nullptr) {
        state.SkipWithError(failure.c_str());
        return;
    }
    CTradeEquipmentWnd* trade = bench->trade;
    const std::vector<CUnit*> units = {bench->champions[0].Get(), bench->champions[1].Get()};
    SmartPtr<CTradeEquipmentWndMessageData> payload(
        new CTradeEquipmentWndMessageData(units[0], units, nullptr, 0, 0));
    trade->SetMessageData(payload.Get());
    trade->Show();
    CUnitDesignEntryWnd* rows[2] = {nullptr, nullptr};
    if (trade->GetSideTwoUnit() != units[1] ||
        !FindTradeBenchRows(trade->GetList(CTradeEquipmentWnd::CONTROL_LIST_1), rows)) {
        state.SkipWithError("the trade window did not open on both champions with their rows");
        return;
    }
    std::vector<double> times;
    int next = 0;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        trade->SelectRow(rows[next], false);
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        next = 1 - next;
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        times.push_back(benchmainscreen::TicksToMilliseconds(ticks));
    }
    state.counters["p99_ms"] = benchmainscreen::Percentile(times, 0.99);
    state.counters["stats_a_side"] = double(trade->GetStatRows(1).size());
    state.counters["rows_side_one"] =
        double(trade->GetList(CTradeEquipmentWnd::CONTROL_LIST_1)->GetEntryCount());
    trade->Hide();
}
BENCHMARK(BM_TradeSelectionPreview)
    ->Iterations(SCREENS_BENCH_SELECTIONS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_UnitDetailsOpen(benchmark::State& state)
{
    std::string failure;
    SScreensBench* bench = GetScreensBench(failure);
    if (bench == nullptr) {
        state.SkipWithError(failure.c_str());
        return;
    }
    CUnitDetailsWnd* details = bench->details;
    CUnit* champion = bench->champions[0].Get();
    std::vector<double> times;
    uint32_t listed = 0;
    for (auto _ : state) {
        SmartPtr<CUnitDetailsWndMessageData> payload(new CUnitDetailsWndMessageData(champion, 0, 0));
        const int64_t start = platform::GetPerformanceCounter();
        details->SetMessageData(payload.Get());
        details->Show();
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        times.push_back(benchmainscreen::TicksToMilliseconds(ticks));
        state.PauseTiming();
        const auto* list =
            dynamic_cast<const CCustomListBox*>(details->GetDetailsControl(CUnitDetailsWnd::CONTROL_EQUIPMENT_LIST));
        listed = list != nullptr ? list->GetEntryCount() : 0;
        details->Hide();
        state.ResumeTiming();
    }
    state.counters["p99_ms"] = benchmainscreen::Percentile(times, 0.99);
    state.counters["list_rows"] = double(listed);
    if (listed < uint32_t(SCREENS_BENCH_ITEMS)) {
        state.SkipWithError("the Equipment tab did not list the champion's 30 items");
    }
}
BENCHMARK(BM_UnitDetailsOpen)->Iterations(SCREENS_BENCH_OPENINGS)->UseManualTime()->Unit(benchmark::kMillisecond);

// Everything the null-device rows made let go before the program's own
// game starts.
void EndUnitScreensNullDeviceRows()
{
    SScreensBench& bench = g_ScreensBench;
    for (SmartPtr<CUnit>& champion : bench.champions) {
        champion.Reset();
    }
    benchmainscreen::EndNullDeviceGame(bench.game, bench.trade != nullptr || bench.details != nullptr);
    bench.trade = nullptr;
    bench.details = nullptr;
}
} // namespace

int main(int argc, char** argv)
{
    benchmainscreen::SScreenBench bench;
    bench.tool = "UnitScreensBench";
    bench.frameRow = "BM_UnitScreensFrame";
    bench.frame = &BM_UnitScreensFrame;
    bench.endNullDeviceRows = &EndUnitScreensNullDeviceRows;
    return benchmainscreen::RunScreenBench(argc, argv, bench);
}
