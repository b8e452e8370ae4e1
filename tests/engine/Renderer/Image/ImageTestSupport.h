#pragma once

#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageFile.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Small images with known texels for the image tests.

// A width x height A8R8G8B8 picture whose texel (x, y) is
// B = 16x + 3, G = 16y + 5, R = x * y + 7, A = 255 - 8(x + y): every texel
// differs from its neighbours in every channel.
inline CImage MakePatternImage(uint32_t width, uint32_t height, platform::D3DRESOURCETYPE kind = platform::D3DRTYPE_TEXTURE,
                               uint32_t depth = 1, uint32_t levels = 1)
{
    CImage image;
    image.Create(kind, platform::D3DFMT_A8R8G8B8, width, height, depth, levels);
    for (uint32_t face = 0; face < image.GetFaceCount(); ++face) {
        for (uint32_t level = 0; level < image.GetLevelCount(); ++level) {
            const SImageLevel target = image.GetLevel(face, level);
            for (uint32_t z = 0; z < target.depth; ++z) {
                for (uint32_t y = 0; y < target.height; ++y) {
                    for (uint32_t x = 0; x < target.width; ++x) {
                        uint8_t* texel = target.data + size_t(z) * target.slicePitch + size_t(y) * target.rowPitch + x * 4;
                        texel[0] = uint8_t(16 * x + 3 + face * 7 + level);
                        texel[1] = uint8_t(16 * y + 5 + z * 11);
                        texel[2] = uint8_t(x * y + 7);
                        texel[3] = uint8_t(255 - 8 * (x + y));
                    }
                }
            }
        }
    }
    return image;
}

// The largest difference of one byte between two levels of the same layout.
inline int LargestByteDifference(const SImageLevel& a, const SImageLevel& b)
{
    int largest = 0;
    for (size_t i = 0; i < a.size && i < b.size; ++i) {
        const int difference = int(a.data[i]) - int(b.data[i]);
        largest = difference > largest ? difference : -difference > largest ? -difference : largest;
    }
    return largest;
}

// The image as a file of the given format, in memory; empty when it cannot
// be written.
inline std::vector<uint8_t> EncodeImage(const CImage& image, ImageFileFormat format)
{
    std::vector<uint8_t> bytes;
    WriteImageToMemory(image, format, "fixture", bytes);
    return bytes;
}
