// The research tab and the spell book.
//
// Rows:
// - BM_ResearchTreeLayout/per_category:N: the research tab's tree layout
//   over three categories of 40 and of 200 technologies each, ten columns a
//   category: every technology needs one of the column before, every third
//   also one two or three columns back (a line through dummy points), every
//   fourth one of another category (no line). ms a layout; the goal is well
//   under a 16 ms frame at 3 x 200.
// - BM_SpellBookFill: on the null device, over a headless game on City_Test
//   with 150 spells of the bench's own (in five categories of three
//   headings each) that every one of 200 spell-casting units of the local
//   player knows: the book's refresh, which lists the spells with their
//   tabs and headings and asks for each whether it can be cast now and by
//   whom; ms a refresh.
// - BM_SpellBookPageStep: the same book turning a page, forward to the last
//   page and back to the first in turn; µs a step.
// - BM_ResearchTabFrame: under xvfb-run -a, the game program itself after
//   loading the screens' sample game (--sample PATH or
//   SUNDERMOOR_SCREENS_SAMPLE, as MainScreenBench), 36 technologies of the
//   bench's own added to the local player's Craft category (40 nodes with
//   the sample's four): the kingdom window on its research tab showing
//   Craft's tree, its frames as the game draws them, only the node windows
//   that changed re-rendered (x_empty: over an empty frame of the draw
//   manager; screens_ms over a flat map).
// - BM_ResearchTabFrameAllNodes: the same frames with every node window of
//   the category re-rendered each frame (x_changed_only: over the first
//   row's frame). The two rows' last frames must be the same picture
//   (same_png 1), else the row fails: re-rendering only the changed nodes
//   leaves nothing stale.
// Bench-only.

#include "BenchMainScreen.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageConvert.h"
#include "engine/Renderer/Image/ImageFile.h"
#include "engine/ScreenShotTask.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomWnd.h"
#include "game/Screens/Research/ResearchSubWnd.h"
#include "game/Screens/Research/ResearchTreeEntryNode.h"
#include "game/Screens/Research/ResearchTreeLayout.h"
#include "game/Screens/Research/ResearchTreeLayoutInput.h"
#include "game/Screens/SpellBook/SpellBookWnd.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
// ---- The tree layout ----

constexpr uint32_t RESEARCH_BENCH_COLUMNS = 10;

std::string ResearchBenchName(int32_t category, uint32_t index)
{
    char name[48];
    std::snprintf(name, sizeof(name), "BenchTech_%d_%04u", int(category), unsigned(index));
    return name;
}

SResearchLayoutInput MakeResearchBenchInput(uint32_t perCategory)
{
    SResearchLayoutInput input;
    input.levelMaps.assign(CResearchTreeLayout::CATEGORY_COUNT, {});
    const uint32_t perColumn = perCategory / RESEARCH_BENCH_COLUMNS;
    uint32_t seed = 12345u;
    const auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int32_t category = 0; category < int32_t(CResearchTreeLayout::CATEGORY_COUNT); ++category) {
        for (uint32_t index = 0; index < perCategory; ++index) {
            const uint32_t column = index / perColumn;
            SResearchLayoutTech tech;
            tech.name = ResearchBenchName(category, index);
            tech.category = category;
            tech.ownLevel = int32_t(column) + 1;
            if (column >= 1) {
                tech.prerequisites.push_back(ResearchBenchName(category, (column - 1) * perColumn + next(perColumn)));
            }
            const uint32_t back = 2 + next(2);
            if (index % 3 == 0 && column >= back) {
                tech.prerequisites.push_back(
                    ResearchBenchName(category, (column - back) * perColumn + next(perColumn)));
            }
            if (index % 4 == 0) {
                tech.prerequisites.push_back(ResearchBenchName((category + 1) % 3, next(perCategory)));
            }
            input.levelMaps[size_t(category)].emplace(uint32_t(tech.ownLevel), tech.name);
            input.techs.push_back(std::move(tech));
        }
    }
    return input;
}

void BM_ResearchTreeLayout(benchmark::State& state)
{
    const SResearchLayoutInput input = MakeResearchBenchInput(uint32_t(state.range(0)));
    CResearchTreeLayout layout;
    for (auto _ : state) {
        layout.Clear();
        benchmark::DoNotOptimize(layout.Layout(input));
    }
    size_t points = 0;
    for (int32_t category = 0; category < int32_t(CResearchTreeLayout::CATEGORY_COUNT); ++category) {
        points += layout.GetCategory(category)->segments.size();
    }
    state.counters["techs"] = double(input.techs.size());
    state.counters["dummy_points"] = double(points);
}
BENCHMARK(BM_ResearchTreeLayout)->ArgName("per_category")->Arg(40)->Arg(200)->Unit(benchmark::kMillisecond);

// ---- The spell book on the null device ----

constexpr int32_t BOOK_BENCH_SPELLS = 150;
constexpr int32_t BOOK_BENCH_UNITS = 200;
constexpr int32_t BOOK_BENCH_CATEGORIES = 5;
constexpr int32_t BOOK_BENCH_HEADINGS = 3;
constexpr int64_t BOOK_BENCH_FILLS = 50;
constexpr int64_t BOOK_BENCH_STEPS = 200;
constexpr int32_t BOOK_BENCH_LOAD_FRAMES = 200;

// Strategic spells cast on the caster, known to every spell caster of the
// player (automatic), a picture (the book skips a spell without one) and a
// mana cost each, sorted under five categories of three headings.
void AddBookBenchSpells()
{
    std::string text = "<Spells>";
    for (int32_t index = 0; index < BOOK_BENCH_SPELLS; ++index) {
        const int32_t category = index % BOOK_BENCH_CATEGORIES;
        const int32_t heading = (index / BOOK_BENCH_CATEGORIES) % BOOK_BENCH_HEADINGS;
        char spell[640];
        std::snprintf(spell, sizeof(spell),
                      "<SpellDef InternalName='BenchSpell_%03d'><DisplayName>Bench Spell %03d</DisplayName>"
                      "<Description>A spell of the bench.</Description><Image>Spell_CallWolves_Image.png</Image>"
                      "<SpellType>Strategic</SpellType>"
                      "<SpellTargetType>Self</SpellTargetType><AutoUnlock>1</AutoUnlock>"
                      "<SpellBookSortCategory>BenchCategory%d</SpellBookSortCategory>"
                      "<SpellBookSortSubCategory>BenchHeading%d_%d</SpellBookSortSubCategory>"
                      "<SpellResourceCost><Resource>Mana</Resource><Amount>%d</Amount></SpellResourceCost>"
                      "</SpellDef>",
                      int(index), int(index), int(category), int(category), int(heading), int(5 + index % 20));
        text += spell;
    }
    text += "</Spells>";
    GenericLoadXMLBuffer(text.data(), text.size(), "ResearchBenchSpells.xml", nullptr, nullptr, 0);
}

struct SBookBench
{
    benchmainscreen::SNullDeviceGame game;
    CSpellBookWnd* book = nullptr;   // a child of game.root
    std::vector<SmartPtr<CUnit>> units;
};
SBookBench g_BookBench;

bool IsBookBenchLandTile(const CWorld& world, int32_t x, int32_t y)
{
    return world.IsTileOnMap(x, y) && world.MapData != nullptr && world.MapData->IsTileBlocked(uint32_t(x), uint32_t(y), 0) == 0;
}

// The spell casters, one on each free tile from the map's corner.
void MakeBookBenchUnits(SBookBench& bench)
{
    CWorld* world = GetWorld();
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName("Militia"));
    if (world == nullptr || !type) {
        bench.game.failure = "the game has no world or no Militia";
        return;
    }
    for (int32_t y = 0; y < world->GetMapHeight() && int32_t(bench.units.size()) < BOOK_BENCH_UNITS; ++y) {
        for (int32_t x = 0; x < world->GetMapWidth() && int32_t(bench.units.size()) < BOOK_BENCH_UNITS; ++x) {
            if (!IsBookBenchLandTile(*world, x, y)) {
                continue;
            }
            SmartPtr<CMobileGameObject> made;
            made.Attach(world->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_UNIT, world->LocalPlayerIndex, "Militia", x,
                                                 y, type.Get(), 1, 1, -1, -1, -1));
            SmartPtr<CUnit> unit(dynamic_cast<CUnit*>(made.Get()));
            if (unit) {
                bench.units.push_back(unit);
            }
        }
    }
    if (int32_t(bench.units.size()) < BOOK_BENCH_UNITS) {
        bench.game.failure = "the bench made " + std::to_string(bench.units.size()) + " of its " +
                             std::to_string(BOOK_BENCH_UNITS) + " units";
    }
}

CSpellBookWnd* GetBookBench(std::string& failure)
{
    SBookBench& bench = g_BookBench;
    if (!bench.game.tried) {
        if (!benchmainscreen::StartNullDeviceGame(bench.game, "ResearchBench", &AddBookBenchSpells)) {
            failure = bench.game.failure;
            return nullptr;
        }
        MakeBookBenchUnits(bench);
        DeliverQueuedEvents();
        // After the units' first stat update, which sets the flag from
        // their type's modifiers (a militia casts nothing of its own).
        for (const SmartPtr<CUnit>& unit : bench.units) {
            unit->SetCanCastSpells(1);
        }
        bench.book = new CSpellBookWnd(&bench.game.root);
        bench.book->LoadResources();
        for (int32_t frame = 0; frame < BOOK_BENCH_LOAD_FRAMES && bench.book->PollResources() == 0; ++frame) {
            WaitForToolTasks(bench.game.graphics);
        }
        bench.book->Initialize();
        bench.book->Show();
        bench.book->Refresh();
        const CCustomListBox* list = bench.book->GetSpellList();
        const uint32_t rows = list != nullptr ? list->GetEntryCount() : 0;
        if (bench.game.failure.empty() && rows < uint32_t(BOOK_BENCH_SPELLS)) {
            bench.game.failure = "the spell book lists " + std::to_string(rows) + " rows for the bench's " +
                                 std::to_string(BOOK_BENCH_SPELLS) + " spells";
        }
    }
    failure = bench.game.failure;
    return failure.empty() ? bench.book : nullptr;
}

void EndBookBench()
{
    SBookBench& bench = g_BookBench;
    bench.units.clear();
    benchmainscreen::EndNullDeviceGame(bench.game, bench.book != nullptr);
    bench.book = nullptr;
}

void BM_SpellBookFill(benchmark::State& state)
{
    std::string failure;
    CSpellBookWnd* book = GetBookBench(failure);
    if (book == nullptr) {
        state.SkipWithError(failure.c_str());
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        book->Refresh();
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        times.push_back(benchmainscreen::TicksToMilliseconds(ticks));
    }
    state.counters["p99_ms"] = benchmainscreen::Percentile(times, 0.99);
    state.counters["rows"] = double(book->GetSpellList()->GetEntryCount());
    state.counters["tabs"] = book->GetTabList() != nullptr ? double(book->GetTabList()->GetEntryCount()) : 0.0;
    state.counters["units"] = double(g_BookBench.units.size());
}
BENCHMARK(BM_SpellBookFill)->Iterations(BOOK_BENCH_FILLS)->UseManualTime()->Unit(benchmark::kMillisecond);

bool IsControlShown(const CSpellBookWnd& book, uint32_t index)
{
    const MWin* control = book.GetControl(index);
    return control != nullptr && !control->IsHidden(false);
}

void BM_SpellBookPageStep(benchmark::State& state)
{
    std::string failure;
    CSpellBookWnd* book = GetBookBench(failure);
    if (book == nullptr) {
        state.SkipWithError(failure.c_str());
        return;
    }
    book->Refresh();
    if (!IsControlShown(*book, CSpellBookWnd::CONTROL_PAGE_FORWARD)) {
        state.SkipWithError("the spell book has a single page");
        return;
    }
    std::vector<double> times;
    int32_t direction = 1;
    uint32_t pages = 1;
    uint32_t mostPages = 1;
    for (auto _ : state) {
        // Forward to the last page, then back to the first.
        if (direction > 0 && !IsControlShown(*book, CSpellBookWnd::CONTROL_PAGE_FORWARD)) {
            direction = -1;
        } else if (direction < 0 && !IsControlShown(*book, CSpellBookWnd::CONTROL_PAGE_BACK)) {
            direction = 1;
        }
        const int64_t start = platform::GetPerformanceCounter();
        book->TurnPage(direction);
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        pages = direction > 0 ? pages + 1 : pages - 1;
        mostPages = std::max(mostPages, pages);
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
        times.push_back(benchmainscreen::TicksToMicroseconds(ticks));
    }
    state.counters["p99_us"] = benchmainscreen::Percentile(times, 0.99);
    state.counters["pages"] = double(mostPages);
}
BENCHMARK(BM_SpellBookPageStep)->Iterations(BOOK_BENCH_STEPS)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- The research tab in the program ----

constexpr const char* TAB_BENCH_CATEGORY = "TechCat_Craft";
constexpr int32_t TAB_BENCH_TECHS = 36;
constexpr int32_t TAB_BENCH_PER_COLUMN = 6;
constexpr uint32_t TAB_BENCH_PICTURE_FRAMES = 30;

std::string TabBenchName(int32_t index)
{
    char name[32];
    std::snprintf(name, sizeof(name), "BenchCraft_%02d", int(index));
    return name;
}

// Six columns of six after Mining, each needing one of the column before
// (the first column Mining), every third also one two columns back.
std::string MakeTabBenchXml(const std::string& image)
{
    std::string text = "<Techs>";
    for (int32_t index = 0; index < TAB_BENCH_TECHS; ++index) {
        const int32_t column = index / TAB_BENCH_PER_COLUMN;
        const int32_t row = index % TAB_BENCH_PER_COLUMN;
        text += "<TechDef InternalName='" + TabBenchName(index) + "'><DisplayName>Bench Craft " +
                std::to_string(index) + "</DisplayName><Description>A technology of the bench.</Description>";
        text += std::string("<Category>") + TAB_BENCH_CATEGORY + "</Category><Cost>" + std::to_string(40 + 10 * index) +
                "</Cost><Image>" + image + "</Image>";
        const std::string parent =
            column == 0 ? std::string("Mining") : TabBenchName((column - 1) * TAB_BENCH_PER_COLUMN + (row + 1) % TAB_BENCH_PER_COLUMN);
        std::vector<std::string> needs{parent};
        if (index % 3 == 0 && column >= 2) {
            needs.push_back(TabBenchName((column - 2) * TAB_BENCH_PER_COLUMN + row));
        }
        for (const std::string& need : needs) {
            text += "<Prereq><Type>Tech</Type><Target>Player</Target><Attribute>" + need +
                    "</Attribute><Value>1</Value></Prereq>";
        }
        text += "</TechDef>";
    }
    return text + "</Techs>";
}

struct STabBench
{
    bool tried = false;
    std::string failure;
    int32_t category = -1;
    std::string changedOnlyPicture;
    double changedOnlyMs = 0.0;
};
STabBench g_TabBench;

// The bench's technologies read and entered into the local player's tree.
bool AddTabBenchTechs(STabBench& bench)
{
    CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetLocalPlayer() : nullptr;
    CTechManager* manager = player != nullptr ? player->GetTechManager() : nullptr;
    if (manager == nullptr) {
        bench.failure = "the sample's local player has no tech manager";
        return false;
    }
    bench.category = manager->FindTechCategoryIndex(TAB_BENCH_CATEGORY);
    SmartPtr<CTechData> mining;
    mining.Attach(FindTechData("Mining"));
    if (bench.category < 0 || !mining) {
        bench.failure = "the sample's tree has no Craft category with Mining";
        return false;
    }
    const std::string xml = MakeTabBenchXml(mining->GetImage());
    GenericLoadXMLBuffer(xml.data(), xml.size(), "ResearchBenchTechs.xml", nullptr, nullptr, 0);
    FinishLoadingAllDefinitions();
    for (int32_t index = 0; index < TAB_BENCH_TECHS; ++index) {
        SmartPtr<CTechData> tech;
        tech.Attach(FindTechData(TabBenchName(index).c_str()));
        if (!tech || manager->AddTech(tech.Get(), 1) == 0) {
            bench.failure = "the bench's technology " + TabBenchName(index) + " did not enter the tree";
            return false;
        }
    }
    return true;
}

// The kingdom window on the research tab showing the bench's category.
CResearchSubWnd* ShowTabBench(benchmark::State& state)
{
    STabBench& bench = g_TabBench;
    if (!bench.tried) {
        bench.tried = true;
        // The popup the sample raises as it is loaded (the capital's pending
        // level-up) would hold the queue: it is put away as its own close does.
        if (COrvanePopupManager* popups = GetOrvanePopupManager()) {
            if (MWin* current = popups->GetCurrentWindow(); current != nullptr && !current->IsHidden(false)) {
                current->Hide(true);
            }
        }
        if (AddTabBenchTechs(bench)) {
            OpenKingdomTab1(false);
            benchmainscreen::RunFrames(benchmainscreen::SETTLE_FRAMES);
        }
    }
    CResearchSubWnd* tab = GetResearchSubWnd();
    if (bench.failure.empty() && (tab == nullptr || tab->IsHidden(true))) {
        bench.failure = "the kingdom window did not open on the research tab over the sample";
    }
    if (!bench.failure.empty()) {
        state.SkipWithError(bench.failure.c_str());
        return nullptr;
    }
    if (tab->GetSelectedCategory() != bench.category) {
        tab->SelectCategoryIndex(bench.category);
    }
    // The camera's glide to the selected node ends.
    benchmainscreen::RunFrames(benchmainscreen::SETTLE_FRAMES);
    return tab;
}

// The frame just drawn as a picture at path, taken by the draw manager's
// screenshot task in the next frame; false when it did not come.
bool TakeTabBenchPicture(const std::string& path)
{
    std::error_code error;
    std::filesystem::remove(path, error);
    if (FAILED(CreateDrawManagerScreenShot(path.c_str(), GFXIFF_PNG, false, 0, 0))) {
        return false;
    }
    for (uint32_t frame = 0; frame < TAB_BENCH_PICTURE_FRAMES; ++frame) {
        benchmainscreen::RunFrames(1);
        if (std::filesystem::is_regular_file(path, error)) {
            benchmainscreen::RunFrames(2);
            return true;
        }
    }
    return false;
}

// 1 when both pictures read and hold the same pixels, else 0.
double IsSamePicture(const std::string& first, const std::string& second)
{
    CImage read[2];
    CImage converted[2];
    const std::string paths[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        if (FAILED(ReadImageFromFile(paths[i].c_str(), read[i], nullptr)) ||
            FAILED(ConvertImage(read[i], platform::D3DFMT_A8R8G8B8, converted[i]))) {
            return 0.0;
        }
    }
    return converted[0].GetWidth() == converted[1].GetWidth() &&
                   converted[0].GetHeight() == converted[1].GetHeight() &&
                   converted[0].GetBytes() == converted[1].GetBytes()
               ? 1.0
               : 0.0;
}

std::string TabBenchPicturePath(const char* name)
{
    std::error_code error;
    return (std::filesystem::temp_directory_path(error) / (std::string("ResearchBench_") + name + ".png")).string();
}

// The tab's frames timed as the game draws them, each after the step
// (may be null); then the flat map's and the empty frames.
void TimeTabFrames(benchmark::State& state, int32_t forcedCategory)
{
    CDrawManager* drawManager = GetDrawManager();
    std::vector<double> shown;
    uint64_t drawCalls = 0;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        if (forcedCategory >= 0) {
            RefreshResearchTreeTextures(forcedCategory, true);
        }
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
    const size_t nodes = GetResearchTreeNodeCount(g_TabBench.category);
    state.counters["nodes"] = double(nodes);
    char label[96];
    std::snprintf(label, sizeof(label), "%s, %u nodes of %s", benchmainscreen::SAMPLE_NAME, unsigned(nodes),
                  TAB_BENCH_CATEGORY);
    state.SetLabel(label);
}

// Only the node windows that changed re-render, as the game runs.
void BM_ResearchTabFrame(benchmark::State& state)
{
    if (!benchmainscreen::IsFrameRowReady(state) || ShowTabBench(state) == nullptr) {
        return;
    }
    TimeTabFrames(state, -1);
    g_TabBench.changedOnlyMs = state.counters["x_empty"] * state.counters["empty_ms"];
    const std::string path = TabBenchPicturePath("changed");
    g_TabBench.changedOnlyPicture = TakeTabBenchPicture(path) ? path : std::string();
}

// Every node window of the category re-rendered each frame (after the
// first row, whose kingdom window hides the main screen).
void BM_ResearchTabFrameAllNodes(benchmark::State& state)
{
    if (!benchmainscreen::GetProgramRun().started || GetDrawManager() == nullptr) {
        state.SkipWithError("the program over the sample game is not running");
        return;
    }
    if (ShowTabBench(state) == nullptr) {
        return;
    }
    TimeTabFrames(state, g_TabBench.category);
    const double allMs = state.counters["x_empty"] * state.counters["empty_ms"];
    state.counters["x_changed_only"] = g_TabBench.changedOnlyMs > 0.0 ? allMs / g_TabBench.changedOnlyMs : 0.0;
    // The picture after a frame with every node re-rendered.
    RefreshResearchTreeTextures(g_TabBench.category, true);
    const std::string path = TabBenchPicturePath("all");
    if (g_TabBench.changedOnlyPicture.empty() || !TakeTabBenchPicture(path)) {
        state.SkipWithError("the tab's frame could not be taken as a picture");
        return;
    }
    const double same = IsSamePicture(g_TabBench.changedOnlyPicture, path);
    state.counters["same_png"] = same;
    if (same == 0.0) {
        state.SkipWithError(("the frame re-rendering only the changed nodes differs from the one re-rendering all: " +
                             g_TabBench.changedOnlyPicture + " and " + path)
                                .c_str());
    }
}
} // namespace

int main(int argc, char** argv)
{
    benchmainscreen::SScreenBench bench;
    bench.tool = "ResearchBench";
    bench.frameRow = "BM_ResearchTabFrame";
    bench.frame = &BM_ResearchTabFrame;
    bench.endNullDeviceRows = &EndBookBench;
    bench.secondFrameRow = "BM_ResearchTabFrameAllNodes";
    bench.secondFrame = &BM_ResearchTabFrameAllNodes;
    return benchmainscreen::RunScreenBench(argc, argv, bench);
}
