#include "engine/GUI/StringTableManager.h"

#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
}
} // namespace

TEST(StringTableManager, ReadsTablesEntriesAndEscapesAndSkipsBrokenLines)
{
    CTestLog log;
    CStringTableManager tables;
    const std::string text = "\xEF\xBB\xBF// comment\r\n"
                             "[Orphan] before any table\r\n"
                             "[TABLEALIAS General]\r\n"
                             "[Season0] Spring\r\n"
                             "[Twoline]   First\\nSecond  \r\n"
                             "[Broken no bracket\r\n"
                             "stray words\r\n"
                             "[TABLEALIAS Warnings]\n"
                             "[Season0] Beware\n"
                             "[TABLEEND]\n";
    EXPECT_EQ(tables.ReadText(text, "General.str"), 3u);
    EXPECT_EQ(tables.GetString("Warnings", "TABLEEND", 1, 0), nullptr) << "ends the table, is no entry";
    EXPECT_STREQ(tables.GetString("General", "Season0", 0, 1), "Spring");
    EXPECT_STREQ(tables.GetString("General", "Twoline", 0, 1), "First\nSecond");
    EXPECT_STREQ(tables.GetString("Warnings", "Season0", 0, 1), "Beware");
    EXPECT_EQ(tables.GetString("General", "Orphan", 1, 0), nullptr);
    const std::string written = log.Read();
    EXPECT_NE(written.find("ERROR: Missing closing bracket in General.str line 6"), std::string::npos);
    EXPECT_NE(written.find("WARNING: General.str line 2 has an entry outside a table"), std::string::npos);
    EXPECT_NE(written.find("WARNING: General.str line 7 is neither"), std::string::npos);
}

TEST(StringTableManager, MissingEntryIsNullWhenQuietElseLoggedPlaceholder)
{
    CTestLog log;
    CStringTableManager tables;
    tables.ReadText("[TABLEALIAS General]\n[Her] Her\n", "t.str");
    EXPECT_EQ(tables.GetString("General", "His", 1, 1), nullptr);
    EXPECT_EQ(tables.GetString("", "Her", 1, 0), nullptr);
    EXPECT_EQ(tables.GetString(nullptr, nullptr, 1, 0), nullptr);
    EXPECT_STREQ(tables.GetString("General", "His", 0, 0), "String Not Found");
    EXPECT_EQ(log.Read().find("String Not Found"), std::string::npos);
    EXPECT_STREQ(tables.GetString("Nope", "His", 0, 1), "String Not Found");
    EXPECT_NE(log.Read().find("Error. String Not Found. Table: Nope String Name: His"), std::string::npos);
}

TEST(StringTableManager, LaterFolderOverridesAndMissingFolderFails)
{
    CTestLog log;
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "sundermoor_string_tables";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "English");
    std::filesystem::create_directories(root / "Other");
    WriteFile(root / "English" / "A.str", "[TABLEALIAS General]\n[Her] Her\n[His] His\n");
    WriteFile(root / "English" / "B.str", "[TABLEALIAS General]\n[His] Him\n");
    WriteFile(root / "English" / "notes.txt", "[TABLEALIAS General]\n[His] ignored\n");
    WriteFile(root / "Other" / "A.str", "[TABLEALIAS General]\n[Her] Ihr\n");

    CStringTableManager tables;
    EXPECT_EQ(tables.LoadFolder((root / "English").string()), S_OK);
    EXPECT_EQ(tables.LoadFolder((root / "Other").string()), S_OK);
    EXPECT_STREQ(tables.GetString("General", "Her", 1, 0), "Ihr");
    EXPECT_STREQ(tables.GetString("General", "His", 1, 0), "Him"); // B.str is read after A.str
    EXPECT_EQ(tables.GetEntryCount(), 2u);
    EXPECT_EQ(tables.LoadFolder((root / "Missing").string()), E_FAIL);
    EXPECT_NE(log.Read().find("ERROR: the string tables of"), std::string::npos);
    tables.Clear();
    EXPECT_EQ(tables.GetEntryCount(), 0u);
    std::filesystem::remove_all(root);
}
