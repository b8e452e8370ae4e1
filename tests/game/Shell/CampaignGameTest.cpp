/*
 * Plays campaign scenarios headless, through the calls that start, continue, save and load a game,
 * and checks what the context, the world and the save folder hold afterwards. Definitions are
 * loaded once for the suite, while each test gets a user folder of its own, named by an
 * environment variable, so saves do not mix. The game lives in globals reached through GetWorld()
 * and GetGameContext(), so the world is fetched again once another scenario has started. The
 * fixture ends the game after each test, and tests that play several games in turn also end one
 * before they start or load the next.
 */
#include "game/Shell/CampaignStart.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/FactionConfig.h"
#include "game/Map/MapData.h"
#include "game/Map/MapSettings.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/CampaignAutoSave.h"
#include "game/Shell/CampaignSaveGame.h"
#include "game/Shell/CarriedPlayer.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/Triggers/CampaignDef.h"
#include "game/World/IGameEndShell.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One seed for all starts, so the outcomes do not hang on a random one.
constexpr uint32_t CAMPAIGN_SEED = 5;
// Bounds PlayToTheEnd(), so a scenario that never ends fails its test instead of looping on.
constexpr int32_t CAMPAIGN_MAX_TURNS = 12;

// The popups the game's start asked for: the intro book as kind 55.
class CCampaignStartScreens : public IGameStartScreens
{
public:
    void QueuePopup(int32_t popupId) override { popups.push_back(popupId); }
    // Goes into the same list as the queued popups, so one lookup by id finds the book whichever
    // way it was opened.
    void OpenIntroBook() override { popups.push_back(POPUP_FIRST_TURN_MESSAGE); }
    bool Queued(int32_t popupId) const { return std::find(popups.begin(), popups.end(), popupId) != popups.end(); }

    std::vector<int32_t> popups;
};

// The sample data's definitions once for the suite; each test plays in a
// user folder of its own.
class CampaignGameTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1); }
    static void TearDownTestSuite() { UnloadHeadlessDefinitions(); }

    // Set before the test body runs, so a game started there finds it. The last argument lets it
    // replace a value already in the environment.
    void SetUp() override { setenv("SUNDERMOOR_USER_DIR", m_User.Path().c_str(), 1); }
    void TearDown() override
    {
        // The game ends before the variable is unset, so whatever it still does on the way out
        // sees the same user folder.
        EndHeadlessGame();
        // A test that changed them leaves the defaults, whatever failed.
        SetGameStartScreens(nullptr);
        SetPrefs(nullptr);
        unsetenv("SUNDERMOOR_USER_DIR");
    }

    // Turns until the scenario has an outcome; false when it has none then.
    static bool PlayToTheEnd()
    {
        // The outcome is asked for before each turn, so a game that is already over plays none.
        for (int32_t turn = 0; turn < CAMPAIGN_MAX_TURNS && !IsHeadlessGameOver(); ++turn) {
            RunHeadlessTurn(20000);
        }
        // Asked again after the loop, since the last turn allowed may be the one that ended the
        // game.
        return IsHeadlessGameOver();
    }

    // A member, so it is destroyed after TearDown() has run and the folder lasts as long as the
    // game.
    CScratchFolder m_User;
};
} // namespace

TEST_F(CampaignGameTest, ScenarioStartsWithItsMapPlayersAndRules)
{
    ASSERT_EQ(StartHeadlessCampaign("Highmoor_Campaign1", CAMPAIGN_SEED, false), 1);
    const IGameContext& context = GetGameContext();
    ASSERT_TRUE(context.IsCampaign());
    ASSERT_NE(context.GetCampaign(), nullptr);
    EXPECT_STREQ(context.GetCampaign()->GetInternalName(), "Highmoor_Campaign1");
    // These figures belong to the sample data's scenario and have to change along with that data.
    EXPECT_EQ(context.GetCampaignResearchCostMod(), 80);
    EXPECT_EQ(context.GetProductionCostPercent(), 90);
    EXPECT_EQ(context.GetHunterRange(), 12);
    EXPECT_TRUE(context.IsPlaceableGoodieHut("GoodieHut_WayfarerCamp"));
    EXPECT_FALSE(context.IsNotStartingCampaignScenario());
    // Starts at 0, so the 15 below can only have been written by the call.
    int32_t cost = 0;
    EXPECT_TRUE(context.GetCampaignRecruitCostOverride("NPC_Hero_Maelis", cost));
    EXPECT_EQ(cost, 15);
    const IGameEndShell& shell = GetGameEndShell();
    EXPECT_TRUE(shell.HasCampaignDefinition());
    EXPECT_FALSE(shell.AllowsNormalVictories());
    EXPECT_EQ(shell.GetCampaignStartingYear(), 612);
    EXPECT_EQ(GetCurrentCampaignName(), "Highmoor_Campaign1");

    // The campaign's own map, the human player first and watched.
    const CWorld* world = GetWorld();
    ASSERT_NE(world, nullptr);
    ASSERT_NE(world->MapData, nullptr);
    EXPECT_EQ(world->MapData->GetWidth(), 24u);
    const CPlayer* local = world->GetLocalPlayer();
    ASSERT_NE(local, nullptr);
    SmartPtr<CFactionConfig> faction;
    // Attach takes over the reference that GetFaction() hands out, so the smart pointer releases
    // it at the end of the scope.
    faction.Attach(local->GetFaction());
    ASSERT_TRUE(faction);
    EXPECT_STREQ(faction->GetInternalName(), "Faction_Brightwater");
}

TEST_F(CampaignGameTest, VictoryChainsToTheNextScenarioCarryingThePlayer)
{
    ASSERT_EQ(StartHeadlessCampaign("Highmoor_Campaign1", CAMPAIGN_SEED, false), 1);
    // The outcome is reached by playing, so the saves and the progression checked below are the
    // scenario's own work.
    ASSERT_TRUE(PlayToTheEnd());
    CWorld* world = GetWorld();
    EXPECT_EQ(world->GameEndState.load(), CWorld::OUTCOME_CAMPAIGN);
    EXPECT_EQ(world->CampaignChapterEnded, 1);
    // This reference is kept across the change of scenario, unlike the world pointer, and names
    // Highmoor_Campaign2 after it. The context must therefore remain the same object.
    const CGameContext& context = GetShellGameContext();
    EXPECT_EQ(context.GetCampaign()->GetYouWinText(), "The exiles hold the fords.");
    // The named save at turn 2 and the chapter's save at its end.
    for (const char* name : {"Highmoor_Exile_Turn2", "Highmoor_Exile_End"}) {
        EXPECT_TRUE(std::filesystem::exists(GetCampaignSaveFolder() + "/" + name + ".OrvSav")) << name;
    }
    // Fatal, because ContinueHeadlessCampaign() returns 0 when no next scenario was asked for.
    ASSERT_TRUE(context.HasNextScenario());
    ASSERT_TRUE(context.HasCampaignProgression());
    EXPECT_EQ(context.GetCampaignProgression()->GetPath(), "CampaignProgressionInfo");
    EXPECT_GT(context.GetCampaignProgression()->GetLength(), 0u);
    ASSERT_NE(world->GetLocalPlayer(), nullptr);
    // Taken before the next scenario starts, as the yardstick for the player found there.
    const SCarriedPlayer carried = DescribeCarriedPlayer(*world->GetLocalPlayer());
    // With no resources the comparing loop further down would pass without checking anything.
    EXPECT_FALSE(carried.resources.empty());
    EXPECT_FALSE(carried.sovereignTypeName.empty());

    CCampaignStartScreens screens;
    // Installed only after the first scenario has started, so the list holds the popups of the
    // second start alone.
    SetGameStartScreens(&screens);
    ASSERT_EQ(ContinueHeadlessCampaign(CAMPAIGN_SEED, false), 1);
    EXPECT_FALSE(screens.Queued(POPUP_FIRST_TURN_MESSAGE)) << "the intro book opens the campaign only";
    world = GetWorld();
    EXPECT_STREQ(context.GetCampaign()->GetInternalName(), "Highmoor_Campaign2");
    EXPECT_TRUE(GetGameContext().IsNotStartingCampaignScenario());
    EXPECT_FALSE(context.HasCampaignProgression()) << "given once";
    EXPECT_EQ(world->GameEndState.load(), CWorld::OUTCOME_RUNNING);
    const CPlayer* local = world->GetLocalPlayer();
    ASSERT_NE(local, nullptr);
    // Compared right after the start, before a turn of the new scenario can change the amounts.
    for (const auto& [name, amount] : carried.resources) {
        EXPECT_FLOAT_EQ(local->GetResourceAmount(name.c_str()), amount) << name;
    }
    // The new scenario's sovereign goes on as the last one ended.
    const SCarriedPlayer now = DescribeCarriedPlayer(*local);
    EXPECT_EQ(now.sovereignLevel, carried.sovereignLevel);
    EXPECT_EQ(now.sovereignExperience, carried.sovereignExperience);
    // Only a lower bound: a scenario that grants technologies at its start would pass as well,
    // while level, experience and spells must match exactly.
    EXPECT_GE(now.technologies, carried.technologies);
    EXPECT_EQ(now.spells, carried.spells);
    // The second scenario plays on.
    EXPECT_EQ(RunHeadlessTurn(20000), 1);
}

// The intro book opens a campaign begun anew, as the player's first-turn
// message choice allows; a saved campaign loaded and the scenario that
// follows another go on without it.
TEST_F(CampaignGameTest, ACampaignBegunAnewOpensOnTheIntroBook)
{
    CCampaignStartScreens screens;
    SetGameStartScreens(&screens);
    ASSERT_EQ(StartHeadlessCampaign("Highmoor_Campaign1", CAMPAIGN_SEED, false), 1);
    // Counted rather than looked up, since Queued() could not tell a book opened twice from one
    // opened once.
    EXPECT_EQ(std::count(screens.popups.begin(), screens.popups.end(), POPUP_FIRST_TURN_MESSAGE), 1);
    ASSERT_EQ(SaveCampaignGame("Opening"), 1);
    const std::string saved = GetCampaignSaveFolder() + "/Opening.OrvSav";
    EndHeadlessGame();

    // Cleared after the first game has ended, so nothing it queued is taken for a popup of the
    // load.
    screens.popups.clear();
    SetGameStartScreens(&screens);
    ASSERT_EQ(LoadHeadlessGame(saved.c_str(), false), 1);
    // The save was made before a turn was played, so the game is still on turn 1. The missing book
    // is therefore due to the loading and not to a later turn.
    EXPECT_EQ(GetWorld()->TurnNumber, 1);
    EXPECT_FALSE(screens.Queued(POPUP_FIRST_TURN_MESSAGE)) << "a loaded campaign";
    EndHeadlessGame();

    // The first start ran without prefs set by this test and did open the book, so the 0 written
    // here makes the difference.
    SetPrefs(std::make_unique<CPrefs>(m_User.File("Prefs.ini"), 0));
    GetPrefs()->SetInt("Display", "FirstTurnMsg", 0);
    screens.popups.clear();
    SetGameStartScreens(&screens);
    ASSERT_EQ(StartHeadlessCampaign("Highmoor_Campaign1", CAMPAIGN_SEED, false), 1);
    EXPECT_FALSE(screens.Queued(POPUP_FIRST_TURN_MESSAGE)) << "the first-turn message turned off";
}

TEST_F(CampaignGameTest, ASavedScenarioLoadsBackAsTheSameCampaign)
{
    ASSERT_EQ(StartHeadlessCampaign("Highmoor_Campaign1", CAMPAIGN_SEED, false), 1);
    ASSERT_EQ(RunHeadlessTurn(20000), 1);
    // Taken after a turn has run, so a loaded game can be told from one started afresh.
    const int32_t turn = GetWorld()->TurnNumber;
    ASSERT_EQ(SaveCampaignGame("Midway"), 1);
    const std::string path = GetCampaignSaveFolder() + "/Midway.OrvSav";
    EndHeadlessGame();
    // Ending the game clears the campaign, so what IsCampaign() says after the load is the load's
    // own doing.
    ASSERT_FALSE(GetGameContext().IsCampaign());

    ASSERT_EQ(LoadHeadlessGame(path.c_str(), false), 1);
    EXPECT_TRUE(GetGameContext().IsCampaign());
    ASSERT_NE(GetGameContext().GetCampaign(), nullptr);
    EXPECT_STREQ(GetGameContext().GetCampaign()->GetInternalName(), "Highmoor_Campaign1");
    EXPECT_EQ(GetWorld()->TurnNumber, turn);
    EXPECT_EQ(RunHeadlessTurn(20000), 1);
    // A game of another type keeps no scenario of this one.
    ApplyLoadedGameType(IGameContext::GAME_STANDARD);
    EXPECT_EQ(GetGameContext().GetCampaign(), nullptr);
    EXPECT_FALSE(GetGameEndShell().HasCampaignDefinition());
}

TEST_F(CampaignGameTest, BadScenariosFailWithAnErrorLine)
{
    CTestLog log;
    // The name differs from Highmoor_Campaign1 in case alone, so a lookup that ignored case would
    // start a game here.
    EXPECT_EQ(StartHeadlessCampaign("highmoor_campaign1", CAMPAIGN_SEED, false), 0) << "names match exactly";
    EXPECT_EQ(log.Count("ERROR: Couldn't start campaign named highmoor_campaign1 - Campaign def not found."), 1u);
    EndHeadlessGame();

    // This definition can be found by name but asks for a map that does not exist, so the start
    // fails later than the lookup that stopped the first case.
    const std::string broken = "<Campaigns><Campaign InternalName='Broken_Scenario'><Map>No_Such_Map</Map>"
                               "<PlayerFaction>Faction_Brightwater</PlayerFaction></Campaign></Campaigns>";
    ASSERT_EQ(GenericLoadXMLBuffer(broken.data(), broken.size(), "broken.xml", nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(StartHeadlessCampaign("Broken_Scenario", CAMPAIGN_SEED, false), 0);
    EXPECT_EQ(log.Count("ERROR: StartHeadlessCampaign: the scenario 'Broken_Scenario' could not be started"), 1u);
    EXPECT_EQ(ContinueHeadlessCampaign(CAMPAIGN_SEED, false), 0) << "no next scenario was asked for";
    // The campaign start begins a fresh game: settings the ended game let go
    // are made again.
    EndHeadlessGame();
    // The precondition of this part: without the null, settings seen after BeginCampaignProcess()
    // could be left over from an earlier game.
    ASSERT_EQ(GetShellGameContext().GetMapSettings(), nullptr);
    EXPECT_EQ(BeginCampaignProcess("Highmoor_Campaign1", 0), 1);
    ASSERT_NE(GetShellGameContext().GetMapSettings(), nullptr);
    EXPECT_EQ(GetShellGameContext().GetMapSettings()->GetMapFileName(), "Highmoor_Exile");
    // The log has run since the start of the test, so 0 means that none of the earlier starts
    // wrote this line either.
    EXPECT_EQ(log.Count("ERROR: BeginCampaignProcess - Error getting Map Settings"), 0u);
    EndHeadlessGame();
}

// A campaign saves itself at each end of turn under its "AutoSaveName",
// keeping the save before as the previous one; a standard game makes no
// campaign save.
TEST_F(CampaignGameTest, AutomaticSavesTakeTheCampaignsAutoSaveName)
{
    ASSERT_EQ(StartHeadlessCampaign("Highmoor_Campaign1", CAMPAIGN_SEED, false), 1);
    // The flag picks the name: false gives the current save's, true the previous one's, with
    // "Previous" put before "AutoSave".
    EXPECT_EQ(GetCampaignAutoSaveName(false), "Highmoor_ExileAutoSave");
    EXPECT_EQ(GetCampaignAutoSaveName(true), "Highmoor_ExilePreviousAutoSave");
    const std::filesystem::path folder = GetCampaignSaveFolder();
    ASSERT_EQ(RunHeadlessTurn(20000), 1);
    EXPECT_TRUE(std::filesystem::exists(folder / "Highmoor_ExileAutoSave.OrvSav"));
    // One turn makes one save, so there is no previous one yet. The second turn turns the first
    // save into the previous one.
    EXPECT_FALSE(std::filesystem::exists(folder / "Highmoor_ExilePreviousAutoSave.OrvSav"));
    // The save is recorded under the turn number the world holds once the turn has run.
    EXPECT_EQ(GetWorld()->LastAutosaveTurn, GetWorld()->TurnNumber);
    ASSERT_EQ(RunHeadlessTurn(20000), 1);
    EXPECT_TRUE(std::filesystem::exists(folder / "Highmoor_ExilePreviousAutoSave.OrvSav"));
    // The campaign has to end first, so that the checks below see a standard game in its place.
    EndHeadlessGame();

    SHeadlessGameSetup setup;
    setup.mapName = "Highmoor_Vale";
    ASSERT_EQ(StartHeadlessGame(setup), 1);
    EXPECT_EQ(GetCampaignAutoSaveName(false), "");
    EXPECT_EQ(AutoSaveCampaignGame(), 0);
}
