/*
 * Times road searches over generated terrain, once with mixed land-to-land queries and once with a
 * goal that cannot be reached. A map object draws its terrain as characters, paints them into the
 * map data, sets up a sector mapper of matching size and then picks its queries. Both benchmarks
 * fetch that object by grid size before their timed loop, so building it stays out of the results
 * and they share one map per size. They pass its mapper and map data to the search and report
 * expansions and successes averaged per iteration.
 */
#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/Objects/RoadPlanning.h"
#include "platform/os/CrtRandom.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// A square grid of land with lakes and mountain ranges, a mapper for it,
// road queries between land tiles at most QUERY_REACH apart, and a goal in
// the middle of a lake that no road reaches within the search budget.
class CRoadBenchMap
{
public:
    static constexpr int32_t QUERY_COUNT = 256;
    static constexpr int32_t QUERY_REACH = 24;

    explicit CRoadBenchMap(int32_t size) : m_Size(size)
    {
        // The types must exist before Paint looks them up by name.
        MakeTerrainTypes();
        m_Map.Reset(new CMapData());
        m_Map->Initialize(uint32_t(size), uint32_t(size), 3, 3, 100.0f, 100.0f, 16, 16, 1600.0f, 1600.0f);
        m_Terrain.assign(size_t(size) * size_t(size), 'L');
        // A fixed seed restarts the random sequence for each map, so a size gets the same terrain
        // and queries whichever map was built first.
        platform::CrtSrand(2027);
        // Lakes, then mountain ranges as chains of small blobs.
        for (int32_t lake = 0; lake < size / 8; ++lake) {
            // Radius 3 to 8. The centre may lie near an edge, since Set drops the tiles that fall
            // outside.
            Blob(Below(size), Below(size), 3 + Below(6), 'W');
        }
        // Each range is a random walk of 12 blobs that moves -2 to 2 tiles per axis and step, and
        // it may wander off the grid.
        for (int32_t range = 0; range < size / 16; ++range) {
            int32_t x = Below(size);
            int32_t y = Below(size);
            for (int32_t step = 0; step < 12; ++step) {
                Blob(x, y, 1 + Below(2), 'M');
                x += Below(5) - 2;
                y += Below(5) - 2;
            }
        }
        // The lake of the no-path case, with land on its shore.
        m_LakeCentre = CGridPoint(size / 2, size / 2);
        // Drawn after the random terrain so that no mountain or land is left inside it. At size
        // 128 the centre is (64, 64) and the water spans x 34 to 94, which puts the shore tile at
        // x 32, just outside.
        Blob(m_LakeCentre.m_X, m_LakeCentre.m_Y, 30, 'W');
        m_LakeShore = CGridPoint(size / 2 - 32, size / 2);
        // A random lake or mountain may have covered this tile, so it is forced back to land.
        Set(m_LakeShore.m_X, m_LakeShore.m_Y, 'L');
        Paint();
        // The world's path settings, in sectors of 16 tiles.
        m_Mapper.SetMarkers(0xFFFF, 0xFFFE);
        m_Mapper.SetLayout(10, 10, 8, 8, 8);
        // Size 128 gives 8 sectors a side and 256 gives 16. The division rounds down, so the size
        // should be a multiple of 16.
        m_Mapper.Setup(100, 100, 16, 16, size / 16, size / 16);
        m_Mapper.CreatePathFinders(1);
        // Comes last because it tests the finished terrain and continues the same random sequence.
        MakeQueries();
    }

    const CMapData& Map() const { return *m_Map; }
    CSectorMapper& Mapper() { return m_Mapper; }
    const std::vector<std::pair<CGridPoint, CGridPoint>>& Queries() const { return m_Queries; }
    CGridPoint LakeShore() const { return m_LakeShore; }
    CGridPoint LakeCentre() const { return m_LakeCentre; }

private:
    static void MakeTerrainTypes()
    {
        ClearTerrainTypes();
        const std::pair<const char*, const char*> types[] = {{"Land", "Land"}, {"Water", "Water"},
                                                             {"Mountain", "Mountain"}};
        for (const auto& [name, category] : types) {
            CTerrainType* type = FindOrCreateTerrainType(name);
            type->SetField("Category", category);
            type->SetField("IsBaseTerrain", "1");
            type->SetField("MinHeight", "0");
            type->SetField("MaxHeight", "100");
            // Gives back the reference obtained from the lookup above.
            type->Release();
        }
        FinishTerrainTypeLoading();
    }

    // Returns 0 to limit - 1; limit must be above zero.
    static int32_t Below(int32_t limit) { return platform::CrtRand() % limit; }

    // Has no bounds check, so callers must pass a tile on the grid.
    char At(int32_t x, int32_t y) const { return m_Terrain[size_t(x) * size_t(m_Size) + size_t(y)]; }
    void Set(int32_t x, int32_t y, char terrain)
    {
        if (x >= 0 && y >= 0 && x < m_Size && y < m_Size) {
            m_Terrain[size_t(x) * size_t(m_Size) + size_t(y)] = terrain;
        }
    }
    // Fills a disc, overwriting what was there; radius 1 gives five tiles, the centre and its four
    // neighbours.
    void Blob(int32_t cx, int32_t cy, int32_t radius, char terrain)
    {
        for (int32_t dx = -radius; dx <= radius; ++dx) {
            for (int32_t dy = -radius; dy <= radius; ++dy) {
                if (dx * dx + dy * dy <= radius * radius) {
                    Set(cx + dx, cy + dy, terrain);
                }
            }
        }
    }

    // Copies the characters into the map data, with the whole pass inside one bulk edit. Later
    // changes to m_Terrain would not reach the map.
    void Paint()
    {
        m_Map->SetBulkEdit(1);
        for (int32_t x = 0; x < m_Size; ++x) {
            for (int32_t y = 0; y < m_Size; ++y) {
                const char terrain = At(x, y);
                CTerrainType* type =
                    FindTerrainType(terrain == 'W' ? "Water" : (terrain == 'M' ? "Mountain" : "Land"));
                m_Map->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), type, 0, nullptr);
                if (type != nullptr) {
                    type->Release();
                }
            }
        }
        m_Map->SetBulkEdit(0);
    }

    // Draws pairs until enough have land at both ends. The reach holds per axis: a draw of 0 to 48
    // less 24 gives an offset of -24 to 24. Start and goal may coincide, and nothing here checks
    // that a road can join them.
    void MakeQueries()
    {
        while (int32_t(m_Queries.size()) < QUERY_COUNT) {
            const CGridPoint from(Below(m_Size), Below(m_Size));
            const CGridPoint to(from.m_X + Below(2 * QUERY_REACH + 1) - QUERY_REACH,
                                from.m_Y + Below(2 * QUERY_REACH + 1) - QUERY_REACH);
            // The range tests on the goal must precede At, which would otherwise index outside the
            // grid.
            if (to.m_X < 0 || to.m_Y < 0 || to.m_X >= m_Size || to.m_Y >= m_Size || At(from.m_X, from.m_Y) != 'L' ||
                At(to.m_X, to.m_Y) != 'L') {
                continue;
            }
            m_Queries.emplace_back(from, to);
        }
    }

    int32_t m_Size;
    std::vector<char> m_Terrain;   // [x * size + y]: 'L', 'W' or 'M'
    SmartPtr<CMapData> m_Map;
    CSectorMapper m_Mapper;
    std::vector<std::pair<CGridPoint, CGridPoint>> m_Queries;
    CGridPoint m_LakeCentre;
    CGridPoint m_LakeShore;
};

CRoadBenchMap& GetRoadBenchMap(int32_t size)
{
    static std::unique_ptr<CRoadBenchMap> maps[2];
    // One slot serves sizes up to 128 and the other larger ones. The first size requested fills
    // the slot for good, so another size in the same slot would need a slot of its own.
    std::unique_ptr<CRoadBenchMap>& map = maps[size > 128 ? 1 : 0];
    if (!map) {
        map = std::make_unique<CRoadBenchMap>(size);
    }
    return *map;
}

// One road search between two land tiles per iteration. range(0) is the
// grid's side.
void BM_RoadSearch(benchmark::State& state)
{
    CRoadBenchMap& map = GetRoadBenchMap(int32_t(state.range(0)));
    std::deque<CGridPoint> path;
    uint64_t expansions = 0;
    uint64_t found = 0;
    size_t query = 0;
    for (auto _ : state) {
        const auto& [from, to] = map.Queries()[query];
        SRoadSearch search;
        found += uint64_t(FindRoadPathOn(&map.Mapper(), &map.Map(), from.m_X, from.m_Y, to.m_X, to.m_Y, nullptr,
                                         path, &search));
        expansions += search.expansions;
        // Wraps after the last query, so iteration 257 repeats the first one.
        query = (query + 1) % map.Queries().size();
    }
    // Divides the sum by the iteration count: 900 expansions over 3 searches show as 300.
    state.counters["expansions/search"] = benchmark::Counter(double(expansions), benchmark::Counter::kAvgIterations);
    state.counters["found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}

// The no-path worst case: the goal lies in the middle of a lake, so the
// search spends its whole budget and fails.
void BM_RoadSearchNoPath(benchmark::State& state)
{
    CRoadBenchMap& map = GetRoadBenchMap(int32_t(state.range(0)));
    std::deque<CGridPoint> path;
    uint64_t expansions = 0;
    uint64_t found = 0;
    // The goal is 32 tiles away along x, farther than the ordinary queries reach.
    const CGridPoint from = map.LakeShore();
    const CGridPoint to = map.LakeCentre();
    for (auto _ : state) {
        SRoadSearch search;
        found += uint64_t(
            FindRoadPathOn(&map.Mapper(), &map.Map(), from.m_X, from.m_Y, to.m_X, to.m_Y, nullptr, path, &search));
        expansions += search.expansions;
    }
    state.counters["expansions/search"] = benchmark::Counter(double(expansions), benchmark::Counter::kAvgIterations);
    // Expected to stay 0; a higher value means the lake no longer blocks the search.
    state.counters["found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}
} // namespace

// These two sizes match the two map slots.
BENCHMARK(BM_RoadSearch)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoadSearchNoPath)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
