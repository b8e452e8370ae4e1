#include "engine/Renderer/Image/ImageCodecs.h"

#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageConvert.h"
#include "engine/Renderer/Image/PixelFormat.h"

#include <png.h>

#include <new>

using namespace platform;

namespace
{
// libpng's simplified reader keeps what it allocated in the record until
// png_image_free; this frees it on every path.
struct SPngImageRecord
{
    png_image image{};
    SPngImageRecord()
    {
        image.version = PNG_IMAGE_VERSION;
    }
    ~SPngImageRecord() { png_image_free(&image); }
};

// The texel format a PNG reads into, and the layout asked of libpng for it.
// Sixteen-bit files keep 16 bits; libpng's simplified reader takes their
// samples as linear, as it does for every 16-bit file without a gamma chunk.
void ChoosePngLayout(uint32_t pngFormat, D3DFORMAT& format, uint32_t& request)
{
    const bool colour = (pngFormat & PNG_FORMAT_FLAG_COLOR) != 0;
    const bool alpha = (pngFormat & PNG_FORMAT_FLAG_ALPHA) != 0;
    if ((pngFormat & PNG_FORMAT_FLAG_LINEAR) != 0) {
        if (!colour && !alpha) {
            format = D3DFMT_L16;
            request = PNG_FORMAT_LINEAR_Y;
        } else {
            format = D3DFMT_A16B16G16R16;
            request = PNG_FORMAT_LINEAR_RGB_ALPHA;
        }
        return;
    }
    if (colour) {
        format = alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        request = PNG_FORMAT_BGRA;
    } else {
        format = alpha ? D3DFMT_A8L8 : D3DFMT_L8;
        request = alpha ? PNG_FORMAT_GA : PNG_FORMAT_GRAY;
    }
}

HRESULT BeginPngRead(const uint8_t* bytes, size_t size, const char* name, SPngImageRecord& record)
{
    if (!png_image_begin_read_from_memory(&record.image, bytes, size)) {
        return RefuseImageFile(name, "damaged PNG header (%s)", record.image.message);
    }
    return CheckImageFileSize(name, record.image.width, record.image.height, 1, 1);
}
} // namespace

HRESULT ReadPngInfo(const uint8_t* bytes, size_t size, const char* name, SImageInfo& info)
{
    SPngImageRecord record;
    const HRESULT hr = BeginPngRead(bytes, size, name, record);
    if (FAILED(hr)) {
        return hr;
    }
    uint32_t request = 0;
    info = SImageInfo();
    ChoosePngLayout(record.image.format, info.format, request);
    info.width = record.image.width;
    info.height = record.image.height;
    info.depth = 1;
    info.mipLevels = 1;
    info.resourceType = D3DRTYPE_TEXTURE;
    info.fileFormat = IMAGE_FILE_PNG;
    return S_OK;
}

HRESULT ReadPngImage(const uint8_t* bytes, size_t size, const char* name, CImage& out)
{
    SPngImageRecord record;
    HRESULT hr = BeginPngRead(bytes, size, name, record);
    if (FAILED(hr)) {
        return hr;
    }
    // Deflate packs at most 1032 bytes into one and a row's samples take at
    // least one bit a texel: a file far too small for its declared size is
    // refused before the texels are allocated.
    const uint64_t texels = uint64_t(record.image.width) * record.image.height;
    if (texels > uint64_t(size) * 8 * 1032) {
        return RefuseImageFile(name, "PNG of %ux%u in %zu bytes", record.image.width, record.image.height, size);
    }
    D3DFORMAT format = D3DFMT_UNKNOWN;
    uint32_t request = 0;
    ChoosePngLayout(record.image.format, format, request);
    record.image.format = request;
    CImage image;
    hr = image.Create(D3DRTYPE_TEXTURE, format, record.image.width, record.image.height, 1, 1);
    if (FAILED(hr)) {
        return hr;
    }
    const SImageLevel level = image.GetLevel(0, 0);
    if (PNG_IMAGE_SIZE(record.image) != level.size) {
        return RefuseImageFile(name, "PNG layout of %zu bytes", size_t(PNG_IMAGE_SIZE(record.image)));
    }
    if (!png_image_finish_read(&record.image, nullptr, level.data, 0, nullptr)) {
        return RefuseImageFile(name, "damaged PNG data (%s)", record.image.message);
    }
    out.Swap(image);
    return S_OK;
}

HRESULT WritePngImage(const CImage& image, const char* name, std::vector<uint8_t>& out)
{
    // Grey stays grey; every other format is written as 8-bit RGB, with
    // alpha when the format has it.
    const SPixelFormatInfo* info = FindPixelFormat(image.GetFormat());
    if (image.IsEmpty() || info == nullptr) {
        return RefuseImageFile(name, "no picture to write as PNG");
    }
    D3DFORMAT format = info->hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_R8G8B8;
    uint32_t pngFormat = info->hasAlpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    if (image.GetFormat() == D3DFMT_L8 || image.GetFormat() == D3DFMT_A8L8) {
        format = image.GetFormat();
        pngFormat = format == D3DFMT_L8 ? PNG_FORMAT_GRAY : PNG_FORMAT_GA;
    }
    const SImageLevel top = image.GetLevel(0, 0);
    CImage picture;
    std::vector<float> rgba;
    if (FAILED(picture.Create(D3DRTYPE_TEXTURE, format, top.width, top.height, 1, 1)) ||
        !DecodeLevel(image.GetFormat(), SImageLevel{top.data, top.width, top.height, 1, top.rowPitch, top.rowCount,
                                                    top.slicePitch, top.slicePitch},
                     rgba) ||
        !EncodeLevel(format, rgba.data(), picture.GetLevel(0, 0))) {
        return RefuseImageFile(name, "format %u cannot be written as PNG", image.GetFormat());
    }
    SPngImageRecord record;
    record.image.width = top.width;
    record.image.height = top.height;
    record.image.format = pngFormat;
    png_alloc_size_t length = 0;
    const uint8_t* texels = picture.GetBytes().data();
    if (!png_image_write_to_memory(&record.image, nullptr, &length, 0, texels, 0, nullptr)) {
        return RefuseImageFile(name, "PNG writer failed (%s)", record.image.message);
    }
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(length);
    } catch (const std::bad_alloc&) {
        return RefuseImageFile(name, "no memory for %zu bytes of PNG", size_t(length));
    }
    if (!png_image_write_to_memory(&record.image, bytes.data(), &length, 0, texels, 0, nullptr)) {
        return RefuseImageFile(name, "PNG writer failed (%s)", record.image.message);
    }
    bytes.resize(length);
    out.swap(bytes);
    return S_OK;
}
