/*
 * Checks how animated leaf batches overflow, draw and animate, using a null graphics device that
 * counts draw calls instead of showing a picture. The fixture builds the scene and the node
 * registry. Tests then take a shared batch from the registry or create one directly, fill it with
 * leaves and render the scene through one helper that returns the draw count. Shader values are
 * read back from the batch's effect parameters, so they show what the latest draw left there. The
 * working folder, the registry and the shared shader version outlive a single test, so the
 * destructor has to restore or drop them.
 */
#include "game/SceneNodes/AnimatedLeafBatch.h"

#include "engine/Camera.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeKindNames.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Defs/DefValueTypes.h"
#include "game/SceneNodes/SceneNodeUtil.h"
#include "game/Shell/SpellWorldPulse.h"
#include "game/Shell/WorldLighting.h"
#include "platform/gfx/NullGfxDevice.h"
#include "tests/TestPaths.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{
const char* const LEAF_BATCH_TEST_EFFECT = "gfx/fx/fxo/AnimatedLeafBatch.fxo";
const char* const LEAF_BATCH_TEST_TEXTURE = "Gfx/Models/Leaf_Frond.png";
// The shader version decides how a batch draws: with this one the last test expects render method
// 1, with the one below method 2.
constexpr uint32_t LEAF_BATCH_TEST_SM3 = 0xFFFE0300u;
constexpr uint32_t LEAF_BATCH_TEST_SM2 = 0xFFFE0200u;

// A missing parameter, or a read that leaves the value untouched, gives -1, which none of the
// checks here expects.
float ReadLeafBatchFloat(IGFXEffectParameter* parameter)
{
    float value = -1.0f;
    if (parameter != nullptr) {
        parameter->GetFloat(&value);
    }
    return value;
}
} // namespace

// Leaf batches over the null device with the install's effect, in a scene
// with a camera and six level calculators (the batches' index is 5); draw
// tasks run as they are added, so a batch is set up by its Initialize.
class AnimatedLeafBatchTest : public SceneNodeGraphicsTest
{
protected:
    // The old folder is captured in the initialiser list, before the body changes the current
    // path; the relative resource paths below rely on that change.
    AnimatedLeafBatchTest() : previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        InitializeSceneNodeRegistry();
        CSceneNodeBatch::SetSharedVertexShaderVersion(LEAF_BATCH_TEST_SM3);
        scene.reset(CreateScene());
        auto* camera = new CCamera();
        camera->SetView({0.0f, 500.0f, -500.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        scene->SetActiveCamera(scene->AddCamera(camera));
        // Six calculators make index 5 the last valid one, the level that the batches here use.
        scene->SetLODCalculatorCount(6);
    }

    ~AnimatedLeafBatchTest() override
    {
        // Batches leave the scene and the registry lets go of its own while the scene still
        // exists. The scene is reset by hand because, as a member, it would otherwise last until
        // after the registry's shutdown.
        scene->RemoveAllModelBatches();
        ReleaseSceneNodeRegistry();
        scene.reset();
        ShutdownSceneNodeRegistry();
        CSceneNodeBatch::ForgetSharedDeviceCaps();
        std::filesystem::current_path(previousFolder);
    }

    // The shared batch the leaf nodes ask for, with the caller's reference.
    SmartPtr<ISceneNodeBatch> FindShared(float offset = 0.5f, float lod = 5.0f)
    {
        SmartPtr<ISceneNodeBatch> batch;
        batch.Attach(FindOrCreateAnimatedLeafBatch(scene.get(), 7, 13, LEAF_BATCH_TEST_TEXTURE,
                                                   LEAF_BATCH_TEST_EFFECT, offset, 0.25f, lod));
        return batch;
    }

    // A row of leaves along x; leaf i stands at x = i.
    static void AddLeaves(CAnimatedLeafBatch& batch, uint32_t count)
    {
        const float size = 20.0f;
        const float fade = 0.25f;
        const float alpha = 0.75f;
        const float centre[3] = {50.0f, 0.0f, 150.0f};
        for (uint32_t leaf = 0; leaf < count; ++leaf) {
            // The x position doubles as the leaf's number, so a test can tell which leaf landed
            // first in a batch.
            const float at[3] = {float(leaf), 40.0f, 100.0f};
            batch.AddLeaf(&size, &size, &fade, &alpha, at, centre, 0);
        }
    }

    // The scene's batches in the given batch pass: the draw calls made.
    uint32_t DrawLeaves(int32_t pass = 1)
    {
        platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
        scene->SetBatchPass(pass);
        device->BeginScene();
        // Clearing the records just before rendering, and reading the count before the scene ends,
        // limits the result to the draws of this one render.
        device->ResetCallRecords();
        scene->RenderModelBatches();
        const uint32_t draws = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count;
        device->EndScene();
        return draws;
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
};

TEST_F(AnimatedLeafBatchTest, FullBatchesChainBatchesOfTheSameLook)
{
    // Until the registry gives it the world's colour, a batch fogs toward red.
    SmartPtr<CAnimatedLeafBatch> bare;
    bare.Attach(CreateAnimatedLeafBatch(LEAF_BATCH_TEST_EFFECT, 0.0f, 1.0f, 0));
    EXPECT_FLOAT_EQ(bare->GetFOWColor().r, 1.0f);
    EXPECT_FLOAT_EQ(bare->GetFOWColor().g, 0.0f);
    EXPECT_TRUE(bare->IsFOWColorChanged());

    // The level is passed as 5.9 and the index is expected to be 5, so the fraction is dropped,
    // not rounded.
    SmartPtr<ISceneNodeBatch> shared = FindShared(0.5f, 5.9f);
    auto* batch = dynamic_cast<CAnimatedLeafBatch*>(shared.Get());
    ASSERT_NE(batch, nullptr);
    // The caller's, the map's and the scene's.
    EXPECT_EQ(batch->GetRefCount(), 3);
    EXPECT_EQ(batch->GetID(), 7);
    EXPECT_EQ(batch->GetRenderPriority(), 13);
    EXPECT_EQ(batch->GetLODIndex(), 5);
    EXPECT_STREQ(GetSceneNodeBatchTypeName(batch), "Animated Leaf Batch");
    SDefColor world;
    GetDefaultWorldFOWFadeColor(world);
    EXPECT_FLOAT_EQ(batch->GetFOWColor().b, world.b);
    ASSERT_NE(batch->GetTimeParameter(), nullptr);

    // The 2049th leaf goes to an overflow batch, the 4097th to the
    // overflow's own.
    AddLeaves(*batch, 4097);
    CAnimatedLeafBatch* second = batch->GetOverflowLeafBatch();
    ASSERT_NE(second, nullptr);
    CAnimatedLeafBatch* third = second->GetOverflowLeafBatch();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetOverflowLeafBatch(), nullptr);
    struct SLink { const char* name; CAnimatedLeafBatch* batch; uint32_t count; float firstX; };
    // With 2048 leaves to a batch, 4097 split into 2048 + 2048 + 1, so the first leaves stand at x
    // = 0, 2048 and 4096.
    const SLink chain[] = {{"head", batch, 2048, 0.0f}, {"second", second, 2048, 2048.0f}, {"third", third, 1, 4096.0f}};
    for (const SLink& link : chain) {
        SCOPED_TRACE(link.name);
        EXPECT_EQ(link.batch->GetInstanceCount(), link.count);
        EXPECT_FLOAT_EQ(link.batch->GetLeaf(0)->position[0], link.firstX);
        EXPECT_FLOAT_EQ(link.batch->GetLeaf(0)->alpha, 0.75f);
        EXPECT_FLOAT_EQ(link.batch->GetLeaf(0)->tileCentre[2], 150.0f);
        EXPECT_EQ(link.batch->GetTextureName(), LEAF_BATCH_TEST_TEXTURE);
        EXPECT_EQ(link.batch->GetEffectName(), LEAF_BATCH_TEST_EFFECT);
        EXPECT_FLOAT_EQ(link.batch->GetAnimationOffset(), 0.5f);
        EXPECT_FLOAT_EQ(link.batch->GetAnimationSpeed(), 0.25f);
        EXPECT_EQ(link.batch->GetLODIndex(), 5);
        EXPECT_FLOAT_EQ(link.batch->GetFOWColor().b, world.b);
        EXPECT_FLOAT_EQ(link.batch->GetRunningTime(), batch->GetRunningTime());
    }
    // The scene ticks only the head; the chain keeps its clock.
    batch->Tick(0.5f);
    EXPECT_FLOAT_EQ(third->GetRunningTime(), batch->GetRunningTime());
    // One draw for each batch of the chain.
    EXPECT_EQ(DrawLeaves(), 3u);
}

TEST_F(AnimatedLeafBatchTest, DrawsOnlyInLayerOneAndSwaysOnlyWhileItsLevelShows)
{
    SmartPtr<ISceneNodeBatch> shared = FindShared();
    auto* batch = static_cast<CAnimatedLeafBatch*>(shared.Get());
    ASSERT_NE(batch->GetTimeParameter(), nullptr);
    // The -3 is a marker: if it is still there after a draw, the batch did not write its time.
    batch->GetTimeParameter()->SetFloat(-3.0f);
    batch->SetRunningTime(2.0f);
    struct SCase { const char* name; int32_t pass; float lod; uint32_t draws; float time; };
    // The order matters: the first three cases expect the marker to survive, so the one that
    // overwrites it comes last. It expects 2.0 running time times 0.25 speed = 0.5.
    const SCase cases[] = {
        {"layer 0", 0, 1.0f, 0, -3.0f},
        {"layer 2", 2, 1.0f, 0, -3.0f},
        {"level gone: drawn, the sway kept", 1, 0.0f, 1, -3.0f},
        {"level shown: time times speed", 1, 0.4f, 1, 0.5f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        scene->SetLODValue(5, c.lod);
        scene->ResetBatches();
        AddLeaves(*batch, 3);
        EXPECT_EQ(DrawLeaves(c.pass), c.draws);
        EXPECT_FLOAT_EQ(ReadLeafBatchFloat(batch->GetTimeParameter()), c.time);
    }
    // A new batch starts with this flag set, as the first test shows; after drawing it is expected
    // to be clear.
    EXPECT_FALSE(batch->IsFOWColorChanged());

    // A spell pulse darkens the leaves by its colour's weakest channel.
    ASSERT_NE(batch->GetBrightnessParameter(), nullptr);
    // The weakest channel of (0.5, 0.8, 1.0) is 0.5, the brightness expected below.
    StartSpellWorldEffect(0, SDefColor{}, nullptr, SDefColor{0.5f, 0.8f, 1.0f, 1.0f}, 0, SDefColor{}, 0, SDefColor{},
                          2.0f);
    UpdateSpellWorldEffect(1.0f);
    scene->ResetBatches();
    AddLeaves(*batch, 1);
    DrawLeaves();
    // Moves the pulse on after the draw. Nothing is drawn in between, so the check still reads the
    // brightness from the draw above.
    UpdateSpellWorldEffect(5.0f);
    EXPECT_NEAR(ReadLeafBatchFloat(batch->GetBrightnessParameter()), 0.5f, 1e-5f);
}

TEST_F(AnimatedLeafBatchTest, BothMethodsDrawEveryLeaf)
{
    // Shader instancing draws seven leaves a call.
    struct SCase { const char* name; uint32_t shaderVersion; uint32_t draws; };
    // Nine leaves need one hardware call, but two calls at seven leaves each: 7 + 2.
    const SCase cases[] = {{"hardware instancing", LEAF_BATCH_TEST_SM3, 1}, {"shader instancing", LEAF_BATCH_TEST_SM2, 2}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the batch is created and initialised, so that each case's batch comes up with
        // its own render method.
        CSceneNodeBatch::SetSharedVertexShaderVersion(c.shaderVersion);
        SmartPtr<CAnimatedLeafBatch> batch;
        batch.Attach(CreateAnimatedLeafBatch(LEAF_BATCH_TEST_EFFECT, 0.0f, 0.25f, 5));
        batch->SetTextureName(LEAF_BATCH_TEST_TEXTURE);
        // This batch does not come from the registry, so the test gives it its texture and
        // initialises it itself.
        batch->Initialize(scene.get());
        ASSERT_NE(batch->GetCurrentTechnique(), nullptr);
        EXPECT_EQ(batch->GetRenderMethod(), c.shaderVersion == LEAF_BATCH_TEST_SM3 ? 1 : 2);
        AddLeaves(*batch, 9);
        EXPECT_EQ(DrawLeaves(), c.draws);
        // Taken out of the scene so that the next case counts only its own batch's draws.
        scene->RemoveModelBatch(batch.Get());
    }
}
