#pragma once

#include "platform/gfx/IGfxAdapter.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace platform
{
// The adapters over SDL's displays: one a display, its modes from SDL; one
// synthetic adapter when SDL's video is not running or has no display, whose
// CreateDevice answers D3DERR_NOTAVAILABLE. Caps are GL 4.5 core's
// guarantees until a device has been made, then the device's measured ones.
//
// Threads: the thread that runs the window system.
class CGfxAdapter : public IGfxAdapter
{
public:
    CGfxAdapter();

    uint32_t AddRef() override;
    uint32_t Release() override;
    uint32_t GetAdapterCount() const override;
    HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags,
                                 D3DADAPTER_IDENTIFIER9* identifier) const override;
    uint32_t GetAdapterModeCount(uint32_t adapter, D3DFORMAT format) const override;
    HRESULT EnumAdapterModes(uint32_t adapter, D3DFORMAT format, uint32_t mode,
                             D3DDISPLAYMODE* displayMode) const override;
    HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* displayMode) const override;
    HRESULT CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat,
                            int32_t windowed) const override;
    HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, uint32_t usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) const override;
    HRESULT CheckDeviceMultiSampleType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, int32_t windowed,
                                       D3DMULTISAMPLE_TYPE multiSampleType, uint32_t* qualityLevels) const override;
    HRESULT CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) const override;
    HRESULT CheckDeviceFormatConversion(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT sourceFormat,
                                        D3DFORMAT targetFormat) const override;
    HRESULT GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS9* caps) const override;
    HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, SWindow* focusWindow, uint32_t behaviorFlags,
                         D3DPRESENT_PARAMETERS* presentParameters, IGfxDevice** device) override;

private:
    ~CGfxAdapter() = default;
    struct SAdapter
    {
        D3DADAPTER_IDENTIFIER9 identifier;
        std::vector<D3DDISPLAYMODE> modes;
        D3DDISPLAYMODE desktop;
        bool synthetic = false;
    };
    const SAdapter* Find(uint32_t adapter) const;

    std::atomic<uint32_t> m_RefCount{1};
    std::vector<SAdapter> m_Adapters;
    D3DCAPS9 m_Caps;
    uint32_t m_MaxSamples = 0;   // 0 until a device measured it
};

// Shared by both adapters: the format rules of IGfxAdapter's comment.
HRESULT CheckGfxDeviceFormat(uint32_t usage, D3DRESOURCETYPE resourceType, D3DFORMAT format, bool hasS3TC);
bool IsGfxBackBufferFormat(D3DFORMAT format);
bool IsGfxDisplayFormat(D3DFORMAT format);
} // namespace platform
