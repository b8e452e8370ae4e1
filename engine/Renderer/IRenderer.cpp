/*
 * Answers the part of the renderer interface that needs no device, mostly by passing calls on to
 * the settings object. Setters do nothing while there are no settings, and getters then return a
 * fixed fallback, so these operations can be called before the renderer has been created.
 * FindBestSettings ties the two searches together and records in the settings which kind of play
 * won. Multisampling calls also consult the shell, because a render override forces them to none.
 * The file also keeps the per-frame statistics, hands out the driver and tears both objects down.
 */
#include "engine/Renderer/IRenderer.h"

#include "engine/Renderer/IRendererDriver.h"
#include "engine/Renderer/IRendererSettings.h"
#include "engine/Shell/BasicGameShell.h"

namespace
{
// While the shell renders through an override target, multisampling is off
// whatever the settings say: the override's surfaces have no samples.
bool IsRenderOverridden()
{
    // No shell at all counts as not overridden, so the multisampling calls work before a shell
    // exists.
    const CBasicGameShell* shell = GetBasicGameShell();
    return shell != nullptr && shell->GetRenderOverride() != nullptr;
}
} // namespace

// Defined here rather than in the header because destroying the unique_ptr needs the full
// IRendererSettings type, which the header only declares. The settings go first, while the driver
// reference is still held. The member is nulled before Release, so anything that looks at this
// renderer during the release finds no driver instead of a dying one.
IRenderer::~IRenderer()
{
    m_Settings.reset();
    if (m_Driver != nullptr) {
        IRendererDriver* driver = m_Driver;
        m_Driver = nullptr;
        driver->Release();
    }
}

bool IRenderer::IsInitialized() const
{
    // No body in this class sets the flag; the implementation of InitializeDevice has to.
    return m_Initialized;
}

HRESULT IRenderer::BeginFrame()
{
    // Does not touch the counts: they are zeroed when the previous frame's statistics are ended,
    // so anything counted between the two calls belongs to the new frame.
    return S_OK;
}

HRESULT IRenderer::EndFrameStatistics()
{
    // The copy must come before the reset, or the finished frame's counts would be lost. A second
    // call with nothing drawn in between replaces the last frame's record with an empty one.
    m_LastFrameStats = m_FrameStats;
    m_FrameStats = GFXRenderStats{};
    return S_OK;
}

IRendererSettings* IRenderer::GetSettings() const
{
    // Lent without a reference: the pointer is valid only as long as this renderer keeps its
    // settings.
    return m_Settings.get();
}

IRendererDriver* IRenderer::GetDriver() const
{
    // Each call that returns non-null adds a reference, so even a brief look at the driver must be
    // paired with a Release.
    if (m_Driver != nullptr) {
        m_Driver->AddRef();
    }
    return m_Driver;
}

HRESULT IRenderer::Enumerate(ConfirmDeviceCallback callback)
{
    return m_Settings ? m_Settings->Enumerate(callback) : E_FAIL;
}

HRESULT IRenderer::FindBestSettings(bool* windowed)
{
    // Checked before the searches, so a bad call leaves the settings untouched.
    if (windowed == nullptr) {
        return E_INVALIDARG;
    }
    // Both searches run whatever was requested, so the fallback below only has to pick between two
    // known results.
    const bool windowedFound = FindBestWindowedSettings();
    const bool fullscreenFound = FindBestFullscreenSettings();
    bool wantWindowed = *windowed;
    bool found = false;
    // Example: windowed is requested, windowedFound is false and fullscreenFound is true.
    // wantWindowed turns false, found becomes true, and the caller gets S_OK with *windowed set to
    // false.
    if (wantWindowed) {
        found = windowedFound;
        if (!found) {
            wantWindowed = false;
            found = fullscreenFound;
        }
    } else {
        found = fullscreenFound;
        if (!found) {
            wantWindowed = true;
            found = windowedFound;
        }
    }
    *windowed = wantWindowed;
    // By now *windowed has been overwritten even when both searches failed, and then holds the
    // opposite of the request. Callers may rely on it only after S_OK.
    if (!found) {
        ClearWindowedResolutions();
        ClearFullscreenResolutions();
        return E_FAIL;
    }
    // The base searches answer false without settings, so the check matters only when a derived
    // class overrides them.
    if (m_Settings) {
        m_Settings->SetWindowed(wantWindowed);
    }
    return S_OK;
}

bool IRenderer::FindBestFullscreenSettings()
{
    return m_Settings ? m_Settings->FindBestFullscreenSettings() : false;
}

bool IRenderer::FindBestWindowedSettings()
{
    return m_Settings ? m_Settings->FindBestWindowedSettings() : false;
}

void IRenderer::SetBackBufferCount(uint32_t count)
{
    if (m_Settings) {
        m_Settings->SetBackBufferCount(count);
    }
}

uint32_t IRenderer::GetBackBufferCount() const
{
    return m_Settings ? m_Settings->GetBackBufferCount() : 0;
}

uint32_t IRenderer::GetBackBufferFormat() const
{
    return m_Settings ? m_Settings->GetBackBufferFormat() : 0;
}

void IRenderer::SetSwapEffect(GFXSWAPEFFECT swapEffect)
{
    if (m_Settings) {
        m_Settings->SetSwapEffect(swapEffect);
    }
}

GFXSWAPEFFECT IRenderer::GetSwapEffect() const
{
    return m_Settings ? m_Settings->GetSwapEffect() : GFXSWAPEFFECT_DISCARD;
}

bool IRenderer::IsWindowed() const
{
    return m_Settings ? m_Settings->IsWindowed() : true;
}

uint32_t IRenderer::GetAdapterOrdinal() const
{
    return m_Settings ? m_Settings->GetAdapterOrdinal() : 0;
}

GFXDEVTYPE IRenderer::GetDeviceType() const
{
    return m_Settings ? m_Settings->GetDeviceType() : GFXDEVTYPE_HAL;
}

void IRenderer::SetDisplayMode(uint32_t width, uint32_t height, uint32_t refreshRate, uint32_t format)
{
    if (m_Settings) {
        m_Settings->SetDisplayMode(width, height, refreshRate, format);
    }
}

void IRenderer::GetDisplayMode(GFXDisplayMode* mode) const
{
    if (mode == nullptr) {
        return;
    }
    if (m_Settings) {
        m_Settings->GetDisplayMode(mode);
    } else {
        *mode = GFXDisplayMode{};
    }
}

void IRenderer::SetDepthStencilFormat(uint32_t format)
{
    if (m_Settings) {
        m_Settings->SetDepthStencilFormat(format);
    }
}

uint32_t IRenderer::GetDepthStencilFormat() const
{
    return m_Settings ? m_Settings->GetDepthStencilFormat() : 0;
}

void IRenderer::SetMultisampleType(GFXMULTISAMPLETYPE type)
{
    if (m_Settings) {
        // The override is tested at the moment of the call and the requested type is not kept, so
        // removing the override later does not bring it back.
        m_Settings->SetMultisampleType(IsRenderOverridden() ? GFXMULTISAMPLE_NONE : type);
    }
}

void IRenderer::ForceMultisampleType(GFXMULTISAMPLETYPE type)
{
    if (m_Settings) {
        m_Settings->ForceMultisampleType(IsRenderOverridden() ? GFXMULTISAMPLE_NONE : type);
    }
}

GFXMULTISAMPLETYPE IRenderer::GetMultisampleType() const
{
    // Unlike the setters, this only hides the stored type: once the override is gone, the value in
    // the settings is reported again.
    if (IsRenderOverridden() || !m_Settings) {
        return GFXMULTISAMPLE_NONE;
    }
    return m_Settings->GetMultisampleType();
}

void IRenderer::SetMultisampleQuality(uint32_t quality)
{
    if (m_Settings) {
        // Quality is forced to 0 together with the type, so the pair stays consistent under an
        // override.
        m_Settings->SetMultisampleQuality(IsRenderOverridden() ? 0 : quality);
    }
}

uint32_t IRenderer::GetMultisampleQuality() const
{
    if (IsRenderOverridden() || !m_Settings) {
        return 0;
    }
    return m_Settings->GetMultisampleQuality();
}

void IRenderer::SetVertexProcessing(GFXVERTEXPROCESSINGTYPE type)
{
    if (m_Settings) {
        m_Settings->SetVertexProcessing(type);
    }
}

GFXVERTEXPROCESSINGTYPE IRenderer::GetVertexProcessing() const
{
    return m_Settings ? m_Settings->GetVertexProcessing() : GFXVP_HARDWARE;
}

void IRenderer::SetPresentInterval(uint32_t interval)
{
    if (m_Settings) {
        m_Settings->SetPresentInterval(interval);
    }
}

uint32_t IRenderer::GetPresentInterval() const
{
    return m_Settings ? m_Settings->GetPresentInterval() : 0;
}

uint32_t IRenderer::GetRefreshRate() const
{
    return m_Settings ? m_Settings->GetRefreshRate() : 0;
}

void IRenderer::SetDeviceClip(bool clip)
{
    if (m_Settings) {
        m_Settings->SetDeviceClip(clip);
    }
}

bool IRenderer::GetDeviceClip() const
{
    return m_Settings ? m_Settings->GetDeviceClip() : false;
}

void IRenderer::ClearWindowedResolutions()
{
    if (m_Settings) {
        m_Settings->ClearWindowedResolutions();
    }
}

void IRenderer::ClearFullscreenResolutions()
{
    if (m_Settings) {
        m_Settings->ClearFullscreenResolutions();
    }
}

void IRenderer::SetPreferredResolution(uint32_t width, uint32_t height)
{
    if (m_Settings) {
        m_Settings->SetPreferredResolution(width, height);
    }
}

void IRenderer::GetPreferredResolution(uint32_t* width, uint32_t* height) const
{
    if (m_Settings) {
        m_Settings->GetPreferredResolution(width, height);
        return;
    }
    // Either pointer may be null here, so a caller can ask for just one of the two.
    if (width != nullptr) {
        *width = 0;
    }
    if (height != nullptr) {
        *height = 0;
    }
}

void IRenderer::SetPreferredDisplayFormat(uint32_t format)
{
    if (m_Settings) {
        m_Settings->SetPreferredDisplayFormat(format);
    }
}

uint32_t IRenderer::GetPreferredDisplayFormat() const
{
    return m_Settings ? m_Settings->GetPreferredDisplayFormat() : 0;
}

void IRenderer::SetPreferredDepthStencilFormat(uint32_t format)
{
    if (m_Settings) {
        m_Settings->SetPreferredDepthStencilFormat(format);
    }
}

uint32_t IRenderer::GetPreferredDepthStencilFormat() const
{
    return m_Settings ? m_Settings->GetPreferredDepthStencilFormat() : 0;
}

void IRenderer::SetPreferredVertexProcessing(uint32_t type)
{
    if (m_Settings) {
        m_Settings->SetPreferredVertexProcessing(type);
    }
}

uint32_t IRenderer::GetPreferredVertexProcessing() const
{
    // Answers "not chosen" rather than a usable mode, unlike GetVertexProcessing, which falls back
    // to GFXVP_HARDWARE.
    return m_Settings ? m_Settings->GetPreferredVertexProcessing() : GFX_NOT_CHOSEN;
}

void IRenderer::SetPreferredMultisampleType(uint32_t type)
{
    // 4 passes through unchanged, while 0, 1 and 17 all become GFXMULTISAMPLE_NONE. The render
    // override is not consulted: this is a stored preference, not the type in use.
    ForcePreferredMultisampleType(type >= 2 && type <= GFXMULTISAMPLE_16_SAMPLES ? type : GFXMULTISAMPLE_NONE);
}

void IRenderer::ForcePreferredMultisampleType(uint32_t type)
{
    if (m_Settings) {
        m_Settings->SetPreferredMultisampleType(type);
    }
}

uint32_t IRenderer::GetPreferredMultisampleType() const
{
    return m_Settings ? m_Settings->GetPreferredMultisampleType() : GFX_NOT_CHOSEN;
}

uint32_t IRenderer::GetMaxMultisampleType() const
{
    return m_Settings ? m_Settings->GetMaxMultisampleType() : GFX_NOT_CHOSEN;
}

void IRenderer::SetPreferredAdapter(uint32_t adapter)
{
    if (m_Settings) {
        m_Settings->SetPreferredAdapter(adapter);
    }
}

uint32_t IRenderer::GetPreferredAdapter() const
{
    return m_Settings ? m_Settings->GetPreferredAdapter() : 0;
}

void IRenderer::SetMinimumResolution(uint32_t width, uint32_t height)
{
    if (m_Settings) {
        m_Settings->SetMinimumResolution(width, height);
    }
}

void IRenderer::SetMinimumChannelBits(uint32_t colourBits, uint32_t alphaBits)
{
    if (m_Settings) {
        m_Settings->SetMinimumChannelBits(colourBits, alphaBits);
    }
}

void IRenderer::SetMinimumDepthBits(uint32_t bits)
{
    if (m_Settings) {
        m_Settings->SetMinimumDepthBits(bits);
    }
}

void IRenderer::SetMinimumStencilBits(uint32_t bits)
{
    if (m_Settings) {
        m_Settings->SetMinimumStencilBits(bits);
    }
}

void IRenderer::SetUsesDepthBuffer(bool uses)
{
    if (m_Settings) {
        m_Settings->SetUsesDepthBuffer(uses);
    }
}

void IRenderer::SetUsesMixedVertexProcessing(bool uses)
{
    if (m_Settings) {
        m_Settings->SetUsesMixedVertexProcessing(uses);
    }
}

void IRenderer::SetRequiresWindowed(bool required)
{
    if (m_Settings) {
        // The two requirements are written as opposites, so passing false here demands fullscreen
        // rather than lifting both. Of this call and SetRequiresFullscreen, the later one wins.
        m_Settings->SetRequiresWindowed(required);
        m_Settings->SetRequiresFullscreen(!required);
    }
}

void IRenderer::SetRequiresFullscreen(bool required)
{
    if (m_Settings) {
        m_Settings->SetRequiresFullscreen(required);
        m_Settings->SetRequiresWindowed(!required);
    }
}

void IRenderer::SetVerboseCapsReport(bool verbose)
{
    // Kept here first, so the getter works without settings or driver. The call reaches only the
    // objects that exist now; one created later has to be given the flag by whoever creates it.
    m_VerboseCapsReport = verbose;
    if (m_Settings) {
        m_Settings->SetVerboseCapsReport(verbose);
    }
    if (m_Driver != nullptr) {
        m_Driver->SetVerboseCapsReport(verbose);
    }
}

bool IRenderer::GetVerboseCapsReport() const
{
    return m_VerboseCapsReport;
}
