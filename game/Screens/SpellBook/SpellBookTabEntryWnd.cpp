/*
 * Builds a category tab as a list row and turns a press on its button into a selection in the
 * owning list. The press arrives in HandleMessage, which hands the row to the list with
 * notification, while SetImageState carries the row's state over to the button. A row whose layout
 * fails to load stays without a button, and both methods cope with that.
 */
#include "game/Screens/SpellBook/SpellBookTabEntryWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"

namespace
{
// Position is the control index: 0 the back, 1 the button, 2 the icon.
constexpr const char* TAB_ENTRY_NAMES[CSpellBookTabEntryWnd::CONTROL_COUNT] = {
    "SpellBook_Tab_Back", "SpellBook_Tab", "SpellBook_Entry_Button_Image"};
} // namespace

CSpellBookTabEntryWnd::CSpellBookTabEntryWnd(CCustomListBox* list, const char* iconFile,
                                             const char* toolTipText)
    : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(TAB_ENTRY_NAMES[index], index);
    }
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CSpellBookTabEntryWnd", TAB_ENTRY_NAMES, CONTROL_COUNT);
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    m_Button = GetControl(CONTROL_BUTTON);
    if (iconFile != nullptr && GetControl(CONTROL_ICON) != nullptr) {
        SetPictureFrame(CONTROL_ICON, iconFile, false);
    }
    if (toolTipText != nullptr && toolTipText[0] != '\0') {
        for (uint32_t index : {CONTROL_BUTTON, CONTROL_ICON, CONTROL_BACK}) {
            if (GetControl(index) != nullptr) {
                SetControlToolTipText(index, toolTipText, TOOLTIP_WINDOW_BASIC);
            }
        }
    }
}

void CSpellBookTabEntryWnd::SetImageState(int32_t state)
{
    // The cast gives null for a missing button too, so such a row goes straight on to the base.
    if (auto* button = dynamic_cast<PushButton*>(m_Button)) {
        button->SetHighlighted(state == IMAGE_PRESSED);
    }
    CCustomListBoxEntry::SetImageState(state);
}

intptr_t CSpellBookTabEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    if (GetMWinCode(message) != PushButton::MSG_CLICKED) {
        return CCustomListBoxEntry::HandleMessage(window, message, param, data);
    }
    CCustomListBox* list = GetOwnerList();
    // Pressing the tab shown already sends nothing: the book would refilter
    // for the same id and jump back to the first page.
    if ((message & 0xFFFFu) == CONTROL_BUTTON && list != nullptr && !IsSelected()) {
        list->SetSelectedEntry(this, true, false);
    }
    // The click counts as handled even when nothing was selected, so the base does not see it.
    return 1;
}
