/*
 * Drives a world with one local player and checks its tutorial phases, play clock, start time and
 * ambient loops. Tutorial steps and sounds are observed through the recording presentation, which
 * keeps its calls as text lines; the helpers filter those lines by their leading name. The shell
 * is installed globally while the fixture lives and decides whether the world believes it is in
 * the tutorial. World fields are also set directly to start a case from a known state, and random
 * picks are seeded first.
 */
#include "WorldTestSupport.h"
#include "tests/game/Objects/ImprovementTestTypes.h"

#include "game/Defs/FactionConfig.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Player/Player.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/IGameEndShell.h"
#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Installs itself as the global game end shell on construction and leaves none installed on
// destruction, so two must not overlap. m_Tutorial is read on each IsTutorial() call, so a test
// can switch it halfway.
class CTutorialShell : public IGameEndShell
{
public:
    CTutorialShell() { SetGameEndShell(this); }
    ~CTutorialShell() override { SetGameEndShell(nullptr); }
    bool IsTutorial() const override { return m_Tutorial; }
    bool m_Tutorial = true;
};

// A world with one local player (index 0).
class WorldTutorialAmbienceTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
        m_World->LocalPlayerIndex = 0;
    }

    CPlayer& Local() const { return *m_World->GetPlayer(0); }

    // Returns whole recorded lines, arguments included. rfind(name, 0) can only match at position
    // 0, so a name inside an argument does not count, but a longer call name with the same
    // beginning does.
    std::vector<std::string> Calls(const char* name) const
    {
        std::vector<std::string> found;
        for (const std::string& call : m_Presentation.m_Presentation.m_Calls) {
            if (call.rfind(name, 0) == 0) {
                found.push_back(call);
            }
        }
        return found;
    }

    // The help page of each tutorial step shown, in order ("-" for a step
    // whose message has no link).
    std::vector<std::string> HelpPagesShown() const
    {
        std::vector<std::string> pages;
        for (const std::string& call : m_Presentation.m_Presentation.m_Calls) {
            if (call.rfind("ShowNamedAIMessage ", 0) == 0) {
                // The page is what follows the last '|'. Without any '|', rfind gives npos, npos +
                // 1 wraps to 0 and the whole line is returned.
                pages.push_back(call.substr(call.rfind('|') + 1));
            } else if (call.rfind("ShowAIMessage ", 0) == 0) {
                pages.push_back("-");
            }
        }
        return pages;
    }

    void MakeLocalEmpire()
    {
        CFactionConfig* faction = new CFactionConfig();
        faction->SetKeepAlive(0);
        faction->AddRef();
        faction->SetAllegiance("Empire");
        Local().SetFaction(faction, 0);
        faction->Release();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(Local().IsEmpire());
    }

    CTestImprovementTypes m_Types;   // outlives the world's objects
    // Like the other members, it is destroyed after TearDown(), so the shell and the recorder are
    // still installed while the world is taken down.
    CTutorialShell m_Shell;
    CScopedRecordingPresentation m_Presentation;
};
} // namespace

TEST_F(WorldTutorialAmbienceTest, TutorialPhaseAdvancesInTableOrderAndShowsEachPageOnce)
{
    m_World->OnTutorialPhase("TutorialPhase_BuildCity", 0);
    EXPECT_EQ(m_World->TutorialPhase, 1);
    m_World->OnTutorialPhase("tutorialphase_buildcity", 0);   // again, other case: nothing new
    EXPECT_EQ(HelpPagesShown(), std::vector<std::string>({"Tutorial_FirstBuild"}));

    // Out of order: recorded, but the phase waits for the names before it.
    m_World->OnTutorialPhase("TutorialPhase_AdjustTaxes", 0);
    EXPECT_EQ(m_World->TutorialPhase, 1);
    EXPECT_TRUE(Local().HasSeenFirstTimeEvent("TutorialPhase_AdjustTaxes"));

    // An empty name records nothing but the phase is still worked out.
    m_World->OnTutorialPhase("", 0);
    m_World->OnTutorialPhase(nullptr, 0);
    // The two are BuildCity and AdjustTaxes; the repeat in lower case and the two empty names
    // added nothing.
    EXPECT_EQ(Local().GetFirstTimeEventsSeen().size(), 2u);
    EXPECT_EQ(HelpPagesShown().size(), 1u);
}

TEST_F(WorldTutorialAmbienceTest, IronMineStepsTheTutorialFromEightToTen)
{
    // Recording the names straight on the player leaves the phase alone; the empty call below then
    // works it out in one go, from 0 to 8.
    for (int32_t phase = 0; phase < 8; ++phase) {
        Local().AddSeenEvent(CWorld::TUTORIAL_PHASE_NAMES[phase]);
    }
    m_World->OnTutorialPhase("", 0);
    ASSERT_EQ(m_World->TutorialPhase, 8);
    // Drops whatever the jump to 8 showed, so that only the mine's pages are compared.
    m_Presentation.m_Presentation.m_Calls.clear();

    // An iron mine joining the local player reports both of its names.
    m_Types.Add("IronMine", 1);
    CImprovementType* type = FindImprovementTypeByName("IronMine");
    ASSERT_NE(type, nullptr);
    CImprovement* mine = new CImprovement(type);
    // The lookup handed out a reference, which is given back once the improvement has been built
    // from the type.
    type->Release();
    mine->SetKeepAlive(0);
    Local().AddImprovement(mine, 1);   // the player holds the only reference
    EXPECT_EQ(m_World->TutorialPhase, 10);
    EXPECT_EQ(HelpPagesShown(), std::vector<std::string>({"Tutorial_Resource", "Tutorial_Recruitment"}));

    for (int32_t phase = 10; phase < CWorld::TUTORIAL_PHASE_COUNT; ++phase) {
        m_World->OnTutorialPhase(CWorld::TUTORIAL_PHASE_NAMES[phase], 0);
    }
    EXPECT_EQ(m_World->TutorialPhase, 12) << "every name recorded closes the pages";
}

TEST_F(WorldTutorialAmbienceTest, OutsideTheTutorialNothingIsRecorded)
{
    // The same call as in the first phase test, with only the shell's answer changed, so any
    // difference comes from IsTutorial().
    m_Shell.m_Tutorial = false;
    m_World->OnTutorialPhase("TutorialPhase_BuildCity", 0);
    EXPECT_FALSE(Local().HasSeenFirstTimeEvent("TutorialPhase_BuildCity"));
    EXPECT_EQ(m_World->TutorialPhase, 0);
    EXPECT_TRUE(HelpPagesShown().empty());
    EXPECT_TRUE(Calls("ShowStatusMessage").empty());
}

TEST_F(WorldTutorialAmbienceTest, PlayTimeKeepsTheFractionAcrossTheCarry)
{
    // Each row gives the clock before, the frame length and the clock after. In the last row 185
    // seconds are 3 minutes and 5 seconds, and 58 + 3 = 61 minutes become 1 hour and 1 minute.
    const struct
    {
        float seconds;
        int32_t minutes;
        int32_t hours;
        float frame;
        float wantSeconds;
        int32_t wantMinutes;
        int32_t wantHours;
    } cases[] = {
        {59.5f, 0, 0, 1.0f, 0.5f, 1, 0},     // the half second is kept
        {30.0f, 59, 2, 45.25f, 15.25f, 0, 3}, // a minute's carry makes an hour
        {10.0f, 5, 0, 0.02f, 10.02f, 5, 0},   // a frame below the minute only adds
        {0.0f, 58, 0, 185.0f, 5.0f, 1, 1},    // a long frame carries several minutes
    };
    for (const auto& c : cases) {
        m_World->PlayTimeSeconds = c.seconds;
        m_World->PlayTimeMinutes = c.minutes;
        m_World->PlayTimeHours = c.hours;
        m_World->AddPlayTime(c.frame);
        EXPECT_NEAR(m_World->PlayTimeSeconds, c.wantSeconds, 1e-3f) << c.seconds << " + " << c.frame;
        EXPECT_EQ(m_World->PlayTimeMinutes, c.wantMinutes) << c.seconds << " + " << c.frame;
        EXPECT_EQ(m_World->PlayTimeHours, c.wantHours) << c.seconds << " + " << c.frame;
    }
}

TEST_F(WorldTutorialAmbienceTest, GameStartTimeIsTakenOnceUntilReset)
{
    m_World->GameStartTimeSet = 0;
    const int32_t first = m_World->GetGameStartTime();
    EXPECT_EQ(m_World->GameStartTimeSet, 1);
    // Moving the stored time back by 100 tells the two outcomes apart: reading the clock again
    // would give about first, not first - 100.
    m_World->GameStartTime = first - 100;   // a later call keeps what is stored
    EXPECT_EQ(m_World->GetGameStartTime(), first - 100);
}

TEST_F(WorldTutorialAmbienceTest, AmbientLoopChangesOnTheTwentySecondCallAndAtOnceWhenForced)
{
    m_World->LocalPlayerIndex = -1;   // the neutral group
    m_World->MusicRandom.Seed(5);
    m_World->UpdateAmbientSound(0);
    ASSERT_EQ(Calls("PlaySound").size(), 1u) << "a new world changes the loop at once";
    const std::string neutral = Calls("PlaySound").front();
    EXPECT_TRUE(neutral == "PlaySound BarrenForest_Loop|0|0" || neutral == "PlaySound BlowingWinds_Loop|0|0" ||
                neutral == "PlaySound Grasslands_Loop|0|0")
        << neutral;
    // The count starts after the change above, so 21 quiet calls are followed by a change on the
    // 22nd.
    for (int32_t call = 0; call < 21; ++call) {
        m_World->UpdateAmbientSound(0);
    }
    EXPECT_EQ(Calls("PlaySound").size(), 1u) << "twenty-one calls only count";
    m_World->UpdateAmbientSound(0);
    EXPECT_EQ(Calls("PlaySound").size(), 2u);
    // Comes right after a change, so the count cannot be the cause: only the argument forces it.
    // The step is back at 0 afterwards.
    m_World->UpdateAmbientSound(1);
    EXPECT_EQ(Calls("PlaySound").size(), 3u);
    EXPECT_EQ(m_World->AmbientSoundStep, 0);
}

TEST_F(WorldTutorialAmbienceTest, AnEmpireWithoutCitiesHearsItsForests)
{
    MakeLocalEmpire();
    // The loop is picked at random, so twenty seeds, each with a forced change, give a wrong pick
    // many chances to show.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        m_World->MusicRandom.Seed(seed);
        m_World->UpdateAmbientSound(1);
    }
    for (const std::string& call : Calls("PlaySound")) {
        EXPECT_TRUE(call == "PlaySound BarrenForest_Loop|0|0" || call == "PlaySound EvilForest_Loop|0|0") << call;
    }
}
