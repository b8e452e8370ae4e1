#include "engine/CutScene.h"

#include "engine/Animation/IAnimationNode.h"
#include "engine/BackgroundNode.h"
#include "engine/Camera.h"
#include "engine/Core/SmartPtr.h"
#include "engine/CutSceneCamera.h"
#include "engine/CutSceneObject.h"
#include "engine/DXSasEngine/DXSASDrawManagerNode.h"
#include "engine/GUI/SceneViewWindow.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Scene.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNode.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace
{
SmartPtr<CCutSceneCamera> MakeCutSceneTestCamera(const char* name, SVector3 position, SVector3 lookAt)
{
    SmartPtr<CCutSceneCamera> camera(new CCutSceneCamera());
    camera->SetName(name);
    camera->SetPosition(position);
    camera->SetLookAt(lookAt);
    camera->SetNearPlane(0.5f);
    camera->SetFarPlane(300.0f);
    return camera;
}

// A stage of three cameras ("Wide", "Close", "Top"; camera 2 active), a
// backdrop, a static model and a smoke effect.
SmartPtr<CCutScene> MakeCutSceneTestStage()
{
    SmartPtr<CCutScene> cutScene(new CCutScene());
    SmartPtr<CCutSceneObjectBackground> backdrop(new CCutSceneObjectBackground());
    backdrop->SetImageName("Gfx\\CutScenes\\Meadow_Backdrop.png");
    cutScene->AddObject(backdrop.Get());
    SmartPtr<CCutSceneObjectStaticModel> tree(new CCutSceneObjectStaticModel());
    tree->SetType(CUTSCENE_OBJECT_STATIC_MODEL);
    tree->SetModelName("Gfx\\Models\\Tree.hkb");
    cutScene->AddObject(tree.Get());
    SmartPtr<CCutSceneObjectParticles> smoke(new CCutSceneObjectParticles());
    smoke->SetType(CUTSCENE_OBJECT_PARTICLES);
    smoke->SetEffectName("CampfireSmoke");
    cutScene->AddObject(smoke.Get());
    cutScene->AddObject(nullptr);
    cutScene->AddCamera(MakeCutSceneTestCamera("Wide", {0, 10, -40}, {0, 0, 0}).Get());
    cutScene->AddCamera(MakeCutSceneTestCamera("Close", {0, 10, -20}, {0, 0, 0}).Get());
    cutScene->AddCamera(MakeCutSceneTestCamera("Top", {0, 50, 0}, {0, 0, 1}).Get());
    cutScene->AddCamera(nullptr);
    cutScene->SetActiveCamera(2);
    return cutScene;
}

// The window's scene lists exactly the cut scene's cameras, in order: the
// index past them keeps the last one chosen.
void ExpectSceneListsCutSceneCameras(CScene& scene, const CCutScene& cutScene)
{
    ICamera* active = scene.GetCamera();
    const auto& cameras = cutScene.GetCameras();
    for (size_t i = 0; i < cameras.size(); ++i) {
        scene.SetActiveCamera(int32_t(i));
        EXPECT_EQ(scene.GetCamera(), cameras[i]->GetCamera()) << i;
    }
    scene.SetActiveCamera(int32_t(cameras.size()));
    EXPECT_EQ(scene.GetCamera(), cameras.back()->GetCamera());
    scene.SetCamera(active);
}
} // namespace

TEST(CutScene, ObjectMatrixIsScaleThenRotationThenTranslation)
{
    struct SCase
    {
        const char* name;
        SVector3 position;
        SVector3 rotation;
        SVector3 scale;
        float expected[16];
    };
    const SCase cases[] = {
        {"unrotated: the scale on the diagonal", {1, 0, 0}, {0, 0, 0}, {2, 2, 2},
         {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1}},
        // A quarter turn about y takes x onto -z (row vectors, left-handed);
        // each axis keeps its own scale through the turn.
        {"turned: whole rows scaled", {0, 5, 0}, {0, 1.5707964f, 0}, {2, 3, 4},
         {0, 0, -2, 0, 0, 3, 0, 0, 4, 0, 0, 0, 0, 5, 0, 1}},
        {"no scale given: nothing left", {0, 0, 0}, {0.3f, 0.2f, 0.1f}, {0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GFXMatrix m = BuildCutSceneObjectMatrix(c.position, c.rotation, c.scale);
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(m.m[i], c.expected[i], 1e-6f) << i;
        }
    }
}

TEST(CutScene, AttachingListsEveryCameraWithTheChosenOneActive)
{
    CTestLog log;
    MWin screen;
    screen.SetPosition(5, 5);
    CSceneViewWindow window(&screen);
    window.SetPosition(10, 20);
    window.SetSize(300, 200);
    ASSERT_EQ(window.CreateWindowScene(), S_OK);
    CScene& scene = *window.GetScene();
    SmartPtr<CSceneNode> own(new CSceneNode());
    own->SetName("OwnModel");
    ASSERT_EQ(window.AddSceneNode(own.Get()), S_OK);

    SmartPtr<CCutScene> cutScene = MakeCutSceneTestStage();
    // No match keeps the index chosen before.
    cutScene->SetActiveCameraByName("Nowhere");
    EXPECT_EQ(cutScene->GetActiveCamera(), 2);
    cutScene->SetSceneViewWindow(&window);

    EXPECT_EQ(window.GetCutScene(), cutScene.Get());
    ASSERT_EQ(cutScene->GetCameras().size(), 3u);
    const CCamera* top = cutScene->GetCameras()[2]->GetCamera();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(scene.GetCamera(), top);
    ExpectSceneListsCutSceneCameras(scene, *cutScene);

    // The camera looks from its place at its point, its target, inside the
    // window's rectangle on the screen: what measures the distance to the
    // target (the game batches' distance fog) measures the scene's.
    const CCamera& close = *cutScene->GetCameras()[1]->GetCamera();
    GFXVector3 position;
    GFXVector3 direction;
    close.GetFreePose(&position, &direction);
    EXPECT_NEAR(direction.x, 0.0f, 1e-6f);
    EXPECT_NEAR(direction.y, -10.0f, 1e-5f);
    EXPECT_NEAR(direction.z, 20.0f, 1e-5f);
    EXPECT_FLOAT_EQ(position.z, -20.0f);
    GFXVector3 eye;
    GFXVector3 target;
    close.GetEye(&eye);
    close.GetTarget(&target);
    EXPECT_NEAR(std::sqrt((target.y - eye.y) * (target.y - eye.y) + (target.z - eye.z) * (target.z - eye.z)),
                std::sqrt(10.0f * 10.0f + 20.0f * 20.0f), 1e-4f);
    EXPECT_TRUE(close.IsFreeMode());
    EXPECT_TRUE(close.IsYUp());
    GFXViewport viewport;
    close.GetViewport(&viewport);
    EXPECT_EQ(viewport.x, 15u);
    EXPECT_EQ(viewport.y, 25u);
    EXPECT_EQ(viewport.width, 300u);
    EXPECT_EQ(viewport.height, 200u);
    EXPECT_NEAR(close.GetFieldOfView(), 0.78539819f, 1e-6f);

    // The backdrop is the window's picture, first under the root; the static
    // model shows nothing; the smoke makes no node yet and is left out.
    CSceneNode* root = scene.GetRoot();
    ASSERT_EQ(root->GetChildCount(), 2);
    EXPECT_EQ(root->GetChild(0), window.GetBackgroundNode());
    EXPECT_EQ(root->GetChild(1), own.Get());
    const CBackgroundNode* backdrop = dynamic_cast<const CBackgroundNode*>(window.GetBackgroundNode());
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->GetTextureName(), "Gfx\\CutScenes\\Meadow_Backdrop.png");
    for (const CCutSceneObject* object : cutScene->GetObjects()) {
        EXPECT_FALSE(object->HasSceneNode());
    }
    EXPECT_NE(log.Read().find("WARNING: CreateSceneNodeForCutSceneObject failed to initialize scene node for object"),
              std::string::npos);

    // Attached again, the same cameras are listed once each.
    cutScene->SetSceneViewWindow(&window);
    ExpectSceneListsCutSceneCameras(scene, *cutScene);
    EXPECT_EQ(cutScene->GetCameras()[2]->GetCamera(), top);
}

TEST(CutScene, WindowWithoutSceneGetsNoCameraAndNoPicture)
{
    CSceneViewWindow window;
    window.ReleaseWindowScene();
    SmartPtr<CCutScene> cutScene = MakeCutSceneTestStage();
    cutScene->SetSceneViewWindow(&window);
    for (const CCutSceneCamera* camera : cutScene->GetCameras()) {
        EXPECT_FALSE(camera->HasCamera());
    }
    EXPECT_EQ(window.GetBackgroundNode(), nullptr);
    EXPECT_EQ(window.AddSceneNode(nullptr), E_FAIL);
    EXPECT_EQ(window.SetBackgroundImage("Gfx\\CutScenes\\Meadow_Backdrop.png"), E_FAIL);

    // Without a window a camera has no cut scene to take a viewport from
    // once detached, and a background no window to show in.
    SmartPtr<CCutSceneCamera> loose = MakeCutSceneTestCamera("Loose", {}, {0, 0, 1});
    EXPECT_EQ(loose->CreateCamera(), E_FAIL);
    CCutSceneObjectBackground background;
    EXPECT_EQ(background.CreateSceneNode(cutScene.Get(), nullptr), E_POINTER);
    CCutSceneObjectCharacter character;
    EXPECT_EQ(character.CreateSceneNode(cutScene.Get(), nullptr), E_INVALIDARG);
}

TEST(CutScene, WindowAndCutSceneLetGoOfEachOtherInEitherOrder)
{
    // The window goes first: its scene forgets the cameras it never owned,
    // and the cut scene forgets the window.
    SmartPtr<CCutScene> cutScene = MakeCutSceneTestStage();
    {
        CSceneViewWindow window;
        ASSERT_EQ(window.CreateWindowScene(), S_OK);
        cutScene->SetSceneViewWindow(&window);
        EXPECT_EQ(cutScene->GetSceneViewWindow(), &window);
    }
    EXPECT_EQ(cutScene->GetSceneViewWindow(), nullptr);
    ASSERT_TRUE(cutScene->GetCameras()[0]->HasCamera());
    EXPECT_TRUE(cutScene->GetCameras()[0]->GetCamera()->IsFreeMode());

    // Moved to another window, the first lets go; the last reference of the
    // caller dropped, the window still holds it while it shows.
    CSceneViewWindow first;
    CSceneViewWindow second;
    ASSERT_EQ(first.CreateWindowScene(), S_OK);
    ASSERT_EQ(second.CreateWindowScene(), S_OK);
    cutScene->SetSceneViewWindow(&first);
    cutScene->SetSceneViewWindow(&second);
    EXPECT_EQ(first.GetCutScene(), nullptr);
    EXPECT_EQ(first.GetScene()->GetCamera(), nullptr);
    EXPECT_EQ(second.GetCutScene(), cutScene.Get());
    CCutScene* shown = cutScene.Get();
    cutScene.Reset();
    EXPECT_EQ(shown->GetRefCount(), 1);
    EXPECT_EQ(second.GetScene()->GetCamera(), shown->GetCameras()[2]->GetCamera());
    // The scene goes with the window's letting go, the cut scene last.
    second.ReleaseWindowScene();
    EXPECT_EQ(second.GetCutScene(), nullptr);
}

// Characters over the recording device with the install's walker and the
// animation node's effect.
class CutSceneCharacterTest : public NullDrawManagerTest
{
protected:
    CutSceneCharacterTest() : previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        AddResourceFilePath("Gfx", "*.hkb");
    }

    ~CutSceneCharacterTest() override
    {
        window.reset();
        drawManager.Uninitialize();
        std::filesystem::current_path(previousFolder);
    }

    static SmartPtr<CCutSceneObjectCharacter> MakeCharacter(const char* effect)
    {
        SmartPtr<CCutSceneObjectCharacter> walker(new CCutSceneObjectCharacter());
        walker->SetType(CUTSCENE_OBJECT_CHARACTER);
        walker->SetModelName("Gfx\\Models\\Walker.hkb");
        walker->SetEffectName(effect);
        walker->SetPosition({1, 0, 0});
        walker->SetScale({2, 2, 2});
        return walker;
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CSceneViewWindow> window{new CSceneViewWindow()};
};

TEST_F(CutSceneCharacterTest, CharacterBecomesAnAnimationNodeLitByTheCutScene)
{
    ASSERT_EQ(Start(), S_OK);
    ASSERT_EQ(drawManager.InstallAnimationCore(), S_OK);
    ASSERT_EQ(window->CreateWindowScene(), S_OK);
    CTestLog log;
    SmartPtr<CCutScene> cutScene(new CCutScene());
    cutScene->SetAmbientLight(SCutSceneColor{0.2f, 0.3f, 0.4f, 1.0f});
    cutScene->SetRimLightColor1(SCutSceneColor{0.5f, 0.0f, 0.25f, 1.0f});
    SmartPtr<CCutSceneObjectCharacter> walker = MakeCharacter("Gfx\\fx\\fxo\\AnimationNode.fxo");
    SmartPtr<CCutSceneObjectCharacter> broken = MakeCharacter("Gfx\\fx\\fxo\\NoSuchEffect.fxo");
    cutScene->AddObject(broken.Get());
    cutScene->AddObject(walker.Get());
    cutScene->SetSceneViewWindow(window.get());

    // The one whose effect is missing is left out; the other stands.
    EXPECT_FALSE(broken->HasSceneNode());
    EXPECT_NE(log.Read().find("WARNING: CreateSceneNodeForCutSceneObject failed to initialize scene node for object"),
              std::string::npos);
    SmartPtr<CSceneNode> node;
    node.Attach(walker->GetSceneNode());
    ASSERT_TRUE(node);
    CSceneNode* root = window->GetScene()->GetRoot();
    ASSERT_EQ(root->GetChildCount(), 1);
    EXPECT_EQ(root->GetChild(0), node.Get());
    const float expected[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1};
    GFXMatrix local;
    node->GetLocalMatrix(&local);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(local.m[i], expected[i]) << i;
    }
    IAnimationNode* animation = nullptr;
    ASSERT_TRUE(node->QueryInterface(IID_ANIMATION_NODE, reinterpret_cast<void**>(&animation)));
    SmartPtr<IAnimationNode> held;
    held.Attach(animation);
    EXPECT_EQ(animation->GetSkeletonCount(), 1u);
    float rgba[4];
    animation->GetLightAmbient(rgba);
    EXPECT_FLOAT_EQ(rgba[1], 0.3f);
    animation->GetRimLightDiffuse1(rgba);
    EXPECT_FLOAT_EQ(rgba[2], 0.25f);

    // Attached again, the node it holds is added again, not made anew.
    cutScene->SetSceneViewWindow(window.get());
    SmartPtr<CSceneNode> again;
    again.Attach(walker->GetSceneNode());
    EXPECT_EQ(again.Get(), node.Get());
}
