/*
 * Holds a texture image as one run of bytes: the faces one after another, and within a face its
 * mip levels from largest to smallest. Create checks the shape and allocates the run; GetLevel
 * then hands out a pointer into it with the level's sizes and pitches. GetChainSize is the shared
 * arithmetic: Create sizes the run with it and GetLevelOffset finds a level with it, so the two
 * must keep using the same function. Create, Swap and Clear exchange the run, so levels fetched
 * earlier must be fetched again.
 */
#include "engine/Renderer/Image/Image.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Image/ImageTypes.h"
#include "engine/Renderer/Image/PixelFormat.h"

#include <algorithm>
#include <new>

using namespace platform;

namespace
{
// Without the floor of 1 a narrow image would reach zero: at level 2 an 8x2 image shifts to sides
// 2 and 0, and the 0 becomes 1. The level must stay below 32, the width of the shifted type, which
// holds for levels within GetFullChainLength.
uint32_t MipSide(uint32_t side, uint32_t level) { return std::max(1u, side >> level); }
} // namespace

HRESULT CImage::Create(D3DRESOURCETYPE kind, D3DFORMAT format, uint32_t width, uint32_t height, uint32_t depth,
                       uint32_t levels)
{
    if (FindPixelFormat(format) == nullptr) {
        EchoDebugMessage("ERROR: (CImage) Unsupported texel format %u.", format);
        return E_INVALIDARG;
    }
    if (kind != D3DRTYPE_TEXTURE && kind != D3DRTYPE_CUBETEXTURE && kind != D3DRTYPE_VOLUMETEXTURE) {
        EchoDebugMessage("ERROR: (CImage) Unsupported image kind %u.", kind);
        return E_INVALIDARG;
    }
    const uint32_t faces = kind == D3DRTYPE_CUBETEXTURE ? 6 : 1;
    // The product is taken in 64 bits because 65536 x 65536 would wrap to 0 in 32 bits and pass
    // the texel limit.
    const uint64_t texels = uint64_t(width) * height * depth * faces;
    if (width == 0 || height == 0 || depth == 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE ||
        depth > MAX_IMAGE_SIDE || texels > MAX_IMAGE_TEXELS) {
        EchoDebugMessage("ERROR: (CImage) Image size %ux%ux%u is out of range.", width, height, depth);
        return E_INVALIDARG;
    }
    if ((kind == D3DRTYPE_CUBETEXTURE && width != height) || (kind != D3DRTYPE_VOLUMETEXTURE && depth != 1)) {
        EchoDebugMessage("ERROR: (CImage) Image size %ux%ux%u does not fit its kind %u.", width, height, depth, kind);
        return E_INVALIDARG;
    }
    const uint32_t fullChain = GetFullChainLength(width, height, depth);
    if (levels == 0) {
        levels = fullChain;
    }
    if (levels > fullChain) {
        EchoDebugMessage("ERROR: (CImage) %u mip levels asked of a %ux%ux%u image, which has %u.", levels, width,
                         height, depth, fullChain);
        return E_INVALIDARG;
    }
    const uint64_t total = GetChainSize(format, width, height, depth, levels) * faces;
    // The members stay untouched until this allocation has succeeded, which is how a failed Create
    // keeps the old image.
    std::vector<uint8_t> bytes;
    try {
        bytes.assign(size_t(total), 0);
    } catch (const std::bad_alloc&) {
        EchoDebugMessage("ERROR: (CImage) Out of memory for a %ux%ux%u image.", width, height, depth);
        return E_OUTOFMEMORY;
    }
    m_Bytes.swap(bytes);
    m_Kind = kind;
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Levels = levels;
    return S_OK;
}

SImageLevel CImage::GetLevel(uint32_t face, uint32_t level)
{
    // The cast picks the const overload; a plain GetLevel call here would recurse without end.
    const SImageLevel found = static_cast<const CImage&>(*this).GetLevel(face, level);
    return found;
}

const SImageLevel CImage::GetLevel(uint32_t face, uint32_t level) const
{
    SImageLevel result;
    if (m_Bytes.empty() || face >= GetFaceCount() || level >= m_Levels) {
        return result;
    }
    result.width = MipSide(m_Width, level);
    result.height = MipSide(m_Height, level);
    result.depth = MipSide(m_Depth, level);
    result.rowPitch = GetRowPitch(m_Format, result.width);
    result.rowCount = GetRowCount(m_Format, result.height);
    result.slicePitch = result.rowPitch * result.rowCount;
    result.size = size_t(result.slicePitch) * result.depth;
    // The bytes belong to this object; a const image hands them out for
    // reading only, which the const return documents.
    result.data = const_cast<uint8_t*>(m_Bytes.data()) + GetLevelOffset(face, level);
    return result;
}

void CImage::Swap(CImage& other)
{
    std::swap(m_Kind, other.m_Kind);
    std::swap(m_Format, other.m_Format);
    std::swap(m_Width, other.m_Width);
    std::swap(m_Height, other.m_Height);
    std::swap(m_Depth, other.m_Depth);
    std::swap(m_Levels, other.m_Levels);
    m_Bytes.swap(other.m_Bytes);
}

void CImage::Clear()
{
    // Swapping with a new image resets the fields to their defaults, and the old bytes are freed
    // when the temporary goes out of scope.
    CImage empty;
    Swap(empty);
}

uint32_t CImage::GetFullChainLength(uint32_t width, uint32_t height, uint32_t depth)
{
    uint32_t largest = std::max({width, height, depth, 1u});
    uint32_t levels = 1;
    while (largest > 1) {
        largest >>= 1;
        ++levels;
    }
    return levels;
}

uint64_t CImage::GetChainSize(D3DFORMAT format, uint32_t width, uint32_t height, uint32_t depth, uint32_t levels)
{
    uint64_t total = 0;
    for (uint32_t level = 0; level < levels; ++level) {
        total += uint64_t(GetRowPitch(format, MipSide(width, level))) * GetRowCount(format, MipSide(height, level)) *
                 MipSide(depth, level);
    }
    return total;
}

size_t CImage::GetLevelOffset(uint32_t face, uint32_t level) const
{
    // Passing the level number as a level count sums the levels before it. For a 4x4 cube with 3
    // levels in a four-byte format, a face takes 64 + 16 + 4 = 84 bytes, so face 1, level 2 starts
    // at 84 + 80 = 164.
    const uint64_t faceSize = GetChainSize(m_Format, m_Width, m_Height, m_Depth, m_Levels);
    return size_t(faceSize * face + GetChainSize(m_Format, m_Width, m_Height, m_Depth, level));
}
