#include "platform/font/TextLayout.h"
#include "platform/font/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Every character 10 pixels wide, a space 5, lines 16 high.
int32_t FixedAdvance(uint32_t codePoint)
{
    return codePoint == ' ' ? 5 : 10;
}

// Treats a change of y as the start of a new line, which relies on glyphs coming line by line. A
// line without glyphs leaves no entry.
std::string LineStarts(const platform::STextLayout& layout)
{
    std::string starts;
    // Lies far outside the box, so the first glyph counts as a line start even at y 0.
    int32_t lastY = -100000;
    for (const platform::SPlacedGlyph& glyph : layout.glyphs) {
        if (glyph.y != lastY) {
            starts += "(" + std::to_string(glyph.x) + "," + std::to_string(glyph.y) + ")";
            lastY = glyph.y;
        }
    }
    return starts;
}
} // namespace

TEST(TextLayout, PlacesLinesByTheFormatFlags)
{
    using namespace platform;
    struct SCase
    {
        const char* name;
        const char* text;
        uint32_t format;
        const char* starts;   // the first glyph of each line
        // Measured from the top of the box to the bottom of the text, not the text's own height:
        // bottom-aligned, one line starts at 48 and gives 48 + 16 = 64.
        int32_t height;
    };
    const STextBox box{0, 0, 100, 64};
    // "abc" is 30 wide, so in the box of 100 by 64 it starts at (100 - 30) / 2 = 35 when centred
    // and at 70 when right-aligned; vertically centred it starts at (64 - 16) / 2 = 24. For the
    // word break, "aaaa bbbb" takes 85 and fits, but a further " cccc" would make 130, so the last
    // word moves down.
    const SCase cases[] = {
        {"left, top", "abc", DT_LEFT, "(0,0)", 16},
        {"centred", "abc", DT_CENTER, "(35,0)", 16},
        {"right", "abc", DT_RIGHT, "(70,0)", 16},
        {"vertical centre counts from the top", "abc", DT_VCENTER | DT_SINGLELINE, "(0,24)", 40},
        {"bottom", "abc", DT_BOTTOM | DT_SINGLELINE, "(0,48)", 64},
        {"line feeds break", "ab\ncd\r\nef", DT_LEFT, "(0,0)(0,16)(0,32)", 48},
        {"single line ignores them", "ab\ncd", DT_SINGLELINE, "(0,0)", 16},
        {"word break at the last space", "aaaa bbbb cccc", DT_WORDBREAK, "(0,0)(0,16)", 32},
        {"a long word is not cut", "aaaaaaaaaaaaaaa", DT_WORDBREAK, "(0,0)", 16},
        {"tabs expand to eight spaces", "a\tb", DT_EXPANDTABS, "(0,0)", 16},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        STextLayout layout;
        // A length of -1 means the text runs to its terminating zero.
        LayoutText(c.text, -1, box, c.format, 16, FixedAdvance, layout);
        EXPECT_EQ(LineStarts(layout), c.starts);
        EXPECT_EQ(layout.height, c.height);
    }
    // The table looks only at where lines start, which a tab inside a line does not change, so the
    // tab's width is checked separately.
    STextLayout tabbed;
    LayoutText("a\tb", -1, box, DT_EXPANDTABS, 16, FixedAdvance, tabbed);
    ASSERT_EQ(tabbed.glyphs.size(), 2u);
    EXPECT_EQ(tabbed.glyphs[1].x, 40);   // the tab stop of 8 spaces of 5
}

TEST(TextLayout, CalcRectMeasuresTheWidestLine)
{
    using namespace platform;
    STextLayout layout;
    // Measuring places no glyphs. The wider line has four letters, so right is 5 + 40 = 45, and
    // centring must not move the left edge.
    LayoutText("ab\nabcd", -1, STextBox{5, 7, 200, 200}, DT_CALCRECT | DT_CENTER, 16, FixedAdvance, layout);
    EXPECT_TRUE(layout.glyphs.empty());
    EXPECT_EQ(layout.bounds.left, 5);
    EXPECT_EQ(layout.bounds.right, 45);
    EXPECT_EQ(layout.bounds.bottom, 7 + 32);
    EXPECT_EQ(layout.height, 32);

    // The same layout object is used again, so this also checks that the earlier measurement is
    // replaced.
    LayoutText("", -1, STextBox{5, 7, 200, 200}, DT_CALCRECT, 16, FixedAdvance, layout);
    EXPECT_EQ(layout.height, 0);
    EXPECT_EQ(layout.bounds.right, 5);
}

// Bytes that form no valid sequence come out one by one with their own values: C0 AF gives 0xC0
// and 0xAF, not the slash that the overlong form would spell.
TEST(Utf8, DecodesTextAndNeverReadsPastItsEnd)
{
    struct SCase
    {
        const char* name;
        std::string text;
        std::vector<uint32_t> codePoints;
    };
    const SCase cases[] = {
        {"ASCII", "Ab", {'A', 'b'}},
        {"two bytes", "\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
        {"the ellipsis", "\xE2\x80\xA6", {0x2026}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"Latin-1 byte stays itself", "caf\xE9", {'c', 'a', 'f', 0xE9}},
        {"cut sequence", "\xE2\x80", {0xE2, 0x80}},
        {"overlong form", "\xC0\xAF", {0xC0, 0xAF}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> decoded;
        // The loop has no step of its own: the decoder moves index forward, and must do so by at
        // least one byte even on bad input or the loop would not end.
        for (size_t index = 0; index < c.text.size();) {
            decoded.push_back(platform::DecodeUtf8(c.text.data(), c.text.size(), index));
        }
        EXPECT_EQ(decoded, c.codePoints);
        std::string encoded;
        for (uint32_t codePoint : c.codePoints) {
            platform::AppendUtf8(encoded, codePoint);
        }
        // Counts are compared rather than bytes, because a lone E9 is encoded again as the two
        // bytes C3 A9.
        EXPECT_EQ(platform::CountUtf8(encoded.data(), encoded.size()), c.codePoints.size());
    }
}
