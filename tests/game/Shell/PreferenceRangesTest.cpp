#include "game/Shell/PreferenceRanges.h"

#include "platform/os/AsciiText.h"
#include "engine/Core/Prefs.h"
#include "game/Shell/OptionDefaults.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>

// A range that refused a shipped default would warn on every first start and
// replace what the installer chose: every row is a real range, named once, and
// holds the values the install's Default.ini and the options' defaults give.
TEST(PreferenceRanges, EveryRowHoldsTheShippedDefaults)
{
    size_t count = 0;
    const SPrefsRange* ranges = GetPreferenceRangeTable(count);
    ASSERT_GT(count, 30u);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(std::string(ranges[i].section) + "/" + ranges[i].key);
        EXPECT_LE(ranges[i].minimum, ranges[i].maximum);
        for (size_t j = i + 1; j < count; ++j) {
            EXPECT_FALSE(platform::EqualsNoCase(ranges[i].section, ranges[j].section) &&
                         platform::EqualsNoCase(ranges[i].key, ranges[j].key));
        }
        int32_t value = 0;
        if (FindOptionDefault(ranges[i].section, ranges[i].key, value)) {
            EXPECT_GE(value, ranges[i].minimum);
            EXPECT_LE(value, ranges[i].maximum);
        }
    }

    // Read as the game reads it, through a store that writes nothing back.
    CTestLog log;
    CPrefs defaults(std::string(GetTestDataDir()) + "/Data/Default.ini", 1);
    defaults.SetRanges(ranges, count);
    for (size_t i = 0; i < count; ++i) {
        defaults.GetInt(ranges[i].section, ranges[i].key, ranges[i].minimum);
    }
    EXPECT_EQ(log.Count("WARNING: "), 0u) << log.Read();
}
