/*
 * Builds small meshes and checks which faces are reported as neighbours across their edges. The
 * result holds three entries a face, at face * 3 + edge, and UNUSED32 marks an edge without a
 * neighbour. Corners are matched by position within an epsilon, so faces can be neighbours without
 * sharing vertices. The last step of the split cube test turns adjacency back into point
 * representatives, and bad indices are expected to fail with a logged reason.
 */
#include "engine/Renderer/Mesh/MeshAdjacency.h"

#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Renderer/Mesh/MeshTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Passes when each edge has a neighbour and that neighbour lists the face in return.
void ExpectClosedAndReciprocal(const std::vector<uint32_t>& adjacency)
{
    const uint32_t faces = uint32_t(adjacency.size() / 3);
    for (uint32_t face = 0; face < faces; ++face) {
        for (uint32_t edge = 0; edge < 3; ++edge) {
            const uint32_t other = adjacency[face * 3 + edge];
            // The bound is checked first because the number is used as an index just below; a
            // failed ASSERT leaves the helper.
            ASSERT_LT(other, faces) << "face " << face << " edge " << edge;
            EXPECT_TRUE(adjacency[other * 3] == face || adjacency[other * 3 + 1] == face ||
                        adjacency[other * 3 + 2] == face);
        }
    }
}

// The cube with every face's corners its own: 36 vertices at 8 positions.
SmartPtr<CMesh> MakeSplitCube(float jitter)
{
    std::vector<SVector3> positions;
    std::vector<uint32_t> faces;
    const std::vector<SVector3> corners = CubeCorners();
    for (uint32_t index : CubeFaces()) {
        SVector3 p = corners[index];
        // The corners of a face move along x by 0, 1 and 2 times the jitter, so copies of one cube
        // corner end up at most twice the jitter apart.
        p.x += jitter * float(positions.size() % 3);
        faces.push_back(uint32_t(positions.size()));
        positions.push_back(p);
    }
    return MakeTestMesh(positions, faces);
}
} // namespace

TEST(MeshAdjacency, ClosedCubeHasThreeNeighboursAFaceShared)
{
    SmartPtr<CMesh> cube = MakeTestMesh(CubeCorners(), CubeFaces());
    // Twelve triangles with three edges each need 36 entries.
    std::vector<uint32_t> adjacency(36);
    ASSERT_EQ(GenerateMeshAdjacency(*cube, 0.0f, adjacency.data()), S_OK);
    ExpectClosedAndReciprocal(adjacency);
    // Face 0 (0, 3, 2) and face 1 (0, 2, 1) share 0-2: face 0's edge 2
    // (2 -> 0) and face 1's edge 0 (0 -> 2).
    EXPECT_EQ(adjacency[2], 1u);
    EXPECT_EQ(adjacency[3], 0u);
}

// Split corners meet by position: exactly with epsilon 0; moved apart by
// 0.001 they meet only under an epsilon that covers it.
TEST(MeshAdjacency, SplitCornersMeetWithinEpsilon)
{
    SmartPtr<CMesh> exact = MakeSplitCube(0.0f);
    std::vector<uint32_t> adjacency(36);
    ASSERT_EQ(GenerateMeshAdjacency(*exact, 0.0f, adjacency.data()), S_OK);
    ExpectClosedAndReciprocal(adjacency);

    SmartPtr<CMesh> jittered = MakeSplitCube(0.001f);
    ASSERT_EQ(GenerateMeshAdjacency(*jittered, 0.0f, adjacency.data()), S_OK);
    EXPECT_EQ(std::count(adjacency.begin(), adjacency.end(), UNUSED32), 36);
    // Copies lie at most 0.002 apart, well within 0.01, while the cube's real corners stay
    // separate.
    ASSERT_EQ(GenerateMeshAdjacency(*jittered, 0.01f, adjacency.data()), S_OK);
    ExpectClosedAndReciprocal(adjacency);

    // And back: the point representatives of the split cube are the 8 corners.
    std::vector<uint32_t> points(36);
    ASSERT_EQ(ConvertAdjacencyToPointReps(*jittered, adjacency.data(), points.data()), S_OK);
    // Sorting comes first because std::unique drops only equal neighbours.
    std::sort(points.begin(), points.end());
    EXPECT_EQ(std::unique(points.begin(), points.end()) - points.begin(), 8);
}

// A strip of 2F faces (a grid) has the interior edges paired and the border
// open: the count of open edges is the grid's perimeter.
TEST(MeshAdjacency, GridOfTwiceTheFacesPairsEveryInnerEdge)
{
    for (uint32_t side : {4u, 8u}) {
        SCOPED_TRACE(side);
        std::vector<SVector3> positions;
        for (uint32_t y = 0; y <= side; ++y) {
            for (uint32_t x = 0; x <= side; ++x) {
                positions.push_back(SVector3{float(x), float(y), 0.0f});
            }
        }
        std::vector<uint32_t> faces;
        for (uint32_t y = 0; y < side; ++y) {
            for (uint32_t x = 0; x < side; ++x) {
                // Both triangles of a cell run along its diagonal in opposite directions. With
                // side 4, the cell at (1, 1) starts at vertex 6 and gives (6, 11, 7) and (7, 11,
                // 12).
                const uint32_t a = y * (side + 1) + x;
                faces.insert(faces.end(), {a, a + side + 1, a + 1, a + 1, a + side + 1, a + side + 2});
            }
        }
        SmartPtr<CMesh> grid = MakeTestMesh(positions, faces);
        std::vector<uint32_t> adjacency(faces.size());
        ASSERT_EQ(GenerateMeshAdjacency(*grid, 0.0f, adjacency.data()), S_OK);
        // A side of 4 has 32 faces and 96 entries, of which 16 lie on the border.
        EXPECT_EQ(uint32_t(std::count(adjacency.begin(), adjacency.end(), UNUSED32)), 4 * side);
    }
}

TEST(MeshAdjacency, BadIndicesAndNeighboursAreRefused)
{
    SmartPtr<CMesh> mesh = MakeTestMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 0, 2, 7});
    CTestLog log;
    // The fill value 42 shows whether a failed call has written to the output.
    std::vector<uint32_t> adjacency(6, 42);
    EXPECT_EQ(GenerateMeshAdjacency(*mesh, 0.0f, adjacency.data()), E_FAIL);
    EXPECT_EQ(adjacency[0], 42u);   // untouched
    EXPECT_EQ(log.Count("ERROR: (GenerateAdjacency) Face 1 uses vertices 0, 2, 7; the mesh has 3 vertices."), 1u);
    EXPECT_EQ(GenerateMeshAdjacency(*mesh, -1.0f, adjacency.data()), E_INVALIDARG);

    SmartPtr<CMesh> good = MakeTestMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    // The mesh has a single face, so neighbour 5 names a face that does not exist.
    const uint32_t farNeighbour[3] = {5, UNUSED32, UNUSED32};
    std::vector<uint32_t> points(3);
    EXPECT_EQ(ConvertAdjacencyToPointReps(*good, farNeighbour, points.data()), E_INVALIDARG);
    EXPECT_EQ(log.Count("neighbour 5 is not a face"), 1u);
}
