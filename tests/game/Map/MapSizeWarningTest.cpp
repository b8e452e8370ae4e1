/*
 * Covers the warning for large maps: which texts may act as its format, how the size and the limit
 * are filled in, and when a size is over the limit.
 */
#include "game/Map/MapSizeWarning.h"

#include "../../engine/Core/TestLog.h"

#include <gtest/gtest.h>

// The text comes from a string table: a conversion that does not match the
// four integers it receives must never reach the formatter.
TEST(MapSizeWarning, OnlyFormatsThatFitFourIntegersAreUsed)
{
    struct SCase
    {
        const char* format;
        bool safe;
    };
    // Fewer than four conversions fit, a fifth does not. Flags, widths and the lengths h and l
    // pass, and %% takes no argument, but * would take one of the integers for itself.
    const SCase cases[] = {
        {"The map is %d x %d; the game is tuned for %d x %d.", true},
        {"%ld x %lu (best below %i x %u)", true},
        {"%-4d|%04x|%.2d|%hhd", true},
        {"100%% too large: %d x %d", true},
        {"No numbers at all", true},
        {"", true},
        {"%s is too large", false},
        {"%d %d %d %d %d", false},
        {"%f wide", false},
        {"%n", false},
        {"%*d", false},
        {"%1$d", false},
        {"%lld%", false},
        {"50%", false},
        {nullptr, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.format != nullptr ? c.format : "(null)");
        EXPECT_EQ(IsMapSizeFormatSafe(c.format), c.safe);
    }
}

TEST(MapSizeWarning, FormatsTheSizeAndFallsBackOnABadText)
{
    EXPECT_EQ(FormatMapSizeWarning("Map %ld x %ld is above %d x %d", 16, 10), "Map 16 x 10 is above 12 x 8");

    CTestLog log;
    // An unusable text still gives a warning with the size and the limit in it, and one error in
    // the log.
    const std::string fallback = FormatMapSizeWarning("Map %s x %s", 16, 10);
    EXPECT_NE(fallback.find("16 x 10"), std::string::npos);
    EXPECT_NE(fallback.find("12 x 8"), std::string::npos);
    EXPECT_EQ(log.Count("ERROR: map size warning: text 'Map %s x %s'"), 1u);

    EXPECT_TRUE(IsMapSizeAboveWarningLimit(13, 8));
    // Either side alone is enough to exceed the limit, while 12 x 8 itself is still within it.
    EXPECT_TRUE(IsMapSizeAboveWarningLimit(12, 9));
    EXPECT_FALSE(IsMapSizeAboveWarningLimit(12, 8));
}
