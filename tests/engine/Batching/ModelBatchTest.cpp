/*
 * Tests how a model batch picks its drawing method, fills its GPU buffers and issues its draw
 * calls, by reading back what a recording device was asked to do. The technique and geometry tests
 * at the start call plain functions and need no device. The others share a fixture whose order
 * matters: the device starts, the shared vertex shader version is set, the scene and its camera
 * are made, and then batches are created and their queued tasks run. From there a test adds
 * instances, draws one frame and compares the draw count, the last call's arguments and the buffer
 * contents with figures worked out from the model.
 */
#include "engine/Batching/ModelBatch.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/IAnimationCore.h"
#include "engine/Animation/IMesh.h"
#include "engine/Animation/IMeshSection.h"
#include "engine/Animation/MeshVertexFormats.h"
#include "engine/Animation/MaterialChannels.h"
#include "engine/Animation/MeshMaterial.h"
#include "engine/Batching/BatchMappedBuffer.h"
#include "engine/Batching/ModelBatchGeometry.h"
#include "engine/Camera.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"
#include "tools/animcheck/AnimCheckModelBatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const char* const MODEL_TEST_EFFECT = "ModelBatch.fxo";
// The static tree: one mesh of two sections (bark, leaves), diffuse
// textures only.
const char* const MODEL_TEST_FILE = "Gfx/Models/Tree.hkb";
constexpr uint32_t MODEL_TEST_SM3 = 0xFFFE0300u;
// Exactly one below the version above, so the pair pins the boundary itself: a batch made at the
// first value takes method 1, one made at this value takes method 2.
constexpr uint32_t MODEL_TEST_BELOW_SM3 = 0xFFFE02FFu;

GFXMatrix ModelTestPlacedAt(float x, float z)
{
    // Just the x and z translation are set here; the other elements stay as the default
    // constructor leaves them.
    GFXMatrix world;
    world.m[12] = x;
    world.m[14] = z;
    return world;
}
} // namespace

// Model batches over the recording device with the install's effect and
// models, in a scene with a camera. Without the graphics thread the effect
// loads and the batch's tasks run in the draw manager's task pass.
class ModelBatchTest : public NullDrawManagerTest
{
protected:
    // The working folder is saved in the initialiser list, before the body changes it. The
    // resource paths added below are relative, so they depend on the test data folder being
    // current.
    ModelBatchTest() : previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
    }

    ~ModelBatchTest() override
    {
        // The scene goes first, while the draw manager it was created under is still up. The
        // device caps are shared by all batches, so the version a test forced is dropped here and
        // does not carry into the next test.
        scene.reset();
        CSceneNodeBatch::ForgetSharedDeviceCaps();
        drawManager.Uninitialize();
        std::filesystem::current_path(previousFolder);
        // Passing an error code keeps remove_all from throwing out of a destructor; a folder that
        // cannot be deleted is simply left behind.
        std::error_code error;
        if (!effectFolder.empty()) {
            std::filesystem::remove_all(effectFolder, error);
        }
    }

    void StartScene(uint32_t vertexShaderVersion)
    {
        ASSERT_TRUE(SUCCEEDED(Start()));
        // Set before any batch exists, because a batch settles its method while it is being made.
        // A test may set another version later, which affects the batches made after that and not
        // the earlier ones.
        CSceneNodeBatch::SetSharedVertexShaderVersion(vertexShaderVersion);
        scene.reset(CreateScene());
        scene->SetActiveCamera(scene->AddCamera(new CCamera()));
    }

    // The batch over the model its Initialize loads through the draw
    // manager's animation core, initialised in the scene, its tasks run.
    SmartPtr<CAnimCheckModelBatch> MakeBatch(const char* effect = MODEL_TEST_EFFECT,
                                             const char* file = MODEL_TEST_FILE)
    {
        SmartPtr<CAnimCheckModelBatch> batch;
        // Attach takes over the reference that Create returns, without adding another. The file
        // name has to be set before Initialize, since that is the call that loads the model.
        batch.Attach(CAnimCheckModelBatch::Create(effect));
        batch->SetHKBFileName(file);
        batch->Initialize(scene.get());
        RunTasks();
        return batch;
    }

    void RunTasks()
    {
        // The number of passes is fixed and nothing asks whether tasks remain, so work that needed
        // a fifth pass would still be pending on return.
        for (int pass = 0; pass < 4; ++pass) {
            drawManager.RunTaskPass();
        }
    }

    // The shipped effect with one text replaced, indexed under name.
    void WriteEffectVariant(const char* name, const std::string& from, const std::string& to)
    {
        std::ifstream file(std::filesystem::path(GetTestDataDir()) / "Gfx/fx/fxo/ModelBatch.fxo");
        std::stringstream text;
        text << file.rdbuf();
        std::string effect = text.str();
        // Only the first occurrence is replaced. If the text is absent the assertion stops here,
        // so a test cannot go on with a variant identical to the shipped effect.
        const size_t at = effect.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        effect.replace(at, from.size(), to);
        // The first variant creates the folder and later ones share it. The fixture's address in
        // the name keeps it apart from that of another fixture object alive in the same process.
        if (effectFolder.empty()) {
            effectFolder = std::filesystem::temp_directory_path() /
                           ("sundermoor_modelbatch_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
            std::filesystem::create_directories(effectFolder);
        }
        // The temporary stream is destroyed at the end of this statement, so the text is written
        // out before the folder is added as a resource path on the next line.
        std::ofstream(effectFolder / name) << effect;
        AddResourceFilePath(effectFolder.string().c_str(), "*.fxo");
    }

    static void AddRow(CAnimCheckModelBatch& batch, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i) {
            // Instance i stands at x = 3i, z = 20, so a record read back from a buffer can be
            // matched to its instance: number 1 has x = 3.
            batch.AddInstance(ModelTestPlacedAt(float(i) * 3.0f, 20.0f));
        }
    }

    GFXRenderStats DrawBatches()
    {
        IRenderer* renderer = drawManager.GetRenderer();
        // Closes the counts gathered so far, so the figures returned cover this frame alone. The
        // call records are cleared for the same reason, which lets LastDraw speak for the latest
        // DrawBatches.
        renderer->EndFrameStatistics();
        device->BeginScene();
        device->ResetCallRecords();
        scene->RenderModelBatches();
        device->EndScene();
        // Copied by value before the reference obtained from GetRenderer is given back.
        const GFXRenderStats stats = renderer->GetFrameStatistics();
        renderer->Release();
        return stats;
    }

    // Refers to the device's own record, so read it before the next DrawBatches clears the
    // records. The arguments are in the order of Direct3D's DrawIndexedPrimitive: args[3] is the
    // number of vertices and args[5] the number of primitives.
    const platform::SNullGfxCallRecord& LastDraw() const
    {
        return device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE);
    }

    // Looks in the batch's first mesh only. The result is null when the batch has no mesh;
    // otherwise it holds its own reference, and the mesh's is released on return.
    static SmartPtr<IMeshSection> SectionOf(CModelBatch& batch, uint32_t index)
    {
        SmartPtr<IMesh> mesh;
        mesh.Attach(batch.GetMesh(0));
        SmartPtr<IMeshSection> section;
        if (mesh) {
            section.Attach(mesh->GetSection(index));
        }
        return section;
    }

    std::filesystem::path previousFolder;
    // Stays empty until a test writes its first effect variant, which is how the destructor knows
    // whether there is a folder to delete.
    std::filesystem::path effectFolder;
    std::unique_ptr<CScene> scene;
};

// The prefix follows the method, SH for shader instancing and HW for hardware. The texture kinds
// come in the fixed order Diffuse, Specular, Normal, and the underscore appears only if at least
// one is present.
TEST(ModelBatchTechnique, NameFollowsTheTextureSet)
{
    struct SCase { bool shader; bool diffuse; bool specular; bool normal; const char* name; };
    const SCase cases[] = {
        {false, false, false, false, "HWBatching20"},
        {true, false, false, false, "SHBatching20"},
        {false, true, false, false, "HWBatching_Diffuse20"},
        {false, true, false, true, "HWBatching_DiffuseNormal20"},
        {true, true, true, true, "SHBatching_DiffuseSpecularNormal20"},
        {false, false, true, true, "HWBatching_SpecularNormal20"},
        {true, false, false, true, "SHBatching_Normal20"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CModelBatch::MakeTechniqueName(c.shader, c.diffuse, c.specular, c.normal), c.name);
    }
}

TEST(ModelBatchGeometry, InstancingCopiesFollowEachSectionsFormat)
{
    // A source vertex whose every float is its own byte offset / 4 + 1, so
    // each moved value names where it came from.
    float source[2][24];
    for (int vertex = 0; vertex < 2; ++vertex) {
        for (int i = 0; i < 24; ++i) {
            // Vertex 0 holds 1 to 24 and vertex 1 holds 101 to 124. The float at byte 36 of vertex
            // 1 is therefore 110, and a value taken from the wrong vertex differs by 100.
            source[vertex][i] = float(i + 1) + 100.0f * float(vertex);
        }
    }
    // Offsets are in bytes from the start of a vertex, in the written copy and in the source; the
    // length is in floats.
    struct SMove { uint32_t to; uint32_t from; uint32_t floats; };
    // The copy number is one extra float, so a stride is the source vertex plus 4 bytes. For
    // format 1, 32 bytes stay in place, the number sits at 32 and the 32 bytes after it move to
    // 36, giving 36 + 32 = 68.
    struct SCase { const char* name; int32_t format; uint32_t stride; uint32_t copyAt; std::vector<SMove> moves; };
    const SCase cases[] = {
        {"plain", 0, 36, 32, {{0, 0, 8}}},
        {"tangent space: tangent and binormal behind the copy number", 1, 68, 32, {{0, 0, 8}, {36, 32, 8}}},
        {"skinned tangent space", 2, 100, 32, {{0, 0, 8}, {36, 32, 16}, {68, 64, 8}}},
        {"no texture coordinates: the copy number at 24", 3, 28, 24, {{0, 0, 6}}},
        {"skinned: weights and indices behind the copy number", 4, 68, 32, {{0, 0, 8}, {36, 32, 8}}},
        {"merged: copied as plain, the copy number in place of the range", 5, 36, 32, {{0, 0, 8}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 96 bytes for every format, which is more than most of them use. The second vertex comes
        // out right only if the source advances by this stride while the output advances by the
        // format's own.
        const uint32_t sourceStride = sizeof(source[0]);
        ASSERT_EQ(GetModelBatchInstancingStride(c.format), c.stride);
        // The filler makes a float that was never written show up as a mismatch instead of passing
        // as zero.
        std::vector<uint8_t> out(2 * c.stride, 0xCD);
        ASSERT_TRUE(WriteModelBatchInstanceCopy(c.format, reinterpret_cast<const uint8_t*>(source), sourceStride, 2,
                                                5, out.data()));
        for (uint32_t vertex = 0; vertex < 2; ++vertex) {
            const uint8_t* written = out.data() + vertex * c.stride;
            float copy = 0.0f;
            std::memcpy(&copy, written + c.copyAt, sizeof(copy));
            EXPECT_FLOAT_EQ(copy, 5.0f);
            for (const SMove& move : c.moves) {
                std::vector<float> moved(move.floats);
                std::memcpy(moved.data(), written + move.to, move.floats * sizeof(float));
                for (uint32_t i = 0; i < move.floats; ++i) {
                    EXPECT_FLOAT_EQ(moved[i], source[vertex][move.from / 4 + i]) << "at " << move.to + 4 * i;
                }
            }
        }
    }
    // Refused: an unknown format, a stride shorter than the format's vertex.
    uint8_t out[128];
    EXPECT_EQ(GetModelBatchInstancingStride(6), 0u);
    // 96 bytes would hold the largest known vertex, so the refusal here can only come from the
    // format.
    EXPECT_FALSE(WriteModelBatchInstanceCopy(6, reinterpret_cast<const uint8_t*>(source), 96, 1, 0, out));
    // Format 4 reads 16 floats, 64 bytes, from each source vertex, so a stride of 32 is too short.
    EXPECT_FALSE(WriteModelBatchInstanceCopy(4, reinterpret_cast<const uint8_t*>(source), 32, 1, 0, out));
}

TEST(ModelBatchGeometry, CopiesRaiseTheirIndicesByTheirFirstVertex)
{
    // A section of 100 vertices copied 4 times: copy 3 starts at vertex 300.
    const uint16_t indices[] = {0, 1, 99};
    uint16_t copy3[3] = {};
    // The raise is passed as a vertex count, not a copy number: 3 * 100 turns 0, 1, 99 into 300,
    // 301, 399.
    WriteModelBatchRaisedIndices(indices, false, 3, 3 * 100, copy3, false);
    EXPECT_EQ(copy3[0], 300);
    EXPECT_EQ(copy3[1], 301);
    EXPECT_EQ(copy3[2], 399);
    // Copies of a large 16-bit section pass 65,535: written 32 bits wide.
    EXPECT_FALSE(ModelBatchCopiesNeed32BitIndices(8192, 8));
    // 8192 * 8 is 65,536 vertices, whose highest index, 65,535, still fits in 16 bits. One more
    // vertex per copy makes 65,544 and no longer fits.
    EXPECT_TRUE(ModelBatchCopiesNeed32BitIndices(8193, 8));
    uint32_t wide[3] = {};
    WriteModelBatchRaisedIndices(indices, false, 3, 7 * 10000, wide, true);
    // 99 + 7 * 10,000 = 70,099; cut to 16 bits it would read 4,563.
    EXPECT_EQ(wide[2], 70099u);
}

TEST_F(ModelBatchTest, TheModelsTexturesPickTheTechniqueOfEitherMethod)
{
    StartScene(MODEL_TEST_SM3);
    SmartPtr<CAnimCheckModelBatch> hardware = MakeBatch();
    // Changed while the first batch is alive. The checks below show that batch still on method 1,
    // so the choice belongs to the batch once it is made.
    CSceneNodeBatch::SetSharedVertexShaderVersion(MODEL_TEST_BELOW_SM3);
    SmartPtr<CAnimCheckModelBatch> shader = MakeBatch();

    struct SCase { const char* name; CModelBatch* batch; int32_t method; const char* technique; uint32_t perCall; };
    const SCase cases[] = {
        {"shader model 3", hardware.Get(), 1, "HWBatching_Diffuse20", 32},
        {"below 3", shader.Get(), 2, "SHBatching_Diffuse20", 8},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.batch->GetModel(), nullptr);
        EXPECT_EQ(c.batch->GetRenderMethod(), c.method);
        EXPECT_EQ(c.batch->IsEffectInitialized(), 1);
        ASSERT_NE(c.batch->GetTechnique(), nullptr);
        EXPECT_STREQ(c.batch->GetTechnique()->GetName(), c.technique);
        EXPECT_EQ(c.batch->GetInstancesPerCall(), c.perCall);
        // Capacity does not depend on the method: both hold 32 instances. Hardware draws them in
        // one call, shader instancing in up to four calls of 8.
        EXPECT_EQ(c.batch->GetCapacity(), 32u);
        EXPECT_EQ(c.batch->IsReady(), 1);
        ASSERT_EQ(c.batch->GetSectionCount(), 2u);
        ASSERT_NE(c.batch->GetSectionInputLayout(0), nullptr);
        EXPECT_FALSE(c.batch->GetBoundingBox()->IsEmpty());
        EXPECT_GT(c.batch->GetBoundingBox()->GetExtent(1), 0.0f);
    }
    // Method 1: the section's three elements, then the seven of the
    // instance stream; method 2: the four of the replicated vertex.
    EXPECT_EQ(hardware->GetSectionInputLayout(1)->GetElementCount(), 10);
    EXPECT_EQ(shader->GetSectionInputLayout(1)->GetElementCount(), 4);
    // Only method 1 feeds instances through a second vertex stream, so only it has this buffer.
    EXPECT_NE(hardware->GetInstanceBuffer(), nullptr);
    EXPECT_EQ(shader->GetInstanceBuffer(), nullptr);
}

TEST_F(ModelBatchTest, EachBatchHoldsItsOwnResourcesMadeOnce)
{
    StartScene(MODEL_TEST_SM3);
    SmartPtr<CAnimCheckModelBatch> first = MakeBatch();
    SmartPtr<CAnimCheckModelBatch> second = MakeBatch();
    ASSERT_NE(first->GetInstanceBuffer(), nullptr);
    ASSERT_NE(second->GetInstanceBuffer(), nullptr);
    // Each writes its instances just before its own draws: never into the
    // buffer another batch's draws read.
    EXPECT_NE(first->GetInstanceBuffer(), second->GetInstanceBuffer());
    // Room for the full capacity of 32 at 100 bytes, or 25 floats, an instance.
    EXPECT_EQ(first->GetInstanceBuffer()->GetSize(), 32u * 100u);

    CVertexBufferWrapper* instances = first->GetInstanceBuffer();
    CInputLayoutWrapper* layout = first->GetSectionInputLayout(0);
    // MakeBatch has already set the effect up, so this is a repeat call. It has to succeed and
    // leave the same buffer and layout objects in place.
    ASSERT_TRUE(SUCCEEDED(first->InitEffect()));
    EXPECT_EQ(first->GetInstanceBuffer(), instances);
    EXPECT_EQ(first->GetSectionInputLayout(0), layout);

    CSceneNodeBatch::SetSharedVertexShaderVersion(MODEL_TEST_BELOW_SM3);
    SmartPtr<CAnimCheckModelBatch> shader = MakeBatch();
    CVertexBufferWrapper* copies = shader->GetReplicatedVertexBuffer(0);
    ASSERT_NE(copies, nullptr);
    ASSERT_TRUE(SUCCEEDED(shader->InitEffect()));
    // Tasks run again before the comparison, so that a replacement made by a queued task would
    // also be noticed.
    RunTasks();
    EXPECT_EQ(shader->GetReplicatedVertexBuffer(0), copies);
}

TEST_F(ModelBatchTest, ShaderInstancingDrawsWindowsOfNWithCopiesRaised)
{
    StartScene(MODEL_TEST_BELOW_SM3);
    SmartPtr<CAnimCheckModelBatch> batch = MakeBatch();
    ASSERT_EQ(batch->GetInstancesPerCall(), 8u);
    SmartPtr<IMeshSection> section = SectionOf(*batch, 0);
    SmartPtr<IMeshSection> last = SectionOf(*batch, 1);
    ASSERT_TRUE(section);
    ASSERT_TRUE(last);
    const uint32_t vertices = section->GetVertexCount();

    // The replicated indices: copy 3 is raised by three sections' vertices.
    CIndexBufferWrapper* copies = batch->GetReplicatedIndexBuffer(0);
    ASSERT_NE(copies, nullptr);
    SmartPtr<CIndexBufferWrapper> own;
    own.Attach(section->GetIndexBuffer());
    {
        // Both mappings live only in this block and are gone before DrawBatches uses the buffers.
        CBatchMappedBuffer from(own->GetBuffer(), GFXLOCK_READ);
        CBatchMappedBuffer to(copies->GetBuffer(), GFXLOCK_READ);
        ASSERT_NE(from.Data(), nullptr);
        ASSERT_NE(to.Data(), nullptr);
        // Required by the casts below, which read both buffers as 16-bit indices.
        ASSERT_FALSE(copies->Is32Bit());
        const auto* ownIndices = reinterpret_cast<const uint16_t*>(from.Data());
        const auto* copyIndices = reinterpret_cast<const uint16_t*>(to.Data());
        const uint32_t indexCount = section->GetIndexCount();
        // Copies lie one after another, each indexCount long. Copy 3 therefore begins at 3 *
        // indexCount, and the buffer's last entry is the last index of copy 7, raised by seven
        // sections' vertices.
        EXPECT_EQ(copyIndices[3 * indexCount], ownIndices[0] + 3 * vertices);
        EXPECT_EQ(copyIndices[8 * indexCount - 1], ownIndices[indexCount - 1] + 7 * vertices);
    }

    AddRow(*batch, 20);
    const GFXRenderStats stats = DrawBatches();
    // 8 + 8 + 4 instances of each of the two sections.
    EXPECT_EQ(stats.indexedDrawCalls, 6u);
    EXPECT_EQ(LastDraw().result, S_OK);
    // The final window holds 4 instances. Its vertex range still spans all 8 copies, and only the
    // triangle count shrinks to the copies in use.
    EXPECT_EQ(LastDraw().args[3], 8u * last->GetVertexCount());
    EXPECT_EQ(LastDraw().args[5], 4u * last->GetIndexCount() / 3);
}

TEST_F(ModelBatchTest, HardwareInstancingDrawsEachSectionOnceAndChainsPast32)
{
    StartScene(MODEL_TEST_SM3);
    SmartPtr<CAnimCheckModelBatch> batch = MakeBatch();
    // The first 32 instances fill the batch and the other 8 go into an overflow batch, made while
    // they are being added and sharing the model.
    AddRow(*batch, 40);
    EXPECT_EQ(batch->GetInstanceCount(), 32u);
    ASSERT_EQ(batch->GetOverflowCount(), 1);
    CModelBatch* overflow = batch->GetOverflowBatch();
    EXPECT_EQ(overflow->GetInstanceCount(), 8u);
    EXPECT_EQ(overflow->GetModel(), batch->GetModel());
    // The overflow batch did not exist when MakeBatch ran the tasks, so its own still have to run
    // before it is ready to draw.
    RunTasks();
    EXPECT_EQ(overflow->IsReady(), 1);

    // Each section once in each batch of the chain.
    const GFXRenderStats stats = DrawBatches();
    EXPECT_EQ(stats.indexedDrawCalls, 4u);
    EXPECT_EQ(LastDraw().result, S_OK);
    uint32_t frequency = 0;
    // Hardware instancing changes the frequency of both streams. They must be back at 1 after the
    // draw, or later ordinary draws would be treated as instanced.
    drawManager.GetStreamSourceFrequency(0, &frequency);
    EXPECT_EQ(frequency, 1u);
    drawManager.GetStreamSourceFrequency(1, &frequency);
    EXPECT_EQ(frequency, 1u);
    // The records the draw read: instance 1's world x in column 1's w.
    {
        CBatchMappedBuffer mapped(batch->GetInstanceBuffer()->GetBuffer(), GFXLOCK_READ);
        ASSERT_NE(mapped.Data(), nullptr);
        float record[25];
        // Byte 100 is where instance 1 starts. Its translation, elements 12 and 14 of the world
        // matrix, is found at floats 3 and 11, so the matrix is stored transposed, with the
        // translation in the fourth component of each group of four.
        std::memcpy(record, mapped.Data() + 100, sizeof(record));
        EXPECT_FLOAT_EQ(record[3], 3.0f);
        EXPECT_FLOAT_EQ(record[11], 20.0f);
        EXPECT_FLOAT_EQ(record[24], 1.0f);
    }

    // A filter no material passes draws nothing; cleared, nothing either.
    batch->SetMaterialFilter(12345);
    EXPECT_EQ(batch->HasMaterialId(12345), 0);
    // The filter is set on each batch of the chain in turn; the overflow batch has instances of
    // its own to hold back.
    overflow->SetMaterialFilter(12345);
    EXPECT_EQ(DrawBatches().indexedDrawCalls, 0u);
    // One call on the scene empties the overflow batch as well as the one it hangs from.
    scene->ResetBatches();
    EXPECT_EQ(batch->IsEmpty(), 1);
    EXPECT_EQ(overflow->IsEmpty(), 1);
}

TEST_F(ModelBatchTest, EffectVariantsSetTheMethodAndInstancesPerCall)
{
    WriteEffectVariant("ModelBatchN129.fxo", "name=\"fNumInstancesPerCall\" type=\"float\" value=\"8\"",
                       "name=\"fNumInstancesPerCall\" type=\"float\" value=\"12.9\"");
    WriteEffectVariant("ModelBatchNoCount.fxo", "<Parameter name=\"fNumInstancesPerCall\" type=\"float\" value=\"8\"/>",
                       "");
    WriteEffectVariant("ModelBatchNoHardware.fxo", "<Technique name=\"HWBatching_Diffuse20\">",
                       "<Technique name=\"HWBatchingRenamed\">");
    StartScene(MODEL_TEST_BELOW_SM3);
    struct SCase
    {
        const char* name;
        const char* effect;
        uint32_t shaderVersion;
        int32_t method;
        uint32_t perCall;
        // Null where no particular message is expected; the log is then not checked.
        const char* warning;
    };
    const SCase cases[] = {
        {"12.9 instances a call", "ModelBatchN129.fxo", MODEL_TEST_BELOW_SM3, 2, 12, nullptr},
        {"no count: nothing drawn", "ModelBatchNoCount.fxo", MODEL_TEST_BELOW_SM3, 2, 0,
         "could not find the fNumInstancesPerCall in the effect"},
        {"no hardware technique: shader instancing", "ModelBatchNoHardware.fxo", MODEL_TEST_SM3, 2, 8,
         "WARNING: HWBatching_Diffuse20 technique not detected in ModelBatchNoHardware.fxo"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened before the batch is made, since the warnings come from setting up the effect, and
        // renewed for each case so that one message is counted once.
        CTestLog log;
        CSceneNodeBatch::SetSharedVertexShaderVersion(c.shaderVersion);
        SmartPtr<CAnimCheckModelBatch> batch = MakeBatch(c.effect);
        EXPECT_EQ(batch->GetRenderMethod(), c.method);
        EXPECT_EQ(batch->GetInstancesPerCall(), c.perCall);
        if (c.warning != nullptr) {
            EXPECT_EQ(log.Count(c.warning), 1u) << log.Read();
        }
        scene->ResetBatches();
        AddRow(*batch, 20);
        const GFXRenderStats stats = DrawBatches();
        // Rounds up to whole windows for each of two sections. With 12 a call, (20 + 11) / 12 = 2
        // windows and 4 draws; with 8, 27 / 8 = 3 windows and 6 draws. A count of 0 is handled
        // apart, which also avoids dividing by it. The 12 comes from 12.9 in the effect: the
        // fraction is dropped, not rounded.
        EXPECT_EQ(stats.indexedDrawCalls, c.perCall == 0 ? 0u : 2 * ((20 + c.perCall - 1) / c.perCall));
        // Taken out of the scene so that the next case's draw count covers its own batch alone.
        scene->RemoveModelBatch(batch.Get());
    }
}

TEST_F(ModelBatchTest, AMissingModelIsLoggedAndDrawsNothing)
{
    StartScene(MODEL_TEST_SM3);
    CTestLog log;
    SmartPtr<CAnimCheckModelBatch> batch = MakeBatch(MODEL_TEST_EFFECT, "Gfx/Models/NoSuchModel.hkb");
    EXPECT_EQ(log.Count("ERROR: CAnimationNode::Initialize FAILED to load HKB File: Gfx/Models/NoSuchModel.hkb"), 1u)
        << log.Read();
    EXPECT_EQ(batch->GetModel(), nullptr);
    EXPECT_EQ(batch->IsReady(), 0);
    EXPECT_EQ(batch->GetMeshCount(), 0u);
    EXPECT_EQ(batch->GetMesh(0), nullptr);
    EXPECT_EQ(batch->FindLocatorByName("Banner"), nullptr);
    // A batch without a model still accepts instances. Rendering it counts as success with nothing
    // drawn, while BeginTechnique without a technique is refused.
    AddRow(*batch, 3);
    EXPECT_EQ(batch->Render(scene.get()), S_OK);
    EXPECT_EQ(DrawBatches().indexedDrawCalls, 0u);
    EXPECT_EQ(batch->BeginTechnique(scene.get(), nullptr), E_INVALIDARG);
}

TEST_F(ModelBatchTest, AFilteredModelDrawsOnlyItsMaterialsSectionsWithTheirOwnLayouts)
{
    StartScene(MODEL_TEST_SM3);
    // The shell's channels: "SKIN" 1, the tree's bark and leaves 11; the
    // table empty again after, whatever the test's outcome.
    RegisterStandardMaterialChannels();
    struct SChannelsCleared
    {
        // A failed ASSERT returns from the test at once; a destructor runs on that path too, where
        // a call at the end of the test would be skipped.
        ~SChannelsCleared() { ClearMaterialChannelNames(); }
    } cleared;
    // One model of the tree's two plain sections and the walker's skinned
    // "SKIN" section, loaded as the batch would.
    SmartPtr<CAnimCheckModelBatch> tree = MakeBatch();
    SmartPtr<CAnimCheckModelBatch> walker = MakeBatch(MODEL_TEST_EFFECT, "Gfx/Models/Walker.hkb");
    ASSERT_NE(tree->GetModel(), nullptr);
    ASSERT_NE(walker->GetModel(), nullptr);
    SmartPtr<CAnimationHKBFileData> mixed(new CAnimationHKBFileData());
    SmartPtr<IMesh> treeMesh;
    treeMesh.Attach(tree->GetMesh(0));
    SmartPtr<IMesh> walkerMesh;
    walkerMesh.Attach(walker->GetMesh(0));
    // The order fixes the section numbers used below: the tree's two sections are 0 and 1, the
    // walker's is 2, counted on across meshes.
    mixed->AddMesh(treeMesh.Get());
    mixed->AddMesh(walkerMesh.Get());
    SmartPtr<CAnimCheckModelBatch> batch;
    batch.Attach(CAnimCheckModelBatch::Create(MODEL_TEST_EFFECT));
    // The model is handed over directly in place of a file name, again before Initialize.
    batch->SetModel(mixed.Get());
    batch->Initialize(scene.get());
    RunTasks();
    ASSERT_EQ(batch->GetSectionCount(), 3u);
    // Every texture kind of any material names the technique.
    ASSERT_NE(batch->GetTechnique(), nullptr);
    // The tree alone gives HWBatching_Diffuse20, so the specular and normal parts of the name come
    // from the walker's material. One technique serves all three sections.
    EXPECT_STREQ(batch->GetTechnique()->GetName(), "HWBatching_DiffuseSpecularNormal20");
    // Each section's layout holds its own format's elements.
    EXPECT_EQ(batch->GetSectionInputLayout(0)->GetElementCount(), 10);
    // Five elements of the skinned vertex plus the seven of the instance stream; the plain
    // sections have 3 + 7.
    EXPECT_EQ(batch->GetSectionInputLayout(2)->GetElementCount(), 12);
    SmartPtr<IMeshSection> skin;
    skin.Attach(walkerMesh->GetSection(0));
    ASSERT_NE(skin->GetMaterial(), nullptr);
    const int32_t skinId = skin->GetMaterial()->GetMaterialID();
    EXPECT_EQ(skinId, 1);
    EXPECT_EQ(batch->HasMaterialId(skinId), 1);
    EXPECT_EQ(tree->HasMaterialId(skinId), 0);

    // The tree and walker batches are in the scene too but hold no instances, so the draws counted
    // are those of the mixed batch.
    scene->ResetBatches();
    AddRow(*batch, 5);
    EXPECT_EQ(DrawBatches().indexedDrawCalls, 3u);
    scene->ResetBatches();
    AddRow(*batch, 5);
    batch->SetMaterialFilter(skinId);
    EXPECT_EQ(DrawBatches().indexedDrawCalls, 1u);
    EXPECT_EQ(LastDraw().result, S_OK);
    // With hardware instancing the call names a single copy of the section, however many instances
    // are drawn; shader instancing names all its copies.
    EXPECT_EQ(LastDraw().args[3], skin->GetVertexCount());
    EXPECT_EQ(LastDraw().args[5], skin->GetTriangleCount());
}

TEST_F(ModelBatchTest, AMergedGroupsRangedSectionsBatchByEitherMethod)
{
    StartScene(MODEL_TEST_SM3);
    SmartPtr<IAnimationCore> core;
    core.Attach(drawManager.GetAnimationCore());
    ASSERT_TRUE(core);
    SMergedHKBPart parts[2];
    parts[0].fileName = "Gfx/Models/Camp_Crate.hkb";
    parts[1].fileName = "Gfx/Models/Camp_Barrel.hkb";
    // Moves the second part 1.5 along x inside the merged model.
    parts[1].matrix[12] = 1.5f;
    CAnimationHKBFileData* loaded = nullptr;
    ASSERT_EQ(core->LoadMergedHKB("ModelBatchTestCamp", &loaded, parts, 2), S_OK);
    SmartPtr<CAnimationHKBFileData> camp;
    // Takes over the reference that LoadMergedHKB returned through the pointer.
    camp.Attach(loaded);
    // The model is loaded once and serves both methods, with a new batch for each version because
    // the method is settled when the batch is made.
    for (uint32_t version : {MODEL_TEST_SM3, MODEL_TEST_BELOW_SM3}) {
        SCOPED_TRACE(version);
        CSceneNodeBatch::SetSharedVertexShaderVersion(version);
        SmartPtr<CAnimCheckModelBatch> batch;
        batch.Attach(CAnimCheckModelBatch::Create(MODEL_TEST_EFFECT));
        batch->SetModel(camp.Get());
        batch->Initialize(scene.get());
        RunTasks();
        ASSERT_GE(batch->GetSectionCount(), 2u);
        SmartPtr<IMeshSection> first = SectionOf(*batch, 0);
        // The merged format from the geometry test, where its range value sits in the place the
        // copy number takes.
        EXPECT_EQ(first->GetVertexType(), 5);
        EXPECT_EQ(batch->IsReady(), 1);
        // Hardware: the range value gives way to the instance stream's
        // TEXCOORD1 (3 + 7 elements); shader: copied as the plain vertex.
        ASSERT_NE(batch->GetSectionInputLayout(0), nullptr);
        EXPECT_EQ(batch->GetSectionInputLayout(0)->GetElementCount(), version == MODEL_TEST_SM3 ? 10 : 4);
        scene->ResetBatches();
        AddRow(*batch, 3);
        const GFXRenderStats stats = DrawBatches();
        // Three instances fit in one call by either method, 32 for hardware and 8 for shader, so
        // each section is drawn once.
        EXPECT_EQ(stats.indexedDrawCalls, batch->GetSectionCount());
        EXPECT_EQ(LastDraw().result, S_OK);
        scene->RemoveModelBatch(batch.Get());
    }
}
