#pragma once

#include "game/Objects/Unit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

// The measures the computer opponent's unit orders share.
namespace AIOrderMeasures
{
// The founding action of a unit.
constexpr int32_t ACTION_FOUND = 1;

// The larger of the column and row differences, in tiles.
inline int32_t TileDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return std::max(std::abs(x1 - x2), std::abs(y1 - y2));
}

// A unit's strength in the orders' tests; an army's is its whole army's.
inline int32_t UnitStrength(const CUnit& unit)
{
    const uint32_t power = unit.GetPowerRatingUpdated(unit.IsArmy() ? 1 : 0);
    return power > uint32_t(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                 : int32_t(power);
}
} // namespace AIOrderMeasures
