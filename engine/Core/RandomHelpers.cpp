#include "engine/Core/RandomHelpers.h"

#include "platform/os/CrtRandom.h"

#include <cmath>
#include <cstdint>

namespace
{
// Converting an out-of-range double to int is undefined; the callers only
// ever want the nearest representable value.
int32_t SaturateToInt32(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= double(INT32_MAX)) {
        return INT32_MAX;
    }
    if (value <= double(INT32_MIN)) {
        return INT32_MIN;
    }
    return int32_t(value);
}

int32_t RoundHalfAwayFromZero(double value)
{
    return SaturateToInt32(value >= 0.0 ? std::floor(value + 0.5) : std::ceil(value - 0.5));
}
} // namespace

float RandomFloatInRange(float min, float max)
{
    const float draw = float(platform::CrtRand());
    return min + (max - min) * draw / float(platform::CRT_RAND_MAX);
}

double RoundToDecimals(double value, int decimals)
{
    if (decimals == 0) {
        return double(RoundHalfAwayFromZero(value));
    }
    const double scale = std::pow(10.0, double(decimals));
    return double(RoundHalfAwayFromZero(value * scale)) / scale;
}
