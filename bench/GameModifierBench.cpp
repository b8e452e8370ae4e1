// The value accumulation that unit stats run over a unit's modifiers: every
// one of 500 units asks for each of 20 stats, over a list of 50 or 200
// modifiers spread over those stats and a few other kinds. Items processed
// are queries, so the reported time per item is the time of one query.

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameModifierLists.h"
#include "game/Defs/OrvaneGameModifier.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr int32_t BENCH_UNITS = 500;
constexpr int32_t BENCH_STATS = 20;

std::string BenchStatName(int32_t stat)
{
    return "UnitStat_Bench" + std::to_string(stat);
}

// count modifiers: mostly unit stats of every operator, every fifth of
// another kind that the query must pass over.
std::vector<SmartPtr<COrvaneGameModifier>> MakeBenchModifiers(int32_t count)
{
    static const char* const operators[] = {"+", "%", "x"};
    std::vector<SmartPtr<COrvaneGameModifier>> modifiers;
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        const bool other = i % 5 == 4;
        modifier->SetField("ModType", other ? "City" : "Unit");
        modifier->SetField("Attribute", other ? "BuildingDiscount" : "AdjustUnitStat");
        modifier->SetField("StrVal", BenchStatName(i % BENCH_STATS).c_str());
        modifier->SetField("Operator", operators[i % 3]);
        modifier->SetField("Value", std::to_string(1 + i % 7).c_str());
        modifiers.push_back(modifier);
    }
    return modifiers;
}

void BM_AccumulateModifierValues(benchmark::State& state)
{
    const std::vector<SmartPtr<COrvaneGameModifier>> held = MakeBenchModifiers(int32_t(state.range(0)));
    GameModifierList modifiers;
    for (const auto& modifier : held) {
        modifiers.push_back(modifier.Get());
    }
    std::vector<std::string> stats;
    for (int32_t stat = 0; stat < BENCH_STATS; ++stat) {
        stats.push_back(BenchStatName(stat));
    }
    for (auto _ : state) {
        float total = 0.0f;
        for (int32_t unit = 0; unit < BENCH_UNITS; ++unit) {
            for (const std::string& stat : stats) {
                float sum = 0.0f;
                float product = 1.0f;
                float percent = 0.0f;
                AccumulateModifierValues(modifiers, "unit", "AdjustUnitStat", sum, product, percent, stat.c_str());
                total += sum * product + percent;
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * BENCH_UNITS * BENCH_STATS);
}
BENCHMARK(BM_AccumulateModifierValues)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
