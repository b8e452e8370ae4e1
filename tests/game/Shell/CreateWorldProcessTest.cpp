#include "game/Shell/CreateWorldProcess.h"

#include "engine/Core/ProcessManager.h"
#include "engine/Core/SmartPtr.h"
#include "game/Shell/BeginCampaignProcess.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Shell/WindowGameStart.h"
#include "game/World/World.h"
#include "game/processes/ProcessTypes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/processes/ProcessTestShell.h"
#include "tests/platform/os/ScratchFolder.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// The shell with the sample data as its data folder, where the campaign
// maps are looked for, and the program's start installed.
class CreateWorldProcessTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1); }
    static void TearDownTestSuite() { UnloadHeadlessDefinitions(); }

    void SetUp() override
    {
        m_Shell.SetText(CBasicGameShell::TEXT_DATA_DIR, (std::string(GetTestDataDir()) + "/Data/").c_str());
        setenv("SUNDERMOOR_USER_DIR", m_User.Path().c_str(), 1);
        InstallWindowGameStart();
    }
    void TearDown() override
    {
        RemoveWindowGameStart();
        unsetenv("SUNDERMOOR_USER_DIR");
    }

    // The start-up processes in the shell's list, chains followed.
    std::vector<CCreateWorldProcess*> WorldProcesses()
    {
        std::vector<SmartPtr<CProcess>> found;
        m_Shell.Processes().FindProcessesOfType(ProcessType::START_UP, found, 1, 0);
        std::vector<CCreateWorldProcess*> worlds;
        for (const SmartPtr<CProcess>& process : found) {
            if (auto* world = dynamic_cast<CCreateWorldProcess*>(process.Get())) {
                worlds.push_back(world);
            }
        }
        return worlds;
    }
    // Frames until the start-up processes are gone (at most 20); the
    // presentation's calls of those frames.
    std::vector<std::string> RunUntilStarted(CRecordingPresentation& presentation)
    {
        presentation.m_Calls.clear();
        for (int frame = 0; frame < 20 && m_Shell.Processes().GetProcessCount() != 0; ++frame) {
            m_Shell.Step(16);
        }
        return presentation.m_Calls;
    }

    CScratchFolder m_User;
    CProcessTestShell m_Shell;
};

size_t CountCalls(const std::vector<std::string>& calls, const std::string& name)
{
    size_t count = 0;
    for (const std::string& call : calls) {
        count += call.rfind(name + " ", 0) == 0 || call == name ? 1 : 0;
    }
    return count;
}
} // namespace

// The world is built in the second update, never the first, with input
// blocked from the first update; the block is freed when the process ends.
TEST_F(CreateWorldProcessTest, BuildsTheWorldInTheSecondUpdateWithInputBlockedUntilItEnds)
{
    // The campaign start asks for the world process.
    ASSERT_EQ(RequestCampaignStart("Highmoor_Campaign1"), 1);
    CTestLog log;
    EXPECT_EQ(m_Shell.Step(16), 1u);
    EXPECT_EQ(GetWorld(), nullptr);
    EXPECT_EQ(m_Shell.IsInputBlocked(), 1);
    ASSERT_EQ(WorldProcesses().size(), 1u);
    EXPECT_EQ(WorldProcesses()[0]->GetFrameCounter(), 1u);
    m_Shell.Step(16);
    ASSERT_NE(GetWorld(), nullptr) << log.Read();
    EXPECT_TRUE(WorldProcesses()[0]->IsWorldCreated());
    EXPECT_EQ(m_Shell.IsInputBlocked(), 1);
    m_Shell.Step(16);
    EXPECT_EQ(m_Shell.IsInputBlocked(), 0) << "freed as it ends";
    EXPECT_EQ(m_Shell.Step(16), 0u);
    EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();
}

// A world process waiting for the game-ready flag warns once after 60 s,
// and a kill frees the input it blocked.
TEST_F(CreateWorldProcessTest, AWaitWarnsOnceAfterAMinuteAndAKillFreesInput)
{
    ASSERT_EQ(RequestCampaignStart("Highmoor_Campaign1"), 1);
    m_Shell.Step(16);
    m_Shell.Step(16);
    ASSERT_NE(GetWorld(), nullptr);
    // As a saved game's read clears it until the world is restored.
    SetGameLoaded(0);
    CTestLog log;
    for (int frame = 0; frame < 200; ++frame) {
        m_Shell.Step(300);
    }
    EXPECT_EQ(log.Count("WARNING: CCreateWorldProcess: still waiting for the main game window and the game-ready "
                        "flag after 60 s"),
              1u)
        << log.Read();
    EXPECT_EQ(log.Count("WARNING: "), 1u) << "once: " << log.Read();
    EXPECT_EQ(m_Shell.IsInputBlocked(), 1);
    ASSERT_EQ(WorldProcesses().size(), 1u);
    WorldProcesses()[0]->Kill();
    EXPECT_EQ(m_Shell.IsInputBlocked(), 0);
    EXPECT_EQ(m_Shell.Step(16), 0u);
    SetGameLoaded(1);
}

// The campaign process runs first; the pass that removes it updates the
// world process in its place. A new campaign game ends without showing the
// main game window (no music arrangement); the same campaign loaded from a
// saved game shows it.
TEST_F(CreateWorldProcessTest, ACampaignStartedNewShowsNothingAndLoadedShowsTheGame)
{
    CScopedRecordingPresentation recording;
    ASSERT_EQ(StartCampaignProcess("Highmoor_Campaign1"), 1);
    m_Shell.Step(16);
    EXPECT_TRUE(WorldProcesses().empty() || WorldProcesses()[0]->GetFrameCounter() == 0)
        << "the world process waits behind the campaign process";
    m_Shell.Step(16);
    ASSERT_EQ(WorldProcesses().size(), 1u);
    EXPECT_EQ(WorldProcesses()[0]->GetFrameCounter(), 0u) << "the campaign process ended in this pass";
    m_Shell.Step(16);
    ASSERT_EQ(WorldProcesses().size(), 1u);
    EXPECT_EQ(WorldProcesses()[0]->GetFrameCounter(), 1u) << "taken in and updated in the same pass";
    const std::vector<std::string> newGame = RunUntilStarted(recording.m_Presentation);
    ASSERT_NE(GetWorld(), nullptr);
    ASSERT_TRUE(GetShellGameContext().IsCampaign());
    EXPECT_EQ(CountCalls(newGame, "PlayLayeredMusicGroup"), 0u) << "the campaign's own start takes the screen";

    const std::string path = m_User.File("campaign.sav");
    ASSERT_EQ(SaveGameFile(path.c_str()), 1);
    ASSERT_EQ(LoadSavedGame(path.c_str()), 1);
    ASSERT_EQ(WorldProcesses().size(), 1u) << "the load asks for a world process";
    const std::vector<std::string> loaded = RunUntilStarted(recording.m_Presentation);
    ASSERT_TRUE(GetShellGameContext().IsCampaign());
    EXPECT_EQ(CountCalls(loaded, "PlayLayeredMusicGroup"), 1u) << "shown, with its music";
}

// A game loaded before any other was played in the program (the title
// menu's Load at the start) is in progress as a new one is: the map view's
// camera and the screens that wait for a game take it up only then.
TEST_F(CreateWorldProcessTest, AGameLoadedBeforeAnyOtherIsInProgress)
{
    CScopedRecordingPresentation recording;
    ASSERT_EQ(StartCampaignProcess("Highmoor_Campaign1"), 1);
    RunUntilStarted(recording.m_Presentation);
    ASSERT_NE(GetWorld(), nullptr);
    const std::string path = m_User.File("first.sav");
    ASSERT_EQ(SaveGameFile(path.c_str()), 1);
    // As the program stands at its start: no game played yet.
    GetShellGameContext().ClearCurrentGame();
    ASSERT_FALSE(GetShellGameContext().IsGameInProgress());
    ASSERT_EQ(LoadSavedGame(path.c_str()), 1);
    EXPECT_TRUE(GetShellGameContext().IsGameInProgress());
    RunUntilStarted(recording.m_Presentation);
    ASSERT_NE(GetWorld(), nullptr);
    EXPECT_TRUE(GetShellGameContext().IsGameInProgress()) << "the loaded game is still in progress once shown";
}
