#pragma once

#include "platform/os/HResult.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform
{
struct SWindow;

// The display device: a back buffer of a fixed size that is cleared, drawn
// into and presented to a window. Device loss is never caused by the system
// here, but it can be simulated so the paths that restore a lost device run.
//
// Threads: Create, the drawing calls, Present and Release on the graphics
// thread; the queries on any thread that does not race them.
class IGfxDevice
{
public:
    virtual ~IGfxDevice() = default;

    // windowed: in, the mode asked for; out, the mode obtained.
    // multisampleCount: in, the samples asked for (0 = none); out, the
    // samples obtained, 0 when none could be had. On failure E_FAIL (or
    // E_INVALIDARG without a window) and the reason in GetLastError().
    // A second Create releases the first device.
    virtual HRESULT Create(SWindow* window, int32_t width, int32_t height, bool& windowed,
                           uint32_t& multisampleCount) = 0;
    // Colour, depth (to 1) and stencil (to 0) of the whole back buffer.
    virtual void Clear(float red, float green, float blue, float alpha) = 0;
    // D3DERR_DEVICELOST while the device is lost, E_FAIL without a device.
    virtual HRESULT Present() = 0;
    virtual bool IsLost() const = 0;
    // S_OK when the device can draw, D3DERR_DEVICELOST while it is lost,
    // E_FAIL without a device.
    virtual HRESULT TestCooperativeLevel() const = 0;
    // For tests of the restore paths: a lost device refuses to present until
    // the loss is lifted.
    virtual void SimulateDeviceLoss(bool lost) = 0;
    // (width, height) of the adapter's modes, ascending, each once.
    virtual std::vector<std::pair<uint32_t, uint32_t>> GetDisplayModes() const = 0;
    // What draws, for the log; "" before Create.
    virtual std::string GetRendererDescription() const = 0;
    virtual std::string GetLastError() const = 0;
    virtual void Release() = 0;
};
} // namespace platform
