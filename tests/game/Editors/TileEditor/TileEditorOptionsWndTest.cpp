// The tile editor's options window from the install's layouts on the null
// device, over a tile editor window with its view: the rotation snap and
// the ground's terrain handed straight to the window, the check box kept in
// step with the component grid's frame, Done letting go of the window, and
// the popup request naming it.

#include "game/Editors/TileEditor/TileEditorOptionsWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/Spinner.h"
#include "engine/GUI/StringTableManager.h"
#include "game/Editors/TileEditor/TileEditorOptionsMessageData.h"
#include "game/Editors/TileEditor/TileEditorTransformSubWnd.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Editors/TileEditor/TileEditorScreenTestFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The tile editor window made and initialised from its layout under the
// root (which makes its view and its options window), with the tables the
// window and its options use and a popup manager. The options window is
// opened on the editor as popup 33 would open it.
class TileEditorOptionsWndTest : public TileEditorScreenTest
{
protected:
    TileEditorOptionsWndTest()
        : TileEditorScreenTest(
              {"TileEditorWnd", "TileEditorOptionsWnd", "General", CTileEditorTransformSubWnd::STRING_TABLE})
    {
        MakeEditor();
        m_Options = m_Editor->GetOptionsWindow();
    }

    // The options window as popup 33 opens it on the editor.
    CTileEditorOptionsWnd& OpenOptions()
    {
        SmartPtr<CMessageData> data(new CTileEditorOptionsMessageData(m_Editor));
        m_Options->SetMessageData(data.Get());
        m_Options->Show();
        return *m_Options;
    }

    // A spinner's entry chosen by the user: the entry, then the notice.
    void ChooseEntry(uint32_t control, uint32_t entry)
    {
        auto* spinner = dynamic_cast<CSpinner*>(m_Options->GetControl(control));
        ASSERT_NE(spinner, nullptr);
        spinner->SetSelectedIndex(entry);
        m_Options->HandleMessage(m_Options, MakeMWinMessage(CSpinner::MSG_CHANGED, uint16_t(control)), entry, 0);
    }

    void ClickCheckBox()
    {
        m_Options->HandleMessage(
            m_Options, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(CTileEditorOptionsWnd::CONTROL_LIST)), 0, 0);
    }

    uint32_t Snap() const { return m_Editor->GetTransformPanel()->GetDialSnap(); }
    // The frame's own state: the editor itself is never shown here.
    bool GridFrameShown() const
    {
        const MWin* frame = m_Editor->GetControl(CTileEditorWnd::CONTROL_COMPONENT_GRID_BACK);
        return frame != nullptr && !frame->IsHidden(false);
    }

    CTileEditorOptionsWnd* m_Options = nullptr;  // the editor's child
};
} // namespace

TEST_F(TileEditorOptionsWndTest, TheEditorMakesAndInitialisesItsOptions)
{
    ASSERT_NE(m_Options, nullptr);
    ASSERT_NE(m_View, nullptr) << m_Log.Read();
    EXPECT_EQ(g_pTileEditorOptionsWnd, m_Options);
    EXPECT_TRUE(m_Options->IsInitialized());
    EXPECT_EQ(m_Options->GetOwner(), nullptr);
    ASSERT_NE(m_Options->GetSnapSpinner(), nullptr);
    ASSERT_NE(m_Options->GetEnvironmentSpinner(), nullptr);
    EXPECT_EQ(m_Options->GetSnapSpinner()->GetValueCount(), 6u);
    EXPECT_EQ(m_Options->GetEnvironmentSpinner()->GetValueCount(), 6u);
    EXPECT_EQ(m_Options->GetSnapSpinner()->GetSelectedIndex(), 2u);
    EXPECT_EQ(m_Options->GetEnvironmentSpinner()->GetSelectedIndex(), 2u);
    EXPECT_EQ(m_Options->GetRotationSnap(), 5u);
    EXPECT_TRUE(m_Options->IsControlChecked(CTileEditorOptionsWnd::CONTROL_LIST));
    const char* done = classEditFieldWin::GetTableString("TileEditorOptionsWnd", "Done", 1, 0);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(m_Log.Count("the layout has no control"), 0u) << m_Log.Read();
}

TEST_F(TileEditorOptionsWndTest, EachSnapEntryTurnsTheTransformDialsSnap)
{
    OpenOptions();
    const uint32_t degrees[] = {1, 2, 5, 10, 45, 90};
    for (uint32_t entry = 0; entry < 6; ++entry) {
        SCOPED_TRACE(entry);
        ChooseEntry(CTileEditorOptionsWnd::CONTROL_SNAP, entry);
        EXPECT_EQ(m_Options->GetRotationSnap(), degrees[entry]);
        EXPECT_EQ(Snap(), degrees[entry]);
    }
    // A spinner without entries chooses none: 2 degrees.
    m_Options->GetSnapSpinner()->RemoveAllValues();
    EXPECT_EQ(m_Options->GetRotationSnap(), 2u);
    ChooseEntry(CTileEditorOptionsWnd::CONTROL_ENVIRONMENT, 0);
    EXPECT_EQ(Snap(), 2u);
}

TEST_F(TileEditorOptionsWndTest, EachEnvironmentEntryGivesTheViewATerrain)
{
    ASSERT_NE(m_View, nullptr);
    OpenOptions();
    const int32_t terrains[] = {0, 1, 2, 0, 0, 0};
    for (uint32_t entry = 0; entry < 6; ++entry) {
        SCOPED_TRACE(entry);
        m_View->SetTerrainIndex(7);
        ChooseEntry(CTileEditorOptionsWnd::CONTROL_ENVIRONMENT, entry);
        EXPECT_EQ(m_View->GetTerrainIndex(), terrains[entry]);
    }
    // The window's own rule for choices outside the spinner.
    m_Editor->SetEnvironmentDisplay(-3);
    EXPECT_EQ(m_View->GetTerrainIndex(), 0);
    m_Editor->SetEnvironmentDisplay(2);
    EXPECT_EQ(m_View->GetTerrainIndex(), 2);
}

TEST_F(TileEditorOptionsWndTest, EitherSpinnerAppliesBothSettings)
{
    ASSERT_NE(m_View, nullptr);
    OpenOptions();
    ChooseEntry(CTileEditorOptionsWnd::CONTROL_SNAP, 3);
    EXPECT_EQ(Snap(), 10u);
    // Something else set the snap since: changing only the ground puts the
    // options' snap back in force.
    m_Editor->SetRotationSnap(90);
    ChooseEntry(CTileEditorOptionsWnd::CONTROL_ENVIRONMENT, 1);
    EXPECT_EQ(m_View->GetTerrainIndex(), 1);
    EXPECT_EQ(Snap(), 10u);
    m_View->SetTerrainIndex(0);
    ChooseEntry(CTileEditorOptionsWnd::CONTROL_SNAP, 4);
    EXPECT_EQ(Snap(), 45u);
    EXPECT_EQ(m_View->GetTerrainIndex(), 1);
}

TEST_F(TileEditorOptionsWndTest, TheCheckBoxFollowsTheEditorsState)
{
    OpenOptions();
    ASSERT_EQ(m_Editor->IsComponentGridShown(), 1u);
    ASSERT_TRUE(GridFrameShown());
    ClickCheckBox();
    EXPECT_EQ(m_Editor->IsComponentGridShown(), 0u);
    EXPECT_FALSE(m_Options->IsControlChecked(CTileEditorOptionsWnd::CONTROL_LIST));
    EXPECT_FALSE(GridFrameShown());

    // The grid shown again behind the box's back: the next click hides it,
    // as the editor's state says, and the box shows that.
    m_Editor->SetComponentGridShown(1);
    EXPECT_TRUE(GridFrameShown());
    ClickCheckBox();
    EXPECT_EQ(m_Editor->IsComponentGridShown(), 0u);
    EXPECT_FALSE(m_Options->IsControlChecked(CTileEditorOptionsWnd::CONTROL_LIST));
    ClickCheckBox();
    EXPECT_EQ(m_Editor->IsComponentGridShown(), 1u);
    EXPECT_TRUE(m_Options->IsControlChecked(CTileEditorOptionsWnd::CONTROL_LIST));
}

TEST_F(TileEditorOptionsWndTest, AfterDoneNothingReachesTheEditor)
{
    ASSERT_NE(m_View, nullptr);
    CTileEditorOptionsWnd& options = OpenOptions();
    EXPECT_EQ(options.GetOwner(), m_Editor);
    ChooseEntry(CTileEditorOptionsWnd::CONTROL_SNAP, 0);
    ASSERT_EQ(Snap(), 1u);
    options.HandleMessage(&options, MakeMWinMessage(MWIN_BUTTON_CLICKED, CTileEditorOptionsWnd::CONTROL_DONE), 0, 0);
    EXPECT_EQ(options.GetOwner(), nullptr);
    EXPECT_TRUE(options.IsHidden(false));

    const int32_t terrain = m_View->GetTerrainIndex();
    ChooseEntry(CTileEditorOptionsWnd::CONTROL_SNAP, 5);
    ChooseEntry(CTileEditorOptionsWnd::CONTROL_ENVIRONMENT, 1);
    ClickCheckBox();
    EXPECT_EQ(Snap(), 1u);
    EXPECT_EQ(m_View->GetTerrainIndex(), terrain);
    EXPECT_EQ(m_Editor->IsComponentGridShown(), 1u);
    // The spinners keep their places for the next opening, which applies
    // them to the editor again on their next change.
    EXPECT_EQ(options.GetSnapSpinner()->GetSelectedIndex(), 5u);
    OpenOptions();
    ChooseEntry(CTileEditorOptionsWnd::CONTROL_ENVIRONMENT, 1);
    EXPECT_EQ(Snap(), 90u);
}

TEST_F(TileEditorOptionsWndTest, OnlyItsOwnRecordNamesTheOwner)
{
    // Under the root, whose tree deletes it with its controls.
    CTileEditorOptionsWnd& fresh = *new CTileEditorOptionsWnd(&m_Root);
    EXPECT_FALSE(fresh.IsInitialized());
    // Null data leaves the window as it was.
    fresh.SetMessageData(nullptr);
    EXPECT_FALSE(fresh.IsInitialized());
    SmartPtr<CMessageData> other(new CMessageData());
    fresh.SetMessageData(other.Get());
    EXPECT_TRUE(fresh.IsInitialized());
    EXPECT_EQ(fresh.GetOwner(), nullptr);
    SmartPtr<CMessageData> own(new CTileEditorOptionsMessageData(m_Editor));
    fresh.SetMessageData(own.Get());
    EXPECT_EQ(fresh.GetOwner(), m_Editor);
    fresh.SetMessageData(other.Get());
    EXPECT_EQ(fresh.GetOwner(), m_Editor);
}

TEST_F(TileEditorOptionsWndTest, OpeningQueuesPopup33NamingTheEditor)
{
    ASSERT_EQ(OpenTileEditorOptions(m_Editor), 1);
    ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
    const CPopupRequest& request = m_Manager.GetRequestAt(0);
    EXPECT_EQ(request.m_PopupId, 33);
    auto* data = dynamic_cast<CTileEditorOptionsMessageData*>(request.GetMessageData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetWindow(), m_Editor);
    // The popup manager opens the window on the editor the record names.
    m_Manager.Update();
    EXPECT_FALSE(m_Options->IsHidden(false));
    EXPECT_EQ(m_Options->GetOwner(), m_Editor);
    m_Options->HandleMessage(m_Options, MakeMWinMessage(MWIN_BUTTON_CLICKED, CTileEditorOptionsWnd::CONTROL_DONE), 0,
                             0);
    m_Manager.Update();
    // The Options button asks for the same.
    m_Editor->HandleMessage(m_Editor, MakeMWinMessage(MWIN_BUTTON_CLICKED, CTileEditorWnd::CONTROL_OPTIONS), 0, 0);
    ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
    EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, 33);

    SetOrvanePopupManager(nullptr);
    EXPECT_EQ(OpenTileEditorOptions(m_Editor), 0);
}
