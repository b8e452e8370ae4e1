/*
 * Builds, combines, inverts and applies 4 x 4 matrices held as plain float arrays. The builders
 * work out 16 values and store them through SetMatrix, and the compound rotations chain
 * single-axis ones with MultiplyMatrices. Functions that turn one matrix into another gather the
 * whole answer in a local array first, so the output may be the input. No state is kept between
 * calls, and pointers are used without a null check.
 */
#include "engine/Core/SceneMatrix.h"

#include <cmath>

namespace
{
// The reference to an array of 16 lets callers pass a braced list, and a list with too many values
// does not compile.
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
    // Each row is the image of one axis: row 1 is (0, c, s), so a quarter turn takes +y to +z.
    SetMatrix(m, {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1});
}

void SetRotationYMatrix(float* m, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // The sine signs are mirrored against the x and z turns: a quarter turn takes +z to +x, and +x
    // to -z.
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
    // With row vectors the offset sits in the last row, elements 12 to 14, where TransformCoord
    // adds it.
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
    // With row vectors the leftmost factor acts first, so the translation must be multiplied in
    // last or the turns would swing the object about the world origin. With only rotationY at a
    // quarter turn and a target of (10, 2, 5), the local point (1, 0, 0) turns to (0, 0, -1) and
    // lands at (10, 2, 4).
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
    // Written as a negated test so that a NaN length also ends in the identity instead of reaching
    // the divisions.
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
    // For the axis (1, 0, 0), c + t is 1 and the other products of axis parts vanish, which leaves
    // exactly the layout of SetRotationXMatrix.
    SetMatrix(m, {c + t * x * x, t * x * y + s * z, t * x * z - s * y, 0,
                  t * x * y - s * z, c + t * y * y, t * y * z + s * x, 0,
                  t * x * z + s * y, t * y * z - s * x, c + t * z * z, 0,
                  0, 0, 0, 1});
}

void SetRotationYawPitchRollMatrix(float* m, float yaw, float pitch, float roll)
{
    float step[16];
    // The turns are applied in the reverse of the parameter order; the result equals
    // BuildMapObjectMatrix without its translation.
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
    // Expansion by the 2 x 2 minors of the top two and bottom two rows, in
    // double precision: a matrix built from large translations and small
    // scales, or a projection's small and large entries, loses too much in
    // float to invert back to itself.
    auto at = [m](int row, int column) { return double(m[row * 4 + column]); };
    // The s values are minors of rows 0 and 1, the c values of rows 2 and 3. Each s pairs with the
    // c of the two remaining columns, so the indices add up to 5: s0 uses columns 0 and 1, c5
    // columns 2 and 3.
    const double s0 = at(0, 0) * at(1, 1) - at(1, 0) * at(0, 1);
    const double s1 = at(0, 0) * at(1, 2) - at(1, 0) * at(0, 2);
    const double s2 = at(0, 0) * at(1, 3) - at(1, 0) * at(0, 3);
    const double s3 = at(0, 1) * at(1, 2) - at(1, 1) * at(0, 2);
    const double s4 = at(0, 1) * at(1, 3) - at(1, 1) * at(0, 3);
    const double s5 = at(0, 2) * at(1, 3) - at(1, 2) * at(0, 3);
    const double c5 = at(2, 2) * at(3, 3) - at(3, 2) * at(2, 3);
    const double c4 = at(2, 1) * at(3, 3) - at(3, 1) * at(2, 3);
    const double c3 = at(2, 1) * at(3, 2) - at(3, 1) * at(2, 2);
    const double c2 = at(2, 0) * at(3, 3) - at(3, 0) * at(2, 3);
    const double c1 = at(2, 0) * at(3, 2) - at(3, 0) * at(2, 2);
    const double c0 = at(2, 0) * at(3, 1) - at(3, 0) * at(2, 1);
    const double determinant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Only an exact zero counts as singular; there is no tolerance. A uniform scale of 0.001 has a
    // determinant near 1e-9 and is still inverted.
    if (determinant == 0.0 || !std::isfinite(determinant)) {
        return false;
    }
    const double scale = 1.0 / determinant;
    // The adjugate, not yet divided by the determinant. It must be complete before result is
    // written, because the lambda still reads m, which may be the same array.
    const double inverse[16] = {
        (at(1, 1) * c5 - at(1, 2) * c4 + at(1, 3) * c3),
        (-at(0, 1) * c5 + at(0, 2) * c4 - at(0, 3) * c3),
        (at(3, 1) * s5 - at(3, 2) * s4 + at(3, 3) * s3),
        (-at(2, 1) * s5 + at(2, 2) * s4 - at(2, 3) * s3),
        (-at(1, 0) * c5 + at(1, 2) * c2 - at(1, 3) * c1),
        (at(0, 0) * c5 - at(0, 2) * c2 + at(0, 3) * c1),
        (-at(3, 0) * s5 + at(3, 2) * s2 - at(3, 3) * s1),
        (at(2, 0) * s5 - at(2, 2) * s2 + at(2, 3) * s1),
        (at(1, 0) * c4 - at(1, 1) * c2 + at(1, 3) * c0),
        (-at(0, 0) * c4 + at(0, 1) * c2 - at(0, 3) * c0),
        (at(3, 0) * s4 - at(3, 1) * s2 + at(3, 3) * s0),
        (-at(2, 0) * s4 + at(2, 1) * s2 - at(2, 3) * s0),
        (-at(1, 0) * c3 + at(1, 1) * c1 - at(1, 2) * c0),
        (at(0, 0) * c3 - at(0, 1) * c1 + at(0, 2) * c0),
        (-at(3, 0) * s3 + at(3, 1) * s1 - at(3, 2) * s0),
        (at(2, 0) * s3 - at(2, 1) * s1 + at(2, 2) * s0),
    };
    for (int i = 0; i < 16; ++i) {
        result[i] = float(inverse[i] * scale);
    }
    return true;
}

SVector3 TransformCoord(const float* m, const SVector3& p)
{
    const float x = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
    const float y = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
    const float z = p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14];
    // Stays 1 for matrices whose last column is 0, 0, 0, 1, such as the rotations, scalings and
    // translations above; a projection makes it vary by point.
    const float w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
    if (w == 0.0f) {
        return SVector3{x, y, z};
    }
    return SVector3{x / w, y / w, z / w};
}

SVector3 TransformNormal(const float* m, const SVector3& v)
{
    // The length is not restored: under a uniform scale of 2 a unit vector comes back with length
    // 2.
    return SVector3{v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
                    v.x * m[2] + v.y * m[6] + v.z * m[10]};
}
