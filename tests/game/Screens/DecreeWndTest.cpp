/*
 * Runs the decree window inside a headless game and checks its animation list, its two buttons and
 * the function that queues it as a popup. The fixture loads layouts and string tables, hangs the
 * window under a plain root and keeps one of the local player's units. A test then selects that
 * unit if needed, opens the window in a mode carried by its message data, and presses a control by
 * sending the click message directly. The outcome is read from the unit's animation status and
 * from whether the window is hidden. The opener's test looks only at the popup manager's queue and
 * does not show the window.
 */
#include "game/Screens/DecreeWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/ResourceManager.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Shell/DebugAnimationList.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Shell/ShellTestGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A running headless game with one of the local player's units, the
// install's layouts and tables, and the game's popup manager over a plain
// root.
class DecreeWndTest : public CShellTestGame
{
protected:
    // The manager takes the root's address, which works because m_Root is declared before it and
    // so is built first and destroyed last.
    DecreeWndTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        // The base builds the world, which the unit lookup at the end of this method needs.
        CShellTestGame::SetUp();
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddGraphicsResourceFolder((std::string(GetTestDataDir()) + "/Gfx").c_str());
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        for (const char* table : {"AnimationNames", "DecreeWnd", "General"}) {
            GetStringTableManager().LoadFile(
                (std::string(GetTestDataDir()) + "/Data/English/" + table + ".str").c_str());
        }
        SetOrvanePopupManager(&m_Manager);
        m_Window = new CDecreeWnd();
        MWin::AttachChildWindow(&m_Root, m_Window, 0);
        // The layouts and string tables must be registered by now. A result other than 0 from
        // PollResources means the window is ready to be shown.
        m_Window->LoadResources();
        ASSERT_NE(m_Window->PollResources(), 0);
        m_Unit = FirstUnitOf(m_World->LocalPlayerIndex);
        ASSERT_TRUE(m_Unit);
    }

    void TearDown() override
    {
        // The selection is emptied while the unit and the world still exist, and the fixture's own
        // reference to the unit goes before the base takes the game down.
        if (COrvaneSectorMapper* mapper = GetWorldSectorMapper()) {
            mapper->DeselectAll(0);
        }
        m_Unit = nullptr;
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        // Deleted windows can wait in the deferred list, so that list is run before the layout
        // caches and the resource manager they may use are released.
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        CResourceManager::ReleaseGlobal();
        CShellTestGame::TearDown();
    }

    void Open(int32_t mode)
    {
        SmartPtr<CMessageBoxData> data(new CMessageBoxData());
        // The message data's style is what carries the mode, so it is set before the window gets
        // the data and is shown.
        data->SetStyle(mode);
        m_Window->SetMessageData(data.Get());
        m_Window->Show();
    }

    void Select()
    {
        COrvaneSectorMapper* mapper = GetWorldSectorMapper();
        ASSERT_NE(mapper, nullptr);
        ASSERT_TRUE(mapper->AddToSelection(m_Unit.Get(), true, true));
    }

    void Press(uint32_t control)
    {
        // The window gets the click as if its own control had sent it, so no mouse position or
        // layout rectangle plays a part.
        m_Window->HandleMessage(m_Window, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }

    MWin m_Root;
    COrvanePopupManager m_Manager;
    CDecreeWnd* m_Window = nullptr;   // a child of the root
    SmartPtr<CUnit> m_Unit;
};
} // namespace

// The numbers run from 0 to 160, which is 161, and leaving out 49 gives 160 rows. Up to 48 the row
// index equals the number. From there on it is one less, so row 159 holds number 160.
TEST_F(DecreeWndTest, TheAnimationListHas160RowsWithoutNumber49)
{
    CTestLog log;
    Open(CDecreeWnd::MODE_ANIMATIONS);
    ASSERT_NE(m_Window->GetList(), nullptr);
    CCustomListBox& list = *m_Window->GetList();
    ASSERT_EQ(list.GetEntryCount(), 160u);
    EXPECT_EQ(m_Window->GetListMode(), CDecreeWnd::MODE_ANIMATIONS);
    for (uint32_t index = 0; index < list.GetEntryCount(); ++index) {
        const auto* row = dynamic_cast<const CDecreeEntryWnd*>(list.GetEntry(index));
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row->GetValue(), CDecreeWnd::SKIPPED_ANIMATION);
        EXPECT_EQ(row->GetKey(), "AnimationName" + std::to_string(row->GetValue()));
        EXPECT_FALSE(row->GetTitle().empty()) << row->GetKey();
    }
    const auto* last = dynamic_cast<const CDecreeEntryWnd*>(list.GetEntry(159));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetValue(), 160);
    EXPECT_EQ(last->GetTitle(), "True Strike (bow)");
    // The first row is selected on opening, so Accept has a choice even if the user clicks no row.
    EXPECT_EQ(list.GetSelectedEntry(), list.GetEntry(0));
    EXPECT_EQ(log.Read().find("WARNING"), std::string::npos) << log.Read();

    // A second opening lists the rows anew, not twice.
    Open(CDecreeWnd::MODE_ANIMATIONS);
    EXPECT_EQ(list.GetEntryCount(), 160u);
}

// Accept plays the chosen animation on the selected unit only in the
// animation mode; in every case the window hides.
TEST_F(DecreeWndTest, AcceptPlaysTheChosenAnimationOnlyOnASelectedUnitInTheListMode)
{
    // The order of the cases matters. Select only adds to the selection, so the case without a
    // unit has to come first. The case that changes the unit's status comes last, because the
    // others compare with the status read before the loop.
    struct SCase
    {
        const char* what;
        int32_t mode;
        bool selected;
        int32_t status;
    };
    const int32_t before = m_Unit->GetAnimationStatus();
    const SCase cases[] = {
        {"no unit selected", CDecreeWnd::MODE_ANIMATIONS, false, before},
        {"the empty mode", CDecreeWnd::MODE_EMPTY, true, before},
        {"a unit selected", CDecreeWnd::MODE_ANIMATIONS, true, 16},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.selected) {
            Select();
        }
        Open(c.mode);
        ASSERT_FALSE(m_Window->IsHidden(false));
        if (c.mode == CDecreeWnd::MODE_ANIMATIONS) {
            // The row of animation 16 ("Death (thrown back)") is the 17th.
            m_Window->GetList()->SetSelectedEntry(m_Window->GetList()->GetEntry(16), true, false);
        } else {
            // The case before filled the same list with 160 rows, so this also shows that opening
            // in the empty mode clears them.
            EXPECT_EQ(m_Window->GetList()->GetEntryCount(), 0u);
        }
        Press(CDecreeWnd::CONTROL_ACCEPT);
        EXPECT_TRUE(m_Window->IsHidden(false));
        EXPECT_EQ(m_Unit->GetAnimationStatus(), c.status);
    }
}

// The unit and the row are the same as in the case where Accept plays animation 16, so the button
// pressed is the only difference.
TEST_F(DecreeWndTest, CancelOnlyHides)
{
    Select();
    Open(CDecreeWnd::MODE_ANIMATIONS);
    const int32_t before = m_Unit->GetAnimationStatus();
    m_Window->GetList()->SetSelectedEntry(m_Window->GetList()->GetEntry(16), true, false);
    Press(CDecreeWnd::CONTROL_CANCEL);
    EXPECT_TRUE(m_Window->IsHidden(false));
    EXPECT_EQ(m_Unit->GetAnimationStatus(), before);
}

// A developer's list: a game started without -CHEAT opens nothing and says
// so once; with it the list is queued in the mode the selection asks for.
TEST_F(DecreeWndTest, TheOpenerNeedsTheCheatSwitch)
{
    {
        CTestLog log;
        // The inner block ends this shell and its log before the second shell is made, so the two
        // switch settings do not overlap.
        CCheatSwitchShell shell(false);
        EXPECT_EQ(OpenDebugAnimationList(), 0);
        EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
        EXPECT_EQ(log.Count("WARNING: "), 1u) << log.Read();
    }
    CCheatSwitchShell shell(true);
    EXPECT_EQ(OpenDebugAnimationList(), 1);
    ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
    EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, 46);
    const auto* data = dynamic_cast<const CMessageBoxData*>(m_Manager.GetRequestAt(0).GetMessageData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetStyle(), CDecreeWnd::MODE_EMPTY) << "no main game window, so no unit selected";
}
