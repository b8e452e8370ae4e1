#include "platform/gfx/NullGfxAdapter.h"

#include "platform/gfx/GfxAdapter.h"
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/NullGfxDevice.h"

#include <cstring>
#include <new>

namespace platform
{
CNullGfxAdapter::CNullGfxAdapter()
{
    SAdapter adapter;
    std::strncpy(adapter.identifier.Driver, "null", sizeof(adapter.identifier.Driver) - 1);
    std::strncpy(adapter.identifier.Description, "Null display adapter",
                 sizeof(adapter.identifier.Description) - 1);
    std::strncpy(adapter.identifier.DeviceName, "NULL0", sizeof(adapter.identifier.DeviceName) - 1);
    for (const auto& size : {std::pair<uint32_t, uint32_t>{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}}) {
        adapter.modes.push_back(D3DDISPLAYMODE{size.first, size.second, 60, D3DFMT_X8R8G8B8});
    }
    adapter.desktop = D3DDISPLAYMODE{1024, 768, 60, D3DFMT_X8R8G8B8};
    adapter.caps = MakeGl45Caps(16384, 2048, 16);
    m_Adapters.push_back(adapter);
}

uint32_t CNullGfxAdapter::AddRef()
{
    return ++m_RefCount;
}

uint32_t CNullGfxAdapter::Release()
{
    const uint32_t count = --m_RefCount;
    if (count == 0) {
        delete this;
    }
    return count;
}

const CNullGfxAdapter::SAdapter* CNullGfxAdapter::Find(uint32_t adapter) const
{
    return adapter < m_Adapters.size() ? &m_Adapters[adapter] : nullptr;
}

uint32_t CNullGfxAdapter::GetAdapterCount() const
{
    return uint32_t(m_Adapters.size());
}

HRESULT CNullGfxAdapter::GetAdapterIdentifier(uint32_t adapter, uint32_t, D3DADAPTER_IDENTIFIER9* identifier) const
{
    const SAdapter* found = Find(adapter);
    if (found == nullptr || identifier == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *identifier = found->identifier;
    return S_OK;
}

uint32_t CNullGfxAdapter::GetAdapterModeCount(uint32_t adapter, D3DFORMAT format) const
{
    const SAdapter* found = Find(adapter);
    if (found == nullptr) {
        return 0;
    }
    uint32_t count = 0;
    for (const D3DDISPLAYMODE& mode : found->modes) {
        count += mode.Format == format ? 1 : 0;
    }
    return count;
}

HRESULT CNullGfxAdapter::EnumAdapterModes(uint32_t adapter, D3DFORMAT format, uint32_t mode,
                                          D3DDISPLAYMODE* displayMode) const
{
    const SAdapter* found = Find(adapter);
    if (found == nullptr || displayMode == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    for (const D3DDISPLAYMODE& candidate : found->modes) {
        if (candidate.Format == format && mode-- == 0) {
            *displayMode = candidate;
            return S_OK;
        }
    }
    return D3DERR_INVALIDCALL;
}

HRESULT CNullGfxAdapter::GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* displayMode) const
{
    const SAdapter* found = Find(adapter);
    if (found == nullptr || displayMode == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *displayMode = found->desktop;
    return S_OK;
}

HRESULT CNullGfxAdapter::CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                         D3DFORMAT backBufferFormat, int32_t windowed) const
{
    if (Find(adapter) == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (type != D3DDEVTYPE_HAL || !IsGfxDisplayFormat(adapterFormat) || !IsGfxBackBufferFormat(backBufferFormat)) {
        return D3DERR_NOTAVAILABLE;
    }
    // A full-screen back buffer matches its display's depth; windowed ones
    // are converted when shown.
    const bool deep = adapterFormat == D3DFMT_X8R8G8B8 || adapterFormat == D3DFMT_A2R10G10B10;
    const bool deepBuffer = GetFormatBytesPerPixel(backBufferFormat) == 4;
    if (windowed == 0 && deep != deepBuffer) {
        return D3DERR_NOTAVAILABLE;
    }
    return S_OK;
}

HRESULT CNullGfxAdapter::CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                           uint32_t usage, D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) const
{
    if (Find(adapter) == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (type != D3DDEVTYPE_HAL || !IsGfxDisplayFormat(adapterFormat)) {
        return D3DERR_NOTAVAILABLE;
    }
    return CheckGfxDeviceFormat(usage, resourceType, checkFormat, true);
}

HRESULT CNullGfxAdapter::CheckDeviceMultiSampleType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat,
                                                    int32_t, D3DMULTISAMPLE_TYPE multiSampleType,
                                                    uint32_t* qualityLevels) const
{
    if (qualityLevels != nullptr) {
        *qualityLevels = 0;
    }
    if (Find(adapter) == nullptr || multiSampleType > D3DMULTISAMPLE_16_SAMPLES) {
        return D3DERR_INVALIDCALL;
    }
    if (type != D3DDEVTYPE_HAL || multiSampleType > m_MaxListedSamples ||
        (FAILED(CheckGfxDeviceFormat(D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, surfaceFormat, true)) &&
         FAILED(CheckGfxDeviceFormat(D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, surfaceFormat, true)))) {
        return D3DERR_NOTAVAILABLE;
    }
    if (qualityLevels != nullptr) {
        *qualityLevels = 1;
    }
    return S_OK;
}

HRESULT CNullGfxAdapter::CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                                D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) const
{
    if (Find(adapter) == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (type != D3DDEVTYPE_HAL || !IsGfxDisplayFormat(adapterFormat) ||
        FAILED(CheckGfxDeviceFormat(D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, renderTargetFormat, true)) ||
        FAILED(CheckGfxDeviceFormat(D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, depthStencilFormat, true))) {
        return D3DERR_NOTAVAILABLE;
    }
    return S_OK;
}

HRESULT CNullGfxAdapter::CheckDeviceFormatConversion(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT sourceFormat,
                                                     D3DFORMAT targetFormat) const
{
    if (Find(adapter) == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (type != D3DDEVTYPE_HAL ||
        FAILED(CheckGfxDeviceFormat(D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, sourceFormat, true)) ||
        FAILED(CheckGfxDeviceFormat(D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, targetFormat, true))) {
        return D3DERR_NOTAVAILABLE;
    }
    return S_OK;
}

HRESULT CNullGfxAdapter::GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS9* caps) const
{
    const SAdapter* found = Find(adapter);
    if (found == nullptr || caps == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (type != D3DDEVTYPE_HAL) {
        return D3DERR_NOTAVAILABLE;
    }
    *caps = found->caps;
    caps->AdapterOrdinal = adapter;
    caps->MasterAdapterOrdinal = adapter;
    return S_OK;
}

HRESULT CNullGfxAdapter::CreateDevice(uint32_t adapter, D3DDEVTYPE type, SWindow* focusWindow,
                                      uint32_t behaviorFlags, D3DPRESENT_PARAMETERS* presentParameters,
                                      IGfxDevice** device)
{
    ++m_CreateAttempts;
    if (presentParameters != nullptr) {
        m_AttemptedSamples.push_back(presentParameters->MultiSampleType);
    }
    if (device == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *device = nullptr;
    const SAdapter* found = Find(adapter);
    if (found == nullptr || presentParameters == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (type != D3DDEVTYPE_HAL || presentParameters->MultiSampleType > m_MaxCreatableSamples) {
        return D3DERR_NOTAVAILABLE;
    }
    CNullGfxDevice* created = new (std::nothrow) CNullGfxDevice();
    if (created == nullptr) {
        return E_OUTOFMEMORY;
    }
    D3DCAPS9 caps = found->caps;
    caps.AdapterOrdinal = adapter;
    created->SetCaps(caps);
    if (presentParameters->hDeviceWindow == nullptr) {
        presentParameters->hDeviceWindow = focusWindow;
    }
    const HRESULT result = created->CreateWithParameters(*presentParameters, behaviorFlags);
    if (FAILED(result)) {
        created->Release();
        return result;
    }
    *device = created;
    return S_OK;
}
} // namespace platform
