// CreatorBench: what the sovereign creator's appearance page makes the
// player wait for.
//
// On the recording null device (no display needed; the install's pictures
// indexed and the game's fonts loaded, as the shell does), over the bundled
// definitions with 500 pieces of gear of the bench's own (every wearable
// slot but the face in turn, each offered for sovereign customisation, cost
// 0 to 6), BM_EquipmentListFirstFill/500: the appearance page made under a
// plain root from the install's layouts and tables, its row layouts' textures
// loaded by the draw manager's task passes, a copy of a bundled sovereign as
// its unit type. Each iteration is a first fill of the equipment list
// (FillEquipmentList on an empty list: every row built from its
// layout, the headers, the affordability of each row); the rows are deleted
// between iterations, untimed. ms a fill; rows the list's rows, gear those
// of the bench's own.
//
// Under xvfb-run -a, BM_AppearanceClickFrame: the program runs in process as
// a player starts it (BenchGameProgram.h) in a fresh user folder, in a
// 1280 x 800 window with the intro skipped, drawing on the main thread
// through Mesa's llvmpipe. Once its definitions are read and the title
// movie shows, the creator is asked for as the choose-sovereign screen's
// New asks (popup kind 7) and turned to its appearance page, equipment
// sub-page. Each iteration is one click on the first row every sovereign
// can afford (the list's selection, notified, as the player's click makes
// it): the item worn or taken off in turn, the points and the preview's
// figure remade, then one drawn frame of the shell's pump. ms a click and
// its frame; the aim is under 100 ms. p99_ms; frame_ms a frame of the
// page without a click; stages, figures and equipment the preview's scene
// rebuilds a click (a stage set up, a figure built, a figure that took over
// new equipment).
//
//   cmake --build --preset default --target CreatorBench
//   xvfb-run -a build/default/bench/CreatorBench

#include "BenchFrontEndScreen.h"
#include "BenchGameFonts.h"
#include "BenchGameProgram.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/DrawManager.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MovieWindow.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/OrvanePopupManager.h"
#include "game/OrvaneShell.h"
#include "game/PopupWindows.h"
#include "game/Screens/FrontEnd/BGBinkWnd.h"
#include "game/Screens/FrontEnd/CreateSovereignAppearanceSubWnd.h"
#include "game/Screens/FrontEnd/CreateSovereignRows.h"
#include "game/Screens/FrontEnd/CreateSovereignWnd.h"
#include "game/Screens/FrontEnd/CreateSovereignWndMessageData.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/InGameScreens.h"
#include "platform/os/Clock.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
// ---- Figures ----

// ---- The equipment list's first fill on the null device ----

constexpr int32_t CREATOR_BENCH_GEAR = 500;
constexpr int32_t CREATOR_BENCH_NULL_WIDTH = 1024;
constexpr int32_t CREATOR_BENCH_NULL_HEIGHT = 768;
// The task passes the page's row layouts may take to load their textures.
constexpr uint32_t CREATOR_BENCH_LOAD_PASSES = 200;
constexpr const char* CREATOR_BENCH_GEAR_PREFIX = "Item_CreatorBench_";
// Bundled sovereigns the page may dress, the first found taken.
constexpr const char* CREATOR_BENCH_SOVEREIGNS[] = {"Sovereign_Kingdom_Male_Basic", "Sovereign_Brightwater"};
// Every wearable slot but the face (which always stays on), in turn.
constexpr const char* CREATOR_BENCH_SLOTS[] = {"Head",     "HeadAccessory", "Torso",     "Surcoat", "Cloak",
                                               "Forearms", "Weapon",        "LowerBody", "Boots"};

void AddCreatorBenchGear()
{
    std::string text = "<GameItemTypes>";
    for (int32_t i = 0; i < CREATOR_BENCH_GEAR; ++i) {
        char name[64];
        std::snprintf(name, sizeof(name), "%s%03d", CREATOR_BENCH_GEAR_PREFIX, int(i));
        const char* slot = CREATOR_BENCH_SLOTS[size_t(i) % std::size(CREATOR_BENCH_SLOTS)];
        text += std::string("<GameItemType InternalName='") + name + "'><DisplayName>Bench Gear " +
                std::to_string(i) + "</DisplayName><Type>" + slot + "</Type>";
        if (std::string(slot) == "Weapon") {
            text += "<WeaponType>OneHanded</WeaponType>";
        }
        text += "<CanBeEquipped>1</CanBeEquipped><IsAvailableForSovereignCustomization>1"
                "</IsAvailableForSovereignCustomization><CustomizationPointCost>" +
                std::to_string(i % 7) + "</CustomizationPointCost></GameItemType>";
    }
    text += "</GameItemTypes>";
    GenericLoadXMLBuffer(text.data(), text.size(), "CreatorBenchGear.xml", nullptr, nullptr, 0);
}

// The page as the creator has it, before any game: the null device with
// the install's pictures and the game's fonts, the bundled definitions and
// the bench's gear, the install's layouts and tables, the game's control
// types, the page under a root with its resources loaded.
class CCreatorBenchPage
{
public:
    CCreatorBenchPage()
    {
        // The game's log is off in a benchmark; SUNDERMOOR_BENCH_LOG names a
        // file to write it to (to see what a run logs).
        if (const char* log = std::getenv("SUNDERMOOR_BENCH_LOG")) {
            SetDebugLogFile(log);
        }
        m_Failure = benchfrontend::StartNullDevice(CREATOR_BENCH_NULL_WIDTH, CREATOR_BENCH_NULL_HEIGHT, m_DrawManager);
        if (!m_Failure.empty()) {
            return;
        }
        if (LoadHeadlessDefinitions(SUNDERMOOR_DATA_DIR) == 0) {
            m_Failure = "the bundled definitions did not load";
            return;
        }
        m_Loaded = true;
        AddCreatorBenchGear();
        FinishLoadingAllDefinitions();
        for (const char* name : CREATOR_BENCH_SOVEREIGNS) {
            SmartPtr<CUnitType> source;
            source.Attach(FindUnitTypeByName(name));
            if (source) {
                m_Type.Reset(new CUnitType(source.Get()));
                // No definition list holds the copy: it goes with the bench.
                m_Type->SetKeepAlive(0);
                break;
            }
        }
        if (!m_Type) {
            m_Failure = "the data has none of the bench's sovereigns";
            return;
        }
        const std::string data = SUNDERMOOR_DATA_DIR;
        ScanLayoutFolder((data + "/Screens").c_str(), 0);
        GetStringTableManager().LoadDirectory((data + "/Data/English/*.str").c_str());
        RegisterGameControls();
        m_Page = new CCreateSovereignAppearanceSubWnd(&m_Root);
        m_Page->LoadResources();
        for (uint32_t pass = 0; pass < CREATOR_BENCH_LOAD_PASSES && m_Page->PollResources() == 0; ++pass) {
            m_DrawManager->RunTaskPass();
        }
        m_Page->Initialize();
        m_Page->SetUnitType(m_Type.Get());
        if (m_Page->GetMainList() == nullptr) {
            m_Failure = "the page has no list (its layout is not in the install)";
        }
    }
    ~CCreatorBenchPage()
    {
        if (m_Page != nullptr) {
            m_Page->SetUnitType(nullptr);
        }
        m_Root.DeleteAllChildren();
        m_Page = nullptr;
        RunDeferredDeletion(1);
        ClearPopupWindows();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        m_Type.Reset();
        if (m_Loaded) {
            UnloadHeadlessDefinitions();
        }
        benchfrontend::EndNullDevice(m_DrawManager);
    }

    const std::string& Failure() const { return m_Failure; }
    CCreateSovereignAppearanceSubWnd& Page() { return *m_Page; }

private:
    CDrawManager* m_DrawManager = nullptr;   // owned; the global one while it runs
    MWin m_Root;
    CCreateSovereignAppearanceSubWnd* m_Page = nullptr;   // the root's tree deletes it
    SmartPtr<CUnitType> m_Type;
    std::string m_Failure;
    bool m_Loaded = false;
};

uint32_t CountCreatorBenchGearRows(const CCustomListBox& list)
{
    uint32_t gear = 0;
    for (uint32_t i = 0; i < list.GetEntryCount(); ++i) {
        const auto* row = dynamic_cast<const CCreateSovereignItemEntryWnd*>(list.GetEntry(i));
        const CGameItemType* item = row != nullptr ? row->GetItemType() : nullptr;
        if (item != nullptr && std::strncmp(item->GetInternalName(), CREATOR_BENCH_GEAR_PREFIX,
                                            std::strlen(CREATOR_BENCH_GEAR_PREFIX)) == 0) {
            ++gear;
        }
    }
    return gear;
}

void BM_EquipmentListFirstFill(benchmark::State& state)
{
    CCreatorBenchPage bench;
    if (!bench.Failure().empty()) {
        state.SkipWithError(bench.Failure().c_str());
        return;
    }
    CCreateSovereignAppearanceSubWnd& page = bench.Page();
    const CCustomListBox& list = *page.GetMainList();
    uint32_t rows = 0;
    uint32_t gear = 0;
    for (auto _ : state) {
        // An empty list: the fill builds every row.
        state.PauseTiming();
        page.ClearRows();
        RunDeferredDeletion(1);
        state.ResumeTiming();
        page.FillEquipmentList();
        state.PauseTiming();
        rows = list.GetEntryCount();
        gear = CountCreatorBenchGearRows(list);
        state.ResumeTiming();
    }
    if (gear != uint32_t(state.range(0))) {
        const std::string text = "the list offers " + std::to_string(gear) + " of the bench's " +
                                 std::to_string(state.range(0)) + " pieces of gear";
        state.SkipWithError(text.c_str());
        return;
    }
    state.counters["rows"] = double(rows);
    state.counters["gear"] = double(gear);
}
BENCHMARK(BM_EquipmentListFirstFill)->Arg(CREATOR_BENCH_GEAR)->Unit(benchmark::kMillisecond);

// ---- An appearance click in the game program ----

constexpr int32_t CREATOR_BENCH_WIDTH = 1280;
constexpr int32_t CREATOR_BENCH_HEIGHT = 800;
constexpr float CREATOR_BENCH_FRAME_SECONDS = 1.0f / 60.0f;
// The program's start may take this many frames to show the title movie.
constexpr uint32_t CREATOR_BENCH_START_PASSES = 20000;
// Frames the creator may take to load its pages and show.
constexpr uint32_t CREATOR_BENCH_OPEN_PASSES = 1200;
// Frames after the page shows: its first figure and fades run out.
constexpr uint32_t CREATOR_BENCH_SETTLE_FRAMES = 30;
constexpr int64_t CREATOR_BENCH_CLICKS = 100;
constexpr int32_t CREATOR_BENCH_CREATOR_POPUP = 7;
constexpr const char* CREATOR_BENCH_CLICK_ROW = "BM_AppearanceClickFrame";

struct SCreatorBenchRun
{
    uint32_t passes = 0;
    bool paced = false;
    bool started = false;
    bool finished = false;
    benchmark::BenchmarkReporter* reporter = nullptr;
    std::string skipReason;   // the program's row cannot run
};
SCreatorBenchRun g_CreatorRun;

bool IsCreatorBenchTitleMovieShown()
{
    const CBGBinkWnd* title = GetBGBinkWnd();
    const CMovieWindow* movie = title != nullptr ? title->GetMovie() : nullptr;
    return movie != nullptr && !title->IsHidden(true) && movie->IsMovieOpen();
}

// The shell's frame as the program's loop runs it between two passes: the
// popup manager's step, then the pump's drawn frame.
void RunCreatorBenchFrame(CBasicGameShell& shell)
{
    if (COrvanePopupManager* popups = GetOrvanePopupManager()) {
        popups->Update();
    }
    shell.PumpMessages();
}

bool IsCreatorBenchAppearanceShown()
{
    const CCreateSovereignAppearanceSubWnd* page = g_pCreateSovereignAppearanceSubWnd;
    return g_pCreateSovereignWnd != nullptr && !g_pCreateSovereignWnd->IsHidden(true) && page != nullptr &&
           !page->IsHidden(true) && page->GetSubPage() == CCreateSovereignAppearanceSubWnd::SUBPAGE_EQUIPMENT;
}

// The first gear row every sovereign can afford (cost 0), enabled; null
// when the list has none.
CCreateSovereignItemEntryWnd* FindCreatorBenchFreeRow(CCustomListBox& list)
{
    for (uint32_t i = 0; i < list.GetEntryCount(); ++i) {
        auto* row = dynamic_cast<CCreateSovereignItemEntryWnd*>(list.GetEntry(i));
        const CGameItemType* item = row != nullptr ? row->GetItemType() : nullptr;
        if (item != nullptr && row->IsMarkedDisabled() == 0 && item->GetCustomizationPointCost() == 0) {
            return row;
        }
    }
    return nullptr;
}

// The creator asked for as New asks, turned to its appearance page's
// equipment; false with the reason when it did not show.
bool OpenCreatorBenchAppearance(CBasicGameShell& shell, std::string& failure)
{
    SmartPtr<CCreateSovereignWndMessageData> request(new CCreateSovereignWndMessageData(""));
    QueueGamePopup(CREATOR_BENCH_CREATOR_POPUP, request.Get(), false);
    bool turned = false;
    uint32_t settled = 0;
    for (uint32_t pass = 0; pass < CREATOR_BENCH_OPEN_PASSES && settled < CREATOR_BENCH_SETTLE_FRAMES; ++pass) {
        RunCreatorBenchFrame(shell);
        if (!turned && g_pCreateSovereignWnd != nullptr && !g_pCreateSovereignWnd->IsHidden(true) &&
            g_pCreateSovereignAppearanceSubWnd != nullptr) {
            turned = true;
            g_pCreateSovereignWnd->ShowPage(CCreateSovereignWnd::PAGE_APPEARANCE);
            g_pCreateSovereignAppearanceSubWnd->SetSubPage(CCreateSovereignAppearanceSubWnd::SUBPAGE_EQUIPMENT);
        }
        settled = IsCreatorBenchAppearanceShown() ? settled + 1 : 0;
    }
    if (settled < CREATOR_BENCH_SETTLE_FRAMES) {
        failure = turned ? "the appearance page's equipment did not show" : "the creator did not show";
        return false;
    }
    return true;
}

void BM_AppearanceClickFrame(benchmark::State& state)
{
    CBasicGameShell* shell = GetBasicGameShell();
    if (!g_CreatorRun.started || shell == nullptr || GetDrawManager() == nullptr) {
        state.SkipWithError("the program's front end is not running");
        return;
    }
    std::string failure;
    if (!OpenCreatorBenchAppearance(*shell, failure)) {
        state.SkipWithError(failure.c_str());
        return;
    }
    CCreateSovereignAppearanceSubWnd* page = g_pCreateSovereignAppearanceSubWnd;
    CCustomListBox* list = page->GetMainList();
    CCreateSovereignItemEntryWnd* row = list != nullptr ? FindCreatorBenchFreeRow(*list) : nullptr;
    if (row == nullptr) {
        state.SkipWithError("the equipment list offers no free gear");
        return;
    }
    // A frame of the page without a click, for comparison.
    std::vector<double> idle;
    for (int64_t frame = 0; frame < CREATOR_BENCH_CLICKS; ++frame) {
        const int64_t start = platform::GetPerformanceCounter();
        RunCreatorBenchFrame(*shell);
        idle.push_back(benchfrontend::TicksToMs(platform::GetPerformanceCounter() - start));
    }
    const CUnitSceneViewWindow* view = g_pCreateSovereignWnd->GetSceneView();
    const CUnitSceneViewWindow::SRebuildCounts before =
        view != nullptr ? view->GetRebuildCounts() : CUnitSceneViewWindow::SRebuildCounts{};
    std::vector<double> clicks;
    uint64_t missed = 0;
    for (auto _ : state) {
        const int32_t worn = row->IsTicked();
        const int64_t start = platform::GetPerformanceCounter();
        list->SetSelectedEntry(row, true, false);
        RunCreatorBenchFrame(*shell);
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(double(ticks) / double(platform::GetPerformanceFrequency()));
        clicks.push_back(benchfrontend::TicksToMs(ticks));
        missed += row->IsTicked() == worn ? 1 : 0;
    }
    const CUnitSceneViewWindow::SRebuildCounts after =
        view != nullptr ? view->GetRebuildCounts() : CUnitSceneViewWindow::SRebuildCounts{};
    const bool stillShown = IsCreatorBenchAppearanceShown();
    g_pCreateSovereignWnd->Hide(true);
    if (!stillShown) {
        state.SkipWithError("the appearance page went during the clicks");
        return;
    }
    if (missed != 0) {
        const std::string text = std::to_string(missed) + " of " + std::to_string(clicks.size()) +
                                 " clicks neither put the gear on nor took it off";
        state.SkipWithError(text.c_str());
        return;
    }
    const double count = clicks.empty() ? 1.0 : double(clicks.size());
    state.counters["p99_ms"] = benchfrontend::P99Of(clicks);
    state.counters["frame_ms"] = benchfrontend::MeanOf(idle);
    state.counters["stages"] = double(after.stages - before.stages) / count;
    state.counters["figures"] = double(after.figures - before.figures) / count;
    state.counters["equipment"] = double(after.equipment - before.equipment) / count;
    char label[96];
    std::snprintf(label, sizeof(label), "%dx%d window, %s on and off", int(CREATOR_BENCH_WIDTH),
                  int(CREATOR_BENCH_HEIGHT), row->GetItemType()->GetInternalName());
    state.SetLabel(label);
}

void BM_AppearanceClickFrameSkipped(benchmark::State& state)
{
    for (auto _ : state) {
    }
    state.SkipWithError(g_CreatorRun.skipReason.c_str());
}

void CloseCreatorBenchProgram(CBasicGameShell& shell)
{
    g_CreatorRun.finished = true;
    benchprogram::CloseProgram(shell);
}

// The program's start as a player sees it: the definitions read and the
// title movie shown; then the row runs inside the program.
void RunCreatorBenchPass(CBasicGameShell& shell)
{
    if (g_CreatorRun.finished) {
        return;
    }
    ++g_CreatorRun.passes;
    benchprogram::ApplyPacing(shell, CREATOR_BENCH_FRAME_SECONDS, g_CreatorRun.paced);
    if (g_CreatorRun.passes > CREATOR_BENCH_START_PASSES) {
        std::fprintf(stderr, "ERROR: CreatorBench: the title movie was not shown within %u frames\n",
                     CREATOR_BENCH_START_PASSES);
        CloseCreatorBenchProgram(shell);
        return;
    }
    const COrvaneShell* orvane = GetOrvaneShell();
    if (orvane == nullptr || orvane->IsDataReady() == 0 || !IsCreatorBenchTitleMovieShown()) {
        return;
    }
    g_CreatorRun.started = true;
    benchmark::RunSpecifiedBenchmarks(g_CreatorRun.reporter);
    CloseCreatorBenchProgram(shell);
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const bool clickWanted = benchprogram::IsRowWanted(CREATOR_BENCH_CLICK_ROW);
    if (clickWanted && std::getenv("DISPLAY") == nullptr) {
        g_CreatorRun.skipReason = "no display: run under xvfb-run -a";
        benchmark::RegisterBenchmark(CREATOR_BENCH_CLICK_ROW, &BM_AppearanceClickFrameSkipped)->Iterations(1);
    }
    // The null device's row first, before the program starts; one reporter
    // serves both runs (the library's own cannot serve a second).
    benchmark::ConsoleReporter reporter(isatty(fileno(stdout)) != 0 ? benchmark::ConsoleReporter::OO_Color
                                                                    : benchmark::ConsoleReporter::OO_None);
    g_CreatorRun.reporter = &reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (!clickWanted || !g_CreatorRun.skipReason.empty()) {
        benchmark::Shutdown();
        return 0;
    }
    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark(CREATOR_BENCH_CLICK_ROW, &BM_AppearanceClickFrame)
        ->Iterations(CREATOR_BENCH_CLICKS)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return benchprogram::RunBenchInProgram("CreatorBench", CREATOR_BENCH_WIDTH, CREATOR_BENCH_HEIGHT, &RunCreatorBenchPass,
                                           g_CreatorRun.started, "the program's row");
}
