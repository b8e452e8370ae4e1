/*
 * Checks the OK-only notices of the game flow: the texts and picture each one carries, and what
 * the two opener functions put into the popup queue. The openers reach the queue through the
 * global popup manager, which the fixture points at its own member for the length of a test.
 * Nothing updates that manager, so the tests can inspect requests by position and answer a box by
 * calling its data object directly.
 */
#include "game/Screens/CannotAccessSpellScreenMsg.h"
#include "game/Screens/NetworkPlayMessageBoxes.h"
#include "game/Screens/SetResearchPathMsg.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/StringTableManager.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/KingdomWndMessageData.h"
#include "game/Shell/ScreenOpeners.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The install's texts of the notices and the game's popup manager over a
// plain root: requests stay queued, as no frame runs.
class GameFlowNoticesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The last table belongs to the failed-load notice, which has no table of its own and
        // borrows its texts from the multiplayer client.
        for (const char* file : {"SetResearchPathMessageBox.str", "CannotAccessSpellScreenMessageBox.str",
                                 "NetworkPlayMessageBoxes.str", "MultiplayerClient.str"}) {
            GetStringTableManager().LoadFile((std::string(GetTestDataDir()) + "/Data/English/" + file).c_str());
        }
        SetOrvanePopupManager(&m_Manager);
    }
    // The global must not keep pointing at the manager, which is destroyed with the fixture right
    // after this.
    void TearDown() override { SetOrvanePopupManager(nullptr); }

    // Looks up an expected text the way the notices' texts are stored, by table and key.
    static std::string Text(const char* table, const char* key)
    {
        return GetStringTableManager().GetString(table, key, 0, 0);
    }

    MWin m_Root;
    // Built with the root's address, so it has to stay declared below the root.
    COrvanePopupManager m_Manager{&m_Root};
};
} // namespace

// Every notice is an OK box of its own table's texts and picture, which
// automatic turns dismiss with OK.
TEST_F(GameFlowNoticesTest, EachNoticeTakesItsTableTextsAndPicture)
{
    // Starts before the lookups so that a key missing from a table is counted. Comparing the texts
    // alone might not show it, as both sides would get the same fallback.
    CTestLog log;
    struct SCase
    {
        const char* name;
        SmartPtr<CMessageBoxData> box;
        const char* table;
        const char* titleKey;
        const char* messageKey;
        const char* picture;
    };
    // Four notices use the keys "Title" and "Message"; the failed load uses "Error" and
    // "FailedToLoadSave", which is why the keys are part of each case.
    const SCase cases[] = {
        {"research path", SmartPtr<CMessageBoxData>(new CSetResearchPathMsg()), CSetResearchPathMsg::TEXT_TABLE,
         "Title", "Message", "CivWnd_ResearchTechnology.png"},
        {"no spell screen", SmartPtr<CMessageBoxData>(new CCannotAccessSpellScreenMsg()),
         CCannotAccessSpellScreenMsg::TEXT_TABLE, "Title", "Message", "CivWnd_StudySpells.png"},
        {"faction conflict", SmartPtr<CMessageBoxData>(new CQuickMatchFactionConflictData()),
         "QuickMatchFactionConflictMessageBox", "Title", "Message", "CivWnd_ResearchTechnology.png"},
        {"connection lost", SmartPtr<CMessageBoxData>(new CConnectionLostOrReconnecting()),
         "ConnectionLostOrReconnectingMessageBox", "Title", "Message", "CivWnd_ResearchTechnology.png"},
        {"failed load", SmartPtr<CMessageBoxData>(new CFailedToLoadMPSave()), "MultiplayerClient", "Error",
         "FailedToLoadSave", "CivWnd_ResearchTechnology.png"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.box->GetTitle(), Text(c.table, c.titleKey));
        EXPECT_EQ(c.box->GetMessageText(), Text(c.table, c.messageKey));
        EXPECT_EQ(c.box->GetPicture(), c.picture);
        EXPECT_EQ(c.box->GetStyle(), MESSAGE_BOX_STYLE_OK);
        EXPECT_EQ(c.box->GetAutoTurnResult(), MESSAGE_BOX_RESULT_OK);
    }
    EXPECT_EQ(log.Count("String Not Found"), 0u) << log.Read();
}

// OK, the Esc key's Cancel, or any other answer: the kingdom window follows
// on its research page, right behind the box on screen.
TEST_F(GameFlowNoticesTest, AnyAnswerToTheResearchReminderOpensTheResearchPageNext)
{
    for (const int32_t answer : {MESSAGE_BOX_RESULT_OK, MESSAGE_BOX_RESULT_CANCEL, MESSAGE_BOX_RESULT_YES}) {
        SCOPED_TRACE(answer);
        // Two notices are queued so that the position of the follow-up can be told. With the
        // reminder at 0 and the spell notice at 1, a follow-up placed right behind the reminder
        // lands at 1 and pushes the spell notice to 2; one added at the end would land at 2.
        ShowSetResearchPath();
        ShowCannotAccessSpellScreenMessage();
        ASSERT_EQ(m_Manager.GetQueueLength(), 2u);
        auto* reminder = dynamic_cast<CSetResearchPathMsg*>(m_Manager.GetRequestAt(0).GetMessageData());
        ASSERT_NE(reminder, nullptr);
        // Both notices go by the same popup kind, 61, so the kind cannot tell them apart; the cast
        // above proves that the reminder is in front.
        EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, 61);
        EXPECT_EQ(m_Manager.GetRequestAt(1).m_PopupId, 61);

        reminder->OnMessageBoxResult(nullptr, 0, answer);
        // Answering the data object does not take its own request out of the queue, so the length
        // goes from 2 to 3.
        ASSERT_EQ(m_Manager.GetQueueLength(), 3u);
        // Read only before the queue is emptied below, since the request goes away then.
        const CPopupRequest& kingdom = m_Manager.GetRequestAt(1);
        EXPECT_EQ(kingdom.m_PopupId, POPUP_KIND_KINGDOM);
        auto* page = dynamic_cast<CKingdomWndMessageData*>(kingdom.GetMessageData());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetContext(), CKingdomWndMessageData::CONTEXT_RESEARCH);
        EXPECT_EQ(page->GetPlayerIndex(), -1);
        // The next answer starts from an empty queue, or its check for two requests would not
        // hold.
        while (m_Manager.GetQueueLength() > 0) {
            m_Manager.RemoveRequestAt(0);
        }
    }
}

TEST_F(GameFlowNoticesTest, WithoutAPopupManagerNothingIsQueued)
{
    // Only the global pointer is cleared. The manager itself still exists, so its queue can be
    // read afterwards to show that the openers left it alone.
    SetOrvanePopupManager(nullptr);
    ShowSetResearchPath();
    ShowCannotAccessSpellScreenMessage();
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
}
