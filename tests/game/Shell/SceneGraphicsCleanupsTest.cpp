#include "game/Shell/SceneGraphicsCleanups.h"

#include "engine/Camera.h"
#include "engine/Core/SmartPtr.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "engine/SceneNodeRegistry.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/SceneNodes/DecalGraphic.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "game/Shell/GameTurnFlowServices.h"
#include "game/World/ITurnFlowServices.h"
#include "game/World/IWorldClearListener.h"
#include "tests/TestPaths.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

// The game's answers as the program installs them: the turn's end and the
// world's clear reach the live scene-node registry.
TEST(SceneGraphicsCleanups, TurnEndsAndTheWorldClearEmptyTheRegistry)
{
    ReleaseSceneNodeRegistry();
    InstallGameTurnFlowServices();
    InstallSceneGraphicsCleanups();

    SmartPtr<CSceneNode> held(new CSceneNode());
    RegisterSceneNode(held.Get());
    RegisterSceneNode(new CSceneNode());
    GetTurnFlowServices().RunEndOfTurnCleanups();
    EXPECT_EQ(GetRegisteredSceneNodeCount(), 1u);   // only the held node stays

    NotifyWorldClearListeners(&IWorldClearListener::OnReleaseUnusedGraphics);
    EXPECT_EQ(GetRegisteredSceneNodeCount(), 0u);
    EXPECT_EQ(held->GetRefCount(), 1);

    RegisterSceneNode(held.Get());
    NotifyWorldClearListeners(&IWorldClearListener::OnResetPerGameCaches);
    EXPECT_EQ(GetRegisteredSceneNodeCount(), 0u);

    // Removed, the clear no longer reaches it.
    RemoveSceneGraphicsCleanups();
    RegisterSceneNode(held.Get());
    NotifyWorldClearListeners(&IWorldClearListener::OnResetPerGameCaches);
    EXPECT_EQ(GetRegisteredSceneNodeCount(), 1u);
    RemoveGameTurnFlowServices();
    ReleaseSceneNodeRegistry();
}

namespace
{
// The install's decal effect and textures over the null device, for the
// decal batches a game leaves behind.
class SceneGraphicsDecalCleanup : public SceneNodeGraphicsTest
{
protected:
    SceneGraphicsDecalCleanup() : previousFolder(std::filesystem::current_path()), scene(CreateScene())
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        InitializeSceneNodeRegistry();
        auto* camera = new CCamera();
        camera->SetView({0.0f, 1000.0f, -500.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        scene->SetActiveCamera(scene->AddCamera(camera));
        InstallSceneGraphicsCleanups();
    }
    ~SceneGraphicsDecalCleanup() override
    {
        RemoveSceneGraphicsCleanups();
        ReleaseDecalGraphicBatchManager();
        ReleaseDecalIndexBuffers();
        ShutdownSceneNodeRegistry();
        std::filesystem::current_path(previousFolder);
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
};
} // namespace

// A new map's decals start from no batch and no shared grid of the last
// game's; the manager itself lives on for the next map.
TEST_F(SceneGraphicsDecalCleanup, TheWorldClearEmptiesTheDecalBatches)
{
    EXPECT_EQ(InitializeDecalGraphicBatchManager(), S_OK);
    CDecalGraphicBatchManager* manager = GetDecalGraphicBatchManager();
    ASSERT_NE(manager, nullptr);
    SmartPtr<CDecalGraphic> decal(new CDecalGraphic());
    decal->SetDecalSize(50.0f, 50.0f);
    decal->SetTextureName("Game/Gfx/Decals/UnitShadow.png");
    ASSERT_EQ(decal->Initialize(scene.get()), S_OK);
    ASSERT_GE(manager->FindOrAddBatch("game/gfx/decals/unitshadow.png"), 0);
    ASSERT_EQ(manager->GetBatchCount(), 1u);
    ASSERT_GT(GetDecalIndexBufferCount(), 0u);

    NotifyWorldClearListeners(&IWorldClearListener::OnResetPerGameCaches);
    EXPECT_EQ(GetDecalGraphicBatchManager(), manager);
    EXPECT_EQ(manager->GetBatchCount(), 0u);
    EXPECT_EQ(GetDecalIndexBufferCount(), 0u);
    // The decal keeps its own grid.
    EXPECT_EQ(decal->Initialize(scene.get()), S_OK);
}

// The turn's end: the cloth map's sets left without an icon go with their
// batches; a set still in use stays.
TEST_F(SceneGraphicsDecalCleanup, TheTurnsEndPrunesTheClothMapsEmptyIconSets)
{
    InstallGameTurnFlowServices();
    ASSERT_EQ(InitializeClothMapIcons(scene.get(), "gfx/fx/fxo/tactical_icon_batch.fxo",
                                      "gfx/fx/fxo/forest_icon_batch.fxo", 16, 16),
              S_OK);
    const char* const hills = "gfx/TacticalIcons/WorldMap_HillTiles_1.png";
    const char* const swamp = "gfx/TacticalIcons/WorldMap_SwampTiles_1.png";
    ASSERT_EQ(SetClothMapIcon(hills, 2, 1, 145.0f, 145.0f, nullptr, -1, -1, 0.0f, 0.0f, CLOTH_MAP_OBJECT_DRAW_ORDER),
              S_OK);
    ASSERT_EQ(SetClothMapIcon(swamp, 3, 1, 145.0f, 145.0f, nullptr, -1, -1, 0.0f, 0.0f, CLOTH_MAP_OBJECT_DRAW_ORDER),
              S_OK);
    ASSERT_EQ(RemoveClothMapIcon(hills, 2, 1), S_OK);
    EXPECT_EQ(GetClothMapIconSetCount(0), 2u);

    GetTurnFlowServices().RunEndOfTurnCleanups();
    EXPECT_EQ(GetClothMapIconSetCount(0), 1u);
    SClothMapIconSetState state;
    EXPECT_EQ(GetClothMapIconSetState(swamp, 0, state), 1);
    EXPECT_EQ(GetClothMapIconSetState(hills, 0, state), 0);

    ShutdownClothMapIcons();
    RemoveGameTurnFlowServices();
}
