#pragma once

#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

class CImage;

// Resizing and mip chains with the filters of ImageTypes.h, on colours of
// four floats. The filters are separable, one axis after another:
// - NONE copies what fits and leaves the rest transparent black;
// - POINT takes the texel under each new texel's centre;
// - LINEAR interpolates the two (four, eight) texels around the centre;
// - TRIANGLE weighs texels by a tent as wide as one new texel (on
//   reduction) or one old texel (on enlargement);
// - BOX averages the old texels the new texel covers, by area.
// Beyond an edge an axis wraps unless its mirror bit is set.

// True for a filter kind of 1..5 with only the address, dither and sRGB
// bits beside it.
bool IsValidImageFilter(uint32_t filter);

// rgba (width x height x depth colours) to a new size. False for an
// invalid filter.
bool ResizeTexels(const std::vector<float>& rgba, uint32_t width, uint32_t height, uint32_t depth,
                  std::vector<float>& out, uint32_t outWidth, uint32_t outHeight, uint32_t outDepth, uint32_t filter);

// Level 0 of every face of source at a new size, with 'levels' levels (0:
// the full chain) made by mipFilter, in source's format. out is replaced only
// on success; E_INVALIDARG (logged) for an invalid filter or size, E_FAIL for
// a format that cannot be filtered.
HRESULT ResizeImage(const CImage& source, uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                    uint32_t filter, uint32_t mipFilter, CImage& out);

// Remakes the levels below sourceLevel of every face, each from the one
// above it. S_OK (also when nothing lies below); E_INVALIDARG (logged) for an
// invalid filter or a source level outside the image; on a failure the
// image is unchanged.
HRESULT GenerateMipLevels(CImage& image, uint32_t sourceLevel, uint32_t filter);
