#include "engine/Renderer/Handles/VertexBufferWrapper.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/IGFXBuffer.h"

CVertexBufferWrapper::~CVertexBufferWrapper()
{
    if (m_Buffer != nullptr) {
        m_Buffer->Release();
    }
}

void CVertexBufferWrapper::ResetDescription()
{
    m_UsedCount = 0;
    m_Size = 0;
}

void CVertexBufferWrapper::Unload()
{
    // The buffer goes with the size: a renamed handle must not keep a buffer
    // it could no longer make again.
    CGraphicWrapper::Unload();
    ResetDescription();
}

HRESULT CVertexBufferWrapper::OnDeviceReset()
{
    return m_Access != 0 ? CreateResource() : S_OK;
}

HRESULT CVertexBufferWrapper::OnDeviceLost()
{
    if (m_Access != 0) {
        ReleaseResource();
    }
    return S_OK;
}

void CVertexBufferWrapper::ReleaseResource()
{
    if (m_Buffer != nullptr) {
        if (m_Buffer->GetRefCount() != 1) {
            DebugMessage("The vertex buffer in vertex buffer wrapper %s was not fully released before resetting the "
                         "device",
                         GetName().c_str());
        }
        m_Buffer->Release();
        m_Buffer = nullptr;
    }
    m_UsedCount = 0;
    SetLoaded(false);
}

HRESULT CVertexBufferWrapper::CreateResource()
{
    if (IsLoaded()) {
        return S_OK;
    }
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        EchoDebugMessage("ERROR: CVertexBufferWrapper: no draw manager to make %s", GetName().c_str());
        return E_FAIL;
    }
    CVertexBufferWrapper* self = this;
    return drawManager->CreateVertexBuffer(GetName().c_str(), &self, m_Size, m_Access, m_Usage, false);
}

void CVertexBufferWrapper::SetBuffer(IGFXBuffer* buffer, bool dynamic)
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

IGFXBuffer* CVertexBufferWrapper::GetBuffer() const
{
    if (m_Buffer != nullptr) {
        m_Buffer->AddRef();
    }
    return m_Buffer;
}

void CVertexBufferWrapper::SetCreationParameters(uint32_t bytes, uint32_t access, uint32_t usage)
{
    m_Size = bytes;
    m_Access = access;
    m_Usage = usage;
    m_Dynamic = access != 0;
}
