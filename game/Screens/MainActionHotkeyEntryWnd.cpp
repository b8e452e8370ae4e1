/*
 * Builds the action row that also carries a favourite slot's check box and number, and sends a
 * click on the box to the battle screen. The constructor loads the layout, empties the slot and
 * then presents the action through the base class. A left press arrives from the list in
 * HandleListMessage, which offers it to the control under the pointer before it may press the row.
 * The box's click then comes to HandleMessage, which finds the screen by way of the owner list and
 * starts the slot choice there.
 */
#include "game/Screens/MainActionHotkeyEntryWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/ToolTipData.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/MainActionsPopupWnd.h"
#include "game/Screens/TacticalWnd.h"

namespace
{
// The order must follow the CONTROL_ numbers, since BuildFromLayout numbers each control by its
// place here.
constexpr const char* HOTKEY_CONTROL_NAMES[CMainActionHotkeyEntryWnd::CONTROL_COUNT] = {
    "Tactical_Action_Item_Entry_Back",   "Tactical_Action_Item_Entry_Title",
    "Main_Action_Item_Entry_Image",      "Main_Action_Item_Entry_Blank_Back",
    "Tactical_Action_Favorite_Slot_Checkbox", "Tactical_Action_Favorite_Slot_Title",
};

// The battle screen the row's slot choice goes to: the one that opened the
// popup holding the row, else the program's battle screen.
CTacticalWnd* SlotChoiceScreen(const CMainActionHotkeyEntryWnd& row)
{
    // The list lies on the popup's panel: the popup is an ancestor.
    MWin* window = row.GetOwnerList();
    CMainActionsPopupWnd* popup = nullptr;
    // Climbs from the list through its parents until one is the popup. Without a list, or with no
    // popup above it, the result is null and the program's battle screen is used, which may itself
    // be null.
    while (window != nullptr && popup == nullptr) {
        popup = dynamic_cast<CMainActionsPopupWnd*>(window);
        window = window->GetParent();
    }
    CTacticalWnd* screen = popup != nullptr ? popup->GetTacticalWnd() : nullptr;
    return screen != nullptr ? screen : GetTacticalScreen();
}
} // namespace

CMainActionHotkeyEntryWnd::CMainActionHotkeyEntryWnd(CCustomListBox* list, const SMainActionInfo& info)
    : CMainActionEntryWnd(list, info)
{
    if (BuildFromLayout(WINDOW_NAME, LAYOUT, HOTKEY_CONTROL_NAMES, CONTROL_COUNT)) {
        // The pictures and titles let the pointer through, so HandleListMessage does not hand them
        // the press and a click on the title presses the row.
        SetControlMouseTransparent(CONTROL_IMAGE, true, true);
        SetControlMouseTransparent(CONTROL_BLANK_BACK, true, true);
        SetControlMouseTransparent(CONTROL_TITLE, true, true);
        SetControlMouseTransparent(CONTROL_SLOT_TITLE, true, true);
        if (MWin* box = GetControl(CONTROL_SLOT_CHECKBOX)) {
            // The row owns the box because its HandleMessage is what answers the box's click.
            box->SetOwner(this);
            SetControlToolTipText(CONTROL_SLOT_CHECKBOX, GetString("AssignHotkey", 0, 0), TOOLTIP_WINDOW_BASIC);
        }
        SetFavoriteSlot(NO_HOTKEY);
    }
    // Outside the layout test on purpose: the getters for title, icon and tooltip answer even if
    // the layout did not load.
    SetActionInfo(info);
}

CMainActionHotkeyEntryWnd::~CMainActionHotkeyEntryWnd() = default;

void CMainActionHotkeyEntryWnd::SetIcon(const char* icon, const char* background, const float* tint,
                                        const char* overlay)
{
    ShowIconPicture(CONTROL_IMAGE, CONTROL_BLANK_BACK, icon, background, tint, overlay);
}

void CMainActionHotkeyEntryWnd::SetTitle(const char* text, uint32_t argb)
{
    RememberTitle(text, argb);
    if (m_LayoutLoaded) {
        SetStaticText(CONTROL_TITLE, text != nullptr ? text : "");
        SetControlTextColor(CONTROL_TITLE, argb);
    }
}

// Any negative slot means none, while 0 is a slot like the others. For example 3 shows "3" with
// the box checked; -5 is stored as -1, which empties the number and unchecks the box.
void CMainActionHotkeyEntryWnd::SetFavoriteSlot(int32_t slot)
{
    m_HotkeyNumber = slot >= 0 ? slot : NO_HOTKEY;
    if (!m_LayoutLoaded) {
        return;
    }
    // The cast gives null both for a missing control and for one that is not a PushButton, so the
    // number is still shown without a usable box.
    auto* box = dynamic_cast<PushButton*>(GetControl(CONTROL_SLOT_CHECKBOX));
    if (m_HotkeyNumber == NO_HOTKEY) {
        SetStaticText(CONTROL_SLOT_TITLE, "");
        if (box != nullptr) {
            box->SetChecked(false);
        }
        return;
    }
    SetStaticTextNumber(CONTROL_SLOT_TITLE, m_HotkeyNumber, false, nullptr);
    if (box != nullptr) {
        box->SetChecked(true);
    }
}

// Reads the control itself, unlike GetTitleText(), which returns the remembered copy.
const char* CMainActionHotkeyEntryWnd::GetTitle() const
{
    const char* text = GetStaticText(CONTROL_TITLE);
    return text != nullptr ? text : "";
}

intptr_t CMainActionHotkeyEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // The low 16 bits of the message carry the sending control's number. The click is consumed
    // even when no battle screen is found.
    if (GetMWinCode(message) == MWIN_BUTTON_CLICKED && (message & 0xFFFFu) == CONTROL_SLOT_CHECKBOX) {
        if (CTacticalWnd* screen = SlotChoiceScreen(*this)) {
            screen->BeginSlotChoice(this);
        }
        return 1;
    }
    return CMainActionEntryWnd::HandleMessage(window, message, param, data);
}

intptr_t CMainActionHotkeyEntryWnd::HandleListMessage(uint32_t message, uintptr_t param, uintptr_t data)
{
    if (GetMWinCode(message) == MWIN_LEFT_DOWN) {
        const int32_t x = GetGuiPointX(data);
        const int32_t y = GetGuiPointY(data);
        MWin* child = FindWindowAtPoint(x, y);
        // The back is the row itself to the player: only the controls on it
        // (the check box) take the press first.
        if (child != nullptr && child != this && child != GetControl(CONTROL_BACK) && !child->IsMouseTransparent()) {
            int32_t localX = x;
            int32_t localY = y;
            // The point is in screen coordinates, but the child expects its own, so it is
            // converted and packed again. A non-zero answer ends the press here and the row stays
            // unpressed; 0 lets it fall through to the base, which presses the row.
            child->ScreenToLocal(localX, localY);
            const intptr_t answer = child->CallMessageCallback(MakeMWinMessage(MWIN_LEFT_DOWN, child->GetId()),
                                                               param, PackGuiPoint(localX, localY));
            if (answer != 0) {
                return answer;
            }
        }
    }
    return CMainActionEntryWnd::HandleListMessage(message, param, data);
}
