/*
 * Runs whole map generations through GenerateRandomMap and checks the finished grid together with
 * the phases noted in its report. The first fixture hands an empty grid, a sector mapper and
 * settings straight to the generator, after each test has registered its terrain types. The second
 * fixture loads the sample data once and goes through the world instead: BuildWorldMap reaches the
 * start services, which run the generator on the world's own map. On that route the services are
 * set before a map is built, and the sector mapper is kept in step with the sector count in the
 * settings.
 */
#include "game/MapGen/MapGenerator.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Map/MapData.h"
#include "game/Map/MapDataDefClasses.h"
#include "game/Map/MapImageApply.h"
#include "game/Map/MapSaver.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/MapGen/MapGenReport.h"
#include "game/MapGen/MapGridHash.h"
#include "game/OrvaneShell.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/IWorldStartServices.h"
#include "game/World/World.h"
#include "game/World/WorldGeometry.h"
#include "tests/game/Map/MapTestTerrain.h"
#include "../../platform/os/ScratchFolder.h"
#include "../World/WorldTestSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Generations of small maps over two terrain types of the test's own (no
// stamps, no environments): sectors of 8 tiles, 2 x 2 of them.
class MapGenDriverTest : public WorldTest
{
protected:
    static constexpr int32_t SECTOR_TILES = 8;
    static constexpr int32_t SECTORS = 2;
    // 8 * 2 = 16 tiles a side, 256 in all. The mapper, the grid and the image are all sized from
    // these constants, so that they agree.
    static constexpr int32_t SIDE = SECTOR_TILES * SECTORS;

    // A failed ASSERT in here keeps the test body from running, so the tests may take the mapper
    // and its path finders as ready.
    void SetUp() override
    {
        WorldTest::SetUp();
        RegisterMapDataDefClasses();
        ASSERT_TRUE(SUCCEEDED(m_Mapper.Initialize(100, 100, SECTOR_TILES, SECTOR_TILES, SECTORS, SECTORS)));
        ASSERT_TRUE(SUCCEEDED(m_Mapper.CreatePathFinders(1)));
        m_Settings->SetSectorSize(SECTORS, SECTORS);
        m_Settings->SetSeed(3);
    }

    // Must run before a test makes a map, and once per test, since Finish closes the list after
    // the last Add. The height ranges do not meet: land lies between 40 and 60, water between -40
    // and -20. Without water the list holds a land type alone, the case in which the generator
    // stops after its setup.
    void AddTypes(bool withWater)
    {
        m_Terrain.Add("Land", {{"Category", "Land"}, {"IsBaseTerrain", "1"}, {"PassableByLandUnits", "1"},
                               {"MinHeight", "40"}, {"MaxHeight", "60"}});
        if (withWater) {
            m_Terrain.Add("Water", {{"Category", "Water"}, {"IsBaseTerrain", "1"}, {"PassableByWaterUnits", "1"},
                                    {"MinHeight", "-40"}, {"MaxHeight", "-20"}});
        }
        m_Terrain.Finish();
    }

    // A grid as the world makes it before it asks for a map.
    SmartPtr<CMapData> MakeGrid(int32_t tactical)
    {
        SmartPtr<CMapData> map;
        map.Attach(CreateEmptyMapGrid(SIDE, SIDE, SECTOR_TILES, SECTOR_TILES, tactical));
        // An ASSERT cannot stand in a function that returns a value, so after a failure the caller
        // still gets the null pointer.
        EXPECT_TRUE(map);
        return map;
    }

    // An image of the map's size: a square of land amid water.
    static void FillImage(CMapSaver& image, int32_t tactical)
    {
        image.SetDimensions(SIDE, SIDE, SECTORS, SECTORS, SECTOR_TILES, SECTOR_TILES);
        image.SetTactical(tactical);
        image.SetTerrainName(0, "Land");
        image.SetTerrainName(1, "Water");
        for (int32_t y = 0; y < SIDE; ++y) {
            for (int32_t x = 0; x < SIDE; ++x) {
                // Columns and rows 4 to 11 are land, 8 x 8 = 64 of the 256 tiles. So (6, 6) is
                // land and (0, 0) is water, the two tiles that the image cases look at.
                const bool land = x >= 4 && x < 12 && y >= 4 && y < 12;
                SMapFileTile tile;
                // An index into the terrain names set above; the category beside it has to tell
                // the same story, 0 for land and 1 for water.
                tile.terrainIndex = land ? 0 : 1;
                tile.category = land ? 0 : 1;
                tile.environment = 2;
                // Each height is the middle of its type's range in AddTypes: 50 of 40 to 60, -30
                // of -40 to -20.
                tile.height = land ? 50.0f : -30.0f;
                image.SetTileRecord(x, y, tile);
            }
        }
    }

    CScopedTerrainTypes m_Terrain;
    CSectorMapper m_Mapper;
    SmartPtr<CMapSettings> m_Settings{new CMapSettings()};
};

// With no water type the generation ends after its setup phase. The grid is given a land tile and
// a start location beforehand, so that the checks can tell a cleared map from one that was never
// touched.
TEST_F(MapGenDriverTest, WithoutWaterTypesTheMapIsClearedAndSizedButNotFilled)
{
    AddTypes(false);
    SmartPtr<CMapData> map = MakeGrid(0);
    map->ApplyTerrainTypeToTile(3, 3, CScopedTerrainTypes::Get("Land"), 0, nullptr);
    map->AddStartLocation(3, 3, -1, 1, 0, 0);

    SMapGenReport report;
    GenerateRandomMap(map.Get(), &m_Mapper, m_Settings.Get(), 3, nullptr, 0, 0, &report);

    ASSERT_TRUE(map->HasTiles());
    EXPECT_EQ(map->GetWidth(), uint32_t(SIDE));
    EXPECT_EQ(map->GetTileVertsX(), 5u);
    EXPECT_EQ(map->GetNumStartLocations(), 0);
    // Every tile reads -1, no terrain, including (3, 3), which held land before the call.
    for (uint32_t y = 0; y < map->GetHeight(); ++y) {
        for (uint32_t x = 0; x < map->GetWidth(); ++x) {
            ASSERT_EQ(map->GetTileTerrainTypeIndex(x, y), -1) << x << ", " << y;
        }
    }
    EXPECT_EQ(map->GetMapColor1()[0], 120.0f / 255.0f);
    EXPECT_EQ(report.CountPhase(MAPGEN_PHASE_SETUP), 1);
    // Together with the count above this shows that the setup ran once and that no other phase was
    // reported.
    EXPECT_EQ(report.phases.size(), 1u);
    // The early end must also lower the generating flag, or the map would still count as being
    // under construction.
    EXPECT_EQ(map->IsGenerating(), 0);
}

// The report's phase counts tell the three ways of making a map apart: a fresh map takes two decal
// passes, a map from an image one, and a battle map has no start location phase at all.
TEST_F(MapGenDriverTest, DecalPassesAndStartLocationsFollowHowTheMapIsMade)
{
    AddTypes(true);
    struct SCase
    {
        const char* name;
        bool image;
        int32_t tactical;
        int32_t decalPasses;
        int32_t startLocationPhases;
    };
    const SCase cases[] = {
        {"fresh world map", false, 0, 2, 1},
        {"world map from an image", true, 0, 1, 1},
        {"battle map from a tactical image", true, 1, 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new grid and report, while the mapper and the settings are shared by
        // all three generations in turn.
        SmartPtr<CMapData> map = MakeGrid(c.tactical);
        SmartPtr<CMapSaver> image;
        if (c.image) {
            image = SmartPtr<CMapSaver>(new CMapSaver());
            FillImage(*image, c.tactical);
        }
        SMapGenReport report;
        // The fourth argument is the number of start locations asked for, none on a battle map. A
        // null image pointer asks for a fresh map.
        GenerateRandomMap(map.Get(), &m_Mapper, m_Settings.Get(), c.tactical != 0 ? 0 : 3, image.Get(), 0,
                          c.tactical, &report);
        EXPECT_EQ(report.CountPhase(MAPGEN_PHASE_DECALS), c.decalPasses);
        EXPECT_EQ(report.CountPhase(MAPGEN_PHASE_START_LOCATIONS), c.startLocationPhases);
        EXPECT_EQ(report.CountPhase(MAPGEN_PHASE_MAP_IMAGE), c.image ? 1 : 0);
        EXPECT_EQ(report.CountPhase(MAPGEN_PHASE_VERTEX_HEIGHTS), 1);
        if (c.image) {
            // The image's land, not the water layer, is what the map holds.
            EXPECT_EQ(map->GetTileTerrainCategory(6, 6), 0);
            EXPECT_EQ(map->GetTileTerrainCategory(0, 0), 1);
            EXPECT_GE(map->GetNumContinents(), 1);
        }
        if (c.tactical != 0) {
            EXPECT_EQ(map->GetNumStartLocations(), 0);
        }
        EXPECT_EQ(map->IsVertexDataReady(), 1);
    }
}

// The shell's command line switch lowers the detail of the tile mesh: 5 vertices along an edge
// make 4 steps, 3 vertices make 2.
TEST_F(MapGenDriverTest, TheBasicSwitchGivesThreeVerticesPerTileEdge)
{
    AddTypes(true);
    // Declared before the two environment overrides, so the folder outlives them. They point the
    // user and registry directories into it, which keeps the shell away from the real ones.
    CScratchFolder folder;
    CScopedEnvironment user("SUNDERMOOR_USER_DIR", (folder.Path() + "/user").c_str());
    CScopedEnvironment registry("SUNDERMOOR_REGISTRY_DIR", (folder.Path() + "/user").c_str());
    // The full pass comes first and runs with no shell at all, so it cannot pick up anything from
    // the switch.
    for (bool basic : {false, true}) {
        SCOPED_TRACE(basic ? "BASIC" : "full");
        std::unique_ptr<CBasicGameShell> shell;
        if (basic) {
            shell.reset(CreateGameShell());
            ASSERT_TRUE(shell);
            shell->ParseCommandLine("-BASIC");
        }
        SmartPtr<CMapData> map = MakeGrid(0);
        GenerateRandomMap(map.Get(), &m_Mapper, m_Settings.Get(), 3, nullptr, 0, 0);
        EXPECT_EQ(map->GetTileVertsX(), basic ? 3u : 5u);
        EXPECT_EQ(map->GetTileVertsY(), basic ? 3u : 5u);
        // The shell goes at the end of its pass, before the log file is let go and while the
        // scratch folder still exists.
        shell.reset();
        SetDebugLogFile(nullptr);
    }
}

// Leaves out the map, the mapper and the settings in turn. A generation begins by clearing the
// grid, so the land at (3, 3) surviving shows that the calls gave up before that step, and the -1
// at (4, 4) shows that nothing was filled in.
TEST_F(MapGenDriverTest, MissingInputsChangeNothing)
{
    AddTypes(true);
    SmartPtr<CMapData> map = MakeGrid(0);
    map->ApplyTerrainTypeToTile(3, 3, CScopedTerrainTypes::Get("Land"), 0, nullptr);
    GenerateRandomMap(nullptr, &m_Mapper, m_Settings.Get(), 3, nullptr, 0, 0);
    GenerateRandomMap(map.Get(), nullptr, m_Settings.Get(), 3, nullptr, 0, 0);
    GenerateRandomMap(map.Get(), &m_Mapper, nullptr, 3, nullptr, 0, 0);
    EXPECT_EQ(map->GetTileTerrainCategory(3, 3), 0);
    EXPECT_EQ(map->GetTileTerrainTypeIndex(4, 4), -1);
}

// The world's set-up answered by the generator, the report kept.
class CMapGenDriverStartServices : public IWorldStartServices
{
public:
    // The mapper comes first here but second in GenerateRandomMap. One start location more than
    // there are players is asked for: 2 players give 3.
    int32_t GenerateMap(CSectorMapper* mapper, CMapData* map, CMapSettings* settings, int32_t playerCount) override
    {
        GenerateRandomMap(map, mapper, settings, playerCount + 1, nullptr, 0, 0, &report);
        return 1;
    }

    SMapGenReport report;
};

// The sample data's map types, stamps and terrain, on the world's own map
// and sector mapper, as a new game without a map file generates its map.
class MapGenDriverSampleTest : public ::testing::Test
{
protected:
    // Loaded once for the whole suite, because both tests only need the same definitions; the
    // world and the mapper are made anew for each test.
    static void SetUpTestSuite() { ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1); }
    static void TearDownTestSuite() { UnloadHeadlessDefinitions(); }

    void SetUp() override
    {
        SetWorldStartServices(&m_Services);
        CreateWorldObject();
        ASSERT_TRUE(SUCCEEDED(CreateSectorMapper(WORLD_TILE_SIZE, WORLD_SECTOR_TILES, 4, 4)));
        m_Mapper = CSectorMapper::GetCurrentSectorMapper();
        ASSERT_NE(m_Mapper, nullptr);
    }

    // Undoes SetUp in reverse. The services are a member of this fixture, so their pointer must be
    // withdrawn before the fixture is gone, and only after the world that uses them.
    void TearDown() override
    {
        DestroySectorMapper();
        DestroyWorldObject();
        SetWorldStartServices(nullptr);
    }

    // A world map of sectors x sectors (64 x 64 tiles by default) of the
    // type's style (the Tiny type's Continents by default) for two players;
    // its digest.
    uint64_t Generate(int32_t seed, const char* typeName = "TinyMaps", const char* styleName = "TinyMaps_Continents",
                      int32_t sectors = 4)
    {
        SmartPtr<CMapType> type;
        type.Attach(FindMapTypeByName(typeName));
        SmartPtr<CMapTypeStyleData> style;
        if (type) {
            style.Attach(type->GetStyleByName(styleName));
        }
        EXPECT_TRUE(style);
        // The mapper is rebuilt only when the sector count changes. Its old pointer is dead after
        // DestroySectorMapper and has to be fetched again.
        if (m_Mapper->GetSectorsAcross() != sectors || m_Mapper->GetSectorsDown() != sectors) {
            DestroySectorMapper();
            EXPECT_TRUE(SUCCEEDED(CreateSectorMapper(WORLD_TILE_SIZE, WORLD_SECTOR_TILES, sectors, sectors)));
            m_Mapper = CSectorMapper::GetCurrentSectorMapper();
        }
        // The stamp tallies start afresh with every new world.
        FinishLoadingMapDefinitions();
        SmartPtr<CMapSettings> settings(new CMapSettings());
        settings->PrepareForGeneration(type.Get(), style.Get(), seed);
        // Set after the preparation, so that the settings end up with the same sector count as the
        // mapper.
        settings->SetSectorSize(sectors, sectors);
        CWorld* world = GetWorld();
        EXPECT_EQ(world->BuildWorldMap(m_Mapper, nullptr, settings.Get(), 2), 1);
        // A digest of 0 stands for a world without a map.
        return world->MapData != nullptr ? HashMapGrid(*world->MapData) : 0;
    }

    CMapGenDriverStartServices m_Services;
    CSectorMapper* m_Mapper = nullptr;
};
} // namespace

TEST_F(MapGenDriverSampleTest, OneSeedGivesOneMapWithLandCoastStartsAndContinents)
{
    const uint64_t firstDigest = Generate(5);
    // Refers to the world's current map. All reads through it come before the next Generate, which
    // has the world build its map again.
    const CMapData& map = *GetWorld()->MapData;
    int32_t tilesByCategory[10] = {};
    for (uint32_t y = 0; y < map.GetHeight(); ++y) {
        for (uint32_t x = 0; x < map.GetWidth(); ++x) {
            const int32_t category = map.GetTileTerrainCategory(int32_t(x), int32_t(y));
            // Categories outside 0 to 9 are skipped, as they would index past the array.
            if (category >= 0 && category < 10) {
                ++tilesByCategory[category];
            }
        }
    }
    EXPECT_GT(tilesByCategory[0], 0);   // land
    EXPECT_GT(tilesByCategory[4], 0);   // beach
    EXPECT_EQ(map.GetNumStartLocations(), 3);
    EXPECT_GE(map.GetNumContinents(), 1);
    EXPECT_EQ(m_Services.report.requestedStartLocations, 3);

    // The same world and mapper are used again, so an equal digest also shows that the first
    // generation left nothing behind that alters the next. Another seed must give another map.
    EXPECT_EQ(Generate(5), firstDigest);
    EXPECT_NE(Generate(6), firstDigest);
}

// The stamps lay land in the inner sectors only, as islands with a sea rim:
// before the land grew to the style's share a 64 x 64 map came out about
// 85 % water whatever its style asked. The share is of the whole map's
// tiles; 3 points of slack cover the coast repair that follows the growth.
TEST_F(MapGenDriverSampleTest, TheWaterShareLiesInTheStylesRange)
{
    struct SCase
    {
        const char* type;
        const char* style;
        int32_t sectors;
        int32_t seed;
    };
    // The first three cases fit the 4 x 4 mapper from SetUp; the other three make Generate rebuild
    // it.
    const SCase cases[] = {
        {"TinyMaps", "TinyMaps_Continents", 4, 5},
        {"TinyMaps", "TinyMaps_Continents", 4, 6},
        {"TinyMaps", "TinyMaps_Islands", 4, 17},
        {"SmallMaps", "SmallMaps_Continents", 5, 3},
        {"MediumMaps", "MediumMaps_Islands", 6, 9},
        {"LargeMaps", "LargeMaps_Continents", 8, 1},
    };
    // In percentage points: on a 64 x 64 map of 4096 tiles, 3 points are about 123 tiles.
    constexpr double SLACK = 3.0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.style) + " " + std::to_string(c.sectors) + " seed " + std::to_string(c.seed));
        Generate(c.seed, c.type, c.style, c.sectors);
        const CMapData* map = GetWorld()->MapData;
        ASSERT_NE(map, nullptr);
        SmartPtr<CMapType> type;
        type.Attach(FindMapTypeByName(c.type));
        SmartPtr<CMapTypeStyleData> style;
        style.Attach(type->GetStyleByName(c.style));
        // Counted over the whole grid, edge included. A style asking for 60 to 70 percent would
        // pass with a share from 57 to 73.
        const double share =
            100.0 * double(CMapGenerator::CountWaterTiles(*map)) / double(map->GetWidth() * map->GetHeight());
        EXPECT_GE(share, double(style->GetWaterPercentageMin()) - SLACK);
        EXPECT_LE(share, double(style->GetWaterPercentageMax()) + SLACK);
    }
}
