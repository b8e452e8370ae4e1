#include "game/SceneNodes/DecalGraphicBatchManager.h"

#include "engine/Camera.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/SceneNodes/DecalGraphic.h"
#include "game/Shell/SpellWorldPulse.h"
#include "platform/gfx/NullGfxDevice.h"
#include "tests/TestPaths.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const BATCH_TEST_TEXTURE = "Game/Gfx/Decals/UnitShadow.png";

// The one batch manager over the null device, with the install's decal
// effect and textures indexed and a camera looking down at the origin.
class DecalBatchManagerTest : public SceneNodeGraphicsTest
{
protected:
    DecalBatchManagerTest() : previousFolder(std::filesystem::current_path()), scene(CreateScene())
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        InitializeSceneNodeRegistry();
        auto* camera = new CCamera();
        camera->SetView({0.0f, 1000.0f, -500.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        scene->SetActiveCamera(scene->AddCamera(camera));
        EXPECT_EQ(InitializeDecalGraphicBatchManager(), S_OK);
        manager = GetDecalGraphicBatchManager();
    }
    ~DecalBatchManagerTest() override
    {
        SetDecalBatchConsume(true);
        StopSpellWorldEffect();
        decals.clear();
        ReleaseDecalGraphicBatchManager();
        ReleaseDecalIndexBuffers();
        ShutdownSceneNodeRegistry();
        std::filesystem::current_path(previousFolder);
    }

    CDecalGraphic* MakeDecal(const char* texture = BATCH_TEST_TEXTURE, bool clothMap = false, int32_t level = 4)
    {
        SmartPtr<CDecalGraphic> decal(new CDecalGraphic());
        decal->SetDecalSize(50.0f, 50.0f);
        decal->SetTextureName(texture);
        decal->SetClothMapDecal(clothMap);
        decal->SetDecalLODLevel(level);
        EXPECT_EQ(decal->Initialize(scene.get()), S_OK);
        decals.push_back(decal);
        return decal.Get();
    }

    // The manager's result, with the device's draws of it in draws.
    HRESULT RenderCountingDraws(int32_t clothMapPass, uint32_t& draws)
    {
        platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
        device->BeginScene();
        device->ResetCallRecords();
        const HRESULT result = RenderDecalBatches(scene.get(), clothMapPass);
        draws = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count;
        device->EndScene();
        return result;
    }

    size_t QueuedIn(int32_t batch) const { return manager->GetBatch(batch)->decals.size(); }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
    CDecalGraphicBatchManager* manager = nullptr;   // borrowed from the global
    std::vector<SmartPtr<CDecalGraphic>> decals;
};

TEST_F(DecalBatchManagerTest, TextureNamesDifferingInCaseShareABatch)
{
    CDecalGraphic* upper = MakeDecal("Game/Gfx/Decals/UnitShadow.png");
    CDecalGraphic* lower = MakeDecal("GAME/gfx/decals/unitshadow.PNG");
    // Set up on the scene's thread, they look their batch up where they are
    // drawn.
    EXPECT_EQ(upper->GetBatchIndex(), DECAL_BATCH_UNRESOLVED);
    EXPECT_EQ(manager->GetBatchCount(), 0u);
    ASSERT_EQ(upper->Render(scene.get()), S_OK);
    ASSERT_EQ(lower->Render(scene.get()), S_OK);
    EXPECT_EQ(upper->GetBatchIndex(), 0);
    EXPECT_EQ(lower->GetBatchIndex(), 0);
    EXPECT_EQ(manager->GetBatchCount(), 1u);
    // No name, or a texture that cannot be had: no batch, none added.
    EXPECT_EQ(manager->FindOrAddBatch(""), -1);
    EXPECT_EQ(manager->FindOrAddBatch(nullptr), -1);
    CDecalGraphic* missing = MakeDecal("Gfx/Decals/NoSuchShadow.png");
    ASSERT_EQ(missing->Render(scene.get()), S_OK);
    EXPECT_EQ(missing->GetBatchIndex(), -1);
    EXPECT_EQ(manager->GetBatchCount(), 1u);
    // A second manager is refused; the first stays.
    EXPECT_EQ(InitializeDecalGraphicBatchManager(), E_FAIL);
    EXPECT_EQ(GetDecalGraphicBatchManager(), manager);
}

// The batches emptied after a decal looked its batch up (the world's clear
// performed on the graphics thread after the next map's decals were made):
// the decal finds its texture's batch again where it is drawn, and draws,
// also when another texture took the index it had.
TEST_F(DecalBatchManagerTest, ADecalFindsItsBatchAgainAfterTheBatchesWereCleared)
{
    CDecalGraphic* decal = MakeDecal();
    ASSERT_EQ(decal->Render(scene.get()), S_OK);
    ASSERT_EQ(decal->GetBatchIndex(), 0);
    uint32_t firstDraws = 0;
    ASSERT_EQ(RenderCountingDraws(0, firstDraws), S_OK);
    ASSERT_EQ(firstDraws, 1u);
    for (const char* first : {static_cast<const char*>(nullptr), "gfx/decals/unitclothshadow.png"}) {
        ASSERT_EQ(ClearDecalBatches(), S_OK);
        if (first != nullptr) {
            ASSERT_EQ(manager->FindOrAddBatch(first), 0);
        }
        ASSERT_EQ(decal->Render(scene.get()), S_OK);
        const int32_t index = decal->GetBatchIndex();
        ASSERT_EQ(index, first != nullptr ? 1 : 0);
        EXPECT_EQ(manager->GetBatch(index)->textureName, "game/gfx/decals/unitshadow.png");
        EXPECT_EQ(QueuedIn(index), 1u);
        uint32_t draws = 0;
        ASSERT_EQ(RenderCountingDraws(0, draws), S_OK);
        EXPECT_EQ(draws, 1u);
        EXPECT_EQ(manager->GetBatch(index)->drawn, 1u);
    }
}

TEST_F(DecalBatchManagerTest, DrawingConsumesTheQueueUnlessSwitchedOff)
{
    CDecalGraphic* decal = MakeDecal();
    const int32_t references = decal->GetRefCount();
    EXPECT_EQ(manager->AddDecal(nullptr, 0, 0, ""), E_FAIL);
    // A decal queued twice in a frame draws twice and is let go of twice.
    ASSERT_EQ(decal->Render(scene.get()), S_OK);
    ASSERT_EQ(decal->Render(scene.get()), S_OK);
    EXPECT_EQ(decal->GetRefCount(), references + 2);
    uint32_t draws = 0;
    ASSERT_EQ(RenderCountingDraws(0, draws), S_OK);
    EXPECT_EQ(draws, 2u);
    EXPECT_EQ(decal->GetRefCount(), references);
    EXPECT_EQ(QueuedIn(0), 0u);

    // Switched off, the queue survives the drawing and draws again.
    SetDecalBatchConsume(false);
    decal->Render(scene.get());
    for (int32_t frame = 0; frame < 2; ++frame) {
        ASSERT_EQ(RenderCountingDraws(0, draws), S_OK);
        EXPECT_EQ(draws, 1u);
        EXPECT_EQ(QueuedIn(0), 1u);
    }
    SetDecalBatchConsume(true);
    ASSERT_EQ(RenderCountingDraws(0, draws), S_OK);
    EXPECT_EQ(decal->GetRefCount(), references);

    // A decal without a batch queues nothing.
    CDecalGraphic* orphan = MakeDecal("Gfx/Decals/NoSuchShadow.png");
    EXPECT_EQ(orphan->Render(scene.get()), S_OK);
    EXPECT_EQ(QueuedIn(0), 0u);
}

TEST_F(DecalBatchManagerTest, EachPassDrawsItsOwnDecals)
{
    struct SCase
    {
        const char* name;
        bool clothMap;
        int32_t level;
        uint32_t groundDraws;
        uint32_t clothMapDraws;
    };
    const SCase cases[] = {
        {"ground decal", false, 4, 1, 0},
        {"cloth-map decal", true, 0, 0, 1},
        {"every pass", false, -1, 1, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDecalGraphic* decal = MakeDecal(BATCH_TEST_TEXTURE, c.clothMap, c.level);
        const int32_t references = decal->GetRefCount();
        for (int32_t pass = 0; pass < 2; ++pass) {
            decal->Render(scene.get());
            uint32_t draws = 0;
            ASSERT_EQ(RenderCountingDraws(pass, draws), S_OK);
            EXPECT_EQ(draws, pass == 0 ? c.groundDraws : c.clothMapDraws);
            // Drawn or not, the pass lets go of it.
            EXPECT_EQ(decal->GetRefCount(), references);
        }
    }
}

TEST_F(DecalBatchManagerTest, MissingEffectLetsTheQueueGoAndDrawsNothing)
{
    CDecalGraphic* decal = MakeDecal();
    const int32_t references = decal->GetRefCount();
    // A manager whose effect was never loaded, as before the file is ready.
    SmartPtr<CDecalGraphicBatchManager> bare(new CDecalGraphicBatchManager());
    ASSERT_EQ(bare->FindOrAddBatch(BATCH_TEST_TEXTURE), 0);
    for (int32_t frame = 0; frame < 3; ++frame) {
        bare->AddDecal(decal, 0, 0, BATCH_TEST_TEXTURE);
        EXPECT_EQ(bare->RenderDecalBatches(scene.get(), 0), E_FAIL);
    }
    EXPECT_TRUE(bare->GetBatch(0)->decals.empty());
    EXPECT_EQ(decal->GetRefCount(), references);
}

TEST_F(DecalBatchManagerTest, MissingTechniqueLetsTheQueueGoAndDrawsNothing)
{
    CDecalGraphic* decal = MakeDecal();
    const int32_t references = decal->GetRefCount();
    std::ifstream in("Gfx/gfx/fx/fxo/decal.fxo", std::ios::binary);
    const std::string install((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(install.empty());
    // The install's effect with one technique renamed away, each in a
    // folder of its own indexed over the install's: the cache keys effects
    // by their indexed path, so every copy is loaded afresh. The untouched
    // copy shows the folder's effect is the one drawn with.
    struct SCase
    {
        const char* name;
        const char* technique;   // renamed; null keeps the file as it is
        HRESULT result;
        uint32_t draws;
    };
    const SCase cases[] = {
        {"untouched copy", nullptr, S_OK, 1},
        {"no diffuse technique", "\"DecalGraphicDiffuse2_0\"", E_FAIL, 0},
        {"no cloth-map technique", "\"DecalGraphicDiffuseClothMap2_0\"", E_FAIL, 0},
    };
    CScratchFolder scratch;
    int32_t folder = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = install;
        if (c.technique != nullptr) {
            const size_t at = text.find(c.technique);
            ASSERT_NE(at, std::string::npos);
            text.replace(at, std::string(c.technique).size(), "\"Renamed\"");
        }
        AddResourceFile(scratch.Write(std::to_string(folder++) + "/decal.fxo", text).c_str());
        SmartPtr<CDecalGraphicBatchManager> bare(new CDecalGraphicBatchManager());
        ASSERT_EQ(bare->LoadDecalEffect(), S_OK);
        ASSERT_EQ(bare->FindOrAddBatch(BATCH_TEST_TEXTURE), 0);
        platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
        for (int32_t frame = 0; frame < 3; ++frame) {
            bare->AddDecal(decal, 0, 0, BATCH_TEST_TEXTURE);
            device->BeginScene();
            device->ResetCallRecords();
            EXPECT_EQ(bare->RenderDecalBatches(scene.get(), 0), c.result);
            EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count, c.draws);
            device->EndScene();
            EXPECT_TRUE(bare->GetBatch(0)->decals.empty());
            EXPECT_EQ(decal->GetRefCount(), references);
        }
    }
    AddResourceFilePath("Gfx", "*.fxo");
}

TEST_F(DecalBatchManagerTest, WithoutAManagerTheFunctionsFailHarmlessly)
{
    CDecalGraphic* decal = MakeDecal();
    ReleaseDecalGraphicBatchManager();
    EXPECT_EQ(ClearDecalBatches(), E_FAIL);
    EXPECT_EQ(RebindDecalTransparencyMask(), S_OK);
    EXPECT_EQ(RenderDecalBatches(scene.get(), 0), E_FAIL);
    EXPECT_EQ(decal->Render(scene.get()), E_FAIL);
}

TEST_F(DecalBatchManagerTest, ClothMapLevelAndPulseBrightnessReachTheEffect)
{
    MakeDecal()->Render(scene.get());
    uint32_t draws = 0;
    ASSERT_EQ(RenderCountingDraws(0, draws), S_OK);
    CResourceManagerRef resources;
    SmartPtr<CEffectWrapper> wrapper;
    wrapper.Attach(resources.Get()->GetEffect(".\\Gfx\\fx\\fxo\\decal.fxo", false, false));
    ASSERT_TRUE(wrapper);
    SmartPtr<IGFXEffect> effect;
    effect.Attach(wrapper->GetEffectObject());
    ASSERT_TRUE(effect);
    SmartPtr<IGFXEffectParameter> level;
    level.Attach(effect->GetParameterByName("fClothMapLevel"));
    ASSERT_TRUE(level);
    float value = 0.0f;
    level->GetFloat(&value);
    EXPECT_FLOAT_EQ(value, 30.0f);

    // The smallest channel's pull at the pulse's intensity.
    struct SCase
    {
        const char* name;
        bool pulse;
        float brightness;
    };
    const SCase cases[] = {
        {"no pulse", false, 1.0f},
        {"pulse at its height", true, 0.5f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        StopSpellWorldEffect();
        UpdateSpellWorldEffect(0.0f);
        if (c.pulse) {
            const SDefColor colour{0.5f, 0.8f, 1.0f, 1.0f};
            StartSpellWorldEffect(1, SDefColor(), nullptr, colour, 0, SDefColor(), 0, SDefColor(), 2.0f);
            UpdateSpellWorldEffect(1.0f);
        } else {
            StartSpellWorldEffect(1, SDefColor(), nullptr, SDefColor(), 0, SDefColor(), 0, SDefColor(), 2.0f);
            UpdateSpellWorldEffect(2.5f);
        }
        EXPECT_NEAR(CDecalGraphicBatchManager::ChoosePulseBrightness(), c.brightness, 1e-5f);
        MakeDecal()->Render(scene.get());
        ASSERT_EQ(RenderCountingDraws(0, draws), S_OK);
        SmartPtr<IGFXEffectParameter> brightness;
        brightness.Attach(effect->GetParameterByName("fBrightness"));
        ASSERT_TRUE(brightness);
        brightness->GetFloat(&value);
        EXPECT_NEAR(value, c.brightness, 1e-5f);
    }
}
} // namespace
