#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/Vector3.h"
#include "engine/Renderer/Mesh/MeshOptions.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <memory>
#include <vector>

// One range of an attribute-sorted mesh: the faces of one attribute id and
// the vertices they use.
struct SAttributeRange
{
    uint32_t AttribId = 0;
    uint32_t FaceStart = 0;
    uint32_t FaceCount = 0;
    uint32_t VertexStart = 0;
    uint32_t VertexCount = 0;
};

// A triangle-list mesh kept in memory: vertices in one stream described by a
// vertex declaration, three 16- or 32-bit indices a face, one attribute id a
// face and, once sorted, the attribute table. The renderer uploads the
// buffers when it draws and tells from the change counts whether a buffer
// changed since its last upload.
//
// Buffers are reached through Lock/Unlock, as device buffers are; a lock
// without D3DLOCK_READONLY counts as a change at its unlock. Locks do not
// nest per buffer: a second lock of a locked buffer is refused.
// The mesh operations (adjacency, validation, optimisation, clone, normals,
// intersection) read the data directly and refuse a locked mesh.
//
// The indices are whatever callers wrote: every operation checks them
// against the vertex count and fails with an "ERROR: " line on one out of
// range.
//
// Reference counted (CCoreRefCount); Create hands out the first reference.
// A clone made with D3DXMESH_VB_SHARE shares this mesh's vertex bytes (and
// their change count). Threads: one thread at a time.
class CMesh : public CCoreRefCount
{
public:
    // E_INVALIDARG with an "ERROR: " line for 0 faces or vertices, more than
    // 65,535 vertices without D3DXMESH_32BIT, unknown option bits or a
    // declaration CopyMeshDeclaration refuses; out is then null. Vertex,
    // index and attribute bytes start zeroed, the attribute table empty.
    static HRESULT Create(uint32_t faceCount, uint32_t vertexCount, uint32_t options,
                          const platform::D3DVERTEXELEMENT9* declaration, SmartPtr<CMesh>& out);
    static HRESULT CreateFVF(uint32_t faceCount, uint32_t vertexCount, uint32_t options, uint32_t fvf,
                             SmartPtr<CMesh>& out);

    uint32_t GetNumFaces() const { return m_FaceCount; }
    uint32_t GetNumVertices() const { return m_VertexCount; }
    uint32_t GetOptions() const { return m_Options; }
    uint32_t GetNumBytesPerVertex() const { return m_VertexSize; }
    bool Uses32BitIndices() const { return (m_Options & D3DXMESH_32BIT) != 0; }
    // 0 when no flexible vertex format gives the declaration.
    uint32_t GetFVF() const;
    // With the end element.
    const std::vector<platform::D3DVERTEXELEMENT9>& GetDeclaration() const { return m_Declaration; }
    // Copies the declaration, end included, into an array of at least
    // MAX_FVF_DECL_SIZE elements.
    HRESULT GetDeclaration(platform::D3DVERTEXELEMENT9* out) const;

    // flags: platform's D3DLOCK_* bits. E_INVALIDARG without a place,
    // E_FAIL when the buffer is locked already.
    HRESULT LockVertexBuffer(uint32_t flags, void** data);
    HRESULT UnlockVertexBuffer();
    HRESULT LockIndexBuffer(uint32_t flags, void** data);
    HRESULT UnlockIndexBuffer();
    HRESULT LockAttributeBuffer(uint32_t flags, uint32_t** data);
    HRESULT UnlockAttributeBuffer();
    bool IsLocked() const { return m_VertexLock != 0 || m_IndexLock != 0 || m_AttributeLock != 0; }
    // Raised at each change; never 0 once the buffer was made.
    uint32_t GetVertexChangeCount() const;
    uint32_t GetIndexChangeCount() const { return m_IndexChanges; }
    uint32_t GetAttributeChangeCount() const { return m_AttributeChanges; }
    // In bytes: the vertex count times the vertex size; 2 or 4 bytes an index.
    size_t GetVertexBufferSize() const;
    size_t GetIndexBufferSize() const { return m_Indices.size(); }

    // With no table only the count; else copies count entries.
    HRESULT GetAttributeTable(SAttributeRange* table, uint32_t* count) const;
    // E_INVALIDARG with an "ERROR: " line for a range beyond the faces or
    // vertices; the table is then unchanged.
    HRESULT SetAttributeTable(const SAttributeRange* table, uint32_t count);
    const std::vector<SAttributeRange>& GetAttributeRanges() const { return m_AttributeTable; }

    // For the mesh operations: direct access without a lock. The writers
    // count a change.
    const uint8_t* GetVertexBytes() const;
    uint8_t* ChangeVertexBytes();
    uint32_t GetIndex(size_t i) const;
    void SetIndex(size_t i, uint32_t value);
    const uint32_t* GetAttributes() const { return m_Attributes.data(); }
    uint32_t* ChangeAttributes();
    // false when a corner is not below the vertex count.
    bool GetFaceIndices(uint32_t face, uint32_t corners[3]) const;
    // S_OK when every index is below the vertex count and nothing is locked;
    // else an "ERROR: (caller) ..." line naming the first bad face, E_FAIL.
    HRESULT CheckUsable(const char* caller) const;
    // The positions (POSITION 0 as FLOAT3 or FLOAT4; x, y, z taken); E_FAIL
    // with an "ERROR: " line when the declaration has none.
    HRESULT GetPositions(std::vector<SVector3>& out, const char* caller) const;
    void ClearAttributeTable() { m_AttributeTable.clear(); }

    // Replaces the whole contents (the operations that reorder or split
    // vertices); the vertex bytes become this mesh's own. Sizes must agree
    // with the counts and the declaration; the caller has checked the
    // 16-bit limit.
    void ReplaceContents(uint32_t faceCount, uint32_t vertexCount, std::vector<uint8_t> vertices,
                         const std::vector<uint32_t>& indices, std::vector<uint32_t> attributes);
    // A new mesh with the same counts, declaration and options, vertex bytes
    // shared with this one (D3DXMESH_VB_SHARE clones).
    SmartPtr<CMesh> MakeSharingVertices(uint32_t options) const;

private:
    struct SVertexStore
    {
        std::vector<uint8_t> bytes;
        uint32_t changes = 1;
    };

    CMesh() = default;

    uint32_t m_FaceCount = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_Options = 0;
    uint32_t m_VertexSize = 0;
    std::vector<platform::D3DVERTEXELEMENT9> m_Declaration;
    std::shared_ptr<SVertexStore> m_Vertices;   // shared by D3DXMESH_VB_SHARE clones
    std::vector<uint8_t> m_Indices;             // 2 or 4 bytes an index
    std::vector<uint32_t> m_Attributes;         // one a face
    std::vector<SAttributeRange> m_AttributeTable;
    int32_t m_VertexLock = 0;                   // this mesh's own lock of the shared store
    int32_t m_IndexLock = 0;
    int32_t m_AttributeLock = 0;
    bool m_VertexLockWrites = false;
    bool m_IndexLockWrites = false;
    bool m_AttributeLockWrites = false;
    uint32_t m_IndexChanges = 1;
    uint32_t m_AttributeChanges = 1;
};
