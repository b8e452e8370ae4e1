/*
 * Converts step codes to rotations and tile steps, and pairs of tiles to step codes, using two
 * tables that must stay in step with each other.
 */
#include "engine/Core/Directions.h"

#include <numbers>

namespace
{
constexpr int32_t STEP_DX[DIRECTION_NONE] = {0, -1, -1, -1, 0, 1, 1, 1};
constexpr int32_t STEP_DY[DIRECTION_NONE] = {-1, -1, 0, 1, 1, 1, 0, -1};

bool IsStepCode(int32_t code)
{
    return code >= 0 && code < DIRECTION_NONE;
}
} // namespace

SVector3 GetDirectionRotation(int32_t code)
{
    if (!IsStepCode(code)) {
        return SVector3{};
    }
    // Each code is an eighth of a turn about y, so code 2, the step (-1, 0), gives pi / 2.
    return SVector3{0.0f, float(code) * std::numbers::pi_v<float> / 4.0f, 0.0f};
}

SVector3 GetDirectionVector(int32_t code)
{
    if (!IsStepCode(code)) {
        return SVector3{};
    }
    return SVector3{float(STEP_DX[code]), float(STEP_DY[code]), 0.0f};
}

int32_t GetDirectionToTile(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Compare rather than subtract: the difference of two int32 may overflow.
    const int32_t sx = int32_t(x2 > x1) - int32_t(x2 < x1);
    const int32_t sy = int32_t(y2 > y1) - int32_t(y2 < y1);
    // Only the signs count: (5, 5) to (9, 2) gives (1, -1), code 7. Equal tiles give (0, 0), which
    // no entry holds.
    for (int32_t code = 0; code < DIRECTION_NONE; ++code) {
        if (STEP_DX[code] == sx && STEP_DY[code] == sy) {
            return code;
        }
    }
    return DIRECTION_NONE;
}
