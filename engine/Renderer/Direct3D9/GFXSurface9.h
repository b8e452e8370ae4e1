#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Renderer/Direct3D9/IGFXSurface9.h"
#include "engine/Renderer/IGFXSurface.h"

// A surface of the device (back buffer, render target, depth-stencil,
// texture level, offscreen plain surface) behind the engine's interface. It
// owns one reference to the device surface.
//
// Threads: graphics thread only.
class CGFXSurface9 : public CCoreUnknownImpl<IGFXSurface, IGFXSurface9>
{
public:
    // Takes over the caller's reference (may be null).
    explicit CGFXSurface9(platform::IGfxSurface* surface = nullptr);
    ~CGFXSurface9() override;
    CGFXSurface9(const CGFXSurface9&) = delete;
    CGFXSurface9& operator=(const CGFXSurface9&) = delete;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    HRESULT GetDesc(GFXSurfaceDesc* desc) override;
    HRESULT LockRect(GFXLockedRect* locked, const GFXRect* rect, GFXLOCKTYPE lockType) override;
    HRESULT UnlockRect() override;
    platform::IGfxSurface* GetD3DSurface() override;

private:
    platform::IGfxSurface* m_Surface = nullptr;   // one reference
};
