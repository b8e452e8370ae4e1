/*
 * Lets a test hand a device texture to an effect parameter as if it were an engine texture. The
 * caller asks QueryInterface for the device-facing interface, takes the device texture from one of
 * its getters and gives back the reference that came with it. The double and the device texture
 * are counted separately, so a test has to balance both.
 */
#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Renderer/Direct3D9/IGFXTexture9.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/IGFXTexture.h"
#include "platform/gfx/IGfxResources.h"

// An engine texture over a device texture, answering only what the effects
// ask of one (the device texture through GFXIID_TEXTURE9); every other
// operation fails. Holds one reference to the device texture.
class CDeviceTextureDouble final : public CCoreUnknownImpl<IGFXTexture, IGFXTexture9>
{
public:
    // The texture must not be null, since it is used at once. The caller keeps its own reference
    // and still has to release it.
    explicit CDeviceTextureDouble(platform::IGfxTexture* texture) : m_Texture(texture) { m_Texture->AddRef(); }

    bool QueryInterface(uint32_t interfaceId, void** out) override
    {
        // A refused request leaves *out as it was, so callers go by the return value.
        if (out == nullptr || interfaceId != GFXIID_TEXTURE9) {
            return false;
        }
        // The pointer handed out carries a reference for the caller. The cast picks the second
        // interface base, whose address may differ from the object's own; a void pointer could not
        // correct that later.
        AddRef();
        *out = static_cast<IGFXTexture9*>(this);
        return true;
    }
    platform::IGfxBaseTexture* GetD3DBaseTexture() override
    {
        // The caller gets a reference of its own to release, apart from the one the double holds.
        m_Texture->AddRef();
        return m_Texture;
    }
    platform::IGfxTexture* GetD3DTexture() override
    {
        m_Texture->AddRef();
        return m_Texture;
    }
    platform::IGfxCubeTexture* GetD3DCubeTexture() override { return nullptr; }
    platform::IGfxVolumeTexture* GetD3DVolumeTexture() override { return nullptr; }

    GFXTEXTURETYPE GetType() const override { return GFXTEXTURETYPE(3); }
    uint32_t GetLevelCount() override { return m_Texture->GetLevelCount(); }
    uint32_t SetLOD(uint32_t) override { return 0; }
    uint32_t GetLOD() override { return 0; }
    void SetPriority(GFXTEXTUREPRIORITY) override {}
    GFXTEXTUREPRIORITY GetPriority() const override { return GFXTEXTUREPRIORITY(2); }
    HRESULT SetPrivateData(const GFXGuid&, const void*, uint32_t, uint32_t) override { return E_FAIL; }
    HRESULT GetPrivateData(const GFXGuid&, void*, uint32_t*) override { return E_FAIL; }
    HRESULT FreePrivateData(const GFXGuid&) override { return E_FAIL; }
    HRESULT GetLevelDesc(uint32_t, GFXSurfaceDesc*) override { return E_FAIL; }
    IGFXSurface* GetTextureSurfaceLevel(uint32_t) override { return nullptr; }
    HRESULT LockRect(GFXLOCKTYPE, uint32_t, GFXLockedRect*, const GFXRect*) override { return E_FAIL; }
    HRESULT UnlockRect(uint32_t) override { return E_FAIL; }
    HRESULT GetVolumeLevelDesc(uint32_t, GFXVolumeDesc*) override { return E_FAIL; }
    ICoreUnknown* GetVolumeLevel(uint32_t) override { return nullptr; }
    HRESULT LockBox(GFXLOCKTYPE, uint32_t, GFXLockedBox*, const GFXBox*) override { return E_FAIL; }
    HRESULT UnlockBox(uint32_t) override { return E_FAIL; }
    IGFXSurface* GetCubeMapSurface(GFXCUBEMAPFACE, uint32_t) override { return nullptr; }
    HRESULT LockCubeRect(GFXCUBEMAPFACE, uint32_t, GFXLockedRect*, const GFXRect*, GFXLOCKTYPE) override
    {
        return E_FAIL;
    }
    HRESULT UnlockCubeRect(GFXCUBEMAPFACE, uint32_t) override { return E_FAIL; }
    void SetReleaseCheck(bool) override {}

private:
    // Private, so the double cannot live on the stack or be deleted from outside.
    ~CDeviceTextureDouble() override { m_Texture->Release(); }

    platform::IGfxTexture* m_Texture;
};
