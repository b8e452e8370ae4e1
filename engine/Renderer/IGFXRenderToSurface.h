#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>

class IGFXSurface;
struct GFXRenderToSurfaceDesc;
struct GFXViewport;

// Draws a scene into a surface other than the back buffer, with its own
// depth-stencil surface when made with one.
class IGFXRenderToSurface : public ICoreUnknown
{
public:
    // E_INVALIDARG for a null surface or viewport; E_FAIL when this object or
    // the surface holds nothing.
    virtual HRESULT BeginScene(IGFXSurface* surface, const GFXViewport* viewport) = 0;
    // filter: GFXFILTER bits for the mip levels of a texture target.
    virtual HRESULT EndScene(uint32_t filter) = 0;
    // E_INVALIDARG for a null record; S_OK with the record untouched when
    // this object holds nothing.
    virtual HRESULT GetDesc(GFXRenderToSurfaceDesc* desc) = 0;
    // Both S_OK when this object holds nothing.
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};
