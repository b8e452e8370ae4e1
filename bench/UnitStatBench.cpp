// A unit's stats by name and its power rating, for a unit with 3 equipped
// items (a weapon, a shield, a helm), 5 ability options and 10 timed
// modifier instances, leading an army of 8 stationed in a city of a running
// world. Reported per call.
//
// Units have no equip operation yet: the items reach the leader through its
// saved state, as a restored game equips it.

#include "bench/BenchCity.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/City/City.h"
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
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitStatCalculation.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <string>
#include <vector>

namespace
{
// Times a leader's stat lookups and power rating on a small world built from definitions written
// here as XML text. Both benchmarks build their own set-up before the timed loop: it loads the
// definitions, creates the world and its army, and piles items, options and timed modifiers on the
// leader. The set-up's destructor undoes this, detaching the units before the world goes and
// unloading the definitions last. Around the loop each benchmark takes the difference of a global
// count of stat calculations, so the results show the calculations behind a call as well as its
// time.
constexpr int STAT_BENCH_OPTIONS = 5;
constexpr int STAT_BENCH_INSTANCES = 10;
constexpr int STAT_BENCH_ARMY = 8;
// These names must match the InternalName values of the item types loaded in the set-up, since the
// saved state refers to items by name alone.
const char* const STAT_BENCH_ITEMS[] = {"BenchSword", "BenchShield", "BenchHelm"};

void LoadStatBenchXml(const std::string& text)
{
    GenericLoadXMLBuffer(text.data(), text.size(), "bench.xml", nullptr, nullptr, 0);
}

// The flags are raw XML placed after the display name; an empty string adds none.
std::string StatBenchStat(const char* name, const char* flags)
{
    // An element without children is not read: each stat type names itself.
    return std::string("<UnitStatType InternalName='") + name + "'><DisplayName>" + name + "</DisplayName>" + flags +
           "</UnitStatType>";
}

// Items, ability options and the unit type share this one shape of modifier. The value is passed
// as text because it goes into the XML unchanged.
std::string StatBenchModifier(const char* attribute, const char* stat, const char* value)
{
    return std::string("<GameModifier><ModType>Unit</ModType><Attribute>") + attribute + "</Attribute><StrVal>" +
           stat + "</StrVal><Value>" + value + "</Value></GameModifier>";
}

// The unit's state as a saved game holds it, with the items equipped and
// nothing else; 1 when the unit read it back whole.
int EquipFromSavedState(CUnit& unit)
{
    // The last argument is 1 for the archive that is written and 0 for the one read back below;
    // the other arguments are the same in both. The values carry no names, so their order and
    // widths have to match what CUnit::ReadState reads.
    CSaveArchive out("bench unit", 230, 1983, 1);
    out.WriteInt32(1);   // level
    out.WriteUInt32(0);   // power rating
    out.WriteUInt32(1);   // troops
    for (int index = 0; index < 4; ++index) {
        out.WriteInt32(0);   // experience, next level, two spare values
    }
    out.WriteInt32(1);   // hit points
    out.WriteBool(false);
    out.WriteInt32(0);   // city guardian
    out.WriteInt32(0);   // stored stats
    // The count comes before the names: a 3, then three strings. Taking it from the array keeps
    // the two in step when an item is added.
    out.WriteInt32(int32_t(std::size(STAT_BENCH_ITEMS)));
    for (const char* item : STAT_BENCH_ITEMS) {
        out.WriteCString(item);
    }
    // Three lists with a count of 0, so no entries follow. The leader's ability options are added
    // later through AddAbilityBonusOption instead.
    out.WriteInt32(0);   // personal items
    out.WriteInt32(0);   // resource upkeep
    out.WriteInt32(0);   // ability options
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    if (out.GetBuffer(&bytes, &length) == 0) {
        return 0;
    }
    // Declared after the writing archive and therefore destroyed before it, so the bytes taken
    // from that archive outlast their reader.
    CSaveArchive in("bench unit", 230, 1983, 0);
    if (in.OpenFromMemory(bytes, length, 0, 1) == 0) {
        return 0;
    }
    return unit.ReadState(&in);
}

// Definitions, a world with one player and its city, the army stationed
// there and its leader's extras.
class CStatBenchSetUp
{
public:
    CStatBenchSetUp()
    {
        RegisterDataDefTypes();
        InstallGameDefinitionSeams();
        const char* physicalAttack = "<IsPhysicalStat>1</IsPhysicalStat><IsAttackStat>1</IsAttackStat>";
        const char* physicalDefense = "<IsPhysicalStat>1</IsPhysicalStat><IsDefenseStat>1</IsDefenseStat>";
        // The stat types are loaded first because the modifiers in the later texts name them.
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
        // Each item raises one combat stat and adds weight. Together they weigh 3 + 4 + 1 = 8,
        // within the default weight capacity of 20 given above.
        LoadStatBenchXml("<GameItemTypes><GameItemType InternalName='BenchSword'><Type>Weapon</Type>" +
                         StatBenchModifier("AdjustUnitStat", "UnitStat_Attack", "4") +
                         StatBenchModifier("AdjustUnitStat", "UnitStat_CurrentWeight", "3") +
                         "</GameItemType><GameItemType InternalName='BenchShield'><Type>Defense</Type>" +
                         StatBenchModifier("AdjustUnitStat", "UnitStat_Defense", "3") +
                         StatBenchModifier("AdjustUnitStat", "UnitStat_CurrentWeight", "4") +
                         "</GameItemType><GameItemType InternalName='BenchHelm'><Type>Head</Type>" +
                         StatBenchModifier("AdjustUnitStat", "UnitStat_Defense_Pierce", "2") +
                         StatBenchModifier("AdjustUnitStat", "UnitStat_CurrentWeight", "1") +
                         "</GameItemType></GameItemTypes>");
        std::string options = "<AbilityBonuses><AbilityBonus InternalName='BenchDrills'>"
                              "<AbilityBonusType>Unit</AbilityBonusType>";
        // Indexes 0, 2 and 4 raise attack, 1 and 3 raise defense, each by 1. The names BenchDrill0
        // to BenchDrill4 are built again the same way when the leader receives the options.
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

        CreateWorldObject();
        CWorld* world = GetWorld();
        world->AddPlayer(new CPlayer());
        m_City = AddBenchCity(*world, m_Hub);
        SmartPtr<CUnitType> type;
        // The lookup hands over a reference; Attach takes it without adding another.
        type.Attach(FindUnitTypeByName("BenchSoldier"));
        for (int index = 0; index < STAT_BENCH_ARMY; ++index) {
            CUnit* unit = new CUnit(type.Get(), nullptr, nullptr);
            unit->SetOwner(0);
            if (index == 0) {
                // Read before any stat is stored: the saved state holds 1 hit point and no stored
                // stats, and the lines below then put the real values in place.
                m_Equipped = EquipFromSavedState(*unit);
            }
            for (const char* stat : {"UnitStat_Attack", "UnitStat_Defense", "UnitStat_HitPoints", "UnitStat_Dodge",
                                     "UnitStat_Accuracy", "UnitStat_CombatSpeed", "UnitStat_Strength"}) {
                // The leader gets 6 for each stat, the next unit 7 and the last 13, so the army's
                // members are not copies of one another.
                unit->SetStoredStat(stat, 6.0f + float(index));
            }
            // Has to follow the loop, whose accuracy value it replaces: accuracy is 14 for the
            // whole army.
            unit->SetStoredStat("UnitStat_Accuracy", 14.0f);
            // Both values come from the hit point stat stored above, the maximum first, so the
            // unit starts at full health.
            unit->SetMaxHitPoints(unit->GetHitPointsStat());
            unit->SetHitPoints(unit->GetHitPointsStat());
            m_Army.push_back(unit);
        }
        CUnit* leader = m_Army.front();
        // Starts at 1 because the leader at index 0 is not added to its own army.
        for (int index = 1; index < STAT_BENCH_ARMY; ++index) {
            leader->AddArmyMember(m_Army[size_t(index)], 0);
        }
        for (CUnit* unit : m_Army) {
            unit->SetCity(m_City);
        }
        for (int index = 0; index < STAT_BENCH_OPTIONS; ++index) {
            CAbilityBonusOption* option = FindAbilityBonusOption(("BenchDrill" + std::to_string(index)).c_str());
            leader->AddAbilityBonusOption(option);
            // Drops the reference that the lookup returned, now that the leader has been given the
            // option.
            if (option != nullptr) {
                option->Release();
            }
        }
        // Five instances raise attack and five raise dodge, by 1 each. The numbered AttackStat
        // text makes every modifier different from the others. No turn is run in these benchmarks,
        // so the duration of 5 does not count down while they measure.
        for (int index = 0; index < STAT_BENCH_INSTANCES; ++index) {
            SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
            modifier->SetField("ModType", "Unit");
            modifier->SetField("Attribute", "AdjustUnitStat");
            modifier->SetField("StrVal", index % 2 == 0 ? "UnitStat_Attack" : "UnitStat_Dodge");
            modifier->SetField("AttackStat", ("BenchKey" + std::to_string(index)).c_str());
            modifier->SetField("Value", "1");
            modifier->SetField("Duration", "5");
            // Called after the last SetField and before the instance is made, so the derived
            // fields reflect all the values set.
            modifier->UpdateDerivedFields();
            SmartPtr<COrvaneGameModifierInstance> instance;
            instance.Attach(CreateGameModifierInstance(modifier.Get()));
            leader->AddTemporaryModifier(instance.Get());
            m_Modifiers.push_back(modifier);
        }
    }

    ~CStatBenchSetUp()
    {
        for (CUnit* unit : m_Army) {
            // The units leave the city while the world that owns it still exists.
            unit->SetCity(nullptr);
        }
        for (size_t index = 1; index < m_Army.size(); ++index) {
            m_Army[index]->LeaveArmy();
        }
        for (CUnit* unit : m_Army) {
            // The set-up holds plain pointers without a counted reference. With the keep-alive
            // flag cleared, AddRef followed by Release takes a count that nobody else holds from 0
            // to 1 and back to 0, which lets the unit go. The pointers in m_Army must not be used
            // after this loop.
            unit->SetKeepAlive(0);
            unit->AddRef();
            unit->Release();
        }
        // The flag is cleared while the vector still holds its references; the clear that follows
        // then gives them up.
        for (const SmartPtr<COrvaneGameModifier>& modifier : m_Modifiers) {
            modifier->SetKeepAlive(0);
        }
        m_Modifiers.clear();
        DestroyWorldObject();
        m_Hub->Release();
        UninstallGameDefinitionSeams();
        UnloadAllDefinitions();
    }

    CUnit& GetLeader() const { return *m_Army.front(); }
    // The leader's equipped items; 0 when its saved state was refused.
    size_t GetEquippedCount() const
    {
        // The list arrives with a reference to each item type, so every entry is released once the
        // count is taken.
        std::vector<CGameItemType*> items;
        GetLeader().GetEquippedItemTypes(items);
        const size_t count = m_Equipped != 0 ? items.size() : 0;
        for (CGameItemType* item : items) {
            item->Release();
        }
        return count;
    }

private:
    std::vector<CUnit*> m_Army;   // the set-up's; the leader first
    // Kept so that the destructor can reach the modifiers and clear their keep-alive flag.
    std::vector<SmartPtr<COrvaneGameModifier>> m_Modifiers;
    CImprovement* m_Hub = nullptr;   // one reference of the set-up's
    CCity* m_City = nullptr;         // the world's
    int m_Equipped = 0;
};

void BM_GetUnitStat(benchmark::State& state)
{
    CStatBenchSetUp setUp;
    CUnit& leader = setUp.GetLeader();
    // Taken after the set-up, which computes stats itself through GetHitPointsStat; those
    // calculations stay out of the result.
    const uint64_t before = UnitStatCalcHelpers::GetStatCalculationCount();
    float total = 0.0f;
    for (auto _ : state) {
        // Attack is the loaded case: on the leader nine modifiers name it, the sword's 4, three
        // drills of 1 and five timed instances of 1, 12 in all. Hit points have just the 2 of the
        // unit type.
        total += leader.GetUnitStat("UnitStat_Attack", nullptr);
        total += leader.GetUnitStat("UnitStat_HitPoints", nullptr);
    }
    benchmark::DoNotOptimize(total);
    const double calls = double(state.iterations()) * 2.0;
    state.counters["stat_calculations_per_call"] =
        double(UnitStatCalcHelpers::GetStatCalculationCount() - before) / calls;
    // Reads 3 when the items were equipped. A 0 means the saved state was refused and the times
    // are those of a leader without items.
    state.counters["equipped"] = double(setUp.GetEquippedCount());
    // The inverted rate is time per call: 2000 calls in 0.004 s are 500000 a second, which inverts
    // to 2 microseconds.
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
    // One iteration is one rating here, so this is the number of stat calculations that a single
    // rating sets off.
    state.counters["stat_calculations_per_call"] =
        double(UnitStatCalcHelpers::GetStatCalculationCount() - before) / double(state.iterations());
    state.counters["per_call"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// 0: the leader alone; 1: with its army of 8.
BENCHMARK(BM_CalculatePowerRating)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
