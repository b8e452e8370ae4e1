/*
 * Runs a table of float colours through PackColorARGB and compares the packed words, with alpha in
 * the top byte, then red, green and blue, which pins truncation, clamping and NaN by value.
 */
#include "game/Defs/ColorPacking.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ColorPacking, PacksAndClampsEachComponent)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct SCase
    {
        const char* name;
        SDefColor color;
        uint32_t packed;
    };
    // 0.5 * 255 is 127.5, which truncates to 0x7F; rounding would give 0x80.
    const SCase cases[] = {
        {"truncated, not rounded", {1.0f, 0.5f, 0.0f, 1.0f}, 0xFFFF7F00u},
        {"black, transparent", {0.0f, 0.0f, 0.0f, 0.0f}, 0x00000000u},
        {"red above 1 stays in its byte", {300.0f / 255.0f, 0.0f, 0.0f, 1.0f}, 0xFFFF0000u},
        {"negative is 0", {-0.5f, 1.0f, -2.0f, 1.0f}, 0xFF00FF00u},
        {"huge alpha", {0.0f, 0.0f, 1.0f, 1e30f}, 0xFF0000FFu},
        {"NaN is 0", {nan, 0.0f, 0.0f, 1.0f}, 0xFF000000u},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PackColorARGB(c.color), c.packed);
    }
}
