#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Renderer/Direct3D9/IGFXRenderToSurface9.h"
#include "engine/Renderer/IGFXRenderToSurface.h"

// Drawing into a surface other than the back buffer behind the engine's
// interface. It owns one reference to the device-side helper. It answers
// GFXIID_RENDER_TO_SURFACE9 with its device-specific face and
// GFXIID_RENDER_TO_SURFACE with its engine interface.
//
// Threads: graphics thread only.
class CGFXRenderToSurface9 : public CCoreUnknownImpl<IGFXRenderToSurface, IGFXRenderToSurface9>
{
public:
    // Takes over the caller's reference (may be null).
    explicit CGFXRenderToSurface9(CDeviceRenderToSurface* renderToSurface);
    ~CGFXRenderToSurface9() override;
    CGFXRenderToSurface9(const CGFXRenderToSurface9&) = delete;
    CGFXRenderToSurface9& operator=(const CGFXRenderToSurface9&) = delete;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    HRESULT BeginScene(IGFXSurface* surface, const GFXViewport* viewport) override;
    HRESULT EndScene(uint32_t filter) override;
    HRESULT GetDesc(GFXRenderToSurfaceDesc* desc) override;
    HRESULT OnLostDevice() override;
    HRESULT OnResetDevice() override;
    CDeviceRenderToSurface* GetD3DXRenderToSurface() override;

private:
    CDeviceRenderToSurface* m_RenderToSurface = nullptr;   // one reference
};
