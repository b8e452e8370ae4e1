/*
 * Feeds answers straight into the data objects of the front end's confirmation boxes, with no box
 * on screen, and checks what each answer changes. The effects are read from shared state: the
 * shell's closing flag, the world's end state, the game context and the popup queue. The fixture
 * installs its own shell and popup manager as globals before a test and takes them out afterwards.
 * Because the game context outlives a test, teardown also puts it back to a standard game with
 * nothing running.
 */
#include "game/Screens/FrontEndMessageBoxes.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/StringTableManager.h"
#include "game/OrvanePopupManager.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Triggers/CampaignDef.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The install's campaigns and the boxes' texts, an engine shell and the
// game's popup manager over a plain root.
class FrontEndMessageBoxesTest : public CDefinitionsTest
{
protected:
    // The base class sets up first, and the globals installed here point at members of this
    // fixture, so they hold only until TearDown clears them.
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        SetBasicGameShell(&m_Shell);
        GetStringTableManager().LoadFile(
            (std::string(GetTestDataDir()) + "/Data/English/TitleMessageBoxes.str").c_str());
        SetOrvanePopupManager(&m_Manager);
    }
    // Undoes SetUp in roughly the reverse order: the popup manager goes first, so nothing done
    // later in the teardown can queue into it, and the base class comes last.
    void TearDown() override
    {
        SetOrvanePopupManager(nullptr);
        // Only some tests create a world, so there may be none to destroy.
        if (GetWorld() != nullptr) {
            DestroyWorldObject();
        }
        // The context is shared between tests. The tutorial test leaves a campaign and the
        // campaign game type in it, and both would carry over into the next test without these
        // calls.
        CGameContext& context = GetShellGameContext();
        context.ResetAll();
        context.ClearCurrentGame();
        context.SetGameType(IGameContext::GAME_STANDARD);
        SetBasicGameShell(nullptr);
        CDefinitionsTest::TearDown();
    }

    // Lists the popup ids of the waiting requests, front of the queue first. An empty result means
    // no answer has opened a further popup.
    std::vector<int32_t> QueuedKinds() const
    {
        std::vector<int32_t> kinds;
        for (size_t i = 0; i < m_Manager.GetQueueLength(); ++i) {
            kinds.push_back(m_Manager.GetRequestAt(i).m_PopupId);
        }
        return kinds;
    }

    CEmptyGameShell m_Shell;
    MWin m_Root;
    // Declared after the root because it is built with the root's address; members are destroyed
    // in reverse, so the manager also goes before the window it points to.
    COrvanePopupManager m_Manager{&m_Root};
};
} // namespace

TEST_F(FrontEndMessageBoxesTest, EachBoxTakesItsTableTextsAndOnlyItsAgreeingAnswersAct)
{
    // Must exist before the first text lookup, as the check at the end of the test counts the
    // missing strings logged since then.
    CTestLog log;
    const char* const MEDALLION = "Cartography_Medallion_Full.png";
    struct SCase
    {
        const char* name;
        SmartPtr<CMessageBoxData> box;
        const char* table;
        const char* message;
        int32_t style;
        const char* picture;
    };
    // The exit box is listed twice because its argument picks the message: 1 takes the key
    // "Message", 0 takes "MessageAlternate", both under the same title.
    const SCase cases[] = {
        {"abandon", SmartPtr<CMessageBoxData>(new CConfirmAbandonCurrentGameMessageData(3)),
         CConfirmAbandonCurrentGameMessageData::TEXT_TABLE, "Message", MESSAGE_BOX_STYLE_YES_NO, MEDALLION},
        {"cancel, resign or quit", SmartPtr<CMessageBoxData>(new CCancelResignQuitMessageBoxData(0, 7)),
         CCancelResignQuitMessageBoxData::TEXT_TABLE, "Message", MESSAGE_BOX_STYLE_CANCEL_FORFEIT_LEAVE,
         MEDALLION},
        {"exit in a game", SmartPtr<CMessageBoxData>(new CConfirmExitGameMessageData(1)),
         CConfirmExitGameMessageData::TEXT_TABLE, "Message", MESSAGE_BOX_STYLE_YES_NO, MEDALLION},
        {"exit", SmartPtr<CMessageBoxData>(new CConfirmExitGameMessageData(0)),
         CConfirmExitGameMessageData::TEXT_TABLE, "MessageAlternate", MESSAGE_BOX_STYLE_YES_NO, MEDALLION},
        {"tutorial", SmartPtr<CMessageBoxData>(new CStartTutorialGameMessageBoxData()),
         CStartTutorialGameMessageBoxData::TEXT_TABLE, "Message", MESSAGE_BOX_STYLE_YES_NO, MEDALLION},
        {"retire", SmartPtr<CMessageBoxData>(new CConfirmRetireMessageData()),
         CConfirmRetireMessageData::TEXT_TABLE, "Message", MESSAGE_BOX_STYLE_YES_NO,
         "Tech_Administration.png"},
    };
    // The loop reads the end state through GetWorld(), so a world is needed; it also gives the
    // retire box something to change if it acted on a wrong answer.
    CreateWorldObject();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides use the same table lookup, so a missing key could give equal fallback texts
        // here. The log count after the loop is what catches that.
        EXPECT_EQ(c.box->GetTitle(), GetStringTableManager().GetString(c.table, "Title", 0, 0));
        EXPECT_EQ(c.box->GetMessageText(), GetStringTableManager().GetString(c.table, c.message, 0, 0));
        EXPECT_EQ(c.box->GetStyle(), c.style);
        EXPECT_EQ(c.box->GetPicture(), c.picture);
        // Automatic turns answer No; the three-button box waits for the
        // player, as Leave would quit an online game.
        EXPECT_EQ(c.box->GetAutoTurnResult(),
                  c.style == MESSAGE_BOX_STYLE_YES_NO ? int32_t(MESSAGE_BOX_RESULT_NO) : -1);
        // No, Cancel (also the three-button box's first, which reports
        // nothing) and the closing key answer nothing.
        for (const int32_t answer : {MESSAGE_BOX_RESULT_NO, MESSAGE_BOX_RESULT_CANCEL, MESSAGE_BOX_RESULT_OK}) {
            c.box->OnMessageBoxResult(nullptr, 0, answer);
        }
        // Queue, shell and world are shared by all the cases, so an unwanted effect of one box can
        // be reported again under later names. The first failing trace shows where it began.
        EXPECT_TRUE(QueuedKinds().empty());
        EXPECT_FALSE(m_Shell.IsClosing());
        // -1 is the end state of a world whose game has no outcome yet.
        EXPECT_EQ(GetWorld()->GameEndState.load(), -1);
    }
    EXPECT_EQ(log.Count("String Not Found"), 0u) << log.Read();
}

TEST_F(FrontEndMessageBoxesTest, YesExitsRetiresOrStartsTheTutorialScenario)
{
    SmartPtr<CMessageBoxData> exit(new CConfirmExitGameMessageData(0));
    exit->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    EXPECT_TRUE(m_Shell.IsClosing()) << "the shell's close of the main window";

    // One box object is answered twice, first without a world and then with one, so the lookup of
    // the world has to happen at the answer and not when the box is made.
    SmartPtr<CMessageBoxData> retire(new CConfirmRetireMessageData());
    retire->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);   // no world: nothing
    CreateWorldObject();
    retire->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    EXPECT_EQ(GetWorld()->GameEndState.load(), CWorld::OUTCOME_RETIRED);

    // The campaigns have to be read before the answer, since the tutorial scenario is taken from
    // them.
    ReadXml(ReadDataFile("English/Campaigns.xml"), "Campaigns.xml");
    SmartPtr<CMessageBoxData> tutorial(new CStartTutorialGameMessageBoxData());
    tutorial->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    const CGameContext& context = GetShellGameContext();
    // Stops the test here if no campaign was set, as the next check dereferences it.
    ASSERT_NE(context.GetCampaign(), nullptr) << "the data holds the tutorial scenario";
    EXPECT_STREQ(context.GetCampaign()->GetInternalName(), CCampaignDef::TUTORIAL_SCENARIO);
    EXPECT_TRUE(context.IsTutorialCampaign());
    EXPECT_EQ(context.GetGameType(), IGameContext::GAME_CAMPAIGN);
}

TEST_F(FrontEndMessageBoxesTest, ForfeitAndLeaveBothResetTheGame)
{
    CGameContext& context = GetShellGameContext();
    // Each pass begins a new game, because the answer in the pass before has reset the context.
    for (const int32_t answer : {MESSAGE_BOX_RESULT_FORFEIT, MESSAGE_BOX_RESULT_LEAVE}) {
        SCOPED_TRACE(answer);
        context.BeginGame();
        context.SetWorldRunning(1);
        // Confirms there is a game to reset; otherwise the last check of the pass would hold
        // without the box doing anything.
        ASSERT_TRUE(context.IsGameInProgress());
        SmartPtr<CMessageBoxData> box(new CCancelResignQuitMessageBoxData(0, 7));
        box->OnMessageBoxResult(nullptr, 0, answer);
        EXPECT_FALSE(context.IsWorldRunning()) << "the game context is reset";
    }
}
