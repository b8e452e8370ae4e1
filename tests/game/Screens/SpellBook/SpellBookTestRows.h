#pragma once

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Screens/SpellBook/SpellBookEntry.h"
#include "game/Screens/SpellBook/SpellBookWnd.h"
#include "game/Spells/SpellDef.h"

#include <cstdint>
#include <string>

// The spell row of the book's list for a spell, by internal name; null
// when the list has none.
inline CSpellBookEntry* FindSpellBookRow(const CCustomListBox& list, const char* spellName)
{
    for (uint32_t index = 0; index < list.GetEntryCount(); ++index) {
        auto* row = dynamic_cast<CSpellBookEntry*>(list.GetEntry(index));
        if (row != nullptr && row->GetSpell() != nullptr &&
            std::string(row->GetSpell()->GetInternalName()) == spellName) {
            return row;
        }
    }
    return nullptr;
}

// A double click on the row, as the list selects it and relays the click
// to the book.
inline void DoubleClickSpellBookRow(CSpellBookWnd& book, CCustomListBox& list, CSpellBookEntry* row)
{
    list.SetSelectedEntry(row, false, false);
    book.HandleMessage(&book, MakeMWinMessage(CCustomListBox::MSG_ROW_DOUBLE_CLICKED, 0), 0,
                       reinterpret_cast<uintptr_t>(row));
}
