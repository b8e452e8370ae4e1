// The history log's turn record as a game grows long, and the name
// generator's speed.
//
// BM_RecordTurn/N: one turn recorded into a log that already holds N turns
// of changing figures: each call smooths every series over all turns, so
// the time grows with N. BM_RecordTurnGrowth reports the 500/100 ratio.
// BM_GenerateName: names a second of a ruleset like the sample world names.

#include "game/Defs/NameGenerator.h"
#include "game/Defs/NameProductionRule.h"
#include "game/Defs/NameRuleset.h"
#include "game/Player/HistoryLog.h"
#include "platform/os/CrtRandom.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace
{
CHistoryLog::Figures BenchFigures(int32_t turn)
{
    const float t = float(turn);
    return {100.0f + t, float(turn % 7) - 3.0f, float(turn % 50) * 10.0f, t * 0.37f, float(turn * 13 % 900)};
}

// A log of the given number of turns, as a player's after that many.
CHistoryLog* MakeBenchLog(int32_t turns)
{
    CHistoryLog* log = new CHistoryLog(0);
    log->AddRef();
    for (int32_t turn = 1; turn <= turns; ++turn) {
        log->RecordFigures(turn, turn, BenchFigures(turn));
    }
    return log;
}

void BM_RecordTurn(benchmark::State& state)
{
    const int32_t turns = int32_t(state.range(0));
    CHistoryLog* log = MakeBenchLog(turns);
    // The same turn again: nothing is appended, every series is smoothed.
    for (auto _ : state) {
        log->RecordFigures(turns, turns, BenchFigures(turns));
    }
    log->Release();
}

double TimeRecordTurnUs(int32_t turns, int32_t calls)
{
    CHistoryLog* log = MakeBenchLog(turns);
    const auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < calls; ++i) {
        log->RecordFigures(turns, turns, BenchFigures(turns));
    }
    const auto end = std::chrono::steady_clock::now();
    log->Release();
    return std::chrono::duration<double, std::micro>(end - start).count() / double(calls);
}

void BM_RecordTurnGrowth(benchmark::State& state)
{
    double at100 = 0.0;
    double at500 = 0.0;
    for (auto _ : state) {
        at100 = TimeRecordTurnUs(100, 50);
        at500 = TimeRecordTurnUs(500, 10);
    }
    state.counters["us_at_100"] = at100;
    state.counters["us_at_500"] = at500;
    state.counters["ratio_500_100"] = at100 > 0.0 ? at500 / at100 : 0.0;
}

void AddBenchRule(NameGenerator::CRuleset& ruleset, const char* variable, const char* replace,
                  const char* probability)
{
    NameGenerator::CProductionRule* rule = new NameGenerator::CProductionRule();
    rule->SetField("Variable", variable);
    rule->SetField("Replace", replace);
    rule->SetField("Probability", probability);
    ruleset.AddChild(rule);
}

void BM_GenerateName(benchmark::State& state)
{
    CNameGenerator generator;
    NameGenerator::CRuleset* ruleset = generator.CreateRuleset("BenchNames");
    const std::vector<std::pair<const char*, const char*>> syllables = {
        {"S", "{C}{V}{T}"}, {"S", "{C}{V}{C}{V}"}, {"C", "d"}, {"C", "m"}, {"C", "th"}, {"C", "v"},
        {"V", "a"},         {"V", "e"},            {"V", "o"}, {"T", "ria"}, {"T", "mere"}};
    for (const auto& [variable, replace] : syllables) {
        const std::string name = variable;
        const char* share = name == "S" || name == "T" ? "0.5" : name == "C" ? "0.25" : "0.34";
        AddBenchRule(*ruleset, variable, replace, share);
    }
    ruleset->OnEndLoadData();
    ruleset->Release();
    platform::CrtSrand(1);
    std::string name;
    for (auto _ : state) {
        name.clear();
        generator.GenerateName("BenchNames", name);
        benchmark::DoNotOptimize(name.data());
    }
    state.SetItemsProcessed(state.iterations());
}
} // namespace

BENCHMARK(BM_RecordTurn)->Arg(100)->Arg(300)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordTurnGrowth)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateName);

BENCHMARK_MAIN();
