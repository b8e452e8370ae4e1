/*
 * Drives forest icon batches on a null graphics device and checks the draw calls and buffer
 * contents they leave behind. A test picks a vertex shader version, makes a batch, fills it with
 * icons, draws one layer, then compares the device's call records, the batch's own draw list or a
 * buffer read back as floats. The shader version and the working folder are shared by the whole
 * process, so the fixture undoes both at the end. The version has to be set before a batch is
 * initialized, because it decides how the batch draws.
 */
#include "game/SceneNodes/ForestIconBatch.h"

#include "engine/Camera.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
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
const char* const FOREST_TEST_EFFECT = "gfx/fx/fxo/forest_icon_batch.fxo";
const char* const FOREST_TEST_ATLAS = "gfx/TacticalIcons/WorldMap_HillTiles_1.png";
// Direct3D's encoding of a vertex shader version: 0xFFFE in the high word, major and minor in the
// low one, so 0x0300 is 3.0. The tests expect hardware instancing with this one and shader
// instancing with the 2.0 below.
constexpr uint32_t FOREST_TEST_SM3 = 0xFFFE0300u;
constexpr uint32_t FOREST_TEST_SM2 = 0xFFFE0200u;

// A flat icon of 145 x 145 at (x, 30, z), as the cloth map places them.
void MakeForestTestMatrix(float matrix[16], float x, float z)
{
    // Rows of a row-vector matrix, with the place in elements 12 to 14. The quad's x stays along
    // world x and its y runs along world z, which lays it flat.
    const float values[16] = {145.0f, 0.0f, 0.0f,   0.0f, 0.0f, 0.0f, 145.0f, 0.0f,
                              0.0f,   -1.0f, 0.0f,  0.0f, x,    30.0f, z,     1.0f};
    std::copy(values, values + 16, matrix);
}

// The whole of a buffer read back from the null device, which keeps it in
// memory.
std::vector<float> ReadForestTestBuffer(CVertexBufferWrapper* wrapper)
{
    // Stays empty for a missing wrapper, a missing buffer or a failed map, so callers assert the
    // size before they index.
    std::vector<float> values;
    if (wrapper == nullptr) {
        return values;
    }
    IGFXBuffer* buffer = wrapper->GetBuffer();
    void* data = nullptr;
    if (buffer != nullptr && SUCCEEDED(buffer->Map(GFXLOCK_READ, &data))) {
        const auto* floats = static_cast<const float*>(data);
        values.assign(floats, floats + buffer->GetSize() / sizeof(float));
        buffer->Unmap();
    }
    // The reference from GetBuffer is given back whether or not the map worked.
    if (buffer != nullptr) {
        buffer->Release();
    }
    return values;
}
} // namespace

// Forest-icon batches over the null device with the install's effect, in a
// scene with a camera; draw tasks run as they are added, so a batch's
// Initialize sets it up at once.
class ForestIconBatchTest : public SceneNodeGraphicsTest
{
protected:
    // The old folder is read in the initializer list, before the body changes it.
    ForestIconBatchTest() : previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        InitializeSceneNodeRegistry();
        scene.reset(CreateScene());
        auto* camera = new CCamera();
        camera->SetView({0.0f, 2000.0f, -500.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        scene->SetActiveCamera(scene->AddCamera(camera));
    }

    ~ForestIconBatchTest() override
    {
        // The fixture's references go first, then the scene's list. The registry is released
        // before the scene is destroyed and shut down only after it.
        batches.clear();
        scene->RemoveAllModelBatches();
        ReleaseSceneNodeRegistry();
        scene.reset();
        ShutdownSceneNodeRegistry();
        // MakeBatch sets the shader version in static state; dropped here, it does not carry over
        // to the next test.
        CSceneNodeBatch::ForgetSharedDeviceCaps();
        std::filesystem::current_path(previousFolder);
    }

    // Attach takes over the factory's reference without adding one. The copy in batches keeps the
    // batch alive, so the raw pointer returned is good until the destructor clears that list.
    CForestIconBatch* MakeBatch(uint32_t vertexShader, const char* effect = FOREST_TEST_EFFECT)
    {
        CSceneNodeBatch::SetSharedVertexShaderVersion(vertexShader);
        SmartPtr<CForestIconBatch> batch;
        batch.Attach(CreateForestIconBatch(effect, FOREST_TEST_ATLAS));
        batch->Initialize(scene.get());
        scene->AddModelBatch(batch.Get());
        batches.push_back(batch);
        return batch.Get();
    }

    // Icons along x, icon i in atlas cell (i % 4, i / 4 % 4) with alpha 0.5.
    static void AddIcons(CForestIconBatch& batch, uint32_t count)
    {
        for (uint32_t icon = 0; icon < count; ++icon) {
            float matrix[16];
            // Icon 11 lands at x = 50 + 1100 = 1150, the value the hardware instancing test looks
            // for.
            MakeForestTestMatrix(matrix, 50.0f + 100.0f * float(icon), 150.0f);
            const float alpha = 0.5f;
            // Icon 11 gets column 3 and row 11 / 4 = 2. After sixteen icons the cells start over.
            const int32_t column = int32_t(icon % 4);
            const int32_t row = int32_t(icon / 4 % 4);
            batch.AddIcon(matrix, &alpha, &column, &row);
        }
    }

    // The scene's batches drawn in a layer, as a frame's batch pass does:
    // the device's indexed draws.
    uint32_t DrawLayer(int32_t layer)
    {
        platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
        scene->SetBatchPass(layer);
        device->BeginScene();
        // The records are reset after the scene has begun and read before it ends, so the count
        // covers this pass alone.
        device->ResetCallRecords();
        scene->RenderModelBatches();
        const uint32_t draws = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count;
        device->EndScene();
        return draws;
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
    std::vector<SmartPtr<CForestIconBatch>> batches;
};

TEST_F(ForestIconBatchTest, ShaderInstancingDrawsTenIconsACallCutFromTheirCells)
{
    CForestIconBatch* batch = MakeBatch(FOREST_TEST_SM2);
    ASSERT_EQ(batch->GetRenderMethod(), CSceneNodeBatch::METHOD_SHADER_INSTANCING);
    ASSERT_NE(batch->GetCurrentTechnique(), nullptr);
    AddIcons(*batch, 25);
    // Four vertices an icon, already counted before any draw.
    EXPECT_EQ(batch->GetVertexCount(), 100u);

    // Only the cloth map's transparent layer draws icons.
    EXPECT_EQ(DrawLayer(0), 0u);
    EXPECT_EQ(DrawLayer(1), 3u);
    struct SCall { uint32_t icons; uint32_t triangles; uint32_t first; };
    // Ten icons a call cut 25 into 10, 10 and 5. A strip of n quads has 6n - 2 indices and so 6n -
    // 4 triangles, joints included: 56 for ten, 26 for five.
    const SCall expected[] = {{10, 56, 0}, {10, 56, 10}, {5, 26, 20}};
    const std::vector<SForestIconDrawCall>& calls = batch->GetLastDrawCalls();
    ASSERT_EQ(calls.size(), 3u);
    for (size_t call = 0; call < 3; ++call) {
        SCOPED_TRACE(call);
        EXPECT_EQ(calls[call].icons, expected[call].icons);
        EXPECT_EQ(calls[call].triangles, expected[call].triangles);
        EXPECT_EQ(calls[call].firstIcon, expected[call].first);
    }
    // Starts at a value that is no icon's number, so a parameter that was not read fails. After
    // the draw it still holds the first icon of the last call, 20.
    float offset = -1.0f;
    ASSERT_NE(batch->GetInstanceOffsetParameter(), nullptr);
    batch->GetInstanceOffsetParameter()->GetFloat(&offset);
    EXPECT_FLOAT_EQ(offset, 20.0f);

    // Icon 11 sits in cell (3, 2): its corners span u 0.75 .. 1 and v 0.5
    // .. 0.75, and each vertex carries the icon's number.
    const std::vector<float> vertices = ReadForestTestBuffer(batch->GetGeometryBuffer());
    // An icon is four corners of six floats, 24 in all, so reaching icon 11 takes twelve icons'
    // worth of floats.
    ASSERT_GE(vertices.size(), 12u * 24u);
    const float* icon = vertices.data() + 11 * 24;
    const float corners[4][2] = {{0.75f, 0.5f}, {1.0f, 0.5f}, {0.75f, 0.75f}, {1.0f, 0.75f}};
    for (int corner = 0; corner < 4; ++corner) {
        SCOPED_TRACE(corner);
        // Floats 3 and 4 of a vertex are its texture coordinates and float 5 the icon's number.
        // That number runs over the whole batch: 11 here, not 1 within the second call.
        EXPECT_FLOAT_EQ(icon[corner * 6 + 3], corners[corner][0]);
        EXPECT_FLOAT_EQ(icon[corner * 6 + 4], corners[corner][1]);
        EXPECT_FLOAT_EQ(icon[corner * 6 + 5], 11.0f);
    }
}

TEST_F(ForestIconBatchTest, TheShaderCallStripJoinsItsQuadsWithDegenerateTriangles)
{
    // The 10 passed in is the first icon, so the indices start at vertex 40. Ten quads of four and
    // nine joints of two make 58, ending at 19 * 4 + 3 = 79.
    uint16_t indices[CForestIconBatch::SHADER_CALL_INDICES];
    CForestIconBatch::WriteShaderCallIndices(indices, 10);
    EXPECT_EQ(CForestIconBatch::SHADER_CALL_INDICES, 58u);
    // A joint repeats the last vertex of one quad and the first of the next: 43, 43, 44, 44. It
    // adds two indices, an even number, so the next quad keeps its winding.
    const uint16_t head[] = {40, 41, 42, 43, 43, 44, 44, 45, 46, 47, 47, 48};
    for (size_t at = 0; at < sizeof(head) / sizeof(head[0]); ++at) {
        SCOPED_TRACE(at);
        EXPECT_EQ(indices[at], head[at]);
    }
    EXPECT_EQ(indices[57], 79);
}

TEST_F(ForestIconBatchTest, HardwareInstancingWritesOneRecordAnIconAndDrawsOnce)
{
    CForestIconBatch* batch = MakeBatch(FOREST_TEST_SM3);
    ASSERT_EQ(batch->GetRenderMethod(), CSceneNodeBatch::METHOD_HARDWARE_INSTANCING);
    AddIcons(*batch, 12);
    EXPECT_EQ(DrawLayer(1), 1u);
    ASSERT_EQ(batch->GetLastDrawCalls().size(), 1u);
    EXPECT_EQ(batch->GetLastDrawCalls()[0].icons, 12u);
    // These are the triangles of one instance, the quad's two, not of all twelve icons.
    EXPECT_EQ(batch->GetLastDrawCalls()[0].triangles, 2u);

    // Record 11: cell (3, 2), alpha, then the matrix's first three columns.
    const std::vector<float> records = ReadForestTestBuffer(batch->GetInstanceBuffer());
    ASSERT_GE(records.size(), 12u * 15u);
    const float* record = records.data() + 11 * 15;
    // Each matrix column ends in its part of the place: 1150 across, 30 up, 150 deep. The fourth
    // column, 0 0 0 1, is not in the record.
    const float expected[15] = {3.0f,   2.0f, 0.5f, 145.0f, 0.0f, 0.0f, 1150.0f, 0.0f,
                                0.0f,   -1.0f, 30.0f, 0.0f, 145.0f, 0.0f, 150.0f};
    for (int at = 0; at < 15; ++at) {
        SCOPED_TRACE(at);
        EXPECT_FLOAT_EQ(record[at], expected[at]);
    }
}

TEST_F(ForestIconBatchTest, APersistentBatchKeepsItsIconsThroughTheFrames)
{
    CForestIconBatch* batch = MakeBatch(FOREST_TEST_SM2);
    // The cloth map's refill.
    batch->SetPersistent(0);
    batch->EndFrame();
    batch->ClearInstances();
    AddIcons(*batch, 3);
    batch->UpdateBuffers();
    batch->SetPersistent(1);

    float matrix[16];
    MakeForestTestMatrix(matrix, 0.0f, 0.0f);
    const float alpha = 1.0f;
    const int32_t cell = 0;
    // Refused: the call returns 0 and the count stays at 3.
    EXPECT_EQ(batch->AddIcon(matrix, &alpha, &cell, &cell), 0);
    // The second round shows that the first one's reset took nothing away.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(DrawLayer(1), 1u);
        scene->ResetBatches();
        batch->ClearInstances();
        batch->UpdateBuffers();
        EXPECT_EQ(batch->GetIconCount(), 3u);
        EXPECT_EQ(batch->IsUpdated(), 1);
    }
    // Let go, the frame empties it.
    batch->SetPersistent(0);
    scene->ResetBatches();
    EXPECT_EQ(batch->GetIconCount(), 0u);
    EXPECT_EQ(DrawLayer(1), 0u);
}

TEST_F(ForestIconBatchTest, TheSharedBatchChainsAnOverflowBatchPastItsCapacity)
{
    CSceneNodeBatch::SetSharedVertexShaderVersion(FOREST_TEST_SM3);
    SmartPtr<ISceneNodeBatch> shared;
    shared.Attach(FindOrCreateForestIconBatch(scene.get(), 0, 17, FOREST_TEST_ATLAS, FOREST_TEST_EFFECT));
    auto* batch = dynamic_cast<CForestIconBatch*>(shared.Get());
    ASSERT_NE(batch, nullptr);
    // The caller's, the map's and the scene's.
    EXPECT_EQ(batch->GetRefCount(), 3);
    EXPECT_EQ(batch->GetRenderPriority(), 17);
    EXPECT_STREQ(GetSceneNodeBatchTypeName(batch), "Forest Icon Batch");
    // The same arguments find the batch already made instead of making another.
    SmartPtr<ISceneNodeBatch> again;
    again.Attach(FindOrCreateForestIconBatch(scene.get(), 0, 17, FOREST_TEST_ATLAS, FOREST_TEST_EFFECT));
    EXPECT_EQ(again.Get(), shared.Get());
    EXPECT_EQ(FindOrCreateForestIconBatch(nullptr, 0, 17, FOREST_TEST_ATLAS, FOREST_TEST_EFFECT), nullptr);
    // Starts non-null, to show that a refused interface clears the caller's pointer.
    void* face = reinterpret_cast<void*>(1);
    EXPECT_FALSE(batch->QueryInterface(IID_QUAD_BATCH, &face));
    EXPECT_EQ(face, nullptr);

    // Filled as the cloth map fills it: the chain stays with the refill.
    batch->SetPersistent(0);
    batch->EndFrame();
    batch->ClearInstances();
    // 2048 icons fill the batch. The next AddIcon returns 0 although its icon is kept in the
    // overflow batch, so here 0 means only that this batch did not take it.
    AddIcons(*batch, 2048);
    float matrix[16];
    MakeForestTestMatrix(matrix, 0.0f, 0.0f);
    const float alpha = 1.0f;
    const int32_t cell = 1;
    EXPECT_EQ(batch->AddIcon(matrix, &alpha, &cell, &cell), 0);
    batch->UpdateBuffers();
    batch->SetPersistent(1);
    scene->ResetBatches();
    EXPECT_EQ(batch->GetIconCount(), 2048u);
    CForestIconBatch* overflow = batch->GetOverflowBatch();
    ASSERT_NE(overflow, nullptr);
    EXPECT_EQ(overflow->GetIconCount(), 1u);
    EXPECT_EQ(overflow->GetEffectName(), FOREST_TEST_EFFECT);
    EXPECT_EQ(overflow->GetTextureName(), FOREST_TEST_ATLAS);
    // Column 1 at index 0 marks the extra icon; the first icon from AddIcons has column 0.
    EXPECT_EQ(overflow->GetIcon(0)->atlasColumn, 1);
    // This batch's draw, then the overflow's, frame after frame.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(DrawLayer(1), 2u);
        scene->ResetBatches();
        EXPECT_EQ(overflow->GetIconCount(), 1u);
    }
}

TEST_F(ForestIconBatchTest, AMissingEffectIsToldOnceAndOnlyTheChainCouldDraw)
{
    // Has to exist before the batch, because the effect fails while MakeBatch initializes it.
    CTestLog log;
    CForestIconBatch* batch = MakeBatch(FOREST_TEST_SM3, "gfx/fx/fxo/no_such_forest_icons.fxo");
    EXPECT_EQ(
        log.Count("ForestIconBatch batch failed to initialize fx shader: gfx/fx/fxo/no_such_forest_icons.fxo"), 1u);
    EXPECT_EQ(batch->GetCurrentTechnique(), nullptr);
    AddIcons(*batch, 2);
    scene->SetBatchPass(1);
    // Icons are present, so the failure does not come from an empty batch. The null scene gets its
    // own code, so it is turned down before the missing effect counts.
    EXPECT_EQ(batch->Render(scene.get()), E_FAIL);
    EXPECT_EQ(batch->Render(nullptr), E_INVALIDARG);
}
