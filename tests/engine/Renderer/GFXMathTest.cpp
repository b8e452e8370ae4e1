/*
 * Checks matrix inversion, multiplication order and transposition on 4x4 matrices stored row by
 * row, where a new GFXMatrix is the identity.
 */
#include "engine/Renderer/GFXMath.h"

#include <gtest/gtest.h>

TEST(GFXMath, InverseUndoesTheMatrixAndRefusesASingularOne)
{
    GFXMatrix m;
    // The determinant is 2 x (3 x 4) + 1 x (1 x 1) = 25, well away from zero, so an inverse
    // exists.
    const float values[16] = {2, 0, 1, 0, 1, 3, 0, 0, 0, 1, 4, 0, 5, -2, 7, 1};
    for (int i = 0; i < 16; ++i) {
        m.m[i] = values[i];
    }
    GFXMatrix inverse;
    ASSERT_TRUE(GFXMatrixInverse(&inverse, m));
    const GFXMatrix product = GFXMatrixMultiply(m, inverse);
    const GFXMatrix identity;
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(product.m[i], identity.m[i], 1e-5f) << "entry " << i;
    }

    GFXMatrix singular = m;
    for (int column = 0; column < 4; ++column) {
        singular.m[4 + column] = 2.0f * singular.m[column];   // second row = 2 x first
    }
    // Filled with known values first, so that a failed inversion writing to its output would show.
    GFXMatrix untouched = inverse;
    EXPECT_FALSE(GFXMatrixInverse(&untouched, singular));
    EXPECT_EQ(untouched, inverse);
}

TEST(GFXMath, ProductAppliesTheLeftMatrixFirst)
{
    GFXMatrix scale;
    scale.m[0] = 2.0f;
    GFXMatrix move;
    move.m[12] = 3.0f;
    // Row vectors: the origin scaled, then moved, lands at x = 3; moved, then
    // scaled, at x = 6.
    EXPECT_FLOAT_EQ(GFXMatrixMultiply(scale, move).m[12], 3.0f);
    EXPECT_FLOAT_EQ(GFXMatrixMultiply(move, scale).m[12], 6.0f);
    // Transposing moves the entry in row 3, column 0 to row 0, column 3.
    EXPECT_FLOAT_EQ(GFXMatrixTranspose(move).m[3], 3.0f);
}
