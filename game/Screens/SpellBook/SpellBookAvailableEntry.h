#pragma once

#include "game/Screens/SpellBook/SpellBookEntry.h"

#include <cstdint>

// A spell the player can cast now: its two-layer icon (the background tinted
// with the spell's icon colour, the foreground untinted), its name and its
// mana cost beside the "Mana" icon, the spell's card as tooltip. The lore
// book shows things that are no spells with it (SetNameAndIcon,
// HideButton).
//
// Layout "screens/SpellbookSpellAvailableEntry.zudedo".
//
// Threads: main thread.
class CSpellBookAvailableEntry : public CSpellBookEntry
{
public:
    static constexpr const char* WINDOW_NAME = "SpellBookAvailableEntry";
    static constexpr const char* LAYOUT_FILE = "screens/SpellbookSpellAvailableEntry.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_BUTTON = 1;
    static constexpr uint32_t CONTROL_ICON = 2; // multi-layer picture frame
    static constexpr uint32_t CONTROL_NAME = 3;
    static constexpr uint32_t CONTROL_VALUE = 4;
    static constexpr uint32_t CONTROL_MANA_ICON = 5;
    static constexpr uint32_t CONTROL_COUNT = 6;

    // spell and book may be null; the book first asks CanShowSpell.
    CSpellBookAvailableEntry(CCustomListBox* list, CSpellDef* spell, CSpellBookWnd* book);

    // Name, icon, mana cost and card; nothing for null.
    void FillFromSpell(CSpellDef* spell);
    // The name and a one-layer untinted icon (either may be null).
    void SetNameAndIcon(const char* iconFile, const char* text);
    void HideButton();
};
