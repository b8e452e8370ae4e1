/*
 * Reuses the texture handle's storage and adds a depth, but replaces its device-loss path: the
 * recreate flag is not consulted, so a loss drops the texture and a reset makes it again.
 */
#include "engine/Renderer/Handles/VolumeTextureWrapper.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/IGFXTexture.h"

void CVolumeTextureWrapper::ResetDescription()
{
    CTextureWrapper::ResetDescription();
    m_Depth = 0;
}

void CVolumeTextureWrapper::Unload()
{
    ReleaseResource();
    // Calls the virtual ReleaseResource a second time, which lands in this class and returns at
    // once because the flag is already clear.
    CTextureWrapper::Unload();
    m_Depth = 0;
}

HRESULT CVolumeTextureWrapper::OnDeviceReset()
{
    return IsLoaded() ? S_OK : CreateResource();
}

HRESULT CVolumeTextureWrapper::OnDeviceLost()
{
    ReleaseResource();
    return S_OK;
}

void CVolumeTextureWrapper::ReleaseResource()
{
    if (!IsLoaded()) {
        return;
    }
    if (m_Texture != nullptr) {
        m_Texture->Release();
        m_Texture = nullptr;
    }
    SetLoaded(false);
}

HRESULT CVolumeTextureWrapper::CreateResource()
{
    if (IsLoaded()) {
        return S_OK;
    }
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        EchoDebugMessage("ERROR: CVolumeTextureWrapper: no draw manager to make %s", GetName().c_str());
        return E_FAIL;
    }
    return drawManager->CreateVolumeTexture(this);
}

void CVolumeTextureWrapper::SetVolumeTexture(IGFXTexture* texture)
{
    // SetTexture sets the flag only for a non-null texture, so clearing it first leaves the handle
    // unloaded when null is passed.
    SetLoaded(false);
    SetTexture(texture);
}

IGFXTexture* CVolumeTextureWrapper::GetVolumeTexture(bool addReference) const
{
    // Without the added reference the pointer is borrowed: the caller must not release it, and it
    // may dangle once the handle drops the texture.
    if (addReference && m_Texture != nullptr) {
        m_Texture->AddRef();
    }
    return m_Texture;
}

void CVolumeTextureWrapper::SetVolumeDescription(const STextureDescription& description, uint32_t depth)
{
    SetDescription(description);
    m_Depth = depth;
}
