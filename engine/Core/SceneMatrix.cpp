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

void SetScalingMatrix(float* m, float x, float y, float z)
{
    SetMatrix(m, {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1});
}

void SetRotationAxisMatrix(float* m, const SVector3& axis, float radians)
{
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    if (!(length > 0.0f)) {
        SetIdentityMatrix(m);
        return;
    }
    const float x = axis.x / length;
    const float y = axis.y / length;
    const float z = axis.z / length;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float t = 1.0f - c;
    SetMatrix(m, {c + t * x * x, t * x * y + s * z, t * x * z - s * y, 0,
                  t * x * y - s * z, c + t * y * y, t * y * z + s * x, 0,
                  t * x * z + s * y, t * y * z - s * x, c + t * z * z, 0,
                  0, 0, 0, 1});
}

void SetRotationYawPitchRollMatrix(float* m, float yaw, float pitch, float roll)
{
    float step[16];
    SetRotationZMatrix(m, roll);
    SetRotationXMatrix(step, pitch);
    MultiplyMatrices(m, m, step);
    SetRotationYMatrix(step, yaw);
    MultiplyMatrices(m, m, step);
}

void TransposeMatrix(float* result, const float* m)
{
    float t[16];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            t[column * 4 + row] = m[row * 4 + column];
        }
    }
    SetMatrix(result, t);
}

bool InvertMatrix(float* result, const float* m)
{
    // Cofactors in double: a matrix built from large translations and small
    // scales loses too much in float to invert back to itself.
    double a[16];
    for (int i = 0; i < 16; ++i) {
        a[i] = m[i];
    }
    double inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    const double determinant = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    if (!std::isfinite(determinant) || determinant == 0.0) {
        return false;
    }
    for (int i = 0; i < 16; ++i) {
        result[i] = float(inv[i] / determinant);
    }
    return true;
}

SVector3 TransformCoord(const float* m, const SVector3& p)
{
    const float x = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
    const float y = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
    const float z = p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14];
    const float w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
    if (w == 0.0f) {
        return SVector3{x, y, z};
    }
    return SVector3{x / w, y / w, z / w};
}

SVector3 TransformNormal(const float* m, const SVector3& v)
{
    return SVector3{v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
                    v.x * m[2] + v.y * m[6] + v.z * m[10]};
}
