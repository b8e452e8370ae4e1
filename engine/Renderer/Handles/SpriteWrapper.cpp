#include "engine/Renderer/Handles/SpriteWrapper.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ICoreUnknown.h"
#include "engine/DrawManager.h"

CSpriteWrapper::~CSpriteWrapper()
{
    if (m_Sprite != nullptr) {
        m_Sprite->Release();
    }
}

HRESULT CSpriteWrapper::OnDeviceReset()
{
    return IsLoaded() ? S_OK : CreateResource();
}

HRESULT CSpriteWrapper::OnDeviceLost()
{
    ReleaseResource();
    return S_OK;
}

void CSpriteWrapper::ReleaseResource()
{
    if (m_Sprite != nullptr) {
        const int32_t left = m_Sprite->Release();
        m_Sprite = nullptr;
        if (left > 1) {
            DebugMessage("WARNING: The sprite %s has %ld extra refs when unloaded", GetName().c_str(), long(left));
        }
    }
    SetLoaded(false);
}

HRESULT CSpriteWrapper::CreateResource()
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        EchoDebugMessage("ERROR: CSpriteWrapper: no draw manager to make %s", GetName().c_str());
        return E_FAIL;
    }
    return drawManager->CreateSprite(this);
}

void CSpriteWrapper::SetSprite(ICoreUnknown* sprite)
{
    if (sprite != nullptr) {
        sprite->AddRef();
    }
    if (m_Sprite != nullptr) {
        m_Sprite->Release();
    }
    m_Sprite = sprite;
    if (sprite != nullptr) {
        SetLoaded(true);
    }
}

ICoreUnknown* CSpriteWrapper::GetSprite() const
{
    if (m_Sprite != nullptr) {
        m_Sprite->AddRef();
    }
    return m_Sprite;
}
