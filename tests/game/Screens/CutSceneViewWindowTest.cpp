// The cut-scene view on the null device: its post effects from the shell's
// settings and the video preferences, the render-mode command, the
// render-target operations, its draw nodes and a particle effect's end.

#include "game/Screens/CutSceneViewWindow.h"

#include "engine/Core/Hash.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DXSasEngine/DXSASDrawManagerNode.h"
#include "engine/DXSasEngine/DXSASEffect.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DXSasEngine/DXSASManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinNode.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "game/CutSceneDrawManagerNode.h"
#include "game/DrawNodeRenderModes.h"
#include "game/SceneNodes/ParticleEffectNode.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/game/Objects/ScopedEffectManager.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
// The engine's own effect and what it includes, and the view's two.
const char* const SCREEN_SPACE_EFFECT = "Gfx/fx/fxo/ScreenSpace.fxo";
// The include is not asked for by name in these tests. It is copied because the compiled engine
// effect refers to it.
const char* const SCREEN_SPACE_INCLUDE = "Gfx/fx/include/ScreenSpaceCommon.fxh";
// The folder name comes twice because Install registers Gfx as the resource folder, while the view
// asks for gfx/fx/fxo/post_bloom.fxo inside it. Together they give Gfx/gfx/fx/fxo/post_bloom.fxo.
const char* const BLOOM_SOURCE = "Gfx/gfx/fx/fxo/post_bloom.fxo";
const char* const HDR_SOURCE = "Gfx/gfx/fx/fxo/post_hdr.fxo";

// Makes the inherited override pointer settable, so that a test can switch a render override on
// and off around single calls. The pointer is borrowed: the test that sets it must clear it before
// the object goes.
class CRenderOverrideShell : public CEmptyGameShell
{
public:
    void SetRenderOverride(void* renderOverride) { m_RenderOverride = renderOverride; }
};

// An install of its own holding the effect files given (the engine's
// screen-space effect always), a shell for the post-effect settings and a
// preferences store of its own.
class CutSceneViewWindowTest : public SceneNodeGraphicsTest
{
protected:
    // The working folder is remembered here, before Install moves the process into the test's own
    // folder, so the destructor can move back.
    CutSceneViewWindowTest() : m_PreviousFolder(std::filesystem::current_path())
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::error_code error;
        // The running test's name is part of the folder name, so two tests of this fixture do not
        // share an install or a Prefs.ini.
        m_Install = std::filesystem::temp_directory_path(error) / (std::string("sundermoor_cut_view_") + info->name());
        // A folder left by an interrupted run has to go first: copy_file refuses to overwrite by
        // default, so the first Copy would throw on the old file.
        std::filesystem::remove_all(m_Install, error);
        std::filesystem::create_directories(m_Install, error);
        // The global holds a plain pointer to a member of this fixture, so the destructor must
        // clear it before the member dies.
        SetBasicGameShell(&m_Shell);
        SetPrefs(std::make_unique<CPrefs>((m_Install / "Prefs.ini").string(), 0));
    }

    ~CutSceneViewWindowTest() override
    {
        // The globals are cleared while m_Shell and the install still exist. This body also runs
        // before the base fixture's destructor, so the effect objects are released while the
        // graphics set-up they were made on still stands.
        SetPrefs(nullptr);
        SetBasicGameShell(nullptr);
        ReleaseAllDXSASObjects();
        // The process must leave the install before it is removed, as Windows does not delete a
        // folder that is some process's current one.
        std::filesystem::current_path(m_PreviousFolder);
        std::error_code error;
        std::filesystem::remove_all(m_Install, error);
    }

    // Call this before a view is opened, since the set-up loads its effects from here. A file not
    // listed is absent from the install, which is how a test gets a missing effect.
    void Install(std::initializer_list<const char*> files)
    {
        const std::filesystem::path data(GetTestDataDir());
        Copy(data, SCREEN_SPACE_EFFECT);
        Copy(data, SCREEN_SPACE_INCLUDE);
        for (const char* file : files) {
            Copy(data, file);
        }
        // The order matters: the resource folder Gfx is given as a relative path, so the process
        // has to be inside the install before the folder is registered.
        std::filesystem::current_path(m_Install);
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
    }

    void Copy(const std::filesystem::path& data, const char* file)
    {
        // The overloads without an error code throw, so a missing test file fails the test here
        // and not later as a puzzling effect warning.
        std::filesystem::create_directories((m_Install / file).parent_path());
        std::filesystem::copy_file(data / file, m_Install / file);
    }

    // The value the effect's parameter holds now.
    static float Parameter(const char* file, const char* name)
    {
        // Reads through the resource manager by file name and not through the view, so the result
        // shows what reached the loaded effect itself. Attach takes over the reference each getter
        // returns, which keeps the read from leaking one.
        CResourceManagerRef resources;
        SmartPtr<CEffectWrapper> wrapper;
        wrapper.Attach(resources.Get()->GetEffect(file, true, true));
        SmartPtr<IGFXEffect> effect;
        if (wrapper) {
            effect.Attach(wrapper->GetEffectObject());
        }
        SmartPtr<IGFXEffectParameter> parameter;
        if (effect) {
            parameter.Attach(effect->GetParameterByName(name));
        }
        // No expected value comes near -99, so a missing file, effect or parameter shows up as a
        // failed comparison and not as a crash.
        float value = -99.0f;
        if (parameter) {
            parameter->GetFloat(&value);
        }
        return value;
    }

    // Gives 1 or 0 for an effect the engine has, and -1 for one it lacks, so a missing effect
    // cannot pass for a disabled one.
    static int32_t Enabled(CDXSASEngine& engine, const char* name)
    {
        SmartPtr<CDXSASEffect> effect;
        effect.Attach(engine.FindEffect(name));
        return effect ? effect->IsEnabled() : -1;
    }

    // A view of a portrait's size, initialised as a screen shows it.
    void Open(CCutSceneViewWindow& view)
    {
        // The size is set first so that the set-up run by Initialize already finds 256 by 256.
        view.SetSize(256, 256);
        view.Initialize();
    }

    CRenderOverrideShell m_Shell;
    std::filesystem::path m_PreviousFolder;
    std::filesystem::path m_Install;
};

TEST_F(CutSceneViewWindowTest, ExactlyOneEffectRunsAndBothTakeTheSettingsEitherWay)
{
    // Both effects are installed, because the test checks that the one switched off still receives
    // its values.
    Install({BLOOM_SOURCE, HDR_SOURCE});
    struct SCase
    {
        const char* name;
        int hdr;
        float offset;           // keeps each case's values apart from the last
        int32_t brightness;     // -1: none stored
        int32_t contrast;
        float brightnessValue;
        float contrastValue;
    };
    // The stored preferences run from 0 to 100. Brightness maps to -0.5 at 0 and 0.5 at 100,
    // contrast to 0 and 2. On a straight line between those ends, the defaults -0.02 and 1.06
    // would stand for 48 and 53. The HDR switch goes off, on and off again, so both directions are
    // tried.
    const SCase cases[] = {
        {"HDR off, the defaults", 0, 0.0f, -1, -1, -0.02f, 1.06f},
        {"HDR on, the top and the bottom", 1, 0.05f, 100, 0, 0.5f, 0.0f},
        {"HDR off again", 0, 0.1f, 0, 100, -0.5f, 2.0f},
    };
    CTestLog log;
    // One view serves all the cases, so the later ones test a change of settings on a live engine
    // and not a fresh set-up.
    CCutSceneViewWindow view;
    bool open = false;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SPostEffectSettings settings;
        settings.hdrLighting = c.hdr;
        // These point into this round's settings. The HDR switch is left out, as it takes no
        // offset. With offsets of 0, 0.05 and 0.1, a value still standing from the round before is
        // 0.05 off and fails the comparison.
        float* values[] = {&settings.softness,        &settings.minTone,         &settings.maxTone,
                           &settings.stride,          &settings.bloomIntensity,  &settings.sceneSaturation,
                           &settings.bloomSaturation, &settings.exposure,        &settings.gaussian,
                           &settings.brightnessBias};
        for (float* value : values) {
            *value += c.offset;
        }
        // The shell must have the settings before the view is opened or refreshed, since the view
        // takes them from there.
        m_Shell.SetPostEffectSettings(settings);
        // The first case stores nothing, so the view has to fall back on its defaults. It must
        // stay first, because the later cases leave their values in the store.
        if (c.brightness >= 0) {
            GetPrefs()->SetInt("Video", "Brightness", c.brightness);
            GetPrefs()->SetInt("Video", "Contrast", c.contrast);
        }
        // First from the set-up, then as a screen's Refresh applies them again.
        if (!open) {
            Open(view);
            open = true;
        } else {
            view.ApplyPostEffectSettings();
        }
        CDXSASEngine* engine = view.GetDXSASEngine();
        ASSERT_NE(engine, nullptr);
        // Exactly one of the two is enabled: with the switch at 0 Bloom gives 1 and HDRLighting 0,
        // with it at 1 the reverse.
        EXPECT_EQ(Enabled(*engine, "Bloom"), c.hdr == 0 ? 1 : 0);
        EXPECT_EQ(Enabled(*engine, "HDRLighting"), c.hdr);
        const struct
        {
            const char* name;
            float value;
        } pushed[] = {
            {"Softness", settings.softness},
            {"MinTone", settings.minTone},
            {"MaxTone", settings.maxTone},
            {"Stride", settings.stride},
            {"BloomIntensity", settings.bloomIntensity},
            {"SceneSaturation", settings.sceneSaturation},
            {"BloomSaturation", settings.bloomSaturation},
            {"Exposure", settings.exposure},
            {"Gaussian", settings.gaussian},
            {"BrightnessBias", settings.brightnessBias},
        };
        // These are read from the HDR effect in every round, also while it is disabled. A later
        // switch to it then needs no value that was skipped earlier.
        for (const auto& p : pushed) {
            EXPECT_FLOAT_EQ(Parameter(CCutSceneViewWindow::HDR_EFFECT_FILE, p.name), p.value) << p.name;
        }
        for (const char* file : {CCutSceneViewWindow::HDR_EFFECT_FILE, CCutSceneViewWindow::BLOOM_EFFECT_FILE}) {
            // The tolerance allows for rounding in the conversion from the stored whole number to
            // the effect's range.
            EXPECT_NEAR(Parameter(file, "Brightness"), c.brightnessValue, 1e-6f) << file;
            EXPECT_NEAR(Parameter(file, "Contrast"), c.contrastValue, 1e-6f) << file;
        }
    }
    // Both effects take the border blend a figure framed on its own sets.
    view.SetBorderBlendWeight(0.0f);
    for (const char* file : {CCutSceneViewWindow::HDR_EFFECT_FILE, CCutSceneViewWindow::BLOOM_EFFECT_FILE}) {
        EXPECT_FLOAT_EQ(Parameter(file, "BorderBlendWeight"), 0.0f) << file;
    }
    // The effect scripts switch the node's passes through the view's command.
    ASSERT_EQ(view.GetDXSASEngine()->GetUserDefinedCommandCount(), 1u);
    EXPECT_STREQ(view.GetDXSASEngine()->GetUserDefinedCommandNameByIndex(0), "SetRenderMode");
    EXPECT_EQ(view.GetDXSASEngine()->GetEffectCount(), 2u);
    EXPECT_EQ(log.Count("WARNING: "), 0u) << log.Read();
    EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();
}

TEST_F(CutSceneViewWindowTest, AMissingEffectFileWarnsOnceAndTheOtherIsStillAdded)
{
    Install({HDR_SOURCE});
    // Default settings leave HDR lighting off, so the effect that should run is the very one whose
    // file is missing.
    m_Shell.SetPostEffectSettings(SPostEffectSettings{});
    CTestLog log;
    CCutSceneViewWindow view;
    Open(view);
    const char* const missing = "WARNING: InitializeControls failed to load gfx/fx/fxo/post_bloom.fxo";
    EXPECT_EQ(log.Count(missing), 1u) << log.Read();
    EXPECT_EQ(log.Count("post_hdr.fxo"), 0u) << log.Read();
    CDXSASEngine* engine = view.GetDXSASEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->GetEffectCount(), 1u);
    // The HDR effect is added but stays disabled: it does not step in for the missing bloom, so
    // neither effect runs.
    EXPECT_EQ(Enabled(*engine, "HDRLighting"), 0);
    // The set-up runs once: a second call adds nothing and warns no more.
    view.InitDXSASEffects();
    EXPECT_EQ(log.Count(missing), 1u);
    EXPECT_EQ(engine->GetEffectCount(), 1u);
}

TEST_F(CutSceneViewWindowTest, ARenderOverrideKeepsTheStoredTargetSize)
{
    CCutSceneViewWindow view;
    // Only the address is used, as a pointer that is not null. The object behind it has no
    // meaning.
    int overrideObject = 0;
    m_Shell.SetRenderOverride(&overrideObject);
    view.SetRenderTargetSize(512, 256);
    EXPECT_EQ(view.GetRenderTargetWidth(), 0);
    EXPECT_EQ(view.GetRenderTargetHeight(), 0);
    m_Shell.SetRenderOverride(nullptr);
    // A real size is stored before the second try. The first try alone could not tell a size that
    // is kept from one reset to 0.
    view.SetRenderTargetSize(512, 256);
    m_Shell.SetRenderOverride(&overrideObject);
    view.SetRenderTargetSize(64, 64);
    EXPECT_EQ(view.GetRenderTargetWidth(), 512);
    EXPECT_EQ(view.GetRenderTargetHeight(), 256);
    m_Shell.SetRenderOverride(nullptr);
}

TEST_F(CutSceneViewWindowTest, TheEngineOperationsNeedAnEngine)
{
    CCutSceneViewWindow view;
    // The six values all differ, so two fields swapped on the way in or out would be noticed
    // below.
    GFXViewport viewport{8, 16, 128, 64, 0.25f, 0.75f};
    // No engine before the set-up.
    EXPECT_EQ(view.SetRenderTargetSurface(nullptr), E_FAIL);
    EXPECT_EQ(view.SetDepthStencilSurface(nullptr), E_FAIL);
    // The viewport comes back when there is no engine to take it, and null comes back once an
    // engine has taken it. A result that is not null therefore means nothing was set.
    EXPECT_EQ(view.SetEngineViewport(&viewport), &viewport);
    GFXViewport untouched{1, 2, 3, 4, 0.0f, 1.0f};
    // Without an engine the call succeeds and leaves the caller's viewport as it was, so S_OK
    // alone does not prove that it was filled.
    EXPECT_EQ(view.GetEngineViewport(&untouched), S_OK);
    EXPECT_EQ(untouched.width, 3u);
    EXPECT_EQ(view.GetEngineViewport(nullptr), S_OK);

    view.SetSize(256, 256);
    ASSERT_NE(view.EnsureDXSASEngine(), nullptr);
    EXPECT_EQ(view.SetEngineViewport(nullptr), nullptr);
    EXPECT_EQ(view.SetEngineViewport(&viewport), nullptr);
    GFXViewport read;
    ASSERT_EQ(view.GetEngineViewport(&read), S_OK);
    EXPECT_EQ(read.x, 8u);
    EXPECT_EQ(read.y, 16u);
    EXPECT_EQ(read.width, 128u);
    EXPECT_EQ(read.height, 64u);
    EXPECT_FLOAT_EQ(read.minZ, 0.25f);
    EXPECT_FLOAT_EQ(read.maxZ, 0.75f);
    // Null is an error only once there is an engine to read from. Before that, the same call gave
    // S_OK.
    EXPECT_EQ(view.GetEngineViewport(nullptr), E_POINTER);
}

TEST(CutSceneViewWindow, TheRenderModeCommandSetsOnlyTheCutSceneNodesPasses)
{
    struct SCase
    {
        const char* pass;
        int32_t mode;   // from mode 1
    };
    const SCase cases[] = {
        {"scene", RENDER_MODE_SCENE},
        {"terrain_edgedetect", RENDER_MODE_TERRAIN_EDGEDETECT},
        {"render_outline", RENDER_MODE_RENDER_OUTLINE},
        // The world map's passes are no cut scene's: the mode stays.
        {"map_and_icons", 1},
        {"unit_markers", 1},
        {"render_text_and_units", 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pass);
        SmartPtr<CCutSceneDrawManagerNode> node;
        node.Attach(CreateCutSceneNode(nullptr, nullptr));
        ASSERT_TRUE(node);
        // The node starts from a known mode, so a pass the command ignores is recognised by the 1
        // still standing.
        node->SetRenderMode(1);
        // The command is static and can be called without a view or an engine. It returns 1 for
        // passes it ignores too, so only the node's mode tells whether it acted.
        EXPECT_EQ(CCutSceneViewWindow::OnSetRenderMode(c.pass, HashName(c.pass), nullptr, node.Get()), 1);
        EXPECT_EQ(node->GetRenderMode(), c.mode);
    }
    // Another kind of node is left alone, and still no failure.
    SmartPtr<CDXSASDrawManagerNode> other;
    other.Attach(CreateDXSASDrawManagerNode(nullptr, nullptr));
    EXPECT_EQ(CCutSceneViewWindow::OnSetRenderMode("scene", HashName("scene"), nullptr, other.Get()), 1);
    EXPECT_EQ(CCutSceneViewWindow::OnSetRenderMode("scene", HashName("scene"), nullptr, nullptr), 1);
}

TEST_F(CutSceneViewWindowTest, AHiddenViewBuildsNodesOnlyWhenForced)
{
    MWin owner;
    owner.SetSize(800, 600);
    // The view is made on the heap because its owner deletes it, through DeleteAllChildren at the
    // end.
    auto* view = new CCutSceneViewWindow(&owner);
    view->SetPosition(100, 50);
    view->SetSize(256, 256);
    owner.RecalculateRects();
    SmartPtr<CSceneNode> figure(new CSceneNode());
    figure->SetName("Figure");
    ASSERT_EQ(view->AddSceneNode(figure.Get()), S_OK);
    ASSERT_TRUE(view->IsHidden(true));

    CDrawManagerNode* root = TakeNode();
    ASSERT_NE(root, nullptr);
    view->UpdateNodeTree(root, false);
    // Neither a draw node nor the scene node's own initialisation may come from an unforced walk
    // over a hidden view.
    EXPECT_EQ(root->GetChildCount(), 0u);
    EXPECT_FALSE(figure->IsInitialized());

    // Forced without a parent (a texture task's first walk): the nodes are
    // made, and the scene's draw node is filled, hanging nowhere.
    view->UpdateNodeTree(nullptr, true);
    SmartPtr<CMWinNode> windowNode;
    windowNode.Attach(view->GetNode());
    EXPECT_TRUE(windowNode);
    EXPECT_TRUE(figure->IsInitialized());
    EXPECT_EQ(root->GetChildCount(), 0u);

    // Forced under a parent: the window's node with the cut-scene node of
    // its scene under it.
    view->UpdateNodeTree(root, true);
    ASSERT_EQ(root->GetChildCount(), 1u);
    CDrawManagerNode* drawn = root->GetChild(0);
    ASSERT_EQ(drawn->GetChildCount(), 1u);
    auto* sceneNode = dynamic_cast<CCutSceneDrawManagerNode*>(drawn->GetChild(0));
    ASSERT_NE(sceneNode, nullptr);
    EXPECT_EQ(sceneNode->GetScene(), view->GetScene());
    // The plain scene node is expected among the other items. Finding it there shows that the
    // forced walk filled the lists and did not just hang up an empty node.
    const DrawNodeItemList& items = sceneNode->GetLists().otherItems;
    EXPECT_NE(std::find(items.begin(), items.end(), figure.Get()), items.end());
    // The draw nodes refer to the view's scene, so the test lets go of its root before the owner
    // deletes the view.
    root->Release();
    owner.DeleteAllChildren();
}

TEST_F(CutSceneViewWindowTest, RemovingAParticleEffectNodeStopsItsEffect)
{
    // Declared before the view and the node, so it is destroyed after them and a node can still
    // stop its effect on the way out.
    CScopedEffectManager effects({"CutSceneViewTestFx"});
    CCutSceneViewWindow view;
    view.SetSize(256, 256);
    SmartPtr<CParticleEffectNode> node;
    node.Attach(CreateParticleEffectNode(view.GetScene(), "CutSceneViewTestFx", 1, 1.0f, 0.0f, 0.0f, 0.0f, -1,
                                         nullptr, 0));
    ASSERT_TRUE(node);
    ASSERT_EQ(view.AddSceneNode(node.Get()), S_OK);
    node->Start();
    // The handle and the sequence count are read only after the manager has stepped once past
    // Start.
    effects.Step();
    ASSERT_NE(node->GetEffectHandle(), EFFECT_HANDLE_NONE);
    ASSERT_EQ(effects.Sequences(), 1u);

    EXPECT_EQ(view.RemoveSceneNode(node.Get()), S_OK);
    // The handle and the parent are gone as soon as the call returns. The manager's sequence count
    // is checked after one more step.
    EXPECT_EQ(node->GetEffectHandle(), EFFECT_HANDLE_NONE);
    EXPECT_EQ(node->GetParent(), nullptr);
    effects.Step();
    EXPECT_EQ(effects.Sequences(), 0u);
    EXPECT_EQ(view.RemoveSceneNode(nullptr), E_FAIL);
}
} // namespace
