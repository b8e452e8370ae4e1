/*
 * Seeds the classic generator and checks that a random float is built from a single draw, scaled
 * by 32767, then runs a table of decimal rounding cases.
 */
#include "engine/Core/RandomHelpers.h"

#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

TEST(RandomHelpers, RandomFloatInRangeUsesOneClassicDraw)
{
    platform::CrtSrand(1);
    // The first draw after seed 1 is 41, the second 18467.
    EXPECT_FLOAT_EQ(RandomFloatInRange(10.0f, 20.0f), 10.0f + 10.0f * 41.0f / 32767.0f);
    // 18467 / 32767 is about 0.5636, which gives about 0.127. It also shows that the call before
    // it used up just one draw.
    EXPECT_FLOAT_EQ(RandomFloatInRange(-1.0f, 1.0f), -1.0f + 2.0f * 18467.0f / 32767.0f);
    for (int i = 0; i < 1000; ++i) {
        const float value = RandomFloatInRange(2.0f, 3.0f);
        ASSERT_GE(value, 2.0f);
        // The upper bound is included, because a draw of 32767 gives the full width.
        ASSERT_LE(value, 3.0f);
    }
}

TEST(RandomHelpers, RoundToDecimals)
{
    // Halves go away from zero, and negative decimals round left of the point: 1250 with -2
    // becomes 12.5, then 13, then 1300.
    struct SCase { double value; int decimals; double result; };
    const SCase cases[] = {
        {2.5, 0, 3.0},
        {-2.5, 0, -3.0},
        {2.4, 0, 2.0},
        {1.234, 2, 1.23},
        {1.235001, 2, 1.24},
        {-1.235001, 2, -1.24},
        {1250.0, -2, 1300.0},
        {1e12, 0, double(INT32_MAX)},   // saturates instead of overflowing
        {-1e12, 0, double(INT32_MIN)},
        {std::nan(""), 2, 0.0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(RoundToDecimals(c.value, c.decimals), c.result);
    }
}
