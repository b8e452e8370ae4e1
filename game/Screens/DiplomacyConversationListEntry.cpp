/*
 * Builds a text row that keeps its disabled look whatever image state is requested. SetDisabled
 * and SetImageState work together: the first updates the base flag, the second reads it on each
 * request.
 */
#include "game/Screens/DiplomacyConversationListEntry.h"

#include "engine/GUI/CustomListBox.h"

CDiplomacyConversationListEntry::CDiplomacyConversationListEntry(CCustomListBox* list)
    : CCustomListBoxEntry(list)
{
    SetName("DiplomacyConversationListEntry");
    SetControlName("Diplomacy_Treaty_Entry_Title", CONTROL_TITLE);
    SetControlName("Diplomacy_Treaty_Entry_Back", CONTROL_BACK);
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        // Without a layout the title colour stays at its white default.
        return;
    }
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (const MWin* title = GetControl(CONTROL_TITLE)) {
        // Remembered before anything greys the title, so enabling the row can restore it.
        m_TitleColour = title->GetTextColor();
    }
}

CDiplomacyConversationListEntry::~CDiplomacyConversationListEntry() = default;

void CDiplomacyConversationListEntry::SetText(const char* text)
{
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, text != nullptr ? text : "");
    }
}

void CDiplomacyConversationListEntry::SetDisabled(bool disabled, bool grey)
{
    CCustomListBoxEntry::SetDisabled(disabled, grey);
    // The title is the back's child, out of the row's own disabling.
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetControlTextColor(CONTROL_TITLE, disabled ? DISABLED_TITLE_COLOUR : m_TitleColour);
    }
    // Must follow the base call, since SetImageState checks IsDisabled. A selected row being
    // disabled asks for IMAGE_PRESSED but gets IMAGE_DISABLED; enabled again, it gets
    // IMAGE_PRESSED.
    SetImageState(IsSelected() ? IMAGE_PRESSED : IMAGE_NORMAL);
}

void CDiplomacyConversationListEntry::SetImageState(int32_t state)
{
    CCustomListBoxEntry::SetImageState(IsDisabled() ? IMAGE_DISABLED : state);
}

intptr_t CDiplomacyConversationListEntry::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                        uintptr_t data)
{
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}
