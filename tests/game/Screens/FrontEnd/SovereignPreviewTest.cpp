#include "game/Screens/FrontEnd/SovereignPreview.h"

#include "engine/Core/SmartPtr.h"
#include "engine/CutScene.h"
#include "engine/CutSceneCamera.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ModelViewWindow.h"
#include "engine/GUI/SceneViewWindow.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNode.h"
#include "game/Defs/AnimationTypeNames.h"
#include "game/Defs/CutScene/CutSceneData.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/Objects/Unit.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"
#include "tests/TestPaths.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{
// The figure's characters: the figure itself (a type's model alone) or the
// members of the preview unit's stack.
std::vector<CCharacterGraphic*> PreviewCharacters(CSceneNode* figure)
{
    std::vector<CCharacterGraphic*> characters;
    if (auto* character = dynamic_cast<CCharacterGraphic*>(figure)) {
        characters.push_back(character);
    }
    void* face = nullptr;
    if (figure != nullptr && figure->QueryInterface(IID_MULTI_CHARACTER_GRAPHIC, &face)) {
        auto* stack = static_cast<IMultiCharacterGraphic*>(face);
        for (uint32_t i = 0; i < stack->GetMemberCount(); ++i) {
            SmartPtr<CSceneNode> member;
            member.Attach(stack->GetMember(i));
            if (auto* character = dynamic_cast<CCharacterGraphic*>(member.Get())) {
                characters.push_back(character);
            }
        }
        stack->Release();
    }
    return characters;
}

GFXVector3 Eye(const CModelViewWindow& view)
{
    GFXVector3 eye;
    view.GetCamera()->GetEye(&eye);
    return eye;
}

// The stage camera the cut scene names as its active one.
GFXVector3 StageCameraPosition()
{
    SmartPtr<CCutScene> stage;
    stage.Attach(CreateCutSceneByName(CSovereignPreview::CUT_SCENE_NAME));
    if (!stage || stage->GetCameras().empty()) {
        return {};
    }
    const int32_t active = stage->GetActiveCamera();
    const CCutSceneCamera* shot = stage->GetCameras()[active >= 0 ? size_t(active) : 0];
    return {shot->GetPosition().x, shot->GetPosition().y, shot->GetPosition().z};
}
} // namespace

// The sample data's definitions; the figure of the sample sovereign in a
// scene view (the sovereign screen's portrait) and in a plain model view
// (the opponents screen's), before any game and in a game.
class SovereignPreviewTest : public SceneNodeGraphicsTest, public ::testing::WithParamInterface<bool>
{
protected:
    // The figures' models and effects load from the install folder, over
    // the null device.
    SovereignPreviewTest() : m_PreviousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
    }
    ~SovereignPreviewTest() override { std::filesystem::current_path(m_PreviousFolder); }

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

    void SetUp() override
    {
        if (GetParam()) {
            SHeadlessGameSetup setup;
            setup.mapName = "City_Test";
            setup.computerPlayers = 1;
            setup.humanFirstPlayer = true;
            setup.seed = 3;
            ASSERT_EQ(StartHeadlessGame(setup), 1);
            ASSERT_NE(GetWorld(), nullptr);
        }
        m_Type.Attach(FindUnitTypeByName("Sovereign_Brightwater"));
        ASSERT_TRUE(m_Type);
    }

    void TearDown() override
    {
        m_Type.Reset();
        if (GetParam()) {
            EndHeadlessGame();
        }
    }

    // Laid out as the portraits are: a view of a portrait's size away from
    // the screen's corner.
    static void Place(CModelViewWindow& view)
    {
        view.SetPosition(272, 108);
        view.SetSize(344, 360);
        view.UpdateViewport();
    }

    // Every character of the figure as the portrait stages it: no distance
    // fog (the free stage camera's target sits a step before its eye, so
    // the map's fog drowned the figure), no zoom curve or unit size option,
    // its own light.
    static void ExpectStaged(CSovereignPreview& preview)
    {
        const std::vector<CCharacterGraphic*> characters = PreviewCharacters(preview.PeekFigureNode());
        ASSERT_FALSE(characters.empty());
        for (CCharacterGraphic* character : characters) {
            EXPECT_FALSE(character->IsFogEnabled());
            EXPECT_EQ(character->GetScaleOnZoom(), 0);
            EXPECT_EQ(character->GetIgnoreUnitScaleOption(), 1);
            EXPECT_LE(character->GetModelScale(), 1.15f);
        }
    }

    // A second of the update tick leaves the camera looking where it did:
    // the view does not turn the stage camera off the figure.
    static void ExpectStill(CModelViewWindow& view)
    {
        GFXVector3 before;
        view.GetCamera()->GetForward(&before);
        view.HandleMessage(&view, MakeMWinMessage(MWIN_TICK, view.GetId()), 1000, 0);
        GFXVector3 after;
        view.GetCamera()->GetForward(&after);
        EXPECT_NEAR(after.x, before.x, 1e-4f);
        EXPECT_NEAR(after.y, before.y, 1e-4f);
        EXPECT_NEAR(after.z, before.z, 1e-4f);
    }

    SmartPtr<CUnitType> m_Type;
    static bool s_MadeResourceManager;
    std::filesystem::path m_PreviousFolder;
};

bool SovereignPreviewTest::s_MadeResourceManager = false;

TEST_P(SovereignPreviewTest, TheSceneViewShowsTheFigureOnTheCutScenesStage)
{
    CTestLog log;
    auto view = std::make_unique<CSceneViewWindow>();
    Place(*view);
    CSovereignPreview preview;
    preview.SetView(view.get());
    ASSERT_EQ(preview.SetUnitType(m_Type.Get()), 1) << log.Read();
    ASSERT_NE(view->GetCutScene(), nullptr);
    EXPECT_NE(view->GetBackgroundNode(), nullptr);
    const GFXVector3 stage = StageCameraPosition();
    const GFXVector3 eye = Eye(*view);
    EXPECT_NEAR(eye.x, stage.x, 0.01f);
    EXPECT_NEAR(eye.y, stage.y, 0.01f);
    EXPECT_NEAR(eye.z, stage.z, 0.01f);
    ExpectStaged(preview);
    ExpectStill(*view);
    // The next figure is staged alike.
    ASSERT_EQ(preview.SetUnitType(m_Type.Get()), 1);
    ExpectStaged(preview);
    preview.Release();
    EXPECT_EQ(view->GetCutScene(), nullptr);
}

TEST_P(SovereignPreviewTest, APlainModelViewTakesTheStageCameraAndBackdrop)
{
    auto view = std::make_unique<CModelViewWindow>();
    Place(*view);
    CSovereignPreview preview;
    preview.SetView(view.get());
    ASSERT_EQ(preview.SetUnitType(m_Type.Get()), 1);
    EXPECT_EQ(view->GetContentNode(), preview.PeekFigureNode());
    EXPECT_NE(view->GetBackgroundNode(), nullptr);
    ASSERT_NE(view->GetCamera(), nullptr);
    EXPECT_TRUE(view->GetCamera()->IsFreeMode());
    const GFXVector3 stage = StageCameraPosition();
    const GFXVector3 eye = Eye(*view);
    EXPECT_NEAR(eye.x, stage.x, 0.01f);
    EXPECT_NEAR(eye.y, stage.y, 0.01f);
    EXPECT_NEAR(eye.z, stage.z, 0.01f);
    ExpectStaged(preview);
    ExpectStill(*view);
    preview.Release();
    EXPECT_EQ(view->GetContentNode(), nullptr);
}

// The sovereign screen's portrait: the view is handed a preview unit (also
// before any game) in the order it is driven, and stages it itself.
TEST_P(SovereignPreviewTest, AUnitSceneViewIsHandedThePreviewUnit)
{
    CTestLog log;
    auto view = std::make_unique<CUnitSceneViewWindow>();
    Place(*view);
    CSovereignPreview preview;
    preview.SetView(view.get());
    // The view's idle is the held animation type Idle: as a type, the
    // builder's idle 17 is an attack.
    preview.SetUnitType(m_Type.Get());
    SmartPtr<CUnit> first(preview.PeekPreviewUnit());
    ASSERT_TRUE(first) << log.Read();
    EXPECT_EQ(first->GetName(), CSovereignPreview::PREVIEW_UNIT_NAME);
    EXPECT_EQ(first->GetUnitType(), m_Type.Get());
    EXPECT_EQ(view->GetUnit(), first.Get());
    EXPECT_EQ(view->GetCutSceneName(), CSovereignPreview::CUT_SCENE_NAME);
    EXPECT_EQ(view->GetAnimationType(), IDLE_ANIMATION_TYPE);
    EXPECT_EQ(view->GetAnimationIndex(), -1);
    EXPECT_EQ(preview.PeekFigureNode(), view->GetUnitNode());

    const CUnitSceneViewWindow::SRebuildCounts before = view->GetRebuildCounts();

    // The next sovereign: a new unit, the one before destroyed; on the same
    // stage only the figure is built anew.
    preview.SetUnitType(m_Type.Get());
    ASSERT_NE(preview.PeekPreviewUnit(), nullptr);
    EXPECT_NE(preview.PeekPreviewUnit(), first.Get());
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_EQ(view->GetUnit(), preview.PeekPreviewUnit());
    EXPECT_EQ(view->GetRebuildCounts().stages, before.stages);
    EXPECT_EQ(view->GetRebuildCounts().figures, before.figures + 1);
    EXPECT_NE(view->GetUnitNode(), nullptr);

    SmartPtr<CUnit> second(preview.PeekPreviewUnit());
    preview.Release();
    EXPECT_EQ(view->GetUnit(), nullptr);
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(preview.PeekPreviewUnit(), nullptr);
}

// A preview unit has no owner: its design, the faction its sovereign leads,
// colours its figure as in the game (hair, gloves and boots came out black).
TEST_P(SovereignPreviewTest, TheUnitSceneViewsFigureWearsTheFactionsColours)
{
    SmartPtr<CFactionConfig> faction;
    faction.Attach(FindFactionByName(m_Type->GetFactionToLead().c_str()));
    ASSERT_TRUE(faction);
    float expected[CCharacterGraphic::COLOR_COUNT][4] = {};
    faction->GetColorTable(expected, CCharacterGraphic::COLOR_COUNT);
    for (const CUnitType::SColorEntry& entry : m_Type->GetColors()) {
        if (entry.slot >= 0 && entry.slot < CCharacterGraphic::COLOR_COUNT) {
            std::copy(entry.rgba, entry.rgba + 4, expected[entry.slot]);
        }
    }
    auto view = std::make_unique<CUnitSceneViewWindow>();
    Place(*view);
    CSovereignPreview preview;
    preview.SetView(view.get());
    ASSERT_EQ(preview.SetUnitType(m_Type.Get()), 1);
    const std::vector<CCharacterGraphic*> characters = PreviewCharacters(preview.PeekFigureNode());
    ASSERT_FALSE(characters.empty());
    bool coloured = false;
    for (int32_t slot = 0; slot < CCharacterGraphic::COLOR_COUNT; ++slot) {
        SCOPED_TRACE(slot);
        const float* colour = characters.front()->GetColor(slot);
        ASSERT_NE(colour, nullptr);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(colour[i], expected[slot][i]);
        }
        coloured = coloured || colour[0] + colour[1] + colour[2] > 0.0f;
    }
    EXPECT_TRUE(coloured);
}

// Shown, changed and taken away, in each kind of view, a preview leaves the
// thread's game generator where it was: the front end's draws (the
// opponents' kingdom names) and a game started after it come out the same.
TEST_P(SovereignPreviewTest, APreviewLeavesTheGameGeneratorAsItFoundIt)
{
    const struct
    {
        const char* name;
        std::unique_ptr<CModelViewWindow> (*make)();
    } cases[] = {
        {"unit scene view", [] { return std::unique_ptr<CModelViewWindow>(new CUnitSceneViewWindow()); }},
        {"scene view", [] { return std::unique_ptr<CModelViewWindow>(new CSceneViewWindow()); }},
        {"model view", [] { return std::make_unique<CModelViewWindow>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CModelViewWindow> view = c.make();
        Place(*view);
        platform::CrtSrand(4711);
        const uint32_t before = platform::CrtRandState();
        CSovereignPreview preview;
        preview.SetView(view.get());
        ASSERT_EQ(preview.SetUnitType(m_Type.Get()), 1);
        EXPECT_EQ(platform::CrtRandState(), before);
        ASSERT_EQ(preview.SetUnitType(m_Type.Get()), 1);
        preview.Clear();
        preview.Release();
        EXPECT_EQ(platform::CrtRandState(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(WorldOrNone, SovereignPreviewTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "InAGame" : "BeforeAnyGame";
                         });
