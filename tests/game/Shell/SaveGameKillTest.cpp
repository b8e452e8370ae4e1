#include "game/Shell/SaveGameFileManager.h"

#include "engine/Core/SaveArchive.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "tests/platform/os/ScratchFolder.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A process saving over a save is killed (SIGKILL) at every step of the
// save and part-way through writing the new file. Whenever it dies, the
// save and its backup on disk must each load whole, as the old or the new
// game, the old game must survive under one of the two names, and the
// temporary file left behind must never be listed or loaded.
namespace
{
constexpr int32_t KILL_TEST_VERSION = 7;
constexpr int32_t KILL_TEST_BUILD = 1983;
constexpr const char* KILL_TEST_EXTENSION = ".OrvSav";
constexpr uint32_t KILL_TEST_PAYLOAD_WORDS = 16384;

// A saved game as the archive writes it, its stream and description made
// from the tag so that a load tells which game it holds.
bool WriteTaggedTestSave(const std::string& path, const std::string& tag)
{
    CSaveArchive archive(path.c_str(), KILL_TEST_VERSION, KILL_TEST_BUILD, 0);
    archive.SetDescription(tag.c_str());
    archive.SetTimeInGame(1, 2, 3);
    return archive.SaveWith([&](CSaveArchive* out) {
        out->WriteString(tag);
        out->WriteUInt32(KILL_TEST_PAYLOAD_WORDS);
        for (uint32_t i = 0; i < KILL_TEST_PAYLOAD_WORDS; ++i) {
            out->WriteUInt32(i * 2654435761u ^ uint32_t(tag.size()));
        }
    }) != 0;
}

// The tag of the game the file holds when it loads whole; empty when it
// is missing, cut or damaged in any way.
std::string LoadTaggedTestSave(const std::string& path)
{
    CSaveArchive archive(path.c_str(), KILL_TEST_VERSION, KILL_TEST_BUILD, 0);
    if (archive.LoadFile() == 0) {
        return std::string();
    }
    std::string tag;
    archive.ReadString(tag);
    if (archive.ReadUInt32() != KILL_TEST_PAYLOAD_WORDS) {
        return std::string();
    }
    for (uint32_t i = 0; i < KILL_TEST_PAYLOAD_WORDS; ++i) {
        if (archive.ReadUInt32() != (i * 2654435761u ^ uint32_t(tag.size()))) {
            return std::string();
        }
    }
    std::string description;
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    if (archive.HasError() || archive.GetRemaining() != 0 ||
        CSaveArchive::ReadSaveInfo(path.c_str(), &description, &hours, &minutes, &seconds) == 0 ||
        description != tag || seconds != 3) {
        return std::string();
    }
    return tag;
}

// Where the child dies: at a step of the save, or after writing so many
// bytes of the new file.
struct SSaveKillPoint
{
    const char* name;
    bool atStep;
    CSaveGameFileManager::ESaveStep step;
    size_t bytes;   // with atStep false; SIZE_MAX never kills
};

// Copies the finished file into the path in small pieces and dies after
// budget bytes: a crash part-way through writing the temporary file.
int CopyIntoSaveWithBudget(const std::string& from, const std::string& to, size_t budget)
{
    std::ifstream in(from, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        return 0;
    }
    size_t written = 0;
    while (written < bytes.size()) {
        if (written >= budget) {
            ::raise(SIGKILL);
        }
        const size_t chunk = std::min<size_t>({512, bytes.size() - written, budget - written});
        const ssize_t done = ::write(fd, bytes.data() + written, chunk);
        if (done <= 0) {
            ::close(fd);
            return 0;
        }
        written += size_t(done);
    }
    ::close(fd);
    return 1;
}

class SaveGameKillTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_Folder.File("stage"));
        m_Manager.SetFolder(m_Folder.Path().c_str());
        m_Manager.SetExtension(KILL_TEST_EXTENSION);
    }

    std::string PathOf(const std::string& name) const { return m_Folder.File(name + KILL_TEST_EXTENSION); }

    // The save callback of the child: the archive writes the game aside,
    // then it reaches the manager's temporary file within the budget.
    void PrepareChild(const SSaveKillPoint& kill, const std::string& tag)
    {
        const std::string stage = m_Folder.File("stage/game.bin");
        const size_t budget = kill.atStep ? SIZE_MAX : kill.bytes;
        m_Manager.SetSaveCallback([stage, budget, tag](const char* path) {
            if (!WriteTaggedTestSave(stage, tag)) {
                return 0;
            }
            return CopyIntoSaveWithBudget(stage, path, budget);
        });
        m_Manager.SetStepObserver([kill](CSaveGameFileManager::ESaveStep step) {
            if (kill.atStep && step == kill.step) {
                ::raise(SIGKILL);
            }
        });
    }

    // Runs the save in a child killed at the point; true when the child
    // died of SIGKILL or, for a point past the end, finished saving.
    template <typename SaveFunction>
    bool RunChild(const SSaveKillPoint& kill, const std::string& tag, SaveFunction save)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            PrepareChild(kill, tag);
            ::_exit(save(m_Manager) == 1 ? 0 : 1);
        }
        if (child < 0) {
            ADD_FAILURE() << "fork failed";
            return false;
        }
        int status = 0;
        if (::waitpid(child, &status, 0) != child) {
            ADD_FAILURE() << "waitpid failed";
            return false;
        }
        const bool finishes = !kill.atStep && kill.bytes == SIZE_MAX;
        if (finishes) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // Neither the listing nor a load ever takes a temporary file, and the
    // two saves are listed.
    void ExpectTemporaryFilesNeverLoaded(const std::string& save, const std::string& backup)
    {
        std::set<std::string> listed;
        m_Manager.EnumerateSaves(
            [&](const char*, const char* name, const char*, SDateTime, const char*) { listed.insert(name); },
            nullptr);
        std::set<std::string> expected = {save};
        if (!backup.empty()) {
            expected.insert(backup);
        }
        EXPECT_EQ(listed, expected);
        int loads = 0;
        m_Manager.SetLoadCallback([&](const char*) { return ++loads; });
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path())) {
            const std::string fileName = entry.path().filename().string();
            if (fileName[0] == '~') {
                EXPECT_EQ(m_Manager.LoadGame(entry.path().c_str()), 0) << fileName;
            }
        }
        EXPECT_EQ(loads, 0);
    }

    // Without a backup the backup's steps never come.
    static std::vector<SSaveKillPoint> KillPoints(bool withBackup)
    {
        using E = CSaveGameFileManager::ESaveStep;
        std::vector<SSaveKillPoint> points = {
            {"before a byte is written", false, E::Done, 0},
            {"after the first byte", false, E::Done, 1},
            {"part-way through the file", false, E::Done, 5000},
            {"near the end of the file", false, E::Done, 4 * KILL_TEST_PAYLOAD_WORDS},
            {"stale temporary removed", true, E::TemporaryRemoved, 0},
            {"new file written", true, E::Written, 0},
            {"new file flushed", true, E::Flushed, 0},
            {"backup named", true, E::BackupNamed, 0},
            {"backup replaced", true, E::BackupReplaced, 0},
            {"target replaced", true, E::Replaced, 0},
            {"all done", true, E::Done, 0},
            {"not killed", false, E::Done, SIZE_MAX},
        };
        if (!withBackup) {
            points.erase(std::remove_if(points.begin(), points.end(),
                                        [](const SSaveKillPoint& point) {
                                            return point.atStep && (point.step == E::BackupNamed ||
                                                                    point.step == E::BackupReplaced);
                                        }),
                         points.end());
        }
        return points;
    }

    // One kill point: the old game as the save over the older one as the
    // backup, a child saving "new" is killed, and the pair must be one the
    // save passes through, each loading whole. Without a backup name the
    // save alone is old or new.
    template <typename SaveFunction>
    void KillAndCheck(const SSaveKillPoint& kill, const std::string& save, const std::string& backup,
                      SaveFunction saveFunction)
    {
        SCOPED_TRACE(kill.name);
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path())) {
            if (entry.is_regular_file()) {
                std::filesystem::remove(entry.path());
            }
        }
        ASSERT_TRUE(WriteTaggedTestSave(PathOf(save), "old"));
        if (!backup.empty()) {
            ASSERT_TRUE(WriteTaggedTestSave(PathOf(backup), "older"));
        }
        // A temporary file of an earlier crash lies there already.
        m_Folder.Write("~" + save + KILL_TEST_EXTENSION, std::string(4000, 'c'));
        ASSERT_TRUE(RunChild(kill, "new", saveFunction));

        const std::pair<std::string, std::string> found(LoadTaggedTestSave(PathOf(save)),
                                                        backup.empty() ? "" : LoadTaggedTestSave(PathOf(backup)));
        const std::set<std::pair<std::string, std::string>> allowed =
            backup.empty() ? std::set<std::pair<std::string, std::string>>{{"old", ""}, {"new", ""}}
                           : std::set<std::pair<std::string, std::string>>{
                                 {"old", "older"}, {"old", "old"}, {"new", "old"}};
        EXPECT_EQ(allowed.count(found), 1u) << "save '" << found.first << "', backup '" << found.second << "'";
        ExpectTemporaryFilesNeverLoaded(save, backup);

        // The next save after the crash goes through.
        m_Manager.SetStepObserver(nullptr);
        m_Manager.SetSaveCallback([](const char* path) { return WriteTaggedTestSave(path, "next") ? 1 : 0; });
        ASSERT_EQ(saveFunction(m_Manager), 1);
        EXPECT_EQ(LoadTaggedTestSave(PathOf(save)), "next");
        if (!backup.empty()) {
            EXPECT_EQ(LoadTaggedTestSave(PathOf(backup)), found.first);
        }
    }

    CScratchFolder m_Folder;
    CSaveGameFileManager m_Manager;
};
} // namespace

TEST_F(SaveGameKillTest, ASaveKilledAtAnyPointKeepsTheSaveAndItsBackupWhole)
{
    for (const SSaveKillPoint& kill : KillPoints(true)) {
        KillAndCheck(kill, "Game", "GameBackup",
                     [](CSaveGameFileManager& manager) { return manager.SaveGame("Game", nullptr, "GameBackup"); });
    }
}

TEST_F(SaveGameKillTest, ASaveWithoutBackupKilledAtAnyPointKeepsTheOldOrTheNewSave)
{
    for (const SSaveKillPoint& kill : KillPoints(false)) {
        KillAndCheck(kill, "QuickSave", "", [](CSaveGameFileManager& manager) { return manager.QuickSave(nullptr); });
    }
}

TEST_F(SaveGameKillTest, AnAutosaveKilledAtAnyPointKeepsTheRotatedPairWhole)
{
    for (const SSaveKillPoint& kill : KillPoints(true)) {
        KillAndCheck(kill, "AutoSave", "PreviousAutoSave",
                     [](CSaveGameFileManager& manager) { return manager.AutoSave(nullptr, nullptr); });
    }
}

namespace
{
// The same with the game's own save: a headless game on a sample map,
// autosaved at turns 1 and 2, is autosaved at turn 3 by children killed at
// the steps of the save and part-way through the file. Each pair left behind
// must load back as a game, of the turns the rotation passes through.
class SaveGameKillRealGameTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1); }
    static void TearDownTestSuite() { UnloadHeadlessDefinitions(); }

    void SetUp() override { setenv("SUNDERMOOR_USER_DIR", m_User.Path().c_str(), 1); }
    void TearDown() override
    {
        EndHeadlessGame();
        unsetenv("SUNDERMOOR_USER_DIR");
    }

    // The turn of the game the file holds, or 0 when it does not load.
    static int32_t LoadedTurn(const std::string& path)
    {
        const int32_t turn = LoadHeadlessGame(path.c_str(), false) == 1 && GetWorld() ? GetWorld()->TurnNumber : 0;
        EndHeadlessGame();
        return turn;
    }

    CScratchFolder m_User;
};
} // namespace

TEST_F(SaveGameKillRealGameTest, AnAutosaveOfTheGameKilledAtAnyPointLeavesAPairThatLoads)
{
    SHeadlessGameSetup setup;
    setup.mapName = "Highmoor_Vale";
    ASSERT_EQ(StartHeadlessGame(setup), 1);
    CSaveGameFileManager* manager = GetSaveGameFileManager();
    ASSERT_NE(manager, nullptr);
    const std::string folder = manager->GetFolder();
    const std::string save = folder + "/AutoSave" + manager->GetExtension();
    const std::string backup = folder + "/PreviousAutoSave" + manager->GetExtension();
    const int32_t firstTurn = GetWorld()->TurnNumber;
    ASSERT_EQ(manager->AutoSave(nullptr, nullptr), 1);
    ASSERT_EQ(RunHeadlessTurn(20000), 1);
    const int32_t secondTurn = GetWorld()->TurnNumber;
    ASSERT_EQ(manager->AutoSave(nullptr, nullptr), 1);
    ASSERT_EQ(RunHeadlessTurn(20000), 1);
    const int32_t thirdTurn = GetWorld()->TurnNumber;
    ASSERT_GT(secondTurn, firstTurn);
    ASSERT_GT(thirdTurn, secondTurn);
    const std::string pristine = m_User.File("pristine");
    std::filesystem::create_directories(pristine);
    std::filesystem::copy_file(save, pristine + "/save");
    std::filesystem::copy_file(backup, pristine + "/backup");

    using E = CSaveGameFileManager::ESaveStep;
    const SSaveKillPoint kills[] = {
        {"after the first byte", false, E::Done, 1},
        {"part-way through the file", false, E::Done, 5000},
        {"new file written", true, E::Written, 0},
        {"new file flushed", true, E::Flushed, 0},
        {"backup named", true, E::BackupNamed, 0},
        {"backup replaced", true, E::BackupReplaced, 0},
        {"target replaced", true, E::Replaced, 0},
    };
    std::vector<std::string> stashes;
    for (const SSaveKillPoint& kill : kills) {
        SCOPED_TRACE(kill.name);
        // Removed first: a kill between the backup's steps leaves the two
        // names on one file, which a copy over them would write through.
        std::filesystem::remove(save);
        std::filesystem::remove(backup);
        std::filesystem::copy_file(pristine + "/save", save);
        std::filesystem::copy_file(pristine + "/backup", backup);
        const std::string stage = m_User.File("stage.OrvSav");
        const pid_t child = ::fork();
        if (child == 0) {
            const size_t budget = kill.atStep ? SIZE_MAX : kill.bytes;
            manager->SetSaveCallback([stage, budget](const char* path) {
                return SaveGameFile(stage.c_str()) != 0 ? CopyIntoSaveWithBudget(stage, path, budget) : 0;
            });
            manager->SetStepObserver([kill](E step) {
                if (kill.atStep && step == kill.step) {
                    ::raise(SIGKILL);
                }
            });
            ::_exit(manager->AutoSave(nullptr, nullptr) == 1 ? 0 : 1);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        const std::string stash = m_User.File("stash" + std::to_string(stashes.size()));
        std::filesystem::create_directories(stash);
        std::filesystem::copy_file(save, stash + "/save.OrvSav");
        std::filesystem::copy_file(backup, stash + "/backup.OrvSav");
        stashes.push_back(stash);
    }
    EndHeadlessGame();

    const std::set<std::pair<int32_t, int32_t>> allowed = {
        {secondTurn, firstTurn}, {secondTurn, secondTurn}, {thirdTurn, secondTurn}};
    for (size_t i = 0; i < stashes.size(); ++i) {
        SCOPED_TRACE(kills[i].name);
        const std::pair<int32_t, int32_t> turns(LoadedTurn(stashes[i] + "/save.OrvSav"),
                                                LoadedTurn(stashes[i] + "/backup.OrvSav"));
        EXPECT_EQ(allowed.count(turns), 1u) << "save of turn " << turns.first << ", backup of turn " << turns.second;
    }
}
