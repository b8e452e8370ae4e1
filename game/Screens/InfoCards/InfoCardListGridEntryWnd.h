#pragma once

#include "game/Screens/InfoCards/InfoCardEntryWnd.h"

#include <cstdint>

class CCustomListBox;
class CCustomListBoxEntry;
class CCustomListGrid;

// Line type 5: a row of cells side by side, each cell itself a row window
// laid out by the inner list grid (control 0 "InfoCard_Stat_Grid_Grid_List"
// of "screens/InfoCardStatGridEntryWnd.zudedo"; the row takes the size of
// its descendant "InfoCard_Stat_Grid_Back"). The inner grid does not own
// its cells: they stay in the card window's row cache.
//
// One cell may be the stretch cell: it takes exactly the width the other
// cells leave, so that a title, a stretching spacer and a threat shield put
// the shield at the right edge.
//
// Threads: main thread.
class CInfoCardListGridEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr const char* LAYOUT = "screens/InfoCardStatGridEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_GRID = 0;

    explicit CInfoCardListGridEntryWnd(CCustomListBox* list);
    ~CInfoCardListGridEntryWnd() override;

    // Appends row (or inserts it at the top); with stretch it becomes the
    // stretch cell. The inner grid's count, or the cell's index with
    // stretch; 0 (nothing done) without an inner grid or a row.
    uint32_t AddCell(CCustomListBoxEntry* row, uint32_t userData, bool atTop, bool stretch);
    // The inner grid laid out again.
    void RefreshGrid();
    // The inner grid's width less its left margin and every cell's width; 0
    // without an inner grid.
    int32_t GetFreeWidth() const;

    // The stretch cell takes the width the others leave; the row the
    // tallest cell's height.
    void Relayout() override;
    // The cells' content widths summed (other rows count 0).
    int16_t GetContentWidth() const override;
    // Out of use: the inner grid emptied.
    void SetInUse(bool inUse) override;
    // Stretch index -1, the inner grid emptied.
    void Reset() override;

    // May be null (a layout without it).
    CCustomListGrid* GetInnerGrid() const { return m_Grid; }
    int32_t GetStretchIndex() const { return m_StretchIndex; }

private:
    void EmptyGrid();

    CCustomListGrid* m_Grid = nullptr;   // control 0, a child
    int32_t m_StretchIndex = -1;
};
