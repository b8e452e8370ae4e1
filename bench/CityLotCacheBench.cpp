// A city's plot caches rebuilt cold: a city of 30 finished improvements
// (one-quarter farms and whole-tile halls around its hub) on a 32 x 32 land
// map, its caches marked stale before every rebuild, as a placement or the
// build list finds them after a change. One iteration rebuilds the caches of
// a one-quarter type and of a whole-tile type.

#include "engine/Data/GenericXMLLoader.h"
#include "game/City/City.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ImprovementTypeSeams.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/City/CityTileObject.h"
#include "game/Player/Player.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// CLotBenchSetUp loads the terrain files and three small improvement types, lays out the land,
// founds the city and fills the tiles around its hub. GetLotBenchSetUp builds it once and hands
// the same city to each run of BM_CityLotCachesCold, which only marks and rebuilds caches and so
// leaves the improvements as they were. The order of the set-up matters: definitions come first,
// then the world with its map and factories, then the player and the city. If founding fails, the
// city pointer stays null and the benchmark is skipped.
constexpr int32_t LOT_BENCH_MAP_TILES = 32;
constexpr int32_t LOT_BENCH_HUB = 16;
constexpr int32_t LOT_BENCH_IMPROVEMENTS = 30;

// Farms take one quarter, halls and the hub the whole tile.
class CLotBenchArt : public IImprovementTypeArt
{
public:
    uint32_t GetTileDesignQuarters(const CImprovementType& type) const override
    {
        // The result is a mask with one bit for each quarter of a tile: 1 is a single quarter, and
        // 15 = 1 + 2 + 4 + 8 is all four. Types other than the farm, the hub included, fall to 15.
        return std::string(type.GetInternalName()) == "BenchFarm" ? 1u : 15u;
    }
};

std::string ReadLotBenchDataFile(const char* name)
{
    // A file that cannot be opened gives an empty string here, not an error.
    std::ifstream file(std::string(SUNDERMOOR_DATA_DIR) + "/Data/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void LoadLotBenchXml(const std::string& text, const char* name)
{
    GenericLoadXMLBuffer(text.data(), text.size(), name, nullptr, nullptr, 0);
}

class CLotBenchSetUp
{
public:
    CLotBenchSetUp()
    {
        RegisterDataDefTypes();
        InstallGameDefinitionSeams();
        for (const char* file : {"EnvironmentTypes.xml", "TerrainTypes.xml"}) {
            LoadLotBenchXml(ReadLotBenchDataFile(file), file);
        }
        LoadLotBenchXml("<ImprovementTypes><ImprovementType InternalName='BenchHub'><IsCityHub>1</IsCityHub>"
                        "<BuildableTiles>60</BuildableTiles></ImprovementType>"
                        "<ImprovementType InternalName='BenchFarm'><DisplayName>Farm</DisplayName></ImprovementType>"
                        "<ImprovementType InternalName='BenchHall'><DisplayName>Hall</DisplayName></ImprovementType>"
                        "</ImprovementTypes>",
                        "bench.xml");
        FinishLoadingAllDefinitions();
        // The art is in place before the city is founded, so placing the hub and the improvements
        // can already ask it for their quarters.
        SetImprovementTypeArt(&m_Art);
        // Only the creation is wanted here, so the reference that the call returns is given back
        // at once.
        if (COrvaneDefs* defs = CreateGlobalDefs()) {
            defs->Release();
        }
        CreateWorldObject();
        CWorld* world = GetWorld();
        // With 8 tiles to a sector, 32 / 8 = 4 sectors in each direction cover the map exactly.
        CreateWorldSectorMapper(100, 8, LOT_BENCH_MAP_TILES / 8, LOT_BENCH_MAP_TILES / 8);
        auto* map = new CMapData();
        map->Initialize(LOT_BENCH_MAP_TILES, LOT_BENCH_MAP_TILES, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f);
        map->AddRef();
        world->MapData = map;
        CTerrainType* land = FindTerrainType("Land");
        for (int32_t y = 0; y < LOT_BENCH_MAP_TILES; ++y) {
            for (int32_t x = 0; x < LOT_BENCH_MAP_TILES; ++x) {
                map->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), land, 0, nullptr);
            }
        }
        // The lookup's reference is held until every tile has been laid, then given back; it may
        // be null if the terrain files held no such type.
        if (land != nullptr) {
            land->Release();
        }
        // Registered ahead of CreateCity and BuildImprovement, which make the objects concerned.
        RegisterImprovementFactories();
        RegisterCityTileObjectFactory();
        world->AddPlayer(new CPlayer());
        m_City = world->CreateCity(0, "Bench", -1, LOT_BENCH_HUB, LOT_BENCH_HUB, "BenchHub", 0, 0, 0, -1, 1, 1);
        if (m_City == nullptr) {
            std::fprintf(stderr, "CityLotCacheBench: the city could not be founded\n");
            // Leaves the farm and hall pointers null as well, so the city must be tested before
            // either is used.
            return;
        }
        // Rings of improvements around the hub, each next to the last.
        int32_t built = 0;
        // Rings 1, 2 and 3 have 8, 16 and 24 tiles, 48 in all. If no tile is refused, the first
        // two take 24 improvements and the third the remaining 6.
        for (int32_t ring = 1; ring <= 3 && built < LOT_BENCH_IMPROVEMENTS; ++ring) {
            for (int32_t dy = -ring; dy <= ring && built < LOT_BENCH_IMPROVEMENTS; ++dy) {
                for (int32_t dx = -ring; dx <= ring && built < LOT_BENCH_IMPROVEMENTS; ++dx) {
                    // Keeps only the tiles on the ring's edge; the inner ones were visited by the
                    // smaller rings. For ring 2, (1, -1) has a maximum of 1 and is passed over,
                    // while (2, 0) is used.
                    if (std::max(std::abs(dx), std::abs(dy)) != ring) {
                        continue;
                    }
                    // The type follows the number built and not the tile, so farms and halls still
                    // alternate after a refused tile: the next tile is tried with the same type.
                    const bool farm = built % 2 == 0;
                    CImprovementBuildInfo request(0, farm ? "BenchFarm" : "BenchHall");
                    request.SetTile(LOT_BENCH_HUB + dx, LOT_BENCH_HUB + dy, SubTileData(farm ? 2u : 15u), 0);
                    // The request is marked as paid and built because this set-up gives the player
                    // no resources and runs no turns.
                    request.Founding = 1;
                    request.CostsPaid = 1;
                    request.Built = 1;
                    // Adds the call's result, so a tile that returns 0 does not use up one of the
                    // 30.
                    built += m_City->BuildImprovement(&request, 0, 0);
                }
            }
        }
        m_Farm = FindImprovementTypeByName("BenchFarm");
        m_Hall = FindImprovementTypeByName("BenchHall");
    }

    CCity* m_City = nullptr;
    CImprovementType* m_Farm = nullptr;
    CImprovementType* m_Hall = nullptr;

private:
    // Its address is handed to SetImprovementTypeArt, so it must live as long as types may be
    // asked for their quarters. As part of the static set-up it lasts until the program exits.
    CLotBenchArt m_Art;
};

CLotBenchSetUp& GetLotBenchSetUp()
{
    // Made on the first call and kept, since the library may enter the benchmark function several
    // times while it settles the iteration count.
    static CLotBenchSetUp setUp;
    return setUp;
}

void BM_CityLotCachesCold(benchmark::State& state)
{
    CLotBenchSetUp& setUp = GetLotBenchSetUp();
    if (setUp.m_City == nullptr) {
        state.SkipWithError("no city");
        return;
    }
    state.counters["improvements"] = double(setUp.m_City->GetImprovementCount());
    state.counters["buildTiles"] = double(setUp.m_City->GetBuildTileCount());
    size_t lots = 0;
    for (auto _ : state) {
        setUp.m_City->MarkLotCachesStale();
        setUp.m_City->RebuildLotCaches(setUp.m_Farm);
        // The farm's rebuild has just refreshed the caches, so they are marked again; otherwise
        // the hall's rebuild would not start cold.
        setUp.m_City->MarkLotCachesStale();
        setUp.m_City->RebuildLotCaches(setUp.m_Hall);
        // Read after the second rebuild, so the sizes describe the caches as the hall's rebuild
        // left them. The sum also gives the loop a result that must be kept.
        lots = setUp.m_City->GetSmallLots().size() + setUp.m_City->GetLargeLotsAll().size();
        benchmark::DoNotOptimize(lots);
    }
    // The value from the last iteration, not a sum over all of them.
    state.counters["lots"] = double(lots);
}
BENCHMARK(BM_CityLotCachesCold)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
