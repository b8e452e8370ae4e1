// Terrain barriers for a single step: a land mover may not cut the corner
// between two cliff tiles, even though both ends of the step are open.
#include "game/Map/MapData.h"

#include "game/Defs/Terrain/TerrainCategory.h"

#include <cstdlib>

bool CMapData::IsStepAcrossBarrier(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                   std::vector<CGridPoint>* barrier) const
{
    // Only a diagonal step between neighbours passes a corner.
    if (std::abs(int64_t(x2) - x1) != 1 || std::abs(int64_t(y2) - y1) != 1) {
        return false;
    }
    const CGridPoint flanks[2] = {CGridPoint(x2, y1), CGridPoint(x1, y2)};
    for (const CGridPoint& flank : flanks) {
        if (GetTileTerrainCategory(flank.m_X, flank.m_Y) != TERRAIN_CATEGORY_CLIFF) {
            return false;
        }
    }
    if (barrier != nullptr) {
        barrier->insert(barrier->end(), flanks, flanks + 2);
    }
    return true;
}
