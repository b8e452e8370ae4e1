#pragma once

#include "engine/Renderer/Direct3D9/ID3D9RendererSettings.h"
#include "engine/Renderer/IRendererSettings.h"

namespace platform
{
class IGfxAdapter;
} // namespace platform

// The renderer settings over platform/gfx's adapter object: enumerates the
// adapters, their display modes, device types and usable format
// combinations, chooses the best windowed and full-screen settings, and
// keeps the device's creation and present flags and the window rectangle.
// The stored values are IRendererSettings'.
//
// Threads: graphics thread only.
class CD3D9RendererSettings : public IRendererSettings, public ID3D9RendererSettings
{
public:
    CD3D9RendererSettings() = default;
    ~CD3D9RendererSettings() override = default;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    // E_FAIL without a driver or adapter object; E_OUTOFMEMORY (logged) when
    // a record cannot be made, keeping what was enumerated before.
    HRESULT Enumerate(ConfirmDeviceCallback callback) override;
    bool FindBestFullscreenSettings() override;
    bool FindBestWindowedSettings() override;
    void GetPresentParameters(GFXPresentParameters* parameters) override;
    // Only the modes that fit within the desktop's size.
    void BuildWindowedResolutions() override;

    void SetWindowRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void SetCreateFlags(bool pureDevice, bool multithreaded, bool noWindowChanges, bool adapterGroupDevice,
                        bool disableDriverManagement, bool disableDriverManagementEx, bool preserveFpu) override;
    void GetCreateFlags(bool* pureDevice, bool* multithreaded, bool* noWindowChanges, bool* adapterGroupDevice,
                        bool* disableDriverManagement, bool* disableDriverManagementEx,
                        bool* preserveFpu) const override;
    void GetCreateFlags(bool* pureDevice, bool* multithreaded, bool* noWindowChanges,
                        bool* adapterGroupDevice) const override;
    void GetCreateFlags(bool* pureDevice, bool* multithreaded) const override;
    uint32_t GetCreateFlagsWord() const override;
    void SetPresentFlags(bool deviceClip, bool discardDepthStencil, bool lockableBackBuffer, bool video) override;
    void GetPresentFlags(bool* deviceClip, bool* discardDepthStencil, bool* lockableBackBuffer,
                         bool* video) const override;
    void GetPresentFlags(bool* deviceClip, bool* discardDepthStencil) const override;
    uint32_t GetPresentFlagsWord() const override;

    // The window rectangle last given, for the driver and tests.
    int32_t GetWindowWidth() const { return m_WindowRight - m_WindowLeft; }
    int32_t GetWindowHeight() const { return m_WindowBottom - m_WindowTop; }

private:
    // With a reference for the caller; null without a driver or object.
    platform::IGfxAdapter* AcquireAdapter() const;
    HRESULT EnumerateDevices(platform::IGfxAdapter& adapter, GFXAdapterInfo& adapterInfo);
    HRESULT EnumerateCombinations(platform::IGfxAdapter& adapter, const GFXAdapterInfo& adapterInfo,
                                  GFXDeviceInfo& deviceInfo);
    // The combination and its display mode become the choice, with the
    // resolutions, preferences and options that follow from them.
    void TakeCombination(SModeChoice& choice, const GFXAdapterInfo* adapter, const GFXDeviceInfo* device,
                         const GFXVideoInfo* video, const GFXDisplayMode& mode);
    // The preferred resolution when listed; for the windowed choice, the
    // window's client size when the preference is set but no mode has it.
    void ApplyPreferences(SModeChoice& choice) const;
    void ChooseOptions(SModeChoice& choice);

    uint32_t m_CreateFlags = 0;
    uint32_t m_PresentFlags = 0;
    int32_t m_WindowLeft = 0;
    int32_t m_WindowTop = 0;
    int32_t m_WindowRight = 0;
    int32_t m_WindowBottom = 0;
};
