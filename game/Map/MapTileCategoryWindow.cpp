/*
 * Copies terrain categories and river flags of a rectangle of map tiles into arrays, so repeated
 * lookups there need not ask the map. Lookups outside the rectangle fall through to the map, so
 * callers may ask about tiles beyond its border. The copy is made in the constructor, and later
 * map changes inside the rectangle do not show in it.
 */
#include "game/Map/MapTileCategoryWindow.h"

#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapData.h"

#include <algorithm>

CMapTileCategoryWindow::CMapTileCategoryWindow(const CMapData& map, int64_t x0, int64_t x1, int64_t y0, int64_t y1)
    : m_Map(map)
{
    m_X0 = int32_t(std::clamp<int64_t>(x0, 0, int64_t(map.GetWidth())));
    // The end is exclusive and clamped to no less than the start, so a reversed or off-map range
    // becomes empty instead of giving a negative size. On a map 64 wide, -3 to 5 becomes 0 to 5,
    // and 70 to 80 becomes 64 to 64.
    m_X1 = int32_t(std::clamp<int64_t>(x1, m_X0, int64_t(map.GetWidth())));
    m_Y0 = int32_t(std::clamp<int64_t>(y0, 0, int64_t(map.GetHeight())));
    m_Y1 = int32_t(std::clamp<int64_t>(y1, m_Y0, int64_t(map.GetHeight())));
    const size_t count = size_t(m_X1 - m_X0) * size_t(m_Y1 - m_Y0);
    m_Categories.resize(count);
    m_Rivers.resize(count);
    for (int32_t y = m_Y0; y < m_Y1; ++y) {
        for (int32_t x = m_X0; x < m_X1; ++x) {
            const size_t index = IndexOf(x, y);
            m_Categories[index] = map.GetTileTerrainCategory(x, y);
            m_Rivers[index] = map.TileHasRiver(uint32_t(x), uint32_t(y)) != 0 ? 1 : 0;
        }
    }
}

int32_t CMapTileCategoryWindow::GetCategory(int32_t x, int32_t y) const
{
    return Holds(x, y) ? m_Categories[IndexOf(x, y)] : m_Map.GetTileTerrainCategory(x, y);
}

bool CMapTileCategoryWindow::HasRiver(int32_t x, int32_t y) const
{
    if (Holds(x, y)) {
        return m_Rivers[IndexOf(x, y)] != 0;
    }
    // Negative coordinates are answered here, before the casts would turn them into huge unsigned
    // ones.
    return x >= 0 && y >= 0 && m_Map.TileHasRiver(uint32_t(x), uint32_t(y)) != 0;
}

bool CMapTileCategoryWindow::IsCliffOrChasm(int32_t x, int32_t y) const
{
    // Goes through GetCategory, so it works inside and outside the window alike.
    const int32_t category = GetCategory(x, y);
    return category == TERRAIN_CATEGORY_CLIFF || category == TERRAIN_CATEGORY_CHASM ||
           category == TERRAIN_CATEGORY_CHASM_EDGE;
}
