#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The image files' fuzz entry: any bytes through the image reader (the
// format told by the bytes: BMP, DIB, JPEG, TGA, PNG, DDS, and the refused
// kinds), first for the description alone, then whole. Besides what the
// sanitizers catch, it stops on an image whose levels its description or
// its own sizes do not cover: the checks below are the reader's promises
// to the texture code that copies the levels.

#define REQUIRE_IMAGE_FILE(condition) \
    do { \
        if (!(condition)) { \
            std::fprintf(stderr, "image file fuzz: broken: %s (line %d)\n", #condition, __LINE__); \
            std::abort(); \
        } \
    } while (false)

namespace
{
// Every byte of a level touched, so that a level shorter than its size
// shows under the address sanitizer.
uint32_t TouchLevel(const SImageLevel& level)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < level.size; ++i) {
        sum += level.data[i];
    }
    return sum;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SImageInfo described;
    const bool knowsInfo = SUCCEEDED(GetImageInfoFromMemory(data, size, "fuzz", described));
    CImage image;
    SImageInfo info;
    if (FAILED(ReadImageFromMemory(data, size, "fuzz", image, &info))) {
        return 0;
    }
    // A picture that reads has a description that reads.
    REQUIRE_IMAGE_FILE(knowsInfo);
    REQUIRE_IMAGE_FILE(described.width == info.width && described.height == info.height &&
                       described.format == info.format);
    REQUIRE_IMAGE_FILE(info.width == image.GetWidth() && info.height == image.GetHeight());
    for (uint32_t face = 0; face < image.GetFaceCount(); ++face) {
        for (uint32_t levelIndex = 0; levelIndex < image.GetLevelCount(); ++levelIndex) {
            const SImageLevel level = image.GetLevel(face, levelIndex);
            REQUIRE_IMAGE_FILE(level.data != nullptr || level.size == 0);
            REQUIRE_IMAGE_FILE(level.size == size_t(level.slicePitch) * level.depth);
            TouchLevel(level);
        }
    }
    return 0;
}
