/*
 * Checks the font wrapper and font manager against fake font objects whose character widths and
 * line height are fixed, so each expected size can be worked out by hand. The fixture installs a
 * fake draw manager as the global one; tests add fonts through its font manager, receive a key and
 * pass that key to every later call. A font is usable at once unless the graphics thread is
 * enabled, in which case the draw manager's tasks must run first. MeasureText and CalcTextRect
 * give one pixel more than the sum of the widths, which explains values such as 31 and 41. The
 * last test works with real font files in a temporary folder.
 */
#include "engine/GUI/FontManager.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/FontWrapper.h"
#include "engine/Renderer/GFXTypes.h"
#include "platform/font/TextLayout.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/GUI/FakeFontObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
// Owns the draw manager and, through it, the font manager, so no font carries over from one test
// to the next.
class FontManagerTest : public ::testing::Test
{
protected:
    FontManagerTest() { SetDrawManager(&drawManager); }
    ~FontManagerTest() override
    {
        // The manager is shut down while it is still the global one. Uninitialize must bear
        // repeated calls: two tests call it themselves, and the fake's destructor calls it once
        // more.
        drawManager.Uninitialize();
        SetDrawManager(nullptr);
    }

    // A ready font of the fake objects: 10 pixels a character, 16 a line.
    std::string AddReady(const char* face = "Sans", int32_t height = -13)
    {
        std::string key;
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_EQ(fonts().AddFont(key, face, height, false, false, true, true, false), S_OK);
        return key;
    }

    // FindFont hands out a reference, which Attach takes over without adding one. The result is
    // empty while the font is unknown or not made yet.
    SmartPtr<CFontWrapper> Font(const std::string& key)
    {
        SmartPtr<CFontWrapper> font;
        font.Attach(fonts().FindFont(key));
        return font;
    }

    // Not to be used after Uninitialize, when GetFontManager returns null.
    CFontManager& fonts() { return *drawManager.GetFontManager(); }

    CFakeFontDrawManager drawManager;
};
} // namespace

// The height is padded to two places with the sign taking one of them: 8 becomes "08", -8 stays
// "-8" and 120 is written in full. Style words follow in the order Bold, Italic.
TEST(FontWrapper, KeysJoinFaceHeightAndStyle)
{
    struct SCase
    {
        const char* face;
        int32_t height;
        bool bold;
        bool italic;
        const char* key;
    };
    const SCase cases[] = {
        {"Arial", -13, true, true, "Arial-13BoldItalic"},
        {"Verdana", 8, false, false, "Verdana08"},
        {"Verdana", -8, false, true, "Verdana-8Italic"},
        {"DejaVu Sans", 120, true, false, "DejaVu Sans120Bold"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(CFontWrapper::MakeKey(c.face, c.height, c.bold, c.italic), c.key);
        const SmartPtr<CFontWrapper> font(new CFontWrapper(c.face, c.height, c.bold, c.italic, true));
        EXPECT_TRUE(font->MatchesKey(c.face, c.height, c.bold, c.italic));
        EXPECT_EQ(font->GetDesc().Weight, c.bold ? 700u : 400u);
        EXPECT_EQ(font->GetDesc().Quality, 5);
    }
}

TEST_F(FontManagerTest, AFontIsMadeOnceAndFoundOnlyOnceItsTaskRan)
{
    // Makes font creation wait in the task queue until RunTasks, so the state between request and
    // creation can be observed.
    drawManager.SetGraphicsThreadEnabled(true);
    std::string first;
    std::string second;
    ASSERT_EQ(fonts().AddFont(first, "Sans", -13, true, false, true, true, false), S_OK);
    // Smoothing is not part of the key: no second font.
    ASSERT_EQ(fonts().AddFont(second, "Sans", -13, true, false, false, true, false), S_OK);
    EXPECT_EQ(first, "Sans-13Bold");
    EXPECT_EQ(second, first);
    EXPECT_EQ(fonts().GetFontCount(), 1u);
    EXPECT_FALSE(Font(first));   // queued, not made yet
    drawManager.RunTasks();
    ASSERT_TRUE(Font(first));
    // Two AddFont calls with the same key led to a single object.
    EXPECT_EQ(drawManager.made.size(), 1u);
    EXPECT_EQ(Font(first)->GetLineHeight(), 16);
    EXPECT_EQ(Font(first)->GetCharWidth('a'), 10);
    EXPECT_EQ(Font(first)->GetCharWidth(' '), 5);
    // The fake font would give 10 for a line feed like any other code below 256, so the 0 comes
    // from the wrapper.
    EXPECT_EQ(Font(first)->GetCharWidth('\n'), 0);

    // Without create a missing font hands back the default key.
    std::string fallback = "untouched";
    // No default font is set yet, so there is no key to hand back and the string stays as it was.
    EXPECT_EQ(fonts().AddFont(fallback, "Serif", -13, false, false, true, false, false), E_FAIL);
    EXPECT_EQ(fallback, "untouched");
    ASSERT_EQ(fonts().SetDefaultFont("Sans", 10), S_OK);
    drawManager.RunTasks();
    // 10 * 96 / 72 is 13.3, cut to 13; the minus sign is part of the height in the key.
    EXPECT_EQ(fonts().GetDefaultFontKey(), "Sans-13");   // 10 points at 96 dpi
    EXPECT_EQ(fonts().AddFont(fallback, "Serif", -13, false, false, true, false, false), E_FAIL);
    EXPECT_EQ(fallback, "Sans-13");
    std::string empty;
    // An empty face name is refused even though creating is allowed.
    EXPECT_EQ(fonts().AddFont(empty, "", -13, false, false, true, true, true), E_FAIL);
}

// The failure value differs by operation, and callers must know which to expect. A 0 is ambiguous:
// MeasureText also returns it for an empty text and CharIndexAtPoint for a point left of the text,
// whereas CountCharsThatFit uses -1.
TEST_F(FontManagerTest, EveryOperationOnAMissingFontFailsWithItsOwnValue)
{
    const std::string key = "Nowhere-13";
    GFXRect rect{0, 0, 100, 20};
    int32_t total = 7;
    int32_t start = 0;
    std::string out;
    EXPECT_EQ(fonts().DrawText(key, "a", rect, 0, 0, nullptr, 0, false, 0, 0, false, 0), E_INVALIDARG);
    EXPECT_EQ(fonts().CalcTextRect(key, "a", rect, 0, false, nullptr), E_INVALIDARG);
    EXPECT_EQ(fonts().CalcTextRectNoVCenter(key, "a", rect, 0), E_INVALIDARG);
    EXPECT_EQ(fonts().MeasureText(key, "a"), 0);
    EXPECT_EQ(fonts().MeasureLongestWord(key, "a", total), 0);
    EXPECT_EQ(fonts().CharIndexAtPoint(key, "a", rect, 5, 5, 0), 0);
    EXPECT_EQ(fonts().CountCharsThatFit(key, "a", false, 0, &rect, &start), -1);
    EXPECT_EQ(fonts().FitTextToWidth(key, "a", 50, out), E_FAIL);
    EXPECT_EQ(fonts().DrawTextFitted(key, "a", rect, 0, 0, nullptr, 0, false, 0, false, 0), E_FAIL);
}

TEST_F(FontManagerTest, MeasuresLinesWithTheWidthTable)
{
    const std::string key = AddReady();
    // The widest line counts: four characters of 10 plus 1. In the next check the carriage return
    // adds no width.
    EXPECT_EQ(fonts().MeasureText(key, "ab\nabcd"), 41);
    EXPECT_EQ(fonts().MeasureText(key, "abcd\r\nab"), 41);
    EXPECT_EQ(fonts().MeasureText(key, ""), 0);
    // UTF-8: an accented letter has the width of its table entry, a code
    // point beyond 255 the width of its glyph.
    EXPECT_EQ(fonts().MeasureText(key, "caf\xC3\xA9"), 41);
    // One code point from three bytes, with a glyph 12 wide, plus 1.
    EXPECT_EQ(fonts().MeasureText(key, "\xE6\x97\xA5"), 13);
    int32_t total = 0;
    // The result is 10 more than the 30 of "cde", while total is the plain sum of the whole text:
    // 20 + 5 + 30 = 55.
    EXPECT_EQ(fonts().MeasureLongestWord(key, "ab cde", total), 30 + 10);
    EXPECT_EQ(total, 55);
}

TEST_F(FontManagerTest, CalcTextRectBreaksLinesAsDrawTextWould)
{
    using namespace platform;
    // Uses the wrapper itself because it returns the measured height; the manager's call returns a
    // result code.
    const SmartPtr<CFontWrapper> font = Font(AddReady());
    ASSERT_TRUE(font);
    struct SCase
    {
        const char* name;
        const char* text;
        int32_t width;
        int32_t height;
        uint32_t format;
        int32_t measuredWidth;   // right - left
        int32_t measuredHeight;
    };
    // Some sizes traced. "abc def" in 45 with word break: "abc " takes 35 and the second word no
    // longer fits, so the wider line gives 35 + 1 and two lines give 32. "abcdef" in 35: three
    // characters take 30 and a fourth would need 40, so it is cut into two lines of 31. "abc def"
    // in 30: "abc" fills the line exactly, the space that overflows ends it and adds no width.
    // With a height of 16 the second line is left out unless DT_NOCLIP is set.
    const SCase cases[] = {
        {"one line", "abc", 100, 100, DT_SINGLELINE, 31, 16},
        {"word moves down with its space", "abc def", 45, 100, DT_WORDBREAK, 36, 32},
        {"no word break cuts at the character", "abcdef", 35, 100, 0, 31, 32},
        {"an overflowing space ends the line", "abc def", 30, 100, 0, 31, 32},
        {"line feed", "ab\nabcd", 100, 100, 0, 41, 32},
        {"stops before a line that leaves the rectangle", "abcdef", 35, 16, 0, 31, 16},
        {"no clip keeps counting", "abcdef", 35, 16, DT_NOCLIP, 31, 32},
        {"vertical centre fills the height", "abc", 100, 50, DT_VCENTER | DT_SINGLELINE, 31, 50},
        {"single line without clip is as wide as its text", "abc", 10, 16, DT_SINGLELINE | DT_NOCLIP, 31, 16},
        {"measure nothing", "abc", 100, 100, 0x20000, 1, 16},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The corner is away from 0, so an error that mixes up positions and sizes would show. It
        // is rebuilt for each case because the call writes the measured size into it.
        GFXRect rect{10, 20, 10 + c.width, 20 + c.height};
        EXPECT_EQ(font->CalcTextRect(c.text, rect, c.format, -1), c.measuredHeight);
        EXPECT_EQ(rect.right - rect.left, c.measuredWidth);
    }
    // An empty text shrinks the rectangle to its top left corner and has height 0; the manager
    // reports the same input as E_FAIL.
    GFXRect empty{10, 20, 110, 120};
    EXPECT_EQ(font->CalcTextRect("", empty, 0, -1), 0);
    EXPECT_EQ(empty.right, 10);
    EXPECT_EQ(empty.bottom, 20);
    EXPECT_EQ(fonts().CalcTextRect(font->GetKey(), "", empty, 0, false, nullptr), E_FAIL);
}

TEST_F(FontManagerTest, TrailingSpacesWidenTheRectangleOnTheAlignedSide)
{
    const std::string key = AddReady();
    struct SCase
    {
        const char* name;
        uint32_t format;
        int32_t left;
        int32_t right;
    };
    // "ab   ": 20 wide, 15 of trailing spaces; measured right = 0 + 35 + 1.
    const SCase cases[] = {
        {"left", 0, 0, 21 + 15 + 15},
        {"centred", platform::DT_CENTER, -7, 21 + 15 + 8},
        {"right", platform::DT_RIGHT, -15, 21 + 15},
    };
    // The measured right edge is 36, and the 15 of trailing spaces are then added once more on the
    // side the alignment leaves open. Left: right becomes 51. Right: left becomes -15. Centred:
    // the 15 is split into 7 on the left and 8 on the right, giving -7 and 44.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        GFXRect rect{0, 0, 200, 16};
        int32_t trailing = 0;
        EXPECT_EQ(fonts().CalcTextRect(key, "ab   ", rect, c.format | platform::DT_SINGLELINE, true, &trailing),
                  S_OK);
        EXPECT_EQ(trailing, 15);
        EXPECT_EQ(rect.left, c.left);
        EXPECT_EQ(rect.right, c.right);
    }
}

TEST_F(FontManagerTest, WrapsAtWhiteSpaceAndNeverBreaksAWord)
{
    const std::string key = AddReady();
    struct SCase
    {
        const char* name;
        const char* text;
        int32_t width;
        HRESULT result;
        const char* wrapped;
    };
    // A space that reaches the width becomes the break, but a letter may fill it exactly. "ab cd
    // ef" in 50: "ab cd" is 45, the next space makes 50 and turns into a line feed. "abcde" in 50
    // is exactly 50 and stays whole. "abc defgh ij" in 60: "abc " is 35 and "defgh" would make 85,
    // so the break goes before it.
    const SCase cases[] = {
        {"fits", "ab cd", 100, S_OK, "ab cd"},
        {"the space that reaches the width breaks", "ab cd ef", 50, S_OK, "ab cd\nef"},
        {"the word carries over", "abc defgh ij", 60, S_OK, "abc\ndefgh\nij"},
        {"a line end restarts the line", "abcd\nabcd", 45, S_OK, "abcd\nabcd"},
        {"one word wider than the width", "abcdefgh", 25, E_FAIL, "abcdefgh"},
        {"a word exactly as wide as the width", "abcde", 50, S_OK, "abcde"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        // A word wider than the limit gives E_FAIL, yet the text is still written to out unbroken.
        EXPECT_EQ(fonts().FitTextToWidth(key, c.text, c.width, out), c.result);
        EXPECT_EQ(out, c.wrapped);
    }
    // Here the input itself is refused, and unlike the failure above out is left untouched.
    std::string out = "kept";
    EXPECT_EQ(fonts().FitTextToWidth(key, "ab", 0, out), E_FAIL);
    EXPECT_EQ(fonts().FitTextToWidth(key, "", 50, out), E_FAIL);
    EXPECT_EQ(out, "kept");
}

TEST_F(FontManagerTest, FindsCharactersByPointAndCountsWhatFits)
{
    const std::string key = AddReady();
    GFXRect rect{100, 100, 300, 200};
    EXPECT_EQ(fonts().CharIndexAtPoint(key, "abcd", rect, 50, 105, 0), 0);
    // Set again before each call, so that no check depends on what the previous call left in the
    // rectangle.
    rect = GFXRect{100, 100, 300, 200};
    EXPECT_EQ(fonts().CharIndexAtPoint(key, "abcd", rect, 400, 105, 0), 4);
    rect = GFXRect{100, 100, 300, 200};
    // The point lies 25 pixels into the text, inside the third character, which covers 20 to 30
    // and has index 2.
    EXPECT_EQ(fonts().CharIndexAtPoint(key, "abcd", rect, 125, 105, 0), 2);

    const GFXRect field{0, 0, 35, 16};
    int32_t start = -1;
    // Three characters take 30 of the 35 pixels; the fourth is only partly visible and still
    // counts.
    EXPECT_EQ(fonts().CountCharsThatFit(key, "abcdef", false, 0, &field, &start), 4);
    EXPECT_EQ(start, 0);
    // The last three characters take 30 and fit whole, so start moves to 3 while the result stays
    // at the end, 6.
    EXPECT_EQ(fonts().CountCharsThatFit(key, "abcdef", true, 6, &field, &start), 6);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(fonts().CountCharsThatFit(key, "abcdef", true, 5, &field, &start), 3);
    EXPECT_EQ(start, 3);
    // Offsets are bytes: "é" is two of them and one character.
    EXPECT_EQ(fonts().CountCharsThatFit(key, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", false, 2, &field, &start), 6);
    const GFXRect noWidth{0, 0, 0, 16};
    // A field without width and a missing rectangle both give -1, the value also used for an
    // unknown font.
    EXPECT_EQ(fonts().CountCharsThatFit(key, "abcdef", false, 0, &noWidth, &start), -1);
    EXPECT_EQ(fonts().CountCharsThatFit(key, "abcdef", false, 0, nullptr, &start), -1);
}

TEST_F(FontManagerTest, DrawsShadowOutlineTextAndUnderlineInThatOrder)
{
    const std::string key = AddReady();
    // A plain pointer is enough, because the draw manager keeps a reference to every object it
    // made.
    CFakeFontObject* object = drawManager.made.back();
    const GFXRect rect{10, 10, 110, 30};
    ASSERT_TRUE(SUCCEEDED(fonts().DrawText(key, "ab\xC3\xA9", rect, 0x1, 0xFFFFFFFF, nullptr, 2, true, 0xFF000000, 1,
                                           true, 3)));
    // Four outline copies, the text and the underline. The order matters, since later draws cover
    // earlier ones and the text has to lie on top of its outline.
    ASSERT_EQ(object->draws.size(), 6u);
    // The text itself is moved 1 to the right, to 11, 10. The copies lie 2 pixels above, left,
    // right and below that place: 11, 8; 9, 10; 13, 10; 11, 12.
    const int32_t moves[4][2] = {{1, -2}, {-1, 0}, {3, 0}, {1, 2}};
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(object->draws[index].colour, 0xFF000000u);
        EXPECT_EQ(object->draws[index].rect.left, 10 + moves[index][0]);
        EXPECT_EQ(object->draws[index].rect.top, 10 + moves[index][1]);
    }
    EXPECT_EQ(object->draws[4].colour, 0xFFFFFFFFu);
    EXPECT_EQ(object->draws[4].rect.left, 11);
    EXPECT_EQ(object->draws[5].text, "___");   // one a character, not a byte
    // The bottom edge of 30 is moved down by the last argument, 3, and the underscores are aligned
    // to it.
    EXPECT_EQ(object->draws[5].rect.bottom, 33);
    EXPECT_EQ(object->draws[5].format, 0x1u | platform::DT_BOTTOM);

    object->draws.clear();
    // Without the outline there is one shadow copy, moved by 2 both right and down, followed by
    // the text.
    fonts().DrawText(key, "ab", rect, 0, 0xFFFFFFFF, nullptr, 2, false, 0xFF000000, 0, false, 0);
    ASSERT_EQ(object->draws.size(), 2u);
    EXPECT_EQ(object->draws[0].rect.left, 12);
    EXPECT_EQ(object->draws[0].rect.top, 12);
}

TEST_F(FontManagerTest, AFittedTextThatDoesNotFitEndsInAnEllipsis)
{
    const std::string key = AddReady();
    CFakeFontObject* object = drawManager.made.back();
    struct SCase
    {
        const char* name;
        const char* text;
        GFXRect rect;
        uint32_t format;
        const char* drawn;
        uint32_t drawnFormat;
    };
    // The ellipsis is 6 wide. "abcd" and the ellipsis take 46 of 50, and a fifth letter would make
    // 56. With room for one line, the line feed in "ab\ncdefgh" becomes a space: "ab c" and the
    // ellipsis take 41, and 'd' would make 51. With two lines the break is written into the text.
    // A text that fits keeps its format, while the cut ones are drawn with 0.
    const SCase cases[] = {
        {"fits", "abc", {0, 0, 50, 16}, 0x11, "abc", 0x11},
        {"cut on its one line", "abcdefghij", {0, 0, 50, 16}, 0x111, "abcd\xE2\x80\xA6", 0x0},
        {"a line end joins the last line", "ab\ncdefgh", {0, 0, 50, 16}, 0x0, "ab c\xE2\x80\xA6", 0x0},
        {"two lines, the second cut", "abcd efgh ijkl mnop", {0, 0, 50, 32}, 0x10, "abcd\nefgh\xE2\x80\xA6", 0x0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        object->draws.clear();
        EXPECT_TRUE(SUCCEEDED(fonts().DrawTextFitted(key, c.text, c.rect, c.format, 0xFFFFFFFF, nullptr, 0, false,
                                                     0, false, 0)));
        ASSERT_EQ(object->draws.size(), 1u);
        EXPECT_EQ(object->draws[0].text, c.drawn);
        EXPECT_EQ(object->draws[0].format, c.drawnFormat);
    }
}

TEST_F(FontManagerTest, AFontThatCannotBeMadeSharesTheDefaultFontsObject)
{
    CTestLog log;
    // The default font must exist first, as its object is what the broken font falls back to.
    ASSERT_EQ(fonts().SetDefaultFont("Sans", 10), S_OK);
    std::string key;
    ASSERT_EQ(fonts().AddFont(key, "Broken", -20, false, false, true, true, true), S_OK);
    const SmartPtr<CFontWrapper> broken = Font(key);
    ASSERT_TRUE(broken);
    SmartPtr<IGFXFont> shared;
    shared.Attach(broken->GetFontObject());
    // The first object made belongs to the default font. The broken font keeps its own key and
    // wrapper and only borrows this object, so its widths can be measured as usual.
    EXPECT_EQ(shared.Get(), static_cast<IGFXFont*>(drawManager.made.front()));
    EXPECT_EQ(broken->GetCharWidth('a'), 10);
    EXPECT_EQ(log.Count("Loaded font Sans-13 "), 1u);
    EXPECT_EQ(log.Count("Failed to load font Broken-20 , substituting default font"), 1u);
}

TEST_F(FontManagerTest, DeviceEventsReachEveryFontObject)
{
    // Two heights give two keys and so two separate objects.
    AddReady("Sans", -13);
    AddReady("Sans", -20);
    fonts().OnLostDevice();
    drawManager.OnDeviceRestored();
    for (CFakeFontObject* object : drawManager.made) {
        // Exactly one call each: neither a skipped font nor one told twice would pass.
        EXPECT_EQ(object->losses, 1);
        EXPECT_EQ(object->resets, 1);
    }
}

TEST_F(FontManagerTest, AFontStillHeldIsReportedWhenTheManagerGoes)
{
    CTestLog log;
    // Lives until the end of the test body, so this reference is still held when the manager is
    // shut down below and is released only afterwards.
    const SmartPtr<CFontWrapper> held = Font(AddReady());
    ASSERT_TRUE(held);
    drawManager.Uninitialize();
    EXPECT_EQ(log.Count("Leaky font: Sans-13  (1 Refs)"), 1u);
    EXPECT_EQ(drawManager.GetFontManager(), nullptr);
}

TEST_F(FontManagerTest, FontFilesOfOneFamilyGetNumberedNames)
{
    const std::filesystem::path source = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(std::filesystem::exists(source)) << "install fonts-dejavu-core (tools/setup)";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sundermoor_font_families";
    // Clears what an interrupted run may have left, since copy_file fails when the target already
    // exists.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const char* copies[] = {"A.ttf", "B.ttf", "C.ttf"};
    for (const char* copy : copies) {
        std::filesystem::copy_file(source, folder / copy);
    }
    // All three copies carry the same family name, so the suffix depends only on the order in
    // which they are registered.
    const char* expected[] = {"DejaVu Sans", "DejaVu Sans_1", "DejaVu Sans_2"};
    for (int index = 0; index < 3; ++index) {
        std::string family;
        EXPECT_TRUE(fonts().RegisterFontFile((folder / copies[index]).string().c_str(), family));
        EXPECT_EQ(family, expected[index]);
    }
    // The same file again is already registered.
    std::string again;
    EXPECT_TRUE(fonts().RegisterFontFile((folder / "B.ttf").string().c_str(), again));
    // Registering a known path returns its earlier name instead of using up the next number.
    EXPECT_EQ(again, "DejaVu Sans_1");
    EXPECT_EQ(fonts().GetFontFilePath("DejaVu Sans_2"), (folder / "C.ttf").string());

    // A file whose table directory lies is refused; nothing is registered.
    CTestLog log;
    {
        // The surrounding block closes the stream, so the bytes are on disk before the file is
        // registered.
        std::ofstream lying(folder / "Lying.ttf", std::ios::binary);
        const unsigned char header[] = {0, 1, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 'n', 'a', 'm', 'e'};
        lying.write(reinterpret_cast<const char*>(header), sizeof(header));
    }
    std::string family = "untouched";
    EXPECT_FALSE(fonts().RegisterFontFile((folder / "Lying.ttf").string().c_str(), family));
    EXPECT_EQ(family, "untouched");
    // Counted before the folder walk, which meets the same file again.
    EXPECT_EQ(log.Count("ERROR: CFontManager: font file"), 1u);
    // The folder walk skips it too, and registers the three (already known).
    EXPECT_EQ(fonts().RegisterFontFolder(folder.string().c_str(), "*.ttf"), 3);
    // The font manager goes first, and only then are the files it registered deleted.
    drawManager.Uninitialize();
    std::filesystem::remove_all(folder);
}
