/*
 * Checks the path-line batches and the values they share: a clock, a tint, a vertical scale and a
 * count of batches that are set up. The fixture builds a scene with a camera over the null device,
 * and MakeBatch puts batches into it. The tests add dots with AddDots, render with DrawDots, then
 * read back the device's draw count and the effect parameters. The shared values outlive a single
 * batch, so the fixture resets them before and after each test, and its batches have to go before
 * the scene does.
 */
#include "game/SceneNodes/PathLineBatch.h"

#include "engine/Camera.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeKindNames.h"
#include "engine/SceneNodeRegistry.h"
#include "game/SceneNodes/SceneNodeUtil.h"
#include "platform/gfx/NullGfxDevice.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace
{
const char* const PATH_LINE_TEST_EFFECT = "Gfx//fx//fxo//pathline_batch.fxo";
const char* const PATH_LINE_TEST_DOT = "Gfx//Path_Dot.png";
constexpr uint32_t PATH_LINE_TEST_SM3 = 0xFFFE0300u;

float ReadPathLineFloat(IGFXEffectParameter* parameter)
{
    // A null parameter leaves the -1 in place, so a missing parameter shows up as a failed
    // comparison with the positive value expected, not as a crash.
    float value = -1.0f;
    if (parameter != nullptr) {
        parameter->GetFloat(&value);
    }
    return value;
}
} // namespace

// Path-line batches over the null device with the install's effect, in a
// scene with a camera; draw tasks run as they are added, so a batch whose
// effect loads is set up by its Initialize.
class PathLineBatchTest : public SceneNodeGraphicsTest
{
protected:
    PathLineBatchTest() : previousFolder(std::filesystem::current_path())
    {
        // The resource folders and effect paths are relative, so the working directory has to
        // change before they are added. The destructor puts the old one back for the tests that
        // follow.
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        InitializeSceneNodeRegistry();
        ResetPathLineValues();
        // This value belongs to the batch class, not to one batch, so it is set before the first
        // batch is made and the shared state is forgotten again in the destructor.
        CSceneNodeBatch::SetSharedVertexShaderVersion(PATH_LINE_TEST_SM3);
        scene.reset(CreateScene());
        auto* camera = new CCamera();
        camera->SetView({0.0f, 500.0f, -500.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        // SetActiveCamera takes what AddCamera returns, so the camera has to be in the scene
        // before it can be made active.
        scene->SetActiveCamera(scene->AddCamera(camera));
    }

    ~PathLineBatchTest() override
    {
        // The fixture's references go first, then the scene's, then the registry is released, all
        // while the scene the batches were initialised with still exists.
        batches.clear();
        scene->RemoveAllModelBatches();
        ReleaseSceneNodeRegistry();
        scene.reset();
        ShutdownSceneNodeRegistry();
        CSceneNodeBatch::ForgetSharedDeviceCaps();
        ResetPathLineValues();
        std::filesystem::current_path(previousFolder);
    }

    CPathLineBatch* MakeBatch(const char* effect = PATH_LINE_TEST_EFFECT)
    {
        SmartPtr<CPathLineBatch> batch;
        batch.Attach(CreatePathLineBatch(effect));
        batch->SetTextureName(PATH_LINE_TEST_DOT);
        batch->Initialize(scene.get());
        // The reference in the vector keeps the returned raw pointer valid after the local one is
        // gone. A test that erases the entry must stop using the pointer.
        batches.push_back(batch);
        return batch.Get();
    }

    // A line of dots along x, each dot's fourth value its place.
    static void AddDots(CPathLineBatch& batch, uint32_t count)
    {
        for (uint32_t dot = 0; dot < count; ++dot) {
            // Dots stand 25 apart: a count of 5 puts them at x = 0 to 100, and the last one
            // carries the place 4.
            const float at[3] = {float(dot) * 25.0f, 40.0f, 100.0f};
            const float size = 8.0f;
            const float place = float(dot);
            batch.AddBillboard(&size, &size, nullptr, &place, at);
        }
    }

    // The scene's batches in the billboards' layer: the draw calls made.
    uint32_t DrawDots()
    {
        platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
        scene->SetBatchPass(1);
        device->BeginScene();
        // Clearing the records right before the render makes the count cover this pass alone, so a
        // second call within a test does not add to the first.
        device->ResetCallRecords();
        scene->RenderModelBatches();
        const uint32_t draws = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count;
        device->EndScene();
        return draws;
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
    std::vector<SmartPtr<CPathLineBatch>> batches;
};

TEST_F(PathLineBatchTest, TheVerticalScaleRangeWidensOnceABatchIsMade)
{
    // With no batch made yet, zoom 0 gives 7; once one exists, the same zoom gives 51.
    EXPECT_FLOAT_EQ(CalcPathLineVertScale(0.0f), 7.0f);
    EXPECT_EQ(GetPathLineOwner(), -1);
    // The range is set by the making, before any set-up.
    SmartPtr<CPathLineBatch> made;
    made.Attach(CreatePathLineBatch(PATH_LINE_TEST_EFFECT));
    struct SCase { float zoom; float scale; };
    // The expected values lie on a straight line from 51 at zoom 0 to 6 at zoom 1, so zoom 0.5
    // gives 51 - 45 * 0.5 = 28.5.
    const SCase cases[] = {{1.0f, 6.0f}, {0.0f, 51.0f}, {0.5f, 28.5f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.zoom);
        EXPECT_FLOAT_EQ(CalcPathLineVertScale(c.zoom), c.scale);
    }
}

TEST_F(PathLineBatchTest, TheTimeRunsOnlyWhileABatchIsSetUpAndReachesTheDraw)
{
    // A batch whose effect never loads is no set-up batch.
    CTestLog log;
    CPathLineBatch* waiting = MakeBatch("Gfx//fx//fxo//no_such_pathline.fxo");
    EXPECT_EQ(waiting->GetTimeParameter(), nullptr);
    // This step has to be lost, not saved up for later: the total checked further down comes from
    // the two later steps alone.
    AdvancePathLineTime(0.1f);
    EXPECT_FLOAT_EQ(GetPathLineTime(), 0.0f);
    // Its dots wait for the set-up: not drawn, and no failed render.
    AddDots(*waiting, 3);
    EXPECT_EQ(DrawDots(), 0u);
    EXPECT_EQ(log.Count("FAILED to render"), 0u);

    CPathLineBatch* batch = MakeBatch();
    ASSERT_NE(batch->GetTimeParameter(), nullptr);
    EXPECT_EQ(GetSetUpPathLineBatchCount(), 1u);
    // The clock runs at five times the time passed in: two steps of 0.1 make 1.0. Had the earlier
    // step counted, it would read 1.5.
    AdvancePathLineTime(0.1f);
    AdvancePathLineTime(0.1f);
    EXPECT_NEAR(GetPathLineTime(), 1.0f, 1e-6f);

    AddDots(*batch, 5);
    // The waiting batch is still in the scene, so a single draw means that only the batch with a
    // loaded effect was drawn.
    EXPECT_EQ(DrawDots(), 1u);
    EXPECT_NEAR(ReadPathLineFloat(batch->GetTimeParameter()), 1.0f, 1e-6f);
}

TEST_F(PathLineBatchTest, DestroyingOneBatchLeavesTheOtherAnimatingAndTinted)
{
    // Set before any effect has loaded: kept for the first draw.
    SetPathLineTintColor(0.2f, 0.4f, 0.6f);
    CPathLineBatch* first = MakeBatch();
    CPathLineBatch* second = MakeBatch();
    ASSERT_EQ(GetSetUpPathLineBatchCount(), 2u);
    scene->RemoveModelBatch(first);
    // The first batch made is the front entry. With the scene's reference already gone, this drops
    // the fixture's own, and the pointer first must not be used from here on.
    batches.erase(batches.begin());
    ASSERT_EQ(GetSetUpPathLineBatchCount(), 1u);

    ASSERT_NE(second->GetTintParameter(), nullptr);
    ASSERT_NE(second->GetVertScaleParameter(), nullptr);
    // One step of 0.4 gives 2.0 on the clock, which proves that the surviving batch alone keeps it
    // running.
    AdvancePathLineTime(0.4f);
    SetPathLineVertScale(CalcPathLineVertScale(0.5f));
    AddDots(*second, 3);
    EXPECT_EQ(DrawDots(), 1u);
    EXPECT_NEAR(ReadPathLineFloat(second->GetTimeParameter()), 2.0f, 1e-6f);
    EXPECT_FLOAT_EQ(ReadPathLineFloat(second->GetVertScaleParameter()), 28.5f);
    float tint[3] = {};
    ASSERT_EQ(second->GetTintParameter()->GetFloatArray(tint, 3), S_OK);
    EXPECT_FLOAT_EQ(tint[0], 0.2f);
    EXPECT_FLOAT_EQ(tint[1], 0.4f);
    EXPECT_FLOAT_EQ(tint[2], 0.6f);

    // The last one gone, the clock stops.
    batches.clear();
    scene->RemoveAllModelBatches();
    EXPECT_EQ(GetSetUpPathLineBatchCount(), 0u);
    // With a set-up batch left, this step would add 5 and the clock would read 7; it has to stay
    // at 2.
    AdvancePathLineTime(1.0f);
    EXPECT_NEAR(GetPathLineTime(), 2.0f, 1e-6f);
}

TEST_F(PathLineBatchTest, TheSharedBatchIsAPathLineBatchAndItsOverflowIsOneToo)
{
    SmartPtr<ISceneNodeBatch> shared;
    shared.Attach(FindOrCreatePathLineBatch(scene.get(), 20, 2, PATH_LINE_TEST_DOT, PATH_LINE_TEST_EFFECT, 0));
    auto* batch = dynamic_cast<CPathLineBatch*>(shared.Get());
    ASSERT_NE(batch, nullptr);
    // The caller's, the map's and the scene's.
    EXPECT_EQ(batch->GetRefCount(), 3);
    EXPECT_EQ(batch->GetID(), 20);
    EXPECT_EQ(batch->GetRenderPriority(), 2);
    EXPECT_EQ(batch->GetTextureName(), PATH_LINE_TEST_DOT);
    EXPECT_STREQ(GetSceneNodeBatchTypeName(batch), "Billboard Batch");
    SmartPtr<ISceneNodeBatch> again;
    again.Attach(FindOrCreatePathLineBatch(scene.get(), 20, 2, PATH_LINE_TEST_DOT, PATH_LINE_TEST_EFFECT, 0));
    EXPECT_EQ(again.Get(), shared.Get());
    // Without a scene the answer is null, even though a batch with this ID already exists.
    EXPECT_EQ(FindOrCreatePathLineBatch(nullptr, 20, 2, PATH_LINE_TEST_DOT, PATH_LINE_TEST_EFFECT, 0), nullptr);

    // One batch holds 2048 dots, so the last of the 2049 goes to an overflow batch. That one takes
    // over the effect name and is set up itself, which raises the count from 1 to 2.
    AddDots(*batch, 2049);
    EXPECT_EQ(batch->GetInstanceCount(), 2048u);
    auto* overflow = dynamic_cast<CPathLineBatch*>(batch->GetOverflowBatch());
    ASSERT_NE(overflow, nullptr);
    EXPECT_EQ(overflow->GetInstanceCount(), 1u);
    EXPECT_EQ(overflow->GetEffectName(), PATH_LINE_TEST_EFFECT);
    EXPECT_NE(overflow->GetTimeParameter(), nullptr);
    EXPECT_EQ(GetSetUpPathLineBatchCount(), 2u);
    // One draw for each batch of the chain.
    EXPECT_EQ(DrawDots(), 2u);
}
