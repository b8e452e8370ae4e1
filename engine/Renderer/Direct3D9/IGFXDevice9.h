#pragma once

#include "engine/Core/ICoreUnknown.h"

namespace platform
{
class IGfxDevice;
} // namespace platform

// The device object's device-specific face, answered for GFXIID_DEVICE9.
class IGFXDevice9 : public ICoreUnknown
{
public:
    // With a reference for the caller; null when none is held.
    virtual platform::IGfxDevice* GetDevice() = 0;
};
