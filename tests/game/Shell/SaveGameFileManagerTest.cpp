/*
 * Runs the save file manager and the save list item against real files in scratch folders. The
 * fixture's save callback writes contents that start with a tag, so reading a file back tells
 * which save ended up under which name. A save is written under a name with a leading '~' and
 * takes the target's place only when it is whole; an autosave can first keep the old target as the
 * previous one. Errors and warnings are part of the expected results and are caught by a CTestLog
 * that has to exist before the call under test.
 */
#include "game/Shell/SaveGameFileManager.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/ZipWriter.h"
#include "game/Shell/GameSaveListItem.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{
// Holds its own dot, so the tests append it straight to a name.
constexpr const char* MANAGER_TEST_EXTENSION = ".OrvSav";

// A file of at least the size of a saved game that says which save it is.
std::string ManagerTestContents(const std::string& tag)
{
    // The tag comes on top of the minimum size, so a tag of any length, even an empty one, leaves
    // the file large enough to count as whole.
    return tag + std::string(CSaveGameFileManager::MIN_SAVE_FILE_BYTES, '.');
}

// A manager over a scratch folder whose save callback writes the contents
// set in m_Next, or fails when m_Fail is set.
class SaveGameFileManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Manager.SetFolder(m_Folder.Path().c_str());
        m_Manager.SetExtension(MANAGER_TEST_EXTENSION);
        InstallWritingCallback();
    }

    // SetUp calls this, and a test that has put in a callback of its own calls it again to get the
    // writing one back. The callback reaches the fixture through this, which holds because the
    // manager is a member of the same fixture.
    void InstallWritingCallback()
    {
        m_Manager.SetSaveCallback([this](const char* path) {
            ++m_Calls;
            if (m_Fail) {
                // Half a file, as a failing writer leaves it.
                std::ofstream(path, std::ios::binary) << "partial";
                return 0;
            }
            std::ofstream(path, std::ios::binary) << ManagerTestContents(m_Next);
            return 1;
        });
    }

    std::string Read(const std::string& name) const { return m_Folder.Read(name + MANAGER_TEST_EXTENSION); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(m_Folder.File(name + MANAGER_TEST_EXTENSION)); }
    // Plants a save without going through the manager, so m_Calls does not change.
    void Put(const std::string& name, const std::string& tag) const
    {
        m_Folder.Write(name + MANAGER_TEST_EXTENSION, ManagerTestContents(tag));
    }

    CScratchFolder m_Folder;
    CSaveGameFileManager m_Manager;
    std::string m_Next = "new";
    bool m_Fail = false;
    // Counts the runs of the writing callback. Tests set it to 0 and expect it to stay there,
    // which shows that a save was turned down before any writing began.
    int m_Calls = 0;
};
} // namespace

TEST_F(SaveGameFileManagerTest, TheTargetIsReplacedOnlyByAWholeNewSave)
{
    struct SCase
    {
        const char* name;
        bool fail;
        bool noCallback;
        int result;
        const char* target;   // the tag the target holds afterwards
        bool temporaryLeft;
    };
    const SCase cases[] = {
        {"callback succeeds", false, false, 1, "new", false},
        {"callback fails", true, false, 0, "old", true},
        {"no callback", false, true, 0, "old", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder and manager: the fixture's manager already has a callback,
        // which would spoil the case without one.
        CScratchFolder folder;
        CSaveGameFileManager manager;
        manager.SetFolder(folder.Path().c_str());
        manager.SetExtension(MANAGER_TEST_EXTENSION);
        if (!c.noCallback) {
            const bool fail = c.fail;
            manager.SetSaveCallback([fail](const char* path) {
                std::ofstream(path, std::ios::binary) << (fail ? std::string("partial") : ManagerTestContents("new"));
                return fail ? 0 : 1;
            });
        }
        folder.Write(std::string("Game") + MANAGER_TEST_EXTENSION, ManagerTestContents("old"));
        // A leftover of an earlier save. It has to be gone after a success and also when no
        // callback can run; after a failing callback the name exists again because "partial" was
        // written to it.
        folder.Write(std::string("~Game") + MANAGER_TEST_EXTENSION, "stale");
        CTestLog log;
        EXPECT_EQ(manager.SaveGame("Game", nullptr, nullptr), c.result);
        EXPECT_EQ(folder.Read(std::string("Game") + MANAGER_TEST_EXTENSION), ManagerTestContents(c.target));
        EXPECT_EQ(std::filesystem::exists(folder.File(std::string("~Game") + MANAGER_TEST_EXTENSION)), c.temporaryLeft);
        // A missing callback ends in the same message as a failing one, so both cases with result
        // 0 expect it once.
        EXPECT_EQ(log.Count("ERROR: Save Game function failed.  Temp file will not be deleted so it can be used "
                            "for analysis."),
                  c.result == 0 ? 1u : 0u);
    }
}

// A callback that answers success without leaving a file, and steps after
// it that fail, end the save with an error and keep the old save and backup.
TEST_F(SaveGameFileManagerTest, AFailedStepAfterTheCallbackKeepsTheOldSaves)
{
    // The two tags differ so that a rotation done too early would show: PreviousAutoSave would
    // then hold "old" instead of "older".
    Put("AutoSave", "old");
    Put("PreviousAutoSave", "older");
    CTestLog log;
    // Answers success but creates no file, so the save has to fail at the next step, the flush to
    // disk.
    m_Manager.SetSaveCallback([](const char*) { return 1; });
    EXPECT_EQ(m_Manager.AutoSave(nullptr, nullptr), 0);
    EXPECT_EQ(log.Count("cannot be flushed to disk"), 1u);
    EXPECT_EQ(Read("AutoSave"), ManagerTestContents("old"));
    EXPECT_EQ(Read("PreviousAutoSave"), ManagerTestContents("older"));
    InstallWritingCallback();

    // The backup's name is taken by a folder: the backup cannot replace it.
    std::filesystem::remove(m_Folder.File(std::string("PreviousAutoSave") + MANAGER_TEST_EXTENSION));
    // Writing a file below the save's name makes that name a folder that is not empty, and a plain
    // file cannot be renamed over it. The file of that name had to be removed first to make room
    // for the folder.
    m_Folder.Write(std::string("PreviousAutoSave") + MANAGER_TEST_EXTENSION + "/keep", "x");
    EXPECT_EQ(m_Manager.AutoSave(nullptr, nullptr), 0);
    EXPECT_EQ(log.Count("ERROR: CSaveGameFileManager: the backup"), 1u);
    // The backup is made before the target is touched, so its failure leaves the old autosave in
    // place. The backup's own temporary file is cleaned up.
    EXPECT_EQ(Read("AutoSave"), ManagerTestContents("old"));
    EXPECT_FALSE(std::filesystem::exists(m_Folder.File(std::string("~PreviousAutoSave") + MANAGER_TEST_EXTENSION)));

    // The target's name is taken by a folder: the new save cannot replace it.
    m_Folder.Write(std::string("Blocked") + MANAGER_TEST_EXTENSION + "/keep", "x");
    // No backup name is given here, so the step that fails is the last one, putting the new save
    // in the target's place.
    EXPECT_EQ(m_Manager.SaveGame("Blocked", nullptr, nullptr), 0);
    EXPECT_EQ(log.Count("ERROR: CSaveGameFileManager: the new save"), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(m_Folder.File(std::string("Blocked") + MANAGER_TEST_EXTENSION)));

    // A target cannot be its own backup, and a null name is refused in the same way, with 0 as the
    // answer.
    EXPECT_EQ(m_Manager.SaveGame("Same", nullptr, "Same"), 0) << "its own backup";
    EXPECT_EQ(m_Manager.SaveGame(nullptr, nullptr, nullptr), 0);
}

TEST_F(SaveGameFileManagerTest, AutosavesRotateIntoThePreviousAutosave)
{
    struct SCase
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> before;   // file name, tag
        int keepPrevious;
        const char* prefix;
        std::map<std::string, std::string> after;                  // file name, tag; absent when missing
    };
    // With keep-previous on, "old" moves to PreviousAutoSave and "older" is lost. With it off,
    // "old" is overwritten and "older" stays. A prefix goes in front of the whole name, so "Exile"
    // gives ExilePreviousAutoSave, and the AutoSave without a prefix is not touched.
    const SCase cases[] = {
        {"first autosave", {}, 1, nullptr, {{"AutoSave", "new"}}},
        {"old one becomes previous", {{"AutoSave", "old"}}, 1, nullptr,
         {{"AutoSave", "new"}, {"PreviousAutoSave", "old"}}},
        {"older previous gives way", {{"AutoSave", "old"}, {"PreviousAutoSave", "older"}}, 1, nullptr,
         {{"AutoSave", "new"}, {"PreviousAutoSave", "old"}}},
        {"without keep-previous", {{"AutoSave", "old"}, {"PreviousAutoSave", "older"}}, 0, nullptr,
         {{"AutoSave", "new"}, {"PreviousAutoSave", "older"}}},
        {"prefixed names", {{"ExileAutoSave", "old"}, {"AutoSave", "other"}}, 1, "Exile",
         {{"ExileAutoSave", "new"}, {"ExilePreviousAutoSave", "old"}, {"AutoSave", "other"}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's folder, so it is emptied for each. It is made again under
        // the same path because the manager still points there.
        std::filesystem::remove_all(m_Folder.Path());
        std::filesystem::create_directories(m_Folder.Path());
        for (const auto& [name, tag] : c.before) {
            Put(name, tag);
        }
        // Set in every case, as the shared manager would otherwise carry the value over from the
        // case before.
        m_Manager.SetKeepPrevious(c.keepPrevious);
        ASSERT_EQ(m_Manager.AutoSave(nullptr, c.prefix), 1);
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path())) {
            // The stem keeps a leading '~', so a temporary file left behind is not found in the
            // expected names and ends the test.
            const std::string stem = entry.path().stem().string();
            ++files;
            const auto expected = c.after.find(stem);
            ASSERT_NE(expected, c.after.end()) << "unexpected file " << entry.path();
            EXPECT_EQ(Read(stem), ManagerTestContents(expected->second)) << stem;
        }
        // Every file found was expected, so equal counts also prove that no expected file is
        // missing.
        EXPECT_EQ(files, c.after.size()) << "no temporary file stays behind";
    }

    // Switched off, nothing is written or moved.
    m_Manager.SetAutoSaveEnabled(0);
    // The autosaves above have raised the count; from 0 a single unwanted callback shows.
    m_Calls = 0;
    EXPECT_EQ(m_Manager.AutoSave(nullptr, nullptr), 0);
    EXPECT_EQ(m_Calls, 0);
}

TEST_F(SaveGameFileManagerTest, UnsafeNamesAreRefused)
{
    struct SCase
    {
        std::string name;
        const char* subFolder;
        bool accepted;
    };
    // The limit is in bytes, not characters: a name of exactly MAX_NAME_BYTES passes and one byte
    // more is refused. Bytes above 0x7F, as in the UTF-8 a-umlaut, are allowed, but control
    // characters and 0x7F are not. Two dots are refused even inside a name, as in "x..y". A null
    // subfolder means the save folder itself, while an empty one is refused.
    const SCase cases[] = {
        {"Game 1", nullptr, true},
        {"Sp\xC3\xA4t", nullptr, true},
        {std::string(CSaveGameFileManager::MAX_NAME_BYTES, 'n'), nullptr, true},
        {"Game", "Campaign", true},
        {"", nullptr, false},
        {"a/b", nullptr, false},
        {"a\\b", nullptr, false},
        {"..", nullptr, false},
        {"../Escape", nullptr, false},
        {"x..y", nullptr, false},
        {"C:Game", nullptr, false},
        {"a\nb", nullptr, false},
        {std::string("tab\tname"), nullptr, false},
        {"del\x7F", nullptr, false},
        {".hidden", nullptr, false},
        {"~Game", nullptr, false},
        {std::string(CSaveGameFileManager::MAX_NAME_BYTES + 1, 'n'), nullptr, false},
        {"Game", "../Up", false},
        {"Game", "a/b", false},
        {"Game", "", false},
    };
    CTestLog log;
    size_t refused = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with text in it so that a refusal is seen to empty it.
        std::string path = "not emptied";
        const size_t length = m_Manager.MakeSavePath(c.subFolder, c.name.c_str(), path);
        if (c.accepted) {
            const std::string folder = m_Folder.Path() + (c.subFolder ? std::string("/") + c.subFolder : "");
            EXPECT_EQ(path, folder + "/" + c.name + MANAGER_TEST_EXTENSION);
            EXPECT_EQ(length, path.size());
            // Asking for the path also creates the folder, as nothing else here has made
            // "Campaign".
            EXPECT_TRUE(std::filesystem::is_directory(folder));
        } else {
            ++refused;
            EXPECT_EQ(length, 0u);
            EXPECT_EQ(path, "");
            m_Calls = 0;
            // The same name must also be refused by the calls that use the path, so it goes
            // through saving and the existence check too.
            EXPECT_EQ(m_Manager.SaveGame(c.name.c_str(), c.subFolder, nullptr), 0);
            EXPECT_EQ(m_Calls, 0) << "nothing written";
            EXPECT_EQ(m_Manager.SaveExists(c.name.c_str(), c.subFolder), 0);
        }
    }
    // "../Escape" would have landed beside the scratch folder, hence the look into its parent.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_Folder.Path()).parent_path() / "Escape.OrvSav"));
    // At least, not exactly: each refused name is handed to three methods, and more than one of
    // them may log it.
    EXPECT_GE(log.Count("ERROR: CSaveGameFileManager: "), refused);
    // A refused backup name fails the save before anything is written.
    m_Calls = 0;
    EXPECT_EQ(m_Manager.SaveGame("Game", nullptr, "../Up"), 0);
    EXPECT_EQ(m_Calls, 0);
    // An extension that would lead elsewhere.
    m_Manager.SetExtension("/../x");
    std::string path;
    // "Game" was accepted as a name above, so the refusal comes from the extension alone. The
    // changed extension does no harm to other tests, since each gets a fresh fixture.
    EXPECT_EQ(m_Manager.MakeSavePath(nullptr, "Game", path), 0u);
}

TEST_F(SaveGameFileManagerTest, QuickSaveInACampaignMakesItsFolder)
{
    CTestLog log;
    // The Campaign folder does not exist yet; the quick save has to create it before the callback
    // can write there.
    ASSERT_EQ(m_Manager.QuickSave("Campaign"), 1);
    EXPECT_EQ(m_Folder.Read(std::string("Campaign/QuickSave") + MANAGER_TEST_EXTENSION), ManagerTestContents("new"));
    EXPECT_EQ(log.Count("About to quick save.  Memory: "), 1u);
    EXPECT_EQ(log.Count("Finished quick save.   Memory: "), 1u);
    EXPECT_EQ(m_Manager.SaveExists("QuickSave", "Campaign"), 1);
    // Deleting answers 1 only while the file is there, so the second call below gives 0.
    EXPECT_EQ(m_Manager.DeleteSave("QuickSave", "Campaign"), 1);
    EXPECT_EQ(m_Manager.SaveExists("QuickSave", "Campaign"), 0);
    EXPECT_EQ(m_Manager.DeleteSave("QuickSave", "Campaign"), 0) << "already gone";
}

// Only whole files with the saves' extension are listed; broken ones are
// skipped with a warning and stay on disk, temporary files are never listed.
TEST_F(SaveGameFileManagerTest, ListingSkipsBrokenAndTemporaryFiles)
{
    const uint64_t least = CSaveGameFileManager::MIN_SAVE_FILE_BYTES;
    struct SFile
    {
        std::string fileName;
        uint64_t bytes;
        bool listed;
        bool warned;
    };
    // The size limit is tested on both sides: a file of exactly the least size is listed, one byte
    // less is broken. The extension is compared without regard to case, and the name is reported
    // without it.
    std::vector<SFile> files = {
        {"Whole.OrvSav", least, true, false},
        {"CAPITALS.ORVSAV", least + 5, true, false},
        {"Short.OrvSav", least - 1, false, true},
        {"Empty.OrvSav", 0, false, true},
        {"Other.txt", least, false, false},
        {"~Whole.OrvSav", least, false, false},
        {"~~Whole.OrvSav", least, false, false},
        {"NoExtension", least, false, false},
    };
    // Root reads any file: there the unreadable case cannot be made.
    const bool canLock = ::geteuid() != 0;
    if (canLock) {
        // Its size and extension are in order, so only the missing read permission keeps it out of
        // the list.
        files.push_back({"Locked.OrvSav", least, false, true});
    }
    for (const SFile& file : files) {
        m_Folder.Write(file.fileName, std::string(file.bytes, 'x'));
    }
    if (canLock) {
        ::chmod(m_Folder.File("Locked.OrvSav").c_str(), 0);
    }
    // A folder with a save's extension, so that the listing also meets an entry that is not a
    // file.
    std::filesystem::create_directories(m_Folder.File("Folder.OrvSav"));

    CTestLog log;
    std::map<std::string, std::string> listed;   // name -> path
    const uint32_t reported = m_Manager.EnumerateSaves(
        [&](const char* subFolder, const char* name, const char* timeText, SDateTime time, const char* path) {
            EXPECT_EQ(subFolder, nullptr);
            EXPECT_GE(std::string(timeText).size(), 22u) << timeText;
            EXPECT_LE(std::string(timeText).size(), 23u) << timeText;
            EXPECT_GE(time.year, 2000);
            listed[name] = path;
        },
        nullptr);
    // A name reported twice would overwrite its map entry and make the map smaller than the count,
    // so this also rules out duplicates.
    EXPECT_EQ(reported, listed.size());
    for (const SFile& file : files) {
        SCOPED_TRACE(file.fileName);
        const std::string stem = std::filesystem::path(file.fileName).stem().string();
        EXPECT_EQ(listed.count(stem) == 1, file.listed);
        if (file.listed) {
            EXPECT_EQ(listed[stem], m_Folder.File(file.fileName));
        }
        EXPECT_TRUE(std::filesystem::exists(m_Folder.File(file.fileName))) << "never deleted";
        if (file.warned) {
            EXPECT_EQ(log.Count("WARNING: CSaveGameFileManager: " + m_Folder.File(file.fileName)), 1u);
        }
    }
    if (canLock) {
        ::chmod(m_Folder.File("Locked.OrvSav").c_str(), 0644);
    }
    // A folder that is missing and one that is refused both give 0. No callback is needed, as
    // there is nothing to report.
    EXPECT_EQ(m_Manager.EnumerateSaves(nullptr, "Missing"), 0u);
    EXPECT_EQ(m_Manager.EnumerateSaves(nullptr, "../.."), 0u);
}

TEST_F(SaveGameFileManagerTest, TemporaryFilesAreNeverLoaded)
{
    std::vector<std::string> loaded;
    EXPECT_EQ(m_Manager.LoadGame("/x/Game.OrvSav"), 0) << "no load callback";
    m_Manager.SetLoadCallback([&](const char* path) {
        loaded.push_back(path);
        return 1;
    });
    CTestLog log;
    // Neither file exists, so the refusal rests on the name alone. The '~' is looked for at the
    // start of the file name, not of the whole path.
    EXPECT_EQ(m_Manager.LoadGame(m_Folder.File("~Game.OrvSav").c_str()), 0);
    EXPECT_EQ(m_Manager.LoadGame(m_Folder.File("~~Game.OrvSav").c_str()), 0);
    EXPECT_EQ(log.Count("is an unfinished save and is not loaded"), 2u);
    // This file does not exist either: the manager passes the path on and returns the callback's
    // answer, so a missing file is left to the callback.
    EXPECT_EQ(m_Manager.LoadGame(m_Folder.File("Game.OrvSav").c_str()), 1);
    // One entry shows that the two temporary names never reached the callback.
    EXPECT_EQ(loaded, std::vector<std::string>{m_Folder.File("Game.OrvSav")});
}

TEST_F(SaveGameFileManagerTest, FileTimeOfAMissingFileIsEmpty)
{
    // Year and text start with old values, so the test sees them cleared rather than merely left
    // alone.
    SDateTime time;
    time.year = 1999;
    std::string text = "old";
    CSaveGameFileManager::GetFileTimeText(m_Folder.File("Missing.OrvSav").c_str(), time, text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(time.year, 0);
    EXPECT_EQ(time.second, 0);
}

// The list item reads the description and time a saved game carries; a
// file that is no archive, or entries that lie about their length, give an
// empty description and no time.
TEST(GameSaveListItem, ReadsTheDescriptionAndTimeOfASave)
{
    CScratchFolder folder;
    // Builds an archive that has the stream entry in every case. The description and time entries
    // are added only when they have bytes, so an empty vector stands for an absent entry, not for
    // an empty one.
    auto makeZip = [&](const std::string& name, const std::vector<uint8_t>& description,
                       const std::vector<uint8_t>& time) {
        const std::string path = folder.File(name);
        CZipWriter writer;
        EXPECT_TRUE(writer.Open(path.c_str()));
        const uint8_t stream[8] = {};
        writer.AddData(stream, sizeof(stream), nullptr, CSaveArchive::STREAM_ENTRY);
        if (!description.empty()) {
            writer.AddData(description.data(), description.size(), nullptr, CSaveArchive::DESCRIPTION_ENTRY);
        }
        if (!time.empty()) {
            writer.AddData(time.data(), time.size(), nullptr, CSaveArchive::TIME_IN_GAME_ENTRY);
        }
        EXPECT_EQ(writer.Close(), 1);
        return path;
    };
    // Three 32-bit values, low byte first: the 1 is read as the hours and the 3 as the seconds.
    const std::vector<uint8_t> time = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> description;
        std::vector<uint8_t> time;
        const char* text;
        int32_t hours;
        bool warned;
    };
    // A description is a 32-bit form, a 32-bit length and the text. Form 1 has one byte for each
    // character, form 2 has two, and the length counts characters: the wide case has length 2 and
    // four bytes, and 0xE9 comes out as the UTF-8 pair C3 A9. Length 2 with three bytes runs past
    // the end and is warned about, as is 0xFFFFFFFF, while an unknown form is just left empty. A
    // bad description does not spoil the time, but a time of three bytes is dropped whole.
    const SCase cases[] = {
        {"narrow", {1, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'}, time, "abc", 1, false},
        {"wide", {2, 0, 0, 0, 2, 0, 0, 0, 'h', 0, 0xE9, 0}, time, "h\xC3\xA9", 1, false},
        {"unknown form", {7, 0, 0, 0, 1, 0, 0, 0, 'a'}, time, "", 1, false},
        {"narrow length past the end", {1, 0, 0, 0, 9, 0, 0, 0, 'a'}, time, "", 1, true},
        {"wide length past the end", {2, 0, 0, 0, 2, 0, 0, 0, 'h', 0, 'i'}, time, "", 1, true},
        {"negative length", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, time, "", 1, true},
        {"no entries", {}, {}, "", 0, false},
        {"short time", {1, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0}, "", 0, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = makeZip(std::string(c.name) + ".OrvSav", c.description, c.time);
        // A new log for each case, so warnings of earlier cases are not counted.
        CTestLog log;
        CGameSaveListItem item("Game", path.c_str());
        EXPECT_EQ(item.GetDescription(), c.text);
        EXPECT_EQ(item.GetHours(), c.hours);
        // Hours of 0 mark the cases without a usable time, where the seconds have to be 0 as well.
        EXPECT_EQ(item.GetSeconds(), c.hours == 0 ? 0 : 3);
        EXPECT_EQ(log.Count("WARNING: CGameSaveListItem"), c.warned ? 1u : 0u);
    }

    // Even when the archive cannot be opened, the item keeps its name and path and has a picture,
    // so it can still be shown in a list.
    const std::string notZip = folder.Write("NotZip.OrvSav", std::string(2000, 'z'));
    CGameSaveListItem item("NotZip", notZip.c_str());
    EXPECT_EQ(item.GetName(), "NotZip");
    EXPECT_EQ(item.GetPath(), notZip);
    EXPECT_EQ(item.GetPicture(), "/Gfx/Medallions/Academy_Medallion.png");
    EXPECT_EQ(item.GetDescription(), "");
    EXPECT_EQ(item.GetHours() + item.GetMinutes() + item.GetSeconds(), 0);
}
