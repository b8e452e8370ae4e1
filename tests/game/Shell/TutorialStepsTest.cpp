/*
 * Checks what a tutorial step puts before the player, and which tiles it uncovers. Most checks run
 * in a world without a map, where a recording presentation keeps each call as text, and the text
 * tables answer with the keys themselves, so expected calls can be spelled out from key names. The
 * last test needs real tiles and fog, so it plays on the live sample game instead. Steps are
 * numbered from 0 to 11; anything outside that range just hides the status line.
 */
#include "game/Shell/TutorialSteps.h"

#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/game/Shell/ShellTestGame.h"
#include "tests/game/World/TestTextTables.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A world without a map, its local player 0, and tutorial texts that answer
// with their own keys.
class TutorialStepsTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // The first player added gets index 0, which the next line makes the local one; the phase
        // test reaches the player through it.
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
        m_World->LocalPlayerIndex = 0;
        std::vector<std::string> keys;
        // The order is that of the step numbers: "GetGoodieHut" stands at position 4 and is step 4
        // in the table below.
        for (const char* objective :
             {"BuildYourFirstCity", "BuildYourFirstImprovement", "ResearchMining", "CastCitySpell", "GetGoodieHut",
              "QueuePioneer", "AdjustTaxes", "BuildPioneer", "BuildOutpost", "BuildMine", "RecruitChampion",
              "KillBandits"}) {
            keys.push_back(objective);
            keys.push_back(std::string(objective) + "_Title");
            keys.push_back(std::string(objective) + "_Msg");
        }
        // The outpost's report has a text of its own, while the other two reports reuse their
        // objective's title.
        keys.push_back("BuildOutpost_EventText");
        std::string text = "[TABLEALIAS Tutorial]\n";
        for (const std::string& key : keys) {
            // Each entry's value is its key, as in "[BuildMine_Title] BuildMine_Title", so a
            // recorded call shows which key was looked up.
            text += "[" + key + "] " + key + "\n";
        }
        m_Texts.Read(text);
    }

    std::vector<std::string>& Calls() { return m_Presentation.m_Presentation.m_Calls; }

    CTestTextTables m_Texts;
    CScopedRecordingPresentation m_Presentation;
};
} // namespace

TEST_F(TutorialStepsTest, EachStepShowsItsObjectiveMessageAndPlace)
{
    struct SCase
    {
        int32_t step;
        const char* objective;
        const char* picture;
        const char* helpPage;   // null: the message without a link
        const char* report;     // the turn report's text, null for none
    };
    // Steps 2, 3 and 6 have no row here, though their texts are loaded.
    const SCase cases[] = {
        {0, "BuildYourFirstCity", "Gfx\\Screens\\SMTutorial_Settle.png", "Tutorial_WelcomeToTheTutorialMap", nullptr},
        {1, "BuildYourFirstImprovement", "Gfx\\Screens\\SMTutorial_BuildImprovement.png", "Tutorial_FirstBuild",
         nullptr},
        {4, "GetGoodieHut", "Gfx\\Screens\\SMTutorial_GetGoodieHut.png", "Tutorial_Goodiehuts", nullptr},
        {5, "QueuePioneer", "Gfx\\Screens\\SMTutorial_BuildPioneer.png", "Tutorial_FirstTrain", nullptr},
        {7, "BuildPioneer", "Gfx\\Screens\\SMTutorial_Explore.png", nullptr, nullptr},
        {8, "BuildOutpost", "Gfx\\Screens\\SMTutorial_BuildOutpost.png", "Tutorial_FirstPioneer",
         "BuildOutpost_EventText"},
        {9, "BuildMine", "Gfx\\Screens\\SMTutorial_BuildMine.png", "Tutorial_Resource", nullptr},
        {10, "RecruitChampion", "Gfx\\Screens\\SMTutorial_Champion.png", "Tutorial_Recruitment",
         "RecruitChampion_Title"},
        {11, "KillBandits", "Gfx\\Screens\\SMTutorial_Bandits.png", "Tutorial_Enemies", "KillBandits_Title"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.step);
        // The recorder lives as long as the test, so calls of the previous step must go first.
        Calls().clear();
        ShowTutorialStep(c.step);
        const std::string objective = c.objective;
        std::vector<std::string> expected = {"ShowStatusMessage " + objective};
        const std::string message = objective + "_Title|" + objective + "_Msg|" + c.picture;
        expected.push_back(c.helpPage != nullptr ? "ShowNamedAIMessage " + message + "|" + c.helpPage
                                                 : "ShowAIMessage " + message);
        // Guards the iterator range below, which would run past the end if fewer than two calls
        // were recorded.
        ASSERT_GE(Calls().size(), expected.size());
        // The status line must come first and the message second; later calls, such as reports,
        // are judged separately.
        EXPECT_EQ(std::vector<std::string>(Calls().begin(), Calls().begin() + 2), expected);

        std::vector<std::string> reports;
        for (const std::string& call : Calls()) {
            if (call.rfind("ShowReportItem ", 0) == 0) {
                // The prefix is 15 characters long, so the cut runs from there to the first bar:
                // "ShowReportItem KillBandits_Title|..." gives "KillBandits_Title".
                reports.push_back(call.substr(15, call.find('|') - 15));
            }
        }
        // Comparing whole lists also catches a report shown twice, or one shown by a step that
        // should have none.
        EXPECT_EQ(reports, c.report != nullptr ? std::vector<std::string>{c.report} : std::vector<std::string>{});
    }
}

TEST_F(TutorialStepsTest, PastTheLastStepOnlyTheStatusLineIsHidden)
{
    for (int32_t step : {12, 13, -1}) {
        Calls().clear();
        ShowTutorialStep(step);
        // The full list is compared, so a message or report beside the hiding would fail too.
        EXPECT_EQ(Calls(), std::vector<std::string>{"HideStatusMessage"}) << step;
    }
}

TEST_F(TutorialStepsTest, ReachingEveryPhaseHidesTheObjective)
{
    // Marks each phase as seen by its event name, so that the computed phase lies past the last
    // step.
    for (int32_t phase = 0; phase < CWorld::TUTORIAL_PHASE_COUNT; ++phase) {
        m_World->GetLocalPlayer()->AddSeenEvent(CWorld::TUTORIAL_PHASE_NAMES[phase]);
    }
    ShowTutorialStep(m_World->ComputeTutorialPhase());
    EXPECT_EQ(Calls().back(), "HideStatusMessage");
}

namespace
{
// Adds nothing to its base; the class gives these tests a suite name of their own, as TEST_F takes
// it from the fixture.
class TutorialStepPlacesTest : public CShellTestGame
{
};
} // namespace

TEST_F(TutorialStepPlacesTest, TheChampionAndTheBanditsAreUncoveredForTheLocalPlayer)
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    ASSERT_NE(mapper, nullptr);
    struct SCase
    {
        int32_t step;
        int32_t x;
        int32_t y;
    };
    for (const SCase& c : {SCase{10, 35, 31}, SCase{11, 39, 36}}) {
        SCOPED_TRACE(c.step);
        ASSERT_TRUE(m_World->IsTileOnMap(c.x, c.y));
        // A fog alpha of 1 is full cover, and only a covered tile can show that the step uncovers
        // it. The skip returns from the whole test, not just from this round.
        if (mapper->GetTileFogAlpha(c.x, c.y, m_World->LocalPlayerIndex) < 1.0f) {
            GTEST_SKIP() << "the start already showed the place";
        }
        ShowTutorialStep(c.step);
        EXPECT_LT(mapper->GetTileFogAlpha(c.x, c.y, m_World->LocalPlayerIndex), 1.0f);
        // Two tiles along x must be clear as well: for step 10 that is (37, 31), for step 11 (41,
        // 36).
        EXPECT_LT(mapper->GetTileFogAlpha(c.x + 2, c.y, m_World->LocalPlayerIndex), 1.0f) << "radius 2";
    }
}
