#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "platform/os/HResult.h"

// A surface on the device: a level of a texture, a render target, a depth-
// stencil surface, an off-screen surface or the back buffer. Handed out with
// one reference by whoever makes it.
class IGFXSurface : public ICoreUnknown
{
public:
    // E_FAIL without a surface or a record.
    virtual HRESULT GetDesc(GFXSurfaceDesc* desc) = 0;
    // A null rectangle locks the whole surface.
    virtual HRESULT LockRect(GFXLockedRect* locked, const GFXRect* rect, GFXLOCKTYPE lockType) = 0;
    virtual HRESULT UnlockRect() = 0;
};
