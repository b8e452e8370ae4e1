#pragma once

#include "platform/os/HResult.h"

// Result codes of the display device beyond the general ones, with the
// values the renderer and the draw manager have always tested for.
namespace platform
{
// The device cannot draw now (a simulated loss here); try again later.
constexpr HRESULT D3DERR_DEVICELOST = int32_t(0x88760868u);
// The device can be reset and used again.
constexpr HRESULT D3DERR_DEVICENOTRESET = int32_t(0x88760869u);
// A device kind, format, sample count or operation this device does not offer.
constexpr HRESULT D3DERR_NOTAVAILABLE = int32_t(0x8876086Au);
// Bad arguments, or a call the device's state does not allow (a Reset while
// default-pool resources are alive, a second Lock, a BeginScene inside a scene).
constexpr HRESULT D3DERR_INVALIDCALL = int32_t(0x8876086Cu);
constexpr HRESULT D3DERR_INVALIDDEVICE = int32_t(0x8876086Bu);
constexpr HRESULT D3DERR_DRIVERINVALIDCALL = int32_t(0x8876086Du);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = int32_t(0x8876017Cu);
constexpr HRESULT D3DERR_NOTFOUND = int32_t(0x88760866u);
constexpr HRESULT D3DERR_MOREDATA = int32_t(0x88760867u);
constexpr HRESULT D3DERR_WASSTILLDRAWING = int32_t(0x8876021Cu);
constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = int32_t(0x88760818u);
constexpr HRESULT D3DERR_UNSUPPORTEDCOLOROPERATION = int32_t(0x88760819u);
constexpr HRESULT D3DERR_UNSUPPORTEDCOLORARG = int32_t(0x8876081Au);
constexpr HRESULT D3DERR_UNSUPPORTEDALPHAOPERATION = int32_t(0x8876081Bu);
constexpr HRESULT D3DERR_UNSUPPORTEDALPHAARG = int32_t(0x8876081Cu);
constexpr HRESULT D3DERR_TOOMANYOPERATIONS = int32_t(0x8876081Du);
constexpr HRESULT D3DERR_CONFLICTINGTEXTUREFILTER = int32_t(0x8876081Eu);
constexpr HRESULT D3DERR_UNSUPPORTEDFACTORVALUE = int32_t(0x8876081Fu);
constexpr HRESULT D3DERR_CONFLICTINGRENDERSTATE = int32_t(0x88760821u);
constexpr HRESULT D3DERR_UNSUPPORTEDTEXTUREFILTER = int32_t(0x88760822u);
constexpr HRESULT D3DERR_CONFLICTINGTEXTUREPALETTE = int32_t(0x88760826u);
constexpr HRESULT D3DERR_DRIVERINTERNALERROR = int32_t(0x88760827u);
// Success: the format is usable but mipmaps of it are not made automatically.
constexpr HRESULT D3DOK_NOAUTOGEN = int32_t(0x0876086Fu);

// "D3DERR_INVALIDCALL", "E_FAIL", ... for logs; a hexadecimal text for others.
const char* GetGfxResultName(HRESULT result);
} // namespace platform
