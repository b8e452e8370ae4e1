#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Renderer/Direct3D9/ID3D9RendererDriver.h"
#include "engine/Renderer/IRendererDriver.h"

namespace platform
{
class IGfxAdapter;
} // namespace platform

// The renderer driver over platform/gfx: owns the adapter object (the
// stand-in of the Direct3D object) and the device object, makes the device
// from the renderer settings with fewer samples after each failed attempt,
// describes it in the log and reports its capabilities.
//
// Threads: graphics thread only.
class CD3D9RendererDriver : public CCoreUnknownImpl<IRendererDriver, ID3D9RendererDriver>
{
public:
    // Makes the adapter object CreateD3D9 uses; the default is the system's
    // (platform::CreateGfxAdapter). Tests install one that gives a
    // CNullGfxAdapter. The object made carries one reference for the driver.
    using AdapterFactory = platform::IGfxAdapter* (*)();
    static void SetAdapterFactory(AdapterFactory factory);

    // Named "Direct3D9 Device", driver type 1.
    CD3D9RendererDriver();
    // Releases the device object, then the adapter (a reference still held
    // elsewhere is logged).
    ~CD3D9RendererDriver() override;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    HRESULT CreateDevice(IRendererSettings* settings, bool multithreaded) override;
    HRESULT ReportDeviceCaps(bool verbose) override;
    void GetPresentParameters(GFXPresentParameters* parameters, IRendererSettings* settings) override;

    HRESULT CreateD3D9() override;
    void SetWindow(platform::SWindow* window) override;
    platform::IGfxAdapter* GetDirect3D() override;
    platform::IGfxDevice* GetDevice() override;
    uint32_t GetCreateFlags() const override;

private:
    void LogDeviceDescription(const GFXPresentParameters& parameters, IRendererSettings* settings) const;

    uint32_t m_CreateFlags = 0;
    platform::SWindow* m_Window = nullptr;       // borrowed from the shell
    platform::IGfxAdapter* m_Direct3D = nullptr;   // one reference
};
