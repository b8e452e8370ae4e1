/*
 * Follows CGameContext through beginning, resetting and ending a game, and checks what becomes of
 * its game and map settings. BeginGame makes the settings, running a world or editor marks the
 * game as started, and Reset and EndGame decide by that state what to clear. Most checks plant a
 * map file or a player first and then see whether it survived.
 */
#include "game/Shell/GameContext.h"

#include "game/Map/MapSettings.h"
#include "game/OrvaneShell.h"
#include "game/Shell/GameSettings.h"

#include <gtest/gtest.h>

#include <functional>

// Reset switches games only when the last one has started (its world or
// editor ran) or when forced; a game never started is kept as it is.
TEST(GameContextTest, ResetEndsOnlyAStartedOrForcedGame)
{
    struct SCase
    {
        const char* name;
        std::function<void(CGameContext&)> before;
        int force;
        bool ended;   // the old game's choices are gone
    };
    const SCase cases[] = {
        {"begun, nothing ran", [](CGameContext&) {}, 0, false},
        {"begun, forced", [](CGameContext&) {}, 1, true},
        {"the world ran", [](CGameContext& context) { context.SetWorldRunning(1); }, 0, true},
        {"the world ran and stopped", [](CGameContext& context) {
             // Having started is remembered after the world stops, so this game is ended by an
             // unforced Reset too.
             context.SetWorldRunning(1);
             context.SetWorldRunning(0);
         }, 0, true},
        {"the editor ran", [](CGameContext& context) { context.SetEditorRunning(1); }, 0, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGameContext context;
        // On a fresh context no game is in progress, so even an unforced Reset begins one.
        context.Reset(0, 0);
        ASSERT_TRUE(context.IsGameInProgress()) << "a fresh context begins a game";
        ASSERT_NE(context.GetGameSettings(), nullptr);
        ASSERT_NE(context.GetMapSettings(), nullptr);
        ASSERT_NE(context.GetPendingMapSettings(), nullptr);
        // The pointer is kept to show that Reset clears the settings object in place and does not
        // replace it.
        CGameSettings* settings = context.GetGameSettings();
        // The player and the map file are the marks of the old game: a count of 1 and
        // "Highmoor_Vale" mean it was kept, 0 and an empty name that it was ended.
        settings->AddComputerPlayer("Faction_Karthuun", "Sovereign_Karthuun", "AIDiffLvl_Easy", 1);
        context.GetMapSettings()->SetMapFile("Highmoor_Vale", 1);
        c.before(context);

        context.Reset(0, c.force);
        EXPECT_TRUE(context.IsGameInProgress()) << "a game is begun again";
        EXPECT_FALSE(context.IsWorldRunning());
        EXPECT_FALSE(context.HasStarted()) << "the new game has not started";
        EXPECT_EQ(context.GetGameSettings(), settings) << "the settings are reused";
        EXPECT_EQ(settings->GetComputerPlayerCount(), c.ended ? 0 : 1);
        EXPECT_EQ(context.GetMapFileName(), c.ended ? "" : "Highmoor_Vale");
    }
}

TEST(GameContextTest, EndingAGameKeepsOrResetsTheMapSettings)
{
    for (int keep : {0, 1}) {
        SCOPED_TRACE(keep);
        CGameContext context;
        context.BeginGame();
        context.GetMapSettings()->SetMapFile("Highmoor_Vale", 1);
        context.GetMapSettings()->SetWorldName("Old World");
        context.SetWorldRunning(1);
        context.EndGame(keep);
        EXPECT_FALSE(context.IsGameInProgress());
        EXPECT_FALSE(context.HasStarted());
        EXPECT_EQ(context.GetMapFileName(), "") << "the map file goes either way";
        // keep protects the rest of the map settings, here the world name, but not the map file.
        EXPECT_EQ(context.GetMapSettings()->GetWorldName(), keep != 0 ? "Old World" : "");
        // Nothing is in progress: a second end changes nothing.
        context.GetMapSettings()->SetMapFile("Marchlands", 1);
        context.EndGame(0);
        EXPECT_EQ(context.GetMapFileName(), "Marchlands");
    }
}

TEST(GameContextTest, TheRecordsDefaultsAndForwarders)
{
    // The global switches are read through the shell, so their defaults can be checked only while
    // there is none.
    ASSERT_EQ(GetOrvaneShell(), nullptr);
    EXPECT_FALSE(IsBasicMode() || AreAllMapOptionsEnabled() || IsFogDisabled()) << "no shell, no switches";
    CGameContext context;
    EXPECT_FALSE(context.HasGamePassword()) << "no built-in password";
    EXPECT_EQ(context.GetGamePassword(), "");
    EXPECT_EQ(context.GetGameName(), "test");
    EXPECT_EQ(context.GetGameType(), IGameContext::GAME_STANDARD);
    EXPECT_EQ(context.GetMapFileName(), "") << "no map settings";
    // Map settings exist only from BeginGame on; before that the name is dropped and no settings
    // are made.
    context.SetMapFile("Highmoor_Vale", 1);
    EXPECT_EQ(context.GetMapSettings(), nullptr);
    EXPECT_EQ(context.GetHunterRange(), 25);
    EXPECT_FLOAT_EQ(context.GetCreatureAttackDecisionMultiplier(), 1.0f);
    // A null password is accepted and counts as having none.
    context.SetGamePassword(nullptr);
    EXPECT_FALSE(context.HasGamePassword());
    context.SetGamePassword("secret");
    EXPECT_TRUE(context.HasGamePassword());

    context.BeginGame();
    // The tutorial is recognised whatever the case and the kind of slash, but by the whole name:
    // "tutorial2" must not match.
    for (const char* file : {"Campaigns\\tutorial", "CAMPAIGNS/TUTORIAL", "Campaigns/tutorial2"}) {
        SCOPED_TRACE(file);
        context.SetMapFile(file, 1);
        EXPECT_EQ(context.IsTutorialCampaign(), std::string(file) != "Campaigns/tutorial2");
    }
}

TEST(GameContextTest, ANetworkedGameBeginsWithoutTheSinglePlayerMark)
{
    CGameContext context;
    // The type has to be set before BeginGame, which writes the single-player mark into the map
    // settings.
    context.SetGameType(IGameContext::GAME_NETWORKED);
    context.BeginGame();
    ASSERT_NE(context.GetMapSettings(), nullptr);
    EXPECT_EQ(context.GetMapSettings()->IsSinglePlayer(), 0);
    CGameContext standard;
    standard.BeginGame();
    EXPECT_EQ(standard.GetMapSettings()->IsSinglePlayer(), 1);
}
