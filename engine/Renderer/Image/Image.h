#pragma once

#include "platform/gfx/GfxTypes.h"
#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One level of one face of an image, borrowed from the CImage that holds it;
// valid until the image is changed. Rows are rows of texels, or of 4x4 blocks
// for the block formats; a volume level holds depth slices one after another.
struct SImageLevel
{
    uint8_t* data = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t rowPitch = 0;     // bytes per row
    uint32_t rowCount = 0;     // rows per slice
    uint32_t slicePitch = 0;   // rowPitch * rowCount
    size_t size = 0;           // slicePitch * depth
};

// An image in memory as a texture holds it: a 2D image, a cube of six square
// faces or a volume, each face a chain of mip levels in one texel format.
// Level i measures max(1, size >> i) on each side; rows are packed (no
// padding beyond the format's own row pitch).
//
// The kind is the resource type a texture of it would have:
// D3DRTYPE_TEXTURE, D3DRTYPE_CUBETEXTURE or D3DRTYPE_VOLUMETEXTURE.
class CImage
{
public:
    // S_OK with zeroed texels; E_INVALIDARG (logged) for an unknown format or
    // kind, a zero or too large size (MAX_IMAGE_SIDE, MAX_IMAGE_TEXELS), a
    // cube that is not square, a depth above 1 outside a volume, or more
    // levels than the full chain has (0 levels means the full chain). On a
    // failure the image is left as it was.
    HRESULT Create(platform::D3DRESOURCETYPE kind, platform::D3DFORMAT format, uint32_t width, uint32_t height,
                   uint32_t depth, uint32_t levels);

    bool IsEmpty() const { return m_Bytes.empty(); }
    platform::D3DRESOURCETYPE GetKind() const { return m_Kind; }
    platform::D3DFORMAT GetFormat() const { return m_Format; }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    uint32_t GetDepth() const { return m_Depth; }
    uint32_t GetLevelCount() const { return m_Levels; }
    uint32_t GetFaceCount() const { return m_Kind == platform::D3DRTYPE_CUBETEXTURE ? 6u : 1u; }

    // An empty level (null data) for a face or level out of range.
    SImageLevel GetLevel(uint32_t face, uint32_t level);
    const SImageLevel GetLevel(uint32_t face, uint32_t level) const;

    // Every level of every face, face by face, levels in order within a face
    // (the order of a DDS file's data).
    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }

    void Swap(CImage& other);
    void Clear();

    // The number of levels of a full chain down to 1x1x1.
    static uint32_t GetFullChainLength(uint32_t width, uint32_t height, uint32_t depth);
    // The bytes one face's chain of 'levels' levels takes; 0 for an unknown
    // format.
    static uint64_t GetChainSize(platform::D3DFORMAT format, uint32_t width, uint32_t height, uint32_t depth,
                                 uint32_t levels);

private:
    size_t GetLevelOffset(uint32_t face, uint32_t level) const;

    platform::D3DRESOURCETYPE m_Kind = platform::D3DRTYPE_TEXTURE;
    platform::D3DFORMAT m_Format = platform::D3DFMT_UNKNOWN;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_Depth = 0;
    uint32_t m_Levels = 0;
    std::vector<uint8_t> m_Bytes;
};
