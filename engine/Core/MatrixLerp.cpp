/*
 * Blends sixteen floats independently; t is not clamped, so 1.5 extrapolates.
 */
#include "engine/Core/MatrixLerp.h"

float* LerpMatrix(float* result, const float* a, const float* b, float t)
{
    for (int i = 0; i < 16; ++i) {
        result[i] = a[i] + (b[i] - a[i]) * t;
    }
    return result;
}
