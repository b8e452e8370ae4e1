#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/Direct3D9/D3D9GFXEffectFactory.h"
#include "engine/Renderer/Direct3D9/D3D9Renderer.h"
#include "engine/Renderer/Direct3D9/D3D9RendererUtility.h"
#include "engine/Renderer/Direct3D9/D3D9ResourceAccess.h"
#include "engine/Renderer/Direct3D9/GFXBuffer9.h"
#include "engine/Renderer/Direct3D9/GFXInputLayout9.h"
#include "engine/Renderer/Direct3D9/GfxHolder.h"
#include "engine/Renderer/Direct3D9/ID3D9RendererDriver.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/IRendererDriver.h"
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/IGfxAdapter.h"
#include "platform/gfx/IGfxDevice.h"

#include <new>
#include <vector>

// Device format queries, input layouts, vertex and index buffers and effects.

namespace
{
// The driver's device-specific side, with a reference; null when absent.
ID3D9RendererDriver* QueryDriver9(IRendererDriver* driver)
{
    void* out = nullptr;
    if (driver == nullptr || !driver->QueryInterface(GFXIID_RENDERER_DRIVER9, &out)) {
        return nullptr;
    }
    return static_cast<ID3D9RendererDriver*>(out);
}

void LogVertexBufferFailure(HRESULT hr, uint32_t bytes, uint32_t access, uint32_t usage)
{
    const char* reason = nullptr;
    if (hr == platform::D3DERR_INVALIDCALL) {
        reason = "invalid call";
    } else if (hr == platform::D3DERR_OUTOFVIDEOMEMORY) {
        reason = "out of video memory";
    } else if (hr == E_OUTOFMEMORY) {
        reason = "out of memory";
    } else if (hr == E_FAIL) {
        reason = "generic fail";
    }
    if (reason != nullptr) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Failed to create a vertex buffer (%s): size: %ld flags: %ld usage: %ld.",
                         reason, long(bytes), long(access), long(usage));
    }
}

// A new renderer buffer object in *buffer around the device buffer create
// makes in the placement access and usage ask for. E_INVALIDARG for a
// missing driver, a null or filled slot or an access outside the table;
// E_FAIL without a device; create's failure, which it logs, as it came.
template <class TDeviceBuffer, class FCreate>
HRESULT CreateBufferObject(IRendererDriver* rendererDriver, IGFXBuffer** buffer, uint32_t access, uint32_t usage,
                           FCreate create)
{
    CGfxHolder<ID3D9RendererDriver> driver(QueryDriver9(rendererDriver));
    SResourcePlacement placement;
    if (!driver || buffer == nullptr || *buffer != nullptr ||
        !GetBufferPlacement(access, usage, driver->GetCreateFlags(), placement)) {
        return E_INVALIDARG;
    }
    CGfxHolder<platform::IGfxDevice> device(driver->GetDevice());
    if (!device) {
        return E_FAIL;
    }
    CGfxHolder<TDeviceBuffer> made;
    const HRESULT hr = create(*device, placement, made.Receive());
    if (FAILED(hr)) {
        return hr;
    }
    auto* object = new (std::nothrow) CGFXBuffer9(made.Get());
    if (object == nullptr) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to allocate memory for a renderer buffer object.");
        return E_OUTOFMEMORY;
    }
    made.Detach();
    object->AddRef();
    *buffer = object;
    return S_OK;
}
} // namespace

HRESULT CD3D9Renderer::CheckDeviceFormat(uint32_t usage, uint32_t resourceType, uint32_t format)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device ::CheckDeviceFormat.");
        return E_FAIL;
    }
    CGfxHolder<ID3D9RendererDriver> driver(QueryDriver9(m_Driver));
    CGfxHolder<platform::IGfxAdapter> direct3D(driver ? driver->GetDirect3D() : nullptr);
    if (!direct3D) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 interface ::CheckDeviceFormat.");
        return E_FAIL;
    }
    platform::D3DDISPLAYMODE mode;
    if (FAILED(device->GetDisplayMode(0, &mode))) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to get the display mode from the device ::CheckDeviceFormat.");
        return E_FAIL;
    }
    return direct3D->CheckDeviceFormat(0, platform::D3DDEVTYPE_HAL, mode.Format, GetD3DUsage(usage),
                                       platform::D3DRESOURCETYPE(GetD3DResourceType(resourceType)),
                                       platform::D3DFORMAT(GetD3DFormat(format)));
}

HRESULT CD3D9Renderer::CreateInputLayout(IGFXInputLayout** layout, const GFXInputElement* elements,
                                         int32_t elementCount)
{
    GFX_THREAD_ONLY();
    if (m_Driver == nullptr) {
        return E_FAIL;
    }
    if (layout == nullptr || *layout != nullptr || elements == nullptr || elementCount == 0) {
        return E_INVALIDARG;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        return E_FAIL;
    }
    std::vector<platform::D3DVERTEXELEMENT9> declarationElements;
    const int32_t count = GetD3DInputLayout(&declarationElements, elements, elementCount);
    if (count < 0) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Failed to create a vertex declaration.");
        return E_INVALIDARG;
    }
    CGfxHolder<platform::IGfxVertexDeclaration> declaration;
    const HRESULT hr = device->CreateVertexDeclaration(declarationElements.data(), declaration.Receive());
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Failed to create a vertex declaration.");
        return hr;
    }
    // The layout copies the elements, so the caller's list may go at once.
    auto* made = new (std::nothrow) CGFXInputLayout9(declaration.Get(), elements, uint32_t(count));
    if (made == nullptr) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Failed to allocate memory for a new input layout renderer object.");
        return E_OUTOFMEMORY;
    }
    declaration.Detach();
    made->AddRef();
    *layout = made;
    return S_OK;
}

HRESULT CD3D9Renderer::CreateVertexBuffer(IGFXBuffer** buffer, uint32_t bytes, uint32_t access, uint32_t usage)
{
    GFX_THREAD_ONLY();
    return CreateBufferObject<platform::IGfxVertexBuffer>(
        m_Driver, buffer, access, usage,
        [&](platform::IGfxDevice& device, const SResourcePlacement& placement, platform::IGfxVertexBuffer** made) {
            const HRESULT hr = device.CreateVertexBuffer(bytes, placement.usage, 0, placement.pool, made);
            if (FAILED(hr)) {
                LogVertexBufferFailure(hr, bytes, access, usage);
            }
            return hr;
        });
}

HRESULT CD3D9Renderer::CreateIndexBuffer(IGFXBuffer** buffer, uint32_t bytes, bool indices32, uint32_t access,
                                         uint32_t usage)
{
    GFX_THREAD_ONLY();
    return CreateBufferObject<platform::IGfxIndexBuffer>(
        m_Driver, buffer, access, usage,
        [&](platform::IGfxDevice& device, const SResourcePlacement& placement, platform::IGfxIndexBuffer** made) {
            const platform::D3DFORMAT format = indices32 ? platform::D3DFMT_INDEX32 : platform::D3DFMT_INDEX16;
            const HRESULT hr = device.CreateIndexBuffer(bytes, placement.usage, format, placement.pool, made);
            if (FAILED(hr)) {
                EchoDebugMessage("ERROR: (CD3D9Renderer) Failed to create an index buffer.");
            }
            return hr;
        });
}

HRESULT CD3D9Renderer::CreateEffectFromFile(IGFXEffect** effect, const char* fileName, IGFXEffectInclude* include,
                                            uint32_t flags)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        return E_FAIL;
    }
    if (effect == nullptr) {
        return E_INVALIDARG;
    }
    return CreateGFXEffectFromFile(device.Get(), effect, fileName, include, flags);
}
