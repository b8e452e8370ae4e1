/*
 * Answers the adapter queries from what the derived adapter's hooks supply and keeps no state of
 * its own. Each query first resolves the ordinal through FindDisplay, so an unknown ordinal is an
 * invalid call whatever the other arguments are. The format checks then test the device type and
 * the formats, and answer D3DERR_NOTAVAILABLE for a combination that is well formed but not
 * offered. The rules for single formats come from the shared functions declared in GfxAdapter.h,
 * which this code only combines.
 */
#include "platform/gfx/GfxAdapterChecker.h"

#include "platform/gfx/GfxAdapter.h"
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/IGfxDevice.h"

#include <algorithm>

namespace platform
{
namespace
{
// Asks about a plain surface, not a texture, with S3TC taken as present. The multisample, depth
// match and conversion checks share this one answer, so they cannot disagree about which formats
// can be drawn to.
bool IsRenderTarget(D3DFORMAT format)
{
    return SUCCEEDED(CheckGfxDeviceFormat(D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, format, true));
}

bool IsDepthStencil(D3DFORMAT format)
{
    return SUCCEEDED(CheckGfxDeviceFormat(D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, format, true));
}
} // namespace

// The second argument, the flags, is ignored: the same identifier is returned for every value.
HRESULT CGfxAdapterChecker::GetAdapterIdentifier(uint32_t adapter, uint32_t,
                                                 D3DADAPTER_IDENTIFIER9* identifier) const
{
    const SGfxDisplayAdapter* found = FindDisplay(adapter);
    if (found == nullptr || identifier == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *identifier = found->identifier;
    return S_OK;
}

// The count bounds the index of EnumAdapterModes for the same format: valid indices run from 0 to
// count - 1. An unknown ordinal and a format without modes both give 0.
uint32_t CGfxAdapterChecker::GetAdapterModeCount(uint32_t adapter, D3DFORMAT format) const
{
    const SGfxDisplayAdapter* found = FindDisplay(adapter);
    if (found == nullptr) {
        return 0;
    }
    return uint32_t(std::count_if(found->modes.begin(), found->modes.end(),
                                  [format](const D3DDISPLAYMODE& mode) { return mode.Format == format; }));
}

HRESULT CGfxAdapterChecker::EnumAdapterModes(uint32_t adapter, D3DFORMAT format, uint32_t mode,
                                             D3DDISPLAYMODE* displayMode) const
{
    const SGfxDisplayAdapter* found = FindDisplay(adapter);
    if (found == nullptr || displayMode == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    for (const D3DDISPLAYMODE& candidate : found->modes) {
        // The index counts only modes of the asked format, because the && skips the decrement for
        // other formats. With modes R5G6B5, X8R8G8B8, X8R8G8B8 and index 1 for X8R8G8B8, the first
        // is passed over, the second lowers the index to 0 and the third is returned. Swapping the
        // two operands would count every mode.
        if (candidate.Format == format && mode-- == 0) {
            *displayMode = candidate;
            return S_OK;
        }
    }
    // Reached when the index is past the last matching mode, which is how a caller that counts
    // upwards finds the end. displayMode is left untouched.
    return D3DERR_INVALIDCALL;
}

HRESULT CGfxAdapterChecker::GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* displayMode) const
{
    const SGfxDisplayAdapter* found = FindDisplay(adapter);
    if (found == nullptr || displayMode == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *displayMode = found->desktop;
    return S_OK;
}

HRESULT CGfxAdapterChecker::CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                            D3DFORMAT backBufferFormat, int32_t windowed) const
{
    if (FindDisplay(adapter) == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (type != D3DDEVTYPE_HAL || !IsGfxDisplayFormat(adapterFormat) || !IsGfxBackBufferFormat(backBufferFormat)) {
        return D3DERR_NOTAVAILABLE;
    }
    // Depth is compared only as four bytes a pixel or not, so different formats of equal size
    // still match. An R5G6B5 display with an X8R8G8B8 back buffer is refused full screen and
    // accepted windowed.
    const bool deep = GetFormatBytesPerPixel(adapterFormat) == 4;
    const bool deepBuffer = GetFormatBytesPerPixel(backBufferFormat) == 4;
    return windowed == 0 && deep != deepBuffer ? D3DERR_NOTAVAILABLE : S_OK;
}

HRESULT CGfxAdapterChecker::CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                              uint32_t usage, D3DRESOURCETYPE resourceType,
                                              D3DFORMAT checkFormat) const
{
    if (FindDisplay(adapter) == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (type != D3DDEVTYPE_HAL || !IsGfxDisplayFormat(adapterFormat)) {
        return D3DERR_NOTAVAILABLE;
    }
    // Mesa and every desktop driver offer S3TC; a device that lacks it
    // refuses DXT textures when they are made.
    return CheckGfxDeviceFormat(usage, resourceType, checkFormat, true);
}

HRESULT CGfxAdapterChecker::CheckDeviceMultiSampleType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat,
                                                       int32_t, D3DMULTISAMPLE_TYPE multiSampleType,
                                                       uint32_t* qualityLevels) const
{
    // Cleared before any test, so each failure leaves 0 levels in the caller's variable. The
    // pointer may be null.
    if (qualityLevels != nullptr) {
        *qualityLevels = 0;
    }
    // A type beyond the enumeration's 16 samples is an invalid call, while one within it but above
    // the adapter's limit is merely not available. With a limit of 4, a request for 8 samples
    // gives D3DERR_NOTAVAILABLE.
    if (FindDisplay(adapter) == nullptr || multiSampleType > D3DMULTISAMPLE_16_SAMPLES) {
        return D3DERR_INVALIDCALL;
    }
    // Comparing the type with the limit relies on each enumerator's value being its sample count.
    // The nonmaskable kind needs its own test, since its low value would pass the limit.
    if (type != D3DDEVTYPE_HAL || multiSampleType > GetListedSampleLimit() ||
        (multiSampleType == D3DMULTISAMPLE_NONMASKABLE && !ListsNonMaskable()) ||
        (!IsRenderTarget(surfaceFormat) && !IsDepthStencil(surfaceFormat))) {
        return D3DERR_NOTAVAILABLE;
    }
    // One level means that quality 0 is the only one to ask for.
    if (qualityLevels != nullptr) {
        *qualityLevels = 1;
    }
    return S_OK;
}

HRESULT CGfxAdapterChecker::CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                                   D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) const
{
    if (FindDisplay(adapter) == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // Each format is judged by itself. No pair is excluded, so any render target format goes with
    // any depth format that passes.
    if (type != D3DDEVTYPE_HAL || !IsGfxDisplayFormat(adapterFormat) || !IsRenderTarget(renderTargetFormat) ||
        !IsDepthStencil(depthStencilFormat)) {
        return D3DERR_NOTAVAILABLE;
    }
    return S_OK;
}

// Both ends must be render target formats; the two may be the same.
HRESULT CGfxAdapterChecker::CheckDeviceFormatConversion(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT sourceFormat,
                                                        D3DFORMAT targetFormat) const
{
    if (FindDisplay(adapter) == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (type != D3DDEVTYPE_HAL || !IsRenderTarget(sourceFormat) || !IsRenderTarget(targetFormat)) {
        return D3DERR_NOTAVAILABLE;
    }
    return S_OK;
}

HRESULT CGfxAdapterChecker::GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS9* caps) const
{
    if (FindDisplay(adapter) == nullptr || caps == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (type != D3DDEVTYPE_HAL) {
        return D3DERR_NOTAVAILABLE;
    }
    *caps = GetOfferedCaps(adapter);
    // The ordinals are patched after the copy, which would otherwise overwrite them, since an
    // adapter may hold one record for all its displays. Adapter 1 thus reports 1 for both ordinals
    // and is its own master.
    caps->AdapterOrdinal = adapter;
    caps->MasterAdapterOrdinal = adapter;
    return S_OK;
}
} // namespace platform
