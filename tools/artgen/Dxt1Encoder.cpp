/*
 * Compresses a 4x4 group of 32-bit texels, alpha in the top byte, into one 8-byte DXT1 block. The
 * opaque texels' per-channel minimum and maximum become the two 5:6:5 end points, whose order
 * selects the palette mode. Each texel then gets a 2-bit index to the nearest palette colour,
 * measured against the unpacked end points so that the error matches what a decoder shows.
 */
#include "tools/artgen/Dxt1Encoder.h"

#include <algorithm>

namespace
{
struct SRgb
{
    int32_t c[3];
};

SRgb ToRgb(uint32_t colour)
{
    return SRgb{{int32_t((colour >> 16) & 0xFF), int32_t((colour >> 8) & 0xFF), int32_t(colour & 0xFF)}};
}

uint16_t Pack565(const SRgb& rgb)
{
    // Adding 127 before the division rounds to nearest: 128 gives 4095 / 255 = 16.
    const uint32_t r = (uint32_t(rgb.c[0]) * 31 + 127) / 255;
    const uint32_t g = (uint32_t(rgb.c[1]) * 63 + 127) / 255;
    const uint32_t b = (uint32_t(rgb.c[2]) * 31 + 127) / 255;
    return uint16_t((r << 11) | (g << 5) | b);
}

SRgb Unpack565(uint16_t value)
{
    const int32_t r = (value >> 11) & 31;
    const int32_t g = (value >> 5) & 63;
    const int32_t b = value & 31;
    // Repeating the top bits in the low ones stretches the range fully, so 31 becomes 248 | 7 =
    // 255 and 0 stays 0.
    return SRgb{{(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)}};
}

SRgb Between(const SRgb& a, const SRgb& b, int32_t weightA, int32_t weightB)
{
    const int32_t total = weightA + weightB;
    SRgb out;
    for (int k = 0; k < 3; ++k) {
        // Half the total rounds the result: 255 and 0 weighted 2:1 give 511 / 3 = 170.
        out.c[k] = (a.c[k] * weightA + b.c[k] * weightB + total / 2) / total;
    }
    return out;
}

int32_t DistanceSquared(const SRgb& a, const SRgb& b)
{
    int32_t sum = 0;
    for (int k = 0; k < 3; ++k) {
        sum += (a.c[k] - b.c[k]) * (a.c[k] - b.c[k]);
    }
    return sum;
}
} // namespace

void EncodeDxt1Block(const uint32_t* texels, uint8_t* block)
{
    // Starts inverted so the first opaque texel sets both bounds. The corners need not be colours
    // in the block: pure red with pure blue gives magenta and black.
    SRgb low{{255, 255, 255}};
    SRgb high{{0, 0, 0}};
    bool transparent = false;
    bool anyOpaque = false;
    for (int i = 0; i < 16; ++i) {
        if ((texels[i] >> 24) < 128) {
            transparent = true;
            continue;
        }
        anyOpaque = true;
        const SRgb rgb = ToRgb(texels[i]);
        for (int k = 0; k < 3; ++k) {
            low.c[k] = std::min(low.c[k], rgb.c[k]);
            high.c[k] = std::max(high.c[k], rgb.c[k]);
        }
    }
    if (!anyOpaque) {
        // Left inverted, the bounds would swap to 0xFFFF > 0 below, choosing four-colour mode,
        // where index 3 is opaque.
        low = high = SRgb{{0, 0, 0}};
    }
    uint16_t c0 = Pack565(high);
    uint16_t c1 = Pack565(low);
    // The order of the end points picks the mode: c0 > c1 four colours,
    // c0 <= c1 three and transparent. Packing keeps each channel's order,
    // so high packs at least as large as low.
    if (transparent) {
        std::swap(c0, c1);
    }
    const SRgb e0 = Unpack565(c0);
    const SRgb e1 = Unpack565(c1);
    SRgb palette[4] = {e0, e1, e0, e1};
    int paletteSize = 4;
    if (c0 > c1) {
        palette[2] = Between(e0, e1, 2, 1);
        palette[3] = Between(e0, e1, 1, 2);
    } else {
        palette[2] = Between(e0, e1, 1, 1);
        // Index 3 means transparent here, so the search must not reach it.
        paletteSize = 3;
    }
    uint32_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        uint32_t best = 3;
        if ((texels[i] >> 24) >= 128 || !transparent) {
            const SRgb rgb = ToRgb(texels[i]);
            best = 0;
            int32_t bestDistance = DistanceSquared(rgb, palette[0]);
            for (int k = 1; k < paletteSize; ++k) {
                const int32_t distance = DistanceSquared(rgb, palette[k]);
                // Strict comparison keeps the lowest index on a tie.
                if (distance < bestDistance) {
                    best = uint32_t(k);
                    bestDistance = distance;
                }
            }
        }
        // Texel 0 takes the lowest two bits; texel 5 takes bits 10 and 11.
        indices |= best << (2 * i);
    }
    // Written byte by byte, low byte first, so the layout doesn't depend on the host's byte order.
    block[0] = uint8_t(c0);
    block[1] = uint8_t(c0 >> 8);
    block[2] = uint8_t(c1);
    block[3] = uint8_t(c1 >> 8);
    for (int i = 0; i < 4; ++i) {
        block[4 + i] = uint8_t(indices >> (8 * i));
    }
}
