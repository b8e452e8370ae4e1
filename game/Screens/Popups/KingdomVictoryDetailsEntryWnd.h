#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;

// A line of the victory page's details list: an icon, a title and a value.
// The faction rows (CKingdomVictoryFactionEntryWnd) are lines of the same
// shape from a layout of their own.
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

    explicit CKingdomVictoryDetailsEntryWnd(CCustomListBox* list);
    ~CKingdomVictoryDetailsEntryWnd() override;

    // Texts 2 and 3 and picture 1; null texts read as empty, a null or empty
    // image leaves the picture alone.
    void SetContents(const char* title, const char* value, const char* image);

protected:
    // A line of another layout with the same four controls (names in index
    // order).
    CKingdomVictoryDetailsEntryWnd(CCustomListBox* list, const char* windowName, const char* layoutFile,
                                   const char* const* controlNames);
};
