#include "game/Graphics/CharacterGraphic.h"

#include "engine/Animation/IAnimationController.h"
#include "engine/Core/SmartPtr.h"
#include "game/hud/PedestrianManager.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/hud/PedestrianTestFixture.h"

#include <gtest/gtest.h>

class CharacterGraphicTest : public PedestrianTestFixture
{
protected:
    SmartPtr<CCharacterGraphic> Make(const char* model, const char* pack, const float (*colours)[4] = nullptr,
                                     int32_t count = 0)
    {
        SmartPtr<CCharacterGraphic> node;
        node.Attach(CreateCharacterGraphic(scene.get(), model, pack, CPedestrianManager::EFFECT, colours, count,
                                           CPedestrianManager::SHADOW_DECAL));
        return node;
    }

    static float ControllerTime(CCharacterGraphic& node, int32_t animation)
    {
        SmartPtr<IAnimationController> controller;
        controller.Attach(node.GetAnimationController(0, animation));
        return controller ? controller->GetLocalTime() : -1.0f;
    }
};

TEST_F(CharacterGraphicTest, ThePacksFirstAnimationLoopsFromTheStart)
{
    StartScene();
    SmartPtr<CCharacterGraphic> node = Make(CPedestrianManager::FEMALE_MODEL, CPedestrianManager::ANIMATION_PACK);
    ASSERT_TRUE(node);
    ASSERT_EQ(node->GetDefaultAnimation(), 4);
    CCharacterGraphic* asked = nullptr;
    ASSERT_TRUE(node->QueryInterface(IID_CHARACTER_GRAPHIC, reinterpret_cast<void**>(&asked)));
    EXPECT_EQ(asked, node.Get());
    asked->Release();

    SmartPtr<IAnimationController> controller;
    controller.Attach(node->GetAnimationController(0, 4));
    ASSERT_TRUE(controller);
    const float duration = controller->GetDuration();
    ASSERT_GT(duration, 0.0f);
    node->Update(0.25f);
    EXPECT_NEAR(ControllerTime(*node, 4), 0.25f, 1e-4f);
    // Past its end it starts again rather than stop.
    node->Update(duration);
    EXPECT_NEAR(ControllerTime(*node, 4), 0.25f, 1e-3f);
    EXPECT_GT(controller->GetPlaybackSpeed(), 0.0f);
}

TEST_F(CharacterGraphicTest, AMissingPackLeavesTheModelsOwnWalkAndAMissingModelNoFigure)
{
    StartScene();
    {
        CTestLog log;
        SmartPtr<CCharacterGraphic> node = Make(CPedestrianManager::MALE_MODEL, "gfx/pedestrians/NoSuchPack.x");
        ASSERT_TRUE(node);
        EXPECT_EQ(log.Count("WARNING: CCharacterGraphic::Initialize could not merge animation pack "
                            "gfx/pedestrians/NoSuchPack.x"),
                  1u);
        EXPECT_EQ(node->GetDefaultAnimation(), 0);
    }
    {
        CTestLog log;
        EXPECT_FALSE(Make("gfx/pedestrians/NoSuchModel.x", CPedestrianManager::ANIMATION_PACK));
        EXPECT_EQ(log.Count("ERROR: CCharacterGraphic::Initialize FAILED to load model: gfx/pedestrians/NoSuchModel.x"),
                  1u);
    }
    {
        CTestLog log;
        SmartPtr<CCharacterGraphic> none;
        none.Attach(CreateCharacterGraphic(nullptr, CPedestrianManager::MALE_MODEL, nullptr, nullptr, nullptr, 0,
                                           nullptr));
        EXPECT_FALSE(none);
        EXPECT_EQ(log.Count("CreateCharacterGraphic - scene ptr is NULL"), 1u);
    }
}

TEST_F(CharacterGraphicTest, KeepsAtMostEighteenColours)
{
    StartScene();
    float colours[20][4] = {};
    for (int i = 0; i < 20; ++i) {
        colours[i][0] = float(i + 1);
    }
    SmartPtr<CCharacterGraphic> all = Make(CPedestrianManager::MALE_MODEL, nullptr, colours, 20);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->GetColor(17)[0], 18.0f);
    EXPECT_EQ(all->GetColor(18), nullptr);
    SmartPtr<CCharacterGraphic> few = Make(CPedestrianManager::MALE_MODEL, nullptr, colours, 2);
    ASSERT_TRUE(few);
    EXPECT_EQ(few->GetColor(1)[0], 2.0f);
    EXPECT_EQ(few->GetColor(2)[0], 0.0f);
}
