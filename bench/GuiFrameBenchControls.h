#pragma once

// The controls of GuiFrameBench on their own (see GuiFrameBench.cpp), on the
// recording null device with the game's fonts: included once.
//
// - BM_CustomList*: a custom list of 1,000 and 5,000 rows (made by code,
//   200 x 24, filter keys 1 to 10): every row added and laid out once
//   (s_per_row), the rows sorted (ms), a filter of one key set (µs), and a scroll
//   by a row (µs a scrolling frame: the list's relayout and its walk into a
//   draw tree).
// - BM_ListBox*: a text list box of as many items: items appended (µs an
//   item), items inserted in sorted order (µs an item), a scroll by a line
//   (µs a scrolling frame, as above).
// - BM_FormattedTextAppend: 10,000 lines appended to a formatted text one
//   by one; µs an append over the first and the last thousand lines
//   (late_over_early is their ratio: near 1 when an append costs the same
//   however long the text has grown).
// - BM_PieGraphHover: hover requests over a pie graph of 100 slices, each
//   on the slice of the one before (nothing to rebuild) or on another
//   slice (the highlight moves); µs a request.

#include "bench/BenchGameFonts.h"
#include "engine/Core/MemManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/FontsConfig.h"
#include "engine/GUI/FormattedTextWin.h"
#include "engine/GUI/ListBox.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PieGraph.h"
#include "engine/DrawManager.h"
#include "platform/font/FontRegistry.h"
#include "platform/os/Clock.h"
#include "tools/common/ToolGraphics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t BENCH_FILTER_KEYS = 10;
constexpr int32_t BENCH_LIST_WIDTH = 220;
constexpr int32_t BENCH_LIST_HEIGHT = 480;
constexpr int32_t BENCH_ROW_WIDTH = 200;
constexpr int32_t BENCH_ROW_HEIGHT = 24;
constexpr int32_t BENCH_APPENDED_LINES = 10000;
constexpr int32_t BENCH_APPEND_WINDOW = 1000;

// The null device, the fonts and an anchor window of the screen's size.
class CControlBenchStage
{
public:
    CControlBenchStage()
    {
        m_Graphics.tool = "GuiFrameBench";
        if (!StartToolNullGraphics(SUNDERMOOR_DATA_DIR, 1024, 768, false, m_Graphics)) {
            m_Failure = "the null device did not start";
            return;
        }
        LoadGameFonts(m_Graphics);
        m_Anchor = std::make_unique<MWin>();
        m_Anchor->SetName("mwinAnchor");
        m_Anchor->SetSize(1024, 768);
    }

    ~CControlBenchStage()
    {
        m_Anchor.reset();
        ShutdownToolGraphics(m_Graphics);
    }

    CControlBenchStage(const CControlBenchStage&) = delete;
    CControlBenchStage& operator=(const CControlBenchStage&) = delete;

    const std::string& GetFailure() const { return m_Failure; }
    MWin* GetAnchor() { return m_Anchor.get(); }

    // The main thread's part of a frame for this window: its walk into a
    // new draw tree, handed to the draw manager (not drawn).
    void Walk(MWin& window)
    {
        CDrawManagerNode* root = TakeNode();
        root->SetName("DrawManagerRoot");
        window.UpdateNodeTree(root, false);
        m_Graphics.drawManager->SetNextRootNode(root);
    }

private:
    std::string m_Failure;
    SToolGraphics m_Graphics;
    std::unique_ptr<MWin> m_Anchor;
};

std::string BenchItemText(int32_t index)
{
    // Names that do not come in order, so a sort has work to do.
    const int32_t scrambled = int32_t((uint32_t(index) * 7919u) % 100000u);
    return "Item " + std::to_string(scrambled);
}

// A list of count rows, not yet laid out.
CCustomListBox* MakeBenchList(MWin* parent, int32_t count)
{
    auto* list = new CCustomListBox(parent, 1);
    list->SetSize(uint16_t(BENCH_LIST_WIDTH), uint16_t(BENCH_LIST_HEIGHT));
    for (int32_t i = 0; i < count; ++i) {
        auto* row = new CCustomListBoxEntry(list);
        row->SetSize(uint16_t(BENCH_ROW_WIDTH), uint16_t(BENCH_ROW_HEIGHT));
        row->SetEntryId(int32_t((uint32_t(i) * 7919u) % 100000u));
        list->AddEntry(row, 1 + uint32_t(i) % BENCH_FILTER_KEYS, false);
    }
    return list;
}

int CompareBenchRows(CCustomListBoxEntry* a, CCustomListBoxEntry* b)
{
    return a->GetEntryId() < b->GetEntryId() ? -1 : (a->GetEntryId() > b->GetEntryId() ? 1 : 0);
}

void BM_CustomListAdd(benchmark::State& state)
{
    CControlBenchStage stage;
    if (!stage.GetFailure().empty()) {
        state.SkipWithError(stage.GetFailure().c_str());
        return;
    }
    const int32_t count = int32_t(state.range(0));
    for (auto _ : state) {
        std::unique_ptr<CCustomListBox> list(MakeBenchList(stage.GetAnchor(), count));
        list->RefreshLayout(true);
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    // Seconds a row (shown with its SI prefix).
    state.counters["s_per_row"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CustomListAdd)->ArgName("rows")->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_CustomListSort(benchmark::State& state)
{
    CControlBenchStage stage;
    if (!stage.GetFailure().empty()) {
        state.SkipWithError(stage.GetFailure().c_str());
        return;
    }
    std::unique_ptr<CCustomListBox> list(MakeBenchList(stage.GetAnchor(), int32_t(state.range(0))));
    list->RefreshLayout(true);
    int order = 1;
    for (auto _ : state) {
        list->SortEntries(&CompareBenchRows, order);
        order = 1 - order;
    }
}
BENCHMARK(BM_CustomListSort)->ArgName("rows")->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_CustomListFilter(benchmark::State& state)
{
    CControlBenchStage stage;
    if (!stage.GetFailure().empty()) {
        state.SkipWithError(stage.GetFailure().c_str());
        return;
    }
    std::unique_ptr<CCustomListBox> list(MakeBenchList(stage.GetAnchor(), int32_t(state.range(0))));
    list->RefreshLayout(true);
    uint32_t key = 0;
    for (auto _ : state) {
        list->SetFilter(1 + key % BENCH_FILTER_KEYS, false);
        ++key;
    }
    state.counters["shown"] = double(list->GetShownEntryCount());
}
BENCHMARK(BM_CustomListFilter)->ArgName("rows")->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_CustomListScroll(benchmark::State& state)
{
    CControlBenchStage stage;
    if (!stage.GetFailure().empty()) {
        state.SkipWithError(stage.GetFailure().c_str());
        return;
    }
    std::unique_ptr<CCustomListBox> list(MakeBenchList(stage.GetAnchor(), int32_t(state.range(0))));
    list->RefreshLayout(true);
    int32_t step = 1;
    for (auto _ : state) {
        // Down to the end and back up, a row a frame.
        const uint32_t before = list->GetScrollIndex();
        list->ScrollBy(step);
        if (list->GetScrollIndex() == before) {
            step = -step;
        }
        stage.Walk(*list);
    }
    state.counters["visible"] = double(list->GetVisibleCount());
}
BENCHMARK(BM_CustomListScroll)->ArgName("rows")->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_ListBoxAdd(benchmark::State& state)
{
    CControlBenchStage stage;
    if (!stage.GetFailure().empty()) {
        state.SkipWithError(stage.GetFailure().c_str());
        return;
    }
    const int32_t count = int32_t(state.range(0));
    const uint32_t placement = state.range(1) != 0 ? ListBox::PLACE_SORTED : ListBox::PLACE_END;
    MemManager pool("GuiFrameBench");
    for (auto _ : state) {
        auto list = std::make_unique<ListBox>(stage.GetAnchor(), &pool, 1);
        list->SetSize(uint16_t(BENCH_LIST_WIDTH), uint16_t(BENCH_LIST_HEIGHT));
        list->SetLineHeight(16);
        for (int32_t i = 0; i < count; ++i) {
            list->AddItem(BenchItemText(i).c_str(), i, placement, 0, 0);
        }
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListBoxAdd)
    ->ArgNames({"items", "sorted"})
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Args({1000, 1})
    ->Args({5000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_ListBoxScroll(benchmark::State& state)
{
    CControlBenchStage stage;
    if (!stage.GetFailure().empty()) {
        state.SkipWithError(stage.GetFailure().c_str());
        return;
    }
    const int32_t count = int32_t(state.range(0));
    MemManager pool("GuiFrameBench");
    auto list = std::make_unique<ListBox>(stage.GetAnchor(), &pool, 1);
    list->SetSize(uint16_t(BENCH_LIST_WIDTH), uint16_t(BENCH_LIST_HEIGHT));
    list->SetLineHeight(16);
    for (int32_t i = 0; i < count; ++i) {
        list->AddItem(BenchItemText(i).c_str(), i, ListBox::PLACE_END, 0, 0);
    }
    int32_t first = 0;
    int32_t step = 1;
    for (auto _ : state) {
        if (first + step < 0 || first + step >= count) {
            step = -step;
        }
        first += step;
        list->SetFirstShown(first);
        stage.Walk(*list);
    }
}
BENCHMARK(BM_ListBoxScroll)->ArgName("items")->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_FormattedTextAppend(benchmark::State& state)
{
    CControlBenchStage stage;
    if (!stage.GetFailure().empty()) {
        state.SkipWithError(stage.GetFailure().c_str());
        return;
    }
    int64_t earlyTicks = 0;
    int64_t lateTicks = 0;
    for (auto _ : state) {
        auto text = std::make_unique<FormattedTextWin>(stage.GetAnchor(), 1);
        text->SetSize(400, 300);
        // The game's default face: a name no font answers to measures
        // nothing, and every append would lay the whole text out again.
        CFontManager* fonts = GetDrawManager() != nullptr ? GetDrawManager()->GetFontManager() : nullptr;
        text->SetFontName(fonts != nullptr ? fonts->GetDefaultFontKey().c_str() : "");
        for (int32_t line = 0; line < BENCH_APPENDED_LINES; ++line) {
            const std::string appended = "Turn " + std::to_string(line) + ": the caravan reached the marsh.";
            const int64_t start = platform::GetPerformanceCounter();
            text->AppendText(appended.c_str(), true);
            const int64_t took = platform::GetPerformanceCounter() - start;
            if (line < BENCH_APPEND_WINDOW) {
                earlyTicks += took;
            } else if (line >= BENCH_APPENDED_LINES - BENCH_APPEND_WINDOW) {
                lateTicks += took;
            }
        }
        state.PauseTiming();
        text.reset();
        state.ResumeTiming();
    }
    const double appends = double(BENCH_APPEND_WINDOW) * double(state.iterations());
    const double frequency = double(platform::GetPerformanceFrequency());
    state.counters["early_us_per_append"] = 1e6 * double(earlyTicks) / frequency / appends;
    state.counters["late_us_per_append"] = 1e6 * double(lateTicks) / frequency / appends;
    state.counters["late_over_early"] = earlyTicks > 0 ? double(lateTicks) / double(earlyTicks) : 0.0;
}
BENCHMARK(BM_FormattedTextAppend)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
constexpr int32_t BENCH_PIE_SLICES = 100;
constexpr int32_t BENCH_PIE_SIZE = 200;

void BM_PieGraphHover(benchmark::State& state)
{
    CControlBenchStage stage;
    if (!stage.GetFailure().empty()) {
        state.SkipWithError(stage.GetFailure().c_str());
        return;
    }
    const bool moving = state.range(0) != 0;
    auto pie = std::make_unique<CPieGraph>(stage.GetAnchor());
    pie->SetId(1);
    pie->SetSize(uint16_t(BENCH_PIE_SIZE), uint16_t(BENCH_PIE_SIZE));
    pie->Initialize();
    pie->SetHoverHighlight(true);
    for (int32_t i = 0; i < BENCH_PIE_SLICES; ++i) {
        pie->AddSlice(i, 1 + i % 7, "slice", nullptr, nullptr, nullptr, i == BENCH_PIE_SLICES - 1);
    }
    // Points half way out on the rim, a slice apart.
    std::vector<uintptr_t> points;
    const float radius = float(BENCH_PIE_SIZE) / 4.0f;
    for (int32_t i = 0; i < BENCH_PIE_SLICES; ++i) {
        const float angle = 6.2831853f * (float(i) + 0.5f) / float(BENCH_PIE_SLICES);
        points.push_back(PackGuiPoint(int32_t(float(BENCH_PIE_SIZE) / 2.0f + radius * std::cos(angle)),
                                      int32_t(float(BENCH_PIE_SIZE) / 2.0f + radius * std::sin(angle))));
    }
    const uint32_t hover = MakeMWinMessage(MWIN_HOVER, pie->GetId());
    size_t next = 0;
    for (auto _ : state) {
        pie->CallMessageCallback(hover, 0, points[next]);
        if (moving) {
            next = (next + 1) % points.size();
        }
    }
    state.counters["slices"] = double(pie->GetSliceCount());
}
BENCHMARK(BM_PieGraphHover)->ArgName("moving")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
