/*
 * Checks how the grid form of the list box wraps rows into lines, scrolls by whole lines and copes
 * with sizes that do not fit. The fixture puts the grid directly under the anchor and frees it,
 * with any queued rows, in its destructor. Scrolling tests run with both fixed and variable lines
 * and expect the same results.
 */
#include "engine/GUI/CustomListGrid.h"

#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct SGridFixture
{
    SGridFixture(uint16_t width, uint16_t height)
    {
        anchor.SetSize(800, 600);
        grid = new CCustomListGrid(&anchor, NextControlId());
        grid->SetSize(width, height);
    }
    ~SGridFixture()
    {
        ResetGuiState();
        anchor.DeleteAllChildren();
        RunDeferredDeletion(1);
    }
    CCustomListBoxEntry* AddRow(uint16_t width, uint16_t height)
    {
        auto* row = new CCustomListBoxEntry(grid);
        row->SetSize(width, height);
        grid->AddEntry(row, 0, true);
        return row;
    }

    MWin anchor;
    CCustomListGrid* grid = nullptr;
};
} // namespace

TEST(CustomListGrid, RowsWrapIntoLines)
{
    SGridFixture f(100, 200);
    // The offset narrows the usable width to 96, so two rows of 40 fit and the second starts at 4
    // + 40.
    f.grid->SetStartOffset(4, 0);
    std::vector<CCustomListBoxEntry*> rows;
    for (int index = 0; index < 5; ++index) {
        rows.push_back(f.AddRow(40, 20));
    }
    f.grid->RefreshLayout(true);
    // 96 pixels after the offset: two rows a line, three lines.
    EXPECT_EQ(f.grid->GetColumns(), 2u);
    EXPECT_EQ(f.grid->GetLineCount(), 3u);
    EXPECT_EQ(rows[1]->GetX(), 44);
    EXPECT_EQ(rows[2]->GetX(), 4);
    EXPECT_EQ(rows[2]->GetY(), 20);
    EXPECT_EQ(rows[4]->GetX(), 4);
    EXPECT_EQ(rows[4]->GetY(), 40);
    EXPECT_EQ(f.grid->GetContentHeight(), 60);
}

TEST(CustomListGrid, ATooWideRowStartsTheNextLine)
{
    SGridFixture f(100, 200);
    CCustomListBoxEntry* wide = f.AddRow(150, 30);
    EXPECT_FALSE(wide->IsHidden(false));
    EXPECT_EQ(wide->GetX(), 0);
    // The row wraps even though the first line is empty, so that line stays blank and counts: two
    // lines, with the row at y 30.
    EXPECT_EQ(wide->GetY(), 30);
    EXPECT_EQ(f.grid->GetLineCount(), 2u);
}

TEST(CustomListGrid, ScrollsByWholeLines)
{
    for (bool variable : {false, true}) {
        SGridFixture f(100, 40);
        f.grid->SetVariableLines(variable);
        for (int index = 0; index < 10; ++index) {
            f.AddRow(40, 20);
        }
        f.grid->RefreshLayout(true);
        // Five lines of two rows, two lines on screen.
        EXPECT_EQ(f.grid->GetMaxScrollIndex(), 3u) << variable;
        EXPECT_EQ(f.grid->ScrollBy(1), 2u) << variable;
        EXPECT_EQ(f.grid->ScrollBy(-3), 0u) << variable;
        EXPECT_EQ(f.grid->ScrollBy(10), 6u) << variable;
        EXPECT_FALSE(f.grid->GetEntry(9)->IsHidden(false)) << variable;
        EXPECT_TRUE(f.grid->GetEntry(5)->IsHidden(false)) << variable;
    }
}

TEST(CustomListGrid, EmptyRowSizesNeitherDivideNorLoop)
{
    // A layout may give no entry record (row size 0) and rows of a size
    // the layout never set.
    for (bool variable : {false, true}) {
        SGridFixture f(100, 40);
        f.grid->SetVariableLines(variable);
        f.grid->SetAlignToEnd(true);
        f.grid->SetRowSize(0, 0);
        for (int index = 0; index < 4; ++index) {
            f.AddRow(1, 1);
        }
        // Set to zero again because adding rows may have given the grid a row size, and the layout
        // below must run with none.
        f.grid->SetRowSize(0, 0);
        f.grid->RefreshLayout(true);
        EXPECT_EQ(f.grid->GetMaxScrollIndex(), 0u) << variable;
        EXPECT_EQ(f.grid->ScrollBy(3), 0u) << variable;
        // No scroll bar is attached, so syncing must leave the index at 0.
        f.grid->SyncFromScrollBar();
        EXPECT_EQ(f.grid->GetScrollIndex(), 0u) << variable;
        EXPECT_EQ(f.grid->GetVisibleCount(), 4u) << variable;
    }
}
