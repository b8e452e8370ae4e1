#include "engine/Renderer/Handles/CubeTextureWrapper.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/IGFXTexture.h"

void CCubeTextureWrapper::ResetDescription()
{
    CTextureWrapper::ResetDescription();
}

void CCubeTextureWrapper::Unload()
{
    ReleaseResource();
    CTextureWrapper::Unload();
}

HRESULT CCubeTextureWrapper::OnDeviceReset()
{
    return IsLoaded() ? S_OK : CreateResource();
}

HRESULT CCubeTextureWrapper::OnDeviceLost()
{
    ReleaseResource();
    return S_OK;
}

void CCubeTextureWrapper::ReleaseResource()
{
    if (!IsLoaded()) {
        return;
    }
    if (m_Texture != nullptr) {
        if (m_Texture->GetRefCount() != 1) {
            DebugMessage("The cube texture in cube texture wrapper %s was not fully released before resetting the "
                         "device",
                         GetName().c_str());
        }
        m_Texture->Release();
        m_Texture = nullptr;
    }
    SetLoaded(false);
}

HRESULT CCubeTextureWrapper::CreateResource()
{
    if (IsLoaded()) {
        return S_OK;
    }
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        EchoDebugMessage("ERROR: CCubeTextureWrapper: no draw manager to make %s", GetName().c_str());
        return E_FAIL;
    }
    return drawManager->CreateCubeTexture(this);
}
