#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <vector>

class CCustomListBox;
class CCustomListGrid;

// A row of the unit details stats list that holds a grid of spell or
// enchantment cells. The row sizes itself against the list it sits in:
// SizeToFreeSpace grows it into the list's free height (no taller than its
// cells need), ShrinkToContent shrinks it to its cells.
//
// Layout "screens/UnitDetailsSpellGridEntryWnd.zudedo", the size of its back.
//
// Ownership: the cells handed to AddVectorToList are owned by the inner
// grid; the details screen keeps and deletes the row. Threads: main thread.
class CUnitDetailsSpellGridEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "UnitDetailsSpellGridEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/UnitDetailsSpellGridEntryWnd.zudedo";

    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,   // "Detials_Spells_Stats_GridList_Back"
        CONTROL_GRID = 1,   // "Detials_Spells_Stats_GridList"
        CONTROL_COUNT = 2
    };

    static const char* const* GetControlNames();

    explicit CUnitDetailsSpellGridEntryWnd(CCustomListBox* list);
    ~CUnitDetailsSpellGridEntryWnd() override;

    // The inner grid (control 1); null when the layout gave none.
    CCustomListGrid* GetInnerGrid() const;
    // Each non-null cell into the inner grid. Nothing (logged) without an
    // inner grid or when the row's list is no grid.
    void AddVectorToList(const std::vector<CCustomListBoxEntry*>& cells);
    // Grows (or shrinks) to the list's free height plus the row's own, at
    // most the cells' height; a negative result is taken as 0.
    void SizeToFreeSpace();
    // Shrinks to the cells' height when they need less than the row has.
    void ShrinkToContent();

private:
    // The row keeps its position and width and takes the height (clamped
    // to 0..32767; a height of 0 too), its controls laid out again.
    void TakeRowHeight(int32_t height);

    // The row and the inner grid take height; the grid is laid out again.
    void ApplyGridRowHeight(int32_t height);
};
