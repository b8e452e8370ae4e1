// A unit's stats by name and its power rating, for a unit with 5 ability
// options, 10 timed modifier instances and a previewed weapon, leading an
// army of 8 in a running world. Reported per call.
//
// Two of the three items the measure asks for are missing: units have no
// equip operation yet, so only the previewed item counts; and no city
// stands under the army (the stationed-city bonuses are not computed yet).

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitStatCalculation.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
constexpr int STAT_BENCH_OPTIONS = 5;
constexpr int STAT_BENCH_INSTANCES = 10;
constexpr int STAT_BENCH_ARMY = 8;

void LoadStatBenchXml(const std::string& text)
{
    GenericLoadXMLBuffer(text.data(), text.size(), "bench.xml", nullptr, nullptr, 0);
}

std::string StatBenchStat(const char* name, const char* flags)
{
    // An element without children is not read: each stat type names itself.
    return std::string("<UnitStatType InternalName='") + name + "'><DisplayName>" + name + "</DisplayName>" + flags +
           "</UnitStatType>";
}

std::string StatBenchModifier(const char* attribute, const char* stat, const char* value)
{
    return std::string("<GameModifier><ModType>Unit</ModType><Attribute>") + attribute + "</Attribute><StrVal>" +
           stat + "</StrVal><Value>" + value + "</Value></GameModifier>";
}

// Definitions, a world with one player, the army and its leader's extras.
class CStatBenchSetUp
{
public:
    CStatBenchSetUp()
    {
        RegisterDataDefTypes();
        InstallGameDefinitionSeams();
        const char* physicalAttack = "<IsPhysicalStat>1</IsPhysicalStat><IsAttackStat>1</IsAttackStat>";
        const char* physicalDefense = "<IsPhysicalStat>1</IsPhysicalStat><IsDefenseStat>1</IsDefenseStat>";
        LoadStatBenchXml(
            "<UnitStatTypes>" + StatBenchStat("UnitStat_HitPoints", "") + StatBenchStat("UnitStat_Moves", "") +
            StatBenchStat("UnitStat_Sight", "") + StatBenchStat("UnitStat_Attack", physicalAttack) +
            StatBenchStat("UnitStat_Attack_Fire", "<IsAttackStat>1</IsAttackStat>") +
            StatBenchStat("UnitStat_Defense", physicalDefense) +
            StatBenchStat("UnitStat_Defense_Pierce", physicalDefense) + StatBenchStat("UnitStat_Dodge", "") +
            StatBenchStat("UnitStat_CombatSpeed", "") + StatBenchStat("UnitStat_Accuracy", "") +
            StatBenchStat("UnitStat_ChanceToCrit", "") + StatBenchStat("UnitStat_CritDamageMultiplier", "") +
            StatBenchStat("UnitStat_Strength", "") + StatBenchStat("UnitStat_Dexterity", "") +
            StatBenchStat("UnitStat_CurrentWeight", "") +
            StatBenchStat("UnitStat_WeightCapacity", "<DefaultValue>20</DefaultValue>") + "</UnitStatTypes>");
        LoadStatBenchXml("<GameItemTypes><GameItemType InternalName='BenchSword'><Type>Weapon</Type>" +
                         StatBenchModifier("AdjustUnitStat", "UnitStat_Attack", "4") +
                         StatBenchModifier("AdjustUnitStat", "UnitStat_CurrentWeight", "3") +
                         "</GameItemType></GameItemTypes>");
        std::string options = "<AbilityBonuses><AbilityBonus InternalName='BenchDrills'>"
                              "<AbilityBonusType>Unit</AbilityBonusType>";
        for (int index = 0; index < STAT_BENCH_OPTIONS; ++index) {
            options += "<AbilityBonusOption InternalName='BenchDrill" + std::to_string(index) + "'>" +
                       StatBenchModifier("AdjustUnitStat", index % 2 == 0 ? "UnitStat_Attack" : "UnitStat_Defense",
                                         "1") +
                       "</AbilityBonusOption>";
        }
        LoadStatBenchXml(options + "</AbilityBonus></AbilityBonuses>");
        LoadStatBenchXml("<UnitTypes><UnitType InternalName='BenchSoldier'><DisplayName>Soldier</DisplayName>" +
                         StatBenchModifier("AdjustUnitStat", "UnitStat_HitPoints", "2") + "</UnitType></UnitTypes>");
        FinishLoadingAllDefinitions();
        m_Sword.Attach(FindGameItemType("BenchSword", 0));

        CreateWorldObject();
        GetWorld()->AddPlayer(new CPlayer());
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName("BenchSoldier"));
        for (int index = 0; index < STAT_BENCH_ARMY; ++index) {
            CUnit* unit = new CUnit(type.Get(), nullptr, nullptr);
            unit->SetOwner(0);
            for (const char* stat : {"UnitStat_Attack", "UnitStat_Defense", "UnitStat_HitPoints", "UnitStat_Dodge",
                                     "UnitStat_Accuracy", "UnitStat_CombatSpeed", "UnitStat_Strength"}) {
                unit->SetStoredStat(stat, 6.0f + float(index));
            }
            unit->SetStoredStat("UnitStat_Accuracy", 14.0f);
            unit->SetMaxHitPoints(unit->GetHitPointsStat());
            unit->SetHitPoints(unit->GetHitPointsStat());
            m_Army.push_back(unit);
        }
        CUnit* leader = m_Army.front();
        for (int index = 1; index < STAT_BENCH_ARMY; ++index) {
            leader->AddArmyMember(m_Army[size_t(index)], 0);
        }
        for (int index = 0; index < STAT_BENCH_OPTIONS; ++index) {
            CAbilityBonusOption* option = FindAbilityBonusOption(("BenchDrill" + std::to_string(index)).c_str());
            leader->AddAbilityBonusOption(option);
            if (option != nullptr) {
                option->Release();
            }
        }
        for (int index = 0; index < STAT_BENCH_INSTANCES; ++index) {
            SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
            modifier->SetField("ModType", "Unit");
            modifier->SetField("Attribute", "AdjustUnitStat");
            modifier->SetField("StrVal", index % 2 == 0 ? "UnitStat_Attack" : "UnitStat_Dodge");
            modifier->SetField("AttackStat", ("BenchKey" + std::to_string(index)).c_str());
            modifier->SetField("Value", "1");
            modifier->SetField("Duration", "5");
            modifier->UpdateDerivedFields();
            SmartPtr<COrvaneGameModifierInstance> instance;
            instance.Attach(CreateGameModifierInstance(modifier.Get()));
            leader->AddTemporaryModifier(instance.Get());
            m_Modifiers.push_back(modifier);
        }
    }

    ~CStatBenchSetUp()
    {
        for (size_t index = 1; index < m_Army.size(); ++index) {
            m_Army[index]->LeaveArmy();
        }
        for (CUnit* unit : m_Army) {
            unit->SetKeepAlive(0);
            unit->AddRef();
            unit->Release();
        }
        for (const SmartPtr<COrvaneGameModifier>& modifier : m_Modifiers) {
            modifier->SetKeepAlive(0);
        }
        m_Modifiers.clear();
        m_Sword = nullptr;
        DestroyWorldObject();
        UninstallGameDefinitionSeams();
        UnloadAllDefinitions();
    }

    CUnit& GetLeader() const { return *m_Army.front(); }
    CGameItemType* GetSword() const { return m_Sword.Get(); }

private:
    std::vector<CUnit*> m_Army;   // the set-up's; the leader first
    std::vector<SmartPtr<COrvaneGameModifier>> m_Modifiers;
    SmartPtr<CGameItemType> m_Sword;
};

void BM_GetUnitStat(benchmark::State& state)
{
    CStatBenchSetUp setUp;
    CUnit& leader = setUp.GetLeader();
    const uint64_t before = UnitStatCalcHelpers::GetStatCalculationCount();
    float total = 0.0f;
    for (auto _ : state) {
        total += leader.GetUnitStat("UnitStat_Attack", setUp.GetSword());
        total += leader.GetUnitStat("UnitStat_HitPoints", setUp.GetSword());
    }
    benchmark::DoNotOptimize(total);
    const double calls = double(state.iterations()) * 2.0;
    state.counters["stat_calculations_per_call"] =
        double(UnitStatCalcHelpers::GetStatCalculationCount() - before) / calls;
    state.counters["per_call"] = benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GetUnitStat)->Unit(benchmark::kMicrosecond);

void BM_CalculatePowerRating(benchmark::State& state)
{
    CStatBenchSetUp setUp;
    CUnit& leader = setUp.GetLeader();
    const uint64_t before = UnitStatCalcHelpers::GetStatCalculationCount();
    uint64_t total = 0;
    for (auto _ : state) {
        total += leader.CalculatePowerRating(state.range(0));
    }
    benchmark::DoNotOptimize(total);
    state.counters["stat_calculations_per_call"] =
        double(UnitStatCalcHelpers::GetStatCalculationCount() - before) / double(state.iterations());
    state.counters["per_call"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// 0: the leader alone; 1: with its army of 8.
BENCHMARK(BM_CalculatePowerRating)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
