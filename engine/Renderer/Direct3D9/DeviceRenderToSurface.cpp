#include "engine/Renderer/Direct3D9/DeviceRenderToSurface.h"

#include "platform/gfx/GfxResult.h"
#include "platform/gfx/IGfxDevice.h"

#include <new>

HRESULT CDeviceRenderToSurface::Create(platform::IGfxDevice* device, uint32_t width, uint32_t height,
                                       platform::D3DFORMAT format, bool depthStencil,
                                       platform::D3DFORMAT depthStencilFormat, CDeviceRenderToSurface** out)
{
    if (out == nullptr) {
        return E_INVALIDARG;
    }
    *out = nullptr;
    // The out pointer is already null here, so a caller sees null after each later failure.
    if (device == nullptr || width == 0 || height == 0) {
        return E_INVALIDARG;
    }
    CDeviceRenderToSurface* made = new (std::nothrow) CDeviceRenderToSurface();
    if (made == nullptr) {
        return E_OUTOFMEMORY;
    }
    device->AddRef();
    made->m_Device = device;
    made->m_Width = width;
    made->m_Height = height;
    made->m_Format = format;
    made->m_DepthStencil = depthStencil;
    made->m_DepthStencilFormat = depthStencilFormat;
    const HRESULT hr = made->MakeDepthSurface();
    if (FAILED(hr)) {
        made->Release();
        return hr;
    }
    *out = made;
    return S_OK;
}

CDeviceRenderToSurface::~CDeviceRenderToSurface()
{
    if (m_InScene) {
        Restore();
    }
    if (m_DepthSurface != nullptr) {
        m_DepthSurface->Release();
    }
    if (m_StandIn != nullptr) {
        m_StandIn->Release();
    }
    if (m_Device != nullptr) {
        m_Device->Release();
    }
}

uint32_t CDeviceRenderToSurface::AddRef()
{
    return ++m_RefCount;
}

uint32_t CDeviceRenderToSurface::Release()
{
    // The count is kept in a local because the member no longer exists once the object has deleted
    // itself.
    const uint32_t count = --m_RefCount;
    if (count == 0) {
        delete this;
    }
    return count;
}

// Does nothing when no depth surface was asked for or one is already held, so Create and
// OnResetDevice can both call it.
HRESULT CDeviceRenderToSurface::MakeDepthSurface()
{
    if (!m_DepthStencil || m_DepthSurface != nullptr) {
        return S_OK;
    }
    return m_Device->CreateDepthStencilSurface(m_Width, m_Height, m_DepthStencilFormat, platform::D3DMULTISAMPLE_NONE,
                                               0, 1, &m_DepthSurface);
}

HRESULT CDeviceRenderToSurface::BeginScene(platform::IGfxSurface* surface, const platform::D3DVIEWPORT9* viewport)
{
    if (m_InScene || surface == nullptr) {
        return platform::D3DERR_INVALIDCALL;
    }
    if (m_DepthStencil && m_DepthSurface == nullptr) {
        // Lost and not yet made again.
        return platform::D3DERR_INVALIDCALL;
    }
    HRESULT hr = m_Device->GetRenderTarget(0, &m_SavedTarget);
    if (FAILED(hr)) {
        return hr;
    }
    // A device with no depth surface bound reports failure here; that is a valid state, remembered
    // as null and bound again as null by Restore.
    if (FAILED(m_Device->GetDepthStencilSurface(&m_SavedDepth))) {
        m_SavedDepth = nullptr;
    }
    m_Device->GetViewport(&m_SavedViewport);
    // Set only once the old state is saved: the earlier returns have nothing to undo, while
    // failures below go through Restore.
    m_InScene = true;

    // A surface that is no render target is drawn through the stand-in.
    platform::IGfxSurface* drawInto = surface;
    platform::D3DSURFACE_DESC desc;
    if (SUCCEEDED(surface->GetDesc(&desc)) && (desc.Usage & platform::D3DUSAGE_RENDERTARGET) == 0) {
        hr = TakeStandIn(desc, &drawInto);
        if (FAILED(hr)) {
            Restore();
            return hr;
        }
        // The reference keeps the destination alive until EndScene has copied into it; Restore
        // drops it.
        surface->AddRef();
        m_Destination = surface;
    }
    hr = m_Device->SetRenderTarget(0, drawInto);
    if (SUCCEEDED(hr)) {
        // Without a depth surface of its own this passes null, so the previous one, whose size may
        // not fit, is not used in the pass.
        hr = m_Device->SetDepthStencilSurface(m_DepthSurface);
    }
    // Comes after SetRenderTarget, which in Direct3D 9 resets the viewport to the whole target; a
    // null viewport therefore means the full surface.
    if (SUCCEEDED(hr) && viewport != nullptr) {
        hr = m_Device->SetViewport(viewport);
    }
    if (SUCCEEDED(hr)) {
        hr = m_Device->BeginScene();
    }
    if (FAILED(hr)) {
        Restore();
    }
    return hr;
}

HRESULT CDeviceRenderToSurface::EndScene(uint32_t /*imageFilter*/)
{
    if (!m_InScene) {
        return platform::D3DERR_INVALIDCALL;
    }
    HRESULT hr = m_Device->EndScene();
    // The copy has to precede Restore, which releases m_Destination. Both surfaces match in size
    // and format, so no filter is needed. If EndScene and the copy both fail, the EndScene error
    // is returned.
    if (m_Destination != nullptr && m_StandIn != nullptr) {
        const HRESULT copied = m_Device->StretchRect(m_StandIn, nullptr, m_Destination, nullptr, platform::D3DTEXF_NONE);
        if (SUCCEEDED(hr)) {
            hr = copied;
        }
    }
    Restore();
    return hr;
}

HRESULT CDeviceRenderToSurface::TakeStandIn(const platform::D3DSURFACE_DESC& desc, platform::IGfxSurface** target)
{
    if (m_StandIn != nullptr) {
        platform::D3DSURFACE_DESC held;
        if (SUCCEEDED(m_StandIn->GetDesc(&held)) && held.Width == desc.Width && held.Height == desc.Height &&
            held.Format == desc.Format) {
            *target = m_StandIn;
            return S_OK;
        }
        m_StandIn->Release();
        m_StandIn = nullptr;
    }
    const HRESULT hr = m_Device->CreateRenderTarget(desc.Width, desc.Height, desc.Format, platform::D3DMULTISAMPLE_NONE,
                                                    0, 0, &m_StandIn);
    if (FAILED(hr)) {
        m_StandIn = nullptr;
        return hr;
    }
    *target = m_StandIn;
    return S_OK;
}

void CDeviceRenderToSurface::Restore()
{
    if (m_Destination != nullptr) {
        m_Destination->Release();
        m_Destination = nullptr;
    }
    if (m_SavedTarget != nullptr) {
        m_Device->SetRenderTarget(0, m_SavedTarget);
        m_SavedTarget->Release();
        m_SavedTarget = nullptr;
    }
    m_Device->SetDepthStencilSurface(m_SavedDepth);
    if (m_SavedDepth != nullptr) {
        m_SavedDepth->Release();
        m_SavedDepth = nullptr;
    }
    // Last, because binding the saved target above would overwrite the viewport.
    m_Device->SetViewport(&m_SavedViewport);
    m_InScene = false;
}

HRESULT CDeviceRenderToSurface::OnLostDevice()
{
    if (m_InScene) {
        m_Device->EndScene();
        Restore();
    }
    // Direct3D 9 refuses a reset while such surfaces are still held. The pointers are nulled so
    // that MakeDepthSurface and TakeStandIn create new ones.
    if (m_DepthSurface != nullptr) {
        m_DepthSurface->Release();
        m_DepthSurface = nullptr;
    }
    if (m_StandIn != nullptr) {
        m_StandIn->Release();
        m_StandIn = nullptr;
    }
    return S_OK;
}

HRESULT CDeviceRenderToSurface::OnResetDevice()
{
    return MakeDepthSurface();
}
