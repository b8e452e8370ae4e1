#include "engine/Core/NumericFunctions.h"

#include "engine/Core/RandomHelpers.h"
#include "engine/Core/Vector3.h"

#include <cmath>
#include <utility>

namespace
{
constexpr float FAST_ANGLE_PI = 3.1415927f;
constexpr float FAST_ANGLE_AXIS_EPSILON = 0.00001f;

// Converting an out-of-range value to int is undefined; the callers only
// ever want the nearest representable one.
int32_t SaturateNumericToInt32(double value)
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

// The pseudo-angle in [0, 8): two units per quadrant, one per octant.
float FastAnglePseudo(float x, float y, float d, float f)
{
    if (x > 0.0f && y > 0.0f) {
        return d >= f ? f / d : 2.0f - d / f;
    }
    if (x <= 0.0f && y > 0.0f) {
        return d < f ? 2.0f + d / f : 4.0f - f / d;
    }
    if (x <= 0.0f) {
        return d > f ? 4.0f + f / d : 6.0f - d / f;
    }
    return d <= f ? 6.0f + d / f : 8.0f - f / d;
}
} // namespace

float ChebyshevDistance2D(const SVector3& a, const SVector3& b)
{
    return std::fmax(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}

void OrderPair(int32_t& a, int32_t& b)
{
    if (b < a) {
        std::swap(a, b);
    }
}

int32_t CompareAtPrecision(float a, float b, int32_t digits)
{
    const float scale = float(std::pow(10.0, double(digits)));
    const double left = std::trunc(double(a * scale));
    const double right = std::trunc(double(b * scale));
    return SaturateNumericToInt32(left - right);
}

uint32_t NextPowerOfTwo(uint32_t n)
{
    // Doubling past 2^31 would wrap to 0 and never reach n.
    if (n > 0x80000000u) {
        return 0;
    }
    uint32_t power = 2;
    while (power < n) {
        power <<= 1;
    }
    return power;
}

int32_t RoundHalfAway(double x)
{
    return SaturateNumericToInt32(x >= 0.0 ? std::floor(x + 0.5) : std::ceil(x - 0.5));
}

int32_t RoundHalfAwayWithBias(double x, double bias)
{
    const double half = bias + 0.5;
    return SaturateNumericToInt32(x >= 0.0 ? std::floor(x + half) : std::ceil(x - half));
}

float RoundToDigits(float x, int32_t digits)
{
    return float(RoundToDecimals(double(x), digits));
}

int32_t PowToInt(double base, double exponent)
{
    return SaturateNumericToInt32(std::pow(base, exponent));
}

float FastAngle(float x, float y)
{
    const float d = std::fabs(x);
    const float f = std::fabs(y);
    if (d < FAST_ANGLE_AXIS_EPSILON) {
        return y > 0.0f ? 1.5707964f : 4.712389f;
    }
    if (f < FAST_ANGLE_AXIS_EPSILON) {
        return x > 0.0f ? 0.0f : FAST_ANGLE_PI;
    }
    return FastAnglePseudo(x, y, d, f) * 0.25f * FAST_ANGLE_PI;
}
