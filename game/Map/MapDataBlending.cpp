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

struct CMapData::SBlendSources
{
    uint32_t x0 = 0;
    uint32_t y0 = 0;
    uint32_t across = 0;
    std::vector<int32_t> layers;
    std::vector<float> weights;

    size_t Index(uint32_t x, uint32_t y) const { return size_t(y - y0) * across + (x - x0); }
};

void CMapData::FillBlendSources(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1, SBlendSources& sources) const
{
    sources.x0 = x0;
    sources.y0 = y0;
    sources.across = x1 - x0;
    const size_t count = size_t(x1 - x0) * (y1 - y0);
    sources.layers.resize(count);
    sources.weights.resize(count);
    for (uint32_t y = y0; y < y1; ++y) {
        for (uint32_t x = x0; x < x1; ++x) {
            const size_t index = sources.Index(x, y);
            sources.layers[index] = GetTileTextureLayer(x, y);
            sources.weights[index] = GetTileTextureWeight(x, y);
        }
    }
}

void CMapData::CalculateVertexBlend(uint32_t vx, uint32_t vy)
{
    if (IsBasicMode() || vx >= m_VertexColumns || vy >= m_VertexRows || m_Vertices.empty() ||
        m_VertexDistances.empty()) {
        return;
    }
    BuildBlendKernels();
    const uint32_t tx = std::min(vx / (m_TileVertsX - 1), m_Width - 1);
    const uint32_t ty = std::min(vy / (m_TileVertsY - 1), m_Height - 1);
    SBlendSources sources;
    FillBlendSources(tx > 0 ? tx - 1 : 0, std::min(tx + 2, m_Width), ty > 0 ? ty - 1 : 0, std::min(ty + 2, m_Height),
                     sources);
    BlendVertex(vx, vy, sources);
}

void CMapData::BlendVertex(uint32_t vx, uint32_t vy, const SBlendSources& sources)
{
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

    // At most the nine tiles' layers and the high layer take part: a short
    // list in place of a slot for every layer.
    constexpr int32_t MAX_PARTS = 10;
    int32_t layers[MAX_PARTS];
    float weights[MAX_PARTS];
    int32_t parts = 0;
    const auto weightOf = [&](int32_t layer) -> float& {
        for (int32_t n = 0; n < parts; ++n) {
            if (layers[n] == layer) {
                return weights[n];
            }
        }
        layers[parts] = layer;
        weights[parts] = 0.0f;
        return weights[parts++];
    };
    const auto isLayer = [](int32_t layer) { return layer >= 0 && layer < BLEND_LAYER_COUNT; };
    float total = 0.0f;
    if (height >= snowLine) {
        if (isLayer(highLayer)) {
            weightOf(highLayer) = 1.0f;
            total = 1.0f;
        }
    } else {
        for (int32_t k = 0; k < 9; ++k) {
            const int64_t nx = k < NUM_DIRECTIONS ? int64_t(tx) + DIRECTION_DX[k] : int64_t(tx);
            const int64_t ny = k < NUM_DIRECTIONS ? int64_t(ty) + DIRECTION_DY[k] : int64_t(ty);
            if (nx < 0 || ny < 0 || nx >= int64_t(m_Width) || ny >= int64_t(m_Height)) {
                continue;
            }
            const size_t source = sources.Index(uint32_t(nx), uint32_t(ny));
            const int32_t layer = sources.layers[source];
            float w = distances[k] <= BLEND_REACH ? 1.0f - distances[k] / BLEND_REACH : 0.0f;
            w *= sources.weights[source];
            if (k == NUM_DIRECTIONS) {
                w -= 0.5f * shade * w;
            }
            if (isLayer(layer)) {
                weightOf(layer) += w;
                total += w;
            }
        }
        const float snowFoot = snowLine - 20.0f;
        if (height >= snowFoot && isLayer(highLayer)) {
            const float snow = (height - snowFoot) / 20.0f;
            weightOf(highLayer) = snow;
            total += snow;
        }
    }

    // By layer, lowest first.
    for (int32_t n = 1; n < parts; ++n) {
        for (int32_t m = n; m > 0 && layers[m - 1] > layers[m]; --m) {
            std::swap(layers[m - 1], layers[m]);
            std::swap(weights[m - 1], weights[m]);
        }
    }
    std::vector<uint8_t> blend;
    if (total > 0.0f) {
        for (int32_t n = 0; n < parts; ++n) {
            const float share = weights[n] / total;
            if (share > 0.0f) {
                blend.push_back(uint8_t(layers[n]));
                blend.push_back(uint8_t(std::min(share, 1.0f) * 255.0f));
            }
        }
    }
    vertex.m_Blend.swap(blend);
    vertex.m_BlendCount = uint8_t(vertex.m_Blend.size() / 2);
}

void CMapData::CalculateTileBlend(uint32_t x, uint32_t y)
{
    CalculateAreaBlend(x, x + 1, y, y + 1);
}

void CMapData::CalculateAreaBlend(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1)
{
    x1 = std::min(x1, m_Width);
    y1 = std::min(y1, m_Height);
    if (IsBasicMode() || x0 >= x1 || y0 >= y1 || m_Vertices.empty() || m_VertexDistances.empty()) {
        return;
    }
    BuildBlendKernels();
    const uint32_t stepX = m_TileVertsX - 1;
    const uint32_t stepY = m_TileVertsY - 1;
    // The tiles' vertex blocks overlap on their shared edges: the union is
    // one block from the first tile's first vertex to the last's last.
    const uint32_t beginX = x0 * stepX;
    const uint32_t beginY = y0 * stepY;
    const uint32_t endX = std::min(x1 * stepX + 1, m_VertexColumns);
    const uint32_t endY = std::min(y1 * stepY + 1, m_VertexRows);
    // A vertex on the far edge belongs to the next tile, whose neighbours
    // reach one tile further.
    SBlendSources sources;
    FillBlendSources(x0 > 0 ? x0 - 1 : 0, std::min(x1 + 2, m_Width), y0 > 0 ? y0 - 1 : 0, std::min(y1 + 2, m_Height),
                     sources);
    for (uint32_t vy = beginY; vy < endY; ++vy) {
        for (uint32_t vx = beginX; vx < endX; ++vx) {
            BlendVertex(vx, vy, sources);
        }
    }
}
