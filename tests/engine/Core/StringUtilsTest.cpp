/*
 * Checks the string helpers mostly through tables: a row holds the input and the expected text,
 * and SCOPED_TRACE names the row that failed. Many targets start with an old text, so a call that
 * appends to it or leaves it alone shows up. The helpers are free functions that write to a string
 * or buffer owned by the caller.
 */
#include "engine/Core/StringUtils.h"

#include "engine/Core/BasicProfiler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

TEST(StringUtils, FormatStringFillsShortAndLongResults)
{
    std::string text = "old";
    // The answer counts the closing zero: 6 characters give 7, and the 3000 below give 3001.
    EXPECT_EQ(FormatString(text, "%s-%d", "unit", 7), 7);
    EXPECT_EQ(text, "unit-7");

    const std::string longArgument(3000, 'x');
    EXPECT_EQ(FormatString(text, "%s", longArgument.c_str()), 3001);
    EXPECT_EQ(text, longArgument);

    // The arguments may point into the string being formatted.
    FormatString(text, "%s!", text.c_str());
    EXPECT_EQ(text.size(), 3001u);
    EXPECT_EQ(text.back(), '!');
    text = "ab";
    FormatString(text, "%s%s", text.c_str(), text.c_str());
    EXPECT_EQ(text, "abab");
}

TEST(StringUtils, FormatStringWithoutFormatChangesNothing)
{
    std::string text = "kept";
    EXPECT_EQ(FormatString(text, nullptr), 0);
    EXPECT_EQ(text, "kept");
}

TEST(StringUtils, FormatStringFeedsTheProfilerWhileItIsOn)
{
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path(error) / "sundermoor_StringUtilsProfilerTest";
    std::filesystem::create_directories(folder, error);
    SetBasicProfilerEnabled(true, folder.string().c_str());
    std::string text;
    FormatString(text, "%d", 12345);
    FormatString(text, "%s", std::string(2600, 'y').c_str());
    // Read before the profiler is switched off, so the test does not depend on the counts
    // outliving it.
    const SBasicProfilerCounts counts = GetBasicProfilerCounts();
    SetBasicProfilerEnabled(false);
    std::filesystem::remove_all(folder, error);
    EXPECT_EQ(counts.formatCalls, 2u);
    // 2600 characters and the closing zero; the first call, with 12345, comes to 6.
    EXPECT_EQ(counts.largestFormattedLength, 2601u);
}

TEST(StringUtils, FormatNumber)
{
    // Decimals of -1 ask for up to six significant digits, as %g prints, so 1234567 becomes
    // 1.23457e+06. With a count given, a whole value still drops its decimals: 12 with 3 stays 12.
    // The plus flag marks zero too, and leaves a negative number its minus.
    struct SCase { float value; int decimals; bool plus; const char* text; };
    const SCase cases[] = {
        {2.00004f, 2, false, "2"},      // fraction below 10^-3: no decimals
        {2.5f, 2, false, "2.50"},
        {2.345f, 1, false, "2.3"},
        {-1.5f, 1, true, "-1.5"},
        {3.0f, 0, true, "+3"},
        {0.0f, 1, true, "+0"},
        {12.0f, 3, false, "12"},
        {0.5f, -1, false, "0.5"},
        {2.5f, -1, true, "+2.5"},
        {1234567.0f, -1, false, "1.23457e+06"},
        {-0.001f, -1, false, "-0.001"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = "old";
        FormatNumber(text, c.value, c.decimals, c.plus);
        EXPECT_EQ(text, c.text);
    }
}

TEST(StringUtils, FormatRoundedNumber)
{
    // Halves go away from zero: 0.25 to one decimal is 0.3, where printf would usually round the
    // exact half to the even 0.2. Decimals that are zero after the rounding are dropped, so 1.999
    // becomes 2.00 and prints as 2.
    struct SCase { double value; int decimals; const char* text; };
    const SCase cases[] = {
        {2.346, 2, "2.35"},
        {2.0, 2, "2"},
        {1.999, 2, "2"},
        {-2.5, 0, "-3"},
        {0.25, 1, "0.3"},
        {-0.25, 1, "-0.3"},
        {1234.5678, 0, "1235"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text;
        EXPECT_EQ(FormatRoundedNumber(c.value, c.decimals, text), c.text);
    }
}

TEST(StringUtils, AppendUniqueSuffixDiffersEachCall)
{
    std::string first = "save";
    std::string second = "save";
    EXPECT_EQ(AppendUniqueSuffix(first), 1);
    EXPECT_EQ(AppendUniqueSuffix(second), 1);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind("save_", 0), 0u);
    EXPECT_NE(first.find('-'), std::string::npos);
}

TEST(StringUtils, AssignHelpers)
{
    std::string text = "old";
    AssignCString(text, nullptr);
    EXPECT_EQ(text, "");
    AssignCString(text, "new");
    EXPECT_EQ(text, "new");

    // A length of 0 or less means the whole source, up to its zero. A null or empty source leaves
    // the target as it was, unlike AssignCString, which empties it for null.
    struct SCase { const char* source; int length; const char* result; };
    const SCase cases[] = {
        {nullptr, 0, "kept"},
        {"", 0, "kept"},
        {"abcdef", 0, "abcdef"},
        {"abcdef", -4, "abcdef"},
        {"abcdef", 3, "abc"},
        {"ab", 10, "ab"},   // a length past the text stops at its zero
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.result);
        std::string target = "kept";
        AssignIfNotEmpty(target, c.source, c.length);
        EXPECT_EQ(target, c.result);
    }

    std::u16string wide = u"old";
    AssignWideCString(wide, nullptr);
    EXPECT_TRUE(wide.empty());
    AssignWideCString(wide, u"wide");
    EXPECT_EQ(wide, u"wide");
}

TEST(StringUtils, CaseChangesTouchAsciiLettersOnly)
{
    // The last two bytes are one UTF-8 letter; changing either would break it, so they must come
    // through both calls.
    std::string text = "Mixed Case 42 \xC3\xA9";
    ToUpperInPlace(text);
    EXPECT_EQ(text, "MIXED CASE 42 \xC3\xA9");
    ToLowerInPlace(text);
    EXPECT_EQ(text, "mixed case 42 \xC3\xA9");
    std::string copy;
    EXPECT_EQ(ToLowerCopy(copy, "ABC"), "abc");
}

TEST(StringUtils, CharacterTests)
{
    // The explicit length and the added character put a real zero at the end of the five
    // characters tried.
    for (char c : std::string("\t\n\r ", 4) + '\0') {
        EXPECT_TRUE(IsBlankOrEnd(c)) << int(c);
    }
    EXPECT_FALSE(IsBlankOrEnd('a'));
    // The standard isspace accepts the vertical tab; this function must not.
    EXPECT_FALSE(IsBlankOrEnd('\v'));

    struct SCase { int code; bool printable; };
    // The rows probe the edges: 32 and 126 pass where 31 and 127 fail, 160 and 255 pass where 150
    // and 256 fail.
    const SCase cases[] = {
        {-1, false}, {0, false}, {31, false}, {32, true}, {'a', true}, {126, true}, {127, false},
        {150, false}, {160, true}, {233, true}, {255, true}, {256, false}, {0x4E2D, false},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(IsPrintableChar(c.code), c.printable) << c.code;
    }
}

TEST(StringUtils, UnescapeText)
{
    struct SCase { const char* name; const char* source; const char* result; };
    // A double backslash here is one backslash in the text. Two blanks become one and four become
    // a tab, but blanks beside a line break vanish, so the fourth row comes out as three
    // characters. The first character is copied unread, which is why an escape at the very start
    // stays.
    const SCase cases[] = {
        {"two blanks become one", "a  b", "a b"},
        {"one blank stays", "a b", "a b"},
        {"four blanks become a tab", "a    b", "a\tb"},
        {"blank, line escape, blanks", "a \\n  b", "a\nb"},
        {"carriage return escape", "a\\r   x", "a\rx"},
        {"tab escape", "a\\tb", "a\tb"},
        {"unknown escape keeps both", "a\\qb", "a\\qb"},
        {"trailing backslash", "ab\\", "ab\\"},
        {"blanks before a line feed go", "ab  \nc", "ab\nc"},
        {"blanks after a line feed go", "ab\n   c", "ab\nc"},
        {"first character as it stands", "\\nab", "\\nab"},
        {"empty", "", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnescapeText(std::string_view(c.source)), c.result);
    }
}

TEST(StringUtils, UnescapeTextAlwaysTerminatesTheDestination)
{
    // Nothing to shrink: the result is as long as the source, and a
    // destination of source length keeps room for the zero by cutting.
    char destination[4];
    std::memset(destination, 'z', sizeof(destination));
    size_t written = 99;
    UnescapeText("abcd", destination, 4, sizeof(destination), &written);
    EXPECT_STREQ(destination, "abc");
    EXPECT_EQ(written, 3u);

    char roomy[16];
    // The 8 source characters shrink to 5: two blanks become one, the escape becomes a line feed
    // and the blank after it goes.
    UnescapeText("a  b\\n c", roomy, 8, sizeof(roomy), &written);
    EXPECT_STREQ(roomy, "a b\nc");
    EXPECT_EQ(written, 5u);

    // In place, as the string-table reader runs it.
    char inPlace[] = "x    y  \\n  z";
    // Source and destination are the same buffer, which works as long as writing never gets ahead
    // of reading.
    UnescapeText(inPlace, inPlace, std::strlen(inPlace), sizeof(inPlace), &written);
    EXPECT_STREQ(inPlace, "x\ty\nz");

    // The source length bounds the walk.
    UnescapeText("abcdef", roomy, 3, sizeof(roomy), &written);
    EXPECT_STREQ(roomy, "abc");

    UnescapeText(nullptr, roomy, 10, sizeof(roomy), &written);
    EXPECT_STREQ(roomy, "");
    EXPECT_EQ(written, 0u);
}

TEST(StringUtils, ReplaceTokens)
{
    // The map is sorted by key, so a is replaced before b and the text a ends as c. With the list
    // b, a the pass for b finds nothing and the result is b. The value of the first token holds
    // its own key, so the search must go on behind the inserted text.
    const std::map<std::string, std::string> tokens = {
        {"[A]", "<[A]>"}, {"a", "b"}, {"b", "c"}, {"", "never"},
    };
    struct SCase { const char* name; const char* text; std::vector<std::string> keys; bool useKeys; const char* result; };
    const SCase cases[] = {
        {"own key not expanded again", "[A] and [A]", {"[A]"}, true, "<[A]> and <[A]>"},
        {"map order chains", "a", {}, false, "c"},
        {"list order", "a", {"b", "a"}, true, "b"},
        {"unknown keys ignored", "a", {"zzz"}, true, "a"},
        {"empty key skipped", "xy", {""}, true, "xy"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        // A null list means that the map's own keys are used, in map order.
        ReplaceTokens(text, tokens, c.useKeys ? &c.keys : nullptr);
        EXPECT_EQ(text, c.result);
    }
}
