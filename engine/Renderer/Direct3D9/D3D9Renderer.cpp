#include "engine/Renderer/Direct3D9/D3D9Renderer.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/Direct3D9/D3D9RendererDriver.h"
#include "engine/Renderer/Direct3D9/D3D9RendererSettings.h"
#include "engine/Renderer/Direct3D9/D3D9RendererUtility.h"
#include "engine/Renderer/Direct3D9/GfxHolder.h"
#include "engine/Renderer/Direct3D9/ID3D9RendererDriver.h"
#include "engine/Renderer/GFXCaps.h"
#include "engine/Renderer/GFXDeviceSettings.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "platform/gfx/IGfxDevice.h"
#include "platform/window/Window.h"

#include <cstring>
#include <memory>
#include <new>

CD3D9Renderer::CD3D9Renderer() = default;

CD3D9Renderer::~CD3D9Renderer()
{
    // The settings hold a reference to the driver too: they go first, so a
    // count left after the renderer's own release is a real leak.
    m_Settings.reset();
    if (m_Driver != nullptr) {
        IRendererDriver* driver = m_Driver;
        m_Driver = nullptr;
        const int32_t left = driver->Release();
        if (left > 0) {
            DebugError("(CD3D9Renderer) Direct3D 9 driver class leaked; %d references.", left);
        }
    }
}

HRESULT CD3D9Renderer::Create(platform::SWindow* window)
{
    GFX_THREAD_ONLY();
    if (m_Settings || m_Driver != nullptr) {
        DebugError("(CD3D9Renderer) Creation routine called after an instance has already been created. Exiting.");
        return E_FAIL;
    }
    std::unique_ptr<CD3D9RendererSettings> settings(new (std::nothrow) CD3D9RendererSettings());
    CD3D9RendererDriver* driver = settings ? new (std::nothrow) CD3D9RendererDriver() : nullptr;
    if (!settings || driver == nullptr) {
        DebugError("(CD3D9Renderer) Failed to allocate memory for the renderer settings instance. Exiting.");
        return E_OUTOFMEMORY;
    }
    driver->AddRef();
    CGfxHolder<CD3D9RendererDriver> driverHolder(driver);
    if (FAILED(driver->CreateD3D9())) {
        // Nothing is kept: a failed renderer is dropped by its maker.
        DebugError("(CD3D9Renderer) Failed to initialize the primary Direct3D 9 interface. Exiting.");
        return E_FAIL;
    }
    m_Window = window;
    driver->SetWindow(window);
    m_Driver = driverHolder.Detach();
    settings->SetDriver(m_Driver);
    m_Settings = std::move(settings);
    return S_OK;
}

bool CD3D9Renderer::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != GFXIID_RENDERER9) {
        *out = nullptr;
        return false;
    }
    AddRef();
    *out = static_cast<ID3D9Renderer*>(this);
    return true;
}

platform::IGfxDevice* CD3D9Renderer::AcquireDevice() const
{
    void* out = nullptr;
    if (m_Driver == nullptr || !m_Driver->QueryInterface(GFXIID_RENDERER_DRIVER9, &out)) {
        return nullptr;
    }
    CGfxHolder<ID3D9RendererDriver> driver(static_cast<ID3D9RendererDriver*>(out));
    return driver->GetDevice();
}

HRESULT CD3D9Renderer::InitializeDevice(bool multithreaded)
{
    GFX_THREAD_ONLY();
    if (m_Driver == nullptr || !m_Settings) {
        return E_FAIL;
    }
    if (FAILED(m_Driver->CreateDevice(m_Settings.get(), multithreaded))) {
        DebugError("(CD3D9Renderer) Failed to initialize the Direct3D 9 driver.");
        return E_FAIL;
    }
    m_Initialized = true;
    return S_OK;
}

HRESULT CD3D9Renderer::ResetDevice()
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR (CD3D9Renderer): Failed to reset device because device is null.");
        return E_FAIL;
    }
    GFXPresentParameters parameters;
    m_Driver->GetPresentParameters(&parameters, m_Settings.get());
    platform::D3DPRESENT_PARAMETERS d3dParameters;
    GetD3DPresentParameters(&d3dParameters, parameters);
    return device->Reset(&d3dParameters);
}

HRESULT CD3D9Renderer::ResetDeviceWithParameters(const GFXPresentParameters& parameters)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR (CD3D9Renderer): Failed to reset device because device is null.");
        return E_FAIL;
    }
    platform::D3DPRESENT_PARAMETERS d3dParameters;
    GetD3DPresentParameters(&d3dParameters, parameters);
    return device->Reset(&d3dParameters);
}

HRESULT CD3D9Renderer::GetPresentParameters(GFXPresentParameters* parameters)
{
    GFX_THREAD_ONLY();
    if (parameters == nullptr) {
        return E_INVALIDARG;
    }
    *parameters = GFXPresentParameters{};
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR (CD3D9Renderer): Failed to nab presentation data from the D3D9 device..");
        return E_FAIL;
    }
    m_Driver->GetPresentParameters(parameters, m_Settings.get());
    return S_OK;
}

HRESULT CD3D9Renderer::GetDeviceCaps(GFXCaps* caps)
{
    GFX_THREAD_ONLY();
    if (caps == nullptr) {
        return E_INVALIDARG;
    }
    *caps = GFXCaps{};
    const GFXAdapterInfo* adapter = m_Settings ? m_Settings->GetAdapterInfo() : nullptr;
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device || adapter == nullptr) {
        return E_FAIL;
    }
    platform::D3DCAPS9 d3dCaps;
    const HRESULT hr = device->GetDeviceCaps(&d3dCaps);
    if (FAILED(hr)) {
        return hr;
    }
    GetGFXCaps(caps, d3dCaps);
    // Automatic mip generation is not used on that vendor's adapters: texture
    // loading reads the capability to choose between a full chain and one level.
    if (std::strstr(adapter->identifier.description, "Intel") != nullptr &&
        (caps->caps2 & GFXCAPS2_CANAUTOGENMIPMAP) != 0) {
        caps->caps2 &= ~GFXCAPS2_CANAUTOGENMIPMAP;
        DebugMessage("Forcing Intel driver to not auto generate mip maps");
    }
    return S_OK;
}

bool CD3D9Renderer::FindBestFullscreenSettings()
{
    GFX_THREAD_ONLY();
    return IRenderer::FindBestFullscreenSettings();
}

bool CD3D9Renderer::FindBestWindowedSettings()
{
    GFX_THREAD_ONLY();
    if (m_Settings) {
        void* out = nullptr;
        if (m_Settings->QueryInterface(GFXIID_RENDERER_SETTINGS9, &out)) {
            const platform::SRect screen = platform::GetClientRectOnScreen(m_Window);
            static_cast<ID3D9RendererSettings*>(out)->SetWindowRect(0, 0, screen.right - screen.left,
                                                                    screen.bottom - screen.top);
        }
    }
    return IRenderer::FindBestWindowedSettings();
}
