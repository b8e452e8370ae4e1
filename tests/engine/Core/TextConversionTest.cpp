/*
 * Checks conversion between UTF-8 and UTF-16 in both directions, for strings, raw buffers and
 * limited lengths. The buffer functions hand out memory that the tests release with delete[].
 * Those that take a slot also free what the slot held, so it must be null or hold such a buffer on
 * entry.
 */
#include "engine/Core/TextConversion.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(TextConversion, RoundTripsEveryPlane)
{
    // Two, three and four byte sequences; the last, U+1F409, needs the surrogate pair D83D DC09 in
    // UTF-16.
    const std::string text = "Sundermoor \xC3\xA9\xE2\x82\xAC \xF0\x9F\x90\x89";   // é € 🐉
    const std::u16string wide = Utf8ToUtf16(text);
    EXPECT_EQ(wide, u"Sundermoor \u00E9\u20AC \U0001F409");
    EXPECT_EQ(Utf16ToUtf8(wide), text);
}

TEST(TextConversion, MalformedInputBecomesReplacementCharacters)
{
    // In these rows a bad byte gives one replacement character: the cut sequence of two bytes
    // gives two, the four bytes beyond the range give four.
    struct SCase { const char* name; std::string text; std::u16string wide; };
    const SCase cases[] = {
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"cut sequence", "a\xE2\x82", u"a\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8ToUtf16(c.text), c.wide);
    }
    // A high half not followed by a low one is replaced alone; the b after it must survive.
    const char16_t loneHigh[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ(Utf16ToUtf8(loneHigh), "a\xEF\xBF\xBD" "b");
    const char16_t loneLow[] = {0xDC00, 0};
    EXPECT_EQ(Utf16ToUtf8(loneLow), "\xEF\xBF\xBD");
}

TEST(TextConversion, BufferFunctionsReplaceTheSlotAndSizeTheRoom)
{
    char* narrow = nullptr;
    int length = -1;
    ASSERT_EQ(WideToUtf8Buffer(u"\u20AC1", -1, &narrow, &length), 1);
    EXPECT_STREQ(narrow, "\xE2\x82\xAC" "1");
    EXPECT_EQ(length, 4);   // the converted length is larger than the 2 units
    // The old buffer in the slot is freed (the leak checker watches this).
    ASSERT_EQ(WideToUtf8Buffer(u"", -1, &narrow, &length), 1);
    EXPECT_STREQ(narrow, "");
    EXPECT_EQ(length, 0);
    delete[] narrow;

    char16_t* wide = nullptr;
    ASSERT_EQ(Utf8ToWideBuffer("\xE2\x82\xAC" "1", -1, &wide, &length), 1);
    EXPECT_EQ(std::u16string(wide), u"\u20AC1");
    EXPECT_EQ(length, 4);   // room for the larger count: 4 bytes in
    // The text fills units 0 and 1; zeros follow it, including the closing one behind the 4 units
    // of room.
    EXPECT_EQ(wide[2], 0);
    EXPECT_EQ(wide[4], 0);
    ASSERT_EQ(Utf8ToWideBuffer("abc", 2, &wide, &length), 1);
    EXPECT_EQ(std::u16string(wide), u"ab");
    delete[] wide;

    EXPECT_EQ(Utf8ToWideBuffer("abc", -1, nullptr, &length), 0);
}

TEST(TextConversion, CopiesAndAssignments)
{
    int length = -1;
    char16_t* wide = Utf8ToWideCopy("h\xC3\xA9llo", 0, &length);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::u16string(wide), u"h\u00E9llo");
    // The real number of units, from 6 bytes; the slot functions above report room instead.
    EXPECT_EQ(length, 5);
    delete[] wide;
    EXPECT_EQ(Utf8ToWideCopy(nullptr, 0, &length), nullptr);

    std::u16string wideText;
    EXPECT_EQ(CStringToWide(nullptr, wideText), 0);
    EXPECT_EQ(CStringToWide("x", wideText), 1);
    EXPECT_EQ(wideText, u"x");
    EXPECT_EQ(BytesToWide("abc", 2, wideText), 1);
    EXPECT_EQ(wideText, u"ab");
    EXPECT_EQ(StringToWide(std::string("\xC3\xA9"), wideText), 1);
    EXPECT_EQ(wideText, u"\u00E9");

    std::string text = "old";
    EXPECT_EQ(WideToString(u"abc", 2, text), 1);
    EXPECT_EQ(text, "ab");
    AssignWideToString(text, nullptr);
    EXPECT_EQ(text, "");
    AssignWideToString(text, u"\u00E9");
    EXPECT_EQ(text, "\xC3\xA9");
    AssignStringToWide(wideText, "");
    EXPECT_TRUE(wideText.empty());
}

TEST(TextConversion, PlainAndMultiByteCopies)
{
    int length = -1;
    // With a length given, the zero inside the text is copied like other bytes, and comparing 6
    // bytes covers the zero added at the end.
    char* copy = CopyTextBuffer("ab\0cd", 5, &length);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(std::memcmp(copy, "ab\0cd\0", 6), 0);
    delete[] copy;
    copy = CopyTextBuffer("whole", 0, &length);
    EXPECT_STREQ(copy, "whole");
    delete[] copy;
    EXPECT_EQ(CopyTextBuffer(nullptr, 3, &length), nullptr);

    // A limit inside the euro sign leaves the whole sign out.
    copy = CopyMultiByteBuffer("a\xE2\x82\xAC" "b", 3);
    // The sign is bytes 1 to 3, so a limit of 3 ends after its second byte and one of 4 just takes
    // it in.
    EXPECT_STREQ(copy, "a");
    delete[] copy;
    copy = CopyMultiByteBuffer("a\xE2\x82\xAC" "b", 4);
    EXPECT_STREQ(copy, "a\xE2\x82\xAC");
    delete[] copy;
    copy = CopyMultiByteBuffer("ab", 10);
    EXPECT_STREQ(copy, "ab");
    delete[] copy;
}
