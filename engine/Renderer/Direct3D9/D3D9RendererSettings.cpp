/*
 * Lists what the machine's adapters can display and picks from that list the settings for windowed
 * and full-screen play. Enumerate must come first: it fills m_Adapters with a tree of adapters,
 * devices and video combinations. The two FindBest methods search that tree, and TakeCombination
 * stores plain pointers into it in a choice, then fits resolutions, preferences and options to it.
 * The order in which entries are tried carries through, since later steps often take the first
 * one. The create and present flags at the end are separate words, packed and unpacked bit by bit.
 */
#include "engine/Renderer/Direct3D9/D3D9RendererSettings.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Direct3D9/D3D9RendererUtility.h"
#include "engine/Renderer/Direct3D9/GfxHolder.h"
#include "engine/Renderer/Direct3D9/ID3D9RendererDriver.h"
#include "engine/Renderer/GFXDeviceSettings.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/IRendererDriver.h"
#include "platform/gfx/IGfxAdapter.h"

#include <algorithm>
#include <new>

namespace
{
// The display formats tried, in this order.
const uint32_t DISPLAY_FORMATS[] = {GFXFMT_X8R8G8B8, GFXFMT_X1R5G5B5, GFXFMT_R5G6B5};
// Back buffer formats are tried in this order for each adapter format, so an earlier one also
// comes first when the finished combinations are searched.
const uint32_t BACK_BUFFER_FORMATS[] = {GFXFMT_X8R8G8B8, GFXFMT_R5G6B5, GFXFMT_X1R5G5B5};

// The depth-stencil formats tried, in this order.
const uint32_t DEPTH_FORMATS[] = {GFXFMT_D24S8, GFXFMT_D16, GFXFMT_D15S1, GFXFMT_D24X8, GFXFMT_D24X4S4, GFXFMT_D32};

bool ListHasValue(const std::vector<uint32_t>& list, uint32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool ContainsResolution(const std::vector<GFXResolution>& list, uint32_t width, uint32_t height)
{
    return std::any_of(list.begin(), list.end(), [&](const GFXResolution& resolution) {
        return resolution.width == width && resolution.height == height;
    });
}

// Leaves *mode untouched and returns false when the adapter cannot be asked, so a caller must
// either stop or have set the mode beforehand.
bool GetAdapterDesktopMode(platform::IGfxAdapter& adapter, uint32_t ordinal, GFXDisplayMode* mode)
{
    platform::D3DDISPLAYMODE desktop;
    if (FAILED(adapter.GetAdapterDisplayMode(ordinal, &desktop))) {
        return false;
    }
    GetGFXDisplayMode(mode, desktop);
    return true;
}

// With neither flag set each device passes. With both set none does, because a device has a single
// type. A software device passes only when both flags are off.
bool PassesDeviceRequirements(const GFXDeviceInfo& device, bool requiresHal, bool requiresRef)
{
    if (requiresHal && device.deviceType != GFXDEVTYPE_HAL) {
        return false;
    }
    return !(requiresRef && device.deviceType != GFXDEVTYPE_REF);
}

// Visits the enumeration's combinations for windowed or full-screen play
// whose device passes the choice's requirements, in order, until visit
// returns true.
template <class FVisit>
void VisitCombinations(const std::vector<std::unique_ptr<GFXAdapterInfo>>& adapters, bool windowed,
                       bool requiresHal, bool requiresRef, FVisit visit)
{
    // The return inside leaves all three loops at once. Visits are grouped by adapter and then by
    // device, which FindBestFullscreenSettings relies on to look up each desktop mode once.
    for (const auto& adapterInfo : adapters) {
        for (const auto& device : adapterInfo->devices) {
            if (!PassesDeviceRequirements(*device, requiresHal, requiresRef)) {
                continue;
            }
            for (const auto& video : device->videoInfos) {
                // The windowed test comes first, so visit is not called for combinations of the
                // other kind.
                if (video->windowed == windowed && visit(*adapterInfo, *device, *video)) {
                    return;
                }
            }
        }
    }
}
} // namespace

// A null out is refused before it is written through, and an unknown id sets *out to null. The
// cast to ID3D9RendererSettings happens before the pointer turns into void*, so a caller must cast
// it back to exactly that type.
bool CD3D9RendererSettings::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != GFXIID_RENDERER_SETTINGS9) {
        *out = nullptr;
        return false;
    }
    *out = static_cast<ID3D9RendererSettings*>(this);
    return true;
}

// Asks the driver for its Direct3D 9 interface and takes the adapter object from it. Null comes
// back when there is no driver or it lacks that interface. The callers here put the result in a
// CGfxHolder and test it before use.
platform::IGfxAdapter* CD3D9RendererSettings::AcquireAdapter() const
{
    void* out = nullptr;
    if (m_Driver == nullptr || !m_Driver->QueryInterface(GFXIID_RENDERER_DRIVER9, &out)) {
        return nullptr;
    }
    CGfxHolder<ID3D9RendererDriver> driver(static_cast<ID3D9RendererDriver*>(out));
    return driver->GetDirect3D();
}

// Builds the tree one adapter at a time. Adapters finished before an out-of-memory return stay in
// m_Adapters. A search made before this call finds an empty tree and returns false.
HRESULT CD3D9RendererSettings::Enumerate(ConfirmDeviceCallback callback)
{
    // Kept in a member because EnumerateCombinations, two calls further down, is what asks it. A
    // null callback accepts every kind of vertex processing.
    m_ConfirmDevice = callback;
    CGfxHolder<platform::IGfxAdapter> adapter(AcquireAdapter());
    if (!adapter) {
        return E_FAIL;
    }
    // A second call appends: earlier formats and adapters stay in front.
    m_AllowedDisplayFormats.insert(m_AllowedDisplayFormats.end(), std::begin(DISPLAY_FORMATS),
                                   std::end(DISPLAY_FORMATS));

    const uint32_t adapterCount = adapter->GetAdapterCount();
    for (uint32_t ordinal = 0; ordinal < adapterCount; ++ordinal) {
        // The nothrow form gives null instead of an exception, so running out of memory here can
        // be reported as an HRESULT.
        std::unique_ptr<GFXAdapterInfo> adapterInfo(new (std::nothrow) GFXAdapterInfo());
        if (!adapterInfo) {
            DebugError("(CD3D9RendererSettings) Failed to allocate memory for a GFXAdapterInfo instance.");
            return E_OUTOFMEMORY;
        }
        adapterInfo->adapterOrdinal = ordinal;
        platform::D3DADAPTER_IDENTIFIER9 identifier;
        // A failed query is not fatal: the adapter is still listed, with its identifier left as
        // constructed.
        if (SUCCEEDED(adapter->GetAdapterIdentifier(ordinal, 0, &identifier))) {
            GetGFXAdapterIdentifier(&adapterInfo->identifier, identifier);
        }
        for (const uint32_t format : m_AllowedDisplayFormats) {
            const uint32_t d3dFormat = GetD3DFormat(format);
            const uint32_t modeCount = adapter->GetAdapterModeCount(ordinal, d3dFormat);
            for (uint32_t index = 0; index < modeCount; ++index) {
                platform::D3DDISPLAYMODE d3dMode;
                if (FAILED(adapter->EnumAdapterModes(ordinal, d3dFormat, index, &d3dMode))) {
                    continue;
                }
                // A mode must meet all the minimums. With a minimum of 800 by 600, a 1024x576 mode
                // is dropped for its height alone.
                if (d3dMode.Width < m_MinimumWidth || d3dMode.Height < m_MinimumHeight ||
                    GetD3DFormatColorChannelBits(format) < m_MinimumColourBits) {
                    continue;
                }
                GFXDisplayMode mode;
                GetGFXDisplayMode(&mode, d3dMode);
                adapterInfo->displayModes.push_back(mode);
                // A format gets in only through a mode that passed the minimums, and only once. A
                // repeat would make EnumerateCombinations build the same combinations twice.
                if (!ListHasValue(adapterInfo->adapterFormats, mode.format)) {
                    adapterInfo->adapterFormats.push_back(mode.format);
                }
            }
        }
        // Sorts by width, then height: 1024x768, 1280x720, 1280x1024. The full-screen search falls
        // back on the first mode of a format, which this order makes the smallest. Being stable,
        // the sort keeps modes of equal size in the order they were found.
        std::stable_sort(adapterInfo->displayModes.begin(), adapterInfo->displayModes.end(),
                         [](const GFXDisplayMode& a, const GFXDisplayMode& b) {
                             return a.width != b.width ? a.width < b.width : a.height < b.height;
                         });
        const HRESULT hr = EnumerateDevices(*adapter, *adapterInfo);
        if (FAILED(hr)) {
            return hr;
        }
        // An adapter without a usable device is left out, so the searches meet only adapters that
        // have at least one. Moving the pointer does not move the object, so pointers into earlier
        // adapters stay valid as the vector grows.
        if (!adapterInfo->devices.empty()) {
            m_Adapters.push_back(std::move(adapterInfo));
        }
    }
    return S_OK;
}

// Adds the device types the adapter can report on, each with its combinations. Unavailable types
// are skipped, and the only failure passed up is lack of memory.
HRESULT CD3D9RendererSettings::EnumerateDevices(platform::IGfxAdapter& adapter, GFXAdapterInfo& adapterInfo)
{
    // This order is also the order of the search, so hardware devices are met before software and
    // reference ones on the same adapter.
    const uint32_t deviceTypes[] = {GFXDEVTYPE_HAL, GFXDEVTYPE_SW, GFXDEVTYPE_REF};
    for (const uint32_t deviceType : deviceTypes) {
        platform::D3DCAPS9 caps;
        if (FAILED(adapter.GetDeviceCaps(adapterInfo.adapterOrdinal, GetD3DDeviceType(deviceType), &caps))) {
            continue;
        }
        std::unique_ptr<GFXDeviceInfo> deviceInfo(new (std::nothrow) GFXDeviceInfo());
        if (!deviceInfo) {
            DebugError("(CD3D9RendererSettings) Failed to allocate memory during the device enumeration routine.");
            return E_OUTOFMEMORY;
        }
        deviceInfo->adapterOrdinal = adapterInfo.adapterOrdinal;
        deviceInfo->deviceType = deviceType;
        // The capabilities must be converted before the next call, which reads the vertex
        // processing and present interval bits from them.
        GetGFXCaps(&deviceInfo->caps, caps);
        const HRESULT hr = EnumerateCombinations(adapter, adapterInfo, *deviceInfo);
        if (FAILED(hr)) {
            return hr;
        }
        if (!deviceInfo->videoInfos.empty()) {
            adapterInfo.devices.push_back(std::move(deviceInfo));
        }
    }
    return S_OK;
}

// Tries each adapter format with each back buffer format, full screen and then windowed. Two
// adapter formats give at most 2 x 3 x 2 = 12 combinations. One is kept only if it passes each
// test below; a continue after the allocation lets the unique_ptr free the rejected one.
HRESULT CD3D9RendererSettings::EnumerateCombinations(platform::IGfxAdapter& adapter,
                                                     const GFXAdapterInfo& adapterInfo, GFXDeviceInfo& deviceInfo)
{
    const uint32_t ordinal = adapterInfo.adapterOrdinal;
    const uint32_t d3dDeviceType = GetD3DDeviceType(deviceInfo.deviceType);
    const GFXCaps& caps = deviceInfo.caps;
    for (const uint32_t adapterFormat : adapterInfo.adapterFormats) {
        for (const uint32_t backBufferFormat : BACK_BUFFER_FORMATS) {
            if (GetD3DFormatAlphaBits(backBufferFormat) < m_MinimumAlphaBits) {
                continue;
            }
            for (const bool windowed : {false, true}) {
                // Requiring windowed play drops the full-screen pass, and requiring full screen
                // drops the windowed one. With both set nothing is left.
                if ((!windowed && m_RequiresWindowed) || (windowed && m_RequiresFullscreen)) {
                    continue;
                }
                if (FAILED(adapter.CheckDeviceType(ordinal, d3dDeviceType, GetD3DFormat(adapterFormat),
                                                   GetD3DFormat(backBufferFormat), windowed ? 1 : 0))) {
                    continue;
                }
                std::unique_ptr<GFXVideoInfo> video(new (std::nothrow) GFXVideoInfo());
                if (!video) {
                    DebugError("(CD3D9RendererSettings) Unable to allocate memory for a GFXVideoInfo instance. "
                               "Exiting.");
                    return E_OUTOFMEMORY;
                }
                video->adapterOrdinal = ordinal;
                video->deviceType = deviceInfo.deviceType;
                video->adapterFormat = adapterFormat;
                video->backBufferFormat = backBufferFormat;
                video->windowed = windowed;

                if (m_UsesDepthBuffer) {
                    // A format must be usable as a depth surface with this adapter format and must
                    // also match the back buffer. The order of DEPTH_FORMATS is kept, so the front
                    // entry is the default that ChooseOptions takes. With a minimum of 24 depth
                    // bits, D16 is passed over.
                    for (const uint32_t candidate : DEPTH_FORMATS) {
                        if (GetD3DFormatDepthBits(candidate) < m_MinimumDepthBits ||
                            GetD3DFormatStencilBits(candidate) < m_MinimumStencilBits) {
                            continue;
                        }
                        const uint32_t depthFormat = GetD3DFormat(candidate);
                        if (FAILED(adapter.CheckDeviceFormat(ordinal, d3dDeviceType, GetD3DFormat(adapterFormat),
                                                             platform::D3DUSAGE_DEPTHSTENCIL,
                                                             platform::D3DRTYPE_SURFACE, depthFormat)) ||
                            FAILED(adapter.CheckDepthStencilMatch(ordinal, d3dDeviceType,
                                                                  GetD3DFormat(adapterFormat),
                                                                  GetD3DFormat(backBufferFormat), depthFormat))) {
                            continue;
                        }
                        video->depthStencilFormats.push_back(candidate);
                    }
                    // When a depth buffer is wanted, a combination that can offer none is dropped.
                    // Without that wish the list stays empty and the combination is kept.
                    if (video->depthStencilFormats.empty()) {
                        continue;
                    }
                }

                // The two lists grow together, so an index means the same entry in both. Types are
                // tried in rising order, which lets the last entry serve as the highest. The loop
                // value goes to Direct3D unconverted, so the GFX numbering has to agree with it.
                for (uint32_t type = 0; type <= GFXMULTISAMPLE_16_SAMPLES; ++type) {
                    uint32_t qualityLevels = 0;
                    if (SUCCEEDED(adapter.CheckDeviceMultiSampleType(ordinal, d3dDeviceType,
                                                                     GetD3DFormat(backBufferFormat),
                                                                     windowed ? 1 : 0, type, &qualityLevels))) {
                        video->multisampleTypes.push_back(type);
                        video->multisampleQualities.push_back(qualityLevels);
                    }
                }
                if (video->multisampleTypes.empty()) {
                    continue;
                }

                // The callback sees the engine's own format and capability values, not the
                // Direct3D ones.
                auto confirm = [&](uint32_t vertexProcessing) {
                    return m_ConfirmDevice == nullptr ||
                           m_ConfirmDevice(caps, vertexProcessing, adapterFormat, backBufferFormat);
                };
                // Types are added in order of preference, since the front one becomes the default.
                // A device with hardware transform but no pure support, with mixed processing off,
                // gets hardware and then software. Software is offered whatever the capabilities
                // say.
                if ((caps.devCaps & GFXDEVCAPS_HWTRANSFORMANDLIGHT) != 0) {
                    if ((caps.devCaps & GFXDEVCAPS_PUREDEVICE) != 0 && confirm(GFXVP_PURE_HARDWARE)) {
                        video->vertexProcessingTypes.push_back(GFXVP_PURE_HARDWARE);
                    }
                    if (confirm(GFXVP_HARDWARE)) {
                        video->vertexProcessingTypes.push_back(GFXVP_HARDWARE);
                    }
                    if (m_UsesMixedVertexProcessing && confirm(GFXVP_MIXED)) {
                        video->vertexProcessingTypes.push_back(GFXVP_MIXED);
                    }
                }
                if (confirm(GFXVP_SOFTWARE)) {
                    video->vertexProcessingTypes.push_back(GFXVP_SOFTWARE);
                }
                // This happens only when the callback turned down each type it was asked about.
                if (video->vertexProcessingTypes.empty()) {
                    continue;
                }

                struct SIntervalCandidate
                {
                    uint32_t interval;
                    uint32_t capsBit;   // 0: always taken
                    bool fullScreenOnly;
                };
                // The order counts here too, as ChooseOptions takes the front entry: immediate if
                // the device reports it, otherwise the default interval. A windowed combination on
                // a device reporting immediate, one and two gets immediate, default and one. The
                // list cannot end up empty, because the default entry needs no capability bit.
                const SIntervalCandidate intervals[] = {
                    {GFXPRESENT_INTERVAL_IMMEDIATE, GFXPRESENTCAPS_INTERVAL_IMMEDIATE, false},
                    {GFXPRESENT_INTERVAL_DEFAULT, 0, false},
                    {GFXPRESENT_INTERVAL_ONE, GFXPRESENTCAPS_INTERVAL_ONE, false},
                    {GFXPRESENT_INTERVAL_TWO, GFXPRESENTCAPS_INTERVAL_TWO, true},
                    {GFXPRESENT_INTERVAL_THREE, GFXPRESENTCAPS_INTERVAL_THREE, true},
                    {GFXPRESENT_INTERVAL_FOUR, GFXPRESENTCAPS_INTERVAL_FOUR, true},
                };
                for (const SIntervalCandidate& candidate : intervals) {
                    if (windowed && candidate.fullScreenOnly) {
                        continue;
                    }
                    if (candidate.capsBit == 0 || (caps.presentationIntervals & candidate.capsBit) != 0) {
                        video->presentIntervals.push_back(candidate.interval);
                    }
                }
                deviceInfo.videoInfos.push_back(std::move(video));
            }
        }
    }
    return S_OK;
}

// Accepts only a hardware device whose adapter format, back buffer format and desktop format are
// all equal, and takes the first such combination. When none is found it returns false and the
// earlier windowed choice stays as it was.
bool CD3D9RendererSettings::FindBestWindowedSettings()
{
    CGfxHolder<platform::IGfxAdapter> adapter(AcquireAdapter());
    if (!adapter) {
        return false;
    }
    GFXDisplayMode desktop;
    // The desktop of adapter 0 is the measure for combinations of all adapters.
    if (!GetAdapterDesktopMode(*adapter, 0, &desktop)) {
        return false;
    }
    const GFXAdapterInfo* chosenAdapter = nullptr;
    const GFXDeviceInfo* chosenDevice = nullptr;
    const GFXVideoInfo* chosenVideo = nullptr;
    VisitCombinations(m_Adapters, true, m_WindowedChoice.requiresHal, m_WindowedChoice.requiresRef,
                      [&](const GFXAdapterInfo& adapterInfo, const GFXDeviceInfo& device, const GFXVideoInfo& video) {
                          if (video.adapterFormat != desktop.format || device.deviceType != GFXDEVTYPE_HAL ||
                              video.backBufferFormat != video.adapterFormat) {
                              return false;
                          }
                          chosenAdapter = &adapterInfo;
                          chosenDevice = &device;
                          chosenVideo = &video;
                          return true;
                      });
    if (chosenVideo == nullptr) {
        return false;
    }
    // The desktop mode is the starting point; TakeCombination may then replace its size and format
    // with preferred ones. Unlike the full-screen search, this one leaves m_Windowed alone.
    TakeCombination(m_WindowedChoice, chosenAdapter, chosenDevice, chosenVideo, desktop);
    return true;
}

// Looks for the best full-screen combination, settling for less when no ideal one exists, and then
// picks a display mode for it. Only success changes the choice and switches m_Windowed off.
bool CD3D9RendererSettings::FindBestFullscreenSettings()
{
    CGfxHolder<platform::IGfxAdapter> adapter(AcquireAdapter());
    if (!adapter) {
        return false;
    }
    const GFXAdapterInfo* bestAdapter = nullptr;
    const GFXDeviceInfo* bestDevice = nullptr;
    const GFXVideoInfo* bestVideo = nullptr;
    GFXDisplayMode bestDesktop;
    const GFXAdapterInfo* desktopAdapter = nullptr;
    GFXDisplayMode desktop;
    VisitCombinations(
        m_Adapters, false, m_FullscreenChoice.requiresHal, m_FullscreenChoice.requiresRef,
        [&](const GFXAdapterInfo& adapterInfo, const GFXDeviceInfo& device, const GFXVideoInfo& video) {
            // A new adapter means a new desktop mode. It is reset first so that a failed query
            // leaves a blank mode instead of the previous adapter's.
            if (desktopAdapter != &adapterInfo) {
                desktopAdapter = &adapterInfo;
                desktop = GFXDisplayMode{};
                GetAdapterDesktopMode(*adapter, adapterInfo.adapterOrdinal, &desktop);
            }
            const bool hal = device.deviceType == GFXDEVTYPE_HAL;
            const bool matchesDesktop = video.adapterFormat == desktop.format;
            const bool sameFormat = video.backBufferFormat == video.adapterFormat;
            const bool preferred = video.adapterOrdinal == m_PreferredAdapter;
            bool take = false;
            // The first combination is taken whatever it is. A hardware device replaces one of
            // another type, and never the reverse. Between hardware devices, one in the desktop's
            // format replaces one that is not. With an X8R8G8B8 desktop, a held R5G6B5 combination
            // gives way to an X8R8G8B8 one.
            if (bestVideo == nullptr) {
                take = true;
            } else if (bestDevice->deviceType == GFXDEVTYPE_HAL || !hal) {
                take = hal && ((bestVideo->adapterFormat != desktop.format && matchesDesktop) ||
                               (matchesDesktop && sameFormat && preferred));
            } else {
                take = true;
            }
            if (!take) {
                return false;
            }
            bestAdapter = &adapterInfo;
            bestDevice = &device;
            bestVideo = &video;
            // Copied because desktop is overwritten when the search goes on to another adapter.
            bestDesktop = desktop;
            // A hardware device with all three formats equal ends the search. Otherwise it runs to
            // the end and the last one taken stands.
            return hal && matchesDesktop && sameFormat;
        });
    if (bestVideo == nullptr) {
        return false;
    }

    GFXDisplayMode mode;
    bool taken = false;
    // An exact match of size and refresh rate wins at once. Failing that, the last mode of the
    // desktop's width is used, and failing that, the first of the right format. For a 1920x1080
    // desktop at 60 Hz, modes 800x600, 1920x1080 at 50 Hz and 1920x1200 are taken in turn, so
    // 1920x1200 stays. One always fits, since adapterFormats was filled from these same modes.
    for (const GFXDisplayMode& candidate : bestAdapter->displayModes) {
        if (candidate.format != bestVideo->adapterFormat) {
            continue;
        }
        if (candidate.width == bestDesktop.width && candidate.height == bestDesktop.height &&
            candidate.refreshRate == bestDesktop.refreshRate) {
            mode = candidate;
            taken = true;
            break;
        }
        if (candidate.width == bestDesktop.width || !taken) {
            mode = candidate;
            taken = true;
        }
    }

    TakeCombination(m_FullscreenChoice, bestAdapter, bestDevice, bestVideo, mode);
    m_Windowed = false;
    return true;
}

// The order is fixed: the resolution builder reads the adapter stored just above it,
// ApplyPreferences looks sizes up in the list that was built, and ChooseOptions reads the stored
// video. The pointers are borrowed from m_Adapters and must not outlive it.
void CD3D9RendererSettings::TakeCombination(SModeChoice& choice, const GFXAdapterInfo* adapter,
                                            const GFXDeviceInfo* device, const GFXVideoInfo* video,
                                            const GFXDisplayMode& mode)
{
    choice.adapter = adapter;
    choice.device = device;
    choice.video = video;
    choice.displayMode = mode;
    // The choice is recognised by its address, so callers must pass one of the two members and not
    // a copy.
    if (&choice == &m_WindowedChoice) {
        BuildWindowedResolutions();
    } else {
        BuildFullscreenResolutions();
    }
    ApplyPreferences(choice);
    ChooseOptions(choice);
}

void CD3D9RendererSettings::ApplyPreferences(SModeChoice& choice) const
{
    // Only both values at 0xFFFFFFFF mean no preference; a single one set still counts. In full
    // screen, a preferred size that is not in the list leaves the mode's size as it was.
    const bool preferred = !(m_PreferredWidth == 0xFFFFFFFFu && m_PreferredHeight == 0xFFFFFFFFu);
    if (preferred && ContainsResolution(choice.resolutions, m_PreferredWidth, m_PreferredHeight)) {
        choice.displayMode.width = m_PreferredWidth;
        choice.displayMode.height = m_PreferredHeight;
    } else if (preferred && &choice == &m_WindowedChoice && GetWindowWidth() > 0 && GetWindowHeight() > 0) {
        // A window's size need be no display mode (a virtual screen may
        // list its own size only): a back buffer of the desktop's size would
        // be squeezed into the window and the screen laid out for the window
        // drawn into a corner of it. The window's client area sizes it.
        choice.displayMode.width = uint32_t(GetWindowWidth());
        choice.displayMode.height = uint32_t(GetWindowHeight());
    }
    // Zero means no preferred format. Only the display mode's format changes here; the chosen
    // video combination keeps its own formats.
    if (m_PreferredDisplayFormat != 0 && ListHasValue(m_AllowedDisplayFormats, m_PreferredDisplayFormat)) {
        choice.displayMode.format = m_PreferredDisplayFormat;
    }
}

// Depth format, vertex processing and present interval default to the front of their lists, the
// multisample type to the back. A preference is used only if the combination lists it; if it does
// not, that field keeps the value it already had.
void CD3D9RendererSettings::ChooseOptions(SModeChoice& choice)
{
    const GFXVideoInfo& video = *choice.video;
    if (m_UsesDepthBuffer && !video.depthStencilFormats.empty()) {
        if (m_PreferredDepthStencilFormat == 0) {
            choice.depthStencilFormat = video.depthStencilFormats.front();
        } else if (ListHasValue(video.depthStencilFormats, m_PreferredDepthStencilFormat)) {
            choice.depthStencilFormat = m_PreferredDepthStencilFormat;
        }
    }
    if (!video.vertexProcessingTypes.empty()) {
        if (m_PreferredVertexProcessing == GFX_NOT_CHOSEN) {
            choice.vertexProcessing = video.vertexProcessingTypes.front();
        } else if (ListHasValue(video.vertexProcessingTypes, m_PreferredVertexProcessing)) {
            choice.vertexProcessing = m_PreferredVertexProcessing;
        }
    }
    choice.multisampleQuality = 0;
    if (!video.presentIntervals.empty()) {
        choice.presentInterval = video.presentIntervals.front();
    }
    if (!video.multisampleTypes.empty()) {
        if (m_PreferredMultisampleType == GFX_NOT_CHOSEN) {
            // Types were listed in rising order, so the back is the highest: from 0, 2 and 4 this
            // takes 4.
            choice.multisampleType = video.multisampleTypes.back();
        } else if (ListHasValue(video.multisampleTypes, m_PreferredMultisampleType)) {
            choice.multisampleType = m_PreferredMultisampleType;
        }
    }
    // Both choices write the one maximum: the last choice made stands.
    m_MaxMultisampleType =
        video.multisampleTypes.empty() ? 0 : video.multisampleTypes.back();
}

// Lists the sizes of the chosen adapter's modes that fit the desktop of adapter 0. Modes that
// differ only in format or refresh rate each add an entry, so a size can appear more than once.
void CD3D9RendererSettings::BuildWindowedResolutions()
{
    if (m_WindowedChoice.adapter == nullptr) {
        return;
    }
    CGfxHolder<platform::IGfxAdapter> adapter(AcquireAdapter());
    GFXDisplayMode desktop;
    if (!adapter || !GetAdapterDesktopMode(*adapter, 0, &desktop)) {
        // Without the desktop's size every mode is listed.
        IRendererSettings::BuildWindowedResolutions();
        return;
    }
    std::vector<GFXResolution>& list = m_WindowedChoice.resolutions;
    list.clear();
    for (const GFXDisplayMode& mode : m_WindowedChoice.adapter->displayModes) {
        // Both sides must fit. On a 1280x1024 desktop, 1280x960 stays and 1440x900 goes, though it
        // is less high.
        if (mode.width <= desktop.width && mode.height <= desktop.height) {
            list.push_back(GFXResolution{mode.width, mode.height});
        }
    }
    std::stable_sort(list.begin(), list.end(), [](const GFXResolution& a, const GFXResolution& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    // Added after the sort so that these two stay at the end whatever their values.
    // ContainsResolution sees them as well, so a preferred size of 0 by 0 passes in windowed play.
    list.push_back(GFXResolution{0, 0});
    list.push_back(GFXResolution{0xFFFFFFFFu, 0xFFFFFFFFu});
}

// Starts from a default-initialised structure, so members not set below hold no leftovers from the
// caller. A null pointer is ignored.
void CD3D9RendererSettings::GetPresentParameters(GFXPresentParameters* parameters)
{
    if (parameters == nullptr) {
        return;
    }
    *parameters = GFXPresentParameters{};
    GFXDisplayMode mode;
    GetDisplayMode(&mode);
    parameters->backBufferWidth = mode.width;
    parameters->backBufferHeight = mode.height;
    parameters->backBufferFormat = 0;
    parameters->backBufferCount = 1;
    parameters->fullScreen = IsWindowed() ? 0 : 1;
    parameters->swapEffect = GetSwapEffect();
    parameters->multisampleType = GetMultisampleType();
    parameters->multisampleQuality = GetMultisampleQuality();
    parameters->enableAutoDepthStencil = UsesDepthBuffer() ? 1 : 0;
    // This assigns flags, while the clip flag further down is added with |=. Swapping the two
    // blocks would lose the clip flag whenever a depth buffer is used.
    if (UsesDepthBuffer()) {
        parameters->autoDepthStencilFormat = GetDepthStencilFormat();
        parameters->flags = GFXPRESENTFLAG_DISCARD_DEPTHSTENCIL;
    }
    parameters->fullScreenRefreshRate = GetRefreshRate();
    parameters->presentationInterval = GetPresentInterval();
    if (GetDeviceClip()) {
        parameters->flags |= GFXPRESENTFLAG_DEVICECLIP;
    }
}

// Keeps the four edges as given, without checking their order. No choice or resolution list is
// worked out again here.
void CD3D9RendererSettings::SetWindowRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    m_WindowLeft = left;
    m_WindowTop = top;
    m_WindowRight = right;
    m_WindowBottom = bottom;
}

// Replaces the whole word: an argument passed as false clears its bit, whatever an earlier call
// had set. To change one flag, pass the present values of the other six.
void CD3D9RendererSettings::SetCreateFlags(bool pureDevice, bool multithreaded, bool noWindowChanges,
                                           bool adapterGroupDevice, bool disableDriverManagement,
                                           bool disableDriverManagementEx, bool preserveFpu)
{
    using namespace platform;
    m_CreateFlags = (pureDevice ? D3DCREATE_PUREDEVICE : 0u) | (multithreaded ? D3DCREATE_MULTITHREADED : 0u) |
                    (noWindowChanges ? D3DCREATE_NOWINDOWCHANGES : 0u) |
                    (adapterGroupDevice ? D3DCREATE_ADAPTERGROUP_DEVICE : 0u) |
                    (disableDriverManagement ? D3DCREATE_DISABLE_DRIVER_MANAGEMENT : 0u) |
                    (disableDriverManagementEx ? D3DCREATE_DISABLE_DRIVER_MANAGEMENT_EX : 0u) |
                    (preserveFpu ? D3DCREATE_FPU_PRESERVE : 0u);
}

// Reads the first four flags through the shorter overloads, so each bit is decoded in one place. A
// null pointer skips its flag, here and in those overloads.
void CD3D9RendererSettings::GetCreateFlags(bool* pureDevice, bool* multithreaded, bool* noWindowChanges,
                                           bool* adapterGroupDevice, bool* disableDriverManagement,
                                           bool* disableDriverManagementEx, bool* preserveFpu) const
{
    GetCreateFlags(pureDevice, multithreaded, noWindowChanges, adapterGroupDevice);
    if (disableDriverManagement != nullptr) {
        *disableDriverManagement = (m_CreateFlags & platform::D3DCREATE_DISABLE_DRIVER_MANAGEMENT) != 0;
    }
    if (disableDriverManagementEx != nullptr) {
        *disableDriverManagementEx = (m_CreateFlags & platform::D3DCREATE_DISABLE_DRIVER_MANAGEMENT_EX) != 0;
    }
    if (preserveFpu != nullptr) {
        *preserveFpu = (m_CreateFlags & platform::D3DCREATE_FPU_PRESERVE) != 0;
    }
}

void CD3D9RendererSettings::GetCreateFlags(bool* pureDevice, bool* multithreaded, bool* noWindowChanges,
                                           bool* adapterGroupDevice) const
{
    GetCreateFlags(pureDevice, multithreaded);
    if (noWindowChanges != nullptr) {
        *noWindowChanges = (m_CreateFlags & platform::D3DCREATE_NOWINDOWCHANGES) != 0;
    }
    if (adapterGroupDevice != nullptr) {
        *adapterGroupDevice = (m_CreateFlags & platform::D3DCREATE_ADAPTERGROUP_DEVICE) != 0;
    }
}

void CD3D9RendererSettings::GetCreateFlags(bool* pureDevice, bool* multithreaded) const
{
    if (pureDevice != nullptr) {
        *pureDevice = (m_CreateFlags & platform::D3DCREATE_PUREDEVICE) != 0;
    }
    if (multithreaded != nullptr) {
        *multithreaded = (m_CreateFlags & platform::D3DCREATE_MULTITHREADED) != 0;
    }
}

uint32_t CD3D9RendererSettings::GetCreateFlagsWord() const
{
    return m_CreateFlags;
}

// Overwrites all four bits in one go, just as SetCreateFlags does with its word. These are
// platform flag values, kept apart from the GFX flags that GetPresentParameters fills in.
void CD3D9RendererSettings::SetPresentFlags(bool deviceClip, bool discardDepthStencil, bool lockableBackBuffer,
                                            bool video)
{
    using namespace platform;
    m_PresentFlags = (deviceClip ? D3DPRESENTFLAG_DEVICECLIP : 0u) |
                     (discardDepthStencil ? D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL : 0u) |
                     (lockableBackBuffer ? D3DPRESENTFLAG_LOCKABLE_BACKBUFFER : 0u) |
                     (video ? D3DPRESENTFLAG_VIDEO : 0u);
}

// The shorter overload decodes the first two flags. Null pointers are skipped, so a caller can ask
// for a single flag.
void CD3D9RendererSettings::GetPresentFlags(bool* deviceClip, bool* discardDepthStencil, bool* lockableBackBuffer,
                                            bool* video) const
{
    GetPresentFlags(deviceClip, discardDepthStencil);
    if (lockableBackBuffer != nullptr) {
        *lockableBackBuffer = (m_PresentFlags & platform::D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0;
    }
    if (video != nullptr) {
        *video = (m_PresentFlags & platform::D3DPRESENTFLAG_VIDEO) != 0;
    }
}

void CD3D9RendererSettings::GetPresentFlags(bool* deviceClip, bool* discardDepthStencil) const
{
    if (deviceClip != nullptr) {
        *deviceClip = (m_PresentFlags & platform::D3DPRESENTFLAG_DEVICECLIP) != 0;
    }
    if (discardDepthStencil != nullptr) {
        *discardDepthStencil = (m_PresentFlags & platform::D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL) != 0;
    }
}

uint32_t CD3D9RendererSettings::GetPresentFlagsWord() const
{
    return m_PresentFlags;
}
