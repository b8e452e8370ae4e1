#pragma once

#include "platform/gfx/GfxTypes.h"

#include <cstddef>
#include <cstdint>

// How the texel formats the image modules handle are laid out, and their
// conversion to and from colours of four floats (red, green, blue, alpha;
// 0..1 for the normalised formats, any value for the float ones).
//
// Every format here is little-endian as stored: A8R8G8B8 is the bytes B, G,
// R, A. A format without alpha reads alpha 1; writing it sets its unused
// bits. L8 and A8L8 read grey (r = g = b = L) and write the luminance
// 0.2125 R + 0.7154 G + 0.0721 B; A8 reads black with its alpha.
// DXT1..DXT5 are 4x4 blocks of 8 (DXT1) or 16 bytes; their rows are rows of
// blocks. DXT2 and DXT4 read like DXT3 and DXT5 (the colours are taken as
// stored, not divided by alpha).

struct SPixelFormatInfo
{
    platform::D3DFORMAT format = platform::D3DFMT_UNKNOWN;
    uint32_t bytesPerTexel = 0;   // 0 for the block formats
    uint32_t bytesPerBlock = 0;   // 0 for the texel formats
    bool hasAlpha = false;
};

// Null for a format these modules cannot read or write.
const SPixelFormatInfo* FindPixelFormat(platform::D3DFORMAT format);
bool IsBlockFormat(platform::D3DFORMAT format);

// The bytes of one row (of texels, or of 4x4 blocks) and the number of rows
// of a width x height level; 0 for an unknown format.
uint32_t GetRowPitch(platform::D3DFORMAT format, uint32_t width);
uint32_t GetRowCount(platform::D3DFORMAT format, uint32_t height);

// Converts count texels of a texel format (not a block format) to and from
// four floats each. False for a format FindPixelFormat does not know or a
// block format.
bool DecodeTexels(platform::D3DFORMAT format, const uint8_t* texels, size_t count, float* rgba);
bool EncodeTexels(platform::D3DFORMAT format, const float* rgba, size_t count, uint8_t* texels);

// IEEE half floats as the 16-bit float formats store them.
float HalfToFloat(uint16_t half);
uint16_t FloatToHalf(float value);
