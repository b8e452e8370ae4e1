/*
 * Gives the card rows of a grid one common width, in two passes because that width is known only
 * once every row has been asked.
 */
#include "game/Screens/InfoCards/InfoCardRowWidths.h"

#include "engine/GUI/CustomListBox.h"
#include "game/Screens/InfoCards/InfoCardEntryWnd.h"

#include <algorithm>

void EqualiseInfoCardRowWidths(CCustomListBox* grid, int16_t minimumWidth)
{
    if (grid == nullptr) {
        return;
    }
    int16_t width = minimumWidth;
    for (uint32_t index = 0; index < grid->GetEntryCount(); ++index) {
        if (const auto* row = dynamic_cast<const CInfoCardEntryWnd*>(grid->GetEntry(index))) {
            // A minimum of 200 with content widths of 180 and 260 gives 260.
            width = std::max(width, row->GetContentWidth());
        }
    }
    for (uint32_t index = 0; index < grid->GetEntryCount(); ++index) {
        if (auto* row = dynamic_cast<CInfoCardEntryWnd*>(grid->GetEntry(index))) {
            row->SetRectAndRelayout(width, row->GetHeight(), row->GetX(), row->GetY());
            // Comes after the resize, since a row's Relayout may read its new width.
            row->Relayout();
        }
    }
    grid->LayoutRows();
}
