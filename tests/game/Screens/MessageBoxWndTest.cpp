#include "game/Screens/MessageBoxWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/MWinDeletionList.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A box's record that keeps the answers it was given.
class CAnsweredMessage : public CMessageData
{
public:
    void OnResult(MWin* /*window*/, int32_t result) override { m_Results.push_back(result); }
    std::vector<int32_t> m_Results;
};

// The install's layout of the box, the game's popup manager over a plain root.
class MessageBoxWndTest : public ::testing::Test
{
protected:
    MessageBoxWndTest() : m_Manager(&m_Root)
    {
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        SetOrvanePopupManager(&m_Manager);
    }
    ~MessageBoxWndTest() override
    {
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        for (uint32_t i = 0; i < m_Root.GetChildCount(); ++i) {
            m_Root.GetChildAt(i)->DeleteAllChildren();
        }
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
    }

    static SmartPtr<CAnsweredMessage> Message(const char* title, const char* picture)
    {
        SmartPtr<CAnsweredMessage> message(new CAnsweredMessage());
        message->SetTitle(title);
        message->SetMessageText("text");
        message->SetPicture(picture);
        return message;
    }

    MWin m_Root;
    COrvanePopupManager m_Manager;
};
} // namespace

TEST_F(MessageBoxWndTest, AnAnswerReachesTheRecordAndTheNextBoxOpensInTheSameWindow)
{
    CTestLog log;
    CMessageBoxWnd* box = new CMessageBoxWnd(&m_Root);
    ASSERT_EQ(GetMessageBoxWnd(), box);
    SmartPtr<CAnsweredMessage> first = Message("First", "Gfx/Icons/Anti_Icon.png");
    SmartPtr<CAnsweredMessage> second = Message("Second", "");
    QueueGamePopup(61, first.Get(), false);
    QueueGamePopup(61, second.Get(), false);
    m_Manager.Update();
    ASSERT_FALSE(box->IsHidden(false)) << "the layout is the install's";
    ASSERT_NE(box->GetStaticText(CMessageBoxWnd::CONTROL_TITLE), nullptr);
    EXPECT_STREQ(box->GetStaticText(CMessageBoxWnd::CONTROL_TITLE), "First");
    EXPECT_FALSE(box->IsControlHidden(CMessageBoxWnd::CONTROL_PICTURE));
    EXPECT_TRUE(box->IsControlHidden(CMessageBoxWnd::CONTROL_CANCEL));

    box->OnAccept(box, 0, 0);
    EXPECT_EQ(first->m_Results, std::vector<int32_t>{CMessageBoxWnd::RESULT_OK});
    EXPECT_FALSE(box->IsHidden(false));
    EXPECT_STREQ(box->GetStaticText(CMessageBoxWnd::CONTROL_TITLE), "Second");
    EXPECT_TRUE(box->IsControlHidden(CMessageBoxWnd::CONTROL_PICTURE)) << "no picture named";

    box->OnCancel(box, 0, 0);
    EXPECT_EQ(second->m_Results, std::vector<int32_t>{CMessageBoxWnd::RESULT_CANCEL});
    EXPECT_TRUE(box->IsHidden(false));
    m_Manager.Update();
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
    EXPECT_EQ(m_Manager.GetCurrentPopupId(), -1);
    EXPECT_EQ(log.Count("WARNING"), 0u) << "every control the box sets is in its layout\n" << log.Read();
}
