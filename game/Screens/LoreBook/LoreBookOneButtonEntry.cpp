/*
 * Builds a list row around one push button, stores an action number with it, and on a click passes
 * that number to the lore-book popup.
 */
#include "game/Screens/LoreBook/LoreBookOneButtonEntry.h"

#include "engine/GUI/MWinMessages.h"
#include "game/Screens/LoreBook/LoreBookPopupWnd.h"

namespace
{
constexpr const char* LORE_BOOK_BUTTON_ROW_NAMES[] = {"SpellBook_Two_Buttons_Button_1"};
} // namespace

CLoreBookOneButtonEntry::CLoreBookOneButtonEntry(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("LoreBookOneButtonEntry");
    SetControlName(LORE_BOOK_BUTTON_ROW_NAMES[0], CONTROL_BUTTON);
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CLoreBookOneButtonEntry", LORE_BOOK_BUTTON_ROW_NAMES, 1);
    RouteButtonMessagesToSelf();
    // The size comes from a descendant looked up by name; without it the constructor sets none.
    if (const MWin* sizing = FindDescendantByName("SpellBook_Two_Buttons_Entry")) {
        SetSize(uint16_t(sizing->GetWidth()), uint16_t(sizing->GetHeight()));
    }
}

void CLoreBookOneButtonEntry::SetButton(const char* text, int32_t action)
{
    if (GetControl(CONTROL_BUTTON) != nullptr) {
        SetButtonText(CONTROL_BUTTON, text != nullptr ? text : "");
    }
    // Stored even when the button control is missing. Until then the action is -1.
    m_Action = action;
}

intptr_t CLoreBookOneButtonEntry::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                uintptr_t /*data*/)
{
    switch (GetMWinCode(message)) {
    case MWIN_BUTTON_CLICKED:
        // The popup is looked up at each click, and without one the click still returns 1.
        if (CLoreBookPopupWnd* popup = GetLoreBookPopupWnd()) {
            popup->PerformEntryAction(m_Action);
        }
        return 1;
    // Mouse moves and plain clicks return 1 as well but trigger no action.
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    default:
        return 0;
    }
}
