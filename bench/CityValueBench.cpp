// A city's resource value reads: the authored resource types and city
// definitions, one city of a player with 24 resource modifiers over six
// resources, every record affected by the city's level. "Clean" reads the
// six values with nothing changed (one look-up each); "AfterNotify" first
// tells the city its level changed, so every record is gathered again
// before the reads.

#include "bench/BenchCity.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/City/City.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Both the set-up and the reads loop over this one list, so a name added here gains its four
// modifiers and its read together.
const char* const CITY_VALUE_BENCH_RESOURCES[] = {"Gold", "Materials", "Food", "Research", "Unrest", "Prestige"};

// The whole file is read into memory first because the loader takes a buffer and its length; the
// bare file name goes along with it, without the folder.
void LoadCityValueBenchFile(const char* name)
{
    std::ifstream file(std::string(SUNDERMOOR_DATA_DIR) + "/Data/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string xml = text.str();
    GenericLoadXMLBuffer(xml.data(), xml.size(), name, nullptr, nullptr, 0);
}

class CCityValueBenchSetUp
{
public:
    CCityValueBenchSetUp()
    {
        RegisterDataDefTypes();
        InstallGameDefinitionSeams();
        LoadCityValueBenchFile("ResourceTypes.xml");
        LoadCityValueBenchFile("City.xml");
        FinishLoadingAllDefinitions();
        CreateGlobalDefs();
        CreateWorldObject();
        CWorld* world = GetWorld();
        world->AddPlayer(new CPlayer());
        m_City = AddBenchCity(*world, m_Hub);
        // "Resource" stands twice on purpose of the count: four modifiers for each of six
        // resources make the 24.
        const char* kinds[] = {"Resource", "Resource", "ResourceMultiplier", "UsageMultiplier"};
        for (const char* resource : CITY_VALUE_BENCH_RESOURCES) {
            // Ties the resource to the same property name that the AfterNotify row passes to
            // NotifyValueChanged; the two spellings must match, or the notification would name a
            // property no record was tied to here.
            m_City->AddPropertiesAffectingResource(resource, {"CityLevel"}, 0);
            for (const char* kind : kinds) {
                SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
                modifier->SetField("ModType", kind);
                modifier->SetField("Attribute", resource);
                modifier->SetField("Value", "1.5");
                COrvaneGameModifierInstance* instance = CreateGameModifierInstance(modifier.Get());
                m_City->AddModifierInstance(instance);
                // Gives up this function's own reference once the city has been handed the
                // instance; the pointer is not to be used after this.
                instance->Release();
            }
        }
    }

    CCity* m_City = nullptr;
    CImprovement* m_Hub = nullptr;
};

CCityValueBenchSetUp& GetCityValueBench()
{
    // Built on the first call and shared by both rows, so the modifiers are added once however
    // often the library calls a benchmark function.
    static CCityValueBenchSetUp setUp;
    return setUp;
}

// Returns the sum so that every read feeds a value the caller can pass to DoNotOptimize.
float ReadCityValues(const CCity& city)
{
    float sum = 0.0f;
    for (const char* resource : CITY_VALUE_BENCH_RESOURCES) {
        sum += city.GetResourceValue(resource, nullptr);
    }
    return sum;
}

void BM_CityValueReadClean(benchmark::State& state)
{
    CCity& city = *GetCityValueBench().m_City;
    // An untimed first read, so that gathering left over from the set-up or from a notification
    // does not fall into the first timed iteration.
    ReadCityValues(city);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadCityValues(city));
    }
}
BENCHMARK(BM_CityValueReadClean);

void BM_CityValueReadAfterNotify(benchmark::State& state)
{
    CCity& city = *GetCityValueBench().m_City;
    for (auto _ : state) {
        // Inside the timed loop, so the figure covers the notification itself as well as the six
        // reads.
        city.NotifyValueChanged("CityLevel");
        benchmark::DoNotOptimize(ReadCityValues(city));
    }
}
BENCHMARK(BM_CityValueReadAfterNotify);
} // namespace

// Expands to main, so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
