#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;

// A line of the diplomacy screen's conversation and dialogue lists: a back
// and a title. The row's entry id carries the choice or dialogue entry
// number; its filter key the conversation group it belongs to. A disabled
// row (a choice the rules close, Accept while the other side refuses)
// looks it: its back keeps image state 4 whatever the list asks, its title
// turns grey; the list ignores its clicks.
//
// Layout "screens/DiplomacyConversationListEntry.zudedo", loaded ahead by
// the screen.
//
// Threads: main thread.
class CDiplomacyConversationListEntry : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/DiplomacyConversationListEntry.zudedo";
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_BACK = 1;
    // The title of a disabled row: grey (0.3, 0.3, 0.3, 1).
    static constexpr uint32_t DISABLED_TITLE_COLOUR = 0xFF4D4D4Du;

    explicit CDiplomacyConversationListEntry(CCustomListBox* list);
    ~CDiplomacyConversationListEntry() override;

    // The title; null empties it.
    void SetText(const char* text) override;
    // Rows leave their clicks to the list (0); hover and tooltips go the
    // base row's way.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // As every row, and the disabled look on or off: image state 4 and the
    // grey title, or state 1 and the layout's title colour.
    void SetDisabled(bool disabled, bool grey) override;
    // State 4 while the row is disabled, else the state asked for.
    void SetImageState(int32_t state) override;

private:
    uint32_t m_TitleColour = 0xFFFFFFFFu;   // the title's colour in the layout
};
