/*
 * Checks decals, which are square grids of vertices laid on the ground, by building them on the
 * null device and reading back their vertices, index buffers, boxes and flags. The fixture moves
 * to the test data folder, indexes effects and textures and starts the scene node registry.
 * MakeDecal then sets up a decal, initialises it in the shared scene and stores a reference in
 * decals, which keeps the returned raw pointer usable until teardown. Size, resolution and
 * rotation are set before Initialize; a later change of scale reaches the grid through Update.
 */
#include "game/SceneNodes/DecalGraphic.h"

#include "engine/Camera.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "tests/TestPaths.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{
constexpr float DECAL_TEST_PI = 3.14159265358979f;

// Decals on the null device with the install's effects and textures
// indexed, in a scene without a world map (the ground lies at height 0).
class DecalGraphicTest : public SceneNodeGraphicsTest
{
protected:
    // previousFolder is filled in the initialiser list, before the body changes the folder, so the
    // destructor can go back to it. The relative Gfx paths are added after the change.
    DecalGraphicTest() : previousFolder(std::filesystem::current_path()), scene(CreateScene())
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        InitializeSceneNodeRegistry();
    }
    ~DecalGraphicTest() override
    {
        // The decals go first, while the shared index buffers, the batch manager and the registry
        // still exist. The scene is a member and so outlives this whole body.
        decals.clear();
        ReleaseDecalIndexBuffers();
        ReleaseDecalGraphicBatchManager();
        ShutdownSceneNodeRegistry();
        std::filesystem::current_path(previousFolder);
    }

    // A decal of width x depth at (0, y, 0) with resolution n, initialised.
    CDecalGraphic* MakeDecal(uint32_t n, float width, float depth, float rotation = 0.0f, float y = 0.0f)
    {
        SmartPtr<CDecalGraphic> decal(new CDecalGraphic());
        GFXMatrix placement;
        placement.m[13] = y;
        decal->SetDecalTransform(placement);
        decal->SetGridResolution(n);
        decal->SetDecalSize(width, depth);
        decal->SetDecalRotation(rotation);
        decal->SetTextureName("Game/Gfx/Decals/UnitShadow.png");
        EXPECT_EQ(decal->Initialize(scene.get()), S_OK);
        decals.push_back(decal);
        return decal.Get();
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
    std::vector<SmartPtr<CDecalGraphic>> decals;
};

TEST_F(DecalGraphicTest, GridCountsAndStepsByResolution)
{
    // A resolution under 2 has no grid step: it is raised to 2.
    struct SCase
    {
        const char* name;
        uint32_t n;
        uint32_t resolution;
        uint32_t vertices;
        uint32_t triangles;
    };
    // An N x N grid has N * N vertices and two triangles for each of its (N - 1) * (N - 1) cells:
    // 4 gives 16 and 2 * 3 * 3 = 18, 8 gives 64 and 2 * 7 * 7 = 98.
    const SCase cases[] = {
        {"zero raised to two", 0, 2, 4, 2},
        {"one raised to two", 1, 2, 4, 2},
        {"four", 4, 4, 16, 18},
        {"eight", 8, 8, 64, 98},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDecalGraphic* decal = MakeDecal(c.n, 2.0f, 2.0f);
        EXPECT_EQ(decal->GetGridResolution(), c.resolution);
        EXPECT_EQ(decal->GetVertexCount(), c.vertices);
        EXPECT_EQ(decal->GetTriangleCount(), c.triangles);
        ASSERT_EQ(decal->GetVertices().size(), c.vertices);
        ASSERT_NE(decal->GetIndexBuffer(), nullptr);
        // Three 16-bit indices take 6 bytes a triangle, so the grid of 4 needs 18 * 6 = 108.
        EXPECT_EQ(decal->GetIndexBuffer()->GetSize(), c.triangles * 6);
    }

    // N = 4 over 2 x 2: steps of 2/3 from -1, texture coordinates in thirds.
    const CDecalGraphic* four = decals[2].Get();
    const float expected[4] = {-1.0f, -1.0f / 3.0f, 1.0f / 3.0f, 1.0f};
    const float thirds[4] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
    for (uint32_t r = 0; r < 4; ++r) {
        for (uint32_t col = 0; col < 4; ++col) {
            // Vertices run row by row: x and u follow the column, z and v the row. Index 6 is row
            // 1, column 2, at x = 1/3 and z = -1/3.
            const SDecalVertex& v = four->GetVertices()[r * 4 + col];
            EXPECT_NEAR(v.x, expected[col], 1e-6f);
            EXPECT_NEAR(v.z, expected[r], 1e-6f);
            EXPECT_NEAR(v.u, thirds[col], 1e-6f);
            EXPECT_NEAR(v.v, thirds[r], 1e-6f);
        }
    }
    // The first cell's two triangles, in the buffer uploaded.
    SmartPtr<IGFXBuffer> buffer;
    buffer.Attach(four->GetIndexBuffer()->GetBuffer());
    ASSERT_TRUE(buffer);
    void* data = nullptr;
    ASSERT_EQ(buffer->Map(GFXLOCK_READ, &data), S_OK);
    const uint16_t* indices = static_cast<const uint16_t*>(data);
    // The cell's corners are 0 and 1 in the first row and 4 and 5 in the second; the triangles
    // share the diagonal from 1 to 4.
    const uint16_t firstCell[6] = {0, 4, 1, 1, 4, 5};
    for (int32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(indices[k], firstCell[k]);
    }
    // 18 triangles make 54 indices, so 53 is the last one and names the far corner, vertex 4 * 4 -
    // 1 = 15.
    EXPECT_EQ(indices[53], 15);
    buffer->Unmap();
}

TEST_F(DecalGraphicTest, DecalsOfOneResolutionShareTheirIndexBuffer)
{
    // The first two decals differ in size alone. Indices depend on the resolution and not on width
    // or depth, so three decals need two buffers.
    CDecalGraphic* first = MakeDecal(4, 2.0f, 2.0f);
    CDecalGraphic* second = MakeDecal(4, 10.0f, 5.0f);
    CDecalGraphic* finer = MakeDecal(8, 2.0f, 2.0f);
    EXPECT_EQ(first->GetIndexBuffer(), second->GetIndexBuffer());
    EXPECT_NE(first->GetIndexBuffer(), finer->GetIndexBuffer());
    EXPECT_EQ(first->GetIndexBuffer()->GetName(), "DecalGraphicIndexBufferWrapper_4");
    EXPECT_EQ(finer->GetIndexBuffer()->GetName(), "DecalGraphicIndexBufferWrapper_8");
    EXPECT_EQ(GetDecalIndexBufferCount(), 2u);
    // The decals keep theirs when the shared ones are let go.
    ReleaseDecalIndexBuffers();
    EXPECT_EQ(GetDecalIndexBufferCount(), 0u);
    EXPECT_GE(first->GetIndexBuffer()->GetRefCount(), 2);
}

TEST_F(DecalGraphicTest, RotationTurnsPositionsButNotTextureCoordinates)
{
    const CDecalGraphic* plain = MakeDecal(4, 4.0f, 2.0f);
    const CDecalGraphic* turned = MakeDecal(4, 4.0f, 2.0f, DECAL_TEST_PI / 2.0f);
    // Vertex 0 lies at (-2, -1) in the plain grid and must land at (-1, 2). The tolerance is
    // needed because the cosine of a quarter turn in floats is not exactly 0.
    for (size_t i = 0; i < plain->GetVertices().size(); ++i) {
        const SDecalVertex& a = plain->GetVertices()[i];
        const SDecalVertex& b = turned->GetVertices()[i];
        // A quarter turn about y: (x, z) goes to (z, -x).
        EXPECT_NEAR(b.x, a.z, 1e-5f);
        EXPECT_NEAR(b.z, -a.x, 1e-5f);
        EXPECT_FLOAT_EQ(b.u, a.u);
        EXPECT_FLOAT_EQ(b.v, a.v);
    }
}

TEST_F(DecalGraphicTest, GridLiesOnTheGroundBelowItsOrigin)
{
    // Without a map the ground is at 0: a decal placed at 50 hangs its grid
    // 50 below its origin, and the box's top stays at 0.
    const CDecalGraphic* decal = MakeDecal(4, 2.0f, 6.0f, 0.0f, 50.0f);
    for (const SDecalVertex& v : decal->GetVertices()) {
        EXPECT_FLOAT_EQ(v.y, -50.0f);
    }
    CBoundingBox box;
    decal->GetLocalBoundingBox(&box);
    EXPECT_FLOAT_EQ(box.GetMax().y, 0.0f);
    EXPECT_FLOAT_EQ(box.GetMin().y, -50.0f);
    EXPECT_FLOAT_EQ(box.GetMax().z, 3.0f);
    // The centre is at the origin's height, not the ground's.
    EXPECT_FLOAT_EQ(decal->GetCentre()[1], 50.0f);
}

TEST_F(DecalGraphicTest, ScaleChangeRebuildsOnlyPastATenthOfAPercent)
{
    CDecalGraphic* decal = MakeDecal(4, 2.0f, 2.0f);
    ASSERT_FALSE(decal->IsGeometryDirty());
    const float edge = decal->GetVertices()[0].x;
    // A change of 0.0005 is half the threshold, so Update leaves the grid built at scale 1 alone.
    decal->SetDecalScale(1.0005f);
    decal->Update(0.1f);
    EXPECT_FLOAT_EQ(decal->GetVertices()[0].x, edge);
    // Small steps add up: the grid follows once they pass the threshold.
    decal->SetDecalScale(1.002f);
    decal->Update(0.1f);
    EXPECT_NEAR(decal->GetVertices()[0].x, edge * 1.002f, 1e-6f);
    EXPECT_FALSE(decal->IsGeometryDirty());
}

TEST_F(DecalGraphicTest, EmptyRectanglesAndACameraOnTheDecalDivideByNothing)
{
    const CDecalGraphic* flat = MakeDecal(4, 0.0f, 0.0f);
    for (const SDecalVertex& v : flat->GetVertices()) {
        EXPECT_TRUE(std::isfinite(v.u) && std::isfinite(v.v));
        EXPECT_FLOAT_EQ(v.x, 0.0f);
    }
    // The last vertex keeps u = 1 at zero width, so texture coordinates come from the place in the
    // grid and not from a division by the size.
    EXPECT_FLOAT_EQ(flat->GetVertices()[15].u, 1.0f);
    const float onCentre[3] = {flat->GetCentre()[0], flat->GetCentre()[1], flat->GetCentre()[2]};
    EXPECT_TRUE(std::isfinite(flat->ChooseDepthBias(onCentre)));
    const float away[3] = {0.0f, 100.0f, 0.0f};
    // The centre is at the origin here, so the camera is 100 away; 10000 is that distance squared
    // and the bias comes to -0.05.
    EXPECT_FLOAT_EQ(flat->ChooseDepthBias(away), -500.0f / 10000.0f);
}

TEST_F(DecalGraphicTest, LevelOfDetailAndHideLinkHideAllButClothMapDecals)
{
    scene->SetLODCalculatorCount(5);
    CDecalGraphic* ground = MakeDecal(4, 2.0f, 2.0f);
    CDecalGraphic* cloth = MakeDecal(4, 2.0f, 2.0f);
    cloth->SetClothMapDecal(true);
    // A value this small hides the ordinary decal at once, with no Update in between, and 1.0
    // brings it back.
    scene->SetLODValue(4, 0.00005f);
    EXPECT_TRUE(ground->IsHidden());
    EXPECT_FALSE(cloth->IsHidden());
    scene->SetLODValue(4, 1.0f);
    EXPECT_FALSE(ground->IsHidden());
    const int link = 0;
    // The link is handed over as an address. With 0 behind it the ordinary decal hides, while the
    // cloth map decal ignores it.
    ground->SetDecalHideLink(&link);
    cloth->SetDecalHideLink(&link);
    EXPECT_TRUE(ground->IsHidden());
    EXPECT_FALSE(cloth->IsHidden());
    // A cloth map decal still obeys its own hidden flag; it is exempt here only from the level of
    // detail and the link.
    cloth->SetHidden(true);
    EXPECT_TRUE(cloth->IsHidden());
}

TEST_F(DecalGraphicTest, FactoryMakesARegisteredShownDecal)
{
    EXPECT_EQ(CreateDecalGraphic(nullptr, 0, 0, 0, 1, 1, 0, "a.png", 4, 0, false, false), nullptr);
    SmartPtr<CDecalGraphic> cloth;
    cloth.Attach(CreateDecalGraphic(scene.get(), 150.0f, 0.0f, 250.0f, 200.0f, 200.0f, 1,
                                    "Gfx/Decals/UnitClothShadow.png", 4, 0.0f, true, false));
    ASSERT_TRUE(cloth);
    EXPECT_STREQ(cloth->GetName(), "Decal Graphic");
    EXPECT_FALSE(cloth->IsHidden());
    EXPECT_TRUE(cloth->IsClothMapDecal());
    EXPECT_EQ(cloth->GetDecalLODLevel(), 0);
    EXPECT_STREQ(cloth->GetTextureName(), "gfx/decals/unitclothshadow.png");
    // The caller's and the registry's references.
    EXPECT_EQ(cloth->GetRefCount(), 2);
    EXPECT_FLOAT_EQ(cloth->GetCentre()[0], 150.0f);
    EXPECT_FLOAT_EQ(cloth->GetCentre()[2], 250.0f);
    void* face = nullptr;
    // QueryInterface hands out a reference of its own, which the Release below gives back. A fade
    // set through the interface must show in the decal's own getter.
    ASSERT_TRUE(cloth->QueryInterface(IID_FOW_TRANSPARENCY_FADE_NODE, &face));
    static_cast<IFOWTransparencyFadeNode*>(face)->SetFOWTransparency(0.25f);
    EXPECT_FLOAT_EQ(cloth->GetFOWTransparency(), 0.25f);
    static_cast<IFOWTransparencyFadeNode*>(face)->Release();
    cloth = SmartPtr<CDecalGraphic>();
}
} // namespace
