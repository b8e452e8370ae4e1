// The unit design pages and the design files.
//
// Rows:
// - BM_ReadDesignFilesAtStart: a user folder whose "Units" folder holds 500
//   design files (players' designs made from the sample's designable types,
//   each with its equipment, perks, colours and a long description), read
//   as the start-up reads them (LoadUserUnitDesigns, the folder loader with
//   the end-of-load steps of the designs), over the sample definitions;
//   ms a read of all 500. Between reads the designs leave the registry
//   again (not timed).
// - BM_DesignPageOpen: on the null device, over a headless game on
//   City_Test with 300 item types of the bench's own (helmets, body armour,
//   boots, bracers, one-handed weapons and accessories, none behind a
//   technology) beside the sample's: the design page opened for the local
//   player on a random body (the rules' offers, the list's rows, the
//   preview unit, the stats) and refreshed; ms an opening.
// - BM_DesignRowClick: the same page on the armour tab, a click on a
//   helmet's row (two helmets in turn, so that each click changes the
//   design) and the page refreshed after it; ms a click, the goal under
//   50 ms (p99_ms).
// - BM_DesignPageFrame: under xvfb-run -a, the game program itself after
//   loading the screens' sample game (--sample PATH or
//   SUNDERMOOR_SCREENS_SAMPLE, as MainScreenBench): the kingdom window's
//   designs list, then New, the design page shown with its figure; its
//   frames as the game draws them (x_empty: over an empty frame of the draw
//   manager).
// Bench-only.

#include "BenchMainScreen.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Defs/UserItemFiles.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/UnitScreens/UnitDesignEntryWnd.h"
#include "game/Screens/UnitScreens/UnitDesignWnd.h"
#include "game/Screens/UnitScreens/UnitDesignsSubWnd.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace
{
constexpr int32_t DESIGN_FILE_COUNT = 500;
constexpr const char* DESIGN_BENCH_PREFIX = "BenchDesign_";

// The sample definitions and a user folder of design files, made once.
class CDesignFileSet
{
public:
    CDesignFileSet()
    {
        if (LoadHeadlessDefinitions(SUNDERMOOR_DATA_DIR) == 0) {
            return;
        }
        m_Folder = std::filesystem::temp_directory_path().string() + "/sundermoor-designbench-" +
                   std::to_string(::getpid());
        std::vector<SmartPtr<CUnitType>> bases;
        for (int32_t index = 0; index < GetUnitTypeCount(); ++index) {
            SmartPtr<CUnitType> type;
            type.Attach(GetUnitTypeByIndex(index));
            if (type && type->CanBeDesigned() != 0 && type->IsSovereign() == 0) {
                bases.push_back(type);
            }
        }
        if (bases.empty()) {
            return;
        }
        const std::string description(400, 'd');
        const float colour[4] = {0.5f, 0.25f, 0.75f, 1.0f};
        for (int32_t n = 0; n < DESIGN_FILE_COUNT; ++n) {
            SmartPtr<CUnitType> design(new CUnitType(bases[size_t(n) % bases.size()].Get()));
            design->SetKeepAlive(0);
            char name[64];
            std::snprintf(name, sizeof(name), "%s%03ld", DESIGN_BENCH_PREFIX, long(n));
            design->SetInternalName(name, 1);
            design->SetUserDesigned(1);
            design->SetField("DisplayName", name);
            design->SetField("Description", description.c_str());
            design->SetColor(CUnitType::MATERIAL_SLOT_FIRST + n % 14, colour);
            if (FAILED(design->WriteDesignFile(m_Folder.c_str(), name, 1))) {
                return;
            }
        }
        m_Ready = true;
    }

    ~CDesignFileSet()
    {
        RemoveDesigns();
        if (!m_Folder.empty()) {
            std::error_code error;
            std::filesystem::remove_all(m_Folder, error);
        }
        UnloadHeadlessDefinitions();
    }

    bool IsReady() const { return m_Ready; }
    const std::string& GetFolder() const { return m_Folder; }

    // The designs read by the last load leave the registry.
    int32_t RemoveDesigns()
    {
        int32_t removed = 0;
        for (int32_t n = 0; n < DESIGN_FILE_COUNT; ++n) {
            char name[64];
            std::snprintf(name, sizeof(name), "%s%03ld", DESIGN_BENCH_PREFIX, long(n));
            SmartPtr<CUnitType> type;
            type.Attach(FindUnitTypeByName(name));
            if (type) {
                RemoveUnitType(type.Get());
                ++removed;
            }
        }
        return removed;
    }

private:
    std::string m_Folder;
    bool m_Ready = false;
};

// Made at its row's first use; ended before the page's rows start their
// own game (it holds the headless definitions).
std::unique_ptr<CDesignFileSet> g_DesignFileSet;

CDesignFileSet& GetDesignFileSet()
{
    if (!g_DesignFileSet) {
        g_DesignFileSet = std::make_unique<CDesignFileSet>();
    }
    return *g_DesignFileSet;
}

void EndDesignFileSet()
{
    g_DesignFileSet.reset();
}

void BM_ReadDesignFilesAtStart(benchmark::State& state)
{
    CDesignFileSet& set = GetDesignFileSet();
    if (!set.IsReady()) {
        state.SkipWithError("the sample definitions or the design files could not be made");
        return;
    }
    int32_t read = 0;
    for (auto _ : state) {
        const uint32_t failures = LoadUserUnitDesigns(set.GetFolder());
        benchmark::DoNotOptimize(failures);
        state.PauseTiming();
        read = set.RemoveDesigns();
        state.ResumeTiming();
        if (failures != 0 || read != DESIGN_FILE_COUNT) {
            state.SkipWithError("not every design file was read");
            return;
        }
    }
    state.counters["designs"] = double(read);
}
BENCHMARK(BM_ReadDesignFilesAtStart)->Unit(benchmark::kMillisecond);

// ---- The design page on the null device ----

constexpr int32_t PAGE_BENCH_ITEMS = 300;
constexpr int64_t PAGE_BENCH_OPENINGS = 30;
constexpr int64_t PAGE_BENCH_CLICKS = 200;
constexpr int32_t PAGE_BENCH_LOAD_FRAMES = 200;
constexpr int32_t PAGE_BENCH_ARMOUR_TAB = 2;
constexpr const char* PAGE_BENCH_HELMETS[2] = {"BenchItem_000", "BenchItem_006"};

// Six kinds in turn: helmets, body armour, boots, bracers, one-handed
// weapons and accessories, each with a stat bonus and a gold cost.
void AddPageBenchItems()
{
    static const char* const KINDS[6] = {"<Type>Head</Type><CanBeEquipped>1</CanBeEquipped>",
                                         "<Type>Torso</Type><CanBeEquipped>1</CanBeEquipped>",
                                         "<Type>Boots</Type><CanBeEquipped>1</CanBeEquipped>",
                                         "<Type>Forearms</Type><CanBeEquipped>1</CanBeEquipped>",
                                         "<Type>Weapon</Type><WeaponType>OneHanded</WeaponType>"
                                         "<CanBeEquipped>1</CanBeEquipped>",
                                         "<IsAccessory>1</IsAccessory><IsUsable>0</IsUsable>"};
    static const char* const STATS[6] = {"UnitStat_Defense", "UnitStat_Defense", "UnitStat_Dodge",
                                         "UnitStat_Defense", "UnitStat_Attack", "UnitStat_Dodge"};
    std::string text = "<GameItemTypes>";
    for (int32_t index = 0; index < PAGE_BENCH_ITEMS; ++index) {
        const int32_t kind = index % 6;
        char item[768];
        std::snprintf(item, sizeof(item),
                      "<GameItemType InternalName='BenchItem_%03d'><DisplayName>Bench Item %03d</DisplayName>"
                      "<Description>An item of the bench.</Description>%s<Weight>%d</Weight>"
                      "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                      "<StrVal>%s</StrVal><Value>%d</Value></GameModifier>"
                      "<ProductionRequirement><Type>Resource</Type><Attribute>Gold</Attribute>"
                      "<Value>%d</Value></ProductionRequirement></GameItemType>",
                      int(index), int(index), KINDS[kind], int(1 + index % 3), STATS[kind], int(1 + index % 4),
                      int(5 + index % 10));
        text += item;
    }
    text += "</GameItemTypes>";
    GenericLoadXMLBuffer(text.data(), text.size(), "UnitDesignBenchItems.xml", nullptr, nullptr, 0);
}

struct SPageBench
{
    benchmainscreen::SNullDeviceGame game;
    CUnitDesignWnd* page = nullptr;   // a child of game.root
    CPlayer* player = nullptr;        // the world's local player
};
SPageBench g_PageBench;

CUnitDesignWnd* GetPageBench(std::string& failure)
{
    SPageBench& bench = g_PageBench;
    if (!bench.game.tried) {
        EndDesignFileSet();
        if (!benchmainscreen::StartNullDeviceGame(bench.game, "UnitDesignBench", &AddPageBenchItems)) {
            failure = bench.game.failure;
            return nullptr;
        }
        CWorld* world = GetWorld();
        bench.player = world != nullptr ? world->GetLocalPlayer() : nullptr;
        bench.page = new CUnitDesignWnd(&bench.game.root);
        bench.page->LoadResources();
        for (int32_t frame = 0; frame < PAGE_BENCH_LOAD_FRAMES && bench.page->PollResources() == 0; ++frame) {
            WaitForToolTasks(bench.game.graphics);
        }
        bench.page->Initialize();
        bench.page->OpenDesign(bench.player, nullptr);
        bench.page->Show();
        bench.page->Refresh();
        const CCustomListBox* list = bench.page->GetDesignList();
        if (bench.player == nullptr) {
            bench.game.failure = "the headless game has no local player";
        } else if (list == nullptr || list->GetEntryCount() == 0) {
            bench.game.failure = "the design page lists no rows";
        }
    }
    failure = bench.game.failure;
    return failure.empty() ? bench.page : nullptr;
}

void EndPageBench()
{
    EndDesignFileSet();
    SPageBench& bench = g_PageBench;
    benchmainscreen::EndNullDeviceGame(bench.game, bench.page != nullptr);
    bench.page = nullptr;
}

void BM_DesignPageOpen(benchmark::State& state)
{
    std::string failure;
    CUnitDesignWnd* page = GetPageBench(failure);
    if (page == nullptr) {
        state.SkipWithError(failure.c_str());
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        page->OpenDesign(g_PageBench.player, nullptr);
        page->Refresh();
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        times.push_back(benchmainscreen::TicksToMilliseconds(ticks));
    }
    state.counters["p99_ms"] = benchmainscreen::Percentile(times, 0.99);
    state.counters["rows"] = double(page->GetDesignList()->GetEntryCount());
    state.counters["item_types"] = double(GetGameItemTypeCount());
}
BENCHMARK(BM_DesignPageOpen)->Iterations(PAGE_BENCH_OPENINGS)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DesignRowClick(benchmark::State& state)
{
    std::string failure;
    CUnitDesignWnd* page = GetPageBench(failure);
    if (page == nullptr) {
        state.SkipWithError(failure.c_str());
        return;
    }
    page->OpenDesign(g_PageBench.player, nullptr);
    page->SelectTab(PAGE_BENCH_ARMOUR_TAB);
    CUnitDesignEntryWnd* rows[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        SmartPtr<CGameItemType> helmet;
        helmet.Attach(FindGameItemType(PAGE_BENCH_HELMETS[i], 0));
        rows[i] = helmet ? page->FindItemRow(helmet.Get()) : nullptr;
        if (rows[i] == nullptr) {
            state.SkipWithError((std::string("the armour tab has no row of ") + PAGE_BENCH_HELMETS[i]).c_str());
            return;
        }
    }
    std::vector<double> times;
    int64_t changed = 0;
    int next = 0;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        changed += page->ToggleListRow(rows[next], true);
        page->Refresh();
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        next = 1 - next;
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        times.push_back(benchmainscreen::TicksToMilliseconds(ticks));
    }
    state.counters["p99_ms"] = benchmainscreen::Percentile(times, 0.99);
    state.counters["changed"] = double(changed);
    state.counters["rows"] = double(page->GetDesignList()->GetEntryCount());
    if (changed < int64_t(times.size())) {
        state.SkipWithError("a click on a helmet's row changed nothing");
    }
}
BENCHMARK(BM_DesignRowClick)->Iterations(PAGE_BENCH_CLICKS)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- The design page in the program ----

struct SFrameBench
{
    bool tried = false;
    std::string failure;
};
SFrameBench g_FrameBench;

// The kingdom window on its designs list, then New: the design page shown.
CUnitDesignWnd* ShowFrameBenchPage()
{
    SFrameBench& bench = g_FrameBench;
    if (!bench.tried) {
        bench.tried = true;
        // The popup the sample raises as it is loaded (the capital's pending
        // level-up) would hold the queue: it is put away as its own close does.
        if (COrvanePopupManager* popups = GetOrvanePopupManager()) {
            if (MWin* current = popups->GetCurrentWindow(); current != nullptr && !current->IsHidden(false)) {
                current->Hide(true);
            }
        }
        OpenKingdomTab0();
        benchmainscreen::RunFrames(benchmainscreen::SETTLE_FRAMES);
        CUnitDesignsSubWnd* list = GetUnitDesignsSubWnd();
        CWorld* world = GetWorld();
        if (list == nullptr || list->IsHidden(true) || world == nullptr) {
            bench.failure = "the kingdom window did not open on its designs list over the sample";
        } else {
            list->OpenDesignPage(world->GetLocalPlayer(), nullptr);
            benchmainscreen::RunFrames(benchmainscreen::SETTLE_FRAMES);
        }
    }
    CUnitDesignWnd* page = GetUnitDesignWnd();
    if (bench.failure.empty() && (page == nullptr || page->IsHidden(true))) {
        bench.failure = "the design page did not show after New";
    }
    return bench.failure.empty() ? page : nullptr;
}

void BM_DesignPageFrame(benchmark::State& state)
{
    if (!benchmainscreen::IsFrameRowReady(state)) {
        return;
    }
    if (ShowFrameBenchPage() == nullptr) {
        state.SkipWithError(g_FrameBench.failure.c_str());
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
    state.SetLabel(std::string(benchmainscreen::SAMPLE_NAME) + ", the design page on a random body");
}
} // namespace

int main(int argc, char** argv)
{
    benchmainscreen::SScreenBench bench;
    bench.tool = "UnitDesignBench";
    bench.frameRow = "BM_DesignPageFrame";
    bench.frame = &BM_DesignPageFrame;
    bench.endNullDeviceRows = &EndPageBench;
    return benchmainscreen::RunScreenBench(argc, argv, bench);
}
