/*
 * Builds world props on a small map and checks what becomes of them: the design the terrain match
 * picks, the scene calls for their graphics, their map file records and their placement from a
 * stamp. Props are made through the world and found again by tile, so terrain, map, world, sector
 * mapper and factory are all set up before a test body runs. Graphics are judged by the text of
 * the calls that a recording scene sink collects, where the node name built from the object ID
 * tells the props apart.
 */
#include "game/Objects/WorldProp.h"

#include "engine/Core/SmartPtr.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeEnvironmentData.h"
#include "game/Map/MapData.h"
#include "game/Map/MapFileRecords.h"
#include "game/Map/MapSaver.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "game/World/WorldMapImage.h"
#include "tests/engine/RecordingSceneSink.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/TileDesigns/ScopedTileDesigns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// World props on an 12 x 12 map of land whose terrain lists two props for
// the dead environment (1) and none for the barren one (0); the local
// player sees the west half.
class WorldPropGraphicsTest : public ::testing::Test
{
protected:
    // The terrain data must be complete before Finish, and the map is built after it. World and
    // mapper follow, since the world points at the grid's map and the sight source goes into the
    // mapper's visibility grid.
    void SetUp() override
    {
        for (const char* design : {"Prop_Bones", "Prop_Cairn", "Prop_Rock", "Prop_Standing_Stone", "Prop_Stone",
                                   "Prop_Stump"}) {
            m_Designs.Add(design);
        }
        CTerrainType* land = CScopedTerrainTypes::Get("Land");
        CDataDefObject* dead = land->CreateChild("TerrainTypeEnvData", "Land_Dead");
        dead->SetTypeID(CTerrainTypeEnvironmentData::TYPE_ID);
        dead->SetField("Environment", "Dead");
        dead->SetField("TerrainPropData", "Prop_Stump,5");
        // Setting the field a second time adds a second prop to the list rather than replacing the
        // first.
        dead->SetField("TerrainPropData", "Prop_Bones,15");
        land->AddChild(dead);
        dead->Release();
        m_Grid.Types().Finish();
        m_Grid.Build(std::vector<std::string>(12, std::string(12, 'L')));
        for (uint32_t y = 0; y < 12; ++y) {
            for (uint32_t x = 0; x < 12; ++x) {
                m_Grid.Map().SetTileEnvironment(x, y, x < 6 ? 1 : 0);
            }
        }
        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        // The world is given a pointer to a map that belongs to the grid, so a reference is taken
        // for it first.
        m_Grid.Map().AddRef();
        m_World->MapData = &m_Grid.Map();
        // 3 x 3 sectors of 4 x 4 tiles cover the 12 x 12 map exactly.
        ASSERT_NE(CreateWorldSectorMapper(100, 4, 3, 3), nullptr);
        m_World->AddPlayer(new CPlayer());
        m_World->LocalPlayerIndex = 0;
        GetWorldSectorMapper()->GetVisibilityGrid()->AddSightSource(2, 6, 3.0f, 0, 1);
        RegisterWorldPropFactory();
    }
    void TearDown() override
    {
        // The held references go first, so that no prop is still held here when the world and the
        // object manager are torn down.
        m_Props.clear();
        DestroyWorldObject();
        DestroyAllGameObjects();
        ResetGameObjectFactories();
        DestroyWorldSectorMapper();
    }

    // Creates a prop through the world and keeps the reference that comes back through the out
    // pointer; Attach takes it over without adding another. The raw pointer returned stays usable
    // until TearDown empties m_Props. Facing 2, scale 1.5 and the centred flag are the same for
    // every prop made here.
    CWorldProp* Prop(int32_t x, int32_t y, const char* design, int32_t match, int32_t tactical = 0)
    {
        CWorldProp* prop = nullptr;
        m_World->CreateWorldProp(nullptr, x, y, design, 0, match, tactical, &prop, 2, 0, 1.5f, 1);
        m_Props.emplace_back();
        m_Props.back().Attach(prop);
        return prop;
    }

    CScopedTileDesigns m_Designs;
    CTestGrid m_Grid;
    CWorld* m_World = nullptr;
    std::vector<SmartPtr<CWorldProp>> m_Props;
};
} // namespace

TEST_F(WorldPropGraphicsTest, TheTerrainMatchReplacesOnlyAForeignNameOnTheWorldMap)
{
    struct SCase
    {
        int32_t x;
        const char* design;
        int32_t match;
        bool replaced;
    };
    const SCase cases[] = {
        {1, "Prop_Rock", 1, true},     // not among the dead land's props
        {2, "prop_bones", 1, false},   // found whatever the letter case
        {3, "Prop_Rock", 0, false},    // the flag is clear
        {8, "Prop_Rock", 1, false},    // barren land lists no props: kept
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.x);
        CWorldProp* prop = Prop(c.x, 1, c.design, c.match);
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->MatchTerrain(), c.replaced ? 1 : 0);
        if (c.replaced) {
            // The pick may fall on either listed prop, so both names pass.
            EXPECT_TRUE(prop->GetTileDesignName() == "Prop_Stump" || prop->GetTileDesignName() == "Prop_Bones")
                << prop->GetTileDesignName();
            EXPECT_TRUE(prop->HasTileDesign());
        } else {
            // The comparison is exact: prop_bones keeps its lower case instead of taking the
            // terrain's spelling.
            EXPECT_EQ(prop->GetTileDesignName(), c.design);
        }
    }
}

TEST_F(WorldPropGraphicsTest, APropDrawsOneTileDesignNodeWithItsFogAndMatrix)
{
    CScopedRecordingSceneSink scene;
    CWorldProp* seen = Prop(2, 6, "Prop_Stone", 0);
    seen->SetCentred(0);
    seen->BuildGraphic(nullptr);
    const std::string node = "WorldPropNode" + std::to_string(seen->GetObjectID());
    ASSERT_EQ(scene.m_Sink.CallsStartingWith("Create ").size(), 1u);
    EXPECT_EQ(scene.m_Sink.CallsStartingWith("Create ")[0], "Create TILE_DESIGN " + node + "|Prop_Stone||1.5");
    EXPECT_EQ(scene.m_Sink.CallsStartingWith("Fade ")[0], "Fade " + node + "|1|1");
    // Not centred: back half a tile from the tile's centre (250, 650).
    const std::vector<std::string> placed = scene.m_Sink.CallsStartingWith("Place ");
    ASSERT_FALSE(placed.empty());
    // The height is the middle number, so the map's y of 600 is written last.
    EXPECT_EQ(placed.back(), "Place " + node + "|200,0,600");
    seen->UpdateGraphicLook();
    EXPECT_EQ(scene.m_Sink.CallsStartingWith("Fog ").back(), "Fog " + node + "|2");

    // An unexplored tile's prop is built hidden and looks fogged.
    CWorldProp* unseen = Prop(10, 10, "Prop_Stone", 0);
    unseen->BuildGraphic(nullptr);
    const std::string hidden = "WorldPropNode" + std::to_string(unseen->GetObjectID());
    // front() takes the first Show call for the node, so the prop must start out hidden, not just
    // end up so.
    EXPECT_EQ(scene.m_Sink.CallsStartingWith("Show " + hidden).front(), "Show " + hidden + "|0");
    unseen->UpdateGraphicLook();
    EXPECT_EQ(scene.m_Sink.CallsStartingWith("Fog " + hidden).back(), "Fog " + hidden + "|1");

    // Without a design name nothing is made at all.
    const size_t before = scene.m_Sink.m_Calls.size();
    CWorldProp* empty = Prop(4, 4, "", 0);
    ASSERT_NE(empty, nullptr);
    empty->BuildGraphic(nullptr);
    EXPECT_EQ(scene.m_Sink.m_Calls.size(), before);
    EXPECT_FALSE(empty->IsGraphicBuilt());
    // The props live on in m_Props until TearDown, but the sink ends with this test, so their
    // graphics are removed while it still exists.
    seen->RemoveGraphic();
    unseen->RemoveGraphic();
}

TEST_F(WorldPropGraphicsTest, MapPropsAreMadeFromTheirRecordsAndCapturedBack)
{
    CWorldMapImage image(*m_World);
    SMapFileObject record;
    record.kind = MAP_OBJECT_WORLD_PROP;
    record.objectName = "Prop_Standing_Stone";
    record.typeName = "WorldProp";
    record.floatValue = 1.5f;
    record.value12 = 1;
    image.CreateMapObject(record, 3, 4, false);
    record.objectName = "";
    image.CreateMapObject(record, 5, 5, false);
    // The second record has an empty object name and made no prop.
    ASSERT_EQ(m_World->GetNumWorldProps(false), 1);
    SmartPtr<CWorldProp> prop;
    prop.Attach(m_World->GetWorldPropAtTile(3, 4, false));
    ASSERT_NE(prop.Get(), nullptr);
    EXPECT_EQ(prop->GetTileDesignName(), "Prop_Standing_Stone");
    EXPECT_EQ(prop->GetScale(), 1.5f);
    EXPECT_EQ(prop->GetMatchTerrainProps(), 0);

    CMapSaver saver;
    image.CaptureMapObjects(saver);
    ASSERT_EQ(saver.GetMapObjects().size(), 1u);
    EXPECT_EQ(saver.GetMapObjects()[0].objectName, "Prop_Standing_Stone");
    EXPECT_EQ(saver.GetMapObjects()[0].kind, MAP_OBJECT_WORLD_PROP);
    EXPECT_EQ(saver.GetMapObjects()[0].floatValue, 1.5f);
}

// The point (350, 450) on 100-unit tiles falls on tile (3, 4). The angle is pi / 2, which is two
// eighths of a turn, so facing 2 becomes 4.
TEST_F(WorldPropGraphicsTest, AStampsPropLandsOnItsTileTurnedWithTheStamp)
{
    CWorldMapImage image(*m_World);
    SmartPtr<CGameObjectCreationParams> params(new CGameObjectCreationParams());
    params->SetObjectType("WorldProp");
    params->SetDataTypeName("Prop_Cairn");
    params->SetFacing(2);
    // A quarter turn moves the facing two steps.
    image.CreateObjectFromParams(*params, 350.0f, 450.0f, 0.0f, 1.5707964f);
    SmartPtr<CWorldProp> prop;
    prop.Attach(m_World->GetWorldPropAtTile(3, 4, false));
    ASSERT_NE(prop.Get(), nullptr);
    EXPECT_EQ(prop->GetTileDesignName(), "Prop_Cairn");
    EXPECT_EQ(prop->GetFacing(), 4);
}
