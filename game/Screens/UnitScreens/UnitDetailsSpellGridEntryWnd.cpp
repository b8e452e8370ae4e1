/*
 * Fits a grid of cells into one row of a scrolling list. The constructor loads the layout, and
 * cells then go into the inner grid through AddVectorToList. SizeToFreeSpace and ShrinkToContent
 * measure those cells against the parent list, so they are meant to run once the cells are in.
 * Both hand the chosen height to ApplyGridRowHeight, which sizes the row first, then the grid, and
 * lays the grid out again. Without an inner grid, or with a parent that is no list grid, these
 * calls leave the row as it is.
 */
#include "game/Screens/UnitScreens/UnitDetailsSpellGridEntryWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListGrid.h"
#include "game/Screens/UnitScreens/UnitDetailsRowLayout.h"

#include <algorithm>

namespace
{
constexpr const char* UNIT_DETAILS_GRID_CONTROL_NAMES[CUnitDetailsSpellGridEntryWnd::CONTROL_COUNT] = {
    "Detials_Spells_Stats_GridList_Back", "Detials_Spells_Stats_GridList"};
} // namespace

const char* const* CUnitDetailsSpellGridEntryWnd::GetControlNames()
{
    return UNIT_DETAILS_GRID_CONTROL_NAMES;
}

CUnitDetailsSpellGridEntryWnd::CUnitDetailsSpellGridEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    LoadUnitDetailsRow(*this, "CUnitDetailsSpellGridEntryWnd", LAYOUT_FILE, UNIT_DETAILS_GRID_CONTROL_NAMES,
                       CONTROL_COUNT, "Detials_Spells_Stats_GridList_Back");
}

CUnitDetailsSpellGridEntryWnd::~CUnitDetailsSpellGridEntryWnd() = default;

CCustomListGrid* CUnitDetailsSpellGridEntryWnd::GetInnerGrid() const
{
    return dynamic_cast<CCustomListGrid*>(GetControl(CONTROL_GRID));
}

void CUnitDetailsSpellGridEntryWnd::AddVectorToList(const std::vector<CCustomListBoxEntry*>& cells)
{
    CCustomListGrid* grid = GetInnerGrid();
    if (grid == nullptr) {
        EchoDebugMessage("WARNING: CUnitDetailsSpellGridEntryWnd::AddVectorToList called with null pList");
        return;
    }
    // The row must already sit in a list grid. On this return no cell has been handed over, so the
    // caller still holds them all.
    if (dynamic_cast<CCustomListGrid*>(GetParent()) == nullptr) {
        EchoDebugMessage("WARNING: Couldn't get parent pointer");
        return;
    }
    // Null cells are skipped, so a caller may pass a vector with gaps in it.
    for (CCustomListBoxEntry* cell : cells) {
        if (cell != nullptr) {
            cell->SetOwnerList(grid);
            grid->AddEntry(cell, 0, false);
        }
    }
}

void CUnitDetailsSpellGridEntryWnd::SizeToFreeSpace()
{
    CCustomListGrid* grid = GetInnerGrid();
    auto* list = dynamic_cast<CCustomListGrid*>(GetParent());
    if (grid == nullptr || list == nullptr) {
        return;
    }
    // The list's content height counts this row too, so the row's own height is added back. With a
    // list 400 high, content of 350 and a row of 60, 110 is free; cells needing 90 give the row
    // 90, cells needing 200 give it 110.
    const int32_t freeHeight = list->GetHeight() + GetHeight() - list->GetContentHeight();
    // Rows already past the list by more than this row leave it no room:
    // the height is clamped to 0, never taken as a wrapped 16-bit size.
    ApplyGridRowHeight(std::min(freeHeight, grid->GetContentHeight()));
}

void CUnitDetailsSpellGridEntryWnd::ShrinkToContent()
{
    CCustomListGrid* grid = GetInnerGrid();
    if (grid == nullptr || dynamic_cast<CCustomListGrid*>(GetParent()) == nullptr) {
        return;
    }
    const int32_t content = grid->GetContentHeight();
    if (content < GetHeight()) {
        ApplyGridRowHeight(content);
        return;
    }
    // The cells need at least the present height, so the row stays as it is and only the cells are
    // laid out.
    grid->LayoutRows();
}

void CUnitDetailsSpellGridEntryWnd::ApplyGridRowHeight(int32_t height)
{
    TakeRowHeight(height);
    // The grid is used unchecked here: both callers return early when it is null, and a new caller
    // must do the same.
    CCustomListGrid* grid = GetInnerGrid();
    SetUnitDetailsControlHeight(*grid, height);
    grid->LayoutRows();
}

void CUnitDetailsSpellGridEntryWnd::TakeRowHeight(int32_t height)
{
    const int32_t clamped = ClampUnitDetailsRowHeight(height);
    if (clamped > 0) {
        SetRectAndRelayout(GetWidth(), clamped, GetX(), GetY());
        return;
    }
    // The size setters refuse a zero side; the row still takes it, so the
    // list gives it no room.
    SetSignedSize(GetWidth(), 0);
    RecalculateRects();
}
