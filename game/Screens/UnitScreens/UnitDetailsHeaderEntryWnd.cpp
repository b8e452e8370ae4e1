/*
 * Builds a titled section row from its layout and leaves the text in the title control, with no
 * copy in the row.
 */
#include "game/Screens/UnitScreens/UnitDetailsHeaderEntryWnd.h"

#include "game/Screens/UnitScreens/UnitDetailsRowLayout.h"

namespace
{
constexpr const char* UNIT_DETAILS_HEADER_CONTROL_NAMES[CUnitDetailsHeaderEntryWnd::CONTROL_COUNT] = {
    "Details_Header_Title"};
} // namespace

const char* const* CUnitDetailsHeaderEntryWnd::GetControlNames()
{
    return UNIT_DETAILS_HEADER_CONTROL_NAMES;
}

CUnitDetailsHeaderEntryWnd::CUnitDetailsHeaderEntryWnd(CCustomListBox* list, const char* text)
    : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    if (!LoadUnitDetailsRow(*this, "CUnitDetailsHeaderEntryWnd", LAYOUT_FILE, UNIT_DETAILS_HEADER_CONTROL_NAMES,
                            CONTROL_COUNT, "Details_Header_Entry")) {
        // The row is still a named list entry at this point, just without a title.
        return;
    }
    if (text != nullptr && GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, text);
    }
}

CUnitDetailsHeaderEntryWnd::~CUnitDetailsHeaderEntryWnd() = default;

const char* CUnitDetailsHeaderEntryWnd::GetTitle() const
{
    // Read from the control on each call, so a missing control or text ends up as "" and callers
    // need no null check.
    const char* title = GetControl(CONTROL_TITLE) != nullptr ? GetStaticText(CONTROL_TITLE) : nullptr;
    return title != nullptr ? title : "";
}
