#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;

// A section header of the unit details stats list ("Spells",
// "Enchantments"): one title, the size of its layout's back.
//
// Layout "screens/UnitDetailsHeaderEntryWnd.zudedo".
//
// Ownership: the details screen keeps and deletes its section rows.
// Threads: main thread.
class CUnitDetailsHeaderEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "UnitDetailsHeaderEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/UnitDetailsHeaderEntryWnd.zudedo";

    enum EControl : uint32_t
    {
        CONTROL_TITLE = 0,   // "Details_Header_Title"
        CONTROL_COUNT = 1
    };

    static const char* const* GetControlNames();

    // list may be null; text null shows nothing.
    CUnitDetailsHeaderEntryWnd(CCustomListBox* list, const char* text);
    ~CUnitDetailsHeaderEntryWnd() override;

    // The title; "" without one.
    const char* GetTitle() const;
};
