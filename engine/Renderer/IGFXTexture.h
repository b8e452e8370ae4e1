#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "platform/os/HResult.h"

#include <cstdint>

class IGFXSurface;

// A texture on the device of one of four kinds (GFXTEXTURETYPE). Operations
// for one kind answer E_FAIL, or null, for the others and when the object
// holds no texture; "2D" below means kind GFXTEXTURE_2D only, "one- and
// two-dimensional" kinds 2 and 3.
class IGFXTexture : public ICoreUnknown
{
public:
    virtual GFXTEXTURETYPE GetType() const = 0;
    // 0 without a texture.
    virtual uint32_t GetLevelCount() = 0;
    // Returns the previous level of detail.
    virtual uint32_t SetLOD(uint32_t level) = 0;
    virtual uint32_t GetLOD() = 0;
    // GFXPRIORITY_NORMAL until set.
    virtual void SetPriority(GFXTEXTUREPRIORITY level) = 0;
    virtual GFXTEXTUREPRIORITY GetPriority() const = 0;
    virtual HRESULT SetPrivateData(const GFXGuid& guid, const void* data, uint32_t bytes, uint32_t flags) = 0;
    // bytes: in, the room at data; out, the bytes stored.
    virtual HRESULT GetPrivateData(const GFXGuid& guid, void* data, uint32_t* bytes) = 0;
    virtual HRESULT FreePrivateData(const GFXGuid& guid) = 0;
    // 2D.
    virtual HRESULT GetLevelDesc(uint32_t level, GFXSurfaceDesc* desc) = 0;
    // One- and two-dimensional: a new surface object for the level with one
    // reference for the caller, or null.
    virtual IGFXSurface* GetTextureSurfaceLevel(uint32_t level) = 0;
    // 2D; a null rectangle locks the whole level, a null record is E_FAIL.
    virtual HRESULT LockRect(GFXLOCKTYPE lockType, uint32_t level, GFXLockedRect* locked, const GFXRect* rect) = 0;
    virtual HRESULT UnlockRect(uint32_t level) = 0;
    // Volume.
    virtual HRESULT GetVolumeLevelDesc(uint32_t level, GFXVolumeDesc* desc) = 0;
    // Always null: a volume level has no engine object.
    virtual ICoreUnknown* GetVolumeLevel(uint32_t level) = 0;
    // Volume; the box is required.
    virtual HRESULT LockBox(GFXLOCKTYPE lockType, uint32_t level, GFXLockedBox* locked, const GFXBox* box) = 0;
    virtual HRESULT UnlockBox(uint32_t level) = 0;
    // Cube: a new surface object for the face's level with one reference, or null.
    virtual IGFXSurface* GetCubeMapSurface(GFXCUBEMAPFACE face, uint32_t level) = 0;
    // Always E_FAIL: cube faces are locked through GetCubeMapSurface.
    virtual HRESULT LockCubeRect(GFXCUBEMAPFACE face, uint32_t level, GFXLockedRect* locked, const GFXRect* rect,
                                 GFXLOCKTYPE lockType) = 0;
    virtual HRESULT UnlockCubeRect(GFXCUBEMAPFACE face, uint32_t level) = 0;
    // Stored only; nothing reads it.
    virtual void SetReleaseCheck(bool check) = 0;
};
