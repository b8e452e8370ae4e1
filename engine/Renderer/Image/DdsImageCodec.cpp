/*
 * Converts between DDS texture files and CImage. One parser turns the header into an SDdsLayout,
 * which holds the image description and the offset of the texels. The info reader returns just the
 * description, and the image reader creates an image from it and copies the texels in one block.
 * That copy relies on the parser having succeeded, since the parser is where the declared texels
 * are compared with the bytes present. The writer uses the same format table in the other
 * direction and emits its fields in the order the parser reads them, so a change to one side needs
 * the same change in the other.
 */
#include "engine/Renderer/Image/ImageCodecs.h"

#include "engine/Renderer/Image/ByteReader.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/PixelFormat.h"

#include <cstring>

using namespace platform;

namespace
{
constexpr uint32_t DDS_MAGIC = MakeFourCC('D', 'D', 'S', ' ');
// Counted from after the magic, so the texels begin at byte 4 + 124 = 128.
constexpr uint32_t DDS_HEADER_SIZE = 124;
constexpr uint32_t DDS_PIXEL_FORMAT_SIZE = 32;
// Header flags.
constexpr uint32_t DDSD_CAPS = 0x1;
constexpr uint32_t DDSD_HEIGHT = 0x2;
constexpr uint32_t DDSD_WIDTH = 0x4;
constexpr uint32_t DDSD_PITCH = 0x8;
constexpr uint32_t DDSD_PIXELFORMAT = 0x1000;
constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t DDSD_LINEARSIZE = 0x80000;
constexpr uint32_t DDSD_DEPTH = 0x800000;
// Pixel format flags.
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_ALPHA = 0x2;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_RGB = 0x40;
constexpr uint32_t DDPF_LUMINANCE = 0x20000;
// Capabilities.
constexpr uint32_t DDSCAPS_COMPLEX = 0x8;
constexpr uint32_t DDSCAPS_TEXTURE = 0x1000;
constexpr uint32_t DDSCAPS_MIPMAP = 0x400000;
constexpr uint32_t DDSCAPS2_CUBEMAP = 0x200;
// Six adjacent bits, one for each cube face.
constexpr uint32_t DDSCAPS2_ALL_FACES = 0xFC00;
constexpr uint32_t DDSCAPS2_VOLUME = 0x200000;

// One row serves both directions: the reader searches by the description to get the format, the
// writer by the format to get the description. Rows with DDPF_FOURCC leave bits and masks at 0,
// and the others leave fourCC at 0.
struct SDdsPixelFormat
{
    D3DFORMAT format;
    uint32_t flags;
    uint32_t fourCC;
    uint32_t bits;
    uint32_t red, green, blue, alpha;
};

// How each format is described in a file. Formats without a mask layout
// are named by their format number in the four-character-code field.
const SDdsPixelFormat DDS_FORMATS[] = {
    {D3DFMT_A8R8G8B8, DDPF_RGB | DDPF_ALPHAPIXELS, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u},
    {D3DFMT_X8R8G8B8, DDPF_RGB, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0},
    {D3DFMT_A8B8G8R8, DDPF_RGB | DDPF_ALPHAPIXELS, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u},
    {D3DFMT_X8B8G8R8, DDPF_RGB, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0},
    {D3DFMT_R8G8B8, DDPF_RGB, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0},
    {D3DFMT_R5G6B5, DDPF_RGB, 0, 16, 0xF800, 0x07E0, 0x001F, 0},
    {D3DFMT_A1R5G5B5, DDPF_RGB | DDPF_ALPHAPIXELS, 0, 16, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {D3DFMT_X1R5G5B5, DDPF_RGB, 0, 16, 0x7C00, 0x03E0, 0x001F, 0},
    {D3DFMT_A4R4G4B4, DDPF_RGB | DDPF_ALPHAPIXELS, 0, 16, 0x0F00, 0x00F0, 0x000F, 0xF000},
    {D3DFMT_X4R4G4B4, DDPF_RGB, 0, 16, 0x0F00, 0x00F0, 0x000F, 0},
    {D3DFMT_A2B10G10R10, DDPF_RGB | DDPF_ALPHAPIXELS, 0, 32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000u},
    {D3DFMT_A2R10G10B10, DDPF_RGB | DDPF_ALPHAPIXELS, 0, 32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000u},
    {D3DFMT_G16R16, DDPF_RGB, 0, 32, 0xFFFF, 0xFFFF0000u, 0, 0},
    {D3DFMT_A8, DDPF_ALPHA, 0, 8, 0, 0, 0, 0xFF},
    {D3DFMT_L8, DDPF_LUMINANCE, 0, 8, 0xFF, 0, 0, 0},
    {D3DFMT_A8L8, DDPF_LUMINANCE | DDPF_ALPHAPIXELS, 0, 16, 0xFF, 0, 0, 0xFF00},
    {D3DFMT_L16, DDPF_LUMINANCE, 0, 16, 0xFFFF, 0, 0, 0},
    {D3DFMT_DXT1, DDPF_FOURCC, D3DFMT_DXT1, 0, 0, 0, 0, 0},
    {D3DFMT_DXT2, DDPF_FOURCC, D3DFMT_DXT2, 0, 0, 0, 0, 0},
    {D3DFMT_DXT3, DDPF_FOURCC, D3DFMT_DXT3, 0, 0, 0, 0, 0},
    {D3DFMT_DXT4, DDPF_FOURCC, D3DFMT_DXT4, 0, 0, 0, 0, 0},
    {D3DFMT_DXT5, DDPF_FOURCC, D3DFMT_DXT5, 0, 0, 0, 0, 0},
    {D3DFMT_A16B16G16R16, DDPF_FOURCC, D3DFMT_A16B16G16R16, 0, 0, 0, 0, 0},
    {D3DFMT_R16F, DDPF_FOURCC, D3DFMT_R16F, 0, 0, 0, 0, 0},
    {D3DFMT_G16R16F, DDPF_FOURCC, D3DFMT_G16R16F, 0, 0, 0, 0, 0},
    {D3DFMT_A16B16G16R16F, DDPF_FOURCC, D3DFMT_A16B16G16R16F, 0, 0, 0, 0, 0},
    {D3DFMT_R32F, DDPF_FOURCC, D3DFMT_R32F, 0, 0, 0, 0, 0},
    {D3DFMT_G32R32F, DDPF_FOURCC, D3DFMT_G32R32F, 0, 0, 0, 0, 0},
    {D3DFMT_A32B32G32R32F, DDPF_FOURCC, D3DFMT_A32B32G32R32F, 0, 0, 0, 0, 0},
};

// What a parsed header yields. It is meaningful only when ReadDdsLayout succeeds, because a
// refusal part way through can leave info partly filled.
struct SDdsLayout
{
    SImageInfo info;
    size_t dataOffset = 0;
};

// Returns the first table row that matches exactly, or D3DFMT_UNKNOWN. For example, 32 bits with
// masks FF0000, FF00, FF and FF000000 but only DDPF_RGB set has its alpha taken as 0, so it passes
// over A8R8G8B8 and matches X8R8G8B8.
D3DFORMAT FindDdsFormat(uint32_t flags, uint32_t fourCC, uint32_t bits, const uint32_t masks[4])
{
    for (const SDdsPixelFormat& known : DDS_FORMATS) {
        // A four-character code outranks the masks: once the flag is set, bits and masks are
        // ignored, whatever they hold.
        if ((flags & DDPF_FOURCC) != 0) {
            if (known.flags == DDPF_FOURCC && known.fourCC == fourCC) {
                return known.format;
            }
            continue;
        }
        // The alpha mask counts only where a flag says the file has alpha.
        const uint32_t alpha = (flags & (DDPF_ALPHAPIXELS | DDPF_ALPHA)) != 0 ? masks[3] : 0;
        // DDPF_ALPHAPIXELS is left out of the kind because the alpha mask already separates those
        // rows. A file that sets the flag with a zero alpha mask therefore matches the row without
        // alpha.
        const uint32_t kind = flags & (DDPF_RGB | DDPF_LUMINANCE | DDPF_ALPHA);
        const uint32_t knownKind = known.flags & (DDPF_RGB | DDPF_LUMINANCE | DDPF_ALPHA);
        if (known.flags != DDPF_FOURCC && kind == knownKind && known.bits == bits && known.red == masks[0] &&
            known.green == masks[1] && known.blue == masks[2] && known.alpha == alpha) {
            return known.format;
        }
    }
    return D3DFMT_UNKNOWN;
}

// Reads the whole fixed header first and judges it afterwards, so the order of the reads is the
// file layout itself. Adding or dropping a read shifts each later field and the texel offset.
HRESULT ReadDdsLayout(const uint8_t* bytes, size_t size, const char* name, SDdsLayout& layout)
{
    CByteReader reader(bytes, size);
    // Input shorter than four bytes reads as zeros past its end, so it is refused here and not as
    // a truncated header.
    if (reader.U32() != DDS_MAGIC) {
        return RefuseImageFile(name, "not a DDS file");
    }
    const uint32_t headerSize = reader.U32();
    const uint32_t flags = reader.U32();
    const uint32_t height = reader.U32();
    const uint32_t width = reader.U32();
    reader.Skip(4);   // pitch or linear size: recomputed from the format
    const uint32_t depth = reader.U32();
    const uint32_t mipCount = reader.U32();
    // The eleven reserved words, which the writer fills with zeros.
    reader.Skip(44);
    const uint32_t formatSize = reader.U32();
    const uint32_t formatFlags = reader.U32();
    const uint32_t fourCC = reader.U32();
    const uint32_t bits = reader.U32();
    uint32_t masks[4];
    for (uint32_t& mask : masks) {
        mask = reader.U32();
    }
    reader.Skip(4);   // caps
    const uint32_t caps2 = reader.U32();
    reader.Skip(12);
    // This must come before the fields are judged: a failed read gives 0, and a short file would
    // otherwise be reported as having a wrong header size.
    if (reader.HasFailed()) {
        return RefuseImageFile(name, "truncated DDS header");
    }
    if (headerSize != DDS_HEADER_SIZE || formatSize != DDS_PIXEL_FORMAT_SIZE) {
        return RefuseImageFile(name, "DDS header of %u bytes, pixel format of %u", headerSize, formatSize);
    }
    // The table has no row for this code, so the lookup would refuse it too; testing it first
    // gives a clearer message.
    if ((formatFlags & DDPF_FOURCC) != 0 && fourCC == MakeFourCC('D', 'X', '1', '0')) {
        return RefuseImageFile(name, "DDS with the extended header is not supported");
    }
    SImageInfo& info = layout.info;
    info.format = FindDdsFormat(formatFlags, fourCC, bits, masks);
    if (info.format == D3DFMT_UNKNOWN) {
        return RefuseImageFile(name, "unsupported DDS pixel format (flags %X, code %08X, %u bits)", formatFlags,
                               fourCC, bits);
    }
    const bool cube = (caps2 & DDSCAPS2_CUBEMAP) != 0;
    // Both the capability bit and the depth flag are required. With just one of them the depth
    // field is ignored and the file is read as a texture of depth 1.
    const bool volume = (caps2 & DDSCAPS2_VOLUME) != 0 && (flags & DDSD_DEPTH) != 0;
    if (cube && volume) {
        return RefuseImageFile(name, "DDS both cube and volume");
    }
    // The size computed below counts six faces for a cube, which a file with fewer would not hold.
    if (cube && (caps2 & DDSCAPS2_ALL_FACES) != DDSCAPS2_ALL_FACES) {
        return RefuseImageFile(name, "DDS cube map without all six faces");
    }
    info.width = width;
    info.height = height;
    info.depth = volume ? depth : 1;
    info.resourceType = cube ? D3DRTYPE_CUBETEXTURE : volume ? D3DRTYPE_VOLUMETEXTURE : D3DRTYPE_TEXTURE;
    info.fileFormat = IMAGE_FILE_DDS;
    const uint32_t faces = cube ? 6 : 1;
    HRESULT hr = CheckImageFileSize(name, width, height, info.depth, faces);
    if (FAILED(hr)) {
        return hr;
    }
    // Catches a volume that declares depth 0 as well as empty and non-square cube sizes, before
    // the chain length and byte size are worked out from them.
    if (width == 0 || height == 0 || info.depth == 0 || (cube && width != height)) {
        return RefuseImageFile(name, "DDS of %ux%ux%u", width, height, info.depth);
    }
    // A missing flag and a count of 0 both mean the top level alone.
    info.mipLevels = (flags & DDSD_MIPMAPCOUNT) != 0 && mipCount != 0 ? mipCount : 1;
    if (info.mipLevels > CImage::GetFullChainLength(width, height, info.depth)) {
        return RefuseImageFile(name, "DDS of %ux%ux%u with %u mip levels", width, height, info.depth,
                               info.mipLevels);
    }
    // All header reads are done, so the position is now 128 and GetRemaining counts just the
    // texels.
    layout.dataOffset = reader.GetPosition();
    // Trailing bytes are accepted; only a shortage is refused. A 4x4 DXT1 texture with one level
    // needs 8 bytes, so a file of 136 bytes passes and one of 135 does not.
    const uint64_t needed = CImage::GetChainSize(info.format, width, height, info.depth, info.mipLevels) * faces;
    if (needed > reader.GetRemaining()) {
        return RefuseImageFile(name, "truncated DDS: %llu bytes of texels declared, %zu there",
                               static_cast<unsigned long long>(needed), reader.GetRemaining());
    }
    return S_OK;
}
} // namespace

// Runs the same checks as a full read, so a file with truncated texels is refused here too. On
// failure info keeps its old value.
HRESULT ReadDdsInfo(const uint8_t* bytes, size_t size, const char* name, SImageInfo& info)
{
    SDdsLayout layout;
    const HRESULT hr = ReadDdsLayout(bytes, size, name, layout);
    if (SUCCEEDED(hr)) {
        info = layout.info;
    }
    return hr;
}

// The copy length is the created image's byte count, while the parser checked GetChainSize times
// the faces. The two must stay equal, or the copy could run past the input.
HRESULT ReadDdsImage(const uint8_t* bytes, size_t size, const char* name, CImage& out)
{
    SDdsLayout layout;
    HRESULT hr = ReadDdsLayout(bytes, size, name, layout);
    if (FAILED(hr)) {
        return hr;
    }
    const SImageInfo& info = layout.info;
    CImage image;
    hr = image.Create(info.resourceType, info.format, info.width, info.height, info.depth, info.mipLevels);
    if (FAILED(hr)) {
        return hr;
    }
    // The file's order (face by face, each face's levels in order) is the
    // image's own.
    std::memcpy(image.GetLevel(0, 0).data, bytes + layout.dataOffset, image.GetBytes().size());
    // The image is built in a local and swapped in last, so a failure leaves out as it was.
    out.Swap(image);
    return S_OK;
}

// Refuses an empty image or a format without a table row, leaving out untouched. The header it
// builds is one that ReadDdsLayout accepts by its own rules on flags and faces.
HRESULT WriteDdsImage(const CImage& image, const char* name, std::vector<uint8_t>& out)
{
    const SDdsPixelFormat* described = nullptr;
    // The loop has no early exit, which is harmless to the result while each format has a single
    // row.
    for (const SDdsPixelFormat& known : DDS_FORMATS) {
        if (known.format == image.GetFormat()) {
            described = &known;
        }
    }
    if (image.IsEmpty() || described == nullptr) {
        return RefuseImageFile(name, "format %u cannot be written as DDS", image.GetFormat());
    }
    const bool cube = image.GetKind() == D3DRTYPE_CUBETEXTURE;
    const bool volume = image.GetKind() == D3DRTYPE_VOLUMETEXTURE;
    const bool block = IsBlockFormat(image.GetFormat());
    std::vector<uint8_t> bytes;
    bytes.reserve(128 + image.GetBytes().size());
    // Writes the low byte first whatever the host's byte order: 124 becomes 7C 00 00 00.
    auto put = [&bytes](uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(uint8_t(value >> (8 * i)));
        }
    };
    put(DDS_MAGIC);
    put(DDS_HEADER_SIZE);
    // The linear-size or pitch flag must agree with the value written in that field below: the
    // whole top slice for block formats, one row for the rest.
    put(DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | (block ? DDSD_LINEARSIZE : DDSD_PITCH) |
        (image.GetLevelCount() > 1 ? DDSD_MIPMAPCOUNT : 0) | (volume ? DDSD_DEPTH : 0));
    put(image.GetHeight());
    put(image.GetWidth());
    const SImageLevel top = image.GetLevel(0, 0);
    put(block ? top.slicePitch : top.rowPitch);
    put(volume ? image.GetDepth() : 0);
    // Written even when it is 1 and the mip flag is absent; the reader then falls back to the same
    // count.
    put(image.GetLevelCount());
    for (int i = 0; i < 11; ++i) {
        put(0);
    }
    put(DDS_PIXEL_FORMAT_SIZE);
    put(described->flags);
    put(described->fourCC);
    put(described->bits);
    put(described->red);
    put(described->green);
    put(described->blue);
    put(described->alpha);
    // Set when the file holds more than one plain surface: extra levels, cube faces or depth
    // slices.
    const bool complex = image.GetLevelCount() > 1 || cube || volume;
    put(DDSCAPS_TEXTURE | (complex ? DDSCAPS_COMPLEX : 0) | (image.GetLevelCount() > 1 ? DDSCAPS_MIPMAP : 0));
    // A cube names all six faces because the reader refuses one that does not.
    put(cube ? DDSCAPS2_CUBEMAP | DDSCAPS2_ALL_FACES : volume ? DDSCAPS2_VOLUME : 0);
    // Three last words bring the header to 128 bytes, where the reader expects the texels.
    put(0);
    put(0);
    put(0);
    bytes.insert(bytes.end(), image.GetBytes().begin(), image.GetBytes().end());
    out.swap(bytes);
    return S_OK;
}
