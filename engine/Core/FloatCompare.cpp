#include "engine/Core/FloatCompare.h"

#include <cmath>

namespace
{
constexpr float FLOAT_COMPARE_TOLERANCE = 0.0001f;
}

int FloatsNearlyEqual(float a, float b)
{
    // NaN differs from everything: the compare below is false for it.
    return std::fabs(a - b) <= FLOAT_COMPARE_TOLERANCE ? 1 : 0;
}
