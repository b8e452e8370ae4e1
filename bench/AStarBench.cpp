/*
 * Times A* path searches and the step cost they call for, on maps made from random draws. One
 * benchmark searches a plain map with a ready-made cost function; the other two use a unit in a
 * small world, one calling its step cost directly and the other searching with it. The searches
 * take a finder through a handle in each iteration, walk a fixed list of start and goal pairs in
 * turn, and add up expansions and successes for the counters. The world is built on first use and
 * shared by both unit benchmarks, so neither may change it.
 */
#include "engine/AStarPathFinder.h"
#include "engine/AStarPathFinderHandle.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/SectorMapper.h"
#include "engine/TerritoryGrid.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/AStarBenchMap.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// One random query per iteration on a finder borrowed from the world map's
// pool, as a unit's move does. range(0) is the expansion budget.
void BM_AStarRandomQueries(benchmark::State& state)
{
    // Static, because the library may enter this function several times while it settles the
    // iteration count, and once more for each budget: all those runs search the same map. The
    // mapper is made anew on each entry, before timing starts.
    static SAStarBenchMap map = MakeAStarBenchMap();
    CSectorMapper mapper;
    if (FAILED(SetUpAStarBenchMapper(mapper, 8))) {
        state.SkipWithError("no path finders for the benchmark map");
        return;
    }
    const int32_t budget = int32_t(state.range(0));

    std::deque<CGridPoint> path;
    uint64_t expansions = 0;
    uint64_t found = 0;
    size_t query = 0;
    for (auto _ : state) {
        CAStarPathFinderHandle finder(&mapper);
        const CGridPoint& start = map.starts[query];
        const CGridPoint& goal = map.goals[query];
        uint32_t cost = 0;
        const HRESULT hr = finder->FindPath(&map, start.m_X, start.m_Y, AStarBenchStepCost,
                                            goal.m_X, goal.m_Y, 0x89, nullptr, 0, budget, path, &cost);
        benchmark::DoNotOptimize(hr);
        // Read while the handle still holds the finder; the handle ends with the iteration, so
        // taking and giving back a finder is part of the measured time.
        expansions += finder->GetExpansionCount();
        found += SUCCEEDED(hr) ? 1 : 0;
        // One index serves both lists, so goals must be as long as starts. After the last pair the
        // queries begin again.
        query = (query + 1) % map.starts.size();
    }
    state.counters["expansions/s"] = benchmark::Counter(double(expansions), benchmark::Counter::kIsRate);
    // The same total divided by iterations instead of by time: it shows whether a change in speed
    // comes from costlier nodes or from more of them. The found counter is likewise a share
    // between 0 and 1.
    state.counters["expansions/query"] =
        benchmark::Counter(double(expansions), benchmark::Counter::kAvgIterations);
    state.counters["found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}

// A world of 256 x 160 tiles (16 x 10 sectors of 16) for a unit's own step
// costs: land with lakes of water, two major players whose zones of control
// split the map in halves, and a few enchanted tiles. Made once, from a
// fixed seed, with the bundled terrain definitions. The map data holds at
// most 192 x 128 tiles: beyond it the search's tiles have no terrain and
// cost a plain step.
constexpr int32_t STEP_BENCH_WIDTH = 256;
constexpr int32_t STEP_BENCH_HEIGHT = 160;
constexpr int32_t STEP_BENCH_MAP_WIDTH = int32_t(CMapData::MAX_SIDE_TILES);
// The height left when the width takes the longest side allowed: 192 x 128 uses up the whole tile
// allowance.
constexpr int32_t STEP_BENCH_MAP_HEIGHT = int32_t(CMapData::MAX_TILES / CMapData::MAX_SIDE_TILES);
constexpr int32_t STEP_BENCH_QUERIES = 128;

struct SUnitStepBenchWorld
{
    CUnit* unit = nullptr;   // the world's list holds it
    std::vector<CGridPoint> starts;
    std::vector<CGridPoint> goals;
};

void LoadStepBenchDefinitions(const char* file)
{
    std::ifstream in(std::string(SUNDERMOOR_DATA_DIR) + "/Data/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A named copy, since the loader is given a bare pointer and length that must stay valid
    // through the call.
    const std::string xml = text.str();
    GenericLoadXMLBuffer(xml.data(), xml.size(), file, nullptr, nullptr, 0);
}

SUnitStepBenchWorld& GetUnitStepBenchWorld()
{
    // The initializer runs on the first call only, ahead of the caller's timed loop. Whichever
    // unit benchmark comes first pays for the building.
    static SUnitStepBenchWorld bench = [] {
        SUnitStepBenchWorld made;
        RegisterDataDefTypes();
        for (const char* file : {"ForestsAndMountains.xml", "EnvironmentTypes.xml", "TerrainTypes.xml"}) {
            LoadStepBenchDefinitions(file);
        }
        FinishLoadingAllDefinitions();
        CreateWorldObject();
        CWorld* world = GetWorld();
        CSectorMapper* mapper = CreateWorldSectorMapper(100, 16, STEP_BENCH_WIDTH / 16, STEP_BENCH_HEIGHT / 16);
        auto* map = new CMapData();
        map->Initialize(STEP_BENCH_MAP_WIDTH, STEP_BENCH_MAP_HEIGHT, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f);
        map->AddRef();
        world->MapData = map;
        SmartPtr<CTerrainType> land;
        land.Attach(FindTerrainType("Land"));
        SmartPtr<CTerrainType> water;
        water.Attach(FindTerrainType("Submerged"));
        // Lakes, enchanted tiles and queries all draw from this one sequence, in that order. An
        // extra draw anywhere changes everything made after it, and results no longer compare with
        // earlier ones.
        platform::CrtSrand(2011);
        auto below = [](int32_t limit) { return platform::CrtRand() % limit; };
        // One flag per tile of the full 256 x 160 area, column by column: tile (3, 5) is at 3 *
        // 160 + 5 = 485. Every reader must use the same formula, with the full height and not the
        // map data's.
        std::vector<uint8_t> wet(size_t(STEP_BENCH_WIDTH) * STEP_BENCH_HEIGHT, 0);
        for (int32_t lake = 0; lake < 90; ++lake) {
            const int32_t cx = below(STEP_BENCH_WIDTH);
            const int32_t cy = below(STEP_BENCH_HEIGHT);
            const int32_t radius = 1 + below(5);
            for (int32_t dx = -radius; dx <= radius; ++dx) {
                for (int32_t dy = -radius; dy <= radius; ++dy) {
                    const int32_t x = cx + dx;
                    const int32_t y = cy + dy;
                    // Keeps a disc and cuts it at the map's edge. With radius 1 the corner (1, 1)
                    // gives 2 > 1 and stays dry, so the smallest lake has five tiles. Lakes may
                    // overlap.
                    if (dx * dx + dy * dy <= radius * radius && x >= 0 && y >= 0 && x < STEP_BENCH_WIDTH &&
                        y < STEP_BENCH_HEIGHT) {
                        wet[size_t(x) * STEP_BENCH_HEIGHT + size_t(y)] = 1;
                    }
                }
            }
        }
        SmartPtr<COrvaneGameModifier> enchantment(new COrvaneGameModifier());
        enchantment->SetField("ModType", "Tile");
        for (int32_t x = 0; x < STEP_BENCH_MAP_WIDTH; ++x) {
            for (int32_t y = 0; y < STEP_BENCH_MAP_HEIGHT; ++y) {
                const bool isWet = wet[size_t(x) * STEP_BENCH_HEIGHT + size_t(y)] != 0;
                map->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), isWet ? water.Get() : land.Get(), 0, nullptr);
                CMapTileInfo* tile = map->PeekTile(uint32_t(x), uint32_t(y));
                // All water shares one id and all land the other, whether or not the tiles are
                // connected.
                tile->SetGeographicalID(isWet ? 2 : 1);
                // About one land tile in 200. Wet tiles make no draw, because the test stops at
                // the first condition.
                if (!isWet && below(200) == 0) {
                    SmartPtr<COrvaneGameModifierInstance> instance;
                    instance.Attach(CreateGameModifierInstance(enchantment.Get()));
                    tile->AddModifier(instance.Get());
                }
            }
        }
        for (int32_t index = 0; index < 2; ++index) {
            world->AddPlayer(new CPlayer());
            SmartPtr<CFactionConfig> faction(new CFactionConfig());
            faction->SetKeepAlive(0);
            world->GetPlayer(index)->SetFaction(faction.Get(), 0);
            std::vector<CGridPoint> half;
            // Player 0 gets columns 0 to 127 and player 1 columns 128 to 255, over the full
            // height.
            for (int32_t x = index * STEP_BENCH_WIDTH / 2; x < (index + 1) * STEP_BENCH_WIDTH / 2; ++x) {
                for (int32_t y = 0; y < STEP_BENCH_HEIGHT; ++y) {
                    half.push_back(CGridPoint(x, y));
                }
            }
            mapper->GetTerritoryGrid()->AddInfluenceToTiles(half, index, -1, 1.0f);
        }
        made.unit = new CUnit(nullptr, nullptr, nullptr);
        made.unit->SetSectorMapper(mapper);
        // The unit belongs to player 0, so the right half is the other player's zone.
        made.unit->SetOwner(0);
        made.unit->SetTilePosition(1, 1, 0.0f, 0.0f, false);
        world->AddUnit(made.unit);
        while (int32_t(made.starts.size()) < STEP_BENCH_QUERIES) {
            const CGridPoint start(below(STEP_BENCH_WIDTH), below(STEP_BENCH_HEIGHT));
            const CGridPoint goal(below(STEP_BENCH_WIDTH), below(STEP_BENCH_HEIGHT));
            // A pair is kept only when both ends are dry, which keeps the two lists equally long.
            // Nothing checks that a route joins them, hence the found counter.
            if (wet[size_t(start.m_X) * STEP_BENCH_HEIGHT + size_t(start.m_Y)] == 0 &&
                wet[size_t(goal.m_X) * STEP_BENCH_HEIGHT + size_t(goal.m_Y)] == 0) {
                made.starts.push_back(start);
                made.goals.push_back(goal);
            }
        }
        return made;
    }();
    return bench;
}

// ns per step a unit's own step cost answers, over the map's tiles.
void BM_UnitPathStepCost(benchmark::State& state)
{
    SUnitStepBenchWorld& bench = GetUnitStepBenchWorld();
    int32_t x = 1;
    int32_t y = 1;
    uint64_t closed = 0;
    for (auto _ : state) {
        // Walks along a row and moves to the next one after column 255, so 40,960 iterations cover
        // the map once.
        const int32_t nx = x + 1 < STEP_BENCH_WIDTH ? x + 1 : 0;
        const uint32_t cost = CUnit::UnitPathStepCost(bench.unit, nullptr, x, y, nx, y, 6, 0, nullptr);
        benchmark::DoNotOptimize(cost);
        // Counts the steps refused as impossible; the counter gives their share of all calls.
        closed += cost == CAStarPathFinder::STEP_IMPOSSIBLE ? 1 : 0;
        x = nx;
        if (x == 0) {
            y = (y + 1) % STEP_BENCH_HEIGHT;
        }
    }
    state.counters["closed"] = benchmark::Counter(double(closed), benchmark::Counter::kAvgIterations);
}

// A unit's path searches on the 256 x 160 map with its own step costs:
// nodes expanded per second.
void BM_UnitPathSearch(benchmark::State& state)
{
    SUnitStepBenchWorld& bench = GetUnitStepBenchWorld();
    // Must follow the call above, which creates the world's mapper on first use.
    CSectorMapper* mapper = GetWorldSectorMapper();
    std::deque<CGridPoint> path;
    uint64_t expansions = 0;
    uint64_t found = 0;
    size_t query = 0;
    for (auto _ : state) {
        CAStarPathFinderHandle finder(mapper);
        const CGridPoint& start = bench.starts[query];
        const CGridPoint& goal = bench.goals[query];
        uint32_t cost = 0;
        // The search starts from the query's tile, not from where the unit stands; the unit is
        // passed for its step costs and stays at (1, 1).
        const HRESULT hr = finder->FindPath(bench.unit, start.m_X, start.m_Y, &CUnit::UnitPathStepCost, goal.m_X,
                                            goal.m_Y, 0x89, nullptr, 0, 10000, path, &cost);
        benchmark::DoNotOptimize(hr);
        expansions += finder->GetExpansionCount();
        found += SUCCEEDED(hr) ? 1 : 0;
        query = (query + 1) % bench.starts.size();
    }
    state.counters["nodes/s"] = benchmark::Counter(double(expansions), benchmark::Counter::kIsRate);
    state.counters["nodes/query"] = benchmark::Counter(double(expansions), benchmark::Counter::kAvgIterations);
    state.counters["found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}
} // namespace

BENCHMARK(BM_UnitPathStepCost);
BENCHMARK(BM_UnitPathSearch);

// 10000: a unit's move; 24576 (width x height): the map grid's choke points.
BENCHMARK(BM_AStarRandomQueries)->Arg(10000)->Arg(SAStarBenchMap::WIDTH * SAStarBenchMap::HEIGHT);

// Expands to the program's main, so this source cannot be linked with another that defines one.
BENCHMARK_MAIN();
