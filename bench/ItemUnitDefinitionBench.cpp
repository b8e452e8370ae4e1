// The item and unit definition families at 500, 2,000 and 5,000 synthetic
// definitions each: stat types, item types, improvement types and unit
// types, read from
// XML on four loading threads and from their definition image, then found by
// name (items per second are lookups per second).

#include "bench/GeneratedDataSet.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
// Builds synthetic definition XML, loads it through a shared data set class, and times the loads
// and the lookups by name. An SBenchFamily row ties a family together: its file name, its name
// maker, its registry's count and its finder. The generators and the lookups take names from the
// same name functions, so a name written to the XML is the name searched for later. main registers
// the benchmarks per family and size first and runs them afterwards; a data set is built when the
// first benchmark that needs it asks for it, and the later ones share it.
const char* const XML_HEAD = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";

// The family prefix and a plain decimal index keep names unique within a family: index 12 gives
// UnitStat_Bench12.
std::string StatBenchName(int index)
{
    return "UnitStat_Bench" + std::to_string(index);
}

std::string ItemBenchName(int index)
{
    return "Item_Bench" + std::to_string(index);
}

std::string ImprovementBenchName(int index)
{
    return "Improvement_Bench" + std::to_string(index);
}

// Writes one part of the family as a complete document with its own root element. COUNT is a
// template argument so that each size is a plain function of the part number, which the data set
// can be handed as it is.
template <int COUNT>
std::string MakeBenchStatTypes(int part)
{
    std::string text = std::string(XML_HEAD) + "<UnitStatTypes>\n";
    // Striding by LOADING_THREADS from the part's own number puts each index in exactly one part
    // when the parts run from 0 to LOADING_THREADS - 1. With four threads and COUNT 500, part 1
    // holds 1, 5, 9 and so on up to 497, which is 125 definitions.
    for (int index = part; index < COUNT; index += LOADING_THREADS) {
        const std::string name = StatBenchName(index);
        text += "<UnitStatType InternalName=\"" + name + "\"><DisplayName>" + name +
                "</DisplayName><DisplayNameShort>B</DisplayNameShort><DefaultValue>" + std::to_string(index % 7) +
                "</DefaultValue><UnitStatGrouping>CombatStat</UnitStatGrouping></UnitStatType>\n";
    }
    return text + "</UnitStatTypes>\n";
}

template <int COUNT>
std::string MakeBenchItemTypes(int part)
{
    // Picked by index % 4. With four loading threads the stride is also 4, so a part holds a
    // single kind: part 2 is all helmets.
    static const char* const kinds[] = {"Weapon", "Shield", "Helmet", "Accessory"};
    std::string text = std::string(XML_HEAD) + "<GameItemTypes>\n";
    for (int index = part; index < COUNT; index += LOADING_THREADS) {
        const std::string name = ItemBenchName(index);
        // The remainders vary the numbers but keep them in fixed ranges: weight 0 to 8, likelihood
        // 1 to 50 and gold 5 to 44. Item 57 gets weight 3, likelihood 8 and gold 22.
        text += "<GameItemType InternalName=\"" + name + "\"><DisplayName>" + name + "</DisplayName><Type>" +
                kinds[index % 4] + "</Type><CanBeEquipped>1</CanBeEquipped><Weight>" + std::to_string(index % 9) +
                "</Weight><Likelihood>" + std::to_string(1 + index % 50) +
                "</Likelihood><GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                "<StrVal>UnitStat_Attack</StrVal><Value>2</Value></GameModifier><ProductionRequirement>"
                "<Type>Resource</Type><Attribute>Gold</Attribute><Value>" +
                std::to_string(5 + index % 40) + "</Value></ProductionRequirement></GameItemType>\n";
    }
    return text + "</GameItemTypes>\n";
}

template <int COUNT>
std::string MakeBenchImprovementTypes(int part)
{
    std::string text = std::string(XML_HEAD) + "<ImprovementTypes>\n";
    for (int index = part; index < COUNT; index += LOADING_THREADS) {
        const std::string name = ImprovementBenchName(index);
        text += "<ImprovementType InternalName=\"" + name + "\"><DisplayName>" + name +
                "</DisplayName><LaborToBuild>" + std::to_string(10 + index % 90) +
                "</LaborToBuild><ProductionRequirement><Type>Resource</Type><Attribute>Gold</Attribute><Value>" +
                std::to_string(20 + index % 60) +
                "</Value></ProductionRequirement><GameModifier><ModType>Resource</ModType><Attribute>Food"
                "</Attribute><Value>1</Value><PerTurn>1</PerTurn></GameModifier>";
        // The target is the previous definition of the same part, so it stands earlier in the same
        // document and no link crosses to another part. With four threads, improvement 9 names 5,
        // and 5 names 1. The first definition of each part has no predecessor and gets no link;
        // without this test its index would go negative.
        if (index >= LOADING_THREADS) {
            text += "<UpgradesToImprovement>" + ImprovementBenchName(index - LOADING_THREADS) +
                    "</UpgradesToImprovement>";
        }
        text += "</ImprovementType>\n";
    }
    return text + "</ImprovementTypes>\n";
}

std::string UnitBenchName(int index)
{
    return "Unit_Bench" + std::to_string(index);
}

// Unit types with what a design of the data carries: texts, flags, level
// milestones, a modifier, a prerequisite, a production cost, textures,
// colours and an animation particle effect. No equipment: the item types
// are another family's data set.
template <int COUNT>
std::string MakeBenchUnitTypes(int part)
{
    std::string text = std::string(XML_HEAD) + "<UnitTypes>\n";
    for (int index = part; index < COUNT; index += LOADING_THREADS) {
        const std::string name = UnitBenchName(index);
        // Class cycles through Soldier0 to Soldier11, so many units share one. Spawn rating runs
        // from 0 to 19, the first milestone's attack from 2 to 6 and the gold cost from 10 to 39.
        text += "<UnitType InternalName=\"" + name + "\"><DisplayName>" + name + "</DisplayName><Class>Soldier" +
                std::to_string(index % 12) + "</Class><Description>A unit of the bench.</Description>"
                "<ModelPath>Gfx/Units/Bench.x</ModelPath><Icon>bench.png</Icon><RaceType>Men</RaceType>"
                "<Allegiance>Kingdom</Allegiance><ModelScale>1.1</ModelScale><CanBeDesigned>1</CanBeDesigned>"
                "<SpawnRating>" + std::to_string(index % 20) + "</SpawnRating><Gender>Male</Gender>"
                "<Texture_Skin>skin.png</Texture_Skin><Color_Metal>10, 20, 30</Color_Metal>"
                "<OnSelectSFX>hail.ogg</OnSelectSFX><StartingSpellbook>Fire</StartingSpellbook>"
                "<LevelMilestone InternalName=\"L1\"><Level>1</Level><Attack>" + std::to_string(2 + index % 5) +
                "</Attack></LevelMilestone><LevelMilestone InternalName=\"L10\"><Level>10</Level><Attack>20"
                "</Attack></LevelMilestone><GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat"
                "</Attribute><StrVal>UnitStat_Attack</StrVal><Value>1</Value></GameModifier><Prereq><Type>Tech"
                "</Type><Attribute>Smithing</Attribute></Prereq><ProductionRequirement><Type>Resource</Type>"
                "<Attribute>Gold</Attribute><Value>" + std::to_string(10 + index % 30) +
                "</Value></ProductionRequirement></UnitType>\n";
    }
    return text + "</UnitTypes>\n";
}

// One family: how its definitions are made, counted and found.
struct SBenchFamily
{
    // Becomes the middle part of the benchmark's name, as in FromXml/stat/500.
    const char* label;
    const char* fileName;
    // Must be the function the family's generator uses, or the lookups search for names that were
    // not loaded.
    std::string (*name)(int index);
    int32_t (*count)();
    // Tells only whether the name was found; a reference to the definition must not be left
    // behind.
    bool (*find)(const char* name);
};

// Attach takes over the reference the finder returned, and held drops it on leaving, after the
// result has been worked out. A null result gives false.
template <class T>
bool FoundAndReleased(T* found)
{
    SmartPtr<T> held;
    held.Attach(found);
    return held.Get() != nullptr;
}

const SBenchFamily STAT_FAMILY = {"stat", "UnitStatTypes.xml", StatBenchName, GetUnitStatTypeCount,
                                  [](const char* n) { return FoundAndReleased(FindUnitStatType(n)); }};
const SBenchFamily ITEM_FAMILY = {"item", "GameItems.xml", ItemBenchName, GetGameItemTypeCount,
                                  [](const char* n) { return FoundAndReleased(FindGameItemType(n, 0)); }};
const SBenchFamily IMPROVEMENT_FAMILY = {
    "improvement", "ImprovementTypes.xml", ImprovementBenchName, GetImprovementTypeCount,
    [](const char* n) { return FoundAndReleased(FindImprovementTypeByName(n)); }};
const SBenchFamily UNIT_FAMILY = {"unit", "UnitTypes.xml", UnitBenchName, GetUnitTypeCount,
                                  [](const char* n) { return FoundAndReleased(FindUnitTypeByName(n)); }};

// One data set per family and size, made on first use.
template <int COUNT>
const CGeneratedDataSet& GetFamilyDataSet(const SBenchFamily& family)
{
    // Families are told apart by address, not by content, so callers must pass one of the four
    // constants themselves. A copy of STAT_FAMILY would match no test and get the improvements.
    if (&family == &STAT_FAMILY) {
        // A static inside a template function exists once for each COUNT, and it is built only
        // when control first reaches this branch.
        static const CGeneratedDataSet stats(std::string("stat") + std::to_string(COUNT), family.fileName,
                                             MakeBenchStatTypes<COUNT>);
        return stats;
    }
    if (&family == &ITEM_FAMILY) {
        static const CGeneratedDataSet items(std::string("item") + std::to_string(COUNT), family.fileName,
                                             MakeBenchItemTypes<COUNT>);
        return items;
    }
    if (&family == &UNIT_FAMILY) {
        static const CGeneratedDataSet units(std::string("unit") + std::to_string(COUNT), family.fileName,
                                             MakeBenchUnitTypes<COUNT>);
        return units;
    }
    static const CGeneratedDataSet improvements(std::string("improvement") + std::to_string(COUNT),
                                                family.fileName, MakeBenchImprovementTypes<COUNT>);
    return improvements;
}

template <int COUNT>
void BM_FamilyFromXml(benchmark::State& state, const SBenchFamily& family)
{
    // Fetched ahead of the loop so that making the data set stays out of the timing.
    const CGeneratedDataSet& dataSet = GetFamilyDataSet<COUNT>(family);
    for (auto _ : state) {
        dataSet.LoadFromXml();
    }
    // Read after the last load, so the row shows how many definitions the registry holds then, to
    // be compared with COUNT.
    state.counters["definitions"] = double(family.count());
}

template <int COUNT>
void BM_FamilyFromImage(benchmark::State& state, const SBenchFamily& family)
{
    const CGeneratedDataSet& dataSet = GetFamilyDataSet<COUNT>(family);
    for (auto _ : state) {
        dataSet.LoadFromImage();
    }
    state.counters["definitions"] = double(family.count());
}

// Every name once per pass, after a load from the image.
template <int COUNT>
void BM_FamilyLookups(benchmark::State& state, const SBenchFamily& family)
{
    GetFamilyDataSet<COUNT>(family).LoadFromImage();
    std::vector<std::string> names;
    // The names are made before the timed loop, which then measures the finders and not the
    // building of strings.
    for (int index = 0; index < COUNT; ++index) {
        names.push_back(family.name(index));
    }
    int64_t found = 0;
    for (auto _ : state) {
        for (const std::string& name : names) {
            found += family.find(name.c_str()) ? 1 : 0;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * COUNT);
    // Equals COUNT when every name is found: 5,000 hits over 10 passes of 500 names give 500. A
    // lower figure means that some lookups missed.
    state.counters["found_per_pass"] = double(found) / double(state.iterations());
}

template <int COUNT>
void RegisterFamilyBenchmarks(const SBenchFamily& family)
{
    const std::string suffix = std::string("/") + family.label + "/" + std::to_string(COUNT);
    // The lambda runs long after this function has returned, so it may hold family by reference
    // only because the family constants last as long as the program.
    benchmark::RegisterBenchmark(("FromXml" + suffix).c_str(), [&family](benchmark::State& state) {
        BM_FamilyFromXml<COUNT>(state, family);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("FromImage" + suffix).c_str(), [&family](benchmark::State& state) {
        BM_FamilyFromImage<COUNT>(state, family);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Lookups" + suffix).c_str(), [&family](benchmark::State& state) {
        BM_FamilyLookups<COUNT>(state, family);
    })->Unit(benchmark::kMillisecond);
}
} // namespace

int main(int argc, char** argv)
{
    // Pointers keep the constants' identity, which GetFamilyDataSet compares; a list of
    // SBenchFamily values would hold copies.
    for (const SBenchFamily* family : {&STAT_FAMILY, &ITEM_FAMILY, &IMPROVEMENT_FAMILY, &UNIT_FAMILY}) {
        // The sizes are template arguments and must be compile-time constants, hence one call for
        // each size.
        RegisterFamilyBenchmarks<500>(*family);
        RegisterFamilyBenchmarks<2000>(*family);
        RegisterFamilyBenchmarks<5000>(*family);
    }
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the flags it knows, so whatever is left is a mistyped or
    // unknown argument and ends the run before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
