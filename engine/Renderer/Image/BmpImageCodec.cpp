/*
 * Reads and writes uncompressed and bit-field bitmaps, either as BMP files or as DIBs, which lack
 * the 14-byte file header. ReadBmpLayout does the parsing and bounds checks for both readers:
 * ReadBmpInfo only reports its result, while ReadBmpImage goes on to copy or expand the rows.
 * Palette pictures become 32-bit ones. WriteBmpImage decodes the top level to floats, encodes it
 * as 24 or 32 bits and lays out headers and rows itself. The functions fill their output only on
 * success.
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
// A bitmap header begins with its own size, so these sizes also tell the header versions apart.
constexpr uint32_t BMP_FILE_HEADER_SIZE = 14;
constexpr uint32_t BMP_CORE_HEADER_SIZE = 12;
constexpr uint32_t BMP_INFO_HEADER_SIZE = 40;
constexpr uint32_t BMP_V4_HEADER_SIZE = 108;
constexpr uint32_t BMP_RGB = 0;
constexpr uint32_t BMP_BITFIELDS = 3;
constexpr uint32_t BMP_ALPHABITFIELDS = 6;

// An entry matches only when the bit count and all four masks agree; the A and X variants of a
// layout differ in the alpha mask alone.
struct SBmpMaskFormat
{
    uint32_t bits;
    uint32_t red, green, blue, alpha;
    D3DFORMAT format;
};

// Bit-field layouts kept as they are; the masks of the file name the format.
const SBmpMaskFormat BMP_MASK_FORMATS[] = {
    {16, 0xF800, 0x07E0, 0x001F, 0, D3DFMT_R5G6B5},
    {16, 0x7C00, 0x03E0, 0x001F, 0x8000, D3DFMT_A1R5G5B5},
    {16, 0x7C00, 0x03E0, 0x001F, 0, D3DFMT_X1R5G5B5},
    {16, 0x0F00, 0x00F0, 0x000F, 0xF000, D3DFMT_A4R4G4B4},
    {16, 0x0F00, 0x00F0, 0x000F, 0, D3DFMT_X4R4G4B4},
    {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, D3DFMT_A8R8G8B8},
    {32, 0xFF0000, 0xFF00, 0xFF, 0, D3DFMT_X8R8G8B8},
    {32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u, D3DFMT_A8B8G8R8},
    {32, 0xFF, 0xFF00, 0xFF0000, 0, D3DFMT_X8B8G8R8},
};

// What ReadBmpLayout learns from the headers. The offsets have been checked against the byte count
// only once it has returned S_OK.
struct SBmpLayout
{
    uint32_t width = 0;
    uint32_t height = 0;
    bool topDown = false;
    uint32_t bits = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    size_t paletteOffset = 0;   // from the start of the bytes
    uint32_t paletteEntries = 0;
    uint32_t paletteEntryBytes = 4;
    size_t texelOffset = 0;
    size_t rowBytes = 0;        // padded to four bytes
};

HRESULT ReadBmpLayout(const uint8_t* bytes, size_t size, bool dib, const char* name, SBmpLayout& layout)
{
    CByteReader reader(bytes, size);
    uint32_t declaredOffset = 0;
    if (!dib) {
        if (reader.U8() != 'B' || reader.U8() != 'M') {
            return RefuseImageFile(name, "not a BMP file");
        }
        // Passes over the file size and the reserved fields; the offset of the texels follows at
        // byte 10.
        reader.Skip(8);
        declaredOffset = reader.U32();
    }
    const size_t headerStart = reader.GetPosition();
    const uint32_t headerSize = reader.U32();
    // Held in 64 bits, so negating a height read from the file cannot overflow.
    int64_t width = 0;
    int64_t height = 0;
    uint32_t planes = 0;
    uint32_t compression = BMP_RGB;
    uint32_t used = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    if (headerSize == BMP_CORE_HEADER_SIZE) {
        // Core headers have 16-bit dimensions and three-byte palette entries, and no compression
        // or colour count, so those keep their defaults. The cast keeps the sign, which the height
        // check below relies on.
        width = int16_t(reader.U16());
        height = int16_t(reader.U16());
        planes = reader.U16();
        layout.bits = reader.U16();
        layout.paletteEntryBytes = 3;
    } else if (headerSize >= BMP_INFO_HEADER_SIZE && headerSize <= 124) {
        width = reader.I32();
        height = reader.I32();
        planes = reader.U16();
        layout.bits = reader.U16();
        compression = reader.U32();
        reader.Skip(12);   // image size, resolution
        used = reader.U32();
        reader.Skip(4);    // important colours
        // Version 4 and 5 headers hold the masks; the version 1 header is
        // followed by them when the compression asks for bit fields.
        const uint32_t maskCount = headerSize >= 56 ? 4 : headerSize >= 52 ? 3 : 0;
        // The reader stands 40 bytes into the header here, which is where the longer versions keep
        // their masks. Headers of 41 to 51 bytes read none, so bit fields with them match no known
        // format and are refused.
        for (uint32_t i = 0; i < maskCount; ++i) {
            masks[i] = reader.U32();
        }
        reader.Seek(headerStart + headerSize);
        if (headerSize == BMP_INFO_HEADER_SIZE && (compression == BMP_BITFIELDS || compression == BMP_ALPHABITFIELDS)) {
            // Three masks leave the alpha mask 0, so a 40-byte header with plain bit fields can
            // only name a format without alpha.
            const uint32_t count = compression == BMP_ALPHABITFIELDS ? 4 : 3;
            for (uint32_t i = 0; i < count; ++i) {
                masks[i] = reader.U32();
            }
        }
    } else {
        return RefuseImageFile(name, "unsupported bitmap header of %u bytes", headerSize);
    }
    // One test covers every read above; no value from the header is used for the layout before it.
    if (reader.HasFailed()) {
        return RefuseImageFile(name, "truncated bitmap header");
    }
    // Leaves the reader behind the header and behind masks that follow it, which is where the
    // palette starts.
    reader.Seek(headerStart + headerSize);
    if (headerSize == BMP_INFO_HEADER_SIZE && (compression == BMP_BITFIELDS || compression == BMP_ALPHABITFIELDS)) {
        reader.Skip(compression == BMP_ALPHABITFIELDS ? 16 : 12);
    }
    if (planes != 1 || width <= 0 || height == 0 || height == INT32_MIN) {
        return RefuseImageFile(name, "bitmap of %lldx%lld with %u planes", static_cast<long long>(width),
                               static_cast<long long>(height), planes);
    }
    layout.width = uint32_t(width);
    // A negative height marks rows stored top first: -480 gives 480 rows with topDown set.
    layout.topDown = height < 0;
    layout.height = uint32_t(height < 0 ? -height : height);
    HRESULT hr = CheckImageFileSize(name, layout.width, layout.height, 1, 1);
    if (FAILED(hr)) {
        return hr;
    }
    const bool bitFields = compression == BMP_BITFIELDS || compression == BMP_ALPHABITFIELDS;
    // Refuses run-length compression, and bit fields at depths other than 16 and 32.
    if (compression != BMP_RGB && !(bitFields && (layout.bits == 16 || layout.bits == 32))) {
        return RefuseImageFile(name, "unsupported bitmap compression %u with %u bits", compression, layout.bits);
    }
    switch (layout.bits) {
    case 1:
    case 4:
    case 8:
        layout.format = D3DFMT_X8R8G8B8;
        // A colour count of 0 means the full palette, so 4 bits give 16 entries. A smaller count
        // is allowed; ReadBmpImage then checks each index against it.
        layout.paletteEntries = used != 0 ? used : 1u << layout.bits;
        if (layout.paletteEntries > 256) {
            return RefuseImageFile(name, "bitmap palette of %u colours", layout.paletteEntries);
        }
        break;
    case 16:
        layout.format = D3DFMT_X1R5G5B5;
        break;
    case 24:
        layout.format = D3DFMT_R8G8B8;
        break;
    case 32:
        layout.format = D3DFMT_X8R8G8B8;
        break;
    default:
        return RefuseImageFile(name, "unsupported bitmap of %u bits", layout.bits);
    }
    if (bitFields) {
        // The masks replace the default format of the bit depth. Resetting it first lets the test
        // after the loop notice that no entry matched.
        layout.format = D3DFMT_UNKNOWN;
        for (const SBmpMaskFormat& known : BMP_MASK_FORMATS) {
            if (known.bits == layout.bits && known.red == masks[0] && known.green == masks[1] &&
                known.blue == masks[2] && known.alpha == masks[3]) {
                layout.format = known.format;
                break;
            }
        }
        if (layout.format == D3DFMT_UNKNOWN) {
            return RefuseImageFile(name, "unsupported bitmap masks %08X %08X %08X %08X", masks[0], masks[1],
                                   masks[2], masks[3]);
        }
    }
    layout.paletteOffset = reader.GetPosition();
    // Rounds a row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, so (72 + 31) / 32 =
    // 3 words, or 12 bytes.
    layout.rowBytes = (size_t(layout.width) * layout.bits + 31) / 32 * 4;
    const size_t paletteEnd = layout.paletteOffset + size_t(layout.paletteEntries) * layout.paletteEntryBytes;
    // A DIB has no declared offset, so its texels follow the palette directly; a file that
    // declares 0 is treated the same way.
    layout.texelOffset = dib || declaredOffset == 0 ? paletteEnd : declaredOffset;
    // The order matters: texelOffset is known to be within size before it is subtracted, so the
    // unsigned difference cannot wrap.
    if (paletteEnd > size || layout.texelOffset < paletteEnd || layout.texelOffset > size ||
        layout.rowBytes * layout.height > size - layout.texelOffset) {
        return RefuseImageFile(name, "truncated bitmap: %ux%u at %u bits needs %zu bytes after offset %zu, %zu there",
                               layout.width, layout.height, layout.bits, layout.rowBytes * layout.height,
                               layout.texelOffset, size > layout.texelOffset ? size - layout.texelOffset : 0);
    }
    return S_OK;
}
} // namespace

// Tests for a known header size and a plane count of 1, since a DIB has no signature. It is
// stricter than ReadBmpLayout, which takes any size from 40 to 124: a 64-byte header is not
// recognised here.
bool LooksLikeDib(const uint8_t* bytes, size_t size)
{
    CByteReader reader(bytes, size);
    const uint32_t headerSize = reader.U32();
    if (headerSize == BMP_CORE_HEADER_SIZE) {
        // Width and height take 2 bytes each in the core header and 4 each in the others; the
        // plane count comes next in both.
        reader.Skip(4);
    } else if (headerSize == BMP_INFO_HEADER_SIZE || headerSize == 52 || headerSize == 56 ||
               headerSize == BMP_V4_HEADER_SIZE || headerSize == 124) {
        reader.Skip(8);
    } else {
        return false;
    }
    return reader.U16() == 1 && !reader.HasFailed();
}

HRESULT ReadBmpInfo(const uint8_t* bytes, size_t size, bool dib, const char* name, SImageInfo& info)
{
    SBmpLayout layout;
    const HRESULT hr = ReadBmpLayout(bytes, size, dib, name, layout);
    if (FAILED(hr)) {
        return hr;
    }
    // Reset only after the layout was accepted, so a refused file leaves the caller's record
    // alone. Palette indices are not looked at, so ReadBmpImage can still refuse a picture
    // described here.
    info = SImageInfo();
    info.width = layout.width;
    info.height = layout.height;
    info.depth = 1;
    info.mipLevels = 1;
    info.format = layout.format;
    info.resourceType = D3DRTYPE_TEXTURE;
    info.fileFormat = dib ? IMAGE_FILE_DIB : IMAGE_FILE_BMP;
    return S_OK;
}

HRESULT ReadBmpImage(const uint8_t* bytes, size_t size, bool dib, const char* name, CImage& out)
{
    SBmpLayout layout;
    HRESULT hr = ReadBmpLayout(bytes, size, dib, name, layout);
    if (FAILED(hr)) {
        return hr;
    }
    // Filled locally and swapped into the output at the end; a bad index halfway through leaves
    // the caller's image unchanged.
    CImage image;
    hr = image.Create(D3DRTYPE_TEXTURE, layout.format, layout.width, layout.height, 1, 1);
    if (FAILED(hr)) {
        return hr;
    }
    const SImageLevel level = image.GetLevel(0, 0);
    const uint8_t* palette = bytes + layout.paletteOffset;
    for (uint32_t y = 0; y < layout.height; ++y) {
        // Rows of the result run from the top. In a bottom-up file of 4 rows, row 0 is therefore
        // read from stored row 3.
        const uint8_t* row = bytes + layout.texelOffset + size_t(layout.topDown ? y : layout.height - 1 - y) *
                                                              layout.rowBytes;
        uint8_t* to = level.data + size_t(y) * level.rowPitch;
        if (layout.bits > 8) {
            // Deeper pixels already have the layout of the chosen format. The copy length is the
            // image's pitch, not the padded rowBytes of the file.
            std::memcpy(to, row, level.rowPitch);
            continue;
        }
        for (uint32_t x = 0; x < layout.width; ++x) {
            const uint32_t bitOffset = x * layout.bits;
            // The leftmost pixel sits in the highest bits. At 4 bits, pixel 2 has bit offset 8 and
            // takes byte 1 shifted by 4, while pixel 3 has offset 12 and takes the same byte
            // shifted by 0.
            const uint32_t index = (row[bitOffset / 8] >> (8 - layout.bits - bitOffset % 8)) & ((1u << layout.bits) - 1);
            if (index >= layout.paletteEntries) {
                return RefuseImageFile(name, "bitmap colour index %u outside its palette of %u", index,
                                       layout.paletteEntries);
            }
            const uint8_t* entry = palette + size_t(index) * layout.paletteEntryBytes;
            // Palette entries are stored blue, green, red, which is also the byte order of
            // X8R8G8B8 in memory. A fourth entry byte is ignored and the unused channel is set to
            // 0xFF.
            to[x * 4 + 0] = entry[0];
            to[x * 4 + 1] = entry[1];
            to[x * 4 + 2] = entry[2];
            to[x * 4 + 3] = 0xFF;
        }
    }
    out.Swap(image);
    return S_OK;
}

HRESULT WriteBmpImage(const CImage& image, bool dib, const char* name, std::vector<uint8_t>& out)
{
    const SPixelFormatInfo* info = FindPixelFormat(image.GetFormat());
    if (image.IsEmpty() || info == nullptr) {
        return RefuseImageFile(name, "no picture to write as a bitmap");
    }
    // 24 bits without alpha; 32 bits in bit fields with an alpha mask (which
    // needs the version 4 header) with it. Bottom row first, as readers expect.
    const bool alpha = info->hasAlpha;
    const D3DFORMAT format = alpha ? D3DFMT_A8R8G8B8 : D3DFMT_R8G8B8;
    // Only this level is written; further mip levels do not reach the bitmap.
    const SImageLevel top = image.GetLevel(0, 0);
    CImage picture;
    std::vector<float> rgba;
    if (FAILED(picture.Create(D3DRTYPE_TEXTURE, format, top.width, top.height, 1, 1)) ||
        !DecodeLevel(image.GetFormat(), SImageLevel{top.data, top.width, top.height, 1, top.rowPitch, top.rowCount,
                                                    top.slicePitch, top.slicePitch},
                     rgba) ||
        !EncodeLevel(format, rgba.data(), picture.GetLevel(0, 0))) {
        return RefuseImageFile(name, "format %u cannot be written as a bitmap", image.GetFormat());
    }
    const SImageLevel texels = picture.GetLevel(0, 0);
    const uint32_t headerSize = alpha ? BMP_V4_HEADER_SIZE : BMP_INFO_HEADER_SIZE;
    // Pads rows to four bytes as the format demands: a pitch of 15 becomes 16.
    const size_t rowBytes = (size_t(texels.rowPitch) + 3) / 4 * 4;
    const size_t dataSize = rowBytes * texels.height;
    const size_t fileHeader = dib ? 0 : BMP_FILE_HEADER_SIZE;
    // Zeroed at the start, so row padding and header fields not set below, such as the colour
    // count, are 0.
    std::vector<uint8_t> bytes(fileHeader + headerSize + dataSize, 0);
    // Writes bytes low first, whatever the byte order of the machine.
    auto put16 = [&bytes](size_t at, uint32_t value) {
        bytes[at] = uint8_t(value);
        bytes[at + 1] = uint8_t(value >> 8);
    };
    auto put32 = [&put16](size_t at, uint32_t value) {
        put16(at, value & 0xFFFF);
        put16(at + 2, value >> 16);
    };
    if (!dib) {
        bytes[0] = 'B';
        bytes[1] = 'M';
        put32(2, uint32_t(bytes.size()));
        // Texels follow the header directly, since neither output depth has a palette.
        put32(10, uint32_t(fileHeader + headerSize));
    }
    // Header fields are placed relative to this, so the same offsets serve a DIB, where it is 0.
    const size_t h = fileHeader;
    put32(h, headerSize);
    put32(h + 4, texels.width);
    put32(h + 8, texels.height);
    put16(h + 12, 1);
    put16(h + 14, alpha ? 32 : 24);
    put32(h + 16, alpha ? BMP_BITFIELDS : BMP_RGB);
    put32(h + 20, uint32_t(dataSize));
    // The field counts pixels per metre: 72 / 0.0254 is about 2835.
    put32(h + 24, 2835);   // 72 dots per inch
    put32(h + 28, 2835);
    if (alpha) {
        // These masks lie inside the 108-byte header. They equal the A8R8G8B8 entry of
        // BMP_MASK_FORMATS, so ReadBmpLayout gives the same format back.
        put32(h + 40, 0x00FF0000);
        put32(h + 44, 0x0000FF00);
        put32(h + 48, 0x000000FF);
        put32(h + 52, 0xFF000000u);
        put32(h + 56, 0x73524742);   // 'sRGB'
    }
    for (uint32_t y = 0; y < texels.height; ++y) {
        // The height above is written as positive, which means bottom row first, so row 0 goes to
        // the last place.
        std::memcpy(&bytes[fileHeader + headerSize + size_t(texels.height - 1 - y) * rowBytes],
                    texels.data + size_t(y) * texels.rowPitch, texels.rowPitch);
    }
    out.swap(bytes);
    return S_OK;
}
