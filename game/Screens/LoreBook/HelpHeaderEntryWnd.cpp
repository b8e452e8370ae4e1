/*
 * Both header kinds run through one protected constructor that takes the window name and layout
 * file, so the two layouts must use the same control names.
 */
#include "game/Screens/LoreBook/HelpHeaderEntryWnd.h"

#include "game/Screens/UnitScreens/UnitDetailsRowLayout.h"

namespace
{
constexpr const char* HELP_HEADER_NAMES[CHelpHeaderEntryWnd::CONTROL_COUNT] = {"Lorebook_Header_Title"};
} // namespace

CHelpHeaderEntryWnd::CHelpHeaderEntryWnd(CCustomListBox* list)
    : CHelpHeaderEntryWnd(list, WINDOW_NAME, LAYOUT_FILE)
{
}

CHelpHeaderEntryWnd::CHelpHeaderEntryWnd(CCustomListBox* list, const char* windowName, const char* layoutFile)
    : CCustomListBoxEntry(list)
{
    SetName(windowName);
    LoadUnitDetailsRow(*this, "CHelpHeaderEntryWnd", layoutFile, HELP_HEADER_NAMES, CONTROL_COUNT,
                       "Lorebook_Header_Entry");
    SetSelectable(false);
}

CHelpHeaderEntryWnd::~CHelpHeaderEntryWnd() = default;

void CHelpHeaderEntryWnd::SetTitle(const char* title)
{
    // The control is missing when the layout did not load; the title is then dropped, not kept for
    // later.
    if (title != nullptr && GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, title);
    }
}

// WINDOW_NAME and LAYOUT_FILE here are this class's own constants, which hide the base's.
CHelpHeaderShortEntryWnd::CHelpHeaderShortEntryWnd(CCustomListBox* list, const char* title)
    : CHelpHeaderEntryWnd(list, WINDOW_NAME, LAYOUT_FILE)
{
    SetTitle(title);
}
