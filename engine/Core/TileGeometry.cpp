#include "engine/Core/TileGeometry.h"

#include <algorithm>
#include <cmath>

namespace
{
// The largest float below 2^31, so that the truncation to int32 is defined.
constexpr float LARGEST_INT32_FLOAT = 2147483520.0f;

// The difference of two int32 values can exceed int32, and its square int64.
uint64_t AbsDifference(int32_t a, int32_t b)
{
    const int64_t d = int64_t(a) - int64_t(b);
    return uint64_t(d < 0 ? -d : d);
}

// d² / r² as an integer; a zero radius leaves only d = 0 inside.
uint64_t EllipseTerm(uint64_t d, int32_t r)
{
    const uint64_t r2 = uint64_t(int64_t(r) * int64_t(r));
    if (r2 == 0) {
        return d == 0 ? 0 : 2;
    }
    return (d * d) / r2;
}
} // namespace

int32_t TileDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const float dx = float(AbsDifference(x1, x2));
    const float dy = float(AbsDifference(y1, y2));
    return int32_t(std::min(std::sqrt(dx * dx + dy * dy), LARGEST_INT32_FLOAT));
}

int32_t TileDistanceChebyshev(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return int32_t(std::min<uint64_t>(std::max(AbsDifference(x1, x2), AbsDifference(y1, y2)), INT32_MAX));
}

bool IsWithinRadius(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t radius)
{
    const uint64_t dx = AbsDifference(x1, x2);
    const uint64_t dy = AbsDifference(y1, y2);
    const uint64_t dx2 = dx * dx;
    const uint64_t dy2 = dy * dy;
    if (dx2 > UINT64_MAX - dy2) {
        return false;   // farther than any int32 radius reaches
    }
    return uint64_t(int64_t(radius) * int64_t(radius)) >= dx2 + dy2;
}

bool IsWithinEllipse(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t rx, int32_t ry)
{
    const uint64_t termX = EllipseTerm(AbsDifference(x, cx), rx);
    const uint64_t termY = EllipseTerm(AbsDifference(y, cy), ry);
    return termX < 2 && termY < 2 - termX;
}
