/*
 * Checks the scaling filters, the mip chains built with them and the refusal of bad arguments. The
 * arithmetic is tested on ResizeTexels with rows of a few floats, where each expected value can be
 * worked out by hand. GenerateMipLevels and ResizeImage are then tested on whole images for level
 * sizes, rounding and error handling. A refused call must log an error and leave its image as it
 * was.
 */
#include "engine/Renderer/Image/ImageFilter.h"

#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageTypes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Renderer/Image/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace
{
// A single-channel picture as four floats a texel (the value in red and
// alpha, 0 in green and blue), so expected results read as one number each.
std::vector<float> Values(std::initializer_list<float> values)
{
    std::vector<float> rgba;
    for (float v : values) {
        rgba.insert(rgba.end(), {v, 0.0f, 0.0f, v});
    }
    return rgba;
}

std::vector<float> RedOf(const std::vector<float>& rgba)
{
    // Undoes Values: takes the first float of each group of four.
    std::vector<float> red;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        red.push_back(rgba[i]);
    }
    return red;
}
} // namespace

TEST(ImageFilter, MipChainsRunDownToOneByOne)
{
    struct SCase { const char* name; D3DRESOURCETYPE kind; uint32_t width, height, depth; std::vector<uint32_t> widths, heights, depths; };
    // Each side halves, rounding down and stopping at 1, until all sides are 1: 5 x 3 gives 2 x 1,
    // then 1 x 1. The longest side sets the count, so the 4 x 2 x 8 volume has four levels because
    // of its depth.
    const SCase cases[] = {
        {"256 x 1", D3DRTYPE_TEXTURE, 256, 1, 1, {256, 128, 64, 32, 16, 8, 4, 2, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"non-square 8 x 2", D3DRTYPE_TEXTURE, 8, 2, 1, {8, 4, 2, 1}, {2, 1, 1, 1}, {1, 1, 1, 1}},
        {"odd 5 x 3", D3DRTYPE_TEXTURE, 5, 3, 1, {5, 2, 1}, {3, 1, 1}, {1, 1, 1}},
        {"volume 4 x 2 x 8", D3DRTYPE_VOLUMETEXTURE, 4, 2, 8, {4, 2, 1, 1}, {2, 1, 1, 1}, {8, 4, 2, 1}},
        {"cube 4", D3DRTYPE_CUBETEXTURE, 4, 4, 1, {4, 2, 1}, {4, 2, 1}, {1, 1, 1}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Level count 0: the full chain.
        CImage image = MakePatternImage(c.width, c.height, c.kind, c.depth, 0);
        ASSERT_EQ(image.GetLevelCount(), c.widths.size());
        ASSERT_EQ(GenerateMipLevels(image, 0, IMAGE_FILTER_BOX), S_OK);
        for (uint32_t level = 0; level < image.GetLevelCount(); ++level) {
            // Looks at the last face, so for a cube the sixth face must have its levels too; a
            // texture or volume has face 0 alone.
            const SImageLevel l = image.GetLevel(image.GetFaceCount() - 1, level);
            EXPECT_EQ(l.width, c.widths[level]) << level;
            EXPECT_EQ(l.height, c.heights[level]) << level;
            EXPECT_EQ(l.depth, c.depths[level]) << level;
        }
        // Asking for one level past the end gives a null data pointer, not a failure.
        EXPECT_EQ(image.GetLevel(0, image.GetLevelCount()).data, nullptr);
    }
}

TEST(ImageFilter, FiltersOnATinyKnownPicture)
{
    struct SCase { const char* name; uint32_t filter; std::vector<float> in; uint32_t outWidth; std::vector<float> expected; };
    // Linear at -0.25 takes 0.75 of texel 0 and 0.25 of texel -1. Wrapping makes that neighbour
    // texel 1, giving 0.25; mirroring makes it texel 0, giving 0. The triangle row weighs texels
    // -1 to 2 by 0.25, 0.75, 0.75, 0.25: (0.25 + 0.75) / 2 = 0.5. At equal size the tent has
    // radius 1, so neighbours weigh nothing and the picture is unchanged.
    const SCase cases[] = {
        // Enlarging 0, 1 to four texels: centres at -0.25, 0.25, 0.75, 1.25 of the source.
        {"point enlarges by repeating", IMAGE_FILTER_POINT, Values({0.0f, 1.0f}), 4, {0.0f, 0.0f, 1.0f, 1.0f}},
        {"linear wraps at the edges", IMAGE_FILTER_LINEAR, Values({0.0f, 1.0f}), 4, {0.25f, 0.25f, 0.75f, 0.75f}},
        {"linear mirrored clamps", IMAGE_FILTER_LINEAR | IMAGE_FILTER_MIRROR_U, Values({0.0f, 1.0f}), 4,
         {0.0f, 0.25f, 0.75f, 1.0f}},
        {"box halves by averaging pairs", IMAGE_FILTER_BOX, Values({0.0f, 1.0f, 0.5f, 0.25f}), 2, {0.5f, 0.375f}},
        // Reduction 4 -> 2: tent of radius 2 around 0.5 and 2.5, wrapping.
        {"triangle weighs neighbours", IMAGE_FILTER_TRIANGLE, Values({0.0f, 1.0f, 0.0f, 1.0f}), 2, {0.5f, 0.5f}},
        {"triangle keeps a same-size picture", IMAGE_FILTER_TRIANGLE, Values({0.0f, 1.0f, 0.5f}), 3, {0.0f, 1.0f, 0.5f}},
        {"none copies and pads black", IMAGE_FILTER_NONE, Values({0.25f, 0.75f}), 3, {0.25f, 0.75f, 0.0f}},
        {"dither bit is accepted", IMAGE_FILTER_BOX | IMAGE_FILTER_DITHER, Values({0.0f, 1.0f}), 1, {0.5f}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> out;
        // Each row is a picture of height and depth 1, so its width is the float count divided by
        // four.
        ASSERT_TRUE(ResizeTexels(c.in, uint32_t(c.in.size() / 4), 1, 1, out, c.outWidth, 1, 1, c.filter));
        const std::vector<float> red = RedOf(out);
        ASSERT_EQ(red.size(), c.expected.size());
        for (size_t i = 0; i < red.size(); ++i) {
            EXPECT_NEAR(red[i], c.expected[i], 1e-5f) << i;
        }
    }
}

TEST(ImageFilter, BoxMipOfACheckerboardIsItsAverageOnEveryAxis)
{
    CImage image;
    ASSERT_EQ(image.Create(D3DRTYPE_VOLUMETEXTURE, D3DFMT_L8, 2, 2, 2, 0), S_OK);
    const SImageLevel top = image.GetLevel(0, 0);
    // Every pair along x, y or z holds one 0 and one 255. Four of the eight texels are 255, so the
    // mean is 4 * 255 / 8 = 127.5.
    const uint8_t values[8] = {0, 255, 255, 0, 255, 0, 0, 255};
    // One copy fills both slices, which relies on the 2-byte rows lying without padding.
    std::memcpy(top.data, values, 8);
    ASSERT_EQ(GenerateMipLevels(image, 0, IMAGE_FILTER_BOX), S_OK);
    const SImageLevel bottom = image.GetLevel(0, 1);
    ASSERT_EQ(bottom.size, 1u);
    EXPECT_EQ(bottom.data[0], 128);   // 127.5 rounds to nearest
}

TEST(ImageFilter, ResizeMakesTheChainAndRefusesBadFilters)
{
    CTestLog log;
    const CImage source = MakePatternImage(4, 4);
    // Starts as a 1x1 picture to show that ResizeImage replaces what its output held.
    CImage out = MakePatternImage(1, 1);
    ASSERT_EQ(ResizeImage(source, 8, 2, 1, 0, IMAGE_FILTER_LINEAR, IMAGE_FILTER_BOX, out), S_OK);
    EXPECT_EQ(out.GetWidth(), 8u);
    EXPECT_EQ(out.GetHeight(), 2u);
    // Level count 0 asks for the full chain of 8 x 2: widths 8, 4, 2 and 1.
    EXPECT_EQ(out.GetLevelCount(), 4u);

    const std::vector<uint8_t> before = out.GetBytes();
    // 0, 6 and 7 must be refused as filters, and so must a valid filter with the extra bit 0x1000.
    // The mip filter passed to ResizeImage stays valid, so the refusal comes from the resize
    // filter.
    for (uint32_t bad : {0u, 6u, 7u, IMAGE_FILTER_BOX | 0x1000u}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ResizeImage(source, 2, 2, 1, 1, bad, IMAGE_FILTER_BOX, out), E_INVALIDARG);
        EXPECT_EQ(GenerateMipLevels(out, 0, bad), E_INVALIDARG);
    }
    // The image has levels 0 to 3, so 4 is the first source level out of range.
    EXPECT_EQ(GenerateMipLevels(out, 4, IMAGE_FILTER_BOX), E_INVALIDARG);
    EXPECT_EQ(out.GetBytes(), before);
    // Four bad filters refused by two functions each, plus the bad level: 4 * 2 + 1 = 9, so a
    // refusal logs exactly once.
    EXPECT_EQ(log.Count("ERROR: "), 9u);
}
