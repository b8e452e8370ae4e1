/*
 * Checks a group of cloud billboards against a device that draws nothing: how many clouds it
 * builds, where they lie, what its buffers hold and what one Render hands to the effect. The
 * fixture points the resource lookup at the test data and starts the scene node registry before
 * each test, and undoes both afterwards. MakeClouds sets ranges, centre and extents first and
 * calls SetCloudCount last, because that call builds the clouds from the values then in place. The
 * tests then compare the CPU records, the mapped buffers and the effect's parameters, which must
 * all agree cloud by cloud.
 */
#include "game/SceneNodes/CloudGraphic.h"

#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/GameInterfaceIds.h"
#include "platform/gfx/NullGfxDevice.h"
#include "platform/os/CrtRandom.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{
const char* const CLOUD_TEST_TEXTURE = "Gfx/Models/Tree_Bark.png";

// Cloud groups on the null device with the install's effects and textures
// indexed; draw tasks run as they are added.
class CloudGraphicTest : public SceneNodeGraphicsTest
{
protected:
    // The working folder is read in the initialiser list, before the body changes it, so that the
    // destructor can put it back.
    CloudGraphicTest() : previousFolder(std::filesystem::current_path()), scene(CreateScene())
    {
        // The folder moves before the resource paths are added, since "Gfx" is relative to the
        // test data folder.
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        InitializeSceneNodeRegistry();
    }
    ~CloudGraphicTest() override
    {
        // The scene member is destroyed only after this body, so the registry shuts down while the
        // scene still exists.
        ShutdownSceneNodeRegistry();
        std::filesystem::current_path(previousFolder);
    }

    // A group round (1000, 300, 2000) with the given half sizes and extents,
    // alpha 0.3 to 0.8, initialised and built with count clouds.
    SmartPtr<CCloudGraphic> MakeClouds(uint32_t count, const float extents[3], const float minimum[2],
                                       const float maximum[2])
    {
        // EXPECT is used rather than ASSERT because a function that returns a value cannot use
        // gtest's ASSERT macros.
        SmartPtr<CCloudGraphic> clouds(new CCloudGraphic());
        EXPECT_EQ(clouds->Initialize(scene.get()), S_OK);
        // Index 0 of each pair is the half width and index 1 the half height; the call takes the
        // lower pair first, then the upper.
        clouds->SetCloudSizeRange(minimum[0], minimum[1], maximum[0], maximum[1]);
        clouds->SetCloudCenter(1000.0f, 300.0f, 2000.0f);
        clouds->SetCloudExtents(extents[0], extents[1], extents[2]);
        clouds->SetAlphaRange(0.3f, 0.8f);
        EXPECT_EQ(clouds->SetCloudCount(count), S_OK);
        return clouds;
    }

    // The usual group: with these extents round the centre, x runs from 600 to 1400, y from 250 to
    // 350 and z from 1700 to 2300. Half widths run from 40 to 120 and half heights from 20 to 90.
    SmartPtr<CCloudGraphic> MakeClouds(uint32_t count)
    {
        const float extents[3] = {400.0f, 50.0f, 300.0f};
        const float minimum[2] = {40.0f, 20.0f};
        const float maximum[2] = {120.0f, 90.0f};
        return MakeClouds(count, extents, minimum, maximum);
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
};

TEST_F(CloudGraphicTest, EveryCountGivesThirtyTwoCloudsAndOnlyALargerOneIsLogged)
{
    struct SCase
    {
        const char* name;
        uint32_t count;
        size_t warnings;
    };
    // The cases sit on both sides of the limit of 32. A smaller count is raised without a word; a
    // larger one is cut down with one warning.
    const SCase cases[] = {
        {"none raised", 0, 0},
        {"31 raised", 31, 0},
        {"32 kept", 32, 0},
        {"40 capped", 40, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is opened before the build, because the warning is written while the count is
        // being set.
        CTestLog log;
        SmartPtr<CCloudGraphic> clouds = MakeClouds(c.count);
        EXPECT_EQ(clouds->GetCloudCount(), 32u);
        EXPECT_EQ(clouds->GetCloudRecords().size(), 32u);
        EXPECT_EQ(clouds->GetCloudPositions().size(), 32u);
        // Each cloud is a quad of 4 vertices and 6 indices: 32 * 4 = 128, 32 * 6 = 192, and 192 /
        // 3 = 64 triangles.
        EXPECT_EQ(clouds->GetVertexCount(), 128u);
        EXPECT_EQ(clouds->GetIndexCount(), 192u);
        EXPECT_EQ(clouds->GetTriangleCount(), 64u);
        EXPECT_EQ(log.Count("WARNING: CCloudGraphic::SetCloudCount - 40 clouds asked for; a group holds 32"),
                  c.warnings);
        // Counting the bare word as well makes a warning with any other text fail the case, and
        // the log is printed when it does.
        EXPECT_EQ(log.Count("WARNING"), c.warnings) << log.Read();
    }
}

TEST_F(CloudGraphicTest, CloudsLieInTheBoxWithSizesFromOneDraw)
{
    struct SCase
    {
        const char* name;
        float extents[3];
        float minimum[2];
        float maximum[2];
    };
    // The second case shrinks the box to a point, so each place must equal the centre exactly. The
    // third gives ranges of zero length, for which a share cannot be worked out.
    const SCase cases[] = {
        {"a box, two ranges", {400.0f, 50.0f, 300.0f}, {40.0f, 20.0f}, {120.0f, 90.0f}},
        {"no extents: all at the centre", {0.0f, 0.0f, 0.0f}, {40.0f, 20.0f}, {120.0f, 90.0f}},
        {"equal sizes", {400.0f, 50.0f, 300.0f}, {60.0f, 30.0f}, {60.0f, 30.0f}},
    };
    // Must match the centre that MakeClouds sets.
    const float centre[3] = {1000.0f, 300.0f, 2000.0f};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CCloudGraphic> clouds = MakeClouds(32, c.extents, c.minimum, c.maximum);
        const std::vector<GFXVector4> positions = clouds->GetCloudPositions();
        // Stops the test on a mismatch, since the loop uses one index for both lists.
        ASSERT_EQ(positions.size(), clouds->GetCloudRecords().size());
        for (size_t i = 0; i < positions.size(); ++i) {
            const SCloudRecord& cloud = clouds->GetCloudRecords()[i];
            const float place[3] = {cloud.x, cloud.y, cloud.z};
            const float relative[3] = {positions[i].x, positions[i].y, positions[i].z};
            for (int32_t axis = 0; axis < 3; ++axis) {
                EXPECT_LE(std::fabs(place[axis] - centre[axis]), c.extents[axis]);
                // The shader's place is the cloud's, less the centre.
                EXPECT_NEAR(relative[axis], place[axis] - centre[axis], 1e-3f);
            }
            EXPECT_FLOAT_EQ(cloud.w, 0.0f);
            EXPECT_FLOAT_EQ(positions[i].w, 0.0f);
            // With equal limits the lower and upper checks together pin the size: in the third
            // case the half width must be 60 and the half height 30.
            EXPECT_GE(cloud.halfWidth, c.minimum[0]);
            EXPECT_LE(cloud.halfWidth, c.maximum[0]);
            EXPECT_GE(cloud.halfHeight, c.minimum[1]);
            EXPECT_LE(cloud.halfHeight, c.maximum[1]);
            // Both half sizes lie at the same share of their ranges.
            if (c.maximum[0] > c.minimum[0]) {
                // The guard keeps out a division by zero when the limits are equal. For a half
                // width of 80 in 40 to 120 the share is 0.5, so the half height must be 55 in 20
                // to 90. Two separate draws would break this.
                const float widthShare = (cloud.halfWidth - c.minimum[0]) / (c.maximum[0] - c.minimum[0]);
                const float heightShare = (cloud.halfHeight - c.minimum[1]) / (c.maximum[1] - c.minimum[1]);
                EXPECT_NEAR(widthShare, heightShare, 1e-4f);
            }
        }
        // The box spans the extents round the group's place.
        CBoundingBox box;
        // The local box leaves the centre out: in the first case its least x is -400, not 600. The
        // centre appears only in the world matrix, whose elements 12 to 14 hold the move.
        clouds->GetLocalBoundingBox(&box);
        EXPECT_FLOAT_EQ(box.GetMin().x, -c.extents[0]);
        EXPECT_FLOAT_EQ(box.GetMax().y, c.extents[1]);
        EXPECT_FLOAT_EQ(box.GetMax().z, c.extents[2]);
        GFXMatrix world;
        clouds->GetWorldMatrix(&world);
        EXPECT_FLOAT_EQ(world.m[12], centre[0]);
        EXPECT_FLOAT_EQ(world.m[13], centre[1]);
        EXPECT_FLOAT_EQ(world.m[14], centre[2]);
    }
}

TEST_F(CloudGraphicTest, UploadedQuadsCarryCornersAlphaAndCloudIndex)
{
    SmartPtr<CCloudGraphic> clouds = MakeClouds(32);
    ASSERT_NE(clouds->GetVertexBuffer(), nullptr);
    ASSERT_NE(clouds->GetIndexBuffer(), nullptr);
    EXPECT_EQ(clouds->GetVertexBuffer()->GetUsedCount(), 128u);

    SmartPtr<IGFXBuffer> vertexBuffer;
    // Attach takes over the reference that GetBuffer returns, so it is released once, when the
    // pointer goes out of scope.
    vertexBuffer.Attach(clouds->GetVertexBuffer()->GetBuffer());
    ASSERT_TRUE(vertexBuffer);
    void* data = nullptr;
    // The pointer is good only until Unmap. The checks in between are EXPECTs, which carry on
    // after a failure, so Unmap is still reached.
    ASSERT_EQ(vertexBuffer->Map(GFXLOCK_READ, &data), S_OK);
    const auto* vertices = static_cast<const SCloudVertex*>(data);
    // Corner signs and texture coordinates of the four vertices, in order.
    const float corners[4][4] = {{-1, 1, 0, 0}, {-1, -1, 0, 1}, {1, -1, 1, 1}, {1, 1, 1, 0}};
    for (uint32_t i = 0; i < 32; ++i) {
        SCOPED_TRACE(i);
        const SCloudRecord& cloud = clouds->GetCloudRecords()[i];
        // The first corner's alpha stands for the quad; the inner loop holds the other three to
        // it, so a cloud has one alpha throughout.
        const float alpha = vertices[4 * i].colour[3];
        EXPECT_GE(alpha, 0.3f);
        EXPECT_LE(alpha, 0.8f);
        for (uint32_t k = 0; k < 4; ++k) {
            // Quads lie in record order: cloud 31, corner 3 is vertex 4 * 31 + 3 = 127, the last
            // one.
            const SCloudVertex& v = vertices[4 * i + k];
            // The corners lie round the origin. A cloud with half sizes 60 and 30 has corner 0 at
            // (-60, 30) and corner 2 at (60, -30).
            EXPECT_FLOAT_EQ(v.x, corners[k][0] * cloud.halfWidth);
            EXPECT_FLOAT_EQ(v.y, corners[k][1] * cloud.halfHeight);
            EXPECT_FLOAT_EQ(v.z, 0.0f);
            EXPECT_FLOAT_EQ(v.u, corners[k][2]);
            EXPECT_FLOAT_EQ(v.v, corners[k][3]);
            // The vertex holds no place of its own; this index says which entry of the effect's
            // cloudPositions belongs to it.
            EXPECT_FLOAT_EQ(v.cloudIndex, float(i));
            EXPECT_FLOAT_EQ(v.colour[0], 1.0f);
            EXPECT_FLOAT_EQ(v.colour[3], alpha);
        }
    }
    vertexBuffer->Unmap();

    SmartPtr<IGFXBuffer> indexBuffer;
    indexBuffer.Attach(clouds->GetIndexBuffer()->GetBuffer());
    ASSERT_TRUE(indexBuffer);
    ASSERT_EQ(indexBuffer->Map(GFXLOCK_READ, &data), S_OK);
    const auto* indices = static_cast<const uint16_t*>(data);
    // Cloud 31 starts at vertex 31 * 4 = 124 and at index 31 * 6 = 186. Taking 124 away gives the
    // first quad, 0 1 2 and 2 3 0, two triangles sharing an edge.
    const uint16_t lastQuad[6] = {124, 125, 126, 126, 127, 124};
    for (int32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(indices[k], lastQuad[k] - 124);
        EXPECT_EQ(indices[186 + k], lastQuad[k]);
    }
    indexBuffer->Unmap();
}

TEST_F(CloudGraphicTest, PlacesComeFromTheGroupsOwnGenerator)
{
    // Puts the shared generator in a known state; reading it before and after the builds shows
    // whether a group drew from it.
    platform::CrtSrand(77);
    const uint32_t sharedBefore = platform::CrtRandState();
    SmartPtr<CCloudGraphic> first = MakeClouds(32);
    SmartPtr<CCloudGraphic> twin = MakeClouds(32);
    // The program's shared stream has not moved.
    EXPECT_EQ(platform::CrtRandState(), sharedBefore);

    // The same set-up lies the same way in every run.
    const std::vector<SCloudRecord> before = first->GetCloudRecords();
    ASSERT_EQ(before.size(), twin->GetCloudRecords().size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_FLOAT_EQ(before[i].x, twin->GetCloudRecords()[i].x);
        EXPECT_FLOAT_EQ(before[i].halfWidth, twin->GetCloudRecords()[i].halfWidth);
    }
    // Building again places the clouds anew.
    ASSERT_EQ(first->SetCloudCount(32), S_OK);
    // The old records were copied by value, so they survive the rebuild. More than half of the
    // clouds must have moved, which leaves room for a few landing on the same x by chance.
    size_t moved = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        moved += before[i].x != first->GetCloudRecords()[i].x ? 1 : 0;
    }
    EXPECT_GT(moved, 16u);
}

TEST_F(CloudGraphicTest, AnEmptyTextureNameKeepsTheTexture)
{
    SmartPtr<CCloudGraphic> clouds = MakeClouds(32);
    clouds->SetTexture(CLOUD_TEST_TEXTURE);
    // Comparing the pointer as well as the name shows that the texture object itself was kept.
    const CTextureWrapper* texture = clouds->GetTexture();
    ASSERT_NE(texture, nullptr);
    // The cast gives both entries one type; a bare nullptr beside a string literal would not let
    // the list's type be deduced.
    for (const char* empty : {"", static_cast<const char*>(nullptr)}) {
        clouds->SetTexture(empty);
        EXPECT_STREQ(clouds->GetTextureName(), CLOUD_TEST_TEXTURE);
        EXPECT_EQ(clouds->GetTexture(), texture);
    }
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    clouds->GetCloudExtents(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 400.0f);
    EXPECT_FLOAT_EQ(y, 50.0f);
    EXPECT_FLOAT_EQ(z, 300.0f);
}

TEST_F(CloudGraphicTest, DrawsAllCloudsInOneCallFacingTheCamera)
{
    platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
    CRenderStateManager* states = GetRenderStateManager();
    ASSERT_NE(states, nullptr);
    // A camera turned a quarter round y and moved: the billboard keeps the
    // turn and loses the move.
    GFXMatrix view;
    // Elements 0, 2, 8 and 10 make the turn, 12 to 14 the move. A quarter turn differs from its
    // transpose, so a matrix passed on untransposed would be noticed.
    view.m[0] = 0.0f;
    view.m[2] = -1.0f;
    view.m[8] = 1.0f;
    view.m[10] = 0.0f;
    view.m[12] = -500.0f;
    view.m[13] = -800.0f;
    view.m[14] = 1200.0f;
    states->SetViewProjection(view, GFXMatrix());

    SmartPtr<CCloudGraphic> clouds(new CCloudGraphic());
    ASSERT_EQ(clouds->Initialize(scene.get()), S_OK);
    EXPECT_EQ(clouds->Render(nullptr), E_FAIL);
    device->BeginScene();
    // The record's arguments describe a single call while its count covers them all, so this is
    // right only when the draws since the last reset share one primitive type.
    auto drawsOf = [&](platform::D3DPRIMITIVETYPE type) {
        const platform::SNullGfxCallRecord& call = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE);
        return call.count > 0 && call.args[0] == uint32_t(type) ? call.count : 0u;
    };
    // Before a build there is nothing to draw but the box, when shown.
    clouds->SetShowBoundingBox(true);
    device->ResetCallRecords();
    EXPECT_EQ(clouds->Render(scene.get()), S_OK);
    EXPECT_EQ(drawsOf(platform::D3DPT_LINELIST), 1u);

    clouds->SetShowBoundingBox(false);
    clouds->SetCloudSizeRange(10.0f, 5.0f, 20.0f, 10.0f);
    clouds->SetCloudExtents(100.0f, 10.0f, 100.0f);
    // Asking for 5 still builds 32, so the draw below must show 128 vertices and 64 triangles, not
    // 20 and 10.
    ASSERT_EQ(clouds->SetCloudCount(5), S_OK);
    device->ResetCallRecords();
    EXPECT_EQ(clouds->Render(scene.get()), S_OK);
    ASSERT_EQ(drawsOf(platform::D3DPT_TRIANGLELIST), 1u);
    const platform::SNullGfxCallRecord& draw = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE);
    EXPECT_EQ(draw.args[3], 128u);   // vertices
    EXPECT_EQ(draw.args[5], 64u);    // triangles
    device->EndScene();

    CResourceManagerRef resources;
    SmartPtr<CEffectWrapper> wrapper;
    // This relies on GetEffect returning the effect the group drew with, whose parameters still
    // hold what Render set.
    wrapper.Attach(resources.Get()->GetEffect("Gfx\\fx\\fxo\\cloud_graphic.fxo", false, false));
    ASSERT_TRUE(wrapper);
    SmartPtr<IGFXEffect> effect;
    effect.Attach(wrapper->GetEffectObject());
    ASSERT_TRUE(effect);
    SmartPtr<IGFXEffectParameter> billboard;
    billboard.Attach(effect->GetParameterByName("billboardMatrix"));
    ASSERT_TRUE(billboard);
    GFXMatrix turn;
    billboard->GetMatrix(&turn);
    // Transposing carries the move into elements 3, 7 and 11, as -500, -800 and 1200. The first
    // loop therefore leaves those out, and the second requires them to be zero.
    const GFXMatrix expected = GFXMatrixTranspose(view);
    for (int32_t k : {0, 1, 2, 4, 5, 6, 8, 9, 10}) {
        EXPECT_FLOAT_EQ(turn.m[k], expected.m[k]) << k;
    }
    for (int32_t k : {3, 7, 11}) {
        EXPECT_FLOAT_EQ(turn.m[k], 0.0f) << k;
    }
    SmartPtr<IGFXEffectParameter> places;
    places.Attach(effect->GetParameterByName("cloudPositions"));
    ASSERT_TRUE(places);
    std::vector<GFXVector4> given(32);
    ASSERT_EQ(places->GetVectorArray(given.data(), 32), S_OK);
    const std::vector<GFXVector4> positions = clouds->GetCloudPositions();
    // The last entry is the one compared, to show that the array was filled to its end.
    EXPECT_FLOAT_EQ(given[31].x, positions[31].x);
    EXPECT_FLOAT_EQ(given[31].z, positions[31].z);
}

TEST_F(CloudGraphicTest, FactoryRefusesMissingArgumentsAndBuildsTheGroupLast)
{
    {
        CTestLog log;
        // After the scene and the count come the lower and upper half sizes, the centre, the
        // extents, the alpha range and the texture.
        EXPECT_EQ(CreateCloudGraphic(nullptr, 8, 1, 1, 2, 2, 0, 0, 0, 1, 1, 1, 0.3f, 0.8f, CLOUD_TEST_TEXTURE),
                  nullptr);
        EXPECT_EQ(CreateCloudGraphic(scene.get(), 8, 1, 1, 2, 2, 0, 0, 0, 1, 1, 1, 0.3f, 0.8f, nullptr), nullptr);
        EXPECT_EQ(log.Count("WARNING (CSceneNodeUtil): Invalid parameters passed to ::CreateCloudGraphic"), 2u);
    }
    SmartPtr<CCloudGraphic> clouds;
    // Zero extents put each cloud exactly on the centre, so a centre set after the build would
    // show in the records. Attach adopts the returned reference; adding another would make the
    // count below 3.
    clouds.Attach(CreateCloudGraphic(scene.get(), 8, 10, 5, 20, 10, 500, 250, 700, 0, 0, 0, 0.3f, 0.8f,
                                     CLOUD_TEST_TEXTURE));
    ASSERT_TRUE(clouds);
    // The caller's reference, held here, and the registry's.
    EXPECT_EQ(clouds->GetRefCount(), 2);
    EXPECT_TRUE(clouds->IsInitialized());
    EXPECT_TRUE(clouds->IsDeferredRender());
    EXPECT_STREQ(clouds->GetTextureName(), CLOUD_TEST_TEXTURE);
    // Every setter was in place before the build: the clouds sit at the
    // centre with sizes from the range.
    ASSERT_EQ(clouds->GetCloudRecords().size(), 32u);
    for (const SCloudRecord& cloud : clouds->GetCloudRecords()) {
        EXPECT_FLOAT_EQ(cloud.x, 500.0f);
        EXPECT_FLOAT_EQ(cloud.y, 250.0f);
        EXPECT_FLOAT_EQ(cloud.z, 700.0f);
        // The two 10s are different limits: the least half width, from 10 to 20, and the greatest
        // half height, from 5 to 10.
        EXPECT_GE(cloud.halfWidth, 10.0f);
        EXPECT_LE(cloud.halfHeight, 10.0f);
    }
    void* face = nullptr;
    ASSERT_TRUE(clouds->QueryInterface(IID_CLOUD_GRAPHIC, &face));
    auto* cloudFace = static_cast<ICloudGraphic*>(face);
    EXPECT_EQ(cloudFace->GetCloudCount(), 32u);
    // Gives back the reference that QueryInterface handed out with the pointer.
    cloudFace->Release();
}
} // namespace
