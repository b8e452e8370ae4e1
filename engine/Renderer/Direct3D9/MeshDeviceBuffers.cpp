/*
 * Keeps a device copy of a CPU mesh in step with its source and draws parts of it. DrawSubset
 * compares the remembered device, mesh, change counts and stride with the current ones, and calls
 * Upload first when any differ. Upload rebuilds the buffers and the declaration together and
 * records what they were made from only after both copies succeed. A failed build ends in Release,
 * so the next draw tries again.
 */
#include "engine/Renderer/Direct3D9/MeshDeviceBuffers.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Mesh/Mesh.h"
#include "platform/gfx/IGfxDevice.h"

#include <cstring>
#include <vector>

namespace
{
// Copies a locked CPU buffer into a device buffer of the same size.
template <typename TBuffer>
HRESULT CopyInto(TBuffer* buffer, const void* bytes, size_t size)
{
    void* target = nullptr;
    HRESULT hr = buffer->Lock(0, uint32_t(size), &target, 0);
    if (FAILED(hr)) {
        return hr;
    }
    std::memcpy(target, bytes, size);
    return buffer->Unlock();
}
} // namespace

HRESULT CMeshDeviceBuffers::Upload(platform::IGfxDevice* device, CMesh& mesh)
{
    const size_t vertexBytes = mesh.GetVertexBufferSize();
    const size_t indexBytes = mesh.GetIndexBufferSize();
    if (vertexBytes == 0 || indexBytes == 0) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) a mesh without vertices or faces cannot be drawn.");
        return E_FAIL;
    }
    Release();
    const bool indices32 = mesh.Uses32BitIndices();
    HRESULT hr = device->CreateVertexBuffer(uint32_t(vertexBytes), platform::D3DUSAGE_WRITEONLY, 0,
                                            platform::D3DPOOL_MANAGED, m_Vertices.Receive());
    if (SUCCEEDED(hr)) {
        hr = device->CreateIndexBuffer(uint32_t(indexBytes), platform::D3DUSAGE_WRITEONLY,
                                       indices32 ? platform::D3DFMT_INDEX32 : platform::D3DFMT_INDEX16,
                                       platform::D3DPOOL_MANAGED, m_Indices.Receive());
    }
    if (SUCCEEDED(hr)) {
        std::vector<platform::D3DVERTEXELEMENT9> elements = mesh.GetDeclaration();
        // CreateVertexDeclaration takes no element count and reads up to the end marker, whose
        // stream is 0xFF. One is added only when the mesh's list lacks it.
        if (elements.empty() || elements.back().Stream != 0xFF) {
            elements.push_back(platform::D3DDECL_END());
        }
        hr = device->CreateVertexDeclaration(elements.data(), m_Declaration.Receive());
    }
    void* bytes = nullptr;
    // The mesh is unlocked whether or not the copy worked, and a failure kept in hr skips the
    // index step below.
    if (SUCCEEDED(hr) && SUCCEEDED(hr = mesh.LockVertexBuffer(platform::D3DLOCK_READONLY, &bytes))) {
        hr = CopyInto(m_Vertices.Get(), bytes, vertexBytes);
        mesh.UnlockVertexBuffer();
    }
    if (SUCCEEDED(hr) && SUCCEEDED(hr = mesh.LockIndexBuffer(platform::D3DLOCK_READONLY, &bytes))) {
        hr = CopyInto(m_Indices.Get(), bytes, indexBytes);
        mesh.UnlockIndexBuffer();
    }
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) could not copy a mesh of %u vertices to the device (0x%08X).",
                         mesh.GetNumVertices(), uint32_t(hr));
        Release();
        return hr;
    }
    // The counts are read after the locks above, so any effect those had on them is included and
    // cannot make the fresh copy look stale.
    m_Device = device;
    m_Source = &mesh;
    m_VertexChanges = mesh.GetVertexChangeCount();
    m_IndexChanges = mesh.GetIndexChangeCount();
    m_Stride = mesh.GetNumBytesPerVertex();
    return S_OK;
}

HRESULT CMeshDeviceBuffers::DrawSubset(platform::IGfxDevice* device, CMesh& mesh, uint32_t attributeId)
{
    // The declaration needs no test of its own, because Upload leaves either all three objects or
    // none.
    const bool stale = device != m_Device || &mesh != m_Source || !m_Vertices || !m_Indices || m_Vertices->IsLost() ||
                       m_Indices->IsLost() || m_VertexChanges != mesh.GetVertexChangeCount() ||
                       m_IndexChanges != mesh.GetIndexChangeCount() || m_Stride != mesh.GetNumBytesPerVertex();
    if (stale) {
        const HRESULT hr = Upload(device, mesh);
        if (FAILED(hr)) {
            return hr;
        }
    }
    uint32_t rangeCount = 0;
    // The first call, with a null table, only asks for the number of ranges; the second fills the
    // vector sized from it.
    mesh.GetAttributeTable(nullptr, &rangeCount);
    std::vector<SAttributeRange> ranges(rangeCount);
    if (rangeCount > 0) {
        mesh.GetAttributeTable(ranges.data(), &rangeCount);
    } else if (attributeId == 0) {
        // One range from face 0 and vertex 0 covers the whole mesh, so the loop below needs no
        // special case.
        ranges.push_back({0, 0, mesh.GetNumFaces(), 0, mesh.GetNumVertices()});
    }
    HRESULT hr = device->SetVertexDeclaration(m_Declaration.Get());
    if (SUCCEEDED(hr)) {
        hr = device->SetStreamSource(0, m_Vertices.Get(), 0, m_Stride);
    }
    if (SUCCEEDED(hr)) {
        hr = device->SetIndices(m_Indices.Get());
    }
    if (FAILED(hr)) {
        return hr;
    }
    HRESULT result = S_FALSE;
    // Several ranges may share the id and each is drawn. With three indices to a face, a range of
    // 4 faces starting at face 10 reads 12 indices from index 30.
    for (const SAttributeRange& range : ranges) {
        if (range.AttribId != attributeId || range.FaceCount == 0) {
            continue;
        }
        // The ranges' vertex start and count bound the indices the faces use;
        // indices are absolute, so the base vertex stays 0.
        hr = device->DrawIndexedPrimitive(platform::D3DPT_TRIANGLELIST, 0, range.VertexStart, range.VertexCount,
                                          range.FaceStart * 3, range.FaceCount);
        if (FAILED(hr)) {
            return hr;
        }
        result = S_OK;
    }
    return result;
}

void CMeshDeviceBuffers::Release()
{
    m_Vertices.Reset();
    m_Indices.Reset();
    m_Declaration.Reset();
    m_Device = nullptr;
    m_Source = nullptr;
}
