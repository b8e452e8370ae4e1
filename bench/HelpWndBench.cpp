// The help window's tabs. On the null device (no display needed) the help
// window is built as the game builds it, from the install's layouts over a
// headless game on City_Test (the local human player first, two computer
// players, seed 3), with 500 subjects of the bench's own in each tab it can
// generate them for (factions, technologies, spells, buildings, equipment,
// monsters and game concepts, beside the install's; the sovereigns and the
// resources tabs list the install's).
//
// - BM_HelpTab/N: one opening of tab N (0 factions ... 8 game concepts): the
//   list emptied, one row made for every subject, sorted, filled and the
//   first row's article built. ms an opening (Time the mean, p99_ms), rows
//   the list's rows. The aim is under 100 ms a tab.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUNDERMOOR_BENCH=ON
//   cmake --build build/bench --target HelpWndBench
//   build/bench/bench/HelpWndBench

#include "BenchMainScreen.h"

#include "engine/Data/GenericXMLLoader.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Screens/LoreBook/HelpWnd.h"
#include "platform/os/Clock.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
constexpr int32_t HELP_BENCH_SUBJECTS = 500;

// Names that sort in no order of their making.
std::string HelpBenchName(const char* prefix, int32_t index)
{
    return std::string(prefix) + std::to_string((index * 7919) % 100003);
}

void LoadHelpBenchXML(const std::string& xml, const char* file)
{
    GenericLoadXMLBuffer(xml.data(), xml.size(), file, nullptr, nullptr, 0);
}

void AddHelpBenchDefinitions()
{
    std::string factions = "<RaceConfigs>";
    std::string techs = "<Techs>";
    std::string spells = "<Spells>";
    std::string buildings = "<ImprovementTypes>";
    std::string items = "<GameItemTypes>";
    std::string monsters = "<UnitTypes>";
    std::string tutorials = "<Tutorials>";
    for (int32_t index = 0; index < HELP_BENCH_SUBJECTS; ++index) {
        const std::string id = std::to_string(index);
        factions += "<RaceConfig InternalName='HelpBenchFaction" + id + "'><DisplayName>" +
                    HelpBenchName("Faction ", index) + "</DisplayName><Description>A faction of the bench."
                    "</Description></RaceConfig>";
        techs += "<TechDef InternalName='HelpBenchTech" + id + "'><DisplayName>" + HelpBenchName("Lore ", index) +
                 "</DisplayName><Description>A technology of the bench.</Description></TechDef>";
        spells += "<SpellDef InternalName='HelpBenchSpell" + id + "'><DisplayName>" + HelpBenchName("Charm ", index) +
                  "</DisplayName><Description>A spell of the bench.</Description><SpellType>Strategic</SpellType>"
                  "</SpellDef>";
        buildings += "<ImprovementType InternalName='HelpBenchHall" + id + "'><DisplayName>" +
                     HelpBenchName("Hall ", index) + "</DisplayName><Description>A building of the bench."
                     "</Description><LaborToBuild>20</LaborToBuild></ImprovementType>";
        items += "<GameItemType InternalName='HelpBenchBlade" + id + "'><DisplayName>" +
                 HelpBenchName("Blade ", index) + "</DisplayName><Description>An item of the bench.</Description>"
                 "</GameItemType>";
        monsters += "<UnitType InternalName='HelpBenchBeast" + id + "'><DisplayName>" +
                    HelpBenchName("Beast ", index) + "</DisplayName><SpawnRating>" + std::to_string(1 + index % 20) +
                    "</SpawnRating><NPCSpawnLikelihood>0</NPCSpawnLikelihood></UnitType>";
        tutorials += "<Tutorial InternalName='HelpBenchLesson" + id + "'><Title>" + HelpBenchName("Lesson ", index) +
                     "</Title><TutorialText>A lesson of the bench.</TutorialText></Tutorial>";
    }
    LoadHelpBenchXML(factions + "</RaceConfigs>", "HelpBenchFactions.xml");
    LoadHelpBenchXML(techs + "</Techs>", "HelpBenchTechs.xml");
    LoadHelpBenchXML(spells + "</Spells>", "HelpBenchSpells.xml");
    LoadHelpBenchXML(buildings + "</ImprovementTypes>", "HelpBenchBuildings.xml");
    LoadHelpBenchXML(items + "</GameItemTypes>", "HelpBenchItems.xml");
    LoadHelpBenchXML(monsters + "</UnitTypes>", "HelpBenchMonsters.xml");
    LoadHelpBenchXML(tutorials + "</Tutorials>", "HelpBenchTutorials.xml");
}

struct SHelpBenchWindow
{
    benchmainscreen::SNullDeviceGame game;
    CHelpWnd* window = nullptr;   // a child of game.root
};
SHelpBenchWindow g_HelpBench;

CHelpWnd* GetHelpBenchWindow(std::string& failure)
{
    SHelpBenchWindow& bench = g_HelpBench;
    if (bench.game.tried) {
        failure = bench.game.failure;
        return bench.window;
    }
    if (!benchmainscreen::StartNullDeviceGame(bench.game, "HelpWndBench", &AddHelpBenchDefinitions)) {
        failure = bench.game.failure;
        return nullptr;
    }
    bench.window = new CHelpWnd(&bench.game.root);
    bench.window->LoadResources();
    bench.window->Initialize();
    if (bench.window->GetArticleList() == nullptr) {
        bench.game.failure = "the help window has no list (its layout did not load)";
    }
    failure = bench.game.failure;
    return bench.window;
}

void EndHelpBenchWindow()
{
    SHelpBenchWindow& bench = g_HelpBench;
    if (bench.window != nullptr) {
        bench.window->ReleaseSubjects();
    }
    benchmainscreen::EndNullDeviceGame(bench.game, bench.window != nullptr);
    bench.window = nullptr;
}

void BM_HelpTab(benchmark::State& state)
{
    std::string failure;
    CHelpWnd* window = GetHelpBenchWindow(failure);
    if (window == nullptr || !failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    const uint32_t tab = uint32_t(state.range(0));
    std::vector<double> times;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        window->OpenTab(tab, nullptr);
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        times.push_back(benchmainscreen::TicksToMilliseconds(ticks));
        state.SetIterationTime(benchmainscreen::TicksToSeconds(ticks));
    }
    state.counters["p99_ms"] = benchmainscreen::Percentile(times, 0.99);
    state.counters["rows"] = double(window->GetArticleList()->GetEntryCount());
}
BENCHMARK(BM_HelpTab)->DenseRange(0, int32_t(CHelpWnd::TAB_COUNT) - 1)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    EndHelpBenchWindow();
    benchmark::Shutdown();
    return 0;
}
