#pragma once

#include "platform/gfx/IGfxAdapter.h"

#include <cstdint>
#include <vector>

namespace platform
{
// What an adapter lists of one display: its name, its modes and the
// desktop's mode.
struct SGfxDisplayAdapter
{
    D3DADAPTER_IDENTIFIER9 identifier;
    std::vector<D3DDISPLAYMODE> modes;
    D3DDISPLAYMODE desktop;
};

// The mode lists and format checks the SDL adapter and the null adapter
// answer alike, so that the double a test runs against accepts what the
// real adapter accepts. An adapter supplies its displays, caps and sample
// limits through the hooks; an ordinal the hooks do not know answers
// D3DERR_INVALIDCALL (0 for the count), and only the hardware kind exists.
//
// Threads: as the adapter's.
class CGfxAdapterChecker : public IGfxAdapter
{
public:
    HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags,
                                 D3DADAPTER_IDENTIFIER9* identifier) const override;
    uint32_t GetAdapterModeCount(uint32_t adapter, D3DFORMAT format) const override;
    HRESULT EnumAdapterModes(uint32_t adapter, D3DFORMAT format, uint32_t mode,
                             D3DDISPLAYMODE* displayMode) const override;
    HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* displayMode) const override;
    // A full-screen back buffer must match its display's depth; windowed
    // ones are converted when shown.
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

protected:
    ~CGfxAdapterChecker() override = default;

    // The display of an ordinal; null out of range.
    virtual const SGfxDisplayAdapter* FindDisplay(uint32_t adapter) const = 0;
    // The caps a known ordinal offers.
    virtual const D3DCAPS9& GetOfferedCaps(uint32_t adapter) const = 0;
    // The highest sample count listed.
    virtual uint32_t GetListedSampleLimit() const = 0;
    // Whether the nonmaskable kind is listed besides the sample counts.
    virtual bool ListsNonMaskable() const = 0;
};
} // namespace platform
