/*
 * Puts a device surface behind the engine's surface interface, translating descriptions,
 * rectangles and lock flags on the way in and out. The wrapper holds its device reference until
 * destruction, and description, lock and unlock calls answer E_FAIL when there is no surface.
 */
#include "engine/Renderer/Direct3D9/GFXSurface9.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Direct3D9/D3D9RendererUtility.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "platform/gfx/IGfxResources.h"

CGFXSurface9::CGFXSurface9(platform::IGfxSurface* surface) : m_Surface(surface) {}

CGFXSurface9::~CGFXSurface9()
{
    if (m_Surface != nullptr) {
        m_Surface->Release();
        m_Surface = nullptr;
    }
}

bool CGFXSurface9::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != GFXIID_SURFACE9) {
        *out = nullptr;
        return false;
    }
    // The returned interface carries its own reference, which the caller releases.
    AddRef();
    *out = static_cast<IGFXSurface9*>(this);
    return true;
}

HRESULT CGFXSurface9::GetDesc(GFXSurfaceDesc* desc)
{
    if (m_Surface == nullptr || desc == nullptr) {
        return E_FAIL;
    }
    platform::D3DSURFACE_DESC d3dDesc;
    const HRESULT hr = m_Surface->GetDesc(&d3dDesc);
    // The caller's description is written only on success.
    if (SUCCEEDED(hr)) {
        GetGFXSurfaceDesc(desc, d3dDesc);
    }
    return hr;
}

HRESULT CGFXSurface9::LockRect(GFXLockedRect* locked, const GFXRect* rect, GFXLOCKTYPE lockType)
{
    if (m_Surface == nullptr || locked == nullptr) {
        return E_FAIL;
    }
    platform::RECT d3dRect;
    if (rect != nullptr) {
        d3dRect = platform::RECT{rect->left, rect->top, rect->right, rect->bottom};
    }
    platform::D3DLOCKED_RECT d3dLocked;
    // A null rectangle is passed on as null, which locks the whole surface.
    const HRESULT hr = m_Surface->LockRect(&d3dLocked, rect != nullptr ? &d3dRect : nullptr, GetD3DLockFlags(lockType));
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: (CGFXSurface9) Unable to lock surface.");
        return hr;
    }
    locked->pitch = d3dLocked.Pitch;
    locked->bits = d3dLocked.pBits;
    return S_OK;
}

HRESULT CGFXSurface9::UnlockRect()
{
    return m_Surface != nullptr ? m_Surface->UnlockRect() : E_FAIL;
}

platform::IGfxSurface* CGFXSurface9::GetD3DSurface()
{
    // The caller gets an added reference and must release it; null when the wrapper is empty.
    if (m_Surface != nullptr) {
        m_Surface->AddRef();
    }
    return m_Surface;
}
