/*
 * Checks what the three-button message box shows for a record: the texts on its buttons for a
 * style, and the item card behind its picture and help button. The fixture puts one box under a
 * plain root window and installs its own popup manager as the game's. A test fills a record,
 * queues it under popup id 62 and calls Update on the manager, after which the box is expected to
 * be up. Once the box hides, the tests run Update again before they count the queue or open the
 * next record, since all showings share that one window.
 */
#include "game/Screens/MessageBox3ButtonWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Defs/GameItemType.h"
#include "game/Screens/InfoCards/ItemTypeInfoCard.h"
#include "game/Screens/MessageBoxData.h"
#include "game/World/World.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A box record that keeps its answers.
class CThreeButtonAnswers : public CMessageBoxData
{
public:
    void OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/, int32_t result) override
    {
        m_Results.push_back(result);
    }
    std::vector<int32_t> m_Results;
};

// The install's layout and tables of the box, the game's popup manager over
// a plain root holding the box.
class MessageBox3ButtonWndTest : public ::testing::Test
{
protected:
    MessageBox3ButtonWndTest() : m_Manager(&m_Root)
    {
        const std::string folder = GetTestDataDir();
        ScanLayoutFolder((folder + "/Screens").c_str(), 0);
        GetStringTableManager().LoadFile((folder + "/Data/English/General.str").c_str());
        GetStringTableManager().LoadFile((folder + "/Data/English/MessageBox3ButtonWnd.str").c_str());
        SetOrvanePopupManager(&m_Manager);
        m_Box = new CMessageBox3ButtonWnd(&m_Root);
    }
    ~MessageBox3ButtonWndTest() override
    {
        // Guarded because no test of this fixture creates a world itself.
        if (GetWorld() != nullptr) {
            DestroyWorldObject();
        }
        // The global pointer refers to a member of this fixture, so it is cleared before that
        // member dies. The windows go next, and the layout cache and file index are emptied only
        // after them.
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
    }

    // The record is complete before it is queued, because the Update here already shows it. The
    // returned reference keeps the record alive for the caller after the box and the queue have
    // let it go.
    SmartPtr<CThreeButtonAnswers> Open(int32_t style)
    {
        SmartPtr<CThreeButtonAnswers> record(new CThreeButtonAnswers());
        record->SetTitle("Leaving");
        record->SetStyle(style);
        record->SetButton1Text("Stay");
        record->SetButton2Text("Trade");
        record->SetButton3Text("Pocket");
        QueueGamePopup(62, record.Get(), false);
        m_Manager.Update();
        return record;
    }

    const char* ButtonText(uint32_t control) const { return m_Box->GetControl(control)->GetText(); }

    // Declared before the manager, which is built from its address and is therefore destroyed
    // first.
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CMessageBox3ButtonWnd* m_Box = nullptr;   // the root's tree deletes it
};
} // namespace

// The answers of each button and key are in MessageBoxWndTest's table of
// both windows.
TEST_F(MessageBox3ButtonWndTest, EachStyleShowsItsThreeButtonsTexts)
{
    struct SCase
    {
        const char* name;
        int32_t style;
        const char* texts[3];
    };
    const SCase cases[] = {
        {"Cancel/Forfeit/Leave", MESSAGE_BOX_STYLE_CANCEL_FORFEIT_LEAVE, {"Cancel", "Forfeit", "Leave"}},
        {"three texts", MESSAGE_BOX_STYLE_THREE_CUSTOM, {"Stay", "Trade", "Pocket"}},
    };
    CTestLog log;
    const uint32_t controls[3] = {CMessageBox3ButtonWnd::CONTROL_BUTTON_1, CMessageBox3ButtonWnd::CONTROL_BUTTON_2,
                                  CMessageBox3ButtonWnd::CONTROL_BUTTON_3};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both styles get the same three custom texts from Open, so the first case also proves
        // that a fixed style ignores them: button 1 reads "Cancel" and not "Stay".
        SmartPtr<CThreeButtonAnswers> record = Open(c.style);
        ASSERT_FALSE(m_Box->IsHidden(false)) << "the layout is the install's";
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(m_Box->IsControlHidden(controls[i]));
            EXPECT_STREQ(ButtonText(controls[i]), c.texts[i]);
        }
        // PressButton counts from 1, while the controls array above counts from 0.
        m_Box->PressButton(1);
        EXPECT_TRUE(m_Box->IsHidden(false)) << "every button closes the box, Cancel too";
        m_Manager.Update();
        EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
    }
    EXPECT_EQ(log.Count("WARNING"), 0u) << "every control the box sets is in its layout\n" << log.Read();
}

// An item type's picture carries the type's card, and so does the help
// button shown with it; a later box without an item takes both away.
TEST_F(MessageBox3ButtonWndTest, AnItemsPictureAndHelpButtonCarryItsCard)
{
    SmartPtr<CGameItemType> type(new CGameItemType());
    type->SetKeepAlive(0);
    type->SetInternalName("Item_Draught", 1);
    SmartPtr<CThreeButtonAnswers> record(new CThreeButtonAnswers());
    record->SetTitle("A gift");
    record->SetItemType(type.Get());
    QueueGamePopup(62, record.Get(), false);
    m_Manager.Update();
    for (uint32_t control : {CMessageBox3ButtonWnd::CONTROL_PICTURE, CMessageBox3ButtonWnd::CONTROL_HELP}) {
        SCOPED_TRACE(control);
        ASSERT_NE(m_Box->GetControl(control), nullptr);
        // A dynamic_cast of a null pointer gives null, so the one check below fails both for a
        // missing tip and for a tip of another kind.
        SmartPtr<CToolTipData> tip;
        tip.Attach(m_Box->GetControl(control)->GetToolTipData());
        EXPECT_NE(dynamic_cast<CItemTypeInfoCard*>(tip.Get()), nullptr);
    }
    EXPECT_FALSE(m_Box->GetControl(CMessageBox3ButtonWnd::CONTROL_HELP)->IsHidden(false));

    // The item's box has to be hidden and its queue entry dropped before the next record can use
    // the same window.
    m_Box->Hide();
    m_Manager.Update();
    // This record has no item type, so a card still found on the picture could only be left over
    // from the showing before.
    SmartPtr<CThreeButtonAnswers> plain = Open(0);
    SmartPtr<CToolTipData> tip;
    tip.Attach(m_Box->GetControl(CMessageBox3ButtonWnd::CONTROL_PICTURE)->GetToolTipData());
    EXPECT_EQ(tip.Get(), nullptr);
    EXPECT_TRUE(m_Box->GetControl(CMessageBox3ButtonWnd::CONTROL_HELP)->IsHidden(false));
}
