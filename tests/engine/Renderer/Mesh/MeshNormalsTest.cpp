#include "engine/Renderer/Mesh/MeshNormals.h"

#include "engine/Renderer/Mesh/MeshAdjacency.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Renderer/Mesh/MeshTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

// A mesh whose file gave normals for only some vertices (the rest zero)
// ends with every normal recomputed, the given ones too.
TEST(MeshNormals, PartialNormalsAreAllRecomputed)
{
    SmartPtr<CMesh> square = MakeTestMesh({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 1, 2, 0, 2, 3});
    const SVector3 wrong{0, 1, 0};
    std::memcpy(square->ChangeVertexBytes() + 12, &wrong, sizeof(wrong));   // vertex 0 only
    ASSERT_EQ(ComputeMeshNormals(*square, nullptr), S_OK);
    for (uint32_t v = 0; v < 4; ++v) {
        const SVector3 n = ReadTestVector(*square, v, 12);
        EXPECT_FLOAT_EQ(n.x, 0.0f);
        EXPECT_FLOAT_EQ(n.y, 0.0f);
        EXPECT_FLOAT_EQ(n.z, -1.0f);   // clockwise seen from -z faces -z
    }
}

// A roof of two faces whose ridge vertices are split: alone each keeps its
// face's normal; with adjacency the ridge is smooth.
TEST(MeshNormals, AdjacencyJoinsSplitVerticesAlongASeam)
{
    SmartPtr<CMesh> roof = MakeTestMesh({{0, 1, 0}, {0, 1, 1}, {1, 0, 1}, {0, 1, 0}, {-1, 0, 1}, {0, 1, 1}},
                                        {0, 1, 2, 3, 4, 5});
    ASSERT_EQ(ComputeMeshNormals(*roof, nullptr), S_OK);
    EXPECT_GT(std::fabs(ReadTestVector(*roof, 0, 12).x), 0.5f);
    std::vector<uint32_t> adjacency(6);
    ASSERT_EQ(GenerateMeshAdjacency(*roof, 0.0f, adjacency.data()), S_OK);
    ASSERT_EQ(ComputeMeshNormals(*roof, adjacency.data()), S_OK);
    const SVector3 ridge = ReadTestVector(*roof, 0, 12);
    const SVector3 twin = ReadTestVector(*roof, 3, 12);
    EXPECT_NEAR(ridge.x, 0.0f, 1e-6f);
    EXPECT_NEAR(std::sqrt(ridge.x * ridge.x + ridge.y * ridge.y + ridge.z * ridge.z), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(twin.y, ridge.y);
}

TEST(MeshNormals, RefusedWithoutANormalOrWithABadIndex)
{
    CTestLog log;
    SmartPtr<CMesh> positionsOnly;
    ASSERT_EQ(CMesh::CreateFVF(1, 3, 0, D3DFVF_XYZ, positionsOnly), S_OK);
    EXPECT_EQ(ComputeMeshNormals(*positionsOnly, nullptr), E_FAIL);
    SmartPtr<CMesh> broken = MakeTestMesh({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 3});
    const uint32_t before = broken->GetVertexChangeCount();
    EXPECT_EQ(ComputeMeshNormals(*broken, nullptr), E_FAIL);
    EXPECT_EQ(broken->GetVertexChangeCount(), before);
    EXPECT_EQ(log.Count("ERROR: (ComputeNormals)"), 2u);
}
