/*
 * Reorders small strips of faces in place and checks the resulting tables, remaps and counts. The
 * first test follows one attribute sort in full, from generated adjacency through both remaps to
 * the renumbered neighbours. The second runs several flag sets over a strip with a spare vertex
 * and compares sizes alone. The last passes bad flags, neighbours and indices, and checks that the
 * meshes stay as they were.
 */
#include "engine/Renderer/Mesh/MeshOptimize.h"

#include "engine/Renderer/Mesh/MeshAdjacency.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Renderer/Mesh/MeshTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A strip of four faces over a 3 x 2 grid, attributes alternating 1, 0.
SmartPtr<CMesh> MakeAttributeStrip()
{
    // Faces 1 and 3 have id 0, faces 0 and 2 have id 1, so sorting has to move faces. Vertices 1
    // to 4 are used under both ids, 0 and 5 under one.
    return MakeTestMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}},
                        {0, 3, 1, 1, 3, 4, 1, 4, 2, 2, 4, 5}, {1, 0, 1, 0});
}

void ExpectAttributeRange(const SAttributeRange& range, uint32_t id, uint32_t faceStart, uint32_t faceCount,
                 uint32_t vertexStart, uint32_t vertexCount)
{
    EXPECT_EQ(range.AttribId, id);
    EXPECT_EQ(range.FaceStart, faceStart);
    EXPECT_EQ(range.FaceCount, faceCount);
    EXPECT_EQ(range.VertexStart, vertexStart);
    EXPECT_EQ(range.VertexCount, vertexCount);
}
} // namespace

// Sorted by attribute, faces of one id keep their order, and vertices shared
// by both ids are split so each range's vertices are contiguous.
TEST(MeshOptimize, AttributeSortBuildsTheTableAndSplitsSharedVertices)
{
    SmartPtr<CMesh> strip = MakeAttributeStrip();
    std::vector<uint32_t> adjacencyIn(12);
    ASSERT_EQ(GenerateMeshAdjacency(*strip, 0.0f, adjacencyIn.data()), S_OK);
    std::vector<uint32_t> adjacencyOut(12);
    uint32_t faceRemap[4] = {};
    std::vector<uint32_t> vertexRemap;
    ASSERT_EQ(OptimizeMeshInplace(*strip, D3DXMESHOPT_ATTRSORT, adjacencyIn.data(), adjacencyOut.data(), faceRemap,
                                  &vertexRemap),
              S_OK);
    // The remap is indexed by new face and holds the old one: id 0 brings old faces 1 and 3 to the
    // front, id 1 puts 0 and 2 behind them.
    EXPECT_EQ(std::vector<uint32_t>(faceRemap, faceRemap + 4), (std::vector<uint32_t>{1, 3, 0, 2}));
    // Vertices are numbered by first use within a range. Old faces 1 (1, 3, 4) and 3 (2, 4, 5)
    // give 1, 3, 4, 2, 5; old faces 0 (0, 3, 1) and 2 (1, 4, 2) give 0, 3, 1, 4, 2. The four
    // shared vertices appear twice: 6 + 4 = 10.
    EXPECT_EQ(vertexRemap, (std::vector<uint32_t>{1, 3, 4, 2, 5, 0, 3, 1, 4, 2}));
    ASSERT_EQ(strip->GetNumVertices(), 10u);
    ASSERT_EQ(strip->GetAttributeRanges().size(), 2u);
    ExpectAttributeRange(strip->GetAttributeRanges()[0], 0, 0, 2, 0, 5);
    ExpectAttributeRange(strip->GetAttributeRanges()[1], 1, 2, 2, 5, 5);
    EXPECT_EQ(strip->GetAttributes()[0], 0u);
    EXPECT_EQ(strip->GetAttributes()[3], 1u);
    // Vertex bytes follow the remap.
    EXPECT_FLOAT_EQ(ReadTestVector(*strip, 5, 0).x, 0.0f);
    // New vertex 5 is old vertex 0, at x = 0, and new vertex 9 is old vertex 2, at x = 2.
    EXPECT_FLOAT_EQ(ReadTestVector(*strip, 9, 0).x, 2.0f);
    // Old face f's neighbours, renumbered, are new face's neighbours.
    for (uint32_t face = 0; face < 4; ++face) {
        for (uint32_t edge = 0; edge < 3; ++edge) {
            // Edges keep their place within a face; only the face moves. New face 0, edge 0
            // therefore compares with entry 3, the first of old face 1. The neighbour found in the
            // new list is a new number, and faceRemap turns it back into an old one.
            const uint32_t old = adjacencyIn[faceRemap[face] * 3 + edge];
            const uint32_t now = adjacencyOut[face * 3 + edge];
            EXPECT_EQ(old == UNUSED32 ? UNUSED32 : faceRemap[now], old);
        }
    }
}

TEST(MeshOptimize, FlagsChangeHowVerticesMove)
{
    struct SCase
    {
        const char* name;
        uint32_t flags;
        // Expected count after the call, starting from 7. Dropping the spare vertex leaves 6,
        // splitting the four shared ones makes 10, and leaving the vertices alone keeps 7.
        uint32_t vertices;
        // Expected size of the attribute table: one range an id after a sort, none when the faces
        // were not sorted.
        uint32_t ranges;
    };
    const SCase cases[] = {
        {"no split: ranges overlap", D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_DONOTSPLIT, 6, 2},
        {"faces only", D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_IGNOREVERTS, 7, 2},
        {"compact drops the unused vertex", D3DXMESHOPT_COMPACT, 6, 0},
        {"vertex cache sorts too", D3DXMESHOPT_VERTEXCACHE | D3DXMESHOPT_DEVICEINDEPENDENT, 10, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The strip plus a seventh vertex no face uses.
        SmartPtr<CMesh> strip =
            MakeTestMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {9, 9, 9}},
                         {0, 3, 1, 1, 3, 4, 1, 4, 2, 2, 4, 5}, {1, 0, 1, 0});
        ASSERT_EQ(OptimizeMeshInplace(*strip, c.flags, nullptr, nullptr, nullptr, nullptr), S_OK);
        EXPECT_EQ(strip->GetNumVertices(), c.vertices);
        EXPECT_EQ(strip->GetAttributeRanges().size(), c.ranges);
    }
}

TEST(MeshOptimize, RefusesBadFlagsAndBadMeshesWithoutChangingThem)
{
    CTestLog log;
    SmartPtr<CMesh> strip = MakeAttributeStrip();
    EXPECT_EQ(OptimizeMeshInplace(*strip, D3DXMESHOPT_VERTEXCACHE | D3DXMESHOPT_STRIPREORDER, nullptr, nullptr,
                                  nullptr, nullptr),
              E_INVALIDARG);
    EXPECT_EQ(OptimizeMeshInplace(*strip, 0x1, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
    // Face 7 does not exist in a strip of four, so the first entry is enough for a refusal. The
    // entries not written out are zero.
    const uint32_t badNeighbours[12] = {7, UNUSED32, UNUSED32};
    EXPECT_EQ(OptimizeMeshInplace(*strip, D3DXMESHOPT_ATTRSORT, badNeighbours, nullptr, nullptr, nullptr),
              E_INVALIDARG);
    // Only the last index is bad: 3, with three vertices. The mesh must keep it after the refusal,
    // as the check on index 5 shows.
    SmartPtr<CMesh> broken = MakeTestMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 2, 1, 3});
    EXPECT_EQ(OptimizeMeshInplace(*broken, D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr), E_FAIL);
    EXPECT_EQ(broken->GetIndex(5), 3u);
    EXPECT_EQ(strip->GetNumVertices(), 6u);
    EXPECT_EQ(strip->GetAttributeRanges().size(), 0u);
    // One line for each of the four refused calls.
    EXPECT_EQ(log.Count("ERROR: "), 4u);
}
