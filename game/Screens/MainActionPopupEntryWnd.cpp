/*
 * Builds a title-only popup row from its layout and fills it at once with the record it was made
 * for.
 */
#include "game/Screens/MainActionPopupEntryWnd.h"

#include "engine/GUI/ToolTipData.h"

namespace
{
constexpr const char* POPUP_ROW_CONTROL_NAMES[CMainActionPopupEntryWnd::CONTROL_COUNT] = {
    "Main_Action_Item_Entry_Back",
    "Main_Action_Item_Entry_Title",
};
} // namespace

CMainActionPopupEntryWnd::CMainActionPopupEntryWnd(CCustomListBox* list, const SMainActionInfo& info)
    : CMainActionEntryWnd(list, info)
{
    BuildFromLayout(WINDOW_NAME, LAYOUT, POPUP_ROW_CONTROL_NAMES, CONTROL_COUNT);
    SetControlMouseTransparent(CONTROL_TITLE, true, true);
    // Comes after the layout is built: SetTitle writes to the control only once m_LayoutLoaded is
    // set, so an earlier title would be remembered but not shown.
    SetActionInfo(info);
}

CMainActionPopupEntryWnd::~CMainActionPopupEntryWnd() = default;

void CMainActionPopupEntryWnd::SetIcon(const char* icon, const char* background, const float* tint,
                                     const char* /*overlay*/)
{
    // A title-only row: the names are kept, nothing is drawn.
    StoreIcon(icon, background, tint);
}

void CMainActionPopupEntryWnd::SetTitle(const char* text, uint32_t argb)
{
    RememberTitle(text, argb);
    if (m_LayoutLoaded) {
        // Null clears the text.
        SetStaticText(CONTROL_TITLE, text != nullptr ? text : "");
        SetControlTextColor(CONTROL_TITLE, argb);
    }
}
