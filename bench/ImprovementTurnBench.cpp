// The improvements' end-of-turn step on a world of 2,000 improvements of
// three kinds, all finished and owned by one player: watch posts whose zone
// grows to its maximum, dens breeding a limited unit until the cap, and
// farms of a city choosing their tile stage. The time per iteration is the
// time of one end of turn's improvement work (CWorld::ProcessImprovementTurns).

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/City/City.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
// Builds a small world from XML held in the source, then times one repeated call on it. A set-up
// object registers the definition types, loads the definitions and fills the global world, and its
// destructor takes all of that down again. The benchmark function holds that object for its whole
// run, so neither building nor teardown falls inside the timed loop. The world is not reset
// between iterations: each call carries on from the state the previous one left.
constexpr int32_t IMPROVEMENT_TURN_BENCH_COUNT = 2000;
// Serves as both the id the city is created with and the owner city set on the farms, so the two
// must stay equal.
constexpr int32_t IMPROVEMENT_TURN_BENCH_CITY = 1;

void LoadImprovementTurnBenchXml(const std::string& text)
{
    GenericLoadXMLBuffer(text.data(), text.size(), "bench.xml", nullptr, nullptr, 0);
}

// Scope guard for process-wide state: the world and the definitions are globals, so two of these
// must not be alive at once.
class CImprovementTurnBenchSetUp
{
public:
    CImprovementTurnBenchSetUp()
    {
        RegisterDataDefTypes();
        InstallGameDefinitionSeams();
        LoadImprovementTurnBenchXml("<ResourceTypes><ResourceType InternalName='Food'><Type>Food</Type>"
                                    "</ResourceType></ResourceTypes>");
        LoadImprovementTurnBenchXml("<UnitTypes><UnitType InternalName='BenchWolf'><DisplayName>Wolf"
                                    "</DisplayName></UnitType></UnitTypes>");
        // The farm type below refers to this art by the name Art_BenchFarm, so the two spellings
        // must match. Each population value is paired with the design after it: 0 with
        // TD_Farm_Small, 5 with TD_Farm_Large.
        LoadImprovementTurnBenchXml(
            "<ImprovementTypeArtDefs><ImprovementTypeArtDef InternalName='Art_BenchFarm'>"
            "<ImprovementTypeArtSubPack InternalName='Art_BenchFarm_Default'><TileDesign>TD_Farm</TileDesign>"
            "<TileStagePopulation>0</TileStagePopulation><TileStageDesign>TD_Farm_Small</TileStageDesign>"
            "<TileStagePopulation>5</TileStagePopulation><TileStageDesign>TD_Farm_Large</TileStageDesign>"
            "</ImprovementTypeArtSubPack></ImprovementTypeArtDef></ImprovementTypeArtDefs>");
        LoadImprovementTurnBenchXml(
            "<ImprovementTypes>"
            "<ImprovementType InternalName='BenchPost'><ZOCMinRadius>1</ZOCMinRadius><ZOCMaxRadius>6"
            "</ZOCMaxRadius><ZOCRadiusTurnsBeforeUpdate>2</ZOCRadiusTurnsBeforeUpdate></ImprovementType>"
            "<ImprovementType InternalName='BenchDen'><TurnsToProduceResourceOrLimitedUnit>3"
            "</TurnsToProduceResourceOrLimitedUnit><GameModifier><ModType>Player</ModType><Attribute>"
            "LimitedUnitCap</Attribute><StrVal>BenchWolf</StrVal><Value>1</Value></GameModifier>"
            "</ImprovementType>"
            "<ImprovementType InternalName='BenchFarm'><ArtDef>Art_BenchFarm</ArtDef>"
            "<GameModifier><ModType>Resource</ModType><Attribute>Food</Attribute><Value>2</Value>"
            "<PerTurn>1</PerTurn></GameModifier></ImprovementType>"
            "</ImprovementTypes>");
        // Runs after the last XML load and before the loop below looks types up by name.
        FinishLoadingAllDefinitions();
        CreateWorldObject();
        CWorld* world = GetWorld();
        world->AddPlayer(new CPlayer());
        world->AddCity(new CCity(IMPROVEMENT_TURN_BENCH_CITY));
        const char* kinds[] = {"BenchPost", "BenchDen", "BenchFarm"};
        for (int32_t i = 0; i < IMPROVEMENT_TURN_BENCH_COUNT; ++i) {
            SmartPtr<CImprovementType> type;
            // The kinds alternate by index, so 2000 improvements give 667 posts, 667 dens and 666
            // farms.
            type.Attach(FindImprovementTypeByName(kinds[i % 3]));
            CImprovement* improvement = new CImprovement(type.Get());
            improvement->SetKeepAlive(0);
            improvement->SetObjectID(i);
            improvement->SetOwner(0);
            if (i % 3 == 2) {
                improvement->SetOwnerCity(IMPROVEMENT_TURN_BENCH_CITY);
            }
            // Lays them out 64 to a row, 100 units apart and offset by 50: i = 130 gives column 2,
            // row 2, so (250, 250).
            improvement->SetPosition(float(i % 64) * 100.0f + 50.0f, float(i / 64) * 100.0f + 50.0f, 0.0f);
            improvement->OnConstructionComplete(1, 0);
            world->AddImprovement(improvement);
        }
    }

    ~CImprovementTurnBenchSetUp()
    {
        // The world goes first, while the definitions its improvements were built from are still
        // loaded.
        DestroyWorldObject();
        UninstallGameDefinitionSeams();
        UnloadAllDefinitions();
    }
};

void BM_ImprovementEndOfTurn(benchmark::State& state)
{
    CImprovementTurnBenchSetUp setUp;
    CWorld* world = GetWorld();
    for (auto _ : state) {
        world->ProcessImprovementTurns();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * IMPROVEMENT_TURN_BENCH_COUNT);
    // Read while setUp is still in scope, since its destructor destroys the world this pointer
    // refers to.
    state.counters["improvements"] = double(world->CountLivingImprovements());
}
BENCHMARK(BM_ImprovementEndOfTurn)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
