#pragma once

#include "platform/os/HResult.h"

// Result codes of the display device beyond the general ones: the values the
// renderer and the draw manager have always tested for.
namespace platform
{
// The device cannot draw now (a simulated loss here); try again later.
constexpr HRESULT D3DERR_DEVICELOST = int32_t(0x88760868u);
// The device can be reset and used again.
constexpr HRESULT D3DERR_DEVICENOTRESET = int32_t(0x88760869u);
} // namespace platform
