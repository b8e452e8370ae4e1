/*
 * Checks how mesh records from .x data are joined into one mesh and split into a subset per
 * material. CXFileData parses a fixture file or a text in memory into an XMeshNode,
 * ConcatenateMeshes folds the node's meshes into a single one, and the tests read the joined
 * arrays back. The last test fills an XFile_Mesh by hand, so that counts which disagree with their
 * arrays reach BuildMeshSubsets and ConcatenateMeshes without a parser in between.
 */
#include "engine/Renderer/XFileRecords.h"

#include "engine/Renderer/XFileData.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string XFileRecordsFixture(const std::string& name)
{
    return std::string(GetTestSourceDir()) + "/engine/Renderer/data/" + name;
}

// Counts in faces, not indices: first 2 and count 3 copy entries 6 to 14 of the flat list. The
// range must lie inside mesh.faces.
std::vector<uint32_t> XFileFacesOf(const XFile_Mesh& mesh, uint32_t first, uint32_t count)
{
    return std::vector<uint32_t>(mesh.faces.begin() + first * 3, mesh.faces.begin() + (first + count) * 3);
}
} // namespace

TEST(XFileRecords, ConcatenatesMeshesOf4And5And6VerticesInto15)
{
    CTestLog log;
    CXFileData reader;
    ASSERT_EQ(reader.LoadRecords(XFileRecordsFixture("FrameTree456.x").c_str()), S_OK);
    XMeshNode& root = reader.GetMeshNode();
    // Copied before the join, which leaves a single mesh in the node; the third mesh's own indices
    // are needed below to work out the shifted ones.
    const std::vector<uint32_t> sixFaces = root.meshes[2]->faces;
    ASSERT_EQ(root.ConcatenateMeshes(), S_OK);

    ASSERT_EQ(root.meshes.size(), 1u);
    const XFile_Mesh& joined = *root.meshes[0];
    EXPECT_EQ(joined.name, "ConcatMesh");
    EXPECT_EQ(joined.vertexCount, 15u);
    EXPECT_EQ(joined.faceCount, 9u);
    // Nine vertices of three floats come before the third mesh, so entry 30 is the x of vertex 10.
    EXPECT_FLOAT_EQ(joined.positions[9 * 3 + 3], 1.0f);   // Six's second vertex
    // The second mesh's faces move up by 4, the third's by 9.
    EXPECT_EQ(XFileFacesOf(joined, 0, 2), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(XFileFacesOf(joined, 2, 3), (std::vector<uint32_t>{4, 5, 6, 4, 6, 7, 7, 6, 8}));
    std::vector<uint32_t> shifted = sixFaces;
    for (uint32_t& index : shifted) {
        index += 9;
    }
    EXPECT_EQ(XFileFacesOf(joined, 5, 4), shifted);
    // Normals and coordinates line up with their vertices; the vertices of a
    // mesh without them get zeros.
    EXPECT_EQ(joined.normalCount, 15u);
    EXPECT_FLOAT_EQ(joined.normals[5 * 3 + 2], -1.0f);
    EXPECT_FLOAT_EQ(joined.normals[6 * 3 + 2], 0.0f);
    EXPECT_EQ(joined.texCoordCount, 15u);
    EXPECT_FLOAT_EQ(joined.texCoords[10 * 2], 0.5f);
    EXPECT_FLOAT_EQ(joined.texCoords[8 * 2 + 1], 0.0f);

    // The materials end to end; each face keeps its own within its mesh's range.
    ASSERT_EQ(joined.materials.size(), 4u);
    EXPECT_EQ(joined.materials[1].name, "Red");
    EXPECT_EQ(joined.materials[3].name, "Stone");
    EXPECT_EQ(joined.faceMaterialIndices, (std::vector<uint32_t>{0, 0, 2, 1, 2, 3, 3, 3, 3}));
    ASSERT_EQ(joined.subsets.size(), 4u);
    // The tallies of the nine material indices above. A start is the sum of the counts before it
    // (0, 2, 2 + 1, 3 + 2), so it is a place in the faces ordered by material: material 1's one
    // face is face 3 of the mesh, yet its subset starts at 2.
    const uint32_t expectedCounts[] = {2, 1, 2, 4};
    const uint32_t expectedStarts[] = {0, 2, 3, 5};
    for (uint32_t m = 0; m < 4; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(joined.subsets[m].materialIndex, m);
        EXPECT_EQ(joined.subsets[m].faceCount, expectedCounts[m]);
        EXPECT_EQ(joined.subsets[m].faceStart, expectedStarts[m]);
    }
    EXPECT_EQ(joined.subsets[1].faces, (std::vector<uint32_t>{4, 6, 7}));
    // Only the third mesh uses material 3, so the subset's vertex range is that mesh's, 9 to 14.
    EXPECT_EQ(joined.subsets[3].vertexStart, 9u);
    EXPECT_EQ(joined.subsets[3].vertexCount, 6u);

    // Frames name the joined mesh; the skeleton copy is untouched.
    const XFile_Frame& left = *root.rootFrames[0]->children[0];
    EXPECT_EQ(left.meshName, "ConcatMesh");
    EXPECT_TRUE(left.meshIndices.empty());
    EXPECT_EQ(reader.GetSkeleton()->children[0]->name, "Left");
    EXPECT_EQ(log.Count("ERROR: "), 0u);
}

TEST(XFileRecords, ASingleMeshKeepsItsNameAndGetsItsSubsets)
{
    // A square of two triangles whose list gives the first face material 1 and the second material
    // 0, so the subsets come out in the reverse of the file's face order.
    const std::string text = "xof 0303txt 0032\nMesh Only {\n 4;\n 0;0;0;,\n 1;0;0;,\n 1;1;0;,\n 0;1;0;;\n 2;\n"
                             " 3;0,1,2;,\n 3;0,2,3;;\n MeshMaterialList {\n 2;\n 2;\n 1,\n 0;;\n"
                             " Material A {\n 1;1;1;1;;\n 1;\n 0;0;0;;\n 0;0;0;;\n }\n"
                             " Material B {\n 1;1;1;1;;\n 1;\n 0;0;0;;\n 0;0;0;;\n }\n }\n}\n";
    CXFileData reader;
    ASSERT_EQ(reader.LoadRecordsFromText(text.data(), text.size(), "test.x"), S_OK);
    XMeshNode& root = reader.GetMeshNode();
    ASSERT_EQ(root.ConcatenateMeshes(), S_OK);
    ASSERT_EQ(root.meshes.size(), 1u);
    const XFile_Mesh& mesh = *root.meshes[0];
    EXPECT_EQ(mesh.name, "Only");
    ASSERT_EQ(mesh.subsets.size(), 2u);
    EXPECT_EQ(mesh.subsets[0].faces, (std::vector<uint32_t>{0, 2, 3}));
    EXPECT_EQ(mesh.subsets[1].faces, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(mesh.subsets[0].faceCount + mesh.subsets[1].faceCount, mesh.faceCount);

    // A node without meshes has nothing to join, and that is a failure rather than an empty
    // success.
    XMeshNode empty;
    EXPECT_EQ(empty.ConcatenateMeshes(), E_FAIL);
}

TEST(XFileRecords, SubsetsKeepEveryFaceAndRefuseRecordsThatDoNotMatchTheirCounts)
{
    CTestLog log;
    XFile_Mesh mesh;
    mesh.name = "M";
    mesh.vertexCount = 3;
    mesh.positions.assign(9, 0.0f);
    mesh.faceCount = 2;
    mesh.faces = {0, 1, 2, 2, 1, 0};
    mesh.materials.resize(1);
    // The second face names a material the mesh lacks: drawn with the first.
    mesh.faceMaterialIndices = {0, 4};
    ASSERT_EQ(mesh.BuildMeshSubsets(), S_OK);
    ASSERT_EQ(mesh.subsets.size(), 1u);
    EXPECT_EQ(mesh.subsets[0].faceCount, 2u);
    EXPECT_EQ(log.Count("WARNING: (XFile_Mesh - M) 1 faces name a material past the 1 read"), 1u);

    // Seven indices cannot make two faces. The build must fail and also clear the subset left by
    // the successful build above.
    mesh.faces.push_back(7);   // no longer three indices a face
    EXPECT_EQ(mesh.BuildMeshSubsets(), E_FAIL);
    EXPECT_TRUE(mesh.subsets.empty());

    // A join over a record that lies about its counts changes nothing.
    XMeshNode root;
    root.meshes.push_back(std::make_unique<XFile_Mesh>());
    // The move carries the seven indices along; mesh is not read after this.
    root.meshes.push_back(std::make_unique<XFile_Mesh>(std::move(mesh)));
    root.meshes[1]->vertexOffset = 0;
    EXPECT_EQ(root.ConcatenateMeshes(), E_FAIL);
    EXPECT_EQ(root.meshes.size(), 2u);
    EXPECT_EQ(log.Count("ERROR: (XMeshNode) Mesh 'M' does not match its counts"), 1u);
}
