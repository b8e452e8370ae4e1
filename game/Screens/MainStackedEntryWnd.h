#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class CUnit;

// One unit of the stack strip: the unit's portrait and, for an army, the
// number of units it holds on a small badge. A click on the row selects the
// unit on the map (the strip does that).
//
// Ownership: one reference to the unit.
//
// Threads: main thread.
class CMainStackedEntryWnd : public CCustomListBoxEntry
{
public:
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,
        CONTROL_IMAGE = 1,       // multi-layer picture frame, one layer
        CONTROL_TITLE = 2,       // the army size
        CONTROL_VALUE_BACK = 3,  // the badge behind the army size
        CONTROL_COUNT = 4
    };

    CMainStackedEntryWnd(CCustomListBox* list, CUnit* unit);
    ~CMainStackedEntryWnd() override;

    // Replaces the unit (null allowed) and shows it.
    void SetUnit(CUnit* unit);
    // Borrowed: the row keeps it alive.
    CUnit* PeekUnit() const { return m_Unit; }
    // The text of control 2 ("" for a lone unit).
    const char* GetCountText() const;

private:
    CUnit* m_Unit = nullptr;   // one reference
};
