// A unit's search for the best city site, as the computer players run it
// (ring 1 to 30, grain weight 1.0, other weight 1.1, at most 20 tiles from
// an own city), on a 128 x 128 map of pasture (every tile yields grain)
// holding 40 cities of two players. The time per iteration is one search.

#include "game/City/City.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{
constexpr int32_t SITE_BENCH_MAP = 128;
constexpr int32_t SITE_BENCH_SECTOR = 16;
constexpr int32_t SITE_BENCH_CITIES = 40;
bool g_SiteBenchLoaded = false;

// The world with its map, two players and the cities in a grid 12 tiles
// apart; false when the sample definitions are missing.
bool BuildSiteSearchWorld()
{
    if (!g_SiteBenchLoaded) {
        g_SiteBenchLoaded = LoadHeadlessDefinitions(SUNDERMOOR_DATA_DIR) != 0;
    }
    CTerrainType* pasture = FindTerrainType("Terrain_Pasture");
    if (!g_SiteBenchLoaded || pasture == nullptr) {
        return false;
    }
    CreateWorldObject();
    CWorld* world = GetWorld();
    world->MapData = new CMapData();
    world->MapData->AddRef();
    if (world->MapData->Initialize(SITE_BENCH_MAP, SITE_BENCH_MAP, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f) ==
        0) {
        pasture->Release();
        DestroyWorldObject();
        return false;
    }
    CreateWorldSectorMapper(100, SITE_BENCH_SECTOR, SITE_BENCH_MAP / SITE_BENCH_SECTOR,
                            SITE_BENCH_MAP / SITE_BENCH_SECTOR);
    RegisterImprovementFactories();
    for (int32_t y = 0; y < SITE_BENCH_MAP; ++y) {
        for (int32_t x = 0; x < SITE_BENCH_MAP; ++x) {
            world->MapData->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), pasture, 0, nullptr);
            world->MapData->SetTileEnvironment(uint32_t(x), uint32_t(y), 2);
        }
    }
    pasture->Release();
    for (int32_t index = 0; index < 2; ++index) {
        CPlayer* player = new CPlayer();
        player->SetPlayerIndex(index);
        world->AddPlayer(player);
    }
    int32_t made = 0;
    for (int32_t row = 0; row < 8 && made < SITE_BENCH_CITIES; ++row) {
        for (int32_t column = 0; column < 5 && made < SITE_BENCH_CITIES; ++column) {
            const int32_t x = 6 + column * 24 + (row % 2) * 12;
            const int32_t y = 6 + row * 15;
            CCity* city = world->CreateCity(made % 2, "", -1, x, y, "CityHub1", 0, 0, 0, -1, 1, 1);
            if (city != nullptr) {
                city->Release();
                ++made;
            }
        }
    }
    return made == SITE_BENCH_CITIES;
}

void BM_CitySiteSearch(benchmark::State& state)
{
    if (!BuildSiteSearchWorld()) {
        state.SkipWithError("no sample definitions, or the cities could not be founded");
        DestroyWorldObject();
        DestroyWorldSectorMapper();
        return;
    }
    CUnit* unit = new CUnit(nullptr, nullptr, nullptr);
    unit->SetOwner(0);
    unit->SetSectorMapper(GetWorldSectorMapper());
    unit->SetTilePosition(SITE_BENCH_MAP / 2, SITE_BENCH_MAP / 2, 0.0f, 0.0f, false);
    int32_t found = 0;
    for (auto _ : state) {
        int32_t x = -1;
        int32_t y = -1;
        found += unit->FindBestCitySite(x, y, 1, 30, 1.0f, 1.1f, 20u);
        benchmark::DoNotOptimize(x);
    }
    state.counters["found"] = double(found) / double(state.iterations());
    unit->SetKeepAlive(0);
    unit->AddRef();
    unit->Release();
    DestroyWorldObject();
    DestroyWorldSectorMapper();
}
BENCHMARK(BM_CitySiteSearch)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
