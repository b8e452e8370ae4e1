#pragma once

#include "engine/Core/ICoreUnknown.h"

namespace platform
{
class IGfxBaseTexture;
class IGfxCubeTexture;
class IGfxTexture;
class IGfxVolumeTexture;
} // namespace platform

// A texture object's device-specific face, answered for GFXIID_TEXTURE9.
// Each getter gives the texture with a reference for the caller, or null
// when there is none or it is of another kind.
class IGFXTexture9 : public ICoreUnknown
{
public:
    virtual platform::IGfxBaseTexture* GetD3DBaseTexture() = 0;
    virtual platform::IGfxTexture* GetD3DTexture() = 0;
    virtual platform::IGfxCubeTexture* GetD3DCubeTexture() = 0;
    virtual platform::IGfxVolumeTexture* GetD3DVolumeTexture() = 0;
};
