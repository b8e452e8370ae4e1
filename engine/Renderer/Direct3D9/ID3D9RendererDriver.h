#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>

namespace platform
{
class IGfxAdapter;
class IGfxDevice;
struct SWindow;
} // namespace platform

// The driver's device-specific face, answered for GFXIID_RENDERER_DRIVER9:
// the adapter object everything is made from and the device made from it.
class ID3D9RendererDriver : public ICoreUnknown
{
public:
    // Makes the adapter object once; E_FAIL (logged) when it exists already
    // or cannot be made.
    virtual HRESULT CreateD3D9() = 0;
    // Borrowed: the focus window of creation and the device window of the
    // present parameters.
    virtual void SetWindow(platform::SWindow* window) = 0;
    // With a reference for the caller, or null.
    virtual platform::IGfxAdapter* GetDirect3D() = 0;
    // With a reference for the caller; null without a device.
    virtual platform::IGfxDevice* GetDevice() = 0;
    // The creation flags of the device made last (D3DCREATE bits).
    virtual uint32_t GetCreateFlags() const = 0;
};
