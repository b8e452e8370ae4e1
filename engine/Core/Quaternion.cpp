/*
 * Builds, blends and converts rotations between quaternions and 4x4 matrices stored row by row,
 * with the translation in elements 12 to 14. BuildTransformationMatrix writes the rotation first
 * and then scales its rows, and DecomposeMatrix undoes this by measuring the rows and dividing the
 * scale out again. The conversions and the blend expect unit quaternions. Degenerate input to the
 * axis and normalizing functions falls back to the identity.
 */
#include "engine/Core/Quaternion.h"

#include "engine/Core/SceneMatrix.h"

#include <cmath>

SQuaternion QuaternionRotationAxis(const SVector3& axis, float radians)
{
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    // Written as a negation so that a NaN length also ends here and gives the identity.
    if (!(length > 0.0f)) {
        return SQuaternion{};
    }
    // Dividing by the length lets the axis have any length: a quarter turn about (0, 0, 2) gives s
    // = 0.354, hence z = 0.707 and w = 0.707.
    const float s = std::sin(radians * 0.5f) / length;
    return SQuaternion{axis.x * s, axis.y * s, axis.z * s, std::cos(radians * 0.5f)};
}

SQuaternion NormalizeQuaternion(const SQuaternion& q)
{
    const float length = std::sqrt(QuaternionDot(q, q));
    // The finite test catches squares that overflow to infinity; dividing by that would yield a
    // zero quaternion instead of a rotation.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return SQuaternion{};
    }
    return SQuaternion{q.x / length, q.y / length, q.z / length, q.w / length};
}

float QuaternionDot(const SQuaternion& a, const SQuaternion& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

SQuaternion SlerpQuaternion(const SQuaternion& a, const SQuaternion& b, float t)
{
    float cosine = QuaternionDot(a, b);
    float sign = 1.0f;
    if (cosine < 0.0f) {
        cosine = -cosine;
        sign = -1.0f;
    }
    float fromA = 1.0f - t;
    float fromB = t;
    // Close rotations: sin(angle) vanishes and the weights would divide by
    // almost nothing; the straight blend is as good there.
    if (cosine < 0.9999f) {
        // The branch also keeps acos in its domain, as a cosine rounded slightly above 1 takes the
        // straight blend. For a cosine of 0.5 and t = 0.5 the angle is 60 degrees and both weights
        // are 0.577.
        const float angle = std::acos(cosine);
        const float sine = std::sin(angle);
        fromA = std::sin((1.0f - t) * angle) / sine;
        fromB = std::sin(t * angle) / sine;
    }
    // Only b's weight changes sign, which swaps b for -b, the same rotation on the nearer side.
    fromB *= sign;
    const SQuaternion q{a.x * fromA + b.x * fromB, a.y * fromA + b.y * fromB, a.z * fromA + b.z * fromB,
                        a.w * fromA + b.w * fromB};
    // The straight blend cuts the chord and comes out slightly short, so the length is restored
    // here.
    return NormalizeQuaternion(q);
}

// Holds for unit quaternions only, since no length is divided out. Every term is a product of two
// components, so q and -q give the same matrix. A quarter turn about z makes the first row (0, 1,
// 0): x turns to y.
void SetRotationQuaternionMatrix(float* m, const SQuaternion& q)
{
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    const float values[16] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy), 0,
                              2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx), 0,
                              2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy), 0,
                              0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) {
        m[i] = values[i];
    }
}

void BuildTransformationMatrix(float* m, const SVector3& scale, const SQuaternion& rotation,
                               const SVector3& translation)
{
    // Must come first: it fills all 16 elements, and would overwrite the scale and translation.
    SetRotationQuaternionMatrix(m, rotation);
    // S R: row i of R scaled by the i-th scale.
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            m[row * 4 + column] *= s[row];
        }
    }
    m[12] = translation.x;
    m[13] = translation.y;
    m[14] = translation.z;
}

bool DecomposeMatrix(const float* m, SVector3& scale, SQuaternion& rotation, SVector3& translation)
{
    translation = SVector3{m[12], m[13], m[14]};
    float rows[3][3];
    float lengths[3];
    for (int row = 0; row < 3; ++row) {
        lengths[row] = std::sqrt(m[row * 4] * m[row * 4] + m[row * 4 + 1] * m[row * 4 + 1] +
                                 m[row * 4 + 2] * m[row * 4 + 2]);
    }
    const float determinant = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
                              m[2] * (m[4] * m[9] - m[5] * m[8]);
    // Row lengths are never negative, so a mirror shows only in the determinant. The diagonal (2,
    // -3, 4) comes back as scale (-2, 3, 4) with a half turn about z.
    if (determinant < 0.0f) {
        lengths[0] = -lengths[0];
    }
    scale = SVector3{lengths[0], lengths[1], lengths[2]};
    rotation = SQuaternion{};
    // Leaves before the division by the lengths below; translation and scale are already set.
    if (lengths[0] == 0.0f || lengths[1] == 0.0f || lengths[2] == 0.0f) {
        return false;
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            rows[row][column] = m[row * 4 + column] / lengths[row];
        }
    }
    // From the largest of w, x, y, z so the square root never nears zero.
    const float trace = rows[0][0] + rows[1][1] + rows[2][2];
    SQuaternion q;
    // For a rotation the trace is 4w² - 1, so a positive one means |w| is above 0.5. A half turn
    // about x has the diagonal (1, -1, -1) and trace -1; the next branch gets s = 4, x = 1 and w =
    // 0.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (rows[1][2] - rows[2][1]) / s;
        q.y = (rows[2][0] - rows[0][2]) / s;
        q.z = (rows[0][1] - rows[1][0]) / s;
    } else if (rows[0][0] > rows[1][1] && rows[0][0] > rows[2][2]) {
        const float s = std::sqrt(1.0f + rows[0][0] - rows[1][1] - rows[2][2]) * 2.0f;
        q.w = (rows[1][2] - rows[2][1]) / s;
        q.x = 0.25f * s;
        q.y = (rows[0][1] + rows[1][0]) / s;
        q.z = (rows[2][0] + rows[0][2]) / s;
    } else if (rows[1][1] > rows[2][2]) {
        const float s = std::sqrt(1.0f + rows[1][1] - rows[0][0] - rows[2][2]) * 2.0f;
        q.w = (rows[2][0] - rows[0][2]) / s;
        q.x = (rows[0][1] + rows[1][0]) / s;
        q.y = 0.25f * s;
        q.z = (rows[1][2] + rows[2][1]) / s;
    } else {
        const float s = std::sqrt(1.0f + rows[2][2] - rows[0][0] - rows[1][1]) * 2.0f;
        q.w = (rows[0][1] - rows[1][0]) / s;
        q.x = (rows[2][0] + rows[0][2]) / s;
        q.y = (rows[1][2] + rows[2][1]) / s;
        q.z = 0.25f * s;
    }
    rotation = NormalizeQuaternion(q);
    return true;
}
