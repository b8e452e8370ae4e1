#pragma once

#include "platform/gfx/GfxTypes.h"
#include "platform/os/HResult.h"

#include <vector>

class CImage;
struct SImageLevel;

// Whole levels and images between texel formats, block formats included,
// through colours of four floats (see PixelFormat.h).

// The level's texels as width x height x depth colours of four floats,
// row by row, slice by slice. False for a format without a decoder.
bool DecodeLevel(platform::D3DFORMAT format, const SImageLevel& level, std::vector<float>& rgba);
// The reverse; rgba holds width x height x depth colours.
bool EncodeLevel(platform::D3DFORMAT format, const float* rgba, const SImageLevel& level);

// A copy of source in another format, with the same kind, sizes and levels.
// S_OK; E_INVALIDARG (logged) for a format that cannot be written or an
// empty source; out is replaced only on success. out may be source.
HRESULT ConvertImage(const CImage& source, platform::D3DFORMAT format, CImage& out);
