#include "engine/Renderer/Image/ImageCodecs.h"

#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageConvert.h"

// jpeglib.h names FILE without including its header.
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>

using namespace platform;

namespace
{
// libjpeg reports a fatal error by calling error_exit, which must not
// return: it jumps back to the setjmp of the one function below that runs
// the library. Warnings (a truncated or corrupt stream, which libjpeg would
// otherwise fill with grey) are counted and fail the read.
struct SJpegErrors
{
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int warnings;
};

void OnJpegError(j_common_ptr info)
{
    SJpegErrors* errors = reinterpret_cast<SJpegErrors*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void OnJpegMessage(j_common_ptr info, int level)
{
    SJpegErrors* errors = reinterpret_cast<SJpegErrors*>(info->err);
    if (level < 0 && errors->warnings++ == 0) {
        info->err->format_message(info, errors->message);
    }
}

void BindJpegErrors(SJpegErrors& errors)
{
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnJpegError;
    errors.manager.emit_message = OnJpegMessage;
    errors.message[0] = '\0';
    errors.warnings = 0;
}

// What one decode needs, kept outside the function that may jump so that no
// object with a destructor lives in its frame.
struct SJpegDecode
{
    const uint8_t* bytes;
    size_t size;
    bool headerOnly;
    uint32_t width;
    uint32_t height;
    bool grey;
    CImage* image;   // created by the caller's callback below once the size is known
    HRESULT (*makeImage)(SJpegDecode& job);
    const char* name;
    HRESULT result;
};

// Runs libjpeg; 0 when it finished, 1 after a fatal error (errors.message).
int RunJpegDecode(SJpegDecode& job, SJpegErrors& errors)
{
    jpeg_decompress_struct info;
    info.err = &errors.manager;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return 1;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, job.bytes, static_cast<unsigned long>(job.size));
    jpeg_read_header(&info, TRUE);
    job.width = info.image_width;
    job.height = info.image_height;
    job.grey = info.jpeg_color_space == JCS_GRAYSCALE;
    if (job.headerOnly || info.num_components == 4) {
        job.result = info.num_components == 4 ? E_NOTIMPL : S_OK;
        jpeg_destroy_decompress(&info);
        return 0;
    }
    job.result = job.makeImage(job);
    if (FAILED(job.result)) {
        jpeg_destroy_decompress(&info);
        return 0;
    }
    info.out_color_space = job.grey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    const SImageLevel level = job.image->GetLevel(0, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = level.data + size_t(info.output_scanline) * level.rowPitch;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return 0;
}

HRESULT MakeJpegImage(SJpegDecode& job)
{
    HRESULT hr = CheckImageFileSize(job.name, job.width, job.height, 1, 1);
    if (FAILED(hr)) {
        return hr;
    }
    // A JPEG spends at least a few bits on each 8x8 block: a file far too
    // small for its declared size is refused before the texels are allocated.
    const uint64_t blocks = (uint64_t(job.width) + 7) / 8 * ((uint64_t(job.height) + 7) / 8);
    if (blocks > uint64_t(job.size) * 8) {
        return RefuseImageFile(job.name, "JPEG of %ux%u in %zu bytes", job.width, job.height, job.size);
    }
    return job.image->Create(D3DRTYPE_TEXTURE, job.grey ? D3DFMT_L8 : D3DFMT_X8R8G8B8, job.width, job.height, 1, 1);
}

HRESULT DecodeJpeg(const uint8_t* bytes, size_t size, const char* name, bool headerOnly, CImage* image,
                   uint32_t& width, uint32_t& height, bool& grey)
{
    SJpegErrors errors;
    BindJpegErrors(errors);
    SJpegDecode job{bytes, size, headerOnly, 0, 0, false, image, MakeJpegImage, name, S_OK};
    if (RunJpegDecode(job, errors) != 0) {
        return RefuseImageFile(name, "damaged JPEG (%s)", errors.message);
    }
    if (job.result == E_NOTIMPL) {
        return RefuseImageFile(name, "CMYK JPEG is not supported");
    }
    if (FAILED(job.result)) {
        return job.result;
    }
    if (errors.warnings > 0) {
        return RefuseImageFile(name, "damaged JPEG (%s)", errors.message);
    }
    width = job.width;
    height = job.height;
    grey = job.grey;
    return S_OK;
}

// Runs the compressor; 0 when it finished, 1 after a fatal error.
int RunJpegEncode(const CImage& picture, SJpegErrors& errors, unsigned char** memory, unsigned long* length)
{
    jpeg_compress_struct info;
    info.err = &errors.manager;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&info);
        return 1;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, memory, length);
    const bool grey = picture.GetFormat() == D3DFMT_L8;
    info.image_width = picture.GetWidth();
    info.image_height = picture.GetHeight();
    info.input_components = grey ? 1 : 4;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    // High enough that a saved screen shot shows no blocks.
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    const SImageLevel level = picture.GetLevel(0, 0);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = level.data + size_t(info.next_scanline) * level.rowPitch;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return 0;
}
} // namespace

HRESULT ReadJpegInfo(const uint8_t* bytes, size_t size, const char* name, SImageInfo& info)
{
    uint32_t width = 0;
    uint32_t height = 0;
    bool grey = false;
    HRESULT hr = DecodeJpeg(bytes, size, name, true, nullptr, width, height, grey);
    if (FAILED(hr)) {
        return hr;
    }
    hr = CheckImageFileSize(name, width, height, 1, 1);
    if (FAILED(hr)) {
        return hr;
    }
    info = SImageInfo();
    info.width = width;
    info.height = height;
    info.depth = 1;
    info.mipLevels = 1;
    info.format = grey ? D3DFMT_L8 : D3DFMT_X8R8G8B8;
    info.resourceType = D3DRTYPE_TEXTURE;
    info.fileFormat = IMAGE_FILE_JPG;
    return S_OK;
}

HRESULT ReadJpegImage(const uint8_t* bytes, size_t size, const char* name, CImage& out)
{
    CImage image;
    uint32_t width = 0;
    uint32_t height = 0;
    bool grey = false;
    const HRESULT hr = DecodeJpeg(bytes, size, name, false, &image, width, height, grey);
    if (FAILED(hr)) {
        return hr;
    }
    out.Swap(image);
    return S_OK;
}

HRESULT WriteJpegImage(const CImage& image, const char* name, std::vector<uint8_t>& out)
{
    if (image.IsEmpty()) {
        return RefuseImageFile(name, "no picture to write as JPEG");
    }
    // JPEG holds no alpha: colour is written as BGRX, grey as grey.
    const D3DFORMAT format = image.GetFormat() == D3DFMT_L8 ? D3DFMT_L8 : D3DFMT_X8R8G8B8;
    const SImageLevel top = image.GetLevel(0, 0);
    CImage picture;
    std::vector<float> rgba;
    if (FAILED(picture.Create(D3DRTYPE_TEXTURE, format, top.width, top.height, 1, 1)) ||
        !DecodeLevel(image.GetFormat(), SImageLevel{top.data, top.width, top.height, 1, top.rowPitch, top.rowCount,
                                                    top.slicePitch, top.slicePitch},
                     rgba) ||
        !EncodeLevel(format, rgba.data(), picture.GetLevel(0, 0))) {
        return RefuseImageFile(name, "format %u cannot be written as JPEG", image.GetFormat());
    }
    SJpegErrors errors;
    BindJpegErrors(errors);
    unsigned char* memory = nullptr;
    unsigned long length = 0;
    const int failed = RunJpegEncode(picture, errors, &memory, &length);
    if (failed == 0 && memory != nullptr) {
        out.assign(memory, memory + length);
    }
    std::free(memory);
    if (failed != 0) {
        return RefuseImageFile(name, "JPEG writer failed (%s)", errors.message);
    }
    return S_OK;
}
