/*
 * Builds a section header row: its size comes from the layout's back control, and its title from
 * the text handed in.
 */
#include "game/Screens/CityDetailsSmallHeaderEntryWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"

CCityDetailsSmallHeaderEntryWnd::CCityDetailsSmallHeaderEntryWnd(CCustomListBox* list, const char* text)
    : CCustomListBoxEntry(list)
{
    SetName("CityDetailsSmallHeaderEntryWnd");
    SetControlName("City_Details_Small_Header_Back", CONTROL_BACK);
    SetControlName("City_Details_Small_Header_Title", CONTROL_TITLE);
    // A failed load leaves a row without the size or title set below.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (text != nullptr && GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, text);
    }
}
