#include "engine/Renderer/Image/ImageFile.h"

#include "engine/Renderer/Image/ImageConvert.h"
#include "engine/Renderer/Image/ImageLoader.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Renderer/Image/ImageTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <memory>
#include <vector>

using namespace platform;

namespace
{
std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t keep)
{
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = uint8_t(value >> (8 * i));
    }
}

// The same file with bytes replaced at an offset.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, std::initializer_list<uint8_t> with)
{
    std::copy(with.begin(), with.end(), bytes.begin() + ptrdiff_t(at));
    return bytes;
}

// A PNG whose header declares another size, its checksum made right again
// so that only the size is wrong.
std::vector<uint8_t> WithPngSize(std::vector<uint8_t> bytes, uint32_t width, uint32_t height)
{
    const uint8_t big[8] = {uint8_t(width >> 24), uint8_t(width >> 16), uint8_t(width >> 8), uint8_t(width),
                            uint8_t(height >> 24), uint8_t(height >> 16), uint8_t(height >> 8), uint8_t(height)};
    std::copy(big, big + 8, bytes.begin() + 16);
    const uint32_t crc = uint32_t(crc32(0, bytes.data() + 12, 17));
    const uint8_t stored[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
    std::copy(stored, stored + 4, bytes.begin() + 29);
    return bytes;
}

std::vector<uint8_t> WithDdsSize(std::vector<uint8_t> bytes, uint32_t width, uint32_t height)
{
    Put32(bytes, 12, height);
    Put32(bytes, 16, width);
    return bytes;
}

// Each file must fail to read, to describe and to load, logging an "ERROR: "
// line that names it, and leave the caller's image and record as they were.
void ExpectRefused(const std::vector<uint8_t>& bytes, const char* name)
{
    CTestLog log;
    CImage image = MakePatternImage(3, 3);
    const std::vector<uint8_t> before = image.GetBytes();
    SImageInfo info;
    info.width = 77;
    EXPECT_TRUE(FAILED(ReadImageFromMemory(bytes.data(), bytes.size(), name, image, &info)));
    EXPECT_TRUE(FAILED(LoadImageForTexture(bytes.data(), bytes.size(), name, SImageLoadRequest(), image, &info)));
    EXPECT_EQ(image.GetBytes(), before);
    EXPECT_EQ(image.GetWidth(), 3u);
    EXPECT_EQ(info.width, 77u);
    const std::string text = log.Read();
    EXPECT_NE(text.find("ERROR: "), std::string::npos);
    EXPECT_NE(text.find(name), std::string::npos) << text;
}
} // namespace

TEST(DamagedImage, TruncatedHugeAndBadMagicFilesAreRefusedWithTheImageUntouched)
{
    const CImage picture = MakePatternImage(32, 32);
    const CImage chain = MakePatternImage(32, 32, D3DRTYPE_TEXTURE, 1, 0);
    const std::vector<uint8_t> png = EncodeImage(picture, IMAGE_FILE_PNG);
    const std::vector<uint8_t> jpeg = EncodeImage(picture, IMAGE_FILE_JPG);
    const std::vector<uint8_t> tga = EncodeImage(picture, IMAGE_FILE_TGA);
    const std::vector<uint8_t> bmp = EncodeImage(picture, IMAGE_FILE_BMP);
    const std::vector<uint8_t> dds = EncodeImage(chain, IMAGE_FILE_DDS);
    std::vector<uint8_t> rleTga = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0, 32, 0x28, 0x83, 1, 2, 3, 4};

    struct SCase { const char* name; std::vector<uint8_t> bytes; };
    const SCase cases[] = {
        {"empty.png", {}},
        {"unknown.bin", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e', 0, 0, 0, 0, 0, 0, 0}},
        {"bad-magic.dds", Patched(dds, 0, {'D', 'D', 'X', ' '})},
        {"bad-header.dds", Patched(dds, 4, {100})},
        {"truncated-header.dds", Truncated(dds, 60)},
        {"truncated-chain.dds", Truncated(dds, dds.size() - 1)},
        {"huge.dds", WithDdsSize(dds, 60000, 60000)},
        {"too-many-levels.dds", Patched(dds, 28, {40})},
        {"partial-cube.dds", Patched(Patched(dds, 112, {0x00, 0x06}), 108, {0x08, 0x10})},
        {"truncated-signature.png", Truncated(png, 6)},
        {"truncated-header.png", Truncated(png, 20)},
        {"truncated-data.png", Truncated(png, png.size() / 2)},
        {"bad-crc.png", Patched(png, 29, {0xDE, 0xAD})},
        {"huge.png", WithPngSize(png, 16384, 16384)},
        {"huge-for-its-bytes.png", WithPngSize(png, 8192, 8192)},
        {"truncated-header.jpg", Truncated(jpeg, 40)},
        {"truncated-data.jpg", Truncated(jpeg, jpeg.size() / 2)},
        {"huge.jpg", {}},   // filled below
        {"truncated.tga", Truncated(tga, tga.size() - 5)},
        {"huge.tga", Patched(tga, 12, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"truncated-run.tga", rleTga},
        {"truncated.bmp", Truncated(bmp, bmp.size() - 1)},
        {"huge.bmp", Patched(bmp, 18, {0xFF, 0xFF, 0, 0})},
        {"bad-planes.bmp", Patched(bmp, 26, {2})},
        {"ppm.ppm", {'P', '6', '\n', '1', ' ', '1', '\n', '2', '5', '5', '\n', 0, 0, 0}},
        {"hdr.hdr", {'#', '?', 'R', 'A', 'D', 'I', 'A', 'N', 'C', 'E', '\n'}},
        {"pfm.pfm", {'P', 'F', '\n', '1', ' ', '1', '\n', '-', '1', '\n', 0, 0, 0, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = c.bytes;
        if (std::string(c.name) == "huge.jpg") {
            // The frame header's height and width (after the 0xFFC0 marker).
            bytes = jpeg;
            for (size_t i = 0; i + 8 < bytes.size(); ++i) {
                if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
                    bytes[i + 5] = 0xFF;
                    bytes[i + 6] = 0xF0;
                    bytes[i + 7] = 0xFF;
                    bytes[i + 8] = 0xF0;
                    break;
                }
            }
        }
        ExpectRefused(bytes, c.name);
    }
}

TEST(DamagedImage, WritersRefuseWhatTheyCannotWrite)
{
    CTestLog log;
    const CImage empty;
    std::vector<uint8_t> bytes = {1, 2, 3};
    for (ImageFileFormat format : {IMAGE_FILE_PNG, IMAGE_FILE_DDS, IMAGE_FILE_JPG, IMAGE_FILE_TGA, IMAGE_FILE_BMP}) {
        EXPECT_EQ(WriteImageToMemory(empty, format, "empty", bytes), E_FAIL);
    }
    const CImage picture = MakePatternImage(2, 2);
    for (ImageFileFormat format : {IMAGE_FILE_PPM, IMAGE_FILE_HDR, IMAGE_FILE_PFM, ImageFileFormat(9)}) {
        EXPECT_EQ(WriteImageToMemory(picture, format, "unsupported", bytes), E_FAIL);
    }
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(log.Count("ERROR: (ImageFile) "), 9u);
    EXPECT_EQ(log.Count("PPM files are not supported"), 1u);
}

// Small damaged files written once by this module's writers and then cut or
// patched: a PNG short of its end, a TGA declaring 32767 x 32767, a DDS with
// a wrong magic and one short of its last mip level, a JPEG cut in half and
// a BMP whose texels would start beyond its end.
TEST(DamagedImage, CommittedFixturesAreRefused)
{
    const std::filesystem::path folder = std::filesystem::path(GetTestSourceDir()) / "engine/Renderer/data/images";
    size_t count = 0;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        ++count;
        CTestLog log;
        CImage image = MakePatternImage(2, 2);
        EXPECT_TRUE(FAILED(ReadImageFromFile(entry.path().string().c_str(), image)));
        EXPECT_EQ(image.GetWidth(), 2u);
        EXPECT_NE(log.Read().find(entry.path().filename().string()), std::string::npos);
    }
    EXPECT_GE(count, 3u);
}

TEST(DamagedImage, EveryCutAndChangedByteIsReadSafely)
{
    // Every length short of the whole file, and every byte replaced by three
    // other values: a read either fails and leaves the image alone, or gives
    // an image whose bytes match its declared layout. Run under the
    // sanitizer this is where an unchecked size would show.
    CTestLog log;
    const CImage picture = MakePatternImage(8, 8);
    const CImage chain = MakePatternImage(8, 8, D3DRTYPE_CUBETEXTURE, 1, 0);
    CImage dxt;
    ASSERT_EQ(ConvertImage(MakePatternImage(8, 8, D3DRTYPE_TEXTURE, 1, 0), D3DFMT_DXT5, dxt), S_OK);
    const std::vector<uint8_t> files[] = {
        EncodeImage(picture, IMAGE_FILE_PNG), EncodeImage(picture, IMAGE_FILE_JPG),
        EncodeImage(picture, IMAGE_FILE_TGA), EncodeImage(picture, IMAGE_FILE_BMP),
        EncodeImage(picture, IMAGE_FILE_DIB), EncodeImage(chain, IMAGE_FILE_DDS),
        EncodeImage(dxt, IMAGE_FILE_DDS),
    };
    const uint8_t replacements[] = {0x00, 0xFF, 0x80};
    size_t reads = 0;
    for (const std::vector<uint8_t>& file : files) {
        ASSERT_FALSE(file.empty());
        std::vector<std::vector<uint8_t>> variants;
        for (size_t length = 0; length < file.size(); ++length) {
            variants.emplace_back(file.begin(), file.begin() + ptrdiff_t(length));
        }
        for (size_t at = 0; at < file.size(); ++at) {
            for (uint8_t value : replacements) {
                if (file[at] != value) {
                    variants.push_back(file);
                    variants.back()[at] = value;
                }
            }
        }
        for (const std::vector<uint8_t>& bytes : variants) {
            CImage image = MakePatternImage(2, 2);
            const std::vector<uint8_t> before = image.GetBytes();
            // A copy of exactly the variant's length, so a read past its end
            // leaves the allocation.
            std::unique_ptr<uint8_t[]> exact(new uint8_t[std::max<size_t>(bytes.size(), 1)]);
            std::copy(bytes.begin(), bytes.end(), exact.get());
            ++reads;
            if (FAILED(ReadImageFromMemory(exact.get(), bytes.size(), "variant", image))) {
                ASSERT_EQ(image.GetBytes(), before);
                continue;
            }
            ASSERT_EQ(image.GetBytes().size(),
                      CImage::GetChainSize(image.GetFormat(), image.GetWidth(), image.GetHeight(), image.GetDepth(),
                                           image.GetLevelCount()) * image.GetFaceCount());
        }
    }
    EXPECT_GT(reads, 5000u);
}
