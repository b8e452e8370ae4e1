/*
 * Starts game shells in a scratch install folder and compares their getters, the ini files they
 * leave behind and their log with what each case expects. A case writes its ini files, string
 * tables or command line first, then creates a shell and either loads the preferences or parses
 * the line. The preference store, the option table, the log file, the current directory and the
 * string tables outlive a shell. The fixture and the loops therefore reset what they touched, so
 * that one case does not run with the values of another.
 */
#include "game/OrvaneShell.h"

#include "platform/gfx/NullGfxAdapter.h"
#include "platform/os/IniFile.h"
#include "platform/os/Registry.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/DrawManager.h"
#include "engine/GUI/EdgeScroll.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/GraphicsThread.h"
#include "engine/Renderer/Direct3D9/D3D9RendererDriver.h"
#include "../platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// A game shell living in a scratch install folder with its own user folder.
class OrvaneShellTest : public testing::Test
{
protected:
    // Preferences and registry share one user folder. The install folder becomes the current
    // directory because the shell is given no path to its Data and Mods folders. Errors are
    // collected rather than thrown, so a folder that cannot be made shows up as a failing test.
    OrvaneShellTest()
        : m_User("SUNDERMOOR_USER_DIR", (m_Folder.Path() + "/user").c_str()),
          m_Registry("SUNDERMOOR_REGISTRY_DIR", (m_Folder.Path() + "/user").c_str())
    {
        std::error_code error;
        m_OldDirectory = std::filesystem::current_path(error);
        std::filesystem::create_directories(m_Folder.Path() + "/install/Data", error);
        std::filesystem::current_path(m_Folder.Path() + "/install", error);
    }

    // The body runs before the members are destroyed. The store, the log and the current directory
    // have thus let go of the scratch folder when m_Folder is destroyed.
    ~OrvaneShellTest() override
    {
        SetPrefsOptionTable(nullptr);
        SetPrefs(nullptr);
        SetDebugLogFile(nullptr);
        std::error_code error;
        std::filesystem::current_path(m_OldDirectory, error);
    }

    std::string PrefsPath() const { return m_Folder.Path() + "/user/Prefs.ini"; }
    std::string DefaultsPath() const { return m_Folder.Path() + "/install/Data/Default.ini"; }

    // Has to stay the first member: the two environment members below are initialised from its
    // path and are destroyed before it.
    CScratchFolder m_Folder;
    CScopedEnvironment m_User;
    CScopedEnvironment m_Registry;
    std::filesystem::path m_OldDirectory;
};
} // namespace

// With neither Prefs.ini nor Default.ini present, the built-in values are used and written out.
// The test reads the file itself rather than the store, so it fails if a value is known to the
// shell but never saved.
TEST_F(OrvaneShellTest, WithoutAnyIniTheDefaultsAreWrittenAndTheWindowTakesTheDesktop)
{
    COrvaneShell shell;
    shell.LoadPreferences();
    EXPECT_TRUE(shell.WerePrefsReset());
    ASSERT_TRUE(std::filesystem::exists(PrefsPath()));
    struct SCase
    {
        const char* section;
        const char* key;
        const char* value;
    };
    const SCase cases[] = {
        {"Setup", "SkipIntro", "0"},         {"Video", "DisplayWidth", "1024"},
        {"Video", "Multisample", "2"},       {"Video", "HDRGaussian", "30"},
        {"Sound", "MusicVolume", "25"},      {"Display", "TacticalMapZoom", "86"},
        {"Display", "EdgeScrollSpeed", "100"}, {"GameOptions", "MapEditorCampaign", "0"},
        // Numbered options write themselves back on registration.
        {"GameOptions", "AutoSaveTurns", "5"}, {"Display", "EnvironmentProps", "4"},
    };
    for (const SCase& c : cases) {
        // The fallback "absent" is none of the expected values, so a missing key cannot pass.
        EXPECT_EQ(platform::IniReadString(PrefsPath(), c.section, c.key, "absent"), c.value) << c.key;
    }
    ASSERT_NE(GetPrefsOptionTable(), nullptr);
    // Option 9 is the numbered form of AutoSaveTurns, so it has to agree with the 5 found in the
    // file.
    EXPECT_EQ(GetPrefsOptionTable()->GetIntOption(9), 5);
    EXPECT_EQ(GetPrefsOptionTable()->GetBoolOption(11), 1);
}

TEST_F(OrvaneShellTest, ResetPrefsCopiesTheDefaultsAndClearsTheRequest)
{
    m_Folder.Write("install/Data/Default.ini", "[Setup]\nResetPrefs=1\n[Video]\nDisplayWidth=1600\n");
    m_Folder.Write("user/Prefs.ini", "[Video]\nDisplayWidth=800\n");
    // Makes the player's file read-only; the reset has to replace it all the same.
    std::filesystem::permissions(PrefsPath(), std::filesystem::perms::owner_read);
    {
        COrvaneShell shell;
        shell.LoadPreferences();
        EXPECT_TRUE(shell.WerePrefsReset());
        EXPECT_EQ(shell.GetDisplayWidth(), 1600);
    }
    EXPECT_EQ(platform::IniReadInt(PrefsPath(), "Video", "DisplayWidth", 0), 1600);
    // The request is cleared in the defaults, or each start would throw the player's settings away
    // again. The fallback -1 keeps a key that vanished from passing as 0.
    EXPECT_EQ(platform::IniReadInt(DefaultsPath(), "Setup", "ResetPrefs", -1), 0);

    // The next start keeps the player's file.
    SetPrefs(nullptr);
    // This write has to succeed for the 1280 below, so the file left by the reset must be writable
    // although the one it replaced was not.
    platform::IniWriteString(PrefsPath(), "Video", "DisplayWidth", "1280");
    COrvaneShell again;
    again.LoadPreferences();
    EXPECT_FALSE(again.WerePrefsReset());
    EXPECT_EQ(again.GetDisplayWidth(), 1280);
}

// Whether the player's file is replaced by the install's defaults: only a
// missing file or the defaults' request does it, and a request is honoured
// once.
TEST_F(OrvaneShellTest, EdgeScrollSpeedIsReadAsAFloat)
{
    // The speed is a global that the fixture does not restore, so the test puts it back at its
    // end.
    const float saved = GetEdgeScrollSpeed();
    struct SCase { const char* value; float speed; };
    // 62.5 would lose its fraction if it were read as a whole number. "fast" is not a number at
    // all, so the speed set just before, 100, has to survive.
    for (const SCase c : {SCase{"62.5", 62.5f}, SCase{"40", 40.0f}, SCase{"fast", 100.0f}}) {
        SCOPED_TRACE(c.value);
        SetEdgeScrollSpeed(100.0f);
        m_Folder.Write("user/Prefs.ini", std::string("[Display]\nEdgeScrollSpeed=") + c.value + "\n");
        {
            COrvaneShell shell;
            shell.LoadPreferences();
            EXPECT_FALSE(shell.WerePrefsReset());
            EXPECT_FLOAT_EQ(GetEdgeScrollSpeed(), c.speed);
        }
        SetPrefsOptionTable(nullptr);
        SetPrefs(nullptr);
    }
    SetEdgeScrollSpeed(saved);
}

// The shell's store holds the player's numbers to the settings' ranges: an
// absurd one gives way to its default with a "WARNING: " in the start's log
// naming key and value, and the value taken is the one the shell runs with.
TEST_F(OrvaneShellTest, AbsurdPreferencesGiveWayAloudToTheirDefaults)
{
    const float savedSpeed = GetEdgeScrollSpeed();
    // The lambdas capture nothing, so they fit the plain function pointer in read. Some ignore the
    // shell they are given and ask the global store, the option table or the edge-scroll speed
    // instead.
    struct SCase
    {
        const char* name;
        const char* prefs;
        int32_t (*read)(const COrvaneShell& shell);
        int32_t expected;
        const char* warning;   // null: read without a word
    };
    // There are three ways out for a bad value. A whole number outside its range gives way to the
    // setting's default, so a music volume of 20000 becomes 25. A word that is no number reads as
    // 0, as nan does for the volume. The edge-scroll speed keeps what it had, which is the 100 set
    // before each start. Large values within their range, such as a volume of 5000, pass without a
    // warning.
    const SCase cases[] = {
        {"a sane width", "[Video]\nDisplayWidth=1600\n",
         [](const COrvaneShell& shell) { return shell.GetDisplayWidth(); }, 1600, nullptr},
        {"a width of fourteen digits", "[Video]\nDisplayWidth=99999999999999\n",
         [](const COrvaneShell& shell) { return shell.GetDisplayWidth(); }, 1024,
         "WARNING: Prefs: [Video] DisplayWidth=99999999999999 is outside 640..16384; the default 1024 is used"},
        {"a height below 32 bits", "[Video]\nDisplayHeight=-2147483649\n",
         [](const COrvaneShell& shell) { return shell.GetDisplayHeight(); }, 768,
         "WARNING: Prefs: [Video] DisplayHeight=-2147483649 is outside 480..16384; the default 768 is used"},
        {"a width of 1e309", "[Video]\nDisplayWidth=1e309\n",
         [](const COrvaneShell& shell) { return shell.GetDisplayWidth(); }, 1024,
         "WARNING: Prefs: [Video] DisplayWidth=1e309 is outside 640..16384; the default 1024 is used"},
        {"an atlas of no width", "[Video]\nMaxTextureAtlasWidth=0\n",
         [](const COrvaneShell& shell) { return shell.GetTextureAtlasWidth(); }, 1024,
         "WARNING: Prefs: [Video] MaxTextureAtlasWidth=0 is outside 256..16384; the default 1024 is used"},
        {"autosave every 5000 turns (a numbered option)", "[GameOptions]\nAutoSaveTurns=5000\n",
         [](const COrvaneShell&) { return GetPrefsOptionTable()->GetIntOption(9); }, 5,
         "WARNING: Prefs: [GameOptions] AutoSaveTurns=5000 is outside 0..1000; the default 5 is used"},
        {"tooltips after 8 s, as the tools ask", "[GameOptions]\nToolTipsDelay=8000\n",
         [](const COrvaneShell&) { return GetPrefs()->GetInt("GameOptions", "ToolTipsDelay", 0); }, 8000, nullptr},
        {"a music volume of nan", "[Sound]\nMusicVolume=nan\n",
         [](const COrvaneShell&) { return GetPrefs()->GetInt("Sound", "MusicVolume", 25); }, 0,
         "WARNING: Prefs: [Sound] MusicVolume=nan is not a whole number; 0 is used"},
        {"a music volume in hundredths of a percent", "[Sound]\nMusicVolume=5000\n",
         [](const COrvaneShell&) { return GetPrefs()->GetInt("Sound", "MusicVolume", 25); }, 5000, nullptr},
        {"a music volume of 20000", "[Sound]\nMusicVolume=20000\n",
         [](const COrvaneShell&) { return GetPrefs()->GetInt("Sound", "MusicVolume", 25); }, 25,
         "WARNING: Prefs: [Sound] MusicVolume=20000 is outside 0..10000; the default 25 is used"},
        {"an edge-scroll speed of 1e30 (a float)", "[Display]\nEdgeScrollSpeed=1e30\n",
         [](const COrvaneShell&) { return int32_t(GetEdgeScrollSpeed()); }, 100,
         "WARNING: Prefs: [Display] EdgeScrollSpeed=1e30 is outside 0..1000; 100 kept"},
        {"an edge-scroll speed of inf", "[Display]\nEdgeScrollSpeed=inf\n",
         [](const COrvaneShell&) { return int32_t(GetEdgeScrollSpeed()); }, 100,
         "WARNING: Prefs: EdgeScrollSpeed 'inf' is not a number, 100 kept"},
    };
    const std::string logPath = m_Folder.Path() + "/user/debug.err";
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetEdgeScrollSpeed(100.0f);
        m_Folder.Write("user/Prefs.ini", c.prefs);
        {
            COrvaneShell shell;
            // The shell's log goes on from the case before: only this start's lines count.
            std::error_code error;
            // The length before the start is the offset to read from afterwards. In the first case
            // the file may not exist yet, which counts as 0.
            const std::uintmax_t before = std::filesystem::exists(logPath, error)
                                              ? std::filesystem::file_size(logPath, error)
                                              : 0;
            shell.LoadPreferences();
            // Has to be read before the store and the option table are dropped below, since
            // several of the readers go through them.
            EXPECT_EQ(c.read(shell), c.expected);
            std::ifstream file(logPath);
            file.seekg(std::streamoff(before));
            const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (c.warning != nullptr) {
                EXPECT_NE(log.find(c.warning), std::string::npos) << log;
            } else {
                // Looks for the store's own warnings only; other lines in the log do not concern
                // this case.
                EXPECT_EQ(log.find("WARNING: Prefs"), std::string::npos) << log;
            }
        }
        SetPrefsOptionTable(nullptr);
        SetPrefs(nullptr);
    }
    SetEdgeScrollSpeed(savedSpeed);
}

// Covers the combinations of present and missing files. The player's file gives way when it is
// missing or when ResetPrefs is not zero; a Default.ini that merely exists does not replace it.
TEST_F(OrvaneShellTest, ResetPrefsReplacesThePlayersFileOnlyWhenMissingOrAskedFor)
{
    struct SCase
    {
        const char* name;
        const char* defaults;   // null: no Default.ini
        const char* prefs;      // null: no Prefs.ini
        bool reset;
        int32_t width;          // DisplayWidth afterwards
        int32_t resetRequest;   // the defaults' ResetPrefs afterwards, -1 absent
    };
    const SCase cases[] = {
        {"no file, no defaults: the built-in values", nullptr, nullptr, true, 1024, -1},
        {"no file: the defaults copied", "[Setup]\nResetPrefs=0\n[Video]\nDisplayWidth=1600\n", nullptr, true, 1600, 0},
        {"asked for: the defaults replace the file", "[Setup]\nResetPrefs=1\n[Video]\nDisplayWidth=1600\n",
         "[Video]\nDisplayWidth=800\n", true, 1600, 0},
        {"asked for with any non-zero value", "[Setup]\nResetPrefs=7\n[Video]\nDisplayWidth=1600\n",
         "[Video]\nDisplayWidth=800\n", true, 1600, 0},
        {"not asked for: the player's file stays", "[Setup]\nResetPrefs=0\n[Video]\nDisplayWidth=1600\n",
         "[Video]\nDisplayWidth=800\n", false, 800, 0},
        {"no request key: the player's file stays", "[Video]\nDisplayWidth=1600\n", "[Video]\nDisplayWidth=800\n",
         false, 800, -1},
        {"a file and no defaults: the file stays", nullptr, "[Video]\nDisplayWidth=800\n", false, 800, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code error;
        // Both files are removed first, because a null in the row has to mean that the file is
        // absent and not left over from the row before. A file that is not there is no error.
        std::filesystem::remove(PrefsPath(), error);
        std::filesystem::remove(DefaultsPath(), error);
        if (c.defaults != nullptr) {
            m_Folder.Write("install/Data/Default.ini", c.defaults);
        }
        if (c.prefs != nullptr) {
            m_Folder.Write("user/Prefs.ini", c.prefs);
        }
        {
            COrvaneShell shell;
            shell.LoadPreferences();
            EXPECT_EQ(shell.WerePrefsReset(), c.reset);
            EXPECT_EQ(shell.GetDisplayWidth(), c.width);
        }
        SetPrefsOptionTable(nullptr);
        SetPrefs(nullptr);
        // Checked in the file as well as in the shell, so the built-in values and the copied
        // defaults must really have been saved. The fallback 0 matches no row.
        EXPECT_EQ(platform::IniReadInt(PrefsPath(), "Video", "DisplayWidth", 0), c.width);
        if (c.defaults != nullptr) {
            // The expected -1 in the row without a request key shows that the key is not added to
            // the defaults when nobody asked for a reset.
            EXPECT_EQ(platform::IniReadInt(DefaultsPath(), "Setup", "ResetPrefs", -1), c.resetRequest);
        }
    }
}

// Adapter -1 stands for no choice on the line, and the shell starts in full screen unless told
// otherwise.
TEST_F(OrvaneShellTest, CommandLineSetsWindowedModeAndAdapter)
{
    struct SCase
    {
        const char* line;
        bool fullScreen;
        int32_t adapter;
    };
    // Switches work in either case, with a dash or a slash, and the adapter number may be attached
    // or follow as its own word. With several adapters neither the first nor the last simply wins:
    // in the third row the later -R_ADAPTER1 beats 2, in the fourth the earlier -R_ADAPTER0 beats
    // both that follow. Unknown words are passed over, and the -W after them still counts.
    const SCase cases[] = {
        {"", true, -1},
        {"-W -R_ADAPTER 2", false, 2},
        {"/w -r_adapter 2 -R_ADAPTER1", false, 1},
        {"-R_ADAPTER0 -R_ADAPTER1 -R_ADAPTER 3", true, 0},
        {"stray -UNKNOWN -W", false, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.line);
        COrvaneShell shell;
        EXPECT_EQ(shell.ParseCommandLine(c.line), 1);
        EXPECT_EQ(shell.IsFullScreen(), c.fullScreen);
        EXPECT_EQ(shell.GetAdapterIndex(), c.adapter);
    }
    COrvaneShell shell;
    // The password is the last word, so the log line can be compared up to its end. The value is
    // masked there, and the second search makes sure that it does not appear elsewhere in the log
    // either.
    shell.ParseCommandLine("-WORKSHOP -BASIC -PASSWORD secret");
    EXPECT_TRUE(IsWorkshopMode());
    EXPECT_EQ(shell.IsBasicMode(), 1);
    const std::string log = m_Folder.Read("user/debug.err");
    EXPECT_NE(log.find("Command Line: -WORKSHOP -BASIC -PASSWORD ********"), std::string::npos);
    EXPECT_EQ(log.find("secret"), std::string::npos);
}

// A campaign name may be quoted to keep its space. A word that starts with a dash is not taken as
// the name: in "--campaign -W" the name stays empty and -W still switches to a window. At the end
// of the line the option also gives an empty name rather than a failure.
TEST_F(OrvaneShellTest, CommandLineNamesTheCampaignScenarioToStart)
{
    struct SCase
    {
        const char* line;
        const char* campaign;
        bool fullScreen;
    };
    const SCase cases[] = {
        {"-W --campaign Highmoor_Campaign1", "Highmoor_Campaign1", false},
        {"/CAMPAIGN \"Highmoor Campaign\" -W", "Highmoor Campaign", false},
        {"-campaign Highmoor_Campaign2", "Highmoor_Campaign2", true},
        {"--campaign -W", "", false},
        {"-CAMPAIGN", "", true},
        {"-W", "", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.line);
        COrvaneShell shell;
        EXPECT_EQ(shell.ParseCommandLine(c.line), 1);
        EXPECT_EQ(shell.GetStartCampaignName(), c.campaign);
        EXPECT_EQ(shell.IsFullScreen(), c.fullScreen);
    }
}

TEST_F(OrvaneShellTest, StringTablesAreEnglishThenTheChosenLanguageThenTheMods)
{
    // The three files overlap on purpose. Turn is in English alone, Hello in English and German,
    // Bye in all three, so the text found for each key tells which layer supplied it.
    m_Folder.Write("install/Data/English/General.str",
                   "[TABLEALIAS General]\n[Hello] Hello\n[Bye] Goodbye\n[Turn] Turn\n");
    m_Folder.Write("install/Data/German/General.str", "[TABLEALIAS General]\n[Hello] Hallo\n[Bye] Auf Wiedersehen\n");
    m_Folder.Write("install/Mods/Data/Mod.str", "[TABLEALIAS General]\n[Bye] Farewell\n");
    // Needed for its side effect too: creating this shell is what puts the default language into
    // the registry. The key is copied into a string because the shell is gone after the statement.
    const std::string key = COrvaneShell().GetRegistryBaseKey();
    // A shell that found no language value wrote the default for the next start.
    std::string language;
    ASSERT_TRUE(platform::RegistryReadString(platform::REGISTRY_LOCAL_MACHINE, key, "Language", language));
    EXPECT_EQ(language, "English");
    struct SCase
    {
        const char* name;
        const char* language;   // the registry value; null leaves the default
        int enableMods;
        const char* chosen;
        const char* hello;
        const char* bye;
    };
    // The registry value stays from row to row, so the row with null has to come before any row
    // that writes a language. In the last row the path does lead to the German folder, and "Hallo"
    // would appear if it were followed; a name that leaves the data folder has to fall back to
    // English.
    const SCase cases[] = {
        {"English alone", nullptr, 0, "English", "Hello", "Goodbye"},
        {"language over English", "German", 0, "German", "Hallo", "Auf Wiedersehen"},
        {"mods over the language", "German", 1, "German", "Hallo", "Farewell"},
        {"mods over English", "English", 1, "English", "Hello", "Farewell"},
        {"language without a folder", "Klingon", 0, "English", "Hello", "Goodbye"},
        {"language outside the data folder", "../Data/German", 0, "English", "Hello", "Goodbye"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.language) {
            ASSERT_TRUE(platform::RegistryWriteString(platform::REGISTRY_LOCAL_MACHINE, key, "Language", c.language));
        }
        m_Folder.Write("user/Prefs.ini", "[GameOptions]\nEnableMods=" + std::to_string(c.enableMods) + "\n");
        {
            COrvaneShell shell;
            // The order matters: EnableMods comes from the preferences, and the mods' tables have
            // to be loaded after the language's to replace its texts.
            shell.LoadPreferences();
            shell.LoadStringTables();
            shell.LoadModsStringTables();
            EXPECT_EQ(shell.GetLanguageName(), c.chosen);
            EXPECT_EQ(shell.AreModsEnabled(), c.enableMods);
        }
        // The tables belong to a global manager, so they can still be read after the shell is
        // gone.
        const CStringTableManager& tables = GetStringTableManager();
        // Table and key are written in another case than in the files, so the lookup has to ignore
        // case.
        EXPECT_STREQ(tables.GetString("general", "HELLO", 0, 0), c.hello);
        EXPECT_STREQ(tables.GetString("General", "Bye", 0, 0), c.bye);
        EXPECT_STREQ(tables.GetString("General", "Turn", 0, 0), "Turn");
        SetPrefs(nullptr);
    }
    const std::string log = m_Folder.Read("user/debug.err");
    EXPECT_NE(log.find("WARNING: the language Klingon has no folder"), std::string::npos) << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    // The fixture does not empty the string tables, so the test does it for those that follow.
    GetStringTableManager().Clear();
}

// Text beyond a bound is cut with a warning, and parsing goes on with what is left; the call still
// returns 1.
TEST_F(OrvaneShellTest, CommandLineWordsAreBounded)
{
    struct SCase
    {
        const char* name;
        std::string line;
        size_t campaignLength;
        bool windowed;
        const char* warning;
    };
    const std::string longName(300, 'a');
    // The last line is 8215 characters long: 13 for "--campaign x ", 8200 spaces and 2 for "-W".
    // The cut at 8191 falls among the spaces, so the one-letter name is kept and the shell stays
    // in full screen.
    const SCase cases[] = {
        {"a value of 255 characters stays whole", "-W --campaign " + std::string(255, 'b'), 255, true, nullptr},
        {"a longer value is cut", "-W --campaign " + longName, 255, true,
         "WARNING: the value of the command-line option -CAMPAIGN is cut to 255 characters"},
        // The switch beyond the bound is never seen.
        {"a line beyond 8191 characters is cut", "--campaign x " + std::string(8200, ' ') + "-W", 1, false,
         "WARNING: the command line is 8215 characters long; only the first 8191 are read"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is let go before it is deleted, and the next shell starts a new one. A warning
        // found below can then only come from this row. Deleting a file that does not exist is no
        // error here.
        SetDebugLogFile(nullptr);
        std::filesystem::remove(m_Folder.Path() + "/user/debug.err");
        COrvaneShell shell;
        EXPECT_EQ(shell.ParseCommandLine(c.line.c_str()), 1);
        EXPECT_EQ(shell.GetStartCampaignName().size(), c.campaignLength);
        EXPECT_EQ(shell.IsFullScreen(), !c.windowed);
        const std::string log = m_Folder.Read("user/debug.err");
        if (c.warning != nullptr) {
            EXPECT_NE(log.find(c.warning), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("WARNING: "), std::string::npos) << log;
        }
    }
}

// Frames are added up until at least one millisecond is there; then the whole sum is taken and the
// accumulator starts again from zero. After three frames of 0.4 ms the sum is 1.2 ms, which gives
// one update of 1 ms, and the remaining 0.2 ms does not stay gathered.
TEST_F(OrvaneShellTest, TheFrameTimeGathersUntilAMillisecond)
{
    struct SCase
    {
        const char* name;
        std::vector<float> frames;
        std::vector<uint32_t> updates;   // the milliseconds of each update, in order
        float left;                      // what stays gathered
    };
    const SCase cases[] = {
        {"three frames of 0.4 ms: the third updates once", {0.0004f, 0.0004f, 0.0004f}, {1}, 0.0f},
        {"1.5 ms: one update of 1 ms", {0.0015f}, {1}, 0.0f},
        {"0.9 ms stays", {0.0009f}, {}, 0.0009f},
        {"a long frame", {0.250f, 0.0002f}, {250}, 0.0002f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        float accumulator = 0.0f;
        std::vector<uint32_t> updates;
        for (float frame : c.frames) {
            accumulator += frame;
            // A negative start value makes the check below fail if the call reports an update
            // without setting the elapsed time.
            float elapsed = -1.0f;
            uint32_t elapsedMs = 0;
            if (COrvaneShell::TakeAccumulatedTime(accumulator, elapsed, elapsedMs)) {
                EXPECT_GE(elapsed, 0.001f);
                updates.push_back(elapsedMs);
            }
        }
        EXPECT_EQ(updates, c.updates);
        // With frames of 0.250 and 0.0002 s the first is taken as 250 ms and the second is too
        // short for an update, so 0.0002 stays.
        EXPECT_FLOAT_EQ(accumulator, c.left);
    }
}

// The command line asks for a graphics thread whose creation is made to fail. Setting up the draw
// manager must succeed nevertheless, with the thread neither enabled nor running and the reason in
// the log.
TEST_F(OrvaneShellTest, AGraphicsThreadThatCannotBeMadeLeavesTheFramesToTheMainThread)
{
    // Static so that the factory lambda can use it without a capture, which it needs to convert to
    // a plain function pointer.
    static platform::CNullGfxAdapter* adapter = nullptr;
    adapter = new platform::CNullGfxAdapter();
    CD3D9RendererDriver::SetAdapterFactory([]() -> platform::IGfxAdapter* {
        // Adds a reference for whoever receives the adapter. The test keeps the one from new and
        // releases it at the end.
        adapter->AddRef();
        return adapter;
    });
    {
        COrvaneShell shell;
        ASSERT_EQ(shell.ParseCommandLine("-W -GFXTHREAD"), 1);
        CGraphicsThread::SetCreationFailsForTest(true);
        bool windowed = true;
        uint32_t samples = 0;
        EXPECT_EQ(shell.InitializeDrawManager(nullptr, 800, 600, windowed, samples), S_OK);
        // Switched back before the ASSERT that follows, because a failing ASSERT leaves the test
        // at once and the forced failure would remain for later tests.
        CGraphicsThread::SetCreationFailsForTest(false);
        ASSERT_NE(GetDrawManager(), nullptr);
        EXPECT_FALSE(GetDrawManager()->IsGraphicsThreadEnabled());
        EXPECT_FALSE(GetDrawManager()->IsGraphicsThreadRunning());
        // The draw manager goes while the shell still exists and before the test gives up its own
        // reference to the adapter.
        DestroyDrawManager();
    }
    // The factory is removed before the release, so it can no longer hand out the adapter
    // afterwards.
    CD3D9RendererDriver::SetAdapterFactory(nullptr);
    adapter->Release();
    adapter = nullptr;
    const std::string log = m_Folder.Read("user/debug.err");
    EXPECT_NE(log.find("Graphics thread was enabled, but the thread failed to allocate. Disabling Gfx Thread"),
              std::string::npos);
    // The message for an enabled thread must be missing too: a shell that announced the thread
    // first and gave it up afterwards would fail here.
    EXPECT_EQ(log.find("GFX-THREAD: ENABLED"), std::string::npos);
}
