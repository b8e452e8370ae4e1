/*
 * Stores a generated map's snow levels and colours, flags sections, tiles and vertices for
 * refresh, and runs the closing pass over a vertex area. Environment and tile indexes are checked
 * before use: a bad one makes a setter do nothing and a getter return 0 or null. A tile's water
 * colour is a copy of its environment's, so the environment's colour has to be set first. In the
 * closing pass heights are smoothed before normals are computed from them.
 */
#include "game/Map/MapData.h"

#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/OrvaneShell.h"

#include <algorithm>

// What the random map generator writes on the grid beside the tiles: the
// environments' snow levels and water colours, the map's colours, and the
// vertex pass that ends a generation.

void CMapData::SetEnvironmentSnowLevel(int32_t environment, float level)
{
    if (environment >= 0 && environment < NUM_ENVIRONMENTS) {
        m_EnvironmentThresholds[environment] = level;
    }
}

float CMapData::GetEnvironmentSnowLevel(int32_t environment) const
{
    return environment >= 0 && environment < NUM_ENVIRONMENTS ? m_EnvironmentThresholds[environment] : 0.0f;
}

void CMapData::SetWaterColor(int32_t environment, const float color[4])
{
    if (environment < 0 || environment >= NUM_ENVIRONMENTS || color == nullptr) {
        return;
    }
    std::copy(color, color + 4, m_WaterColors[environment]);
}

const float* CMapData::GetWaterColor(int32_t environment) const
{
    return environment >= 0 && environment < NUM_ENVIRONMENTS ? m_WaterColors[environment] : nullptr;
}

void CMapData::SetTileWaterColor(uint32_t x, uint32_t y, int32_t environment)
{
    if (environment < 0 || environment >= NUM_ENVIRONMENTS || x >= m_Width || y >= m_Height ||
        m_TileWaterColors.empty()) {
        return;
    }
    // The tile keeps its own copy, so a later SetWaterColor for this environment leaves tiles
    // already coloured as they were.
    std::array<float, 4>& color = m_TileWaterColors[TileKey(x, y)];
    std::copy(m_WaterColors[environment], m_WaterColors[environment] + 4, color.begin());
}

const float* CMapData::GetTileWaterColor(uint32_t x, uint32_t y) const
{
    if (x >= m_Width || y >= m_Height || m_TileWaterColors.empty()) {
        return nullptr;
    }
    return m_TileWaterColors[TileKey(x, y)].data();
}

void CMapData::SetMapColor1(const float color[4])
{
    if (color != nullptr) {
        std::copy(color, color + 4, m_MapColor1);
    }
}

void CMapData::SetMapColor2(const float color[4])
{
    if (color != nullptr) {
        std::copy(color, color + 4, m_MapColor2);
    }
}

// Returns 1 once the neighbours include both water and one of the listed dry categories; beaches,
// cliffs and the like count for neither side.
int32_t CMapData::IsTileOnMixedCoast(uint32_t x, uint32_t y, int32_t) const
{
    if (PeekTile(x, y) == nullptr) {
        return 0;
    }
    int32_t water = 0;
    int32_t other = 0;
    for (int32_t direction = 0; direction < NUM_DIRECTIONS; ++direction) {
        switch (GetNeighbourCategory(x, y, direction)) {
        case TERRAIN_CATEGORY_WATER:
            ++water;
            break;
        case TERRAIN_CATEGORY_LAND:
        case TERRAIN_CATEGORY_MOUNTAIN:
        case TERRAIN_CATEGORY_FOREST:
        case TERRAIN_CATEGORY_CITY:
            ++other;
            break;
        default:
            break;
        }
        if (water > 0 && other > 0) {
            return 1;
        }
    }
    return 0;
}

// Unlike MarkAllChanged, this also flags the border sections. A nonzero keepTiles leaves the tile
// flags and m_ChangePending alone.
void CMapData::MarkAllDirty(int32_t keepTiles)
{
    for (std::vector<uint8_t>* map : {&m_TerrainSections, &m_RoadSections, &m_ThirdSections, &m_WaterSections,
                                      &m_EnvironmentSections, &m_BorderSections}) {
        std::fill(map->begin(), map->end(), uint8_t(1));
    }
    if (keepTiles == 0 && !m_ChangedTiles.empty()) {
        std::fill(m_ChangedTiles.begin(), m_ChangedTiles.end(), uint8_t(1));
        m_ChangePending = 1;
    }
}

void CMapData::RefineTileVertices(uint32_t x, uint32_t y)
{
    if (IsBasicMode() || x >= m_Width || y >= m_Height || m_Vertices.empty()) {
        return;
    }
    const uint32_t beginX = x * (m_TileVertsX - 1);
    const uint32_t beginY = y * (m_TileVertsY - 1);
    // Neighbouring tiles share their edge vertices: with 5 vertices per tile side, tile 2 covers
    // columns 8 to 12, and column 12 is also the first of tile 3.
    const uint32_t endX = std::min(beginX + m_TileVertsX, m_VertexColumns);
    const uint32_t endY = std::min(beginY + m_TileVertsY, m_VertexRows);
    for (uint32_t row = beginY; row < endY; ++row) {
        for (uint32_t column = beginX; column < endX; ++column) {
            m_Vertices[size_t(row) * m_VertexColumns + column].m_Changed = 1;
        }
    }
}

void CMapData::FinishVertexArea(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1)
{
    if (IsBasicMode() || m_Vertices.empty()) {
        return;
    }
    x1 = std::min(x1, m_Width);
    y1 = std::min(y1, m_Height);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    // The order matters: smoothing writes the final heights and sets m_Changed, and
    // UpdateVertexNormals reads those heights and skips vertices without that flag.
    SmoothVertexHeights(x0, x1, y0, y1);
    UpdateVertexNormals(x0, x1, y0, y1);
}

void CMapData::FinishVertexTerrainArea(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1)
{
    if (IsBasicMode() || m_Vertices.empty()) {
        return;
    }
    CalculateAreaBlend(x0, x1, y0, y1);
}
