#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class CUnitType;

// A row of the unit designs list: one unit type's name and medallion, its
// unit-type card with the production cost for the player as the note.
//
// Ownership: the list owns the row; the row holds one reference on the
// unit type. Threads: main thread.
class CUnitDesignsSubWndEntry : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "UnitDesignsSubWndEntry";
    static constexpr const char* LAYOUT_FILE = "screens/UnitDesignsEntryWnd.zudedo";

    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,    // "Unit_Designs_Entry_Back"
        CONTROL_NAME = 1,    // "Unit_Designs_Entry_Name_Title"
        CONTROL_IMAGE = 2,   // "Unit_Designs_Entry_Image", a medallion box
        CONTROL_COUNT = 3
    };

    static const char* const* GetControlNames();

    // type may be null (an empty row); playerIndex is the player the
    // medallion, cost and card are for (-1 none).
    CUnitDesignsSubWndEntry(CCustomListBox* list, CUnitType* type, int32_t playerIndex);
    ~CUnitDesignsSubWndEntry() override;

    // Holds the type; name, medallion and card follow it. Nothing for null.
    void SetUnitType(CUnitType* type, int32_t playerIndex);
    // The name control's text as well as the window's.
    void SetText(const char* text) override;

    // With a reference for the caller; null without a type.
    CUnitType* GetUnitType() const;
    // Borrowed.
    CUnitType* PeekUnitType() const { return m_UnitType.Get(); }

private:
    SmartPtr<CUnitType> m_UnitType;
};
