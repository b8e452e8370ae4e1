/*
 * Puts known colours and pictures through the texel codecs and the image conversion, and holds
 * what comes back to the precision each format can store. A round trip goes from float colours to
 * packed texels and back, or from one picture format through another to the first. The remaining
 * tests look at packed bytes, at half floats near the ends of their range, and at row pitches and
 * row counts.
 */
#include "engine/Renderer/Image/PixelFormat.h"

#include "engine/Renderer/Image/ImageConvert.h"
#include "tests/engine/Renderer/Image/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace platform;

namespace
{
// Colours every format is tried on: black, white, primaries, greys and
// values between the steps of the narrow formats.
const float SAMPLE_COLOURS[][4] = {
    {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.5f},
    {0.0f, 0.0f, 1.0f, 0.25f}, {0.5f, 0.5f, 0.5f, 0.75f}, {0.13f, 0.61f, 0.87f, 0.33f}, {0.9f, 0.2f, 0.45f, 0.95f},
};
} // namespace

TEST(PixelFormat, TexelFormatsRoundTripWithinTheirStep)
{
    // step: the largest error of a colour channel (half a quantisation step,
    // or the luminance formats' loss of colour, checked separately).
    struct SCase { D3DFORMAT format; float step; float alphaStep; bool grey; bool alphaOnly; int channels; };
    // A negative alphaStep marks a format that stores no alpha. Where channels differ in width the
    // step follows the narrowest: R5G6B5 uses 0.5 / 31, about 0.016, for its 6-bit green too.
    // One-bit alpha is allowed 0.5, because an input of 0.5 lies midway between 0 and 1.
    const SCase cases[] = {
        {D3DFMT_A8R8G8B8, 0.5f / 255, 0.5f / 255, false, false, 4},
        {D3DFMT_X8R8G8B8, 0.5f / 255, -1.0f, false, false, 3},
        {D3DFMT_R8G8B8, 0.5f / 255, -1.0f, false, false, 3},
        {D3DFMT_R5G6B5, 0.5f / 31, -1.0f, false, false, 3},
        {D3DFMT_X1R5G5B5, 0.5f / 31, -1.0f, false, false, 3},
        {D3DFMT_A1R5G5B5, 0.5f / 31, 0.5f, false, false, 4},
        {D3DFMT_A4R4G4B4, 0.5f / 15, 0.5f / 15, false, false, 4},
        {D3DFMT_X4R4G4B4, 0.5f / 15, -1.0f, false, false, 3},
        {D3DFMT_A8B8G8R8, 0.5f / 255, 0.5f / 255, false, false, 4},
        {D3DFMT_X8B8G8R8, 0.5f / 255, -1.0f, false, false, 3},
        {D3DFMT_A2R10G10B10, 0.5f / 1023, 0.5f / 3, false, false, 4},
        {D3DFMT_A16B16G16R16, 0.5f / 65535, 0.5f / 65535, false, false, 4},
        {D3DFMT_A16B16G16R16F, 0.001f, 0.001f, false, false, 4},
        {D3DFMT_A32B32G32R32F, 0.0f, 0.0f, false, false, 4},
        {D3DFMT_L8, 0.5f / 255, -1.0f, true, false, 1},
        {D3DFMT_A8L8, 0.5f / 255, 0.5f / 255, true, false, 1},
        {D3DFMT_L16, 0.5f / 65535, -1.0f, true, false, 1},
        {D3DFMT_A8, 0.0f, 0.5f / 255, false, true, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.format);
        const SPixelFormatInfo* info = FindPixelFormat(c.format);
        ASSERT_NE(info, nullptr);
        const size_t count = std::size(SAMPLE_COLOURS);
        std::vector<uint8_t> texels(count * info->bytesPerTexel);
        std::vector<float> back(count * 4);
        ASSERT_TRUE(EncodeTexels(c.format, &SAMPLE_COLOURS[0][0], count, texels.data()));
        ASSERT_TRUE(DecodeTexels(c.format, texels.data(), count, back.data()));
        for (size_t i = 0; i < count; ++i) {
            const float* in = SAMPLE_COLOURS[i];
            const float* out = &back[i * 4];
            if (c.grey) {
                // Luminance formats fold the colour into one weighted sum, so pure green reads
                // back as 0.7154 in all three channels and cannot be compared with the input
                // channel by channel.
                const float luminance = 0.2125f * in[0] + 0.7154f * in[1] + 0.0721f * in[2];
                for (int k = 0; k < 3; ++k) {
                    EXPECT_NEAR(out[k], luminance, c.step + 1e-6f);
                }
            } else if (c.alphaOnly) {
                EXPECT_EQ(out[0] + out[1] + out[2], 0.0f);
            } else {
                for (int k = 0; k < 3; ++k) {
                    EXPECT_NEAR(out[k], in[k], c.step + 1e-6f) << "colour " << i << " channel " << k;
                }
            }
            if (c.alphaStep < 0.0f) {
                EXPECT_EQ(out[3], 1.0f) << "a format without alpha reads opaque";
            } else {
                EXPECT_NEAR(out[3], in[3], c.alphaStep + 1e-6f) << "colour " << i;
            }
        }
    }
}

TEST(PixelFormat, EightBitFormatsKeepEveryByteThroughFloats)
{
    // A8R8G8B8 -> format -> A8R8G8B8 is exact for the formats of eight bits
    // a channel, so repeated conversions never drift.
    const CImage source = MakePatternImage(8, 8);
    // Half floats belong here because below 1.0 they are at most 1/2048 apart: rounding moves a
    // byte's value by no more than 1/4096, well short of the 0.5 / 255 that would turn it into its
    // neighbour.
    for (D3DFORMAT format : {D3DFMT_A8B8G8R8, D3DFMT_A16B16G16R16, D3DFMT_A32B32G32R32F, D3DFMT_A16B16G16R16F}) {
        SCOPED_TRACE(format);
        CImage converted;
        ASSERT_EQ(ConvertImage(source, format, converted), S_OK);
        CImage back;
        ASSERT_EQ(ConvertImage(converted, D3DFMT_A8R8G8B8, back), S_OK);
        EXPECT_EQ(back.GetBytes(), source.GetBytes());
    }
}

TEST(PixelFormat, UnusedBitsAreSetAndStoredOrderIsLittleEndian)
{
    // Alpha is 0 here, so a set fourth byte or top bit in the X formats cannot have come from the
    // colour.
    const float colour[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    uint8_t texel[4] = {};
    ASSERT_TRUE(EncodeTexels(D3DFMT_X8R8G8B8, colour, 1, texel));
    EXPECT_EQ(texel[0], 0x00);   // blue
    EXPECT_EQ(texel[2], 0xFF);   // red
    EXPECT_EQ(texel[3], 0xFF);   // the unused byte
    ASSERT_TRUE(EncodeTexels(D3DFMT_X1R5G5B5, colour, 1, texel));
    // Red 31 shifted up by 10 is 0x7C00, and the unused top bit adds 0x8000. The low byte comes
    // first in memory.
    EXPECT_EQ(texel[0] | (texel[1] << 8), 0xFC00);
    ASSERT_TRUE(EncodeTexels(D3DFMT_A8B8G8R8, colour, 1, texel));
    EXPECT_EQ(texel[0], 0xFF);   // red first
}

TEST(PixelFormat, HalfFloatsConvertAtTheirEdges)
{
    // The edges are the largest finite half (65504), overflow to infinity (1e6), the smallest
    // subnormal (2^-24) and the smallest normal (2^-14).
    struct SCase { float value; uint16_t half; };
    const SCase cases[] = {
        {0.0f, 0x0000}, {1.0f, 0x3C00}, {-2.0f, 0xC000}, {65504.0f, 0x7BFF}, {1e6f, 0x7C00},
        {std::ldexp(1.0f, -24), 0x0001}, {std::ldexp(1.0f, -14), 0x0400}, {0.333251953125f, 0x3555},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FloatToHalf(c.value), c.half);
        if (c.half != 0x7C00) {
            EXPECT_EQ(HalfToFloat(c.half), c.value);
        }
    }
    // NaN compares unequal to itself, so it is tested with isnan and not as a row of the table.
    EXPECT_TRUE(std::isnan(HalfToFloat(FloatToHalf(NAN))));
}

TEST(PixelFormat, PitchesOfTexelAndBlockFormats)
{
    // Rows are packed without padding: five 3-byte texels take 15 bytes, not 16.
    EXPECT_EQ(GetRowPitch(D3DFMT_A8R8G8B8, 5), 20u);
    EXPECT_EQ(GetRowPitch(D3DFMT_R8G8B8, 5), 15u);
    EXPECT_EQ(GetRowPitch(D3DFMT_DXT1, 5), 16u);   // two blocks of 8 bytes
    EXPECT_EQ(GetRowPitch(D3DFMT_DXT5, 1), 16u);   // a 1-texel level still takes a block
    EXPECT_EQ(GetRowCount(D3DFMT_DXT3, 9), 3u);
    EXPECT_EQ(GetRowCount(D3DFMT_L8, 9), 9u);
    EXPECT_EQ(GetRowPitch(D3DFMT_P8, 4), 0u);       // not a format these modules read
}
