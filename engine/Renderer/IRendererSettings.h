#pragma once

#include "engine/Renderer/GFXAdapterInfo.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <memory>
#include <vector>

class IRendererDriver;

// Everything that decides how the device is made: the enumeration of
// adapters, devices and combinations, the choice for windowed play and the
// one for full-screen play with the options chosen in each, the caller's
// preferences and minimums. The renderer owns one and forwards most of its
// settings operations here; the driver reads the current values when it
// makes or resets the device.
//
// Every chosen value exists twice, for windowed and for full-screen play: a
// getter returns the copy the windowed flag selects, a plain setter writes
// both. The enumeration itself, the two choices and the present parameters
// come from the device-specific settings class; this class keeps the values.
//
// Threads: graphics thread only.
class IRendererSettings
{
public:
    IRendererSettings();
    // Releases the driver and frees the enumeration.
    virtual ~IRendererSettings();
    IRendererSettings(const IRendererSettings&) = delete;
    IRendererSettings& operator=(const IRendererSettings&) = delete;

    // True and the device-specific interface for GFXIID_RENDERER_SETTINGS9
    // (no reference counting: the renderer owns the settings); false and
    // null for any other id.
    virtual bool QueryInterface(uint32_t interfaceId, void** out) = 0;
    // The current choice; null before one is made. Valid until the next
    // Enumerate or choice.
    virtual const GFXAdapterInfo* GetAdapterInfo() const;
    virtual const GFXDeviceInfo* GetDeviceInfo() const;
    virtual const GFXVideoInfo* GetVideoInfo() const;
    // Appends the system's adapters to the enumeration (a second call adds
    // behind the first). S_OK also without adapters.
    virtual HRESULT Enumerate(ConfirmDeviceCallback callback) = 0;
    virtual bool FindBestFullscreenSettings() = 0;
    virtual bool FindBestWindowedSettings() = 0;
    virtual void GetPresentParameters(GFXPresentParameters* parameters) = 0;
    virtual void ClearWindowedResolutions();
    virtual void ClearFullscreenResolutions();
    // Every mode of the chosen adapter, sorted by width then height, then
    // (0, 0) and, for windowed play, (0xFFFFFFFF, 0xFFFFFFFF). Nothing
    // without a chosen adapter.
    virtual void BuildWindowedResolutions();
    virtual void BuildFullscreenResolutions();
    virtual void GetWindowedResolutions(std::vector<GFXResolution>* resolutions) const;
    virtual void GetFullscreenResolutions(std::vector<GFXResolution>* resolutions) const;
    // Keeps a reference; null forgets the driver.
    virtual void SetDriver(IRendererDriver* driver);

    virtual void SetBackBufferCount(uint32_t count);
    virtual uint32_t GetBackBufferCount() const;
    virtual void SetSwapEffect(GFXSWAPEFFECT swapEffect);
    virtual GFXSWAPEFFECT GetSwapEffect() const;
    virtual bool IsWindowed() const;
    // From the current combination; 0 without one.
    virtual uint32_t GetAdapterOrdinal() const;
    virtual GFXDEVTYPE GetDeviceType() const;
    virtual uint32_t GetBackBufferFormat() const;
    virtual void SetDisplayMode(uint32_t width, uint32_t height, uint32_t refreshRate, uint32_t format);
    virtual void GetDisplayMode(GFXDisplayMode* mode) const;
    virtual void SetDepthStencilFormat(uint32_t format);
    virtual uint32_t GetDepthStencilFormat() const;
    // 2..16 samples are stored as given; 0 and 1 (and anything else) store 0.
    virtual void SetMultisampleType(GFXMULTISAMPLETYPE type);
    // Stores the value unchecked.
    virtual void ForceMultisampleType(GFXMULTISAMPLETYPE type);
    virtual GFXMULTISAMPLETYPE GetMultisampleType() const;
    virtual void SetMultisampleQuality(uint32_t quality);
    virtual uint32_t GetMultisampleQuality() const;
    virtual void SetVertexProcessing(GFXVERTEXPROCESSINGTYPE type);
    virtual GFXVERTEXPROCESSINGTYPE GetVertexProcessing() const;
    virtual void SetPresentInterval(uint32_t interval);
    virtual uint32_t GetPresentInterval() const;
    // 0 while windowed (and for the adapter's default rate).
    virtual uint32_t GetRefreshRate() const;
    virtual void SetDeviceClip(bool clip);
    virtual bool GetDeviceClip() const;

    // Preferences; GFX_NOT_CHOSEN (or 0xFFFFFFFF for the resolution) means none.
    virtual void SetPreferredResolution(uint32_t width, uint32_t height);
    virtual void GetPreferredResolution(uint32_t* width, uint32_t* height) const;
    virtual void SetPreferredDisplayFormat(uint32_t format);
    virtual uint32_t GetPreferredDisplayFormat() const;
    virtual void SetPreferredDepthStencilFormat(uint32_t format);
    virtual uint32_t GetPreferredDepthStencilFormat() const;
    virtual void SetPreferredVertexProcessing(uint32_t type);
    virtual uint32_t GetPreferredVertexProcessing() const;
    virtual void SetPreferredMultisampleType(uint32_t type);
    virtual uint32_t GetPreferredMultisampleType() const;
    // An adapter ordinal, for full-screen play only.
    virtual void SetPreferredAdapter(uint32_t adapter);
    virtual uint32_t GetPreferredAdapter() const;
    // The highest type the chosen combination allows.
    virtual uint32_t GetMaxMultisampleType() const;

    // Minimums the enumeration filters by.
    virtual void SetMinimumResolution(uint32_t width, uint32_t height);
    virtual void GetMinimumResolution(uint32_t* width, uint32_t* height) const;
    virtual void SetMinimumChannelBits(uint32_t colourBits, uint32_t alphaBits);
    virtual void GetMinimumChannelBits(uint32_t* colourBits, uint32_t* alphaBits) const;
    virtual void SetMinimumDepthBits(uint32_t bits);
    virtual uint32_t GetMinimumDepthBits() const;
    virtual void SetMinimumStencilBits(uint32_t bits);
    virtual uint32_t GetMinimumStencilBits() const;
    virtual void SetUsesDepthBuffer(bool uses);
    virtual bool UsesDepthBuffer() const;
    virtual void SetUsesMixedVertexProcessing(bool uses);
    virtual bool UsesMixedVertexProcessing() const;
    virtual void SetRequiresWindowed(bool required);
    virtual bool RequiresWindowed() const;
    virtual void SetRequiresFullscreen(bool required);
    virtual bool RequiresFullscreen() const;
    virtual void SetFullscreenDeviceTypeRequirements(bool requiresHal, bool requiresRef);
    virtual void SetWindowedDeviceTypeRequirements(bool requiresHal, bool requiresRef);
    // Mirrored from the renderer; the settings never read it.
    virtual void SetVerboseCapsReport(bool verbose);
    // true is taken unless only full-screen play is allowed, false unless
    // only windowed play is; otherwise the flag stays.
    virtual void SetWindowed(bool windowed);

protected:
    // One of the two choices and the options chosen in it.
    struct SModeChoice
    {
        const GFXAdapterInfo* adapter = nullptr;   // into m_Adapters
        const GFXDeviceInfo* device = nullptr;
        const GFXVideoInfo* video = nullptr;
        GFXDisplayMode displayMode;
        uint32_t depthStencilFormat = 0;
        uint32_t multisampleType = GFX_NOT_CHOSEN;
        uint32_t multisampleQuality = 0;
        uint32_t vertexProcessing = GFXVP_HARDWARE;
        uint32_t presentInterval = GFXPRESENT_INTERVAL_DEFAULT;
        uint32_t refreshRate = 0;   // full screen only; 0 the adapter's default
        bool requiresHal = false;
        bool requiresRef = false;
        std::vector<GFXResolution> resolutions;
    };

    SModeChoice& GetCurrentChoice() { return m_Windowed ? m_WindowedChoice : m_FullscreenChoice; }
    const SModeChoice& GetCurrentChoice() const { return m_Windowed ? m_WindowedChoice : m_FullscreenChoice; }
    // Sorted modes of the choice's adapter; appendUnlimited adds the
    // (0xFFFFFFFF, 0xFFFFFFFF) entry after (0, 0).
    static void BuildResolutions(SModeChoice& choice, bool appendUnlimited);

    IRendererDriver* m_Driver = nullptr;   // one reference
    uint32_t m_BackBufferCount = 1;
    GFXSWAPEFFECT m_SwapEffect = GFXSWAPEFFECT_DISCARD;
    bool m_Windowed = false;
    bool m_VerboseCapsReport = false;
    std::vector<std::unique_ptr<GFXAdapterInfo>> m_Adapters;
    ConfirmDeviceCallback m_ConfirmDevice = nullptr;
    SModeChoice m_WindowedChoice;
    bool m_DeviceClip = false;
    SModeChoice m_FullscreenChoice;
    uint32_t m_PreferredWidth = 0xFFFFFFFFu;
    uint32_t m_PreferredHeight = 0xFFFFFFFFu;
    uint32_t m_PreferredDisplayFormat = 0;
    uint32_t m_PreferredDepthStencilFormat = 0;
    uint32_t m_PreferredVertexProcessing = GFX_NOT_CHOSEN;
    uint32_t m_PreferredMultisampleType = GFX_NOT_CHOSEN;
    // Not fixed before a choice; 0 reads as "no multisampling".
    uint32_t m_MaxMultisampleType = 0;
    uint32_t m_PreferredAdapter = 0;
    uint32_t m_MinimumWidth = 0;
    uint32_t m_MinimumHeight = 0;
    uint32_t m_MinimumColourBits = 0;
    uint32_t m_MinimumAlphaBits = 0;
    uint32_t m_MinimumDepthBits = 0;
    uint32_t m_MinimumStencilBits = 0;
    bool m_UsesDepthBuffer = false;
    bool m_UsesMixedVertexProcessing = false;
    bool m_RequiresWindowed = false;
    bool m_RequiresFullscreen = false;
    std::vector<uint32_t> m_AllowedDisplayFormats;
};
