/*
 * Builds a terrain through the game's sector graphics factory and checks that its set-up
 * completes, that its arguments reach it and that a missing map or terrain is refused. The base
 * fixture supplies the null device and resource manager; this one adds the scene, registry, world
 * object, mapper and map. Mapper and map must describe the same ground: 2 x 1 sectors of 16 x 16
 * tiles make the map's 32 x 16 tiles, and 16 tiles of 100 units make a sector of 1600.
 */
#include "game/SceneNodes/SectorGraphicsFactory.h"

#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "game/GameInterfaceIds.h"
#include "game/Map/MapData.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/World/World.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The game's own factory over a world map of 2 x 1 sectors.
class GameSectorGraphicsFactoryTest : public SceneNodeGraphicsTest
{
protected:
    GameSectorGraphicsFactoryTest() : scene(CreateScene())
    {
        InitializeSceneNodeRegistry();
        CreateWorldObject();
        mapper.Initialize(100, 100, 16, 16, 2, 1);
        map = SmartPtr<CMapData>(new CMapData());
        map->Initialize(32, 16, 5, 5, 100.0f, 100.0f, 16, 16, 1600.0f, 1600.0f);
    }
    ~GameSectorGraphicsFactoryTest() override
    {
        ShutdownSceneNodeRegistry();
        // Released by hand because members are destroyed only after this body, when the world
        // object is already gone.
        map = SmartPtr<CMapData>();
        DestroyWorldObject();
    }

    std::unique_ptr<CScene> scene;
    CSectorMapper mapper;
    SmartPtr<CMapData> map;
};
} // namespace

TEST_F(GameSectorGraphicsFactoryTest, TheTerrainIsTheRealOneAndFinishesItsSetUp)
{
    ISectorGraphicsFactory& factory = GetSectorGraphicsFactory();
    SmartPtr<CSceneNode> terrain;
    terrain.Attach(factory.CreateTerrainGraphic(scene.get(), map.Get(), &mapper, 1, 0, 30.0f, 4.0f, 4.0f, 1));
    ASSERT_TRUE(terrain);
    void* face = nullptr;
    ASSERT_TRUE(terrain->QueryInterface(IID_TERRAIN_GRAPHIC, &face));
    // A successful query adds a reference, which is given back at once since only the answer
    // matters.
    static_cast<ITerrainGraphic*>(face)->Release();
    auto* made = static_cast<CTerrainGraphic*>(terrain.Get());
    EXPECT_TRUE(made->IsSetUpDone());
    // The flag reaches the terrain: it shows without fog of war.
    EXPECT_EQ(made->IsFogOfWarDisabled(), 1);
    // Sector column 1 begins one sector width from the origin: 1 x 16 x 100 = 1600.
    EXPECT_FLOAT_EQ(made->GetBoundsMin()[0], 1600.0f);
    // Finishing a terrain whose set-up is already done still succeeds.
    EXPECT_EQ(factory.FinishTerrainInit(terrain.Get(), scene.get()), S_OK);
    EXPECT_EQ(factory.FinishTerrainInit(nullptr, scene.get()), E_INVALIDARG);
    EXPECT_EQ(factory.CreateTerrainGraphic(scene.get(), nullptr, &mapper, 0, 0, 30.0f, 4.0f, 4.0f, 0), nullptr);

    // A terrain that was never set up runs its set-up at the finishing step.
    SmartPtr<CTerrainGraphic> bare(new CTerrainGraphic());
    ASSERT_EQ(bare->SetMapData(map.Get(), &mapper, 0, 0, 30.0f, 4.0f, 4.0f), 0);
    EXPECT_EQ(factory.FinishTerrainInit(bare.Get(), scene.get()), S_OK);
    EXPECT_TRUE(bare->IsSetUpDone());
}
