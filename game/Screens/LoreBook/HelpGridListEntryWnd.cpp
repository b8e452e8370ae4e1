/*
 * The grid row takes ready-made rows, moves them into its inner grid and then sizes itself and
 * that grid to the lines shown. The order matters: rows are added and counted first, the height
 * follows from the count, and the grid is laid out last, once its height is set.
 */
#include "game/Screens/LoreBook/HelpGridListEntryWnd.h"

#include "engine/GUI/CustomListGrid.h"
#include "game/Screens/UnitScreens/UnitDetailsRowLayout.h"

#include <algorithm>

namespace
{
constexpr const char* HELP_GRID_NAMES[CHelpGridListEntryWnd::CONTROL_COUNT] = {"LoreBook_Gridlist"};
} // namespace

CHelpGridListEntryWnd::CHelpGridListEntryWnd(CCustomListBox* list, const std::vector<CCustomListBoxEntry*>& rows,
                                             int32_t lineCap)
    : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    LoadUnitDetailsRow(*this, "CHelpGridListEntryWnd", LAYOUT_FILE, HELP_GRID_NAMES, CONTROL_COUNT,
                       "LoreBook_Gridlist_Back");
    // Null when the layout failed to load or the control is of another type; SetEntries then
    // returns at once.
    m_Grid = dynamic_cast<CCustomListGrid*>(GetControl(CONTROL_GRID));
    SetSelectable(false);
    SetEntries(rows, lineCap);
}

CHelpGridListEntryWnd::~CHelpGridListEntryWnd() = default;

void CHelpGridListEntryWnd::SetEntries(const std::vector<CCustomListBoxEntry*>& rows, int32_t lineCap)
{
    if (m_Grid == nullptr || rows.empty()) {
        return;
    }
    for (size_t index = 0; index < rows.size(); ++index) {
        CCustomListBoxEntry* row = rows[index];
        if (row == nullptr) {
            continue;
        }
        row->SetOwnerList(m_Grid);
        m_Grid->AddEntry(row, 0, false);
        // Even indexes start a new line: five non-null rows count at 0, 2 and 4, giving 3 lines,
        // which a cap of 2 cuts to 2. The count carries over from earlier calls.
        if (index % 2 == 0) {
            ++m_LineCount;
        }
    }
    m_LineCount = std::min(m_LineCount, std::max(lineCap, 0));
    const int32_t lineHeight = rows.front() != nullptr ? rows.front()->GetHeight() : DEFAULT_LINE_HEIGHT;
    const int32_t height = ClampUnitDetailsRowHeight(lineHeight * m_LineCount);
    if (height > 0) {
        SetRectAndRelayout(GetWidth(), height, GetX(), GetY());
    } else {
        SetSignedSize(GetWidth(), 0);
        RecalculateRects();
    }
    SetUnitDetailsControlHeight(*m_Grid, height);
    m_Grid->LayoutRows();
}
