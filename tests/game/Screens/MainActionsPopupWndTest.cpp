// The actions popup over the install's layouts: where it opens, what a
// chosen row does, and the opener's rule while it shows.

#include "game/Screens/MainActionsPopupWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/StringTableManager.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/MainActionEntryWnd.h"
#include "game/Screens/MainActionInfo.h"
#include "game/Shell/MainActionsPopupOpeners.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A grid's payload that only notes the actions handed to it.
class CRecordingPopupData : public CMainActionsPopupWndMessageData
{
public:
    // The vector is held by reference, so it has to outlive the payload. The fixture's m_Chosen
    // does, since the fixture's destructor body takes the popup down before the members go.
    CRecordingPopupData(int32_t x, int32_t y, int32_t anchorLeft, std::vector<int32_t>& chosen)
        : CMainActionsPopupWndMessageData(x, y, anchorLeft, nullptr), m_Chosen(chosen)
    {
    }
    void OnActionChosen(CMainActionEntryWnd* entry) override
    {
        // A null entry is noted as -2, which no row made by Open can have, so a choice without a
        // row would show up in the comparison.
        m_Chosen.push_back(entry != nullptr ? entry->GetActionId() : -2);
    }

private:
    std::vector<int32_t>& m_Chosen;
};

class MainActionsPopupWndTest : public ::testing::Test
{
protected:
    // The layout index and the string table are filled before the popup is made, because
    // Initialize builds its controls from them.
    MainActionsPopupWndTest()
    {
        m_Root.SetSize(1024, 768);
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        GetStringTableManager().LoadFile((std::string(GetTestDataDir()) + "/Data/English/UnitActions.str").c_str());
        m_Popup = new CMainActionsPopupWnd(&m_Root);
        m_Popup->Initialize();
    }
    ~MainActionsPopupWndTest() override
    {
        // The opener's pointer and the popup registry are emptied before the root deletes its
        // children, so neither is left with a deleted window. The deferred deletions run next,
        // while the layouts and strings are still loaded.
        SetMainActionsPopup(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        GetStringTableManager().Clear();
        ClearLayoutCache();
        ClearLayoutFileIndex();
    }

    // Popup rows of unit actions 16, 17, ...
    void Open(int32_t x, int32_t y, int32_t anchorLeft, int32_t rows)
    {
        // This reference ends with Open. The popup has to keep its own, as the row is chosen only
        // after Open has returned.
        SmartPtr<CMessageData> payload(new CRecordingPopupData(x, y, anchorLeft, m_Chosen));
        m_Popup->SetMessageData(payload.Get());
        // A test may open the popup several times. Without this the rows of the earlier openings
        // would add up and the height checks would fail.
        m_Popup->ClearList();
        for (int32_t i = 0; i < rows; ++i) {
            SMainActionInfo info;
            info.kind = MAIN_ACTION_UNIT;
            // Ids follow the row index: three rows get 16, 17 and 18, so row 1 stands for action
            // 17.
            info.actionId = 16 + i;
            info.enabled = 1;
            m_Popup->AddPopupAction(info);
        }
        // Shown last, since the height, and with it the top edge, depends on the number of rows.
        m_Popup->Show();
    }

    MWin m_Root;
    CMainActionsPopupWnd* m_Popup = nullptr;   // a child of the root
    std::vector<int32_t> m_Chosen;
};
} // namespace

TEST_F(MainActionsPopupWndTest, ThePopupSitsOnItsAnchorAndNeverLeavesTheTopOfTheScreen)
{
    ASSERT_NE(m_Popup->GetList(), nullptr) << "the layout has the list";
    // The part of the popup's height that is not list. It is the same for any number of rows, so
    // each expected height below is this plus the list's.
    const int32_t chrome = m_Popup->GetChromeHeight();
    const int32_t width = m_Popup->GetWidth();
    EXPECT_GT(chrome, 0);

    Open(300, 600, 1, 3);
    const int32_t rowHeight = m_Popup->GetRow(0)->GetHeight();
    EXPECT_EQ(m_Popup->GetX(), 300) << "left edge at the anchor";
    EXPECT_EQ(m_Popup->GetY() + m_Popup->GetHeight(), 600) << "bottom edge at the anchor";
    EXPECT_EQ(m_Popup->GetHeight(), chrome + 3 * rowHeight);
    EXPECT_EQ(m_Popup->GetWidth(), width);

    m_Popup->Hide(false);
    Open(300, 600, 0, 3);
    EXPECT_EQ(m_Popup->GetX() + m_Popup->GetWidth(), 300) << "anchorLeft 0: the right edge at the anchor";

    // Six rows under an anchor 100 pixels from the top: the popup starts at
    // the top and its list is shorter than its rows (it scrolls).
    m_Popup->Hide(false);
    Open(300, 100, 1, 6);
    EXPECT_EQ(m_Popup->GetY(), 0);
    EXPECT_EQ(m_Popup->GetHeight(), 100);
    EXPECT_EQ(m_Popup->GetList()->GetHeight(), 100 - chrome);
    // Proves that the case really is the cut one: six full rows would not have fitted in the 100
    // pixels.
    EXPECT_LT(m_Popup->GetList()->GetHeight(), 6 * rowHeight);
    EXPECT_EQ(m_Popup->GetRowCount(), 6);
}

TEST_F(MainActionsPopupWndTest, AChosenRowGoesToThePayloadOnceAndThePopupClosesWithoutIt)
{
    Open(300, 600, 1, 3);
    ASSERT_TRUE(m_Popup->IsShown());
    ASSERT_NE(m_Popup->GetRow(1), nullptr);
    // The choice is made on the list, not by calling the payload, so the way from list to popup to
    // payload is tested as a whole.
    m_Popup->GetList()->SetSelectedEntry(m_Popup->GetRow(1), true, false);
    // Comparing the whole vector also catches a second call, which would give 17 twice.
    EXPECT_EQ(m_Chosen, std::vector<int32_t>{17});
    EXPECT_FALSE(m_Popup->IsShown());
    EXPECT_EQ(m_Popup->GetPayload(), nullptr);

    // Without a payload a choice only hides the popup.
    m_Popup->Show();
    // Row 0 is action 16, so a payload still held from before would add 16 to the vector.
    m_Popup->GetList()->SetSelectedEntry(m_Popup->GetRow(0), true, false);
    EXPECT_EQ(m_Chosen, std::vector<int32_t>{17});
    EXPECT_FALSE(m_Popup->IsShown());
}

TEST_F(MainActionsPopupWndTest, ASecondOpeningWhileThePopupShowsIsNotQueued)
{
    COrvanePopupManager manager(&m_Root);
    SetOrvanePopupManager(&manager);
    SetMainActionsPopup(m_Popup);
    EXPECT_EQ(FindPopupWindow("CMainActionsPopupWnd"), m_Popup);

    EXPECT_EQ(OpenMainActionsPopup(400, 500, 0, nullptr, 0), 1);
    EXPECT_EQ(manager.GetQueueLength(), 1u);
    // The popup is shown directly here, not by the manager, so the request queued above stays in
    // the queue and the length remains 1.
    Open(400, 500, 0, 2);
    EXPECT_EQ(OpenMainActionsPopup(400, 500, 0, nullptr, 0), 0);
    EXPECT_EQ(manager.GetQueueLength(), 1u);

    CloseMainActionsPopup();
    EXPECT_FALSE(m_Popup->IsShown());
    EXPECT_EQ(m_Popup->GetPayload(), nullptr);
    // The manager is a local, so the global pointer has to be cleared before it goes out of scope.
    SetOrvanePopupManager(nullptr);
}
