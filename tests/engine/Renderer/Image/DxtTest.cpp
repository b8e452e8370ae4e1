/*
 * Sends pictures through DXT compression and back, and bounds what is lost on the way. The picture
 * tests call ConvertImage twice, into a DXT format and back to A8R8G8B8, then compare bytes with
 * the source. The block test calls EncodeDxtBlock and DecodeDxtBlock directly on sixteen float
 * RGBA texels. The tolerances fit the pictures used here: a steeper ramp would need wider ones.
 */
#include "engine/Renderer/Image/Dxt.h"

#include "engine/Renderer/Image/ImageConvert.h"
#include "tests/engine/Renderer/Image/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace platform;

namespace
{
// A smooth 16x16 picture: a colour and alpha ramp, as textures have them.
CImage MakeGradientImage()
{
    CImage image;
    image.Create(D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 16, 16, 1, 1);
    const SImageLevel level = image.GetLevel(0, 0);
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 16; ++x) {
            // rowPitch counts bytes and a texel takes four. A8R8G8B8 lies in memory as blue,
            // green, red, alpha, so texel[3] is the alpha that the DXT1 test cuts at 128.
            uint8_t* texel = level.data + y * level.rowPitch + x * 4;
            // One ramp across the picture, green falling as blue rises.
            const uint32_t t = y * 16 + x;
            // t runs from 0 to 255, so blue and alpha take each byte value once. Within a 4x4
            // block t spans 3 * 16 + 3 = 51 levels, which the error bounds rely on.
            texel[0] = uint8_t(t);
            texel[1] = uint8_t(255 - t);
            texel[2] = uint8_t(128 + t / 2);
            texel[3] = uint8_t(t);
        }
    }
    return image;
}

struct SErrors
{
    double meanColour = 0.0;
    int largestColour = 0;
    int largestAlpha = 0;
};

// Both images must be A8R8G8B8 and of equal size: the loop runs over the bytes of a and uses the
// same index in b. An empty image would make the mean 0 / 0.
SErrors CompareA8R8G8B8(const CImage& a, const CImage& b)
{
    SErrors errors;
    const std::vector<uint8_t>& x = a.GetBytes();
    const std::vector<uint8_t>& y = b.GetBytes();
    double total = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        const int difference = std::abs(int(x[i]) - int(y[i]));
        // The fourth byte of a texel is alpha. It is kept apart because DXT3 and DXT5 store alpha
        // separately from colour, with errors of their own.
        if (i % 4 == 3) {
            errors.largestAlpha = std::max(errors.largestAlpha, difference);
        } else {
            errors.largestColour = std::max(errors.largestColour, difference);
            total += difference;
        }
    }
    // Three of four bytes are colour: a 16x16 picture has 1024 bytes, so the total is divided by
    // 768.
    errors.meanColour = total / double(x.size() / 4 * 3);
    return errors;
}
} // namespace

TEST(Dxt, EncodeThenDecodeStaysWithinTheStatedError)
{
    // The bounding-box encoder on a ramp of 51 levels a block: colour within
    // 12 levels of 255 per channel (mean under 6); alpha to DXT3's 4 bits
    // (within 9 levels) and within 5 levels for DXT5's interpolated alpha.
    struct SCase { D3DFORMAT format; int largestAlpha; };
    // DXT3 alpha has 16 values 17 apart, so the nearest is at most 8.5 away. DXT5 puts eight
    // values over a block's range: 51 / 7 is about 7.3 a step, so about 3.7 away before rounding.
    const SCase cases[] = {{D3DFMT_DXT3, 9}, {D3DFMT_DXT5, 5}};
    const CImage source = MakeGradientImage();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.format);
        CImage compressed;
        ASSERT_EQ(ConvertImage(source, c.format, compressed), S_OK);
        EXPECT_EQ(compressed.GetBytes().size(), 16u * 16u);   // 16 blocks of 16 bytes
        CImage back;
        ASSERT_EQ(ConvertImage(compressed, D3DFMT_A8R8G8B8, back), S_OK);
        const SErrors errors = CompareA8R8G8B8(source, back);
        EXPECT_LE(errors.largestColour, 12);
        EXPECT_LT(errors.meanColour, 6.0);
        EXPECT_LE(errors.largestAlpha, c.largestAlpha);
    }
}

TEST(Dxt, Dxt1KeepsColourAndCutsAlphaAtOneHalf)
{
    CImage source = MakeGradientImage();
    CImage compressed;
    ASSERT_EQ(ConvertImage(source, D3DFMT_DXT1, compressed), S_OK);
    EXPECT_EQ(compressed.GetBytes().size(), 16u * 8u);
    CImage back;
    ASSERT_EQ(ConvertImage(compressed, D3DFMT_A8R8G8B8, back), S_OK);
    const std::vector<uint8_t>& in = source.GetBytes();
    const std::vector<uint8_t>& out = back.GetBytes();
    int largestColour = 0;
    // Alpha equals t, so the cut at 128 falls between rows 7 and 8, which is also a block border.
    // Each block is therefore wholly transparent or wholly opaque. Colour is compared for the
    // opaque half alone, since a transparent texel does not keep its colour.
    for (size_t i = 0; i < in.size(); i += 4) {
        // Below one half a texel is transparent black; above, opaque.
        if (in[i + 3] < 128) {
            EXPECT_EQ(out[i + 3], 0) << i / 4;
            continue;
        }
        EXPECT_EQ(out[i + 3], 255) << i / 4;
        for (int k = 0; k < 3; ++k) {
            largestColour = std::max(largestColour, std::abs(int(in[i + k]) - int(out[i + k])));
        }
    }
    EXPECT_LE(largestColour, 12);
}

TEST(Dxt, OneColourBlocksAreExactAndEncodingIsDeterministic)
{
    float rgba[64];
    for (int i = 0; i < 16; ++i) {
        // 8/31 red, 40/63 green, 0 blue: a colour 5:6:5 holds exactly.
        rgba[i * 4 + 0] = 8.0f / 31.0f;
        rgba[i * 4 + 1] = 40.0f / 63.0f;
        rgba[i * 4 + 2] = 0.0f;
        rgba[i * 4 + 3] = 1.0f;
    }
    for (D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5}) {
        SCOPED_TRACE(format);
        // Both buffers start as zeros because a DXT1 block fills just 8 of the 16 bytes. The
        // memcmp over 16 bytes then compares equal tails.
        uint8_t first[16] = {};
        uint8_t second[16] = {};
        ASSERT_TRUE(EncodeDxtBlock(format, rgba, first));
        ASSERT_TRUE(EncodeDxtBlock(format, rgba, second));
        EXPECT_EQ(0, std::memcmp(first, second, 16));
        float back[64];
        ASSERT_TRUE(DecodeDxtBlock(format, first, back));
        for (int i = 0; i < 64; ++i) {
            // The tolerance leaves room for float rounding, not for a neighbouring 5:6:5 level,
            // which would be at least 1/63 away.
            EXPECT_NEAR(back[i], rgba[i], 1e-6f) << i;
        }
    }
    // Black, where the end points must still order for four colours.
    float black[64] = {};
    for (int i = 0; i < 16; ++i) {
        black[i * 4 + 3] = 1.0f;
    }
    uint8_t block[8];
    ASSERT_TRUE(EncodeDxtBlock(D3DFMT_DXT1, black, block));
    float back[64];
    // A DXT1 block whose first end point is not greater than its second has three colours, and
    // index 3 means transparent black. Equal end points, the natural result for black, select that
    // mode, so alpha shows whether the texels avoided index 3.
    ASSERT_TRUE(DecodeDxtBlock(D3DFMT_DXT1, block, back));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(back[i * 4 + 0] + back[i * 4 + 1] + back[i * 4 + 2], 0.0f);
        EXPECT_EQ(back[i * 4 + 3], 1.0f) << "an opaque black block must not turn transparent";
    }
    // A format that is not block compressed is refused through the return value.
    EXPECT_FALSE(EncodeDxtBlock(D3DFMT_A8R8G8B8, black, block));
}

TEST(Dxt, LevelsSmallerThanABlockKeepTheirTexels)
{
    const CImage source = MakePatternImage(2, 1);
    CImage compressed;
    ASSERT_EQ(ConvertImage(source, D3DFMT_DXT5, compressed), S_OK);
    // Two texels still take one whole 16-byte block. Decoding must then return to the 2-texel
    // width and drop the block's filler.
    EXPECT_EQ(compressed.GetBytes().size(), 16u);
    CImage back;
    ASSERT_EQ(ConvertImage(compressed, D3DFMT_A8R8G8B8, back), S_OK);
    ASSERT_EQ(back.GetWidth(), 2u);
    EXPECT_LE(LargestByteDifference(source.GetLevel(0, 0), back.GetLevel(0, 0)), 4);
}
