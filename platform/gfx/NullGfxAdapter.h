#pragma once

#include "platform/gfx/GfxAdapterChecker.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace platform
{
// An adapter for tests and display-less runs: its displays, modes, caps and
// limits are what the test sets, and its devices are CNullGfxDevice. By
// default one adapter of four X8R8G8B8 modes (800 x 600 to 1920 x 1080 at
// 60 Hz, the desktop 1024 x 768), the caps of MakeGl45Caps, every sample
// count up to 16 and the nonmaskable kind. CGfxAdapterChecker answers the
// checks as the SDL adapter does.
//
// Threads: one thread at a time.
class CNullGfxAdapter : public CGfxAdapterChecker
{
public:
    CNullGfxAdapter();

    uint32_t AddRef() override;
    uint32_t Release() override;
    uint32_t GetAdapterCount() const override;
    // Counts every attempt (GetCreateDeviceAttempts); refuses sample counts
    // above SetMaxCreatableSamples with D3DERR_NOTAVAILABLE although the
    // multisample check accepts them, as hardware that lists a count it then
    // cannot create does.
    HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, SWindow* focusWindow, uint32_t behaviorFlags,
                         D3DPRESENT_PARAMETERS* presentParameters, IGfxDevice** device) override;

    struct SAdapter : SGfxDisplayAdapter
    {
        D3DCAPS9 caps;
    };
    void SetAdapters(const std::vector<SAdapter>& adapters) { m_Adapters = adapters; }
    std::vector<SAdapter>& Adapters() { return m_Adapters; }
    // Sample counts above this pass CheckDeviceMultiSampleType but fail CreateDevice.
    void SetMaxCreatableSamples(uint32_t samples) { m_MaxCreatableSamples = samples; }
    // Sample counts above this fail CheckDeviceMultiSampleType.
    void SetMaxListedSamples(uint32_t samples) { m_MaxListedSamples = samples; }
    uint32_t GetCreateDeviceAttempts() const { return m_CreateAttempts; }
    // The sample counts of the attempts, in order.
    const std::vector<uint32_t>& GetAttemptedSamples() const { return m_AttemptedSamples; }

private:
    ~CNullGfxAdapter() = default;
    const SAdapter* Find(uint32_t adapter) const;
    const SGfxDisplayAdapter* FindDisplay(uint32_t adapter) const override;
    const D3DCAPS9& GetOfferedCaps(uint32_t adapter) const override;
    uint32_t GetListedSampleLimit() const override { return m_MaxListedSamples; }
    bool ListsNonMaskable() const override { return true; }

    std::atomic<uint32_t> m_RefCount{1};
    std::vector<SAdapter> m_Adapters;
    uint32_t m_MaxCreatableSamples = 16;
    uint32_t m_MaxListedSamples = 16;
    uint32_t m_CreateAttempts = 0;
    std::vector<uint32_t> m_AttemptedSamples;
};
} // namespace platform
