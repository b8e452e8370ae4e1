#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Renderer/Direct3D9/IGFXTexture9.h"
#include "engine/Renderer/IGFXTexture.h"

// A texture of the device (flat, one-dimensional as a flat texture of
// height 1, volume or cube) behind the engine's interface. It owns one
// reference to the device texture. Operations of one kind answer E_FAIL (or
// null) on a texture of another kind.
//
// Threads: graphics thread only.
class CGFXTexture9 : public CCoreUnknownImpl<IGFXTexture, IGFXTexture9>
{
public:
    // Takes over the caller's reference; kind is a GFXTEXTURETYPE.
    CGFXTexture9(platform::IGfxBaseTexture* texture, GFXTEXTURETYPE kind);
    ~CGFXTexture9() override;
    CGFXTexture9(const CGFXTexture9&) = delete;
    CGFXTexture9& operator=(const CGFXTexture9&) = delete;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    GFXTEXTURETYPE GetType() const override;
    uint32_t GetLevelCount() override;
    uint32_t SetLOD(uint32_t level) override;
    uint32_t GetLOD() override;
    void SetPriority(GFXTEXTUREPRIORITY level) override;
    GFXTEXTUREPRIORITY GetPriority() const override;
    HRESULT SetPrivateData(const GFXGuid& guid, const void* data, uint32_t bytes, uint32_t flags) override;
    HRESULT GetPrivateData(const GFXGuid& guid, void* data, uint32_t* bytes) override;
    HRESULT FreePrivateData(const GFXGuid& guid) override;
    HRESULT GetLevelDesc(uint32_t level, GFXSurfaceDesc* desc) override;
    IGFXSurface* GetTextureSurfaceLevel(uint32_t level) override;
    HRESULT LockRect(GFXLOCKTYPE lockType, uint32_t level, GFXLockedRect* locked, const GFXRect* rect) override;
    HRESULT UnlockRect(uint32_t level) override;
    HRESULT GetVolumeLevelDesc(uint32_t level, GFXVolumeDesc* desc) override;
    // Always null: volume levels are not handed out.
    ICoreUnknown* GetVolumeLevel(uint32_t level) override;
    HRESULT LockBox(GFXLOCKTYPE lockType, uint32_t level, GFXLockedBox* locked, const GFXBox* box) override;
    HRESULT UnlockBox(uint32_t level) override;
    IGFXSurface* GetCubeMapSurface(GFXCUBEMAPFACE face, uint32_t level) override;
    // Always E_FAIL: cube faces are locked through their surfaces.
    HRESULT LockCubeRect(GFXCUBEMAPFACE face, uint32_t level, GFXLockedRect* locked, const GFXRect* rect,
                         GFXLOCKTYPE lockType) override;
    HRESULT UnlockCubeRect(GFXCUBEMAPFACE face, uint32_t level) override;
    void SetReleaseCheck(bool check) override;
    bool GetReleaseCheck() const { return m_ReleaseCheck; }

    platform::IGfxBaseTexture* GetD3DBaseTexture() override;
    platform::IGfxTexture* GetD3DTexture() override;
    platform::IGfxCubeTexture* GetD3DCubeTexture() override;
    platform::IGfxVolumeTexture* GetD3DVolumeTexture() override;

private:
    bool IsFlat() const;

    GFXTEXTURETYPE m_Kind;
    GFXTEXTUREPRIORITY m_Priority = GFXPRIORITY_NORMAL;
    bool m_ReleaseCheck = false;   // kept for callers; nothing reads it
    platform::IGfxBaseTexture* m_Texture = nullptr;   // one reference
};
