#pragma once

#include "engine/Renderer/Image/ImageTypes.h"
#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CImage;

// The readers and writers of each image file format, behind ImageFile.h.
// Every reader is bounded by 'size': sizes and counts are checked against
// the bytes there and the limits of ImageTypes.h before memory is taken. A
// reader logs its failure once, naming the file by 'name', and leaves 'out'
// as it was; a writer fills 'out' only on success. Writers of the formats
// that hold one picture write level 0 of the first face (first slice).

// Logs "ERROR: (ImageFile) <name>: <reason>." and gives E_FAIL.
HRESULT RefuseImageFile(const char* name, const char* reason, ...) __attribute__((format(printf, 2, 3)));
// Refuses a size outside MAX_IMAGE_SIDE and MAX_IMAGE_TEXELS (logged); S_OK
// for one inside.
HRESULT CheckImageFileSize(const char* name, uint64_t width, uint64_t height, uint64_t depth, uint32_t faces);

HRESULT ReadPngInfo(const uint8_t* bytes, size_t size, const char* name, SImageInfo& info);
HRESULT ReadPngImage(const uint8_t* bytes, size_t size, const char* name, CImage& out);
HRESULT WritePngImage(const CImage& image, const char* name, std::vector<uint8_t>& out);

HRESULT ReadJpegInfo(const uint8_t* bytes, size_t size, const char* name, SImageInfo& info);
HRESULT ReadJpegImage(const uint8_t* bytes, size_t size, const char* name, CImage& out);
HRESULT WriteJpegImage(const CImage& image, const char* name, std::vector<uint8_t>& out);

HRESULT ReadTgaInfo(const uint8_t* bytes, size_t size, const char* name, SImageInfo& info);
HRESULT ReadTgaImage(const uint8_t* bytes, size_t size, const char* name, CImage& out);
HRESULT WriteTgaImage(const CImage& image, const char* name, std::vector<uint8_t>& out);
// True when the 18 bytes of a TGA header make sense; TGA files have no magic.
bool LooksLikeTga(const uint8_t* bytes, size_t size);

// 'dib': the bytes start at the bitmap header, without the file header.
HRESULT ReadBmpInfo(const uint8_t* bytes, size_t size, bool dib, const char* name, SImageInfo& info);
HRESULT ReadBmpImage(const uint8_t* bytes, size_t size, bool dib, const char* name, CImage& out);
HRESULT WriteBmpImage(const CImage& image, bool dib, const char* name, std::vector<uint8_t>& out);
bool LooksLikeDib(const uint8_t* bytes, size_t size);

HRESULT ReadDdsInfo(const uint8_t* bytes, size_t size, const char* name, SImageInfo& info);
HRESULT ReadDdsImage(const uint8_t* bytes, size_t size, const char* name, CImage& out);
HRESULT WriteDdsImage(const CImage& image, const char* name, std::vector<uint8_t>& out);
