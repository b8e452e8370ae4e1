/*
 * Checks the box and frustum geometry with small shapes whose answers can be worked out by hand,
 * then draws a box's debug lines through the null device. The geometry tests need no device. The
 * drawing test does: its fixture moves into the install folder and indexes the effects, the first
 * Render queues the uploads and fails, and a Render after the task pass draws. Matrices are laid
 * out for row vectors, with the translation in entries 12 to 14.
 */
#include "engine/BoundingBox.h"

#include "platform/gfx/GfxTypes.h"

#include "engine/Core/SmartPtr.h"
#include "engine/ResourceManager.h"
#include "tests/TestPaths.h"
#include "tests/engine/NullDrawManager.h"
#include "tests/engine/SceneTestShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <vector>

namespace
{
// Row vectors: the x axis goes to (cos, 0, -sin) and the z axis to (sin, 0, cos). The entries not
// set here keep GFXMatrix's defaults, which the tests need to be the identity.
GFXMatrix TurnAboutY(float radians)
{
    GFXMatrix m;
    m.m[0] = std::cos(radians);
    m.m[2] = -std::sin(radians);
    m.m[8] = std::sin(radians);
    m.m[10] = std::cos(radians);
    return m;
}
} // namespace

TEST(BoundingBox, GrowsByPointsAndBoxes)
{
    CBoundingBox box;
    EXPECT_TRUE(box.IsEmpty());
    box.AddPoint({2.0f, 3.0f, 4.0f});
    EXPECT_FALSE(box.IsEmpty());
    EXPECT_EQ(box.GetExtent(0), 0.0f);   // a zero-size box at the point
    EXPECT_EQ(box.GetMin().y, 3.0f);
    box.AddBox(CBoundingBox());          // empty: no change
    EXPECT_EQ(box.GetMax().x, 2.0f);
    // The box then runs from (-1, 0, 0) to (2, 5, 4): each side is taken from whichever box
    // reaches further.
    box.AddBox(MakeTestBox({-1.0f, 0.0f, 0.0f}, {0.0f, 5.0f, 1.0f}));
    EXPECT_EQ(box.GetMin().x, -1.0f);
    EXPECT_EQ(box.GetMax().y, 5.0f);
    EXPECT_EQ(box.GetMax().z, 4.0f);
    // Axes are 0 to 2; an index of 3 answers 0.
    EXPECT_EQ(box.GetExtent(3), 0.0f);
}

TEST(BoundingBox, TransformIsTheBoxAroundTheTurnedBox)
{
    CBoundingBox box = MakeTestBox({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    // At 45 degrees the unit cube spans 0 to 1.414 in x and -0.707 to 0.707 in z, while y stays as
    // it was.
    const GFXMatrix turn = TurnAboutY(float(M_PI) / 4.0f);
    box.Transform(&turn);
    EXPECT_NEAR(box.GetExtent(0), 1.41421f, 1e-4f);
    EXPECT_NEAR(box.GetExtent(1), 1.0f, 1e-6f);
    EXPECT_NEAR(box.GetExtent(2), 1.41421f, 1e-4f);
    box.Transform(nullptr);
    EXPECT_NEAR(box.GetExtent(0), 1.41421f, 1e-4f);
}

namespace
{
// The box around the eight corners, each carried by TransformCoord: what
// Transform must give, to the bit, whatever way it takes.
CBoundingBox BoxAroundCarriedCorners(const CBoundingBox& box, const GFXMatrix& matrix)
{
    GFXVector3 corners[8];
    box.GetCorners(corners);
    CBoundingBox around;
    for (const GFXVector3& corner : corners) {
        around.AddPoint(TransformCoord(corner, matrix));
    }
    return around;
}
} // namespace

TEST(BoundingBox, TransformGivesTheEightCornersBoxForAffineAndProjectiveMatrices)
{
    GFXMatrix placed = TurnAboutY(0.6f);
    // y becomes -0.35x + 2.5y - 3, so the unit cube reaches from -3.35 (x = 1, y = 0) to -0.5 (x =
    // 0, y = 1): with a negative entry the new minimum comes from the old maximum in x.
    placed.m[1] = -0.35f;   // a shear with a negative entry
    placed.m[5] = 2.5f;
    placed.m[12] = 10.25f;
    placed.m[13] = -3.0f;
    placed.m[14] = 0.1f;
    // Negative scales swap the ends: -7.3 to -2.1 in x turns into 2.1 to 7.3.
    GFXMatrix mirrored;
    mirrored.m[0] = -1.0f;
    mirrored.m[10] = -3.0f;
    // w is 1 + 0.5z, at least 1 for both boxes, so no corner is divided by zero. The corner (1, 1,
    // 1) lands at (0.667, 0.667, 0).
    GFXMatrix projective;   // w grows with z: the corners are divided
    projective.m[11] = 0.5f;
    projective.m[14] = -1.0f;
    const GFXMatrix matrices[] = {placed, mirrored, projective};
    const CBoundingBox boxes[] = {MakeTestBox({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}),
                                  MakeTestBox({-7.3f, 0.2f, 1.5f}, {-2.1f, 4.9f, 2.25f})};
    for (size_t m = 0; m < std::size(matrices); ++m) {
        for (const CBoundingBox& start : boxes) {
            SCOPED_TRACE(m);
            CBoundingBox box = start;
            box.Transform(&matrices[m]);
            const CBoundingBox expected = BoxAroundCarriedCorners(start, matrices[m]);
            EXPECT_EQ(box.GetMin().x, expected.GetMin().x);
            EXPECT_EQ(box.GetMin().y, expected.GetMin().y);
            EXPECT_EQ(box.GetMin().z, expected.GetMin().z);
            EXPECT_EQ(box.GetMax().x, expected.GetMax().x);
            EXPECT_EQ(box.GetMax().y, expected.GetMax().y);
            EXPECT_EQ(box.GetMax().z, expected.GetMax().z);
        }
    }
}

TEST(BoundingBox, RayTestIsARayNotALine)
{
    const CBoundingBox box = MakeTestBox({-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f});
    struct SCase { const char* name; GFXVector3 origin; GFXVector3 direction; bool hit; };
    // Slab by slab: the slanted ray is between both pairs of sides from t = 4 to 6, a hit. The one
    // passing by is inside x from 4 to 6 but inside y from -1 to 1, and the two spans do not meet.
    const SCase cases[] = {
        {"straight through", {-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, true},
        {"slanted through", {-5.0f, -5.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, true},
        {"from inside", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, true},
        // A zero component with the origin outside that slab never meets it.
        {"parallel above", {-5.0f, 10.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, false},
        // A box behind the origin is not picked.
        {"pointing away", {5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, false},
        {"passing by", {-5.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(box.IntersectsRay(c.origin, c.direction), c.hit);
    }
    EXPECT_FALSE(CBoundingBox().IntersectsRay({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}));
}

TEST(BoundingBox, RayThroughTheCentreEntersAndLeavesNearerFirst)
{
    const CBoundingBox box = MakeTestBox({-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f});
    std::vector<GFXVector3> points;
    ASSERT_TRUE(box.GetRayIntersections({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, points));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].z, -1.0f, 1e-5f);
    EXPECT_NEAR(points[1].z, 1.0f, 1e-5f);

    // Behind the origin nothing counts; points held before still do.
    std::vector<GFXVector3> none;
    EXPECT_FALSE(box.GetRayIntersections({0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 1.0f}, none));
    // The result says whether the vector holds points, not whether this ray hit, so a caller who
    // wants that must pass an empty vector.
    EXPECT_TRUE(box.GetRayIntersections({0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 1.0f}, points));
    EXPECT_EQ(points.size(), 2u);
}

TEST(Frustum, CullsOnlyWhatLiesBehindOnePlane)
{
    const CFrustum frustum = MakeForwardTestFrustum();
    EXPECT_NEAR(frustum.corners[0].z, 1.0f, 1e-4f);    // near face
    EXPECT_NEAR(frustum.corners[7].z, 100.0f, 1e-2f);  // far face
    struct SCase { const char* name; CBoundingBox box; bool outside; };
    // A box is outside when all its corners lie behind one and the same plane. Past the far right
    // edge, the corner at x = 101, z = 120 is still within the right plane and those at z = 99 are
    // before the far plane at 100, so the box is kept. The last case ends at z = 99 and falls to
    // the right plane alone.
    const SCase cases[] = {
        {"ahead", MakeTestBox({-1.0f, -1.0f, 9.0f}, {1.0f, 1.0f, 11.0f}), false},
        {"behind the camera", MakeTestBox({-1.0f, -1.0f, -11.0f}, {1.0f, 1.0f, -9.0f}), true},
        {"off to the right", MakeTestBox({50.0f, -1.0f, 9.0f}, {52.0f, 1.0f, 11.0f}), true},
        {"beyond the far plane", MakeTestBox({-1.0f, -1.0f, 200.0f}, {1.0f, 1.0f, 210.0f}), true},
        // Its corners lie behind different planes: kept (conservative).
        {"around the whole frustum", MakeTestBox({-500.0f, -500.0f, -500.0f}, {500.0f, 500.0f, 500.0f}), false},
        {"across the near plane", MakeTestBox({-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 3.0f}), false},
        // Wholly outside past the far right edge, yet across both planes.
        {"past the far right edge", MakeTestBox({101.0f, -1.0f, 99.0f}, {120.0f, 1.0f, 120.0f}), false},
        {"wholly right of the right plane", MakeTestBox({101.0f, -1.0f, 90.0f}, {120.0f, 1.0f, 99.0f}), true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frustum.IsBoundingBoxOutsideFrustum(c.box), c.outside);
    }
    EXPECT_FALSE(frustum.IsPointOutside({0.0f, 0.0f, 50.0f}));
    EXPECT_TRUE(frustum.IsPointOutside({0.0f, 0.0f, 0.5f}));
    GFXVector3 outline[8];
    frustum.GetOutlineCorners(outline);
    EXPECT_NEAR(outline[0].z, 100.0f, 1e-2f);   // far face first
    EXPECT_NEAR(outline[7].z, 1.0f, 1e-4f);
}

TEST(BoundingBox, VectorHelpers)
{
    GFXVector3 out;
    SwapYZ(&out, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(out.y, 3.0f);
    EXPECT_EQ(out.z, 2.0f);
    const GFXVector3 a = {0.0f, 0.0f, 0.0f};
    const GFXVector3 b = {10.0f, 20.0f, 30.0f};
    // Close to an end the result is that end exactly; a plain blend would give 9.9995 here.
    EXPECT_EQ(Vec3LerpSnapped(&out, a, b, 0.99995f)->x, 10.0f);
    EXPECT_EQ(Vec3LerpSnapped(&out, a, b, 0.00005f)->z, 0.0f);
    EXPECT_FLOAT_EQ(Vec3LerpSnapped(&out, a, b, 0.5f)->y, 10.0f);
    SColoredVertex vertex;
    // Channels are clamped and packed as ARGB: 1.5 becomes FF, 0.5 becomes 80 (127.5 rounded up),
    // -1 becomes 00.
    SetColoredVertex(vertex, a, 1.5f, 0.5f, -1.0f, 1.0f);
    EXPECT_EQ(vertex.color, 0xFFFF8000u);
}

// The debug lines over the null device, with the install's effects indexed
// and the install folder as the working folder, as the game runs.
class BoundingBoxRenderTest : public NullDrawManagerTest
{
protected:
    // The old folder is read before the body changes it. The working folder belongs to the whole
    // process, so the destructor has to put it back for later tests.
    BoundingBoxRenderTest() : previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
    }

    ~BoundingBoxRenderTest() override
    {
        drawManager.Uninitialize();
        std::filesystem::current_path(previousFolder);
    }

    std::filesystem::path previousFolder;
};

TEST_F(BoundingBoxRenderTest, DrawsTwelveLinesOnceTheUploadsHaveRun)
{
    drawManager.SetGraphicsThreadEnabled(true);
    ASSERT_TRUE(SUCCEEDED(Start()));
    CBoundingBox box;
    box.InitFromMinMax({0, 0, 0}, {1, 2, 3});
    box.SetDebugColor(1, 0, 0, 1);
    // Deferred: the layout, buffers and effect are on their way.
    EXPECT_EQ(box.Render(nullptr), E_FAIL);
    drawManager.RunTaskPass();
    EXPECT_EQ(drawManager.GetTaskCount(), 0u);

    device->ResetCallRecords();
    ASSERT_TRUE(SUCCEEDED(box.Render(nullptr)));
    const platform::SNullGfxCallRecord& draw = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE);
    EXPECT_EQ(draw.count, 1u);
    EXPECT_EQ(draw.args[0], uint32_t(platform::D3DPT_LINELIST));
    EXPECT_EQ(draw.args[3], 8u);    // vertices
    EXPECT_EQ(draw.args[5], 12u);   // lines

    // A copy shares the device objects: it draws at once, asking for none.
    CResourceManager* resources = CResourceManager::GetGlobal();
    const size_t buffers = resources->GetResourceCount(EResourceKind::VertexBuffer);
    CBoundingBox copy(box);
    EXPECT_TRUE(SUCCEEDED(copy.Render(nullptr)));
    EXPECT_EQ(resources->GetResourceCount(EResourceKind::VertexBuffer), buffers);
    // A fresh box has buffers of its own.
    CBoundingBox other;
    other.InitFromMinMax({0, 0, 0}, {1, 1, 1});
    // Assignment swaps the loaded objects for those of a box never drawn, so Render defers once
    // more and one more vertex buffer is held.
    copy = other;
    EXPECT_EQ(copy.Render(nullptr), E_FAIL);
    EXPECT_EQ(resources->GetResourceCount(EResourceKind::VertexBuffer), buffers + 1);
}
