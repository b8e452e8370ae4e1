#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Renderer/Direct3D9/IGFXDevice9.h"
#include "engine/Renderer/IGFXDevice.h"

// Holds the device the renderer driver made, with one reference; the driver
// owns this object and hands the device out through GFXIID_DEVICE9.
//
// Threads: graphics thread only.
class CGFXDevice9 : public CCoreUnknownImpl<IGFXDevice, IGFXDevice9>
{
public:
    CGFXDevice9() = default;
    ~CGFXDevice9() override;
    CGFXDevice9(const CGFXDevice9&) = delete;
    CGFXDevice9& operator=(const CGFXDevice9&) = delete;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    const char* GetName() const override;
    // Releases the device held and keeps a reference to the new one (may be null).
    void SetDevice(platform::IGfxDevice* device);
    platform::IGfxDevice* GetDevice() override;

private:
    platform::IGfxDevice* m_Device = nullptr;   // one reference
};
