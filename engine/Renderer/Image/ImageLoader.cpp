/*
 * Turns the bytes of an image file into a texture image of the kind, size, level count and format
 * requested. LoadImageForTexture checks the request before it reads the file, lets MatchKind
 * reshape the picture, and then settles the sizes and levels from that reshaped picture. It either
 * copies the file's levels or resamples level 0, both in the file's format, and converts the
 * format last. LoadImageFileForTexture reads the file and passes its bytes on.
 */
#include "engine/Renderer/Image/ImageLoader.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFunctions.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageConvert.h"
#include "engine/Renderer/Image/ImageFile.h"
#include "engine/Renderer/Image/ImageFilter.h"
#include "engine/Renderer/Image/PixelFormat.h"

#include <algorithm>
#include <cstring>
#include <memory>

using namespace platform;

namespace
{
// 300 becomes 512 and 0 becomes 1. The second test ends the loop at MAX_IMAGE_SIDE, so a larger
// value gives 16384 and the shift cannot overflow.
uint32_t RoundUpToPowerOfTwo(uint32_t value)
{
    uint32_t power = 1;
    while (power < value && power < MAX_IMAGE_SIDE) {
        power <<= 1;
    }
    return power;
}

// The sentinels are huge numbers, so they must be sorted out before a side is used as a size. With
// a 300 texel side, IMAGE_DEFAULT gives 512 and IMAGE_DEFAULT_NONPOW2 gives 300.
uint32_t ResolveSide(uint32_t asked, uint32_t fileSide)
{
    if (asked == 0 || asked == IMAGE_DEFAULT_NONPOW2 || asked == IMAGE_FROM_FILE) {
        return fileSide;
    }
    if (asked == IMAGE_DEFAULT) {
        return RoundUpToPowerOfTwo(fileSide);
    }
    return asked;
}

// The file's picture reshaped to the kind asked, still in its own sizes,
// format and levels. E_FAIL (logged) when the kinds cannot meet.
HRESULT MatchKind(CImage& picture, D3DRESOURCETYPE kind, const char* name)
{
    if (picture.GetKind() == kind) {
        return S_OK;
    }
    if (kind == D3DRTYPE_CUBETEXTURE) {
        EchoDebugMessage("ERROR: (ImageLoader) %s: a cube texture needs a cube map file.", name);
        return E_FAIL;
    }
    // Points into picture's own memory, so picture must stay as it is until the copy below is
    // done.
    const SImageLevel first = picture.GetLevel(0, 0);
    CImage reshaped;
    // A volume from a 2D picture keeps all its levels; a 2D picture from a
    // cube or a volume keeps only the first face or slice of level 0.
    const bool toVolume = kind == D3DRTYPE_VOLUMETEXTURE && picture.GetKind() == D3DRTYPE_TEXTURE;
    HRESULT hr = reshaped.Create(kind, picture.GetFormat(), picture.GetWidth(), picture.GetHeight(), 1,
                                 toVolume ? picture.GetLevelCount() : 1);
    if (FAILED(hr)) {
        return hr;
    }
    if (toVolume) {
        // One copy moves the whole chain, which relies on a 2D picture and a volume of depth 1
        // laying out their levels alike.
        std::memcpy(reshaped.GetLevel(0, 0).data, picture.GetBytes().data(), picture.GetBytes().size());
    } else {
        std::memcpy(reshaped.GetLevel(0, 0).data, first.data, first.slicePitch);
    }
    picture.Swap(reshaped);
    return S_OK;
}
} // namespace

HRESULT LoadImageForTexture(const uint8_t* bytes, size_t size, const char* name, const SImageLoadRequest& request,
                            CImage& out, SImageInfo* info)
{
    const char* label = name != nullptr ? name : "(unnamed)";
    if (request.kind != D3DRTYPE_TEXTURE && request.kind != D3DRTYPE_CUBETEXTURE &&
        request.kind != D3DRTYPE_VOLUMETEXTURE) {
        EchoDebugMessage("ERROR: (ImageLoader) %s: unsupported texture kind %u.", label, request.kind);
        return E_INVALIDARG;
    }
    // IMAGE_DEFAULT is not a valid filter itself, so it is replaced before the check; the message
    // still shows the value requested.
    const uint32_t filter = request.filter == IMAGE_DEFAULT ? IMAGE_DEFAULT_FILTER : request.filter;
    const uint32_t mipFilter = request.mipFilter == IMAGE_DEFAULT ? IMAGE_DEFAULT_MIP_FILTER : request.mipFilter;
    if (!IsValidImageFilter(filter) || !IsValidImageFilter(mipFilter)) {
        EchoDebugMessage("ERROR: (ImageLoader) %s: invalid filter 0x%X or mip filter 0x%X.", label, request.filter,
                         request.mipFilter);
        return E_INVALIDARG;
    }
    const bool fileFormat = request.format == D3DFMT_UNKNOWN || request.format == IMAGE_FORMAT_FROM_FILE;
    if (!fileFormat && FindPixelFormat(request.format) == nullptr) {
        EchoDebugMessage("ERROR: (ImageLoader) %s: unsupported texture format %u.", label, request.format);
        return E_INVALIDARG;
    }
    CImage picture;
    SImageInfo found;
    // Read into a local so that info stays untouched if a later step fails.
    HRESULT hr = ReadImageFromMemory(bytes, size, label, picture, &found);
    if (FAILED(hr)) {
        return hr;
    }
    hr = MatchKind(picture, request.kind, label);
    if (FAILED(hr)) {
        return hr;
    }
    const uint32_t width = ResolveSide(request.width, picture.GetWidth());
    // Cube faces are square: the width decides and the requested height is ignored.
    const uint32_t height = request.kind == D3DRTYPE_CUBETEXTURE ? width : ResolveSide(request.height, picture.GetHeight());
    const uint32_t depth = request.kind == D3DRTYPE_VOLUMETEXTURE ? ResolveSide(request.depth, picture.GetDepth()) : 1;
    const uint32_t fullChain = CImage::GetFullChainLength(width, height, depth);
    uint32_t levels = request.levels;
    if (levels == 0 || levels == IMAGE_DEFAULT) {
        levels = fullChain;
    } else if (levels == IMAGE_FROM_FILE) {
        // Counted after MatchKind, so a 2D image taken from a cube or a volume has one level here,
        // whatever the file held.
        levels = std::min(picture.GetLevelCount(), fullChain);
    } else {
        levels = std::min(levels, fullChain);
    }
    const D3DFORMAT format = fileFormat ? picture.GetFormat() : request.format;

    CImage result;
    if (width == picture.GetWidth() && height == picture.GetHeight() && depth == picture.GetDepth()) {
        // The file's size: keep its levels, make only the missing ones.
        hr = result.Create(picture.GetKind(), picture.GetFormat(), width, height, depth, levels);
        if (FAILED(hr)) {
            return hr;
        }
        // With 3 levels in the file and 9 wanted, levels 0 to 2 are copied and 3 to 8 are made
        // from level 2, the last one kept. This also holds when another format is asked for, as
        // the conversion comes later.
        const uint32_t kept = std::min(levels, picture.GetLevelCount());
        for (uint32_t face = 0; face < result.GetFaceCount(); ++face) {
            for (uint32_t level = 0; level < kept; ++level) {
                const SImageLevel from = picture.GetLevel(face, level);
                // Both images share kind, format and sides, so level sizes match and from.size
                // bytes fit.
                std::memcpy(result.GetLevel(face, level).data, from.data, from.size);
            }
        }
        if (kept < levels) {
            hr = GenerateMipLevels(result, kept - 1, mipFilter);
        }
    } else {
        // Only level 0 of the picture is used; its smaller levels are dropped and made anew with
        // the mip filter.
        hr = ResizeImage(picture, width, height, depth, levels, filter, mipFilter, result);
    }
    if (SUCCEEDED(hr) && format != result.GetFormat()) {
        // result is both source and destination here.
        hr = ConvertImage(result, format, result);
    }
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: (ImageLoader) %s: unable to make a %ux%ux%u image of %u levels in format %u.", label,
                         width, height, depth, levels, format);
        return hr;
    }
    out.Swap(result);
    if (info != nullptr) {
        *info = found;
    }
    return S_OK;
}

HRESULT LoadImageFileForTexture(const char* path, const SImageLoadRequest& request, CImage& out, SImageInfo* info)
{
    std::unique_ptr<char[]> buffer;
    size_t length = 0;
    if (FAILED(ReadWholeFile(path, buffer, length))) {
        EchoDebugMessage("ERROR: (ImageLoader) %s: the file cannot be read.", path != nullptr ? path : "(unnamed)");
        return E_FAIL;
    }
    // buffer owns the bytes and must outlive this call; the path serves as the name in log
    // messages.
    return LoadImageForTexture(reinterpret_cast<const uint8_t*>(buffer.get()), length, path, request, out, info);
}
