/*
 * Checks how LoadImageForTexture turns an encoded file and an SImageLoadRequest into a texture
 * image. Files are built in memory with EncodeImage, so their size, kind and levels are known. The
 * tests cover the special size, level and format values, the use of levels stored in the file, and
 * which kinds of file can serve which kind of texture. A refused request must leave the output
 * image alone.
 */
#include "engine/Renderer/Image/ImageLoader.h"

#include "engine/Renderer/Image/ImageConvert.h"
#include "engine/Renderer/Image/ImageFile.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Renderer/Image/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

TEST(ImageLoader, SizesLevelsAndFormatsFollowTheRequest)
{
    // Neither 6 nor 3 is a power of two, so keeping the file's size and rounding it up give
    // different results.
    const std::vector<uint8_t> png = EncodeImage(MakePatternImage(6, 3), IMAGE_FILE_PNG);
    struct SCase { const char* name; uint32_t width, height, levels; D3DFORMAT format; uint32_t outWidth, outHeight, outLevels; D3DFORMAT outFormat; };
    // Rounding up turns 6 x 3 into 8 x 4, whose full chain has four levels; unrounded it has
    // three: 6 x 3, 3 x 1, 1 x 1. Ten levels asked of 4 x 1 are cut to the three that exist.
    const SCase cases[] = {
        {"non-power-of-two: the file's size", IMAGE_DEFAULT_NONPOW2, IMAGE_DEFAULT_NONPOW2, 1, D3DFMT_UNKNOWN, 6, 3, 1, D3DFMT_A8R8G8B8},
        {"0: the file's size, full chain", 0, 0, 0, D3DFMT_UNKNOWN, 6, 3, 3, D3DFMT_A8R8G8B8},
        {"default: rounded up to powers of two", IMAGE_DEFAULT, IMAGE_DEFAULT, IMAGE_DEFAULT, D3DFMT_UNKNOWN, 8, 4, 4, D3DFMT_A8R8G8B8},
        {"from file", IMAGE_FROM_FILE, IMAGE_FROM_FILE, IMAGE_FROM_FILE, IMAGE_FORMAT_FROM_FILE, 6, 3, 1, D3DFMT_A8R8G8B8},
        {"explicit size and format", 16, 16, 2, D3DFMT_DXT5, 16, 16, 2, D3DFMT_DXT5},
        {"levels beyond the chain are cut", 4, 1, 10, D3DFMT_X8R8G8B8, 4, 1, 3, D3DFMT_X8R8G8B8},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the fields not set below keep their defaults.
        SImageLoadRequest request;
        request.width = c.width;
        request.height = c.height;
        request.levels = c.levels;
        request.format = c.format;
        CImage image;
        SImageInfo info;
        ASSERT_EQ(LoadImageForTexture(png.data(), png.size(), c.name, request, image, &info), S_OK);
        EXPECT_EQ(image.GetWidth(), c.outWidth);
        EXPECT_EQ(image.GetHeight(), c.outHeight);
        EXPECT_EQ(image.GetLevelCount(), c.outLevels);
        EXPECT_EQ(image.GetFormat(), c.outFormat);
        // The record describes the file.
        EXPECT_EQ(info.width, 6u);
        EXPECT_EQ(info.height, 3u);
        EXPECT_EQ(info.fileFormat, IMAGE_FILE_PNG);
    }
}

TEST(ImageLoader, TheFilesOwnLevelsAreKeptAndTheMissingOnesMade)
{
    // A DDS of 8x8 with two levels whose second level is not what a filter
    // would make of the first: kept as it is; levels 3 and 4 are made.
    CImage source = MakePatternImage(8, 8, D3DRTYPE_TEXTURE, 1, 2);
    const std::vector<uint8_t> dds = EncodeImage(source, IMAGE_FILE_DDS);
    SImageLoadRequest request;
    // 0 asks for the full chain, which for 8 x 8 is 8, 4, 2 and 1 wide. The file supplies the
    // first two.
    request.levels = 0;
    CImage image;
    ASSERT_EQ(LoadImageForTexture(dds.data(), dds.size(), "two-levels.dds", request, image), S_OK);
    // Has to hold before level 3 is looked at, since a level past the end has no data.
    ASSERT_EQ(image.GetLevelCount(), 4u);
    // No difference is allowed: filtering level 0 again would replace the stored second level.
    EXPECT_EQ(LargestByteDifference(image.GetLevel(0, 1), source.GetLevel(0, 1)), 0);
    EXPECT_EQ(image.GetLevel(0, 3).width, 1u);
}

TEST(ImageLoader, KindsMeetOrAreRefused)
{
    CTestLog log;
    const std::vector<uint8_t> flat = EncodeImage(MakePatternImage(4, 4), IMAGE_FILE_PNG);
    const std::vector<uint8_t> cube = EncodeImage(MakePatternImage(4, 4, D3DRTYPE_CUBETEXTURE), IMAGE_FILE_DDS);
    // One request serves all the steps below. Each step changes a single field and puts it back
    // before the next, so a refusal has one possible cause.
    SImageLoadRequest request;
    request.levels = 1;
    CImage image;

    request.kind = D3DRTYPE_VOLUMETEXTURE;
    // A flat picture can become a volume of one slice.
    ASSERT_EQ(LoadImageForTexture(flat.data(), flat.size(), "flat.png", request, image), S_OK);
    EXPECT_EQ(image.GetKind(), D3DRTYPE_VOLUMETEXTURE);
    EXPECT_EQ(image.GetDepth(), 1u);

    request.kind = D3DRTYPE_TEXTURE;
    ASSERT_EQ(LoadImageForTexture(cube.data(), cube.size(), "cube.dds", request, image), S_OK);
    EXPECT_EQ(image.GetKind(), D3DRTYPE_TEXTURE);
    // A cube asked for as a flat texture yields its first face. The comparison relies on
    // MakePatternImage drawing face 0 of a cube like a flat picture of the same size.
    EXPECT_EQ(LargestByteDifference(image.GetLevel(0, 0), MakePatternImage(4, 4).GetLevel(0, 0)), 0);

    request.kind = D3DRTYPE_CUBETEXTURE;
    ASSERT_EQ(LoadImageForTexture(cube.data(), cube.size(), "cube.dds", request, image), S_OK);
    EXPECT_EQ(image.GetFaceCount(), 6u);
    // The image holds the loaded cube from here on; the bytes are kept to compare after the
    // refusals.
    const std::vector<uint8_t> before = image.GetBytes();
    // A sound request that the file cannot meet gives E_FAIL, while the malformed requests below
    // give E_INVALIDARG.
    EXPECT_EQ(LoadImageForTexture(flat.data(), flat.size(), "flat.png", request, image), E_FAIL);
    EXPECT_EQ(log.Count("ERROR: (ImageLoader) flat.png: a cube texture needs a cube map file."), 1u);

    request.kind = 2;   // a texture kind, not a resource type
    EXPECT_EQ(LoadImageForTexture(flat.data(), flat.size(), "flat.png", request, image), E_INVALIDARG);
    request.kind = D3DRTYPE_TEXTURE;
    request.filter = 9;
    EXPECT_EQ(LoadImageForTexture(flat.data(), flat.size(), "flat.png", request, image), E_INVALIDARG);
    request.filter = IMAGE_DEFAULT;
    // A palettised format cannot be asked for as the texture's format.
    request.format = D3DFMT_P8;
    EXPECT_EQ(LoadImageForTexture(flat.data(), flat.size(), "flat.png", request, image), E_INVALIDARG);
    // After four refusals the image must still be the cube loaded before them.
    EXPECT_EQ(image.GetBytes(), before);
}
