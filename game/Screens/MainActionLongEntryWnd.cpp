/*
 * Builds a title-only row from its layout with an empty record, so that one row can later be
 * refilled with one action after another.
 */
#include "game/Screens/MainActionLongEntryWnd.h"

#include "engine/GUI/ToolTipData.h"

namespace
{
constexpr const char* LONG_ROW_CONTROL_NAMES[CMainActionLongEntryWnd::CONTROL_COUNT] = {
    "Main_Action_Item_Entry_Back",
    "Main_Action_Item_Entry_Title",
};
} // namespace

CMainActionLongEntryWnd::CMainActionLongEntryWnd(CCustomListBox* list)
    : CMainActionEntryWnd(list, SMainActionInfo())
{
    BuildFromLayout(WINDOW_NAME, LAYOUT, LONG_ROW_CONTROL_NAMES, CONTROL_COUNT);
    // The title lies over the row, so it lets the mouse through to it.
    SetControlMouseTransparent(CONTROL_TITLE, true, true);
}

CMainActionLongEntryWnd::~CMainActionLongEntryWnd() = default;

void CMainActionLongEntryWnd::SetIcon(const char* icon, const char* background, const float* tint,
                                     const char* /*overlay*/)
{
    // A title-only row: the names are kept, nothing is drawn.
    StoreIcon(icon, background, tint);
}

void CMainActionLongEntryWnd::SetTitle(const char* text, uint32_t argb)
{
    // Remembered first, so that the title is kept even when no layout gave the row a control.
    RememberTitle(text, argb);
    if (m_LayoutLoaded) {
        SetStaticText(CONTROL_TITLE, text != nullptr ? text : "");
        SetControlTextColor(CONTROL_TITLE, argb);
    }
}
