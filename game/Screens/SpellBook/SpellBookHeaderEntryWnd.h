#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;

// A sub-category heading of the spell list. The book disables it so that it
// is never selected.
//
// Layout "screens/SpellbookHeaderEntryWnd.zudedo".
//
// Threads: main thread.
class CSpellBookHeaderEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "SpellBookHeaderEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/SpellbookHeaderEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_COUNT = 2;

    // A null text leaves the layout's title.
    CSpellBookHeaderEntryWnd(CCustomListBox* list, const char* text);
};
