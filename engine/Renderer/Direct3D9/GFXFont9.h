#pragma once

#include "platform/os/HResult.h"

namespace platform
{
class IGfxDevice;
} // namespace platform

class IGFXFont;
struct GFXFontDesc;

// A new font object drawing on the device (which it keeps a reference to),
// with one reference for the caller: the face is the file the platform's
// font registry gives for the description's face, weight and italics, at
// the description's height, a bold or italic style the file lacks made up.
// E_INVALIDARG without a device or out pointer; E_FAIL (why logged by the
// caller) when no registered file has the face or FreeType cannot open it.
HRESULT CreateGFXFont(platform::IGfxDevice* device, const GFXFontDesc& desc, IGFXFont** font);
