#include "engine/Core/CheckedFormat.h"

#include "TestLog.h"

#include <gtest/gtest.h>

#include <string>

// Texts from data reach the formatter only when each conversion takes the
// argument of its position.
TEST(CheckedFormat, ConversionsMustTakeTheirArgumentsKinds)
{
    const SFormatArg mixed[] = {SFormatArg::Text("Mana"), SFormatArg::Int(4), SFormatArg::Float(0.5)};
    struct SCase
    {
        const char* format;
        bool safe;
    };
    const SCase cases[] = {
        {"%s costs %d at %.1f", true},
        {"%-8s|%04ld|%lf", true},
        {"%s only", true},
        {"100%% %s", true},
        {"", true},
        {"%d costs %d", false},          // a number where the text is
        {"%s costs %s", false},          // a text where the number is
        {"%s %d %f %d", false},          // more conversions than arguments
        {"%s %hd %Lf", false},
        {"%ls", false},
        {"%s %n", false},
        {"%*s", false},
        {"%1$s", false},
        {"%s %d %", false},
        {"%p", false},
        {nullptr, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.format != nullptr ? c.format : "(null)");
        EXPECT_EQ(IsCheckedFormatSafe(c.format, mixed, 3), c.safe);
    }
}

TEST(CheckedFormat, FormatsWithTheRealTypesAndFallsBackWithAnError)
{
    // "%hhd" cannot narrow the value: the argument's own type is printed.
    EXPECT_EQ(FormatCheckedText("t", "%s: %hhd of %lx, %.2f%%", "x",
                                {SFormatArg::Text("Gold"), SFormatArg::Int(300), SFormatArg::Int(255),
                                 SFormatArg::Float(12.5)}),
              "Gold: 300 of ff, 12.50%");
    EXPECT_EQ(FormatCheckedText("t", "%s", "x", {SFormatArg::Text(nullptr)}), "");

    CTestLog log;
    EXPECT_EQ(FormatCheckedText("shard text", "%s of %s", "%d shards", {SFormatArg::Int(3)}), "3 shards");
    EXPECT_EQ(log.Count("ERROR: shard text: text '%s of %s' does not match its arguments"), 1u);
    // Our own fallback broken as well: nothing is formatted from it.
    EXPECT_EQ(FormatCheckedText("t", "%s", "%s", {SFormatArg::Int(3)}), "");
}
