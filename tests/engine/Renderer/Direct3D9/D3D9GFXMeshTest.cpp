/*
 * Exercises meshes and skin data through their interfaces, mostly on one small quad that MakeQuad
 * fills buffer by buffer. The tests check that the index size follows the creation options, that
 * sorting by attribute reorders the faces and reports the mapping, and that wrappers around null
 * answer with failures or empty values. The last test ties the quad's vertices to two bones and
 * converts it into a blended mesh with a bone table. Results arrive as raw pointers, which Held
 * takes over.
 */
#include "engine/Renderer/Direct3D9/D3D9GFXMesh.h"
#include "engine/Renderer/Direct3D9/D3D9GFXSkinInfo.h"
#include "engine/Renderer/Direct3D9/D3D9MeshObjects.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXMeshTypes.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXMeshBuffer.h"
#include "engine/Renderer/IGFXSkinInfo.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Renderer/Direct3D9/MeshObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

const GFXInputElement POSITION_NORMAL[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_NORMAL, 0, GFXDECLTYPE_FLOAT3, 12),
    GFXInputElementEnd(),
};

// Two triangles of a unit quad, the second with attribute 0 and the first 1.
SmartPtr<IGFXMesh> MakeQuad(uint32_t options)
{
    IGFXMesh* made = nullptr;
    EXPECT_EQ(D3D9CreateMesh(2, 4, options, POSITION_NORMAL, &made), S_OK);
    SmartPtr<IGFXMesh> mesh = Held(made);
    void* data = nullptr;
    EXPECT_EQ(mesh->LockVertexBuffer(GFXLOCK_WRITE, &data), S_OK);
    const float vertices[4][6] = {{0, 0, 0, 0, 0, -1}, {0, 1, 0, 0, 0, -1}, {1, 1, 0, 0, 0, -1}, {1, 0, 0, 0, 0, -1}};
    std::memcpy(data, vertices, sizeof(vertices));
    mesh->UnlockVertexBuffer();
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    EXPECT_EQ(mesh->LockIndexBuffer(GFXLOCK_WRITE, &data), S_OK);
    for (int i = 0; i < 6; ++i) {
        // The element width must match the buffer made for these options: six indices take 12
        // bytes at 16 bits and 24 at 32, so writing the wide form into the narrow buffer would run
        // past its end.
        if ((options & GFXMESH_32BIT) != 0) {
            static_cast<uint32_t*>(data)[i] = indices[i];
        } else {
            static_cast<uint16_t*>(data)[i] = uint16_t(indices[i]);
        }
    }
    mesh->UnlockIndexBuffer();
    uint32_t* attributes = nullptr;
    EXPECT_EQ(mesh->LockAttributeBuffer(GFXLOCK_WRITE, &attributes), S_OK);
    // The first face gets the higher id, so a sort by attribute has to swap the two faces.
    attributes[0] = 1;
    attributes[1] = 0;
    mesh->UnlockAttributeBuffer();
    return mesh;
}

} // namespace

TEST(D3D9GFXMesh, IndexBufferTakesTheSizeTheOptionsGive)
{
    for (const uint32_t options : {0u, GFXMESH_32BIT | GFXMESH_MANAGED}) {
        SCOPED_TRACE(options);
        const SmartPtr<IGFXMesh> mesh = MakeQuad(options);
        EXPECT_EQ(mesh->GetOptions() & (GFXMESH_32BIT | GFXMESH_MANAGED), options);
        EXPECT_EQ(mesh->GetNumBytesPerVertex(), 24u);
        IGFXBuffer* indexBuffer = nullptr;
        ASSERT_EQ(mesh->GetIndexBuffer(&indexBuffer), S_OK);
        const SmartPtr<IGFXBuffer> held = Held(indexBuffer);
        const uint32_t indexSize = (options & GFXMESH_32BIT) != 0 ? 4 : 2;
        EXPECT_EQ(indexBuffer->GetBufferType(), GFXBUFFER_INDEX);
        EXPECT_EQ(indexBuffer->GetIndexSize(), indexSize);
        EXPECT_EQ(indexBuffer->GetSize(), 6 * indexSize);
        IGFXBuffer* vertexBuffer = nullptr;
        ASSERT_EQ(mesh->GetVertexBuffer(&vertexBuffer), S_OK);
        EXPECT_EQ(Held(vertexBuffer)->GetSize(), 4u * 24u);
        // The adjacency reads the indices at their size: the two faces meet.
        uint32_t adjacency[6] = {};
        // Each face has three entries, one per edge. Face 0 is (0, 1, 2) and its last edge runs
        // from 2 to 0; face 1 is (0, 2, 3) and its first edge runs from 0 to 2. The shared
        // diagonal therefore shows up in entry 2 as face 1 and in entry 3 as face 0.
        ASSERT_EQ(mesh->GenerateAdjacency(0.0f, adjacency), S_OK);
        EXPECT_EQ(adjacency[2], 1u);
        EXPECT_EQ(adjacency[3], 0u);
    }
}

TEST(D3D9GFXMesh, OverSixtyFiveThousandVerticesNeedThe32BitOption)
{
    CTestLog log;
    IGFXMesh* mesh = nullptr;
    // Failure codes are negative HRESULTs, so any failure passes this check. 65,536 vertices is
    // the first count refused without the option; 65,535 is accepted below.
    EXPECT_LT(D3D9CreateMesh(1, 65536, 0, POSITION_NORMAL, &mesh), 0);
    EXPECT_EQ(mesh, nullptr);
    EXPECT_NE(log.Read().find("ERROR: (CD3D9Renderer) Unable to create mesh during ::CreateMesh."), std::string::npos);
    ASSERT_EQ(D3D9CreateMesh(1, 65536, GFXMESH_32BIT, POSITION_NORMAL, &mesh), S_OK);
    // The temporary releases the mesh after the check, which leaves the pointer variable free for
    // the next one.
    EXPECT_EQ(Held(mesh)->GetNumVertices(), 65536u);
    // 65,535 still fits 16-bit indices.
    ASSERT_EQ(D3D9CreateMesh(1, 65535, 0, POSITION_NORMAL, &mesh), S_OK);
    Held(mesh);
}

TEST(D3D9GFXMesh, AttributeSortWithDeviceIndependentBitGivesTheTableAndRemap)
{
    const SmartPtr<IGFXMesh> mesh = MakeQuad(0);
    uint32_t faceRemap[2] = {};
    IGFXMeshBuffer* vertexRemap = nullptr;
    ASSERT_EQ(mesh->OptimizeInplace(GFXMESHOPT_ATTRSORT | GFXMESHOPT_DEVICEINDEPENDENT, nullptr, nullptr, faceRemap,
                                    &vertexRemap),
              S_OK);
    const SmartPtr<IGFXMeshBuffer> remap = Held(vertexRemap);
    // The face with attribute 0 was second and now leads, so the two faces have traded places.
    EXPECT_EQ(faceRemap[0], 1u);
    EXPECT_EQ(faceRemap[1], 0u);
    EXPECT_EQ(remap->GetBufferSize(), mesh->GetNumVertices() * sizeof(uint32_t));
    uint32_t count = 0;
    // The first call, with a null table, only reads the count; the second fills an array large
    // enough for it.
    ASSERT_EQ(mesh->GetAttributeTable(nullptr, &count), S_OK);
    ASSERT_EQ(count, 2u);
    GFXAttributeRange table[2];
    ASSERT_EQ(mesh->GetAttributeTable(table, &count), S_OK);
    EXPECT_EQ(table[0].attribId, 0u);
    EXPECT_EQ(table[1].attribId, 1u);
    EXPECT_EQ(table[1].faceStart, 1u);

    // One slot more than the element limit leaves room for the end marker that closes the list.
    GFXInputElement declaration[GFX_MAX_INPUT_ELEMENTS + 1];
    ASSERT_EQ(mesh->GetDeclaration(declaration), S_OK);
    EXPECT_EQ(declaration[1].usage, GFXDECLUSAGE_NORMAL);
    EXPECT_TRUE(IsInputElementEnd(declaration[2]));
}

TEST(D3D9GFXMesh, EmptyWrappersFailWithoutMakingObjects)
{
    CGFXMesh9 mesh(nullptr);
    IGFXBuffer* buffer = nullptr;
    EXPECT_EQ(mesh.GetIndexBuffer(&buffer), E_FAIL);
    EXPECT_EQ(mesh.GetVertexBuffer(&buffer), E_FAIL);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(mesh.GetNumFaces(), 0u);
    EXPECT_EQ(mesh.Validate(nullptr, true), E_FAIL);
    CGFXSkinInfo9 skin(nullptr);
    // An empty skin wrapper returns an empty string instead of null, so callers can read the name
    // without a null check.
    ASSERT_NE(skin.GetBoneName(0), nullptr);
    EXPECT_STREQ(skin.GetBoneName(0), "");
    EXPECT_EQ(skin.GetNumBones(), 0u);
    EXPECT_EQ(skin.ConvertToIndexedBlendedMesh(nullptr, 4, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               nullptr, nullptr),
              E_FAIL);
}

TEST(D3D9GFXSkinInfo, IndexedConversionHandsOutMeshCombinationsAndReadsFaceInfluences)
{
    const SmartPtr<IGFXMesh> mesh = MakeQuad(0);
    IGFXSkinInfo* made = nullptr;
    ASSERT_EQ(D3D9CreateSkinInfo(4, 2, POSITION_NORMAL, &made), S_OK);
    const SmartPtr<IGFXSkinInfo> skin = Held(made);
    // Every vertex belongs wholly to one bone: 0 and 3, at y = 0, to bone 0, and 1 and 2, at y =
    // 1, to bone 1.
    const uint32_t lower[] = {0, 3};
    const uint32_t upper[] = {1, 2};
    const float weights[] = {1.0f, 1.0f};
    ASSERT_EQ(skin->SetBoneInfluence(0, 2, lower, weights), S_OK);
    ASSERT_EQ(skin->SetBoneInfluence(1, 2, upper, weights), S_OK);
    ASSERT_EQ(skin->SetBoneName(1, "Tip"), S_OK);
    EXPECT_STREQ(skin->GetBoneName(1), "Tip");

    IGFXBuffer* indexBuffer = nullptr;
    ASSERT_EQ(mesh->GetIndexBuffer(&indexBuffer), S_OK);
    const SmartPtr<IGFXBuffer> indexHeld = Held(indexBuffer);
    uint32_t faceInfluences = 0;
    // Face (0, 1, 2) touches bones 0, 1, 1 and face (0, 2, 3) bones 0, 1, 0, so each has two
    // influences. Three faces would need nine indices and the buffer has six, hence the refusal
    // below.
    EXPECT_EQ(skin->GetMaxFaceInfluences(indexBuffer, 2, &faceInfluences), S_OK);
    EXPECT_EQ(faceInfluences, 2u);
    EXPECT_EQ(skin->GetMaxFaceInfluences(indexBuffer, 3, &faceInfluences), E_INVALIDARG);

    IGFXMesh* blended = nullptr;
    IGFXMeshBuffer* combinations = nullptr;
    uint32_t combinationCount = 0;
    uint32_t maxInfluences = 0;
    ASSERT_EQ(skin->ConvertToIndexedBlendedMesh(mesh.Get(), 64, nullptr, nullptr, nullptr, nullptr, &maxInfluences,
                                                &combinationCount, &combinations, &blended),
              S_OK);
    const SmartPtr<IGFXMesh> blendedHeld = Held(blended);
    const SmartPtr<IGFXMeshBuffer> table = Held(combinations);
    EXPECT_EQ(blended->GetNumFaces(), 2u);
    ASSERT_GE(combinationCount, 1u);
    ASSERT_GE(table->GetBufferSize(), combinationCount * sizeof(GFXBoneCombination));
    const auto* records = static_cast<const GFXBoneCombination*>(table->GetBufferPointer());
    // The bone ids live inside the same buffer.
    const auto* begin = static_cast<const uint8_t*>(table->GetBufferPointer());
    const auto* ids = reinterpret_cast<const uint8_t*>(records[0].boneIds);
    // The boneIds pointers lead past the records into the same allocation, so they are good only
    // while the table buffer is held.
    EXPECT_GE(ids, begin + combinationCount * sizeof(GFXBoneCombination));
    EXPECT_LT(ids, begin + table->GetBufferSize());
}
