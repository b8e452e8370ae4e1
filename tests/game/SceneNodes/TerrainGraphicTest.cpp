/*
 * Checks the terrain sector from creation to update: its grid sizes and bounds, references,
 * neighbours, fog state, rebuild marks and light values. Make goes through CreateTerrainGraphic,
 * which sets the sector up from the map and the sector mapper and registers it, so one call yields
 * a usable node. What a sector reads during its set-up, such as the visibility grid, has to be
 * arranged before Make. Bare CTerrainGraphic objects are used where a test needs a node that was
 * never set up or registered.
 */
#include "game/SceneNodes/TerrainGraphic.h"

#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/GameInterfaceIds.h"
#include "game/Map/MapData.h"
#include "game/SceneNodes/FogOfWarMap.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/SceneNodes/TerrainLODManager.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A world map of sectorsAcross x 1 sectors of 16 x 16 tiles of 100 units,
// five vertices a tile side, player 0 local.
class TerrainGraphicTest : public SceneNodeGraphicsTest
{
protected:
    // The number of sectors across widens both the mapper and the map, so the two agree: 2 sectors
    // give 32 tiles.
    explicit TerrainGraphicTest(int32_t sectorsAcross = 2) : scene(CreateScene())
    {
        InitializeSceneNodeRegistry();
        // Earlier suites of the same process may leave nodes registered.
        registeredBefore = GetRegisteredSceneNodeCount();
        CreateWorldObject();
        GetWorld()->LocalPlayerIndex = 0;
        mapper.Initialize(100, 100, 16, 16, sectorsAcross, 1);
        map = SmartPtr<CMapData>(new CMapData());
        map->Initialize(uint32_t(16 * sectorsAcross), 16, 5, 5, 100.0f, 100.0f, 16, 16, 1600.0f, 1600.0f);
    }
    ~TerrainGraphicTest() override
    {
        // The registry goes first because it still holds the sectors made by the tests, and these
        // were set up with the map and the world.
        ShutdownSceneNodeRegistry();
        map = SmartPtr<CMapData>();
        DestroyWorldObject();
    }

    SmartPtr<CTerrainGraphic> Make(int32_t column, int32_t flag = 0)
    {
        SmartPtr<CTerrainGraphic> terrain;
        // Attach takes over the creator's reference. A refused creation returns null and leaves
        // the handle empty.
        terrain.Attach(CreateTerrainGraphic(scene.get(), map.Get(), &mapper, column, 0, 30.0f, 4.0f, 4.0f, flag));
        return terrain;
    }

    size_t registeredBefore = 0;
    std::unique_ptr<CScene> scene;
    CSectorMapper mapper;
    SmartPtr<CMapData> map;
};

// On a map of one sector nothing lies beside it, so its neighbour slots hold only what the test
// puts there.
class OneSectorTerrainTest : public TerrainGraphicTest
{
protected:
    OneSectorTerrainTest() : TerrainGraphicTest(1) {}
};
} // namespace

TEST_F(TerrainGraphicTest, CreatedSectorsAreSetUpAndRegistered)
{
    // Column 1 rather than 0, so the offsets of the second sector show up in the bounds and the
    // fog start.
    SmartPtr<CTerrainGraphic> terrain = Make(1);
    ASSERT_TRUE(terrain);
    EXPECT_TRUE(terrain->IsSetUpDone());
    EXPECT_STREQ(terrain->GetName(), "Terrain Graphic");
    // The caller's and the registry's.
    EXPECT_EQ(terrain->GetRefCount(), 2);
    // Measured as a difference, since the registry may not have been empty when the test began.
    EXPECT_EQ(GetRegisteredSceneNodeCount() - registeredBefore, 1u);
    // Neighbouring tiles share their border vertices: 16 tiles * 4 steps + 1 = 65.
    EXPECT_EQ(terrain->GetVertexCountX(), 65);
    EXPECT_EQ(terrain->GetVertexCountZ(), 65);
    ASSERT_NE(terrain->GetLODManager(), nullptr);
    // The block sides run 2, 3, 5, 9, 17, 33, 65, which makes seven levels for 65 vertices.
    EXPECT_EQ(terrain->GetLODManager()->GetLevelCount(), 7u);
    ASSERT_NE(terrain->GetFogOfWarMap(), nullptr);
    EXPECT_EQ(terrain->GetFogOfWarMap()->GetGridWidth(), 20);
    // Column 1 starts after 16 tiles of 100 units, at 1600, and ends one sector further at 3200.
    // The only row ends at 1600.
    EXPECT_FLOAT_EQ(terrain->GetBoundsMin()[0], 1600.0f);
    EXPECT_FLOAT_EQ(terrain->GetBoundsMax()[0], 3200.0f);
    EXPECT_FLOAT_EQ(terrain->GetBoundsMax()[2], 1600.0f);
    EXPECT_FLOAT_EQ(GetTerrainTileRateX(), 4.0f);
    EXPECT_FLOAT_EQ(GetTerrainWaterLevel(), 30.0f);
    // Filled with -1, a value the call should not produce, so an untouched output would be
    // noticed.
    float start[2] = {-1.0f, -1.0f};
    terrain->GetFogTextureStart(start);
    // The start is a fraction of the whole map: column 1 of 2 gives 0.5, row 0 gives 0.
    EXPECT_FLOAT_EQ(start[0], 0.5f);
    EXPECT_FLOAT_EQ(start[1], 0.0f);
    void* out = nullptr;
    ASSERT_TRUE(terrain->QueryInterface(IID_TERRAIN_GRAPHIC, &out));
    EXPECT_EQ(out, static_cast<ITerrainGraphic*>(terrain.Get()));
    // A successful QueryInterface adds a reference, which has to be given back here.
    static_cast<ITerrainGraphic*>(out)->Release();
}

TEST_F(TerrainGraphicTest, MissingArgumentsAreRefused)
{
    CTestLog log;
    // Scene, map and mapper are left out one at a time. Each refusal returns null, logs one
    // warning and registers nothing.
    EXPECT_EQ(CreateTerrainGraphic(nullptr, map.Get(), &mapper, 0, 0, 30.0f, 4.0f, 4.0f, 0), nullptr);
    EXPECT_EQ(CreateTerrainGraphic(scene.get(), nullptr, &mapper, 0, 0, 30.0f, 4.0f, 4.0f, 0), nullptr);
    EXPECT_EQ(CreateTerrainGraphic(scene.get(), map.Get(), nullptr, 0, 0, 30.0f, 4.0f, 4.0f, 0), nullptr);
    EXPECT_EQ(log.Count("WARNING: CreateTerrainGraphic - invalid parameters"), 3u);
    EXPECT_EQ(GetRegisteredSceneNodeCount() - registeredBefore, 0u);
    SmartPtr<CTerrainGraphic> bare(new CTerrainGraphic());
    // SetMapData answers 1 for a refusal, where 0 is success.
    EXPECT_EQ(bare->SetMapData(map.Get(), nullptr, 0, 0, 30.0f, 4.0f, 4.0f), 1);
    EXPECT_EQ(bare->SetMapData(nullptr, &mapper, 0, 0, 30.0f, 4.0f, 4.0f), 1);
    // After two refused SetMapData calls the node has no map, so the sector set-up is refused too,
    // while Update still answers S_OK.
    EXPECT_EQ(bare->SetUpSector(scene.get()), 1);
    EXPECT_EQ(bare->Update(0.1f), S_OK);
}

TEST_F(OneSectorTerrainTest, NeighboursAreHeldAndIndexEightChangesNothing)
{
    SmartPtr<CTerrainGraphic> terrain = Make(0);
    SmartPtr<CTerrainGraphic> other(new CTerrainGraphic());
    for (uint32_t k = 0; k < 8; ++k) {
        EXPECT_EQ(terrain->GetNeighbour(k), nullptr);
    }
    // The valid slots are 0 to 7. For index 8 no reference is taken, so the count stays at 1.
    terrain->SetNeighbour(8, other.Get());
    EXPECT_EQ(other->GetRefCount(), 1);
    EXPECT_EQ(terrain->GetNeighbour(8), nullptr);
    terrain->SetNeighbour(4, other.Get());
    EXPECT_EQ(other->GetRefCount(), 2);
    // GetNeighbour hands out its own reference. Without the Release below, the count would not
    // fall back to 1 once the slot is emptied.
    ITerrainGraphic* east = terrain->GetNeighbour(4);
    EXPECT_EQ(east, static_cast<ITerrainGraphic*>(other.Get()));
    east->Release();
    terrain->SetNeighbour(4, nullptr);
    EXPECT_EQ(other->GetRefCount(), 1);
    // Fills another slot, so ReleaseNeighbours is seen to drop a reference that nobody cleared by
    // hand.
    terrain->SetNeighbour(3, other.Get());
    terrain->ReleaseNeighbours();
    EXPECT_EQ(other->GetRefCount(), 1);
}

TEST_F(TerrainGraphicTest, TheLocalPlayersSightReachesTheFogState)
{
    // Switched before Make, because the sector takes its fog state from the grid during its
    // set-up.
    mapper.GetVisibilityGrid()->SetRevealAll(true);
    SmartPtr<CTerrainGraphic> revealed = Make(0);
    EXPECT_EQ(revealed->GetFogState(), 2);
    SmartPtr<CTextureWrapper> texture;
    texture.Attach(revealed->GetFogOfWarTexture());
    EXPECT_TRUE(texture);
    EXPECT_EQ(revealed->m_CliffFogChangedMark, 1);
    EXPECT_GT(revealed->GetFogCoordScalar(), 0.0f);

    mapper.GetVisibilityGrid()->SetRevealAll(false);
    // Sector 1 is made after the reveal is switched off, so its state is 0, where the revealed
    // sector had 2.
    SmartPtr<CTerrainGraphic> unseen = Make(1);
    EXPECT_EQ(unseen->GetFogState(), 0);
    // The same column made with flag 1, which turns the fog of war off for this sector.
    SmartPtr<CTerrainGraphic> clear = Make(1, 1);
    EXPECT_EQ(clear->IsFogOfWarDisabled(), 1);
}

TEST_F(TerrainGraphicTest, AChangedSectorIsRebuiltAndItsMarksCleared)
{
    SmartPtr<CTerrainGraphic> terrain = Make(0);
    // Cleared by hand, so the 1 found at the end can only come from the update.
    terrain->m_WaterRefreshMark = 0;
    // The two calls differ only in their third argument. Together they leave both the terrain and
    // the road flag of section (0, 0) set.
    map->MarkSectionChanged(3, 3, 0, 0, 0, 0);
    map->MarkSectionChanged(3, 3, 1, 0, 0, 0);
    ASSERT_NE(map->IsTerrainSectionChanged(0, 0), 0);
    ASSERT_NE(map->IsRoadSectionChanged(0, 0), 0);
    EXPECT_EQ(terrain->Update(0.1f), S_OK);
    // Update must consume the flags, or each following update would find the same section changed
    // again.
    EXPECT_EQ(map->IsTerrainSectionChanged(0, 0), 0);
    EXPECT_EQ(map->IsRoadSectionChanged(0, 0), 0);
    EXPECT_EQ(terrain->m_CliffRebuildMark, 1);
    EXPECT_EQ(terrain->m_ChasmEdgeRebuildMark, 1);
    EXPECT_EQ(terrain->m_WaterRefreshMark, 1);
}

TEST(TerrainGraphic, PackedRimColoursAreARGB)
{
    SmartPtr<CTerrainGraphic> terrain(new CTerrainGraphic());
    // The bytes from the top are alpha 0x80 = 128, red 0xFF = 255, green 0 and blue 0x33 = 51. The
    // floats come out as red, green, blue, alpha, each divided by 255.
    terrain->SetRimLightColor0(0x80FF0033u);
    const float* colour = terrain->GetRimLightColor0();
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    EXPECT_FLOAT_EQ(colour[1], 0.0f);
    EXPECT_FLOAT_EQ(colour[2], 51.0f / 255.0f);
    EXPECT_FLOAT_EQ(colour[3], 128.0f / 255.0f);
    const float direction[3] = {0.0f, -1.0f, 0.5f};
    // The direction is stored negated, so (0, -1, 0.5) reads back with y = 1 and z = -0.5. The
    // getter is static: the value is shared by the terrains, not kept for each one.
    terrain->SetLightDirection(direction);
    EXPECT_FLOAT_EQ(CTerrainGraphic::GetLightDirection()[1], 1.0f);
    EXPECT_FLOAT_EQ(CTerrainGraphic::GetLightDirection()[2], -0.5f);
    // A null direction leaves the stored one as it was.
    terrain->SetLightDirection(nullptr);
    EXPECT_FLOAT_EQ(CTerrainGraphic::GetLightDirection()[1], 1.0f);
}
