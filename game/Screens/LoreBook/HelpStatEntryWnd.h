#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class CUnit;

// A statistic row of the lore book and help pages, also used by the
// kingdom window's relations tab: a picture, a title and an optional value,
// with an optional tooltip on the back (a text, or a unit's tooltip).
//
// Layout "screens/HelpStatEntryWnd.zudedo", loaded ahead by the window
// that makes the rows.
//
// Ownership: the list owns the row. Threads: game thread.
class CHelpStatEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/HelpStatEntryWnd.zudedo";
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,    // "Help_Stat_Entry_Back"
        CONTROL_IMAGE = 1,   // "Help_Stat_Entry_Image"
        CONTROL_TITLE = 2,   // "Help_Stat_Entry_Title"
        CONTROL_VALUE = 3,   // "Help_Stat_Entry_Value"
        CONTROL_COUNT = 4
    };

    // Null picture, value or tooltip: none of it.
    CHelpStatEntryWnd(CCustomListBox* list, const char* picture, const char* title, const char* value,
                      const char* toolTip);
    ~CHelpStatEntryWnd() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The unit's tooltip on the back and the picture (read now; the unit is
    // not kept). Nothing for null.
    void SetUnitToolTip(const CUnit* unit);
};
