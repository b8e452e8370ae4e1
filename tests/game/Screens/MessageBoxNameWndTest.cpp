/*
 * Checks the message box that asks for a name, from the text it opens with to the answer its
 * record hears. The fixture holds one box under a plain root with its own popup manager, and
 * records travel through the queue under popup id 63. A test changes the entry field, ends the box
 * by a button, Enter or Esc, then compares what the record collected with what the style should
 * report. Further tests cover the length limit, automatic turns, the box's hold on its record, and
 * names that are trimmed or refused. The answer hook is a plain function, so what it hears is kept
 * in a global list that has to be cleared between cases.
 */
#include "game/Screens/MessageBoxNameWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupEvents.h"
#include "game/PopupWindows.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Screens/MessageBoxNameData.h"
#include "game/World/World.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A name request that keeps the texts and answers it was given.
class CNameAnswers : public CMessageBoxNameData
{
public:
    using CMessageBoxNameData::OnResult;
    // An override declared here hides the base's other OnResult overloads, which is why the using
    // line above brings them back. The text must not be null, since a std::string is built from
    // it.
    void OnResult(const char* text, int32_t result) override
    {
        m_Texts.push_back(text);
        m_Results.push_back(result);
    }
    std::vector<std::string> m_Texts;
    std::vector<int32_t> m_Results;
};

// A name request that also refuses one name of its own choosing.
class CNameRefusingOne : public CNameAnswers
{
public:
    // The base's own refusals still apply, and the extra name is compared exactly. The comparison
    // works on the trimmed text, so a typed "  Aldmoor " arrives as "Aldmoor" and matches.
    bool RefusesName(const std::string& trimmed) const override
    {
        return CNameAnswers::RefusesName(trimmed) || trimmed == m_Refused;
    }
    std::string m_Refused;
};

// The texts the answer hook heard.
std::vector<std::string> g_NameBoxAnswerTexts;

void RecordNameBoxAnswer(const CMessageData* /*record*/, int32_t result, int32_t /*checkbox*/, const char* text)
{
    // Result and text are joined into one string so that a single comparison checks both. A null
    // text becomes "(null)", which keeps it apart from an empty one: an empty text leaves just the
    // number and a trailing space.
    g_NameBoxAnswerTexts.push_back(std::to_string(result) + " " + (text != nullptr ? text : "(null)"));
}

// The install's layout and tables of the box, the game's popup manager over
// a plain root holding the box.
class MessageBoxNameWndTest : public ::testing::Test
{
protected:
    // Only the address of the root is handed to the manager here, and the root is declared first,
    // so it already exists. The layouts, the string tables and the global manager are all in place
    // before the box is built.
    MessageBoxNameWndTest() : m_Manager(&m_Root)
    {
        const std::string folder = GetTestDataDir();
        ScanLayoutFolder((folder + "/Screens").c_str(), 0);
        GetStringTableManager().LoadFile((folder + "/Data/English/MessageBoxWnd.str").c_str());
        GetStringTableManager().LoadFile((folder + "/Data/English/MessageBoxNameWnd.str").c_str());
        SetOrvanePopupManager(&m_Manager);
        m_Box = new CMessageBoxNameWnd(&m_Root);
    }
    ~MessageBoxNameWndTest() override
    {
        if (GetWorld() != nullptr) {
            DestroyWorldObject();
        }
        // The order matters: the global stops pointing at the manager, then the windows are
        // deleted, and the layout cache and index are emptied last.
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
    }

    // Returns after one Update, so the box has normally opened by then. Under automatic turns it
    // is already hidden again on return, which is why callers check IsHidden themselves. A nonzero
    // randomName asks for the random-name button.
    SmartPtr<CNameAnswers> Open(int32_t style, const char* name, int32_t randomName)
    {
        SmartPtr<CNameAnswers> record(new CNameAnswers());
        record->SetTitle("Rename");
        record->SetMessageText("A new name:");
        record->SetStyle(style);
        record->SetNameText(name);
        record->SetRandomNameFlag(randomName);
        QueueGamePopup(63, record.Get(), false);
        m_Manager.Update();
        return record;
    }

    const char* Entry() const { return m_Box->GetEntryFieldText(CMessageBoxNameWnd::CONTROL_VALUE); }

    MWin m_Root;
    COrvanePopupManager m_Manager;
    CMessageBoxNameWnd* m_Box = nullptr;   // the root's tree deletes it
};

enum ENameBoxAnswer
{
    NAME_BOX_OK_BUTTON,
    NAME_BOX_CANCEL_BUTTON,
    // Enter comes as a message from the entry field and not as a call to OnAccept, because the
    // field has the keyboard while a name is typed.
    NAME_BOX_ENTER_IN_ENTRY,
    NAME_BOX_ESC,
};
} // namespace

TEST_F(MessageBoxNameWndTest, EachStyleReportsTheTypedTextWithItsResult)
{
    struct SCase
    {
        const char* name;
        int32_t style;
        ENameBoxAnswer answer;
        bool cancelShown;
        const char* okText;
        // Empty means the box closes without telling the record anything. The number of texts
        // expected is taken from this list's size too.
        std::vector<int32_t> results;
    };
    // Esc follows the cancel side where there is one, so Yes/No reports No. An OK box has no such
    // side and Esc reports nothing, unlike the plain message box, which reports a cancel result
    // there.
    const SCase cases[] = {
        {"OK: button", MESSAGE_BOX_STYLE_OK, NAME_BOX_OK_BUTTON, false, "OK", {MESSAGE_BOX_RESULT_OK}},
        {"OK: Enter", MESSAGE_BOX_STYLE_OK, NAME_BOX_ENTER_IN_ENTRY, false, "OK", {MESSAGE_BOX_RESULT_OK}},
        {"OK: Esc reports nothing", MESSAGE_BOX_STYLE_OK, NAME_BOX_ESC, false, "OK", {}},
        {"Yes/No: Yes", MESSAGE_BOX_STYLE_YES_NO, NAME_BOX_OK_BUTTON, true, "Yes", {MESSAGE_BOX_RESULT_YES}},
        {"Yes/No: No", MESSAGE_BOX_STYLE_YES_NO, NAME_BOX_CANCEL_BUTTON, true, "Yes", {MESSAGE_BOX_RESULT_NO}},
        {"Yes/No: Esc", MESSAGE_BOX_STYLE_YES_NO, NAME_BOX_ESC, true, "Yes", {MESSAGE_BOX_RESULT_NO}},
        {"Accept/Cancel: Accept", MESSAGE_BOX_STYLE_ACCEPT_CANCEL, NAME_BOX_OK_BUTTON, true, "Accept",
         {MESSAGE_BOX_RESULT_ACCEPT}},
        {"Accept/Cancel: Enter", MESSAGE_BOX_STYLE_ACCEPT_CANCEL, NAME_BOX_ENTER_IN_ENTRY, true, "Accept",
         {MESSAGE_BOX_RESULT_ACCEPT}},
        {"Accept/Cancel: Cancel", MESSAGE_BOX_STYLE_ACCEPT_CANCEL, NAME_BOX_CANCEL_BUTTON, true, "Accept",
         {MESSAGE_BOX_RESULT_CANCEL}},
    };
    CTestLog log;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CNameAnswers> record = Open(c.style, "Aldmoor", 0);
        ASSERT_FALSE(m_Box->IsHidden(false)) << "the layout is the install's";
        EXPECT_STREQ(m_Box->GetStaticText(CMessageBoxNameWnd::CONTROL_TITLE), "Rename");
        EXPECT_STREQ(Entry(), "Aldmoor") << "the entry starts with the record's name";
        EXPECT_EQ(m_Box->IsControlHidden(CMessageBoxNameWnd::CONTROL_CANCEL), !c.cancelShown);
        EXPECT_STREQ(m_Box->GetControl(CMessageBoxNameWnd::CONTROL_OK)->GetText(), c.okText);
        // The letters Y and N belong to the name.
        m_Box->OnResult3(m_Box, 0, 0);
        m_Box->OnResult4(m_Box, 0, 0);
        // OnResult3 and OnResult4 are what the Y and N keys call. In the plain message box they
        // answer a Yes/No question; here they must leave the box open and unanswered in that style
        // as well.
        EXPECT_TRUE(record->m_Results.empty());
        ASSERT_FALSE(m_Box->IsHidden(false));

        // The text now differs from the "Aldmoor" the box opened with, so a report of
        // "Brightwater" proves that the field is read when the answer is given.
        m_Box->SetEntryField(CMessageBoxNameWnd::CONTROL_VALUE, "Brightwater", 0);
        switch (c.answer) {
        case NAME_BOX_OK_BUTTON:
            m_Box->HandleMessage(m_Box, MakeMWinMessage(MWIN_BUTTON_CLICKED, CMessageBoxNameWnd::CONTROL_OK), 0, 0);
            break;
        case NAME_BOX_CANCEL_BUTTON:
            m_Box->HandleMessage(m_Box, MakeMWinMessage(MWIN_BUTTON_CLICKED, CMessageBoxNameWnd::CONTROL_CANCEL), 0,
                                 0);
            break;
        case NAME_BOX_ENTER_IN_ENTRY:
            m_Box->HandleMessage(m_Box, MakeMWinMessage(EntryField::MSG_ENTER, CMessageBoxNameWnd::CONTROL_VALUE), 0,
                                 0);
            break;
        case NAME_BOX_ESC:
            m_Box->OnCancel(m_Box, 0, 0);
            break;
        }
        EXPECT_EQ(record->m_Results, c.results);
        // One copy of the typed text for each expected result: an OK box left by Esc expects an
        // empty list, the other cases a list of one.
        EXPECT_EQ(record->m_Texts, std::vector<std::string>(c.results.size(), "Brightwater"));
        EXPECT_TRUE(m_Box->IsHidden(false));
        EXPECT_EQ(m_Box->GetRequest(), nullptr) << "the record goes as soon as it is answered";
        m_Manager.Update();
        EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
    }
    EXPECT_EQ(log.Count("WARNING"), 0u) << "every control the box sets is in its layout\n" << log.Read();
}

TEST_F(MessageBoxNameWndTest, TheEntryKeepsTwentyCharactersAndTheRandomButtonShowsOnRequest)
{
    SmartPtr<CNameAnswers> plain = Open(MESSAGE_BOX_STYLE_OK, "A name far longer than twenty", 0);
    ASSERT_FALSE(m_Box->IsHidden(false));
    // The cut falls inside the last-but-one word: "A name far longer " is 18 characters, and the
    // "th" of "than" makes 20.
    EXPECT_STREQ(Entry(), "A name far longer th");
    EXPECT_TRUE(m_Box->IsControlHidden(CMessageBoxNameWnd::CONTROL_RANDOM_NAME));
    // Closes the first box so that the second record can open in the same window.
    m_Box->OnAccept(m_Box, 0, 0);
    m_Manager.Update();

    SmartPtr<CNameAnswers> random = Open(MESSAGE_BOX_STYLE_OK, "", 1);
    ASSERT_FALSE(m_Box->IsHidden(false));
    EXPECT_STREQ(Entry(), "") << "nothing is left of the box before";
    EXPECT_FALSE(m_Box->IsControlHidden(CMessageBoxNameWnd::CONTROL_RANDOM_NAME));
}

TEST_F(MessageBoxNameWndTest, AutomaticTurnsHideANameBoxUnanswered)
{
    CreateWorldObject();
    ASSERT_NE(GetWorld(), nullptr);
    // Set before Open, because the Update inside Open already decides whether the box stays up.
    GetWorld()->AutoTurn = 1;
    SmartPtr<CNameAnswers> record = Open(MESSAGE_BOX_STYLE_ACCEPT_CANCEL, "Aldmoor", 0);
    EXPECT_TRUE(m_Box->IsHidden(false));
    // No answer at all, where the plain message box of the same style reports Cancel during
    // automatic turns.
    EXPECT_TRUE(record->m_Results.empty());
    m_Manager.Update();
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
}

TEST_F(MessageBoxNameWndTest, ReleasingTheResourcesLetsTheRecordGo)
{
    SmartPtr<CNameAnswers> record = Open(MESSAGE_BOX_STYLE_OK, "Aldmoor", 0);
    ASSERT_EQ(m_Box->GetRequest(), record.Get());
    // Hiding without an answer leaves the record with the box, whereas an answer releases it at
    // once. That is the state needed to see ReleaseResources do the releasing.
    m_Box->Hide(true);
    m_Manager.Update();
    ASSERT_EQ(m_Manager.GetQueueLength(), 0u);
    // Counted only after the queue has emptied, so that no reference held by the queue is in the
    // number.
    EXPECT_EQ(record->GetRefCount(), 2) << "this test's reference and the box's";
    m_Box->ReleaseResources();
    EXPECT_EQ(m_Box->GetRequest(), nullptr);
    EXPECT_EQ(record->GetRefCount(), 1);
    // Another kind's record changes nothing.
    SmartPtr<CMessageBoxData> other(new CMessageBoxData());
    m_Box->SetMessageData(other.Get());
    EXPECT_EQ(m_Box->GetRequest(), nullptr);
    // The count is still 1, so the box did not keep a reference to a record of a kind it cannot
    // use.
    EXPECT_EQ(other->GetRefCount(), 1);
}

// The name given is trimmed of its blanks; a name the record refuses (a
// blank one always) keeps the box open with one warning and no answer, and
// a No or Cancel is never refused. The answer hook hears the trimmed text.
TEST_F(MessageBoxNameWndTest, ARefusedNameKeepsTheBoxOpenAndAGivenOneIsTrimmed)
{
    struct SCase
    {
        const char* name;
        int32_t style;
        const char* typed;
        // True ends the box by Enter in the entry field, false by the Cancel button.
        bool accept;
        // When this is set, the reported text and result of the row are not read.
        bool refused;
        const char* reported;   // the text the record hears
        int32_t result;
    };
    // Trimming covers tabs and line breaks as well as spaces, but only at the ends: " Old  Ford "
    // is reported as "Old  Ford", with both inner spaces. A blank text on No or Cancel is still an
    // answer and is reported as an empty string.
    const SCase cases[] = {
        {"blanks on OK", MESSAGE_BOX_STYLE_OK, "   ", true, true, nullptr, 0},
        {"nothing on Accept", MESSAGE_BOX_STYLE_ACCEPT_CANCEL, "", true, true, nullptr, 0},
        {"tabs and breaks on Yes", MESSAGE_BOX_STYLE_YES_NO, "\t \n", true, true, nullptr, 0},
        {"the record's own refusal", MESSAGE_BOX_STYLE_OK, "  Aldmoor ", true, true, nullptr, 0},
        {"blanks on No", MESSAGE_BOX_STYLE_YES_NO, "  ", false, false, "", MESSAGE_BOX_RESULT_NO},
        {"blanks on Cancel", MESSAGE_BOX_STYLE_ACCEPT_CANCEL, " ", false, false, "", MESSAGE_BOX_RESULT_CANCEL},
        {"a name between blanks", MESSAGE_BOX_STYLE_OK, "\t Brightwater  ", true, false, "Brightwater",
         MESSAGE_BOX_RESULT_OK},
        {"inner blanks kept", MESSAGE_BOX_STYLE_ACCEPT_CANCEL, " Old  Ford ", true, false, "Old  Ford",
         MESSAGE_BOX_RESULT_ACCEPT},
    };
    g_NameBoxAnswerTexts.clear();
    SetMessageBoxAnswerHook(&RecordNameBoxAnswer);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh log for each case, so the warning counts below belong to this case alone.
        CTestLog log;
        SmartPtr<CNameRefusingOne> record(new CNameRefusingOne());
        record->m_Refused = "Aldmoor";
        record->SetStyle(c.style);
        QueueGamePopup(63, record.Get(), false);
        m_Manager.Update();
        ASSERT_FALSE(m_Box->IsHidden(false));
        m_Box->SetEntryField(CMessageBoxNameWnd::CONTROL_VALUE, c.typed, 0);
        // Emptied after the box has opened, so only what this case's input causes is compared.
        g_NameBoxAnswerTexts.clear();
        if (c.accept) {
            m_Box->HandleMessage(m_Box, MakeMWinMessage(EntryField::MSG_ENTER, CMessageBoxNameWnd::CONTROL_VALUE), 0,
                                 0);
        } else {
            m_Box->HandleMessage(m_Box, MakeMWinMessage(MWIN_BUTTON_CLICKED, CMessageBoxNameWnd::CONTROL_CANCEL), 0,
                                 0);
        }
        if (c.refused) {
            EXPECT_FALSE(m_Box->IsHidden(false)) << "the box stays for another name";
            EXPECT_EQ(m_Box->GetRequest(), record.Get());
            EXPECT_TRUE(record->m_Results.empty());
            EXPECT_TRUE(g_NameBoxAnswerTexts.empty());
            EXPECT_EQ(log.Count("WARNING: CMessageBoxNameWnd: the name"), 1u) << log.Read();
            // The player gives in: Esc closes an OK box without an answer,
            // the others report their cancel side.
            m_Box->OnCancel(m_Box, 0, 0);
            // The field still holds the refused text here. The Accept and Yes boxes report once
            // all the same, because the cancel side is not subject to the refusal; the two OK rows
            // expect nothing.
            EXPECT_EQ(record->m_Results.size(), c.style == MESSAGE_BOX_STYLE_OK ? 0u : 1u);
        } else {
            EXPECT_EQ(record->m_Results, std::vector<int32_t>{c.result});
            EXPECT_EQ(record->m_Texts, std::vector<std::string>{c.reported});
            EXPECT_EQ(g_NameBoxAnswerTexts, std::vector<std::string>{std::to_string(c.result) + " " + c.reported});
            EXPECT_EQ(log.Count("WARNING"), 0u) << log.Read();
        }
        EXPECT_TRUE(m_Box->IsHidden(false));
        m_Manager.Update();
        ASSERT_EQ(m_Manager.GetQueueLength(), 0u);
    }
    SetMessageBoxAnswerHook(nullptr);
}
