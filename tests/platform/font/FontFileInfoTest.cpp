/*
 * Tests the reader of font files and the registry that maps a family name and style to a file. The
 * refusal cases build a tiny font in memory, spoil one field of it and expect the reader to say
 * no, while the remaining tests read the DejaVu files from a fixed system folder and fail where
 * those are not installed. Files added to the registry stay visible to later calls, so the test
 * that adds them also removes them.
 */
#include "platform/font/FontFileInfo.h"
#include "platform/font/FontRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr const char* DEJAVU_FOLDER = "/usr/share/fonts/truetype/dejavu";

// Stores the low 16 bits high byte first, the byte order of font files: 0x1234 becomes 12 34. The
// vector must already reach past at + 1, since indexing does not grow it.
void PutU16(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    bytes[at] = uint8_t(value >> 8);
    bytes[at + 1] = uint8_t(value);
}

// Goes through two 16-bit writes, upper half first, so 0x00010000 lands as 00 01 00 00.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    PutU16(bytes, at, value >> 16);
    PutU16(bytes, at + 2, value & 0xFFFF);
}

// The smallest font file the reader accepts: a header, a directory of one
// table ("name") and a naming table with one family record, "Tiny". The
// offsets are kept so each test can make one of them lie.
struct STinyFont
{
    // The header takes 12 bytes and the single directory entry 16, which puts the naming table at
    // 28. Its own header takes 6 more, so the name record starts at 34. Change one of these and
    // the others must follow.
    static constexpr size_t DIRECTORY = 12;
    static constexpr size_t NAME_TABLE = 28;
    static constexpr size_t RECORD = NAME_TABLE + 6;
    std::vector<uint8_t> bytes;

    STinyFont()
    {
        const std::string family = "Tiny";
        // 28 + 6 for the naming header + 12 for the record + 4 letters gives 50 bytes. Filling
        // with zeros matters: the fields not written below, such as the record's string offset,
        // are meant to read as 0.
        bytes.assign(NAME_TABLE + 6 + 12 + family.size(), 0);
        PutU32(bytes, 0, 0x00010000);
        PutU16(bytes, 4, 1);
        std::copy_n("name", 4, bytes.begin() + DIRECTORY);
        // Within a directory entry the table's offset sits at byte 8, counted from the start of
        // the file, and its length at byte 12; here they are 28 and 22.
        PutU32(bytes, DIRECTORY + 8, NAME_TABLE);
        PutU32(bytes, DIRECTORY + 12, uint32_t(bytes.size() - NAME_TABLE));
        PutU16(bytes, NAME_TABLE + 2, 1);        // one record
        // This offset counts from the start of the naming table, not of the file: 18 leads to byte
        // 46, where the family's letters are copied.
        PutU16(bytes, NAME_TABLE + 4, 6 + 12);   // strings after it
        PutU16(bytes, RECORD + 0, 1);            // Macintosh platform: bytes as they are
        PutU16(bytes, RECORD + 6, 1);            // family
        PutU16(bytes, RECORD + 8, uint32_t(family.size()));
        std::copy(family.begin(), family.end(), bytes.begin() + NAME_TABLE + 18);
    }
};
} // namespace

TEST(FontFileInfo, ReadsTheFamilyOfAWellFormedFile)
{
    STinyFont font;
    platform::SFontFileInfo info;
    std::string why;
    ASSERT_TRUE(platform::ReadFontFileInfo(font.bytes.data(), font.bytes.size(), info, why)) << why;
    EXPECT_EQ(info.family, "Tiny");
    // The file holds nothing but a family name, so no style may be reported.
    EXPECT_FALSE(info.bold);
}

// Each case damages one thing in an otherwise valid font, so a refusal can be put down to that
// damage alone.
TEST(FontFileInfo, RefusesFilesWhoseCountsOrOffsetsLie)
{
    struct SCase
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each one edits
        // the bytes in place.
        void (*lie)(std::vector<uint8_t>& bytes);
    };
    const SCase cases[] = {
        {"table count past the end", [](std::vector<uint8_t>& b) { PutU16(b, 4, 0xFFFF); }},
        {"table offset past the end", [](std::vector<uint8_t>& b) { PutU32(b, STinyFont::DIRECTORY + 8, 0x7FFFFFF0); }},
        {"table length past the end", [](std::vector<uint8_t>& b) { PutU32(b, STinyFont::DIRECTORY + 12, 0xFFFFFFFF); }},
        {"record count past the table", [](std::vector<uint8_t>& b) { PutU16(b, STinyFont::NAME_TABLE + 2, 4000); }},
        {"string storage past the table", [](std::vector<uint8_t>& b) { PutU16(b, STinyFont::NAME_TABLE + 4, 60000); }},
        {"name offset past the table", [](std::vector<uint8_t>& b) { PutU16(b, STinyFont::RECORD + 10, 900); }},
        {"name length past the table", [](std::vector<uint8_t>& b) { PutU16(b, STinyFont::RECORD + 8, 0xFFFF); }},
        {"no naming table", [](std::vector<uint8_t>& b) { std::copy_n("cmap", 4, b.begin() + STinyFont::DIRECTORY); }},
        {"not a font", [](std::vector<uint8_t>& b) { PutU32(b, 0, 0x3C3F786D); }},
        {"a collection", [](std::vector<uint8_t>& b) { PutU32(b, 0, 0x74746366); }},
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(10); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, or the damage of one would carry over into the next.
        STinyFont font;
        c.lie(font.bytes);
        platform::SFontFileInfo info;
        // A marker to show that a refused read leaves the caller's info alone instead of half
        // filling it.
        info.family = "unchanged";
        std::string why;
        EXPECT_FALSE(platform::ReadFontFileInfo(font.bytes.data(), font.bytes.size(), info, why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(info.family, "unchanged");
    }
}

TEST(FontFileInfo, ReadsTheDejaVuFilesTheGameUses)
{
    struct SCase
    {
        const char* file;
        bool bold;
        bool italic;
    };
    const SCase cases[] = {
        {"DejaVuSans.ttf", false, false},
        {"DejaVuSans-Bold.ttf", true, false},
        {"DejaVuSans-Oblique.ttf", false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string(DEJAVU_FOLDER) + "/" + c.file;
        // A missing file fails the test here with a hint, rather than letting the reader's error
        // stand for it.
        ASSERT_TRUE(std::filesystem::exists(path)) << "install fonts-dejavu-core (tools/setup)";
        platform::SFontFileInfo info;
        std::string why;
        ASSERT_TRUE(platform::ReadFontFileInfo(path, info, why)) << why;
        // The three files share one family name, so only the two flags tell them apart.
        EXPECT_EQ(info.family, "DejaVu Sans");
        EXPECT_EQ(info.bold, c.bold);
        EXPECT_EQ(info.italic, c.italic);
    }
}

TEST(FontRegistry, PicksTheFileOfTheStyleThenTheRegularOne)
{
    const std::string regular = std::string(DEJAVU_FOLDER) + "/DejaVuSans.ttf";
    const std::string bold = std::string(DEJAVU_FOLDER) + "/DejaVuSans-Bold.ttf";
    ASSERT_EQ(platform::AddFontResource(regular), 1);
    // The last argument gives the file a second name to be found by. Its own family keeps working
    // too, as the lookup with weight 700 shows.
    ASSERT_EQ(platform::AddFontResource(bold, nullptr, nullptr, "Heading Face"), 1);
    // The lower-case spelling checks that family names match without regard to case.
    EXPECT_EQ(platform::FindFontFile("dejavu sans", 400, false), regular);
    EXPECT_EQ(platform::FindFontFile("DejaVu Sans", 700, false), bold);
    // No italic file added: the regular face stands in (the style is made up).
    EXPECT_EQ(platform::FindFontFile("DejaVu Sans", 400, true), regular);
    // The bold file is the only one under this name, so it is returned even for weight 400.
    EXPECT_EQ(platform::FindFontFile("Heading Face", 400, false), bold);
    EXPECT_EQ(platform::FindFontFile("Nowhere Sans", 400, false), "");

    EXPECT_TRUE(platform::RemoveFontResource(bold));
    EXPECT_TRUE(platform::RemoveFontResource(regular));
    // The file is already gone from the registry, so a second removal reports failure.
    EXPECT_FALSE(platform::RemoveFontResource(regular));
    EXPECT_EQ(platform::FindFontFile("DejaVu Sans", 400, false), "");
}

TEST(FontRegistry, PointsBecomePixelsAtNinetySixToTheInch)
{
    // 10 * 96 / 72 is 13.33 and rounds to 13, while 12 * 96 / 72 is exactly 16.
    EXPECT_EQ(platform::MulDiv(10, platform::SCREEN_PIXELS_PER_INCH, 72), 13);
    EXPECT_EQ(platform::MulDiv(12, platform::SCREEN_PIXELS_PER_INCH, 72), 16);
    // -7 * 3 / 2 is -10.5, which tells this rounding apart from cutting off, which would give -10.
    EXPECT_EQ(platform::MulDiv(-7, 3, 2), -11);   // halves round away from zero
    // A zero divisor yields -1 instead of a division fault.
    EXPECT_EQ(platform::MulDiv(5, 1, 0), -1);
}

TEST(FontRegistry, FindsFontFilesByBareNameOnly)
{
    const std::vector<std::string> folders{"/usr/share/fonts"};
    // The folder given is two levels above the file, so the search has to go down into subfolders.
    EXPECT_EQ(platform::FindFontFileByName("DejaVuSans.ttf", folders),
              std::string(DEJAVU_FOLDER) + "/DejaVuSans.ttf");
    // A name with a folder part is refused even when, like the second one, it leads to a real file
    // below the search folder.
    for (const char* name : {"../dejavu/DejaVuSans.ttf", "truetype/dejavu/DejaVuSans.ttf", "..", "", "NoSuch.ttf"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(platform::FindFontFileByName(name, folders), "");
    }
}
