/*
 * Builds the adapter list from SDL's displays once, in the constructor, and serves later queries
 * from that snapshot without asking SDL again. Find is the bounds check that both FindDisplay, the
 * hook of the inherited queries, and CreateDevice go through. CreateDevice hands out a counted
 * device and writes its measured caps and sample limit back into the adapter. Those two members
 * are shared by all ordinals, so a device made on one display changes what the inherited checks
 * answer for the others.
 */
#include "platform/gfx/GfxAdapter.h"

#include "platform/gfx/GfxDevice.h"
#include "platform/gfx/GfxResult.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace platform
{
namespace
{
// The order of the tests matters: UNKNOWN must be caught before its bit count is looked at, and
// everything of 24 bits or more becomes X8R8G8B8, with alpha or 10-bit channels ignored. A format
// that fits none of the cases gives D3DFMT_UNKNOWN, which makes the constructor drop the mode.
D3DFORMAT GetModeFormat(uint32_t sdlFormat)
{
    // Virtual displays report modes without a pixel format; they run in
    // true colour.
    if (sdlFormat == SDL_PIXELFORMAT_UNKNOWN || SDL_BITSPERPIXEL(sdlFormat) >= 24) {
        return D3DFMT_X8R8G8B8;
    }
    if (sdlFormat == SDL_PIXELFORMAT_RGB565) {
        return D3DFMT_R5G6B5;
    }
    if (SDL_BITSPERPIXEL(sdlFormat) == 15 || sdlFormat == SDL_PIXELFORMAT_RGB555) {
        return D3DFMT_X1R5G5B5;
    }
    return D3DFMT_UNKNOWN;
}

D3DDISPLAYMODE ToDisplayMode(const SDL_DisplayMode& mode)
{
    // SDL reports a refresh rate of 0 when it is unknown. Clamping at 0 keeps a negative rate from
    // turning into a huge unsigned one.
    return D3DDISPLAYMODE{uint32_t(mode.w), uint32_t(mode.h), uint32_t(std::max(mode.refresh_rate, 0)),
                          GetModeFormat(mode.format)};
}
} // namespace

// The caller owns the first reference, as m_RefCount starts at 1, and gives it back with Release.
// Null when the object cannot be allocated.
IGfxAdapter* CreateGfxAdapter()
{
    return new (std::nothrow) CGfxAdapter();
}

// The starting caps carry an anisotropy of 1, meaning none: anisotropic filtering is not core in
// GL 4.5, so it is offered only after a device has measured it.
CGfxAdapter::CGfxAdapter() : m_Caps(MakeGl45Caps(16384, 2048, 1))
{
    // SDL_GetNumVideoDisplays returns a negative number on failure. The loop then does not run and
    // the synthetic adapter below takes over, as it does for 0.
    const int displays = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetNumVideoDisplays() : 0;
    for (int display = 0; display < displays; ++display) {
        SAdapter adapter;
        std::snprintf(adapter.identifier.Driver, sizeof(adapter.identifier.Driver), "%s",
                      SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "SDL");
        const char* name = SDL_GetDisplayName(display);
        std::snprintf(adapter.identifier.Description, sizeof(adapter.identifier.Description), "OpenGL 4.5 on %s",
                      name != nullptr ? name : "display");
        std::snprintf(adapter.identifier.DeviceName, sizeof(adapter.identifier.DeviceName), "DISPLAY%d",
                      display + 1);
        // Tells the displays' identifiers apart; only the first byte is set here.
        adapter.identifier.DeviceIdentifier.bytes[0] = uint8_t(display);
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(display, &desktop) != 0 || desktop.w <= 0 || desktop.h <= 0) {
            // Skipping a display shifts the ordinals after it but not the names. If display 0 has
            // no usable desktop mode, display 1 becomes adapter 0 and is still called DISPLAY2.
            continue;
        }
        adapter.desktop = ToDisplayMode(desktop);
        const int count = SDL_GetNumDisplayModes(display);
        for (int index = 0; index < count; ++index) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(display, index, &mode) == 0 && mode.w > 0 && mode.h > 0) {
                const D3DDISPLAYMODE converted = ToDisplayMode(mode);
                if (converted.Format != D3DFMT_UNKNOWN) {
                    adapter.modes.push_back(converted);
                }
            }
        }
        // Keeps the mode list from being empty: a display without a usable listed mode still
        // offers its desktop mode.
        if (adapter.modes.empty()) {
            adapter.modes.push_back(adapter.desktop);
        }
        // Ascending by width, then height, then rate: 800x600 at 60, 800x600 at 75, 1024x768 at
        // 60. EnumAdapterModes hands modes out in this order. The sort must precede std::unique,
        // which compares neighbours only.
        std::sort(adapter.modes.begin(), adapter.modes.end(), [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
            if (a.Width != b.Width) {
                return a.Width < b.Width;
            }
            if (a.Height != b.Height) {
                return a.Height < b.Height;
            }
            return a.RefreshRate < b.RefreshRate;
        });
        adapter.modes.erase(std::unique(adapter.modes.begin(), adapter.modes.end(),
                                        [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
                                            return a.Width == b.Width && a.Height == b.Height &&
                                                   a.RefreshRate == b.RefreshRate && a.Format == b.Format;
                                        }),
                            adapter.modes.end());
        m_Adapters.push_back(adapter);
    }
    // Ensures that ordinal 0 exists, so mode and format queries have an answer without a display.
    if (m_Adapters.empty()) {
        SAdapter adapter;
        std::snprintf(adapter.identifier.Driver, sizeof(adapter.identifier.Driver), "none");
        std::snprintf(adapter.identifier.Description, sizeof(adapter.identifier.Description),
                      "Synthetic adapter (no display)");
        std::snprintf(adapter.identifier.DeviceName, sizeof(adapter.identifier.DeviceName), "NONE");
        adapter.desktop = D3DDISPLAYMODE{1024, 768, 60, D3DFMT_X8R8G8B8};
        adapter.modes.push_back(adapter.desktop);
        adapter.synthetic = true;
        m_Adapters.push_back(adapter);
    }
}

uint32_t CGfxAdapter::AddRef()
{
    return ++m_RefCount;
}

uint32_t CGfxAdapter::Release()
{
    // The count is kept in a local because no member may be touched after delete this.
    const uint32_t count = --m_RefCount;
    if (count == 0) {
        delete this;
    }
    return count;
}

const CGfxAdapter::SAdapter* CGfxAdapter::Find(uint32_t adapter) const
{
    // The pointer goes into m_Adapters, which does not change after the constructor, so it stays
    // valid as long as the adapter lives.
    return adapter < m_Adapters.size() ? &m_Adapters[adapter] : nullptr;
}

uint32_t CGfxAdapter::GetAdapterCount() const
{
    return uint32_t(m_Adapters.size());
}

const SGfxDisplayAdapter* CGfxAdapter::FindDisplay(uint32_t adapter) const
{
    return Find(adapter);
}

const D3DCAPS9& CGfxAdapter::GetOfferedCaps(uint32_t) const
{
    return m_Caps;
}

uint32_t CGfxAdapter::GetListedSampleLimit() const
{
    // GL 4.5 core promises 4 samples for colour and depth formats; a device
    // once made reports its own limit.
    return m_MaxSamples > 0 ? m_MaxSamples : 4;
}

HRESULT CGfxAdapter::CreateDevice(uint32_t adapter, D3DDEVTYPE type, SWindow* focusWindow, uint32_t behaviorFlags,
                                  D3DPRESENT_PARAMETERS* presentParameters, IGfxDevice** device)
{
    if (device == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *device = nullptr;
    const SAdapter* found = Find(adapter);
    if (found == nullptr || presentParameters == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // Tested after the argument checks, so a bad ordinal or null parameters answer
    // D3DERR_INVALIDCALL even for a type that is not offered.
    if (type != D3DDEVTYPE_HAL || found->synthetic) {
        return D3DERR_NOTAVAILABLE;
    }
    // Writes into the caller's structure, so the caller sees the focus window there afterwards,
    // even if creation then fails.
    if (presentParameters->hDeviceWindow == nullptr) {
        presentParameters->hDeviceWindow = focusWindow;
    }
    CGfxDevice* created = new (std::nothrow) CGfxDevice();
    if (created == nullptr) {
        return E_OUTOFMEMORY;
    }
    const HRESULT result = created->CreateWithParameters(*presentParameters, behaviorFlags);
    if (FAILED(result)) {
        // Drops the only reference to the half-made device. The caller's pointer stays null and
        // the adapter's caps stay as they were.
        created->Release();
        return result;
    }
    // What the device measured replaces the guarantees for the next checks.
    created->GetDeviceCaps(&m_Caps);
    m_MaxSamples = created->GetMaxSamplesMeasured();
    *device = created;
    return S_OK;
}
} // namespace platform
