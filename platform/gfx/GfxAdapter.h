#pragma once

#include "platform/gfx/GfxAdapterChecker.h"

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
class CGfxAdapter : public CGfxAdapterChecker
{
public:
    CGfxAdapter();

    uint32_t AddRef() override;
    uint32_t Release() override;
    uint32_t GetAdapterCount() const override;
    HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, SWindow* focusWindow, uint32_t behaviorFlags,
                         D3DPRESENT_PARAMETERS* presentParameters, IGfxDevice** device) override;

private:
    ~CGfxAdapter() = default;
    struct SAdapter : SGfxDisplayAdapter
    {
        bool synthetic = false;
    };
    const SAdapter* Find(uint32_t adapter) const;
    const SGfxDisplayAdapter* FindDisplay(uint32_t adapter) const override;
    const D3DCAPS9& GetOfferedCaps(uint32_t adapter) const override;
    uint32_t GetListedSampleLimit() const override;
    bool ListsNonMaskable() const override { return false; }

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
