/*
 * Writes pictures into each tested file format, reads them back and compares pixels, format and
 * shape. Round trips go through WriteImageToMemory and ReadImageFromMemory, with detection and the
 * header description checked on the same bytes. Another test goes through a real file whose
 * extension contradicts its contents. Since a round trip cannot show an error that writer and
 * reader share, the last test reads TGA and BMP bytes spelled out by hand.
 */
#include "engine/Renderer/Image/ImageFile.h"

#include "engine/Renderer/Image/ImageConvert.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Renderer/Image/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace platform;

TEST(ImageFile, EveryFileFormatRoundTripsThePixelFormatsItHolds)
{
    // tolerance: the largest byte difference after the round trip (JPEG is
    // lossy); readAs: the format the file reads back into.
    struct SCase { const char* name; ImageFileFormat file; D3DFORMAT format; D3DFORMAT readAs; int tolerance; };
    // readAs differs from format where the file holds the texels in another layout: R5G6B5 comes
    // back from a PNG as X8R8G8B8, and X8R8G8B8 from a BMP as 24-bit R8G8B8. A new row needs the
    // format the reader reports, not the one written.
    const SCase cases[] = {
        {"PNG with alpha", IMAGE_FILE_PNG, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, 0},
        {"PNG opaque", IMAGE_FILE_PNG, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 0},
        {"PNG grey", IMAGE_FILE_PNG, D3DFMT_L8, D3DFMT_L8, 0},
        {"PNG grey and alpha", IMAGE_FILE_PNG, D3DFMT_A8L8, D3DFMT_A8L8, 0},
        {"PNG from 16-bit texels", IMAGE_FILE_PNG, D3DFMT_R5G6B5, D3DFMT_X8R8G8B8, 0},
        {"TGA with alpha", IMAGE_FILE_TGA, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, 0},
        {"TGA 24-bit", IMAGE_FILE_TGA, D3DFMT_R8G8B8, D3DFMT_R8G8B8, 0},
        {"TGA grey", IMAGE_FILE_TGA, D3DFMT_L8, D3DFMT_L8, 0},
        {"BMP with alpha", IMAGE_FILE_BMP, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, 0},
        {"BMP 24-bit", IMAGE_FILE_BMP, D3DFMT_X8R8G8B8, D3DFMT_R8G8B8, 0},
        {"DIB 24-bit", IMAGE_FILE_DIB, D3DFMT_R8G8B8, D3DFMT_R8G8B8, 0},
        {"DDS A8R8G8B8", IMAGE_FILE_DDS, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, 0},
        {"DDS X8R8G8B8", IMAGE_FILE_DDS, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 0},
        {"DDS R5G6B5", IMAGE_FILE_DDS, D3DFMT_R5G6B5, D3DFMT_R5G6B5, 0},
        {"DDS A4R4G4B4", IMAGE_FILE_DDS, D3DFMT_A4R4G4B4, D3DFMT_A4R4G4B4, 0},
        {"DDS A8", IMAGE_FILE_DDS, D3DFMT_A8, D3DFMT_A8, 0},
        {"DDS A8L8", IMAGE_FILE_DDS, D3DFMT_A8L8, D3DFMT_A8L8, 0},
        {"DDS A8B8G8R8", IMAGE_FILE_DDS, D3DFMT_A8B8G8R8, D3DFMT_A8B8G8R8, 0},
        {"DDS half floats", IMAGE_FILE_DDS, D3DFMT_A16B16G16R16F, D3DFMT_A16B16G16R16F, 0},
        {"DDS DXT1", IMAGE_FILE_DDS, D3DFMT_DXT1, D3DFMT_DXT1, 0},
        {"DDS DXT3", IMAGE_FILE_DDS, D3DFMT_DXT3, D3DFMT_DXT3, 0},
        {"DDS DXT5", IMAGE_FILE_DDS, D3DFMT_DXT5, D3DFMT_DXT5, 0},
        {"JPEG colour", IMAGE_FILE_JPG, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 40},
        {"JPEG grey", IMAGE_FILE_JPG, D3DFMT_L8, D3DFMT_L8, 16},
    };
    // At 24 bits a row of 13 texels is 39 bytes, which a BMP pads to 40. In DXT formats 13 x 7
    // takes 4 x 2 blocks, with the last column and row of blocks partly filled.
    const CImage pattern = MakePatternImage(13, 7);   // odd sizes: padding, partial blocks
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CImage source;
        ASSERT_EQ(ConvertImage(pattern, c.format, source), S_OK);
        std::vector<uint8_t> bytes;
        ASSERT_EQ(WriteImageToMemory(source, c.file, c.name, bytes), S_OK);
        // Preset to 99 so that a leftover zero cannot pass for a detected format.
        ImageFileFormat detected = 99;
        ASSERT_TRUE(DetectImageFileFormat(bytes.data(), bytes.size(), detected));
        EXPECT_EQ(detected, c.file);

        SImageInfo info;
        // The description has to agree with the picture read further down: both are held to
        // c.readAs, so a caller can plan for a format before decoding.
        ASSERT_EQ(GetImageInfoFromMemory(bytes.data(), bytes.size(), c.name, info), S_OK);
        EXPECT_EQ(info.width, 13u);
        EXPECT_EQ(info.height, 7u);
        EXPECT_EQ(info.depth, 1u);
        EXPECT_EQ(info.mipLevels, 1u);
        EXPECT_EQ(info.format, c.readAs);
        EXPECT_EQ(info.resourceType, D3DRTYPE_TEXTURE);
        EXPECT_EQ(info.fileFormat, c.file);

        CImage read;
        ASSERT_EQ(ReadImageFromMemory(bytes.data(), bytes.size(), c.name, read), S_OK);
        // Checked before the pixels, because a byte difference means something only when both
        // images share a layout.
        ASSERT_EQ(read.GetFormat(), c.readAs);
        // Converting a block format to itself would encode it again.
        CImage expected = source;
        // Brings the source to the layout that was read. For R5G6B5 in a PNG with tolerance 0, the
        // writer must widen 5 and 6 bits to the same bytes as ConvertImage does.
        if (c.readAs != c.format) {
            ASSERT_EQ(ConvertImage(source, c.readAs, expected), S_OK);
        }
        EXPECT_LE(LargestByteDifference(read.GetLevel(0, 0), expected.GetLevel(0, 0)), c.tolerance);
    }
}

TEST(ImageFile, DdsKeepsMipChainsCubesAndVolumes)
{
    struct SCase { const char* name; D3DRESOURCETYPE kind; uint32_t width, height, depth, levels; D3DFORMAT format; };
    // Level count 0 asks for the full chain, so 16 x 8 gives five levels: 16, 8, 4, 2 and 1 wide.
    // The cube asks for two levels, fewer than its full four, so a reader that assumes complete
    // chains would fail here.
    const SCase cases[] = {
        {"2D chain", D3DRTYPE_TEXTURE, 16, 8, 1, 0, D3DFMT_A8R8G8B8},
        {"2D DXT1 chain", D3DRTYPE_TEXTURE, 16, 16, 1, 0, D3DFMT_DXT1},
        {"cube", D3DRTYPE_CUBETEXTURE, 8, 8, 1, 2, D3DFMT_X8R8G8B8},
        {"volume", D3DRTYPE_VOLUMETEXTURE, 4, 4, 4, 0, D3DFMT_A8R8G8B8},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CImage source;
        ASSERT_EQ(ConvertImage(MakePatternImage(c.width, c.height, c.kind, c.depth, c.levels), c.format, source), S_OK);
        std::vector<uint8_t> bytes;
        ASSERT_EQ(WriteImageToMemory(source, IMAGE_FILE_DDS, c.name, bytes), S_OK);
        SImageInfo info;
        CImage read;
        ASSERT_EQ(ReadImageFromMemory(bytes.data(), bytes.size(), c.name, read, &info), S_OK);
        EXPECT_EQ(info.resourceType, c.kind);
        // Compared with the source's count, not the requested one, which is 0 for a full chain.
        EXPECT_EQ(info.mipLevels, source.GetLevelCount());
        EXPECT_EQ(info.depth, c.depth);
        EXPECT_EQ(read.GetKind(), c.kind);
        EXPECT_EQ(read.GetLevelCount(), source.GetLevelCount());
        // No tolerance is given, even for DXT1: the blocks must come back as they were written.
        EXPECT_EQ(read.GetBytes(), source.GetBytes());
    }
}

TEST(ImageFile, FormatIsToldByTheBytesNotTheName)
{
    CTestLog log;
    // The extension says BMP while the contents below are PNG, so choosing the reader by name
    // would pick the wrong one.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "sundermoor_image_named.bmp";
    const CImage source = MakePatternImage(4, 4);
    ASSERT_EQ(WriteImageToFile(path.string().c_str(), source, IMAGE_FILE_PNG), S_OK);
    SImageInfo info;
    CImage read;
    ASSERT_EQ(ReadImageFromFile(path.string().c_str(), read, &info), S_OK);
    EXPECT_EQ(info.fileFormat, IMAGE_FILE_PNG);
    EXPECT_EQ(read.GetBytes(), source.GetBytes());
    std::filesystem::remove(path);
    // The mismatch of name and contents is accepted silently: neither the write nor the read may
    // log an error.
    EXPECT_EQ(log.Count("ERROR: "), 0u);
}

TEST(ImageFile, TgaAndBmpVariantsReadTheSamePicture)
{
    // Hand-made files of one 2 x 2 picture: red, green / blue, white, top row first.
    const uint8_t topRowBgr[] = {0, 0, 255, 0, 255, 0};
    // Texels are stored blue first, so 255, 0, 0 is blue and the red texel above is 0, 0, 255.
    const uint8_t bottomRowBgr[] = {255, 0, 0, 255, 255, 255};
    auto tga = [&](uint8_t type, uint8_t descriptor, std::vector<uint8_t> texels) {
        // The 18-byte TGA header: image type at byte 2, width 2 and height 2 as little-endian
        // 16-bit values at bytes 12 and 14, then 24 bits a texel. Bit 0x20 of the last byte says
        // that the first stored row is the top one; without it the file runs bottom up.
        std::vector<uint8_t> bytes = {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, descriptor};
        bytes.insert(bytes.end(), texels.begin(), texels.end());
        return bytes;
    };
    std::vector<uint8_t> topDown(topRowBgr, topRowBgr + 6);
    topDown.insert(topDown.end(), bottomRowBgr, bottomRowBgr + 6);
    // The same two rows in the opposite order, paired below with a descriptor of 0x00. A reader
    // that ignores the origin bit would return blue, white over red, green.
    std::vector<uint8_t> bottomUp(bottomRowBgr, bottomRowBgr + 6);
    bottomUp.insert(bottomUp.end(), topRowBgr, topRowBgr + 6);
    // RLE: a raw packet of two, then a run of one and a raw packet of one.
    std::vector<uint8_t> rle = {0x01, 0, 0, 255, 0, 255, 0, 0x80, 255, 0, 0, 0x00, 255, 255, 255};
    // A bottom-up 8-bit palettised bitmap, rows padded to four bytes.
    std::vector<uint8_t> bmp8 = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 14 + 40 + 16, 0, 0, 0,
                                 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0,
                                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0};
    // Palette entries take four bytes, blue first: 0 is red, 1 green, 2 blue, 3 white. These 16
    // bytes are the last part of the 14 + 40 + 16 = 70 byte data offset in the header, so the two
    // must change together.
    const uint8_t palette[] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
    bmp8.insert(bmp8.end(), palette, palette + 16);
    // The bottom row comes first: indices 2, 3 for blue and white, then 0, 1 for red and green.
    // Each row has two filler bytes to reach four.
    bmp8.insert(bmp8.end(), {2, 3, 0, 0, 0, 1, 0, 0});
    // A top-down 24-bit bitmap (negative height).
    std::vector<uint8_t> bmp24 = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
                                  40, 0, 0, 0, 2, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 24, 0, 0, 0, 0, 0,
                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The height bytes 0xFE, 0xFF, 0xFF, 0xFF are -2 in little-endian order, so the rows are
    // stored top first. Each holds 2 * 3 = 6 bytes and two of padding. The file size field is 0 in
    // both bitmaps, so reading must not depend on it.
    bmp24.insert(bmp24.end(), topRowBgr, topRowBgr + 6);
    bmp24.insert(bmp24.end(), {0, 0});
    bmp24.insert(bmp24.end(), bottomRowBgr, bottomRowBgr + 6);
    bmp24.insert(bmp24.end(), {0, 0});

    struct SCase { const char* name; std::vector<uint8_t> bytes; };
    // TGA type 2 is plain true colour and type 10 its run-length form. A packet's top bit marks a
    // run and the low seven bits hold the count less one: 0x01 is two raw texels, 0x80 a run of
    // one, 0x00 one raw texel.
    const SCase cases[] = {
        {"TGA top origin", tga(2, 0x20, topDown)},
        {"TGA bottom origin", tga(2, 0x00, bottomUp)},
        {"TGA RLE", tga(10, 0x20, rle)},
        {"BMP 8-bit palette", bmp8},
        {"BMP 24-bit top-down", bmp24},
    };
    // Written as 0xAARRGGBB in reading order. Alpha is 0xFF throughout because a picture without
    // alpha converts as opaque.
    const uint32_t expected[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CImage read;
        ASSERT_EQ(ReadImageFromMemory(c.bytes.data(), c.bytes.size(), c.name, read), S_OK);
        CImage argb;
        ASSERT_EQ(ConvertImage(read, D3DFMT_A8R8G8B8, argb), S_OK);
        for (int i = 0; i < 4; ++i) {
            uint32_t texel;
            // Copies the four bytes into an integer without an aligned or aliased read. On a
            // little-endian machine blue, green, red, alpha become 0xAARRGGBB, which matches the
            // table.
            std::memcpy(&texel, argb.GetBytes().data() + i * 4, 4);
            EXPECT_EQ(texel, expected[i]) << i;
        }
    }
}
