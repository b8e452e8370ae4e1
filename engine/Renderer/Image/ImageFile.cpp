/*
 * Describes, reads and writes image files by choosing a codec and leaving the format's details to
 * it. For reading, the bytes decide the format, the info reader runs first, and the fileFormat it
 * reports selects the image reader; for writing, the caller names the format. The file functions
 * load or store a whole buffer around the memory functions and pass the path as the name for log
 * lines. Results are built in locals and handed to the caller after success. Refusals made here go
 * through RefuseImageFile, which logs and returns E_FAIL in one step.
 */
#include "engine/Renderer/Image/ImageFile.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFunctions.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageCodecs.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
bool StartsWith(const uint8_t* bytes, size_t size, const char* text)
{
    // The length test comes first so that memcmp does not read past a buffer shorter than the
    // text.
    const size_t length = std::strlen(text);
    return size >= length && std::memcmp(bytes, text, length) == 0;
}

const char* NameOrUnnamed(const char* name) { return name != nullptr ? name : "(unnamed)"; }

// Reached from the default branches of the info and write switches, with a format that was
// recognised or asked for but has no codec.
HRESULT RefuseUnknown(const char* name, ImageFileFormat format)
{
    switch (format) {
    case IMAGE_FILE_PPM:
        return RefuseImageFile(name, "PPM files are not supported");
    case IMAGE_FILE_HDR:
        return RefuseImageFile(name, "HDR files are not supported");
    case IMAGE_FILE_PFM:
        return RefuseImageFile(name, "PFM files are not supported");
    default:
        return RefuseImageFile(name, "unknown image file format %u", format);
    }
}

HRESULT DetectOrRefuse(const uint8_t* bytes, size_t size, const char* name, ImageFileFormat& format)
{
    if (bytes == nullptr || size == 0) {
        return RefuseImageFile(name, "no bytes");
    }
    if (!DetectImageFileFormat(bytes, size, format)) {
        return RefuseImageFile(name, "not an image file of a known format");
    }
    return S_OK;
}
} // namespace

HRESULT RefuseImageFile(const char* name, const char* reason, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, reason);
    // Longer messages are cut at 511 characters; vsnprintf still ends the text with a zero.
    std::vsnprintf(text, sizeof(text), reason, arguments);
    va_end(arguments);
    EchoDebugMessage("ERROR: (ImageFile) %s: %s.", NameOrUnnamed(name), text);
    return E_FAIL;
}

HRESULT CheckImageFileSize(const char* name, uint64_t width, uint64_t height, uint64_t depth, uint32_t faces)
{
    // The sides are tested before the product, and || stops at the first one too large, so the
    // multiplication runs on bounded values instead of wrapping on huge declared ones. A zero side
    // passes here; CImage::Create turns it down.
    if (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE || depth > MAX_IMAGE_SIDE ||
        width * height * depth * faces > MAX_IMAGE_TEXELS) {
        return RefuseImageFile(name, "declared size %llux%llux%llu is beyond the limits",
                               static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
                               static_cast<unsigned long long>(depth));
    }
    return S_OK;
}

bool DetectImageFileFormat(const uint8_t* bytes, size_t size, ImageFileFormat& format)
{
    if (bytes == nullptr) {
        return false;
    }
    static const uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The order of the tests matters. TGA has no signature to compare, so its check comes last,
    // where it cannot claim bytes that an earlier test recognises. When nothing matches, format
    // keeps the value it had.
    if (StartsWith(bytes, size, "DDS ")) {
        format = IMAGE_FILE_DDS;
    } else if (size >= 8 && std::memcmp(bytes, PNG_SIGNATURE, 8) == 0) {
        format = IMAGE_FILE_PNG;
    } else if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        format = IMAGE_FILE_JPG;
    } else if (StartsWith(bytes, size, "BM")) {
        format = IMAGE_FILE_BMP;
    } else if (StartsWith(bytes, size, "#?RADIANCE") || StartsWith(bytes, size, "#?RGBE")) {
        format = IMAGE_FILE_HDR;
    } else if (size >= 3 && bytes[0] == 'P' && (bytes[1] == 'F' || bytes[1] == 'f') &&
               (bytes[2] == '\n' || bytes[2] == '\r' || bytes[2] == ' ')) {
        format = IMAGE_FILE_PFM;
    } else if (size >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '7' &&
               (bytes[2] == '\n' || bytes[2] == '\r' || bytes[2] == ' ' || bytes[2] == '\t')) {
        // "P" and a digit alone would match too much, so a separator must follow: "P6" and a
        // newline is PPM, while "P6x" goes on to the DIB and TGA checks.
        format = IMAGE_FILE_PPM;
    } else if (LooksLikeDib(bytes, size)) {
        format = IMAGE_FILE_DIB;
    } else if (LooksLikeTga(bytes, size)) {
        format = IMAGE_FILE_TGA;
    } else {
        return false;
    }
    return true;
}

HRESULT GetImageInfoFromMemory(const uint8_t* bytes, size_t size, const char* name, SImageInfo& info)
{
    ImageFileFormat format = IMAGE_FILE_BMP;
    HRESULT hr = DetectOrRefuse(bytes, size, name, format);
    if (FAILED(hr)) {
        return hr;
    }
    // A codec may fill part of the description before it fails; found keeps that away from the
    // caller's record.
    SImageInfo found;
    switch (format) {
    case IMAGE_FILE_BMP:
    case IMAGE_FILE_DIB:
        hr = ReadBmpInfo(bytes, size, format == IMAGE_FILE_DIB, name, found);
        break;
    case IMAGE_FILE_JPG:
        hr = ReadJpegInfo(bytes, size, name, found);
        break;
    case IMAGE_FILE_TGA:
        hr = ReadTgaInfo(bytes, size, name, found);
        break;
    case IMAGE_FILE_PNG:
        hr = ReadPngInfo(bytes, size, name, found);
        break;
    case IMAGE_FILE_DDS:
        hr = ReadDdsInfo(bytes, size, name, found);
        break;
    default:
        return RefuseUnknown(name, format);
    }
    if (SUCCEEDED(hr)) {
        info = found;
    }
    return hr;
}

HRESULT GetImageInfoFromFile(const char* path, SImageInfo& info)
{
    std::unique_ptr<char[]> buffer;
    size_t length = 0;
    if (FAILED(ReadWholeFile(path, buffer, length))) {
        return RefuseImageFile(path, "the file cannot be read");
    }
    return GetImageInfoFromMemory(reinterpret_cast<const uint8_t*>(buffer.get()), length, path, info);
}

HRESULT ReadImageFromMemory(const uint8_t* bytes, size_t size, const char* name, CImage& out, SImageInfo* info)
{
    SImageInfo found;
    // The description comes first because its fileFormat picks the reader below, so an info reader
    // has to set that field.
    HRESULT hr = GetImageInfoFromMemory(bytes, size, name, found);
    if (FAILED(hr)) {
        return hr;
    }
    CImage image;
    switch (found.fileFormat) {
    case IMAGE_FILE_BMP:
    case IMAGE_FILE_DIB:
        hr = ReadBmpImage(bytes, size, found.fileFormat == IMAGE_FILE_DIB, name, image);
        break;
    case IMAGE_FILE_JPG:
        hr = ReadJpegImage(bytes, size, name, image);
        break;
    case IMAGE_FILE_TGA:
        hr = ReadTgaImage(bytes, size, name, image);
        break;
    case IMAGE_FILE_PNG:
        hr = ReadPngImage(bytes, size, name, image);
        break;
    default:
        // Formats without a reader were refused by GetImageInfoFromMemory, which leaves DDS for
        // this branch. A newly added format needs its own case, or its bytes would go to the DDS
        // reader.
        hr = ReadDdsImage(bytes, size, name, image);
        break;
    }
    if (FAILED(hr)) {
        return hr;
    }
    // The image and the description change together, after both steps have succeeded, so the
    // caller does not get one without the other.
    out.Swap(image);
    if (info != nullptr) {
        *info = found;
    }
    return S_OK;
}

HRESULT ReadImageFromFile(const char* path, CImage& out, SImageInfo* info)
{
    std::unique_ptr<char[]> buffer;
    size_t length = 0;
    if (FAILED(ReadWholeFile(path, buffer, length))) {
        return RefuseImageFile(path, "the file cannot be read");
    }
    // The readers work on the buffer's bytes in place; it is freed when this function returns.
    return ReadImageFromMemory(reinterpret_cast<const uint8_t*>(buffer.get()), length, path, out, info);
}

HRESULT WriteImageToMemory(const CImage& image, ImageFileFormat format, const char* name, std::vector<uint8_t>& out)
{
    std::vector<uint8_t> bytes;
    HRESULT hr = E_FAIL;
    switch (format) {
    case IMAGE_FILE_BMP:
    case IMAGE_FILE_DIB:
        // BMP and DIB share one codec; the flag tells it whether to leave out the file header.
        hr = WriteBmpImage(image, format == IMAGE_FILE_DIB, name, bytes);
        break;
    case IMAGE_FILE_JPG:
        hr = WriteJpegImage(image, name, bytes);
        break;
    case IMAGE_FILE_TGA:
        hr = WriteTgaImage(image, name, bytes);
        break;
    case IMAGE_FILE_PNG:
        hr = WritePngImage(image, name, bytes);
        break;
    case IMAGE_FILE_DDS:
        hr = WriteDdsImage(image, name, bytes);
        break;
    default:
        return RefuseUnknown(name, format);
    }
    if (SUCCEEDED(hr)) {
        out.swap(bytes);
    }
    return hr;
}

HRESULT WriteImageToFile(const char* path, const CImage& image, ImageFileFormat format)
{
    std::vector<uint8_t> bytes;
    // Encoding to memory first means that an image the format cannot hold leaves an existing file
    // at the path untouched.
    HRESULT hr = WriteImageToMemory(image, format, path, bytes);
    if (FAILED(hr)) {
        return hr;
    }
    if (FAILED(WriteWholeFile(path, bytes.data(), bytes.size()))) {
        return RefuseImageFile(path, "the file cannot be written");
    }
    return S_OK;
}
