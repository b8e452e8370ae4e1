// The settings the unit screens give their scene views, over the sample
// data and the null device: what each setter marks, the framing kept
// between rebuilds, an explicit camera over any unit, the stages of the
// design page, the designs list and the card picture, and the cloth poses.
#include "game/Screens/UnitScreens/UnitSceneViewSettings.h"

#include "engine/Core/SmartPtr.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/ResourceManager.h"
#include "game/Defs/AnimationTypeNames.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Shell/HeadlessGame.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
class UnitSceneViewSettingsTest : public SceneNodeGraphicsTest
{
protected:
    // The models load from the install folder.
    UnitSceneViewSettingsTest() : m_PreviousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
    }
    ~UnitSceneViewSettingsTest() override { std::filesystem::current_path(m_PreviousFolder); }

    static void SetUpTestSuite()
    {
        s_MadeResourceManager = CResourceManager::GetGlobal() == nullptr;
        ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1);
    }
    static void TearDownTestSuite()
    {
        UnloadHeadlessDefinitions();
        if (s_MadeResourceManager) {
            CResourceManager::ReleaseGlobal();
        }
    }

    static UnitPtr<CUnit> Make(const char* typeName, int32_t objectId)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(typeName));
        EXPECT_TRUE(type) << typeName;
        UnitPtr<CUnit> unit(new CUnit(type.Get(), nullptr, nullptr));
        unit->SetObjectID(objectId);
        return unit;
    }

    static void Mount(CUnit& unit)
    {
        std::vector<CGameItemType*> items;
        for (const char* name : {"Item_AshSpear", "Item_FellPony"}) {
            items.push_back(FindGameItemType(name, 0));
            ASSERT_NE(items.back(), nullptr) << name;
        }
        unit.SetEquipment(items);
        for (CGameItemType* item : items) {
            item->Release();
        }
    }

    static std::unique_ptr<CUnitSceneViewWindow> MakeView()
    {
        auto view = std::make_unique<CUnitSceneViewWindow>();
        view->SetPosition(100, 80);
        view->SetSize(256, 256);
        view->UpdateViewport();
        return view;
    }

    static GFXVector3 Eye(const CUnitSceneViewWindow& view)
    {
        GFXVector3 eye;
        view.GetCamera()->GetEye(&eye);
        return eye;
    }

    static void ExpectEye(const CUnitSceneViewWindow& view, float x, float y, float z)
    {
        const GFXVector3 eye = Eye(view);
        EXPECT_NEAR(eye.x, x, 0.01f);
        EXPECT_NEAR(eye.y, y, 0.01f);
        EXPECT_NEAR(eye.z, z, 0.01f);
    }

    static bool s_MadeResourceManager;
    std::filesystem::path m_PreviousFolder;
};

bool UnitSceneViewSettingsTest::s_MadeResourceManager = false;
} // namespace

// The animation pair marks only a change; a cut-scene name marks its stage
// again even when it is the same name; a null name is an empty one.
TEST_F(UnitSceneViewSettingsTest, SettersMarkWhatTheNextRebuildRedoes)
{
    UnitPtr<CUnit> unit = Make("Human_Female", 11);
    auto view = MakeView();
    ShowDesignPreview(*view, unit.get(), 2);
    ASSERT_FALSE(view->GetDirtyFlags().cutScene);
    ASSERT_FALSE(view->GetDirtyFlags().animation);

    view->SetAnimation(2, 0);
    EXPECT_FALSE(view->GetDirtyFlags().animation) << "the pair shown";
    view->SetAnimation(2, 1);
    EXPECT_TRUE(view->GetDirtyFlags().animation) << "another index";
    view->RefreshScene();
    view->SetAnimation(CLOTH_POSE_ANIMATION_TYPE, 1);
    EXPECT_TRUE(view->GetDirtyFlags().animation) << "another type";

    view->SetCutSceneName(UNIT_DESIGN_FAR_CUT_SCENE);
    EXPECT_TRUE(view->GetDirtyFlags().cutScene) << "the same name again";
    view->RefreshScene();
    view->SetCutSceneName(nullptr);
    EXPECT_TRUE(view->GetDirtyFlags().cutScene);
    EXPECT_EQ(view->GetCutSceneName(), "");
}

// Without a camera of the stage the view frames the unit and keeps that
// framing: a second rebuild of the same unit stands where the first did.
// An explicit camera is followed whatever the unit's size.
TEST_F(UnitSceneViewSettingsTest, TheFramingIsKeptAndAGivenCameraIsFollowed)
{
    UnitPtr<CUnit> walker = Make("Human_Female", 21);
    auto view = MakeView();
    CTestLog log;
    SUnitSceneViewSettings framed;
    framed.cutScene = "NoSuchStage";
    framed.frameUnit = true;
    ShowUnitInSceneView(*view, walker.get(), framed);
    ASSERT_TRUE(view->IsCameraSet()) << "the framing is kept as the camera";
    const GFXVector3 first = Eye(*view);
    SUnitSceneViewSettings again;
    again.cutScene = "NoSuchStage";
    ShowUnitInSceneView(*view, walker.get(), again);
    ExpectEye(*view, first.x, first.y, first.z);

    SUnitSceneCamera camera;
    camera.target[1] = 40.0f;
    camera.position[0] = 15.0f;
    camera.position[1] = 60.0f;
    camera.position[2] = -150.0f;
    camera.fieldOfView = 0.5f;
    UnitPtr<CUnit> rider = Make("Outriders", 22);
    Mount(*rider);
    for (CUnit* unit : {walker.get(), rider.get()}) {
        SCOPED_TRACE(unit->GetUnitType()->GetInternalName());
        SUnitSceneViewSettings given;
        given.cutScene = "NoSuchStage";
        given.frameUnit = true;
        given.camera = &camera;
        ShowUnitInSceneView(*view, unit, given);
        ExpectEye(*view, 15.0f, 60.0f, -150.0f);
        EXPECT_NEAR(view->GetCamera()->GetFieldOfView(), 0.5f, 1e-5f);
    }
}

// Each screen's stage: the design page from further off than the designs
// list, a rider through the stage's mounted camera; the card picture in
// its cloth pose, rebuilt whole.
TEST_F(UnitSceneViewSettingsTest, EachScreenStagesItsOwnCutScene)
{
    UnitPtr<CUnit> walker = Make("Human_Female", 31);
    auto view = MakeView();
    CTestLog log;
    ShowDesignPreview(*view, walker.get(), 2);
    EXPECT_EQ(view->GetCutSceneName(), "UnitDesign_Far");
    EXPECT_EQ(view->GetAnimationType(), 2);
    EXPECT_EQ(view->GetAnimationIndex(), 0);
    EXPECT_FALSE(view->IsCameraSet()) << "the stage's camera, not a framing";
    ExpectEye(*view, 0.0f, 50.0f, 230.0f);

    ShowDesignListPreview(*view, walker.get(), 2);
    EXPECT_EQ(view->GetCutSceneName(), "UnitDesign_Close");
    ExpectEye(*view, 0.0f, 62.0f, 130.0f);

    UnitPtr<CUnit> rider = Make("Outriders", 32);
    Mount(*rider);
    ShowDesignListPreview(*view, rider.get(), 2);
    ASSERT_TRUE(view->IsMountedShown());
    ExpectEye(*view, -70.0f, 85.0f, 190.0f);
    EXPECT_EQ(log.Read().find("No cutscene"), std::string::npos) << log.Read();

    const uint32_t stages = view->GetRebuildCounts().stages;
    ShowCardPose(*view, walker.get(), 1);
    EXPECT_EQ(view->GetCutSceneName(), "InfoCardCutScene");
    EXPECT_EQ(view->GetAnimationType(), 11);
    EXPECT_EQ(view->GetAnimationIndex(), 1);
    EXPECT_GT(view->GetRebuildCounts().stages, stages);
    const CUnitSceneViewWindow::SDirtyFlags flags = view->GetDirtyFlags();
    EXPECT_FALSE(flags.cutScene);
    EXPECT_FALSE(flags.model);
    EXPECT_FALSE(flags.animation);
    ExpectEye(*view, 0.0f, 48.0f, 190.0f);
}

// The humans' pack has two cloth poses, each with its camera; a pack
// without cloth poses and an unknown pack have none.
TEST_F(UnitSceneViewSettingsTest, TheClothPosesOfAPackWithTheirCameras)
{
    const std::vector<SClothPose> poses = CollectClothPoses("Anim_Human");
    ASSERT_EQ(poses.size(), 2u);
    EXPECT_EQ(poses[0].index, 0);
    EXPECT_EQ(poses[0].animation, "Unit_ClothPose");
    EXPECT_FLOAT_EQ(poses[0].camera.position[2], 46.0f);
    EXPECT_FLOAT_EQ(poses[0].camera.target[1], 76.0f);
    EXPECT_NEAR(poses[0].camera.fieldOfView, 40.0f * 3.1415927f / 180.0f, 1e-5f);
    EXPECT_EQ(poses[1].index, 1);
    EXPECT_NE(poses[1].animation, poses[0].animation);
    EXPECT_FALSE(poses[1].thumbnail.empty());
    EXPECT_GT(poses[1].camera.fieldOfView, 0.0f);

    EXPECT_TRUE(CollectClothPoses("Anim_NoSuchPack").empty());
    EXPECT_TRUE(CollectClothPoses(nullptr).empty());
    EXPECT_TRUE(CollectClothPoses("Anim_Wolf").empty());
}
