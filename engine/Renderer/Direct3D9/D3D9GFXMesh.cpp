/*
 * Wraps a CMesh behind the engine's mesh interface, translating engine options, lock types and
 * clean types to the native ones on the way in. The CMesh is held by a smart pointer and can be
 * replaced, by Clean or by SetNativeMesh, while callers keep the same wrapper. A wrapper without a
 * mesh is allowed: sizes and options then read 0 and operations return E_FAIL. Objects handed out
 * through pointers carry one reference for the caller.
 */
#include "engine/Renderer/Direct3D9/D3D9GFXMesh.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Direct3D9/D3D9GFXMeshBuffer.h"
#include "engine/Renderer/Direct3D9/D3D9GFXMeshDataBuffer.h"
#include "engine/Renderer/Direct3D9/D3D9RendererUtility.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/Mesh/Mesh.h"
#include "engine/Renderer/Mesh/MeshAdjacency.h"
#include "engine/Renderer/Mesh/MeshOptimize.h"
#include "engine/Renderer/Mesh/MeshValidate.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

CGFXMesh9::CGFXMesh9(CMesh* mesh) : m_Mesh(mesh) {}

CGFXMesh9::~CGFXMesh9() = default;

bool CGFXMesh9::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    // Only the Direct3D 9 interface is answered. The cast below matters, because GetNativeMeshOf
    // reads the void pointer back as an IGFXMesh9.
    if (interfaceId != GFXIID_MESH9) {
        *out = nullptr;
        return false;
    }
    *out = static_cast<IGFXMesh9*>(this);
    AddRef();
    return true;
}

HRESULT CGFXMesh9::Validate(const uint32_t* adjacency, bool log)
{
    if (!m_Mesh) {
        return E_FAIL;
    }
    std::string errors;
    const HRESULT result = ValidateMesh(*m_Mesh, adjacency, &errors);
    // The text decides, not the result, so warnings about a mesh that passes are logged too.
    if (log && !errors.empty()) {
        EchoDebugMessage("(CGFXMesh9) Mesh Validation Errors and Warnings:\n%s", errors.c_str());
    }
    // Every failure code is folded into E_FAIL here, while OptimizeInplace and Clean return theirs
    // unchanged.
    return FAILED(result) ? E_FAIL : S_OK;
}

uint32_t CGFXMesh9::GetOptions()
{
    return m_Mesh ? GetGFXMeshOptions(m_Mesh->GetOptions()) : 0;
}

uint32_t CGFXMesh9::GetNumVertices()
{
    return m_Mesh ? m_Mesh->GetNumVertices() : 0;
}

uint32_t CGFXMesh9::GetNumFaces()
{
    return m_Mesh ? m_Mesh->GetNumFaces() : 0;
}

HRESULT CGFXMesh9::OptimizeInplace(uint32_t options, const uint32_t* adjacencyIn, uint32_t* adjacencyOut,
                                   uint32_t* faceRemap, IGFXMeshBuffer** vertexRemap)
{
    if (!m_Mesh) {
        return E_FAIL;
    }
    std::vector<uint32_t> remap;
    // The vertex remap is requested only when the caller gave a slot for it.
    const HRESULT result = OptimizeMeshInplace(*m_Mesh, GetD3DXMeshOptimizeFlags(options), adjacencyIn,
                                               adjacencyOut, faceRemap, vertexRemap != nullptr ? &remap : nullptr);
    // On failure the caller's vertexRemap slot is not written.
    if (FAILED(result)) {
        EchoDebugMessage("ERROR: (CGFXMesh9) Unable to execute ::OptimizeInplace on an IGFXMesh.");
        return result;
    }
    if (vertexRemap != nullptr) {
        // The remap is copied into a byte block the caller can keep, four bytes per entry: 100
        // entries make 400 bytes.
        SmartPtr<CMeshByteBlock> block(new CMeshByteBlock(remap.size() * sizeof(uint32_t)));
        // An empty vector may return a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!remap.empty()) {
            std::memcpy(block->GetData(), remap.data(), block->GetSize());
        }
        auto* buffer = new CGFXMeshBuffer9(block.Get());
        buffer->AddRef();
        *vertexRemap = buffer;
    }
    return result;
}

HRESULT CGFXMesh9::Clean(GFXCLEANTYPE cleanType, const uint32_t* adjacencyIn, uint32_t* adjacencyOut, bool log)
{
    if (!m_Mesh) {
        return E_FAIL;
    }
    std::string errors;
    SmartPtr<CMesh> cleaned;
    // The result goes into a separate mesh, so a failed clean leaves m_Mesh pointing where it did.
    const HRESULT result =
        CleanMesh(*m_Mesh, GetD3DXCleanType(cleanType), adjacencyIn, cleaned, adjacencyOut, &errors, nullptr);
    if (log && !errors.empty()) {
        EchoDebugMessage("(CGFXMesh9) Mesh Validation Errors and Warnings:\n%s", errors.c_str());
    }
    // Success without a new mesh keeps the current one. After a swap, buffers obtained earlier
    // from GetVertexBuffer or GetIndexBuffer were still made over the former CMesh.
    if (SUCCEEDED(result) && cleaned) {
        m_Mesh = cleaned;
    }
    return result;
}

HRESULT CGFXMesh9::LockAttributeBuffer(GFXLOCKTYPE lockType, uint32_t** attributes)
{
    return m_Mesh ? m_Mesh->LockAttributeBuffer(GetD3DLockFlags(lockType), attributes) : E_FAIL;
}

HRESULT CGFXMesh9::UnlockAttributeBuffer()
{
    return m_Mesh ? m_Mesh->UnlockAttributeBuffer() : E_FAIL;
}

HRESULT CGFXMesh9::GetAttributeTable(GFXAttributeRange* table, uint32_t* count)
{
    if (!m_Mesh || count == nullptr) {
        return E_FAIL;
    }
    const std::vector<SAttributeRange>& ranges = m_Mesh->GetAttributeRanges();
    // A null table asks for the size only, so a caller can call once to allocate and again to
    // fill.
    if (table == nullptr) {
        *count = uint32_t(ranges.size());
        return S_OK;
    }
    // count is the table's capacity on entry and the number written on return. With 5 ranges and
    // room for 3, three are copied, count stays 3 and the result is still S_OK, so a short table
    // is not reported.
    const uint32_t copied = std::min<uint32_t>(*count, uint32_t(ranges.size()));
    for (uint32_t i = 0; i < copied; ++i) {
        table[i] = GFXAttributeRange{ranges[i].AttribId, ranges[i].FaceStart, ranges[i].FaceCount,
                                     ranges[i].VertexStart, ranges[i].VertexCount};
    }
    *count = copied;
    return S_OK;
}

HRESULT CGFXMesh9::GetDeclaration(GFXInputElement* elements)
{
    if (!m_Mesh || elements == nullptr) {
        return E_FAIL;
    }
    const auto& declaration = m_Mesh->GetDeclaration();
    std::vector<GFXInputElement> converted;
    // Converted into a local vector first, so a failure writes nothing to the caller's array. No
    // capacity is passed in, so that array must have room for GFX_MAX_INPUT_ELEMENTS + 1 entries,
    // the most this check lets through.
    if (GetGFXInputLayout(&converted, declaration.data(), uint32_t(declaration.size())) < 0 ||
        converted.size() > GFX_MAX_INPUT_ELEMENTS + 1) {
        EchoDebugMessage("ERROR: (CGFXMesh9) Unable to get a mesh vertex vertex declaration.");
        return E_FAIL;
    }
    std::copy(converted.begin(), converted.end(), elements);
    return S_OK;
}

uint32_t CGFXMesh9::GetNumBytesPerVertex()
{
    return m_Mesh ? m_Mesh->GetNumBytesPerVertex() : 0;
}

HRESULT CGFXMesh9::GetVertexBuffer(IGFXBuffer** buffer)
{
    if (!m_Mesh || buffer == nullptr) {
        return E_FAIL;
    }
    // Each call makes a new buffer object over the same CMesh, told by its type which of the
    // mesh's buffers it stands for.
    auto* object = new CGFXMeshDataBuffer(m_Mesh.Get(), GFXBUFFER_VERTEX);
    object->AddRef();
    *buffer = object;
    return S_OK;
}

HRESULT CGFXMesh9::LockVertexBuffer(GFXLOCKTYPE lockType, void** data)
{
    return m_Mesh ? m_Mesh->LockVertexBuffer(GetD3DLockFlags(lockType), data) : E_FAIL;
}

HRESULT CGFXMesh9::UnlockVertexBuffer()
{
    return m_Mesh ? m_Mesh->UnlockVertexBuffer() : E_FAIL;
}

HRESULT CGFXMesh9::GetIndexBuffer(IGFXBuffer** buffer)
{
    if (!m_Mesh || buffer == nullptr) {
        return E_FAIL;
    }
    auto* object = new CGFXMeshDataBuffer(m_Mesh.Get(), GFXBUFFER_INDEX);
    object->AddRef();
    *buffer = object;
    return S_OK;
}

HRESULT CGFXMesh9::LockIndexBuffer(GFXLOCKTYPE lockType, void** data)
{
    return m_Mesh ? m_Mesh->LockIndexBuffer(GetD3DLockFlags(lockType), data) : E_FAIL;
}

HRESULT CGFXMesh9::UnlockIndexBuffer()
{
    return m_Mesh ? m_Mesh->UnlockIndexBuffer() : E_FAIL;
}

HRESULT CGFXMesh9::GenerateAdjacency(float epsilon, uint32_t* adjacency)
{
    return m_Mesh ? GenerateMeshAdjacency(*m_Mesh, epsilon, adjacency) : E_FAIL;
}

SmartPtr<CMesh> CGFXMesh9::GetNativeMesh()
{
    // Returned as a smart pointer, so the caller's mesh stays alive even if this wrapper later
    // switches to another.
    return m_Mesh;
}

void CGFXMesh9::SetNativeMesh(CMesh* mesh)
{
    // Null is accepted and puts the wrapper in its empty state.
    m_Mesh = mesh;
}

HRESULT CGFXMesh9::DrawSubset(platform::IGfxDevice* device, uint32_t attributeId)
{
    if (!m_Mesh || device == nullptr) {
        return E_FAIL;
    }
    // The mesh is passed on every draw, so the device buffers are always given the current one.
    return m_DeviceBuffers.DrawSubset(device, *m_Mesh, attributeId);
}

SmartPtr<CMesh> GetNativeMeshOf(IGFXMesh* mesh)
{
    IGFXMesh9* native = nullptr;
    // A null mesh, or one that does not answer for GFXIID_MESH9, gives an empty pointer.
    if (mesh == nullptr || !mesh->QueryInterface(GFXIID_MESH9, reinterpret_cast<void**>(&native))) {
        return nullptr;
    }
    // The native mesh is taken before the reference added by QueryInterface is dropped, since that
    // release could be the wrapper's last.
    SmartPtr<CMesh> result = native->GetNativeMesh();
    native->Release();
    return result;
}
