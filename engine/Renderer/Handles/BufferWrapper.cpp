#include "engine/Renderer/Handles/BufferWrapper.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/IGFXBuffer.h"

CBufferWrapper::~CBufferWrapper()
{
    if (m_Buffer != nullptr) {
        m_Buffer->Release();
    }
}

void CBufferWrapper::ResetDescription()
{
    m_UsedCount = 0;
    m_Size = 0;
}

void CBufferWrapper::Unload()
{
    // The buffer goes with the size: a renamed handle must not keep a buffer
    // it could no longer make again.
    CGraphicWrapper::Unload();
    ResetDescription();
}

HRESULT CBufferWrapper::OnDeviceReset()
{
    return m_Access != 0 ? CreateResource() : S_OK;
}

HRESULT CBufferWrapper::OnDeviceLost()
{
    if (m_Access != 0) {
        ReleaseResource();
    }
    return S_OK;
}

void CBufferWrapper::ReleaseResource()
{
    if (m_Buffer != nullptr) {
        if (m_Buffer->GetRefCount() != 1) {
            DebugMessage("The %s buffer in %s buffer wrapper %s was not fully released before resetting the device",
                         m_Kind, m_Kind, GetName().c_str());
        }
        m_Buffer->Release();
        m_Buffer = nullptr;
    }
    m_UsedCount = 0;
    SetLoaded(false);
}

void CBufferWrapper::SetBuffer(IGFXBuffer* buffer, bool dynamic)
{
    if (buffer != nullptr) {
        buffer->AddRef();
    }
    if (m_Buffer != nullptr) {
        m_Buffer->Release();
    }
    m_Buffer = buffer;
    if (buffer != nullptr) {
        m_UsedCount = 0;
        SetLoaded(true);
    }
    m_Dynamic = dynamic;
}

IGFXBuffer* CBufferWrapper::GetBuffer() const
{
    if (m_Buffer != nullptr) {
        m_Buffer->AddRef();
    }
    return m_Buffer;
}

void CBufferWrapper::SetBufferParameters(uint32_t bytes, uint32_t access, uint32_t usage)
{
    m_Size = bytes;
    m_Access = access;
    m_Usage = usage;
    m_Dynamic = access != 0;
}
