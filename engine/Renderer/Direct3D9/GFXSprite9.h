#pragma once

#include "platform/os/HResult.h"

namespace platform
{
class IGfxDevice;
} // namespace platform

class IGFXSprite;

// A new sprite drawing on the device (which it keeps a reference to), with
// one reference for the caller. E_INVALIDARG without a device or out
// pointer; E_OUTOFMEMORY.
HRESULT CreateGFXSprite(platform::IGfxDevice* device, IGFXSprite** sprite);
