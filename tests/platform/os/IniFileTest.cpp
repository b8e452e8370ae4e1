/*
 * Checks reading, writing, deleting and listing in INI files, on small files made in a scratch
 * folder. Reads run through tables of cases with a default that shows up when a key is not found.
 * Writes are judged by the bytes left in the file, so comments, blank lines, line endings and the
 * order of sections belong to the expected result. Every test makes its own folder and shares no
 * state with the others except the constant sample text.
 */
#include "platform/os/IniFile.h"

#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
// [setup] comes back at the end with ResetPrefs=7 and the new key Late. A repeated key must give
// its first value, 1 and not 7, yet a key that stands only in the later section must still be
// found.
const char* const SAMPLE =
    "; shipped defaults\n"
    "[Setup]\n"
    "ResetPrefs = 1\n"
    "  Name =  \"Quoted value\"  \n"
    "Single='x'\n"
    "Empty=\n"
    "NoEquals\n"
    "[Video]\n"
    "Width=1024\n"
    "[setup]\n"
    "ResetPrefs=7\n"
    "Late=found\n";
} // namespace

TEST(IniFile, ReadsByWindowsRules)
{
    CScratchFolder folder;
    const std::string path = folder.Write("Default.ini", SAMPLE);
    struct SCase { const char* name; const char* section; const char* key; const char* expected; bool found; };
    const SCase cases[] = {
        {"trimmed key and value",          "Setup",   "ResetPrefs", "1",            true},
        {"section and key ignore case",    "SETUP",   "resetprefs", "1",            true},
        {"double quotes removed",          "Setup",   "Name",       "Quoted value", true},
        {"single quotes removed",          "Setup",   "Single",     "x",            true},
        {"empty value is found",           "Setup",   "Empty",      "",             true},
        {"line without '=' is no key",     "Setup",   "NoEquals",   "dflt",         false},
        {"second same-named section read", "Setup",   "Late",       "found",        true},
        {"missing key",                    "Video",   "Height",     "dflt",         false},
        {"missing section",                "Audio",   "Width",      "dflt",         false},
        {"comment is not a section",       "; shipped defaults", "x", "dflt",       false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of what the case expects, so a call that leaves the flag alone
        // fails.
        bool found = !c.found;
        EXPECT_EQ(platform::IniReadString(path, c.section, c.key, "dflt", &found), c.expected);
        EXPECT_EQ(found, c.found);
    }
    bool found = true;
    EXPECT_EQ(platform::IniReadString(folder.File("missing.ini"), "Setup", "ResetPrefs", "dflt", &found), "dflt");
    EXPECT_FALSE(found);
}

TEST(IniFile, ReadsTheLeadingInteger)
{
    CScratchFolder folder;
    const std::string path = folder.Write("Prefs.ini",
                                          "[N]\nplain=42\nneg=-17\nplus=+5\nspaced=  12abc\nword=abc\nempty=\n"
                                          "big=99999999999\nsmall=-99999999999\nhex=0x10\nhalf=0.5\nquoted=\"8\"\n");
    struct SCase { const char* key; int32_t expected; };
    // Reading stops at the first character that does not belong to a decimal number: "12abc" gives
    // 12, while "0x10" and "0.5" both give 0. Text with no leading number also gives 0; the
    // default 99 is kept for missing or empty keys. Numbers beyond the range of int32_t end at its
    // nearest limit and do not wrap.
    const SCase cases[] = {
        {"plain", 42}, {"neg", -17}, {"plus", 5}, {"spaced", 12}, {"word", 0},
        {"empty", 99},   // an empty value counts as missing
        {"big", INT32_MAX}, {"small", INT32_MIN}, {"hex", 0}, {"half", 0}, {"quoted", 8},
        {"missing", 99},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.key);
        // The section is asked for as "n" although the file says [N], so the integer read ignores
        // case too.
        EXPECT_EQ(platform::IniReadInt(path, "n", c.key, 99), c.expected);
    }
}

TEST(IniFile, WriteReplacesInPlaceAndKeepsEverythingElse)
{
    CScratchFolder folder;
    const std::string path = folder.Write("Prefs.ini",
                                          "; keep me\n[Display]\nDrawGrid=0\n# and me\nShadows=1\n\n[Other]\nA=1\n");
    // Section and key are given in lower case, yet the file must keep its own spelling, DrawGrid,
    // and change just the value.
    ASSERT_TRUE(platform::IniWriteString(path, "display", "drawgrid", "1"));
    // A new key lands behind the last key of its section, before the blank line that parts it from
    // [Other]. The new section that follows goes to the end of the file, with a blank line ahead
    // of it.
    ASSERT_TRUE(platform::IniWriteString(path, "Display", "NewKey", "5"));
    ASSERT_TRUE(platform::IniWriteString(path, "Fresh", "Key", "v"));
    EXPECT_EQ(folder.Read("Prefs.ini"),
              "; keep me\n[Display]\nDrawGrid=1\n# and me\nShadows=1\nNewKey=5\n\n[Other]\nA=1\n\n[Fresh]\nKey=v\n");
    EXPECT_EQ(platform::IniReadInt(path, "Display", "DrawGrid", -1), 1);
}

TEST(IniFile, WriteCreatesTheFileAndKeepsCrlfAndBom)
{
    CScratchFolder folder;
    const std::string created = folder.File("new.ini");
    ASSERT_TRUE(platform::IniWriteString(created, "Setup", "ResetPrefs", "0"));
    EXPECT_EQ(folder.Read("new.ini"), "[Setup]\nResetPrefs=0\n");

    const std::string windows = folder.Write("win.ini", "\xEF\xBB\xBF[A]\r\nx=1\r\n");
    // The byte order mark stands directly before [A]. Taken as part of that line, it would hide
    // the section and the read would give the empty default.
    EXPECT_EQ(platform::IniReadString(windows, "A", "x", ""), "1");
    // The added line has to end in CRLF like the lines around it.
    ASSERT_TRUE(platform::IniWriteString(windows, "A", "y", "2"));
    EXPECT_EQ(folder.Read("win.ini"), "\xEF\xBB\xBF[A]\r\nx=1\r\ny=2\r\n");
}

TEST(IniFile, RefusesWritesThatWouldNotReadBack)
{
    CScratchFolder folder;
    const std::string path = folder.Write("Prefs.ini", "[A]\nx=1\n");
    struct SCase { const char* name; const char* section; const char* key; const char* value; };
    // Written as they stand, these would change the structure of the file: the first value would
    // open a section [B], and the key "x=y" would read back as key x with value "y=1". A key of
    // blanks is nothing once trimmed.
    const SCase cases[] = {
        {"line break in value",  "A",   "x",   "1\n[B]"},
        {"line break in key",    "A",   "x\ny", "1"},
        {"'=' in key",           "A",   "x=y", "1"},
        {"']' in section",       "A]",  "x",   "1"},
        {"empty key",            "A",   "  ",  "1"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(platform::IniWriteString(path, c.section, c.key, c.value));
    }
    // A refused write must leave the file as it was, not half changed.
    EXPECT_EQ(folder.Read("Prefs.ini"), "[A]\nx=1\n");
    EXPECT_FALSE(platform::IniWriteString(folder.File("no/such/folder/x.ini"), "A", "x", "1"));
}

TEST(IniFile, DeletesKeysAndListsNames)
{
    CScratchFolder folder;
    // X=3 repeats x in another case, and [a] carries on [A]. The lists name both just once, in the
    // spelling met first, and the keys of "a" are gathered from both parts.
    const std::string path = folder.Write("Prefs.ini", "[A]\nx=1\ny=2\nX=3\n[b]\nx=4\n[a]\nz=5\n");
    EXPECT_EQ(platform::IniReadSectionNames(path), (std::vector<std::string>{"A", "b"}));
    EXPECT_EQ(platform::IniReadKeys(path, "a"), (std::vector<std::string>{"x", "y", "z"}));

    // Both x=1 and X=3 have to go. If just the first went, the next read would find 3 where it
    // expects "gone". The x in [b] is another section's key and stays.
    ASSERT_TRUE(platform::IniDeleteKey(path, "a", "X"));
    EXPECT_EQ(folder.Read("Prefs.ini"), "[A]\ny=2\n[b]\nx=4\n[a]\nz=5\n");
    EXPECT_EQ(platform::IniReadString(path, "A", "x", "gone"), "gone");
    // Deleting what is not there counts as success, for a missing key as for a missing file.
    EXPECT_TRUE(platform::IniDeleteKey(path, "A", "never"));
    EXPECT_TRUE(platform::IniDeleteKey(folder.File("missing.ini"), "A", "x"));
    EXPECT_TRUE(platform::IniReadSectionNames(folder.File("missing.ini")).empty());
}
