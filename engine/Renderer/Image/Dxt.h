#pragma once

#include "platform/gfx/GfxTypes.h"

#include <cstdint>

// The 4x4 block compression of the DXT formats. The encoder is simple and
// deterministic (the same texels always give the same bytes): the colour
// end points are the corners of the block's bounding box in RGB, each texel
// takes the nearest of the interpolated colours; DXT5's alpha end points are
// the block's smallest and largest alpha. DXT1 switches a block to its
// three-colour mode with a transparent index when a texel's alpha is below
// one half.
//
// rgba holds 16 texels of four floats, row by row.

// False for a format other than DXT1..DXT5.
bool DecodeDxtBlock(platform::D3DFORMAT format, const uint8_t* block, float* rgba);
bool EncodeDxtBlock(platform::D3DFORMAT format, const float* rgba, uint8_t* block);
