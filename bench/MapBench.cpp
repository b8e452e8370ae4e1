// The map model on the largest world map (192 x 128 tiles): the analysis the
// world runs after terrain changes (continents, water bodies, tile groups,
// choke points and the path searches between the groups), the land path
// searches alone in node expansions per second, and reading and writing the
// map file. The map is generated with a fixed seed, so every run measures
// the same ground; the terrain types are the install image's.

#include "engine/AStarPathFinder.h"
#include "engine/AStarPathFinderHandle.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefinitionFolderLoader.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/Map/MapFileLoader.h"
#include "game/Map/MapFolders.h"
#include "game/Map/MapSaver.h"
#include "game/Map/MapTileGroup.h"
#include "game/Spells/SpellRepository.h"
#include "platform/os/CrtRandom.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
// Both sizes must stay whole multiples of SECTOR_TILES: the sector counts come from integer
// division (192 / 16 = 12, 128 / 16 = 8), which would silently drop a remainder.
constexpr int32_t MAP_WIDTH = 192;   // 12 x 8 sectors of 16 tiles
constexpr int32_t MAP_HEIGHT = 128;
constexpr int32_t SECTOR_TILES = 16;
constexpr const char* MAP_NAME = "Bench_Largest";

// Indexes of the generated map's terrain name table, and the sample terrain
// type each names.
enum ETerrain : int32_t
{
    // The values index TERRAIN_NAMES, TERRAIN_CATEGORIES and TERRAIN_HEIGHTS alike, so a change of
    // order must be made in all of them. 7 and 9 have entries in those tables but no enumerator,
    // and the generator never paints them.
    GRASS = 0,
    SEA = 1,
    HIGHLANDS = 2,
    WOODLAND = 3,
    STRAND = 4,
    BLUFF = 5,
    TOWNSHIP = 6,
    RIFT = 8,
};
const char* const TERRAIN_NAMES[] = {"Terrain_Grassland", "Terrain_Sea",      "Terrain_Highlands", "Terrain_Woodland",
                                     "Terrain_Strand",    "Terrain_Bluff",    "Terrain_Township",  "Terrain_Shallows",
                                     "Terrain_Rift",      "Terrain_RiftEdge"};
constexpr int32_t TERRAIN_CATEGORIES[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr float TERRAIN_HEIGHTS[] = {55.0f, -30.0f, 110.0f, 60.0f, 45.0f, 95.0f, 55.0f, -10.0f, -55.0f, 20.0f};

// Each call advances the one random sequence, so adding, removing or moving a call changes
// everything generated after it. The limit must be above zero, because it is the divisor.
int32_t RandomBelow(int32_t limit)
{
    return platform::CrtRand() % limit;
}

class CGeneratedMap
{
public:
    // Every tile starts as sea, and Generate paints the land over it.
    CGeneratedMap() : m_Terrain(size_t(MAP_WIDTH) * MAP_HEIGHT, SEA) {}

    // Row by row: At(5, 2) is element 2 * 192 + 5 = 389. There is no range check, and an x of -1
    // would reach into the row before, so callers test IsInside first.
    int32_t& At(int32_t x, int32_t y) { return m_Terrain[size_t(y) * MAP_WIDTH + size_t(x)]; }
    bool IsInside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < MAP_WIDTH && y < MAP_HEIGHT; }

    // Paints a disc; onLand keeps it off the sea.
    void Disc(int32_t cx, int32_t cy, int32_t radius, int32_t terrain, bool onLand)
    {
        for (int32_t dy = -radius; dy <= radius; ++dy) {
            for (int32_t dx = -radius; dx <= radius; ++dx) {
                const int32_t x = cx + dx;
                const int32_t y = cy + dy;
                // IsInside must come before At, which would otherwise index outside the map; this
                // also clips discs at the edge. Radius 1 paints five tiles, the centre and its
                // four direct neighbours.
                if (dx * dx + dy * dy <= radius * radius && IsInside(x, y) && (!onLand || At(x, y) != SEA)) {
                    At(x, y) = terrain;
                }
            }
        }
    }

    // A wandering wall of cliffs across the land with a one-tile gap now and
    // then: the narrow places the choke-point analysis is for.
    void Wall(int32_t x, int32_t y, int32_t length)
    {
        // Exactly one of dx and dy is 1, so the wall heads either east or south.
        const int32_t dx = RandomBelow(2) == 0 ? 1 : 0;
        const int32_t dy = 1 - dx;
        for (int32_t step = 0; step < length && IsInside(x, y); ++step) {
            // Steps 4, 13, 22 and so on leave the ground as it is, which makes the gaps. Steps
            // over sea count too, so gaps keep their distance from the start of the wall, not from
            // the shore.
            if (At(x, y) != SEA && step % 9 != 4) {
                At(x, y) = BLUFF;
            }
            // The main axis always advances by one, so the walk ends at its length or at the map's
            // edge. Only the other axis drifts: one time in four it draws -1, 0 or 1.
            x += dx + (dy != 0 && RandomBelow(4) == 0 ? RandomBelow(3) - 1 : 0);
            y += dy + (dx != 0 && RandomBelow(4) == 0 ? RandomBelow(3) - 1 : 0);
        }
    }

    void Generate()
    {
        platform::CrtSrand(1983);
        // Land has to come first, since the later discs and walls leave sea untouched. Radii run
        // from 6 to 25, and discs may overlap or be cut off by the edge.
        for (int32_t island = 0; island < 22; ++island) {
            Disc(RandomBelow(MAP_WIDTH), RandomBelow(MAP_HEIGHT), 6 + RandomBelow(20), GRASS, false);
        }
        for (int32_t blob = 0; blob < 40; ++blob) {
            Disc(RandomBelow(MAP_WIDTH), RandomBelow(MAP_HEIGHT), 1 + RandomBelow(5), WOODLAND, true);
        }
        for (int32_t blob = 0; blob < 20; ++blob) {
            Disc(RandomBelow(MAP_WIDTH), RandomBelow(MAP_HEIGHT), 1 + RandomBelow(4), HIGHLANDS, true);
        }
        for (int32_t rift = 0; rift < 4; ++rift) {
            Disc(RandomBelow(MAP_WIDTH), RandomBelow(MAP_HEIGHT), 1 + RandomBelow(3), RIFT, true);
        }
        // Walls run after the blobs and rifts and overwrite whatever land they cross.
        for (int32_t wall = 0; wall < 16; ++wall) {
            Wall(RandomBelow(MAP_WIDTH), RandomBelow(MAP_HEIGHT), 15 + RandomBelow(40));
        }
        // Only a hit on plain grass becomes a town, so ten is the upper limit and not the count.
        for (int32_t town = 0; town < 10; ++town) {
            const int32_t x = RandomBelow(MAP_WIDTH);
            const int32_t y = RandomBelow(MAP_HEIGHT);
            if (At(x, y) == GRASS) {
                At(x, y) = TOWNSHIP;
            }
        }
        // Grass beside the sea becomes strand.
        for (int32_t y = 0; y < MAP_HEIGHT; ++y) {
            for (int32_t x = 0; x < MAP_WIDTH; ++x) {
                // Painting in place is fine here: the pass turns grass into strand and TouchesSea
                // looks only for sea, so tiles already changed don't affect later ones. Other
                // terrain on the shore, towns included, stays as it is.
                if (At(x, y) == GRASS && TouchesSea(x, y)) {
                    At(x, y) = STRAND;
                }
            }
        }
    }

    // The image of the map, one reference for the caller.
    CMapSaver* MakeImage()
    {
        CMapSaver* image = new CMapSaver();
        image->AddRef();
        image->SetDisplayName("Bench Largest");
        image->SetDimensions(MAP_WIDTH, MAP_HEIGHT, MAP_WIDTH / SECTOR_TILES, MAP_HEIGHT / SECTOR_TILES, SECTOR_TILES,
                             SECTOR_TILES);
        // All ten names go in, even those no tile uses, so that terrainIndex can be the enum value
        // unchanged.
        for (int32_t index = 0; index < 10; ++index) {
            image->SetTerrainName(index, TERRAIN_NAMES[index]);
        }
        for (int32_t y = 0; y < MAP_HEIGHT; ++y) {
            for (int32_t x = 0; x < MAP_WIDTH; ++x) {
                const int32_t terrain = At(x, y);
                SMapFileTile tile;
                tile.category = TERRAIN_CATEGORIES[terrain];
                tile.environment = 2;
                tile.terrainIndex = terrain;
                // Adds 0 to 4 to the base height, so grass lies between 55 and 59. The draws
                // continue the sequence Generate left off, so a second image from the same object
                // would get other heights.
                tile.height = TERRAIN_HEIGHTS[terrain] + float(RandomBelow(5));
                image->SetTileRecord(x, y, tile);
            }
        }
        // One river wandering south.
        int32_t x = MAP_WIDTH / 2;
        // Thirty tiles, y from 10 to 39, all at x = 96. Only the first has 0 in sides[0]; the rest
        // have 1.
        for (int32_t y = 10; y < 40; ++y) {
            SMapFileRiverTile river;
            river.x = x;
            river.y = y;
            river.riverId = 0;
            river.sides[0] = y == 10 ? 0 : 1;
            river.sides[2] = 2;
            image->AddRiverTile(river);
        }
        image->SetStartLocation(20, 20, 0);
        image->SetStartLocation(170, 100, 1);
        return image;
    }

private:
    bool TouchesSea(int32_t x, int32_t y)
    {
        // Diagonal neighbours count as well. Positions off the map don't count as sea, so grass at
        // the map's edge stays grass unless real sea adjoins it.
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                if (IsInside(x + dx, y + dy) && At(x + dx, y + dy) == SEA) {
                    return true;
                }
            }
        }
        return false;
    }

    std::vector<int32_t> m_Terrain;
};

// The definitions, the generated map's image, its grid and a mapper, made
// once for every benchmark of the program.
class CBenchWorld
{
public:
    CBenchWorld()
    {
        // The definitions must be loaded before the tile loop below, which looks terrain types up
        // by name.
        RegisterDataDefTypes();
        CreateSpellRepository();
        CDefinitionFolderLoader loader;
        for (const std::vector<SDefinitionFolder>& group : GetImageDefinitionFolders(SUNDERMOOR_DATA_DIR, "English")) {
            loader.AddGroup(group);
        }
        loader.LoadAll(true);
        FinishLoadingAllDefinitions();

        CGeneratedMap generated;
        generated.Generate();
        // Takes over the reference MakeImage added, so there is no further AddRef here.
        m_Image.Attach(generated.MakeImage());

        std::error_code error;
        m_Folder = std::filesystem::temp_directory_path(error) / "sundermoor-mapbench";
        std::filesystem::create_directories(m_Folder / "Maps", error);
        // BM_ReadMapFile finds this file from MAP_NAME and the folder alone, so the Maps subfolder
        // and the file name have to match what the loader searches.
        m_MapPath = (m_Folder / "Maps" / (std::string(MAP_NAME) + ".xml")).string();
        m_Image->WriteXML(m_MapPath.c_str(), 1);

        m_Map.Reset(new CMapData());
        m_Map->Initialize(MAP_WIDTH, MAP_HEIGHT, 3, 3, 100.0f, 100.0f, SECTOR_TILES, SECTOR_TILES,
                          100.0f * SECTOR_TILES, 100.0f * SECTOR_TILES);
        m_Map->SetBulkEdit(1);
        SMapFileTile tile;
        // Copies terrain type and height from the image into the grid. The river and the start
        // locations stay in the image only.
        for (int32_t y = 0; y < MAP_HEIGHT; ++y) {
            for (int32_t x = 0; x < MAP_WIDTH; ++x) {
                m_Image->GetTileRecord(x, y, tile);
                CTerrainType* type = FindTerrainType(TERRAIN_NAMES[tile.terrainIndex]);
                m_Map->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), type, 0, nullptr);
                m_Map->SetTileHeight(uint32_t(x), uint32_t(y), tile.height);
                // The lookup gives a reference that has to be released for each tile; a null
                // result has none to give back.
                if (type != nullptr) {
                    type->Release();
                }
            }
        }
        m_Map->SetBulkEdit(0);

        m_Mapper.SetMarkers(0xFFFF, 0xFFFE);
        m_Mapper.SetLayout(10, 10, 8, 8, 8);
        m_Mapper.Setup(100, 100, SECTOR_TILES, SECTOR_TILES, MAP_WIDTH / SECTOR_TILES, MAP_HEIGHT / SECTOR_TILES);
        // The path finders must exist before Analyse, which borrows one through a handle.
        m_Mapper.CreatePathFinders(1);
        // Leaves the map analysed, because BM_LandPathSearches reads the tile groups without
        // running the analysis itself.
        Analyse();
    }

    ~CBenchWorld()
    {
        std::error_code error;
        // Also removes the file BM_WriteMapFile leaves behind. The error argument makes a failed
        // removal report through it instead of throwing from the destructor.
        std::filesystem::remove_all(m_Folder, error);
    }

    // The world's order after a terrain change.
    void Analyse()
    {
        CMapData& map = *m_Map;
        // Each reset comes before its own calculation, so repeated runs don't build on the
        // previous results. The choke points between groups come last, as they need the finished
        // groups.
        map.ComputeChokePointStatus(0);
        map.ResetContinentIDs();
        map.GenerateContinentIDs();
        map.ResetWaterBodyIDs();
        map.GenerateWaterBodyIDs();
        map.ResetTileGroupFlags();
        map.CalculateTileGroupFlags();
        CAStarPathFinderHandle finder(&m_Mapper);
        map.CalculateChokePointsBetweenTileGroups(finder.Get());
    }

    CMapData& Map() { return *m_Map; }
    CSectorMapper& Mapper() { return m_Mapper; }
    CMapSaver& Image() { return *m_Image; }
    const std::filesystem::path& Folder() const { return m_Folder; }

private:
    SmartPtr<CMapSaver> m_Image;
    SmartPtr<CMapData> m_Map;
    CSectorMapper m_Mapper;
    std::filesystem::path m_Folder;
    std::string m_MapPath;
};

CBenchWorld& GetBenchWorld()
{
    // Built on the first call and shared afterwards. Each benchmark calls this before its timed
    // loop, which keeps loading and generation out of the measurements.
    static CBenchWorld world;
    return world;
}

void BM_AnalyseLargestMap(benchmark::State& state)
{
    CBenchWorld& world = GetBenchWorld();
    for (auto _ : state) {
        world.Analyse();
    }
    CMapData& map = world.Map();
    int32_t pairs = 0;
    for (int32_t a = 0; a < map.GetNumTileGroups(); ++a) {
        // Starting at a + 1 visits each pair once and never pairs a group with itself: 4 groups
        // give 6 checks. The counting happens after the timed loop.
        for (int32_t b = a + 1; b < map.GetNumTileGroups(); ++b) {
            pairs += map.AreTileGroupsConnected(a, b);
        }
    }
    state.counters["continents"] = map.GetNumContinents();
    state.counters["groups"] = map.GetNumTileGroups();
    state.counters["connected_pairs"] = pairs;
}
BENCHMARK(BM_AnalyseLargestMap)->Unit(benchmark::kMillisecond);

// The land path searches of the analysis on their own: between the
// representative tiles of every pair of connected groups.
void BM_LandPathSearches(benchmark::State& state)
{
    CBenchWorld& world = GetBenchWorld();
    CMapData& map = world.Map();
    // Collected before timing starts, so the loop measures searches and not the walk over the
    // groups.
    std::vector<std::pair<CGridPoint, CGridPoint>> queries;
    for (int32_t a = 0; a < map.GetNumTileGroups(); ++a) {
        for (int32_t b = a + 1; b < map.GetNumTileGroups(); ++b) {
            if (map.AreTileGroupsConnected(a, b) != 0) {
                queries.emplace_back(map.GetTileGroup(a)->GetRepresentativeTile(),
                                     map.GetTileGroup(b)->GetRepresentativeTile());
            }
        }
    }
    if (queries.empty()) {
        state.SkipWithError("the generated map has no connected groups");
        return;
    }
    CAStarPathFinderHandle finder(&world.Mapper());
    std::deque<CGridPoint> path;
    uint64_t expansions = 0;
    for (auto _ : state) {
        for (const auto& query : queries) {
            finder->FindPath(&map, query.first.m_X, query.first.m_Y, &CMapData::GetLandPathStepCost,
                             query.second.m_X, query.second.m_Y, 137, nullptr, 0, MAP_WIDTH * MAP_HEIGHT, path,
                             nullptr);
            // Read straight after each search, before the next one uses the same finder.
            expansions += finder->GetExpansionCount();
            benchmark::DoNotOptimize(path.size());
        }
    }
    // kIsRate divides the total by the measured time: 2,000,000 expansions in 0.5 seconds show as
    // 4,000,000 per second. The searches counter below is the number per iteration, not a total.
    state.counters["expansions"] = benchmark::Counter(double(expansions), benchmark::Counter::kIsRate);
    state.counters["searches"] = double(queries.size());
}
BENCHMARK(BM_LandPathSearches)->Unit(benchmark::kMillisecond);

void BM_ReadMapFile(benchmark::State& state)
{
    CBenchWorld& world = GetBenchWorld();
    SMapFolders folders;
    folders.userFolder = world.Folder().string();
    for (auto _ : state) {
        // Declared inside the loop, so each iteration also releases the image it loaded, and that
        // time is included.
        SmartPtr<CMapSaver> image;
        image.Attach(LoadMapFileFrom(MAP_NAME, 0, nullptr, folders));
        if (!image) {
            state.SkipWithError("the generated map file could not be read");
            return;
        }
        benchmark::DoNotOptimize(image->GetTiles().size());
    }
}
BENCHMARK(BM_ReadMapFile)->Unit(benchmark::kMillisecond);

void BM_WriteMapFile(benchmark::State& state)
{
    CBenchWorld& world = GetBenchWorld();
    // A file of its own, so the map BM_ReadMapFile loads is never overwritten. Every iteration
    // writes to this same path again.
    const std::string path = (world.Folder() / "Written.xml").string();
    for (auto _ : state) {
        if (FAILED(world.Image().WriteXML(path.c_str(), 1))) {
            state.SkipWithError("the map file could not be written");
            return;
        }
    }
}
BENCHMARK(BM_WriteMapFile)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
