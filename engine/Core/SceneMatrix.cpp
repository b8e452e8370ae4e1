#include "engine/Core/SceneMatrix.h"

#include <cmath>

namespace
{
void SetMatrix(float* m, const float (&values)[16])
{
    for (int i = 0; i < 16; ++i) {
        m[i] = values[i];
    }
}
} // namespace

void SetIdentityMatrix(float* m)
{
    SetMatrix(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

void SetRotationXMatrix(float* m, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    SetMatrix(m, {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1});
}

void SetRotationYMatrix(float* m, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    SetMatrix(m, {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1});
}

void SetRotationZMatrix(float* m, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    SetMatrix(m, {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

void SetTranslationMatrix(float* m, float x, float y, float z)
{
    SetMatrix(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1});
}

void MultiplyMatrices(float* result, const float* a, const float* b)
{
    float product[16];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a[row * 4 + k] * b[k * 4 + column];
            }
            product[row * 4 + column] = sum;
        }
    }
    SetMatrix(result, product);
}

void BuildMapObjectMatrix(float* m, float rotationZ, float rotationX, float rotationY, float x, float height,
                          float y)
{
    float step[16];
    SetRotationZMatrix(m, rotationZ);
    SetRotationXMatrix(step, rotationX);
    MultiplyMatrices(m, m, step);
    SetRotationYMatrix(step, rotationY);
    MultiplyMatrices(m, m, step);
    SetTranslationMatrix(step, x, height, y);
    MultiplyMatrices(m, m, step);
}
