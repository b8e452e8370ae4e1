// The lore book's pages. "CityResourcePage": the numbers of one resource's
// page for a city of 100 improvements (ten types producing, multiplying and
// using gold) and 50 modifier instances: the city's breakdown of the
// resource, the four section totals and the summary, as the page works
// them out (the rows themselves need the layouts and are left out).
// "MonsterListPage": the monster list's page built for 1,000 wild creatures
// (collected, sorted, twins dropped, one double page of index rows from the
// install's layouts), ms a page. "PaginateLog": a log of 2,000 lines laid
// out into double pages by the book's grids (no fonts: each line takes the
// text row's own height), ms a layout.
// More rows: a function with BENCHMARK below; the world and the book are
// made once, on first use.

#include "bench/BenchCity.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/City/City.h"
#include "game/City/CityResourceBreakdown.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "game/Objects/Unit.h"
#include "game/Screens/LoreBook/LoreBookCityResourceSections.h"
#include "game/Screens/LoreBook/LoreBookWnd.h"
#include "game/Screens/LoreBookWndMessageData.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int32_t LORE_BOOK_BENCH_IMPROVEMENTS = 100;
constexpr int32_t LORE_BOOK_BENCH_INSTANCES = 50;
constexpr int32_t LORE_BOOK_BENCH_TYPES = 10;

void LoadLoreBookBenchFile(const char* name)
{
    std::ifstream file(std::string(SUNDERMOOR_DATA_DIR) + "/Data/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string xml = text.str();
    GenericLoadXMLBuffer(xml.data(), xml.size(), name, nullptr, nullptr, 0);
}

class CLoreBookBenchCity
{
public:
    CLoreBookBenchCity()
    {
        RegisterDataDefTypes();
        InstallGameDefinitionSeams();
        LoadLoreBookBenchFile("ResourceTypes.xml");
        LoadLoreBookBenchFile("City.xml");
        std::string types = "<ImprovementTypes>";
        for (int32_t type = 0; type < LORE_BOOK_BENCH_TYPES; ++type) {
            const std::string name = "LoreBookBenchHall" + std::to_string(type);
            types += "<ImprovementType InternalName='" + name + "'><DisplayName>Bench hall " + std::to_string(type) +
                     "</DisplayName>"
                     "<GameModifier><ModType>Resource</ModType><Attribute>Gold</Attribute><Value>2</Value>"
                     "<PerTurn>1</PerTurn></GameModifier>"
                     "<GameModifier><ModType>ResourceMultiplier</ModType><Attribute>Gold</Attribute>"
                     "<Value>1.05</Value></GameModifier>"
                     "<GameModifier><ModType>Resource</ModType><Attribute>Gold</Attribute><Value>-1</Value>"
                     "<PerTurn>1</PerTurn></GameModifier></ImprovementType>";
        }
        types += "</ImprovementTypes>";
        GenericLoadXMLBuffer(types.data(), types.size(), "LoreBookBench.xml", nullptr, nullptr, 0);
        FinishLoadingAllDefinitions();
        CreateGlobalDefs();
        CreateWorldObject();
        CWorld* world = GetWorld();
        world->AddPlayer(new CPlayer());
        m_City = AddBenchCity(*world, m_Hub);
        for (int32_t index = 0; index < LORE_BOOK_BENCH_IMPROVEMENTS; ++index) {
            SmartPtr<CImprovementType> type;
            const std::string name = "LoreBookBenchHall" + std::to_string(index % LORE_BOOK_BENCH_TYPES);
            type.Attach(FindImprovementTypeByName(name.c_str()));
            CImprovement* improvement = new CImprovement(type.Get());
            improvement->SetKeepAlive(0);
            improvement->SetObjectID(1000 + index);
            improvement->SetOwner(0);
            improvement->SetOwnerCity(m_City->GetCityID());
            m_City->AddImprovement(improvement, 0, 0, 1, 1);
        }
        const char* kinds[] = {"Resource", "ResourceMultiplier", "UsageMultiplier"};
        for (int32_t index = 0; index < LORE_BOOK_BENCH_INSTANCES; ++index) {
            SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
            modifier->SetField("ModType", kinds[index % 3]);
            modifier->SetField("Attribute", "Gold");
            modifier->SetField("Value", "1.5");
            COrvaneGameModifierInstance* instance = CreateGameModifierInstance(modifier.Get());
            m_City->AddModifierInstance(instance);
            instance->Release();
        }
        m_Gold.Attach(FindResourceType("Gold"));
    }

    CCity* m_City = nullptr;
    CImprovement* m_Hub = nullptr;
    SmartPtr<CResourceType> m_Gold;
};

CLoreBookBenchCity& GetLoreBookBenchCity()
{
    static CLoreBookBenchCity city;
    return city;
}

void BM_LoreBookCityResourcePage(benchmark::State& state)
{
    CLoreBookBenchCity& bench = GetLoreBookBenchCity();
    size_t lineCount = 0;
    for (auto _ : state) {
        // Four sections and the summary, each over the breakdown.
        float sum = 0.0f;
        for (int32_t pass = 0; pass < 5; ++pass) {
            std::vector<SCityResourceLine> lines;
            CalcCityResourceBreakdown(bench.m_City, bench.m_Gold.Get(), &lines, nullptr);
            const SLoreBookResourceTotals totals = SumLoreBookResourceLines(lines);
            sum += totals.production + totals.consumption + totals.multiplier + totals.usageMultiplier;
            lineCount = lines.size();
        }
        const std::vector<SLoreBookSummaryRow> summary =
            MakeLoreBookResourceSummary(SumLoreBookResourceLines({}), bench.m_Gold->GetIcon());
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(summary.size());
    }
    state.counters["lines"] = double(lineCount);
}
BENCHMARK(BM_LoreBookCityResourcePage)->Unit(benchmark::kMillisecond);

constexpr int32_t LORE_BOOK_BENCH_MONSTERS = 1000;
constexpr int32_t LORE_BOOK_BENCH_LOG_LINES = 2000;

// The book over the install's layouts, and a wild-creatures player of the
// city bench's world with its monsters.
class CLoreBookBenchBook
{
public:
    CLoreBookBenchBook()
    {
        GetLoreBookBenchCity();
        ScanLayoutFolder((std::string(SUNDERMOOR_DATA_DIR) + "/Screens").c_str(), 0);
        CWorld* world = GetWorld();
        world->WildCreaturesPlayerIndex = world->AddPlayer(new CPlayer());
        CPlayer* wild = world->GetWildCreaturesPlayer();
        for (int32_t index = 0; index < LORE_BOOK_BENCH_MONSTERS; ++index) {
            SmartPtr<CUnit> unit(new CUnit(nullptr, nullptr, nullptr));
            unit->SetKeepAlive(0);
            unit->SetName("Monster " + std::to_string((index * 7919) % LORE_BOOK_BENCH_MONSTERS));
            wild->AddUnit(unit.Get(), 1);
        }
        m_Book.reset(new CLoreBookWnd(nullptr));
        m_Book->Initialize();
    }
    // A window's destructor leaves its children.
    ~CLoreBookBenchBook() { m_Book->DeleteAllChildren(); }

    std::unique_ptr<CLoreBookWnd> m_Book;
};

CLoreBookBenchBook& GetLoreBookBenchBook()
{
    static CLoreBookBenchBook book;
    return book;
}

void BM_LoreBookMonsterListPage(benchmark::State& state)
{
    CLoreBookWnd& book = *GetLoreBookBenchBook().m_Book;
    SmartPtr<CLoreBookMessages> list(new CLoreBookWndMessageData_IndexMode(10));
    for (auto _ : state) {
        book.ShowRequest(list.Get(), true);
    }
    state.counters["pages"] = double(list->GetPageCount());
}
BENCHMARK(BM_LoreBookMonsterListPage)->Unit(benchmark::kMillisecond);

void BM_LoreBookPaginateLog(benchmark::State& state)
{
    CLoreBookWnd& book = *GetLoreBookBenchBook().m_Book;
    std::vector<std::string> lines;
    for (int32_t index = 0; index < LORE_BOOK_BENCH_LOG_LINES; ++index) {
        lines.push_back("Turn " + std::to_string(index) + ": the story went on.\n");
    }
    size_t pages = 0;
    for (auto _ : state) {
        std::vector<std::vector<std::string>> left;
        std::vector<std::vector<std::string>> right;
        book.Paginate(lines, left, right);
        pages = left.size();
    }
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_LoreBookPaginateLog)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
