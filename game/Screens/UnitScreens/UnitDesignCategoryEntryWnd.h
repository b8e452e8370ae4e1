#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;

// A header row of the unit design page's list: the title of an equipment
// slot, of the accessories, of an upgrade group or of a perk group, with
// the number of that group (set by the page; -1 for the accessories and
// until set).
//
// Ownership: the design page keeps and deletes its headers. Threads: main
// thread.
class CUnitDesignCategoryEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "UnitDesignCategoryEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/UnitDesignCatagoryEntryWnd.zudedo";

    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,    // "Unit_Design_Catagory_Entry_Back"
        CONTROL_TITLE = 1,   // "Unit_Design_Sovereign_Catagory_Entry_Title"
        CONTROL_COUNT = 2
    };

    static const char* const* GetControlNames();

    explicit CUnitDesignCategoryEntryWnd(CCustomListBox* list);
    ~CUnitDesignCategoryEntryWnd() override;

    // Into the title (control 1); the row itself draws no text.
    void SetText(const char* text) override;
    // The title; "" without one.
    const char* GetTitle() const;
    // A header takes no message: clicks go to the list's row handling.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    int32_t GetGroupNumber() const { return m_GroupNumber; }
    void SetGroupNumber(int32_t group) { m_GroupNumber = group; }

private:
    int32_t m_GroupNumber = -1;
};
