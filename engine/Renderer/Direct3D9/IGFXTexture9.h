#pragma once

#include <cstdint>

namespace platform
{
class IGfxBaseTexture;
class IGfxTexture;
class IGfxCubeTexture;
class IGfxVolumeTexture;
} // namespace platform

// The device side of an engine texture, answered by QueryInterface for
// GFXIID_TEXTURE9: the renderer and the effects reach the device texture
// inside an IGFXTexture through it. Each Get gives the object with one
// reference for the caller, or null (no texture, or not of that kind).
class IGFXTexture9
{
public:
    virtual bool QueryInterface(uint32_t interfaceId, void** out) = 0;
    virtual int32_t AddRef() = 0;
    virtual int32_t Release() = 0;
    virtual int32_t GetRefCount() const = 0;
    virtual void SetKeepAlive(int32_t keepAlive) = 0;
    virtual platform::IGfxBaseTexture* GetD3DBaseTexture() = 0;
    virtual platform::IGfxTexture* GetD3DTexture() = 0;
    virtual platform::IGfxCubeTexture* GetD3DCubeTexture() = 0;
    virtual platform::IGfxVolumeTexture* GetD3DVolumeTexture() = 0;

protected:
    ~IGFXTexture9() = default;
};
