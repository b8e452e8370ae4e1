/*
 * Keeps a list of simulated display adapters and creates null devices for them, without asking a
 * display or driver. The constructor fills the list with one default adapter; the private lookups
 * read the same list, so an entry replaced by a test changes the answers at once. CreateDevice
 * tallies the attempt, validates it, then gives a new device its caps before starting it.
 */
#include "platform/gfx/NullGfxAdapter.h"

#include "platform/gfx/GfxResult.h"
#include "platform/gfx/NullGfxDevice.h"

#include <cstring>
#include <new>
#include <utility>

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

const SGfxDisplayAdapter* CNullGfxAdapter::FindDisplay(uint32_t adapter) const
{
    return Find(adapter);
}

const D3DCAPS9& CNullGfxAdapter::GetOfferedCaps(uint32_t adapter) const
{
    // Not range checked, unlike Find: the index must be below GetAdapterCount.
    return m_Adapters[adapter].caps;
}

HRESULT CNullGfxAdapter::CreateDevice(uint32_t adapter, D3DDEVTYPE type, SWindow* focusWindow,
                                      uint32_t behaviorFlags, D3DPRESENT_PARAMETERS* presentParameters,
                                      IGfxDevice** device)
{
    // Tallied before any check, so refused calls count too. A call without parameters adds no
    // sample count, so the two tallies can differ.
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
    // With the default limit of 16, a request for 17 samples ends here, before any device exists.
    if (type != D3DDEVTYPE_HAL || presentParameters->MultiSampleType > m_MaxCreatableSamples) {
        return D3DERR_NOTAVAILABLE;
    }
    CNullGfxDevice* created = new (std::nothrow) CNullGfxDevice();
    if (created == nullptr) {
        return E_OUTOFMEMORY;
    }
    // A copy, so the ordinal set next does not alter the adapter's own entry.
    D3DCAPS9 caps = found->caps;
    caps.AdapterOrdinal = adapter;
    created->SetCaps(caps);
    if (presentParameters->hDeviceWindow == nullptr) {
        presentParameters->hDeviceWindow = focusWindow;
    }
    const HRESULT result = created->CreateWithParameters(*presentParameters, behaviorFlags);
    if (FAILED(result)) {
        // *device is still null here, so the caller gets no half-started device.
        created->Release();
        return result;
    }
    *device = created;
    return S_OK;
}
} // namespace platform
