/*
 * Validates meshes with known faults, cleans those that can be mended and validates the result
 * again. The table-driven test takes each mesh through the whole path: the error text must name
 * the fault, then the cleaned copy must pass with the adjacency and vertex remap that cleaning
 * returned. The last test covers faults that make both operations fail.
 */
#include "engine/Renderer/Mesh/MeshValidate.h"

#include "engine/Renderer/Mesh/MeshAdjacency.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Renderer/Mesh/MeshTestSupport.h"

#include <gtest/gtest.h>

TEST(MeshValidate, ACleanCubeIsValid)
{
    SmartPtr<CMesh> cube = MakeTestMesh(CubeCorners(), CubeFaces());
    std::string errors;
    EXPECT_EQ(ValidateMesh(*cube, nullptr, &errors), S_OK);
    EXPECT_EQ(errors, "");
}

// Each fault is found, the text names it, and cleaning mends the two it can.
TEST(MeshValidate, FindsFaultsAndCleanMendsBowtiesAndBackFacingPairs)
{
    struct SCase
    {
        const char* name;
        std::vector<uint32_t> faces;
        uint32_t cleanType;
        const char* fault;
        // Five source vertices plus the copies. A bowtie needs one more for its tip, 6; a
        // back-facing pair gets three of its own, 8; the mesh with both needs all four, 9.
        // Vertices no face uses are kept.
        uint32_t cleanVertices;
    };
    const SCase cases[] = {
        {"bowtie", {0, 1, 2, 0, 3, 4}, D3DXCLEAN_BOWTIES, "Vertex 0 is the tip", 6},
        {"back-facing pair", {0, 1, 2, 0, 2, 1}, D3DXCLEAN_BACKFACING, "Faces 0 and 1 use the same vertices", 8},
        {"both at once", {0, 1, 2, 0, 3, 4, 0, 4, 3}, D3DXCLEAN_SIMPLIFICATION, "facing opposite ways", 9},
    };
    const std::vector<SVector3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CMesh> mesh = MakeTestMesh(positions, c.faces);
        std::string errors;
        EXPECT_EQ(ValidateMesh(*mesh, nullptr, &errors), E_FAIL);
        EXPECT_NE(errors.find(c.fault), std::string::npos) << errors;

        SmartPtr<CMesh> cleaned;
        // One neighbour for each edge, which is as many entries as the mesh has indices.
        std::vector<uint32_t> adjacency(c.faces.size());
        std::vector<uint32_t> remap;
        ASSERT_EQ(CleanMesh(*mesh, c.cleanType, nullptr, cleaned, adjacency.data(), nullptr, &remap), S_OK);
        EXPECT_EQ(cleaned->GetNumVertices(), c.cleanVertices);
        // One entry for each vertex of the cleaned mesh, naming the source vertex it was copied
        // from.
        ASSERT_EQ(remap.size(), c.cleanVertices);
        std::string after;
        EXPECT_EQ(ValidateMesh(*cleaned, adjacency.data(), &after), S_OK) << after;
        // Copies sit where their source vertex sits.
        for (uint32_t v = 0; v < cleaned->GetNumVertices(); ++v) {
            EXPECT_FLOAT_EQ(ReadTestVector(*cleaned, v, 0).x, positions[remap[v]].x);
        }
        EXPECT_EQ(mesh->GetNumVertices(), 5u);   // the source is unchanged
    }
}

TEST(MeshValidate, ReportsBadIndicesAndOneSidedNeighbours)
{
    SmartPtr<CMesh> square = MakeTestMesh({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 1, 2, 0, 2, 3});
    // Edge 2 of face 0 runs between vertices 2 and 0, which face 1 shares as its edge 0. Face 0
    // names face 1 there, but entry 3, where face 1 should answer with 0, is marked open.
    const uint32_t oneSided[6] = {UNUSED32, UNUSED32, 1, UNUSED32, UNUSED32, UNUSED32};
    std::string errors;
    EXPECT_EQ(ValidateMesh(*square, oneSided, &errors), E_FAIL);
    EXPECT_NE(errors.find("Face 0 names face 1 as its neighbour across edge 2, which does not name it back."),
              std::string::npos)
        << errors;

    SmartPtr<CMesh> broken = MakeTestMesh({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 9});
    // Emptied so that the text found below can come only from the second validation.
    errors.clear();
    EXPECT_EQ(ValidateMesh(*broken, nullptr, &errors), E_FAIL);
    EXPECT_NE(errors.find("Face 0: vertex index 9 is not below the vertex count 3."), std::string::npos);
    CTestLog log;
    SmartPtr<CMesh> cleaned;
    // An index past the vertices cannot be mended by copying vertices, so cleaning gives up, logs
    // the face and leaves the result empty.
    EXPECT_EQ(CleanMesh(*broken, D3DXCLEAN_SIMPLIFICATION, nullptr, cleaned, nullptr, nullptr, nullptr), E_FAIL);
    EXPECT_FALSE(cleaned);
    EXPECT_EQ(log.Count("ERROR: (CleanMesh) Face 0 uses vertices 0, 1, 9"), 1u);
}
