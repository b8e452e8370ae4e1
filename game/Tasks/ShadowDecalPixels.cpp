/*
 * Turns a rendered tile design into shadow pixels with plain arithmetic on byte vectors. The
 * footprint, worked out from the sub-tile flags, decides the mask edge and where the mask is laid,
 * while the blur produces the alpha that the mask then lowers. The image functions work in place,
 * keep no state between calls and return without a change when a buffer is too small for its
 * stated size.
 */
#include "game/Tasks/ShadowDecalPixels.h"

#include <algorithm>
#include <cstring>

SShadowFootprint GetShadowFootprint(uint32_t subTileFlags, int32_t size)
{
    const int32_t half = size / 2;
    SShadowFootprint footprint;
    // Flags 1 and 2 share one half of the height, 4 and 8 the other; for the width the pairs are 2
    // with 4 and 1 with 8. With size 512, flag 1 alone gives 256 x 256, and flags 1 and 2 together
    // give 512 wide by 256 high.
    footprint.height = ((subTileFlags & 3u) != 0 ? half : 0) + ((subTileFlags & 12u) != 0 ? half : 0);
    footprint.width = ((subTileFlags & 6u) != 0 ? half : 0) + ((subTileFlags & 9u) != 0 ? half : 0);
    return footprint;
}

int32_t GetShadowBlurPassCount(int32_t size)
{
    return size == 512 ? 16 : 8;
}

int32_t ChooseShadowMask(const SShadowFootprint& footprint)
{
    const int32_t smaller = std::min(footprint.width, footprint.height);
    return smaller == 64 || smaller == 128 ? smaller : 0;
}

void BlurShadowImage(std::vector<uint8_t>& image, uint32_t width, uint32_t height, int32_t passes)
{
    const size_t pixels = size_t(width) * height;
    if (passes <= 0 || image.size() < 4 * pixels) {
        return;
    }
    // The passes read from this copy and write to image, so a pixel already blurred never feeds
    // its neighbours within the same pass.
    std::vector<uint8_t> work(image.begin(), image.begin() + std::ptrdiff_t(4 * pixels));
    for (int32_t pass = 0; pass < passes; ++pass) {
        const bool last = pass == passes - 1;
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                uint32_t sums[3] = {0, 0, 0};
                uint32_t count = 0;
                // Every neighbour inside the image counts, the first column
                // and row included, so the edges blur like the middle.
                for (int32_t dy = -2; dy <= 2; ++dy) {
                    // Signed 64-bit, so that row 0 with dy -2 becomes -2 and is skipped instead of
                    // wrapping round.
                    const int64_t row = int64_t(y) + dy;
                    if (row < 0 || row >= int64_t(height)) {
                        continue;
                    }
                    for (int32_t dx = -2; dx <= 2; ++dx) {
                        const int64_t column = int64_t(x) + dx;
                        if (column < 0 || column >= int64_t(width)) {
                            continue;
                        }
                        const uint8_t* neighbour = &work[4 * (size_t(row) * width + size_t(column))];
                        sums[0] += neighbour[0];
                        sums[1] += neighbour[1];
                        sums[2] += neighbour[2];
                        ++count;
                    }
                }
                // The centre pixel always counts, so count is at least 1: 9 in the corner of a
                // large image, 25 in its middle. The division is on integers and drops the
                // fraction.
                const float blue = float(sums[0] / count);
                const float green = float(sums[1] / count);
                const float red = float(sums[2] / count);
                const float luminance = 0.27f * red / 255.0f + 0.67f * green / 255.0f + 0.06f * blue / 255.0f;
                // The last pass blackens only the colour; alpha still comes from the luminance. An
                // all-white neighbourhood ends with alpha 0, an all-black one with 255.
                const uint8_t grey = last ? 0 : uint8_t(std::clamp(int32_t(luminance * 255.0f), 0, 255));
                uint8_t* out = &image[4 * (size_t(y) * width + x)];
                out[0] = grey;
                out[1] = grey;
                out[2] = grey;
                out[3] = uint8_t(std::clamp(int32_t((1.0f - luminance) * 255.0f), 0, 255));
            }
        }
        if (!last) {
            std::memcpy(work.data(), image.data(), 4 * pixels);
        }
    }
}

void ApplyShadowMask(std::vector<uint8_t>& image, uint32_t width, uint32_t height, int32_t size,
                     const SShadowFootprint& footprint, const std::vector<uint8_t>& mask, uint32_t maskWidth,
                     uint32_t maskHeight)
{
    if (footprint.width <= 0 || footprint.height <= 0 || maskWidth == 0 || maskHeight == 0 ||
        mask.size() < 4 * size_t(maskWidth) * maskHeight || image.size() < 4 * size_t(width) * height) {
        return;
    }
    const int32_t half = size / 2;
    // Centred by size, not by width and height: size 256 with a footprint 128 high starts at row
    // 64 and ends at row 191.
    const int32_t top = half - footprint.height / 2;
    const int32_t left = half - footprint.width / 2;
    for (int32_t r = 0; r < footprint.height; ++r) {
        const int32_t y = top + r;
        if (y < 0 || y >= int32_t(height)) {
            continue;
        }
        // Since r stays below the footprint's height, the result stays below maskHeight. A 64-row
        // mask over 128 rows uses each mask row twice.
        const uint32_t maskRow = uint32_t(int64_t(maskHeight) * r / footprint.height);
        for (int32_t c = 0; c < footprint.width; ++c) {
            const int32_t x = left + c;
            if (x < 0 || x >= int32_t(width)) {
                continue;
            }
            const uint32_t maskColumn = uint32_t(int64_t(maskWidth) * c / footprint.width);
            const uint8_t sample = mask[4 * (size_t(maskRow) * maskWidth + maskColumn) + 3];
            uint8_t& alpha = image[4 * (size_t(y) * width + size_t(x)) + 3];
            // Mask alpha 255 changes nothing. Alpha 200 under mask alpha 155 drops by 100 to 100;
            // under 55 it reaches 0.
            alpha = uint8_t(std::max(0, int32_t(alpha) - (255 - int32_t(sample))));
        }
    }
}

void FlipShadowImage(std::vector<uint8_t>& image, uint32_t width, uint32_t height)
{
    const size_t rowBytes = 4 * size_t(width);
    if (image.size() < rowBytes * height) {
        return;
    }
    // Stopping at half the height keeps rows from being swapped back; with an odd height the
    // middle row stays put.
    for (uint32_t y = 0; y < height / 2; ++y) {
        std::swap_ranges(image.begin() + std::ptrdiff_t(y * rowBytes), image.begin() + std::ptrdiff_t((y + 1) * rowBytes),
                         image.begin() + std::ptrdiff_t((height - 1 - y) * rowBytes));
    }
}
