/*
 * Gives a CPU mesh's vertex or index bytes a buffer interface: the type fixed at construction
 * picks which of the mesh's two buffers the size, map and unmap calls reach.
 */
#include "engine/Renderer/Direct3D9/D3D9GFXMeshDataBuffer.h"

#include "engine/Renderer/Direct3D9/D3D9RendererUtility.h"
#include "engine/Renderer/Mesh/Mesh.h"

CGFXMeshDataBuffer::CGFXMeshDataBuffer(CMesh* mesh, GFXBUFFERTYPE type) : m_Mesh(mesh), m_Type(type) {}

CGFXMeshDataBuffer::~CGFXMeshDataBuffer() = default;

bool CGFXMeshDataBuffer::QueryInterface(uint32_t /*interfaceId*/, void** out)
{
    if (out != nullptr) {
        *out = nullptr;
    }
    return false;
}

uint32_t CGFXMeshDataBuffer::GetSize() const
{
    if (!m_Mesh) {
        return 0;
    }
    return uint32_t(m_Type == GFXBUFFER_VERTEX ? m_Mesh->GetVertexBufferSize() : m_Mesh->GetIndexBufferSize());
}

uint32_t CGFXMeshDataBuffer::GetIndexSize() const
{
    // Zero also answers for a vertex buffer, which has no index size.
    if (!m_Mesh || m_Type != GFXBUFFER_INDEX) {
        return 0;
    }
    return m_Mesh->Uses32BitIndices() ? 4 : 2;
}

HRESULT CGFXMeshDataBuffer::Map(GFXLOCKTYPE lockType, void** data)
{
    if (!m_Mesh) {
        return E_FAIL;
    }
    // The mesh's locks take Direct3D flags, so the engine's lock type is converted first.
    const uint32_t flags = GetD3DLockFlags(lockType);
    return m_Type == GFXBUFFER_VERTEX ? m_Mesh->LockVertexBuffer(flags, data) : m_Mesh->LockIndexBuffer(flags, data);
}

HRESULT CGFXMeshDataBuffer::Unmap()
{
    if (!m_Mesh) {
        return E_FAIL;
    }
    return m_Type == GFXBUFFER_VERTEX ? m_Mesh->UnlockVertexBuffer() : m_Mesh->UnlockIndexBuffer();
}
