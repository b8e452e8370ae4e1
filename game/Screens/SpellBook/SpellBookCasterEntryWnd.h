#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class CUnit;

// One unit that can cast the spell shown: its portrait in a medallion, its
// name as tooltip. The row keeps no pointer to the unit, so it never holds a
// unit past the world's clearing.
//
// Layout "screens/SpellbookCasterEntryWnd.zudedo".
//
// Threads: main thread.
class CSpellBookCasterEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "SpellBookCasterEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/SpellbookCasterEntryWnd.zudedo";
    static constexpr const char* PORTRAIT_FRAME = "Gfx//Medallions//Medallion_Frame_17.png";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_PORTRAIT = 1; // CMedallionBox
    static constexpr uint32_t CONTROL_COUNT = 2;

    // A null unit shows only the layout.
    CSpellBookCasterEntryWnd(CCustomListBox* list, CUnit* unit);
};
