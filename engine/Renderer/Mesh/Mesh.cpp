/*
 * Holds a triangle mesh as byte buffers for vertices and indices plus one attribute number per
 * face, and controls access to them through locks and change counts. Create sizes and zeroes the
 * buffers, and callers then fill them through the Lock and Unlock pairs or the direct accessors.
 * The vertex bytes and their change count live in a shared store, so meshes from
 * MakeSharingVertices see each other's vertex edits until ReplaceContents gives one of them a new
 * store. Index values are not checked when written; CheckUsable tests them against the vertex
 * count.
 */
#include "engine/Renderer/Mesh/Mesh.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Mesh/VertexDeclaration.h"

#include <cstring>

using namespace platform;

namespace
{
// Indices run from 0 to the vertex count minus 1, so at this limit the highest is 65534, which
// fits in 16 bits.
constexpr uint32_t MAX_16BIT_VERTICES = 65535;

// Allows one lock at a time per buffer, read-only ones included. A second attempt hands back null
// and leaves the first lock in force.
HRESULT LockBuffer(int32_t& lock, bool& writes, uint32_t flags, void* bytes, void** data, const char* name)
{
    if (data == nullptr) {
        return E_INVALIDARG;
    }
    if (lock != 0) {
        EchoDebugMessage("ERROR: (CMesh) The %s buffer is locked already.", name);
        *data = nullptr;
        return E_FAIL;
    }
    lock = 1;
    // Remembered until UnlockBuffer, which gets no flags of its own. Only the read-only flag is
    // looked at here.
    writes = (flags & D3DLOCK_READONLY) == 0;
    *data = bytes;
    return S_OK;
}

// A change is counted at unlock, when the caller has finished writing, and a read-only lock leaves
// the count alone. Unlocking a buffer that is not locked fails and counts nothing.
HRESULT UnlockBuffer(int32_t& lock, bool writes, uint32_t& changes)
{
    if (lock == 0) {
        return E_FAIL;
    }
    lock = 0;
    if (writes) {
        ++changes;
    }
    return S_OK;
}
} // namespace

HRESULT CMesh::Create(uint32_t faceCount, uint32_t vertexCount, uint32_t options,
                      const D3DVERTEXELEMENT9* declaration, SmartPtr<CMesh>& out)
{
    out.Reset();
    if (faceCount == 0 || vertexCount == 0) {
        EchoDebugMessage("ERROR: (CMesh) A mesh needs faces and vertices: %u faces, %u vertices.", faceCount,
                         vertexCount);
        return E_INVALIDARG;
    }
    if ((options & ~D3DXMESH_VALID_OPTIONS) != 0) {
        EchoDebugMessage("ERROR: (CMesh) Unknown mesh options 0x%x.", options);
        return E_INVALIDARG;
    }
    if ((options & D3DXMESH_32BIT) == 0 && vertexCount > MAX_16BIT_VERTICES) {
        EchoDebugMessage("ERROR: (CMesh) %u vertices need 32-bit indices; 16-bit ones reach %u.", vertexCount,
                         MAX_16BIT_VERTICES);
        return E_INVALIDARG;
    }
    // Sizes multiply from file counts: keep every buffer well inside memory.
    if (uint64_t(faceCount) * 3 > 0x40000000u || vertexCount > 0x10000000u) {
        // The product above is formed in 64 bits: 0x60000000 faces times 3 would wrap to
        // 0x20000000 in 32 bits and pass the test.
        EchoDebugMessage("ERROR: (CMesh) Mesh of %u faces and %u vertices is too large.", faceCount, vertexCount);
        return E_INVALIDARG;
    }
    SmartPtr<CMesh> mesh(new CMesh);
    // Comes before the size computation, so a declaration that is refused here never reaches
    // GetDeclarationVertexSize.
    HRESULT hr = CopyMeshDeclaration(declaration, "CMesh", mesh->m_Declaration);
    if (FAILED(hr)) {
        return hr;
    }
    mesh->m_FaceCount = faceCount;
    mesh->m_VertexCount = vertexCount;
    mesh->m_Options = options;
    mesh->m_VertexSize = GetDeclarationVertexSize(declaration, 0);
    mesh->m_Vertices = std::make_shared<SVertexStore>();
    mesh->m_Vertices->bytes.assign(size_t(vertexCount) * mesh->m_VertexSize, 0);
    // Three indices per face of 2 or 4 bytes: 100 faces take 600 or 1200 bytes. Zeroed indices all
    // name vertex 0, which exists because vertexCount is above 0.
    mesh->m_Indices.assign(size_t(faceCount) * 3 * ((options & D3DXMESH_32BIT) != 0 ? 4 : 2), 0);
    mesh->m_Attributes.assign(faceCount, 0);
    out = mesh;
    return S_OK;
}

HRESULT CMesh::CreateFVF(uint32_t faceCount, uint32_t vertexCount, uint32_t options, uint32_t fvf,
                         SmartPtr<CMesh>& out)
{
    // Needed here as well as in Create, because a refused format returns before Create is reached.
    out.Reset();
    std::vector<D3DVERTEXELEMENT9> declaration;
    if (FAILED(DeclarationFromFVF(fvf, declaration))) {
        EchoDebugMessage("ERROR: (CMesh) Flexible vertex format 0x%x names no vertex layout.", fvf);
        return E_INVALIDARG;
    }
    return Create(faceCount, vertexCount, options, declaration.data(), out);
}

uint32_t CMesh::GetFVF() const
{
    // Starts at 0 so that the result is defined even if the conversion writes nothing.
    uint32_t fvf = 0;
    FVFFromDeclaration(m_Declaration.data(), fvf);
    return fvf;
}

// The caller's array needs room for every stored element, as no size is passed in.
HRESULT CMesh::GetDeclaration(D3DVERTEXELEMENT9* out) const
{
    if (out == nullptr) {
        return E_INVALIDARG;
    }
    std::memcpy(out, m_Declaration.data(), m_Declaration.size() * sizeof(D3DVERTEXELEMENT9));
    return S_OK;
}

// The lock belongs to this mesh, while the bytes belong to the store it may share with others.
HRESULT CMesh::LockVertexBuffer(uint32_t flags, void** data)
{
    return LockBuffer(m_VertexLock, m_VertexLockWrites, flags, m_Vertices->bytes.data(), data, "vertex");
}

HRESULT CMesh::UnlockVertexBuffer()
{
    // The count raised is the store's, so every mesh sharing these vertices sees the change.
    return UnlockBuffer(m_VertexLock, m_VertexLockWrites, m_Vertices->changes);
}

HRESULT CMesh::LockIndexBuffer(uint32_t flags, void** data)
{
    return LockBuffer(m_IndexLock, m_IndexLockWrites, flags, m_Indices.data(), data, "index");
}

HRESULT CMesh::UnlockIndexBuffer()
{
    return UnlockBuffer(m_IndexLock, m_IndexLockWrites, m_IndexChanges);
}

HRESULT CMesh::LockAttributeBuffer(uint32_t flags, uint32_t** data)
{
    void* bytes = nullptr;
    if (data == nullptr) {
        return E_INVALIDARG;
    }
    // Goes through a local void pointer because the caller's pointer has another type; a refused
    // lock passes its null on.
    const HRESULT hr = LockBuffer(m_AttributeLock, m_AttributeLockWrites, flags, m_Attributes.data(), &bytes,
                                  "attribute");
    *data = static_cast<uint32_t*>(bytes);
    return hr;
}

HRESULT CMesh::UnlockAttributeBuffer()
{
    return UnlockBuffer(m_AttributeLock, m_AttributeLockWrites, m_AttributeChanges);
}

uint32_t CMesh::GetVertexChangeCount() const
{
    return m_Vertices->changes;
}

size_t CMesh::GetVertexBufferSize() const
{
    return m_Vertices->bytes.size();
}

// Either pointer may be null, but not both: ask for the count first, then pass an array with that
// many entries.
HRESULT CMesh::GetAttributeTable(SAttributeRange* table, uint32_t* count) const
{
    if (count == nullptr && table == nullptr) {
        return E_INVALIDARG;
    }
    if (table != nullptr) {
        std::memcpy(table, m_AttributeTable.data(), m_AttributeTable.size() * sizeof(SAttributeRange));
    }
    if (count != nullptr) {
        *count = uint32_t(m_AttributeTable.size());
    }
    return S_OK;
}

// Checks all ranges before storing any, so a refused table leaves the old one in place. Null with
// a count of 0 clears the table.
HRESULT CMesh::SetAttributeTable(const SAttributeRange* table, uint32_t count)
{
    if (table == nullptr && count != 0) {
        return E_INVALIDARG;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const SAttributeRange& range = table[i];
        // Summed in 64 bits, since a start of 0xFFFFFFFF plus a count of 2 would wrap to 1 and
        // look valid.
        if (uint64_t(range.FaceStart) + range.FaceCount > m_FaceCount ||
            uint64_t(range.VertexStart) + range.VertexCount > m_VertexCount) {
            EchoDebugMessage("ERROR: (CMesh) Attribute range %u (faces %u+%u, vertices %u+%u) lies beyond the "
                             "mesh's %u faces and %u vertices.",
                             i, range.FaceStart, range.FaceCount, range.VertexStart, range.VertexCount, m_FaceCount,
                             m_VertexCount);
            return E_INVALIDARG;
        }
    }
    m_AttributeTable.assign(table, table + count);
    return S_OK;
}

const uint8_t* CMesh::GetVertexBytes() const
{
    return m_Vertices->bytes.data();
}

// The change is counted before the caller writes, so use GetVertexBytes for reading alone.
uint8_t* CMesh::ChangeVertexBytes()
{
    ++m_Vertices->changes;
    return m_Vertices->bytes.data();
}

// i counts indices, not bytes, and must be below three times the face count. memcpy reads the
// value from the byte buffer without alignment or aliasing trouble.
uint32_t CMesh::GetIndex(size_t i) const
{
    if (Uses32BitIndices()) {
        uint32_t value;
        std::memcpy(&value, m_Indices.data() + i * 4, 4);
        return value;
    }
    uint16_t value;
    std::memcpy(&value, m_Indices.data() + i * 2, 2);
    return value;
}

void CMesh::SetIndex(size_t i, uint32_t value)
{
    if (Uses32BitIndices()) {
        std::memcpy(m_Indices.data() + i * 4, &value, 4);
    } else {
        // Keeps the low 16 bits only, so value has to fit: 65537 would be stored as 1.
        const uint16_t narrow = uint16_t(value);
        std::memcpy(m_Indices.data() + i * 2, &narrow, 2);
    }
    ++m_IndexChanges;
}

uint32_t* CMesh::ChangeAttributes()
{
    ++m_AttributeChanges;
    return m_Attributes.data();
}

// Fills all three corners even when one is out of range, so that CheckUsable can log the whole
// face.
bool CMesh::GetFaceIndices(uint32_t face, uint32_t corners[3]) const
{
    bool inside = true;
    for (uint32_t corner = 0; corner < 3; ++corner) {
        corners[corner] = GetIndex(size_t(face) * 3 + corner);
        inside = inside && corners[corner] < m_VertexCount;
    }
    return inside;
}

// Locks are tested first, since a holder could still be changing the indices. Every face is then
// read, so the cost grows with the mesh.
HRESULT CMesh::CheckUsable(const char* caller) const
{
    if (IsLocked()) {
        EchoDebugMessage("ERROR: (%s) The mesh is locked.", caller);
        return E_FAIL;
    }
    uint32_t corners[3];
    for (uint32_t face = 0; face < m_FaceCount; ++face) {
        if (!GetFaceIndices(face, corners)) {
            EchoDebugMessage("ERROR: (%s) Face %u uses vertices %u, %u, %u; the mesh has %u vertices.", caller, face,
                             corners[0], corners[1], corners[2], m_VertexCount);
            return E_FAIL;
        }
    }
    return S_OK;
}

HRESULT CMesh::GetPositions(std::vector<SVector3>& out, const char* caller) const
{
    const D3DVERTEXELEMENT9* position = FindDeclarationElement(m_Declaration, D3DDECLUSAGE_POSITION, 0);
    if (position == nullptr || (position->Type != D3DDECLTYPE_FLOAT3 && position->Type != D3DDECLTYPE_FLOAT4)) {
        EchoDebugMessage("ERROR: (%s) The mesh has no float position.", caller);
        return E_FAIL;
    }
    out.resize(m_VertexCount);
    const uint8_t* bytes = GetVertexBytes() + position->Offset;
    for (uint32_t i = 0; i < m_VertexCount; ++i) {
        // Steps by the whole vertex size and copies x, y and z; a four-float position loses its
        // fourth value.
        std::memcpy(&out[i], bytes + size_t(i) * m_VertexSize, sizeof(SVector3));
    }
    return S_OK;
}

// The new vertices must have the existing layout, because m_VertexSize and m_Declaration stay.
// indices should hold three entries per face and attributes one. The attribute table is not
// touched.
void CMesh::ReplaceContents(uint32_t faceCount, uint32_t vertexCount, std::vector<uint8_t> vertices,
                            const std::vector<uint32_t>& indices, std::vector<uint32_t> attributes)
{
    // Carried over so that the count moves on, say from 7 to 8; restarting it could repeat a value
    // a reader has already seen.
    const uint32_t changes = m_Vertices->changes;
    // A new store rather than new bytes in the old one, so meshes sharing the old store keep their
    // vertices.
    m_Vertices = std::make_shared<SVertexStore>();
    m_Vertices->bytes = std::move(vertices);
    m_Vertices->changes = changes + 1;
    m_FaceCount = faceCount;
    m_VertexCount = vertexCount;
    m_Indices.assign(indices.size() * (Uses32BitIndices() ? 4 : 2), 0);
    for (size_t i = 0; i < indices.size(); ++i) {
        SetIndex(i, indices[i]);
    }
    m_Attributes = std::move(attributes);
    ++m_AttributeChanges;
}

// Copies the declaration and vertex size along with the store pointer, since they describe the
// shared bytes. Indices and attributes are this mesh's own and start at zero for the caller to
// fill; options may choose another index width.
SmartPtr<CMesh> CMesh::MakeSharingVertices(uint32_t options) const
{
    SmartPtr<CMesh> mesh(new CMesh);
    mesh->m_FaceCount = m_FaceCount;
    mesh->m_VertexCount = m_VertexCount;
    mesh->m_Options = options;
    mesh->m_VertexSize = m_VertexSize;
    mesh->m_Declaration = m_Declaration;
    mesh->m_Vertices = m_Vertices;
    mesh->m_Indices.assign(size_t(m_FaceCount) * 3 * ((options & D3DXMESH_32BIT) != 0 ? 4 : 2), 0);
    mesh->m_Attributes.assign(m_FaceCount, 0);
    return mesh;
}
