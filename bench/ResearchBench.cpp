// The research tab's tree layout over three categories of 40 and of 200
// technologies each, ten columns a category: every technology needs one of
// the column before, every third also one two or three columns back (a line
// through dummy points), every fourth one of another category (no line).
// Reported per layout; the goal is well under a 16 ms frame at 3 x 200.

#include "game/Screens/Research/ResearchTreeLayout.h"
#include "game/Screens/Research/ResearchTreeLayoutInput.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace
{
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
}

BENCHMARK_MAIN();
