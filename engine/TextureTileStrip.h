#pragma once

#include "engine/TextureTileVertex.h"

#include <cstdint>
#include <vector>

// The mode bits of an image state: how its image is laid over its rectangle.
constexpr uint32_t TILE_STRETCH = 0x01;             // one quad, the whole image stretched
constexpr uint32_t TILE_THREE_PART_STRETCH = 0x02;  // fixed borders, stretched middle
constexpr uint32_t TILE_THREE_PART_TILED = 0x04;    // fixed borders, middle repeated at its own size
constexpr uint32_t TILE_ROTATED = 0x08;             // each quad turned about its own centre
constexpr uint32_t TILE_MIRRORED = 0x10;            // u swapped left for right in every quad
constexpr uint32_t TILE_CROP_WIDTH = 0x20;          // stretch: a narrow rectangle shows the image's left part
constexpr uint32_t TILE_CROP_HEIGHT = 0x40;         // stretch: a low rectangle shows the image's top part
constexpr uint32_t TILE_FIT = 0x80;                 // the whole image, proportions kept, centred

// The largest vertex count whose indices stay 16-bit: 0xFFFF itself is never
// an index, since some devices take it for a strip restart.
constexpr uint32_t TILE_MAX_16BIT_VERTICES = 65535;

// One triangle strip of image quads and its indices (0, 1, 2, ... in
// emission order). Strips of more than TILE_MAX_16BIT_VERTICES vertices
// keep their indices in indices32 and leave indices16 empty; shorter ones
// the other way round.
struct STextureTileStrip
{
    std::vector<TextureTileVertex> vertices;
    std::vector<uint16_t> indices16;
    std::vector<uint32_t> indices32;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;

    bool Uses32BitIndices() const { return !indices32.empty(); }
    // 2 or 4.
    uint32_t GetIndexSize() const { return Uses32BitIndices() ? 4u : 2u; }
    const void* GetIndexData() const
    {
        return Uses32BitIndices() ? static_cast<const void*>(indices32.data())
                                  : static_cast<const void*>(indices16.data());
    }
    void Clear();
};

struct STileColor
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// Replaces strip with one quad for every pair of neighbouring X edges in
// every pair of neighbouring Y edges whose two edges differ, rows from the
// top, columns from the left. A pair of edges takes the coordinates of its
// own two entries; u and v lists shorter than their edge lists build
// nothing. Quads are joined by degenerate triangles, 6q - 1 vertices for q
// quads, moved by -0.5 to pixel centres. TILE_MIRRORED and TILE_ROTATED
// (by angle, radians, about each quad's centre) apply; the other bits do
// not matter here. Returns q; the strip draws 6q - 4 triangles.
uint32_t BuildTextureTileStrip(const std::vector<int32_t>& xEdges, const std::vector<int32_t>& yEdges,
                               const std::vector<float>& u, const std::vector<float>& v, const STileColor& color,
                               uint32_t flags, float angle, STextureTileStrip& strip);

// 6q - 4, 0 for no quads.
constexpr uint32_t GetTileStripPrimitiveCount(uint32_t quads)
{
    return quads == 0 ? 0 : 6 * quads - 4;
}
