/*
 * Checks GetWeightPercent against a table of loads and capacities, including the cases where a
 * plain division would have no usable result.
 */
#include "game/Defs/WeightPercent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(WeightPercent, TruncatesAndClampsWithoutCapacity)
{
    struct SCase
    {
        const char* name;
        float current;
        float capacity;
        int32_t percent;
    };
    // Converting NaN or a value beyond int32_t to an integer is undefined in C++, so such input
    // has to be settled before the cast.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Overload is reported, not cut at 100: 10.1 of 10 gives 101.
    const SCase cases[] = {
        {"three quarters", 7.5f, 10.0f, 75},
        {"truncated toward zero", 9.99f, 10.0f, 99},
        {"at capacity", 10.0f, 10.0f, 100},
        {"just over", 10.1f, 10.0f, 101},
        {"nothing carried, no capacity", 0.0f, 0.0f, 0},
        {"carried, no capacity", 3.0f, 0.0f, MAX_WEIGHT_PERCENT},
        {"carried, negative capacity", 3.0f, -5.0f, MAX_WEIGHT_PERCENT},
        {"far beyond capacity", 1.0e30f, 1.0f, MAX_WEIGHT_PERCENT},
        {"NaN weight", nan, 10.0f, 0},
        {"NaN weight, no capacity", nan, 0.0f, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetWeightPercent(c.current, c.capacity), c.percent);
    }
}
