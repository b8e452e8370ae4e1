/*
 * Runs the trigger results of kinds 7, 13, 14 and 17 against a small test world and checks what
 * they leave behind. The fixture swaps in an end-of-game shell that records outcomes, holds one
 * campaign def and sends saves to a scratch folder. A test builds results from field lists, runs
 * them, then reads the world's end state, the campaign log, the campaign's texts and the recorded
 * outcomes. Results run outside a campaign unless the test calls PlayCampaign first, and that
 * choice decides whether a victory or loss ends the game.
 */
#include "game/Triggers/TriggerResultCampaignEnd.h"

#include "engine/Core/SaveArchive.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/SaveGameFileSetup.h"
#include "game/Triggers/CampaignDef.h"
#include "game/Triggers/TriggerResultEndCampaignChapter.h"
#include "game/Triggers/TriggerResultSaveGame.h"
#include "game/World/IGameEndShell.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Triggers/TriggerTestWorld.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The campaign answers stay the default's; the end-of-game window is counted.
class CCountingGameEndShell : public IGameEndShell
{
public:
    // Keeps one entry per call, so a test can check both how often the window was asked for and
    // with which outcome.
    void ShowGameOverWindow(int32_t outcome, int32_t /*localPlayerIndex*/) override { outcomes.push_back(outcome); }

    std::vector<int32_t> outcomes;
};

class CampaignResultsTest : public TriggerTest
{
protected:
    void SetUp() override
    {
        // Installed before the world exists and taken back after it is
        // gone: the world's computer-player thread asks for it.
        SetGameEndShell(&m_Shell);
        TriggerTest::SetUp();
        m_Campaign = new CCampaignDef();
        m_Campaign->SetKeepAlive(0);
        // This reference is the fixture's own and is paired with the Release in TearDown.
        m_Campaign->AddRef();
        m_Campaign->SetInternalName("Test_Scenario", 1);
        setenv("SUNDERMOOR_USER_DIR", m_User.Path().c_str(), 1);
        // The saves go where the shell's manager puts them.
        InstallSaveGameFileManager(m_User.Path() + "/Saves");
    }

    void TearDown() override
    {
        RemoveSaveGameFileManager();
        unsetenv("SUNDERMOOR_USER_DIR");
        // PlayCampaign passed m_Campaign to this context, so the context is reset while the
        // fixture still holds its reference.
        GetShellGameContext().ResetAll();
        m_Campaign->Release();
        TriggerTest::TearDown();
        SetGameEndShell(nullptr);
    }

    void PlayCampaign()
    {
        GetShellGameContext().SetGameType(IGameContext::GAME_CAMPAIGN);
        GetShellGameContext().SetCampaign(m_Campaign);
    }

    // Attach takes over the reference that CreateTriggerResult hands out, so the returned pointer
    // is the sole owner. Fields are set in list order and each must be accepted; a refused one is
    // reported by name and the rest are still set.
    SmartPtr<CGameTriggerResult> Result(int32_t kind, std::initializer_list<std::pair<const char*, const char*>> fields)
    {
        SmartPtr<CGameTriggerResult> result;
        result.Attach(CreateTriggerResult(kind));
        for (const auto& field : fields) {
            EXPECT_EQ(result->SetField(field.first, field.second), 1) << field.first;
        }
        return result;
    }

    size_t LogSize() { return Manager().GetCampaignLog().size(); }

    // Installed by address in SetUp, so TearDown has to clear the shell before this member is
    // destroyed.
    CCountingGameEndShell m_Shell;
    CCampaignDef* m_Campaign = nullptr;
    CScratchFolder m_User;
};
} // namespace

TEST_F(CampaignResultsTest, KindsCarryTheirFieldsThroughASavedGame)
{
    struct SCase
    {
        int32_t kind;
        // An initializer_list only points to its elements. They live as long as the cases table,
        // which is brace-initialised in place, so a copied case must not outlive it.
        std::initializer_list<std::pair<const char*, const char*>> fields;
    };
    const SCase cases[] = {
        {7, {{"NextChapter", "Ch2"}, {"GameSaveName", "Save1"}, {"LogText", "ends"}, {"NotifierTileX", "3"},
             {"NotifierTileY", "4"}}},
        {13, {{"VictoryText", "won"}, {"LogText", "log"}, {"NotifierTileX", "5"}, {"NotifierTileY", "6"}}},
        {14, {{"LossText", "lost"}, {"LogText", "log"}, {"NotifierTileX", "7"}, {"NotifierTileY", "8"}}},
        {17, {{"SaveName", "Named"}, {"NotifierTileX", "1"}, {"NotifierTileY", "2"}}},
    };
    for (const SCase& c : cases) {
        SmartPtr<CGameTriggerResult> written = Result(c.kind, c.fields);
        EXPECT_EQ(written->GetResultType(), c.kind);
        const std::vector<uint8_t> bytes = SaveToBytes(*written, TEST_ARCHIVE_VERSION);
        SmartPtr<CGameTriggerResult> read;
        read.Attach(CreateTriggerResult(c.kind));
        ASSERT_EQ(LoadFromBytes(*read, bytes), 1) << c.kind;
        // Comparing the bytes of a second save covers every written field at once, without a
        // getter for each.
        EXPECT_EQ(SaveToBytes(*read, TEST_ARCHIVE_VERSION), bytes) << c.kind;
        // A stream cut short fails the load.
        SmartPtr<CGameTriggerResult> cut;
        cut.Attach(CreateTriggerResult(c.kind));
        EXPECT_EQ(LoadFromBytes(*cut, std::vector<uint8_t>(bytes.begin(), bytes.end() - 2)), 0) << c.kind;
    }
}

TEST_F(CampaignResultsTest, VictoryAndLossOutsideACampaignOnlyLog)
{
    SmartPtr<CGameTriggerResult> victory = Result(13, {{"VictoryText", "won"}, {"LogText", "victory log"}});
    SmartPtr<CGameTriggerResult> loss = Result(14, {{"LossText", "lost"}, {"LogText", "loss log"}});
    // Run answers 1 although the game goes on: the return value does not say whether the game
    // ended.
    EXPECT_EQ(victory->Run(nullptr, nullptr), 1);
    EXPECT_EQ(loss->Run(nullptr, nullptr), 1);
    EXPECT_EQ(LogSize(), 2u);
    EXPECT_EQ(m_World->GameEndState.load(), CWorld::OUTCOME_RUNNING);
    EXPECT_TRUE(m_Shell.outcomes.empty());
}

TEST_F(CampaignResultsTest, LossEndsTheScenarioAndALaterVictoryChangesNothing)
{
    PlayCampaign();
    // Gives the win text a known value, so the check after the late victory can show that "too
    // late" never replaced it.
    m_Campaign->SetField("YouWinText", "default win");
    SmartPtr<CGameTriggerResult> loss = Result(14, {{"LossText", "The fords have fallen."}, {"LogText", "lost"}});
    SmartPtr<CGameTriggerResult> victory = Result(13, {{"VictoryText", "too late"}, {"LogText", "won"}});
    EXPECT_EQ(loss->Run(nullptr, nullptr), 1);
    EXPECT_EQ(m_World->GameEndState.load(), CWorld::OUTCOME_DEFEAT);
    // The loss writes its own text into the campaign def.
    EXPECT_EQ(m_Campaign->GetYouLoseText(), "The fords have fallen.");
    ASSERT_EQ(m_Shell.outcomes.size(), 1u);

    // The outcome is decided: the victory logs and does nothing more; a
    // second loss does not end the game twice.
    EXPECT_EQ(victory->Run(nullptr, nullptr), 1);
    EXPECT_EQ(loss->Run(nullptr, nullptr), 1);
    EXPECT_EQ(m_World->GameEndState.load(), CWorld::OUTCOME_DEFEAT);
    EXPECT_EQ(m_Campaign->GetYouWinText(), "default win");
    EXPECT_EQ(m_Shell.outcomes.size(), 1u);
    // Three runs, three entries: loss, victory, loss again. Logging does not depend on the outcome
    // still being open.
    EXPECT_EQ(LogSize(), 3u);
}

TEST_F(CampaignResultsTest, VictoryAsksForTheNextScenarioOrEndsWithTheGameOverWindow)
{
    CTestLog log;
    PlayCampaign();
    SmartPtr<CGameTriggerResult> victory = Result(13, {{"VictoryText", "The exiles hold the fords."}});
    // A next scenario that does not exist: the campaign ends here.
    m_Campaign->SetField("NextCampaignScenario", "No_Such_Scenario");
    EXPECT_EQ(victory->Run(nullptr, nullptr), 1);
    EXPECT_EQ(m_World->GameEndState.load(), CWorld::OUTCOME_CAMPAIGN);
    EXPECT_EQ(m_Campaign->GetYouWinText(), "The exiles hold the fords.");
    EXPECT_EQ(log.Count("ERROR: the next campaign scenario 'No_Such_Scenario' does not exist"), 1u);
    ASSERT_EQ(m_Shell.outcomes.size(), 1u);
    // The window gets the same outcome that was stored in the world.
    EXPECT_EQ(m_Shell.outcomes[0], CWorld::OUTCOME_CAMPAIGN);
    // The missing scenario must not stay behind as a pending one, or the shell would have a next
    // scenario to go to.
    EXPECT_FALSE(GetShellGameContext().HasNextScenario());
    // The player was recorded to be carried over all the same.
    EXPECT_TRUE(GetShellGameContext().HasCampaignProgression());
}

TEST_F(CampaignResultsTest, ChapterEndAndNamedSavesSaveOnlyUnderPlainNames)
{
    CTestLog log;
    // Kind 7 without GameSaveName; PlayCampaign is not called anywhere in this test.
    SmartPtr<CGameTriggerResult> silent = Result(7, {{"LogText", "chapter"}});
    EXPECT_EQ(silent->Run(nullptr, nullptr), 1);
    EXPECT_EQ(m_World->CampaignChapterEnded, 0) << "no save name: only the log entry";
    EXPECT_EQ(LogSize(), 1u);

    // Names from trigger files never leave the campaign save folder.
    SmartPtr<CGameTriggerResult> escaping = Result(7, {{"GameSaveName", "../Escape"}});
    // A refused save does not fail the chapter end: Run still answers 1 and the chapter counts as
    // ended. The named save of kind 17 differs, as its Run answers 0 when nothing was saved.
    EXPECT_EQ(escaping->Run(nullptr, nullptr), 1);
    EXPECT_EQ(m_World->CampaignChapterEnded, 1);
    for (const char* name : {"../Escape", "a/b", ""}) {
        SmartPtr<CGameTriggerResult> named = Result(17, {});
        // Set here and not through Result, so that the answer of SetField for these names is not
        // part of the test.
        named->SetField("SaveName", name);
        EXPECT_EQ(named->Run(nullptr, nullptr), 0) << name;
    }
    // One hit comes from the chapter end and one from the first pass of the loop. A message about
    // 'a/b' quotes that name and does not match.
    EXPECT_EQ(log.Count("ERROR: SaveCampaignGame: '../Escape' is no plain save name"), 2u);
    // Looks directly under Saves, where one step up from a folder inside it would land.
    EXPECT_FALSE(std::filesystem::exists(m_User.Path() + "/Saves/Escape.OrvSav"));

    // A plain name is saved when there is a game to save; this world has no
    // map settings, so the save fails and says so.
    SmartPtr<CGameTriggerResult> plain = Result(17, {{"SaveName", "Plain"}});
    EXPECT_EQ(plain->Run(nullptr, nullptr), 0);
    // The searched text stops before the target, which lies in the scratch folder and is not
    // fixed.
    EXPECT_EQ(log.Count("ERROR: SaveCampaignGame: the game could not be saved into"), 1u);
}
