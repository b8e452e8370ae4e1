/*
 * Converts rows of texels between their stored D3D formats and four floats each, and works out how
 * many bytes and rows a level takes. FindPixelFormat's table decides what is known; the size
 * functions and both converters look a format up there first. DecodeTexels and EncodeTexels mirror
 * each other: a short path for the two 8-bit BGRA layouts, then a table of bit fields for the
 * other packed formats, then a switch for grey, alpha-only, 16-bit and float formats. Block
 * formats have sizes here, but the converters refuse them. The tables are constant and no other
 * state is kept.
 */
#include "engine/Renderer/Image/PixelFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace platform;

namespace
{
// Columns are format, bytes per texel, bytes per 4x4 block and alpha; one of the two sizes is 0 in
// each row, and that zero is how the code tells texel formats from block formats. A new texel
// format also needs a row in PACKED_LAYOUTS or a case in both switches, or the converters return
// false for it.
const SPixelFormatInfo PIXEL_FORMATS[] = {
    {D3DFMT_A8R8G8B8, 4, 0, true},       {D3DFMT_X8R8G8B8, 4, 0, false},
    {D3DFMT_R8G8B8, 3, 0, false},        {D3DFMT_R5G6B5, 2, 0, false},
    {D3DFMT_X1R5G5B5, 2, 0, false},      {D3DFMT_A1R5G5B5, 2, 0, true},
    {D3DFMT_A4R4G4B4, 2, 0, true},       {D3DFMT_X4R4G4B4, 2, 0, false},
    {D3DFMT_A8, 1, 0, true},             {D3DFMT_L8, 1, 0, false},
    {D3DFMT_A8L8, 2, 0, true},           {D3DFMT_L16, 2, 0, false},
    {D3DFMT_A8B8G8R8, 4, 0, true},       {D3DFMT_X8B8G8R8, 4, 0, false},
    {D3DFMT_A2R10G10B10, 4, 0, true},    {D3DFMT_A2B10G10R10, 4, 0, true},
    {D3DFMT_G16R16, 4, 0, false},        {D3DFMT_A16B16G16R16, 8, 0, true},
    {D3DFMT_R16F, 2, 0, false},          {D3DFMT_G16R16F, 4, 0, false},
    {D3DFMT_A16B16G16R16F, 8, 0, true},  {D3DFMT_R32F, 4, 0, false},
    {D3DFMT_G32R32F, 8, 0, false},       {D3DFMT_A32B32G32R32F, 16, 0, true},
    {D3DFMT_DXT1, 0, 8, true},           {D3DFMT_DXT2, 0, 16, true},
    {D3DFMT_DXT3, 0, 16, true},          {D3DFMT_DXT4, 0, 16, true},
    {D3DFMT_DXT5, 0, 16, true},
};

// Puts the first byte lowest, whatever the host's byte order or the pointer's alignment: bytes 34
// 12 (hex) give 0x1234. At most 4 bytes fit, since a larger shift would leave the 32-bit value.
uint32_t ReadLittle(const uint8_t* p, uint32_t bytes)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < bytes; ++i) {
        value |= uint32_t(p[i]) << (8 * i);
    }
    return value;
}

// Inverse of ReadLittle; bits of value above the given bytes are dropped.
void WriteLittle(uint8_t* p, uint32_t bytes, uint32_t value)
{
    for (uint32_t i = 0; i < bytes; ++i) {
        p[i] = uint8_t(value >> (8 * i));
    }
}

// A field of 'bits' bits at 'shift' read as 0..1.
float UnpackUnorm(uint32_t value, uint32_t shift, uint32_t bits)
{
    // bits must be 1 to 31: 0 would make max 0 and divide by it, so callers test the width first.
    // For R5G6B5 red, 0xF800 shifted by 11 gives 31, and 31 / 31 is 1.0.
    const uint32_t max = (1u << bits) - 1;
    return float((value >> shift) & max) / float(max);
}

// Rounds to nearest; values outside 0..1 (and NaN) are clamped.
uint32_t PackUnorm(float value, uint32_t shift, uint32_t bits)
{
    const uint32_t max = (1u << bits) - 1;
    // Written as value >= 0 because that comparison is false for NaN, which then becomes 0 instead
    // of reaching the integer cast.
    const float clamped = value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
    // The cast truncates, so adding 0.5 rounds: 0.5 in 8 bits is 127.5 + 0.5 = 128, and 1.0 is
    // 255.5, cut to 255. The clamp keeps the result inside its field, so callers can OR fields
    // together.
    return uint32_t(clamped * float(max) + 0.5f) << shift;
}

// Serves the grey formats, whose decoded texels have three equal channels, so decoding and
// encoding an L8 texel returns the same byte.
float Luminance(const float* rgba)
{
    // Grey stays exactly grey: the weights' float sum is not exactly 1.
    if (rgba[0] == rgba[1] && rgba[1] == rgba[2]) {
        return rgba[0];
    }
    return 0.2125f * rgba[0] + 0.7154f * rgba[1] + 0.0721f * rgba[2];
}

float ReadFloat(const uint8_t* p)
{
    float value;
    // Copied with memcpy because p need not be aligned for a float. Unlike ReadLittle this takes
    // the bytes in host order, which matches the stored order on a little-endian machine.
    std::memcpy(&value, p, 4);
    return value;
}

void WriteFloat(uint8_t* p, float value) { std::memcpy(p, &value, 4); }

// One texel's fields of the packed formats: shifts and widths of red, green,
// blue and alpha (width 0: the channel is absent).
struct SPackedLayout
{
    D3DFORMAT format;
    // At most 4, because a texel is gathered in one uint32_t. It must equal bytesPerTexel in
    // PIXEL_FORMATS: the converters step by that size, while UnusedBits builds its mask from this
    // one.
    uint32_t bytes;
    uint32_t shift[4];
    uint32_t bits[4];
};

// In A1R5G5B5, for example, 0xFC00 has bit 15 set and 31 in the field at 10: opaque full red.
// Where a width is 0 the shift beside it is not used.
const SPackedLayout PACKED_LAYOUTS[] = {
    {D3DFMT_A8R8G8B8, 4, {16, 8, 0, 24}, {8, 8, 8, 8}},
    {D3DFMT_X8R8G8B8, 4, {16, 8, 0, 24}, {8, 8, 8, 0}},
    {D3DFMT_R8G8B8, 3, {16, 8, 0, 0}, {8, 8, 8, 0}},
    {D3DFMT_R5G6B5, 2, {11, 5, 0, 0}, {5, 6, 5, 0}},
    {D3DFMT_X1R5G5B5, 2, {10, 5, 0, 15}, {5, 5, 5, 0}},
    {D3DFMT_A1R5G5B5, 2, {10, 5, 0, 15}, {5, 5, 5, 1}},
    {D3DFMT_A4R4G4B4, 2, {8, 4, 0, 12}, {4, 4, 4, 4}},
    {D3DFMT_X4R4G4B4, 2, {8, 4, 0, 12}, {4, 4, 4, 0}},
    {D3DFMT_A8B8G8R8, 4, {0, 8, 16, 24}, {8, 8, 8, 8}},
    {D3DFMT_X8B8G8R8, 4, {0, 8, 16, 24}, {8, 8, 8, 0}},
    {D3DFMT_A2R10G10B10, 4, {20, 10, 0, 30}, {10, 10, 10, 2}},
    {D3DFMT_A2B10G10R10, 4, {0, 10, 20, 30}, {10, 10, 10, 2}},
};

// Null means the format has no bit-field layout here, and the converters go on to their switch.
const SPackedLayout* FindPackedLayout(D3DFORMAT format)
{
    for (const SPackedLayout& layout : PACKED_LAYOUTS) {
        if (layout.format == format) {
            return &layout;
        }
    }
    return nullptr;
}

// The bits a format without alpha leaves unused: set, as hardware writes them.
uint32_t UnusedBits(const SPackedLayout& layout)
{
    // For X1R5G5B5 the fields cover 0x7FFF of 0xFFFF, which leaves 0x8000. A format whose fields
    // fill the texel gives 0.
    uint32_t used = 0;
    for (int c = 0; c < 4; ++c) {
        if (layout.bits[c] != 0) {
            used |= ((1u << layout.bits[c]) - 1) << layout.shift[c];
        }
    }
    // Four bytes are a case of their own because shifting a 32-bit value by 32 is undefined.
    const uint32_t all = layout.bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * layout.bytes)) - 1;
    return all & ~used;
}
} // namespace

// The result points into the constant table, so it stays valid for the whole run and must not be
// freed.
const SPixelFormatInfo* FindPixelFormat(D3DFORMAT format)
{
    for (const SPixelFormatInfo& info : PIXEL_FORMATS) {
        if (info.format == format) {
            return &info;
        }
    }
    return nullptr;
}

// False also for an unknown format, so false alone does not mean that the texels can be converted.
bool IsBlockFormat(D3DFORMAT format)
{
    const SPixelFormatInfo* info = FindPixelFormat(format);
    return info != nullptr && info->bytesPerBlock != 0;
}

uint32_t GetRowPitch(D3DFORMAT format, uint32_t width)
{
    const SPixelFormatInfo* info = FindPixelFormat(format);
    if (info == nullptr) {
        return 0;
    }
    if (info->bytesPerBlock != 0) {
        // Rounds up to whole blocks: a DXT1 row 5 texels wide takes (5 + 3) / 4 = 2 blocks, 16
        // bytes. The minimum of 1 gives even a width of 0 one block.
        return std::max(1u, (width + 3) / 4) * info->bytesPerBlock;
    }
    // Rows are packed without padding: 5 texels of R8G8B8 are 15 bytes.
    return width * info->bytesPerTexel;
}

uint32_t GetRowCount(D3DFORMAT format, uint32_t height)
{
    if (FindPixelFormat(format) == nullptr) {
        return 0;
    }
    // A DXT level 6 texels high has 2 rows of blocks, where an L8 level of that height has 6 rows.
    return IsBlockFormat(format) ? std::max(1u, (height + 3) / 4) : height;
}

// The caller provides count * 4 floats in rgba and count * bytesPerTexel bytes in texels; neither
// length is checked. With a count of 0 a texel format succeeds and writes nothing.
bool DecodeTexels(D3DFORMAT format, const uint8_t* texels, size_t count, float* rgba)
{
    const SPixelFormatInfo* info = FindPixelFormat(format);
    if (info == nullptr || info->bytesPerBlock != 0) {
        return false;
    }
    const uint32_t size = info->bytesPerTexel;
    if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) {
        // The formats nearly every texture has: bytes B, G, R, A straight to floats.
        const bool alpha = format == D3DFMT_A8R8G8B8;
        // Multiplying by the reciprocal spares a division per channel. Any difference in the last
        // bit is far below half a step, so PackUnorm still rounds back to the same byte.
        constexpr float SCALE = 1.0f / 255.0f;
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = texels + i * 4;
            float* out = rgba + i * 4;
            out[0] = float(p[2]) * SCALE;
            out[1] = float(p[1]) * SCALE;
            out[2] = float(p[0]) * SCALE;
            // The fourth byte of X8R8G8B8 is ignored, whatever it holds.
            out[3] = alpha ? float(p[3]) * SCALE : 1.0f;
        }
        return true;
    }
    if (const SPackedLayout* layout = FindPackedLayout(format)) {
        for (size_t i = 0; i < count; ++i) {
            const uint32_t value = ReadLittle(texels + i * size, size);
            for (int c = 0; c < 4; ++c) {
                // The width test supplies 1 for a missing alpha and also keeps UnpackUnorm from
                // being called with a width of 0.
                rgba[i * 4 + c] = layout->bits[c] == 0 ? (c == 3 ? 1.0f : 0.0f)
                                                       : UnpackUnorm(value, layout->shift[c], layout->bits[c]);
            }
        }
        return true;
    }
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = texels + i * size;
        float* out = rgba + i * 4;
        switch (format) {
        case D3DFMT_A8:
            out[0] = out[1] = out[2] = 0.0f;
            out[3] = float(p[0]) / 255.0f;
            break;
        case D3DFMT_L8:
            out[0] = out[1] = out[2] = float(p[0]) / 255.0f;
            out[3] = 1.0f;
            break;
        // Grey is the low byte and comes first, alpha second.
        case D3DFMT_A8L8:
            out[0] = out[1] = out[2] = float(p[0]) / 255.0f;
            out[3] = float(p[1]) / 255.0f;
            break;
        case D3DFMT_L16:
            out[0] = out[1] = out[2] = float(ReadLittle(p, 2)) / 65535.0f;
            out[3] = 1.0f;
            break;
        case D3DFMT_G16R16:
            out[0] = float(ReadLittle(p, 2)) / 65535.0f;
            out[1] = float(ReadLittle(p + 2, 2)) / 65535.0f;
            out[2] = 0.0f;
            out[3] = 1.0f;
            break;
        case D3DFMT_A16B16G16R16:
            for (int c = 0; c < 4; ++c) {
                out[c] = float(ReadLittle(p + 2 * c, 2)) / 65535.0f;
            }
            break;
        // Half and full floats are passed on unscaled, so negative values and values above 1
        // survive.
        case D3DFMT_R16F:
            out[0] = HalfToFloat(uint16_t(ReadLittle(p, 2)));
            out[1] = out[2] = 0.0f;
            out[3] = 1.0f;
            break;
        case D3DFMT_G16R16F:
            out[0] = HalfToFloat(uint16_t(ReadLittle(p, 2)));
            out[1] = HalfToFloat(uint16_t(ReadLittle(p + 2, 2)));
            out[2] = 0.0f;
            out[3] = 1.0f;
            break;
        case D3DFMT_A16B16G16R16F:
            for (int c = 0; c < 4; ++c) {
                out[c] = HalfToFloat(uint16_t(ReadLittle(p + 2 * c, 2)));
            }
            break;
        case D3DFMT_R32F:
            out[0] = ReadFloat(p);
            out[1] = out[2] = 0.0f;
            out[3] = 1.0f;
            break;
        case D3DFMT_G32R32F:
            out[0] = ReadFloat(p);
            out[1] = ReadFloat(p + 4);
            out[2] = 0.0f;
            out[3] = 1.0f;
            break;
        case D3DFMT_A32B32G32R32F:
            for (int c = 0; c < 4; ++c) {
                out[c] = ReadFloat(p + 4 * c);
            }
            break;
        // Reached on the first texel, before anything has been written, since the format is the
        // same for the whole call.
        default:
            return false;
        }
    }
    return true;
}

bool EncodeTexels(D3DFORMAT format, const float* rgba, size_t count, uint8_t* texels)
{
    const SPixelFormatInfo* info = FindPixelFormat(format);
    if (info == nullptr || info->bytesPerBlock != 0) {
        return false;
    }
    const uint32_t size = info->bytesPerTexel;
    if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) {
        const bool alpha = format == D3DFMT_A8R8G8B8;
        for (size_t i = 0; i < count; ++i) {
            const float* in = rgba + i * 4;
            uint8_t* p = texels + i * 4;
            p[0] = uint8_t(PackUnorm(in[2], 0, 8));
            p[1] = uint8_t(PackUnorm(in[1], 0, 8));
            p[2] = uint8_t(PackUnorm(in[0], 0, 8));
            p[3] = alpha ? uint8_t(PackUnorm(in[3], 0, 8)) : 0xFF;
        }
        return true;
    }
    if (const SPackedLayout* layout = FindPackedLayout(format)) {
        const uint32_t unused = UnusedBits(*layout);
        for (size_t i = 0; i < count; ++i) {
            // Starting from the unused bits lets each field be ORed in; the fields do not overlap
            // these bits or each other.
            uint32_t value = unused;
            for (int c = 0; c < 4; ++c) {
                if (layout->bits[c] != 0) {
                    value |= PackUnorm(rgba[i * 4 + c], layout->shift[c], layout->bits[c]);
                }
            }
            WriteLittle(texels + i * size, size, value);
        }
        return true;
    }
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = texels + i * size;
        const float* in = rgba + i * 4;
        switch (format) {
        // Colour is lost here: the texel decodes as black with this alpha.
        case D3DFMT_A8:
            p[0] = uint8_t(PackUnorm(in[3], 0, 8));
            break;
        case D3DFMT_L8:
            p[0] = uint8_t(PackUnorm(Luminance(in), 0, 8));
            break;
        case D3DFMT_A8L8:
            p[0] = uint8_t(PackUnorm(Luminance(in), 0, 8));
            p[1] = uint8_t(PackUnorm(in[3], 0, 8));
            break;
        case D3DFMT_L16:
            WriteLittle(p, 2, PackUnorm(Luminance(in), 0, 16));
            break;
        case D3DFMT_G16R16:
            WriteLittle(p, 2, PackUnorm(in[0], 0, 16));
            WriteLittle(p + 2, 2, PackUnorm(in[1], 0, 16));
            break;
        case D3DFMT_A16B16G16R16:
            for (int c = 0; c < 4; ++c) {
                WriteLittle(p + 2 * c, 2, PackUnorm(in[c], 0, 16));
            }
            break;
        case D3DFMT_R16F:
            WriteLittle(p, 2, FloatToHalf(in[0]));
            break;
        case D3DFMT_G16R16F:
            WriteLittle(p, 2, FloatToHalf(in[0]));
            WriteLittle(p + 2, 2, FloatToHalf(in[1]));
            break;
        case D3DFMT_A16B16G16R16F:
            for (int c = 0; c < 4; ++c) {
                WriteLittle(p + 2 * c, 2, FloatToHalf(in[c]));
            }
            break;
        case D3DFMT_R32F:
            WriteFloat(p, in[0]);
            break;
        case D3DFMT_G32R32F:
            WriteFloat(p, in[0]);
            WriteFloat(p + 4, in[1]);
            break;
        case D3DFMT_A32B32G32R32F:
            for (int c = 0; c < 4; ++c) {
                WriteFloat(p + 4 * c, in[c]);
            }
            break;
        default:
            return false;
        }
    }
    return true;
}

float HalfToFloat(uint16_t half)
{
    // Moves the sign from bit 15 to bit 31, where a 32-bit float has it.
    const uint32_t sign = uint32_t(half & 0x8000) << 16;
    const uint32_t exponent = (half >> 10) & 0x1F;
    const uint32_t mantissa = half & 0x3FF;
    float magnitude;
    if (exponent == 0) {
        // Zero and subnormals have no implied leading bit and count in steps of 2^-24: 0x0001 is
        // 2^-24, and a mantissa of 0 gives 0.
        magnitude = std::ldexp(float(mantissa), -24);
    } else if (exponent == 31) {
        // The payload of a NaN is not kept.
        magnitude = mantissa == 0 ? INFINITY : NAN;
    } else {
        // 0x400 restores the implied leading bit, and 25 is the bias of 15 plus the 10 mantissa
        // bits. 0x3E00 has exponent 15 and mantissa 0x200, so 1536 * 2^-10 = 1.5.
        magnitude = std::ldexp(float(mantissa | 0x400), int(exponent) - 25);
    }
    uint32_t bits;
    std::memcpy(&bits, &magnitude, 4);
    // The sign is set as a bit, not by negating, so 0x8000 becomes -0.0.
    bits |= sign;
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

uint16_t FloatToHalf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    const uint16_t sign = uint16_t((bits >> 16) & 0x8000);
    const float magnitude = std::fabs(value);
    // NaN has to leave here because it fails the comparisons below and would reach the integer
    // conversion. It becomes a quiet NaN with its sign kept.
    if (std::isnan(value)) {
        return uint16_t(sign | 0x7E00);
    }
    // The largest finite half is 65504 and the next step would be 65536. 65520 lies halfway, so
    // from there on values round to infinity.
    if (magnitude >= 65520.0f) {
        return uint16_t(sign | 0x7C00);
    }
    if (magnitude < std::ldexp(1.0f, -14)) {
        // Subnormal: steps of 2^-24, rounded to nearest.
        return uint16_t(sign | uint16_t(std::nearbyint(magnitude * 16777216.0f)));
    }
    int exponent = 0;
    const float fraction = std::frexp(magnitude, &exponent);   // 0.5 <= fraction < 1
    // 11 significant bits; a carry out of the mantissa moves into the exponent.
    uint32_t significand = uint32_t(std::nearbyint(fraction * 2048.0f));
    // A value of 1.9999 has the fraction 0.99995, which scales to 2047.9 and rounds to 2048.
    // Halving it and raising the exponent gives exactly 2.0, stored as 0x4000.
    if (significand == 2048) {
        significand = 1024;
        ++exponent;
    }
    // frexp's fraction starts at 0.5 where a half's significand starts at 1, hence the minus 1.
    // For 1.0 frexp gives 0.5 and exponent 1, so biased is 15 and the result 0x3C00.
    const uint32_t biased = uint32_t(exponent - 1 + 15);
    if (biased >= 31) {
        return uint16_t(sign | 0x7C00);
    }
    // The mask removes the leading 1024, which the format implies and does not store.
    return uint16_t(sign | (biased << 10) | (significand & 0x3FF));
}
