/*
 * Checks the plain message box, and the three-button one beside it, from a queued record to the
 * answer that record and the answer hook hear. Records go into the popup queue under id 61 for the
 * plain box or 62 for the three-button one, and an Update of the manager brings the box up. Input
 * is then simulated by button messages, by the operations behind the keys, or by the world's
 * automatic-turn flag. The recording classes and the global hook list collect the answers, which
 * the tests compare with tables of styles and inputs. The fixture sets up and tears down the
 * global managers, so the order of its steps matters.
 */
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
#include "game/PopupEvents.h"
#include "game/PopupWindows.h"
#include "game/Screens/MessageBox3ButtonWnd.h"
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
    // This record derives straight from CMessageData and hears only the window and the result. The
    // checkbox state and the text come with the CMessageBoxData callback used by the next class.
    void OnResult(MWin* /*window*/, int32_t result) override { m_Results.push_back(result); }
    std::vector<int32_t> m_Results;
};

// A box record that keeps its answers with the checkbox reported beside them.
class CAnsweredBox : public CMessageBoxData
{
public:
    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override
    {
        // The plain box passes a null text because it has no entry field. Storing "(null)" lets a
        // test tell that from an empty text, and avoids building a string from a null pointer.
        m_Texts.push_back(text != nullptr ? text : "(null)");
        m_Checkboxes.push_back(checkboxState);
        m_Results.push_back(result);
    }
    std::vector<std::string> m_Texts;
    std::vector<int32_t> m_Checkboxes;
    std::vector<int32_t> m_Results;
};

// What the answer hook heard: the record, the result and the checkbox.
struct SHeardAnswer
{
    // Kept only to compare identity with the record that was queued; it holds no reference.
    const CMessageData* record;
    int32_t result;
    int32_t checkbox;
    // Whether a text came at all; the pointer itself is not stored.
    bool hasText;
};
// The hook is a plain function without an object, so its findings need a global. The fixture
// clears it for each test, and the large table test clears it again for each row.
std::vector<SHeardAnswer> g_MessageBoxAnswers;

void RecordMessageBoxAnswer(const CMessageData* record, int32_t result, int32_t checkbox, const char* text)
{
    g_MessageBoxAnswers.push_back({record, result, checkbox, text != nullptr});
}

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
        // The folder is indexed after the global resource manager has been created, so that the
        // pictures land in the new index.
        AddGraphicsResourceFolder((std::string(GetTestDataDir()) + "/Gfx").c_str());
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        // Tables for both windows are loaded, since tests of this fixture open the three-button
        // box as well.
        for (const char* table : {"MessageBoxWnd", "MessageBox3ButtonWnd", "General"}) {
            GetStringTableManager().LoadFile(
                (std::string(GetTestDataDir()) + "/Data/English/" + table + ".str").c_str());
        }
        SetOrvanePopupManager(&m_Manager);
        // Emptied before the hook is installed, so a test starts with no answers from the one
        // before.
        g_MessageBoxAnswers.clear();
        SetMessageBoxAnswerHook(&RecordMessageBoxAnswer);
    }
    ~MessageBoxWndTest() override
    {
        // The hook goes first, so nothing that happens while the windows are torn down is
        // recorded.
        SetMessageBoxAnswerHook(nullptr);
        if (GetWorld() != nullptr) {
            DestroyWorldObject();
        }
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        // The contents of each window are deleted before the windows themselves, and the deferred
        // deletions are run before the caches empty. The global resource manager, created first in
        // the constructor, is released last.
        for (uint32_t i = 0; i < m_Root.GetChildCount(); ++i) {
            m_Root.GetChildAt(i)->DeleteAllChildren();
        }
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        CResourceManager::ReleaseGlobal();
    }

    // Builds a record without a style. An empty picture name gives a box without a picture.
    static SmartPtr<CAnsweredMessage> Message(const char* title, const char* picture)
    {
        SmartPtr<CAnsweredMessage> message(new CAnsweredMessage());
        message->SetTitle(title);
        message->SetMessageText("text");
        message->SetPicture(picture);
        return message;
    }

    // The manager is built from this window's address. Members are destroyed in reverse order, so
    // the root outlives it.
    MWin m_Root;
    COrvanePopupManager m_Manager;
};
} // namespace

TEST_F(MessageBoxWndTest, AnAnswerReachesTheRecordAndTheNextBoxOpensInTheSameWindow)
{
    CTestLog log;
    CMessageBoxWnd* box = new CMessageBoxWnd(&m_Root);
    // Constructing the box is enough for the global accessor to find it.
    ASSERT_EQ(GetMessageBoxWnd(), box);
    SmartPtr<CAnsweredMessage> first = Message("First", "Gfx/Icons/Anti_Icon.png");
    SmartPtr<CAnsweredMessage> second = Message("Second", "");
    // Both records wait in the queue together, and the single Update below shows only the first.
    QueueGamePopup(61, first.Get(), false);
    QueueGamePopup(61, second.Get(), false);
    m_Manager.Update();
    ASSERT_FALSE(box->IsHidden(false)) << "the layout is the install's";
    ASSERT_NE(box->GetStaticText(CMessageBoxWnd::CONTROL_TITLE), nullptr);
    EXPECT_STREQ(box->GetStaticText(CMessageBoxWnd::CONTROL_TITLE), "First");
    EXPECT_FALSE(box->IsControlHidden(CMessageBoxWnd::CONTROL_PICTURE));
    // A record of this basic kind gets just the OK button, yet OnCancel further down still reports
    // a cancel result.
    EXPECT_TRUE(box->IsControlHidden(CMessageBoxWnd::CONTROL_CANCEL));

    box->OnAccept(box, 0, 0);
    EXPECT_EQ(first->m_Results, std::vector<int32_t>{CMessageBoxWnd::RESULT_OK});
    // No Update was called since the answer: answering the first box opened the second by itself,
    // in the same window.
    EXPECT_FALSE(box->IsHidden(false));
    EXPECT_STREQ(box->GetStaticText(CMessageBoxWnd::CONTROL_TITLE), "Second");
    EXPECT_TRUE(box->IsControlHidden(CMessageBoxWnd::CONTROL_PICTURE)) << "no picture named";

    box->OnCancel(box, 0, 0);
    EXPECT_EQ(second->m_Results, std::vector<int32_t>{CMessageBoxWnd::RESULT_CANCEL});
    EXPECT_TRUE(box->IsHidden(false));
    // The queue length and the current id are read only after one more Update; an id of -1 then
    // means that no popup is current.
    m_Manager.Update();
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
    EXPECT_EQ(m_Manager.GetCurrentPopupId(), -1);
    EXPECT_EQ(log.Count("WARNING"), 0u) << "every control the box sets is in its layout\n" << log.Read();
}

TEST_F(MessageBoxWndTest, TheStyleChoosesTheButtonsTexts)
{
    struct SCase
    {
        const char* name;
        int32_t style;
        bool cancelShown;
        // Null where the button is hidden; the text is then not compared.
        const char* cancelText;
        const char* acceptText;
    };
    // The control named for Cancel carries the first custom text and the one named for OK the
    // second, hence "Stay" and "Go" in that order. The records of the other styles receive the
    // same two texts and must not show them.
    const SCase cases[] = {
        {"OK", MESSAGE_BOX_STYLE_OK, false, nullptr, "OK"},
        {"Yes/No", MESSAGE_BOX_STYLE_YES_NO, true, "No", "Yes"},
        {"Accept/Cancel", MESSAGE_BOX_STYLE_ACCEPT_CANCEL, true, "Cancel", "Accept"},
        {"two texts", MESSAGE_BOX_STYLE_TWO_CUSTOM, true, "Stay", "Go"},
    };
    CTestLog log;
    CMessageBoxWnd* box = new CMessageBoxWnd(&m_Root);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CAnsweredBox> first(new CAnsweredBox());
        SmartPtr<CAnsweredBox> second(new CAnsweredBox());
        // Two records of one style are queued, so the button texts are checked on a fresh opening
        // and again when the next box follows directly on an answer.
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

        // The second box opens in the same window as the first is answered.
        box->HandleMessage(box, MakeMWinMessage(MWIN_BUTTON_CLICKED, CMessageBoxWnd::CONTROL_OK), 0, 0);
        EXPECT_EQ(first->m_Texts, std::vector<std::string>{"(null)"}) << "the box has no text entry";
        ASSERT_FALSE(box->IsHidden(false));
        EXPECT_STREQ(box->GetControl(CMessageBoxWnd::CONTROL_OK)->GetText(), c.acceptText);
        // Besides testing the cancel path of the style, this closes the second box so the next
        // case starts from an empty queue.
        box->OnCancel(box, 0, 0);
        EXPECT_EQ(second->m_Results.size(), 1u);
        EXPECT_TRUE(box->IsHidden(false));
        m_Manager.Update();
        EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
    }
    EXPECT_EQ(log.Count("WARNING"), 0u) << log.Read();
}

TEST_F(MessageBoxWndTest, TheCheckboxStateIsReportedAsThePlayerLeftIt)
{
    CMessageBoxWnd* box = new CMessageBoxWnd(&m_Root);
    struct SCase
    {
        const char* name;
        int32_t initial;
        // How many times the checkbox is clicked before the box is accepted.
        int toggles;
        int32_t reported;
    };
    // Clicks flip the state the record started with: 1 clicked twice goes to 0 and back to 1. The
    // rows also catch a state carried over, since "untouched on" leaves the box at 1 and "toggled
    // on" must start again from 0 to report 1.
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
            // The click is sent straight to the box's message handler, so the test does not depend
            // on the checkbox being visible; these records set no title for it.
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
    // The question goes first so that the box has known button texts, "Yes" and "No", when the
    // misplaced style arrives.
    QueueGamePopup(61, question.Get(), false);
    QueueGamePopup(61, misplaced.Get(), false);
    m_Manager.Update();
    // Answers the question, which opens the misplaced record at once.
    box->OnAccept(box, 0, 0);
    ASSERT_FALSE(box->IsHidden(false));
    EXPECT_STREQ(box->GetControl(CMessageBoxWnd::CONTROL_OK)->GetText(), "Yes");
    EXPECT_STREQ(box->GetControl(CMessageBoxWnd::CONTROL_CANCEL)->GetText(), "No");
    // Logged exactly once, for the one record whose style this window does not handle.
    EXPECT_EQ(log.Count("WARNING: CMessageBoxWnd: style 4"), 1u) << log.Read();
    // Accepting would have meant Yes for the question before. The leftover buttons must not turn
    // into an answer for this record.
    box->OnAccept(box, 0, 0);
    EXPECT_TRUE(misplaced->m_Results.empty());
    EXPECT_TRUE(box->IsHidden(false)) << "the box still closes";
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
    // The three rows leave out one thing or another: the checkbox depends on its title, and a
    // medallion takes the place of the picture even when a picture is named.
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
            // Another record serves as the unit here; that an object is set is enough for the
            // medallion to show.
            record->SetUnit(new CAnsweredBox());
        }
        QueueGamePopup(61, record.Get(), false);
        m_Manager.Update();
        ASSERT_FALSE(box->IsHidden(false));
        EXPECT_EQ(!box->IsControlHidden(CMessageBoxWnd::CONTROL_CHECKBOX), c.checkboxShown);
        // The box and its caption are separate controls and have to appear and vanish together.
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

namespace
{
// What the player (or the automatic turns) does to a box.
enum EMessageBoxInput
{
    // The order of these values counts. The three buttons come first because the table test uses
    // them as an index from 0 to 2 and tests for them with a comparison, and BOX_INPUT_NAMES is
    // indexed by the whole list.
    BOX_INPUT_BUTTON_1,   // the left button: "MessageBox_Cancel_Button" or "MessageBox_Button_1"
    BOX_INPUT_BUTTON_2,   // "MessageBox_OK_Button" or "MessageBox_Button_2"
    BOX_INPUT_BUTTON_3,   // "MessageBox_Button_3"
    BOX_INPUT_ENTER,
    BOX_INPUT_ESC,
    BOX_INPUT_Y,
    BOX_INPUT_N,
    // Not a key or button: the world's flag is raised before the box is queued, and nothing is
    // pressed.
    BOX_INPUT_AUTO_TURN,
};

// One name for each input, in the order of the enum; they appear in the trace of a failing row.
const char* const BOX_INPUT_NAMES[] = {"button 1", "button 2", "button 3", "Enter",
                                       "Esc",      "Y",        "N",        "automatic turn"};

// Must differ from the real result codes, or a row expecting that code would be read as expecting
// silence.
constexpr int32_t NO_ANSWER = -1;

// The key maps call these operations for Esc, Enter, Y and N.
void PressMessageBoxKey(classEditFieldWin* window, EMessageBoxInput input)
{
    // Only the four keys are handled. Buttons are sent as messages by the caller, so a button
    // value passed here does nothing.
    switch (input) {
    case BOX_INPUT_ENTER:
        window->OnAccept(window, 0, 0);
        break;
    case BOX_INPUT_ESC:
        window->OnCancel(window, 0, 0);
        break;
    case BOX_INPUT_Y:
        window->OnResult3(window, 0, 0);
        break;
    case BOX_INPUT_N:
        window->OnResult4(window, 0, 0);
        break;
    default:
        break;
    }
}
} // namespace

// Every style in its window against every way of answering: the result the
// record hears (none at all where the table says so), whether the box
// closes, and the answer hook told once for each answer given. During
// automatic turns a notice is dismissed, a question declined, the two-text
// box takes its first text (the turn limit plays on) and a three-button box
// waits in the queue unshown.
TEST_F(MessageBoxWndTest, EachStyleAnswersEachButtonKeyAndAutomaticTurnAsTheTableSays)
{
    struct SCase
    {
        int32_t style;
        EMessageBoxInput input;
        int32_t result;   // NO_ANSWER: nothing reported
        // For an automatic turn this says whether the record leaves the queue, since the box is
        // expected to be hidden either way.
        bool closes;
    };
    // Closing and answering are separate matters. Button 1 of Cancel/Forfeit/Leave closes the box
    // and reports nothing, while Y on an OK box neither closes nor reports. The three-button
    // styles ignore all four keys, so only their buttons end them. In the two-text box Enter
    // counts as the second button and Esc as the first.
    const SCase cases[] = {
        {MESSAGE_BOX_STYLE_OK, BOX_INPUT_BUTTON_2, MESSAGE_BOX_RESULT_OK, true},
        {MESSAGE_BOX_STYLE_OK, BOX_INPUT_ENTER, MESSAGE_BOX_RESULT_OK, true},
        {MESSAGE_BOX_STYLE_OK, BOX_INPUT_ESC, MESSAGE_BOX_RESULT_CANCEL, true},
        {MESSAGE_BOX_STYLE_OK, BOX_INPUT_Y, NO_ANSWER, false},
        {MESSAGE_BOX_STYLE_OK, BOX_INPUT_N, NO_ANSWER, false},
        {MESSAGE_BOX_STYLE_OK, BOX_INPUT_AUTO_TURN, MESSAGE_BOX_RESULT_OK, true},
        {MESSAGE_BOX_STYLE_YES_NO, BOX_INPUT_BUTTON_1, MESSAGE_BOX_RESULT_NO, true},
        {MESSAGE_BOX_STYLE_YES_NO, BOX_INPUT_BUTTON_2, MESSAGE_BOX_RESULT_YES, true},
        {MESSAGE_BOX_STYLE_YES_NO, BOX_INPUT_ENTER, MESSAGE_BOX_RESULT_YES, true},
        {MESSAGE_BOX_STYLE_YES_NO, BOX_INPUT_ESC, MESSAGE_BOX_RESULT_NO, true},
        {MESSAGE_BOX_STYLE_YES_NO, BOX_INPUT_Y, MESSAGE_BOX_RESULT_YES, true},
        {MESSAGE_BOX_STYLE_YES_NO, BOX_INPUT_N, MESSAGE_BOX_RESULT_NO, true},
        {MESSAGE_BOX_STYLE_YES_NO, BOX_INPUT_AUTO_TURN, MESSAGE_BOX_RESULT_NO, true},
        {MESSAGE_BOX_STYLE_ACCEPT_CANCEL, BOX_INPUT_BUTTON_1, MESSAGE_BOX_RESULT_CANCEL, true},
        {MESSAGE_BOX_STYLE_ACCEPT_CANCEL, BOX_INPUT_BUTTON_2, MESSAGE_BOX_RESULT_ACCEPT, true},
        {MESSAGE_BOX_STYLE_ACCEPT_CANCEL, BOX_INPUT_ENTER, MESSAGE_BOX_RESULT_ACCEPT, true},
        {MESSAGE_BOX_STYLE_ACCEPT_CANCEL, BOX_INPUT_ESC, MESSAGE_BOX_RESULT_CANCEL, true},
        {MESSAGE_BOX_STYLE_ACCEPT_CANCEL, BOX_INPUT_Y, NO_ANSWER, false},
        {MESSAGE_BOX_STYLE_ACCEPT_CANCEL, BOX_INPUT_N, NO_ANSWER, false},
        {MESSAGE_BOX_STYLE_ACCEPT_CANCEL, BOX_INPUT_AUTO_TURN, MESSAGE_BOX_RESULT_CANCEL, true},
        {MESSAGE_BOX_STYLE_TWO_CUSTOM, BOX_INPUT_BUTTON_1, MESSAGE_BOX_RESULT_CUSTOM1, true},
        {MESSAGE_BOX_STYLE_TWO_CUSTOM, BOX_INPUT_BUTTON_2, MESSAGE_BOX_RESULT_CUSTOM2, true},
        {MESSAGE_BOX_STYLE_TWO_CUSTOM, BOX_INPUT_ENTER, MESSAGE_BOX_RESULT_CUSTOM2, true},
        {MESSAGE_BOX_STYLE_TWO_CUSTOM, BOX_INPUT_ESC, MESSAGE_BOX_RESULT_CUSTOM1, true},
        {MESSAGE_BOX_STYLE_TWO_CUSTOM, BOX_INPUT_Y, NO_ANSWER, false},
        {MESSAGE_BOX_STYLE_TWO_CUSTOM, BOX_INPUT_N, NO_ANSWER, false},
        {MESSAGE_BOX_STYLE_TWO_CUSTOM, BOX_INPUT_AUTO_TURN, MESSAGE_BOX_RESULT_CUSTOM1, true},
        {MESSAGE_BOX_STYLE_CANCEL_FORFEIT_LEAVE, BOX_INPUT_BUTTON_1, NO_ANSWER, true},
        {MESSAGE_BOX_STYLE_CANCEL_FORFEIT_LEAVE, BOX_INPUT_BUTTON_2, MESSAGE_BOX_RESULT_FORFEIT, true},
        {MESSAGE_BOX_STYLE_CANCEL_FORFEIT_LEAVE, BOX_INPUT_BUTTON_3, MESSAGE_BOX_RESULT_LEAVE, true},
        {MESSAGE_BOX_STYLE_CANCEL_FORFEIT_LEAVE, BOX_INPUT_ENTER, NO_ANSWER, false},
        {MESSAGE_BOX_STYLE_CANCEL_FORFEIT_LEAVE, BOX_INPUT_ESC, NO_ANSWER, false},
        {MESSAGE_BOX_STYLE_CANCEL_FORFEIT_LEAVE, BOX_INPUT_Y, NO_ANSWER, false},
        {MESSAGE_BOX_STYLE_CANCEL_FORFEIT_LEAVE, BOX_INPUT_N, NO_ANSWER, false},
        {MESSAGE_BOX_STYLE_CANCEL_FORFEIT_LEAVE, BOX_INPUT_AUTO_TURN, NO_ANSWER, false},
        {MESSAGE_BOX_STYLE_THREE_CUSTOM, BOX_INPUT_BUTTON_1, MESSAGE_BOX_RESULT_CUSTOM1, true},
        {MESSAGE_BOX_STYLE_THREE_CUSTOM, BOX_INPUT_BUTTON_2, MESSAGE_BOX_RESULT_CUSTOM2, true},
        {MESSAGE_BOX_STYLE_THREE_CUSTOM, BOX_INPUT_BUTTON_3, MESSAGE_BOX_RESULT_CUSTOM3, true},
        {MESSAGE_BOX_STYLE_THREE_CUSTOM, BOX_INPUT_ENTER, NO_ANSWER, false},
        {MESSAGE_BOX_STYLE_THREE_CUSTOM, BOX_INPUT_ESC, NO_ANSWER, false},
        {MESSAGE_BOX_STYLE_THREE_CUSTOM, BOX_INPUT_Y, NO_ANSWER, false},
        {MESSAGE_BOX_STYLE_THREE_CUSTOM, BOX_INPUT_N, NO_ANSWER, false},
        {MESSAGE_BOX_STYLE_THREE_CUSTOM, BOX_INPUT_AUTO_TURN, NO_ANSWER, false},
    };
    CTestLog log;
    // Both windows serve all rows, so each row must leave its window hidden and the queue empty
    // for the next.
    CMessageBoxWnd* twoButtons = new CMessageBoxWnd(&m_Root);
    CMessageBox3ButtonWnd* threeButtons = new CMessageBox3ButtonWnd(&m_Root);
    CreateWorldObject();
    ASSERT_NE(GetWorld(), nullptr);
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string("style ") + std::to_string(c.style) + ", " + BOX_INPUT_NAMES[c.input]);
        // Relies on the numbering of the styles: the two three-button styles must lie at or above
        // this one and the others below it. A new style has to keep to that split.
        const bool three = c.style >= MESSAGE_BOX_STYLE_CANCEL_FORFEIT_LEAVE;
        // The cast gives the conditional a common type; without it the two window pointers would
        // not convert to each other.
        classEditFieldWin* box = three ? static_cast<classEditFieldWin*>(threeButtons) : twoButtons;
        SmartPtr<CAnsweredBox> record(new CAnsweredBox());
        if (c.style == MESSAGE_BOX_STYLE_YES_NO) {
            record->SetWaitForResult(1);   // a question is a Yes/No box
        } else {
            record->SetStyle(c.style);
        }
        // Confirms that waiting for a result alone selected the Yes/No style, as the rows of that
        // style never call SetStyle.
        ASSERT_EQ(record->GetStyle(), c.style);
        record->SetButton1Text("Stay");
        record->SetButton2Text("Go");
        record->SetButton3Text("Leave it");
        // Set to 1 so the hook's checkbox value can be seen to come from the record and not from a
        // default of 0.
        record->SetCheckboxState(1);
        g_MessageBoxAnswers.clear();
        // Raised before the record is queued, because the manager looks at it as the box is due to
        // open.
        GetWorld()->AutoTurn = c.input == BOX_INPUT_AUTO_TURN ? 1 : 0;
        QueueGamePopup(three ? 62 : 61, record.Get(), false);
        m_Manager.Update();
        if (c.input == BOX_INPUT_AUTO_TURN) {
            // A second Update lets the record leave the queue once it has been answered. A
            // three-button record is still there afterwards, so the length stays 1.
            m_Manager.Update();
            EXPECT_EQ(m_Manager.GetQueueLength(), c.closes ? 0u : 1u);
            EXPECT_TRUE(box->IsHidden(false));
        } else {
            ASSERT_FALSE(box->IsHidden(false)) << "the layout is the install's";
            // Maps the button number to a control of the window in use. The third entry is the
            // same for both because no row of the plain box presses button 3.
            const uint32_t buttons[3] = {
                three ? CMessageBox3ButtonWnd::CONTROL_BUTTON_1 : CMessageBoxWnd::CONTROL_CANCEL,
                three ? CMessageBox3ButtonWnd::CONTROL_BUTTON_2 : CMessageBoxWnd::CONTROL_OK,
                CMessageBox3ButtonWnd::CONTROL_BUTTON_3};
            if (c.input <= BOX_INPUT_BUTTON_3) {
                ASSERT_FALSE(box->IsControlHidden(buttons[c.input]));
                box->HandleMessage(box, MakeMWinMessage(MWIN_BUTTON_CLICKED, buttons[c.input]), 0, 0);
            } else {
                PressMessageBoxKey(box, c.input);
            }
            EXPECT_EQ(box->IsHidden(false), c.closes);
        }
        // The record and the hook are both measured against this list: one result, or nothing for
        // NO_ANSWER.
        const std::vector<int32_t> expected =
            c.result == NO_ANSWER ? std::vector<int32_t>{} : std::vector<int32_t>{c.result};
        EXPECT_EQ(record->m_Results, expected);
        // This has to stop the test on a mismatch, since the checks below read the first element.
        ASSERT_EQ(g_MessageBoxAnswers.size(), expected.size()) << "the hook hears each answer once";
        if (!expected.empty()) {
            EXPECT_EQ(g_MessageBoxAnswers[0].record, record.Get());
            EXPECT_EQ(g_MessageBoxAnswers[0].result, c.result);
            EXPECT_EQ(g_MessageBoxAnswers[0].checkbox, 1);
            EXPECT_FALSE(g_MessageBoxAnswers[0].hasText) << "only the name box has a text";
        }
        // A box left open, or waiting, is let go before the next case.
        GetWorld()->AutoTurn = 0;
        // With the flag lowered, a three-button record that was waiting can now open. It is then
        // hidden without an answer like any other box still up, and the Update after that takes it
        // off the queue.
        m_Manager.Update();
        if (!box->IsHidden(false)) {
            box->Hide(true);
        }
        m_Manager.Update();
        ASSERT_EQ(m_Manager.GetQueueLength(), 0u);
        // Repeated after the clean-up, so an answer made up by the late showing or by the hide
        // would be noticed.
        EXPECT_EQ(record->m_Results, expected) << "nothing more once it closed";
    }
    EXPECT_EQ(log.Count("WARNING"), 0u) << log.Read();
}

// A showing is answered once: a second button, a key or a second hide after
// the answer report nothing more, in either window.
TEST_F(MessageBoxWndTest, ABoxAnsweredAndHiddenAgainReportsOnce)
{
    CMessageBoxWnd* box = new CMessageBoxWnd(&m_Root);
    SmartPtr<CAnsweredBox> question(new CAnsweredBox());
    question->SetWaitForResult(1);
    QueueGamePopup(61, question.Get(), false);
    m_Manager.Update();
    ASSERT_FALSE(box->IsHidden(false));
    box->HandleMessage(box, MakeMWinMessage(MWIN_BUTTON_CLICKED, CMessageBoxWnd::CONTROL_OK), 0, 0);
    // After the Yes, each way of ending the box is tried on purpose: two hides, Esc, the N key and
    // the other button. Any of them reporting would add a second entry to the list below.
    box->Hide(true);
    box->OnCancel(box, 0, 0);
    box->OnResult4(box, 0, 0);
    box->HandleMessage(box, MakeMWinMessage(MWIN_BUTTON_CLICKED, CMessageBoxWnd::CONTROL_CANCEL), 0, 0);
    box->Hide(true);
    EXPECT_EQ(question->m_Results, std::vector<int32_t>{MESSAGE_BOX_RESULT_YES});
    EXPECT_EQ(g_MessageBoxAnswers.size(), 1u);
    // Clears the answered question from the queue before the three-button record is added.
    m_Manager.Update();
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u);

    CMessageBox3ButtonWnd* three = new CMessageBox3ButtonWnd(&m_Root);
    SmartPtr<CAnsweredBox> choice(new CAnsweredBox());
    choice->SetStyle(MESSAGE_BOX_STYLE_THREE_CUSTOM);
    QueueGamePopup(62, choice.Get(), false);
    m_Manager.Update();
    ASSERT_FALSE(three->IsHidden(false));
    three->PressButton(2);
    three->Hide(true);
    // Button 3 has a result of its own, so a late press that got through would show up as a
    // different second entry.
    three->PressButton(3);
    EXPECT_EQ(choice->m_Results, std::vector<int32_t>{MESSAGE_BOX_RESULT_CUSTOM2});
    // The hook's list was not cleared between the two halves: one answer comes from the question
    // and one from this box.
    EXPECT_EQ(g_MessageBoxAnswers.size(), 2u);

    // A record handed again is a new showing with an answer of its own.
    three->SetMessageData(choice.Get());
    // The record is given to the window directly here, past the queue, and handing it over is what
    // allows a new answer.
    three->Show();
    three->PressButton(1);
    // The second result is appended to the first, so the list shows both showings in order: 2 was
    // pressed, then 1.
    EXPECT_EQ(choice->m_Results, (std::vector<int32_t>{MESSAGE_BOX_RESULT_CUSTOM2, MESSAGE_BOX_RESULT_CUSTOM1}));
}
