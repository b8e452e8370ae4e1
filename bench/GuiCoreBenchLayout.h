/*
 * Times LoadCachedLayout on one layout in two states: emptied before every pass, or filled by one
 * load ahead of the loop. Both benchmarks index the screen folder first, take header reads as the
 * difference of a running counter divided by the passes, and leave the cache empty, so neither
 * depends on which runs first.
 */
#pragma once

// The layout half of GuiCoreBench (see GuiCoreBench.cpp): included once.

#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/LayoutObjectDef.h"
#include "engine/GUI/LayoutRecord.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
const char BENCH_LAYOUT[] = "GuiBenchWnd";

void IndexBenchScreens()
{
    // The static initialiser runs once per process, so the second benchmark does not scan the
    // folder again.
    static const bool scanned = [] {
        ScanLayoutFolder((std::string(SUNDERMOOR_DATA_DIR) + "/Screens").c_str(), 0);
        return true;
    }();
    (void)scanned;
}

// Every load starts from nothing: the cache and the packs it read are gone.
void BM_LayoutLoadCold(benchmark::State& state)
{
    IndexBenchScreens();
    uint64_t headers = 0;
    size_t records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearLayoutCache();
        state.ResumeTiming();
        const uint64_t before = GetLayoutImageHeaderReads();
        const std::vector<SLayoutRecord>* list = LoadCachedLayout(BENCH_LAYOUT);
        headers += GetLayoutImageHeaderReads() - before;
        // A failed load counts as 0 records and so trips the check for 500 after the loop.
        records = list != nullptr ? list->size() : 0;
        benchmark::DoNotOptimize(list);
    }
    ClearLayoutCache();
    if (records != 500) {
        state.SkipWithError("the bench layout did not give 500 records");
    }
    state.counters["records"] = double(records);
    state.counters["headers_per_load"] = benchmark::Counter(double(headers) / double(state.iterations()));
}
BENCHMARK(BM_LayoutLoadCold)->Unit(benchmark::kMillisecond);

// The cached records: no disk, no header.
void BM_LayoutLoadWarm(benchmark::State& state)
{
    IndexBenchScreens();
    // Fills the cache before the counter is read, so this load's headers stay out of the result.
    LoadCachedLayout(BENCH_LAYOUT);
    const uint64_t before = GetLayoutImageHeaderReads();
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadCachedLayout(BENCH_LAYOUT));
    }
    state.counters["headers_per_load"] =
        benchmark::Counter(double(GetLayoutImageHeaderReads() - before) / double(state.iterations()));
    ClearLayoutCache();
}
BENCHMARK(BM_LayoutLoadWarm)->Unit(benchmark::kMicrosecond);
} // namespace
