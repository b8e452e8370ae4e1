/*
 * Puts 2D, 1D, volume and cube textures of the device behind one engine interface. The object
 * stores a base texture and the kind it was created with; a kind-specific call checks that kind
 * first, then asks the base texture for the matching typed interface and forwards to it. Results
 * are converted to engine structures, and single levels or cube faces are handed out wrapped as
 * CGFXSurface9. Calls on an object without a device texture return zero, null or E_FAIL, while the
 * priority is remembered regardless.
 */
#include "engine/Renderer/Direct3D9/GFXTexture9.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Direct3D9/D3D9RendererUtility.h"
#include "engine/Renderer/Direct3D9/GFXSurface9.h"
#include "engine/Renderer/Direct3D9/GfxHolder.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "platform/gfx/IGfxResources.h"

#include <cstring>
#include <new>

namespace
{
platform::SGfxGuid ToDeviceGuid(const GFXGuid& guid)
{
    platform::SGfxGuid out;
    // The copy length comes from the device type, so the engine GUID must hold at least as many
    // bytes.
    std::memcpy(out.bytes, guid.bytes, sizeof(out.bytes));
    return out;
}

platform::RECT ToTextureRect(const GFXRect& rect)
{
    return platform::RECT{rect.left, rect.top, rect.right, rect.bottom};
}

// Takes over the caller's reference to the surface, whatever the outcome: the wrapper keeps it, or
// it is released here when the allocation fails. On success the returned wrapper carries one
// reference for the caller.
IGFXSurface* WrapLevelSurface(platform::IGfxSurface* surface, const char* allocationMessage)
{
    CGFXSurface9* wrapper = new (std::nothrow) CGFXSurface9(surface);
    if (wrapper == nullptr) {
        // No wrapper exists to release the surface later, so without this the level's reference
        // would leak.
        surface->Release();
        EchoDebugMessage("%s", allocationMessage);
        return nullptr;
    }
    wrapper->AddRef();
    return wrapper;
}
} // namespace

CGFXTexture9::CGFXTexture9(platform::IGfxBaseTexture* texture, GFXTEXTURETYPE kind) : m_Kind(kind), m_Texture(texture)
{
}

CGFXTexture9::~CGFXTexture9()
{
    if (m_Texture != nullptr) {
        m_Texture->Release();
        m_Texture = nullptr;
    }
}

bool CGFXTexture9::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    // Only the device-specific interface can be queried; any other id clears the out pointer and
    // returns false.
    if (interfaceId != GFXIID_TEXTURE9) {
        *out = nullptr;
        return false;
    }
    AddRef();
    *out = static_cast<IGFXTexture9*>(this);
    return true;
}

GFXTEXTURETYPE CGFXTexture9::GetType() const
{
    return m_Kind;
}

uint32_t CGFXTexture9::GetLevelCount()
{
    // Zero here means there is no device texture.
    return m_Texture != nullptr ? m_Texture->GetLevelCount() : 0;
}

uint32_t CGFXTexture9::SetLOD(uint32_t level)
{
    // Without a device texture the result is 0, the same value as the most detailed level, so it
    // cannot serve as an error check.
    return m_Texture != nullptr ? m_Texture->SetLOD(level) : 0;
}

uint32_t CGFXTexture9::GetLOD()
{
    return m_Texture != nullptr ? m_Texture->GetLOD() : 0;
}

void CGFXTexture9::SetPriority(GFXTEXTUREPRIORITY level)
{
    // The engine value is stored before the device is told, so GetPriority answers from this field
    // without converting a device priority back.
    m_Priority = level;
    if (m_Texture != nullptr) {
        m_Texture->SetPriority(GetD3DResourcePriority(level));
    }
}

GFXTEXTUREPRIORITY CGFXTexture9::GetPriority() const
{
    return m_Priority;
}

HRESULT CGFXTexture9::SetPrivateData(const GFXGuid& guid, const void* data, uint32_t bytes, uint32_t flags)
{
    return m_Texture != nullptr ? m_Texture->SetPrivateData(ToDeviceGuid(guid), data, bytes, flags) : E_FAIL;
}

HRESULT CGFXTexture9::GetPrivateData(const GFXGuid& guid, void* data, uint32_t* bytes)
{
    return m_Texture != nullptr ? m_Texture->GetPrivateData(ToDeviceGuid(guid), data, bytes) : E_FAIL;
}

HRESULT CGFXTexture9::FreePrivateData(const GFXGuid& guid)
{
    return m_Texture != nullptr ? m_Texture->FreePrivateData(ToDeviceGuid(guid)) : E_FAIL;
}

// GetTextureSurfaceLevel accepts 1D textures through this test, while GetLevelDesc, LockRect and
// UnlockRect insist on the 2D kind. The pixels of a 1D texture are therefore reached through its
// level surface.
bool CGFXTexture9::IsFlat() const
{
    return m_Kind == GFXTEXTURE_1D || m_Kind == GFXTEXTURE_2D;
}

HRESULT CGFXTexture9::GetLevelDesc(uint32_t level, GFXSurfaceDesc* desc)
{
    if (m_Kind != GFXTEXTURE_2D || desc == nullptr) {
        return E_FAIL;
    }
    // The holder owns the typed interface for the length of the call, so the early returns need no
    // release of their own. It is tested before use because the query can yield null.
    CGfxHolder<platform::IGfxTexture> texture(GetD3DTexture());
    platform::D3DSURFACE_DESC d3dDesc;
    if (!texture || FAILED(texture->GetLevelDesc(level, &d3dDesc))) {
        return E_FAIL;
    }
    GetGFXSurfaceDesc(desc, d3dDesc);
    return S_OK;
}

IGFXSurface* CGFXTexture9::GetTextureSurfaceLevel(uint32_t level)
{
    if (!IsFlat()) {
        return nullptr;
    }
    CGfxHolder<platform::IGfxTexture> texture(GetD3DTexture());
    platform::IGfxSurface* surface = nullptr;
    // Success with a null surface counts as failure as well, since WrapLevelSurface would
    // otherwise wrap nothing.
    if (!texture || FAILED(texture->GetSurfaceLevel(level, &surface)) || surface == nullptr) {
        EchoDebugMessage("ERROR: (CGFXTexture9) Unable to retrieve surface pointer from a 2D texture object.");
        return nullptr;
    }
    return WrapLevelSurface(surface, "ERROR: (CGFXTexture9) Unable to allocate memory for a new surface instance in "
                                "::GetTextureSurfaceLevel.");
}

HRESULT CGFXTexture9::LockRect(GFXLOCKTYPE lockType, uint32_t level, GFXLockedRect* locked, const GFXRect* rect)
{
    if (m_Kind != GFXTEXTURE_2D || locked == nullptr) {
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxTexture> texture(GetD3DTexture());
    if (!texture) {
        return E_FAIL;
    }
    platform::RECT d3dRect;
    if (rect != nullptr) {
        d3dRect = ToTextureRect(*rect);
    }
    platform::D3DLOCKED_RECT d3dLocked;
    const HRESULT hr =
        texture->LockRect(level, &d3dLocked, rect != nullptr ? &d3dRect : nullptr, GetD3DLockFlags(lockType));
    // The output is left untouched when the lock fails, so callers must check the result before
    // using the pointer or pitch.
    if (SUCCEEDED(hr)) {
        locked->pitch = d3dLocked.Pitch;
        locked->bits = d3dLocked.pBits;
    }
    return hr;
}

HRESULT CGFXTexture9::UnlockRect(uint32_t level)
{
    if (m_Kind != GFXTEXTURE_2D) {
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxTexture> texture(GetD3DTexture());
    return texture ? texture->UnlockRect(level) : E_FAIL;
}

HRESULT CGFXTexture9::GetVolumeLevelDesc(uint32_t level, GFXVolumeDesc* desc)
{
    if (m_Kind != GFXTEXTURE_VOLUME || desc == nullptr) {
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxVolumeTexture> texture(GetD3DVolumeTexture());
    platform::D3DVOLUME_DESC d3dDesc;
    if (!texture || FAILED(texture->GetLevelDesc(level, &d3dDesc))) {
        return E_FAIL;
    }
    GetGFXVolumeDesc(desc, d3dDesc);
    return S_OK;
}

ICoreUnknown* CGFXTexture9::GetVolumeLevel(uint32_t /*level*/)
{
    return nullptr;
}

HRESULT CGFXTexture9::LockBox(GFXLOCKTYPE lockType, uint32_t level, GFXLockedBox* locked, const GFXBox* box)
{
    // Unlike LockRect, where a null rectangle means the whole level, a box is required here; a
    // caller wanting the whole volume passes its full extent.
    if (m_Kind != GFXTEXTURE_VOLUME || locked == nullptr || box == nullptr) {
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxVolumeTexture> texture(GetD3DVolumeTexture());
    if (!texture) {
        return E_FAIL;
    }
    // The device box lists front and back last, after the four rectangle edges, so the order of
    // these initialisers matters.
    const platform::D3DBOX d3dBox{box->left, box->top, box->right, box->bottom, box->front, box->back};
    platform::D3DLOCKED_BOX d3dLocked;
    const HRESULT hr = texture->LockBox(level, &d3dLocked, &d3dBox, GetD3DLockFlags(lockType));
    if (SUCCEEDED(hr)) {
        // The row pitch steps from one row to the next and the slice pitch from one depth slice to
        // the next; both are in bytes and may exceed the tightly packed size.
        locked->rowPitch = d3dLocked.RowPitch;
        locked->slicePitch = d3dLocked.SlicePitch;
        locked->bits = d3dLocked.pBits;
    }
    return hr;
}

HRESULT CGFXTexture9::UnlockBox(uint32_t level)
{
    if (m_Kind != GFXTEXTURE_VOLUME) {
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxVolumeTexture> texture(GetD3DVolumeTexture());
    return texture ? texture->UnlockBox(level) : E_FAIL;
}

IGFXSurface* CGFXTexture9::GetCubeMapSurface(GFXCUBEMAPFACE face, uint32_t level)
{
    if (m_Kind != GFXTEXTURE_CUBE) {
        return nullptr;
    }
    // A face level is an ordinary 2D surface, so it goes out through the same wrapper as a flat
    // texture's level. The caller locks and releases it like any other surface.
    CGfxHolder<platform::IGfxCubeTexture> texture(GetD3DCubeTexture());
    platform::IGfxSurface* surface = nullptr;
    if (!texture || FAILED(texture->GetCubeMapSurface(GetD3DCubeMapFace(face), level, &surface)) ||
        surface == nullptr) {
        EchoDebugMessage("ERROR: (CGFXTexture9) Unable to retrieve surface pointer from a 2D texture object.");
        return nullptr;
    }
    return WrapLevelSurface(surface, "ERROR: (CGFXTexture9) Unable to allocate memory for a new surface instance in "
                                "::GetTextureSurfaceLevel.");
}

HRESULT CGFXTexture9::LockCubeRect(GFXCUBEMAPFACE /*face*/, uint32_t /*level*/, GFXLockedRect* /*locked*/,
                                   const GFXRect* /*rect*/, GFXLOCKTYPE /*lockType*/)
{
    return E_FAIL;
}

HRESULT CGFXTexture9::UnlockCubeRect(GFXCUBEMAPFACE face, uint32_t level)
{
    if (m_Kind != GFXTEXTURE_CUBE) {
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxCubeTexture> texture(GetD3DCubeTexture());
    return texture ? texture->UnlockRect(GetD3DCubeMapFace(face), level) : E_FAIL;
}

void CGFXTexture9::SetReleaseCheck(bool check)
{
    m_ReleaseCheck = check;
}

platform::IGfxBaseTexture* CGFXTexture9::GetD3DBaseTexture()
{
    // The caller receives an added reference and must release it, separate from the one this
    // object keeps.
    if (m_Texture != nullptr) {
        m_Texture->AddRef();
    }
    return m_Texture;
}

platform::IGfxTexture* CGFXTexture9::GetD3DTexture()
{
    // The stored pointer is of the base type, so the typed interface is obtained by a query
    // instead of a cast. The kind-specific methods above reach the device through this and the two
    // queries below.
    return m_Texture != nullptr ? m_Texture->QueryTexture() : nullptr;
}

platform::IGfxCubeTexture* CGFXTexture9::GetD3DCubeTexture()
{
    return m_Texture != nullptr ? m_Texture->QueryCubeTexture() : nullptr;
}

platform::IGfxVolumeTexture* CGFXTexture9::GetD3DVolumeTexture()
{
    return m_Texture != nullptr ? m_Texture->QueryVolumeTexture() : nullptr;
}
