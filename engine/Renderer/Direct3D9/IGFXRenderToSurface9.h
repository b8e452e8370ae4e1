#pragma once

#include "engine/Core/ICoreUnknown.h"

class CDeviceRenderToSurface;

// A render-to-surface object's device-specific face, answered for
// GFXIID_RENDER_TO_SURFACE9.
class IGFXRenderToSurface9 : public ICoreUnknown
{
public:
    // With a reference for the caller, or null.
    virtual CDeviceRenderToSurface* GetD3DXRenderToSurface() = 0;
};
