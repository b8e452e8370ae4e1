/*
 * Checks helpers that clean a text for use as a file name and anchor a bare name to the current
 * directory. Both write to a caller's string and return 1, or 0 for empty or null input.
 */
#include "engine/Core/FileNameUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(FileNameUtils, MakeSafeFileName)
{
    struct SCase { const char* name; const char* text; bool keepBlanks; const char* folder; const char* extension;
                   int result; const char* fileName; };
    // A colon becomes " -" and a dot "_". Dropping blanks removes those of the text but not the
    // one in " -", hence "MySave -Day2_5". Only the text is cleaned: separators in the folder and
    // the dot before the extension stay.
    const SCase cases[] = {
        {"blanks kept", "My Save: Day 2.5", true, nullptr, nullptr, 1, "My Save - Day 2_5"},
        {"blanks dropped, colon's stays", "My Save: Day 2.5", false, nullptr, nullptr, 1, "MySave -Day2_5"},
        {"every bad character", "a\"%*,./<>?\\|b\x01\x1F", true, nullptr, nullptr, 1, "a___________b__"},
        {"folder gets a backslash", "x", true, "Saves", "OrvSav", 1, "Saves\\x.OrvSav"},
        {"folder ending in slash", "x", true, "Saves/", ".OrvSav", 1, "Saves/x.OrvSav"},
        {"folder ending in backslash", "x", true, "Saves\\", "xml", 1, "Saves\\x.xml"},
        {"empty folder ignored", "x", true, "", "", 1, "x"},
        {"high bytes stay", "\xC3\xA9t\xC3\xA9", false, nullptr, nullptr, 1, "\xC3\xA9t\xC3\xA9"},
        {"empty text", "", true, "Saves", "xml", 0, ""},
        {"null text", nullptr, true, "Saves", "xml", 0, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The old content shows that a refused text also overwrites the string, leaving it empty.
        std::string fileName = "old";
        EXPECT_EQ(MakeSafeFileName(c.text, fileName, c.keepBlanks, c.folder, c.extension), c.result);
        EXPECT_EQ(fileName, c.fileName);
    }
}

TEST(FileNameUtils, InvalidCharacters)
{
    std::string text = "old";
    EXPECT_EQ(FillInvalidFileNameChars(text), "<>:\"/\\%?|.,*");
}

TEST(FileNameUtils, MakeAbsolutePathAnchorsBareNames)
{
    std::string path;
    EXPECT_EQ(MakeAbsolutePath("Prefs.ini", path), 1);
    EXPECT_EQ(std::filesystem::path(path), std::filesystem::current_path() / "Prefs.ini");
    // A path that has a separator already comes back unchanged, here still relative, and the
    // result is 1 all the same.
    EXPECT_EQ(MakeAbsolutePath("Data\\Default.ini", path), 1);
    EXPECT_EQ(path, "Data\\Default.ini");
    EXPECT_EQ(MakeAbsolutePath("/tmp/x", path), 1);
    EXPECT_EQ(path, "/tmp/x");
    EXPECT_EQ(MakeAbsolutePath("", path), 0);
    EXPECT_EQ(MakeAbsolutePath(nullptr, path), 0);
}
