// CTechManager::UpdateTechCostsToReach, the research screen's figure, over a
// tree of 150 technologies in three categories stacked as diamonds: each
// technology needs the two before it, so the number of prerequisite paths
// to the last one grows like the Fibonacci numbers. Every technology gets
// its queue of missing prerequisites priced; the walks meet each
// technology once. Reported per call.

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/TechTree.h"
#include "game/Defs/TechTreeLists.h"
#include "game/Player/TechManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
constexpr int TECH_BENCH_TECHS = 150;

std::string TechBenchName(int index)
{
    return "BenchTech" + std::to_string(index);
}

std::string MakeTechBenchXml()
{
    const char* categories[] = {"BenchLore", "BenchWar", "BenchCraft"};
    std::string text = "<Techs>";
    for (const char* category : categories) {
        text += std::string("<TechCategory InternalName='") + category + "'/>";
    }
    std::string tree = "<TechTree InternalName='BenchTree'>";
    for (const char* category : categories) {
        tree += std::string("<Category>") + category + "</Category>";
    }
    for (int index = 0; index < TECH_BENCH_TECHS; ++index) {
        text += "<TechDef InternalName='" + TechBenchName(index) + "'><Category>" + categories[index % 3] +
                "</Category><Cost>" + std::to_string(10 + index) + "</Cost>";
        for (int back = 1; back <= 2 && back <= index; ++back) {
            text += "<Prereq><Type>Tech</Type><Target>Player</Target><Attribute>" + TechBenchName(index - back) +
                    "</Attribute><Value>1</Value></Prereq>";
        }
        text += "</TechDef>";
        tree += "<Tech>" + TechBenchName(index) + "</Tech>";
    }
    return text + tree + "</TechTree></Techs>";
}

void BM_UpdateTechCostsToReach(benchmark::State& state)
{
    RegisterDataDefTypes();
    const std::string xml = MakeTechBenchXml();
    GenericLoadXMLBuffer(xml.data(), xml.size(), "bench.xml", nullptr, nullptr, 0);
    FinishLoadingAllDefinitions();
    {
        CTechManager manager;
        SmartPtr<CTechTree> tree;
        tree.Attach(FindTechTree("BenchTree"));
        manager.InitializeFromTechTree(tree.Get());
        if (manager.GetTechs().size() != size_t(TECH_BENCH_TECHS)) {
            state.SkipWithError("the bench tree did not load whole");
        }
        // A few learned at the root, as in a game under way.
        manager.UnlockTech(TechBenchName(0).c_str());
        manager.UnlockTech(TechBenchName(1).c_str());
        for (auto _ : state) {
            manager.UpdateTechCostsToReach();
        }
        state.counters["per_call"] =
            benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    UnloadAllDefinitions();
}
} // namespace

BENCHMARK(BM_UpdateTechCostsToReach)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
