/*
 * Draws the More row of an action list and keeps it looking pressed after a left click. The press
 * arrives through the list's message path and sets a latch that SetImageState consults until the
 * normal state releases it.
 */
#include "game/Screens/MainActionsMoreEntryWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"

namespace
{
constexpr int32_t MORE_STATE_NORMAL = 1;
constexpr int32_t MORE_STATE_PRESSED = 2;
constexpr int32_t MORE_STATE_HOVER = 3;
} // namespace

CMainActionsMoreEntryWnd::CMainActionsMoreEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    SetControlName("Main_Action_More_Entry", CONTROL_MORE);
    // A row whose layout is missing stays empty: LoadRowLayout has said why.
    if (FAILED(LoadRowLayout(LAYOUT))) {
        return;
    }
    if (const MWin* more = GetControl(CONTROL_MORE)) {
        // The row takes its size from the layout's control, so without that control it keeps its
        // earlier size and gets no tooltip.
        SetSize(uint16_t(more->GetWidth()), uint16_t(more->GetHeight()));
        SetControlToolTipText(CONTROL_MORE, GetString("MoreActions", 0, 0), TOOLTIP_WINDOW_BASIC);
    }
}

CMainActionsMoreEntryWnd::~CMainActionsMoreEntryWnd() = default;

void CMainActionsMoreEntryWnd::SetImageState(int32_t state)
{
    // Hovering must not replace the pressed look: after a press, state 3 is dropped, while state 1
    // passes through and clears the latch.
    if (m_Pressed && state == MORE_STATE_HOVER) {
        return;
    }
    CCustomListBoxEntry::SetImageState(state);
    if (state == MORE_STATE_NORMAL) {
        m_Pressed = false;
    }
}

intptr_t CMainActionsMoreEntryWnd::HandleMessage(MWin* /*window*/, uint32_t /*message*/, uintptr_t /*param*/,
                                                 uintptr_t /*data*/)
{
    return 0;
}

intptr_t CMainActionsMoreEntryWnd::HandleListMessage(uint32_t message, uintptr_t param, uintptr_t data)
{
    if (GetMWinCode(message) == MWIN_LEFT_DOWN) {
        if (CCustomListBox* list = GetOwnerList()) {
            // Clearing the hot entry comes before the latch is set, because a reset to normal
            // afterwards would undo the press.
            list->SetHotEntry(nullptr, false);
        }
        m_Pressed = true;
        SetImageState(MORE_STATE_PRESSED);
        return 1;
    }
    return CCustomListBoxEntry::HandleListMessage(message, param, data);
}
