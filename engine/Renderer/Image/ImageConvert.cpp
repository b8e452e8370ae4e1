/*
 * Converts texels between formats by way of four floats per texel, so a format needs one decoder
 * and one encoder rather than a routine for each pair. ConvertImage walks the faces and levels;
 * DecodeLevel unpacks a level's bytes into a float buffer, which EncodeLevel packs into the new
 * image. Both take one of two paths: whole rows for plain formats, 4x4 blocks for formats with a
 * non-zero bytesPerBlock. The float buffer is tightly packed, while the byte side is stepped by
 * the level's pitches.
 */
#include "engine/Renderer/Image/ImageConvert.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Image/Dxt.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/PixelFormat.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace platform;

// The contents of rgba are replaced, and when a row's decoder fails they are incomplete, so a
// caller must not use them after a false return.
bool DecodeLevel(D3DFORMAT format, const SImageLevel& level, std::vector<float>& rgba)
{
    const SPixelFormatInfo* info = FindPixelFormat(format);
    if (info == nullptr || level.data == nullptr) {
        return false;
    }
    const size_t width = level.width;
    const size_t height = level.height;
    rgba.assign(width * height * level.depth * 4, 0.0f);
    for (uint32_t z = 0; z < level.depth; ++z) {
        const uint8_t* slice = level.data + size_t(z) * level.slicePitch;
        float* outSlice = rgba.data() + size_t(z) * width * height * 4;
        if (info->bytesPerBlock == 0) {
            for (uint32_t y = 0; y < level.height; ++y) {
                if (!DecodeTexels(format, slice + size_t(y) * level.rowPitch, width, outSlice + y * width * 4)) {
                    return false;
                }
            }
            continue;
        }
        float block[64];
        for (uint32_t by = 0; by < level.rowCount; ++by) {
            for (uint32_t bx = 0; bx * 4 < std::max(level.width, 1u); ++bx) {
                DecodeDxtBlock(format, slice + size_t(by) * level.rowPitch + size_t(bx) * info->bytesPerBlock, block);
                // A level smaller than a block keeps only the texels inside it.
                for (uint32_t i = 0; i < 16; ++i) {
                    // With width 6, block bx = 1 covers columns 4 to 7; in the top row of blocks
                    // its texel i = 6 lands on x = 6, y = 1 and is dropped, since the last column
                    // is 5.
                    const size_t x = bx * 4 + i % 4;
                    const size_t y = by * 4 + i / 4;
                    if (x < width && y < height) {
                        std::memcpy(outSlice + (y * width + x) * 4, block + i * 4, 4 * sizeof(float));
                    }
                }
            }
        }
    }
    return true;
}

// rgba must hold width x height x depth x 4 floats; its length cannot be checked here. The level
// is const, yet the bytes its data pointer leads to are written.
bool EncodeLevel(D3DFORMAT format, const float* rgba, const SImageLevel& level)
{
    const SPixelFormatInfo* info = FindPixelFormat(format);
    if (info == nullptr || level.data == nullptr) {
        return false;
    }
    const size_t width = level.width;
    const size_t height = level.height;
    for (uint32_t z = 0; z < level.depth; ++z) {
        uint8_t* slice = level.data + size_t(z) * level.slicePitch;
        const float* inSlice = rgba + size_t(z) * width * height * 4;
        if (info->bytesPerBlock == 0) {
            for (uint32_t y = 0; y < level.height; ++y) {
                if (!EncodeTexels(format, inSlice + y * width * 4, width, slice + size_t(y) * level.rowPitch)) {
                    return false;
                }
            }
            continue;
        }
        float block[64];
        for (uint32_t by = 0; by < level.rowCount; ++by) {
            for (uint32_t bx = 0; bx * 4 < level.width; ++bx) {
                // Texels beyond a small level repeat its last row and column,
                // so they pull the end points nowhere new.
                for (uint32_t i = 0; i < 16; ++i) {
                    // A level 2 texels wide fills its block with columns 0, 1, 1, 1. The width - 1
                    // relies on a side of at least 1, which CImage levels have.
                    const size_t x = std::min<size_t>(bx * 4 + i % 4, width - 1);
                    const size_t y = std::min<size_t>(by * 4 + i / 4, height - 1);
                    std::memcpy(block + i * 4, inSlice + (y * width + x) * 4, 4 * sizeof(float));
                }
                EncodeDxtBlock(format, block, slice + size_t(by) * level.rowPitch + size_t(bx) * info->bytesPerBlock);
            }
        }
    }
    return true;
}

HRESULT ConvertImage(const CImage& source, D3DFORMAT format, CImage& out)
{
    if (source.IsEmpty()) {
        EchoDebugMessage("ERROR: (ConvertImage) The source image is empty.");
        return E_INVALIDARG;
    }
    if (FindPixelFormat(source.GetFormat()) == nullptr || FindPixelFormat(format) == nullptr) {
        EchoDebugMessage("ERROR: (ConvertImage) Unable to convert format %u to %u.", source.GetFormat(), format);
        return E_INVALIDARG;
    }
    CImage converted;
    // The same kind, sizes and level count make face and level numbers match between the two
    // images. Create logs its own failures, so nothing is added here.
    HRESULT hr = converted.Create(source.GetKind(), format, source.GetWidth(), source.GetHeight(), source.GetDepth(),
                                  source.GetLevelCount());
    if (FAILED(hr)) {
        return hr;
    }
    std::vector<float> rgba;
    for (uint32_t face = 0; face < source.GetFaceCount(); ++face) {
        for (uint32_t level = 0; level < source.GetLevelCount(); ++level) {
            // The order matters: decoding fills rgba before encoding reads it, and a failed decode
            // skips the encoding.
            if (!DecodeLevel(source.GetFormat(), source.GetLevel(face, level), rgba) ||
                !EncodeLevel(format, rgba.data(), converted.GetLevel(face, level))) {
                EchoDebugMessage("ERROR: (ConvertImage) Unable to convert format %u to %u.", source.GetFormat(),
                                 format);
                return E_FAIL;
            }
        }
    }
    // The swap comes last because out may be source, whose texels the loop still reads.
    out.Swap(converted);
    return S_OK;
}
