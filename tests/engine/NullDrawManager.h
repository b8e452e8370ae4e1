#pragma once

#include "engine/Animation/IAnimationCore.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/Renderer/Direct3D9/D3D9Renderer.h"
#include "engine/Renderer/Direct3D9/D3D9RendererDriver.h"
#include "engine/Renderer/Direct3D9/ID3D9RendererDriver.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/IRendererDriver.h"
#include "platform/gfx/NullGfxAdapter.h"
#include "platform/gfx/NullGfxDevice.h"

#include <gtest/gtest.h>

// The renderer over the null device: its own resource creation, with the
// device borrowed for the tests' records.
class CNullResourceRenderer : public CD3D9Renderer
{
public:
    // Borrowed: the driver keeps it alive.
    platform::CNullGfxDevice* NullDevice()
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
        return static_cast<platform::CNullGfxDevice*>(device);
    }
};

// A draw manager whose renderer is a CNullResourceRenderer over a
// CNullGfxAdapter, made global for the handles while the test runs.
class CNullDrawManager : public CDrawManager
{
public:
    CNullResourceRenderer* m_Made = nullptr;   // borrowed: the draw manager holds it

    // The draw manager makes its animation core beside whatever renderer it
    // starts; tests of animated nodes check after Start that it has one.
    HRESULT InstallAnimationCore()
    {
        SmartPtr<IAnimationCore> core;
        core.Attach(GetAnimationCore());
        return core ? S_OK : E_FAIL;
    }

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
            // An empty tree, so frames have a root to draw, as the shell's do.
            drawManager.SetNextRootNode(TakeNode());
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
