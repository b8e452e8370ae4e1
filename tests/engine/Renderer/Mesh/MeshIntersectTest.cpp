/*
 * Casts rays at two parallel squares, at a single triangle and at a mesh with a bad index, then
 * measures the bounds of a cube. The squares lie one behind the other, so a single ray tells the
 * nearest hit from the full list and a subset from the whole mesh. Hit flag, nearest hit and list
 * are reused from call to call, which also shows that a miss resets the flag and the list.
 */
#include "engine/Renderer/Mesh/MeshIntersect.h"

#include "engine/Renderer/Mesh/MeshBounds.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Renderer/Mesh/MeshTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Two unit squares facing -z, at z = 1 (attribute 0) and z = 3 (attribute 1).
SmartPtr<CMesh> MakeTwoSquares()
{
    // Corners 0 to 3 form the near square and 4 to 7 the far one; faces 0 and 1 belong to the near
    // square, 2 and 3 to the far one.
    return MakeTestMesh({{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}, {0, 0, 3}, {0, 1, 3}, {1, 1, 3}, {1, 0, 3}},
                        {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}, {0, 0, 1, 1});
}
} // namespace

TEST(MeshIntersect, FirstAndAllHitsWithFaceBarycentricsAndDistance)
{
    SmartPtr<CMesh> squares = MakeTwoSquares();
    bool hit = false;
    SMeshHit nearest;
    std::vector<SMeshHit> all;
    // The direction is two units long: distances count in its lengths.
    ASSERT_EQ(IntersectMesh(*squares, SVector3{0.25f, 0.75f, -5}, SVector3{0, 0, 2}, hit, &nearest, &all), S_OK);
    ASSERT_TRUE(hit);
    EXPECT_EQ(nearest.face, 0u);
    EXPECT_FLOAT_EQ(nearest.u, 0.5f);    // (0.25, 0.75) = A + u (B - A) + v (C - A)
    EXPECT_FLOAT_EQ(nearest.v, 0.25f);
    // From z = -5 to z = 1 is 6 units, and 6 / 2 = 3. The far square is 8 units away, so its
    // distance below is 4.
    EXPECT_FLOAT_EQ(nearest.distance, 3.0f);
    // One hit a square: the point has y above x, so it lies in faces 0 and 2 and misses the halves
    // covered by faces 1 and 3.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].face, 2u);
    EXPECT_FLOAT_EQ(all[1].distance, 4.0f);

    ASSERT_EQ(IntersectMeshSubset(*squares, 1, SVector3{0.25f, 0.75f, -5}, SVector3{0, 0, 1}, hit, &nearest, nullptr),
              S_OK);
    // The nearer square is left out of subset 1, yet the face is numbered within the whole mesh:
    // 2, not 0.
    EXPECT_EQ(nearest.face, 2u);
    // Pointing away, or passing beside: no hit.
    ASSERT_EQ(IntersectMesh(*squares, SVector3{0.25f, 0.75f, -5}, SVector3{0, 0, -1}, hit, nullptr, &all), S_OK);
    EXPECT_FALSE(hit);
    // The list held two hits from the first call, so a miss must empty it.
    EXPECT_TRUE(all.empty());
    ASSERT_EQ(IntersectMesh(*squares, SVector3{2, 2, -5}, SVector3{0, 0, 1}, hit, nullptr, nullptr), S_OK);
    EXPECT_FALSE(hit);
}

TEST(MeshIntersect, CullingKeepsOnlyTheSideFacingTheRay)
{
    // Clockwise seen from -z, so a ray travelling towards +z meets the front. The later two rays
    // come from z = 5 and meet the back, which counts as a hit only with culling off.
    const SVector3 a{0, 0, 1}, b{0, 1, 1}, c{1, 1, 1};
    float u, v, distance;
    EXPECT_TRUE(IntersectTriangle(a, b, c, SVector3{0.25f, 0.75f, -5}, SVector3{0, 0, 1}, true, u, v, distance));
    EXPECT_FALSE(IntersectTriangle(a, b, c, SVector3{0.25f, 0.75f, 5}, SVector3{0, 0, -1}, true, u, v, distance));
    EXPECT_TRUE(IntersectTriangle(a, b, c, SVector3{0.25f, 0.75f, 5}, SVector3{0, 0, -1}, false, u, v, distance));
    EXPECT_FLOAT_EQ(distance, 4.0f);
}

TEST(MeshIntersect, BadIndexOrZeroDirectionIsRefused)
{
    CTestLog log;
    SmartPtr<CMesh> broken = MakeTestMesh({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 4});
    // Starts as true, so the check below proves that a refusal clears it.
    bool hit = true;
    EXPECT_EQ(IntersectMesh(*broken, SVector3{0, 0, -1}, SVector3{0, 0, 1}, hit, nullptr, nullptr), E_FAIL);
    EXPECT_FALSE(hit);
    EXPECT_EQ(log.Count("ERROR: (Intersect) Face 0 uses vertices 0, 1, 4"), 1u);
    EXPECT_EQ(IntersectMesh(*MakeTwoSquares(), SVector3{}, SVector3{}, hit, nullptr, nullptr), E_INVALIDARG);
}

TEST(MeshBounds, SphereAndBoxOfACube)
{
    SmartPtr<CMesh> cube = MakeTestMesh(CubeCorners(), CubeFaces());
    SVector3 center;
    float radius = 0.0f;
    ASSERT_EQ(ComputeMeshBoundingSphere(*cube, center, radius), S_OK);
    EXPECT_FLOAT_EQ(center.x, 0.5f);
    EXPECT_FLOAT_EQ(center.z, 0.5f);
    // From the centre (0.5, 0.5, 0.5) to a corner is sqrt(3 * 0.25).
    EXPECT_FLOAT_EQ(radius, std::sqrt(0.75f));
    SVector3 low, high;
    ASSERT_EQ(ComputeMeshBoundingBox(*cube, low, high), S_OK);
    EXPECT_FLOAT_EQ(low.y, 0.0f);
    EXPECT_FLOAT_EQ(high.y, 1.0f);
    // Zero vertices have no box, so the call fails instead of returning one.
    EXPECT_EQ(ComputeBoundingBox(cube->GetVertexBytes(), 0, 24, low, high), E_INVALIDARG);
}
