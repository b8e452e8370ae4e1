// A live game saved through the save callback at this program's version, at
// the last version before the records' lengths and at the oldest version
// the whole game's writers lay out, then continued through the file
// manager's load callback and the world's creation, as autoplay --load
// continues one.
#include "../World/LiveWorldTest.h"

#include "../../engine/Core/TestLog.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/World/SavedRecordFrame.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace
{
class HeadlessGameLoad : public CLiveWorldTest
{
protected:
    void TearDown() override
    {
        SetSavedGameWriteVersion(0);
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
        CLiveWorldTest::TearDown();
    }

    std::filesystem::path m_Folder = std::filesystem::temp_directory_path() /
                                     ("sundermoor_headless_load_" +
                                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};
} // namespace

TEST_F(HeadlessGameLoad, SavesOfEachStreamGateContinueThroughTheLoadCallback)
{
    struct SCase
    {
        int32_t version;
        int32_t minutes;   // what the loaded game's time in game says
    };
    const SCase cases[] = {{CWorld::SAVE_STREAM_VERSION, 17}, {RECORD_LENGTH_SAVE_VERSION - 1, 17},
                           {SAVED_GAME_VERSION, 17}};
    std::filesystem::create_directories(m_Folder);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        CWorld* world = GetWorld();
        ASSERT_NE(world, nullptr);
        world->PlayTimeMinutes = 17;
        const int32_t turn = world->TurnNumber;
        const int32_t players = world->GetNumPlayers();
        const int32_t huts = world->GetNumGoodieHuts();
        const int32_t dungeons = world->GetNumDungeons();
        const std::string path = (m_Folder / ("Gate" + std::to_string(c.version) + ".OrvSav")).string();
        ASSERT_EQ(SetSavedGameWriteVersion(c.version), 1);
        ASSERT_EQ(SaveGameFile(path.c_str()), 1);
        SetSavedGameWriteVersion(0);

        CTestLog log;
        ASSERT_EQ(LoadHeadlessGame(path.c_str(), false), 1) << log.Read();
        EXPECT_EQ(log.Count("LOADING GAME: " + path), 1u);
        EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();
        world = GetWorld();
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(world->TurnNumber, turn);
        EXPECT_EQ(world->GetNumPlayers(), players);
        EXPECT_EQ(world->GetNumGoodieHuts(), huts);
        EXPECT_EQ(world->GetNumDungeons(), dungeons);
        EXPECT_EQ(world->PlayTimeMinutes, c.minutes);
    }
}

// The load callback never reads a save in progress ('~'), and a version this
// program cannot write is not taken.
TEST_F(HeadlessGameLoad, TemporaryFilesAndUnknownVersionsAreRefused)
{
    std::filesystem::create_directories(m_Folder);
    const std::string path = (m_Folder / "~Half.OrvSav").string();
    ASSERT_EQ(SaveGameFile(path.c_str()), 1);
    CTestLog log;
    EXPECT_EQ(LoadHeadlessGame(path.c_str(), false), 0);
    EXPECT_EQ(log.Count("LOADING GAME: "), 0u);
    EXPECT_GE(log.Count("ERROR: "), 1u);
    for (const int32_t version : {-1, CWorld::SAVE_STREAM_VERSION - 1, SAVED_GAME_VERSION + 1}) {
        EXPECT_EQ(SetSavedGameWriteVersion(version), 0);
    }
    EXPECT_EQ(GetSavedGameWriteVersion(), SAVED_GAME_VERSION);
}
