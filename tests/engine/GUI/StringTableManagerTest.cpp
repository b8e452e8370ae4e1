/*
 * Exercises the reader that turns bracketed text files into tables of named strings, and the
 * lookups on them. Tests feed it text directly, single files, or a file pattern over scratch
 * folders, fixtures and shipped data, then compare entries, result codes and log lines. A manager
 * accumulates what it reads, with later texts replacing earlier ones, so cases that must not
 * influence each other use a manager of their own. Log checks depend on a log object created
 * before the reading starts. Damaged input should cost as little as possible: a line, the rest of
 * a file or one file, while the remainder still loads.
 */
#include "engine/GUI/StringTableManager.h"

#include "platform/os/FileSearch.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
std::string FixturePattern()
{
    return std::string(GetTestSourceDir()) + "/engine/GUI/data/StringTables/*.str";
}

// The text of an entry, or "(none)" when it is missing.
std::string Entry(const CStringTableManager& tables, const char* table, const char* name)
{
    // The third argument 1 asks for null when an entry is missing. With 0 the lookup returns a
    // placeholder text, which could not be told from a real string here.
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
    // Most cases need an open table first, because text outside a table is dropped.
    const std::string general = "[TABLEALIAS General]\n";
    // The reader carries a current table and a current name from line to line. In "[A] [B] bee"
    // the second bracket replaces the name before any text came, so A gets no entry and B gets
    // "bee". [TABLEEND] does not close the table, so a following [B] still lands in T. A new alias
    // clears the name, which is why "stray" does not become the text of A in U. A // starts a
    // comment except directly after a colon, as in a web address.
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
        // A fresh manager for each case, since the same table and key names recur with different
        // expected texts.
        CStringTableManager tables;
        EXPECT_EQ(tables.ReadText(c.text, "case.str"), S_OK);
        EXPECT_EQ(Entry(tables, c.table, c.key), c.expected);
    }
    // Strings before any table are dropped, but that is no failure: the result is still S_OK, with
    // zero entries.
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

TEST(StringTableManager, ZeroByteOrOverlongEntryCostsOnlyItsLineAndIsNamed)
{
    struct SEntry
    {
        const char* table;
        const char* key;
        std::string expected;
    };
    struct SCase
    {
        const char* name;
        std::string text;
        const char* warning;   // null: the text loads without a word
        std::vector<SEntry> entries;
    };
    // Built by length, because a zero inside a plain literal would end the string when it is
    // converted to std::string.
    const std::string zero(1, '\0');
    const std::string head = "[TABLEALIAS T]\n[A] a\n";
    const std::string tail = "[B] b\n[TABLEALIAS U]\n[C] c\n";
    // The bound itself is still allowed; one byte more is refused. It applies to names and texts
    // separately.
    const std::string atBound(CStringTableManager::MAX_ENTRY_BYTES, 'x');
    const std::string overBound(CStringTableManager::MAX_ENTRY_BYTES + 1, 'x');
    // A zero byte discards the whole line instead of cutting it short, so neither "Key" nor "K"
    // may exist afterwards. Where the name was on the refused line and its text "k" on the next,
    // that text is dropped too and must not replace the "a" of the entry before it.
    const SCase cases[] = {
        {"zero byte in a key", head + "[K" + zero + "ey] k\n" + tail, "WARNING: case.str line 3 holds a zero byte",
         {{"T", "A", "a"}, {"T", "Key", "(none)"}, {"T", "K", "(none)"}, {"T", "B", "b"}, {"U", "C", "c"}}},
        {"zero byte in a value", head + "[V] va" + zero + "lue\n" + tail,
         "WARNING: case.str line 3 holds a zero byte", {{"T", "V", "(none)"}, {"T", "B", "b"}, {"U", "C", "c"}}},
        {"zero byte in a text on the line after its name", head + "[V]\nva" + zero + "lue\n" + tail,
         "WARNING: case.str line 4 holds a zero byte", {{"T", "V", "(none)"}, {"T", "B", "b"}, {"U", "C", "c"}}},
        {"zero byte in a name whose text is on the next line", head + "[K" + zero + "ey]\nk\n" + tail,
         "WARNING: case.str line 3 holds a zero byte",
         {{"T", "A", "a"}, {"T", "Key", "(none)"}, {"T", "B", "b"}, {"U", "C", "c"}}},
        {"zero byte at the very end", head + tail + zero, "WARNING: case.str line 6 holds a zero byte",
         {{"T", "A", "a"}, {"T", "B", "b"}, {"U", "C", "c"}}},
        {"zero byte ending the last entry", head + "[B] b" + zero, "WARNING: case.str line 3 holds a zero byte",
         {{"T", "A", "a"}, {"T", "B", "(none)"}}},
        {"over-long text", head + "[Long] " + overBound + "\n" + tail,
         "WARNING: case.str line 3: the text of Long is 4097 bytes long, more than 4096; skipped",
         {{"T", "Long", "(none)"}, {"T", "B", "b"}, {"U", "C", "c"}}},
        {"over-long name", head + "[" + overBound + "] x\n" + tail,
         "WARNING: case.str line 3: a string name of 4097 bytes, more than 4096; skipped with its text",
         {{"T", "A", "a"}, {"T", "B", "b"}, {"U", "C", "c"}}},
        {"text at the bound", head + "[Long] " + atBound + "\n" + tail, nullptr,
         {{"T", "Long", atBound}, {"T", "B", "b"}, {"U", "C", "c"}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        CStringTableManager tables;
        EXPECT_EQ(tables.ReadText(c.text, "case.str"), S_OK);
        for (const SEntry& e : c.entries) {
            EXPECT_EQ(Entry(tables, e.table, e.key), e.expected) << e.table << "." << e.key;
        }
        const std::string written = log.Read();
        if (c.warning != nullptr) {
            EXPECT_NE(written.find(c.warning), std::string::npos) << written;
        }
        // Exactly one warning per damaged text: the text that goes down with a refused name is not
        // reported a second time.
        EXPECT_EQ(log.Count("WARNING: "), c.warning != nullptr ? 1u : 0u) << written;
        EXPECT_EQ(log.Count("ERROR: "), 0u) << written;
    }
}

// A skipped line that began a table, or named a string whose text is on
// the next line, takes what follows up to the next name with it: nothing
// lands in the table or under the string before it.
TEST(StringTableManager, ASkippedLineTakesTheTableOrStringItBeganWithIt)
{
    const std::string zero(1, '\0');
    // The bound counts the whole line, so 65536 letters plus the two brackets make 65538 bytes.
    const std::string longName = "[" + std::string(CStringTableManager::MAX_LINE_BYTES, 'n') + "]";
    const struct
    {
        const char* name;
        std::string text;
        const char* skipped;   // the line's refusal
        const char* dropped;   // the line for the text after it, or null
    } cases[] = {
        {"zero byte in a table's line", "[TABLEALIAS T]\n[A] a\n[TABLEALIAS" + zero + " U]\n[A] u\n[B] b\n",
         "WARNING: case.str line 3 holds a zero byte",
         "WARNING: case.str: 2 text lines outside a table or before any string name dropped, the first on line 4"},
        {"a name past the line bound", "[TABLEALIAS T]\n[A] a\n" + longName + "\nlong\n[B] b\n",
         "ERROR: case.str line 3 is 65538 bytes long, more than 65536; skipped", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        CStringTableManager tables;
        EXPECT_EQ(tables.ReadText(c.text, "case.str"), S_OK);
        EXPECT_EQ(Entry(tables, "T", "A"), "a");
        EXPECT_EQ(Entry(tables, "T", "B"), c.dropped != nullptr ? "(none)" : "b");
        const std::string written = log.Read();
        EXPECT_NE(written.find(c.skipped), std::string::npos) << written;
        if (c.dropped != nullptr) {
            EXPECT_NE(written.find(c.dropped), std::string::npos) << written;
        }
        // Had the following text been filed under the string before the skipped line, A would have
        // been replaced and this message logged.
        EXPECT_EQ(log.Count("replaces the text"), 0u) << written;
    }
}

// The shipped GUI test screen's table and the control gallery's tooltips,
// each copied with one byte made zero and loaded as the game loads them (by
// pattern): only the line holding the zero is lost, the tables after it load.
TEST(StringTableManager, ZeroByteInACopyOfAShippedTableCostsOnlyItsLine)
{
    const std::string english = std::string(GetTestDataDir()) + "/Data/English/";
    const struct
    {
        const char* file;
        const char* entryLine;   // the line made broken, or null for byte 7 (the opening comment)
        const char* warning;
        size_t lost;
        const char* table;       // an entry of the file's last table, still read
        const char* key;
        const char* text;
    } cases[] = {
        {"GuiTestWnd.str", nullptr, "GuiTestWnd.str line 1 holds a zero byte", 0, "GuiPopup9Wnd", "PopupText",
         "The second popup, queued after its kind."},
        {"GuiTestWnd.str", "[Greeting]", "GuiTestWnd.str line 5 holds a zero byte", 1, "GuiPopup9Wnd", "PopupText",
         "The second popup, queued after its kind."},
        {"ControlGalleryWnd.tips", nullptr, "ControlGalleryWnd.tips line 1 holds a zero byte", 0,
         "ControlGalleryWnd", "Slides", "Pictures that fade into each other."},
    };
    // The undamaged file is loaded first as the baseline, so the expected entry count is that
    // count minus the entries on the damaged line.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.entryLine != nullptr ? c.entryLine : " byte 7"));
        std::ifstream file(english + c.file, std::ios::binary);
        // Binary mode and stream buffer iterators keep each byte, line ends included. The extra
        // parentheses stop the line from being parsed as a function declaration.
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        CStringTableManager whole;
        ASSERT_EQ(whole.LoadFile((english + c.file).c_str()), S_OK);
        ASSERT_GT(whole.GetEntryCount(), 10u);

        // Three bytes past the bracket falls inside the name: in "[Greeting]" it is the first e.
        const size_t offset = c.entryLine != nullptr ? text.find(c.entryLine) + 3 : 7;
        ASSERT_LT(offset, text.size());
        std::string broken = text;
        // Overwriting a byte instead of inserting one keeps the length and the line numbers, so
        // the warning can be predicted.
        broken[offset] = '\0';
        CScratchFolder folder;
        folder.Write(std::string("English/") + c.file, broken);
        // The pattern takes its extension from the file, because both .str and .tips files are
        // covered.
        const std::string extension = std::filesystem::path(c.file).extension().string();
        CTestLog log;
        CStringTableManager tables;
        EXPECT_EQ(tables.LoadDirectory((folder.Path() + "/English/*" + extension).c_str()), S_OK);
        EXPECT_EQ(tables.GetEntryCount(), whole.GetEntryCount() - c.lost);
        EXPECT_EQ(Entry(tables, c.table, c.key), c.text);
        EXPECT_NE(log.Read().find(c.warning), std::string::npos) << log.Read();
        EXPECT_EQ(log.Count("WARNING: "), 1u) << log.Read();
    }
}

TEST(StringTableManager, ManyRefusedLinesAreNamedUpToACapThenCounted)
{
    std::string text = "[TABLEALIAS T]\n";
    for (int i = 0; i < 25; ++i) {
        // The zero is added as a one-character string so that it becomes part of the text. Each of
        // the 25 lines is refused on its own.
        text += "[K" + std::to_string(i) + "] x" + std::string(1, '\0') + "\n";
    }
    text += "[Last] last\n";
    CTestLog log;
    CStringTableManager tables;
    EXPECT_EQ(tables.ReadText(text, "binary.str"), S_OK);
    EXPECT_EQ(Entry(tables, "T", "Last"), "last");
    EXPECT_EQ(tables.GetEntryCount(), 1u);
    const std::string written = log.Read();
    // Individual warnings stop at the cap, and a closing line gives the full total, so a binary
    // file cannot flood the log.
    EXPECT_EQ(log.Count("holds a zero byte"), size_t(CStringTableManager::MAX_NAMED_REFUSALS)) << written;
    EXPECT_NE(written.find("WARNING: binary.str: 25 lines refused in all"), std::string::npos) << written;
}

TEST(StringTableManager, ShippedTablesLoadWithoutAWord)
{
    const std::string data = std::string(GetTestDataDir()) + "/";
    for (const char* pattern : {"Data/English/*.str", "Data/English/*.tips", "Data/German/*.str",
                                "Data/German/*.tips", "Mods/Data/*.str"}) {
        SCOPED_TRACE(pattern);
        CTestLog log;
        CStringTableManager tables;
        const std::string mask = data + pattern;
        std::vector<platform::SFileSearchEntry> found;
        platform::FindFiles(mask, found);
        // A pattern without matches is skipped, because LoadDirectory returns E_FAIL when it finds
        // no tables and not all of this data has to be present.
        if (found.empty()) {
            continue;
        }
        EXPECT_EQ(tables.LoadDirectory(mask.c_str()), S_OK);
        EXPECT_GT(tables.GetEntryCount(), 0u);
        EXPECT_EQ(log.Count("WARNING: "), 0u) << log.Read();
        EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();
    }
}

TEST(StringTableManager, MissingEntryIsNullWhenQuietElseLoggedPlaceholder)
{
    CTestLog log;
    CStringTableManager tables;
    tables.ReadText("[TABLEALIAS General]\n[Her] Her\n", "t.str");
    // The third argument decides between null and the placeholder; the fourth asks for a log line.
    // Quiet wins: with both set, the result is null.
    EXPECT_EQ(tables.GetString("General", "His", 1, 1), nullptr);
    EXPECT_EQ(tables.GetString("", "Her", 1, 0), nullptr);
    EXPECT_EQ(tables.GetString(nullptr, nullptr, 1, 0), nullptr);
    EXPECT_STREQ(tables.GetString("General", "", 0, 0), "String Not Found");
    EXPECT_STREQ(tables.GetString("General", "His", 0, 0), "String Not Found");
    // This has to be checked before the next lookup, which does log the same words.
    EXPECT_EQ(log.Read().find("String Not Found"), std::string::npos);
    EXPECT_STREQ(tables.GetString("Nope", "His", 0, 1), "String Not Found");
    EXPECT_NE(log.Read().find("Error. String Not Found. Table: Nope String Name: His"), std::string::npos);
}

TEST(StringTableManager, MalformedTableIsRefusedAloudWhileTheOthersLoad)
{
    CTestLog log;
    CStringTableManager tables;
    // One malformed file does not fail the directory as long as others load.
    EXPECT_EQ(tables.LoadDirectory(FixturePattern().c_str()), S_OK);
    const std::string written = log.Read();
    EXPECT_NE(written.find("ERROR: String Table Parse error (6, 0): Missing closing bracket in "), std::string::npos)
        << written;
    // Entries in front of the missing bracket are kept, and the rest of that file is given up. The
    // General table comes from another file and is unaffected.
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
    // This pattern leaves out the good files, so nothing loads successfully and the whole call
    // fails.
    EXPECT_EQ(tables.LoadDirectory((folder + "Broken*.str").c_str()), E_FAIL);
}

TEST(StringTableManager, BadFilesAndLinesAreRefusedAndTheRestLoads)
{
    CScratchFolder folder;
    // The seven characters of "[Long] " and 70000 letters give the 70007 bytes named in the log.
    // Only this line is lost, as the entries on both sides show.
    folder.Write("Tables/A.str", "[TABLEALIAS T]\n[A] a\n[Long] " + std::string(70000, 'x') + "\n[B] b\n");
    folder.Write("Tables/Empty.str", "");
    folder.Write("Tables/Huge.str", "[TABLEALIAS T]\n[H] h\n");
    // Growing the file keeps its valid table at the front, so the missing H proves that the size
    // check refuses the file before its content is used.
    std::filesystem::resize_file(folder.File("Tables/Huge.str"), CStringTableManager::MAX_FILE_BYTES + 1);
    // A directory whose name fits the pattern must be passed over.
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
    // An empty file is reported with the same words as one that does not exist.
    for (const char* line : {"A.str line 3 is 70007 bytes long, more than 65536; skipped", "Empty.str is missing",
                             "Huge.str holds 16777217 bytes, more than 16777216; not loaded"}) {
        EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
    }
    size_t errors = 0;
    // The search resumes one byte after each hit, which steps past it without missing a later one.
    for (size_t at = written.find("ERROR: "); at != std::string::npos; at = written.find("ERROR: ", at + 1)) {
        ++errors;
    }
    // One error each for the long line, the empty file and the huge file. The directory named like
    // a table adds none.
    EXPECT_EQ(errors, 3u) << written;
}

TEST(StringTableManager, DirectoryWithoutTablesFails)
{
    CScratchFolder folder;
    // The content is a valid table, so only the file name keeps it from being loaded.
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
    // An empty pattern fails without a log line, while a pattern that matches nothing is reported.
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
    // Names and extension differ in case in Other/a.STR, yet it must match the pattern and update
    // the existing entry instead of adding another.
    CScratchFolder folder;
    folder.Write("English/A.str", "[TABLEALIAS General]\n[Her] Her\n[His] His\n");
    folder.Write("English/B.str", "[TABLEALIAS General]\n[His] Him\n");
    folder.Write("Other/a.STR", "[TABLEALIAS general]\n[HER] Ihr\n");
    folder.Write("Mods/Data/M.str", "[TABLEALIAS General]\n[His] Sein\n[TABLEALIAS ModOnly]\n");

    CStringTableManager tables;
    // The order of these calls decides which text wins. His goes from "His" to "Him" within the
    // first folder and to "Sein" with the last one, while Her changes only in the second.
    ASSERT_EQ(tables.LoadDirectory((folder.Path() + "/English/*.str").c_str()), S_OK);
    ASSERT_EQ(tables.LoadDirectory((folder.Path() + "/Other/*.str").c_str()), S_OK);
    EXPECT_EQ(Entry(tables, "General", "Her"), "Ihr");
    EXPECT_EQ(Entry(tables, "General", "His"), "Him");   // B.str is read after A.str
    ASSERT_EQ(tables.LoadDirectory((folder.Path() + "/Mods/Data/*.str").c_str()), S_OK);
    EXPECT_EQ(Entry(tables, "General", "His"), "Sein");
    // Overrides replace entries in place, and the empty ModOnly table adds none, so Her and His
    // are the only two.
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
    // The answers are collected while the array is built, so they describe the manager before
    // Clear is called below.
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
    // Clearing forgets the tables, the entries and the list of loaded files together.
    tables.Clear();
    EXPECT_FALSE(tables.HasTable("General"));
    EXPECT_FALSE(tables.IsFileLoaded(path.c_str()));
    EXPECT_EQ(tables.GetEntryCount(), 0u);
}
