#include "game/World/World.h"

#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Map/MapFileLoader.h"
#include "game/Map/MapImageApply.h"
#include "game/Map/MapSaver.h"
#include "game/Map/MapDataDefClasses.h"
#include "game/Map/MapSettings.h"
#include "game/MapGen/MapGenerator.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/IWorldStartServices.h"
#include "platform/os/CrtRandom.h"
#include "../../engine/Core/TestLog.h"
#include "../Map/MapTestTerrain.h"
#include "WorldTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A human (unless taken away) and two opponents of a faction that prefers
// the dead environment.
class CRecordingStartServices : public IWorldStartServices
{
public:
    int32_t GetOpponentCount() const override { return 2; }
    bool HasPlayerSetup(int32_t slot) const override { return slot >= (human ? 0 : 1) && slot <= 2; }
    std::string GetPlayerFactionName(int32_t) const override { return "Deadlanders"; }
    void SetPlayerStartTile(int32_t slot, int32_t x, int32_t y) override { starts[slot] = {x, y}; }
    int32_t GetFactionEnvironment(const std::string& name) const override { return name == "Deadlanders" ? 1 : -1; }
    void LoadEffectSet(const char* name) override { effectSets.push_back(name); }

    bool human = true;
    std::map<int32_t, std::pair<int32_t, int32_t>> starts;
    std::vector<std::string> effectSets;
};

class WorldInitializeTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        RegisterMapDataDefClasses();
        RegisterDataDefTypes();
        m_Terrain.Add("Terrain_Grassland", {{"Category", "Land"}, {"IsBaseTerrain", "1"}, {"PassableByLandUnits", "1"},
                                            {"MinHeight", "-100"}, {"MaxHeight", "100"}});
        m_Terrain.Add("Terrain_Sea", {{"Category", "Water"}, {"IsBaseTerrain", "1"}, {"PassableByWaterUnits", "1"},
                                      {"MinHeight", "-100"}, {"MaxHeight", "100"}});
        m_Terrain.Add("Land", {{"Category", "Land"}});
        m_Terrain.Finish();
        SetWorldStartServices(&m_Services);
        m_Settings.Attach(new CMapSettings());
        m_Settings->AddRef();
    }

    void TearDown() override
    {
        SetWorldStartServices(nullptr);
        WorldTest::TearDown();
    }

    CScopedTerrainTypes m_Terrain;
    CRecordingStartServices m_Services;
    SmartPtr<CMapSettings> m_Settings;
};
} // namespace

TEST_F(WorldInitializeTest, SampleMapGivesMapperStartTilesAndInitialisedWorld)
{
    CTestLog log;
    m_Settings->SetMapFile("Tiny_Test", 0);
    m_World->InitializeWorld(m_Settings.Get(), nullptr);

    ASSERT_NE(GetWorldSectorMapper(), nullptr);
    EXPECT_EQ(GetWorldSectorMapper()->GetMapWidth(), 8);
    EXPECT_EQ(GetWorldSectorMapper()->GetMapHeight(), 8);
    ASSERT_NE(m_World->MapData, nullptr);
    EXPECT_EQ(m_World->MapData->GetWidth(), 8u);
    EXPECT_EQ(m_World->MapSettings, m_Settings.Get());
    EXPECT_EQ(m_World->IsWorldInitialized, 1);

    // The human takes the map's own point; the opponents, with no point
    // left, take land tiles of their own, made habitable for their faction.
    ASSERT_EQ(m_Services.starts.size(), 3u);
    EXPECT_EQ(m_Services.starts[0], std::make_pair(6, 6));
    EXPECT_NE(m_Services.starts[1], m_Services.starts[2]);
    for (int32_t slot = 1; slot <= 2; ++slot) {
        const auto tile = m_Services.starts[slot];
        EXPECT_NE(tile, std::make_pair(6, 6));
        EXPECT_EQ(m_World->MapData->GetTileTerrainCategory(tile.first, tile.second), 0);
        EXPECT_EQ(m_World->MapData->GetTileEnvironment(uint32_t(tile.first), uint32_t(tile.second)), 1);
    }

    // 60 land tiles, no objects; the shard request always adds 6.
    EXPECT_EQ(m_World->EmptyLandTiles.size(), 60u);
    EXPECT_EQ(m_World->EmptyLandTilesPending, 0);
    const std::string shards = "Placing random orvane shards..." +
                               std::to_string(m_World->PlacementCounts[CWorld::PLACEMENT_SHARDS] + 6) + " requested";
    EXPECT_EQ(log.Count(shards.c_str()), 1u);
    EXPECT_NE(m_World->LandTerrain, nullptr);
    EXPECT_EQ(m_World->SwampTerrainType, nullptr);
    EXPECT_EQ(m_Services.effectSets, (std::vector<std::string>{"MainMapEffectSet"}));
}

// A map file brings its tiles only: the terrain graphics need the texture
// layers and every vertex's height and blend list, which the world derives
// once the tiles are in, without moving the game's random numbers.
TEST_F(WorldInitializeTest, MapFileGetsTheTerrainsDrawingData)
{
    CTestLog log;
    m_Settings->SetMapFile("Tiny_Test", 0);
    m_World->InitializeWorld(m_Settings.Get(), nullptr);
    CMapData* map = m_World->MapData;
    ASSERT_NE(map, nullptr);
    size_t blended = 0;
    for (uint32_t vy = 0; vy < map->GetVertexRows(); ++vy) {
        for (uint32_t vx = 0; vx < map->GetVertexColumns(); ++vx) {
            blended += map->GetVertex(vx, vy)->m_BlendCount > 0 ? 1 : 0;
        }
    }
    // The test terrain gives most tiles a texture; before the pass none had a list.
    EXPECT_GT(blended, size_t(map->GetVertexRows()) * map->GetVertexColumns() / 2);

    platform::CrtSrand(77);
    const uint32_t before = platform::CrtRandState();
    FinishAppliedMapTerrain(map, GetWorldSectorMapper());
    EXPECT_EQ(platform::CrtRandState(), before);
}

TEST_F(WorldInitializeTest, MapImageHandedOverAsDefinitionIsNotReadAgain)
{
    SmartPtr<CMapSaver> image;
    image.Attach(LoadMapFile("Tiny_Test", 0, nullptr));
    ASSERT_TRUE(image);
    // The name is only the settings' label once the shell read the file.
    m_Settings->SetMapFile("Read_By_The_Shell", 0);
    m_World->InitializeWorld(m_Settings.Get(), image.Get());
    EXPECT_EQ(m_World->MapDefinition, image.Get());
    ASSERT_NE(m_World->MapData, nullptr);
    EXPECT_EQ(m_World->MapData->GetTileTerrainTypeIndex(2, 2), 1);
    EXPECT_EQ(m_Services.starts[0], std::make_pair(6, 6));
}

TEST_F(WorldInitializeTest, MapOfASavedGameBeingLoadedIsKept)
{
    CTestLog log;
    CMapData* loaded = CreateEmptyMapGrid(4, 4, 4, 4, 0);
    ASSERT_NE(loaded, nullptr);
    loaded->SetTileHeight(1, 1, 7.0f);
    m_World->MapData = loaded;   // the world takes the grid's reference
    m_World->IsLoadingGame = 1;
    m_Settings->SetMapFile("Tiny_Test", 0);
    m_World->InitializeWorld(m_Settings.Get(), nullptr);

    EXPECT_EQ(m_World->MapData, loaded);
    EXPECT_EQ(loaded->GetTileHeight(1, 1), 7.0f);
    ASSERT_NE(GetWorldSectorMapper(), nullptr);
    EXPECT_EQ(GetWorldSectorMapper()->GetMapWidth(), 4);
    EXPECT_TRUE(m_Services.starts.empty());
    EXPECT_EQ(log.Count("Placing random orvane shards"), 0u);
    EXPECT_EQ(m_World->IsWorldInitialized, 1);
}

TEST_F(WorldInitializeTest, MissingMapFileIsAnErrorNotACrash)
{
    CTestLog log;
    m_Settings->SetMapFile("No_Such_Map_Anywhere", 0);
    m_World->InitializeWorld(m_Settings.Get(), nullptr);

    EXPECT_GE(log.Count("ERROR: "), 1u);
    EXPECT_EQ(log.Count("InitializeWorld:  Map File: No_Such_Map_Anywhere"), 1u);
    EXPECT_EQ(m_World->MapData, nullptr);
    EXPECT_TRUE(m_Services.starts.empty());
    EXPECT_EQ(m_World->IsWorldInitialized, 1);

    // Without a file and without a generator, no map either.
    m_Settings->ClearMapFile();
    m_World->InitializeWorld(m_Settings.Get(), nullptr);
    EXPECT_EQ(m_World->MapData, nullptr);
    EXPECT_GE(log.Count("ERROR: "), 2u);
    m_World->InitializeWorld(nullptr, nullptr);
}

TEST_F(WorldInitializeTest, EnvironmentRadiusUsesTwiceTheSquaredRadius)
{
    m_Settings->SetMapFile("Tiny_Test", 0);
    m_World->InitializeWorld(m_Settings.Get(), nullptr);
    ASSERT_NE(m_World->MapData, nullptr);
    const CMapData& map = *m_World->MapData;
    auto countEnvironment = [&map](int32_t environment) {
        int32_t count = 0;
        for (uint32_t y = 0; y < map.GetHeight(); ++y) {
            for (uint32_t x = 0; x < map.GetWidth(); ++x) {
                count += map.GetTileEnvironment(x, y) == environment ? 1 : 0;
            }
        }
        return count;
    };

    // Radius 1: the bound is 2, so the diagonal neighbours (2) stay out.
    m_World->ChangeEnvironmentInRadius(3, 3, 1, 0);
    EXPECT_EQ(countEnvironment(0), 5);
    EXPECT_NE(map.GetTileEnvironment(2, 2), 0);
    // At the corner only the tiles on the map change.
    m_World->ChangeEnvironmentInRadius(0, 7, 1, 0);
    EXPECT_EQ(countEnvironment(0), 8);
    EXPECT_EQ(m_World->ChangeTileEnvironment(8, 0, 0, 1), 0);
    EXPECT_EQ(m_World->ChangeTileEnvironment(-1, 0, 0, 1), 0);
    EXPECT_EQ(m_World->ChangeTileEnvironment(3, 3, 0, 1), 0);
}

// A unique NPC the last game placed may stand again in the next one: the
// world's set-up clears every unit type's spawned mark. A saved game being
// loaded read its marks with its definitions just before: they stay, or a
// continued game would place again an NPC that stands already.
TEST_F(WorldInitializeTest, NewWorldClearsEveryUnitTypesSpawnedMark)
{
    auto* hermit = new CUnitType();
    hermit->SetInternalName("Hermit", 1);
    ASSERT_EQ(RegisterUnitType(hermit), 1);
    m_Settings->SetMapFile("Tiny_Test", 0);
    for (int32_t loading : {0, 1}) {
        SCOPED_TRACE(loading != 0 ? "a saved game's set-up" : "a new game's set-up");
        hermit->SetNPCSpawned(1);
        m_World->QuickDataLoaded = loading;
        m_World->InitializeWorld(m_Settings.Get(), nullptr);
        EXPECT_EQ(hermit->IsNPCSpawned(), loading);
    }
    m_World->QuickDataLoaded = 0;
    RemoveUnitType(hermit);
}

// The map's own points are numbered by world index: with a human it is
// player 0 and opponent i is player i + 1; in a game of computer players
// only, opponent i is player i and takes that point, so that none is left
// without its own.
TEST_F(WorldInitializeTest, OwnStartPointsFollowTheWorldIndexWithOrWithoutAHuman)
{
    using STiles = std::map<int32_t, std::pair<int32_t, int32_t>>;
    struct SCase { const char* name; bool human; STiles starts; };
    const SCase cases[] = {
        {"a human first", true, {{0, {1, 1}}, {1, {6, 1}}, {2, {1, 6}}}},
        {"computer players only", false, {{1, {1, 1}}, {2, {6, 1}}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* map = new CMapData();
        map->AddRef();
        ASSERT_EQ(map->Initialize(8, 8, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
        ASSERT_EQ(map->AddStartLocation(1, 1, 0, 1, 0, 0), 1);
        ASSERT_EQ(map->AddStartLocation(6, 1, 1, 1, 0, 0), 1);
        ASSERT_EQ(map->AddStartLocation(1, 6, 2, 1, 0, 0), 1);
        m_World->ReleaseMapData();
        m_World->MapData = map;
        m_Services.human = c.human;
        m_Services.starts.clear();
        CTestLog log;
        m_World->GiveStartingTiles();
        EXPECT_EQ(m_Services.starts, c.starts);
        EXPECT_EQ(log.Count("Out of random starting points"), 0u);
    }
}
