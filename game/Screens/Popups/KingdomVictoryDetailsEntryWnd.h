#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;

// A line of the victory page's details list: an icon, a title and a value.
//
// Layout "screens/KingdomVictoryDetailsEntryWnd.zudedo", loaded ahead by
// the page. Ownership: the list owns the row. Threads: game thread.
class CKingdomVictoryDetailsEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/KingdomVictoryDetailsEntryWnd.zudedo";
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,    // "Victory_Details_Back"
        CONTROL_ICON = 1,    // "Victory_Details_Icon"
        CONTROL_TITLE = 2,   // "Victory_Details_Title"
        CONTROL_VALUE = 3,   // "Victory_Details_Value"
        CONTROL_COUNT = 4
    };

    // Null or empty icon: none.
    CKingdomVictoryDetailsEntryWnd(CCustomListBox* list, const char* icon, const char* title, const char* value);
    ~CKingdomVictoryDetailsEntryWnd() override;
};
