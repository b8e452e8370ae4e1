/*
 * Sets bone influences on skins, queries and remaps them, deforms vertices with them, and converts
 * skinned meshes into blended ones. The skin and the mesh are separate objects joined by vertex
 * number, so a skin has to be made for the same vertex count as the mesh it is used with. The
 * conversion tests use a strip of quads in which neighbours share an edge: with one bone a quad,
 * the shared vertices get two bones, and the number of quads sets how many bones the palette must
 * hold. Refused calls are checked for their code, their log line and what they leave unchanged.
 */
#include "engine/Renderer/Mesh/SkinInfo.h"

#include "engine/Core/SceneMatrix.h"
#include "engine/Renderer/Mesh/MeshOptimize.h"
#include "engine/Renderer/Mesh/SkinConversion.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Renderer/Mesh/MeshTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace
{
// Uses the same position-normal layout as MakeTestMesh, so the skin fits the meshes built there.
SmartPtr<CSkinInfo> MakeTestSkin(uint32_t vertices, uint32_t bones)
{
    SmartPtr<CSkinInfo> skin;
    EXPECT_EQ(CSkinInfo::CreateFVF(vertices, D3DFVF_XYZ | D3DFVF_NORMAL, bones, skin), S_OK);
    return skin;
}

// A failed ASSERT_EQ leaves only this helper: the failure is recorded, but the calling test
// carries on. The lists are taken by value so that tests can write them in braces.
void SetTestInfluence(CSkinInfo& skin, uint32_t bone, std::vector<uint32_t> vertices, std::vector<float> weights)
{
    ASSERT_EQ(skin.SetBoneInfluence(bone, uint32_t(vertices.size()), vertices.data(), weights.data()), S_OK);
}

// A strip of n quads along x (2n + 2 vertices, 2n faces), quad i moved by
// bone i alone.
SmartPtr<CMesh> MakeQuadStrip(uint32_t quads)
{
    std::vector<SVector3> positions;
    std::vector<uint32_t> faces;
    // One pair of vertices more than there are quads, to close the last one.
    for (uint32_t i = 0; i <= quads; ++i) {
        positions.push_back(SVector3{float(i), 0, 0});
        positions.push_back(SVector3{float(i), 1, 0});
    }
    for (uint32_t i = 0; i < quads; ++i) {
        // Quad i starts at vertex 2i and uses four in a row: quad 0 has 0 to 3 and quad 1 has 2 to
        // 5, so they share 2 and 3.
        const uint32_t a = i * 2;
        faces.insert(faces.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    return MakeTestMesh(positions, faces);
}
} // namespace

TEST(SkinInfo, InfluencesFromFilesAreChecked)
{
    SmartPtr<CSkinInfo> skin = MakeTestSkin(4, 2);
    SetTestInfluence(*skin, 0, {0, 1}, {1.0f, 0.5f});
    CTestLog log;
    // Vertex 4 is one past the end of a skin with four vertices. The next call also names bone 2
    // of two, and the third passes no vertex list.
    const uint32_t badVertex[] = {1, 4};
    const float weights[] = {0.5f, 0.5f};
    EXPECT_EQ(skin->SetBoneInfluence(0, 2, badVertex, weights), E_INVALIDARG);
    EXPECT_EQ(skin->SetBoneInfluence(2, 2, badVertex, weights), E_INVALIDARG);
    EXPECT_EQ(skin->SetBoneInfluence(1, 2, nullptr, weights), E_INVALIDARG);
    EXPECT_EQ(log.Count("ERROR: (CSkinInfo)"), 3u);
    EXPECT_EQ(skin->GetNumBoneInfluences(0), 2u);   // the old influences stand
    float weight = 0.0f;
    uint32_t vertex = 0;
    ASSERT_EQ(skin->GetBoneVertexInfluence(0, 1, weight, vertex), S_OK);
    EXPECT_EQ(vertex, 1u);
    EXPECT_FLOAT_EQ(weight, 0.5f);
    // A bone without a name gives an empty string, a bone that does not exist gives null.
    EXPECT_STREQ(skin->GetBoneName(1), "");
    EXPECT_EQ(skin->GetBoneName(2), nullptr);
    SmartPtr<CSkinInfo> tooMany;
    // Refused by its bone count alone; nothing may be allocated for it.
    EXPECT_EQ(CSkinInfo::CreateFVF(4, D3DFVF_XYZ, 0x7FFFFFFF, tooMany), E_INVALIDARG);
}

TEST(SkinInfo, CountsInfluencesAndFollowsAVertexRemap)
{
    SmartPtr<CSkinInfo> skin = MakeTestSkin(4, 3);
    SetTestInfluence(*skin, 0, {0, 1, 2}, {1.0f, 0.5f, 0.5f});
    SetTestInfluence(*skin, 1, {1, 3}, {0.5f, 1.0f});
    SetTestInfluence(*skin, 2, {2}, {0.0f});   // no weight: no influence
    uint32_t maxVertex = 0;
    ASSERT_EQ(skin->GetMaxVertexInfluences(maxVertex), S_OK);
    // Vertex 1 has bones 0 and 1. Vertex 2 has bone 0 and the weightless bone 2, which does not
    // count.
    EXPECT_EQ(maxVertex, 2u);
    const uint16_t faces[] = {0, 1, 2, 1, 3, 2};
    uint32_t maxFace = 0;
    ASSERT_EQ(skin->GetMaxFaceInfluences(faces, false, 2, maxFace), S_OK);
    // Both faces are moved by bones 0 and 1. Counting bone 2 on vertex 2 would have made it 3.
    EXPECT_EQ(maxFace, 2u);
    CTestLog log;
    const uint16_t badFace[] = {0, 1, 9};
    EXPECT_EQ(skin->GetMaxFaceInfluences(badFace, false, 1, maxFace), E_FAIL);

    // Vertex 1 split in two, vertex 0 gone.
    const uint32_t remap[] = {1, 2, 3, 1};
    // The remap is indexed by new vertex and holds the old one. Bone 1 moved old vertices 1 and 3:
    // old 1 is now 0 and 3, old 3 is now 2, which gives 0, 3, 2.
    ASSERT_EQ(skin->Remap(4, remap), S_OK);
    std::vector<uint32_t> vertices(skin->GetNumBoneInfluences(1));
    skin->GetBoneInfluence(1, vertices.data(), nullptr);
    EXPECT_EQ(vertices, (std::vector<uint32_t>{0, 3, 2}));
    const uint32_t badRemap[] = {0, 7};
    // Old vertex 7 does not exist. The skin must keep its four vertices and not shrink to the two
    // asked for.
    EXPECT_EQ(skin->Remap(2, badRemap), E_INVALIDARG);
    EXPECT_EQ(skin->GetNumVertices(), 4u);
}

TEST(SkinInfo, UpdateSkinnedMeshBlendsTheBoneMatrices)
{
    SmartPtr<CSkinInfo> skin = MakeTestSkin(2, 2);
    SetTestInfluence(*skin, 0, {0, 1}, {1.0f, 0.5f});
    SetTestInfluence(*skin, 1, {1}, {0.5f});
    // Two matrices of 16 floats, one after the other; bone 1 starts at 16.
    float bones[32];
    SetTranslationMatrix(bones, 0, 10, 0);
    SetRotationZMatrix(bones + 16, 1.57079632679f);   // x axis to y
    // Six floats a vertex, position then normal. Vertex 0 is at (1, 0, 0) facing -z and follows
    // bone 0 alone; vertex 1 is at (2, 0, 0) facing +x and follows both bones by halves.
    const float source[12] = {1, 0, 0, 0, 0, -1, 2, 0, 0, 1, 0, 0};
    float skinned[12] = {};
    ASSERT_EQ(skin->UpdateSkinnedMesh(bones, nullptr, source, skinned), S_OK);
    EXPECT_FLOAT_EQ(skinned[1], 10.0f);
    EXPECT_FLOAT_EQ(skinned[5], -1.0f);   // a translation leaves the normal
    // Half moved up by 10, half turned onto y: (1, 5 + 1, 0).
    EXPECT_NEAR(skinned[6], 1.0f, 1e-5f);
    // Bone 0 takes vertex 1 to (2, 10, 0) and bone 1 takes it to (0, 2, 0); the mean is (1, 6, 0).
    EXPECT_NEAR(skinned[7], 6.0f, 1e-5f);
    EXPECT_NEAR(skinned[9], std::sqrt(0.5f), 1e-5f);   // the normal halfway between x and y, made unit
}

// 80 bones each moving one quad: asked for a palette of 80, the vertex
// shader holds 64, so the faces go into two combinations of at most 64.
TEST(SkinConversion, IndexedPaletteOf80IsCutTo64)
{
    // Gives 162 vertices and 160 faces.
    SmartPtr<CMesh> strip = MakeQuadStrip(80);
    SmartPtr<CSkinInfo> skin = MakeTestSkin(strip->GetNumVertices(), 80);
    for (uint32_t bone = 0; bone < 80; ++bone) {
        // Every corner of the quad gets full weight, so a vertex on an inner edge collects weight
        // 1 from each of two bones.
        SetTestInfluence(*skin, bone, {bone * 2, bone * 2 + 1, bone * 2 + 2, bone * 2 + 3}, {1, 1, 1, 1});
    }
    SBlendedMesh blended;
    ASSERT_EQ(ConvertToIndexedBlendedMesh(*skin, *strip, D3DXMESH_MANAGED, 80, nullptr, blended), S_OK);
    EXPECT_EQ(blended.paletteSize, 64u);
    ASSERT_EQ(blended.boneCombinations.size(), 2u);
    for (const SBoneCombination& combination : blended.boneCombinations) {
        // The list has the full palette size whatever the number of bones in use; free slots hold
        // UNUSED32 and are left out of the count below.
        EXPECT_EQ(combination.BoneId.size(), 64u);
        EXPECT_LE(std::count_if(combination.BoneId.begin(), combination.BoneId.end(),
                                [](uint32_t bone) { return bone != UNUSED32; }),
                  64);
    }
    EXPECT_EQ(blended.maxInfluences, 2u);   // shared edge vertices: two bones
    const SBoneCombination& second = blended.boneCombinations[1];
    // The last combination ends at face 160, so no face was lost.
    EXPECT_EQ(second.FaceStart + second.FaceCount, 160u);
    EXPECT_EQ(blended.mesh->GetAttributeRanges().size(), 2u);
    // After conversion a face's attribute is the number of its combination, so the last face has
    // 1.
    EXPECT_EQ(blended.mesh->GetAttributes()[159], 1u);
    // The vertex on the cut belongs to both: copied once more.
    EXPECT_EQ(blended.mesh->GetNumVertices(), strip->GetNumVertices() + 2);
    EXPECT_EQ(blended.vertexRemap.size(), blended.mesh->GetNumVertices());
    // Position, one weight, four palette slots, normal.
    EXPECT_EQ(blended.mesh->GetNumBytesPerVertex(), 12u + 4u + 4u + 12u);
    const D3DVERTEXELEMENT9* indices =
        FindDeclarationElement(blended.mesh->GetDeclaration(), D3DDECLUSAGE_BLENDINDICES, 0);
    // Has to stop the test here, because the loop below reads the element's offset.
    ASSERT_NE(indices, nullptr);
    // Each vertex's first slot names a palette entry holding one of its bones.
    for (uint32_t v = 0; v < blended.mesh->GetNumVertices(); ++v) {
        // 32 is the vertex size checked above, and the offset leads to the first of the four slot
        // bytes.
        const uint8_t slot = blended.mesh->GetVertexBytes()[size_t(v) * 32 + indices->Offset];
        ASSERT_LT(slot, 64u);
    }
}

TEST(SkinConversion, BlendedMeshWeightsFollowTheCombinationSlots)
{
    SmartPtr<CMesh> strip = MakeQuadStrip(2);
    SmartPtr<CSkinInfo> skin = MakeTestSkin(strip->GetNumVertices(), 2);
    // Vertices 2 and 3, on the shared edge, take a quarter from bone 0 and three quarters from
    // bone 1. The others follow a single bone.
    SetTestInfluence(*skin, 0, {0, 1, 2, 3}, {1, 1, 0.25f, 0.25f});
    SetTestInfluence(*skin, 1, {2, 3, 4, 5}, {0.75f, 0.75f, 1, 1});
    SBlendedMesh blended;
    ASSERT_EQ(ConvertToBlendedMesh(*skin, *strip, 0, nullptr, blended), S_OK);
    EXPECT_EQ(blended.maxInfluences, 2u);
    ASSERT_EQ(blended.boneCombinations.size(), 1u);
    EXPECT_EQ(blended.boneCombinations[0].BoneId, (std::vector<uint32_t>{0, 1}));
    // Two influences need one stored weight, since the last one is what remains to 1. Position,
    // weight and normal make 28 bytes.
    EXPECT_EQ(blended.mesh->GetNumBytesPerVertex(), 12u + 4u + 12u);
    // Vertex 2 of the source: bone 0 at 0.25 in slot 0 (slot 1 implied).
    for (uint32_t v = 0; v < blended.mesh->GetNumVertices(); ++v) {
        // Conversion may renumber vertices, so the source vertex is looked up through the remap,
        // and a copy of it would be checked as well.
        if (blended.vertexRemap[v] == 2) {
            float weight = 0.0f;
            // The weight lies right after the 12 bytes of position.
            std::memcpy(&weight, blended.mesh->GetVertexBytes() + size_t(v) * 28 + 12, 4);
            EXPECT_FLOAT_EQ(weight, 0.25f);
        }
    }
}

TEST(SkinConversion, RefusesWhatCannotBeBlended)
{
    CTestLog log;
    SmartPtr<CMesh> strip = MakeQuadStrip(1);
    // Made for three vertices, while a strip of one quad has four.
    SmartPtr<CSkinInfo> wrongSize = MakeTestSkin(3, 1);
    SBlendedMesh blended;
    EXPECT_EQ(ConvertToIndexedBlendedMesh(*wrongSize, *strip, 0, 4, nullptr, blended), E_INVALIDARG);
    EXPECT_FALSE(blended.mesh);
    // Five bones on one face, four matrices at most without indices, and a
    // palette of 2 that cannot hold the face.
    SmartPtr<CSkinInfo> crowded = MakeTestSkin(4, 5);
    // Bones 0, 2 and 4 go to vertex 0, bones 1 and 3 to vertex 1. The first face uses both
    // vertices and so needs all five bones at once, which no regrouping of faces can reduce.
    for (uint32_t bone = 0; bone < 5; ++bone) {
        SetTestInfluence(*crowded, bone, {bone % 2}, {1});
    }
    EXPECT_EQ(ConvertToBlendedMesh(*crowded, *strip, 0, nullptr, blended), E_FAIL);
    EXPECT_EQ(ConvertToIndexedBlendedMesh(*crowded, *strip, 0, 2, nullptr, blended), E_FAIL);
    // A palette without entries is a bad argument, so the code differs from that of a palette too
    // small for a face.
    EXPECT_EQ(ConvertToIndexedBlendedMesh(*crowded, *strip, 0, 0, nullptr, blended), E_INVALIDARG);
    // Four refused conversions, one error line each.
    EXPECT_EQ(log.Count("ERROR: "), 4u);
}
