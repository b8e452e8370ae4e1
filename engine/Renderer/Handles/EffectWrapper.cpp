#include "engine/Renderer/Handles/EffectWrapper.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/IGFXEffect.h"

CEffectWrapper::~CEffectWrapper()
{
    if (m_Effect != nullptr) {
        m_Effect->ReleaseComponents();
        m_Effect->Release();
    }
}

void CEffectWrapper::Unload()
{
    ReleaseResource();
    CGraphicWrapper::Unload();
}

HRESULT CEffectWrapper::OnDeviceReset()
{
    if (m_Effect == nullptr) {
        return CreateResource();
    }
    return m_Effect->OnResetDevice();
}

HRESULT CEffectWrapper::OnDeviceLost()
{
    if (m_Effect != nullptr) {
        m_Effect->OnLostDevice();
    }
    return S_OK;
}

void CEffectWrapper::ReleaseResource()
{
    if (m_Effect != nullptr) {
        m_Effect->ReleaseComponents();
        m_Effect->Release();
        m_Effect = nullptr;
    }
    SetLoaded(false);
}

HRESULT CEffectWrapper::CreateResource()
{
    if (IsLoaded()) {
        return S_OK;
    }
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        EchoDebugMessage("ERROR: CEffectWrapper: no draw manager to make %s", GetName().c_str());
        return E_FAIL;
    }
    return drawManager->CreateEffect(this);
}

void CEffectWrapper::SetEffect(IGFXEffect* effect)
{
    if (effect != nullptr) {
        effect->AddRef();
    }
    if (m_Effect != nullptr) {
        m_Effect->Release();
    }
    m_Effect = effect;
    SetLoaded(effect != nullptr);
}

IGFXEffect* CEffectWrapper::GetEffectObject() const
{
    if (m_Effect != nullptr) {
        m_Effect->AddRef();
    }
    return m_Effect;
}
