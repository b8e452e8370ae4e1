// Loading the definitions: the sample set of data/Data scaled up once, ten
// and a hundred times (every definition copied under a new name, with the
// references to it, the copies spread over four folders), read from the XML files by the folder loader on
// four threads and on one, and from the definition image, each beside the
// time pugixml alone needs to parse the same files on one thread. The counter
// "x_pugixml" is the load time divided by that parse time; "us_per_def" the
// load time per named definition of the files, which stays flat across the
// three sizes while loading grows linearly with the set. The loads include
// the end-of-load steps; the unload of the previous set is reported beside
// them. Every load reports wall time and the CPU time of the whole process,
// so that the threaded load shows how much of its wall time the loading
// threads work. Spells and technologies are measured on sets of their own.

#include "bench/GeneratedDataSet.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefinitionFolderLoader.h"
#include "game/Defs/DefinitionImage.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/FlavorTextTagReplacer.h"
#include "game/Defs/TechDataList.h"
#include "game/Shell/DefinitionImageBuild.h"
#include "game/Shell/DefinitionWaves.h"
#include "game/Spells/SpellRepository.h"
#include "platform/os/Clock.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

namespace
{
// The sizes of the scaled set, in copies of the sample set.
constexpr int SERIES_COPIES[] = {1, 10, 100};

double Seconds(int64_t counts)
{
    return double(counts) / double(platform::GetPerformanceFrequency());
}

// The scaled set in a temporary folder, made once per run and size.
class CScaledDataSet
{
public:
    explicit CScaledDataSet(int copies)
    {
        m_Folder = std::filesystem::temp_directory_path().string() + "/sundermoor-defbench-" +
                   std::to_string(::getpid()) + "-" + std::to_string(copies);
        for (int t = 0; t < LOADING_THREADS; ++t) {
            std::filesystem::create_directories(PartFolder(t));
        }
        const std::string source = std::string(SUNDERMOOR_DATA_DIR) + "/Data";
        std::vector<std::pair<std::string, std::string>> texts;   // stem, text
        for (const auto& entry : std::filesystem::directory_iterator(source)) {
            if (entry.path().extension() != ".xml") {
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            texts.emplace_back(entry.path().stem().string(), text.str());
        }
        const std::unordered_set<std::string> names = CollectInternalNames(texts);
        for (const auto& [stem, text] : texts) {
            for (int copy = 0; copy < copies; ++copy) {
                const std::string path = PartFolder(copy % LOADING_THREADS) + stem + "_" + std::to_string(copy) + ".xml";
                size_t named = 0;
                std::ofstream(path, std::ios::binary) << Rename(text, copy, names, named);
                m_Files.push_back(path);
                m_DefinitionCount += named;
            }
        }
        RegisterDataDefTypes();
        UnloadAllDefinitions();
        LoadFromXml(true);
        SaveDefinitionImage(m_Folder + "/Data/Data.zip", "bench", "bench");
    }

    ~CScaledDataSet()
    {
        UnloadAllDefinitions();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }

    // Each load answers the seconds of its end-of-load steps.
    double LoadFromXml(bool useThreads) const
    {
        CDefinitionFolderLoader loader;
        for (int t = 0; t < LOADING_THREADS; ++t) {
            loader.AddGroup({{PartFolder(t)}});
        }
        loader.LoadAll(useThreads);
        return TimeFinishLoading();
    }

    double LoadFromImage() const
    {
        LoadDefinitionImage(m_Folder + "/Data/");
        return TimeFinishLoading();
    }

    void ParseWithPugixml() const
    {
        for (const std::string& path : m_Files) {
            pugi::xml_document document;
            benchmark::DoNotOptimize(document.load_file(path.c_str()));
        }
    }

    size_t GetFileCount() const { return m_Files.size(); }
    // The elements of the files that carry an internal name.
    size_t GetDefinitionCount() const { return m_DefinitionCount; }

private:
    std::string PartFolder(int part) const { return m_Folder + "/Data/Part" + std::to_string(part) + "/"; }

    static double TimeFinishLoading()
    {
        const int64_t start = platform::GetPerformanceCounter();
        FinishLoadingAllDefinitions();
        return Seconds(platform::GetPerformanceCounter() - start);
    }

    static constexpr const char* NAME_KEY = "InternalName=\"";

    static std::unordered_set<std::string> CollectInternalNames(
        const std::vector<std::pair<std::string, std::string>>& texts)
    {
        const std::string key = NAME_KEY;
        std::unordered_set<std::string> names;
        for (const auto& entry : texts) {
            const std::string& text = entry.second;
            for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + key.size())) {
                const size_t start = at + key.size();
                const size_t end = text.find('"', start);
                if (end != std::string::npos) {
                    names.insert(text.substr(start, end - start));
                }
            }
        }
        return names;
    }

    // Every internal name gets the copy's prefix, and so does every element
    // whose whole text is one of the sample's names: each copy is a set of
    // its own whose definitions find each other as the sample's do (a copy's
    // faction names its own copy's unit types), so no copy pays for failed
    // look-ups the game never makes.
    static std::string Rename(const std::string& text, int copy, const std::unordered_set<std::string>& names,
                              size_t& named)
    {
        const std::string key = NAME_KEY;
        const std::string prefix = "C" + std::to_string(copy) + "_";
        std::string result;
        result.reserve(text.size() + text.size() / 8);
        size_t at = 0;
        while (at < text.size()) {
            if (text.compare(at, key.size(), key) == 0) {
                result.append(key).append(prefix);
                at += key.size();
                ++named;
                continue;
            }
            if (text[at] == '>') {
                const size_t end = text.find('<', at + 1);
                if (end != std::string::npos && names.count(text.substr(at + 1, end - at - 1)) != 0) {
                    result.append(">").append(prefix).append(text, at + 1, end - at - 1);
                    at = end;
                    continue;
                }
            }
            result.push_back(text[at]);
            ++at;
        }
        return result;
    }

    std::string m_Folder;
    std::vector<std::string> m_Files;
    size_t m_DefinitionCount = 0;
};

// Each set of the series is made on first use. Each is a static of its own:
// made after the definition subsystems it first calls on, it goes before
// them at exit, when it unloads its definitions.
template <int Copies>
const CScaledDataSet& GetDataSetOf()
{
    static const CScaledDataSet dataSet(Copies);
    return dataSet;
}

const CScaledDataSet& GetDataSet(int copies)
{
    static_assert(SERIES_COPIES[0] == 1 && SERIES_COPIES[1] == 10 && SERIES_COPIES[2] == 100);
    return copies == 1 ? GetDataSetOf<1>() : copies == 10 ? GetDataSetOf<10>() : GetDataSetOf<100>();
}

// Each pass parses the files with pugixml and then loads them, one after the
// other, so that both meet the same state of the machine; only the load is
// timed. The unload after each load is not part of it (the game loads into
// empty lists at start); it is reported beside it, and so is the share of
// the load spent in the end-of-load steps.
template <class Load>
void RunAgainstPugixml(benchmark::State& state, Load load)
{
    const CScaledDataSet& dataSet = GetDataSet(int(state.range(0)));
    UnloadAllDefinitions();
    double loading = 0.0;
    double parsing = 0.0;
    double unloading = 0.0;
    double finishing = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        int64_t start = platform::GetPerformanceCounter();
        dataSet.ParseWithPugixml();
        parsing += Seconds(platform::GetPerformanceCounter() - start);
        state.ResumeTiming();
        start = platform::GetPerformanceCounter();
        finishing += load(dataSet);
        loading += Seconds(platform::GetPerformanceCounter() - start);
        state.PauseTiming();
        start = platform::GetPerformanceCounter();
        UnloadAllDefinitions();
        unloading += Seconds(platform::GetPerformanceCounter() - start);
        state.ResumeTiming();
    }
    const double definitions = double(std::max<size_t>(dataSet.GetDefinitionCount(), 1));
    state.counters["files"] = double(dataSet.GetFileCount());
    state.counters["definitions"] = double(dataSet.GetDefinitionCount());
    state.counters["x_pugixml"] = parsing > 0.0 ? loading / parsing : 0.0;
    state.counters["us_per_def"] = 1e6 * loading / double(state.iterations()) / definitions;
    // The unload after each pass, shown on its own (ms).
    state.counters["unload_ms"] = 1000.0 * unloading / double(state.iterations());
    // The end-of-load steps within the load (ms).
    state.counters["finish_ms"] = 1000.0 * finishing / double(state.iterations());
}

void BM_PugixmlParseOnly(benchmark::State& state)
{
    RunAgainstPugixml(state, [](const CScaledDataSet& dataSet) {
        dataSet.ParseWithPugixml();
        return 0.0;
    });
}

void BM_LoadFromXmlFourThreads(benchmark::State& state)
{
    RunAgainstPugixml(state, [](const CScaledDataSet& dataSet) { return dataSet.LoadFromXml(true); });
}

void BM_LoadFromXmlOneThread(benchmark::State& state)
{
    RunAgainstPugixml(state, [](const CScaledDataSet& dataSet) { return dataSet.LoadFromXml(false); });
}

void BM_LoadFromImage(benchmark::State& state)
{
    RunAgainstPugixml(state, [](const CScaledDataSet& dataSet) { return dataSet.LoadFromImage(); });
}

// ---- Spells: 500 spells of ten game modifiers each (5,000 modifiers),
// spread over four files, read on four loading threads and from their
// image. Each spell also carries a resource cost and an effect.
constexpr int BENCH_SPELLS = 500;
constexpr int BENCH_MODIFIERS_PER_SPELL = 10;

// The game makes the spell repository before any definition loads; so do
// these loads, the scaled sample set's spells included.
const bool g_BenchSpellRepository = CreateSpellRepository() != 0;

std::string MakeBenchSpells(int part)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Spells>\n";
    for (int spell = part; spell < BENCH_SPELLS; spell += LOADING_THREADS) {
        const std::string name = "Spell_Bench" + std::to_string(spell);
        text += "<SpellDef InternalName=\"" + name + "\"><DisplayName>" + name +
                "</DisplayName><SpellTargetType>EnemyUnit</SpellTargetType><Range>4</Range>"
                "<SpellResourceCost><Resource>Mana</Resource><Amount>10</Amount></SpellResourceCost>"
                "<SpellDefEffect><EffectName>Fx_Bench</EffectName><LocalPosition>0,1,0</LocalPosition>"
                "</SpellDefEffect>";
        for (int modifier = 0; modifier < BENCH_MODIFIERS_PER_SPELL; ++modifier) {
            text += "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                    "<StrVal>CurHealth</StrVal><Value>-" +
                    std::to_string(modifier + 1) + "</Value><Duration>" + std::to_string(modifier % 3) +
                    "</Duration></GameModifier>";
        }
        text += "</SpellDef>\n";
    }
    return text + "</Spells>\n";
}

const CGeneratedDataSet& GetSpellDataSet()
{
    static const CGeneratedDataSet dataSet("spell", "Spells.xml", MakeBenchSpells);
    return dataSet;
}

template <class Load>
void RunSpellLoad(benchmark::State& state, Load load)
{
    const CGeneratedDataSet& dataSet = GetSpellDataSet();
    for (auto _ : state) {
        load(dataSet);
    }
    CSpellRepository* repository = GetSpellRepository();
    state.counters["spells"] = repository != nullptr ? double(repository->GetSpellCount()) : 0.0;
    state.counters["modifiers"] = double(BENCH_SPELLS * BENCH_MODIFIERS_PER_SPELL);
}

void BM_LoadSpellsFromXmlFourThreads(benchmark::State& state)
{
    RunSpellLoad(state, [](const CGeneratedDataSet& dataSet) { dataSet.LoadFromXml(); });
}

void BM_LoadSpellsFromImage(benchmark::State& state)
{
    RunSpellLoad(state, [](const CGeneratedDataSet& dataSet) { dataSet.LoadFromImage(); });
}
// ---- Technologies: 300 technologies, each requiring the one before it and
// the one ten before it, with a game modifier each, read from one file with
// every end-of-load step; and the link step alone (every bonus list released
// and the unlock bonuses made again), timed apart.
constexpr int BENCH_TECHS = 300;

class CTechDataSet
{
public:
    CTechDataSet()
    {
        m_Folder = std::filesystem::temp_directory_path().string() + "/sundermoor-techbench-" +
                   std::to_string(::getpid());
        std::filesystem::create_directories(m_Folder + "/Data");
        std::ofstream(m_Folder + "/Data/Techs.xml", std::ios::binary) << MakeTechs();
        RegisterDataDefTypes();
    }

    ~CTechDataSet()
    {
        UnloadAllDefinitions();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }

    void LoadFromXml() const
    {
        UnloadAllDefinitions();
        CDefinitionFolderLoader loader;
        loader.AddGroup({{m_Folder + "/Data/"}});
        loader.LoadAll(false);
        FinishLoadingAllDefinitions();
    }

private:
    static std::string TechBenchName(int tech) { return "Tech_Bench" + std::to_string(tech); }

    static std::string MakeTechs()
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Techs>\n";
        for (int tech = 0; tech < BENCH_TECHS; ++tech) {
            text += "<TechDef InternalName=\"" + TechBenchName(tech) + "\"><DisplayName>Bench " +
                    std::to_string(tech) + "</DisplayName><Category>TechCat_Bench</Category><Cost>" +
                    std::to_string(10 + tech) + "</Cost>";
            for (int back : {1, 10}) {
                if (tech >= back) {
                    text += "<Prereq><Type>Tech</Type><Target>Player</Target><Attribute>" +
                            TechBenchName(tech - back) + "</Attribute><Value>1</Value></Prereq>";
                }
            }
            text += "<GameModifier><ModType>Resource</ModType><Attribute>Research</Attribute><Value>1</Value>"
                    "</GameModifier></TechDef>\n";
        }
        return text + "</Techs>\n";
    }

    std::string m_Folder;
};

const CTechDataSet& GetTechDataSet()
{
    static const CTechDataSet dataSet;
    return dataSet;
}

void BM_LoadTechsFromXml(benchmark::State& state)
{
    const CTechDataSet& dataSet = GetTechDataSet();
    for (auto _ : state) {
        dataSet.LoadFromXml();
    }
    state.counters["techs"] = double(GetTechDataCount());
}

void BM_LinkTechBonuses(benchmark::State& state)
{
    GetTechDataSet().LoadFromXml();
    for (auto _ : state) {
        ClearAllTechBonuses();
        CreateTechUnlockBonuses();
    }
    state.counters["techs"] = double(GetTechDataCount());
}

// ---- Flavour texts: 2,000 texts over 50 topics, spread over four files,
// read on four loading threads and from their image, then asked for.
constexpr int BENCH_FLAVOR_TEXTS = 2000;
constexpr int BENCH_FLAVOR_TOPICS = 50;

std::string MakeBenchFlavorTexts(int part)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<FlavorTexts>\n";
    for (int index = part; index < BENCH_FLAVOR_TEXTS; index += LOADING_THREADS) {
        const std::string number = std::to_string(index);
        text += "<FlavorText InternalName=\"Flavor_Bench" + number + "\"><Topic>Topic_" +
                std::to_string(index % BENCH_FLAVOR_TOPICS) + "</Topic>";
        if (index % 3 == 0) {
            text += "<Faction>Faction_" + std::to_string(index % 7) + "</Faction>";
        }
        if (index % 5 == 0) {
            text += "<Required>[S_LeaderName]</Required><RevisitedTopicBarrier>1</RevisitedTopicBarrier>";
        }
        text += "<Rule>" + std::to_string(index % 13) + "</Rule><Text>Greetings, [S_LeaderName], " + number +
                ".</Text><Text>Well met " + number + ".</Text></FlavorText>\n";
    }
    return text + "</FlavorTexts>\n";
}

const CGeneratedDataSet& GetFlavorDataSet()
{
    static const CGeneratedDataSet dataSet("flavor", "FlavorTexts.xml", MakeBenchFlavorTexts);
    return dataSet;
}

template <class Load>
void RunFlavorLoad(benchmark::State& state, Load load)
{
    const CGeneratedDataSet& dataSet = GetFlavorDataSet();
    for (auto _ : state) {
        load(dataSet);
    }
    CFlavorTextManager* manager = GetFlavorTextManager();
    state.counters["texts"] = manager != nullptr ? double(manager->GetCount()) : 0.0;
}

void BM_LoadFlavorTextsFromXmlFourThreads(benchmark::State& state)
{
    RunFlavorLoad(state, [](const CGeneratedDataSet& dataSet) { dataSet.LoadFromXml(); });
}

void BM_LoadFlavorTextsFromImage(benchmark::State& state)
{
    RunFlavorLoad(state, [](const CGeneratedDataSet& dataSet) { dataSet.LoadFromImage(); });
}

// One request for a topic of 40 texts between two named factions.
void BM_GetFlavorText(benchmark::State& state)
{
    GetFlavorDataSet().LoadFromImage();
    CFlavorTextManager* manager = GetFlavorTextManager();
    CFlavorText_GenericTagReplacer replacer;
    replacer.SetTagText("[S_LeaderName]", "Ada");
    SFlavorTextRequest request;
    request.hasSpeaker = true;
    request.speakerKey = "Faction_3";
    request.speakerRace = "Men";
    request.hasListener = true;
    request.listenerKey = "Faction_4";
    request.listenerRace = "Men";
    std::string out;
    int topic = 0;
    for (auto _ : state) {
        const std::string name = "Topic_" + std::to_string(topic++ % BENCH_FLAVOR_TOPICS);
        benchmark::DoNotOptimize(manager->GetFlavorTextFor(name.c_str(), out, request, &replacer));
    }
}

// ---- The game's first frame: the core wave of the four loaders against the
// image, on a copy of the install (data/) whose top-level definition files
// are copied again under new names (copies - 1 times), the user's folder
// empty. "wave_ms" is the core wave alone (the first frame waits for it);
// the game-data wave that follows it on its two threads is timed beside it
// ("game_data_ms"), and is none after a start from the image.
class CInstallCopy
{
public:
    explicit CInstallCopy(int copies)
    {
        m_Folder = std::filesystem::temp_directory_path().string() + "/sundermoor-wavebench-" +
                   std::to_string(::getpid()) + "-" + std::to_string(copies);
        std::filesystem::create_directories(m_Folder + "/User");
        std::filesystem::copy(std::string(SUNDERMOOR_DATA_DIR) + "/Data", m_Folder + "/Data",
                              std::filesystem::copy_options::recursive);
        std::filesystem::remove(m_Folder + "/Data/Data.zip");
        for (const auto& entry : std::filesystem::directory_iterator(std::string(SUNDERMOOR_DATA_DIR) + "/Data")) {
            if (entry.path().extension() != ".xml") {
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            for (int copy = 1; copy < copies; ++copy) {
                std::string renamed = text.str();
                const std::string key = "InternalName=\"";
                const std::string with = key + "W" + std::to_string(copy) + "_";
                for (size_t at = renamed.find(key); at != std::string::npos; at = renamed.find(key, at + with.size())) {
                    renamed.replace(at, key.size(), with);
                }
                std::ofstream(m_Folder + "/Data/" + entry.path().stem().string() + "_W" + std::to_string(copy) +
                                  ".xml",
                              std::ios::binary)
                    << renamed;
            }
        }
        RegisterDataDefTypes();
        UpdateDefinitionImage(m_Folder, "English", nullptr);
    }

    ~CInstallCopy()
    {
        UnloadAllDefinitions();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }

    // The seconds of the core wave and of the game-data wave after it.
    std::pair<double, double> RunWaves(bool imageAllowed) const
    {
        CDefinitionWaves waves;
        SDefinitionWaveFolders folders;
        folders.data = m_Folder + "/Data/";
        folders.loc = m_Folder + "/Data/English/";
        folders.user = m_Folder + "/User";
        folders.coreStamps = folders.loc + "Core Stamps/";
        waves.SetFolders(folders);
        waves.SetImageAllowed(imageAllowed);
        waves.ArmCoreLoading();
        int64_t start = platform::GetPerformanceCounter();
        waves.LoadCoreXMLData();
        const double core = Seconds(platform::GetPerformanceCounter() - start);
        start = platform::GetPerformanceCounter();
        waves.StartGameXMLThreads();
        waves.WaitForCoreXMLData();
        return {core, Seconds(platform::GetPerformanceCounter() - start)};
    }

private:
    std::string m_Folder;
};

template <int Copies>
const CInstallCopy& GetInstallCopyOf()
{
    static const CInstallCopy install(Copies);
    return install;
}

void RunCoreWave(benchmark::State& state, bool imageAllowed)
{
    const CInstallCopy& install = state.range(0) == 1 ? GetInstallCopyOf<1>() : GetInstallCopyOf<10>();
    double core = 0.0;
    double gameData = 0.0;
    for (auto _ : state) {
        const std::pair<double, double> seconds = install.RunWaves(imageAllowed);
        core += seconds.first;
        gameData += seconds.second;
        state.PauseTiming();
        UnloadAllDefinitions();
        state.ResumeTiming();
    }
    state.counters["wave_ms"] = 1000.0 * core / double(state.iterations());
    state.counters["game_data_ms"] = 1000.0 * gameData / double(state.iterations());
}

void BM_CoreWaveFourLoaders(benchmark::State& state)
{
    RunCoreWave(state, false);
}

void BM_CoreWaveFromImage(benchmark::State& state)
{
    RunCoreWave(state, true);
}
} // namespace

// The series of set sizes (copies), given as the argument.
void ScaledSeries(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("copies")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
    for (int copies : SERIES_COPIES) {
        bench->Arg(copies);
    }
}

BENCHMARK(BM_PugixmlParseOnly)->Apply(ScaledSeries);
BENCHMARK(BM_LoadFromXmlFourThreads)->Apply(ScaledSeries);
BENCHMARK(BM_LoadFromXmlOneThread)->Apply(ScaledSeries);
BENCHMARK(BM_LoadFromImage)->Apply(ScaledSeries);

BENCHMARK(BM_LoadSpellsFromXmlFourThreads)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_LoadSpellsFromImage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

BENCHMARK(BM_LoadTechsFromXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkTechBonuses)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_LoadFlavorTextsFromXmlFourThreads)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_LoadFlavorTextsFromImage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_GetFlavorText)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_CoreWaveFourLoaders)->ArgName("copies")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CoreWaveFromImage)->ArgName("copies")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
