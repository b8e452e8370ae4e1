#include "engine/GUI/StringTableManager.h"

#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
std::string FixturePattern()
{
    return std::string(GetTestSourceDir()) + "/engine/GUI/data/StringTables/*.str";
}

// The text of an entry, or "(none)" when it is missing.
std::string Entry(const CStringTableManager& tables, const char* table, const char* name)
{
    const char* text = tables.GetString(table, name, 1, 0);
    return text != nullptr ? text : "(none)";
}
} // namespace

TEST(StringTableManager, ParsesTheFileFormat)
{
    struct SCase
    {
        const char* name;
        std::string text;
        const char* table;
        const char* key;
        const char* expected;
    };
    const std::string general = "[TABLEALIAS General]\n";
    const SCase cases[] = {
        {"text after the name", general + "[Yes] Yes\n", "General", "Yes", "Yes"},
        {"text on the next line", general + "[No]\nNo\n[TABLEEND]\n", "General", "No", "No"},
        {"table and name without regard to case", general + "[Yes] Yes\n", "general", "YES", "Yes"},
        {"lower-case alias word names a string", general + "[tablealias Other] odd\n", "General",
         "tablealias Other", "odd"},
        {"lower-case alias word opens no table", general + "[tablealias Other]\n[X] x\n", "Other", "X", "(none)"},
        {"comment after a text", general + "[Hi] Hello  // a note\n", "General", "Hi", "Hello"},
        {"comment line", general + "// [Hi] Hello\n", "General", "Hi", "(none)"},
        {"slashes after a colon stay", general + "[Url] see http://example.org/a // note\n", "General", "Url",
         "see http://example.org/a"},
        {"zero byte ends the file", general + "[A] a\n" + std::string(1, '\0') + "[B] b\n", "General", "B",
         "(none)"},
        {"carriage returns end lines", "[TABLEALIAS T]\r[A] a\r\n[B] b\r", "T", "B", "b"},
        {"the rest of a line is read on", "[TABLEALIAS T] [A] [B] bee\n", "T", "B", "bee"},
        {"a name with only a name after it has no text", "[TABLEALIAS T] [A] [B] bee\n", "T", "A", "(none)"},
        {"table end keeps table and name", "[TABLEALIAS T]\n[A] a\n[TABLEEND]\n[B] b\n", "T", "B", "b"},
        {"escapes and blank runs", general + "[Two]   First\\nSecond  and\\tthird\n", "General", "Two",
         "First\nSecond and\tthird"},
        {"byte-order mark", "\xEF\xBB\xBF" + general + "[Yes] Yes\n", "General", "Yes", "Yes"},
        {"a later text replaces", general + "[A] one\n[A] two\n", "General", "A", "two"},
        {"a new table starts without a name", "[TABLEALIAS T]\n[A] a\n[TABLEALIAS U]\nstray\n", "U", "A",
         "(none)"},
        {"blanks inside the brackets", "[TABLEALIAS  Spaced ]\n[ Key ] k\n", "Spaced", "Key", "k"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CStringTableManager tables;
        EXPECT_EQ(tables.ReadText(c.text, "case.str"), S_OK);
        EXPECT_EQ(Entry(tables, c.table, c.key), c.expected);
    }
    CStringTableManager withoutAlias;
    EXPECT_EQ(withoutAlias.ReadText("[Yes] Yes\n[No] No\n", "bare.str"), S_OK);
    EXPECT_EQ(withoutAlias.GetEntryCount(), 0u);
}

TEST(StringTableManager, AuthoringSlipsAreLoggedAsWarnings)
{
    CTestLog log;
    CStringTableManager tables;
    EXPECT_EQ(tables.ReadText("stray\n[Orphan] before any table\n[TABLEALIAS T]\n[A] first\nsecond\n", "w.str"),
              S_OK);
    EXPECT_EQ(Entry(tables, "T", "A"), "second");
    const std::string written = log.Read();
    EXPECT_NE(written.find("WARNING: w.str line 5 replaces the text of A"), std::string::npos) << written;
    EXPECT_NE(written.find("WARNING: w.str: 2 text lines outside a table or before any string name dropped, the "
                           "first on line 1"),
              std::string::npos)
        << written;
}

TEST(StringTableManager, MissingEntryIsNullWhenQuietElseLoggedPlaceholder)
{
    CTestLog log;
    CStringTableManager tables;
    tables.ReadText("[TABLEALIAS General]\n[Her] Her\n", "t.str");
    EXPECT_EQ(tables.GetString("General", "His", 1, 1), nullptr);
    EXPECT_EQ(tables.GetString("", "Her", 1, 0), nullptr);
    EXPECT_EQ(tables.GetString(nullptr, nullptr, 1, 0), nullptr);
    EXPECT_STREQ(tables.GetString("General", "", 0, 0), "String Not Found");
    EXPECT_STREQ(tables.GetString("General", "His", 0, 0), "String Not Found");
    EXPECT_EQ(log.Read().find("String Not Found"), std::string::npos);
    EXPECT_STREQ(tables.GetString("Nope", "His", 0, 1), "String Not Found");
    EXPECT_NE(log.Read().find("Error. String Not Found. Table: Nope String Name: His"), std::string::npos);
}

TEST(StringTableManager, MalformedTableIsRefusedAloudWhileTheOthersLoad)
{
    CTestLog log;
    CStringTableManager tables;
    EXPECT_EQ(tables.LoadDirectory(FixturePattern().c_str()), S_OK);
    const std::string written = log.Read();
    EXPECT_NE(written.find("ERROR: String Table Parse error (6, 0): Missing closing bracket in "), std::string::npos)
        << written;
    const struct
    {
        const char* table;
        const char* key;
        const char* expected;
    } entries[] = {
        {"Broken", "Before", "Read before the fault"},
        {"Broken", "AlsoBefore", "Also read"},
        {"Broken", "After", "(none)"},
        {"General", "Yes", "Yes"},
        {"General", "No", "No"},
    };
    for (const auto& e : entries) {
        EXPECT_EQ(Entry(tables, e.table, e.key), e.expected) << e.table << "." << e.key;
    }
    // The broken file was read, so it counts as loaded; alone it fails.
    const std::string folder = std::string(GetTestSourceDir()) + "/engine/GUI/data/StringTables/";
    EXPECT_TRUE(tables.IsFileLoaded((folder + "Broken.str").c_str()));
    EXPECT_EQ(tables.LoadFile((folder + "Broken.str").c_str()), E_FAIL);
    EXPECT_EQ(tables.LoadDirectory((folder + "Broken*.str").c_str()), E_FAIL);
}

TEST(StringTableManager, BadFilesAndLinesAreRefusedAndTheRestLoads)
{
    CScratchFolder folder;
    folder.Write("Tables/A.str", "[TABLEALIAS T]\n[A] a\n[Long] " + std::string(70000, 'x') + "\n[B] b\n");
    folder.Write("Tables/Empty.str", "");
    folder.Write("Tables/Huge.str", "[TABLEALIAS T]\n[H] h\n");
    std::filesystem::resize_file(folder.File("Tables/Huge.str"), CStringTableManager::MAX_FILE_BYTES + 1);
    std::filesystem::create_directories(folder.File("Tables/Folder.str"));
    folder.Write("Tables/Z.str", "[TABLEALIAS T]\n[Z] z\n");

    CTestLog log;
    CStringTableManager tables;
    EXPECT_EQ(tables.LoadDirectory((folder.Path() + "/Tables/*.str").c_str()), S_OK);
    EXPECT_EQ(Entry(tables, "T", "A"), "a");
    EXPECT_EQ(Entry(tables, "T", "Long"), "(none)");
    EXPECT_EQ(Entry(tables, "T", "B"), "b");
    EXPECT_EQ(Entry(tables, "T", "H"), "(none)");
    EXPECT_EQ(Entry(tables, "T", "Z"), "z");
    EXPECT_FALSE(tables.IsFileLoaded(folder.File("Tables/Empty.str").c_str()));
    EXPECT_FALSE(tables.IsFileLoaded(folder.File("Tables/Huge.str").c_str()));
    const std::string written = log.Read();
    for (const char* line : {"A.str line 3 is 70007 bytes long, more than 65536; skipped", "Empty.str is missing",
                             "Huge.str holds 16777217 bytes, more than 16777216; not loaded"}) {
        EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
    }
    size_t errors = 0;
    for (size_t at = written.find("ERROR: "); at != std::string::npos; at = written.find("ERROR: ", at + 1)) {
        ++errors;
    }
    EXPECT_EQ(errors, 3u) << written;
}

TEST(StringTableManager, DirectoryWithoutTablesFails)
{
    CScratchFolder folder;
    folder.Write("notes.txt", "[TABLEALIAS T]\n[A] a\n");
    const struct
    {
        const char* name;
        std::string pattern;
        bool logged;
    } cases[] = {
        {"only other files", folder.Path() + "/*.str", true},
        {"no such folder", folder.Path() + "/Missing/*.str", true},
        {"empty pattern", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        CStringTableManager tables;
        EXPECT_EQ(tables.LoadDirectory(c.pattern.c_str()), E_FAIL);
        EXPECT_EQ(log.Read().find("ERROR: No string tables in") != std::string::npos, c.logged);
        EXPECT_EQ(tables.GetEntryCount(), 0u);
    }
    CStringTableManager tables;
    EXPECT_EQ(tables.LoadDirectory(nullptr), E_FAIL);
    EXPECT_EQ(tables.LoadFile(nullptr), E_FAIL);
}

TEST(StringTableManager, LaterFoldersOverrideKeyByKey)
{
    CScratchFolder folder;
    folder.Write("English/A.str", "[TABLEALIAS General]\n[Her] Her\n[His] His\n");
    folder.Write("English/B.str", "[TABLEALIAS General]\n[His] Him\n");
    folder.Write("Other/a.STR", "[TABLEALIAS general]\n[HER] Ihr\n");
    folder.Write("Mods/Data/M.str", "[TABLEALIAS General]\n[His] Sein\n[TABLEALIAS ModOnly]\n");

    CStringTableManager tables;
    ASSERT_EQ(tables.LoadDirectory((folder.Path() + "/English/*.str").c_str()), S_OK);
    ASSERT_EQ(tables.LoadDirectory((folder.Path() + "/Other/*.str").c_str()), S_OK);
    EXPECT_EQ(Entry(tables, "General", "Her"), "Ihr");
    EXPECT_EQ(Entry(tables, "General", "His"), "Him");   // B.str is read after A.str
    ASSERT_EQ(tables.LoadDirectory((folder.Path() + "/Mods/Data/*.str").c_str()), S_OK);
    EXPECT_EQ(Entry(tables, "General", "His"), "Sein");
    EXPECT_EQ(tables.GetEntryCount(), 2u);
}

TEST(StringTableManager, KnowsItsTablesAndFiles)
{
    CScratchFolder folder;
    const std::string path = folder.Write("English/General.str", "[TABLEALIAS General]\n[Yes] Yes\n"
                                                                 "[TABLEALIAS Empty]\n");
    CStringTableManager tables;
    ASSERT_EQ(tables.LoadFile(path.c_str()), S_OK);
    ASSERT_EQ(tables.LoadFile(path.c_str()), S_OK);   // read again, listed once
    const struct
    {
        const char* name;
        bool answer;
        bool expected;
    } cases[] = {
        {"table", tables.HasTable("General"), true},
        {"table in other case", tables.HasTable("GENERAL"), true},
        {"table without entries", tables.HasTable("Empty"), true},
        {"table never read", tables.HasTable("Warnings"), false},
        {"null table", tables.HasTable(nullptr), false},
        {"file", tables.IsFileLoaded(path.c_str()), true},
        {"file in other case and separators",
         tables.IsFileLoaded((folder.Path() + "\\english\\GENERAL.str").c_str()), true},
        {"file never read", tables.IsFileLoaded(folder.File("English/Other.str").c_str()), false},
        {"null file", tables.IsFileLoaded(nullptr), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.answer, c.expected) << c.name;
    }
    tables.Clear();
    EXPECT_FALSE(tables.HasTable("General"));
    EXPECT_FALSE(tables.IsFileLoaded(path.c_str()));
    EXPECT_EQ(tables.GetEntryCount(), 0u);
}
