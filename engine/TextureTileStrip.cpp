#include "engine/TextureTileStrip.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace
{
struct SQuad
{
    float left;
    float top;
    float right;
    float bottom;
    float uLeft;
    float vTop;
    float uRight;
    float vBottom;
};

// The order that makes two triangles of one strip: left bottom, left top,
// right bottom, right top.
void EmitQuad(const SQuad& quad, const STileColor& color, bool rotated, float angle, bool first,
              std::vector<TextureTileVertex>& out)
{
    const float corners[4][4] = {
        {quad.left, quad.bottom, quad.uLeft, quad.vBottom},
        {quad.left, quad.top, quad.uLeft, quad.vTop},
        {quad.right, quad.bottom, quad.uRight, quad.vBottom},
        {quad.right, quad.top, quad.uRight, quad.vTop},
    };
    const float centreX = quad.left + (quad.right - quad.left) / 2.0f;
    const float centreY = quad.top + (quad.bottom - quad.top) / 2.0f;
    const float cosine = rotated ? std::cos(angle) : 1.0f;
    const float sine = rotated ? std::sin(angle) : 0.0f;
    TextureTileVertex made[4];
    for (int corner = 0; corner < 4; ++corner) {
        float x = corners[corner][0];
        float y = corners[corner][1];
        if (rotated) {
            // A row vector times a z rotation: x' = x cos - y sin, y' = x sin + y cos.
            const float dx = x - centreX;
            const float dy = y - centreY;
            x = centreX + dx * cosine - dy * sine;
            y = centreY + dx * sine + dy * cosine;
        }
        made[corner] = TextureTileVertex{x - 0.5f, y - 0.5f, 0.0f, 1.0f, color.r, color.g, color.b, color.a,
                                         corners[corner][2], corners[corner][3]};
    }
    // The copies before and after a quad make the degenerate triangles that
    // join it to its neighbours without drawing anything between them.
    if (!first) {
        out.push_back(made[0]);
    }
    for (const TextureTileVertex& vertex : made) {
        out.push_back(vertex);
    }
    out.push_back(made[3]);
}
} // namespace

void STextureTileStrip::Clear()
{
    vertices.clear();
    indices16.clear();
    indices32.clear();
    vertexCount = 0;
    indexCount = 0;
}

uint32_t BuildTextureTileStrip(const std::vector<int32_t>& xEdges, const std::vector<int32_t>& yEdges,
                               const std::vector<float>& u, const std::vector<float>& v, const STileColor& color,
                               uint32_t flags, float angle, STextureTileStrip& strip)
{
    strip.Clear();
    if (u.size() < xEdges.size() || v.size() < yEdges.size()) {
        return 0;
    }
    // Counted first, so the arrays are made at their final size, and
    // written once: a big tiled window holds tens of thousands of vertices.
    uint64_t columns = 0;
    for (size_t i = 1; i < xEdges.size(); ++i) {
        columns += xEdges[i - 1] != xEdges[i] ? 1 : 0;
    }
    uint64_t rows = 0;
    for (size_t j = 1; j < yEdges.size(); ++j) {
        rows += yEdges[j - 1] != yEdges[j] ? 1 : 0;
    }
    const uint64_t quads = columns * rows;
    if (quads == 0 || 6 * quads - 1 > UINT32_MAX) {
        return 0;
    }
    const uint32_t vertexCount = uint32_t(6 * quads - 1);
    strip.vertices.reserve(vertexCount);

    const bool mirrored = (flags & TILE_MIRRORED) != 0;
    const bool rotated = (flags & TILE_ROTATED) != 0;
    std::vector<TextureTileVertex>& out = strip.vertices;
    bool first = true;
    for (size_t j = 0; j + 1 < yEdges.size(); ++j) {
        if (yEdges[j] == yEdges[j + 1]) {
            continue;
        }
        for (size_t i = 0; i + 1 < xEdges.size(); ++i) {
            if (xEdges[i] == xEdges[i + 1]) {
                continue;
            }
            SQuad quad{float(xEdges[i]), float(yEdges[j]), float(xEdges[i + 1]), float(yEdges[j + 1]),
                       u[i],             v[j],             u[i + 1],             v[j + 1]};
            if (mirrored) {
                std::swap(quad.uLeft, quad.uRight);
            }
            EmitQuad(quad, color, rotated, angle, first, out);
            first = false;
        }
    }

    if (vertexCount > TILE_MAX_16BIT_VERTICES) {
        strip.indices32.resize(vertexCount);
        for (uint32_t index = 0; index < vertexCount; ++index) {
            strip.indices32[index] = index;
        }
    } else {
        strip.indices16.resize(vertexCount);
        for (uint32_t index = 0; index < vertexCount; ++index) {
            strip.indices16[index] = uint16_t(index);
        }
    }
    strip.vertexCount = vertexCount;
    strip.indexCount = vertexCount;
    return uint32_t(quads);
}
