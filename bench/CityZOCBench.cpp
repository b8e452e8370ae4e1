// Whether each city's territory joins it to its capital, as every city asks
// between turns (CCity::UpdateZOCContiguity): 8 players with 10 cities
// each on a 160 x 128 map of pasture, every player's cities in a row of
// their own, 5 tiles apart so that their territories touch, the capital at
// one end: the searches run the length of the row. "Joined" is the map as
// founded; "Cut" gives one tile column through every row, between its
// fifth and sixth city, to a player without cities, so that the cities
// beyond it search all the land they can reach and fail.
// The time per iteration is one pass over the 80 cities; the counters give
// the cities found joined.

#include "engine/Core/GridPoint.h"
#include "engine/TerritoryGrid.h"
#include "game/City/City.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr int32_t ZOC_BENCH_WIDTH = 160;
constexpr int32_t ZOC_BENCH_HEIGHT = 128;
constexpr int32_t ZOC_BENCH_SECTOR = 16;
constexpr int32_t ZOC_BENCH_PLAYERS = 8;
constexpr int32_t ZOC_BENCH_CITIES_PER_PLAYER = 10;
constexpr int32_t ZOC_BENCH_SPACING = 5;
constexpr int32_t ZOC_BENCH_ROW_SPACING = ZOC_BENCH_HEIGHT / ZOC_BENCH_PLAYERS;
constexpr int32_t ZOC_BENCH_LEFT = 10;
bool g_ZOCBenchLoaded = false;

// The world, its players and their cities; false when the sample
// definitions are missing or a city could not be founded.
bool BuildZOCWorld(std::vector<CCity*>& cities)
{
    if (!g_ZOCBenchLoaded) {
        g_ZOCBenchLoaded = LoadHeadlessDefinitions(SUNDERMOOR_DATA_DIR) != 0;
    }
    CTerrainType* pasture = g_ZOCBenchLoaded ? FindTerrainType("Terrain_Pasture") : nullptr;
    if (pasture == nullptr) {
        return false;
    }
    CreateWorldObject();
    CWorld* world = GetWorld();
    world->MapData = new CMapData();
    world->MapData->AddRef();
    if (world->MapData->Initialize(ZOC_BENCH_WIDTH, ZOC_BENCH_HEIGHT, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f) ==
        0) {
        pasture->Release();
        return false;
    }
    CreateWorldSectorMapper(100, ZOC_BENCH_SECTOR, ZOC_BENCH_WIDTH / ZOC_BENCH_SECTOR,
                            ZOC_BENCH_HEIGHT / ZOC_BENCH_SECTOR);
    RegisterImprovementFactories();
    for (int32_t y = 0; y < ZOC_BENCH_HEIGHT; ++y) {
        for (int32_t x = 0; x < ZOC_BENCH_WIDTH; ++x) {
            world->MapData->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), pasture, 0, nullptr);
            world->MapData->SetTileEnvironment(uint32_t(x), uint32_t(y), 2);
        }
    }
    pasture->Release();
    for (int32_t index = 0; index < ZOC_BENCH_PLAYERS; ++index) {
        CPlayer* player = new CPlayer();
        player->SetPlayerIndex(index);
        world->AddPlayer(player);
    }
    for (int32_t index = 0; index < ZOC_BENCH_PLAYERS; ++index) {
        const int32_t y = index * ZOC_BENCH_ROW_SPACING + ZOC_BENCH_ROW_SPACING / 2;
        for (int32_t n = 0; n < ZOC_BENCH_CITIES_PER_PLAYER; ++n) {
            const int32_t x = ZOC_BENCH_LEFT + n * ZOC_BENCH_SPACING;
            CCity* city = world->CreateCity(index, "", -1, x, y, "CityHub1", 0, 0, 0, -1, 1, 1);
            if (city == nullptr) {
                return false;
            }
            city->SetCapital(n == 0 ? 1 : 0);
            cities.push_back(city);
        }
    }
    world->RebuildTerritoryOwnership();
    return true;
}

void EndZOCWorld(std::vector<CCity*>& cities)
{
    for (CCity* city : cities) {
        city->Release();
    }
    cities.clear();
    DestroyWorldObject();
    DestroyWorldSectorMapper();
}

// The column between the fifth and sixth city of every row goes to a
// player of no city, overwhelmingly: the cities beyond it are cut off from
// their capital.
void CutEveryRow()
{
    CTerritoryGrid* grid = GetWorldSectorMapper()->GetTerritoryGrid();
    const int32_t x = ZOC_BENCH_LEFT + 4 * ZOC_BENCH_SPACING + ZOC_BENCH_SPACING / 2;
    std::vector<CGridPoint> column;
    for (int32_t y = 0; y < ZOC_BENCH_HEIGHT; ++y) {
        column.emplace_back(x, y);
    }
    grid->AddInfluenceToTiles(column, ZOC_BENCH_PLAYERS, 0, 1.0e6f);
}

void RunZOCPasses(benchmark::State& state, bool cut)
{
    std::vector<CCity*> cities;
    if (!BuildZOCWorld(cities)) {
        state.SkipWithError("no sample definitions, or the cities could not be founded");
        EndZOCWorld(cities);
        return;
    }
    if (cut) {
        CutEveryRow();
    }
    int32_t joined = 0;
    for (auto _ : state) {
        joined = 0;
        for (CCity* city : cities) {
            city->UpdateZOCContiguity();
            joined += city->IsContiguousWithCapitalZOC() ? 1 : 0;
        }
    }
    state.counters["cities"] = double(cities.size());
    state.counters["joined"] = double(joined);
    state.counters["tiles_per_player"] = double(GetWorld()->CountTerritoryTiles(0));
    state.counters["per_city"] = benchmark::Counter(double(state.iterations()) * double(cities.size()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    EndZOCWorld(cities);
}

void BM_CityZOCJoined(benchmark::State& state)
{
    RunZOCPasses(state, false);
}
BENCHMARK(BM_CityZOCJoined)->Unit(benchmark::kMicrosecond);

void BM_CityZOCCut(benchmark::State& state)
{
    RunZOCPasses(state, true);
}
BENCHMARK(BM_CityZOCCut)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
