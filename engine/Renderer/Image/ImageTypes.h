#pragma once

#include "platform/gfx/GfxTypes.h"

#include <cstdint>

// The numbers the image modules share with the renderer: image file formats,
// filter flags and the size sentinels of the loader, numbered as texture
// files, effect states and saved settings have always numbered them.

// Image file formats. PPM, HDR and PFM are known by number only: reading or
// writing them fails.
using ImageFileFormat = uint32_t;
constexpr ImageFileFormat IMAGE_FILE_BMP = 0;
constexpr ImageFileFormat IMAGE_FILE_JPG = 1;
constexpr ImageFileFormat IMAGE_FILE_TGA = 2;
constexpr ImageFileFormat IMAGE_FILE_PNG = 3;
constexpr ImageFileFormat IMAGE_FILE_DDS = 4;
constexpr ImageFileFormat IMAGE_FILE_PPM = 5;
constexpr ImageFileFormat IMAGE_FILE_DIB = 6;
constexpr ImageFileFormat IMAGE_FILE_HDR = 7;
constexpr ImageFileFormat IMAGE_FILE_PFM = 8;

// Filter flags: the low three bits pick the filter, the bits above add
// address modes and dithering. Dithering and the sRGB bits are accepted and
// change nothing: every conversion rounds to nearest.
constexpr uint32_t IMAGE_FILTER_NONE = 1;
constexpr uint32_t IMAGE_FILTER_POINT = 2;
constexpr uint32_t IMAGE_FILTER_LINEAR = 3;
constexpr uint32_t IMAGE_FILTER_TRIANGLE = 4;
constexpr uint32_t IMAGE_FILTER_BOX = 5;
constexpr uint32_t IMAGE_FILTER_KIND_MASK = 0x7;
// Without a mirror bit an axis wraps: the texel beyond the last is the first.
constexpr uint32_t IMAGE_FILTER_MIRROR_U = 0x10000;
constexpr uint32_t IMAGE_FILTER_MIRROR_V = 0x20000;
constexpr uint32_t IMAGE_FILTER_MIRROR_W = 0x40000;
constexpr uint32_t IMAGE_FILTER_MIRROR = 0x70000;
constexpr uint32_t IMAGE_FILTER_DITHER = 0x80000;
constexpr uint32_t IMAGE_FILTER_DITHER_DIFFUSION = 0x100000;
constexpr uint32_t IMAGE_FILTER_SRGB_IN = 0x200000;
constexpr uint32_t IMAGE_FILTER_SRGB_OUT = 0x400000;
constexpr uint32_t IMAGE_FILTER_SRGB = 0x600000;

// Sentinels of sizes, level counts, formats and filters in load requests.
// DEFAULT: sizes rounded up to a power of two, a full mip chain, the
// default filters; DEFAULT_NONPOW2: the file's size as it is; FROM_FILE:
// the file's own value.
constexpr uint32_t IMAGE_DEFAULT = 0xFFFFFFFFu;
constexpr uint32_t IMAGE_DEFAULT_NONPOW2 = 0xFFFFFFFEu;
constexpr uint32_t IMAGE_FROM_FILE = 0xFFFFFFFDu;
constexpr platform::D3DFORMAT IMAGE_FORMAT_FROM_FILE = 0xFFFFFFFDu;

// What a load uses when the request says IMAGE_DEFAULT.
constexpr uint32_t IMAGE_DEFAULT_FILTER = IMAGE_FILTER_TRIANGLE | IMAGE_FILTER_DITHER;
constexpr uint32_t IMAGE_DEFAULT_MIP_FILTER = IMAGE_FILTER_BOX;

// Limits of every image read or made: a side above MAX_IMAGE_SIDE, or more
// than MAX_IMAGE_TEXELS texels in the top level of all faces and slices
// together, is refused before any memory is taken for it.
constexpr uint32_t MAX_IMAGE_SIDE = 16384;
constexpr uint64_t MAX_IMAGE_TEXELS = uint64_t(1) << 26;

// A file's description, read without decoding its pixels. resourceType is
// D3DRTYPE_TEXTURE, D3DRTYPE_CUBETEXTURE or D3DRTYPE_VOLUMETEXTURE.
struct SImageInfo
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t mipLevels = 0;
    platform::D3DFORMAT format = platform::D3DFMT_UNKNOWN;
    platform::D3DRESOURCETYPE resourceType = platform::D3DRTYPE_TEXTURE;
    ImageFileFormat fileFormat = IMAGE_FILE_BMP;
};
