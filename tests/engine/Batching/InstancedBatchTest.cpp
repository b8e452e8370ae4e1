/*
 * Tests two kinds of instanced batch, billboards and textured quads, by filling them, drawing them
 * on a recording device and reading back what the device, the log and the batches report. A test
 * starts the scene with a chosen shader version, makes batches in it and adds instances, then
 * either updates the buffers itself or lets a drawn pass do so. The shader version decides between
 * one hardware instanced draw and several windowed shader draws, so it has to be set before a
 * batch is initialized. Two tests at module level need no device: one for the depth comparison,
 * one for the window index pattern.
 */
#include "engine/Batching/BillboardBatch.h"
#include "engine/Batching/QuadBatch.h"

#include "platform/gfx/GfxTypes.h"

#include "engine/Camera.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>

namespace
{
const char* const BATCH_TEST_BILLBOARD_EFFECT = "Gfx\\fx\\fxo\\BillboardBatch.fxo";
const char* const BATCH_TEST_QUAD_EFFECT = "Gfx\\fx\\fxo\\QuadBatch.fxo";
const char* const BATCH_TEST_ICON = "Gfx\\Scene\\BillboardIcon.png";
const char* const BATCH_TEST_QUAD_TEXTURE = "Gfx\\Scene\\QuadTexture.png";
constexpr uint32_t BATCH_TEST_SM3 = 0xFFFE0300u;
// One less than the value above, so the two constants sit on either side of the border where
// batches change their method.
constexpr uint32_t BATCH_TEST_BELOW_SM3 = 0xFFFE02FFu;

// A row-major world matrix placing the unit quad at (x, y, z).
void PlaceBatchTestQuad(float matrix[16], float x, float y, float z)
{
    for (int i = 0; i < 16; ++i) {
        // Indices 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix, so this writes the identity
        // before the translation is filled in.
        matrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
    // With row-major storage the translation is the fourth row, elements 12 to 14. The sorting
    // test reads the depth back from matrix[14].
    matrix[12] = x;
    matrix[13] = y;
    matrix[14] = z;
}
} // namespace

// Batches over the recording device with the install's effects and
// pictures, in a scene whose camera stands at the origin looking down +z
// (an instance's depth is its z). Without the graphics thread the effect
// loads and the init task runs at once.
class InstancedBatchTest : public NullDrawManagerTest
{
protected:
    // The working folder is saved in the initializer list, before the body changes it, so that the
    // destructor can put it back for the tests that run later in this process.
    InstancedBatchTest() : previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        // The global manager has to exist before the search paths below are added to it.
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
    }

    ~InstancedBatchTest() override
    {
        // The scene is a member and would otherwise be destroyed only after this body, when the
        // draw manager is already uninitialized. Resetting it here lets it go while the manager
        // still works.
        scene.reset();
        // The shader version is set through a static call and so belongs to no single fixture.
        // Forgetting it keeps one test's choice out of the next.
        CSceneNodeBatch::ForgetSharedDeviceCaps();
        drawManager.Uninitialize();
        std::filesystem::current_path(previousFolder);
    }

    void StartScene(uint32_t vertexShaderVersion)
    {
        ASSERT_TRUE(SUCCEEDED(Start()));
        // Comes before any batch is made, because a batch settles its render method when it is
        // initialized and does not follow later changes.
        CSceneNodeBatch::SetSharedVertexShaderVersion(vertexShaderVersion);
        scene.reset(CreateScene());
        scene->SetActiveCamera(scene->AddCamera(new CCamera()));
    }

    // Returns an initialized billboard batch of the scene; StartScene must have run. Attach takes
    // over the reference the factory returns. The texture name is set before Initialize because
    // the init task runs at once here and needs the name by then.
    SmartPtr<CBillboardBatch> MakeBillboards()
    {
        SmartPtr<CBillboardBatch> batch;
        batch.Attach(CreateBillboardBatch(BATCH_TEST_BILLBOARD_EFFECT));
        batch->SetTextureName(BATCH_TEST_ICON);
        batch->Initialize(scene.get());
        return batch;
    }

    // The quad factory takes the texture name directly. Its last argument is 0 for a texture
    // loaded from a file; the overflow test passes 1 for a texture that something else renders.
    SmartPtr<CQuadBatch> MakeQuads()
    {
        SmartPtr<CQuadBatch> batch;
        batch.Attach(CreateQuadBatch(BATCH_TEST_QUAD_EFFECT, BATCH_TEST_QUAD_TEXTURE, 0));
        batch->Initialize(scene.get());
        return batch;
    }

    // One value serves as both size arguments. The restore test finds it again as the fourth float
    // of the instance, after the three of the position.
    static void AddBillboardAt(CBillboardBatch& batch, float x, float y, float z)
    {
        const float position[3] = {x, y, z};
        const float size = 2.0f;
        batch.AddBillboard(&size, &size, nullptr, nullptr, position);
    }

    // The scene's batches drawn in one pass, inside a scene as a frame makes
    // them; the frame's statistics.
    GFXRenderStats DrawBatches(int32_t pass)
    {
        IRenderer* renderer = drawManager.GetRenderer();
        // Closes the counts gathered so far, so the statistics read below cover this pass alone.
        renderer->EndFrameStatistics();
        device->BeginScene();
        // Clearing the records makes LastDraw().count the number of draws in this pass, not since
        // the device was created.
        device->ResetCallRecords();
        scene->SetBatchPass(pass);
        scene->RenderModelBatches();
        device->EndScene();
        // Copied by value, so the numbers stay valid after the renderer reference from GetRenderer
        // is released.
        const GFXRenderStats stats = renderer->GetFrameStatistics();
        renderer->Release();
        return stats;
    }

    // A float parameter of an effect the resource manager holds; -1 when
    // there is none.
    static float ReadEffectFloat(const char* effectName, const char* parameterName)
    {
        // Stays -1 if the effect, its object or the parameter is not found, since each later step
        // runs only when the one before gave something. A caller expecting 7 then fails instead of
        // reading garbage.
        float value = -1.0f;
        CResourceManagerRef resources;
        SmartPtr<CEffectWrapper> wrapper;
        wrapper.Attach(resources.Get()->GetEffect(effectName, false, false));
        SmartPtr<IGFXEffect> effect;
        if (wrapper) {
            effect.Attach(wrapper->GetEffectObject());
        }
        SmartPtr<IGFXEffectParameter> parameter;
        if (effect) {
            parameter.Attach(effect->GetParameterByName(parameterName));
        }
        if (parameter) {
            parameter->GetFloat(&value);
        }
        return value;
    }

    // The record of the most recent indexed draw, with the number of such draws since the last
    // reset. args[5] is the sixth argument of the call, the primitive count. The reference points
    // into the device, so it shows later draws too.
    const platform::SNullGfxCallRecord& LastDraw() const
    {
        return device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE);
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
};

TEST_F(InstancedBatchTest, MethodFollowsTheShaderVersionWithResourcesNamedApart)
{
    StartScene(BATCH_TEST_SM3);
    SmartPtr<CBillboardBatch> hardwareBillboards = MakeBillboards();
    SmartPtr<CQuadBatch> hardwareQuads = MakeQuads();
    // Changed between the two pairs: the batches made above must keep the hardware method while
    // those made below get the shader one.
    CSceneNodeBatch::SetSharedVertexShaderVersion(BATCH_TEST_BELOW_SM3);
    SmartPtr<CBillboardBatch> shaderBillboards = MakeBillboards();
    SmartPtr<CQuadBatch> shaderQuads = MakeQuads();

    struct SCase
    {
        const char* name;
        CInstancedBatch* batch;
        int32_t method;
        const char* technique;
        uint32_t geometryBytes;
        uint32_t indexBytes;
        int32_t layoutElements;
    };
    // The hardware method has one unit quad, 4 vertices of 24 bytes, and 4 indices of 2 bytes,
    // which gives 8. The shader method has 8192 vertices, 4 for each of 2048 instances, and one
    // window of 40 indices, which gives 80 bytes.
    const SCase cases[] = {
        {"billboards, shader model 3", hardwareBillboards.Get(), 1, "HWBatching", 4 * 24, 8, 4},
        {"quads, shader model 3", hardwareQuads.Get(), 1, "HWBatching", 4 * 24, 8, 7},
        {"billboards, below 3", shaderBillboards.Get(), 2, "SHBatching", 28 * 8192, 80, 3},
        {"quads, below 3", shaderQuads.Get(), 2, "SHBatching", 24 * 8192, 80, 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.batch->GetRenderMethod(), c.method);
        ASSERT_NE(c.batch->GetCurrentTechnique(), nullptr);
        EXPECT_STREQ(c.batch->GetCurrentTechnique()->GetName(), c.technique);
        ASSERT_NE(c.batch->GetGeometryBuffer(), nullptr);
        EXPECT_EQ(c.batch->GetGeometryBuffer()->GetSize(), c.geometryBytes);
        // The index buffer and the layout of one method are never the
        // other's, although the kind shares them by name within a method.
        ASSERT_NE(c.batch->GetIndexBuffer(), nullptr);
        EXPECT_EQ(c.batch->GetIndexBuffer()->GetSize(), c.indexBytes);
        ASSERT_NE(c.batch->GetInputLayout(), nullptr);
        EXPECT_EQ(c.batch->GetInputLayout()->GetElementCount(), c.layoutElements);
        // Only hardware instancing reads instances from a second vertex stream, so for the shader
        // method the instance buffer must be null.
        EXPECT_EQ(c.batch->GetInstanceBuffer() != nullptr, c.method == 1);
        EXPECT_NE(c.batch->GetTexture(), nullptr);
    }
}

TEST_F(InstancedBatchTest, FullBatchesPassInstancesToAnOverflowWithTheSameNames)
{
    StartScene(BATCH_TEST_SM3);
    SmartPtr<CBillboardBatch> billboards = MakeBillboards();
    // One more than the 2048 a batch holds. The depth is the loop index, so the z of 2048 found in
    // the overflow batch proves that the last instance was the one passed on.
    for (uint32_t i = 0; i < 2049; ++i) {
        AddBillboardAt(*billboards, 0.0f, 0.0f, float(i));
    }
    EXPECT_EQ(billboards->GetInstanceCount(), 2048u);
    EXPECT_EQ(billboards->GetVertexCount(), 4 * 2048u);
    ASSERT_EQ(billboards->GetOverflowCount(), 1);
    CBillboardBatch* overflow = billboards->GetOverflowBatch();
    EXPECT_EQ(overflow->GetInstanceCount(), 1u);
    EXPECT_FLOAT_EQ(overflow->GetInstance(0)->position[2], 2048.0f);
    EXPECT_EQ(overflow->GetEffectName(), BATCH_TEST_BILLBOARD_EFFECT);
    EXPECT_EQ(overflow->GetTextureName(), BATCH_TEST_ICON);
    // In the scene's list, but drawn through the chain only.
    EXPECT_EQ(overflow->IsEnabled(), 0);
    // The full batch and its overflow are both counted here.
    EXPECT_EQ(scene->GetModelBatchCount(), 2);

    SmartPtr<CQuadBatch> quads = MakeQuads();
    float matrix[16];
    PlaceBatchTestQuad(matrix, 0.0f, 0.0f, 5.0f);
    for (uint32_t i = 0; i < 2048; ++i) {
        ASSERT_EQ(quads->AddQuad(matrix, nullptr, 1.0f), 1);
    }
    // The overflow batch took the 2049th: the answer is its own.
    EXPECT_EQ(quads->AddQuad(matrix, nullptr, 1.0f), 1);
    ASSERT_NE(quads->GetOverflowBatch(), nullptr);
    EXPECT_EQ(quads->GetOverflowBatch()->GetInstanceCount(), 1u);
    EXPECT_EQ(quads->GetOverflowBatch()->GetTextureName(), BATCH_TEST_QUAD_TEXTURE);
    // Refused: a null matrix, an updated chain.
    EXPECT_EQ(quads->AddQuad(nullptr, nullptr, 1.0f), 0);
    // Updating the first batch updates the whole chain, and an updated batch takes no more
    // instances until it is reset.
    quads->UpdateBuffers();
    EXPECT_EQ(quads->GetOverflowBatch()->IsUpdated(), 1);
    EXPECT_EQ(quads->AddQuad(matrix, nullptr, 1.0f), 0);

    // A batch drawing a texture that something else renders passes that
    // texture down the chain, not a file of its name.
    {
        CResourceManagerRef resources;
        SmartPtr<CTextureWrapper> target;
        target.Attach(resources.Get()->GetUnmanagedTexture("BatchTestTarget", 64, 64, 1, GFXFMT_A8R8G8B8,
                                                           GFXACCESS_DYNAMIC, true, false));
        ASSERT_TRUE(target);
        SmartPtr<CQuadBatch> rendered;
        // The last argument is 1, so the name refers to the texture registered above. That texture
        // must exist before Initialize looks it up.
        rendered.Attach(CreateQuadBatch(BATCH_TEST_QUAD_EFFECT, "BatchTestTarget", 1));
        rendered->Initialize(scene.get());
        for (uint32_t i = 0; i < 2049; ++i) {
            rendered->AddQuad(matrix, nullptr, 1.0f);
        }
        ASSERT_NE(rendered->GetOverflowBatch(), nullptr);
        EXPECT_EQ(rendered->GetTexture(), target.Get());
        EXPECT_EQ(rendered->GetOverflowBatch()->GetTexture(), target.Get());
    }

    // A batch without a scene takes nothing.
    SmartPtr<CQuadBatch> loose;
    loose.Attach(CreateQuadBatch(BATCH_TEST_QUAD_EFFECT, BATCH_TEST_QUAD_TEXTURE, 0));
    EXPECT_EQ(loose->AddQuad(matrix, nullptr, 1.0f), 0);
    EXPECT_EQ(loose->IsEmpty(), 1);
}

TEST_F(InstancedBatchTest, ShaderInstancingDrawsWindowsOfSevenWithinTheirIndices)
{
    StartScene(BATCH_TEST_BELOW_SM3);
    SmartPtr<CBillboardBatch> billboards = MakeBillboards();
    SmartPtr<CQuadBatch> quads = MakeQuads();
    float matrix[16];
    // Nine instances are two more than one window of seven, which forces a second, shorter window.
    // UpdateBuffers is not called here, so the draw itself has to bring the buffers up to date.
    for (uint32_t i = 0; i < 9; ++i) {
        AddBillboardAt(*billboards, 0.0f, 0.0f, 10.0f + float(i));
        PlaceBatchTestQuad(matrix, 0.0f, 0.0f, 10.0f + float(i));
        quads->AddQuad(matrix, nullptr, 1.0f);
    }
    struct SCase
    {
        const char* name;
        int32_t pass;
        const char* effect;
        const char* offsetName;
    };
    // Both batches stay filled through both passes: the quads are drawn in pass 0 and the
    // billboards, untouched by it, in pass 1. The two effects name their offset parameter
    // differently.
    const SCase cases[] = {
        {"quads in pass 0", 0, BATCH_TEST_QUAD_EFFECT, "fInstanceOffset"},
        {"billboards in pass 1", 1, BATCH_TEST_BILLBOARD_EFFECT, "InstanceOffset"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GFXRenderStats stats = DrawBatches(c.pass);
        // 7 + 2 instances: 38 and 8 triangles. 40 for the first window
        // would read two indices past the window's 40 and be refused.
        EXPECT_EQ(stats.indexedDrawCalls, 2u);
        EXPECT_EQ(stats.primitives, 38u + 8u);
        EXPECT_EQ(LastDraw().count, 2u);
        EXPECT_EQ(LastDraw().result, S_OK);
        EXPECT_EQ(LastDraw().args[5], 8u);
        // The second window starts at instance 7.
        EXPECT_FLOAT_EQ(ReadEffectFloat(c.effect, c.offsetName), 7.0f);
    }
    // Each kind draws in its own pass only.
    scene->ResetBatches();
    billboards->SetRenderDisabled(1);
    // Both batches need instances here, as empty ones would draw nothing in any case and the zero
    // counts below would prove nothing.
    for (uint32_t i = 0; i < 3; ++i) {
        AddBillboardAt(*billboards, 0.0f, 0.0f, 10.0f);
        quads->AddQuad(matrix, nullptr, 1.0f);
    }
    // Quads are not drawn in pass 1, render-disabled billboards not at all.
    EXPECT_EQ(DrawBatches(1).indexedDrawCalls, 0u);
    EXPECT_EQ(DrawBatches(2).indexedDrawCalls, 0u);
}

// Nine instances would take two windows with shader instancing, so a single draw call shows that
// the hardware path was taken.
TEST_F(InstancedBatchTest, HardwareInstancingDrawsTheBatchInOneCallAPass)
{
    StartScene(BATCH_TEST_SM3);
    SmartPtr<CBillboardBatch> billboards = MakeBillboards();
    for (uint32_t i = 0; i < 9; ++i) {
        AddBillboardAt(*billboards, float(i), 0.0f, 10.0f);
    }
    const GFXRenderStats stats = DrawBatches(1);
    EXPECT_EQ(stats.indexedDrawCalls, 1u);
    EXPECT_EQ(LastDraw().result, S_OK);
    // The count covers one unit quad, two triangles. The repetition over nine instances comes from
    // the stream frequencies, not from this argument.
    EXPECT_EQ(LastDraw().args[5], 2u);
    // The frequencies are put back after the draw.
    uint32_t frequency = 0;
    // Frequencies are device state that outlasts the draw. A value left from instancing would
    // change how later, ordinary draws read their streams.
    drawManager.GetStreamSourceFrequency(0, &frequency);
    EXPECT_EQ(frequency, 1u);
    drawManager.GetStreamSourceFrequency(1, &frequency);
    EXPECT_EQ(frequency, 1u);
    // Nothing of it in the quads' pass.
    EXPECT_EQ(DrawBatches(0).indexedDrawCalls, 0u);
}

TEST(BillboardDepth, DepthsWithinATolerancedCompareEqual)
{
    SBatchDepthView& view = GetBillboardDepthView();
    // The view is shared by all billboard comparisons in the process, so it is saved here and put
    // back at the end.
    const SBatchDepthView saved = view;
    const float eye[3] = {1.0f, 2.0f, 3.0f};
    const float target[3] = {1.0f, 2.0f, 5.0f};   // |view|^2 = 4: depth = (z - 3) / 2
    SetBatchDepthView(view, eye, target);
    struct SCase { const char* name; float firstZ; float secondZ; int expected; };
    // Depth is half the distance in z beyond 3, so 4.0 gives 0.5 and 4.00001 gives 0.500005, close
    // enough to be equal. 4.00004 gives 0.50002, which is too far apart. A result of 1 puts the
    // second instance ahead, as the deeper one is drawn first.
    const SCase cases[] = {
        {"0.000005 apart", 4.0f, 4.00001f, 0},
        {"second deeper by 0.00002", 4.0f, 4.00004f, 1},
        {"second shallower by 0.00002", 4.00004f, 4.0f, -1},
        {"0.5 before 0.2", 3.0f + 2 * 0.5f, 3.0f + 2 * 0.2f, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SBillboardInstance first{{1.0f, 2.0f, c.firstZ}, 1, 1, 1, 0};
        const SBillboardInstance second{{1.0f, 2.0f, c.secondZ}, 1, 1, 1, 0};
        EXPECT_EQ(CompareBillboardsByDepth(&first, &second), c.expected);
    }
    const SBillboardInstance any{{0.0f, 0.0f, 9.0f}, 1, 1, 1, 0};
    // A null on either side compares as equal instead of being read.
    EXPECT_EQ(CompareBillboardsByDepth(nullptr, &any), 0);
    EXPECT_EQ(CompareBillboardsByDepth(&any, nullptr), 0);
    // An eye on its target gives no direction: the last view stays.
    SetBatchDepthView(view, eye, eye);
    EXPECT_FLOAT_EQ(view.lengthSquared, 4.0f);
    // From z = 9 the depth is (9 - 3) / 2 = 3, still by the earlier view. The x and y of the
    // instance do not matter, because the view runs along z.
    EXPECT_FLOAT_EQ(GetBatchDepth(view, any.position), 3.0f);
    view = saved;
}

TEST_F(InstancedBatchTest, InstancesAreDrawnFarToNearEqualDepthsInTheirOrder)
{
    StartScene(BATCH_TEST_SM3);
    SmartPtr<CBillboardBatch> billboards = MakeBillboards();
    // The second and third differ by 0.000004, less than the tolerance. An exact far-first sort
    // would swap them, so this pair shows both the tolerance and that the sort is stable. The x of
    // each instance is its index and serves as a label.
    const float zs[] = {0.2f, 0.5f, 0.500004f, 3.0f};
    for (uint32_t i = 0; i < 4; ++i) {
        AddBillboardAt(*billboards, float(i), 0.0f, zs[i]);
    }
    // Sorting happens here, not while adding, so GetInstance gives the drawing order only after
    // this call.
    billboards->UpdateBuffers();
    // By depth, far first; the two within 0.00001 keep the order they came in.
    const float expectedX[] = {3.0f, 1.0f, 2.0f, 0.0f};
    for (uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(billboards->GetInstance(i)->position[0], expectedX[i]);
    }

    // Quads sort by their matrix's translation, unless sorting is off.
    SmartPtr<CQuadBatch> quads = MakeQuads();
    SmartPtr<CQuadBatch> unsorted = MakeQuads();
    unsorted->SetSortInstances(0);
    float matrix[16];
    // Added as 1, 4, 2: the sorting batch must end as 4, 2, 1 and the other must keep 1 in front.
    for (float z : {1.0f, 4.0f, 2.0f}) {
        PlaceBatchTestQuad(matrix, 0.0f, 0.0f, z);
        quads->AddQuad(matrix, nullptr, 1.0f);
        unsorted->AddQuad(matrix, nullptr, 1.0f);
    }
    quads->UpdateBuffers();
    unsorted->UpdateBuffers();
    EXPECT_FLOAT_EQ(quads->GetInstance(0)->matrix[14], 4.0f);
    EXPECT_FLOAT_EQ(quads->GetInstance(2)->matrix[14], 1.0f);
    EXPECT_FLOAT_EQ(unsorted->GetInstance(0)->matrix[14], 1.0f);
}

TEST_F(InstancedBatchTest, PersistentBatchDrawsEveryFrameWithoutRefilling)
{
    StartScene(BATCH_TEST_SM3);
    SmartPtr<CBillboardBatch> billboards = MakeBillboards();
    void* out = nullptr;
    ASSERT_TRUE(billboards->QueryInterface(IID_PERSISTENT_SCENE_NODE_BATCH, &out));
    auto* persistent = static_cast<IPersistentSceneNodeBatch*>(out);
    // Persistence is switched off and the batch emptied first, so that the two instances below are
    // all it holds. They are added and sorted before it is switched on, because afterwards
    // additions are refused.
    persistent->SetPersistent(0);
    billboards->EndFrame();
    billboards->ClearInstances();
    AddBillboardAt(*billboards, 0.0f, 0.0f, 1.0f);
    AddBillboardAt(*billboards, 1.0f, 0.0f, 2.0f);
    billboards->UpdateBuffers();
    persistent->SetPersistent(1);
    EXPECT_FLOAT_EQ(billboards->GetInstance(0)->position[0], 1.0f);

    // Turned round, the camera would sort the other way: a refill would show.
    GFXVector3 eye{0.0f, 0.0f, 10.0f};
    GFXVector3 target{0.0f, 0.0f, 0.0f};
    // Seen from z = 10 looking back, the instance at z = 1 has depth 9 and the one at z = 2 has
    // depth 8. A new sort would therefore put x = 0 in front, while the kept order has x = 1
    // there.
    scene->GetCamera()->SetView(eye, target, GFXVector3{0.0f, 1.0f, 0.0f});
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        // This reset would empty an ordinary batch; the persistent one must keep both instances
        // and its updated state.
        drawManager.ResetSceneBatches();
        AddBillboardAt(*billboards, 5.0f, 0.0f, 5.0f);   // refused
        EXPECT_EQ(billboards->GetInstanceCount(), 2u);
        EXPECT_EQ(billboards->IsUpdated(), 1);
        EXPECT_EQ(DrawBatches(1).indexedDrawCalls, 1u);
        EXPECT_FLOAT_EQ(billboards->GetInstance(0)->position[0], 1.0f);
    }
    // Gives back the reference that QueryInterface added.
    persistent->Release();
}

TEST_F(InstancedBatchTest, BatchWhoseEffectNeverLoadsKeepsItsTaskAndDrawsNothing)
{
    StartScene(BATCH_TEST_SM3);
    CTestLog log;
    SmartPtr<CQuadBatch> quads;
    quads.Attach(CreateQuadBatch("Gfx\\fx\\fxo\\NoSuchBatch.fxo", BATCH_TEST_QUAD_TEXTURE, 0));
    quads->Initialize(scene.get());
    // One pass first, so that tasks able to finish are gone and the count taken next holds only
    // those that keep waiting.
    drawManager.RunTaskPass();
    const uint32_t waiting = drawManager.GetTaskCount();
    ASSERT_GE(waiting, 1u);
    for (int pass = 0; pass < 3; ++pass) {
        drawManager.RunTaskPass();
    }
    EXPECT_EQ(drawManager.GetTaskCount(), waiting);
    EXPECT_TRUE(1u <= log.Count("Quad batch failed to initialize fx shader: Gfx\\fx\\fxo\\NoSuchBatch.fxo"));
    EXPECT_EQ(quads->GetCurrentTechnique(), nullptr);

    float matrix[16];
    PlaceBatchTestQuad(matrix, 0.0f, 0.0f, 5.0f);
    // Instances are accepted even without an effect; the failure shows only when the batch is
    // rendered.
    ASSERT_EQ(quads->AddQuad(matrix, nullptr, 1.0f), 1);
    quads->UpdateBuffers();
    EXPECT_EQ(quads->Render(scene.get()), E_FAIL);
    EXPECT_EQ(DrawBatches(0).indexedDrawCalls, 0u);
    EXPECT_TRUE(1u <= log.Count("ERROR: Model Batch (ID=4294967295) FAILED to render"));
}

TEST_F(InstancedBatchTest, BatchesNamingAMissingTextureDrawNothingAndWarnOnce)
{
    StartScene(BATCH_TEST_SM3);
    CTestLog log;
    const char* const missing = "Gfx\\Scene\\NoSuchQuadTexture.png";
    SmartPtr<CQuadBatch> first;
    first.Attach(CreateQuadBatch(BATCH_TEST_QUAD_EFFECT, missing, 0));
    first->Initialize(scene.get());
    SmartPtr<CQuadBatch> second;
    second.Attach(CreateQuadBatch(BATCH_TEST_QUAD_EFFECT, missing, 0));
    second->Initialize(scene.get());
    drawManager.RunTaskPass();

    float matrix[16];
    PlaceBatchTestQuad(matrix, 0.0f, 0.0f, 5.0f);
    ASSERT_EQ(first->AddQuad(matrix, nullptr, 1.0f), 1);
    ASSERT_EQ(second->AddQuad(matrix, nullptr, 1.0f), 1);
    first->UpdateBuffers();
    second->UpdateBuffers();
    // Left out, not drawn black, and no failure of the batch.
    EXPECT_EQ(first->Render(scene.get()), S_OK);
    EXPECT_EQ(DrawBatches(0).indexedDrawCalls, 0u);
    // Exactly one warning for two batches naming the same file, after one of them was rendered
    // directly and a whole pass was drawn.
    EXPECT_EQ(log.Count(std::string("WARNING: Quad batch: texture ") + missing + " not found"), 1u);

    // A batch whose file is there still draws beside them.
    SmartPtr<CQuadBatch> present = MakeQuads();
    drawManager.RunTaskPass();
    ASSERT_EQ(present->AddQuad(matrix, nullptr, 1.0f), 1);
    present->UpdateBuffers();
    EXPECT_EQ(DrawBatches(0).indexedDrawCalls, 1u);
}

TEST_F(InstancedBatchTest, HardwareTechniqueThatDoesNotValidateFallsBackToShaderInstancing)
{
    StartScene(BATCH_TEST_SM3);
    // The sample effect with a hardware vertex program that cannot link.
    std::ifstream source(std::string(GetTestDataDir()) + "/Gfx/fx/fxo/BillboardBatch.fxo");
    std::stringstream text;
    text << source.rdbuf();
    std::string broken = text.str();
    const size_t main = broken.find("void main()");
    ASSERT_NE(main, std::string::npos);
    // Both strings are 11 characters long. Renaming the entry point leaves the program without a
    // main, so it cannot link, while the rest of the effect stays as it was.
    broken.replace(main, 11, "void mane()");
    const std::filesystem::path fixture = std::filesystem::temp_directory_path() / "UnlinkedBillboardBatch.fxo";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is registered and loaded.
    std::ofstream(fixture) << broken;
    AddResourceFile(fixture.string().c_str());

    CTestLog log;
    SmartPtr<CBillboardBatch> billboards;
    billboards.Attach(CreateBillboardBatch("UnlinkedBillboardBatch.fxo"));
    billboards->SetTextureName(BATCH_TEST_ICON);
    billboards->Initialize(scene.get());
    // Compared with the logged text letter by letter, so a change to the message in the engine has
    // to be made here too.
    EXPECT_EQ(1u, log.Count("WARNING: Billboard batch detected shader 3.0, but could not validate hardware "
                            "instancing technique. Attepting to use Shader 2.0 method"));
    // Technique, method and resources agree: the batch draws by shader
    // instancing throughout.
    EXPECT_EQ(billboards->GetRenderMethod(), CSceneNodeBatch::METHOD_SHADER_INSTANCING);
    ASSERT_NE(billboards->GetCurrentTechnique(), nullptr);
    EXPECT_STREQ(billboards->GetCurrentTechnique()->GetName(), "SHBatching");
    ASSERT_NE(billboards->GetGeometryBuffer(), nullptr);
    EXPECT_EQ(billboards->GetGeometryBuffer()->GetSize(), 28u * 8192u);
    EXPECT_EQ(billboards->GetInstanceBuffer(), nullptr);
    for (uint32_t i = 0; i < 9; ++i) {
        AddBillboardAt(*billboards, 0.0f, 0.0f, 10.0f);
    }
    // Nine instances in windows of seven make two draws, where hardware instancing would have made
    // one.
    const GFXRenderStats stats = DrawBatches(1);
    EXPECT_EQ(stats.indexedDrawCalls, 2u);
    EXPECT_EQ(LastDraw().result, S_OK);
    // The batch and the scene are let go before the effect file they were built from is deleted.
    billboards.Reset();
    scene.reset();
    std::error_code error;
    // The overload with an error code does not throw, so a file that cannot be removed does not
    // fail the test.
    std::filesystem::remove(fixture, error);
}

TEST_F(InstancedBatchTest, RestoreWritesBackWhatDynamicBuffersLostWithTheDevice)
{
    StartScene(BATCH_TEST_SM3);
    SmartPtr<CBillboardBatch> billboards = MakeBillboards();
    AddBillboardAt(*billboards, 1.0f, 2.0f, 3.0f);
    billboards->UpdateBuffers();
    // A persistent batch is not refilled each frame, so its instances would stay lost unless
    // Restore writes them back.
    billboards->SetPersistent(1);

    LoseDevice();
    InvalidateResources();
    ASSERT_EQ(drawManager.ValidateDevice(), S_OK);
    // This step brings the buffers back but not what was in them, so the batch's own Restore has
    // to come after it.
    RestoreResources();
    ASSERT_TRUE(billboards->GetInstanceBuffer()->IsLoaded());
    ASSERT_EQ(billboards->Restore(), S_OK);

    // Both the unit quad and the persistent instance are back.
    auto readFloats = [](CVertexBufferWrapper* wrapper, float* out, size_t count) {
        SmartPtr<IGFXBuffer> buffer;
        buffer.Attach(wrapper->GetBuffer());
        void* data = nullptr;
        ASSERT_TRUE(buffer && SUCCEEDED(buffer->Map(GFXLOCK_READ, &data)));
        std::memcpy(out, data, count * sizeof(float));
        buffer->Unmap();
    };
    // Six floats are the 24 bytes of one vertex, the first corner of the unit quad.
    float corner[6] = {};
    readFloats(billboards->GetGeometryBuffer(), corner, 6);
    EXPECT_FLOAT_EQ(corner[0], -0.5f);
    EXPECT_FLOAT_EQ(corner[1], 0.5f);
    EXPECT_FLOAT_EQ(corner[3], 1.0f);
    float instance[7] = {};
    readFloats(billboards->GetInstanceBuffer(), instance, 7);
    EXPECT_FLOAT_EQ(instance[0], 1.0f);
    EXPECT_FLOAT_EQ(instance[2], 3.0f);
    EXPECT_FLOAT_EQ(instance[3], 2.0f);
}

TEST(BatchInstances, ShaderWindowIsOneStripOfQuadsJoinedByDegenerateTriangles)
{
    uint16_t indices[SHADER_WINDOW_INDICES];
    WriteShaderWindowIndices(indices, 2);   // the window of instances 2 to 8
    // Instance 2 starts at vertex 2 * 4 = 8. Each quad gives four indices and then two to join it
    // to the next, its last vertex and the next one's first: 8 to 11, then 11 and 12. A quad thus
    // starts every six indices, at an even place, which keeps the winding the same throughout the
    // strip.
    const uint16_t head[] = {8, 9, 10, 11, 11, 12, 12, 13, 14, 15, 15, 16};
    for (size_t i = 0; i < sizeof(head) / sizeof(head[0]); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(indices[i], head[i]);
    }
    // Seven quads of 4 indices and six joints of 2: 28 + 12 = 40. No joint follows the last quad,
    // so the window ends on its last vertex, 35.
    EXPECT_EQ(SHADER_WINDOW_INDICES, 40u);
    EXPECT_EQ(indices[39], 8 + 4 * 7 - 1);
    // A window of n quads uses 6n - 2 indices: two triangles fewer.
    struct SCase { uint32_t quads; uint32_t primitives; };
    for (const SCase& c : {SCase{1, 2}, SCase{2, 8}, SCase{7, 38}}) {
        SCOPED_TRACE(c.quads);
        EXPECT_EQ(GetShaderWindowPrimitives(c.quads), c.primitives);
        // A strip of k indices makes k - 2 triangles, so adding 2 gives the indices read. Seven
        // quads read 40, exactly the size of the window.
        EXPECT_LE(GetShaderWindowPrimitives(c.quads) + 2, SHADER_WINDOW_INDICES);
    }
}
