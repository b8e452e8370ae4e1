#include "engine/Renderer/Handles/IndexBufferWrapper.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"

void CIndexBufferWrapper::ResetDescription()
{
    CBufferWrapper::ResetDescription();
    m_IndexCount = 0;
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
    return drawManager->CreateIndexBuffer(GetName().c_str(), &self, GetSize(), m_Indices32, GetAccess(), GetUsage(),
                                          false);
}

void CIndexBufferWrapper::SetCreationParameters(uint32_t bytes, bool indices32, uint32_t access, uint32_t usage)
{
    SetBufferParameters(bytes, access, usage);
    m_Indices32 = indices32;
    m_IndexCount = indices32 ? bytes / 4 : bytes / 2;
}
