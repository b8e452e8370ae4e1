/*
 * Checks a settings store that sits between callers and an INI file. A read takes the value from
 * the file or the caller's default, judges numbers against a range, writes the result back and
 * caches it; a later read is answered from the cache. Read-only stores and the static read-through
 * switch go to the file instead and write no defaults. Tests therefore often change the file
 * directly, or read it past the store, to tell which of the two gave an answer.
 */
#include "engine/Core/Prefs.h"

#include "platform/os/IniFile.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{
// A folder of its own for each test, removed afterwards.
class PrefsFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Folder = std::filesystem::temp_directory_path() /
                   ("sundermoor_prefs_" + std::to_string(getpid()) + "_" + info->name());
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        m_PrefsPath = (m_Folder / "Prefs.ini").string();
    }

    void TearDown() override
    {
        // The read-through switch is static and so shared by all stores. Resetting it here also
        // covers a test that stops at a failed ASSERT before restoring it.
        CPrefs::SetReadThrough(0);
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    void WriteFile(const std::string& path, const std::string& text)
    {
        // Opening the stream this way replaces the file's old contents, so each call starts from
        // just the given text. Binary mode keeps the line ends as written.
        std::ofstream file(path, std::ios::binary);
        file << text;
    }

    // Bypasses the store and its cache, so it shows what is really on disk. "<missing>" stands for
    // a key that is not there.
    std::string FileValue(const std::string& section, const std::string& key)
    {
        return platform::IniReadString(m_PrefsPath, section, key, "<missing>");
    }

    std::filesystem::path m_Folder;
    std::string m_PrefsPath;
};

TEST_F(PrefsFolder, EveryValueReadLandsInTheFileWithItsDefault)
{
    WriteFile(m_PrefsPath, "[Video]\nDisplayWidth=1600\n");
    CPrefs prefs(m_PrefsPath, 0);

    EXPECT_EQ(prefs.GetInt("Video", "DisplayWidth", 1024), 1600);
    EXPECT_EQ(prefs.GetInt("Video", "DisplayHeight", 768), 768);
    // A default of 0 must be written like any other, or a setting that is off would never appear
    // in the file for the player to edit.
    EXPECT_EQ(prefs.GetInt("Setup", "SkipIntro", 0), 0);
    EXPECT_EQ(prefs.GetString("RaceSetup", "LastSovereign", "Sovereign_Corwen"), "Sovereign_Corwen");

    EXPECT_EQ(FileValue("Video", "DisplayWidth"), "1600");   // the player's value stays
    EXPECT_EQ(FileValue("Video", "DisplayHeight"), "768");
    EXPECT_EQ(FileValue("Setup", "SkipIntro"), "0");
    EXPECT_EQ(FileValue("RaceSetup", "LastSovereign"), "Sovereign_Corwen");
}

// A number from the file is taken when it is a whole number inside the key's
// range (any 32-bit integer without one). Outside it the default stands; with
// more than a whole number the INI rule's leading integer. Either is said in
// one "WARNING: " line naming key and value, and what was taken is written
// back.
TEST_F(PrefsFolder, AbsurdValuesGiveWayAloudAndAreRewritten)
{
    // Static storage keeps the array alive longer than each store that receives a pointer to it in
    // the loop below.
    static const SPrefsRange ranges[] = {
        {"Video", "DisplayWidth", 640, 16384},
        {"Sound", "MusicVolume", 0, 100},
    };
    struct SCase
    {
        const char* name;
        const char* section;
        const char* key;
        const char* fileValue;
        int32_t fallback;
        int32_t expected;
        const char* warning;   // null: read without a word
    };
    // The leading integer is taken first and then checked against the range, so the same text can
    // end in two ways. "1e309" reads as 1: for DisplayWidth that is below 640 and the default is
    // used, for MusicVolume it lies inside 0..100 and 1 is kept with the other warning. A default
    // is held to the range as well, which turns 300 into 100. Range names match in any case, and
    // the warning repeats the caller's spelling.
    const SCase cases[] = {
        {"inside the range", "Video", "DisplayWidth", "1600", 1024, 1600, nullptr},
        {"the range's low end", "Sound", "MusicVolume", "0", 25, 0, nullptr},
        {"the range's high end", "Sound", "MusicVolume", "100", 25, 100, nullptr},
        {"plus sign and blanks", "Sound", "MusicVolume", "  +5 ", 25, 5, nullptr},
        {"fourteen digits", "Video", "DisplayWidth", "99999999999999", 1024, 1024,
         "WARNING: Prefs: [Video] DisplayWidth=99999999999999 is outside 640..16384; the default 1024 is used"},
        {"one past the range", "Sound", "MusicVolume", "101", 25, 25,
         "WARNING: Prefs: [Sound] MusicVolume=101 is outside 0..100; the default 25 is used"},
        {"below the range", "Sound", "MusicVolume", "-1", 25, 25,
         "WARNING: Prefs: [Sound] MusicVolume=-1 is outside 0..100; the default 25 is used"},
        {"section and key in other case", "video", "DISPLAYWIDTH", "20000", 1024, 1024,
         "WARNING: Prefs: [video] DISPLAYWIDTH=20000 is outside 640..16384; the default 1024 is used"},
        {"a default outside the range is held to it", "Sound", "MusicVolume", "500", 300, 100,
         "WARNING: Prefs: [Sound] MusicVolume=500 is outside 0..100; the default 100 is used"},
        {"1e309 read as 1, outside", "Video", "DisplayWidth", "1e309", 1024, 1024,
         "WARNING: Prefs: [Video] DisplayWidth=1e309 is outside 640..16384; the default 1024 is used"},
        {"nan read as 0, outside", "Video", "DisplayWidth", "nan", 1024, 1024,
         "WARNING: Prefs: [Video] DisplayWidth=nan is outside 640..16384; the default 1024 is used"},
        {"1e309 read as 1, inside", "Sound", "MusicVolume", "1e309", 25, 1,
         "WARNING: Prefs: [Sound] MusicVolume=1e309 is not a whole number; 1 is used"},
        {"inf read as 0, inside", "Sound", "MusicVolume", "inf", 25, 0,
         "WARNING: Prefs: [Sound] MusicVolume=inf is not a whole number; 0 is used"},
        {"no range: 32-bit low end", "Hidden", "Count", "-2147483648", 7, -2147483647 - 1, nullptr},
        {"no range: 32-bit high end", "Hidden", "Count", "2147483647", 7, 2147483647, nullptr},
        {"no range: one below 32 bits", "Hidden", "Count", "-2147483649", 7, 7,
         "WARNING: Prefs: [Hidden] Count=-2147483649 is outside -2147483648..2147483647; the default 7 is used"},
        {"no range: one above 32 bits", "Hidden", "Count", "2147483648", 7, 7,
         "WARNING: Prefs: [Hidden] Count=2147483648 is outside -2147483648..2147483647; the default 7 is used"},
        {"no range: letters read as 0", "Display", "EdgeScrollSpeed", "abc", 100, 0,
         "WARNING: Prefs: [Display] EdgeScrollSpeed=abc is not a whole number; 0 is used"},
        {"no range: number then text", "Display", "EdgeScrollSpeed", "12abc", 100, 12,
         "WARNING: Prefs: [Display] EdgeScrollSpeed=12abc is not a whole number; 12 is used"},
        {"no range: negative", "Display", "EdgeScrollSpeed", "-7", 100, -7, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // File, log and store are all new for each case. A store kept from the case before could
        // answer from its cache, and its warnings would spoil the count.
        WriteFile(m_PrefsPath, std::string("[") + c.section + "]\n" + c.key + "=" + c.fileValue + "\n");
        CTestLog log;
        CPrefs prefs(m_PrefsPath, 0);
        // The ranges have to be in place before the first read, since that read judges the value
        // and caches the outcome.
        prefs.SetRanges(ranges, std::size(ranges));
        EXPECT_EQ(prefs.GetInt(c.section, c.key, c.fallback), c.expected);
        // The file now holds the value that was used, for example 12 in place of "12abc", so the
        // next start reads it without a warning.
        EXPECT_EQ(FileValue(c.section, c.key), std::to_string(c.expected));
        const std::string written = log.Read();
        if (c.warning != nullptr) {
            EXPECT_NE(written.find(c.warning), std::string::npos) << written;
        }
        // Exactly one warning for a bad value and none for a good one, so a value that is both
        // malformed and out of range is not reported twice.
        EXPECT_EQ(log.Count("WARNING: "), c.warning != nullptr ? 1u : 0u) << written;
    }
}

TEST_F(PrefsFolder, CacheAnswersRepeatedReadsWhileReadOnlyStoreAlwaysReadsTheFile)
{
    WriteFile(m_PrefsPath, "[Video]\nMultisample=2\nScreenShot=jpg\n");
    CPrefs cached(m_PrefsPath, 0);
    // The second argument makes the store read-only: it keeps no cached answer and writes no
    // default.
    CPrefs readOnly(m_PrefsPath, 1);
    EXPECT_EQ(cached.GetInt("Video", "Multisample", 0), 2);
    EXPECT_EQ(cached.GetString("Video", "ScreenShot", ""), "jpg");
    EXPECT_EQ(readOnly.GetInt("Video", "Multisample", 0), 2);

    // Changed by hand behind the stores' backs.
    ASSERT_TRUE(platform::IniWriteString(m_PrefsPath, "Video", "Multisample", "4"));
    ASSERT_TRUE(platform::IniWriteString(m_PrefsPath, "Video", "ScreenShot", "png"));
    // The caching store still gives the values from its first read, so edits made to the file
    // meanwhile go unseen; the read-only store sees them at once.
    EXPECT_EQ(cached.GetInt("Video", "Multisample", 0), 2);
    EXPECT_EQ(cached.GetString("Video", "ScreenShot", ""), "jpg");
    EXPECT_EQ(readOnly.GetInt("Video", "Multisample", 0), 4);
    EXPECT_EQ(readOnly.GetString("Video", "ScreenShot", ""), "png");

    // A read-only store writes no default back.
    EXPECT_EQ(readOnly.GetInt("Video", "Brightness", 48), 48);
    EXPECT_EQ(FileValue("Video", "Brightness"), "<missing>");
}

TEST_F(PrefsFolder, ReadThroughSwitchReadsTheFileUntilItIsRestored)
{
    WriteFile(m_PrefsPath, "[Hidden]\nOverride=0\n");
    CPrefs prefs(m_PrefsPath, 0);
    // This read puts 0 into the cache, so the 1 expected further down can only come from the file.
    EXPECT_EQ(prefs.GetInt("Hidden", "Override", 0), 0);
    ASSERT_TRUE(platform::IniWriteString(m_PrefsPath, "Hidden", "Override", "1"));

    // The old setting is saved and put back afterwards, so that code which already had the switch
    // on is not disturbed.
    const int32_t previous = CPrefs::GetReadThrough();
    CPrefs::SetReadThrough(1);
    EXPECT_EQ(prefs.GetInt("Hidden", "Override", 0), 1);
    EXPECT_EQ(prefs.GetInt("Hidden", "Absent", 5), 5);
    CPrefs::SetReadThrough(previous);

    EXPECT_EQ(FileValue("Hidden", "Absent"), "<missing>");   // nothing was written back meanwhile
    // The switch is off again and the file is not consulted here: reading through had replaced the
    // cached 0 by 1.
    EXPECT_EQ(prefs.GetInt("Hidden", "Override", 0), 1);      // the cache took the value read
}

TEST_F(PrefsFolder, SettingsDifferingOnlyInCaseShareOneEntryAndNamesDoNotRunTogether)
{
    CPrefs prefs(m_PrefsPath, 0);
    EXPECT_EQ(prefs.GetInt("Video", "Fullscreen", 0), 0);
    // Section and key joined without a separator would both spell "VideoFullscreen". The answer 7
    // instead of 0 shows that the cache keeps the two settings apart.
    EXPECT_EQ(prefs.GetInt("VideoF", "ullscreen", 7), 7);   // not the entry of Video/Fullscreen
    // Written under another spelling, the new value must replace the existing cache entry; a
    // second entry would leave the old 0 for the next read.
    ASSERT_TRUE(prefs.SetInt("video", "FULLSCREEN", 1));
    EXPECT_EQ(prefs.GetInt("Video", "Fullscreen", 0), 1);
    EXPECT_EQ(prefs.GetInt("VideoF", "ullscreen", 7), 7);
}

TEST_F(PrefsFolder, SettingAValueRefreshesTheOtherCache)
{
    CPrefs prefs(m_PrefsPath, 0);
    // Numbers and texts are cached separately. Both caches are filled before the first change,
    // since an empty cache would simply fetch the new value from the file and the refresh would go
    // untested.
    EXPECT_EQ(prefs.GetInt("Display", "UnitScale", 0), 0);
    EXPECT_EQ(prefs.GetString("Display", "UnitScale", "0"), "0");
    ASSERT_TRUE(prefs.SetString("Display", "UnitScale", "3"));
    // SetString stored "3", and the number cache must no longer answer 0. The lines below check
    // the opposite direction.
    EXPECT_EQ(prefs.GetInt("Display", "UnitScale", 0), 3);
    ASSERT_TRUE(prefs.SetInt("Display", "UnitScale", 5));
    EXPECT_EQ(prefs.GetString("Display", "UnitScale", "0"), "5");
}

TEST_F(PrefsFolder, FailedWriteAnswersFalseAndKeepsTheOldValue)
{
    // The folder of this file does not exist, so every write fails.
    CPrefs unwritable((m_Folder / "missing" / "Prefs.ini").string(), 0);
    // The default is answered even though writing it back fails. A read has no way to report that
    // failure; only the setters return false.
    EXPECT_EQ(unwritable.GetInt("Video", "Multisample", 2), 2);
    EXPECT_FALSE(unwritable.SetInt("Video", "Multisample", 8));
    // The cache must not take the 8 that never reached the file, or the store and the disk would
    // disagree until the next start.
    EXPECT_EQ(unwritable.GetInt("Video", "Multisample", 2), 2);
    EXPECT_EQ(unwritable.GetString("Sound", "Device", "default"), "default");
    EXPECT_FALSE(unwritable.SetString("Sound", "Device", "other"));
    EXPECT_EQ(unwritable.GetString("Sound", "Device", "default"), "default");

    // A text that would break the file's lines is refused the same way.
    CPrefs prefs(m_PrefsPath, 0);
    EXPECT_EQ(prefs.GetString("Multiplayer", "UserName", "bob"), "bob");
    // Written as it stands, the line break would end the UserName entry and the rest would become
    // a section of its own with a ResetPrefs key. The value is refused as a whole, not shortened.
    EXPECT_FALSE(prefs.SetString("Multiplayer", "UserName", "eve\n[Setup]\nResetPrefs=1"));
    EXPECT_EQ(prefs.GetString("Multiplayer", "UserName", "bob"), "bob");
    EXPECT_EQ(FileValue("Setup", "ResetPrefs"), "<missing>");

    // Empty names answer the default and write nothing.
    EXPECT_EQ(prefs.GetInt("", "Key", 9), 9);
    EXPECT_EQ(prefs.GetInt("Video", "", 9), 9);
    // A setter has no default to fall back on, so an empty key is reported as false.
    EXPECT_FALSE(prefs.SetInt("Video", "", 1));
}

TEST_F(PrefsFolder, LongTextsAreCutToTheReadBuffer)
{
    CPrefs prefs(m_PrefsPath, 0);
    const std::string longText(1500, 'x');
    // The limit of 999 bytes applies to a default too, and the shortened text is both returned and
    // written, so a later read from the file gives the same answer.
    EXPECT_EQ(prefs.GetString("Screens", "Long", longText), std::string(999, 'x'));
    EXPECT_EQ(FileValue("Screens", "Long"), std::string(999, 'x'));

    // The cut never splits a character: 998 bytes, then a two-byte one.
    const std::string accented = std::string(998, 'a') + "\xC3\xA9" + "tail";
    // The two-byte character fills the bytes 999 and 1000. A cut at 999 would keep just its first
    // half, so the text ends one byte earlier, at 998.
    EXPECT_EQ(prefs.GetString("Screens", "Accented", accented), std::string(998, 'a'));
}

TEST_F(PrefsFolder, ClearedStoreAnswersDefaultsAndWritesNothing)
{
    WriteFile(m_PrefsPath, "[Video]\nMultisample=4\n");
    CPrefs prefs(m_PrefsPath, 0);
    // This read caches the 4, so the 2 expected after Clear proves that cached values are dropped
    // along with the path.
    EXPECT_EQ(prefs.GetInt("Video", "Multisample", 2), 4);
    prefs.Clear();
    EXPECT_TRUE(prefs.GetPath().empty());
    EXPECT_EQ(prefs.GetInt("Video", "Multisample", 2), 2);
    EXPECT_FALSE(prefs.SetInt("Video", "Brightness", 50));
    EXPECT_EQ(FileValue("Video", "Brightness"), "<missing>");
}

// The game shell makes the store first and then copies "Default.ini" over
// "Prefs.ini": the store must read the copied file, and the defaults it adds
// must go to "Prefs.ini", never to "Default.ini".
TEST_F(PrefsFolder, StoreMadeBeforeTheResetReadsTheCopiedDefaults)
{
    const std::string defaultsPath = (m_Folder / "Default.ini").string();
    WriteFile(defaultsPath, "[Setup]\nResetPrefs=1\n[Video]\nMultisample=0\n");
    WriteFile(m_PrefsPath, "[Video]\nMultisample=8\n");
    // The store is created while the file still says Multisample=8. It must not read values at
    // this point, or the copy made below would go unnoticed.
    CPrefs prefs(m_PrefsPath, 0);

    ASSERT_NE(platform::IniReadInt(defaultsPath, "Setup", "ResetPrefs", 0), 0);
    // The flag is turned off before copying, so neither file asks for another reset at the next
    // start.
    ASSERT_TRUE(platform::IniWriteString(defaultsPath, "Setup", "ResetPrefs", "0"));
    // Prefs.ini already exists, and without overwrite_existing the copy would throw.
    std::filesystem::copy_file(defaultsPath, m_PrefsPath, std::filesystem::copy_options::overwrite_existing);

    // 0 can only come from the copied file: the old file said 8, and the default passed here is 2.
    EXPECT_EQ(prefs.GetInt("Video", "Multisample", 2), 0);
    EXPECT_EQ(prefs.GetInt("Video", "Brightness", 48), 48);
    EXPECT_EQ(FileValue("Video", "Brightness"), "48");
    // Brightness was added to Prefs.ini by the read above, and the file with the defaults must not
    // have gained it.
    EXPECT_EQ(platform::IniReadString(defaultsPath, "Video", "Brightness", "<missing>"), "<missing>");
    EXPECT_EQ(FileValue("Setup", "ResetPrefs"), "0");
}

TEST(Prefs, GlobalStoreIsOwnedUntilReplaced)
{
    // An empty path gives a store without a file, which still answers the caller's defaults.
    // SetPrefs takes ownership of it, and passing null gives it up again.
    SetPrefs(std::make_unique<CPrefs>("", 0));
    ASSERT_NE(GetPrefs(), nullptr);
    EXPECT_EQ(GetPrefs()->GetInt("Video", "Multisample", 2), 2);
    SetPrefs(nullptr);
    EXPECT_EQ(GetPrefs(), nullptr);
}
} // namespace
