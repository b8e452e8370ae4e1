/*
 * Carries out the renderer's per-frame work on the Direct3D 9 device: clearing, states,
 * transforms, lights, surfaces, buffers and draws. A typical method takes the device through
 * AcquireDevice into a holder, translates engine values or unwraps engine objects to their device
 * counterparts, makes one device call and returns its result. Getters run the translation
 * backwards, and surfaces from the device are wrapped before they are handed out. Two pieces of
 * state link the calls: the topology set by SetPrimitiveTopology shapes later draws, and the
 * frequency of stream 0 decides whether an indexed draw counts as instanced. Draws also add to
 * m_FrameStats.
 */
#include "engine/Renderer/Direct3D9/D3D9Renderer.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/Direct3D9/D3D9RendererUtility.h"
#include "engine/Renderer/Direct3D9/GFXSurface9.h"
#include "engine/Renderer/Direct3D9/GfxHolder.h"
#include "engine/Renderer/Direct3D9/IGFXBuffer9.h"
#include "engine/Renderer/Direct3D9/IGFXInputLayout9.h"
#include "engine/Renderer/Direct3D9/IGFXMesh9.h"
#include "engine/Renderer/Direct3D9/IGFXSurface9.h"
#include "engine/Renderer/Direct3D9/IGFXTexture9.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/GFXSamplerStates.h"
#include "engine/Renderer/GFXTextureStages.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXInputLayout.h"
#include "engine/Renderer/IGFXMesh.h"
#include "engine/Renderer/IGFXSurface.h"
#include "engine/Renderer/IGFXTexture.h"
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/IGfxDevice.h"

#include <cstring>
#include <new>

namespace
{
uint32_t ToColourByte(float component)
{
    if (component >= 1.0f) {
        return 255;
    }
    if (component <= 0.0f) {
        return 0;
    }
    return uint32_t(component * 255.0f + 0.5f);
}

platform::RECT ToDeviceRect(const GFXRect& rect)
{
    return platform::RECT{rect.left, rect.top, rect.right, rect.bottom};
}

// Returns 0 for a type with no counterpart. No Direct3D 9 transform has the number 0, so
// SetTransform and GetTransform can use it as the sign to refuse.
uint32_t ToDeviceTransform(uint32_t type)
{
    switch (type) {
    case GFXTS_WORLD:
        return platform::D3DTS_WORLD;
    case GFXTS_VIEW:
        return platform::D3DTS_VIEW;
    case GFXTS_PROJECTION:
        return platform::D3DTS_PROJECTION;
    default:
        // The palette's matrices are the device's world matrices of the
        // same index.
        if (type >= GFXTS_WORLDMATRIX_FIRST && type < GFXTS_WORLDMATRIX(GFX_BLEND_PALETTE_SIZE)) {
            // The engine index is counted from the first palette matrix: GFXTS_WORLDMATRIX_FIRST +
            // 5 becomes the device's world matrix 5. The upper bound is exclusive, so the last
            // index accepted is GFX_BLEND_PALETTE_SIZE - 1.
            return platform::D3DTS_WORLDMATRIX(type - GFXTS_WORLDMATRIX_FIRST);
        }
        return 0;
    }
}

// Relies on the numbering of the sampler types: everything up to GFXSAMP_ADDRESSW has its value
// translated as an address mode. A new type numbered in that range would be translated too.
bool IsAddressSampler(uint32_t type)
{
    return type <= GFXSAMP_ADDRESSW;
}

// Both ends belong to the range, and so does whatever is numbered between them. Types outside this
// and the address range carry plain numbers that need no translation.
bool IsFilterSampler(uint32_t type)
{
    return type >= GFXSAMP_MAGFILTER && type <= GFXSAMP_MIPFILTER;
}

// The type decides which table the value goes through, as the same number means different things
// for an operation, an argument or a transform flag. What no test picks out is taken as a texture
// argument, so a new stage type holding a plain number needs a case of its own.
uint32_t ToDeviceStageValue(uint32_t type, uint32_t value)
{
    if (type == GFXTSS_COLOROP || type == GFXTSS_ALPHAOP) {
        return GetD3DTextureOp(value);
    }
    // Bump mapping values are floats carried bit for bit in the integer; a table lookup would
    // destroy them.
    if ((type >= GFXTSS_BUMPENVMAT00 && type <= GFXTSS_BUMPENVLOFFSET) || type >= GFXTSS_FORCE_DWORD) {
        return value;
    }
    if (type == GFXTSS_TEXTURETRANSFORMFLAGS) {
        return GetD3DTextureTransformFlags(value);
    }
    return GetD3DTextureArg(value);
}

// The way back for GetTextureStageState: device values go through the reverse tables, and bump
// mapping values and types above GFXTSS_CONSTANT come back untouched.
uint32_t ToEngineStageValue(uint32_t type, uint32_t value)
{
    if (type == GFXTSS_COLOROP || type == GFXTSS_ALPHAOP) {
        return GetGFXTextureOp(value);
    }
    if ((type >= GFXTSS_BUMPENVMAT00 && type <= GFXTSS_BUMPENVLOFFSET) || type > GFXTSS_CONSTANT) {
        return value;
    }
    if (type == GFXTSS_TEXTURETRANSFORMFLAGS) {
        return GetGFXTextureTransformFlags(value);
    }
    return GetGFXTextureArg(value);
}

// The device has no error-description function: a few words for the codes
// that StretchRect gives, beside the code's name.
const char* DescribeResult(HRESULT result)
{
    switch (result) {
    case platform::D3DERR_INVALIDCALL:
        return "Invalid call";
    case platform::D3DERR_NOTAVAILABLE:
        return "This device does not support the queried technique";
    case platform::D3DERR_DEVICELOST:
        return "The device is lost";
    case platform::D3DERR_OUTOFVIDEOMEMORY:
        return "Out of video memory";
    default:
        return "Unspecified error";
    }
}

// The device surface inside an engine surface, with a reference; null when
// the object does not wrap one.
platform::IGfxSurface* UnwrapSurface(IGFXSurface* surface)
{
    void* out = nullptr;
    if (surface == nullptr || !surface->QueryInterface(GFXIID_SURFACE9, &out)) {
        return nullptr;
    }
    // QueryInterface gave a reference to the wrapper; the holder returns it on the way out, while
    // the device surface keeps the reference meant for the caller.
    CGfxHolder<IGFXSurface9> wrapper(static_cast<IGFXSurface9*>(out));
    return wrapper->GetD3DSurface();
}

// What binding a vertex or an index buffer logs; tools match these lines
// word for word.
struct SBufferBindLog
{
    // The messages are filled in by position in SetVertexBuffer and SetIndexBuffer. As all three
    // have the same type, a changed order here would compile and log the wrong line.
    const char* noDeviceBuffer;
    const char* noDevice;
    const char* bindFailed;
};

// Hands bind the device buffer of one kind inside an engine buffer. A null
// object or one that is no device buffer fails quietly with E_FAIL; a buffer
// of the other kind or no device (borrowed, may be null) fail with a line,
// and bind's failure is logged and returned.
template <class TDeviceBuffer, class FBind>
HRESULT BindDeviceBuffer(IGFXBuffer* buffer, TDeviceBuffer* (IGFXBuffer9::*getDeviceBuffer)(),
                         platform::IGfxDevice* device, const SBufferBindLog& log, FBind bind)
{
    void* out = nullptr;
    if (buffer == nullptr || !buffer->QueryInterface(GFXIID_BUFFER9, &out)) {
        return E_FAIL;
    }
    CGfxHolder<IGFXBuffer9> wrapper(static_cast<IGFXBuffer9*>(out));
    // The member pointer picks vertex or index buffer, so one body serves both kinds. The holder
    // keeps the device buffer alive until bind has returned.
    CGfxHolder<TDeviceBuffer> deviceBuffer((wrapper.Get()->*getDeviceBuffer)());
    if (!deviceBuffer) {
        EchoDebugMessage("%s", log.noDeviceBuffer);
        return E_FAIL;
    }
    // Tested after the buffer, so a null buffer fails without a line even when the device is
    // missing as well.
    if (device == nullptr) {
        EchoDebugMessage("%s", log.noDevice);
        return E_FAIL;
    }
    const HRESULT hr = bind(deviceBuffer.Get());
    if (FAILED(hr)) {
        EchoDebugMessage("%s", log.bindFailed);
        return hr;
    }
    return S_OK;
}

// A new engine surface for a device surface the device handed out; the
// wrapper takes over that reference and comes with one of its own.
IGFXSurface* WrapDeviceSurface(platform::IGfxSurface* surface)
{
    CGFXSurface9* wrapper = new (std::nothrow) CGFXSurface9(surface);
    if (wrapper == nullptr) {
        // With no wrapper to take over the device's reference, it has to be given back here or the
        // surface would leak.
        surface->Release();
        return nullptr;
    }
    wrapper->AddRef();
    return wrapper;
}
} // namespace

// The three switches choose what is cleared; the values for parts not chosen are passed but have
// no effect. Direct3D 9 refuses a depth or stencil clear when the bound depth surface has no such
// part, so callers must ask only for what is there.
HRESULT CD3D9Renderer::Clear(float red, float green, float blue, float alpha, float depth, uint32_t stencil,
                             bool clearTarget, bool clearDepth, bool clearStencil)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        return E_FAIL;
    }
    const uint32_t flags = (clearTarget ? platform::D3DCLEAR_TARGET : 0u) |
                           (clearDepth ? platform::D3DCLEAR_ZBUFFER : 0u) |
                           (clearStencil ? platform::D3DCLEAR_STENCIL : 0u);
    // The macro takes alpha first, unlike this method's parameters. Red 1, green 0.5, blue 0,
    // alpha 1 packs as 255, 255, 128, 0, that is 0xFFFF8000.
    const platform::D3DCOLOR colour =
        platform::D3DCOLOR_ARGB(ToColourByte(alpha), ToColourByte(red), ToColourByte(green), ToColourByte(blue));
    // No rectangle list: Direct3D 9 then clears the whole viewport, so a small viewport also
    // limits the clear.
    const HRESULT hr = device->Clear(0, nullptr, flags, colour, depth, stencil);
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to clear target(s).");
    }
    return hr;
}

// Both the state and its value are translated, and the value's translation depends on the state,
// so the engine's state number goes into both calls.
HRESULT CD3D9Renderer::SetRenderState(uint32_t state, uint32_t value)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        return E_FAIL;
    }
    if (state >= GFXRS_COUNT) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Invalid parameter passed to ::SetRenderState.");
        return E_FAIL;
    }
    return device->SetRenderState(GetD3DRenderState(state), GetD3DRenderStateValue(state, value));
}

// The output is written only after the device has answered, so a failed call leaves the caller's
// value alone. The device's answer is turned back into the engine's numbering for that state.
HRESULT CD3D9Renderer::GetRenderState(uint32_t state, uint32_t* value)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        return E_FAIL;
    }
    if (value == nullptr) {
        return E_INVALIDARG;
    }
    // Refused before the device is asked: an unknown state reaches it as itself.
    if (state >= GFXRS_COUNT) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Invalid parameter passed to ::GetRenderState.");
        return E_FAIL;
    }
    uint32_t deviceValue = 0;
    const HRESULT hr = device->GetRenderState(GetD3DRenderState(state), &deviceValue);
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to get render state.");
        return hr;
    }
    *value = GetGFXRenderStateValue(state, deviceValue);
    return S_OK;
}

// Address modes and filters have engine numbers of their own and are translated; other values,
// such as a bias or an anisotropy level, go through as they are.
HRESULT CD3D9Renderer::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        return E_FAIL;
    }
    uint32_t deviceValue = value;
    if (IsAddressSampler(type)) {
        deviceValue = GetD3DTextureAddress(value);
    } else if (IsFilterSampler(type)) {
        deviceValue = GetD3DTextureFilter(value);
    }
    return device->SetSamplerState(sampler, GetD3DSamplerState(type), deviceValue);
}

// A null output is refused before the device is fetched, so it gives E_INVALIDARG even with no
// device; GetRenderState checks in the other order and gives E_FAIL then.
HRESULT CD3D9Renderer::GetSamplerState(uint32_t sampler, uint32_t type, uint32_t* value)
{
    GFX_THREAD_ONLY();
    if (value == nullptr) {
        EchoDebugMessage("CD3D9Renderer::GetSamplerState FAILED because pdwValue parameter was NULL");
        return E_INVALIDARG;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        return E_FAIL;
    }
    uint32_t deviceValue = 0;
    const HRESULT hr = device->GetSamplerState(sampler, GetD3DSamplerState(type), &deviceValue);
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to get sampler state.");
        return hr;
    }
    // Must sort the types exactly as SetSamplerState does, or a value that was set would not read
    // back the same.
    if (IsAddressSampler(type)) {
        deviceValue = GetGFXTextureAddress(deviceValue);
    } else if (IsFilterSampler(type)) {
        deviceValue = GetGFXTextureFilter(deviceValue);
    }
    *value = deviceValue;
    return S_OK;
}

HRESULT CD3D9Renderer::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        return E_FAIL;
    }
    // An unknown type is logged and still passed on, its value untranslated; the device's result
    // tells the caller how it went.
    if (type > GFXTSS_FORCE_DWORD) {
        EchoDebugMessage("SetTextureStageState: UNKNOWN texture stage type");
    }
    return device->SetTextureStageState(stage, GetD3DTextureStageState(type), ToDeviceStageValue(type, value));
}

// The device speaks its own numbering, so type is translated for the question and the engine's
// type picks the table for the answer.
HRESULT CD3D9Renderer::GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        return E_FAIL;
    }
    if (value == nullptr) {
        return E_INVALIDARG;
    }
    uint32_t deviceValue = 0;
    const HRESULT hr = device->GetTextureStageState(stage, GetD3DTextureStageState(type), &deviceValue);
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to get texture stage state.");
        return hr;
    }
    *value = ToEngineStageValue(type, deviceValue);
    return S_OK;
}

// A null texture unbinds the stage. The device's own result is not passed on: S_OK says that there
// was a device to ask, not that the binding took.
HRESULT CD3D9Renderer::SetTexture(uint32_t stage, IGFXTexture* texture)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        return E_FAIL;
    }
    // Declared outside the block below so that the device texture outlives the wrapper and is
    // still held when the stage is set.
    CGfxHolder<platform::IGfxBaseTexture> deviceTexture;
    void* out = nullptr;
    if (texture != nullptr && texture->QueryInterface(GFXIID_TEXTURE9, &out)) {
        CGfxHolder<IGFXTexture9> wrapper(static_cast<IGFXTexture9*>(out));
        deviceTexture.Reset(wrapper->GetD3DBaseTexture());
    }
    // A wrapper without a device texture unbinds the stage as null does.
    device->SetTexture(stage, deviceTexture.Get());
    return S_OK;
}

// Direct3D 9 expects draws between BeginScene and EndScene, and refuses a second BeginScene before
// the matching EndScene.
HRESULT CD3D9Renderer::BeginScene()
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR (CD3D9Renderer): Failed to begin scene because device is null.");
        return E_FAIL;
    }
    return device->BeginScene();
}

// Has to come before Present for the frame to be complete; the device's result is returned, so an
// EndScene without a scene shows up at the caller.
HRESULT CD3D9Renderer::EndScene()
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR (CD3D9Renderer): Failed to end scene because device is null.");
        return E_FAIL;
    }
    return device->EndScene();
}

// Null rectangles stay null and stand for the whole area. The translated ones live in locals,
// which is enough because the device needs them only during the call. The dirty region is ignored.
HRESULT CD3D9Renderer::Present(const GFXRect* sourceRect, const GFXRect* destinationRect,
                               platform::SWindow* window, const void* /*dirtyRegion*/)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        return E_FAIL;
    }
    platform::RECT source;
    platform::RECT destination;
    if (sourceRect != nullptr) {
        source = ToDeviceRect(*sourceRect);
    }
    if (destinationRect != nullptr) {
        destination = ToDeviceRect(*destinationRect);
    }
    return device->Present(sourceRect != nullptr ? &source : nullptr,
                           destinationRect != nullptr ? &destination : nullptr, window);
}

// In Direct3D 9 this mode lets GDI dialog boxes show over a full-screen application; the device
// accepts it only for certain back buffer formats and swap settings, so the result matters.
HRESULT CD3D9Renderer::SetDialogBoxMode(bool enable)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR (CD3D9Renderer): Failed to set dialog box mode because device is null.");
        return E_FAIL;
    }
    return device->SetDialogBoxMode(enable ? 1 : 0);
}

HRESULT CD3D9Renderer::SetViewport(const GFXViewport& viewport)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR (CD3D9Renderer): Failed to set viewport because device is null.");
        return E_FAIL;
    }
    platform::D3DVIEWPORT9 deviceViewport;
    GetD3DViewport(&deviceViewport, viewport);
    return device->SetViewport(&deviceViewport);
}

// Has two kinds of failure. With no device the output is overwritten with an empty viewport; when
// the device itself refuses, the output keeps what it held.
HRESULT CD3D9Renderer::GetViewport(GFXViewport* viewport)
{
    GFX_THREAD_ONLY();
    if (viewport == nullptr) {
        return E_INVALIDARG;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        *viewport = GFXViewport{};
        // Sets the far end of the depth range apart from the defaults, so the viewport given
        // without a device has 0 there.
        viewport->maxZ = 0.0f;
        EchoDebugMessage("ERROR (CD3D9Renderer): Failed to get viewport because device is null.");
        return E_FAIL;
    }
    platform::D3DVIEWPORT9 deviceViewport;
    const HRESULT hr = device->GetViewport(&deviceViewport);
    if (FAILED(hr)) {
        return hr;
    }
    GetGFXViewport(viewport, deviceViewport);
    return S_OK;
}

// Accepts world, view, projection and the blend palette's matrices; other types give E_INVALIDARG.
// The device's own result is dropped, so S_OK means the matrix was handed over.
HRESULT CD3D9Renderer::SetTransform(uint32_t type, const GFXMatrix& matrix)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        return E_FAIL;
    }
    const uint32_t deviceType = ToDeviceTransform(type);
    if (deviceType == 0) {
        return E_INVALIDARG;
    }
    platform::D3DMATRIX deviceMatrix;
    // The matrix is copied as raw memory, and this stops the build if the sizes drift apart. It
    // does not compare the order of the elements, which must match as well.
    static_assert(sizeof(deviceMatrix.m) == sizeof(matrix.m));
    std::memcpy(deviceMatrix.m, matrix.m, sizeof(deviceMatrix.m));
    device->SetTransform(deviceType, &deviceMatrix);
    return S_OK;
}

HRESULT CD3D9Renderer::GetTransform(uint32_t type, GFXMatrix* matrix)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        return E_FAIL;
    }
    const uint32_t deviceType = ToDeviceTransform(type);
    // Comes after the device check, so with no device even a bad type or a null matrix gives
    // E_FAIL.
    if (deviceType == 0 || matrix == nullptr) {
        return E_INVALIDARG;
    }
    platform::D3DMATRIX deviceMatrix;
    const HRESULT hr = device->GetTransform(deviceType, &deviceMatrix);
    // A failed query leaves the caller's matrix untouched instead of copying the unset local.
    if (SUCCEEDED(hr)) {
        std::memcpy(matrix->m, deviceMatrix.m, sizeof(matrix->m));
    }
    return hr;
}

// Sets the light's properties only. In Direct3D 9 a light shines once EnableLight has switched its
// index on.
HRESULT CD3D9Renderer::SetLight(uint32_t index, const GFXLight* light)
{
    if (light == nullptr) {
        return E_INVALIDARG;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        return E_FAIL;
    }
    platform::D3DLIGHT9 deviceLight;
    GetD3DLight(&deviceLight, *light);
    return device->SetLight(index, &deviceLight);
}

// Direct3D 9 fails for an index that was never set; the caller's light is then left as it was.
HRESULT CD3D9Renderer::GetLight(uint32_t index, GFXLight* light)
{
    if (light == nullptr) {
        return E_INVALIDARG;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        return E_FAIL;
    }
    platform::D3DLIGHT9 deviceLight;
    const HRESULT hr = device->GetLight(index, &deviceLight);
    if (SUCCEEDED(hr)) {
        GetGFXLight(light, deviceLight);
    }
    return hr;
}

// Direct3D 9 gives an index that has no properties yet a default directional light when it is
// switched on, so SetLight should come first.
HRESULT CD3D9Renderer::EnableLight(uint32_t index, bool enable)
{
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        return E_FAIL;
    }
    return device->LightEnable(index, enable ? 1 : 0);
}

// A null surface is refused here and cannot be used to unbind the depth surface, whereas
// SetRenderTarget passes null on to the device.
HRESULT CD3D9Renderer::SetDepthStencilSurface(IGFXSurface* surface)
{
    GFX_THREAD_ONLY();
    if (surface == nullptr) {
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device ::SetDepthStencilSurface.");
        return E_FAIL;
    }
    // An engine surface without a device surface inside ends in a quiet E_FAIL; only the device's
    // own refusal is logged. The holder's reference is needed for the call alone, as Direct3D 9
    // keeps its own on a bound surface.
    CGfxHolder<platform::IGfxSurface> deviceSurface(UnwrapSurface(surface));
    if (!deviceSurface) {
        return E_FAIL;
    }
    const HRESULT hr = device->SetDepthStencilSurface(deviceSurface.Get());
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to set the depth stencil surface in ::SetDepthStencilSurface.");
    }
    return hr;
}

// The caller receives a new wrapper and must release it. Two calls give two wrappers around the
// same device surface, so compare the surfaces inside, not the wrapper pointers. On failure the
// output is not written.
HRESULT CD3D9Renderer::GetDepthStencilSurface(IGFXSurface** surface)
{
    GFX_THREAD_ONLY();
    if (surface == nullptr) {
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device ::GetDepthStencilSurface.");
        return E_FAIL;
    }
    platform::IGfxSurface* deviceSurface = nullptr;
    const HRESULT hr = device->GetDepthStencilSurface(&deviceSurface);
    // Direct3D 9 reports an error when no depth surface is bound, so this path also covers that
    // ordinary case. A success code with no surface is turned into E_FAIL.
    if (FAILED(hr) || deviceSurface == nullptr) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to create a depth stencil surface in ::GetDepthStencilSurface.");
        return FAILED(hr) ? hr : E_FAIL;
    }
    IGFXSurface* wrapper = WrapDeviceSurface(deviceSurface);
    if (wrapper == nullptr) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to allocate memory for a surface in ::GetDepthStencilSurface.");
        return E_OUTOFMEMORY;
    }
    *surface = wrapper;
    return S_OK;
}

// The hot spot is the pixel in the cursor image that marks the position, counted from its top left
// corner. Direct3D 9 wants an A8R8G8B8 surface here and fails for other formats.
HRESULT CD3D9Renderer::SetCursorProperties(IGFXSurface* surface, uint32_t hotSpotX, uint32_t hotSpotY)
{
    GFX_THREAD_ONLY();
    if (surface == nullptr) {
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device ::SetCursorProperties.");
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxSurface> deviceSurface(UnwrapSurface(surface));
    if (!deviceSurface) {
        return E_FAIL;
    }
    const HRESULT hr = device->SetCursorProperties(hotSpotX, hotSpotY, deviceSurface.Get());
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to set the cursor properties in ::SetCursorProperties.");
    }
    return hr;
}

HRESULT CD3D9Renderer::SetCursorPosition(int32_t x, int32_t y, uint32_t flags)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device ::SetCursorPosition.");
        return E_FAIL;
    }
    // In Direct3D 9 this call has no result, so S_OK is all there is to report.
    device->SetCursorPosition(x, y, flags);
    return S_OK;
}

HRESULT CD3D9Renderer::ShowCursor(bool show)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device ::ShowCursor.");
        return E_FAIL;
    }
    // The device's answer goes back as it is. In Direct3D 9 it tells whether the cursor was
    // visible before, and neither 0 nor 1 counts as a failure for FAILED.
    return device->ShowCursor(show ? 1 : 0);
}

// Copies between two surfaces, scaling when the rectangles differ in size: a source of 100 x 100
// into a target of 200 x 50 is stretched across and squeezed down. A null rectangle stands for the
// whole surface. The filter is an engine number and uses the same table as the sampler filters.
HRESULT CD3D9Renderer::StretchRect(IGFXSurface* source, const GFXRect* sourceRect, IGFXSurface* destination,
                                   const GFXRect* destinationRect, uint32_t filter)
{
    GFX_THREAD_ONLY();
    if (source == nullptr || destination == nullptr) {
        return E_FAIL;
    }
    const uint32_t deviceFilter = GetD3DTextureFilter(filter);
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device ::StretchRect.");
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxSurface> sourceSurface(UnwrapSurface(source));
    CGfxHolder<platform::IGfxSurface> destinationSurface(UnwrapSurface(destination));
    // Both surfaces are unwrapped before this test; if just one fails, the holders still release
    // the other.
    if (!sourceSurface || !destinationSurface) {
        return E_FAIL;
    }
    platform::RECT sourceDeviceRect;
    platform::RECT destinationDeviceRect;
    if (sourceRect != nullptr) {
        sourceDeviceRect = ToDeviceRect(*sourceRect);
    }
    if (destinationRect != nullptr) {
        destinationDeviceRect = ToDeviceRect(*destinationRect);
    }
    const HRESULT hr = device->StretchRect(sourceSurface.Get(), sourceRect != nullptr ? &sourceDeviceRect : nullptr,
                                           destinationSurface.Get(),
                                           destinationRect != nullptr ? &destinationDeviceRect : nullptr,
                                           deviceFilter);
    if (FAILED(hr)) {
        // Logs the code's name beside the words, because several codes share the "Unspecified
        // error" text.
        EchoDebugMessage("ERROR: (CD3D9Renderer) Failed to stretch a surface rect in ::StretchRect with error %s (%s)",
                         platform::GetGfxResultName(hr), DescribeResult(hr));
    }
    return hr;
}

HRESULT CD3D9Renderer::SetRenderTarget(uint32_t index, IGFXSurface* surface)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device ::SetRenderTarget.");
        return E_FAIL;
    }
    if (surface == nullptr) {
        // Null switches off the target at this index. Direct3D 9 allows that for the extra targets
        // but refuses it for index 0, and the refusal comes back without a log line.
        return device->SetRenderTarget(index, nullptr);
    }
    CGfxHolder<platform::IGfxSurface> deviceSurface(UnwrapSurface(surface));
    if (!deviceSurface) {
        return E_FAIL;
    }
    // In Direct3D 9 setting a render target also resets the viewport to the full size of the new
    // target, so a viewport of one's own has to be set after this call.
    const HRESULT hr = device->SetRenderTarget(index, deviceSurface.Get());
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to set the render target surface in ::SetRenderTarget.");
    }
    return hr;
}

// Useful for saving a target before replacing it: the wrapper can go straight back into
// SetRenderTarget and must then be released by the caller.
HRESULT CD3D9Renderer::GetRenderTarget(uint32_t index, IGFXSurface** surface)
{
    GFX_THREAD_ONLY();
    if (surface == nullptr) {
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device ::GetRenderTarget.");
        return E_FAIL;
    }
    platform::IGfxSurface* deviceSurface = nullptr;
    const HRESULT hr = device->GetRenderTarget(index, &deviceSurface);
    // Direct3D 9 gives an error for an index with no target bound, so asking for an unused extra
    // target ends here and is logged.
    if (FAILED(hr) || deviceSurface == nullptr) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to create a render target surface in ::GetRenderTarget.");
        return FAILED(hr) ? hr : E_FAIL;
    }
    IGFXSurface* wrapper = WrapDeviceSurface(deviceSurface);
    if (wrapper == nullptr) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to allocate memory for a surface in ::GetRenderTarget.");
        return E_OUTOFMEMORY;
    }
    *surface = wrapper;
    return S_OK;
}

// Both numbers count from 0, so swap chain 0 and index 0 name the first back buffer of the
// device's own chain. The caller must release the wrapper; Direct3D 9 cannot reset a device while
// references to its back buffers remain.
HRESULT CD3D9Renderer::GetBackBuffer(IGFXSurface** surface, uint32_t swapChain, uint32_t index)
{
    GFX_THREAD_ONLY();
    if (surface == nullptr) {
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device ::GetBackBuffer.");
        return E_FAIL;
    }
    platform::IGfxSurface* deviceSurface = nullptr;
    // Direct3D 9 has no stereo back buffers, which leaves mono as the type to ask for.
    const HRESULT hr = device->GetBackBuffer(swapChain, index, platform::D3DBACKBUFFER_TYPE_MONO, &deviceSurface);
    if (FAILED(hr) || deviceSurface == nullptr) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to get a surface buffer during ::GetBackBuffer.");
        return FAILED(hr) ? hr : E_FAIL;
    }
    IGFXSurface* wrapper = WrapDeviceSurface(deviceSurface);
    if (wrapper == nullptr) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to allocate memory for a new surface object in "
                         "::GetBackBuffer.");
        return E_OUTOFMEMORY;
    }
    *surface = wrapper;
    return S_OK;
}

HRESULT CD3D9Renderer::SetGammaRamp(uint32_t swapChain, uint32_t flags, const GFXGammaRamp& ramp)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR (CD3D9Renderer): Failed to set gamma ramp because device is null");
        return E_FAIL;
    }
    platform::D3DGAMMARAMP deviceRamp;
    // Guards the three copies below, whose lengths come from the device's arrays: a shorter engine
    // ramp would otherwise be read past its end. Copying channel by channel keeps red, green and
    // blue right even if the structures order them differently.
    static_assert(sizeof(deviceRamp) == sizeof(ramp));
    std::memcpy(deviceRamp.red, ramp.red, sizeof(deviceRamp.red));
    std::memcpy(deviceRamp.green, ramp.green, sizeof(deviceRamp.green));
    std::memcpy(deviceRamp.blue, ramp.blue, sizeof(deviceRamp.blue));
    // This call has no result in Direct3D 9, so a ramp the display cannot show goes unreported.
    device->SetGammaRamp(swapChain, flags, &deviceRamp);
    return S_OK;
}

// Goes straight to the device state and skips the translation SetRenderState does, so the colour
// must already be packed the way the device wants it, alpha in the top byte.
HRESULT CD3D9Renderer::SetAmbientColor(uint32_t colour)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        DebugMessage("Failed to set ambient color in ::SetAmbientColor -- no device");
        return E_FAIL;
    }
    const HRESULT hr = device->SetRenderState(platform::D3DRS_AMBIENT, colour);
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: Failed to set ambient color to %ld in ::SetAmbientColor", long(colour));
    }
    return hr;
}

// Direct3D 9 has no topology state; the primitive type is an argument of each draw. The value is
// kept here for Draw and DrawIndexed and needs no device. It is not checked, and Draw counts an
// unknown one as a triangle list.
HRESULT CD3D9Renderer::SetPrimitiveTopology(uint32_t topology)
{
    GFX_THREAD_ONLY();
    m_PrimitiveTopology = topology;
    return S_OK;
}

// The layout is checked before the device is fetched, so a null or foreign layout fails without a
// log line. The device's own result is not passed on.
HRESULT CD3D9Renderer::SetInputLayout(IGFXInputLayout* layout)
{
    GFX_THREAD_ONLY();
    if (layout == nullptr) {
        return E_FAIL;
    }
    void* out = nullptr;
    if (!layout->QueryInterface(GFXIID_INPUT_LAYOUT9, &out)) {
        return E_FAIL;
    }
    CGfxHolder<IGFXInputLayout9> wrapper(static_cast<IGFXInputLayout9*>(out));
    CGfxHolder<platform::IGfxVertexDeclaration> declaration(wrapper->GetD3DVertexDeclaration());
    if (!declaration) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 vertex declaration during "
                         "::SetInputLayout.");
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device ::SetInputLayout.");
        return E_FAIL;
    }
    device->SetVertexDeclaration(declaration.Get());
    return S_OK;
}

// Offset and stride are in bytes. A missing device is not checked here because BindDeviceBuffer
// does it; the lambda, and with it the device pointer, is used only after that check has passed.
HRESULT CD3D9Renderer::SetVertexBuffer(uint32_t stream, IGFXBuffer* buffer, uint32_t offset, uint32_t stride)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    return BindDeviceBuffer(
        buffer, &IGFXBuffer9::GetD3DVertexBuffer, device.Get(),
        {"ERROR: (CD3D9Renderer) Unable to query the Direct3D9 vertex buffer during ::SetVertexBuffer.",
         "ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device ::SetVertexBuffer.",
         "ERROR: (CD3D9Renderer) Unable to set the vertex buffer stream source."},
        [&](platform::IGfxVertexBuffer* vertices) {
            return device->SetStreamSource(stream, vertices, offset, stride);
        });
}

// The indices stay bound for the DrawIndexed calls that follow. Passing null is a quiet failure
// that leaves the earlier buffer bound, not a way to unbind it.
HRESULT CD3D9Renderer::SetIndexBuffer(IGFXBuffer* buffer)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    return BindDeviceBuffer(
        buffer, &IGFXBuffer9::GetD3DIndexBuffer, device.Get(),
        {"ERROR: (CD3D9Renderer) Unable to query the Direct3D9 index buffer during ::SetIndexBuffer.",
         "ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device during ::SetIndexBuffer.",
         "ERROR: (CD3D9Renderer) Unable to set an active index buffer."},
        [&](platform::IGfxIndexBuffer* indices) { return device->SetIndices(indices); });
}

HRESULT CD3D9Renderer::Draw(uint32_t vertexCount, uint32_t firstVertex)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device during ::Draw.");
        return E_FAIL;
    }
    // Direct3D 9 wants the number of primitives while callers give vertices, so the count is
    // worked out from the stored topology.
    uint32_t primitives = 0;
    switch (m_PrimitiveTopology) {
    case GFXTOPOLOGY_POINTLIST:
        primitives = vertexCount;
        break;
    case GFXTOPOLOGY_LINELIST:
        primitives = vertexCount / 2;
        break;
    case GFXTOPOLOGY_LINESTRIP:
        // Each vertex after the first adds a line: 5 vertices make 4 lines. The test keeps 0 from
        // wrapping round to a huge unsigned number.
        primitives = vertexCount > 0 ? vertexCount - 1 : 0;
        break;
    case GFXTOPOLOGY_TRIANGLESTRIP:
    case GFXTOPOLOGY_TRIANGLEFAN:
        // The first two vertices make no triangle and each later one adds one: 5 vertices give 3
        // triangles. Counts of 0 and 1 are caught because the subtraction would wrap; 2 gives 0 by
        // itself.
        primitives = vertexCount > 1 ? vertexCount - 2 : 0;
        break;
    default:
        // Triangle lists. The division drops an incomplete last triangle: 7 vertices give 2, with
        // one vertex left over, though the statistics still count all 7.
        primitives = vertexCount / 3;
        break;
    }
    const HRESULT hr = device->DrawPrimitive(GetD3DPrimitiveType(m_PrimitiveTopology), firstVertex, primitives);
    // The statistics count requests, so a draw the device refused is included.
    ++m_FrameStats.drawCalls;
    m_FrameStats.vertices += vertexCount;
    m_FrameStats.primitives += primitives;
    return hr;
}

// Unlike Draw, the caller gives the primitive count, so the topology only picks the primitive
// type. Each index has baseVertexIndex added before the vertex is fetched, which lets several
// meshes share one vertex buffer.
HRESULT CD3D9Renderer::DrawIndexed(int32_t baseVertexIndex, uint32_t firstIndex, uint32_t vertexCount,
                                   uint32_t primitiveCount)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device during ::DrawIndexed.");
        return E_FAIL;
    }
    // The 0 is the lowest vertex index used, relative to the base, so vertexCount must reach from
    // there to the highest index: indices 10 to 19 need 20, not 10.
    const HRESULT hr = device->DrawIndexedPrimitive(GetD3DPrimitiveType(m_PrimitiveTopology), baseVertexIndex, 0,
                                                    vertexCount, firstIndex, primitiveCount);
    ++m_FrameStats.indexedDrawCalls;
    // With this flag on stream 0, Direct3D 9 repeats the indexed geometry once per instance. Such
    // a draw counts both as indexed and as instanced, but its vertices and primitives are added
    // once: 12 primitives drawn for 10 instances add 12.
    if ((m_StreamZeroFrequency & platform::D3DSTREAMSOURCE_INDEXEDDATA) != 0) {
        ++m_FrameStats.instancedDrawCalls;
    }
    m_FrameStats.vertices += vertexCount;
    m_FrameStats.primitives += primitiveCount;
    return hr;
}

// The mesh draws itself with the device it is given, so the stored topology plays no part here.
HRESULT CD3D9Renderer::DrawMeshSubset(IGFXMesh* mesh, uint32_t subset)
{
    GFX_THREAD_ONLY();
    IGFXMesh9* native = nullptr;
    if (mesh == nullptr || !mesh->QueryInterface(GFXIID_MESH9, reinterpret_cast<void**>(&native))) {
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    HRESULT hr = E_FAIL;
    if (device) {
        hr = native->DrawSubset(device.Get(), subset);
    }
    // Released by hand since no holder wraps it; the code above has no early return after the
    // query. The caller's own reference keeps mesh valid for the counts below.
    native->Release();
    ++m_FrameStats.meshSubsetDraws;
    // These are the totals of the whole mesh, not of the subset: a mesh of 100 faces drawn as 3
    // subsets adds 300 primitives.
    m_FrameStats.vertices += mesh->GetNumVertices();
    m_FrameStats.primitives += mesh->GetNumFaces();
    return hr;
}

// In Direct3D 9 instancing, stream 0 holds the geometry flag together with the number of
// instances, and another stream holds the per-instance data. The setting stays until changed, so
// it must be put back to 1 before ordinary draws.
HRESULT CD3D9Renderer::SetStreamSourceFrequency(uint32_t stream, uint32_t value)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        return E_FAIL;
    }
    const HRESULT hr = device->SetStreamSourceFreq(stream, value);
    // Recorded only when the device accepted it, so the copy DrawIndexed tests agrees with what
    // the device will do.
    if (stream == 0 && SUCCEEDED(hr)) {
        m_StreamZeroFrequency = value;
    }
    return hr;
}

HRESULT CD3D9Renderer::GetStreamSourceFrequency(uint32_t stream, uint32_t* value)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        return E_FAIL;
    }
    return device->GetStreamSourceFreq(stream, value);
}

// Refused at once, without asking for a device. Instanced geometry goes through
// SetStreamSourceFrequency followed by DrawIndexed instead.
HRESULT CD3D9Renderer::DrawIndexedInstanced(uint32_t, uint32_t, uint32_t, int32_t, uint32_t)
{
    GFX_THREAD_ONLY();
    EchoDebugMessage("ERROR: (CD3D9Renderer) ::DrawIndexedInstanced is not supported in the Direct3D 9 renderer.");
    return E_FAIL;
}

HRESULT CD3D9Renderer::DrawInstanced(uint32_t, uint32_t, uint32_t, uint32_t)
{
    GFX_THREAD_ONLY();
    EchoDebugMessage("ERROR: (CD3D9Renderer) ::DrawInstanced is not supported in the Direct3D 9 renderer.");
    return E_FAIL;
}

// Direct3D 9 drops the video memory copies of managed resources but keeps those in system memory,
// so nothing is lost; each resource is uploaded again at its next use, which makes the following
// draws slower.
HRESULT CD3D9Renderer::EvictManagedResources()
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR (CD3D9Renderer): Failed to evict managed resources because device is null.");
        return E_FAIL;
    }
    return device->EvictManagedResources();
}
