/*
 * Turns one painted level into a complete PNG file in memory. EncodeArtPng unpacks the colours to
 * bytes row by row, deflates them in one go and wraps the result in chunks through PutChunk, which
 * uses Put32 for its numbers. The output vector is first written once the format check and the
 * compression have succeeded, so a failed call leaves it as it was. Width x height texels are
 * read, which is the first slice of a level.
 */
#include "tools/artgen/PngEncoder.h"

#include "tools/artgen/TextureImage.h"
#include "tools/artgen/TexturePaint.h"

#include <zlib.h>

namespace
{
// Most significant byte first, as PNG stores its numbers: 256 goes out as 00 00 01 00.
void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(uint8_t(value >> shift));
    }
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    // The length counts the data alone, while the CRC covers type and data; typeAt is therefore
    // taken after the length is out.
    Put32(out, uint32_t(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), out.data() + typeAt, uInt(out.size() - typeAt));
    Put32(out, uint32_t(crc));
}
} // namespace

bool EncodeArtPng(const SArtLevel& level, const std::string& format, std::vector<uint8_t>& out, std::string& error)
{
    uint8_t colourType = 0;
    uint32_t channels = 1;
    if (format == "A8R8G8B8") {
        colourType = 6;
        channels = 4;
    } else if (format == "X8R8G8B8") {
        colourType = 2;
        channels = 3;
    } else if (format != "L8") {
        error = "format " + format + " cannot be written as PNG";
        return false;
    }
    // Each row starts with its filter type, 0: none.
    std::vector<uint8_t> rows;
    // One filter byte a row besides the texels: 2 x 2 in A8R8G8B8 takes 2 * (1 + 2 * 4) = 18
    // bytes.
    rows.reserve(size_t(level.height) * (1 + size_t(level.width) * channels));
    for (uint32_t y = 0; y < level.height; ++y) {
        rows.push_back(0);
        for (uint32_t x = 0; x < level.width; ++x) {
            const uint32_t colour = level.texels[size_t(y) * level.width + x];
            if (channels == 1) {
                rows.push_back(ArtGrey(colour));
                continue;
            }
            rows.push_back(uint8_t(colour >> 16));
            rows.push_back(uint8_t(colour >> 8));
            rows.push_back(uint8_t(colour));
            if (channels == 4) {
                rows.push_back(uint8_t(colour >> 24));
            }
        }
    }
    // An upper bound for the buffer; compress2 replaces it with the size really used, to which the
    // buffer is cut below.
    uLongf packedSize = compressBound(uLong(rows.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), uLong(rows.size()), 9) != Z_OK) {
        error = "zlib could not deflate the texels";
        return false;
    }
    packed.resize(packedSize);

    std::vector<uint8_t> header;
    Put32(header, level.width);
    Put32(header, level.height);
    // Bit depth 8, the colour type, deflate, the standard filters, no
    // interlace.
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.assign(SIGNATURE, SIGNATURE + 8);
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return true;
}
