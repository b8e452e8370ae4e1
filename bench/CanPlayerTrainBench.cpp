// CUnitType::CanPlayerTrain, the build lists' test, over 300 unit types that
// each carry two equipment upgrade rules (weapon and head) searched among
// 1,000 item types, for a player of a running world who can afford them:
// every call builds the player's equipment with both searches. Reported per
// call (the time of a pass over the 300 types divided by 300).

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/UnitStatCalculation.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
// Two generators write the item and unit definitions as XML text. CTrainBenchSetUp loads them,
// makes the world and its player, and looks the unit types up by name. BM_CanPlayerTrain holds one
// such set-up for the length of a run and times passes over its types. The definitions are global
// state that the world is built on, so they are finished before it is made and unloaded after it
// is gone. Because the destructor takes everything down, the library can run the benchmark
// function several times in one process.
constexpr int TRAIN_BENCH_UNIT_TYPES = 300;
constexpr int TRAIN_BENCH_ITEMS = 1000;

std::string MakeTrainBenchItems()
{
    std::string text = "<GameItemTypes>";
    for (int index = 0; index < TRAIN_BENCH_ITEMS; ++index) {
        // Even indexes give weapons that raise attack and odd ones head items that raise defense,
        // 500 of each. The remainders below spread the numbers: item 38 is a weapon with attack 1
        // + 38 % 37 = 2, weight 1 + 38 % 7 = 4 and a price of 5 + 38 % 50 = 43 gold.
        const bool weapon = index % 2 == 0;
        text += "<GameItemType InternalName='TrainItem" + std::to_string(index) + "'><Type>" +
                (weapon ? "Weapon" : "Head") + "</Type>" + (weapon ? "<WeaponType>OneHanded</WeaponType>" : "") +
                "<CanBeEquipped>1</CanBeEquipped><GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat"
                "</Attribute><StrVal>" + (weapon ? "UnitStat_Attack" : "UnitStat_Defense") + "</StrVal><Value>" +
                std::to_string(1 + index % 37) + "</Value></GameModifier><GameModifier><ModType>Unit</ModType>"
                "<Attribute>AdjustUnitStat</Attribute><StrVal>UnitStat_CurrentWeight</StrVal><Value>" +
                std::to_string(1 + index % 7) + "</Value></GameModifier><ProductionRequirement><Type>Resource"
                "</Type><Attribute>Gold</Attribute><Value>" + std::to_string(5 + index % 50) +
                "</Value></ProductionRequirement></GameItemType>";
    }
    return text + "</GameItemTypes>";
}

std::string MakeTrainBenchUnitTypes()
{
    std::string text = "<UnitTypes>";
    for (int index = 0; index < TRAIN_BENCH_UNIT_TYPES; ++index) {
        // Doubling the index keeps the starting item even, and so a weapon: TrainUnit0 begins with
        // TrainItem0 and TrainUnit299 with TrainItem598. The remainder would first wrap at 500
        // types, keeping the name within the items made above.
        text += "<UnitType InternalName='TrainUnit" + std::to_string(index) + "'><DisplayName>Unit</DisplayName>"
                "<Equipment>TrainItem" + std::to_string((2 * index) % TRAIN_BENCH_ITEMS) + "</Equipment>"
                "<EquipmentUpgradeDef><EquipmentSlot>Weapon</EquipmentSlot><ComparisonAttribute>UnitStat_Attack"
                "</ComparisonAttribute></EquipmentUpgradeDef><EquipmentUpgradeDef><EquipmentSlot>Head"
                "</EquipmentSlot><ComparisonAttribute>UnitStat_Defense</ComparisonAttribute>"
                "</EquipmentUpgradeDef></UnitType>";
    }
    return text + "</UnitTypes>";
}

void LoadTrainBenchXml(const std::string& text)
{
    GenericLoadXMLBuffer(text.data(), text.size(), "bench.xml", nullptr, nullptr, 0);
}

// The definitions, a world and its player 0 with gold enough for any item.
class CTrainBenchSetUp
{
public:
    CTrainBenchSetUp()
    {
        // The data types are registered before any XML is read, and the resource and stats are
        // loaded ahead of the items and units that name them.
        RegisterDataDefTypes();
        InstallGameDefinitionSeams();
        LoadTrainBenchXml("<ResourceTypes><ResourceType InternalName='Gold'><Type>Gold</Type><Stored>true</Stored>"
                          "</ResourceType></ResourceTypes>");
        // The stats the rules compare and the carrying-capacity test reads.
        LoadTrainBenchXml("<UnitStatTypes><UnitStatType InternalName='UnitStat_Attack'><DefaultValue>0"
                          "</DefaultValue></UnitStatType><UnitStatType InternalName='UnitStat_Defense'><DefaultValue>0"
                          "</DefaultValue></UnitStatType><UnitStatType InternalName='UnitStat_CurrentWeight'>"
                          "<DefaultValue>0</DefaultValue></UnitStatType><UnitStatType "
                          "InternalName='UnitStat_WeightCapacity'><DefaultValue>12</DefaultValue></UnitStatType>"
                          "</UnitStatTypes>");
        LoadTrainBenchXml(MakeTrainBenchItems());
        LoadTrainBenchXml(MakeTrainBenchUnitTypes());
        FinishLoadingAllDefinitions();
        CreateWorldObject();
        m_Player = new CPlayer();
        GetWorld()->AddPlayer(m_Player);
        // The dearest item costs 5 + 49 = 54 gold, so a weapon and a head item together take at
        // most 108 of this million.
        m_Player->SetResourceAmount("Gold", 1.0e6f, 1);
        for (int index = 0; index < TRAIN_BENCH_UNIT_TYPES; ++index) {
            // A name that is not found leaves a null entry, which the timed loop has to test for.
            m_Types.push_back(FindUnitTypeByName(("TrainUnit" + std::to_string(index)).c_str()));
        }
    }

    ~CTrainBenchSetUp()
    {
        // Take-down runs against the order of the constructor: the type references go back while
        // the definitions still exist, and the world goes before the definitions are unloaded. The
        // player is not deleted here, since it belongs to the world.
        ReleaseUnitTypes(m_Types);
        DestroyWorldObject();
        UninstallGameDefinitionSeams();
        UnloadAllDefinitions();
    }

    const CPlayer* GetPlayer() const { return m_Player; }
    const std::vector<CUnitType*>& GetTypes() const { return m_Types; }

private:
    CPlayer* m_Player = nullptr;   // the world's
    std::vector<CUnitType*> m_Types;
};

void BM_CanPlayerTrain(benchmark::State& state)
{
    // Built outside the timed loop, so loading the XML does not count towards the result.
    CTrainBenchSetUp setUp;
    int64_t trainable = 0;
    // The count is a running total, read after the set-up so that only calculations made by the
    // loop enter the difference.
    const uint64_t calculationsBefore = UnitStatCalcHelpers::GetStatCalculationCount();
    for (auto _ : state) {
        for (const CUnitType* type : setUp.GetTypes()) {
            // The conditional takes the whole && expression as its test, so a null type adds 0,
            // yet it still counts as a call in the divisors below.
            trainable += type != nullptr && type->CanPlayerTrain(setUp.GetPlayer(), nullptr) ? 1 : 0;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * TRAIN_BENCH_UNIT_TYPES);
    const double calls = double(state.iterations()) * TRAIN_BENCH_UNIT_TYPES;
    state.counters["stat_calculations_per_call"] =
        double(UnitStatCalcHelpers::GetStatCalculationCount() - calculationsBefore) / calls;
    // At most 300; a figure of 0 would mean that no type passed the test.
    state.counters["trainable_per_pass"] = double(trainable) / double(state.iterations());
    // Seconds per call, printed with its prefix (ms, us).
    state.counters["per_call"] = benchmark::Counter(double(state.iterations()) * TRAIN_BENCH_UNIT_TYPES,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(BM_CanPlayerTrain)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
