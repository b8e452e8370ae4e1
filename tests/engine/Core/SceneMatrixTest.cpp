#include "engine/Core/SceneMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float HALF_PI = 1.57079632679f;

// p M for a row vector p = (x, y, z, 1).
void Transform(const float* m, const float (&p)[3], float (&out)[3])
{
    for (int column = 0; column < 3; ++column) {
        out[column] = p[0] * m[column] + p[1] * m[4 + column] + p[2] * m[8 + column] + m[12 + column];
    }
}
} // namespace

// The order is z, then x, then y, then the move: a quarter turn about z
// takes the x axis to y; a following quarter turn about x takes y to z; a
// following quarter turn about y takes z back to x. The reverse order (y,
// x, z) would end on -x.
TEST(SceneMatrix, MapObjectMatrixTurnsAboutZThenXThenYThenMoves)
{
    float m[16];
    BuildMapObjectMatrix(m, HALF_PI, HALF_PI, HALF_PI, 10.0f, 2.0f, 30.0f);
    float out[3];
    Transform(m, {1.0f, 0.0f, 0.0f}, out);
    EXPECT_NEAR(out[0], 11.0f, 1e-5f);
    EXPECT_NEAR(out[1], 2.0f, 1e-5f);
    EXPECT_NEAR(out[2], 30.0f, 1e-5f);

    // Without a turn the map's column, height and row land on x, the
    // scene's second axis and z.
    BuildMapObjectMatrix(m, 0.0f, 0.0f, 0.0f, 10.0f, 2.0f, 30.0f);
    Transform(m, {0.0f, 0.0f, 0.0f}, out);
    EXPECT_FLOAT_EQ(out[0], 10.0f);
    EXPECT_FLOAT_EQ(out[1], 2.0f);
    EXPECT_FLOAT_EQ(out[2], 30.0f);
}

TEST(SceneMatrix, MultiplyMayWriteIntoItsOperand)
{
    float a[16];
    float b[16];
    SetRotationYMatrix(a, HALF_PI);
    SetRotationYMatrix(b, HALF_PI);
    MultiplyMatrices(a, a, b);
    float out[3];
    Transform(a, {1.0f, 0.0f, 0.0f}, out);
    EXPECT_NEAR(out[0], -1.0f, 1e-5f);
    EXPECT_NEAR(out[2], 0.0f, 1e-5f);
}
