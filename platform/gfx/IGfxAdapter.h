#pragma once

#include "platform/gfx/GfxCaps.h"
#include "platform/gfx/GfxRecords.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/IGfxResources.h"
#include "platform/os/HResult.h"

#include <cstdint>

namespace platform
{
class IGfxDevice;
struct SWindow;

// The display adapters and what they can do, and the maker of devices: the
// object the renderer's settings enumerate and the renderer driver creates
// its device from.
//
// Only the hardware device kind exists (D3DDEVTYPE_HAL); asking about REF,
// SW or NULLREF answers D3DERR_NOTAVAILABLE. An ordinal at or above
// GetAdapterCount() answers D3DERR_INVALIDCALL (0 for counts).
//
// Formats: display modes come in X8R8G8B8 (and the 16-bit formats when the
// system has such modes); back buffers are X8R8G8B8 or A8R8G8B8 (16-bit back
// buffers are accepted on 16-bit adapters); depth formats D16, D24X8, D24S8,
// D32 and D32F_LOCKABLE; texture formats are those the GL device can hold.
//
// Threads: one thread at a time; CreateDevice on the thread that draws.
class IGfxAdapter : public IGfxUnknown
{
public:
    virtual uint32_t GetAdapterCount() const = 0;
    virtual HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags,
                                         D3DADAPTER_IDENTIFIER9* identifier) const = 0;
    // Modes of the adapter in the format, sorted by width, height and
    // refresh rate; 0 for a format the adapter has no mode in.
    virtual uint32_t GetAdapterModeCount(uint32_t adapter, D3DFORMAT format) const = 0;
    virtual HRESULT EnumAdapterModes(uint32_t adapter, D3DFORMAT format, uint32_t mode,
                                     D3DDISPLAYMODE* displayMode) const = 0;
    // The desktop's mode.
    virtual HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* displayMode) const = 0;
    // S_OK when a device can show back buffers of backBufferFormat on a
    // display in adapterFormat, windowed or not; D3DERR_NOTAVAILABLE else.
    virtual HRESULT CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                    D3DFORMAT backBufferFormat, int32_t windowed) const = 0;
    // S_OK when a resource of the kind and format can be made with the
    // usage; D3DOK_NOAUTOGEN for an AUTOGENMIPMAP query on a format without
    // automatic mipmaps; D3DERR_NOTAVAILABLE else.
    virtual HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, uint32_t usage,
                                      D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) const = 0;
    // qualityLevels (may be null): the number of quality levels, 1 for a
    // plain sample count.
    virtual HRESULT CheckDeviceMultiSampleType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat,
                                               int32_t windowed, D3DMULTISAMPLE_TYPE multiSampleType,
                                               uint32_t* qualityLevels) const = 0;
    virtual HRESULT CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                           D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) const = 0;
    virtual HRESULT CheckDeviceFormatConversion(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT sourceFormat,
                                                D3DFORMAT targetFormat) const = 0;
    virtual HRESULT GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS9* caps) const = 0;
    // On success *device holds the new device with one reference; the
    // present parameters are updated to what was obtained (a back-buffer
    // size of 0 becomes the window's size, UNKNOWN formats the display's).
    // Failures: D3DERR_INVALIDCALL for bad arguments, D3DERR_NOTAVAILABLE
    // for what the adapter does not offer (a sample count above what the
    // hardware has included: no silent fallback, the caller retries with
    // fewer), D3DERR_NOTAVAILABLE also when no GL 4.5 context can be made.
    virtual HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, SWindow* focusWindow, uint32_t behaviorFlags,
                                 D3DPRESENT_PARAMETERS* presentParameters, IGfxDevice** device) = 0;
};

// The adapter over SDL's displays and OpenGL; with no video system (or no
// display at all) one synthetic adapter of one 1024 x 768 mode, whose
// CreateDevice fails with D3DERR_NOTAVAILABLE. One reference for the caller;
// null only when memory runs out.
IGfxAdapter* CreateGfxAdapter();
} // namespace platform
