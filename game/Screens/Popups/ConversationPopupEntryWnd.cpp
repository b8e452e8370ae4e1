/*
 * Builds one answer row from its layout, sized to the layout's back, and keeps the key by which
 * the popup tells the answers apart. Null text or key is taken as empty.
 */
#include "game/Screens/Popups/ConversationPopupEntryWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"

CConversationPopupEntryWnd::CConversationPopupEntryWnd(CCustomListBox* list, const char* text, const char* key)
    : CCustomListBoxEntry(list)
    , m_Key(key != nullptr ? key : "")
{
    SetName("ConversationPopupEntry");
    SetControlName("Conversation_Entry_Back", CONTROL_BACK);
    SetControlName("Conversation_Value", CONTROL_VALUE);
    // Without the layout the row stays bare but still holds its key, so the caller can add it like
    // any other.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    SetStaticText(CONTROL_VALUE, text != nullptr ? text : "");
}

CConversationPopupEntryWnd::~CConversationPopupEntryWnd() = default;

const char* CConversationPopupEntryWnd::GetResponseText() const
{
    return GetStaticText(CONTROL_VALUE);
}

intptr_t CConversationPopupEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    // Returning 1 marks the message as handled, so the list box entry's own handling never sees
    // it; everything else goes to the base.
    if (code == MWIN_MOUSE_MOVE || code == MWIN_RIGHT_CLICK) {
        return 1;
    }
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}
