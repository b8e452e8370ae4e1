#include "game/Tasks/ShadowDecalPixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// width x height pixels of one grey level, opaque.
std::vector<uint8_t> MakeImage(uint32_t width, uint32_t height, uint8_t grey)
{
    std::vector<uint8_t> image(4 * size_t(width) * height, grey);
    for (size_t i = 3; i < image.size(); i += 4) {
        image[i] = 255;
    }
    return image;
}

uint8_t* Pixel(std::vector<uint8_t>& image, uint32_t width, uint32_t x, uint32_t y)
{
    return &image[4 * (size_t(y) * width + x)];
}

TEST(ShadowDecalPixels, FootprintMaskAndPassesFollowTheQuartersAndTheSize)
{
    struct SCase
    {
        const char* name;
        uint32_t flags;
        int32_t size;
        int32_t width;
        int32_t height;
        int32_t mask;
    };
    const SCase cases[] = {
        {"full tile", 15, 128, 128, 128, 128},
        {"one quarter", 1, 128, 64, 64, 64},
        {"half tile (two quarters side by side)", 3, 128, 128, 64, 64},
        {"no quarter", 0, 128, 0, 0, 0},
        {"full tile at 256", 15, 256, 256, 256, 0},
        {"one quarter at 256", 8, 256, 128, 128, 128},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SShadowFootprint footprint = GetShadowFootprint(c.flags, c.size);
        EXPECT_EQ(footprint.width, c.width);
        EXPECT_EQ(footprint.height, c.height);
        EXPECT_EQ(ChooseShadowMask(footprint), c.mask);
    }
    EXPECT_EQ(GetShadowBlurPassCount(512), 16);
    EXPECT_EQ(GetShadowBlurPassCount(128), 8);
    EXPECT_EQ(GetShadowBlurPassCount(256), 8);
}

TEST(ShadowDecalPixels, TheBlurTurnsDarkIntoAlphaAndTheLastPassIntoBlack)
{
    // White casts nothing, black casts a full shadow, grey in between; the
    // last pass leaves only the alpha.
    struct SCase
    {
        uint8_t grey;
        uint8_t alpha;
    };
    for (const SCase& c : {SCase{255, 0}, SCase{0, 255}, SCase{128, 127}}) {
        std::vector<uint8_t> image = MakeImage(6, 6, c.grey);
        BlurShadowImage(image, 6, 6, 8);
        for (uint32_t y = 0; y < 6; ++y) {
            for (uint32_t x = 0; x < 6; ++x) {
                const uint8_t* pixel = Pixel(image, 6, x, y);
                EXPECT_EQ(pixel[0], 0);
                EXPECT_EQ(pixel[1], 0);
                EXPECT_EQ(pixel[2], 0);
                EXPECT_NEAR(pixel[3], c.alpha, 1) << "grey " << int(c.grey) << " at " << x << "," << y;
            }
        }
    }
    // Before the last pass the colour is the grey of the luminance.
    std::vector<uint8_t> image = MakeImage(4, 4, 0);
    BlurShadowImage(image, 4, 4, 1);
    EXPECT_EQ(Pixel(image, 4, 1, 1)[3], 255);
    EXPECT_EQ(Pixel(image, 4, 1, 1)[0], 0);
}

TEST(ShadowDecalPixels, TheBlurCountsTheFirstColumnAndRowLikeTheLast)
{
    // One dark pixel in a corner spreads exactly as far as one in the
    // opposite corner: the edge column and row are neighbours like any.
    std::vector<uint8_t> first = MakeImage(8, 8, 255);
    std::vector<uint8_t> last = MakeImage(8, 8, 255);
    Pixel(first, 8, 0, 0)[0] = Pixel(first, 8, 0, 0)[1] = Pixel(first, 8, 0, 0)[2] = 0;
    Pixel(last, 8, 7, 7)[0] = Pixel(last, 8, 7, 7)[1] = Pixel(last, 8, 7, 7)[2] = 0;
    BlurShadowImage(first, 8, 8, 1);
    BlurShadowImage(last, 8, 8, 1);
    EXPECT_GT(Pixel(first, 8, 0, 0)[3], 0);
    EXPECT_GT(Pixel(first, 8, 2, 2)[3], 0);
    EXPECT_EQ(Pixel(first, 8, 3, 3)[3], 0);
    for (uint32_t y = 0; y < 8; ++y) {
        for (uint32_t x = 0; x < 8; ++x) {
            EXPECT_EQ(Pixel(first, 8, x, y)[3], Pixel(last, 8, 7 - x, 7 - y)[3]) << x << "," << y;
        }
    }
}

TEST(ShadowDecalPixels, TheMaskFadesOnlyTheCentredFootprint)
{
    // A 2 x 2 mask: opaque but for its top-right pixel, stretched over a
    // 64 x 64 footprint in the middle of a 128 render.
    std::vector<uint8_t> mask(16, 255);
    mask[4 + 3] = 0;
    std::vector<uint8_t> image = MakeImage(128, 128, 0);
    ApplyShadowMask(image, 128, 128, 128, SShadowFootprint{64, 64}, mask, 2, 2);
    EXPECT_EQ(Pixel(image, 128, 32, 32)[3], 255);    // footprint's top left
    EXPECT_EQ(Pixel(image, 128, 64, 32)[3], 0);      // its top right quarter
    EXPECT_EQ(Pixel(image, 128, 95, 63)[3], 0);
    EXPECT_EQ(Pixel(image, 128, 95, 64)[3], 255);    // its bottom right
    EXPECT_EQ(Pixel(image, 128, 100, 10)[3], 255);   // outside the footprint

    // Lowered, never below 0; a mask too short for its size is ignored.
    std::vector<uint8_t> half = MakeImage(4, 4, 0);
    for (size_t i = 3; i < half.size(); i += 4) {
        half[i] = 100;
    }
    std::vector<uint8_t> faint(4 * 4, 155);
    ApplyShadowMask(half, 4, 4, 4, SShadowFootprint{4, 4}, faint, 2, 2);
    EXPECT_EQ(Pixel(half, 4, 0, 0)[3], 0);
    std::vector<uint8_t> untouched = MakeImage(4, 4, 0);
    ApplyShadowMask(untouched, 4, 4, 4, SShadowFootprint{4, 4}, faint, 8, 8);
    EXPECT_EQ(Pixel(untouched, 4, 0, 0)[3], 255);
}

TEST(ShadowDecalPixels, TheFlipTurnsTheRowsOver)
{
    std::vector<uint8_t> image = MakeImage(2, 3, 0);
    Pixel(image, 2, 1, 0)[0] = 10;
    Pixel(image, 2, 0, 1)[0] = 20;
    Pixel(image, 2, 0, 2)[0] = 30;
    FlipShadowImage(image, 2, 3);
    EXPECT_EQ(Pixel(image, 2, 1, 2)[0], 10);
    EXPECT_EQ(Pixel(image, 2, 0, 1)[0], 20);
    EXPECT_EQ(Pixel(image, 2, 0, 0)[0], 30);
}
} // namespace
