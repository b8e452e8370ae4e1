/*
 * Gives a test a real CD3D9Renderer that runs on a null adapter and a recording null device. The
 * constructor installs an adapter factory and makes the renderer; a test may then change the
 * adapter, and MakeDevice goes through creation, enumeration, settings and device creation in that
 * order. The factory reads the adapter from a static pointer, so one fixture at a time can be in
 * use.
 */
#pragma once

#include "engine/Renderer/Direct3D9/D3D9Renderer.h"
#include "engine/Renderer/Direct3D9/D3D9RendererDriver.h"
#include "engine/Renderer/Direct3D9/ID3D9RendererDriver.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/IRendererDriver.h"
#include "engine/Renderer/IRendererSettings.h"
#include "platform/gfx/NullGfxAdapter.h"
#include "platform/gfx/NullGfxDevice.h"

#include <gtest/gtest.h>

// A renderer whose driver makes its adapter object from a CNullGfxAdapter
// the test can shape before InitializeDevice, and whose device is then a
// recording CNullGfxDevice.
class NullRendererTest : public ::testing::Test
{
protected:
    NullRendererTest()
    {
        adapter = new platform::CNullGfxAdapter();
        s_Adapter = adapter;
        CD3D9RendererDriver::SetAdapterFactory([]() -> platform::IGfxAdapter* {
            // The added reference belongs to whoever called the factory; the fixture's own stays
            // untouched.
            s_Adapter->AddRef();
            return s_Adapter;
        });
        renderer = new CD3D9Renderer();
        renderer->AddRef();
    }

    ~NullRendererTest() override
    {
        // The renderer goes first, while the factory and the adapter it was made with still exist.
        // The fixture's adapter reference is the last to go.
        renderer->Release();
        CD3D9RendererDriver::SetAdapterFactory(nullptr);
        s_Adapter = nullptr;
        adapter->Release();
    }

    // Create, Enumerate and the windowed choice, as the draw manager runs them.
    void Prepare(bool depthBuffer = false)
    {
        ASSERT_EQ(renderer->Create(nullptr), S_OK);
        renderer->SetUsesDepthBuffer(depthBuffer);
        ASSERT_EQ(renderer->Enumerate(nullptr), S_OK);
        bool windowed = true;
        ASSERT_EQ(renderer->FindBestSettings(&windowed), S_OK);
    }

    void MakeDevice(bool depthBuffer = false)
    {
        Prepare(depthBuffer);
        ASSERT_EQ(renderer->InitializeDevice(false), S_OK);
        device = GetNullDevice();
        ASSERT_NE(device, nullptr);
        // Creating the device makes calls as well. With the records cleared, a test's counts start
        // from zero.
        device->ResetCallRecords();
    }

    // Borrowed: the driver keeps the device alive.
    platform::CNullGfxDevice* GetNullDevice() const
    {
        IRendererDriver* driver = renderer->GetDriver();
        if (driver == nullptr) {
            return nullptr;
        }
        void* out = nullptr;
        platform::IGfxDevice* found = nullptr;
        // Both GetDriver and QueryInterface hand out a reference, so the driver is released twice:
        // once as d3dDriver and once as driver.
        if (driver->QueryInterface(GFXIID_RENDERER_DRIVER9, &out)) {
            auto* d3dDriver = static_cast<ID3D9RendererDriver*>(out);
            found = d3dDriver->GetDevice();
            d3dDriver->Release();
        }
        driver->Release();
        if (found == nullptr) {
            return nullptr;
        }
        // Gives back the reference GetDevice added.
        found->Release();
        return static_cast<platform::CNullGfxDevice*>(found);
    }

    inline static platform::CNullGfxAdapter* s_Adapter = nullptr;
    platform::CNullGfxAdapter* adapter = nullptr;   // one reference
    CD3D9Renderer* renderer = nullptr;              // one reference
    platform::CNullGfxDevice* device = nullptr;     // borrowed
};
