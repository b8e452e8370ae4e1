#include "game/Shell/WindowGameStart.h"

#include "engine/Core/ProcessManager.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/PopupQueue.h"
#include "engine/ResourceManager.h"
#include "game/Defs/FactionConfig.h"
#include "game/Map/MapData.h"
#include "game/Player/Player.h"
#include "game/Map/MapSettings.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/TurnLimitEndOfGameMessageData.h"
#include "game/Shell/BeginCampaignProcess.h"
#include "game/Shell/CarriedPlayer.h"
#include "game/Shell/CreateWorldProcess.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/Triggers/CampaignDef.h"
#include "game/World/ITurnFlowServices.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/platform/os/ScratchFolder.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// The engine shell with a process manager, so that the world-creation
// process the start asks for runs when the test runs frames, and the sample
// data as its data folder, where the maps are looked for.
//
// It also holds the global resource cache as the program's shell does (made
// at start, let go when the draw manager shuts down): the world map view's
// scene makes one when there is none, and with no draw manager here to drop
// it, it would outlive the test and hand later tests a cache they never set
// up (their windows would then load texture packs on a device-less draw
// manager and fail).
class CProcessShell : public CEmptyGameShell
{
public:
    CProcessShell() : m_OwnsResources(CResourceManager::GetGlobal() == nullptr)
    {
        if (m_OwnsResources) {
            CResourceManager::CreateGlobal();
        }
        SetText(TEXT_DATA_DIR, (std::string(GetTestDataDir()) + "/Data/").c_str());
        m_ProcessManager = new CProcessManager();
        SetBasicGameShell(this);
    }
    ~CProcessShell() override
    {
        m_ProcessManager->RemoveAll(1);
        delete m_ProcessManager;
        m_ProcessManager = nullptr;
        SetBasicGameShell(nullptr);
        if (m_OwnsResources) {
            CResourceManager::ReleaseGlobal();
        }
    }
    // The processes' part of that many frames; the processes left.
    size_t RunFrames(int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            m_ProcessManager->Update(16);
        }
        return m_ProcessManager->GetProcessCount();
    }

private:
    const bool m_OwnsResources;   // the cache was made here and goes here
};

// The sample data's definitions once for the suite; each test starts with
// the program's start installed, in a user folder of its own.
class WindowGameStartTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1); }
    static void TearDownTestSuite() { UnloadHeadlessDefinitions(); }

    void SetUp() override
    {
        setenv("SUNDERMOOR_USER_DIR", m_User.Path().c_str(), 1);
        InstallWindowGameStart();
    }
    void TearDown() override
    {
        RemoveWindowGameStart();
        unsetenv("SUNDERMOOR_USER_DIR");
    }

    CScratchFolder m_User;
    CProcessShell m_Shell;
};
} // namespace

TEST_F(WindowGameStartTest, ACampaignScenarioStartsOnTheNextFrameWithTheHumanPlayer)
{
    ASSERT_EQ(RequestCampaignStart("Highmoor_Campaign1"), 1);
    const CGameContext& context = GetShellGameContext();
    ASSERT_TRUE(context.IsCampaign());
    ASSERT_NE(context.GetCampaign(), nullptr);
    EXPECT_STREQ(context.GetCampaign()->GetInternalName(), "Highmoor_Campaign1");
    EXPECT_EQ(GetWorld(), nullptr) << "the world is built on a later frame";
    EXPECT_FALSE(GetShellGameContext().IsWorldRunning());

    CTestLog log;
    EXPECT_EQ(m_Shell.RunFrames(1), 1u);
    EXPECT_EQ(GetWorld(), nullptr) << "never on the first frame: the loading screen is drawn once first";
    // The world's own process, and the world map's two that build its
    // graphics.
    EXPECT_EQ(m_Shell.RunFrames(1), 3u);
    EXPECT_NE(GetWorld(), nullptr) << "built on the second frame";
    EXPECT_EQ(m_Shell.RunFrames(2), 0u) << "ready on the third, gone on the fourth" << log.Read();
    EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();
    EXPECT_TRUE(GetShellGameContext().IsWorldRunning());
    const CWorld* world = GetWorld();
    ASSERT_NE(world, nullptr);
    ASSERT_NE(world->MapData, nullptr);
    EXPECT_EQ(world->MapData->GetWidth(), 24u) << "the scenario's own map";
    const CPlayer* local = world->GetLocalPlayer();
    ASSERT_NE(local, nullptr);
    EXPECT_NE(local->IsHuman(), 0) << "the window's player plays the scenario's human player";
    SmartPtr<CFactionConfig> faction;
    faction.Attach(local->GetFaction());
    ASSERT_TRUE(faction);
    EXPECT_STREQ(faction->GetInternalName(), "Faction_Brightwater");

}

TEST_F(WindowGameStartTest, AnUnknownScenarioLeavesTheNormalStart)
{
    CTestLog log;
    EXPECT_EQ(RequestCampaignStart("No_Such_Campaign"), 0);
    EXPECT_EQ(log.Count("ERROR: Couldn't start campaign named No_Such_Campaign"), 1u) << log.Read();
    EXPECT_FALSE(GetShellGameContext().IsCampaign());
    EXPECT_EQ(GetShellGameContext().GetMapSettings(), nullptr);
    EXPECT_EQ(GetShellGameContext().GetGameSettings(), nullptr);
    EXPECT_EQ(m_Shell.RunFrames(3), 0u) << "no world asked for";
    EXPECT_EQ(GetWorld(), nullptr);
    EXPECT_FALSE(GetShellGameContext().IsWorldRunning());
}

// With the game's screens the player is asked at the turn limit and the
// game runs on until the answer; without them the turn flow would wait for
// an answer that never comes, so the game ends there.
TEST_F(WindowGameStartTest, TheTurnLimitAsksOnTheScreensAndEndsAGameWithoutThem)
{
    ASSERT_EQ(RequestCampaignStart("Highmoor_Campaign1"), 1);
    ASSERT_EQ(m_Shell.RunFrames(4), 0u);
    CWorld* world = GetWorld();
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->GameEndState.load(), CWorld::OUTCOME_RUNNING);
    {
        MWin root;
        COrvanePopupManager popups(&root);
        SetOrvanePopupManager(&popups);
        new CMainGameWnd(&root);   // the root's child
        GetTurnFlowServices().ShowTurnLimitPopup();
        EXPECT_EQ(popups.GetQueueLength(), 1u);
        auto* question = popups.GetQueueLength() == 1
                             ? dynamic_cast<CTurnLimitEndOfGameMessageData*>(popups.GetRequestAt(0).GetMessageData())
                             : nullptr;
        EXPECT_NE(question, nullptr);
        EXPECT_EQ(world->GameEndState.load(), CWorld::OUTCOME_RUNNING) << "waits for the answer";
        if (question != nullptr) {
            EXPECT_EQ(popups.GetRequestAt(0).m_PopupId, 61);
            // Esc's answer: play on, with the turns ending again.
            world->EndTurnState = 1;
            question->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_CUSTOM1);
            EXPECT_EQ(world->EndTurnState, 2);
            EXPECT_EQ(world->GameEndState.load(), CWorld::OUTCOME_RUNNING);
        }
        SetOrvanePopupManager(nullptr);
        root.DeleteAllChildren();
        RunDeferredDeletion(1);
    }
    GetTurnFlowServices().ShowTurnLimitPopup();
    EXPECT_NE(world->GameEndState.load(), CWorld::OUTCOME_RUNNING);
}

TEST_F(WindowGameStartTest, TheCampaignProcessSetsTheScenarioUpBeforeTheWorldIsBuilt)
{
    ASSERT_EQ(StartCampaignProcess("Highmoor_Campaign1"), 1);
    EXPECT_EQ(m_Shell.RunFrames(1), 1u);
    const CGameContext& context = GetShellGameContext();
    EXPECT_TRUE(context.IsCampaign()) << "the first update makes it a campaign game";
    ASSERT_NE(context.GetCampaign(), nullptr);
    // The campaign process ends; on the next pass the world process takes
    // its place and is updated in that same pass.
    EXPECT_EQ(m_Shell.RunFrames(1), 1u);
    ASSERT_NE(context.GetMapSettings(), nullptr);
    EXPECT_EQ(context.GetMapSettings()->GetMapFileName(), "Highmoor_Exile");
    EXPECT_EQ(GetWorld(), nullptr);
    CTestLog log;
    EXPECT_EQ(m_Shell.RunFrames(1), 1u);
    EXPECT_EQ(GetWorld(), nullptr) << "the world process's first update only counts";
    EXPECT_EQ(m_Shell.RunFrames(3), 0u) << log.Read();
    ASSERT_NE(GetWorld(), nullptr);
    EXPECT_TRUE(context.IsWorldRunning());
    EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();
}

TEST_F(WindowGameStartTest, AWorldThatCannotBeBuiltEndsTheProcessWithAnError)
{
    CGameContext& context = GetShellGameContext();
    context.Reset(0, 0);
    context.SetMapFile("No_Such_Map", 1);
    ASSERT_EQ(StartCreateWorldProcess(), 1);
    CTestLog log;
    EXPECT_EQ(m_Shell.RunFrames(3), 0u) << "no wait for a world that never comes";
    EXPECT_EQ(log.Count("ERROR: CCreateWorldProcess: the game could not be started"), 1u) << log.Read();
    EXPECT_FALSE(context.IsWorldRunning());
    EXPECT_EQ(GetWorld(), nullptr);
}

// A chapter won in the program's frames ends its game after the frame and
// starts the next chapter through the campaign process; the player it
// carries joins the new chapter's start.
TEST_F(WindowGameStartTest, AWonChapterStartsTheNextCarryingThePlayer)
{
    ASSERT_EQ(RequestCampaignStart("Highmoor_Campaign1"), 1);
    ASSERT_EQ(m_Shell.RunFrames(4), 0u);
    CWorld* world = GetWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(StartNextCampaignChapter(), 0) << "nothing won yet";
    EXPECT_EQ(GetWorld(), world);

    ASSERT_EQ(world->WinCampaign(), 1);
    ASSERT_EQ(world->ShowGameOver(), 1);
    CGameContext& context = GetShellGameContext();
    ASSERT_TRUE(context.HasNextScenario());
    ASSERT_TRUE(context.HasCampaignProgression());
    ASSERT_NE(world->GetLocalPlayer(), nullptr);
    const SCarriedPlayer carried = DescribeCarriedPlayer(*world->GetLocalPlayer());
    ASSERT_FALSE(carried.resources.empty());

    CTestLog log;
    ASSERT_EQ(StartNextCampaignChapter(), 1);
    EXPECT_EQ(GetWorld(), nullptr) << "the won chapter's game has ended";
    EXPECT_FALSE(context.HasNextScenario());
    EXPECT_EQ(m_Shell.RunFrames(6), 0u) << log.Read();
    EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();
    world = GetWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(context.IsWorldRunning());
    ASSERT_NE(context.GetCampaign(), nullptr);
    EXPECT_STREQ(context.GetCampaign()->GetInternalName(), "Highmoor_Campaign2");
    EXPECT_FALSE(context.HasCampaignProgression()) << "given to the new chapter";
    const CPlayer* local = world->GetLocalPlayer();
    ASSERT_NE(local, nullptr);
    EXPECT_NE(local->IsHuman(), 0);
    for (const auto& [name, amount] : carried.resources) {
        EXPECT_FLOAT_EQ(local->GetResourceAmount(name.c_str()), amount) << name;
    }
}

// A map above the limits is warned about with its size and the limits in
// the text; the start itself goes on behind the box.
TEST_F(WindowGameStartTest, TheMapSizeWarningShowsTheSizeAndTheLimits)
{
    CTestLog log;
    MWin root;
    COrvanePopupManager popups(&root);
    SetOrvanePopupManager(&popups);
    GetGameStartScreens().ShowMapSizeWarning(14, 9, 12, 8);
    ASSERT_EQ(popups.GetQueueLength(), 1u);
    EXPECT_EQ(popups.GetRequestAt(0).m_PopupId, 61);
    const CMessageData* box = popups.GetRequestAt(0).GetMessageData();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetTitle(), "Map Too Large");
    EXPECT_NE(box->GetMessageText().find("14 by 9 sectors"), std::string::npos) << box->GetMessageText();
    EXPECT_NE(box->GetMessageText().find("12 by 8"), std::string::npos) << box->GetMessageText();
    EXPECT_EQ(box->GetPicture(), "MapEditor_Thumb.png");
    EXPECT_EQ(log.Count("ERROR"), 0u) << log.Read();
    SetOrvanePopupManager(nullptr);
}
