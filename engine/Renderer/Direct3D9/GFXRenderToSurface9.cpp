/*
 * Passes scene calls from the engine's interface to a device-side helper, converting the surface,
 * viewport, filter and formats on the way. The helper may be null: beginning or ending a scene
 * then fails, while lost and reset notices succeed with nothing to do.
 */
#include "engine/Renderer/Direct3D9/GFXRenderToSurface9.h"

#include "engine/Renderer/Direct3D9/D3D9RendererUtility.h"
#include "engine/Renderer/Direct3D9/DeviceRenderToSurface.h"
#include "engine/Renderer/Direct3D9/GfxHolder.h"
#include "engine/Renderer/Direct3D9/IGFXSurface9.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/IGFXSurface.h"
#include "platform/gfx/IGfxResources.h"

CGFXRenderToSurface9::CGFXRenderToSurface9(CDeviceRenderToSurface* renderToSurface)
    : m_RenderToSurface(renderToSurface)
{
}

CGFXRenderToSurface9::~CGFXRenderToSurface9()
{
    if (m_RenderToSurface != nullptr) {
        m_RenderToSurface->Release();
        m_RenderToSurface = nullptr;
    }
}

// The two bases can lie at different addresses, so each id needs its own cast, and the caller must
// turn the void pointer back into exactly that type. On success the added reference belongs to the
// caller.
bool CGFXRenderToSurface9::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId == GFXIID_RENDER_TO_SURFACE9) {
        AddRef();
        *out = static_cast<IGFXRenderToSurface9*>(this);
        return true;
    }
    if (interfaceId == GFXIID_RENDER_TO_SURFACE) {
        AddRef();
        *out = static_cast<IGFXRenderToSurface*>(this);
        return true;
    }
    *out = nullptr;
    return false;
}

HRESULT CGFXRenderToSurface9::BeginScene(IGFXSurface* surface, const GFXViewport* viewport)
{
    if (surface == nullptr || viewport == nullptr) {
        return E_INVALIDARG;
    }
    void* out = nullptr;
    // The helper is tested first, so no surface reference is taken when there is nothing to draw
    // with.
    if (m_RenderToSurface == nullptr || !surface->QueryInterface(GFXIID_SURFACE9, &out)) {
        return E_FAIL;
    }
    CGfxHolder<IGFXSurface9> wrapper(static_cast<IGFXSurface9*>(out));
    // Declared after wrapper and so destroyed before it; both holders last until the helper's
    // BeginScene has returned.
    CGfxHolder<platform::IGfxSurface> deviceSurface(wrapper->GetD3DSurface());
    if (!deviceSurface) {
        return E_FAIL;
    }
    platform::D3DVIEWPORT9 deviceViewport;
    GetD3DViewport(&deviceViewport, *viewport);
    return m_RenderToSurface->BeginScene(deviceSurface.Get(), &deviceViewport);
}

HRESULT CGFXRenderToSurface9::EndScene(uint32_t filter)
{
    if (m_RenderToSurface == nullptr) {
        return E_FAIL;
    }
    return m_RenderToSurface->EndScene(GetD3DXFilter(filter));
}

HRESULT CGFXRenderToSurface9::GetDesc(GFXRenderToSurfaceDesc* desc)
{
    if (desc == nullptr) {
        return E_INVALIDARG;
    }
    if (m_RenderToSurface == nullptr) {
        return S_OK;
    }
    desc->width = m_RenderToSurface->GetWidth();
    desc->height = m_RenderToSurface->GetHeight();
    desc->format = GetGFXFormat(m_RenderToSurface->GetFormat());
    desc->depthStencil = m_RenderToSurface->HasDepthStencil() ? 1 : 0;
    desc->depthStencilFormat = GetGFXFormat(m_RenderToSurface->GetDepthStencilFormat());
    return S_OK;
}

HRESULT CGFXRenderToSurface9::OnLostDevice()
{
    return m_RenderToSurface != nullptr ? m_RenderToSurface->OnLostDevice() : S_OK;
}

HRESULT CGFXRenderToSurface9::OnResetDevice()
{
    return m_RenderToSurface != nullptr ? m_RenderToSurface->OnResetDevice() : S_OK;
}

// The caller gets a reference of its own to release, besides the one kept here; a null helper
// comes back as null.
CDeviceRenderToSurface* CGFXRenderToSurface9::GetD3DXRenderToSurface()
{
    if (m_RenderToSurface != nullptr) {
        m_RenderToSurface->AddRef();
    }
    return m_RenderToSurface;
}
