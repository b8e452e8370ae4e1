#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Whole numbers worked out in floating point, cut towards zero. Values past
// the int32 range saturate instead of overflowing (which would be undefined).

// Not-a-number gives 0; the infinities saturate.
inline int32_t TruncateToInt32(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= double(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= double(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return int32_t(value);
}

// Read from files: anything not finite gives 0.
inline int32_t TruncateFiniteToInt32(double value)
{
    return std::isfinite(value) ? TruncateToInt32(value) : 0;
}
