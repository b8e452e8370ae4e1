#include "game/Shell/WindowGameStart.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Map/MapData.h"
#include "game/Player/Player.h"
#include "game/Shell/CurrentGame.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Triggers/CampaignDef.h"
#include "game/World/ITurnFlowServices.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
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
    EXPECT_FALSE(IsGameInProgress());

    CTestLog log;
    ASSERT_EQ(RunRequestedWorldCreation(), 1) << log.Read();
    EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();
    EXPECT_TRUE(IsGameInProgress());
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

    EXPECT_EQ(RunRequestedWorldCreation(), 0) << "asked for once, built once";
}

TEST_F(WindowGameStartTest, AnUnknownScenarioLeavesTheNormalStart)
{
    CTestLog log;
    EXPECT_EQ(RequestCampaignStart("No_Such_Campaign"), 0);
    EXPECT_EQ(log.Count("ERROR: Couldn't start campaign named No_Such_Campaign"), 1u) << log.Read();
    EXPECT_FALSE(GetShellGameContext().IsCampaign());
    EXPECT_EQ(GetCurrentMapSettings(), nullptr);
    EXPECT_EQ(GetCurrentGameSettings(), nullptr);
    EXPECT_EQ(RunRequestedWorldCreation(), 0);
    EXPECT_EQ(GetWorld(), nullptr);
    EXPECT_FALSE(IsGameInProgress());
}

TEST_F(WindowGameStartTest, TheTurnLimitEndsTheWindowsGameRatherThanWaitingForAnAnswer)
{
    // No window asks the turn-limit question yet: the turn flow must not be
    // left waiting for an answer that never comes.
    ASSERT_EQ(RequestCampaignStart("Highmoor_Campaign1"), 1);
    ASSERT_EQ(RunRequestedWorldCreation(), 1);
    CWorld* world = GetWorld();
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->GameEndState.load(), CWorld::OUTCOME_RUNNING);

    GetTurnFlowServices().ShowTurnLimitPopup();
    EXPECT_NE(world->GameEndState.load(), CWorld::OUTCOME_RUNNING);
}
