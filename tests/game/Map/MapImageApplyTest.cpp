/*
 * Checks what applying a map image does to a map grid and to the world around it, and that
 * capturing the result gives the same image back. The fixture first sets up what an image refers
 * to by name: terrain types, definitions, object factories and a trigger manager. A test then
 * fills an image, sets its apply window, makes a grid with the mapper over it and applies the
 * image. Results are read from the grid, from the world's lists and from the trigger manager's
 * queue. The closing test needs no world and tries the random draws alone.
 */
#include "game/Map/MapImageApply.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/SectorMapper.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/Terrain/ForestType.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/Forest.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Triggers/TriggerManager.h"
#include "game/Map/MapData.h"
#include "game/Map/MapDataDefClasses.h"
#include "game/Map/MapFileLoader.h"
#include "game/Map/MapImageRandomPicks.h"
#include "game/Map/MapSaver.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"
#include "MapTestTerrain.h"
#include "../World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The ten terrain types the sample maps name, in their table's order, so
// that each type's terrain index is its table index.
const char* const SAMPLE_TERRAINS[10][2] = {
    {"Terrain_Grassland", "Land"},  {"Terrain_Sea", "Water"},        {"Terrain_Highlands", "Mountain"},
    {"Terrain_Woodland", "Forest"}, {"Terrain_Strand", "Beach"},     {"Terrain_Bluff", "Cliff"},
    {"Terrain_Township", "City"},   {"Terrain_Shallows", "Coastal"}, {"Terrain_Rift", "Chasm"},
    {"Terrain_RiftEdge", "ChasmEdge"}};

// What the sample map and the records below name: the sample map's iron
// ore, a shard, three NPC unit types and a quest of level 3.
const char* const APPLY_DEFINITIONS = R"(<Definitions>
<ResourceType InternalName="Resource_IronOre"><Type>IronOre</Type></ResourceType>
<ResourceShardType InternalName="ShardType_Fire"><Type>FireShard</Type></ResourceShardType>
<UnitType InternalName="Ogre"><IsNPC>1</IsNPC><SpawnRating>2</SpawnRating></UnitType>
<UnitType InternalName="Troll"><IsNPC>1</IsNPC><SpawnRating>3</SpawnRating></UnitType>
<UnitType InternalName="Hermit"><IsNPC>1</IsNPC><SpawnRating>2</SpawnRating></UnitType>
<QuestDef InternalName="Q"><TriggerType>QuestLocation</TriggerType><QuestLevel>3</QuestLevel></QuestDef>
</Definitions>)";

using STile = std::pair<int32_t, int32_t>;

// The tiles of the live hoards or shards of a world list, in list order.
std::vector<STile> LiveTiles(const std::vector<CResourceHoard*>& list)
{
    std::vector<STile> tiles;
    for (const CResourceHoard* hoard : list) {
        // The list may hold empty slots and objects already destroyed. Both are passed over, so
        // the result can be compared with a plain list of tiles.
        if (hoard != nullptr && !hoard->IsDestroyed()) {
            tiles.emplace_back(hoard->GetTileX(), hoard->GetTileY());
        }
    }
    return tiles;
}

// Adds to the world fixture all that an image can name. What SetUp creates is taken down again in
// TearDown, because the definitions, factories and trigger manager are shared by the whole
// process.
class MapImageApplyTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // The classes and types have to be known before the XML below is loaded, since its
        // elements are turned into definitions by their tags.
        RegisterMapDataDefClasses();
        RegisterDataDefTypes();
        for (const auto& terrain : SAMPLE_TERRAINS) {
            // The height range takes in all heights the small image uses, which run from 0 to 10 *
            // 3 + 2 = 32.
            m_Terrain.Add(terrain[0], {{"Category", terrain[1]}, {"IsBaseTerrain", "1"}, {"MinHeight", "-100"},
                                       {"MaxHeight", "100"}});
        }
        m_Terrain.Finish();
        ASSERT_EQ(GenericLoadXMLBuffer(APPLY_DEFINITIONS, std::strlen(APPLY_DEFINITIONS), "apply.xml", nullptr,
                                       nullptr, 0),
                  S_OK);
        // Comes after the load, as it works on the quest definitions that the XML brought in.
        FinalizeQuestDefs();
        RegisterResourceHoardFactory();
        RegisterForestFactory();
        // Starts from an empty list of forest types, so that PineForest is the only one and
        // "NoSuchForest" is sure to be unknown.
        DeleteAllForestTypes();
        m_Pines = FindOrCreateForestType("PineForest");
        CreateTriggerManager();
    }

    void TearDown() override
    {
        // Goes from users to what they use: forests and hoards are destroyed while their types
        // still exist, the fixture gives back its own reference to the pines before all forest
        // types are deleted, and the base class comes last because the world is still needed at
        // the top.
        m_World->Clear();
        DestroyAllGameObjects();
        ResetGameObjectFactories();
        DestroyTriggerManager();
        m_Pines->Release();
        DeleteAllForestTypes();
        UnloadAllDefinitions();
        WorldTest::TearDown();
    }

    // A forest of pines on the world map's tile, as a world that stood
    // before the image has them.
    void PlantForest(int32_t x, int32_t y)
    {
        // A failed ASSERT leaves only this helper, not the test that called it; the test is still
        // marked as failed.
        ASSERT_NE(m_World->CreateForest(nullptr, x, y, m_Pines, 1.0f, 0, 0, 0), nullptr);
    }

    // The type and tile of each live forest of the world map.
    std::vector<std::pair<std::string, STile>> Forests() const
    {
        std::vector<std::pair<std::string, STile>> forests;
        for (const CWorldForest* forest : m_World->Forests) {
            if (forest != nullptr && !forest->IsDestroyed()) {
                const CForestType* type = forest->PeekForestType();
                // A forest without a type is listed with an empty name, so it shows up as a
                // difference in a comparison and is not lost.
                forests.push_back({type != nullptr ? type->GetInternalName() : std::string(),
                                   {forest->GetTileX(), forest->GetTileY()}});
            }
        }
        return forests;
    }

    // A grid of the size with a mapper of the game's path settings over it.
    SmartPtr<CMapData> MakeGrid(int32_t width, int32_t height)
    {
        // The mapper belongs to the fixture and is set up again for each grid, so it fits the grid
        // made last. Apply an image to one grid before making the next of another size. The checks
        // are EXPECT because ASSERT cannot be used in a function that returns a value.
        SmartPtr<CMapData> grid;
        grid.Attach(CreateEmptyMapGrid(width, height, width, height, 0));
        EXPECT_TRUE(grid);
        EXPECT_TRUE(SUCCEEDED(SetUpMapperForGrid(m_Mapper, *grid)));
        return grid;
    }

    // A small image whose every tile differs, one river across it.
    static void FillSmallImage(CMapSaver& image)
    {
        image.SetDimensions(4, 3, 1, 1, 4, 3);
        for (int32_t i = 0; i < 10; ++i) {
            image.SetTerrainName(i, SAMPLE_TERRAINS[i][0]);
        }
        for (int32_t y = 0; y < 3; ++y) {
            // The height 10 * x + y is different for each tile, so a shifted tile or swapped axes
            // cannot go unnoticed. Tile (3, 2) has the odd sum 5 and gets woodland, environment 5
            // % 3 = 2, height 32 and no road; tile (1, 0) gets woodland, environment 1, height 10
            // and a road.
            for (int32_t x = 0; x < 4; ++x) {
                SMapFileTile tile;
                tile.terrainIndex = (x + y) % 2 == 0 ? 0 : 3;   // grassland or woodland
                tile.category = tile.terrainIndex;
                tile.environment = (x + y) % 3;
                tile.height = float(10 * x + y);
                tile.road = x == 1 ? 1 : 0;
                image.SetTileRecord(x, y, tile);
            }
        }
        // The river fills row 1 from left to right. The first side value equals x, so the four
        // records differ and a mix-up between them would show.
        for (int32_t x = 0; x < 4; ++x) {
            SMapFileRiverTile river;
            river.x = x;
            river.y = 1;
            river.riverId = 0;
            river.sides[0] = x;
            image.AddRiverTile(river);
        }
    }

    CScopedTerrainTypes m_Terrain;
    CSectorMapper m_Mapper;
    CForestType* m_Pines = nullptr;   // one reference
};

// The terrain index of every tile, counted, and the start locations.
std::map<int32_t, int32_t> CountTerrain(const CMapData& map)
{
    std::map<int32_t, int32_t> counts;
    for (uint32_t y = 0; y < map.GetHeight(); ++y) {
        for (uint32_t x = 0; x < map.GetWidth(); ++x) {
            // A tile that no image has touched reports -1, which gets its own entry. The counts
            // therefore add up to width times height.
            ++counts[map.GetTileTerrainTypeIndex(x, y)];
        }
    }
    return counts;
}

std::vector<std::vector<int32_t>> StartLocations(const CMapData& map)
{
    std::vector<std::vector<int32_t>> locations;
    for (int32_t i = 0; i < map.GetNumStartLocations(); ++i) {
        int32_t x = 0;
        int32_t y = 0;
        int32_t player = 0;
        // The last argument is optional and not wanted here. Each location becomes x, y and player
        // in that order, which lets a test compare against a braced list.
        map.GetStartLocation(uint32_t(i), x, y, &player, nullptr);
        locations.push_back({x, y, player});
    }
    return locations;
}
} // namespace

TEST_F(MapImageApplyTest, SampleMapAppliedToTheWorldMatchesTheToolsGrid)
{
    SmartPtr<CMapSaver> image;
    image.Attach(LoadMapFile("Tiny_Test", 0, nullptr));
    ASSERT_TRUE(image);
    // The grid built from the image alone is the yardstick for the one reached through the mapper
    // and the world.
    SmartPtr<CMapData> toolGrid;
    toolGrid.Attach(BuildMapGrid(*image));
    ASSERT_TRUE(toolGrid);

    SmartPtr<CMapData> grid = MakeGrid(8, 8);
    // Planted in opposite corners of the 8 x 8 grid, so that clearing which stops short on either
    // side leaves one standing.
    PlantForest(0, 0);
    PlantForest(7, 7);
    image->SetApplyWindow(8, 8, 0, 0);
    EXPECT_EQ(image->ApplyToMapData(&m_Mapper, grid.Get(), 0, 0), 1);

    EXPECT_EQ(CountTerrain(*grid), CountTerrain(*toolGrid));
    // 60 + 4 = 64 = 8 x 8, so no tile is left without a terrain type. The numbers are also written
    // out because two grids that are wrong in the same way would still be equal.
    EXPECT_EQ(CountTerrain(*grid), (std::map<int32_t, int32_t>{{0, 60}, {1, 4}}));
    EXPECT_EQ(StartLocations(*grid), StartLocations(*toolGrid));
    EXPECT_EQ(StartLocations(*grid), (std::vector<std::vector<int32_t>>{{6, 6, 0}}));
    // Every tile of the map was cleared, the far corners too.
    EXPECT_TRUE(Forests().empty());
    // The iron ore hoard lies inside the window.
    EXPECT_EQ(LiveTiles(m_World->ResourceHoards), (std::vector<STile>{{5, 1}}));
    std::vector<CGameTrigger*> triggers;
    EXPECT_EQ(GetTriggerManager()->GetAllTriggers(triggers), 0);
}

TEST_F(MapImageApplyTest, CaptureThenApplyRoundTrips)
{
    CMapSaver original;
    FillSmallImage(original);
    // The window has to be set before applying. It covers the whole image here, since a narrower
    // one would drop river tiles and the lists below could not match.
    original.SetApplyWindow(4, 3, 0, 0);
    SmartPtr<CMapData> grid = MakeGrid(4, 3);
    ASSERT_EQ(original.ApplyToMapData(&m_Mapper, grid.Get(), 1, 0), 1);

    CMapSaver captured;
    ASSERT_EQ(captured.CaptureFromWorld(&m_Mapper, grid.Get(), 1), 1);
    EXPECT_EQ(captured.GetTileWidth(), 4);
    EXPECT_EQ(captured.GetTileHeight(), 3);
    // Compares whole lists, so the order of the records counts as well as their values.
    EXPECT_EQ(captured.GetTiles(), original.GetTiles());
    EXPECT_EQ(captured.GetTerrainNames(), original.GetTerrainNames());
    EXPECT_EQ(captured.GetRiverTiles(), original.GetRiverTiles());

    // The captured image builds the same map again.
    CSectorMapper otherMapper;
    // The second round has its own mapper and grid, so nothing can carry over from the first
    // except the captured image.
    SmartPtr<CMapData> again;
    again.Attach(CreateEmptyMapGrid(4, 3, 4, 3, 0));
    ASSERT_TRUE(SUCCEEDED(SetUpMapperForGrid(otherMapper, *again)));
    captured.SetApplyWindow(4, 3, 0, 0);
    ASSERT_EQ(captured.ApplyToMapData(&otherMapper, again.Get(), 1, 0), 1);
    CMapSaver recaptured;
    ASSERT_EQ(recaptured.CaptureFromWorld(&otherMapper, again.Get(), 1), 1);
    // Measured against the first image and not the captured one, so a loss in either round shows.
    EXPECT_EQ(recaptured.GetTiles(), original.GetTiles());
}

// A saved forest stands on land whose environment grows none (a player's
// territory took it over): its record's type brings it back.
TEST_F(MapImageApplyTest, AForestWhoseLandGrowsNoneComesBackAsItsRecordSays)
{
    CMapSaver image;
    FillSmallImage(image);
    SMapFileForest saved;
    saved.x = 2;
    saved.y = 1;
    saved.forestTypeName = "PineForest";
    image.AddForest(saved);
    SMapFileForest unknown = saved;
    // Same record one tile further on with a type that does not exist. It is passed over and the
    // image still applies with 1.
    unknown.x = 3;
    unknown.forestTypeName = "NoSuchForest";
    image.AddForest(unknown);
    image.SetApplyWindow(4, 3, 0, 0);
    SmartPtr<CMapData> grid = MakeGrid(4, 3);
    ASSERT_EQ(image.ApplyToMapData(&m_Mapper, grid.Get(), 1, 0), 1);
    using SForest = std::pair<std::string, STile>;
    // Exactly one forest, though half of the twelve tiles are woodland: the terrain alone plants
    // nothing here, and only the record with a known type does.
    EXPECT_EQ(Forests(), (std::vector<SForest>{{"PineForest", {2, 1}}}));
}

TEST_F(MapImageApplyTest, ApplyWindowOffsetsAndBoundsRecords)
{
    CMapSaver image;
    FillSmallImage(image);
    SMapFileObject hoard;
    hoard.kind = MAP_OBJECT_RESOURCE;
    hoard.typeName = "Resource_IronOre";
    hoard.x = 1;
    hoard.y = 1;
    image.AddMapObject(hoard);
    SmartPtr<CMapData> grid = MakeGrid(8, 8);

    // Offset (2, 3): image tile (0, 0) lands on (2, 3); the window admits
    // the river only where x + 2 < 5.
    image.SetApplyWindow(5, 8, 2, 3);
    ASSERT_EQ(image.ApplyToMapData(&m_Mapper, grid.Get(), 0, 0), 1);
    EXPECT_EQ(grid->GetTileHeight(2, 3), 0.0f);
    // Image tile (3, 2) plus the offset is (5, 5), with height 10 * 3 + 2 = 32. It lies at x = 5,
    // outside the window, and is applied all the same: the window holds back rivers and objects,
    // not tiles.
    EXPECT_EQ(grid->GetTileHeight(5, 5), 32.0f);
    EXPECT_EQ(grid->TileHasRoad(3, 3), 1);
    // The river's row 1 lands on row 1 + 3 = 4, and its x from 0 to 3 become 2 to 5. Tile 4 is the
    // last one below the bound of 5.
    EXPECT_EQ(grid->TileHasRiver(2, 4), 1);
    EXPECT_EQ(grid->TileHasRiver(4, 4), 1);
    EXPECT_EQ(grid->TileHasRiver(5, 4), 0);
    // The hoard at (1, 1) moves by the same offset to (3, 4).
    EXPECT_EQ(LiveTiles(m_World->ResourceHoards), (std::vector<STile>{{3, 4}}));

    // Offsets that push every record off the grid touch nothing.
    SmartPtr<CMapData> other = MakeGrid(8, 8);
    // The window is as wide as an int allows, so the grid's own bounds have to turn the records
    // away. One axis lies far above the grid and the other far below. Applying still answers 1,
    // and all 64 tiles stay at -1.
    image.SetApplyWindow(2147483647, 2147483647, 2147483600, -2147483600);
    EXPECT_EQ(image.ApplyToMapData(&m_Mapper, other.Get(), 0, 0), 1);
    EXPECT_EQ(CountTerrain(*other), (std::map<int32_t, int32_t>{{-1, 64}}));

    // A window left at 0 places no rivers or objects; tiles still apply.
    SmartPtr<CMapData> closed = MakeGrid(8, 8);
    image.SetApplyWindow(0, 0, 0, 0);
    EXPECT_EQ(image.ApplyToMapData(&m_Mapper, closed.Get(), 0, 0), 1);
    EXPECT_EQ(closed->TileHasRiver(1, 1), 0);
    // The grids are new each time but the world is shared, so the hoard from the first application
    // is still listed.
    EXPECT_EQ(LiveTiles(m_World->ResourceHoards), (std::vector<STile>{{3, 4}})) << "only the first one";
    EXPECT_EQ(closed->GetTileTerrainTypeIndex(1, 0), 3);
}

TEST_F(MapImageApplyTest, SmallMapTacticalAndNullArguments)
{
    CMapSaver image;
    FillSmallImage(image);
    // Its tile is left at the default, which is why the shard is expected on (0, 0) further down.
    SMapFileObject shard;
    shard.kind = MAP_OBJECT_SHARD;
    shard.typeName = "ShardType_Fire";
    image.AddMapObject(shard);
    image.SetApplyWindow(4, 3, 0, 0);

    // Too small for the image: its tiles are only cleared.
    SmartPtr<CMapData> small = MakeGrid(3, 3);
    PlantForest(2, 2);
    EXPECT_EQ(image.ApplyToMapData(&m_Mapper, small.Get(), 0, 0), 1);
    EXPECT_TRUE(Forests().empty());
    // The image is 4 tiles wide and the grid 3. It is not cut to fit: none of the 9 tiles gets a
    // terrain, yet the call answers 1.
    EXPECT_EQ(CountTerrain(*small), (std::map<int32_t, int32_t>{{-1, 9}}));

    // Tactical: no clearing, no shard; the escape tile joins the grid's list
    // and its marker floats 20 units above the tile's centre.
    image.AddEscapeTile(2, 1);
    // Records the presentation calls from here to the end of the test, so the count of effects
    // covers both the tactical and the world application.
    CScopedRecordingPresentation recording;
    SmartPtr<CMapData> tactical = MakeGrid(4, 3);
    PlantForest(1, 1);
    // The last argument marks a tactical application. The forest planted just before survives it,
    // while the shard record is ignored.
    EXPECT_EQ(image.ApplyToMapData(&m_Mapper, tactical.Get(), 0, 1), 1);
    EXPECT_EQ(Forests().size(), 1u);
    EXPECT_TRUE(LiveTiles(m_World->Shards).empty());
    ASSERT_EQ(tactical->GetEscapeTiles().size(), 1u);
    EXPECT_EQ(tactical->GetEscapeTiles()[0].m_X, 2);
    EXPECT_EQ(tactical->GetEscapeTiles()[0].m_Y, 1);
    const std::vector<std::string>& calls = recording.m_Presentation.m_Calls;
    // An ASSERT, because the search below is dereferenced without a check and must find its entry.
    ASSERT_EQ(recording.m_Presentation.Count("StartEffect"), 1u);
    const auto effect = std::find_if(calls.begin(), calls.end(),
                                     [](const std::string& call) { return call.rfind("StartEffect ", 0) == 0; });
    float at[3] = {};
    // sscanf answers how many values it read, so 3 means that the effect's name matched and all
    // coordinates were there.
    ASSERT_EQ(std::sscanf(effect->c_str(), "StartEffect BFX_EscapeTile2|%f,%f,%f", &at[0], &at[1], &at[2]), 3)
        << *effect;
    // The order is x, height, y: the tile's y goes into the third coordinate and the height into
    // the second. The true asks for the middle of the tile.
    EXPECT_FLOAT_EQ(at[0], float(m_Mapper.TileXToWorld(2, true)));
    EXPECT_FLOAT_EQ(at[2], float(m_Mapper.TileYToWorld(1, true)));
    // The height has been through text and back, so it is compared with a small tolerance.
    EXPECT_NEAR(at[1], tactical->GetTerrainHeightAt(at[0], at[2], 0) + 20.0f, 0.01f);
    // The world map's application places the shard and no escape tile.
    SmartPtr<CMapData> world = MakeGrid(4, 3);
    EXPECT_EQ(image.ApplyToMapData(&m_Mapper, world.Get(), 0, 0), 1);
    EXPECT_EQ(LiveTiles(m_World->Shards), (std::vector<STile>{{0, 0}}));
    EXPECT_TRUE(world->GetEscapeTiles().empty());
    // Still the single effect of the tactical application; the world's application started none.
    EXPECT_EQ(recording.m_Presentation.Count("StartEffect"), 1u);

    // A missing mapper or grid is answered with 0, where the calls above answered 1 even when
    // nothing fitted.
    EXPECT_EQ(image.ApplyToMapData(nullptr, tactical.Get(), 0, 0), 0);
    EXPECT_EQ(image.ApplyToMapData(&m_Mapper, nullptr, 0, 0), 0);
    CMapSaver capture;
    EXPECT_EQ(capture.CaptureFromWorld(&m_Mapper, nullptr, 0), 0);
}

TEST_F(MapImageApplyTest, RandomNPCsAreTakenOnceAndQuestLevelsClamped)
{
    CMapSaver image;
    image.SetDimensions(4, 4, 1, 1, 4, 4);
    // Three random records share two unit types of rating 2, Ogre and Hermit; Troll has rating 3
    // and does not qualify. Each type is taken once, so the third record finds none left and keeps
    // the name randomnpc.
    for (int32_t i = 0; i < 3; ++i) {
        image.AddNPCSpawn(0, 0, "randomnpc", 0, 2, -1, -1, 1);
    }
    // Levels are held between 1 and 5, so 9 becomes 5 and 0 becomes 1. A level of -1 takes the
    // definition's own, here 3. The quest with an unknown name is dropped. That leaves 5 and 3 in
    // the queue, in the order they were added.
    image.AddQuestSpawn(1, 1, "Q", 1, 9);
    image.AddQuestSpawn(1, 1, "Q", 1, 0);   // level 1: placed at once, not queued
    image.AddQuestSpawn(1, 1, "Q", 1, -1);
    image.AddQuestSpawn(1, 1, "Unknown", 1, 3);
    SmartPtr<CMapData> grid = MakeGrid(4, 4);

    ASSERT_EQ(image.ApplyToMapData(&m_Mapper, grid.Get(), 0, 0), 1);
    std::set<std::string> npcs;
    for (const SMapStartNPC& record : m_World->MapStartNPCs) {
        npcs.insert(record.unitTypeName);
    }
    ASSERT_EQ(m_World->MapStartNPCs.size(), 3u);
    // A set, since the order in which the two types are drawn is random. Three records with three
    // different names also prove that neither type came twice.
    EXPECT_EQ(npcs, (std::set<std::string>{"Ogre", "Hermit", "randomnpc"}));
    std::vector<int32_t> questLevels;
    for (const CTriggerManager::SPendingQuestLocation& entry : GetTriggerManager()->GetPendingQuestLocations()) {
        questLevels.push_back(entry.threshold);
    }
    EXPECT_EQ(questLevels, (std::vector<int32_t>{5, 3}));
    EXPECT_EQ(m_World->MapStartQuests.size(), 1u);
}

TEST(MapImageRandomPicksTest, DrawsNeverDivideByZero)
{
    // A fixed seed makes each run draw the same numbers.
    platform::CrtSrand(7);
    // Levels 1 to 10 answer their index, one less than the level; 0 and 11 fall outside and answer
    // -1.
    EXPECT_EQ(DrawGoodieHutLevelIndex(0), -1);
    EXPECT_EQ(DrawGoodieHutLevelIndex(11), -1);
    EXPECT_EQ(DrawGoodieHutLevelIndex(1), 0);
    EXPECT_EQ(DrawGoodieHutLevelIndex(10), 9);
    std::set<int32_t> drawn;
    for (int32_t i = 0; i < 500; ++i) {
        // A level of -1 asks for a random one. 500 draws are ample to meet all six indices from 0
        // to 5, and the set would also show any index beyond them.
        drawn.insert(DrawGoodieHutLevelIndex(-1));
    }
    EXPECT_EQ(drawn, (std::set<int32_t>{0, 1, 2, 3, 4, 5}));

    // An empty list and a list of zeros both have a total weight of 0, which leaves nothing to
    // draw from. With 0, 5, 0 the whole weight lies on index 1, so the answer does not depend on
    // the draw.
    EXPECT_EQ(DrawWeightedIndex({}), -1);
    EXPECT_EQ(DrawWeightedIndex({0, 0}), -1);
    EXPECT_EQ(DrawWeightedIndex({0, 5, 0}), 1);
    EXPECT_EQ(DrawByRarity({0.5f, 0.0f}), -1);
    EXPECT_EQ(DrawByRarity({0.5f, 1.0f}), 1);
    // The search takes the first index that the test function accepts. With only 2 accepted it
    // ends there wherever it starts, and with none accepted it gives up with -1 and does not go
    // round for ever.
    EXPECT_EQ(DrawCyclicIndex(0, [](int32_t) { return true; }), -1);
    EXPECT_EQ(DrawCyclicIndex(4, [](int32_t index) { return index == 2; }), 2);
    EXPECT_EQ(DrawCyclicIndex(4, [](int32_t) { return false; }), -1);
}
