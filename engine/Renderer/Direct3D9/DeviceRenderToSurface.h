#pragma once

#include "platform/gfx/GfxRecords.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/os/HResult.h"

#include <cstdint>

namespace platform
{
class IGfxDevice;
class IGfxSurface;
} // namespace platform

// Draws a scene into a surface other than the device's render target: the
// device-side helper behind the engine's render-to-surface objects. Between
// BeginScene and EndScene the device draws into the given surface, with a
// depth-stencil surface of this object's own when it was made with one;
// EndScene puts the device's previous target, depth-stencil surface and
// viewport back. A surface the device cannot draw into (a plain texture's
// level, such as a dynamic one) is drawn through a render target of this
// object's own of its size and format, copied into it at EndScene.
//
// Lifetime: reference counted like the device's objects; Create gives one
// reference. It holds a reference to its device. Its depth-stencil surface
// lives in the default pool: OnLostDevice lets it go (a device reset needs
// that) and OnResetDevice makes it again.
//
// Threads: the device's thread.
class CDeviceRenderToSurface
{
public:
    // E_INVALIDARG for a null device or out pointer or a size of 0; the
    // device's result when the depth-stencil surface cannot be made.
    static HRESULT Create(platform::IGfxDevice* device, uint32_t width, uint32_t height, platform::D3DFORMAT format,
                          bool depthStencil, platform::D3DFORMAT depthStencilFormat,
                          CDeviceRenderToSurface** out);

    uint32_t AddRef();
    uint32_t Release();

    // D3DERR_INVALIDCALL inside a scene already begun or for a null
    // surface; a null viewport leaves the one that setting the target gives
    // (the whole surface).
    HRESULT BeginScene(platform::IGfxSurface* surface, const platform::D3DVIEWPORT9* viewport);
    // imageFilter (IMAGE_FILTER flags) is accepted for the mip levels of a
    // texture target; the device's targets are single levels, so none are
    // rebuilt here. D3DERR_INVALIDCALL outside a scene.
    HRESULT EndScene(uint32_t imageFilter);
    HRESULT OnLostDevice();
    HRESULT OnResetDevice();

    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    platform::D3DFORMAT GetFormat() const { return m_Format; }
    bool HasDepthStencil() const { return m_DepthStencil; }
    platform::D3DFORMAT GetDepthStencilFormat() const { return m_DepthStencilFormat; }
    bool IsInScene() const { return m_InScene; }

private:
    CDeviceRenderToSurface() = default;
    ~CDeviceRenderToSurface();
    CDeviceRenderToSurface(const CDeviceRenderToSurface&) = delete;
    CDeviceRenderToSurface& operator=(const CDeviceRenderToSurface&) = delete;

    HRESULT MakeDepthSurface();
    // The render target that stands in for a surface of that description.
    HRESULT TakeStandIn(const platform::D3DSURFACE_DESC& desc, platform::IGfxSurface** target);
    void Restore();

    uint32_t m_RefCount = 1;
    platform::IGfxDevice* m_Device = nullptr;   // one reference
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    platform::D3DFORMAT m_Format = platform::D3DFMT_UNKNOWN;
    bool m_DepthStencil = false;
    platform::D3DFORMAT m_DepthStencilFormat = platform::D3DFMT_UNKNOWN;
    platform::IGfxSurface* m_DepthSurface = nullptr;   // one reference; null while lost
    // What BeginScene replaced, put back by EndScene.
    bool m_InScene = false;
    platform::IGfxSurface* m_SavedTarget = nullptr;   // one reference
    platform::IGfxSurface* m_SavedDepth = nullptr;    // one reference; null when there was none
    platform::D3DVIEWPORT9 m_SavedViewport;
    // The stand-in render target, kept for the next scene of the same size
    // and format; one reference; default pool, so let go of at a loss.
    platform::IGfxSurface* m_StandIn = nullptr;
    // Where the stand-in's picture goes at EndScene; one reference while in
    // a scene drawn through the stand-in.
    platform::IGfxSurface* m_Destination = nullptr;
};
