/*
 * Recognises, reads and writes TGA pictures held in memory. Both readers go through
 * CheckTgaHeader, which settles the format and refuses bad sizes before any texel is touched.
 * ReadTgaImage then takes the file's sections in order (id, colour map, texels), unpacks runs into
 * a buffer in file order, and only afterwards turns rows and columns the right way round and looks
 * up colours. WriteTgaImage converts the top level through floats to one of three plain layouts
 * and puts an 18-byte header before it. Results are swapped into the caller's object at the end,
 * so a failed read or write leaves it unchanged.
 */
#include "engine/Renderer/Image/ImageCodecs.h"

#include "engine/Renderer/Image/ByteReader.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageConvert.h"
#include "engine/Renderer/Image/PixelFormat.h"

#include <cstring>

using namespace platform;

namespace
{
constexpr uint8_t TGA_MAPPED = 1;
constexpr uint8_t TGA_TRUE_COLOUR = 2;
constexpr uint8_t TGA_GREY = 3;
constexpr uint8_t TGA_RLE = 8;   // added to the three kinds above
constexpr uint8_t TGA_TOP_ORIGIN = 0x20;
constexpr uint8_t TGA_RIGHT_ORIGIN = 0x10;

struct STgaHeader
{
    uint8_t idLength = 0;
    uint8_t mapType = 0;
    // One of the three kinds, plus TGA_RLE when the texels are in packets: 10 is run-length true
    // colour.
    uint8_t imageType = 0;
    // The index that the first stored map entry answers to; smaller indexes have no colour.
    uint16_t mapFirst = 0;
    uint16_t mapLength = 0;
    uint8_t mapBits = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t bits = 0;
    // The low four bits count alpha bits; 0x10 and 0x20 give the corner where the texels start.
    uint8_t descriptor = 0;
};

// The reads must stay in this order, as they follow the 18 bytes of the header. Running out of
// bytes is not tested here; both callers ask HasFailed before they use the fields.
STgaHeader ReadTgaHeader(CByteReader& reader)
{
    STgaHeader header;
    header.idLength = reader.U8();
    header.mapType = reader.U8();
    header.imageType = reader.U8();
    header.mapFirst = reader.U16();
    header.mapLength = reader.U16();
    header.mapBits = reader.U8();
    reader.Skip(4);   // origin on screen
    header.width = reader.U16();
    header.height = reader.U16();
    header.bits = reader.U8();
    header.descriptor = reader.U8();
    return header;
}

uint32_t TgaKind(const STgaHeader& header) { return header.imageType & ~TGA_RLE; }

// The texel format of the picture; UNKNOWN for a layout not supported.
D3DFORMAT TgaFormat(const STgaHeader& header)
{
    const uint32_t alphaBits = header.descriptor & 0x0F;
    switch (TgaKind(header)) {
    case TGA_MAPPED:
        // Only one-byte indexes are supported, and ReadTgaImage relies on that when it reads
        // from[0] alone.
        if (header.mapType != 1 || header.bits != 8) {
            return D3DFMT_UNKNOWN;
        }
        if (header.mapBits == 32) {
            return D3DFMT_A8R8G8B8;
        }
        return header.mapBits == 15 || header.mapBits == 16 || header.mapBits == 24 ? D3DFMT_X8R8G8B8
                                                                                     : D3DFMT_UNKNOWN;
    case TGA_TRUE_COLOUR:
        switch (header.bits) {
        case 15:
        case 16:
            // A 16-bit texel has its top bit read as alpha only if the descriptor declares alpha
            // bits. A 15-bit one is without alpha whatever the descriptor says.
            return alphaBits != 0 && header.bits == 16 ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
        case 24:
            return D3DFMT_R8G8B8;
        case 32:
            // 32 bits count as having alpha even when the descriptor declares none.
            return D3DFMT_A8R8G8B8;
        default:
            return D3DFMT_UNKNOWN;
        }
    case TGA_GREY:
        return header.bits == 8 ? D3DFMT_L8 : header.bits == 16 ? D3DFMT_A8L8 : D3DFMT_UNKNOWN;
    default:
        return D3DFMT_UNKNOWN;
    }
}

// Fills header even when it fails, so callers use it only after success.
HRESULT CheckTgaHeader(const uint8_t* bytes, size_t size, const char* name, STgaHeader& header)
{
    CByteReader reader(bytes, size);
    header = ReadTgaHeader(reader);
    if (reader.HasFailed()) {
        return RefuseImageFile(name, "truncated TGA header");
    }
    // mapType is tested here for all kinds because TgaFormat looks at it for mapped pictures only.
    if (TgaFormat(header) == D3DFMT_UNKNOWN || header.mapType > 1) {
        return RefuseImageFile(name, "unsupported TGA type %u with %u bits", header.imageType, header.bits);
    }
    if (header.width == 0 || header.height == 0) {
        return RefuseImageFile(name, "TGA of %ux%u", header.width, header.height);
    }
    return CheckImageFileSize(name, header.width, header.height, 1, 1);
}

// One colour-map entry as an A8R8G8B8 texel (bytes B, G, R, A).
void ReadTgaMapEntry(const uint8_t* entry, uint8_t bits, uint8_t* texel)
{
    if (bits == 15 || bits == 16) {
        const uint32_t value = uint32_t(entry[0]) | (uint32_t(entry[1]) << 8);
        // Repeats the top three bits at the bottom so that the range is filled: 31 becomes 248 | 7
        // = 255, 16 becomes 132 and 0 stays 0.
        const auto expand = [](uint32_t five) { return uint8_t((five << 3) | (five >> 2)); };
        texel[0] = expand(value & 31);
        texel[1] = expand((value >> 5) & 31);
        texel[2] = expand((value >> 10) & 31);
        // The top bit of a 16-bit entry is not used as alpha, in keeping with the X8R8G8B8 that
        // TgaFormat reports for such maps.
        texel[3] = 0xFF;
        return;
    }
    texel[0] = entry[0];
    texel[1] = entry[1];
    texel[2] = entry[2];
    texel[3] = bits == 32 ? entry[3] : 0xFF;
}
} // namespace

// Judges by plausible field values, not by a signature, so true means only that the bytes could be
// a TGA header of a supported layout.
bool LooksLikeTga(const uint8_t* bytes, size_t size)
{
    CByteReader reader(bytes, size);
    const STgaHeader header = ReadTgaHeader(reader);
    return !reader.HasFailed() && header.mapType <= 1 && TgaFormat(header) != D3DFMT_UNKNOWN &&
           header.width != 0 && header.height != 0 && (header.imageType & ~0x0B) == 0;
}

HRESULT ReadTgaInfo(const uint8_t* bytes, size_t size, const char* name, SImageInfo& info)
{
    STgaHeader header;
    const HRESULT hr = CheckTgaHeader(bytes, size, name, header);
    if (FAILED(hr)) {
        return hr;
    }
    info = SImageInfo();
    info.width = header.width;
    info.height = header.height;
    info.depth = 1;
    info.mipLevels = 1;
    info.format = TgaFormat(header);
    info.resourceType = D3DRTYPE_TEXTURE;
    info.fileFormat = IMAGE_FILE_TGA;
    return S_OK;
}

HRESULT ReadTgaImage(const uint8_t* bytes, size_t size, const char* name, CImage& out)
{
    STgaHeader header;
    HRESULT hr = CheckTgaHeader(bytes, size, name, header);
    if (FAILED(hr)) {
        return hr;
    }
    CByteReader reader(bytes, size);
    // CheckTgaHeader used a reader of its own, so this one starts at the beginning and passes the
    // 18 header bytes and the id.
    reader.Skip(18 + size_t(header.idLength));
    // The colour map, as A8R8G8B8 texels.
    std::vector<uint8_t> map;
    if (header.mapType == 1) {
        // Rounds up to whole bytes: a 15-bit entry takes (15 + 7) / 8 = 2.
        const size_t entryBytes = (size_t(header.mapBits) + 7) / 8;
        const uint8_t* entries = reader.Take(entryBytes * header.mapLength);
        if (entries == nullptr) {
            return RefuseImageFile(name, "truncated TGA colour map");
        }
        // A true-colour or grey file may carry a map too. Its bytes have to be taken to reach the
        // texels, but its entry size has not been checked by TgaFormat, so it is not converted.
        if (TgaKind(header) == TGA_MAPPED) {
            map.resize(size_t(header.mapLength) * 4);
            for (size_t i = 0; i < header.mapLength; ++i) {
                ReadTgaMapEntry(entries + i * entryBytes, header.mapBits, &map[i * 4]);
            }
        }
    }
    const size_t texelBytes = (size_t(header.bits) + 7) / 8;
    const size_t count = size_t(header.width) * header.height;
    // The file's texels in file order, still indexes for a mapped picture.
    std::vector<uint8_t> raw;
    if ((header.imageType & TGA_RLE) == 0) {
        const uint8_t* texels = reader.Take(count * texelBytes);
        if (texels == nullptr) {
            return RefuseImageFile(name, "truncated TGA: %zu texels of %zu bytes declared, %zu bytes left", count,
                                   texelBytes, reader.GetRemaining());
        }
        raw.assign(texels, texels + count * texelBytes);
    } else {
        // Each packet expands to at most 128 texels from at least two bytes.
        if (count > reader.GetRemaining() * 64) {
            return RefuseImageFile(name, "truncated TGA: %zu texels declared in %zu bytes", count,
                                   reader.GetRemaining());
        }
        raw.resize(count * texelBytes);
        size_t done = 0;
        while (done < count) {
            const uint8_t packet = reader.U8();
            // The low seven bits hold the length less one. The cut to count - done keeps a packet
            // that runs past the picture from writing beyond raw.
            const size_t run = std::min<size_t>((packet & 0x7F) + 1, count - done);
            // With the top bit set, one texel follows and is repeated; otherwise each texel is
            // stored. 0x83 is one texel used four times, 0x03 is four separate texels.
            const uint8_t* texels = reader.Take((packet & 0x80) != 0 ? texelBytes : run * texelBytes);
            if (texels == nullptr) {
                return RefuseImageFile(name, "truncated TGA run at texel %zu of %zu", done, count);
            }
            for (size_t i = 0; i < run; ++i) {
                std::memcpy(&raw[(done + i) * texelBytes], (packet & 0x80) != 0 ? texels : texels + i * texelBytes,
                            texelBytes);
            }
            done += run;
        }
    }
    const D3DFORMAT format = TgaFormat(header);
    CImage image;
    hr = image.Create(D3DRTYPE_TEXTURE, format, header.width, header.height, 1, 1);
    if (FAILED(hr)) {
        return hr;
    }
    const SImageLevel level = image.GetLevel(0, 0);
    // Equals texelBytes except for a mapped picture, which has one byte in the file and four in
    // the image. The lookup cannot be null, as the formats TgaFormat returns are all in the table.
    const size_t outBytes = FindPixelFormat(format)->bytesPerTexel;
    const bool topOrigin = (header.descriptor & TGA_TOP_ORIGIN) != 0;
    const bool rightOrigin = (header.descriptor & TGA_RIGHT_ORIGIN) != 0;
    for (size_t y = 0; y < header.height; ++y) {
        // Without the top-origin bit the file starts with the bottom row: in a picture 4 high, row
        // 0 comes from file row 3.
        const size_t fileRow = topOrigin ? y : header.height - 1 - y;
        for (size_t x = 0; x < header.width; ++x) {
            const size_t fileColumn = rightOrigin ? header.width - 1 - x : x;
            const uint8_t* from = &raw[(fileRow * header.width + fileColumn) * texelBytes];
            uint8_t* to = level.data + y * level.rowPitch + x * outBytes;
            if (TgaKind(header) == TGA_MAPPED) {
                // Signed, so that an index below mapFirst turns negative and is refused. With
                // mapFirst 16, index 20 is entry 4 and index 10 gives -6.
                const int64_t index = int64_t(from[0]) - header.mapFirst;
                if (index < 0 || index >= int64_t(header.mapLength)) {
                    return RefuseImageFile(name, "TGA colour index %u outside its map of %u", from[0],
                                           header.mapLength);
                }
                std::memcpy(to, &map[size_t(index) * 4], 4);
            } else {
                std::memcpy(to, from, outBytes);
            }
        }
    }
    out.Swap(image);
    return S_OK;
}

HRESULT WriteTgaImage(const CImage& image, const char* name, std::vector<uint8_t>& out)
{
    const SPixelFormatInfo* info = FindPixelFormat(image.GetFormat());
    if (image.IsEmpty() || info == nullptr) {
        return RefuseImageFile(name, "no picture to write as TGA");
    }
    // Uncompressed, top row first: 8-bit grey, 24-bit colour, or 32-bit with alpha.
    D3DFORMAT format = info->hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_R8G8B8;
    // A8L8 does not stay grey: it has alpha, so it is written as 32-bit colour.
    if (image.GetFormat() == D3DFMT_L8) {
        format = D3DFMT_L8;
    }
    const SImageLevel top = image.GetLevel(0, 0);
    CImage picture;
    std::vector<float> rgba;
    // The steps depend on each other and stop at the first failure: create the target, decode the
    // level to floats, encode these into the target.
    if (FAILED(picture.Create(D3DRTYPE_TEXTURE, format, top.width, top.height, 1, 1)) ||
        !DecodeLevel(image.GetFormat(), SImageLevel{top.data, top.width, top.height, 1, top.rowPitch, top.rowCount,
                                                    top.slicePitch, top.slicePitch},
                     rgba) ||
        !EncodeLevel(format, rgba.data(), picture.GetLevel(0, 0))) {
        return RefuseImageFile(name, "format %u cannot be written as TGA", image.GetFormat());
    }
    // The header stores each side in 16 bits.
    if (top.width > 0xFFFF || top.height > 0xFFFF) {
        return RefuseImageFile(name, "%ux%u is too large for TGA", top.width, top.height);
    }
    // The bytes left at 0 declare no id and no colour map, so the texels start right after the
    // header.
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = format == D3DFMT_L8 ? TGA_GREY : TGA_TRUE_COLOUR;
    // Low byte first: a width of 300 is stored as 0x2C, 0x01.
    bytes[12] = uint8_t(top.width);
    bytes[13] = uint8_t(top.width >> 8);
    bytes[14] = uint8_t(top.height);
    bytes[15] = uint8_t(top.height >> 8);
    bytes[16] = uint8_t(FindPixelFormat(format)->bytesPerTexel * 8);
    // The 8 is the number of alpha bits, so a 32-bit picture gets 0x28.
    bytes[17] = uint8_t(TGA_TOP_ORIGIN | (format == D3DFMT_A8R8G8B8 ? 8 : 0));
    // The texels are appended as picture holds them, top row first, which is what the top-origin
    // bit declares.
    bytes.insert(bytes.end(), picture.GetBytes().begin(), picture.GetBytes().end());
    out.swap(bytes);
    return S_OK;
}
