/*
 * Checks the reader of text .x files in its records mode: header, number fields, the full record
 * tree, and refusal of broken input. Most tests hand a string to LoadXFileText, then read the tree
 * from GetMeshNode and the messages from the log. One large sample serves twice, once for its
 * exact contents and once cut at each possible length. A load is expected either to give a
 * consistent tree or to fail with an empty one.
 */
#include "engine/Renderer/XFileData.h"

#include "engine/Animation/MaterialChannels.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace
{
// One file with a piece of most of the format: a template, a top-level
// material, nested and unnamed frames, a mesh reference, a mesh with
// coordinates, too few normals, a material list (reference, inline material,
// unknown reference), skin weights, unknown nested objects, a second mesh
// and an animation set with every key type.
const char* const XFILE_SAMPLE = R"(xof 0303txt 0032
template Unused {
 <00000000-0000-0000-0000-000000000000>
 DWORD x;
}
// a comment { with a brace
Material Red {
 1.0;0.0;0.0;1.0;;
 5.0;
 0.5;0.5;0.5;;
 0.1;0.2;0.3;;
 TextureFilename { "Gfx/red.png"; }
}
Frame Root {
 FrameTransformMatrix {
  1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,2.0,3.0,-4.5,1.0;;
 }
 Frame Hips{
  Extra { Inner { 1; }}
  Mesh Quad {
   4;
   0.0;0.0;0.0;,
   1.0;0.0;0.0;,
   1.0;0.0;1.0;,
   0.0;0.0;1.0;;
   2;
   3;0,1,2;,
   3;0,2,3;;
   MeshTextureCoords {
    4;
    0.0;0.0;,
    1.0;0.0;,
    1.0;1.0;,
    0.0;1.0;;
   }
   MyMeshNormalsX {
    1;
    0.0;1.0;0.0;;
    2;
    3;0,0,0;,
    3;0,0,0;;
   }
   MeshMaterialList {
    3;
    2;
    0,
    1;;
    { Red }
    Material Blue {
     0.0;0.0;1.0;1.0;;
     1.0;
     0.0;0.0;0.0;;
     0.0;0.0;0.0;;
     Unknown { nested { }}
    }
    { Missing }
   }
   SkinWeights {
    "Hips";
    2;
    0,
    3;
    0.25,
    0.75;
    1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;;
   }
  }
 }
 Frame {
  { Quad }
 }
}
Mesh {
 3;
 0.0;0.0;0.0;,
 1.0;0.0;0.0;,
 0.0;1.0;0.0;;
 1;
 3;0,2,1;;
}
AnimationSet Walk {
 Animation {
  { Hips }
  AnimationKey {
   0;
   2;
   0;4;1.0,0.0,0.0,0.0;;,
   40;4;0.0,1.0,0.0,0.0;;;
  }
  AnimationKey {
   2;
   1;
   15.5;3;1.0,2.0,3.0;;;
  }
  AnimationKey {
   4;
   1;
   80;16;1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;;;
  }
 }
}
)";

// Puts a CR before each LF. The input must have bare LF ends, as a CR LF already there would
// become CR CR LF.
std::string WithXFileCrLf(const std::string& text)
{
    std::string result;
    for (char c : text) {
        if (c == '\n') {
            result += '\r';
        }
        result += c;
    }
    return result;
}

HRESULT LoadXFileText(CXFileData& reader, const std::string& text)
{
    // The name given here is what error lines carry in brackets, as in "ERROR: (test.x) ...".
    return reader.LoadRecordsFromText(text.data(), text.size(), "test.x");
}

bool IsXFileRootEmpty(const XMeshNode& root)
{
    // Covers frames, meshes and animation sets; top-level materials are not looked at.
    return root.rootFrames.empty() && root.meshes.empty() && root.animationSets.empty();
}
} // namespace

TEST(XFileData, ReadsNumberFieldsWithoutExponents)
{
    struct SCase { const char* field; float value; };
    // Parsing skips leading white space and stops at the first character that cannot continue the
    // number. "1.5e3" thus stops at the e and gives 1.5, "0.125;" stops at the separator, and a
    // field without digits gives 0.
    const SCase cases[] = {
        {"-5", -5.0f}, {"-.5", -0.5f}, {"+2", 2.0f}, {"1.5e3", 1.5f}, {"abc", 0.0f}, {"\n  12", 12.0f},
        {"0.125;", 0.125f}, {"", 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_FLOAT_EQ(ParseXNumber(c.field), c.value);
    }
}

TEST(XFileData, RefusesHeadersOtherThanTextVersion303)
{
    struct SCase { const char* header; const char* message; };
    // A null message marks a header that must load. That row also shows that a float size of 0064
    // is accepted, and that a file with a header and no objects is a valid, empty one. "xof 03"
    // ends before the version is complete.
    const SCase cases[] = {
        {"xof 0302txt 0032\n", "X file minor version is not supported."},
        {"xof 0203txt 0032\n", "X file major version is not supported."},
        {"xof 0303bin 0032\n", "The binary X file format is not supported."},
        {"xif 0303txt 0032\n", "Not a valid X file."},
        {"xof 03", "Not a valid X file."},
        {"xof 0303txt 0064\n", nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.header);
        CTestLog log;
        CXFileData reader;
        const HRESULT hr = LoadXFileText(reader, c.header);
        if (c.message == nullptr) {
            EXPECT_EQ(hr, S_OK);
            EXPECT_EQ(log.Count("ERROR: "), 0u);
        } else {
            EXPECT_EQ(hr, E_FAIL);
            EXPECT_EQ(log.Count(std::string("ERROR: (test.x) ") + c.message), 1u);
        }
    }
}

TEST(XFileData, ReadsFramesMeshesMaterialsSkinAndAnimationWithEitherLineEnd)
{
    // The registration is shared state outside the reader, so it is made before the loads that
    // look it up and cleared at the end of the test. The lower case name has to match the sample's
    // material "Blue".
    RegisterMaterialChannelName("blue", 7);
    for (const std::string& text : {std::string(XFILE_SAMPLE), WithXFileCrLf(XFILE_SAMPLE)}) {
        SCOPED_TRACE(text.find('\r') != std::string::npos ? "CR LF" : "LF");
        CTestLog log;
        CXFileData reader;
        ASSERT_EQ(LoadXFileText(reader, text), S_OK);
        const XMeshNode& root = reader.GetMeshNode();

        ASSERT_EQ(root.rootFrames.size(), 1u);
        const XFile_Frame& frame = *root.rootFrames[0];
        EXPECT_EQ(frame.name, "Root");
        // The translation sits in the last row of the matrix: elements 12, 13 and 14 hold 2, 3 and
        // -4.5.
        EXPECT_FLOAT_EQ(frame.transform.m[12], 2.0f);
        EXPECT_FLOAT_EQ(frame.transform.m[14], -4.5f);
        ASSERT_EQ(frame.children.size(), 2u);
        // "Hips{" names the frame and opens it: nothing further is skipped.
        EXPECT_EQ(frame.children[0]->name, "Hips");
        EXPECT_EQ(frame.children[0]->meshName, "Quad");
        // An unnamed frame gets a generated name. Its number is left open, since the test does not
        // depend on how many names were handed out before.
        EXPECT_TRUE(std::regex_match(frame.children[1]->name, std::regex("Bone[0-9]+")));
        // This frame only refers to the mesh by { Quad }, while Hips contains it. Both end up with
        // the same mesh name, and the reference adds no third mesh to the list below.
        EXPECT_EQ(frame.children[1]->meshName, "Quad");

        ASSERT_EQ(root.meshes.size(), 2u);
        const XFile_Mesh& quad = *root.meshes[0];
        EXPECT_EQ(quad.name, "Quad");
        EXPECT_EQ(quad.vertexCount, 4u);
        EXPECT_EQ(quad.faces, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
        EXPECT_EQ(quad.texCoordCount, 4u);
        // Coordinates lie in pairs, so element 5 = 2 * 2 + 1 is the v of the third vertex.
        EXPECT_FLOAT_EQ(quad.texCoords[5], 1.0f);
        // The block is named MyMeshNormalsX in the sample and its normal is read all the same. One
        // normal for four vertices is not enough to light the mesh, so the reader asks for new
        // ones.
        EXPECT_EQ(quad.normalCount, 1u);
        EXPECT_TRUE(reader.NeedsNormalRecompute());
        // The unknown reference is dropped with an error; the others stay in order.
        ASSERT_EQ(quad.materials.size(), 2u);
        EXPECT_EQ(quad.materials[0].name, "Red");
        EXPECT_EQ(quad.materials[0].textureFileName, "Gfx/red.png");
        EXPECT_FLOAT_EQ(quad.materials[0].emissive[2], 0.3f);
        // The sample gives three specular values; the fourth is filled in as 1.
        EXPECT_FLOAT_EQ(quad.materials[0].specular[3], 1.0f);
        EXPECT_EQ(quad.materials[1].name, "Blue");
        EXPECT_EQ(quad.faceMaterialIndices, (std::vector<uint32_t>{0, 1}));
        // The list indices are 0 and 1, but the second face uses "Blue", whose registered channel
        // is 7. "Red" has no channel of its own and stays at 0.
        EXPECT_EQ(quad.faceMaterials, (std::vector<uint32_t>{0, 7}));
        ASSERT_EQ(quad.skinWeights.size(), 1u);
        EXPECT_EQ(quad.skinWeights[0]->name, "Hips");
        // Vertices and weights are parallel arrays: vertex 0 has weight 0.25 and vertex 3 has
        // 0.75.
        EXPECT_EQ(quad.skinWeights[0]->influenceVertices, (std::vector<uint32_t>{0, 3}));
        EXPECT_FLOAT_EQ(quad.skinWeights[0]->influenceWeights[1], 0.75f);

        const XFile_Mesh& second = *root.meshes[1];
        EXPECT_TRUE(std::regex_match(second.name, std::regex("Mesh[0-9]+")));
        // Offsets run on from the mesh before: Quad has 4 vertices and 2 faces.
        EXPECT_EQ(second.vertexOffset, 4u);
        EXPECT_EQ(second.faceOffset, 2u);
        EXPECT_EQ(second.normalOffset, 4u);   // raised to the vertex offset
        // Three is the number of materials Quad's list declares, not the two that could be
        // resolved.
        EXPECT_EQ(second.materialOffset, 3u);

        ASSERT_EQ(root.animationSets.size(), 1u);
        const XFile_AnimationSet& set = root.animationSets[0];
        EXPECT_EQ(set.name, "Walk");
        // The length is the latest key time of the set: 80 from the matrix key, after 40 for
        // rotation and 15.5 for translation.
        EXPECT_EQ(set.length, 80);
        ASSERT_EQ(set.animations.size(), 1u);
        const XFile_Animation& animation = set.animations[0];
        EXPECT_EQ(animation.name, "Hips");
        ASSERT_EQ(animation.rotationKeys.size(), 2u);
        // Rotation keys store w first: 1,0,0,0 gives w = 1, and the 0,1,0,0 of the second key
        // gives x = 1.
        EXPECT_FLOAT_EQ(animation.rotationKeys[0].w, 1.0f);
        EXPECT_FLOAT_EQ(animation.rotationKeys[1].x, 1.0f);
        EXPECT_FLOAT_EQ(animation.rotationKeys[1].time, 40.0f);
        ASSERT_EQ(animation.translationKeys.size(), 1u);
        EXPECT_FLOAT_EQ(animation.translationKeys[0].z, 3.0f);
        // The number that opens an AnimationKey picks the array: 0 rotation, 2 translation, 4
        // matrix. The sample has no scale key.
        EXPECT_EQ(animation.matrixKeys.size(), 1u);
        EXPECT_TRUE(animation.scaleKeys.empty());

        EXPECT_EQ(log.Count("ERROR: (CDXFileData) Could not find global material with name 'Missing'"), 1u);
        // Together with the line before, this proves that the missing material is the only error,
        // so the unknown nested objects were skipped without one.
        EXPECT_EQ(log.Count("ERROR: "), 1u);
    }
    ClearMaterialChannelNames();
}

TEST(XFileData, MalformedTextFailsTheLoadAndKeepsNothing)
{
    // A mesh with three vertices that is left open, so that each case can add its own face list
    // and closing brace.
    const std::string mesh3 = "Mesh M {\n 3;\n 0;0;0;,\n 1;0;0;,\n 0;1;0;;\n";
    struct SCase { const char* name; std::string body; };
    const SCase cases[] = {
        {"vertex count past the text", "Mesh M {\n 4000000000;\n 0;0;0;;\n}\n"},
        {"negative count", "Mesh M {\n -3;\n}\n"},
        {"file ends inside the vertices", "Mesh M {\n 3;\n 0;0;0;,\n 1;0;0;,\n"},
        {"vertex of two values", "Mesh M {\n 1;\n 0;0;;\n 0;\n}\n"},
        {"face names a vertex it lacks", mesh3 + " 1;\n 3;0,1,5;;\n}\n"},
        {"face of two indices", mesh3 + " 1;\n 2;0,1;;\n}\n"},
        {"material list for other faces", mesh3 + " 1;\n 3;0,1,2;;\n MeshMaterialList {\n 1;\n 2;\n 0,\n 0;;\n }\n}\n"},
        {"mesh never closed", mesh3 + " 1;\n 3;0,1,2;;\n"},
        {"frame never closed", "Frame A {\n Frame B {\n }\n"},
        {"material never closed", "Material M {\n 1;1;1;1;;\n 1;\n 0;0;0;;\n 0;0;0;;\n"},
        {"field longer than 254 characters", "Mesh M {\n " + std::string(300, '1') + ";\n}\n"},
        {"frames nested 200 deep", [] {
             // The braces balance, so it is the depth alone that must make this load fail.
             std::string text;
             for (int i = 0; i < 200; ++i) {
                 text += "Frame {\n";
             }
             return text + std::string(200, '}');
         }()},
        {"key count past the text", "AnimationSet S {\n Animation {\n AnimationKey {\n 0;\n 99999999;\n"},
        {"data object never closed", "Foo {\n { {\n }\n"},
        {"braces nested 100000 deep", "Foo " + std::string(100000, '{')},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        CXFileData reader;
        // The header is valid in each case, which leaves the body as the only reason to fail.
        EXPECT_EQ(LoadXFileText(reader, std::string("xof 0303txt 0032\n") + c.body), E_FAIL);
        EXPECT_EQ(log.Count("ERROR: (test.x) "), 1u);
        EXPECT_TRUE(IsXFileRootEmpty(reader.GetMeshNode()));
    }
}

TEST(XFileData, TextCutAnywhereLoadsConsistentlyOrFails)
{
    const std::string text = XFILE_SAMPLE;
    // The bound includes the full length, so the uncut sample is checked too.
    for (size_t length = 0; length <= text.size(); ++length) {
        CXFileData reader;
        const HRESULT hr = LoadXFileText(reader, text.substr(0, length));
        const XMeshNode& root = reader.GetMeshNode();
        if (FAILED(hr)) {
            ASSERT_TRUE(IsXFileRootEmpty(root)) << "cut at " << length;
            continue;
        }
        for (const std::unique_ptr<XFile_Mesh>& mesh : root.meshes) {
            // The count is widened before the multiplication, so a huge count cannot wrap around
            // to a size that happens to match.
            ASSERT_EQ(mesh->positions.size(), size_t(mesh->vertexCount) * 3) << "cut at " << length;
            ASSERT_EQ(mesh->faces.size(), size_t(mesh->faceCount) * 3) << "cut at " << length;
            for (uint32_t index : mesh->faces) {
                ASSERT_LT(index, mesh->vertexCount) << "cut at " << length;
            }
        }
    }
}

TEST(XFileData, MissingFileIsReported)
{
    CTestLog log;
    CXFileData reader;
    EXPECT_EQ(reader.LoadRecords("no/such/model.x"), E_FAIL);
    EXPECT_EQ(log.Count("ERROR: (no/such/model.x) Could not open file."), 1u);
}
