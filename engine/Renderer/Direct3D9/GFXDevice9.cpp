/*
 * Keeps the renderer's current device and hands it out with a fresh reference that the caller has
 * to release.
 */
#include "engine/Renderer/Direct3D9/GFXDevice9.h"

#include "engine/Renderer/GFXInterfaceIds.h"
#include "platform/gfx/IGfxDevice.h"

CGFXDevice9::~CGFXDevice9()
{
    SetDevice(nullptr);
}

bool CGFXDevice9::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != GFXIID_DEVICE9) {
        *out = nullptr;
        return false;
    }
    AddRef();
    *out = static_cast<IGFXDevice9*>(this);
    return true;
}

const char* CGFXDevice9::GetName() const
{
    return "Direct3D9 Device";
}

void CGFXDevice9::SetDevice(platform::IGfxDevice* device)
{
    // The new device gains its reference before the old one loses its own; with the same device
    // passed again, releasing first could destroy it.
    if (device != nullptr) {
        device->AddRef();
    }
    if (m_Device != nullptr) {
        m_Device->Release();
    }
    m_Device = device;
}

platform::IGfxDevice* CGFXDevice9::GetDevice()
{
    if (m_Device != nullptr) {
        m_Device->AddRef();
    }
    return m_Device;
}
