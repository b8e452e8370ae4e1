#pragma once

#include "engine/Renderer/Image/ImageTypes.h"
#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>

class CImage;

// What a texture load asks of a file: the kind of texture, its size, level
// count and format, and the filters that fit the file's picture to them.
struct SImageLoadRequest
{
    // D3DRTYPE_TEXTURE, D3DRTYPE_CUBETEXTURE or D3DRTYPE_VOLUMETEXTURE.
    platform::D3DRESOURCETYPE kind = platform::D3DRTYPE_TEXTURE;
    // 0, IMAGE_DEFAULT_NONPOW2 or IMAGE_FROM_FILE: the file's size;
    // IMAGE_DEFAULT: the file's size rounded up to a power of two.
    uint32_t width = IMAGE_DEFAULT_NONPOW2;
    uint32_t height = IMAGE_DEFAULT_NONPOW2;
    uint32_t depth = IMAGE_DEFAULT_NONPOW2;
    // 0 or IMAGE_DEFAULT: the full chain; IMAGE_FROM_FILE: the file's count;
    // else at most the full chain of the loaded size.
    uint32_t levels = IMAGE_DEFAULT;
    // D3DFMT_UNKNOWN or IMAGE_FORMAT_FROM_FILE: the file's format.
    platform::D3DFORMAT format = platform::D3DFMT_UNKNOWN;
    // IMAGE_DEFAULT: IMAGE_DEFAULT_FILTER and IMAGE_DEFAULT_MIP_FILTER.
    uint32_t filter = IMAGE_DEFAULT;
    uint32_t mipFilter = IMAGE_DEFAULT;
};

// Loads file bytes as a texture's image: the file's picture at the size,
// level count and format asked. Levels the file holds (DDS) are kept when
// the size and format stay the file's; the others are made with the mip
// filter, each from the one above.
//
// The kinds meet as follows: a 2D request takes the first face of a cube or
// the first slice of a volume; a volume request takes a 2D picture as a
// volume of depth 1; a cube request needs a cube file.
//
// S_OK with out and info (when given) filled; info describes the file, not
// the result. E_FAIL (logged with name) for a file that cannot be read or a
// cube request on a file that is not a cube; E_INVALIDARG (logged) for a bad
// kind, filter or format. On a failure out and info are untouched.
HRESULT LoadImageForTexture(const uint8_t* bytes, size_t size, const char* name, const SImageLoadRequest& request,
                            CImage& out, SImageInfo* info = nullptr);
// The same from a file (a data name: '\' or '/' and any letter case).
HRESULT LoadImageFileForTexture(const char* path, const SImageLoadRequest& request, CImage& out,
                                SImageInfo* info = nullptr);
