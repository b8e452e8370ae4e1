/*
 * Makes empty device textures, surfaces and render-to-surface objects and hands them out wrapped
 * as engine objects. Each creator checks the thread and the out pointer, acquires the device,
 * translates the engine's numbers into Direct3D 9's, calls the device and wraps the result. Except
 * for render-to-surface, a holder owns the new device object until its wrapper exists, so the
 * early returns need no cleanup of their own. The out pointer is written only on success, and the
 * caller then owns one reference.
 */
#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/Direct3D9/D3D9Renderer.h"
#include "engine/Renderer/Direct3D9/D3D9RendererUtility.h"
#include "engine/Renderer/Direct3D9/D3D9ResourceAccess.h"
#include "engine/Renderer/Direct3D9/DeviceRenderToSurface.h"
#include "engine/Renderer/Direct3D9/GFXRenderToSurface9.h"
#include "engine/Renderer/Direct3D9/GFXSurface9.h"
#include "engine/Renderer/Direct3D9/GFXTexture9.h"
#include "engine/Renderer/Direct3D9/GfxHolder.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "platform/gfx/IGfxDevice.h"

#include <new>

// Empty textures, surfaces and render-to-surface objects.

namespace
{
// The device interface takes the enum type while GetD3DFormat works on plain numbers. An unknown
// engine format arrives here as D3DFMT_UNKNOWN and not as an error, so it is left to the device's
// create call to accept or refuse it.
platform::D3DFORMAT ToDeviceFormat(uint32_t format)
{
    // The result may differ from the request: X8B8G8R8 is created as X8R8G8B8, for example.
    return platform::D3DFORMAT(GetD3DFormat(format));
}

// Wraps a made device texture (taking over its reference) and hands the
// engine object out with one reference.
template <class TDeviceTexture>
HRESULT HandOutTexture(CGfxHolder<TDeviceTexture>& made, GFXTEXTURETYPE kind, IGFXTexture** texture,
                       const char* allocationMessage)
{
    // The nothrow form turns a failed allocation into a null, which can be reported as an HRESULT
    // instead of an exception crossing the interface. The holder still owns the device texture at
    // this point.
    auto* object = new (std::nothrow) CGFXTexture9(made.Get(), kind);
    if (object == nullptr) {
        EchoDebugMessage("%s", allocationMessage);
        return E_OUTOFMEMORY;
    }
    // Only now may the holder let go: the wrapper has the reference. Detaching before the
    // allocation test would leak the texture on failure, and not detaching would leave both sides
    // owning one reference.
    made.Detach();
    // This is the caller's reference, taken before the pointer becomes visible outside.
    object->AddRef();
    *texture = object;
    return S_OK;
}

// The same handover as HandOutTexture for surfaces, which have no kind to record. The message may
// be null, in which case a failed allocation is reported by the return code alone.
HRESULT HandOutSurface(CGfxHolder<platform::IGfxSurface>& made, IGFXSurface** surface,
                       const char* allocationMessage)
{
    auto* object = new (std::nothrow) CGFXSurface9(made.Get());
    if (object == nullptr) {
        if (allocationMessage != nullptr) {
            EchoDebugMessage("%s", allocationMessage);
        }
        return E_OUTOFMEMORY;
    }
    made.Detach();
    object->AddRef();
    *surface = object;
    return S_OK;
}

// Looks up the usage and pool for an engine access number. The operation is only the name put into
// the log line. On false the placement must not be used; the creators turn it into E_INVALIDARG.
bool PlaceTexture(uint32_t access, SResourcePlacement& placement, const char* operation)
{
    if (GetTexturePlacement(access, placement)) {
        return true;
    }
    EchoDebugMessage("ERROR: (CD3D9Renderer) Unknown access type %u passed to ::%s.", access, operation);
    return false;
}
} // namespace

// A missing driver gives E_FAIL before the arguments are looked at; a null out pointer or an
// unknown access gives E_INVALIDARG. A failure of the device call is passed on with the device's
// own code.
HRESULT CD3D9Renderer::CreateTexture(IGFXTexture** texture, uint32_t width, uint32_t height, uint32_t levels,
                                     uint32_t format, uint32_t access)
{
    GFX_THREAD_ONLY();
    if (m_Driver == nullptr) {
        return E_FAIL;
    }
    SResourcePlacement placement;
    // The null test comes first, so a null out pointer is refused without looking up the access or
    // writing to the log.
    if (texture == nullptr || !PlaceTexture(access, placement, "CreateTexture")) {
        return E_INVALIDARG;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device ::CreateTexture.");
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxTexture> made;
    // The level count goes through untouched; Direct3D 9 reads 0 as a request for the whole mip
    // chain.
    const HRESULT hr = device->CreateTexture(width, height, levels, placement.usage, ToDeviceFormat(format),
                                             placement.pool, made.Receive());
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Failed to create a texture.");
        return hr;
    }
    // Direct3D 9 has no one-dimensional texture, so the kind is judged from the height: 256 x 1 is
    // recorded as 1D and 256 x 2 as 2D. The device texture is an ordinary 2D one in both cases.
    return HandOutTexture(made, height > 1 ? GFXTEXTURE_2D : GFXTEXTURE_1D, texture,
                          "ERROR: (CD3D9Renderer) Unable to allocate memory for a new renderer texture object.");
}

// Takes the same steps and gives the same error codes as CreateTexture, with the depth as a third
// dimension.
HRESULT CD3D9Renderer::CreateVolumeTexture(IGFXTexture** texture, uint32_t width, uint32_t height, uint32_t depth,
                                           uint32_t levels, uint32_t format, uint32_t access)
{
    GFX_THREAD_ONLY();
    if (m_Driver == nullptr) {
        return E_FAIL;
    }
    SResourcePlacement placement;
    if (texture == nullptr || !PlaceTexture(access, placement, "CreateVolumeTexture")) {
        return E_INVALIDARG;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device ::CreateVolumeTexture.");
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxVolumeTexture> made;
    const HRESULT hr = device->CreateVolumeTexture(width, height, depth, levels, placement.usage, ToDeviceFormat(format),
                                                   placement.pool, made.Receive());
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Failed to create a volume texture.");
        return hr;
    }
    // The kind is fixed here, so a volume of depth 1 still counts as a volume texture.
    return HandOutTexture(made, GFXTEXTURE_VOLUME, texture,
                          "ERROR: (CD3D9Renderer) Unable to allocate memory for a new renderer volume texture object.");
}

// One edge length serves for both dimensions, since the six faces of a cube texture are square and
// equal. The checks and error codes are those of CreateTexture.
HRESULT CD3D9Renderer::CreateCubeTexture(IGFXTexture** texture, uint32_t edgeLength, uint32_t levels,
                                         uint32_t format, uint32_t access)
{
    GFX_THREAD_ONLY();
    if (m_Driver == nullptr) {
        return E_FAIL;
    }
    SResourcePlacement placement;
    if (texture == nullptr || !PlaceTexture(access, placement, "CreateCubeTexture")) {
        return E_INVALIDARG;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device ::CreateCubeTexture.");
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxCubeTexture> made;
    const HRESULT hr = device->CreateCubeTexture(edgeLength, levels, placement.usage, ToDeviceFormat(format),
                                                 placement.pool, made.Receive());
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Failed to create a cube texture.");
        return hr;
    }
    return HandOutTexture(made, GFXTEXTURE_CUBE, texture,
                          "ERROR: (CD3D9Renderer) Unable to allocate memory for a new renderer cube texture object.");
}

// Reports failures only through its return code and writes nothing to the log itself. There is no
// access parameter, because the device call takes neither usage nor pool.
HRESULT CD3D9Renderer::CreateRenderTarget(IGFXSurface** surface, uint32_t width, uint32_t height, uint32_t format,
                                          uint32_t multisampleType, uint32_t multisampleQuality, bool lockable)
{
    GFX_THREAD_ONLY();
    // A null out pointer gives E_FAIL here, where the texture creators give E_INVALIDARG.
    if (surface == nullptr || m_Driver == nullptr) {
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxSurface> made;
    // A multisample type outside 1 to 16 becomes none, but the quality is passed on as given. The
    // lockable flag becomes the 0 or 1 that a Win32 BOOL expects.
    const HRESULT hr = device->CreateRenderTarget(
        width, height, ToDeviceFormat(format), platform::D3DMULTISAMPLE_TYPE(GetD3DMultisampleType(multisampleType)),
        multisampleQuality, lockable ? 1 : 0, made.Receive());
    if (FAILED(hr)) {
        return hr;
    }
    return HandOutSurface(made, surface, nullptr);
}

// Both formats are translated even when no depth stencil is wanted; the flag passed beside them
// tells the helper whether one is.
HRESULT CD3D9Renderer::CreateRenderToSurface(IGFXRenderToSurface** renderToSurface, uint32_t width, uint32_t height,
                                             uint32_t format, bool depthStencil, uint32_t depthStencilFormat)
{
    GFX_THREAD_ONLY();
    if (renderToSurface == nullptr) {
        return E_INVALIDARG;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) CreateRenderToSurface FAILED - Unable to query the Direct3D9 device "
                         "::CreateOffscreenPlainSurface.");
        return E_FAIL;
    }
    // A plain pointer and not a holder, so the reference that Create gives has to be released by
    // hand if the wrapper cannot be made.
    CDeviceRenderToSurface* made = nullptr;
    const HRESULT hr = CDeviceRenderToSurface::Create(device.Get(), width, height, ToDeviceFormat(format), depthStencil,
                                                      ToDeviceFormat(depthStencilFormat), &made);
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) CreateRenderToSurface FAILED - could not create D3DX Render To surface");
        return hr;
    }
    auto* object = new (std::nothrow) CGFXRenderToSurface9(made);
    if (object == nullptr) {
        // Nobody else owns the helper object yet. On the success path there is no such release,
        // because the wrapper keeps this reference.
        made->Release();
        EchoDebugMessage("ERROR: (CD3D9Renderer) CreateRenderToSurface FAILED - out of memory");
        return E_OUTOFMEMORY;
    }
    object->AddRef();
    *renderToSurface = object;
    return S_OK;
}

// A null out pointer gives E_FAIL and an unknown access E_INVALIDARG. The access is resolved
// before the device is acquired.
HRESULT CD3D9Renderer::CreateOffscreenPlainSurface(IGFXSurface** surface, uint32_t width, uint32_t height,
                                                   uint32_t format, uint32_t access)
{
    GFX_THREAD_ONLY();
    SResourcePlacement placement;
    if (surface == nullptr) {
        return E_FAIL;
    }
    if (!PlaceTexture(access, placement, "CreateOffscreenPlainSurface")) {
        return E_INVALIDARG;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device ::CreateOffscreenPlainSurface.");
        return E_FAIL;
    }
    // Plain surfaces take only the pool of the access table.
    CGfxHolder<platform::IGfxSurface> made;
    const HRESULT hr =
        device->CreateOffscreenPlainSurface(width, height, ToDeviceFormat(format), placement.pool, made.Receive());
    if (FAILED(hr)) {
        EchoDebugMessage(
            "ERROR: (CD3D9Renderer) Unable to create an offscreen surface in ::CreateOffscreenPlainSurface.");
        return hr;
    }
    return HandOutSurface(
        made, surface, "ERROR: (CD3D9Renderer) Unable to allocate memory for a surface in ::CreateOffscreenPlainSurface.");
}

// With discard set, Direct3D 9 may drop the depth contents after a present or when another depth
// surface is bound, so pass false if they must survive.
HRESULT CD3D9Renderer::CreateDepthStencilSurface(IGFXSurface** surface, uint32_t width, uint32_t height,
                                                 uint32_t format, uint32_t multisampleType,
                                                 uint32_t multisampleQuality, bool discard)
{
    GFX_THREAD_ONLY();
    if (surface == nullptr) {
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device ::CreateDepthStencilSurface.");
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxSurface> made;
    // Depth formats go through the same translation as colour formats: engine format 134 asks for
    // D24S8, and 132 asks for D24FS8 after a warning in the log.
    const HRESULT hr = device->CreateDepthStencilSurface(
        width, height, ToDeviceFormat(format), platform::D3DMULTISAMPLE_TYPE(GetD3DMultisampleType(multisampleType)),
        multisampleQuality, discard ? 1 : 0, made.Receive());
    if (FAILED(hr)) {
        EchoDebugMessage(
            "ERROR: (CD3D9Renderer) Unable to create a depth stencil surface in ::CreateDepthStencilSurface.");
        return hr;
    }
    return HandOutSurface(
        made, surface, "ERROR: (CD3D9Renderer) Unable to allocate memory for a surface in ::CreateDepthStencilSurface.");
}
