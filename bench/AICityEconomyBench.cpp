// The computer opponent's economy in a running headless game (the bundled
// definitions, a generated continents map, two computer players):
// ManageCities over 30 cities with 60 improvement types to choose among,
// and the training choice of a city among 300 fighter types (every type is
// scored). Reported per call. The requests posted are delivered between
// calls, outside the timing.

#include "bench/BenchGame.h"

#include "engine/Data/GenericXMLLoader.h"
#include "game/AI/AIOpponent.h"
#include "game/City/City.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/UnitType.h"
#include "game/Events/GameEventCenter.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
constexpr int ECONOMY_BENCH_CITIES = 30;
constexpr int ECONOMY_BENCH_IMPROVEMENT_TYPES = 60;
constexpr int ECONOMY_BENCH_UNIT_TYPES = 300;
// Before turn 101, when a city without a garrison still builds.
constexpr int ECONOMY_BENCH_TURN = 60;

void LoadEconomyBenchXml(const std::string& text)
{
    GenericLoadXMLBuffer(text.data(), text.size(), "bench.xml", nullptr, nullptr, 0);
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
                "</LaborToBuild><AIData InternalName='BenchHint" + std::to_string(index) +
                "'><AIPersonality>AI_General</AIPersonality><AIPriority>" + std::to_string(1 + index % 4) +
                "</AIPriority><AITag>" + tags[index % 5] + "</AITag></AIData></ImprovementType>";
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

// The game with the extra definitions, the first computer opponent and its
// cities (made on open tiles across the map until there are enough).
class CEconomyBenchSetUp
{
public:
    CEconomyBenchSetUp()
    {
        if (LoadHeadlessDefinitions(SUNDERMOOR_DATA_DIR) == 0) {
            return;
        }
        LoadEconomyBenchXml(MakeEconomyBenchImprovements(ECONOMY_BENCH_IMPROVEMENT_TYPES - 25));
        LoadEconomyBenchXml(MakeEconomyBenchUnitTypes());
        FinishLoadingAllDefinitions();
        if (StartHeadlessGame(benchgame::ContinentsSetup()) == 0) {
            return;
        }
        m_World = GetWorld();
        for (int32_t index = 0; index < m_World->GetNumPlayers() && m_Opponent == nullptr; ++index) {
            m_Opponent = dynamic_cast<CAIOpponent*>(m_World->GetPlayer(index));
        }
        if (m_Opponent == nullptr) {
            return;
        }
        m_World->TurnNumber = ECONOMY_BENCH_TURN;
        m_Opponent->SetResourceAmount("Gold", 5000.0f, 1);
        m_Opponent->RebuildAvailableImprovements();
        const int32_t owner = m_Opponent->GetPlayerIndex();
        for (int32_t y = 4; y < m_World->GetMapHeight() - 4 && int(m_Opponent->GetNumCities()) < ECONOMY_BENCH_CITIES;
             y += 7) {
            for (int32_t x = 4; x < m_World->GetMapWidth() - 4 && int(m_Opponent->GetNumCities()) < ECONOMY_BENCH_CITIES;
                 x += 7) {
                const std::string name = "BenchTown" + std::to_string(x) + "_" + std::to_string(y);
                if (CCity* city = m_World->CreateCity(owner, name.c_str(), -1, x, y, "CityHub1", 0, 0, 0, -1, 1, 1)) {
                    city->Release();
                }
            }
        }
        CAIOpponent::ClassifyUnitTypes();
    }

    ~CEconomyBenchSetUp()
    {
        if (m_World != nullptr) {
            EndHeadlessGame();
        }
        UnloadHeadlessDefinitions();
    }

    CAIOpponent* GetOpponent() const { return m_Opponent; }

private:
    CWorld* m_World = nullptr;
    CAIOpponent* m_Opponent = nullptr;   // the world's
};

void DeliverPosted()
{
    if (CGameEventCenter* centre = GetGameEventCenter()) {
        centre->ProcessQueue();
    }
}

void BM_ManageCities(benchmark::State& state)
{
    CEconomyBenchSetUp setUp;
    CAIOpponent* opponent = setUp.GetOpponent();
    if (opponent == nullptr) {
        state.SkipWithError("no game or no computer opponent");
        return;
    }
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
    state.counters["per_call"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ChooseUnitToTrain(benchmark::State& state)
{
    CEconomyBenchSetUp setUp;
    CAIOpponent* opponent = setUp.GetOpponent();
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
    state.counters["per_call"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(BM_ManageCities)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseUnitToTrain)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
