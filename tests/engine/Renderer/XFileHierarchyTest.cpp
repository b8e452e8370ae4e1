/*
 * Checks the hierarchy mode of the .x reader, which adds draw ranges per material, a skeleton and
 * the animation clock to the records, and compares it with the records mode where the two differ.
 * The tests load small fixture files or texts built in place, walk the frames, meshes and
 * skeleton, and match the log lines. In hierarchy mode a fault inside a mesh costs only that mesh,
 * while a fault in the file as a whole leaves nothing loaded. ExpectXFileMeshSound states the
 * rules a kept mesh must meet.
 */
#include "engine/Renderer/XFileData.h"

#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace
{
std::string XFileFixture(const std::string& name)
{
    return std::string(GetTestSourceDir()) + "/engine/Renderer/data/" + name;
}

// Searches depth first, the frame itself before its children, and returns the first match or null.
// The pointer leads into the reader's own tree, so it must not be used after the reader is gone.
const XFile_Frame* FindXFileRecordFrame(const XFile_Frame& frame, const std::string& name)
{
    if (frame.name == name) {
        return &frame;
    }
    for (const std::unique_ptr<XFile_Frame>& child : frame.children) {
        if (const XFile_Frame* found = FindXFileRecordFrame(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Every count the builder indexes by matches its array, and every index lies
// inside what it indexes: what the renderer may rely on without checking.
void ExpectXFileMeshSound(const XFile_Mesh& mesh)
{
    SCOPED_TRACE(mesh.name);
    EXPECT_EQ(mesh.positions.size(), size_t(mesh.vertexCount) * 3);
    EXPECT_EQ(mesh.faces.size(), size_t(mesh.faceCount) * 3);
    // Fewer normals than vertices are allowed, more are not; the same goes for texture
    // coordinates. The arrays must match the counts that were kept, not those the file declares.
    EXPECT_LE(mesh.normalCount, mesh.vertexCount);
    EXPECT_EQ(mesh.normals.size(), size_t(mesh.normalCount) * 3);
    EXPECT_LE(mesh.texCoordCount, mesh.vertexCount);
    EXPECT_EQ(mesh.texCoords.size(), size_t(mesh.texCoordCount) * 2);
    for (uint32_t index : mesh.faces) {
        EXPECT_LT(index, mesh.vertexCount);
    }
    for (const std::unique_ptr<XFile_Frame>& bone : mesh.skinWeights) {
        // Influence indices and weights are read side by side, so both arrays must have the bone's
        // count.
        EXPECT_EQ(bone->influenceVertices.size(), bone->influenceCount);
        EXPECT_EQ(bone->influenceWeights.size(), bone->influenceCount);
        for (uint32_t vertex : bone->influenceVertices) {
            EXPECT_LT(vertex, mesh.vertexCount);
        }
    }
}
} // namespace

TEST(XFileHierarchy, ReadsTheFrameTreeWithEachFramesMeshesAndSubsets)
{
    CTestLog log;
    CXFileData reader;
    ASSERT_EQ(reader.LoadHierarchy(XFileFixture("FrameTree456.x").c_str()), S_OK);
    EXPECT_TRUE(reader.IsHierarchyMode());
    const XMeshNode& root = reader.GetMeshNode();
    ASSERT_EQ(root.rootFrames.size(), 1u);
    const XFile_Frame& top = *root.rootFrames[0];
    EXPECT_FLOAT_EQ(top.transform.m[13], 2.0f);

    ASSERT_EQ(root.meshes.size(), 3u);
    struct SCase { const char* frame; const char* mesh; uint32_t vertices; uint32_t faces; uint32_t vertexOffset; };
    // Rows follow the order of the meshes in the file. Each offset is the sum of the vertex counts
    // before it: 0, then 4, then 4 + 5 = 9.
    const SCase cases[] = {
        {"Left", "Four", 4, 2, 0},
        {"Right", "Five", 5, 3, 4},
        {"Tip", "Six", 6, 4, 9},
    };
    for (uint32_t i = 0; i < 3; ++i) {
        const SCase& c = cases[i];
        SCOPED_TRACE(c.mesh);
        const XFile_Frame* frame = FindXFileRecordFrame(top, c.frame);
        // Fatal, because the next lines dereference the frame.
        ASSERT_NE(frame, nullptr);
        // The frame holds positions in root.meshes, which is why the row number is the expected
        // index.
        EXPECT_EQ(frame->meshIndices, std::vector<uint32_t>{i});
        EXPECT_EQ(frame->meshName, c.mesh);
        const XFile_Mesh& mesh = *root.meshes[i];
        EXPECT_EQ(mesh.name, c.mesh);
        EXPECT_EQ(mesh.vertexCount, c.vertices);
        EXPECT_EQ(mesh.faceCount, c.faces);
        EXPECT_EQ(mesh.vertexOffset, c.vertexOffset);
        ExpectXFileMeshSound(mesh);
    }
    // The top frame has no mesh of its own, and those of its descendants must not be listed on it.
    EXPECT_TRUE(top.meshIndices.empty());
    EXPECT_FLOAT_EQ(FindXFileRecordFrame(top, "Right")->transform.m[12], 3.0f);

    // Five's faces use materials 1, 0, 1: two ranges, material 0's first.
    const XFile_Mesh& five = *root.meshes[1];
    ASSERT_EQ(five.subsets.size(), 2u);
    EXPECT_EQ(five.subsets[0].materialIndex, 0u);
    // Ranges follow each other in the order of their materials: the one face of material 0 fills
    // slot 0, so the two faces of material 1 start at slot 1.
    EXPECT_EQ(five.subsets[0].faceStart, 0u);
    EXPECT_EQ(five.subsets[0].faces, (std::vector<uint32_t>{0, 2, 3}));
    EXPECT_EQ(five.subsets[0].vertexStart, 0u);
    // The vertex range is a span, not a count of the vertices used. Indices 0, 2, 3 run from 0 to
    // 3, which makes 4 although vertex 1 is not among them.
    EXPECT_EQ(five.subsets[0].vertexCount, 4u);
    EXPECT_EQ(five.subsets[1].faceStart, 1u);
    EXPECT_EQ(five.subsets[1].faceCount, 2u);
    // The first and third face of the mesh, moved together with their order kept.
    EXPECT_EQ(five.subsets[1].faces, (std::vector<uint32_t>{0, 1, 2, 3, 2, 4}));
    EXPECT_EQ(five.subsets[1].vertexCount, 5u);
    // A reference to a top-level material copies it whole.
    ASSERT_EQ(root.meshes[2]->materials.size(), 1u);
    EXPECT_EQ(root.meshes[2]->materials[0].textureFileName, "Gfx/stone.png");
    ASSERT_EQ(root.meshes[2]->subsets.size(), 1u);
    EXPECT_EQ(root.meshes[2]->subsets[0].faceCount, 4u);

    // Five has normals for two of its five vertices.
    EXPECT_EQ(five.normalCount, 2u);
    // Two normals cannot serve five vertices, so one short mesh is enough to raise the flag for
    // the reader.
    EXPECT_TRUE(reader.NeedsNormalRecompute());

    // The skeleton copies the tree: names, matrices, children in order.
    const XFile_SkeletonNode* skeleton = reader.GetSkeleton();
    ASSERT_NE(skeleton, nullptr);
    // Each node keeps a pointer to the frame it was made from, so the skeleton leans on the
    // reader's frame tree and must not outlive it.
    EXPECT_EQ(skeleton->source, &top);
    EXPECT_EQ(skeleton->name, "Root");
    EXPECT_FLOAT_EQ(skeleton->transform.m[13], 2.0f);
    ASSERT_EQ(skeleton->children.size(), 2u);
    EXPECT_EQ(skeleton->children[1]->name, "Right");
    ASSERT_EQ(skeleton->children[1]->children.size(), 1u);
    EXPECT_EQ(skeleton->children[1]->children[0]->name, "Tip");
    EXPECT_EQ(log.Count("ERROR: "), 0u);
}

TEST(XFileHierarchy, ReadsSkinWeightsTicksAndTwoAnimationSets)
{
    CTestLog log;
    CXFileData reader;
    ASSERT_EQ(reader.LoadHierarchy(XFileFixture("SkinnedStrip.x").c_str()), S_OK);
    const XMeshNode& root = reader.GetMeshNode();
    // The file sets its own clock here; the same file read in records mode at the end of this test
    // keeps the default of 24.
    EXPECT_DOUBLE_EQ(root.ticksPerSecond, 30.0);
    ASSERT_EQ(root.meshes.size(), 1u);
    const XFile_Mesh& strip = *root.meshes[0];
    ExpectXFileMeshSound(strip);
    EXPECT_EQ(strip.boneCount, 2u);
    EXPECT_EQ(strip.maxSkinWeightsPerVertex, 2u);
    EXPECT_EQ(strip.maxSkinWeightsPerFace, 4u);
    ASSERT_EQ(strip.skinWeights.size(), 2u);
    EXPECT_EQ(strip.skinWeights[1]->name, "Upper");
    EXPECT_EQ(strip.skinWeights[1]->influenceVertices, (std::vector<uint32_t>{2, 3, 4, 5}));
    EXPECT_FLOAT_EQ(strip.skinWeights[1]->boneOffset.m[13], -1.0f);
    // A mesh without materials is still drawn: one range of all its faces.
    ASSERT_EQ(strip.subsets.size(), 1u);
    EXPECT_EQ(strip.subsets[0].faceCount, 4u);
    // The unnamed frame holding the mesh is named by the counter.
    ASSERT_EQ(root.rootFrames[0]->children.size(), 2u);
    const XFile_Frame& holder = *root.rootFrames[0]->children[1];
    EXPECT_TRUE(std::regex_match(holder.name, std::regex("Bone[0-9]+")));
    // A generated name does not loosen the link: the unnamed frame still holds the index of its
    // mesh.
    EXPECT_EQ(holder.meshIndices, std::vector<uint32_t>{0});

    ASSERT_EQ(root.animationSets.size(), 2u);
    EXPECT_EQ(root.animationSets[0].name, "Bend");
    // Each set has its own length, 60 ticks here and 30 for the second, and the longer one does
    // not carry over.
    EXPECT_EQ(root.animationSets[0].length, 60);
    EXPECT_EQ(root.animationSets[0].animations[0].name, "Upper");
    EXPECT_EQ(root.animationSets[0].animations[0].rotationKeys.size(), 2u);
    // A set without a name gets "Animation" and a number, and the pattern leaves the number open.
    EXPECT_TRUE(std::regex_match(root.animationSets[1].name, std::regex("Animation[0-9]+")));
    EXPECT_EQ(root.animationSets[1].length, 30);
    EXPECT_EQ(root.animationSets[1].animations[0].scaleKeys.size(), 2u);
    EXPECT_EQ(root.animationSets[1].animations[0].translationKeys.size(), 1u);
    EXPECT_TRUE(reader.NeedsNormalRecompute());   // no normals at all
    EXPECT_EQ(log.Count("ERROR: "), 0u);

    // The records mode does not read the clock.
    CXFileData records;
    ASSERT_EQ(records.LoadRecords(XFileFixture("SkinnedStrip.x").c_str()), S_OK);
    EXPECT_DOUBLE_EQ(records.GetMeshNode().ticksPerSecond, 24.0);
    // Draw ranges are built by the hierarchy mode only.
    EXPECT_TRUE(records.GetMeshNode().meshes[0]->subsets.empty());
}

TEST(XFileHierarchy, HostileFilesRefuseTheMeshOrTheFileAndKeepNothingHalfRead)
{
    // A fault inside a mesh refuses that mesh in hierarchy mode (the sound
    // mesh after it is kept) and the whole file in records mode; a refused
    // header or a file cut inside a block refuses the file in both. A bone
    // weighting a vertex the mesh lacks is refused by the hierarchy only: the
    // records' own reader drops such weights.
    struct SCase { const char* file; bool meshOnly; bool recordsRefuse; const char* message; };
    // The counts in the messages print with six decimals, as they are parsed as floating point
    // numbers and checked before they are turned into integers. The two rows with meshOnly false
    // fail at file level: a header that is not text, and a text that ends before its mesh is
    // closed.
    const SCase cases[] = {
        {"CountPastText.x", true, true, "The vertex count 4000000000.000000 exceeds what remains of the file."},
        {"FaceCountPastText.x", true, true, "The face count 99999.000000 exceeds what remains of the file."},
        {"IndexPastVertices.x", true, true, "Face 0 of mesh 'Bad' names a vertex past its 3 vertices."},
        {"NegativeIndex.x", true, true, "Face 0 of mesh 'Bad' names a vertex past its 3 vertices."},
        {"SkinVertexPastVertices.x", true, false, "Bone 'Root' of mesh 'Bad' weights vertex 9 past its 3 vertices."},
        {"MaterialListForOtherFaces.x", true, true,
         "The material list of mesh 'Bad' has 5 face entries for 1 faces."},
        {"LongTextureName.x", true, true, "A field is longer than 254 characters."},
        {"LongMeshName.x", true, true, "A word is longer than 254 characters."},
        {"BoneCountPastText.x", true, true, "The bone count 3000000000.000000 exceeds what remains of the file."},
        {"BinaryHeader.x", false, true, "The binary X file format is not supported."},
        {"Truncated.x", false, true, "The file ends inside mesh 'Cut'."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = XFileFixture(std::string("hostile/") + c.file);
        // Both modes report the same text, with the path as given in front. The hierarchy mode
        // adds a closing sentence when it gives up only the mesh.
        const std::string line = "ERROR: (" + path + ") " + c.message;
        {
            // The inner block ends this log and reader before the second mode starts its own, so
            // the errors of the two loads are counted apart.
            CTestLog log;
            CXFileData reader;
            const HRESULT hr = reader.LoadHierarchy(path.c_str());
            const XMeshNode& root = reader.GetMeshNode();
            if (c.meshOnly) {
                EXPECT_EQ(hr, S_OK);
                EXPECT_EQ(log.Count(line + " The mesh is refused."), 1u);
                EXPECT_EQ(reader.GetRefusedMeshCount(), 1u);
                ASSERT_EQ(root.meshes.size(), 1u);
                EXPECT_EQ(root.meshes[0]->name, "Good");
                // The refused mesh comes first in the file but leaves no gap: the sound one starts
                // at vertex 0 and has index 0 in the list.
                EXPECT_EQ(root.meshes[0]->vertexOffset, 0u);
                ExpectXFileMeshSound(*root.meshes[0]);
                ASSERT_EQ(root.rootFrames.size(), 1u);
                // The frame must not keep an index or a name from the refused mesh, or it would
                // point at the wrong one.
                EXPECT_EQ(root.rootFrames[0]->meshIndices, std::vector<uint32_t>{0});
                EXPECT_EQ(root.rootFrames[0]->meshName, "Good");
            } else {
                EXPECT_EQ(hr, E_FAIL);
                EXPECT_EQ(log.Count(line), 1u);
                EXPECT_TRUE(root.rootFrames.empty() && root.meshes.empty());
                // With the frames gone there must be no skeleton either, as its nodes point to
                // them.
                EXPECT_EQ(reader.GetSkeleton(), nullptr);
            }
            // One fault gives one line, with no follow-up errors from the rest of the file.
            EXPECT_EQ(log.Count("ERROR: "), 1u);
        }
        if (c.recordsRefuse) {
            CTestLog log;
            CXFileData reader;
            EXPECT_EQ(reader.LoadRecords(path.c_str()), E_FAIL);
            EXPECT_EQ(log.Count(line), 1u);
            EXPECT_EQ(log.Count("ERROR: "), 1u);
            EXPECT_TRUE(reader.GetMeshNode().rootFrames.empty() && reader.GetMeshNode().meshes.empty());
        }
    }
}

TEST(XFileHierarchy, FieldsOf254CharactersAreKept)
{
    // The longest length allowed, for a quoted field and for a bare word. The limit is exact: the
    // reader refuses a longer one, and these must come back without a character lost.
    const std::string texture(254, 't');
    const std::string name(254, 'n');
    const std::string text = "xof 0303txt 0032\nMaterial " + name +
                             " {\n 1;1;1;1;;\n 1;\n 0;0;0;;\n 0;0;0;;\n TextureFilename { \"" + texture +
                             "\"; }\n}\n";
    CTestLog log;
    CXFileData reader;
    ASSERT_EQ(reader.LoadHierarchyFromText(text.data(), text.size(), "test.x"), S_OK);
    ASSERT_EQ(reader.GetTopLevelMaterials().size(), 1u);
    EXPECT_EQ(reader.GetTopLevelMaterials()[0].name, name);
    EXPECT_EQ(reader.GetTopLevelMaterials()[0].textureFileName, texture);
    EXPECT_EQ(log.Count("ERROR: "), 0u);
}

TEST(XFileHierarchy, ExtraNormalsAndCoordinatesAreDroppedAndTheClockMustRun)
{
    // Four normals and five coordinate pairs are declared for three vertices, and the clock is set
    // to 0. All three are mended with a warning, so the load still succeeds.
    const std::string text = "xof 0303txt 0032\nAnimTicksPerSecond { 0; }\n"
                             "Mesh M {\n 3;\n 0;0;0;,\n 1;0;0;,\n 0;1;0;;\n 1;\n 3;0,1,2;;\n"
                             " MeshNormals {\n 4;\n 0;0;1;,\n 0;0;1;,\n 0;0;1;,\n 1;1;1;;\n 1;\n 3;0,1,2;;\n }\n"
                             " MeshTextureCoords {\n 5;\n 0;0;,\n 1;0;,\n 0;1;,\n 1;1;,\n 2;2;;\n }\n}\n";
    CTestLog log;
    CXFileData reader;
    ASSERT_EQ(reader.LoadHierarchyFromText(text.data(), text.size(), "test.x"), S_OK);
    // at() throws when no mesh was read, which fails the test instead of reading past an empty
    // list.
    const XFile_Mesh& mesh = *reader.GetMeshNode().meshes.at(0);
    ExpectXFileMeshSound(mesh);
    EXPECT_EQ(mesh.normalCount, 3u);
    EXPECT_EQ(mesh.texCoordCount, 3u);
    // After the cut each of the three vertices still has a normal, so none need to be computed.
    EXPECT_FALSE(reader.NeedsNormalRecompute());
    // A clock of 0 would make time stand still or divide by zero, so the default stays.
    EXPECT_DOUBLE_EQ(reader.GetMeshNode().ticksPerSecond, 24.0);
    EXPECT_EQ(log.Count("WARNING: (test.x) Mesh 'M' has 4 normals for 3 vertices; the rest are dropped."), 1u);
    EXPECT_EQ(log.Count("WARNING: (test.x) Mesh 'M' has 5 texture coordinates for 3 vertices"), 1u);
    EXPECT_EQ(log.Count("WARNING: (test.x) AnimTicksPerSecond 0 is not above 0; 24 kept."), 1u);
}

TEST(XFileHierarchy, TextCutAnywhereLoadsSoundRecordsOrNothing)
{
    // Binary mode keeps the line ends as they are in the file, so a cut falls on the same byte on
    // each platform.
    std::ifstream file(XFileFixture("FrameTree456.x"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that cannot be opened gives an empty text. The loop would then run once, for length
    // 0, and pass without testing a thing.
    ASSERT_FALSE(text.empty());
    for (size_t length = 0; length <= text.size(); ++length) {
        CXFileData reader;
        // Only the length shrinks; the rest of the text stays in memory behind the cut. The reader
        // therefore has to obey the length and cannot count on a terminator there.
        const HRESULT hr = reader.LoadHierarchyFromText(text.data(), length, "test.x");
        const XMeshNode& root = reader.GetMeshNode();
        if (FAILED(hr)) {
            ASSERT_TRUE(root.rootFrames.empty() && root.meshes.empty()) << "cut at " << length;
            continue;
        }
        for (const std::unique_ptr<XFile_Mesh>& mesh : root.meshes) {
            ASSERT_EQ(mesh->positions.size(), size_t(mesh->vertexCount) * 3) << "cut at " << length;
            ASSERT_EQ(mesh->faces.size(), size_t(mesh->faceCount) * 3) << "cut at " << length;
            for (uint32_t index : mesh->faces) {
                ASSERT_LT(index, mesh->vertexCount) << "cut at " << length;
            }
            uint32_t subsetFaces = 0;
            for (const XFile_MeshSubset& subset : mesh->subsets) {
                subsetFaces += subset.faceCount;
            }
            // The ranges must add up to the whole mesh. A smaller sum would mean faces that are
            // not drawn, a larger one faces drawn twice.
            ASSERT_EQ(subsetFaces, mesh->faceCount) << "cut at " << length;
        }
    }
}
