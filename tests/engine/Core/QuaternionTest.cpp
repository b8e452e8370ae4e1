/*
 * Checks the quaternion and matrix helpers against each other rather than against tables of
 * numbers. Rotations built from an axis and an angle are turned into matrices, blended, composed
 * with scale and translation, and taken apart again. Quaternions are compared by their dot
 * product, which is 1 or -1 for the same rotation, and matrices element by element with a
 * tolerance. Scales of zero cover the refusals.
 */
#include "engine/Core/Quaternion.h"

#include "engine/Core/SceneMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Half of pi, or 90 degrees in radians.
constexpr float QUATERNION_QUARTER_TURN = 1.57079632679f;

// Compares all 16 elements and names the one that differs. A tolerance of 0 demands equal values.
void ExpectQuaternionMatrixNear(const float* a, const float* b, float tolerance)
{
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
    }
}
} // namespace

// The quaternion's matrix must turn the way the scene's axis matrices turn,
// or animated frames would spin backwards.
TEST(Quaternion, MatrixAgreesWithAxisRotations)
{
    float fromQuaternion[16];
    float fromAxis[16];
    SetRotationQuaternionMatrix(fromQuaternion, QuaternionRotationAxis(SVector3{0, 0, 1}, 0.7f));
    SetRotationZMatrix(fromAxis, 0.7f);
    ExpectQuaternionMatrixNear(fromQuaternion, fromAxis, 1e-6f);

    // This axis is not of unit length, so both functions must treat its length alike for the
    // matrices to agree.
    const SVector3 axis{1, 2, -0.5f};
    SetRotationQuaternionMatrix(fromQuaternion, QuaternionRotationAxis(axis, -1.3f));
    SetRotationAxisMatrix(fromAxis, axis, -1.3f);
    ExpectQuaternionMatrixNear(fromQuaternion, fromAxis, 1e-6f);
}

TEST(Quaternion, SlerpTakesTheShorterArcAtAnEvenPace)
{
    const SQuaternion a = QuaternionRotationAxis(SVector3{0, 1, 0}, 0.0f);
    const SQuaternion b = QuaternionRotationAxis(SVector3{0, 1, 0}, QUATERNION_QUARTER_TURN);
    const SQuaternion quarter = SlerpQuaternion(a, b, 0.25f);
    const SQuaternion expected = QuaternionRotationAxis(SVector3{0, 1, 0}, QUATERNION_QUARTER_TURN * 0.25f);
    // A quarter of the way through 90 degrees is 22.5 degrees. The sign is checked too, since the
    // inputs lie on the same side.
    EXPECT_NEAR(QuaternionDot(quarter, expected), 1.0f, 1e-6f);

    // -b is the same rotation as b: halfway must still be an eighth turn,
    // not the long way round.
    const SQuaternion negated{-b.x, -b.y, -b.z, -b.w};
    const SQuaternion half = SlerpQuaternion(a, negated, 0.5f);
    const SQuaternion eighth = QuaternionRotationAxis(SVector3{0, 1, 0}, QUATERNION_QUARTER_TURN * 0.5f);
    // Either sign of the result describes the same rotation, so only the size of the dot product
    // counts.
    EXPECT_NEAR(std::fabs(QuaternionDot(half, eighth)), 1.0f, 1e-6f);
}

TEST(Quaternion, DecomposeUndoesBuildTransformation)
{
    const SVector3 scale{2.0f, 0.5f, 3.0f};
    const SQuaternion rotation = QuaternionRotationAxis(SVector3{0.3f, -1.0f, 0.2f}, 2.1f);
    const SVector3 translation{-4.0f, 5.0f, 6.5f};
    float m[16];
    BuildTransformationMatrix(m, scale, rotation, translation);
    SVector3 s;
    SQuaternion r;
    SVector3 t;
    // The checks below read the three outputs, so a failure has to end the test here.
    ASSERT_TRUE(DecomposeMatrix(m, s, r, t));
    EXPECT_NEAR(s.x, 2.0f, 1e-5f);
    EXPECT_NEAR(s.y, 0.5f, 1e-5f);
    EXPECT_NEAR(s.z, 3.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(QuaternionDot(r, rotation)), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(t.x, -4.0f);
    EXPECT_FLOAT_EQ(t.z, 6.5f);

    float zeroScale[16];
    // A zero scale flattens the x axis, and its direction can't be recovered from the matrix, so
    // the call must report failure.
    BuildTransformationMatrix(zeroScale, SVector3{0, 1, 1}, rotation, translation);
    EXPECT_FALSE(DecomposeMatrix(zeroScale, s, r, t));
}

TEST(SceneMatrix, InverseGivesIdentityAndRefusesSingular)
{
    float m[16];
    // Uneven scale, rotation and translation together, so an inverse that merely transposes the
    // rotation part would not pass.
    BuildTransformationMatrix(m, SVector3{2, 3, 4}, QuaternionRotationAxis(SVector3{1, 1, 0}, 0.9f),
                              SVector3{100, -50, 25});
    float inverse[16];
    ASSERT_TRUE(InvertMatrix(inverse, m));
    float product[16];
    MultiplyMatrices(product, m, inverse);
    float identity[16];
    SetIdentityMatrix(identity);
    ExpectQuaternionMatrixNear(product, identity, 1e-5f);

    float singular[16];
    SetScalingMatrix(singular, 1, 0, 1);
    float untouched[16];
    // Filled with known values first: a refused inversion must leave its output exactly as it was,
    // hence the tolerance of 0 below.
    SetIdentityMatrix(untouched);
    EXPECT_FALSE(InvertMatrix(untouched, singular));
    ExpectQuaternionMatrixNear(untouched, identity, 0.0f);
}
