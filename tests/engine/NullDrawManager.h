#pragma once

#include "engine/DrawManager.h"
#include "engine/Renderer/Direct3D9/D3D9Renderer.h"
#include "engine/Renderer/Direct3D9/D3D9RendererDriver.h"
#include "engine/Renderer/Direct3D9/D3D9RendererUtility.h"
#include "engine/Renderer/Direct3D9/GFXBuffer9.h"
#include "engine/Renderer/Direct3D9/GFXSurface9.h"
#include "engine/Renderer/Direct3D9/ID3D9RendererDriver.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/IRendererDriver.h"
#include "platform/gfx/NullGfxAdapter.h"
#include "platform/gfx/NullGfxDevice.h"

#include <gtest/gtest.h>

#include <vector>

// The renderer over the null device, with the buffer and render-target
// creation the handles need made straight on the device (the renderer's own
// resource creation is not built yet). Every creation is recorded.
class CNullResourceRenderer : public CD3D9Renderer
{
public:
    struct SBufferCall
    {
        uint32_t bytes = 0;
        uint32_t access = 0;
        uint32_t usage = 0;
        bool index = false;
    };

    HRESULT CreateVertexBuffer(IGFXBuffer** buffer, uint32_t bytes, uint32_t access, uint32_t usage) override
    {
        m_BufferCalls.push_back(SBufferCall{bytes, access, usage, false});
        platform::IGfxDevice* device = Device();
        platform::IGfxVertexBuffer* made = nullptr;
        const HRESULT hr = device == nullptr ? E_FAIL
                                             : device->CreateVertexBuffer(bytes, D3DUsage(access, usage), 0,
                                                                          Pool(access), &made);
        return Wrap(hr, made, buffer);
    }

    HRESULT CreateIndexBuffer(IGFXBuffer** buffer, uint32_t bytes, bool indices32, uint32_t access,
                              uint32_t usage) override
    {
        m_BufferCalls.push_back(SBufferCall{bytes, access, usage, true});
        platform::IGfxDevice* device = Device();
        platform::IGfxIndexBuffer* made = nullptr;
        const HRESULT hr =
            device == nullptr ? E_FAIL
                              : device->CreateIndexBuffer(bytes, D3DUsage(access, usage),
                                                          indices32 ? platform::D3DFMT_INDEX32 : platform::D3DFMT_INDEX16,
                                                          Pool(access), &made);
        return Wrap(hr, made, buffer);
    }

    HRESULT CreateRenderTarget(IGFXSurface** surface, uint32_t width, uint32_t height, uint32_t format,
                               uint32_t multisampleType, uint32_t multisampleQuality, bool lockable) override
    {
        ++m_RenderTargetCalls;
        platform::IGfxDevice* device = Device();
        platform::IGfxSurface* made = nullptr;
        const HRESULT hr = device == nullptr
                               ? E_FAIL
                               : device->CreateRenderTarget(width, height, platform::D3DFORMAT(GetD3DFormat(format)),
                                                            platform::D3DMULTISAMPLE_TYPE(multisampleType),
                                                            multisampleQuality, lockable ? 1 : 0, &made);
        if (FAILED(hr)) {
            return hr;
        }
        *surface = new CGFXSurface9(made);
        (*surface)->AddRef();
        return S_OK;
    }

    platform::CNullGfxDevice* NullDevice() { return static_cast<platform::CNullGfxDevice*>(Device()); }

    std::vector<SBufferCall> m_BufferCalls;
    uint32_t m_RenderTargetCalls = 0;

private:
    // Borrowed: the driver keeps it alive.
    platform::IGfxDevice* Device()
    {
        IRendererDriver* driver = GetDriver();
        if (driver == nullptr) {
            return nullptr;
        }
        void* out = nullptr;
        platform::IGfxDevice* device = nullptr;
        if (driver->QueryInterface(GFXIID_RENDERER_DRIVER9, &out)) {
            auto* d3dDriver = static_cast<ID3D9RendererDriver*>(out);
            device = d3dDriver->GetDevice();
            d3dDriver->Release();
        }
        driver->Release();
        if (device != nullptr) {
            device->Release();
        }
        return device;
    }

    static platform::D3DPOOL Pool(uint32_t access)
    {
        return access == 0 ? platform::D3DPOOL_MANAGED : platform::D3DPOOL_DEFAULT;
    }
    static uint32_t D3DUsage(uint32_t access, uint32_t usage)
    {
        uint32_t d3dUsage = GetD3DUsage(usage);
        if (access != 0) {
            d3dUsage |= platform::D3DUSAGE_DYNAMIC;
        }
        return d3dUsage;
    }
    template <class TDeviceBuffer>
    static HRESULT Wrap(HRESULT hr, TDeviceBuffer* made, IGFXBuffer** buffer)
    {
        if (FAILED(hr)) {
            return hr;
        }
        // The engine object takes over the device's reference.
        *buffer = new CGFXBuffer9(made);
        (*buffer)->AddRef();
        return S_OK;
    }
};

// A draw manager whose renderer is a CNullResourceRenderer over a
// CNullGfxAdapter, made global for the handles while the test runs.
class CNullDrawManager : public CDrawManager
{
public:
    CNullResourceRenderer* m_Made = nullptr;   // borrowed: the draw manager holds it

protected:
    HRESULT CreateRenderer(platform::SWindow* window, IRenderer** renderer) override
    {
        auto* made = new CNullResourceRenderer();
        made->AddRef();
        if (FAILED(made->Create(window))) {
            made->Release();
            *renderer = nullptr;
            return E_FAIL;
        }
        m_Made = made;
        *renderer = made;
        return S_OK;
    }
};

class NullDrawManagerTest : public ::testing::Test
{
protected:
    NullDrawManagerTest()
    {
        adapter = new platform::CNullGfxAdapter();
        s_Adapter = adapter;
        CD3D9RendererDriver::SetAdapterFactory([]() -> platform::IGfxAdapter* {
            s_Adapter->AddRef();
            return s_Adapter;
        });
        SetDrawManager(&drawManager);
    }

    ~NullDrawManagerTest() override
    {
        drawManager.Uninitialize();
        SetDrawManager(nullptr);
        CD3D9RendererDriver::SetAdapterFactory(nullptr);
        s_Adapter = nullptr;
        adapter->Release();
    }

    HRESULT Start(uint32_t samples = 0)
    {
        bool windowed = true;
        const HRESULT hr = drawManager.Initialize(nullptr, 1024, 768, windowed, samples);
        if (SUCCEEDED(hr)) {
            device = drawManager.m_Made->NullDevice();
        }
        return hr;
    }

    // A loss lifted again: the device waits for its reset.
    void LoseDevice()
    {
        device->SimulateDeviceLoss(true);
        device->SimulateDeviceLoss(false);
    }

    inline static platform::CNullGfxAdapter* s_Adapter = nullptr;
    platform::CNullGfxAdapter* adapter = nullptr;   // one reference
    CNullDrawManager drawManager;
    platform::CNullGfxDevice* device = nullptr;     // borrowed
};
