/*
 * Stores the values a device is made from and answers for whichever mode is current. Most chosen
 * options live in two SModeChoice records: their setters write both, while getters go through
 * GetCurrentChoice, which picks a record by m_Windowed, so a call to SetWindowed can change many
 * answers at once. Preferences, minimums and requirements are only recorded here; storing one does
 * not revise a choice already made. The resolution lists are the one thing computed, and they need
 * an adapter in the choice first. The driver is held by one counted reference.
 */
#include "engine/Renderer/IRendererSettings.h"

#include "engine/Renderer/IRendererDriver.h"

#include <algorithm>

IRendererSettings::IRendererSettings() = default;

IRendererSettings::~IRendererSettings()
{
    // Gives back the driver reference. A virtual call made from a destructor runs this class's
    // SetDriver, not an override in a derived class. The enumeration is freed afterwards, when
    // m_Adapters is destroyed.
    SetDriver(nullptr);
}

const GFXAdapterInfo* IRendererSettings::GetAdapterInfo() const
{
    // Borrowed from m_Adapters, as are the device and video pointers below. The three come from
    // the same record, so read them without a SetWindowed in between or they may describe
    // different modes.
    return GetCurrentChoice().adapter;
}

const GFXDeviceInfo* IRendererSettings::GetDeviceInfo() const
{
    return GetCurrentChoice().device;
}

const GFXVideoInfo* IRendererSettings::GetVideoInfo() const
{
    return GetCurrentChoice().video;
}

void IRendererSettings::ClearWindowedResolutions()
{
    // Empties the list but keeps the adapter, so BuildWindowedResolutions can fill it again.
    m_WindowedChoice.resolutions.clear();
}

void IRendererSettings::ClearFullscreenResolutions()
{
    m_FullscreenChoice.resolutions.clear();
}

// Rebuilds one choice's list from its adapter's modes. Modes that differ only in refresh rate or
// format give repeated entries, which are kept. Modes 1024x768, 800x600 and 800x600 become
// 800x600, 800x600, 1024x768, (0, 0), and then the unlimited entry if asked for.
void IRendererSettings::BuildResolutions(SModeChoice& choice, bool appendUnlimited)
{
    // The return comes before the clear, so without an adapter an earlier list stays as it was.
    if (choice.adapter == nullptr) {
        return;
    }
    choice.resolutions.clear();
    for (const GFXDisplayMode& mode : choice.adapter->displayModes) {
        choice.resolutions.push_back(GFXResolution{mode.width, mode.height});
    }
    std::stable_sort(choice.resolutions.begin(), choice.resolutions.end(),
                     [](const GFXResolution& a, const GFXResolution& b) {
                         // Height decides only between equal widths: 1280x720 comes before
                         // 1280x1024, and both come after 1024x768.
                         return a.width != b.width ? a.width < b.width : a.height < b.height;
                     });
    // Added after the sort, which would otherwise move (0, 0) to the front. Code that walks the
    // list must expect these entries behind the real sizes.
    choice.resolutions.push_back(GFXResolution{0, 0});
    if (appendUnlimited) {
        choice.resolutions.push_back(GFXResolution{0xFFFFFFFFu, 0xFFFFFFFFu});
    }
}

void IRendererSettings::BuildWindowedResolutions()
{
    BuildResolutions(m_WindowedChoice, true);
}

void IRendererSettings::BuildFullscreenResolutions()
{
    BuildResolutions(m_FullscreenChoice, false);
}

void IRendererSettings::GetWindowedResolutions(std::vector<GFXResolution>* resolutions) const
{
    // The caller gets its own copy, which later clears and rebuilds do not touch. A null pointer
    // is ignored.
    if (resolutions != nullptr) {
        *resolutions = m_WindowedChoice.resolutions;
    }
}

void IRendererSettings::GetFullscreenResolutions(std::vector<GFXResolution>* resolutions) const
{
    if (resolutions != nullptr) {
        *resolutions = m_FullscreenChoice.resolutions;
    }
}

void IRendererSettings::SetDriver(IRendererDriver* driver)
{
    // The new driver gains its reference first: setting the driver already
    // held must not delete it.
    if (driver != nullptr) {
        driver->AddRef();
    }
    // The member is replaced before the old driver is released, so anything that runs during that
    // release already sees the new one.
    IRendererDriver* old = m_Driver;
    m_Driver = driver;
    if (old != nullptr) {
        old->Release();
    }
}

void IRendererSettings::SetBackBufferCount(uint32_t count)
{
    // Held once, not per mode, like the swap effect and the device clip: a change counts for
    // windowed and full-screen play alike.
    m_BackBufferCount = count;
}

uint32_t IRendererSettings::GetBackBufferCount() const
{
    return m_BackBufferCount;
}

void IRendererSettings::SetSwapEffect(GFXSWAPEFFECT swapEffect)
{
    m_SwapEffect = swapEffect;
}

GFXSWAPEFFECT IRendererSettings::GetSwapEffect() const
{
    return m_SwapEffect;
}

bool IRendererSettings::IsWindowed() const
{
    return m_Windowed;
}

uint32_t IRendererSettings::GetAdapterOrdinal() const
{
    const GFXVideoInfo* video = GetCurrentChoice().video;
    // 0 stands in for a missing combination here and in the next two getters. To tell that from a
    // stored 0, test GetVideoInfo for null.
    return video != nullptr ? video->adapterOrdinal : 0;
}

GFXDEVTYPE IRendererSettings::GetDeviceType() const
{
    const GFXVideoInfo* video = GetCurrentChoice().video;
    return video != nullptr ? video->deviceType : 0;
}

uint32_t IRendererSettings::GetBackBufferFormat() const
{
    const GFXVideoInfo* video = GetCurrentChoice().video;
    return video != nullptr ? video->backBufferFormat : 0;
}

void IRendererSettings::SetDisplayMode(uint32_t width, uint32_t height, uint32_t refreshRate, uint32_t format)
{
    // Filled by position, so the order must match the fields of GFXDisplayMode.
    const GFXDisplayMode mode{width, height, refreshRate, format};
    m_WindowedChoice.displayMode = mode;
    m_FullscreenChoice.displayMode = mode;
}

void IRendererSettings::GetDisplayMode(GFXDisplayMode* mode) const
{
    if (mode != nullptr) {
        *mode = GetCurrentChoice().displayMode;
    }
}

void IRendererSettings::SetDepthStencilFormat(uint32_t format)
{
    m_WindowedChoice.depthStencilFormat = format;
    m_FullscreenChoice.depthStencilFormat = format;
}

uint32_t IRendererSettings::GetDepthStencilFormat() const
{
    return GetCurrentChoice().depthStencilFormat;
}

void IRendererSettings::SetMultisampleType(GFXMULTISAMPLETYPE type)
{
    // 1 (non-maskable) is no sample count the device can be asked for.
    ForceMultisampleType(type >= 2 && type <= GFXMULTISAMPLE_16_SAMPLES ? type : GFXMULTISAMPLE_NONE);
}

// Also takes what SetMultisampleType turns into 0, such as 1 or a value above
// GFXMULTISAMPLE_16_SAMPLES. SetMultisampleType stores through this virtual method, so an override
// sees its calls too.
void IRendererSettings::ForceMultisampleType(GFXMULTISAMPLETYPE type)
{
    m_WindowedChoice.multisampleType = type;
    m_FullscreenChoice.multisampleType = type;
}

GFXMULTISAMPLETYPE IRendererSettings::GetMultisampleType() const
{
    // GFX_NOT_CHOSEN until a type has been set or chosen, which is not the same as
    // GFXMULTISAMPLE_NONE.
    return GetCurrentChoice().multisampleType;
}

void IRendererSettings::SetMultisampleQuality(uint32_t quality)
{
    m_WindowedChoice.multisampleQuality = quality;
    m_FullscreenChoice.multisampleQuality = quality;
}

uint32_t IRendererSettings::GetMultisampleQuality() const
{
    return GetCurrentChoice().multisampleQuality;
}

void IRendererSettings::SetVertexProcessing(GFXVERTEXPROCESSINGTYPE type)
{
    m_WindowedChoice.vertexProcessing = type;
    m_FullscreenChoice.vertexProcessing = type;
}

GFXVERTEXPROCESSINGTYPE IRendererSettings::GetVertexProcessing() const
{
    return GetCurrentChoice().vertexProcessing;
}

void IRendererSettings::SetPresentInterval(uint32_t interval)
{
    m_WindowedChoice.presentInterval = interval;
    m_FullscreenChoice.presentInterval = interval;
}

uint32_t IRendererSettings::GetPresentInterval() const
{
    return GetCurrentChoice().presentInterval;
}

uint32_t IRendererSettings::GetRefreshRate() const
{
    // Reads the choice's own refreshRate, not the rate inside displayMode; a rate passed to
    // SetDisplayMode therefore does not show up here.
    return m_Windowed ? 0 : m_FullscreenChoice.refreshRate;
}

void IRendererSettings::SetDeviceClip(bool clip)
{
    m_DeviceClip = clip;
}

bool IRendererSettings::GetDeviceClip() const
{
    return m_DeviceClip;
}

void IRendererSettings::SetPreferredResolution(uint32_t width, uint32_t height)
{
    m_PreferredWidth = width;
    m_PreferredHeight = height;
}

void IRendererSettings::GetPreferredResolution(uint32_t* width, uint32_t* height) const
{
    // Each pointer is tested by itself, so a caller may ask for one dimension and pass null for
    // the other.
    if (width != nullptr) {
        *width = m_PreferredWidth;
    }
    if (height != nullptr) {
        *height = m_PreferredHeight;
    }
}

void IRendererSettings::SetPreferredDisplayFormat(uint32_t format)
{
    m_PreferredDisplayFormat = format;
}

uint32_t IRendererSettings::GetPreferredDisplayFormat() const
{
    return m_PreferredDisplayFormat;
}

void IRendererSettings::SetPreferredDepthStencilFormat(uint32_t format)
{
    m_PreferredDepthStencilFormat = format;
}

uint32_t IRendererSettings::GetPreferredDepthStencilFormat() const
{
    return m_PreferredDepthStencilFormat;
}

void IRendererSettings::SetPreferredVertexProcessing(uint32_t type)
{
    m_PreferredVertexProcessing = type;
}

uint32_t IRendererSettings::GetPreferredVertexProcessing() const
{
    return m_PreferredVertexProcessing;
}

void IRendererSettings::SetPreferredMultisampleType(uint32_t type)
{
    m_PreferredMultisampleType = type;
}

uint32_t IRendererSettings::GetPreferredMultisampleType() const
{
    return m_PreferredMultisampleType;
}

void IRendererSettings::SetPreferredAdapter(uint32_t adapter)
{
    m_PreferredAdapter = adapter;
}

uint32_t IRendererSettings::GetPreferredAdapter() const
{
    return m_PreferredAdapter;
}

uint32_t IRendererSettings::GetMaxMultisampleType() const
{
    // Has no setter: the derived settings class must update the member when it chooses a
    // combination.
    return m_MaxMultisampleType;
}

void IRendererSettings::SetMinimumResolution(uint32_t width, uint32_t height)
{
    // Only stored, as are the other minimums: adapters already in m_Adapters are not filtered
    // again.
    m_MinimumWidth = width;
    m_MinimumHeight = height;
}

void IRendererSettings::GetMinimumResolution(uint32_t* width, uint32_t* height) const
{
    if (width != nullptr) {
        *width = m_MinimumWidth;
    }
    if (height != nullptr) {
        *height = m_MinimumHeight;
    }
}

void IRendererSettings::SetMinimumChannelBits(uint32_t colourBits, uint32_t alphaBits)
{
    m_MinimumColourBits = colourBits;
    m_MinimumAlphaBits = alphaBits;
}

void IRendererSettings::GetMinimumChannelBits(uint32_t* colourBits, uint32_t* alphaBits) const
{
    if (colourBits != nullptr) {
        *colourBits = m_MinimumColourBits;
    }
    if (alphaBits != nullptr) {
        *alphaBits = m_MinimumAlphaBits;
    }
}

void IRendererSettings::SetMinimumDepthBits(uint32_t bits)
{
    m_MinimumDepthBits = bits;
}

uint32_t IRendererSettings::GetMinimumDepthBits() const
{
    return m_MinimumDepthBits;
}

void IRendererSettings::SetMinimumStencilBits(uint32_t bits)
{
    m_MinimumStencilBits = bits;
}

uint32_t IRendererSettings::GetMinimumStencilBits() const
{
    return m_MinimumStencilBits;
}

void IRendererSettings::SetUsesDepthBuffer(bool uses)
{
    m_UsesDepthBuffer = uses;
}

bool IRendererSettings::UsesDepthBuffer() const
{
    return m_UsesDepthBuffer;
}

void IRendererSettings::SetUsesMixedVertexProcessing(bool uses)
{
    m_UsesMixedVertexProcessing = uses;
}

bool IRendererSettings::UsesMixedVertexProcessing() const
{
    return m_UsesMixedVertexProcessing;
}

void IRendererSettings::SetRequiresWindowed(bool required)
{
    // Does not touch m_Windowed, which starts false. The requirement takes effect at the next
    // SetWindowed call.
    m_RequiresWindowed = required;
}

bool IRendererSettings::RequiresWindowed() const
{
    return m_RequiresWindowed;
}

void IRendererSettings::SetRequiresFullscreen(bool required)
{
    m_RequiresFullscreen = required;
}

bool IRendererSettings::RequiresFullscreen() const
{
    return m_RequiresFullscreen;
}

void IRendererSettings::SetFullscreenDeviceTypeRequirements(bool requiresHal, bool requiresRef)
{
    // Written to the full-screen record alone, since the two modes may ask for different device
    // types.
    m_FullscreenChoice.requiresHal = requiresHal;
    m_FullscreenChoice.requiresRef = requiresRef;
}

void IRendererSettings::SetWindowedDeviceTypeRequirements(bool requiresHal, bool requiresRef)
{
    m_WindowedChoice.requiresHal = requiresHal;
    m_WindowedChoice.requiresRef = requiresRef;
}

void IRendererSettings::SetVerboseCapsReport(bool verbose)
{
    m_VerboseCapsReport = verbose;
}

// A refused request changes nothing and reports nothing, so callers should read IsWindowed
// afterwards. With only m_RequiresWindowed set, false is refused and true is taken. With both
// requirements set they cancel out, and either value is taken as if neither were set.
void IRendererSettings::SetWindowed(bool windowed)
{
    if (windowed) {
        if (!m_RequiresFullscreen || m_RequiresWindowed) {
            m_Windowed = true;
        }
    } else if (!m_RequiresWindowed || m_RequiresFullscreen) {
        m_Windowed = false;
    }
}
