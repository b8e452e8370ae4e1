#include "game/Map/MapData.h"

#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapDataVertexTiles.h"
#include "game/Map/MapTileCategoryWindow.h"
#include "game/OrvaneShell.h"

#include <algorithm>
#include <cmath>

// Vertex normals from the final (smoothed) heights, and the refresh of one
// section that the terrain graphics ask for when a section has changed.

namespace
{
// The eight vertices around a vertex, in turning order.
constexpr int32_t NORMAL_RING_DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t NORMAL_RING_DY[8] = {1, 1, 0, -1, -1, -1, 0, 1};
} // namespace

std::array<float, 3> CMapData::CalculateVertexNormal(uint32_t vx, uint32_t vy) const
{
    const std::array<float, 3> up = {0.0f, 1.0f, 0.0f};
    if (vx >= m_VertexColumns || vy >= m_VertexRows || m_Vertices.empty()) {
        return up;
    }
    // Cliff faces and chasm walls are drawn with their own shading.
    if (IsVertexOnCliff(vx, vy, 1) != 0 || IsVertexOnChasm(vx, vy, 1) != 0) {
        return up;
    }
    return NormalFromHeights(vx, vy);
}

std::array<float, 3> CMapData::NormalFromHeights(uint32_t vx, uint32_t vy) const
{
    const std::array<float, 3> up = {0.0f, 1.0f, 0.0f};
    const float height = m_Vertices[size_t(vy) * m_VertexColumns + vx].m_FinalHeight;
    float ring[8][3];
    for (int32_t k = 0; k < 8; ++k) {
        const int64_t nx = int64_t(vx) + NORMAL_RING_DX[k];
        const int64_t ny = int64_t(vy) + NORMAL_RING_DY[k];
        // Beyond the grid's edge the ground is taken as level, never as a
        // vertex of the far side of the map.
        float rise = 0.0f;
        if (nx >= 0 && ny >= 0 && nx < int64_t(m_VertexColumns) && ny < int64_t(m_VertexRows)) {
            rise = m_Vertices[size_t(ny) * m_VertexColumns + size_t(nx)].m_FinalHeight - height;
        }
        ring[k][0] = float(NORMAL_RING_DX[k]) * m_VertexSpacingX;
        ring[k][1] = rise;
        ring[k][2] = float(NORMAL_RING_DY[k]) * m_VertexSpacingZ;
    }
    float normal[3] = {0.0f, 0.0f, 0.0f};
    for (int32_t k = 0; k < 8; ++k) {
        const float* a = ring[k];
        const float* b = ring[(k + 1) % 8];
        normal[0] += a[1] * b[2] - a[2] * b[1];
        normal[1] += a[2] * b[0] - a[0] * b[2];
        normal[2] += a[0] * b[1] - a[1] * b[0];
    }
    const float length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    if (!(length > 0.0f)) {
        return up;
    }
    return {normal[0] / length, normal[1] / length, normal[2] / length};
}

void CMapData::UpdateVertexNormals(uint32_t firstX, uint32_t endX, uint32_t firstY, uint32_t endY)
{
    if (IsBasicMode() || m_Vertices.empty()) {
        return;
    }
    const uint32_t stepX = m_TileVertsX - 1;
    const uint32_t stepY = m_TileVertsY - 1;
    const uint64_t beginX = uint64_t(firstX) * stepX;
    const uint64_t beginY = uint64_t(firstY) * stepY;
    const uint64_t stopX = std::min<uint64_t>(uint64_t(endX) * stepX + 1, m_VertexColumns);
    const uint64_t stopY = std::min<uint64_t>(uint64_t(endY) * stepY + 1, m_VertexRows);
    // The vertices' tiles and one more each way, as the tests below read.
    const CMapTileCategoryWindow tiles(*this, int64_t(firstX) - 1, int64_t(endX) + 2, int64_t(firstY) - 1,
                                       int64_t(endY) + 2);
    auto water = [&tiles](int32_t x, int32_t y) { return tiles.GetCategory(x, y) == TERRAIN_CATEGORY_WATER; };
    // Cliff faces and chasm walls are drawn with their own shading.
    auto upright = [&](uint32_t vx, uint32_t vy) {
        const auto test = [&tiles](int32_t x, int32_t y) { return tiles.IsCliffOrChasm(x, y); };
        return AnyTileOfVertex(vx, vy, 1, test) != 0;
    };
    for (uint64_t vy = beginY; vy < stopY; ++vy) {
        for (uint64_t vx = beginX; vx < stopX; ++vx) {
            SMapVertex& vertex = m_Vertices[size_t(vy) * m_VertexColumns + size_t(vx)];
            if (vertex.m_Changed == 0) {
                continue;
            }
            const int32_t tx = int32_t(std::min<uint64_t>(vx / stepX, m_Width - 1));
            const int32_t ty = int32_t(std::min<uint64_t>(vy / stepY, m_Height - 1));
            std::array<float, 3> normal = {0.0f, 1.0f, 0.0f};
            // Open water is level whatever its vertices hold.
            if (!(water(tx, ty) && water(tx, ty - 1) && water(tx - 1, ty) && water(tx, ty + 1) &&
                  water(tx + 1, ty)) &&
                !upright(uint32_t(vx), uint32_t(vy))) {
                normal = NormalFromHeights(uint32_t(vx), uint32_t(vy));
            }
            std::copy(normal.begin(), normal.end(), vertex.m_Normal);
            // A vertex on the rectangle's border is shared with the next
            // rectangle, which must compute it again with its own heights.
            const bool border = vx == beginX || vy == beginY || vx + 1 == stopX || vy + 1 == stopY;
            vertex.m_Changed = border ? 1 : 0;
        }
    }
}

void CMapData::RefreshSection(uint32_t sx, uint32_t sy, int32_t skipGeometry)
{
    if (sx >= m_SectionsX || sy >= m_SectionsY || m_Vertices.empty()) {
        return;
    }
    auto range = [](uint32_t section, uint32_t perSection, uint32_t tiles, uint32_t& first, uint32_t& end) {
        first = section * perSection > 0 ? section * perSection - 1 : 0;
        end = (section + 1) * perSection + 1;
        if (end > tiles) {
            end = (section + 1) * perSection;
        }
    };
    uint32_t x0 = 0;
    uint32_t x1 = 0;
    uint32_t y0 = 0;
    uint32_t y1 = 0;
    range(sx, m_TilesPerSectionX, m_Width, x0, x1);
    range(sy, m_TilesPerSectionY, m_Height, y0, y1);
    if (skipGeometry == 0) {
        SmoothVertexHeights(x0, x1, y0, y1);
        UpdateVertexNormals(x0, x1, y0, y1);
    }
    CalculateAreaBlend(x0, x1, y0, y1);
}
