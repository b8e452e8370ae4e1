#include "game/Graphics/TileDesignGraphicInstance.h"

#include "engine/Core/SceneMatrix.h"
#include "engine/Core/SmartPtr.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/hud/PedestrianManager.h"
#include "game/hud/PedestrianMotionPaths.h"
#include "tests/game/hud/PedestrianTestFixture.h"

#include <gtest/gtest.h>

class TileDesignGraphicInstanceTest : public PedestrianTestFixture
{
protected:
    ~TileDesignGraphicInstanceTest() override
    {
        ReleasePedestrianManagers();
        ClearPedestrianMotionPaths();
    }
};

TEST_F(TileDesignGraphicInstanceTest, ItsPedestriansWalkWithTheSceneAndDrawWithTheInstance)
{
    StartScene();
    SPedestrianDesign design("TD_Wayside_Test", 2);
    CTileDesignGraphicInstance* instance = new CTileDesignGraphicInstance(design.design);
    scene->AddNode(instance);
    CPedestrianManager* pedestrians = instance->GetPedestrianManager();
    ASSERT_NE(pedestrians, nullptr);
    EXPECT_FLOAT_EQ(pedestrians->GetScaleMatrix().m[0], 0.075f);
    EXPECT_EQ(pedestrians->GetLODIndex(), 7);
    EXPECT_EQ(pedestrians->GetPedestrianCount(), 0u);
    void* asked = nullptr;
    ASSERT_TRUE(instance->QueryInterface(IID_TILE_DESIGN_GRAPHIC_INSTANCE, &asked));
    instance->Release();

    // One figure a path once it is in the scene.
    ASSERT_EQ(instance->Initialize(scene.get()), S_OK);
    ASSERT_EQ(pedestrians->GetPedestrianCount(), 2u);
    float matrix[16];
    SetTranslationMatrix(matrix, 500.0f, 20.0f, 300.0f);
    instance->SetWorldMatrix(matrix);
    instance->SetBaseHeight(20.0f);
    scene->SetCullingDisabled(1);
    scene->Update(0.5f);
    EXPECT_FLOAT_EQ(pedestrians->GetPedestrianTime(0), 0.5f);
    EXPECT_FLOAT_EQ(pedestrians->GetPedestrianTime(1), 0.5f);

    device->BeginScene();
    device->ResetCallRecords();
    scene->Render();
    device->EndScene();
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count, 2u);
    // A view's draw node draws the listed instance alone, its children
    // listed apart: the pedestrians come with the instance's own drawing.
    device->BeginScene();
    device->ResetCallRecords();
    EXPECT_EQ(instance->Render(scene.get()), S_OK);
    device->EndScene();
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count, 2u);

    instance->SetHidden(true);
    EXPECT_TRUE(pedestrians->GetPedestrianNode(0)->IsHidden());
    instance->SetHidden(false);
    EXPECT_FALSE(pedestrians->GetPedestrianNode(1)->IsHidden());

    // Gone with the scene: the manager keeps neither figures nor design.
    pedestrians->AddRef();
    scene.reset();
    EXPECT_EQ(pedestrians->GetPedestrianCount(), 0u);
    EXPECT_EQ(pedestrians->GetTileDesign(), nullptr);
    pedestrians->Release();
}
