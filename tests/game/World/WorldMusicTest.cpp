/*
 * Checks which music the world asks for as themes, arrangement levels, turns and player deaths
 * change. The requests are caught by a recording presentation, whose log is compared as text,
 * while theme, level and current cue are read from the world. Choosing a theme draws from the
 * world's own random stream, so a test seeds that stream to make the outcome repeatable.
 */
#include "WorldTestSupport.h"
#include "GameEndTestDoubles.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Player/Player.h"
#include "game/Shell/RecordingPresentation.h"
#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Player 0 is the local player and player 1 the rival; the relation between them decides which
// group of themes can be chosen.
class WorldMusicTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        CPlayer* local = new CPlayer();
        ASSERT_EQ(m_World->AddPlayer(local), 0);
        local->SetPlayerIndex(0);
        m_World->LocalPlayerIndex = 0;
        // A major faction's player for the local player to fight.
        m_Rival = new CPlayer();
        ASSERT_EQ(m_World->AddPlayer(m_Rival), 1);
        m_Rival->SetPlayerIndex(1);
        m_Faction = SmartPtr<CFactionConfig>(new CFactionConfig());
        m_Faction->SetKeepAlive(0);
        m_Rival->SetFaction(m_Faction.Get(), 0);
    }

    void SetAtWar(bool atWar)
    {
        CPlayer* local = m_World->GetLocalPlayer();
        // Level 2 counts as war and 6 as peace when a theme is chosen; only the local player's
        // side is set.
        local->SetRelationLevel(1, atWar ? 2 : 6);
    }

    const std::vector<std::string>& Calls() const { return m_Presentation.m_Presentation.m_Calls; }

    CPlayer* m_Rival = nullptr;
    SmartPtr<CFactionConfig> m_Faction;
    CScopedRecordingPresentation m_Presentation;
};
} // namespace

TEST_F(WorldMusicTest, ArrangementLevelsStopAtFourAndReplaceTheLastCue)
{
    m_World->SetMusicTheme("MapTheme5", 0);
    m_World->PlayMusicArrangement();
    // The 7 is cut to 4. Changing the level flags the cue that was playing, Arrangement1, and then
    // plays the new one. The step after it stays at 4 but still flags and replays the cue.
    m_World->SetMusicArrangementLevel(7);
    EXPECT_EQ(m_World->MusicArrangementLevel, 4);
    m_World->StepMusicArrangement();
    EXPECT_EQ(m_World->MusicArrangementLevel, 4);
    EXPECT_EQ(Calls(), std::vector<std::string>({
                           "PlayLayeredMusicGroup MapTheme5_Arrangement1|0",   // no cue before: nothing flagged
                           "FlagMusicGroupLayers MapTheme5_Arrangement1|1",
                           "PlayLayeredMusicGroup MapTheme5_Arrangement4|0",
                           "FlagMusicGroupLayers MapTheme5_Arrangement4|1",
                           "PlayLayeredMusicGroup MapTheme5_Arrangement4|0",
                       }));
    EXPECT_EQ(m_World->CurrentMusicCue, "MapTheme5_Arrangement4");
}

TEST_F(WorldMusicTest, SubWindowAndConstructionMusicAreNotReplacedByTheArrangement)
{
    m_World->SetMusicTheme("MapTheme2", 1);
    EXPECT_EQ(m_World->PlaySubWindowMusic("", 1), 1);
    EXPECT_EQ(Calls().back(), "PlayLayeredMusicGroup ItemShop_Theme3|1");
    EXPECT_EQ(m_World->CurrentMusicCue, "MapTheme2_Arrangement1") << "the shop cue is not the map's";

    m_World->PlayConstructionModeMusic();
    EXPECT_EQ(Calls().back(), "PlayLayeredMusicGroup MapTheme2_ConstructionMode|0");
    const size_t before = Calls().size();
    // While the construction cue plays, the step still raises the level from 1 to 2 but sends
    // nothing to the presentation.
    m_World->StepMusicArrangement();
    EXPECT_EQ(Calls().size(), before);
    EXPECT_EQ(m_World->MusicArrangementLevel, 2);
}

TEST_F(WorldMusicTest, ThemeIsChosenByTheDrawnValueForTheSituation)
{
    // A theme listed twice in a row's table is drawn twice as often. A draw of 14 picks index 2 in
    // a table of 12 and index 0 in a table of 2.
    const struct
    {
        bool atWar;
        int32_t situation;
        // The theme for each value of the first draw taken modulo the table.
        std::vector<const char*> themes;
    } cases[] = {
        {true, 0, {"EvilSubtle1", "EvilSubtle2"}},
        {true, 1, {"EvilSubtle3", "EvilSubtle2"}},
        {true, 2, {"AtWar2", "AtWar1", "AtWar2", "AtWar4", "AtWar1", "Map_EvilTheme5", "Map_EvilTheme6",
                   "Map_EvilTheme7", "AtWar5", "AtWar3", "MapTheme13", "MapTheme14"}},
        {false, 0, {"MapSubtle1", "MapSubtle2", "MapSubtle3", "MapTheme2", "MapTheme5", "MapTheme6", "MapTheme7",
                    "MapTheme5", "MapTheme10", "MapTheme11", "MapTheme12", "MapTheme15"}},
        {false, 1, {"MapTheme1", "MapTheme14", "MapTheme3", "MapTheme4", "MapTheme5", "MapTheme6", "MapTheme7",
                    "MapTheme5", "MapTheme10", "MapTheme11", "MapTheme12", "MapTheme15"}},
    };
    for (const auto& c : cases) {
        SetAtWar(c.atWar);
        m_World->MusicSituation = c.situation;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            // A separate stream with the same seed foretells the first number the world will draw,
            // without using up any of the world's own.
            const int value = platform::CCrtRandomStream(seed).Next();
            m_World->MusicRandom.Seed(seed);
            m_World->ChooseMapMusicTheme();
            EXPECT_EQ(m_World->MusicTheme, c.themes[size_t(value) % c.themes.size()])
                << "war " << c.atWar << ", situation " << c.situation << ", seed " << seed;
            EXPECT_EQ(m_World->MusicArrangementLevel, 1);
        }
    }
    EXPECT_EQ(Calls().back().rfind("PlayLayeredMusicGroup ", 0), 0u) << "the chosen theme plays";
}

TEST_F(WorldMusicTest, LateGamePeaceGetsAnEpicThemeAboutOnceInTen)
{
    const std::vector<std::string> epic = {"EpicTheme1", "EpicTheme1Good", "EpicTheme2Good", "EpicTheme3Good",
                                           "MapTheme9",  "MapTheme13"};
    m_World->MusicSituation = 3;
    m_World->MusicRandom.Seed(17);
    // One in ten of 1000 choices makes about 100 epic draws, and half of those have a counted
    // name, so about 50 are expected. The fixed seed gives the same count on each run.
    int32_t epicCount = 0;
    for (int32_t choice = 0; choice < 1000; ++choice) {
        m_World->ChooseMapMusicTheme();
        for (const std::string& name : epic) {
            epicCount += m_World->MusicTheme == name ? 1 : 0;
        }
    }
    // Only the names no middle theme has are counted: 6 of 12 epic draws.
    EXPECT_GT(epicCount, 25);
    EXPECT_LT(epicCount, 80);
}

TEST_F(WorldMusicTest, TurnMusicChoosesAtThePhaseTurnsAndLeavesTheGameNumbersAlone)
{
    m_World->SetMusicTheme("MapTheme5", 0);
    // Turn 75 brings a new situation and with it a new theme; turn 76 keeps both and only adds 1
    // to the cue count.
    m_World->TurnNumber = 75;
    platform::CrtSrand(99);
    m_World->UpdateTurnMusic();
    // What is only heard draws from its own stream: the game's next number
    // is the one it would have been.
    EXPECT_EQ(platform::CrtRand(), platform::CCrtRandomStream(99).Next());
    EXPECT_EQ(m_World->MusicSituation, 1);
    EXPECT_EQ(m_World->MusicCueCount, 0) << "a new theme restarts the count";
    m_World->TurnNumber = 76;
    m_World->UpdateTurnMusic();
    EXPECT_EQ(m_World->MusicCueCount, 1);
    EXPECT_EQ(m_World->MusicSituation, 1);
}

TEST_F(WorldMusicTest, KillingARivalChoosesTheMusicAgain)
{
    // A name that is in none of the theme tables, so that a fresh choice is sure to differ from
    // it.
    m_World->SetMusicTheme("NoSuchTheme", 0);
    EXPECT_EQ(m_World->KillPlayer(1, nullptr, 0), 1);
    EXPECT_NE(m_World->MusicTheme, "NoSuchTheme");
}
