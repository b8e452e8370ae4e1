#pragma once

#include "platform/gfx/GfxTypes.h"

#include <cstdint>

namespace platform
{
// How a device format sits in GL: the storage format, the upload format and
// type of its memory layout, and the swizzle that makes GL read the
// channels the device format means (alpha 1 for X formats, luminance copied
// to red, green and blue).
struct SGlFormat
{
    uint32_t internalFormat = 0;
    uint32_t format = 0;       // upload format; 0 for compressed formats
    uint32_t type = 0;         // upload type; 0 for compressed formats
    int32_t swizzle[4] = {};   // GL_RED .. GL_ONE, or all 0 for none
    bool compressed = false;
    bool depth = false;
    bool stencil = false;
};

// False for a format GL cannot hold.
bool GetGlFormat(D3DFORMAT format, SGlFormat& gl);
} // namespace platform
