/*
 * Places list rows left to right, wraps them into lines, and turns scroll positions, which count
 * lines, into the index of the first row to show. ScrollBy and SyncFromScrollBar set m_FirstShown
 * and finish with LayoutEntries, which shows, hides and positions the rows and records m_Columns
 * and m_LineCount. Those results feed UpdateLinkedControls and the next scroll, so scrolling
 * depends on the layout before it. CalcMaxScrollIndex measures the lines separately, and ScrollBy
 * clamps to the stored m_MaxScrollIndex without recomputing it.
 */
#include "engine/GUI/CustomListGrid.h"

#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/ScrollBar.h"

#include <algorithm>

CCustomListGrid::CCustomListGrid(MWin* parent, uint16_t controlId) : CCustomListBox(parent, controlId)
{
    SetName("Custom List Grid");
    SetControlType(CONTROL_TYPE);
}

CCustomListGrid::~CCustomListGrid() = default;

// The result goes negative when the start offset exceeds the box width, and then even a row of
// width 0 counts as too wide.
int32_t CCustomListGrid::AvailableWidth() const
{
    return int16_t(GetWidth() - m_StartX);
}

int32_t CCustomListGrid::AvailableHeight() const
{
    return int16_t(GetHeight() - m_StartY);
}

int32_t CCustomListGrid::GetContentHeight()
{
    CalcMaxScrollIndex();
    return m_ContentHeight;
}

void CCustomListGrid::LayoutEntries()
{
    const std::vector<CCustomListBoxEntry*> rows = ParticipatingRows();
    m_VisibleCount = 0;
    ResetRowStatistics();
    m_Columns = 0;
    m_LineCount = 1;
    const int32_t boxWidth = GetWidth();
    const int32_t boxHeight = GetHeight();
    int32_t x = m_StartX;
    int32_t y = m_StartY;
    // A row size of 0 fits no column or line: nothing to align by.
    const int32_t columnsFit = m_RowWidth > 0 ? boxWidth / m_RowWidth : 0;
    const int32_t linesFit = m_RowHeight > 0 ? boxHeight / m_RowHeight : 0;
    const int32_t rowCount = int32_t(m_RowCount);
    // Applies only while the rows leave part of a page free. With 4 columns, 3 lines that fit and
    // 6 rows, 6 / 4 gives 1 line and a rest of 2, so x moves right by 2 row widths, lines becomes
    // 2 and y moves down by 1 row height.
    if (m_AlignToEnd && columnsFit > 0 && rowCount - m_RowsPerPage * columnsFit < 0) {
        if (columnsFit < rowCount) {
            int32_t lines = rowCount / columnsFit;
            const int32_t rest = rowCount % columnsFit;
            if (rest > 0) {
                x = int16_t(x + (columnsFit - rest) * m_RowWidth);
                ++lines;
            }
            y = int16_t(y + (linesFit - lines) * m_RowHeight);
        } else if (columnsFit > rowCount) {
            x = int16_t(x + (columnsFit - rowCount) * m_RowWidth);
        }
    }
    int32_t lineSpace = AvailableWidth();
    int32_t verticalSpace = AvailableHeight();
    int32_t lineHeight = 0;
    HideFilteredOutRows();
    for (size_t index = 0; index < rows.size(); ++index) {
        CCustomListBoxEntry* row = rows[index];
        // Runs before the tests below, so scrolled-off and hidden rows enter the statistics too.
        AddToRowStatistics(row);
        const int32_t width = row->GetWidth();
        const int32_t height = row->GetHeight();
        if (index < m_FirstShown) {
            SetRowShown(row, false);
            continue;
        }
        // Neither the rest of the line nor the height below can take the row. Zeroing both spaces
        // makes every later row of positive width and height fail here too, so a smaller row
        // cannot appear after a hidden one.
        if (height > verticalSpace && width > lineSpace) {
            SetRowShown(row, false);
            lineSpace = 0;
            verticalSpace = 0;
            continue;
        }
        if (width <= lineSpace) {
            lineSpace -= width;
        } else {
            // The row opens a new line, so its width is already taken off that line's space. When
            // no row has been placed yet lineHeight is still 0, and the row's own height is the
            // distance moved down.
            lineSpace = boxWidth - width - m_StartX;
            const int32_t down = lineHeight != 0 ? lineHeight : height;
            y += down;
            verticalSpace -= down;
            lineHeight = height;
            x = m_StartX;
            ++m_LineCount;
        }
        // Counts rows while y still equals the start offset. This comes before the height test, so
        // a row hidden by that test is included.
        if (y == m_StartY) {
            ++m_Columns;
        }
        if (y + lineHeight > boxHeight) {
            SetRowShown(row, false);
            lineSpace = 0;
            verticalSpace = 0;
            continue;
        }
        SetRowShown(row, true);
        ++m_VisibleCount;
        row->SetPosition(x, y);
        if (row->GetBoundsShift() != 0 || row->GetBoundsFlag() != 0) {
            row->ExpandRectToChildren();
            platform::RECT bounds = row->GetScreenRect();
            // With a right edge of 300, a shift of 20 and a row width of 100, the bounds become
            // 280 to 380; the last row keeps its right edge at 300.
            bounds.left = bounds.right - row->GetBoundsShift();
            if (index + 1 < rows.size()) {
                bounds.right = bounds.left + m_RowWidth;
            }
            row->SetBoundsRecursive(&bounds);
        }
        x += width;
        lineHeight = std::max(lineHeight, height);
    }
    // Has to follow the loop, because it reads the m_LineCount and m_Columns just gathered.
    UpdateLinkedControls();
    SetNodeDirty();
}

uint32_t CCustomListGrid::CalcMaxScrollIndex()
{
    const std::vector<CCustomListBoxEntry*> rows = ParticipatingRows();
    const int32_t available = AvailableWidth();
    const int32_t availableHeight = AvailableHeight();
    uint32_t maximum = 0;
    m_ContentHeight = 0;
    int32_t lineWidth = 0;
    int32_t total = 0;
    // Each line that ends below the available height adds one scroll step. With 50 available and
    // four lines of 20, total runs 20, 40, 60, 80, so the maximum is 2 and the content height 80.
    if (!m_VariableLines) {
        for (CCustomListBoxEntry* row : rows) {
            lineWidth += row->GetWidth();
            if (total == 0) {
                total = row->GetHeight();
            }
            if (lineWidth > available) {
                total += row->GetHeight();
                if (total > availableHeight) {
                    ++maximum;
                }
                lineWidth = row->GetWidth();
            }
        }
        m_ContentHeight = total;
    } else {
        std::vector<int32_t> lines;
        size_t front = 0;
        for (CCustomListBoxEntry* row : rows) {
            const int32_t height = row->GetHeight();
            lineWidth += row->GetWidth();
            if (total == 0) {
                total = height;
            }
            if (lines.empty()) {
                lines.push_back(height);
            }
            if (lineWidth > available) {
                total += height;
                lines.push_back(height);
                // Lines are dropped from the front until the newest one fits, one scroll step for
                // each. With 45 available and lines of 10, 30 and 20, the third makes 60; dropping
                // 10 and then 30 leaves 20, so the maximum is 2.
                while (total > availableHeight && front < lines.size()) {
                    total -= lines[front++];
                    ++maximum;
                }
                lineWidth = row->GetWidth();
            } else if (lines.back() < height) {
                lines.back() = height;
            }
        }
        for (int32_t height : lines) {
            m_ContentHeight += height;
        }
    }
    m_MaxScrollIndex = maximum;
    return maximum;
}

// The result holds at least one start, so callers can use back() and size() - 1 unchecked. With
// 100 available and widths 40, 50 and 30, the third row finds only 10 left and the starts are 0
// and 2.
std::vector<uint32_t> CCustomListGrid::FindLineStarts(const std::vector<CCustomListBoxEntry*>& rows) const
{
    std::vector<uint32_t> starts{0};
    const int32_t available = AvailableWidth();
    int32_t space = available;
    for (size_t index = 0; index < rows.size(); ++index) {
        const int32_t width = rows[index]->GetWidth();
        if (width <= space) {
            space -= width;
            continue;
        }
        // A first row too wide for any line starts the second line, but
        // line 0 still begins there for scrolling.
        if (starts.back() != uint32_t(index)) {
            starts.push_back(uint32_t(index));
        }
        space = available - width;
    }
    return starts;
}

uint32_t CCustomListGrid::ScrollBy(int32_t delta)
{
    if (m_Columns == 0) {
        return m_FirstShown;
    }
    if (!m_VariableLines) {
        const int32_t columns = m_RowWidth > 0 ? std::max(1, GetWidth() / m_RowWidth) : 1;
        const int32_t current = int32_t(m_FirstShown) / columns;
        const int32_t wanted = current + delta;
        if (wanted < 0) {
            m_FirstShown = 0;
        } else {
            m_FirstShown = uint32_t(columns) * std::min<uint32_t>(uint32_t(wanted), m_MaxScrollIndex);
        }
    } else {
        const std::vector<uint32_t> starts = FindLineStarts(ParticipatingRows());
        int32_t current = 0;
        for (size_t line = 0; line < starts.size(); ++line) {
            if (starts[line] == m_FirstShown) {
                current = int32_t(line);
                break;
            }
        }
        int32_t target = std::max(0, current + delta);
        target = std::min<int32_t>(target, int32_t(m_MaxScrollIndex));
        target = std::min<int32_t>(target, int32_t(starts.size()) - 1);
        m_FirstShown = starts[size_t(target)];
    }
    LayoutEntries();
    return m_FirstShown;
}

void CCustomListGrid::SyncFromScrollBar()
{
    if (m_ScrollBar == nullptr) {
        m_FirstShown = 0;
    } else {
        const uint32_t position = uint32_t(std::max(0, m_ScrollBar->GetValue()));
        if (!m_VariableLines) {
            // Uses the column count of the last layout: position 3 with 4 columns starts at row
            // 12.
            m_FirstShown = position * m_Columns;
        } else {
            const std::vector<uint32_t> starts = FindLineStarts(ParticipatingRows());
            m_FirstShown = position < starts.size() ? starts[position] : starts.back();
        }
    }
    LayoutEntries();
    SendToParent(MSG_SCROLLED, GetId(), 1, m_FirstShown);
}

void CCustomListGrid::SetRowsPerPage(int32_t extent)
{
    // An extent of 0 would divide by zero, so it leaves the previous value in place. A height of
    // 250 with an extent of 60 gives 4.
    if (extent != 0) {
        m_RowsPerPage = int32_t(int16_t(GetHeight())) / extent;
    }
}

void CCustomListGrid::UpdateLinkedControls()
{
    if (m_LineCount < 2) {
        CCustomListBox::UpdateLinkedControls();
        return;
    }
    // With nothing to scroll, the buttons keep whatever visibility they have.
    if (!m_AutoHideButtons || m_MaxScrollIndex == 0) {
        return;
    }
    const uint32_t firstLine = m_Columns != 0 ? m_FirstShown / m_Columns : 0;
    // m_LinkedSteps runs parallel to m_LinkedControls; the sign of a step gives the button's
    // direction.
    for (size_t index = 0; index < m_LinkedControls.size(); ++index) {
        MWin* control = m_LinkedControls[index];
        // Backward buttons hide on the first line, forward ones once the
        // last line is on screen (nothing further to scroll to).
        const bool hide = m_LinkedSteps[index] < 0 ? firstLine == 0 : firstLine >= m_MaxScrollIndex;
        if (hide) {
            control->Hide();
        } else {
            control->Show();
        }
    }
}
