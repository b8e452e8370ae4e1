#pragma once

#include <cstdint>
#include <vector>

// The pixel work of a tile design's shadow decal, apart from the device so
// each step can be checked on its own. Images are 32-bit pixels, row by row
// from the top, bytes in the order blue, green, red, alpha.

// The design's footprint in the square render of edge size: each quarter
// of the tile the design covers (sub-tile flags 1, 2, 4, 8) adds half the
// edge to the width and height it spans.
struct SShadowFootprint
{
    int32_t width = 0;
    int32_t height = 0;
};
SShadowFootprint GetShadowFootprint(uint32_t subTileFlags, int32_t size);

// 16 for a 512 render, else 8.
int32_t GetShadowBlurPassCount(int32_t size);

// The mask edge the footprint takes: 64 or 128 when the smaller side is
// exactly that, else 0 (no mask).
int32_t ChooseShadowMask(const SShadowFootprint& footprint);

// The design's picture (dark on white) becomes a soft shadow: each pass
// averages every pixel's colour over its 5 x 5 neighbourhood (the
// neighbours inside the image, edges included), takes the luminance L and
// writes grey L with alpha 1 - L; the last pass writes black with that
// alpha. Each pass reads only the previous pass's result.
void BlurShadowImage(std::vector<uint8_t>& image, uint32_t width, uint32_t height, int32_t passes);

// Lowers the alpha of the footprint, centred in the image, by the mask's
// transparency (nearest mask pixel, the mask stretched over the footprint),
// never below 0. The mask has maskWidth x maskHeight pixels in the same
// byte order. Pixels of the footprint outside the image are skipped.
void ApplyShadowMask(std::vector<uint8_t>& image, uint32_t width, uint32_t height, int32_t size,
                     const SShadowFootprint& footprint, const std::vector<uint8_t>& mask, uint32_t maskWidth,
                     uint32_t maskHeight);

// Top row to the bottom and back, in place.
void FlipShadowImage(std::vector<uint8_t>& image, uint32_t width, uint32_t height);
