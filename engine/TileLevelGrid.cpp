/*
 * Holds one level per map tile, accepted at construction when the count fits the size, and answers
 * lookups from it or with a fixed ground level.
 */
#include "engine/TileLevelGrid.h"

#include "engine/Core/DebugLog.h"

#include <utility>

CTileLevelGrid::CTileLevelGrid(int32_t width, int32_t height, std::vector<float> values)
{
    if (width <= 0 || height <= 0 || values.size() != size_t(width) * size_t(height)) {
        if (!values.empty()) {
            EchoDebugMessage("WARNING: CTileLevelGrid: %zu values do not fill %d x %d tiles; the grid is empty",
                             values.size(), int(width), int(height));
        }
        return;
    }
    m_Width = width;
    m_Height = height;
    m_Values = std::move(values);
}

int32_t CTileLevelGrid::GetValue(int32_t x, int32_t y) const
{
    if (m_Values.empty() || x < 0 || y < 0 || x >= m_Width || y >= m_Height) {
        return GROUND_LEVEL;
    }
    // With a width of 10, tile (3, 2) is element 2 * 10 + 3 = 23.
    return int32_t(m_Values[size_t(y) * size_t(m_Width) + size_t(x)]);
}
