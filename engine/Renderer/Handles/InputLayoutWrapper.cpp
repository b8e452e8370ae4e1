#include "engine/Renderer/Handles/InputLayoutWrapper.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/IGFXInputLayout.h"

CInputLayoutWrapper::~CInputLayoutWrapper()
{
    if (m_Layout != nullptr) {
        m_Layout->Release();
    }
}

void CInputLayoutWrapper::ResetDescription()
{
}

void CInputLayoutWrapper::Unload()
{
    CGraphicWrapper::Unload();
}

HRESULT CInputLayoutWrapper::OnDeviceReset()
{
    return S_OK;
}

HRESULT CInputLayoutWrapper::OnDeviceLost()
{
    return S_OK;
}

void CInputLayoutWrapper::ReleaseResource()
{
    if (m_Layout != nullptr) {
        m_Layout->Release();
        m_Layout = nullptr;
    }
    SetLoaded(false);
}

HRESULT CInputLayoutWrapper::CreateResource()
{
    if (IsLoaded()) {
        return E_FAIL;
    }
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        EchoDebugMessage("ERROR: CInputLayoutWrapper: no draw manager to make %s", GetName().c_str());
        return E_FAIL;
    }
    CInputLayoutWrapper* self = this;
    // The creation's own result: a failed layout must not pass for a made one.
    const HRESULT hr = drawManager->CreateInputLayout(GetName().c_str(), &self, GetElements(), m_ElementCount, false);
    if (SUCCEEDED(hr)) {
        SetLoaded(true);
    }
    return hr;
}

void CInputLayoutWrapper::SetElements(const GFXInputElement* elements, int32_t count)
{
    m_Elements.clear();
    m_ElementCount = -1;
    if (elements == nullptr) {
        return;
    }
    if (count < 0) {
        count = CountInputElements(elements);
        if (count < 0) {
            EchoDebugMessage("ERROR: CInputLayoutWrapper: element list of %s has no end element", GetName().c_str());
            return;
        }
    }
    m_Elements.assign(elements, elements + count);
    m_Elements.push_back(GFXInputElementEnd());
    m_ElementCount = count;
}

void CInputLayoutWrapper::SetLayout(IGFXInputLayout* layout)
{
    if (layout != nullptr) {
        layout->AddRef();
    }
    if (m_Layout != nullptr) {
        m_Layout->Release();
    }
    m_Layout = layout;
    if (layout != nullptr) {
        SetLoaded(true);
    }
}

IGFXInputLayout* CInputLayoutWrapper::GetLayout() const
{
    if (m_Layout != nullptr) {
        m_Layout->AddRef();
    }
    return m_Layout;
}
