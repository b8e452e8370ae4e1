#include "engine/Renderer/Mesh/MeshClone.h"

#include "engine/Renderer/Mesh/MeshConcatenate.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Renderer/Mesh/MeshTestSupport.h"

#include <gtest/gtest.h>

using namespace platform;

// Matching elements are copied (a position widened to four floats gets
// w = 1), new ones zero-filled, dropped ones gone; indices and attributes
// follow, and the copy is the clone's own.
TEST(MeshClone, CopiesMatchingElementsAndZeroFillsNewOnes)
{
    SmartPtr<CMesh> source = MakeTestMesh({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {0, 1, 2}, {5});
    const D3DVERTEXELEMENT9 layout[] = {{0, 0, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                        {0, 8, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITION, 0},
                                        D3DDECL_END()};
    SmartPtr<CMesh> clone;
    ASSERT_EQ(CloneMesh(*source, D3DXMESH_32BIT, layout, clone), S_OK);
    ASSERT_EQ(clone->GetNumBytesPerVertex(), 24u);
    float vertex[6];
    std::memcpy(vertex, clone->GetVertexBytes() + 24, sizeof(vertex));
    EXPECT_EQ(std::vector<float>(vertex, vertex + 6), (std::vector<float>{0, 0, 4, 5, 6, 1}));
    EXPECT_TRUE(clone->Uses32BitIndices());
    EXPECT_EQ(ReadTestIndices(*clone), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(clone->GetAttributes()[0], 5u);

    clone->ChangeVertexBytes()[8] = 0xFF;
    EXPECT_FLOAT_EQ(ReadTestVector(*source, 0, 0).x, 1.0f);
    const uint32_t before = source->GetVertexChangeCount();
    clone->ChangeVertexBytes();
    EXPECT_EQ(source->GetVertexChangeCount(), before);
}

// Only a vertex-sharing clone stays linked to its source's vertices.
TEST(MeshClone, SharedVerticesOnlyUnderVertexBufferSharing)
{
    SmartPtr<CMesh> source = MakeTestMesh({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {0, 1, 2});
    SmartPtr<CMesh> shared;
    ASSERT_EQ(CloneMesh(*source, D3DXMESH_VB_SHARE | D3DXMESH_32BIT, source->GetDeclaration().data(), shared), S_OK);
    const uint32_t before = source->GetVertexChangeCount();
    const float moved[3] = {-1, -1, -1};
    std::memcpy(shared->ChangeVertexBytes(), moved, sizeof(moved));
    EXPECT_FLOAT_EQ(ReadTestVector(*source, 0, 0).x, -1.0f);
    EXPECT_EQ(source->GetVertexChangeCount(), before + 1);
    EXPECT_EQ(ReadTestIndices(*shared), (std::vector<uint32_t>{0, 1, 2}));   // its own indices, copied

    CTestLog log;
    SmartPtr<CMesh> refused;
    EXPECT_EQ(CloneMeshFVF(*source, D3DXMESH_VB_SHARE, D3DFVF_XYZ, refused), E_INVALIDARG);
    EXPECT_FALSE(refused);
    EXPECT_EQ(log.Count("ERROR: (CloneMesh) A clone sharing its source's vertices"), 1u);
}

// Narrowing to 16 bits must not turn a bad index into a good-looking one,
// nor squeeze in more vertices than 16 bits reach.
TEST(MeshClone, NarrowingIndicesIsRefusedWhereItWouldLoseThem)
{
    CTestLog log;
    SmartPtr<CMesh> bad = MakeTestMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 65537}, {}, D3DXMESH_32BIT);
    SmartPtr<CMesh> clone;
    EXPECT_EQ(CloneMeshFVF(*bad, 0, D3DFVF_XYZ, clone), E_FAIL);
    EXPECT_FALSE(clone);

    SmartPtr<CMesh> large;
    ASSERT_EQ(CMesh::CreateFVF(1, 70000, D3DXMESH_32BIT, D3DFVF_XYZ, large), S_OK);
    EXPECT_EQ(CloneMeshFVF(*large, 0, D3DFVF_XYZ, clone), E_INVALIDARG);
    EXPECT_EQ(log.Count("ERROR: "), 2u);
}

// Meshes of 4, 5 and 6 vertices joined: 15 vertices, the second's faces
// raised by 4 and the third's by 9, attribute ids raised as asked.
TEST(MeshConcatenate, JoinsMeshesOfFourFiveAndSixVertices)
{
    std::vector<SmartPtr<CMesh>> parts;
    for (uint32_t count : {4u, 5u, 6u}) {
        std::vector<SVector3> positions;
        for (uint32_t v = 0; v < count; ++v) {
            positions.push_back(SVector3{float(count), float(v), 0});
        }
        parts.push_back(MakeTestMesh(positions, {0, 1, count - 1}, {0}));
    }
    SmartPtr<CMesh> joined;
    std::vector<uint32_t> offsets;
    const uint32_t materialOffsets[] = {0, 1, 3};
    ASSERT_EQ(ConcatenateMeshes({parts[0].Get(), parts[1].Get(), parts[2].Get()}, 0, nullptr, materialOffsets, joined,
                                &offsets),
              S_OK);
    EXPECT_EQ(joined->GetNumVertices(), 15u);
    EXPECT_EQ(offsets, (std::vector<uint32_t>{0, 4, 9}));
    EXPECT_EQ(ReadTestIndices(*joined), (std::vector<uint32_t>{0, 1, 3, 4, 5, 8, 9, 10, 14}));
    EXPECT_EQ(std::vector<uint32_t>(joined->GetAttributes(), joined->GetAttributes() + 3),
              (std::vector<uint32_t>{0, 1, 3}));
    EXPECT_FLOAT_EQ(ReadTestVector(*joined, 14, 0).x, 6.0f);

    CTestLog log;
    SmartPtr<CMesh> broken = MakeTestMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3});
    EXPECT_EQ(ConcatenateMeshes({parts[0].Get(), broken.Get()}, 0, nullptr, nullptr, joined, nullptr), E_FAIL);
    EXPECT_FALSE(joined);
}
