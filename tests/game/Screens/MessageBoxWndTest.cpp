#include "game/Screens/MessageBoxWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/ResourceManager.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/MessageBoxData.h"
#include "game/World/World.h"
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

// A box record that keeps its answers with the checkbox reported beside them.
class CAnsweredBox : public CMessageBoxData
{
public:
    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override
    {
        m_Texts.push_back(text != nullptr ? text : "(null)");
        m_Checkboxes.push_back(checkboxState);
        m_Results.push_back(result);
    }
    std::vector<std::string> m_Texts;
    std::vector<int32_t> m_Checkboxes;
    std::vector<int32_t> m_Results;
};

// The install's layout of the box, the game's popup manager over a plain root.
class MessageBoxWndTest : public ::testing::Test
{
protected:
    MessageBoxWndTest() : m_Manager(&m_Root)
    {
        // The install's pictures indexed, as the shell does: an earlier test's
        // scene may have left an empty global index, which finds no frame.
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddGraphicsResourceFolder((std::string(GetTestDataDir()) + "/Gfx").c_str());
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        GetStringTableManager().LoadFile((std::string(GetTestDataDir()) + "/Data/English/MessageBoxWnd.str").c_str());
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
        CResourceManager::ReleaseGlobal();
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

TEST_F(MessageBoxWndTest, TheStyleChoosesTheButtonsAndTheAnswerOfEachSide)
{
    struct SCase
    {
        const char* name;
        int32_t style;
        bool cancelShown;
        const char* cancelText;
        const char* acceptText;
        int32_t accepted;
        int32_t cancelled;
    };
    const SCase cases[] = {
        {"OK", MESSAGE_BOX_STYLE_OK, false, nullptr, "OK", MESSAGE_BOX_RESULT_OK, MESSAGE_BOX_RESULT_CANCEL},
        {"Yes/No", MESSAGE_BOX_STYLE_YES_NO, true, "No", "Yes", MESSAGE_BOX_RESULT_YES, MESSAGE_BOX_RESULT_NO},
        {"Accept/Cancel", MESSAGE_BOX_STYLE_ACCEPT_CANCEL, true, "Cancel", "Accept", MESSAGE_BOX_RESULT_ACCEPT,
         MESSAGE_BOX_RESULT_CANCEL},
        {"two texts", MESSAGE_BOX_STYLE_TWO_CUSTOM, true, "Stay", "Go", MESSAGE_BOX_RESULT_CUSTOM2,
         MESSAGE_BOX_RESULT_CUSTOM1},
    };
    CTestLog log;
    CMessageBoxWnd* box = new CMessageBoxWnd(&m_Root);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CAnsweredBox> first(new CAnsweredBox());
        SmartPtr<CAnsweredBox> second(new CAnsweredBox());
        for (CAnsweredBox* record : {first.Get(), second.Get()}) {
            record->SetTitle(c.name);
            record->SetStyle(c.style);
            record->SetButton1Text("Stay");
            record->SetButton2Text("Go");
            QueueGamePopup(61, record, false);
        }
        m_Manager.Update();
        ASSERT_FALSE(box->IsHidden(false));
        EXPECT_EQ(box->IsControlHidden(CMessageBoxWnd::CONTROL_CANCEL), !c.cancelShown);
        if (c.cancelShown) {
            EXPECT_STREQ(box->GetControl(CMessageBoxWnd::CONTROL_CANCEL)->GetText(), c.cancelText);
        }
        EXPECT_FALSE(box->IsControlHidden(CMessageBoxWnd::CONTROL_OK));
        EXPECT_STREQ(box->GetControl(CMessageBoxWnd::CONTROL_OK)->GetText(), c.acceptText);

        // The second button as pressed, then Esc through the box's key map.
        box->HandleMessage(box, MakeMWinMessage(MWIN_BUTTON_CLICKED, CMessageBoxWnd::CONTROL_OK), 0, 0);
        box->OnCancel(box, 0, 0);
        EXPECT_EQ(first->m_Results, std::vector<int32_t>{c.accepted});
        EXPECT_EQ(first->m_Texts, std::vector<std::string>{"(null)"}) << "the box has no text entry";
        EXPECT_EQ(second->m_Results, std::vector<int32_t>{c.cancelled});
        EXPECT_TRUE(box->IsHidden(false));
        m_Manager.Update();
        EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
    }
    EXPECT_EQ(log.Count("WARNING"), 0u) << log.Read();
}

TEST_F(MessageBoxWndTest, AQuestionIsAYesNoBoxAndOnlyItTakesTheKeysYAndN)
{
    CMessageBoxWnd* box = new CMessageBoxWnd(&m_Root);
    SmartPtr<CAnsweredBox> question(new CAnsweredBox());
    question->SetWaitForResult(1);
    EXPECT_EQ(question->GetStyle(), MESSAGE_BOX_STYLE_YES_NO);
    SmartPtr<CAnsweredBox> notice(new CAnsweredBox());
    SmartPtr<CAnsweredBox> secondQuestion(new CAnsweredBox());
    secondQuestion->SetWaitForResult(1);
    QueueGamePopup(61, question.Get(), false);
    QueueGamePopup(61, notice.Get(), false);
    QueueGamePopup(61, secondQuestion.Get(), false);
    m_Manager.Update();
    ASSERT_FALSE(box->IsHidden(false));

    box->OnResult3(box, 0, 0);
    EXPECT_EQ(question->m_Results, std::vector<int32_t>{MESSAGE_BOX_RESULT_YES});
    // A notice ignores both keys: hiding it unanswered would leave its
    // requester waiting.
    box->OnResult3(box, 0, 0);
    box->OnResult4(box, 0, 0);
    EXPECT_TRUE(notice->m_Results.empty());
    EXPECT_FALSE(box->IsHidden(false));
    box->OnAccept(box, 0, 0);
    EXPECT_EQ(notice->m_Results, std::vector<int32_t>{MESSAGE_BOX_RESULT_OK});
    box->OnResult4(box, 0, 0);
    EXPECT_EQ(secondQuestion->m_Results, std::vector<int32_t>{MESSAGE_BOX_RESULT_NO});
    EXPECT_TRUE(box->IsHidden(false));
}

TEST_F(MessageBoxWndTest, TheCheckboxStateIsReportedAsThePlayerLeftIt)
{
    CMessageBoxWnd* box = new CMessageBoxWnd(&m_Root);
    struct SCase
    {
        const char* name;
        int32_t initial;
        int toggles;
        int32_t reported;
    };
    const SCase cases[] = {
        {"untouched off", 0, 0, 0},
        {"untouched on", 1, 0, 1},
        {"toggled on", 0, 1, 1},
        {"toggled twice", 1, 2, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CAnsweredBox> record(new CAnsweredBox());
        record->SetCheckboxState(c.initial);
        QueueGamePopup(61, record.Get(), false);
        m_Manager.Update();
        ASSERT_FALSE(box->IsHidden(false));
        for (int i = 0; i < c.toggles; ++i) {
            box->HandleMessage(box, MakeMWinMessage(MWIN_BUTTON_CLICKED, CMessageBoxWnd::CONTROL_CHECKBOX), 0, 0);
        }
        EXPECT_TRUE(record->m_Results.empty()) << "the checkbox answers nothing";
        box->OnAccept(box, 0, 0);
        EXPECT_EQ(record->m_Checkboxes, std::vector<int32_t>{c.reported});
        m_Manager.Update();
    }
}

TEST_F(MessageBoxWndTest, AStyleOfTheThreeButtonWindowKeepsTheLastButtonsAndAnswersNothing)
{
    CTestLog log;
    CMessageBoxWnd* box = new CMessageBoxWnd(&m_Root);
    SmartPtr<CAnsweredBox> question(new CAnsweredBox());
    question->SetStyle(MESSAGE_BOX_STYLE_YES_NO);
    SmartPtr<CAnsweredBox> misplaced(new CAnsweredBox());
    misplaced->SetStyle(MESSAGE_BOX_STYLE_CANCEL_FORFEIT_LEAVE);
    QueueGamePopup(61, question.Get(), false);
    QueueGamePopup(61, misplaced.Get(), false);
    m_Manager.Update();
    box->OnAccept(box, 0, 0);
    ASSERT_FALSE(box->IsHidden(false));
    EXPECT_STREQ(box->GetControl(CMessageBoxWnd::CONTROL_OK)->GetText(), "Yes");
    EXPECT_STREQ(box->GetControl(CMessageBoxWnd::CONTROL_CANCEL)->GetText(), "No");
    EXPECT_EQ(log.Count("WARNING: CMessageBoxWnd: style 4"), 1u) << log.Read();
    box->OnAccept(box, 0, 0);
    EXPECT_TRUE(misplaced->m_Results.empty());
    EXPECT_TRUE(box->IsHidden(false)) << "the box still closes";
}

TEST_F(MessageBoxWndTest, AutomaticTurnsAnswerEachStyleAsEnterWould)
{
    struct SCase
    {
        const char* name;
        int32_t style;
        int32_t result;
    };
    const SCase cases[] = {
        {"OK", MESSAGE_BOX_STYLE_OK, MESSAGE_BOX_RESULT_OK},
        {"Yes/No", MESSAGE_BOX_STYLE_YES_NO, MESSAGE_BOX_RESULT_YES},
        {"Accept/Cancel", MESSAGE_BOX_STYLE_ACCEPT_CANCEL, MESSAGE_BOX_RESULT_ACCEPT},
        {"two texts", MESSAGE_BOX_STYLE_TWO_CUSTOM, MESSAGE_BOX_RESULT_CUSTOM2},
    };
    CMessageBoxWnd* box = new CMessageBoxWnd(&m_Root);
    CreateWorldObject();
    ASSERT_NE(GetWorld(), nullptr);
    GetWorld()->AutoTurn = 1;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CAnsweredBox> record(new CAnsweredBox());
        record->SetStyle(c.style);
        QueueGamePopup(61, record.Get(), false);
        m_Manager.Update();
        EXPECT_EQ(record->m_Results, std::vector<int32_t>{c.result});
        EXPECT_TRUE(box->IsHidden(false));
        m_Manager.Update();
        EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
    }
    DestroyWorldObject();
}

TEST_F(MessageBoxWndTest, TheCheckboxAndTheMedallionShowOnlyWhenTheRecordHasThem)
{
    struct SCase
    {
        const char* name;
        const char* checkboxTitle;
        bool medallionObject;
        const char* picture;
        bool checkboxShown;
        bool medallionShown;
        bool pictureShown;
    };
    const SCase cases[] = {
        {"a picture", "", false, "Gfx/Icons/Anti_Icon.png", false, false, true},
        {"a checkbox", "Disband the army too", false, "", true, false, false},
        {"the medallion before the picture", "", true, "Gfx/Icons/Anti_Icon.png", false, true, false},
    };
    CTestLog log;
    CMessageBoxWnd* box = new CMessageBoxWnd(&m_Root);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CAnsweredBox> record(new CAnsweredBox());
        record->SetCheckboxTitle(c.checkboxTitle);
        record->SetPicture(c.picture);
        if (c.medallionObject) {
            record->SetUnit(new CAnsweredBox());
        }
        QueueGamePopup(61, record.Get(), false);
        m_Manager.Update();
        ASSERT_FALSE(box->IsHidden(false));
        EXPECT_EQ(!box->IsControlHidden(CMessageBoxWnd::CONTROL_CHECKBOX), c.checkboxShown);
        EXPECT_EQ(!box->IsControlHidden(CMessageBoxWnd::CONTROL_CHECKBOX_TITLE), c.checkboxShown);
        if (c.checkboxShown) {
            EXPECT_STREQ(box->GetStaticText(CMessageBoxWnd::CONTROL_CHECKBOX_TITLE), c.checkboxTitle);
        }
        EXPECT_EQ(!box->IsControlHidden(CMessageBoxWnd::CONTROL_MEDALLION), c.medallionShown);
        EXPECT_EQ(!box->IsControlHidden(CMessageBoxWnd::CONTROL_PICTURE), c.pictureShown);
        EXPECT_TRUE(box->IsControlHidden(CMessageBoxWnd::CONTROL_HELP)) << "no item card to help with";
        box->OnAccept(box, 0, 0);
        m_Manager.Update();
    }
    EXPECT_EQ(log.Count("WARNING"), 0u) << "every control the box sets is in its layout\n" << log.Read();
}
