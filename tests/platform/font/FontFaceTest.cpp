/*
 * Opens a real system font to check measuring and glyph rendering at a given height, then checks
 * that a failed open leaves a face which can still be asked.
 */
#include "platform/font/FontFace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace
{
const std::string DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
} // namespace

TEST(FontFace, MeasuresAndRendersAtTheAskedHeight)
{
    ASSERT_TRUE(std::filesystem::exists(DEJAVU_SANS)) << "install fonts-dejavu-core (tools/setup)";
    platform::CFontFace face;
    std::string why;
    // A negative height sizes the characters without the line's extra room, so the line comes out
    // taller than 13.
    ASSERT_TRUE(face.Open(DEJAVU_SANS, -13, false, false, true, why)) << why;
    EXPECT_EQ(face.GetFamilyName(), "DejaVu Sans");
    EXPECT_GT(face.GetLineHeight(), 13);
    EXPECT_LT(face.GetLineHeight(), 20);
    EXPECT_GT(face.GetAdvance('W'), face.GetAdvance('i'));
    // U+2026 is the ellipsis, a character outside Latin-1.
    EXPECT_GT(face.GetAdvance(0x2026), 0);

    platform::SGlyphBitmap glyph;
    ASSERT_TRUE(face.RenderGlyph('A', glyph));
    EXPECT_GT(glyph.width, 4);
    EXPECT_GT(glyph.height, 6);
    // One byte per pixel, with no padding between rows.
    EXPECT_EQ(glyph.coverage.size(), size_t(glyph.width * glyph.height));
    EXPECT_EQ(*std::max_element(glyph.coverage.begin(), glyph.coverage.end()), 255);
    ASSERT_TRUE(face.RenderGlyph(' ', glyph));
    // A space renders successfully with an empty bitmap, yet still moves the pen.
    EXPECT_EQ(glyph.width * glyph.height, 0);
    EXPECT_GT(glyph.advance, 0);

    // A positive height is the cell: the line is exactly that tall.
    ASSERT_TRUE(face.Open(DEJAVU_SANS, 20, false, false, false, why)) << why;
    EXPECT_EQ(face.GetLineHeight(), 20);
    ASSERT_TRUE(face.RenderGlyph('A', glyph));
    // Opened with the last flag false, the glyph has no grey edges: pixels are fully on or off.
    EXPECT_TRUE(std::all_of(glyph.coverage.begin(), glyph.coverage.end(), [](uint8_t c) { return c == 0 || c == 255; }));
}

TEST(FontFace, AFileThatIsNoFontDoesNotOpen)
{
    platform::CFontFace face;
    std::string why;
    EXPECT_FALSE(face.Open("/nonexistent/font.ttf", -13, false, false, true, why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(face.IsOpen());
    // Without an open font the advance is 0.
    EXPECT_EQ(face.GetAdvance('a'), 0);
}
