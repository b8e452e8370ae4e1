#include "game/Map/MapData.h"

#include <cmath>

namespace
{
// Categories no land unit stands on: Water, Mountain, Cliff, Chasm, ChasmEdge.
bool IsImpassableCategoryForPoints(int32_t category)
{
    return category == 1 || category == 2 || category == 5 || category == 8 || category == 9;
}
} // namespace

int32_t CMapData::IsPointPassable(float x, float z) const
{
    if (m_Tiles.empty() || !(m_TileWidth > 0.0f) || !(m_TileDepth > 0.0f)) {
        return 0;
    }
    // The far edges belong to no tile; a point that is not a number is outside.
    if (!(x >= m_WorldMinX && x < m_WorldMaxX && z >= m_WorldMinZ && z < m_WorldMaxZ)) {
        return 0;
    }
    const float column = std::floor((x - m_WorldMinX) / m_TileWidth);
    const float row = std::floor((z - m_WorldMinZ) / m_TileDepth);
    if (column < 0.0f || row < 0.0f || column >= float(m_Width) || row >= float(m_Height)) {
        return 0;
    }
    const uint32_t tx = uint32_t(column);
    const uint32_t ty = uint32_t(row);
    if (IsImpassableCategoryForPoints(GetTileTerrainCategory(int32_t(tx), int32_t(ty)))) {
        return 0;
    }
    return IsTileBlocked(tx, ty, 0) != 0 ? 0 : 1;
}
