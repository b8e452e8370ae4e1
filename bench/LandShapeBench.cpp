// A radius-3 land-raising cast on the largest world map the map data takes
// (192 x 128 tiles): every tile of the
// 7 x 7 square is raised one step, then the marked tiles are worked off with
// the map's regeneration (continents, water bodies, tile groups and the
// choke points between them). The tiles are lowered back outside the
// timing, so every iteration raises the same land. The time per iteration
// is the time of one cast.

#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr int32_t LAND_SHAPE_BENCH_WIDTH = int32_t(CMapData::MAX_SIDE_TILES);
constexpr int32_t LAND_SHAPE_BENCH_HEIGHT = int32_t(CMapData::MAX_TILES / CMapData::MAX_SIDE_TILES);
constexpr int32_t LAND_SHAPE_BENCH_SECTOR = 16;
constexpr int32_t LAND_SHAPE_BENCH_RADIUS = 3;

CWorldRecord* FindBenchTerrain(const char* name)
{
    return FindTerrainType(name);
}

void BM_RaiseLandCast(benchmark::State& state)
{
    if (LoadHeadlessDefinitions(SUNDERMOOR_DATA_DIR) == 0) {
        state.SkipWithError("no sample definitions");
        return;
    }
    CreateWorldObject();
    CWorld* world = GetWorld();
    world->MapData = new CMapData();
    world->MapData->AddRef();
    const int mapMade = world->MapData->Initialize(LAND_SHAPE_BENCH_WIDTH, LAND_SHAPE_BENCH_HEIGHT, 3, 3, 100.0f,
                                                   100.0f, 1, 1, 100.0f, 100.0f);
    CreateWorldSectorMapper(100, LAND_SHAPE_BENCH_SECTOR, LAND_SHAPE_BENCH_WIDTH / LAND_SHAPE_BENCH_SECTOR,
                            LAND_SHAPE_BENCH_HEIGHT / LAND_SHAPE_BENCH_SECTOR);
    world->LandTerrain = FindBenchTerrain("Land");
    world->SubmergedTerrain = FindBenchTerrain("Submerged");
    world->MountainRangeTerrain = FindBenchTerrain("MountainRange");
    world->HillsTerrain = FindBenchTerrain("HillsTerrain");
    world->BeachTerrain = FindBenchTerrain("Beach");
    CTerrainType* land = dynamic_cast<CTerrainType*>(world->LandTerrain);
    if (mapMade == 0 || land == nullptr || world->HillsTerrain == nullptr) {
        state.SkipWithError("no map, or the sample terrain lacks Land or HillsTerrain");
        DestroyWorldObject();
        DestroyWorldSectorMapper();
        return;
    }
    for (int32_t y = 0; y < LAND_SHAPE_BENCH_HEIGHT; ++y) {
        for (int32_t x = 0; x < LAND_SHAPE_BENCH_WIDTH; ++x) {
            world->MapData->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), land, 0, nullptr);
        }
    }
    const int32_t centre = LAND_SHAPE_BENCH_HEIGHT / 2;
    std::vector<CUnit*> units;
    size_t marked = 0;
    std::string raised;
    for (auto _ : state) {
        for (int32_t y = centre - LAND_SHAPE_BENCH_RADIUS; y <= centre + LAND_SHAPE_BENCH_RADIUS; ++y) {
            for (int32_t x = centre - LAND_SHAPE_BENCH_RADIUS; x <= centre + LAND_SHAPE_BENCH_RADIUS; ++x) {
                world->RaiseLandAt(x, y, units);
            }
        }
        marked = world->TilesToRefresh.size();
        world->ProcessRefreshTiles(nullptr);
        state.PauseTiming();
        const char* name = world->MapData->GetTileTerrainTypeName(uint32_t(centre), uint32_t(centre));
        raised = name != nullptr ? name : "no terrain";
        for (int32_t y = centre - LAND_SHAPE_BENCH_RADIUS; y <= centre + LAND_SHAPE_BENCH_RADIUS; ++y) {
            for (int32_t x = centre - LAND_SHAPE_BENCH_RADIUS; x <= centre + LAND_SHAPE_BENCH_RADIUS; ++x) {
                world->LowerLandAt(x, y, units);
            }
        }
        world->TilesToRefresh.clear();
        state.ResumeTiming();
    }
    // What one cast did: the tiles worked off, and the centre's new terrain.
    state.counters["marked"] = double(marked);
    state.SetLabel(raised);
    DestroyWorldObject();
    DestroyWorldSectorMapper();
}
} // namespace

BENCHMARK(BM_RaiseLandCast)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
