/*
 * Decodes and encodes single 4x4 blocks of DXT1 to DXT5, with sixteen RGBA float texels on the
 * other side. The two public functions choose a colour part and an alpha part by format: DXT1 is
 * one 8-byte colour block, and the others put 8 bytes of alpha in front of it. Both directions
 * build their colours through ExpandColours, so the encoder picks indices from the palette the
 * decoder will rebuild. DXT2 shares the path of DXT3 and DXT4 that of DXT5, so colours are neither
 * multiplied nor divided by alpha here.
 */
#include "engine/Renderer/Image/Dxt.h"

#include <algorithm>
#include <cstring>

using namespace platform;

namespace
{
struct SDxtColour
{
    float c[3];
};

uint16_t ReadWord(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

void WriteWord(uint8_t* p, uint16_t value)
{
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
}

// Dividing by 31 and 63 makes a full field exactly 1: 0xF800 gives (1, 0, 0).
SDxtColour UnpackRgb565(uint16_t value)
{
    return SDxtColour{{float((value >> 11) & 31) / 31.0f, float((value >> 5) & 63) / 63.0f,
                       float(value & 31) / 31.0f}};
}

uint16_t PackRgb565(const float* rgb)
{
    auto pack = [](float v, float max) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * max + 0.5f); };
    return uint16_t((pack(rgb[0], 31.0f) << 11) | (pack(rgb[1], 63.0f) << 5) | pack(rgb[2], 31.0f));
}

// The four colours of a colour block (the fourth is transparent black in
// the three-colour mode, where alpha[3] is 0).
void ExpandColours(uint16_t c0, uint16_t c1, bool allowThreeColour, SDxtColour colours[4], float alpha[4])
{
    colours[0] = UnpackRgb565(c0);
    colours[1] = UnpackRgb565(c1);
    alpha[0] = alpha[1] = alpha[2] = alpha[3] = 1.0f;
    for (int k = 0; k < 3; ++k) {
        // With c0 = 0xF800 and c1 = 0x001F the middle colours are (2/3, 0, 1/3) and (1/3, 0, 2/3).
        // With the words exchanged and three colours allowed, they are (0.5, 0, 0.5) and black.
        if (c0 > c1 || !allowThreeColour) {
            colours[2].c[k] = (2.0f * colours[0].c[k] + colours[1].c[k]) / 3.0f;
            colours[3].c[k] = (colours[0].c[k] + 2.0f * colours[1].c[k]) / 3.0f;
        } else {
            colours[2].c[k] = (colours[0].c[k] + colours[1].c[k]) / 2.0f;
            colours[3].c[k] = 0.0f;
        }
    }
    if (c0 <= c1 && allowThreeColour) {
        alpha[3] = 0.0f;
    }
}

// Writes all four channels, so a caller with separate alpha must decode that afterwards.
void DecodeColourBlock(const uint8_t* block, bool allowThreeColour, float* rgba)
{
    SDxtColour colours[4];
    float alpha[4];
    ExpandColours(ReadWord(block), ReadWord(block + 2), allowThreeColour, colours, alpha);
    for (int i = 0; i < 16; ++i) {
        // One byte per row, two bits per texel, lowest bits first: texel 6 is in block[5], bits 4
        // and 5.
        const uint32_t index = (block[4 + i / 4] >> (2 * (i % 4))) & 3;
        std::memcpy(rgba + i * 4, colours[index].c, sizeof(colours[index].c));
        rgba[i * 4 + 3] = alpha[index];
    }
}

// Replaces only the alpha channel. The order of the two end bytes selects the table: eight
// interpolated values, or six plus exact 0 and 1.
void DecodeAlpha5(const uint8_t* block, float* rgba)
{
    const float a0 = float(block[0]) / 255.0f;
    const float a1 = float(block[1]) / 255.0f;
    float table[8] = {a0, a1};
    if (block[0] > block[1]) {
        for (int k = 1; k < 7; ++k) {
            table[k + 1] = (float(7 - k) * a0 + float(k) * a1) / 7.0f;
        }
    } else {
        // Equal end bytes land here too. The four blends fill entries 2 to 5, leaving 6 and 7 for
        // the constants.
        for (int k = 1; k < 5; ++k) {
            table[k + 1] = (float(5 - k) * a0 + float(k) * a1) / 5.0f;
        }
        table[6] = 0.0f;
        table[7] = 1.0f;
    }
    // The 48 index bits are joined first because a three-bit index can straddle bytes: texel 2
    // uses bits 6 to 8.
    uint64_t bits = 0;
    for (int k = 0; k < 6; ++k) {
        bits |= uint64_t(block[2 + k]) << (8 * k);
    }
    for (int i = 0; i < 16; ++i) {
        rgba[i * 4 + 3] = table[(bits >> (3 * i)) & 7];
    }
}

// Alpha plays no part. The square root is not needed, since distances are only compared.
float DistanceSquared(const float* a, const float* b)
{
    float sum = 0.0f;
    for (int k = 0; k < 3; ++k) {
        sum += (a[k] - b[k]) * (a[k] - b[k]);
    }
    return sum;
}

// Fits two end points to the range of the texels, packs them, orders them for the wanted mode,
// then gives each texel its nearest palette entry. Without allowThreeColour, alpha is ignored
// altogether.
void EncodeColourBlock(const float* rgba, bool allowThreeColour, uint8_t* block)
{
    bool transparent = false;
    float low[3] = {1.0f, 1.0f, 1.0f};
    float high[3] = {0.0f, 0.0f, 0.0f};
    int opaqueCount = 0;
    for (int i = 0; i < 16; ++i) {
        const float* t = rgba + i * 4;
        // Texels below half alpha are left out of the range, mean and covariance, so their hidden
        // colour does not pull the end points. The same cutoff is repeated in each of those loops
        // and must stay the same.
        if (allowThreeColour && t[3] < 0.5f) {
            transparent = true;
            continue;
        }
        ++opaqueCount;
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], std::clamp(t[k], 0.0f, 1.0f));
            high[k] = std::max(high[k], std::clamp(t[k], 0.0f, 1.0f));
        }
    }
    // With no opaque texel low and high still hold their inverted start values. Black ends replace
    // them, and the mean below avoids a division by zero.
    if (opaqueCount == 0) {
        std::fill(low, low + 3, 0.0f);
        std::fill(high, high + 3, 0.0f);
    } else {
        // The box's main diagonal runs from low to high in every channel; a
        // channel that falls while the widest one rises takes the other
        // diagonal, or a ramp from red to green would be fitted across.
        int widest = 0;
        for (int k = 1; k < 3; ++k) {
            if (high[k] - low[k] > high[widest] - low[widest]) {
                widest = k;
            }
        }
        float mean[3] = {0.0f, 0.0f, 0.0f};
        for (int i = 0; i < 16; ++i) {
            if (!(allowThreeColour && rgba[i * 4 + 3] < 0.5f)) {
                for (int k = 0; k < 3; ++k) {
                    mean[k] += std::clamp(rgba[i * 4 + k], 0.0f, 1.0f) / float(opaqueCount);
                }
            }
        }
        // For texels running from (1, 0, 0) to (0, 1, 0) the box is (0, 0, 0) to (1, 1, 0) and red
        // counts as widest. Green's covariance is negative, so its ends swap and the end points
        // become the real red and green. The widest channel itself cannot swap, as its covariance
        // is a sum of squares.
        for (int k = 0; k < 3; ++k) {
            float covariance = 0.0f;
            for (int i = 0; i < 16; ++i) {
                const float* t = rgba + i * 4;
                if (!(allowThreeColour && t[3] < 0.5f)) {
                    covariance += (std::clamp(t[k], 0.0f, 1.0f) - mean[k]) *
                                  (std::clamp(t[widest], 0.0f, 1.0f) - mean[widest]);
                }
            }
            if (covariance < 0.0f) {
                std::swap(low[k], high[k]);
            }
        }
    }
    uint16_t c0 = PackRgb565(high);
    uint16_t c1 = PackRgb565(low);
    // The mode is chosen by the order of the end points: c0 > c1 gives four
    // colours, c0 <= c1 three and transparency.
    if (transparent) {
        // Equal words may stay, since they already select the three-colour mode.
        if (c0 > c1) {
            std::swap(c0, c1);
        }
    } else if (c0 < c1) {
        std::swap(c0, c1);
    } else if (c0 == c1) {
        // A one-colour block still needs c0 > c1 for four colours; index 0
        // keeps the exact colour, so the second end point only has to differ.
        if (c0 == 0) {
            // Nothing lies below 0, so here c0 moves instead. Black stays exact as c1, and the
            // search below finds it at index 1.
            c0 = 1;
        } else {
            c1 = uint16_t(c0 - 1);
        }
    }
    SDxtColour colours[4];
    float alpha[4];
    // The palette comes from the packed words, not the float ends, so the choice of index accounts
    // for the rounding to 565.
    ExpandColours(c0, c1, allowThreeColour, colours, alpha);
    // In the three-colour mode entry 3 is transparent, so an opaque texel must not be matched to
    // it.
    const int choices = transparent ? 3 : 4;
    uint32_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        const float* t = rgba + i * 4;
        uint32_t best = 0;
        if (transparent && t[3] < 0.5f) {
            best = 3;
        } else {
            float bestDistance = DistanceSquared(t, colours[0].c);
            for (int k = 1; k < choices; ++k) {
                const float distance = DistanceSquared(t, colours[k].c);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = uint32_t(k);
                }
            }
        }
        indices |= best << (2 * i);
    }
    WriteWord(block, c0);
    WriteWord(block + 2, c1);
    for (int k = 0; k < 4; ++k) {
        block[4 + k] = uint8_t(indices >> (8 * k));
    }
}

// Uses the eight-value table except for a block of one value. Since high is at least low, a0
// cannot be less than a1.
void EncodeAlpha5(const float* rgba, uint8_t* block)
{
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 16; ++i) {
        const float a = std::clamp(rgba[i * 4 + 3], 0.0f, 1.0f);
        low = std::min(low, a);
        high = std::max(high, a);
    }
    uint8_t a0 = uint8_t(high * 255.0f + 0.5f);
    uint8_t a1 = uint8_t(low * 255.0f + 0.5f);
    // Compared after rounding, so alphas that differ by less than a byte step can also end up
    // here.
    if (a0 == a1) {
        // Eight-value mode needs a0 > a1; a one-valued block stores it twice
        // in the six-value mode, whose index 0 is exact.
        block[0] = a0;
        block[1] = a1;
        std::memset(block + 2, 0, 6);
        return;
    }
    block[0] = a0;
    block[1] = a1;
    float table[8];
    table[0] = float(a0) / 255.0f;
    table[1] = float(a1) / 255.0f;
    for (int k = 1; k < 7; ++k) {
        table[k + 1] = (float(7 - k) * table[0] + float(k) * table[1]) / 7.0f;
    }
    uint64_t bits = 0;
    for (int i = 0; i < 16; ++i) {
        const float a = rgba[i * 4 + 3];
        uint64_t best = 0;
        float bestDistance = 2.0f;
        for (int k = 0; k < 8; ++k) {
            const float distance = a > table[k] ? a - table[k] : table[k] - a;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = uint64_t(k);
            }
        }
        bits |= best << (3 * i);
    }
    for (int k = 0; k < 6; ++k) {
        block[2 + k] = uint8_t(bits >> (8 * k));
    }
}
} // namespace

// The block is 8 bytes for DXT1 and 16 for the others, and rgba takes 64 floats. Another format
// returns false with rgba untouched.
bool DecodeDxtBlock(D3DFORMAT format, const uint8_t* block, float* rgba)
{
    switch (format) {
    case D3DFMT_DXT1:
        DecodeColourBlock(block, true, rgba);
        return true;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
        // These formats use four colours whatever the order of the end points, hence false. The
        // alpha of 1 this writes is replaced just below.
        DecodeColourBlock(block + 8, false, rgba);
        for (int i = 0; i < 16; ++i) {
            // Two texels per byte, low half first: texel 5 is the high half of block[2], and 15
            // means 1.0.
            rgba[i * 4 + 3] = float((block[i / 2] >> (4 * (i % 2))) & 15) / 15.0f;
        }
        return true;
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
        DecodeColourBlock(block + 8, false, rgba);
        DecodeAlpha5(block, rgba);
        return true;
    default:
        return false;
    }
}

// Mirrors DecodeDxtBlock in block sizes and layout, and writes nothing when it returns false.
bool EncodeDxtBlock(D3DFORMAT format, const float* rgba, uint8_t* block)
{
    switch (format) {
    case D3DFMT_DXT1:
        EncodeColourBlock(rgba, true, block);
        return true;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
        EncodeColourBlock(rgba, false, block + 8);
        // The loop below merges half-bytes with OR, so old contents of the block would mix in
        // without this.
        std::memset(block, 0, 8);
        for (int i = 0; i < 16; ++i) {
            // Rounds to the nearest of sixteen steps: 0.5 gives 7.5 + 0.5 = 8.
            const uint32_t a = uint32_t(std::clamp(rgba[i * 4 + 3], 0.0f, 1.0f) * 15.0f + 0.5f);
            block[i / 2] = uint8_t(block[i / 2] | (a << (4 * (i % 2))));
        }
        return true;
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
        EncodeColourBlock(rgba, false, block + 8);
        EncodeAlpha5(rgba, block);
        return true;
    default:
        return false;
    }
}
