#pragma once

#include "game/Map/MapData.h"

// CMapData::AnyTileOfVertex, for the map data's files that ask which tiles
// a vertex belongs to: a template the height and the normal code both
// instantiate with their own tests.
template <class Test>
int32_t CMapData::AnyTileOfVertex(uint32_t vx, uint32_t vy, int32_t all, Test test) const
{
    if (m_TileVertsX < 2 || m_TileVertsY < 2 || vx >= m_VertexColumns || vy >= m_VertexRows) {
        return 0;
    }
    const uint32_t stepX = m_TileVertsX - 1;
    const uint32_t stepY = m_TileVertsY - 1;
    const int32_t tx = int32_t(vx / stepX);
    const int32_t ty = int32_t(vy / stepY);
    if (test(tx, ty)) {
        return 1;
    }
    if (all == 0) {
        return 0;
    }
    const bool onColumnEdge = vx % stepX == 0;
    const bool onRowEdge = vy % stepY == 0;
    if (onColumnEdge && test(tx - 1, ty)) {
        return 1;
    }
    if (onRowEdge && test(tx, ty - 1)) {
        return 1;
    }
    if (onColumnEdge && onRowEdge && test(tx - 1, ty - 1)) {
        return 1;
    }
    return 0;
}
