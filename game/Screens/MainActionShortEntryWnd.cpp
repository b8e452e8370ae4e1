/*
 * Draws one action as an icon button with an optional count and hotkey number. Both constructors
 * build the controls through SetUpRow, which starts with count and hotkey hidden; only the one
 * with a record then fills the row. SetEnabledLook redraws the picture from the kept icon names
 * and decides whether the overlay goes on top.
 */
#include "game/Screens/MainActionShortEntryWnd.h"

#include "engine/GUI/ToolTipData.h"

#include <string>

namespace
{
constexpr const char* SHORT_CONTROL_NAMES[CMainActionShortEntryWnd::CONTROL_COUNT] = {
    "Main_Action_Item_Entry_Back",      "Main_Action_Item_Entry_Image",    "Main_Action_Item_Entry_Blank_Back",
    "Main_Action_Number_Title",         "Main_Action_Hotkey_Title",
};
constexpr const char* SHORT_ROW_ANTI_OVERLAY = "Anti_Icon.png";

// Turns an unset name into null, the same value SetEnabledLook passes for a layer without a
// picture.
const char* ShortRowName(const std::string& text)
{
    return text.empty() ? nullptr : text.c_str();
}
} // namespace

CMainActionShortEntryWnd::CMainActionShortEntryWnd(CCustomListBox* list, const SMainActionInfo& info)
    : CMainActionEntryWnd(list, info)
{
    SetUpRow();
    SetActionInfo(info);
}

CMainActionShortEntryWnd::CMainActionShortEntryWnd(CCustomListBox* list)
    : CMainActionEntryWnd(list, SMainActionInfo())
{
    SetUpRow();
}

CMainActionShortEntryWnd::~CMainActionShortEntryWnd() = default;

void CMainActionShortEntryWnd::SetUpRow()
{
    if (!BuildFromLayout(WINDOW_NAME, LAYOUT, SHORT_CONTROL_NAMES, CONTROL_COUNT)) {
        return;
    }
    SetControlMouseTransparent(CONTROL_IMAGE, true, true);
    SetControlMouseTransparent(CONTROL_NUMBER_TITLE, true, true);
    SetControlMouseTransparent(CONTROL_HOTKEY_TITLE, true, true);
    SetControlMouseTransparent(CONTROL_BLANK_BACK, true, true);
    // An empty slot shows none of these; SetHotkeyNumber and UpdateCountText bring theirs back
    // when there is a number to show.
    HideControl(CONTROL_HOTKEY_TITLE, true, false);
    HideControl(CONTROL_BLANK_BACK, true, false);
    HideControl(CONTROL_NUMBER_TITLE, true, false);
}

void CMainActionShortEntryWnd::SetEnabledLook(bool enabled)
{
    // A disabled row with hotkey 3 keeps its plain icon unless the record sets
    // overlayWhenDisabled; without a hotkey it gets the overlay either way.
    const bool overlay = !enabled && (GetHotkeyNumber() == NO_HOTKEY || GetInfo().overlayWhenDisabled != 0);
    const float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    FillPictureLayers(CONTROL_IMAGE, ShortRowName(GetIconFile()), ShortRowName(GetBackgroundFile()), tint,
                      overlay ? SHORT_ROW_ANTI_OVERLAY : nullptr);
}

void CMainActionShortEntryWnd::SetIcon(const char* icon, const char* background, const float* tint,
                                       const char* overlay)
{
    ShowIconPicture(CONTROL_IMAGE, CONTROL_BLANK_BACK, icon, background, tint, overlay);
}

void CMainActionShortEntryWnd::SetTitle(const char* text, uint32_t argb)
{
    // No title control: only kept for the owner (the slot-choice prompt).
    RememberTitle(text, argb);
}

void CMainActionShortEntryWnd::UpdateCountText()
{
    if (!m_LayoutLoaded) {
        return;
    }
    // Only a count of 1 hides the control; 0 is shown as a number.
    if (GetCount() == 1) {
        HideControl(CONTROL_NUMBER_TITLE, true, false);
        return;
    }
    HideControl(CONTROL_NUMBER_TITLE, false, false);
    SetStaticTextNumber(CONTROL_NUMBER_TITLE, GetCount(), true, nullptr);
}

void CMainActionShortEntryWnd::SetCountText(const char* text)
{
    if (m_LayoutLoaded) {
        SetStaticText(CONTROL_NUMBER_TITLE, text != nullptr ? text : "");
    }
}

void CMainActionShortEntryWnd::SetHotkeyNumber(int32_t number)
{
    // Any negative number becomes NO_HOTKEY, while 0 is a hotkey to show. It is stored before the
    // layout check because SetEnabledLook depends on it too.
    m_HotkeyNumber = number >= 0 ? number : NO_HOTKEY;
    if (!m_LayoutLoaded) {
        return;
    }
    if (m_HotkeyNumber == NO_HOTKEY) {
        HideControl(CONTROL_HOTKEY_TITLE, true, false);
        return;
    }
    HideControl(CONTROL_HOTKEY_TITLE, false, false);
    SetStaticTextNumber(CONTROL_HOTKEY_TITLE, m_HotkeyNumber, false, nullptr);
}
