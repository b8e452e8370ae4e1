#pragma once

#include "engine/Renderer/Image/ImageTypes.h"
#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CImage;

// Image files in memory and on disk: BMP, DIB, JPEG, TGA, PNG and DDS are
// read and written; PPM, HDR and PFM are recognised and refused. The format
// is told by the bytes, never by the name: the signatures of DDS, PNG, JPEG
// and BMP, the words that open PPM, HDR and PFM files, then a bitmap header
// (DIB) and last a TGA header that makes sense.
//
// What each format reads into (the "file's format"):
// - PNG: A8R8G8B8 (alpha or transparency), X8R8G8B8, L8, A8L8; 16-bit files
//   A16B16G16R16 or L16;
// - JPEG: X8R8G8B8 or L8;
// - TGA: A8R8G8B8 (32 bits or a 32-bit colour map), X8R8G8B8 (other colour
//   maps), R8G8B8, A1R5G5B5 / X1R5G5B5, L8, A8L8;
// - BMP, DIB: X8R8G8B8 (palettes and 32 bits), R8G8B8, X1R5G5B5, or the
//   format the bit masks name;
// - DDS: the format it names, with its mip chain, cube faces or volume.
// Files that hold one picture are written from level 0 of the first face:
// PNG, TGA and BMP/DIB keep alpha when the format has it, JPEG never.
// DDS writes the whole image in its own format.
//
// Every read is bounded by the bytes given and the limits of ImageTypes.h;
// a failure logs one "ERROR: " line naming the file ('name' is only used in
// that line) and leaves the caller's image and record untouched.

// False when the bytes match no format (nothing logged).
bool DetectImageFileFormat(const uint8_t* bytes, size_t size, ImageFileFormat& format);

// The description without decoding the texels. S_OK or E_FAIL (logged).
HRESULT GetImageInfoFromMemory(const uint8_t* bytes, size_t size, const char* name, SImageInfo& info);
HRESULT GetImageInfoFromFile(const char* path, SImageInfo& info);

// The file's picture in the file's own format, sizes and levels; info, when
// given, receives its description. S_OK, E_FAIL (logged), or E_OUTOFMEMORY.
HRESULT ReadImageFromMemory(const uint8_t* bytes, size_t size, const char* name, CImage& out,
                            SImageInfo* info = nullptr);
HRESULT ReadImageFromFile(const char* path, CImage& out, SImageInfo* info = nullptr);

// out is replaced only on success. E_FAIL (logged) for a format that cannot
// be written (PPM, HDR, PFM, unknown numbers) or an image the format cannot
// hold.
HRESULT WriteImageToMemory(const CImage& image, ImageFileFormat format, const char* name, std::vector<uint8_t>& out);
// The file is written only once the whole image is encoded.
HRESULT WriteImageToFile(const char* path, const CImage& image, ImageFileFormat format);
