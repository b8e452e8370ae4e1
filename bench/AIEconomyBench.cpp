// The computer opponent's economy in a running headless game (the bundled
// definitions plus the benchmark's own, a generated continents map, two
// computer players at war), each measure reported per call:
// - BM_ChooseResearch: CAIOpponent::ChooseNextResearch over a tree of 150
//   technologies in the three scored categories, each needing the two
//   before it (every candidate's missing prerequisites are walked);
// - BM_ManageCities: 30 cities with 60 improvement types to choose among;
// - BM_ChooseUnitTraining: a city's training choice among 300 fighter
//   types (every type of the role drawn is scored);
// - BM_FindEnemyTargetUnit, BM_FindNearestEnemyUnit: at 500 and 2,000
//   units in the world (half the enemy's), from the opponent's home tile
//   with no reach limit; the 2,000 / 500 ratio is printed at the end;
// - BM_ChooseResourceSite: 300 hoards and shards on the opponent's
//   continent, 40 cities of its own and 40 outposts of the enemy's.
// Requests posted are delivered between calls, outside the timing.

#include "bench/BenchGame.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/AI/AIOpponent.h"
#include "game/City/City.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechTree.h"
#include "game/Defs/TechTreeLists.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/Unit.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/Player/TechManager.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int ECONOMY_BENCH_CITIES = 30;
constexpr int ECONOMY_BENCH_IMPROVEMENT_TYPES = 60;
constexpr int ECONOMY_BENCH_UNIT_TYPES = 300;
constexpr int ECONOMY_BENCH_TECHS = 150;
constexpr int SITE_BENCH_SITES = 300;
constexpr int SITE_BENCH_CITIES = 40;
constexpr int SITE_BENCH_OUTPOSTS = 40;
constexpr int SEARCH_BENCH_FEW_UNITS = 500;
constexpr int SEARCH_BENCH_MANY_UNITS = 2000;
// Before turn 101, when a city without a garrison still builds.
constexpr int ECONOMY_BENCH_TURN = 60;
constexpr const char* ECONOMY_BENCH_TECH_TREE = "BenchEconomyTree";

void LoadEconomyBenchXml(const std::string& text)
{
    GenericLoadXMLBuffer(text.data(), text.size(), "bench.xml", nullptr, nullptr, 0);
}

std::string EconomyBenchHint(const std::string& name, int priority, const std::string& more = "")
{
    return "<AIData InternalName='" + name + "'><AIPersonality>AI_General</AIPersonality><AIPriority>" +
           std::to_string(priority) + "</AIPriority>" + more + "</AIData>";
}

// Improvement types beyond the bundled ones, up to the count, each tagged
// for the personalities' priorities.
std::string MakeEconomyBenchImprovements(int count)
{
    static const char* const tags[] = {"Economy", "Merchant", "Prestige", "Defensive", "Study"};
    std::string text = "<ImprovementTypes>";
    for (int index = 0; index < count; ++index) {
        text += "<ImprovementType InternalName='BenchImprovement" + std::to_string(index) +
                "'><DisplayName>Bench</DisplayName><LaborToBuild>" + std::to_string(5 + index % 40) +
                "</LaborToBuild>" +
                EconomyBenchHint("BenchHint" + std::to_string(index), 1 + index % 4,
                                 std::string("<AITag>") + tags[index % 5] + "</AITag>") +
                "</ImprovementType>";
    }
    return text + "</ImprovementTypes>";
}

std::string MakeEconomyBenchUnitTypes()
{
    std::string text = "<UnitTypes>";
    for (int index = 0; index < ECONOMY_BENCH_UNIT_TYPES; ++index) {
        text += "<UnitType InternalName='BenchFighter" + std::to_string(index) +
                "'><DisplayName>Fighter</DisplayName><Equipment>Item_IronShortsword</Equipment>"
                "<LevelMilestone InternalName='Level1'><Level>1</Level><UnitStat_Attack>" +
                std::to_string(2 + index % 9) + "</UnitStat_Attack><UnitStat_Defense>" + std::to_string(1 + index % 7) +
                "</UnitStat_Defense><UnitStat_HitPoints>" + std::to_string(10 + index % 30) +
                "</UnitStat_HitPoints><UnitStat_Moves>2</UnitStat_Moves></LevelMilestone></UnitType>";
    }
    return text + "</UnitTypes>";
}

std::string EconomyBenchTechName(int index)
{
    return "BenchResearch" + std::to_string(index);
}

// The categories the research score knows, each with a hint naming a trait;
// every technology needs the two before it and carries a hint of its own.
std::string MakeEconomyBenchTechs()
{
    static const char* const categories[] = {"Civilization", "Magic", "Warfare"};
    static const char* const traits[] = {"Builder", "Sorcerer", "Warmonger"};
    std::string text = "<Techs>";
    std::string tree = "<TechTree InternalName='" + std::string(ECONOMY_BENCH_TECH_TREE) + "'>";
    for (int index = 0; index < 3; ++index) {
        text += std::string("<TechCategory InternalName='") + categories[index] + "'><DisplayName>" +
                categories[index] + "</DisplayName>" +
                EconomyBenchHint(std::string("BenchCategoryHint") + categories[index], 3,
                                 std::string("<AITrait>") + traits[index] + "</AITrait>") +
                "</TechCategory>";
        tree += std::string("<Category>") + categories[index] + "</Category>";
    }
    for (int index = 0; index < ECONOMY_BENCH_TECHS; ++index) {
        text += "<TechDef InternalName='" + EconomyBenchTechName(index) + "'><DisplayName>Research</DisplayName>"
                "<Category>" + categories[index % 3] + "</Category><Cost>" + std::to_string(10 + index) + "</Cost>";
        for (int back = 1; back <= 2 && back <= index; ++back) {
            text += "<Prereq><Type>Tech</Type><Target>Player</Target><Attribute>" + EconomyBenchTechName(index - back) +
                    "</Attribute><Value>1</Value></Prereq>";
        }
        text += EconomyBenchHint("BenchTechHint" + std::to_string(index), 1 + index % 5) + "</TechDef>";
        tree += "<Tech>" + EconomyBenchTechName(index) + "</Tech>";
    }
    return text + tree + "</TechTree></Techs>";
}

void AddEconomyBenchDefinitions()
{
    LoadEconomyBenchXml(MakeEconomyBenchImprovements(ECONOMY_BENCH_IMPROVEMENT_TYPES - 25));
    LoadEconomyBenchXml(MakeEconomyBenchUnitTypes());
    LoadEconomyBenchXml(MakeEconomyBenchTechs());
}

// The game with the benchmark's definitions, its first computer opponent
// and the second one, set at war with each other both ways.
class CEconomyBenchSetUp
{
public:
    CEconomyBenchSetUp()
    {
        m_World = benchgame::StartBenchGame(benchgame::ContinentsSetup(), &AddEconomyBenchDefinitions);
        if (m_World == nullptr) {
            return;
        }
        for (int32_t index = 0; index < m_World->GetNumPlayers() && m_Enemy == nullptr; ++index) {
            if (auto* opponent = dynamic_cast<CAIOpponent*>(m_World->GetPlayer(index))) {
                (m_Opponent == nullptr ? m_Opponent : m_Enemy) = opponent;
            }
        }
        if (m_Opponent == nullptr || m_Enemy == nullptr) {
            m_Opponent = nullptr;
            return;
        }
        m_Opponent->SetRelationLevel(m_Enemy->GetPlayerIndex(), CPlayerRelationsType::LEVEL_WAR);
        m_Enemy->SetRelationLevel(m_Opponent->GetPlayerIndex(), CPlayerRelationsType::LEVEL_WAR);
        m_Opponent->GetHomeTile(m_HomeX, m_HomeY);
        m_World->TurnNumber = ECONOMY_BENCH_TURN;
        m_Opponent->SetResourceAmount("Gold", 5000.0f, 1);
        m_Opponent->RebuildAvailableImprovements();
        CAIOpponent::ClassifyUnitTypes();
    }

    ~CEconomyBenchSetUp()
    {
        if (m_World != nullptr) {
            EndHeadlessGame();
            UnloadHeadlessDefinitions();
        }
    }

    CWorld* GetWorld() const { return m_World; }
    // Null unless the game started with two computer opponents.
    CAIOpponent* GetOpponent() const { return m_Opponent; }
    CAIOpponent* GetEnemy() const { return m_Enemy; }

    // The opponent's home tile as the game started (its first town's
    // later), where the searches start.
    int32_t GetHomeX() const { return m_HomeX; }
    int32_t GetHomeY() const { return m_HomeY; }

    // Towns of the owner on the hub type, tried on the home continent's
    // empty land tiles in turn (a tile too near another town is passed)
    // until it holds count; the number made.
    int32_t FoundTowns(CAIOpponent& owner, const char* hubType, int32_t count) const
    {
        int32_t made = 0;
        for (const auto& tile : HomeContinentTiles(std::numeric_limits<size_t>::max())) {
            if (made >= count) {
                break;
            }
            const std::string name = "BenchTown" + std::to_string(tile.first) + "_" + std::to_string(tile.second);
            if (CCity* city = m_World->CreateCity(owner.GetPlayerIndex(), name.c_str(), -1, tile.first, tile.second,
                                                  hubType, 0, 0, 0, -1, 1, 1)) {
                city->Release();
                ++made;
            }
        }
        return made;
    }

    // The empty land tiles of the opponent's home continent, spread: every
    // stride-th of them so that count fit, at most count.
    std::vector<std::pair<int32_t, int32_t>> HomeContinentTiles(size_t count) const
    {
        const int32_t continent = m_World->GetTileContinentID(m_HomeX, m_HomeY);
        m_World->CollectEmptyLandTiles();
        std::vector<std::pair<int32_t, int32_t>> home;
        for (const auto& tile : m_World->EmptyLandTiles) {
            if (m_World->GetTileContinentID(tile.first, tile.second) == continent) {
                home.push_back(tile);
            }
        }
        const size_t stride = home.size() > count ? home.size() / count : 1;
        std::vector<std::pair<int32_t, int32_t>> out;
        for (size_t index = 0; index < home.size() && out.size() < count; index += stride) {
            out.push_back(home[index]);
        }
        return out;
    }

private:
    CWorld* m_World = nullptr;
    CAIOpponent* m_Opponent = nullptr;   // the world's
    CAIOpponent* m_Enemy = nullptr;      // the world's
    int32_t m_HomeX = 0;
    int32_t m_HomeY = 0;
};

void DeliverPosted()
{
    if (CGameEventCenter* centre = GetGameEventCenter()) {
        centre->ProcessQueue();
    }
}

void CountPerCall(benchmark::State& state)
{
    state.counters["per_call"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ChooseResearch(benchmark::State& state)
{
    CEconomyBenchSetUp setUp;
    CAIOpponent* opponent = setUp.GetOpponent();
    CTechManager* manager = opponent != nullptr ? opponent->GetTechManager() : nullptr;
    SmartPtr<CTechTree> tree;
    tree.Attach(FindTechTree(ECONOMY_BENCH_TECH_TREE));
    if (manager == nullptr || !tree) {
        state.SkipWithError("no game, opponent, research or bench tree");
        return;
    }
    manager->InitializeFromTechTree(tree.Get());
    // The two roots learned, as in a game under way.
    manager->UnlockTech(EconomyBenchTechName(0).c_str());
    manager->UnlockTech(EconomyBenchTechName(1).c_str());
    std::vector<CTechData*> candidates;
    manager->CollectTechsNotUnlocked(candidates);
    state.counters["candidates"] = double(candidates.size());
    for (CTechData* tech : candidates) {
        tech->Release();
    }
    platform::CrtSrand(7);
    for (auto _ : state) {
        opponent->ChooseNextResearch();
        state.PauseTiming();
        DeliverPosted();
        opponent->TakeDecisionNotes();
        state.ResumeTiming();
    }
    CountPerCall(state);
}

void BM_ManageCities(benchmark::State& state)
{
    CEconomyBenchSetUp setUp;
    CAIOpponent* opponent = setUp.GetOpponent();
    if (opponent == nullptr) {
        state.SkipWithError("no game or no computer opponents");
        return;
    }
    setUp.FoundTowns(*opponent, "CityHub1", ECONOMY_BENCH_CITIES - int32_t(opponent->GetNumCities()));
    platform::CrtSrand(7);
    int64_t notes = 0;
    for (auto _ : state) {
        opponent->ManageCities();
        state.PauseTiming();
        DeliverPosted();
        notes += int64_t(opponent->TakeDecisionNotes().size());
        state.ResumeTiming();
    }
    state.counters["cities"] = double(opponent->GetNumCities());
    state.counters["decisions_per_call"] = double(notes) / double(state.iterations());
    CountPerCall(state);
}

void BM_ChooseUnitTraining(benchmark::State& state)
{
    CEconomyBenchSetUp setUp;
    CAIOpponent* opponent = setUp.GetOpponent();
    if (opponent != nullptr) {
        setUp.FoundTowns(*opponent, "CityHub1", 1);
    }
    CCity* city = opponent != nullptr ? opponent->GetCityByIndex(0) : nullptr;
    if (city == nullptr) {
        state.SkipWithError("no game, opponent or city");
        return;
    }
    // Settled and at peace: the choice reaches the draw among the roles,
    // which scores every type of the role drawn.
    CAIOpponent::STrainingInputs inputs = opponent->GatherTrainingInputs();
    inputs.turn = ECONOMY_BENCH_TURN;
    inputs.settlersPerCity = 1.0f;
    inputs.scoutsPerCity = 1.0f;
    platform::CrtSrand(7);
    int64_t chosen = 0;
    for (auto _ : state) {
        int32_t grouping = -1;
        CUnitType* type = opponent->ChooseUnitToTrain(city, inputs, grouping);
        if (type != nullptr) {
            ++chosen;
            type->Release();
        }
    }
    city->Release();
    state.counters["chosen_share"] = double(chosen) / double(state.iterations());
    CountPerCall(state);
}

// The game with units up to the count (the opponent's and the enemy's in
// turn, on its home continent); null with the reason given to the state.
CAIOpponent* PrepareUnitSearch(benchmark::State& state, const CEconomyBenchSetUp& setUp, int32_t& outX,
                               int32_t& outY)
{
    CAIOpponent* opponent = setUp.GetOpponent();
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName("BenchFighter0"));
    if (opponent == nullptr || !type) {
        state.SkipWithError("no game, opponents or unit type");
        return nullptr;
    }
    CWorld* world = setUp.GetWorld();
    const auto total = int32_t(state.range(0));
    const auto tiles = setUp.HomeContinentTiles(size_t(total));
    CAIOpponent* owners[] = {opponent, setUp.GetEnemy()};
    for (size_t index = 0; world->GetNumUnits() < total && !tiles.empty(); ++index) {
        const auto& tile = tiles[index % tiles.size()];
        SmartPtr<CUnit> unit;
        unit.Attach(dynamic_cast<CUnit*>(world->CreateUnit(owners[index % 2]->GetPlayerIndex(), "", tile.first,
                                                            tile.second, type.Get(), 1, -1, -1)));
        if (!unit) {
            state.SkipWithError("a unit could not be made");
            return nullptr;
        }
    }
    state.counters["units"] = double(world->GetNumUnits());
    outX = setUp.GetHomeX();
    outY = setUp.GetHomeY();
    return opponent;
}

void BM_FindEnemyTargetUnit(benchmark::State& state)
{
    CEconomyBenchSetUp setUp;
    int32_t x = 0;
    int32_t y = 0;
    CAIOpponent* opponent = PrepareUnitSearch(state, setUp, x, y);
    if (opponent == nullptr) {
        return;
    }
    platform::CrtSrand(7);
    int32_t distance = 0;
    for (auto _ : state) {
        CUnit* unit = opponent->FindEnemyTargetUnit(x, y, 1, std::numeric_limits<float>::max(),
                                                    std::numeric_limits<int32_t>::max(), distance, 0,
                                                    CAISkeleton::ANY_TERRITORY_OWNER, 0);
        if (unit != nullptr) {
            unit->Release();
        }
    }
    state.counters["distance"] = double(distance);
    CountPerCall(state);
}

void BM_FindNearestEnemyUnit(benchmark::State& state)
{
    CEconomyBenchSetUp setUp;
    int32_t x = 0;
    int32_t y = 0;
    CAIOpponent* opponent = PrepareUnitSearch(state, setUp, x, y);
    if (opponent == nullptr) {
        return;
    }
    int32_t distance = 0;
    for (auto _ : state) {
        CUnit* unit = opponent->FindNearestEnemyUnit(x, y, distance);
        if (unit != nullptr) {
            unit->Release();
        }
    }
    state.counters["distance"] = double(distance);
    CountPerCall(state);
}

void BM_ChooseResourceSite(benchmark::State& state)
{
    CEconomyBenchSetUp setUp;
    CAIOpponent* opponent = setUp.GetOpponent();
    SmartPtr<CResourceType> ore;
    ore.Attach(FindResourceTypeTimed("IronDeposit"));
    SmartPtr<CResourceType> shard;
    shard.Attach(FindResourceShardType("Shard_Earth"));
    if (opponent == nullptr || !ore || !shard) {
        state.SkipWithError("no game, opponents or resource types");
        return;
    }
    CWorld* world = setUp.GetWorld();
    const int32_t cities =
        int32_t(opponent->GetNumCities()) +
        setUp.FoundTowns(*opponent, "CityHub1", SITE_BENCH_CITIES - int32_t(opponent->GetNumCities()));
    const int32_t outposts = setUp.FoundTowns(*setUp.GetEnemy(), "Outpost", SITE_BENCH_OUTPOSTS);
    const int32_t standing = world->GetNumResourceHoards() + world->GetNumShards();
    const auto tiles = setUp.HomeContinentTiles(size_t(SITE_BENCH_SITES - (standing < 0 ? 0 : standing)));
    for (size_t index = 0; index < tiles.size(); ++index) {
        const auto& tile = tiles[index];
        SmartPtr<CResourceHoard> site;
        site.Attach(index % 2 == 0 ? world->CreateResourceHoard(nullptr, tile.first, tile.second, ore.Get(), 0, -1)
                                   : world->CreateShard(nullptr, tile.first, tile.second, shard.Get(), 0, -1));
    }
    state.counters["sites"] = double(world->GetNumResourceHoards() + world->GetNumShards());
    state.counters["cities"] = double(cities);
    state.counters["outposts"] = double(outposts);
    int32_t distance = 0;
    for (auto _ : state) {
        CResourceHoard* site = opponent->ChooseResourceSite(setUp.GetHomeX(), setUp.GetHomeY(), std::numeric_limits<int32_t>::max(), distance, {},
                                                            0, 0, 0, -1);
        if (site != nullptr) {
            site->Release();
        }
    }
    state.counters["distance"] = double(distance);
    CountPerCall(state);
}

// The console's report, keeping each run's time per call to print how the
// searches grow from 500 to 2,000 units.
class CScalingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                m_PerCall[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }

    void PrintRatios() const
    {
        for (const char* name : {"BM_FindEnemyTargetUnit", "BM_FindNearestEnemyUnit"}) {
            const auto few = m_PerCall.find(std::string(name) + "/" + std::to_string(SEARCH_BENCH_FEW_UNITS));
            const auto many = m_PerCall.find(std::string(name) + "/" + std::to_string(SEARCH_BENCH_MANY_UNITS));
            if (few != m_PerCall.end() && many != m_PerCall.end() && few->second > 0.0) {
                std::printf("%s: %d units take %.2f times as long as %d per call\n", name, SEARCH_BENCH_MANY_UNITS,
                            many->second / few->second, SEARCH_BENCH_FEW_UNITS);
            }
        }
    }

private:
    std::map<std::string, double> m_PerCall;
};
} // namespace

BENCHMARK(BM_ChooseResearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManageCities)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseUnitTraining)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindEnemyTargetUnit)->Arg(SEARCH_BENCH_FEW_UNITS)->Arg(SEARCH_BENCH_MANY_UNITS)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindNearestEnemyUnit)->Arg(SEARCH_BENCH_FEW_UNITS)->Arg(SEARCH_BENCH_MANY_UNITS)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChooseResourceSite)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    CScalingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
