/*
 * Checks vertex layouts first, then the mesh object built on them. Format codes are turned into
 * element lists and back, and lists that a format or a mesh cannot hold are refused. The mesh
 * tests then cover the limits on face and vertex counts, the lock and change-count rules, and an
 * attribute table that must stay inside the mesh. Where a call is refused, several tests also look
 * at what it left behind: an empty pointer, a zeroed result or the previous table.
 */
#include "engine/Renderer/Mesh/Mesh.h"

#include "engine/Renderer/Mesh/VertexDeclaration.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(VertexDeclaration, FlexibleFormatsRoundTripWithTheirSizes)
{
    struct SCase { const char* name; uint32_t fvf; uint32_t elements; uint32_t size; };
    // Sizes add up from the parts, for example 12 + 12 + 8 = 32 for the first. The second has a
    // two-float and a three-float set, 12 + 8 + 12. In the blend case the third beta holds four
    // index bytes instead of a weight: 12 + 8 + 4 + 12 = 36.
    const SCase cases[] = {
        {"position normal texture", D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 3, 32},
        {"two texture sets, second of 3", D3DFVF_XYZ | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE3(1), 3, 32},
        {"indexed blend, 2 weights", D3DFVF_XYZB3 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL, 4, 36},
        {"transformed, colours", D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR, 3, 24},
        {"w position, point size", D3DFVF_XYZW | D3DFVF_PSIZE, 2, 20},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<D3DVERTEXELEMENT9> declaration;
        ASSERT_EQ(DeclarationFromFVF(c.fvf, declaration), S_OK);
        // The end marker is not counted: position, normal and one texture set make 3.
        EXPECT_EQ(GetDeclarationLength(declaration.data()), c.elements);
        EXPECT_EQ(GetDeclarationVertexSize(declaration.data(), 0), c.size);
        uint32_t back = 0;
        ASSERT_EQ(FVFFromDeclaration(declaration.data(), back), S_OK);
        EXPECT_EQ(back, c.fvf);
    }
}

TEST(VertexDeclaration, RefusesWhatNoFormatOrMeshCanHold)
{
    std::vector<D3DVERTEXELEMENT9> declaration;
    EXPECT_EQ(DeclarationFromFVF(D3DFVF_XYZ | 0x900, declaration), E_INVALIDARG);   // 9 texture sets
    EXPECT_EQ(DeclarationFromFVF(0x1, declaration), E_INVALIDARG);                  // a reserved bit

    // Normal before position: a valid declaration, but no format gives it.
    const D3DVERTEXELEMENT9 swapped[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                         {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                         D3DDECL_END()};
    // Starts off zero, so the check below shows that a failed conversion clears the result.
    uint32_t fvf = 123;
    EXPECT_EQ(FVFFromDeclaration(swapped, fvf), E_FAIL);
    EXPECT_EQ(fvf, 0u);

    CTestLog log;
    // The same usage and usage index appear twice, at different offsets.
    const D3DVERTEXELEMENT9 twice[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                       {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                       D3DDECL_END()};
    const D3DVERTEXELEMENT9 farOffset[] = {{0, 60000, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                           D3DDECL_END()};
    // None of the 70 elements is an end marker, so a reader has to stop by a limit of its own.
    // Direct3D 9 allows 64 elements before the marker.
    D3DVERTEXELEMENT9 unended[70];
    for (D3DVERTEXELEMENT9& element : unended) {
        element = D3DVERTEXELEMENT9{0, 0, D3DDECLTYPE_FLOAT1, 0, D3DDECLUSAGE_TEXCOORD, 0};
    }
    // The cast adds const to the third pointer; without it the braced list would mix two pointer
    // types and its type could not be deduced.
    for (const D3DVERTEXELEMENT9* bad : {twice, farOffset, static_cast<const D3DVERTEXELEMENT9*>(unended)}) {
        EXPECT_EQ(CopyMeshDeclaration(bad, "test", declaration), E_INVALIDARG);
    }
    EXPECT_EQ(log.Count("ERROR: (test)"), 3u);
}

TEST(Mesh, CreationRefusesCountsTheIndicesCannotHold)
{
    CTestLog log;
    SmartPtr<CMesh> mesh;
    const uint32_t fvf = D3DFVF_XYZ;
    // One vertex more than 16-bit indices are allowed to serve: 65535 is accepted below, which
    // makes 65534 the highest index in use.
    EXPECT_EQ(CMesh::CreateFVF(1, 65536, 0, fvf, mesh), E_INVALIDARG);
    EXPECT_FALSE(mesh);
    EXPECT_EQ(log.Count("ERROR: (CMesh) 65536 vertices need 32-bit indices"), 1u);
    EXPECT_EQ(CMesh::CreateFVF(0, 3, 0, fvf, mesh), E_INVALIDARG);
    EXPECT_EQ(CMesh::CreateFVF(1, 3, 0x80000000u, fvf, mesh), E_INVALIDARG);
    // Three indices a face come to over 6.4 billion, more than 32 bits can count, so the size must
    // be checked before anything is allocated.
    EXPECT_EQ(CMesh::CreateFVF(0x7FFFFFFF, 3, D3DXMESH_32BIT, fvf, mesh), E_INVALIDARG);

    ASSERT_EQ(CMesh::CreateFVF(1, 65535, 0, fvf, mesh), S_OK);
    // 1 face * 3 indices * 2 bytes; the 32-bit mesh below needs 2 * 3 * 4 = 24.
    EXPECT_EQ(mesh->GetIndexBufferSize(), 6u);
    ASSERT_EQ(CMesh::CreateFVF(2, 65536, D3DXMESH_32BIT | D3DXMESH_MANAGED, fvf, mesh), S_OK);
    EXPECT_EQ(mesh->GetIndexBufferSize(), 24u);
    EXPECT_EQ(mesh->GetVertexBufferSize(), 65536u * 12);
    EXPECT_EQ(mesh->GetFVF(), fvf);
}

// The renderer uploads a buffer again only when its count moved: a read
// lock must not move it, a write lock must, and a second lock is refused.
TEST(Mesh, WriteLocksRaiseTheChangeCountsAndLocksDoNotNest)
{
    SmartPtr<CMesh> mesh;
    ASSERT_EQ(CMesh::CreateFVF(2, 4, 0, D3DFVF_XYZ, mesh), S_OK);
    // Kept for comparison, so the test does not depend on what creation itself did to the counts.
    const uint32_t vertexChanges = mesh->GetVertexChangeCount();
    const uint32_t indexChanges = mesh->GetIndexChangeCount();
    void* data = nullptr;
    ASSERT_EQ(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data), S_OK);
    // Refused even though the first lock only reads. That lock stays in force and still needs its
    // one unlock; a further unlock fails.
    EXPECT_EQ(mesh->LockVertexBuffer(0, &data), E_FAIL);
    EXPECT_TRUE(mesh->IsLocked());
    ASSERT_EQ(mesh->UnlockVertexBuffer(), S_OK);
    EXPECT_EQ(mesh->GetVertexChangeCount(), vertexChanges);
    EXPECT_EQ(mesh->UnlockVertexBuffer(), E_FAIL);

    ASSERT_EQ(mesh->LockIndexBuffer(D3DLOCK_DISCARD, &data), S_OK);
    // Slot 5 is the last of 2 * 3 indices, stored in 16 bits because the mesh was made without the
    // 32-bit option.
    static_cast<uint16_t*>(data)[5] = 3;
    ASSERT_EQ(mesh->UnlockIndexBuffer(), S_OK);
    EXPECT_EQ(mesh->GetIndexChangeCount(), indexChanges + 1);
    EXPECT_EQ(mesh->GetIndex(5), 3u);
    EXPECT_FALSE(mesh->IsLocked());
}

TEST(Mesh, AttributeTableBeyondTheMeshIsRefused)
{
    SmartPtr<CMesh> mesh;
    ASSERT_EQ(CMesh::CreateFVF(4, 6, 0, D3DFVF_XYZ, mesh), S_OK);
    // Faces 0-1 and 2-3 fill the mesh exactly. The vertex ranges, 0-3 and 2-5, may overlap.
    const SAttributeRange good[] = {{0, 0, 2, 0, 4}, {1, 2, 2, 2, 4}};
    ASSERT_EQ(mesh->SetAttributeTable(good, 2), S_OK);
    CTestLog log;
    // Starts at face 3 and takes two, which ends at 5 in a mesh of four faces.
    const SAttributeRange bad[] = {{0, 3, 2, 0, 4}};
    EXPECT_EQ(mesh->SetAttributeTable(bad, 1), E_INVALIDARG);
    EXPECT_EQ(log.Count("ERROR: (CMesh) Attribute range 0"), 1u);
    uint32_t count = 0;
    // A null table asks for the count alone. It is still 2, so the refused table did not replace
    // the good one.
    ASSERT_EQ(mesh->GetAttributeTable(nullptr, &count), S_OK);
    EXPECT_EQ(count, 2u);
}
