/*
 * Runs CDefinitionWaves over a scratch install and checks which files it reads, in which wave and
 * how often. The fixture writes the files and puts recording lambdas in place of the file, image
 * and user readers, so loader threads only append names to m_Read. A test arms core loading, calls
 * LoadCoreXMLData for the core wave, then starts or waits for the game-data wave and compares the
 * recorded names with CORE_FILES and GAME_FILES. The map folders that the core wave hands to
 * CMapFileFinderSource are static state, so the fixture clears them again.
 */
#include "game/Shell/DefinitionWaves.h"

#include "engine/Core/Thread.h"
#include "game/Shell/MapFileFinderSource.h"
#include "../../platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace
{
// An install of one small file per folder the loaders read; the reader only
// records the files, so no definition is made.
class DefinitionWavesTest : public testing::Test
{
protected:
    DefinitionWavesTest()
    {
        // Each file name is unique across the folders, because the reader records the bare name
        // and the tests tell folders apart by it.
        for (const char* file :
             {"Data/Top.xml", "Data/CutScenes/Scene.xml", "Data/Animations/Anim.xml", "Data/English/Lang.xml",
              "Data/English/Only-SP/Single.xml", "Data/English/Core Improvements/Improve.xml",
              "Data/English/Core Improvements/Only-SP/ImproveSingle.xml", "Data/English/Core Quests/Quest.xml",
              "Data/English/Core Stamps/Stamp.xml", "Data/English/Core Tiles/Tile.xml",
              "Data/English/Core Tiles/Rivers/River.xml", "Data/English/Core Tiles/Improvements/TileImp.xml",
              "Data/English/Core World/World.xml", "Data/English/Campaigns/TUTORIAL_DATA.xml",
              "Data/English/Campaigns/Chapter.xml", "Mods/One/Deep/Mod.xml"}) {
            const std::filesystem::path path = m_Folder.Path() + "/" + file;
            std::filesystem::create_directories(path.parent_path());
            // The temporary stream closes at the end of the statement, so the file is complete on
            // disk before a wave looks for it.
            std::ofstream(path) << "<Definitions/>";
        }
        // data and loc end in a slash while user and mods do not; coreStamps is built from loc and
        // so has to be set after it.
        m_Folders.data = m_Folder.Path() + "/Data/";
        m_Folders.loc = m_Folder.Path() + "/Data/English/";
        m_Folders.user = m_Folder.Path() + "/User";
        m_Folders.mods = m_Folder.Path() + "/Mods";
        m_Folders.coreStamps = m_Folders.loc + "Core Stamps/";
    }

    // The core wave fills a static list in CMapFileFinderSource; without this the next test would
    // start with paths into this fixture's folder.
    ~DefinitionWavesTest() override { CMapFileFinderSource::ClearMapFolders(); }

    // The waves over the fixture with the recording readers.
    void SetUp(CDefinitionWaves& waves, bool imageReads)
    {
        // The folders are handed over here, so a test that wants basicMode or modsEnabled has to
        // change m_Folders before it calls SetUp.
        waves.SetFolders(m_Folders);
        // Runs on whichever thread a loader uses, hence the lock. The name is recorded before the
        // result is decided, so a file whose path contains "Broken" appears in m_Read and still
        // counts as a failure.
        waves.SetFileReader([this](const std::string& path) {
            std::lock_guard<std::mutex> hold(m_Lock);
            m_Read.push_back(std::filesystem::path(path).filename().string());
            return path.find("Broken") == std::string::npos;
        });
        // Captured by value: the parameter is gone by the time a wave calls the reader.
        waves.SetImageReader([imageReads]() { return imageReads; });
        // The user readers leave a marker in angle brackets, which no fixture file name matches,
        // and report 0 failures so that LoadCoreXMLData can return 0.
        waves.SetUserFileReader([this]() {
            std::lock_guard<std::mutex> hold(m_Lock);
            m_Read.push_back("<user files>");
            return 0u;
        });
        waves.SetUserTileReader([this]() {
            std::lock_guard<std::mutex> hold(m_Lock);
            m_Read.push_back("<user tiles>");
            return 0u;
        });
    }

    std::vector<std::string> Read()
    {
        // The copy is made while the lock is held, so a caller can walk the result even if a
        // loader is still appending.
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_Read;
    }

    std::set<std::string> ReadSet()
    {
        // A set loses order and duplicates. Tests that care about a file read twice compare the
        // size of Read() as well.
        const std::vector<std::string> read = Read();
        return std::set<std::string>(read.begin(), read.end());
    }

    CScratchFolder m_Folder;
    SDefinitionWaveFolders m_Folders;
    // Guards m_Read, which several loader threads append to at once.
    std::mutex m_Lock;
    std::vector<std::string> m_Read;
};

// What LoadCoreXMLData has read when it returns from an XML start. Mod.xml is absent because it
// needs modsEnabled, and the two campaign files because LoadCampaignXMLData reads them.
const std::set<std::string> CORE_FILES = {"Top.xml", "Scene.xml", "Anim.xml", "Lang.xml", "Single.xml",
                                          "Improve.xml", "ImproveSingle.xml", "Quest.xml", "Stamp.xml",
                                          "<user files>"};
// What the second wave adds; none of it may show up before that wave is let go.
const std::set<std::string> GAME_FILES = {"Tile.xml", "River.xml", "TileImp.xml", "World.xml", "<user tiles>"};

// Takes the set by value, so the shared constants stay whole; a name that is not in the set is
// ignored.
std::set<std::string> Without(std::set<std::string> files, const std::set<std::string>& gone)
{
    for (const std::string& file : gone) {
        files.erase(file);
    }
    return files;
}

std::set<std::string> With(std::set<std::string> files, const std::set<std::string>& more)
{
    files.insert(more.begin(), more.end());
    return files;
}
} // namespace

TEST_F(DefinitionWavesTest, EachStartReadsItsFoldersInTwoWaves)
{
    struct SCase
    {
        const char* name;
        bool imageReads;
        bool basicMode;
        bool modsEnabled;
        bool threadsStart;
        std::set<std::string> core;   // read when the core wave returns
        std::set<std::string> all;    // read once the game data is there
    };
    // With the image in use, both user readers already run in the core wave and the second wave
    // adds nothing, so the same set serves as core and all.
    const std::set<std::string> imageCore = {"<user files>", "<user tiles>"};
    // CORE_FILES has 10 names and GAME_FILES 5. Basic mode therefore expects 10 - 1 = 9 after the
    // core wave and 15 - 3 = 12 at the end; TileImp.xml is still read although its folder lies
    // under Core Tiles. With mods on the counts are 11 and 16.
    const SCase cases[] = {
        {"from the XML folders", false, false, false, true, CORE_FILES, With(CORE_FILES, GAME_FILES)},
        {"from the image: only the user's files", true, false, false, true, imageCore, imageCore},
        {"basic mode: no core stamps, no core tiles", false, true, false, true, Without(CORE_FILES, {"Stamp.xml"}),
         Without(With(CORE_FILES, GAME_FILES), {"Stamp.xml", "Tile.xml", "River.xml"})},
        {"mods on: the mods folder with its sub-folders", false, false, true, true, With(CORE_FILES, {"Mod.xml"}),
         With(With(CORE_FILES, GAME_FILES), {"Mod.xml"})},
        {"no thread starts: every loader on this thread", false, false, false, false, CORE_FILES,
         With(CORE_FILES, GAME_FILES)},
        {"from the image, no thread starts", true, false, false, false, imageCore, imageCore},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Read.clear();
        SDefinitionWaveFolders folders = m_Folders;
        folders.basicMode = c.basicMode;
        folders.modsEnabled = c.modsEnabled;
        m_Folders = folders;
        CDefinitionWaves waves;
        SetUp(waves, c.imageReads);
        if (!c.threadsStart) {
            // An empty pointer stands for a thread that could not be started; the wave must then
            // do that loader's work itself.
            waves.SetThreadStarter([](uint32_t (*)(void*), void*) { return std::unique_ptr<CThread>(); });
        }
        waves.ArmCoreLoading();
        EXPECT_EQ(waves.LoadCoreXMLData(), 0u);
        EXPECT_EQ(waves.IsCoreDataLoaded(), 1);
        EXPECT_EQ(waves.IsDataImageUsed(), c.imageReads ? 1 : 0);
        EXPECT_EQ(ReadSet(), c.core);
        // The sets can match while a loader repeats a file; the raw count shows it, as 11 entries
        // against 10 names.
        EXPECT_EQ(Read().size(), c.core.size()) << "a file was read twice";

        // The game-data wave as the first frame's end starts it.
        const HRESULT started = waves.StartGameXMLThreads();
        // Without threads the start reports E_FAIL, except from the image, where no loader is left
        // to start. The checks below expect the complete game data in either case.
        EXPECT_EQ(started, c.threadsStart || c.imageReads ? S_OK : E_FAIL);
        EXPECT_EQ(waves.WaitForCoreXMLData(), 1);
        EXPECT_EQ(waves.IsGameXMLDataLoaded(), 1);
        EXPECT_EQ(waves.IsGameXMLData2Loaded(), 1);
        EXPECT_EQ(waves.IsGameDataWaveFinished(), 1);
        EXPECT_EQ(ReadSet(), c.all);
        EXPECT_EQ(Read().size(), c.all.size()) << "a file was read twice";
        m_Folders.basicMode = false;
        m_Folders.modsEnabled = false;
    }
}

// The last entry must be the user marker, which holds only if that loader waits for the other core
// loaders and no game-data loader runs early. Twenty runs give the thread order a chance to vary.
TEST_F(DefinitionWavesTest, TheUserFilesComeAfterTheBuiltInOnesTheyReplace)
{
    // Loaders 1, 2 and 4 race on their threads; the user's loader must not.
    for (int run = 0; run < 20; ++run) {
        m_Read.clear();
        CDefinitionWaves waves;
        SetUp(waves, false);
        waves.ArmCoreLoading();
        waves.LoadCoreXMLData();
        const std::vector<std::string> read = Read();
        // Calling back() on an empty vector is undefined, so the test stops here if nothing was
        // read.
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(read.back(), "<user files>") << "run " << run;
    }
}

TEST_F(DefinitionWavesTest, TheWaveRunsOnlyWhenArmed)
{
    CDefinitionWaves waves;
    SetUp(waves, false);
    // An unarmed call also returns 0, so the return value does not tell whether a wave ran;
    // IsCoreDataLoaded does.
    EXPECT_EQ(waves.LoadCoreXMLData(), 0u);
    EXPECT_TRUE(Read().empty());
    EXPECT_EQ(waves.IsCoreDataLoaded(), 0);
    // No core wave ran: nothing to wait for, and no claim that data is there.
    EXPECT_EQ(waves.WaitForCoreXMLData(), 0);

    // One arming pays for one wave: the first load uses it up and the second finds nothing to do.
    waves.ArmCoreLoading();
    waves.LoadCoreXMLData();
    const size_t afterFirst = Read().size();
    waves.LoadCoreXMLData();
    EXPECT_EQ(Read().size(), afterFirst) << "a second wave without arming read again";

    // A campaign load arms it again: the next game start reloads the core.
    waves.LoadCampaignXMLData(false);
    EXPECT_EQ(waves.IsCoreLoadingArmed(), 1);
}

TEST_F(DefinitionWavesTest, TheTutorialReadsOnlyItsOwnCampaignFile)
{
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "campaign");
        m_Read.clear();
        CDefinitionWaves waves;
        SetUp(waves, false);
        // Needs neither arming nor an earlier core wave. With false the whole Campaigns folder is
        // read, the tutorial's file included.
        waves.LoadCampaignXMLData(tutorial);
        const std::set<std::string> expected =
            tutorial ? std::set<std::string>{"TUTORIAL_DATA.xml"}
                     : std::set<std::string>{"TUTORIAL_DATA.xml", "Chapter.xml"};
        EXPECT_EQ(ReadSet(), expected);
    }
}

TEST_F(DefinitionWavesTest, AFileThatCannotBeReadIsCountedAndNamedAndTheOthersAreRead)
{
    // One broken file belongs to the core wave and one to the game-data wave, so the failure count
    // is checked only after WaitForCoreXMLData.
    for (const char* broken : {"Data/BrokenTop.xml", "Data/English/Core Tiles/BrokenTile.xml"}) {
        SCOPED_TRACE(broken);
        std::ofstream(m_Folder.Path() + "/" + broken) << "<";
        m_Read.clear();
        CDefinitionWaves waves;
        SetUp(waves, false);
        waves.ArmCoreLoading();
        waves.LoadCoreXMLData();
        waves.WaitForCoreXMLData();
        // Has to stop the test on a mismatch, since the next line indexes the first failed file.
        ASSERT_EQ(waves.GetFailureCount(), 1u);
        EXPECT_NE(waves.GetFailedFiles()[0].find(broken), std::string::npos);
        EXPECT_EQ(ReadSet(), With(With(CORE_FILES, GAME_FILES), {std::filesystem::path(broken).filename()}));
        // Left in place, the first broken file would fail again in the second pass and make the
        // count 2.
        std::filesystem::remove(m_Folder.Path() + "/" + broken);
    }
}

TEST_F(DefinitionWavesTest, TheCoreWaveGivesTheMapFoldersToTheFinder)
{
    CDefinitionWaves waves;
    SetUp(waves, false);
    waves.ArmCoreLoading();
    waves.LoadCoreXMLData();
    const std::vector<CMapFileFinderSource::SMapFolder> folders = CMapFileFinderSource::GetMapFolders();
    // Fatal on purpose: the loop below uses the same index into expected, which has seven entries.
    ASSERT_EQ(folders.size(), 7u);
    struct SExpected
    {
        std::string suffix;
        bool tactical;
        bool user;
        bool campaign;
    };
    // Only path endings are compared because the scratch folder's own path varies. The order is
    // part of the check.
    const SExpected expected[] = {
        {"Data/Maps", false, false, false},         {"Data/Maps/TacticalMaps", true, false, false},
        {"Data/Maps/Campaigns", false, false, true}, {"User/Maps", false, true, false},
        {"User/Maps/TacticalMaps", true, true, false}, {"Mods/Data/Maps", false, true, false},
        {"Mods/Data/Maps/Tactical", true, true, false},
    };
    for (size_t i = 0; i < folders.size(); ++i) {
        SCOPED_TRACE(expected[i].suffix);
        const std::string& path = folders[i].path;
        // Keeps the unsigned subtraction below from wrapping round when a path is shorter than its
        // suffix.
        ASSERT_GE(path.size(), expected[i].suffix.size());
        EXPECT_EQ(path.substr(path.size() - expected[i].suffix.size()), expected[i].suffix);
        EXPECT_EQ(folders[i].tactical, expected[i].tactical);
        EXPECT_EQ(folders[i].user, expected[i].user);
        EXPECT_EQ(folders[i].campaign, expected[i].campaign);
    }

    // Random worlds come from the whole-world folders only.
    std::filesystem::create_directories(m_Folder.Path() + "/Data/Maps/TacticalMaps");
    // These folders did not exist when the wave ran, so the finder holds plain paths and looks at
    // the disk when it lists.
    std::filesystem::create_directories(m_Folder.Path() + "/Data/Maps/Campaigns");
    std::ofstream(m_Folder.Path() + "/Data/Maps/Vale.xml") << "<Map/>";
    std::ofstream(m_Folder.Path() + "/Data/Maps/Vale_TriggerData.xml") << "<Map/>";
    std::ofstream(m_Folder.Path() + "/Data/Maps/TacticalMaps/Field.xml") << "<Map/>";
    std::ofstream(m_Folder.Path() + "/Data/Maps/Campaigns/Chapter1.xml") << "<Map/>";
    // Four files are written and one name remains: the trigger data file is no map of its own, and
    // the tactical and campaign folders are passed over.
    EXPECT_EQ(CMapFileFinderSource::ListMapNames(), std::vector<std::string>{"Vale"});
}

TEST_F(DefinitionWavesTest, StoppingEndsTheGameDataWaveAsDone)
{
    // The stop reaches loaders that wait to be let go.
    CDefinitionWaves waves;
    SetUp(waves, false);
    waves.ArmCoreLoading();
    waves.LoadCoreXMLData();
    EXPECT_EQ(waves.StopAllXMLDataThreads(), 0);
    // The loaded flags answer 1 though the game-data loaders were never let go, so after a stop
    // they mean that the wave is over, not that its files were read.
    EXPECT_EQ(waves.IsGameXMLDataLoaded(), 1);
    EXPECT_EQ(waves.IsGameXMLData2Loaded(), 1);
}

// A reload (a game start after a saved game or the campaign definitions)
// reads the game data too before it returns: the unload took it with the
// rest, and the game that follows starts at once.
TEST_F(DefinitionWavesTest, AReloadReadsTheGameDataAgainBeforeItReturns)
{
    for (bool gameDataRead : {true, false}) {
        SCOPED_TRACE(gameDataRead ? "after the game-data wave" : "before the game-data wave started");
        m_Read.clear();
        CDefinitionWaves waves;
        SetUp(waves, false);
        waves.ArmCoreLoading();
        waves.LoadCoreXMLData();
        if (gameDataRead) {
            // WaitForCoreXMLData lets the game-data loaders go itself; StartGameXMLThreads need
            // not have been called.
            ASSERT_EQ(waves.WaitForCoreXMLData(), 1);
        }
        // Forgets the first load, so that the counts below cover the reload alone: 10 + 5 = 15
        // entries.
        m_Read.clear();
        waves.ArmCoreLoading();
        EXPECT_EQ(waves.LoadCoreXMLData(), 0u);
        EXPECT_EQ(waves.IsCoreLoadingArmed(), 0);
        EXPECT_EQ(waves.IsGameDataWaveFinished(), 1);
        EXPECT_EQ(ReadSet(), With(CORE_FILES, GAME_FILES));
        EXPECT_EQ(Read().size(), CORE_FILES.size() + GAME_FILES.size()) << "a file was read twice";
        // Nothing is left to start or wait for.
        m_Read.clear();
        EXPECT_EQ(waves.WaitForCoreXMLData(), 1);
        EXPECT_TRUE(Read().empty());
    }
}
