// The map manager's registration of a map folder: 200 map files (half of
// them with a trigger file beside, which is skipped as a companion, a
// quarter named as seed maps, a quarter as custom maps), registered into a
// new manager and into one that knows them already (a second start's
// folder). Reported in ms a registration; "files" is the count the
// registration logs. Random picks by type and style over the 200 maps
// follow (us a pick).

#include "game/multiplayer/MapManager.h"
#include "game/multiplayer/MultiplayerMapData.h"
#include "platform/os/CrtRandom.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace
{
constexpr int MAP_FILES = 200;

// A scratch folder of map files, removed at exit.
class CMapFolder
{
public:
    CMapFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mapmanager-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_Path = pattern;
        const char* const sizes[] = {"tiny", "small", "medium", "large"};
        for (int i = 0; i < MAP_FILES; ++i) {
            std::string name;
            if (i % 4 == 0) {
                name = std::string("seed-") + sizes[(i / 4) % 4] + "-Map" + std::to_string(i);
            } else if (i % 4 == 1) {
                name = "custom-Skirmish-Map " + std::to_string(i);
            } else {
                name = "Map_" + std::to_string(i);
            }
            Write(name + ".xml", "<OrvaneMap><MapTileWidth>8</MapTileWidth></OrvaneMap>\n");
            if (i % 2 == 0) {
                Write(name + "_TriggerData.xml", "<OrvaneMapTriggerData/>\n");
            }
        }
    }
    ~CMapFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_Path, error);
    }

    const std::string& Path() const { return m_Path; }

private:
    void Write(const std::string& name, const char* text) const
    {
        std::ofstream out(m_Path + "/" + name, std::ios::binary);
        out << text;
    }

    std::string m_Path;
};

const CMapFolder& GetMapFolder()
{
    static const CMapFolder folder;
    return folder;
}

void BM_RegisterNewMapFiles(benchmark::State& state)
{
    const std::string& folder = GetMapFolder().Path();
    uint32_t files = 0;
    for (auto _ : state) {
        MapManager manager;
        files = manager.RegisterMapFiles(folder, false, false, false);
        benchmark::DoNotOptimize(files);
    }
    state.counters["files"] = double(files);
}

void BM_RegisterKnownMapFiles(benchmark::State& state)
{
    const std::string& folder = GetMapFolder().Path();
    MapManager manager;
    manager.RegisterMapFiles(folder, false, false, false);
    uint32_t files = 0;
    for (auto _ : state) {
        files = manager.RegisterMapFiles(folder, false, false, false);
        benchmark::DoNotOptimize(files);
    }
    state.counters["files"] = double(files);
}

void BM_RandomMapByTypeAndStyle(benchmark::State& state)
{
    MapManager manager;
    manager.RegisterMapFiles(GetMapFolder().Path(), false, false, false);
    platform::CrtSrand(7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager.GetRandomMapName("SmallMaps", "", true));
    }
}
} // namespace

BENCHMARK(BM_RegisterNewMapFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterKnownMapFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomMapByTypeAndStyle)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
