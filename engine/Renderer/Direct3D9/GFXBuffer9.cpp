/*
 * Puts one vertex or index buffer of the device behind the engine's buffer interface. The
 * constructor used fixes the type for the object's life and sets the matching pointer, which the
 * other methods test before use. A successful Map has to be followed by Unmap. The size is cached:
 * RefreshSize reads it at construction and again at each Unmap, so GetSize and GetIndexSize do not
 * ask the device.
 */
#include "engine/Renderer/Direct3D9/GFXBuffer9.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/Direct3D9/D3D9RendererUtility.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/IGfxResources.h"

CGFXBuffer9::CGFXBuffer9(platform::IGfxVertexBuffer* buffer) : m_Type(GFXBUFFER_VERTEX), m_VertexBuffer(buffer)
{
    RefreshSize();
}

CGFXBuffer9::CGFXBuffer9(platform::IGfxIndexBuffer* buffer) : m_Type(GFXBUFFER_INDEX), m_IndexBuffer(buffer)
{
    RefreshSize();
}

CGFXBuffer9::~CGFXBuffer9()
{
    if (m_VertexBuffer != nullptr) {
        m_VertexBuffer->Release();
        m_VertexBuffer = nullptr;
    }
    if (m_IndexBuffer != nullptr) {
        m_IndexBuffer->Release();
        m_IndexBuffer = nullptr;
    }
}

bool CGFXBuffer9::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != GFXIID_BUFFER9) {
        *out = nullptr;
        return false;
    }
    AddRef();
    *out = static_cast<IGFXBuffer9*>(this);
    return true;
}

GFXBUFFERTYPE CGFXBuffer9::GetBufferType() const
{
    return m_Type;
}

uint32_t CGFXBuffer9::GetSize() const
{
    return m_Size;
}

uint32_t CGFXBuffer9::GetIndexSize() const
{
    return m_IndexSize;
}

HRESULT CGFXBuffer9::Map(GFXLOCKTYPE lockType, void** data)
{
    GFX_THREAD_ONLY();
    // A device lost since the frame began refuses the locks of its
    // default-pool buffers: the present reports the loss and the restore
    // writes them again, so the frame's writes fail without a complaint.
    const uint32_t flags = GetD3DLockFlags(lockType);
    if (m_Type == GFXBUFFER_VERTEX) {
        if (m_VertexBuffer == nullptr) {
            return E_FAIL;
        }
        // In Direct3D 9 an offset and a size of 0 lock the whole buffer.
        const HRESULT hr = m_VertexBuffer->Lock(0, 0, data, flags);
        if (FAILED(hr) && hr != platform::D3DERR_DEVICELOST) {
            EchoDebugMessage("ERROR: (CGFXBuffer9) Unable to map a vertex buffer for reading/writing.");
        }
        return hr;
    }
    if (m_IndexBuffer == nullptr) {
        return E_FAIL;
    }
    const HRESULT hr = m_IndexBuffer->Lock(0, 0, data, flags);
    if (FAILED(hr) && hr != platform::D3DERR_DEVICELOST) {
        EchoDebugMessage("ERROR: (CGFXBuffer9) Unable to map an index buffer for reading/writing.");
    }
    return hr;
}

HRESULT CGFXBuffer9::Unmap()
{
    GFX_THREAD_ONLY();
    // Stays E_FAIL when there is no buffer of this type to unlock.
    HRESULT hr = E_FAIL;
    if (m_Type == GFXBUFFER_VERTEX && m_VertexBuffer != nullptr) {
        hr = m_VertexBuffer->Unlock();
    } else if (m_Type == GFXBUFFER_INDEX && m_IndexBuffer != nullptr) {
        hr = m_IndexBuffer->Unlock();
    }
    RefreshSize();
    return hr;
}

platform::IGfxVertexBuffer* CGFXBuffer9::GetD3DVertexBuffer()
{
    if (m_Type != GFXBUFFER_VERTEX || m_VertexBuffer == nullptr) {
        return nullptr;
    }
    // The caller gets a reference of its own and has to release it.
    m_VertexBuffer->AddRef();
    return m_VertexBuffer;
}

platform::IGfxIndexBuffer* CGFXBuffer9::GetD3DIndexBuffer()
{
    if (m_Type != GFXBUFFER_INDEX || m_IndexBuffer == nullptr) {
        return nullptr;
    }
    m_IndexBuffer->AddRef();
    return m_IndexBuffer;
}

void CGFXBuffer9::RefreshSize()
{
    if (m_VertexBuffer != nullptr) {
        platform::D3DVERTEXBUFFER_DESC desc;
        // If the description cannot be read, the last known size stays.
        if (SUCCEEDED(m_VertexBuffer->GetDesc(&desc))) {
            m_Size = desc.Size;
        }
        m_IndexSize = 0;
    } else if (m_IndexBuffer != nullptr) {
        platform::D3DINDEXBUFFER_DESC desc;
        if (SUCCEEDED(m_IndexBuffer->GetDesc(&desc))) {
            m_Size = desc.Size;
            // Direct3D 9 indices are 16 or 32 bits wide, so any format but INDEX32 counts as 2
            // bytes: a 600-byte buffer of 16-bit indices holds 300 of them.
            m_IndexSize = desc.Format == platform::D3DFMT_INDEX32 ? 4 : 2;
        }
    }
}
