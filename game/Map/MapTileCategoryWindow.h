#pragma once

#include <cstdint>
#include <vector>

class CMapData;

// The terrain category and river flag of each tile of a rectangle, read once
// for a vertex pass, which asks for every vertex about the tiles around it
// (a tile's answer is wanted by a dozen vertices). A tile outside the
// rectangle is read from the map; outside the grid the category is -1 and
// there is no river, as the map answers.
class CMapTileCategoryWindow
{
public:
    // The tiles [x0, x1) x [y0, y1), clipped to the grid.
    CMapTileCategoryWindow(const CMapData& map, int64_t x0, int64_t x1, int64_t y0, int64_t y1);

    int32_t GetCategory(int32_t x, int32_t y) const;
    bool HasRiver(int32_t x, int32_t y) const;
    // A cliff, a chasm or a chasm's edge: ground whose vertices keep their
    // sharp edges and stand upright.
    bool IsCliffOrChasm(int32_t x, int32_t y) const;

private:
    bool Holds(int32_t x, int32_t y) const { return x >= m_X0 && x < m_X1 && y >= m_Y0 && y < m_Y1; }
    size_t IndexOf(int32_t x, int32_t y) const { return size_t(y - m_Y0) * size_t(m_X1 - m_X0) + size_t(x - m_X0); }

    const CMapData& m_Map;
    int32_t m_X0 = 0;
    int32_t m_X1 = 0;
    int32_t m_Y0 = 0;
    int32_t m_Y1 = 0;
    std::vector<int32_t> m_Categories;
    std::vector<uint8_t> m_Rivers;
};
