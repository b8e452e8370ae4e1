/*
 * Exercises a table of numbered options, each tied to a section and key of an INI file through a
 * CPrefs store. Registration fixes an option's kind and name and loads its value; later reads and
 * changes go by number alone, and a flag decides whether a change also reaches the file. The
 * fixture gives each test its own file, and the tests compare what the table answers with what the
 * file really holds.
 */
#include "engine/Core/PrefsOptionTable.h"

#include "engine/Core/Prefs.h"
#include "platform/os/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
// Valid option numbers run from 0 to 42, so 43 itself is the first number out of range.
constexpr int32_t OPTION_COUNT = 43;

// Fixture with a private folder for each test. The process id and the test name in the folder's
// name keep parallel runs apart.
class PrefsOptionTableFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Folder = std::filesystem::temp_directory_path() /
                   ("sundermoor_options_" + std::to_string(getpid()) + "_" + info->name());
        // An earlier process with the same id may have left the folder behind, and an old
        // Prefs.ini in it would change what registration reads.
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        m_PrefsPath = (m_Folder / "Prefs.ini").string();
    }

    void TearDown() override
    {
        // One test installs a global store that points into this folder. It is dropped before the
        // folder is deleted, and later tests start without a global store.
        SetPrefs(nullptr);
        // The overload with an error code does not throw, so a failed cleanup cannot fail the
        // test.
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    void WriteFile(const std::string& text)
    {
        std::ofstream file(m_PrefsPath, std::ios::binary);
        file << text;
    }

    // Reads the file directly, past the store and the table. The odd fallback text tells a key
    // that is absent from one that is empty or 0.
    std::string FileValue(const std::string& section, const std::string& key)
    {
        return platform::IniReadString(m_PrefsPath, section, key, "<missing>");
    }

    std::filesystem::path m_Folder;
    std::string m_PrefsPath;
};

TEST_F(PrefsOptionTableFile, RegistrationKeepsTheFileValueAndWritesMissingDefaults)
{
    WriteFile("[Display]\nDrawGrid=1\nEnvironmentProps=2\n");
    CPrefs prefs(m_PrefsPath, 0);
    CPrefsOptionTable table(OPTION_COUNT, &prefs);

    struct SCase { int32_t number; bool isInt; const char* section; const char* key; int32_t fallback;
                   int32_t expected; };
    // A value in the file beats the fallback: EnvironmentProps has the fallback 4 but reads 2. The
    // rows without a file value take their fallback, such as 5 for AutoSaveTurns.
    const SCase cases[] = {
        {1,  false, "Display",     "DrawGrid",         0, 1},
        {2,  false, "Display",     "MoveRadius",       1, 1},
        {14, true,  "Display",     "EnvironmentProps", 4, 2},
        {9,  true,  "GameOptions", "AutoSaveTurns",    5, 5},
        {0,  false, "Setup",       "SkipIntro",        0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.key);
        if (c.isInt) {
            table.RegisterIntOption(c.section, c.key, c.number, c.fallback);
            EXPECT_EQ(table.GetIntOption(c.number), c.expected);
            EXPECT_EQ(table.GetBoolOption(c.number), 0);   // wrong kind reads as unregistered
        } else {
            table.RegisterBoolOption(c.section, c.key, c.number, c.fallback);
            EXPECT_EQ(table.GetBoolOption(c.number), c.expected);
            EXPECT_EQ(table.GetIntOption(c.number), 0);
        }
        // Holds for both sorts of row: a value already in the file is still there, and a missing
        // one has been written with its fallback, even when that is 0.
        EXPECT_EQ(FileValue(c.section, c.key), std::to_string(c.expected));
        const SPrefsOptionName name = table.GetOptionName(c.number);
        EXPECT_EQ(name.section, c.section);
        EXPECT_EQ(name.key, c.key);
    }
}

TEST_F(PrefsOptionTableFile, BadRegistrationsAreIgnored)
{
    CPrefs prefs(m_PrefsPath, 0);
    CPrefsOptionTable table(OPTION_COUNT, &prefs);
    table.RegisterBoolOption("Display", "ShowFullCaravanPewterPiece", 5, 1);
    // The first registration wins: number 5 stays a bool under its first name, and the refused one
    // writes nothing to the file.
    table.RegisterIntOption("Display", "Other", 5, 7);          // second registration of 5
    table.RegisterBoolOption("Display", "TooHigh", OPTION_COUNT, 1);
    table.RegisterBoolOption("Display", "Negative", -1, 1);
    table.RegisterBoolOption("", "NoSection", 12, 1);
    table.RegisterBoolOption("Display", "", 26, 1);

    EXPECT_EQ(table.GetBoolOption(5), 1);
    EXPECT_EQ(table.GetIntOption(5), 0);
    EXPECT_EQ(table.GetOptionName(5).key, "ShowFullCaravanPewterPiece");
    EXPECT_EQ(FileValue("Display", "Other"), "<missing>");
    EXPECT_EQ(FileValue("Display", "TooHigh"), "<missing>");
    EXPECT_EQ(FileValue("Display", "Negative"), "<missing>");
    EXPECT_EQ(table.GetBoolOption(12), 0);
    EXPECT_EQ(table.GetBoolOption(26), 0);
    // An unregistered number inside the range has empty names, whereas a number outside the range
    // answers "INVALID" and "OPTION", as the loop below checks.
    EXPECT_EQ(table.GetOptionName(12).section, "");

    for (int32_t number : {-1, OPTION_COUNT, 50}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(table.GetBoolOption(number), 0);
        EXPECT_EQ(table.GetIntOption(number), 0);
        EXPECT_EQ(table.GetOptionName(number).section, "INVALID");
        EXPECT_EQ(table.GetOptionName(number).key, "OPTION");
    }
}

TEST_F(PrefsOptionTableFile, ChangesReachTheFileOnlyWithTheWriteFlag)
{
    WriteFile("[Display]\nDrawGrid=5\n");
    CPrefs prefs(m_PrefsPath, 0);
    CPrefsOptionTable table(OPTION_COUNT, &prefs);
    table.RegisterBoolOption("Display", "DrawGrid", 1, 0);
    table.RegisterIntOption("Display", "UnitScale", 15, 0);

    table.ToggleBoolOption(1, true);   // any non-zero value turns off
    EXPECT_EQ(table.GetBoolOption(1), 0);
    EXPECT_EQ(FileValue("Display", "DrawGrid"), "0");
    table.ToggleBoolOption(1, true);
    EXPECT_EQ(table.GetBoolOption(1), 1);
    EXPECT_EQ(FileValue("Display", "DrawGrid"), "1");
    // Without the flag only the table changes, so the table now says 0 while the file keeps the 1
    // from the toggle before.
    table.ToggleBoolOption(1, false);
    EXPECT_EQ(table.GetBoolOption(1), 0);
    EXPECT_EQ(FileValue("Display", "DrawGrid"), "1");

    // The file still shows "0" afterwards, which is the fallback that registration wrote.
    table.SetIntOption(15, 3, false);
    EXPECT_EQ(table.GetIntOption(15), 3);
    EXPECT_EQ(FileValue("Display", "UnitScale"), "0");
    table.SetIntOption(15, 2, true);
    EXPECT_EQ(FileValue("Display", "UnitScale"), "2");

    // Numbers of the other kind, unregistered or out of range change nothing.
    table.SetIntOption(1, 9, true);
    // Number 15 is an int option, so toggling it must do nothing; the value 2 from above has to
    // survive.
    table.ToggleBoolOption(15, true);
    table.ToggleBoolOption(12, true);
    table.SetIntOption(60, 9, true);
    EXPECT_EQ(table.GetBoolOption(1), 0);
    EXPECT_EQ(table.GetIntOption(15), 2);
    EXPECT_EQ(FileValue("Display", "DrawGrid"), "1");
    EXPECT_EQ(FileValue("Display", "UnitScale"), "2");
}

TEST_F(PrefsOptionTableFile, UsesTheGlobalStoreAndWorksWithoutOne)
{
    // No global store is set at this point. The table then keeps its values in memory, and the
    // write flag in SetIntOption has nowhere to write to.
    CPrefsOptionTable withoutStore(OPTION_COUNT);
    withoutStore.RegisterIntOption("Display", "ClothMapFogBrightness", 21, 20);
    withoutStore.SetIntOption(21, 30, true);
    EXPECT_EQ(withoutStore.GetIntOption(21), 30);

    SetPrefs(std::make_unique<CPrefs>(m_PrefsPath, 0));
    CPrefsOptionTable table(OPTION_COUNT);
    table.RegisterBoolOption("GameOptions", "AutoSave", 8, 1);
    table.ToggleBoolOption(8, true);
    // The fallback 1 was toggled to 0 and reached the file, though the table was never handed a
    // store: it used the global one.
    EXPECT_EQ(FileValue("GameOptions", "AutoSave"), "0");
    // The first table registered and changed its option before the store existed, so nothing of it
    // may turn up in the file.
    EXPECT_EQ(FileValue("Display", "ClothMapFogBrightness"), "<missing>");

    SetPrefsOptionTable(std::make_unique<CPrefsOptionTable>(OPTION_COUNT));
    ASSERT_NE(GetPrefsOptionTable(), nullptr);
    EXPECT_EQ(GetPrefsOptionTable()->GetCount(), OPTION_COUNT);
    // The fixture's TearDown resets the global store but not the global table, so the test has to
    // remove the table itself.
    SetPrefsOptionTable(nullptr);
    EXPECT_EQ(GetPrefsOptionTable(), nullptr);
}

TEST(PrefsOptionTable, NegativeCountMakesAnEmptyTable)
{
    // A negative count is treated as 0, which makes even number 0 out of range.
    CPrefsOptionTable table(-4);
    EXPECT_EQ(table.GetCount(), 0);
    table.RegisterBoolOption("Display", "DrawGrid", 0, 1);
    EXPECT_EQ(table.GetBoolOption(0), 0);
    EXPECT_EQ(table.GetOptionName(0).section, "INVALID");
}
} // namespace
