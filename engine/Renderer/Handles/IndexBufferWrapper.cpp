#include "engine/Renderer/Handles/IndexBufferWrapper.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/IGFXBuffer.h"

CIndexBufferWrapper::~CIndexBufferWrapper()
{
    if (m_Buffer != nullptr) {
        m_Buffer->Release();
    }
}

void CIndexBufferWrapper::ResetDescription()
{
    m_UsedCount = 0;
    m_IndexCount = 0;
    m_Size = 0;
}

void CIndexBufferWrapper::Unload()
{
    // The buffer goes with the size: a renamed handle must not keep a buffer
    // it could no longer make again.
    CGraphicWrapper::Unload();
    ResetDescription();
}

HRESULT CIndexBufferWrapper::OnDeviceReset()
{
    return m_Access != 0 ? CreateResource() : S_OK;
}

HRESULT CIndexBufferWrapper::OnDeviceLost()
{
    if (m_Access != 0) {
        ReleaseResource();
    }
    return S_OK;
}

void CIndexBufferWrapper::ReleaseResource()
{
    if (m_Buffer != nullptr) {
        if (m_Buffer->GetRefCount() != 1) {
            DebugMessage("The index buffer in index buffer wrapper %s was not fully released before resetting the "
                         "device",
                         GetName().c_str());
        }
        m_Buffer->Release();
        m_Buffer = nullptr;
    }
    m_UsedCount = 0;
    SetLoaded(false);
}

HRESULT CIndexBufferWrapper::CreateResource()
{
    if (IsLoaded()) {
        return S_OK;
    }
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        EchoDebugMessage("ERROR: CIndexBufferWrapper: no draw manager to make %s", GetName().c_str());
        return E_FAIL;
    }
    CIndexBufferWrapper* self = this;
    return drawManager->CreateIndexBuffer(GetName().c_str(), &self, m_Size, m_Indices32, m_Access, m_Usage,
                                         false);
}

void CIndexBufferWrapper::SetBuffer(IGFXBuffer* buffer, bool dynamic)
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

IGFXBuffer* CIndexBufferWrapper::GetBuffer() const
{
    if (m_Buffer != nullptr) {
        m_Buffer->AddRef();
    }
    return m_Buffer;
}

void CIndexBufferWrapper::SetCreationParameters(uint32_t bytes, bool indices32, uint32_t access, uint32_t usage)
{
    m_Size = bytes;
    m_Indices32 = indices32;
    m_IndexCount = indices32 ? bytes / 4 : bytes / 2;
    m_Access = access;
    m_Usage = usage;
    m_Dynamic = access != 0;
}
