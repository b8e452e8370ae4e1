/*
 * Builds a header row from its layout, sizes it to the back control and fills in the title,
 * leaving message handling to the base row.
 */
#include "game/Screens/DiplomacyScrollCategoryEntryWnd.h"

#include "engine/GUI/CustomListBox.h"

CDiplomacyScrollCategoryEntryWnd::CDiplomacyScrollCategoryEntryWnd(CCustomListBox* list)
    : CCustomListBoxEntry(list)
{
    SetName("DiplomacyScrollCategoryEntryWnd");
    SetControlName("Diplomacy_Scroll_Catagory_Entry_Title", CONTROL_TITLE);
    SetControlName("Diplomacy_Scroll_Catagory_Entry", CONTROL_BACK);
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    // If the layout failed to load, this is not reached and the row keeps its earlier size.
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
}

CDiplomacyScrollCategoryEntryWnd::~CDiplomacyScrollCategoryEntryWnd() = default;

void CDiplomacyScrollCategoryEntryWnd::SetText(const char* text)
{
    // A layout without a title control makes this call do nothing.
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, text != nullptr ? text : "");
    }
}

intptr_t CDiplomacyScrollCategoryEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                         uintptr_t data)
{
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}
