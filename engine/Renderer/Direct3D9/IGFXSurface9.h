#pragma once

#include "engine/Core/ICoreUnknown.h"

namespace platform
{
class IGfxSurface;
} // namespace platform

// A surface object's device-specific face, answered for GFXIID_SURFACE9.
class IGFXSurface9 : public ICoreUnknown
{
public:
    // With a reference for the caller, or null.
    virtual platform::IGfxSurface* GetD3DSurface() = 0;
};
