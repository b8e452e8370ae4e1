#pragma once

#include "game/Screens/SpellBook/SpellBookEntry.h"

#include <cstdint>
#include <string>

// A spell the player cannot cast now: its icon's foreground at a quarter
// opacity, name, mana cost and card, plus the reason (set by the book after
// construction, empty until then). Built without a spell it shows only its
// layout.
//
// Layout "screens/SpellbookSpellEntry.zudedo"; sized by its descendant
// "SpellBook_Entry_Back".
//
// Threads: main thread.
class CSpellBookUnavailableEntry : public CSpellBookEntry
{
public:
    static constexpr const char* WINDOW_NAME = "SpellBookUnavailableEntry";
    static constexpr const char* LAYOUT_FILE = "screens/SpellbookSpellEntry.zudedo";
    static constexpr const char* SIZING_CONTROL = "SpellBook_Entry_Back";
    static constexpr uint32_t CONTROL_BUTTON = 0;
    static constexpr uint32_t CONTROL_ICON = 1; // multi-layer picture frame
    static constexpr uint32_t CONTROL_NAME = 2;
    static constexpr uint32_t CONTROL_VALUE = 3;
    static constexpr uint32_t CONTROL_MANA_ICON = 4;
    static constexpr uint32_t CONTROL_COUNT = 5;

    // spell and book may be null.
    CSpellBookUnavailableEntry(CCustomListBox* list, CSpellDef* spell, CSpellBookWnd* book);

    // Null as empty.
    void SetReason(const char* text);
    const std::string& GetReason() const { return m_Reason; }

private:
    std::string m_Reason;
};
