/*
 * Pins down the exact results of small numeric helpers, mainly where they leave the obvious path:
 * truncation, saturation, NaN, overflow and coordinate axes. The tests share nothing but a
 * constant for pi, and the larger ones walk a table of cases, with SCOPED_TRACE naming the failing
 * row.
 */
#include "engine/Core/NumericFunctions.h"

#include "engine/Core/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace
{
constexpr float NUMERIC_TEST_PI = 3.1415927f;
}

TEST(NumericFunctions, CompareAtPrecisionOrdersAtTheDecimals)
{
    struct SCase { float a; float b; int32_t digits; int32_t result; };
    // The result is the difference of both values after scaling and truncating, not just a sign.
    // 2.5 and 1.0 at one digit become 25 and 10, giving 15; 1.234 and 1.239 at three digits become
    // 1234 and 1239, giving -5. A difference too large for 32 bits is held at INT32_MAX.
    const SCase cases[] = {
        {2.5f, 1.0f, 1, 15},
        {0.5f, 0.5f, 4, 0},
        {1.234f, 1.239f, 2, 0},     // equal at two decimals
        {1.234f, 1.239f, 3, -5},
        {-1.5f, 1.5f, 0, -2},       // truncation goes towards zero
        {1e30f, -1e30f, 2, INT32_MAX},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(CompareAtPrecision(c.a, c.b, c.digits), c.result);
    }
}

TEST(NumericFunctions, NextPowerOfTwoStartsAtTwo)
{
    struct SCase { uint32_t n; uint32_t power; };
    // An exact power is returned unchanged, and 0 and 1 give 2, not 1. Above 0x80000000 the answer
    // is 0, so a caller has to check for it before using the result as a size.
    const SCase cases[] = {
        {0, 2}, {1, 2}, {2, 2}, {3, 4}, {1024, 1024}, {1025, 2048},
        {0x80000000u, 0x80000000u},
        {0x80000001u, 0},   // no 32-bit power is that large
        {0xFFFFFFFFu, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(NextPowerOfTwo(c.n), c.power);
    }
}

TEST(NumericFunctions, RoundingGoesHalfAwayFromZero)
{
    EXPECT_EQ(RoundHalfAway(2.5), 3);
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    EXPECT_EQ(RoundHalfAway(2.49), 2);
    EXPECT_EQ(RoundHalfAway(-0.4), 0);
    // Values too large for 32 bits stop at INT32_MAX, and NaN becomes 0; a plain cast would be
    // undefined for both.
    EXPECT_EQ(RoundHalfAway(1e20), INT32_MAX);
    EXPECT_EQ(RoundHalfAway(std::nan("")), 0);

    // The bias pushes away from zero on both sides: 2.3 becomes 2.55 and rounds to 3, -2.3 becomes
    // -2.55 and rounds to -3, but 2.2 reaches just 2.45 and stays 2.
    EXPECT_EQ(RoundHalfAwayWithBias(2.3, 0.25), 3);
    EXPECT_EQ(RoundHalfAwayWithBias(-2.3, 0.25), -3);
    EXPECT_EQ(RoundHalfAwayWithBias(2.2, 0.25), 2);

    EXPECT_FLOAT_EQ(RoundToDigits(1.2345f, 2), 1.23f);
    EXPECT_FLOAT_EQ(RoundToDigits(-1.2351f, 2), -1.24f);
    EXPECT_FLOAT_EQ(RoundToDigits(2.5f, 0), 3.0f);

    EXPECT_EQ(PowToInt(2.0, 10.0), 1024);
    EXPECT_EQ(PowToInt(10.0, 12.0), INT32_MAX);
}

TEST(NumericFunctions, FastAngleMatchesOnAxesAndDiagonals)
{
    struct SCase { const char* name; float x; float y; float angle; };
    // Angles run from 0 up to 2 pi, starting at positive x and passing positive y. Inside an
    // octant the angle grows linearly with the ratio of the sides, so (2, 1) gives half of pi/4,
    // about 0.393, where atan2 would give 0.464. The origin and a tiny x below the axis both yield
    // 3 pi/2.
    const SCase cases[] = {
        {"positive x",            5.0f, 0.0f, 0.0f},
        {"positive y",            0.0f, 2.0f, NUMERIC_TEST_PI / 2.0f},
        {"negative x",           -1.0f, 0.0f, NUMERIC_TEST_PI},
        {"negative y",            0.0f, -1.0f, 3.0f * NUMERIC_TEST_PI / 2.0f},
        {"near axis below",       0.000001f, -3.0f, 4.712389f},
        {"origin",                0.0f, 0.0f, 4.712389f},
        {"first diagonal",        1.0f, 1.0f, NUMERIC_TEST_PI / 4.0f},
        {"second diagonal",      -1.0f, 1.0f, 3.0f * NUMERIC_TEST_PI / 4.0f},
        {"third diagonal",       -1.0f, -1.0f, 5.0f * NUMERIC_TEST_PI / 4.0f},
        {"fourth diagonal",       1.0f, -1.0f, 7.0f * NUMERIC_TEST_PI / 4.0f},
        {"first octant, ratio",   2.0f, 1.0f, 0.5f * 0.25f * NUMERIC_TEST_PI},
        {"second octant, ratio",  1.0f, 2.0f, 1.5f * 0.25f * NUMERIC_TEST_PI},
        {"last octant, ratio",    2.0f, -1.0f, 7.5f * 0.25f * NUMERIC_TEST_PI},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(FastAngle(c.x, c.y), c.angle, 1e-5f);
    }
    // Both neighbouring octants meet at the diagonal.
    EXPECT_NEAR(FastAngle(1.0f, 0.9999f), FastAngle(0.9999f, 1.0f), 1e-3f);
}

TEST(NumericFunctions, ChebyshevDistanceAndOrderPair)
{
    // The larger of the x and y differences counts: max(3, 2) = 3. The z values differ by 105 and
    // must not matter.
    EXPECT_FLOAT_EQ(ChebyshevDistance2D(SVector3{1.0f, 2.0f, 100.0f}, SVector3{4.0f, 0.0f, -5.0f}), 3.0f);
    int32_t a = 7;
    int32_t b = -2;
    OrderPair(a, b);
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 7);
    // A pair already in order is left as it is.
    OrderPair(a, b);
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 7);
}
