/*
 * Checks that a packed colour comes apart into its four bytes and that the system description
 * matches the platform layer's.
 */
#include "engine/Core/SystemFunctions.h"

#include "platform/os/SystemInfo.h"

#include <gtest/gtest.h>

TEST(SystemFunctions, SplitsPackedColours)
{
    // Alpha is the top byte and blue the lowest: 0x80FF4020 gives alpha 0x80, red 0xFF, green
    // 0x40, blue 0x20. The call takes alpha last, unlike the row.
    struct SCase { uint32_t color; uint8_t alpha, red, green, blue; };
    const SCase cases[] = {
        {0x80FF4020u, 0x80, 0xFF, 0x40, 0x20},
        {0x00000000u, 0x00, 0x00, 0x00, 0x00},
        {0xFFFFFFFFu, 0xFF, 0xFF, 0xFF, 0xFF},
        {0x01020304u, 0x01, 0x02, 0x03, 0x04},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.color);
        uint8_t red = 0, green = 0, blue = 0, alpha = 0;
        SplitColorARGB(c.color, red, green, blue, alpha);
        EXPECT_EQ(alpha, c.alpha);
        EXPECT_EQ(red, c.red);
        EXPECT_EQ(green, c.green);
        EXPECT_EQ(blue, c.blue);
    }
}

TEST(SystemFunctions, DescribeTheSystem)
{
    std::string text;
    EXPECT_EQ(GetWindowsVersionName(text), 1);
    EXPECT_EQ(text, platform::GetOsDescription());
    EXPECT_FALSE(text.empty());
    EXPECT_FALSE(IsWow64());
}
