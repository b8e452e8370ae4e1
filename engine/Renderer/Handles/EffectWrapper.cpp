#include "engine/Renderer/Handles/EffectWrapper.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXEffectTypes.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"

CEffectWrapper::~CEffectWrapper()
{
    ReleaseSavedTextures();
    if (m_Effect != nullptr) {
        m_Effect->ReleaseComponents();
        m_Effect->Release();
    }
}

void CEffectWrapper::Unload()
{
    ReleaseSavedTextures();
    ReleaseResource();
    CGraphicWrapper::Unload();
}

HRESULT CEffectWrapper::OnDeviceReset()
{
    if (m_Effect == nullptr) {
        return CreateResource();
    }
    const HRESULT hr = m_Effect->OnResetDevice();
    for (const auto& [parameter, texture] : m_SavedTextures) {
        parameter->SetTexture(texture);
    }
    ReleaseSavedTextures();
    return hr;
}

HRESULT CEffectWrapper::OnDeviceLost()
{
    if (m_Effect == nullptr) {
        return S_OK;
    }
    ReleaseSavedTextures();
    GFXEffectDesc description;
    if (SUCCEEDED(m_Effect->GetDesc(&description))) {
        for (uint32_t i = 0; i < description.parameters; ++i) {
            IGFXEffectParameter* parameter = m_Effect->GetParameter(i);
            if (parameter == nullptr) {
                continue;
            }
            GFXParameterDesc parameterDescription;
            IGFXTexture* texture = nullptr;
            if (SUCCEEDED(m_Effect->GetParameterDesc(parameter, &parameterDescription)) &&
                parameterDescription.type >= GFXPT_TEXTURE && parameterDescription.type <= GFXPT_TEXTURECUBE) {
                parameter->GetTexture(&texture);
            }
            if (texture == nullptr) {
                parameter->Release();
                continue;
            }
            parameter->SetTexture(nullptr);
            GFXSurfaceDesc level;
            if (SUCCEEDED(texture->GetLevelDesc(0, &level)) && level.pool == GFXPOOL_MANAGED) {
                m_SavedTextures.emplace_back(parameter, texture);
                continue;
            }
            texture->Release();
            parameter->Release();
        }
    }
    m_Effect->AddRef();
    const int32_t count = m_Effect->Release();
    if (count > 1) {
        EchoDebugMessage("effect: %s has %d refs", GetName().c_str(), count);
    }
    // A loss never fails: the effect's own answer is not the handle's.
    m_Effect->OnLostDevice();
    return S_OK;
}

void CEffectWrapper::ReleaseSavedTextures()
{
    for (const auto& [parameter, texture] : m_SavedTextures) {
        texture->Release();
        parameter->Release();
    }
    m_SavedTextures.clear();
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
