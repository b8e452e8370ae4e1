#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class CDataDefObject;

// An item row of the research tab's details list: a technology it needs
// or a thing it unlocks, by icon and title. The back shows the object's
// info card by its kind: an improvement type, an item type, a spell, or a
// unit type for the local player while a world runs; a technology (or
// anything else) has none.
//
// Layout "screens/ResearchItemEntryWnd.zudedo", window name
// "ResearchWndDataEntry"; the row takes its back's size.
//
// Ownership: one reference on the object (may be null), let go with the
// row. Threads: game (GUI) thread.
class CResearchWndDataEntry : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "ResearchWndDataEntry";
    static constexpr const char* LAYOUT_FILE = "screens/ResearchItemEntryWnd.zudedo";
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,    // "Reaserch_Details_Item_Back"
        CONTROL_ICON = 1,    // "Reaserch_Details_Item_Icon"
        CONTROL_TITLE = 2,   // "Reaserch_Details_Item_Title"
        CONTROL_COUNT = 3
    };

    // icon and title may be null or empty.
    CResearchWndDataEntry(CCustomListBox* list, CDataDefObject* object, const char* icon, const char* title);
    ~CResearchWndDataEntry() override;

    // With a reference for the caller; null for none.
    CDataDefObject* GetObject() const;
    // The title's text colour (ARGB).
    void SetTitleColor(uint32_t argb);
    // Borrowed: the row keeps it; null for none.
    CDataDefObject* PeekObject() const { return m_Object.Get(); }

private:
    SmartPtr<CDataDefObject> m_Object;
};
