#include "platform/window/MessageParams.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(MessageParams, PositionsRoundTripWithTheirSign)
{
    struct SCase { const char* name; int32_t x; int32_t y; };
    const SCase cases[] = {
        {"origin",              0,      0},
        {"inside",              640,    480},
        {"left of the window",  -5,     10},
        {"above the window",    10,     -1},
        {"16-bit limits",       -32768, 32767},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const intptr_t lParam = MakeLParam(c.x, c.y);
        EXPECT_EQ(GetXLParam(lParam), c.x);
        EXPECT_EQ(GetYLParam(lParam), c.y);
        // Zero-extended: nothing above the low 32 bits, whatever the signs.
        EXPECT_EQ(uint64_t(lParam) >> 32, 0u);
    }
}

TEST(MessageParams, WheelWordCarriesSignedDeltaAndKeyState)
{
    const uintptr_t back = MakeWParam(0x0009, -240);
    EXPECT_EQ(GetWheelDeltaWParam(back), -240);
    EXPECT_EQ(GetKeyStateWParam(back), 0x0009);
    const uintptr_t forward = MakeWParam(0, 120);
    EXPECT_EQ(GetWheelDeltaWParam(forward), 120);
    EXPECT_EQ(HiWord(forward), 120);
    // The unsigned halves of a negative position are not the position.
    EXPECT_EQ(LoWord(uintptr_t(MakeLParam(-1, 0))), 0xFFFF);
}
