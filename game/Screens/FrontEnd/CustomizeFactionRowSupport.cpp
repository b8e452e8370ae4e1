/*
 * Gives the editor's list rows one common way to load their layout, pass a control's messages on,
 * show a tick and react to clicks and hovering, each function working on the row it is handed and
 * keeping no state.
 */
#include "game/Screens/FrontEnd/CustomizeFactionRowSupport.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/PushButton.h"

namespace
{
constexpr int32_t CUSTOMIZE_FACTION_TICK_OFF = 1;
constexpr int32_t CUSTOMIZE_FACTION_TICK_ON = 2;
} // namespace

int BuildCustomizeFactionRow(CCustomListBoxEntry& row, const char* layout, const char* const* controlNames)
{
    // The names are bound before the layout is loaded. A null table binds nothing and is no error.
    for (uint32_t index = 0; controlNames != nullptr && controlNames[index] != nullptr; ++index) {
        row.SetControlName(controlNames[index], index);
    }
    if (FAILED(row.LoadRowLayout(layout))) {
        return 0;
    }
    // A layout without control 0 still counts as built; the row then keeps the size it had.
    if (const MWin* back = row.GetControl(0)) {
        row.SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    return 1;
}

void HandCustomizeFactionRowControlToRow(CCustomListBoxEntry& row, uint32_t control)
{
    row.SetControlMouseTransparent(control, false, true);
    if (MWin* window = row.GetControl(control)) {
        window->SetOwner(&row);
    }
}

void ShowCustomizeFactionTick(CCustomListBoxEntry& row, uint32_t control, bool ticked)
{
    MWin* box = row.GetControl(control);
    if (box == nullptr) {
        return;
    }
    if (auto* button = dynamic_cast<PushButton*>(box)) {
        button->SetChecked(ticked);
        return;
    }
    box->SetImageState(ticked ? CUSTOMIZE_FACTION_TICK_ON : CUSTOMIZE_FACTION_TICK_OFF);
}

ECustomizeFactionRowSelect SelectCustomizeFactionRow(CCustomListBoxEntry& row)
{
    CCustomListBox* list = row.GetOwnerList();
    if (list == nullptr) {
        return ECustomizeFactionRowSelect::NO_LIST;
    }
    // In a single-selection list a click on the selected row falls through and selects it again
    // instead of clearing it.
    if (list->IsMultiSelect(true) && row.IsSelected()) {
        list->DeselectEntry(&row);
        return ECustomizeFactionRowSelect::DESELECTED;
    }
    list->SetSelectedEntry(&row, true, true);
    return ECustomizeFactionRowSelect::SELECTED;
}

intptr_t MakeCustomizeFactionRowHot(CCustomListBoxEntry& row)
{
    // Checked before the list, so a disabled row answers 0 even when it belongs to none.
    if (row.IsDisabled()) {
        return 0;
    }
    if (CCustomListBox* list = row.GetOwnerList()) {
        list->SetHotEntry(&row, true);
    }
    return 1;
}
