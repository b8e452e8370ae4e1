/*
 * Checks the conversion of .x text into a CModel by building models and reading their GPU-side
 * buffers back as plain numbers. Input comes either from a data file through LoadModelFromXFile or
 * from text in memory through BuildModelFromText, which parses into CXFileData and then converts.
 * The tests then go from model to container to part, and the read helpers lock a part's buffer,
 * copy it out and unlock it before any value is compared. CTestLog captures messages where a
 * warning or an error is part of the expected result.
 */
#include "engine/Renderer/ModelFromXFile.h"

#include "engine/Animation/MeshMaterial.h"
#include "engine/Animation/MeshTexture.h"
#include "engine/Renderer/MeshContainer.h"
#include "engine/Renderer/MeshPart.h"
#include "engine/Renderer/Model.h"
#include "engine/Renderer/XFileData.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A parse failure comes back as a null pointer and not as a test failure, so callers assert on the
// result before they use it. The reader can be local because the model is complete when it goes
// out of scope.
SmartPtr<CModel> BuildModelFromText(const std::string& text)
{
    CXFileData reader;
    if (FAILED(reader.LoadRecordsFromText(text.data(), text.size(), "test.x"))) {
        return nullptr;
    }
    return BuildModelFromXFileData(reader, "test.x");
}

SmartPtr<CMeshContainer> ModelContainer(const CModel& model, uint32_t index)
{
    SmartPtr<CMeshContainer> container;
    container.Attach(model.GetMeshContainer(index));
    return container;
}

std::vector<float> ReadPartVertexFloats(const CMeshPart& part)
{
    const void* data = nullptr;
    EXPECT_EQ(part.GetVertexBuffer()->LockForReading(&data), S_OK);
    // The element count comes from the byte size: three skinned vertices of 64 bytes give 192 / 4
    // = 48 floats. The copy is made while the buffer is locked, so the returned vector stays
    // usable after the unlock.
    std::vector<float> values(part.GetVertexBuffer()->GetSize() / sizeof(float));
    std::memcpy(values.data(), data, values.size() * sizeof(float));
    EXPECT_EQ(part.GetVertexBuffer()->Unlock(), S_OK);
    return values;
}

std::vector<uint32_t> ReadPartIndices(const CMeshPart& part)
{
    const void* data = nullptr;
    EXPECT_EQ(part.GetIndexBuffer()->LockForReading(&data), S_OK);
    std::vector<uint32_t> indices(part.GetNumIndices());
    for (size_t i = 0; i < indices.size(); ++i) {
        // The part decides the stride, 4 bytes or 2. Narrow indices are widened so that callers
        // can compare both kinds as uint32_t.
        if (part.HasIndices32()) {
            std::memcpy(&indices[i], static_cast<const uint8_t*>(data) + i * 4, 4);
        } else {
            uint16_t narrow = 0;
            std::memcpy(&narrow, static_cast<const uint8_t*>(data) + i * 2, 2);
            indices[i] = narrow;
        }
    }
    EXPECT_EQ(part.GetIndexBuffer()->Unlock(), S_OK);
    return indices;
}

std::string DiffuseTextureName(const CMeshMaterial& material)
{
    SmartPtr<CMeshTexture> texture;
    texture.Attach(material.GetDiffuseTexture(0));
    // A material without a texture gives an empty string, which lets the expected table use "" for
    // that case.
    return texture ? texture->GetFileName() : "";
}

// The mesh has no normals and no material list, so both must come from elsewhere. Face (0, 2, 1)
// has the edges (0,0,1) and (1,0,0), whose cross product is (0,1,0). Of the two influences, the
// one on vertex 0 is usable, while vertex 9 lies outside the three vertices; vertices 1 and 2 have
// no weight.
const char* const MODEL_SKINNED_TRIANGLE = R"(xof 0303txt 0032
Material Stone {
 0.5;0.5;0.5;1.0;;
 1.0;
 0.0;0.0;0.0;;
 0.0;0.0;0.0;;
}
Frame Root {
 Mesh Skinned {
  3;
  0.0;0.0;0.0;,
  1.0;0.0;0.0;,
  0.0;0.0;1.0;;
  1;
  3;0,2,1;;
  MeshTextureCoords {
   3;
   0.0;0.0;,
   1.0;0.0;,
   0.0;1.0;;
  }
  SkinWeights {
   "Root";
   2;
   0,
   9;
   0.6,
   1.0;
   1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;;
  }
 }
}
)";
} // namespace

TEST(ModelFromXFile, SampleCrateSplitsIntoOnePartPerMaterialThroughAnyDataName)
{
    SmartPtr<CModel> model;
    // Data names may use either separator and any letter case.
    ASSERT_EQ(LoadModelFromXFile((std::string(GetTestDataDir()) + "/gfx\\PROPS\\crate.X").c_str(), model), S_OK);
    ASSERT_EQ(model->GetNumMeshContainers(), 1u);
    // An index one past the end must answer null.
    EXPECT_EQ(model->GetMeshContainer(1), nullptr);
    SmartPtr<CMeshContainer> container = ModelContainer(*model, 0);
    EXPECT_STREQ(container->GetName(), "CrateBox");
    ASSERT_EQ(container->GetNumParts(), 2u);

    struct SExpected { const char* material; const char* texture; uint32_t vertices; uint32_t faces; };
    // The rows are matched to parts by position, so the order of the parts is checked too. The 12
    // faces split 4 and 8, with two faces to four vertices in both parts.
    const SExpected expected[] = {{"Crate_Iron", "", 8, 4}, {"Crate_Wood", "Gfx/Props/Crate_Wood.png", 16, 8}};
    for (uint32_t p = 0; p < 2; ++p) {
        SCOPED_TRACE(expected[p].material);
        const CMeshPart& part = *container->GetPart(p);
        ASSERT_NE(part.GetMaterial(), nullptr);
        EXPECT_EQ(part.GetMaterial()->GetName(), expected[p].material);
        EXPECT_EQ(DiffuseTextureName(*part.GetMaterial()), expected[p].texture);
        EXPECT_EQ(part.GetVertexFormat(), CMeshPart::FORMAT_POSITION_NORMAL_UV);
        EXPECT_EQ(part.GetNumVertices(), expected[p].vertices);
        EXPECT_EQ(part.GetNumFaces(), expected[p].faces);
        EXPECT_FALSE(part.HasIndices32());
        // 32 bytes are eight floats: position 3, normal 3 and texture coordinates 2. The first
        // part therefore needs 8 * 32 = 256 bytes and the second 512.
        EXPECT_EQ(part.GetVertexBuffer()->GetSize(), expected[p].vertices * 32u);
        // Indices count from the start of the part's own vertex buffer, so those of the 8-vertex
        // part must stay below 8.
        for (uint32_t index : ReadPartIndices(part)) {
            EXPECT_LT(index, part.GetNumVertices());
        }
        // This test has locked just the index buffer, so a count of zero shows that building the
        // part released its own vertex lock.
        EXPECT_EQ(part.GetVertexBuffer()->GetLockCount(), 0);
        EXPECT_EQ(part.GetVertexBuffer()->Unlock(), E_FAIL);   // not locked
    }
}

TEST(ModelFromXFile, VertexFormatFollowsWhatTheMeshCarries)
{
    // Skin weights: blend weights and bone indices after the 32 bytes; the
    // influence of a vertex the mesh lacks is dropped with a warning.
    {
        CTestLog log;
        SmartPtr<CModel> model = BuildModelFromText(MODEL_SKINNED_TRIANGLE);
        ASSERT_TRUE(model);
        const CMeshPart& part = *ModelContainer(*model, 0)->GetPart(0);
        EXPECT_EQ(part.GetVertexFormat(), CMeshPart::FORMAT_POSITION_NORMAL_UV_SKIN);
        // No material list: the file's top-level material.
        EXPECT_EQ(part.GetMaterial()->GetName(), "Stone");
        const std::vector<float> values = ReadPartVertexFloats(part);
        // A skinned vertex is 16 floats: eight for position, normal and texture coordinates, four
        // weights at 8 to 11, then four bone indices at 12 to 15.
        ASSERT_EQ(values.size(), 3u * 16u);
        EXPECT_FLOAT_EQ(values[8], 0.6f);    // vertex 0, first weight
        EXPECT_FLOAT_EQ(values[12], 0.0f);   // its bone
        // Vertex 1 starts at float 16 and has no influence in the text, so its weight is zero.
        EXPECT_FLOAT_EQ(values[16 + 8], 0.0f);
        // Normals computed from the face (0, 2, 1): up.
        EXPECT_FLOAT_EQ(values[4], 1.0f);
        EXPECT_EQ(log.Count("WARNING: (test.x) Bone 'Root' of mesh 'Skinned' weights vertex 9 of 3"), 1u);
    }
    // No texture coordinates: position and normal only.
    {
        std::string text = MODEL_SKINNED_TRIANGLE;
        // The cut starts at the texture coordinates and runs on through the skin weights' data, so
        // one edit removes both features. The searches match the literal's exact indentation; if
        // it changes, the first one can miss and erase then throws.
        text.erase(text.find("  MeshTextureCoords"), text.find(" }\n }\n}") - text.find("  MeshTextureCoords"));
        SmartPtr<CModel> model = BuildModelFromText(text);
        ASSERT_TRUE(model);
        const CMeshPart& part = *ModelContainer(*model, 0)->GetPart(0);
        EXPECT_EQ(part.GetVertexFormat(), CMeshPart::FORMAT_POSITION_NORMAL);
        EXPECT_EQ(part.GetVertexBuffer()->GetSize(), 3u * 24u);
    }
}

TEST(ModelFromXFile, PartsBeyond65536VerticesUse32BitIndices)
{
    // With 65536 vertices the highest index is 65535, which still fits 16 bits. With 65538 it is
    // 65537, which does not.
    for (uint32_t vertexCount : {65536u, 65538u}) {
        SCOPED_TRACE(vertexCount);
        // Fans of (0, i, i + 1) use every vertex.
        std::string text = "xof 0303txt 0032\nMesh Big {\n" + std::to_string(vertexCount) + ";\n";
        for (uint32_t v = 0; v < vertexCount; ++v) {
            text += std::to_string(v) + ";0;0;,\n";
        }
        // A fan over n vertices has n - 2 triangles, so 65536 vertices give 65534 faces.
        text += std::to_string(vertexCount - 2) + ";\n";
        for (uint32_t f = 1; f + 1 < vertexCount; ++f) {
            text += "3;0," + std::to_string(f) + "," + std::to_string(f + 1) + ";,\n";
        }
        text += "}\n";
        SmartPtr<CModel> model = BuildModelFromText(text);
        ASSERT_TRUE(model);
        const CMeshPart& part = *ModelContainer(*model, 0)->GetPart(0);
        EXPECT_EQ(part.GetMaterial(), nullptr);
        EXPECT_EQ(part.HasIndices32(), vertexCount > 65536);
        const std::vector<uint32_t> indices = ReadPartIndices(part);
        // The last triangle is (0, n - 2, n - 1). Had 65537 been cut to 16 bits, it would read
        // back as 1.
        EXPECT_EQ(indices.back(), vertexCount - 1);
    }
}

TEST(ModelFromXFile, BrokenFileGivesNoModel)
{
    CTestLog log;
    // The pointer starts out holding a model, so the test shows that a failed load clears it and
    // does not leave the old one in place.
    SmartPtr<CModel> model(new CModel("old"));
    EXPECT_EQ(LoadModelFromXFile((std::string(GetTestDataDir()) + "/Gfx/Props/NoSuchModel.x").c_str(), model), E_FAIL);
    EXPECT_FALSE(model);
    EXPECT_EQ(log.Count("Could not open file."), 1u);
}
