#include "game/Map/MapData.h"

#include "game/Map/MapTileInfo.h"
#include "game/OrvaneShell.h"

#include <algorithm>

// Texture blending: each vertex mixes the texture layers of its own tile and
// the eight tiles around it, each fading with the distance from that tile's
// centre, and takes the environment's high-ground (snowcap) layer above the
// snow level. Every layer the map lists takes part (255 means none): the
// list holds the ground textures of all the definitions, and each terrain
// sector draws the up to 30 that its own ground uses.

namespace
{
constexpr int32_t BLEND_LAYER_COUNT = 255;
// Beyond this distance (in tile half-widths) a tile gives a vertex nothing.
constexpr float BLEND_REACH = 2.75f;

// Weights of the nine tiles in the order N, NW, W, SW, S, SE, E, NE, the tile
// itself, for the nine control positions of a tile (rows from the N side:
// NW corner, N edge, NE corner, W edge, centre, E edge, SW corner, S edge, SE
// corner). The shared set lets the tile take part; the neighbour set gives
// the weight to the tiles around.
using SBlendKernel = std::array<float, 9>;

const SBlendKernel BLEND_SHARED_KERNELS[9] = {
    {0.25f, 0.25f, 0.25f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.25f},   // NW corner: N, NW, W
    {0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f},       // N edge
    {0.25f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0.25f, 0.25f},   // NE corner: N, E, NE
    {0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f},       // W edge
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f},       // centre
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f},       // E edge
    {0.0f, 0.0f, 0.25f, 0.25f, 0.25f, 0.0f, 0.0f, 0.0f, 0.25f},   // SW corner: W, SW, S
    {0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.5f},       // S edge
    {0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0.25f, 0.25f, 0.0f, 0.25f},   // SE corner: S, SE, E
};

const SBlendKernel BLEND_NEIGHBOUR_KERNELS[9] = {
    {0.25f, 0.25f, 0.25f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},                // NW corner
    {0.6f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2f, 0.0f},                   // N edge: N, NW, NE
    {0.25f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0.25f, 0.0f},                // NE corner
    {0.0f, 0.2f, 0.6f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},                   // W edge: W, NW, SW
    {0.1875f, 0.0f, 0.1875f, 0.0f, 0.1875f, 0.0f, 0.1875f, 0.0f, 0.25f},      // centre
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2f, 0.6f, 0.2f, 0.0f},                   // E edge: E, SE, NE
    {0.0f, 0.0f, 0.25f, 0.25f, 0.25f, 0.0f, 0.0f, 0.0f, 0.0f},                // SW corner
    {0.0f, 0.0f, 0.0f, 0.2f, 0.6f, 0.2f, 0.0f, 0.0f, 0.0f},                   // S edge: S, SW, SE
    {0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0.25f, 0.25f, 0.0f, 0.0f},                // SE corner
};

// One list per vertex of a tile: the kernel of its control position, or the
// linear interpolation (along x, then y) of the kernels around it.
void ExpandBlendKernels(const SBlendKernel kernels[9], uint32_t vx, uint32_t vy, std::vector<SBlendKernel>& out)
{
    const uint32_t hx = (vx - 1) / 2;
    const uint32_t hy = (vy - 1) / 2;
    out.assign(size_t(vx) * vy, SBlendKernel{});
    for (uint32_t j = 0; j < vy; ++j) {
        for (uint32_t i = 0; i < vx; ++i) {
            const uint32_t kx = std::min(i / hx, 1u);
            const uint32_t ky = std::min(j / hy, 1u);
            const float fx = float(i - kx * hx) / float(hx);
            const float fy = float(j - ky * hy) / float(hy);
            SBlendKernel& list = out[size_t(j) * vx + i];
            for (int32_t w = 0; w < 9; ++w) {
                auto at = [kernels, w](uint32_t row, uint32_t column) { return kernels[row * 3 + column][w]; };
                const float top = (1.0f - fx) * at(ky, kx) + fx * at(ky, kx + 1);
                const float bottom = (1.0f - fx) * at(ky + 1, kx) + fx * at(ky + 1, kx + 1);
                list[w] = (1.0f - fy) * top + fy * bottom;
            }
        }
    }
}
} // namespace

void CMapData::BuildBlendKernels()
{
    const size_t count = size_t(m_TileVertsX) * m_TileVertsY;
    // Built once for the grid's tile resolution; a grid sized again with
    // another resolution builds them anew.
    if (m_BlendKernelsBuilt && m_SharedBlendKernels.size() == count) {
        return;
    }
    if (m_TileVertsX < MIN_TILE_VERTICES || m_TileVertsY < MIN_TILE_VERTICES) {
        m_SharedBlendKernels.clear();
        m_NeighbourBlendKernels.clear();
        return;
    }
    ExpandBlendKernels(BLEND_SHARED_KERNELS, m_TileVertsX, m_TileVertsY, m_SharedBlendKernels);
    ExpandBlendKernels(BLEND_NEIGHBOUR_KERNELS, m_TileVertsX, m_TileVertsY, m_NeighbourBlendKernels);
    m_BlendKernelsBuilt = true;
}

const std::vector<std::array<float, 9>>& CMapData::GetSharedBlendKernels()
{
    BuildBlendKernels();
    return m_SharedBlendKernels;
}

const std::vector<std::array<float, 9>>& CMapData::GetNeighbourBlendKernels()
{
    BuildBlendKernels();
    return m_NeighbourBlendKernels;
}

void CMapData::CalculateVertexBlend(uint32_t vx, uint32_t vy)
{
    if (IsBasicMode() || vx >= m_VertexColumns || vy >= m_VertexRows || m_Vertices.empty() ||
        m_VertexDistances.empty()) {
        return;
    }
    BuildBlendKernels();
    const uint32_t stepX = m_TileVertsX - 1;
    const uint32_t stepY = m_TileVertsY - 1;
    uint32_t tx = vx / stepX;
    uint32_t ty = vy / stepY;
    uint32_t i = vx % stepX;
    uint32_t j = vy % stepY;
    // The grid's last vertex column and row belong to the last tile, as its
    // far edge.
    if (tx >= m_Width) {
        tx = m_Width - 1;
        i = stepX;
    }
    if (ty >= m_Height) {
        ty = m_Height - 1;
        j = stepY;
    }
    SMapVertex& vertex = m_Vertices[size_t(vy) * m_VertexColumns + vx];
    const std::array<float, 9>& distances = m_VertexDistances[size_t(j) * m_TileVertsX + i];
    const int32_t environment = GetTileEnvironment(tx, ty);
    const float shade = float(vertex.m_Shade) / 255.0f;
    const float snowLevel = GetEnvironmentSnowLevel(environment);
    // The snow line wavers with the vertex's shade, 5 units either way.
    const float snowLine = (snowLevel + 10.0f) + (10.0f * shade - 5.0f);
    const int32_t highLayer = GetEnvironmentHighLayer(environment);
    const float height = vertex.m_BaseHeight;

    float weights[BLEND_LAYER_COUNT] = {};
    float total = 0.0f;
    if (height >= snowLine) {
        if (highLayer < BLEND_LAYER_COUNT) {
            weights[highLayer] = 1.0f;
            total = 1.0f;
        }
    } else {
        for (int32_t k = 0; k < 9; ++k) {
            const int64_t nx = k < NUM_DIRECTIONS ? int64_t(tx) + DIRECTION_DX[k] : int64_t(tx);
            const int64_t ny = k < NUM_DIRECTIONS ? int64_t(ty) + DIRECTION_DY[k] : int64_t(ty);
            if (nx < 0 || ny < 0 || nx >= int64_t(m_Width) || ny >= int64_t(m_Height)) {
                continue;
            }
            const int32_t layer = GetTileTextureLayer(uint32_t(nx), uint32_t(ny));
            float w = distances[k] <= BLEND_REACH ? 1.0f - distances[k] / BLEND_REACH : 0.0f;
            w *= GetTileTextureWeight(uint32_t(nx), uint32_t(ny));
            if (k == NUM_DIRECTIONS) {
                w -= 0.5f * shade * w;
            }
            if (layer < BLEND_LAYER_COUNT) {
                weights[layer] += w;
                total += w;
            }
        }
        const float snowFoot = snowLine - 20.0f;
        if (height >= snowFoot && highLayer < BLEND_LAYER_COUNT) {
            const float snow = (height - snowFoot) / 20.0f;
            weights[highLayer] = snow;
            total += snow;
        }
    }

    std::vector<uint8_t> blend;
    if (total > 0.0f) {
        for (int32_t layer = 0; layer < BLEND_LAYER_COUNT; ++layer) {
            const float share = weights[layer] / total;
            if (share > 0.0f) {
                blend.push_back(uint8_t(layer));
                blend.push_back(uint8_t(std::min(share, 1.0f) * 255.0f));
            }
        }
    }
    vertex.m_Blend.swap(blend);
    vertex.m_BlendCount = uint8_t(vertex.m_Blend.size() / 2);
}

void CMapData::CalculateTileBlend(uint32_t x, uint32_t y)
{
    if (x >= m_Width || y >= m_Height || m_Vertices.empty()) {
        return;
    }
    const uint32_t beginX = x * (m_TileVertsX - 1);
    const uint32_t beginY = y * (m_TileVertsY - 1);
    const uint32_t endX = std::min(beginX + m_TileVertsX, m_VertexColumns);
    const uint32_t endY = std::min(beginY + m_TileVertsY, m_VertexRows);
    for (uint32_t vy = beginY; vy < endY; ++vy) {
        for (uint32_t vx = beginX; vx < endX; ++vx) {
            CalculateVertexBlend(vx, vy);
        }
    }
}
