/*
 * Keeps a sequence of row windows, filters and sorts them, lays them out along one axis and
 * handles their selection, hover and scrolling. m_Rows holds each row in order and m_ShownRows
 * those the filter lets in; m_FirstShown and m_VisibleCount mark the visible stretch of whichever
 * sequence is in use. Most changes end in RefreshLayout, which works out how far the list can
 * scroll, clamps m_FirstShown, updates the scroll bar and then has LayoutEntries place the rows.
 * Input enters through OnMessage, which hands mouse messages to the row under the point and passes
 * row reports on to the parent.
 */
#include "engine/GUI/CustomListBox.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/ControlText.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/ListBoxNode.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/Slider.h"

#include <algorithm>
#include <new>

namespace
{
// Tested against m_ClickModifiers, which holds the two top bits of the low word of a mouse
// message's param.
constexpr uint32_t CUSTOM_LIST_SHIFT_BIT = 0x8000;

// Hover is let in beside the mouse codes so that it takes the same path from point to row in
// OnMessage.
bool IsCustomListMouseMessage(uint32_t code)
{
    return IsMouseCode(code) || code == MWIN_HOVER;
}

// A mouse button's press, release or click (any button), not a move, the
// wheel or a drag.
bool IsMouseButtonMessage(uint32_t code)
{
    return code >= MWIN_LEFT_CLICK && code <= MWIN_MIDDLE_DOWN && code != MWIN_WHEEL;
}

// The wheel distance is the signed high half of the low 32 bits, 120 to a notch. A param of
// 0xFF880000 gives 0xFF88, which is -120 and so -1 notch; less than a full notch gives 0.
int32_t CustomListWheelNotches(uintptr_t param)
{
    return int32_t(int16_t(uint16_t((param >> 16) & 0xFFFFu))) / 120;
}
} // namespace

// The user value set here works as the wheel switch: OnMessage scrolls by the wheel only while it
// is not 0.
CCustomListBox::CCustomListBox(MWin* parent, uint16_t controlId) : MWin(parent)
{
    SetName("Custom ListBox");
    SetId(controlId);
    SetControlType(CONTROL_TYPE);
    SetUserValue(1);
    ClearFlags(FLAG_SELF_CHANGING);
    SetMessageCallback(&CCustomListBox::CustomListBoxCallback);
}

CCustomListBox::~CCustomListBox()
{
    std::deque<CCustomListBoxEntry*> rows;
    // The rows are moved out and every pointer to them is cleared before the first one is deleted,
    // so a call back into the list during the loop finds it empty.
    rows.swap(m_Rows);
    m_ShownRows.clear();
    m_Hot = nullptr;
    m_Selected = nullptr;
    m_RowCount = 0;
    for (CCustomListBoxEntry* row : rows) {
        // The links to the list are cut before the delete, so the row's destructor has no list or
        // parent to reach.
        row->SetOwnerList(nullptr);
        row->SetParent(nullptr);
        if (m_OwnsRows) {
            delete row;
        }
    }
}

// ---- Rows ----

uint32_t CCustomListBox::AddEntry(CCustomListBoxEntry* row, uint32_t filterKey, bool refresh)
{
    // A null row changes nothing, and the current count is still returned.
    if (row != nullptr) {
        PlaceRow(row, m_Rows.size(), filterKey, true, false, refresh);
    }
    return m_RowCount;
}

uint32_t CCustomListBox::AddEntryAtTop(CCustomListBoxEntry* row, uint32_t filterKey, bool refresh)
{
    // The row goes first in the full sequence and, if the filter lets it in, first among the shown
    // rows too.
    if (row != nullptr) {
        PlaceRow(row, 0, filterKey, true, true, refresh);
    }
    return m_RowCount;
}

// Unlike the two adding methods, this keeps the row's selected flag and its tint. An index past
// the end appends.
void CCustomListBox::InsertEntry(CCustomListBoxEntry* row, uint32_t index, uint32_t filterKey, bool refresh)
{
    if (row != nullptr) {
        // The shown rows keep no place of the row sequence: a row let in by
        // the filter joins at their end.
        PlaceRow(row, index, filterKey, false, false, refresh);
    }
}

// The one way into the list for rows. fresh resets the selected flag and lets the row inherit the
// list's tint; shownFirst picks the end of the filtered sequence it joins.
void CCustomListBox::PlaceRow(CCustomListBoxEntry* row, size_t index, uint32_t filterKey, bool fresh, bool shownFirst,
                              bool refresh)
{
    row->SetFilterKey(filterKey);
    // Must run before the insertion, while the list is still empty: the first row's size sets the
    // row size from which the rows per page are worked out.
    if (m_Rows.empty()) {
        SetRowSize(row->GetWidth(), row->GetHeight());
    }
    // The index is clamped to the end: 9 in a list of 3 rows inserts at 3. m_RowCount mirrors the
    // size of m_Rows and has to change with it.
    m_Rows.insert(m_Rows.begin() + std::min(index, m_Rows.size()), row);
    ++m_RowCount;
    if (fresh) {
        row->SetSelectedFlag(false);
    }
    row->SetOwnerList(this);
    row->SetOwner(this);
    if (row->GetParent() != this) {
        row->SetParent(this);
    }
    // 0xFFFFFFFF is treated as no tint on both sides, so a row that already has a colour of its
    // own keeps it.
    if (fresh && GetTintColor() != 0xFFFFFFFFu && row->GetTintColor() == 0xFFFFFFFFu) {
        row->SetTintColor(GetTintColor(), false);
    }
    // With a filter active the row is not laid out unless it also enters m_ShownRows, because
    // layout then walks only that sequence.
    if (IsFiltered() && IsKeyInFilter(row->GetFilterValue())) {
        if (shownFirst) {
            m_ShownRows.insert(m_ShownRows.begin(), row);
        } else {
            m_ShownRows.push_back(row);
        }
    }
    // A caller adding many rows can pass false and lay out once at the end; otherwise each row
    // costs a pass over the whole list.
    if (refresh) {
        RefreshLayout(true);
    }
}

// Removes every pointer the list holds to the row without reading the row itself. It neither lays
// out again nor changes the row's parent; RemoveRow does both around it.
void CCustomListBox::ForgetEntry(CCustomListBoxEntry* row)
{
    if (row == nullptr) {
        return;
    }
    if (m_Selected == row) {
        m_Selected = nullptr;
    }
    if (m_Hot == row) {
        m_Hot = nullptr;
    }
    m_ShownRows.erase(std::remove(m_ShownRows.begin(), m_ShownRows.end(), row), m_ShownRows.end());
    const auto found = std::find(m_Rows.begin(), m_Rows.end(), row);
    // The count drops only when the row was really found, so forgetting a row twice does not put
    // it out of step with m_Rows.
    if (found != m_Rows.end()) {
        m_Rows.erase(found);
        --m_RowCount;
    }
}

// Shared end of RemoveEntry and DetachEntry. Rows that are not in this list are left alone, so a
// second removal does nothing.
void CCustomListBox::RemoveRow(CCustomListBoxEntry* row, bool close)
{
    if (row == nullptr || IndexOfEntry(row) < 0) {
        return;
    }
    // Focus is given up first, so that it does not stay on a row that is about to leave the list
    // or close.
    if (MWin::GetKeyboardFocus() == row) {
        MWin::ClearKeyboardFocus();
    }
    // The list lets go of the row before Close, so nothing that Close sets off can find it here
    // any more.
    ForgetEntry(row);
    row->SetParent(nullptr);
    if (close) {
        row->SetOwnerList(nullptr);
        row->Close();
    }
    RefreshLayout(true);
}

void CCustomListBox::RemoveEntry(CCustomListBoxEntry* row)
{
    // A list that owns its rows closes the removed one; otherwise the row stays open for its
    // holder.
    RemoveRow(row, m_OwnsRows);
}

void CCustomListBox::DetachEntry(CCustomListBoxEntry* row)
{
    // The row is not closed even when the list owns its rows, so from here on the caller is
    // responsible for it.
    RemoveRow(row, false);
}

HRESULT CCustomListBox::RemoveEntryAt(uint32_t index)
{
    // The index counts all rows, not the filtered ones.
    if (index >= m_RowCount) {
        return E_FAIL;
    }
    RemoveEntry(m_Rows[index]);
    return S_OK;
}

void CCustomListBox::RemoveSelectedEntries()
{
    // The selected rows are collected first because RemoveEntry erases from m_Rows, which would
    // invalidate the iterator of a loop running over it.
    std::vector<CCustomListBoxEntry*> selected;
    for (CCustomListBoxEntry* row : m_Rows) {
        if (row->IsSelected()) {
            selected.push_back(row);
        }
    }
    for (CCustomListBoxEntry* row : selected) {
        RemoveEntry(row);
    }
    m_Selected = nullptr;
}

void CCustomListBox::RemoveAllEntries()
{
    std::deque<CCustomListBoxEntry*> rows;
    // As in the destructor, the list is emptied before any row is touched, so Close runs against a
    // list that no longer holds the rows.
    rows.swap(m_Rows);
    m_ShownRows.clear();
    m_Selected = nullptr;
    m_Hot = nullptr;
    m_RowCount = 0;
    for (CCustomListBoxEntry* row : rows) {
        if (MWin::GetKeyboardFocus() == row) {
            MWin::ClearKeyboardFocus();
        }
        if (m_OwnsRows) {
            row->SetParent(nullptr);
            row->SetOwnerList(nullptr);
            row->Close();
        } else if (row->IsSelected() || row->IsHot()) {
            row->SetSelectedFlag(false);
            row->SetHotFlag(false);
            row->SetImageState(IMAGE_NORMAL);
        }
    }
    // Scroll place and filter keys are dropped with the rows; a caller that refills the list and
    // wants the old filter has to set it again.
    m_FirstShown = 0;
    if (m_ScrollBar != nullptr) {
        m_ScrollBar->SetScrollBarValue(0);
    }
    m_FilterKeys.clear();
    ResetRowStatistics();
    RefreshLayout(true);
}

CCustomListBoxEntry* CCustomListBox::GetEntry(uint32_t index) const
{
    // Counts all rows, whatever the filter shows; GetShownEntry is the filtered counterpart.
    return index < m_Rows.size() ? m_Rows[index] : nullptr;
}

// A linear search giving the place in the full sequence, or -1 for null or a row of another list.
int32_t CCustomListBox::IndexOfEntry(const CCustomListBoxEntry* row) const
{
    if (row == nullptr) {
        return -1;
    }
    const auto found = std::find(m_Rows.begin(), m_Rows.end(), row);
    return found != m_Rows.end() ? int32_t(found - m_Rows.begin()) : -1;
}

// The first row in list order wins when several share an entry id.
CCustomListBoxEntry* CCustomListBox::FindEntryById(int32_t entryId) const
{
    for (CCustomListBoxEntry* row : m_Rows) {
        if (row->GetEntryId() == entryId) {
            return row;
        }
    }
    return nullptr;
}

MWin* CCustomListBox::FindChildById(uint16_t controlId)
{
    // The search may answer with the list itself, which is no child, so that match is discarded
    // before the rows are tried.
    if (MWin* found = FindDescendantById(controlId); found != nullptr && found != this) {
        return found;
    }
    for (CCustomListBoxEntry* row : m_Rows) {
        if (row->GetId() == controlId) {
            return row;
        }
    }
    return nullptr;
}

// Rows are searched after the list's own children. The first match that is visible wins; when
// every match is hidden, the first hidden one is returned, so a name is still found while its row
// is scrolled out.
MWin* CCustomListBox::FindDescendantByName(const char* name)
{
    if (MWin* found = MWin::FindDescendantByName(name)) {
        return found;
    }
    MWin* firstHidden = nullptr;
    for (CCustomListBoxEntry* row : m_Rows) {
        MWin* found = row->FindDescendantByName(name);
        if (found == nullptr) {
            continue;
        }
        if (!found->IsHidden(true)) {
            return found;
        }
        if (firstHidden == nullptr) {
            firstHidden = found;
        }
    }
    return firstHidden;
}

uint32_t CCustomListBox::GetShownEntryCount() const
{
    // This count bounds m_FirstShown and every index given to GetShownEntry.
    return IsFiltered() ? uint32_t(m_ShownRows.size()) : m_RowCount;
}

CCustomListBoxEntry* CCustomListBox::GetShownEntry(uint32_t index) const
{
    if (IsFiltered()) {
        return index < m_ShownRows.size() ? m_ShownRows[index] : nullptr;
    }
    return GetEntry(index);
}

CCustomListBoxEntry* CCustomListBox::GetFirstSelectedEntry() const
{
    // First in list order, not in the order of selecting, and rows the filter hides count as well.
    for (CCustomListBoxEntry* row : m_Rows) {
        if (row->IsSelected()) {
            return row;
        }
    }
    return nullptr;
}

void CCustomListBox::RefreshAllEntries()
{
    for (CCustomListBoxEntry* row : m_Rows) {
        row->Refresh();
    }
}

// Links a button that scrolls by step rows when clicked: negative toward the first row, positive
// toward the last. A step of 0 would do nothing and is refused.
void CCustomListBox::AddLinkedControl(MWin* control, int32_t step)
{
    if (control == nullptr || step == 0) {
        return;
    }
    control->SetOwner(this);
    // The two vectors run in parallel: the step at an index belongs to the control at that index,
    // so they must grow together.
    m_LinkedControls.push_back(control);
    m_LinkedSteps.push_back(step);
    if (m_RowCount != 0) {
        RefreshLayout(false);
    } else {
        // An empty list has nothing to scroll, so the control starts hidden; RefreshLayout shows
        // it once the rows outgrow the box.
        control->Hide();
    }
}

// ---- Selection and hover ----

bool CCustomListBox::IsMultiSelect(bool additive) const
{
    // SELECT_MULTIPLE alone lets every selection add to the last. With SELECT_MULTIPLE_ADDITIVE as
    // well, only calls with additive set do, and the others replace the selection.
    return (m_SelectionFlags & SELECT_MULTIPLE) != 0 &&
           ((m_SelectionFlags & SELECT_MULTIPLE_ADDITIVE) == 0 || additive);
}

// m_Selected is the current row, while the selected flags on the rows are the whole selection; in
// multiple selection several flags can be set. The image state is changed together with each flag.
void CCustomListBox::SetSelectedEntry(CCustomListBoxEntry* row, bool notify, bool additive)
{
    const bool multi = IsMultiSelect(additive);
    // When the selection is being replaced, all flags are cleared, not just that of m_Selected,
    // because earlier additive calls may have left several rows selected.
    if (m_Selected != nullptr && m_Selected != row && !multi) {
        m_Selected = nullptr;
        for (CCustomListBoxEntry* each : m_Rows) {
            if (each->IsSelected()) {
                each->SetSelectedFlag(false);
                each->SetImageState(IMAGE_NORMAL);
            }
        }
    }
    if (row != nullptr && row->IsSelectable()) {
        m_Selected = row;
        row->SetSelectedFlag(true);
        row->SetImageState(IMAGE_PRESSED);
    } else if (multi) {
        if (m_Selected != nullptr) {
            m_Selected->SetSelectedFlag(false);
            m_Selected->SetImageState(IMAGE_NORMAL);
            m_Selected = nullptr;
        }
        for (CCustomListBoxEntry* each : m_Rows) {
            if (each->IsSelected()) {
                each->SetSelectedFlag(false);
                each->SetImageState(IMAGE_NORMAL);
            }
        }
    }
    // Runs after all flags are settled, so whoever is notified sees the finished selection.
    if (m_Selected != nullptr && notify) {
        m_Selected->NotifySelected();
    }
    SetNodeDirty();
}

void CCustomListBox::DeselectEntry(CCustomListBoxEntry* row)
{
    if (row == nullptr) {
        return;
    }
    if (m_Selected == row) {
        m_Selected = nullptr;
    }
    row->SetSelectedFlag(false);
    row->SetImageState(IMAGE_NORMAL);
    // In multiple selection other rows may still be selected, so the first of them becomes current
    // and m_Selected is not null while a selection exists.
    if ((m_SelectionFlags & SELECT_MULTIPLE) != 0 && m_Selected == nullptr) {
        m_Selected = GetFirstSelectedEntry();
    }
}

void CCustomListBox::DeselectCurrentEntry()
{
    DeselectEntry(m_Selected);
}

void CCustomListBox::ClearSelection()
{
    // Multiple selection has to visit every row; in single selection m_Selected is enough.
    if ((m_SelectionFlags & SELECT_MULTIPLE) != 0) {
        m_Selected = nullptr;
        for (CCustomListBoxEntry* row : m_Rows) {
            if (row->IsSelected()) {
                row->SetSelectedFlag(false);
                row->SetImageState(IMAGE_NORMAL);
            }
        }
        return;
    }
    DeselectCurrentEntry();
}

bool CCustomListBox::SelectEntryAt(uint32_t index, bool notify)
{
    CCustomListBoxEntry* row = GetEntry(index);
    // The index counts all rows, not the shown ones. The result tells whether a row exists there,
    // not whether it could be selected.
    SetSelectedEntry(row, notify, true);
    if (row == nullptr) {
        // An index out of range clears the selection, whatever the selection mode.
        SetSelectedEntry(nullptr, false, false);
        ClearSelection();
    }
    return row != nullptr;
}

// An unknown id leaves the selection as it is and gives 0, unlike SelectEntryAt, which clears it.
int CCustomListBox::SelectEntryById(int32_t entryId, bool notify)
{
    CCustomListBoxEntry* row = FindEntryById(entryId);
    if (row == nullptr) {
        return 0;
    }
    SetSelectedEntry(row, notify, true);
    return 1;
}

bool CCustomListBox::SelectFirstEntry()
{
    if (m_RowCount == 0) {
        return false;
    }
    // The old selection is cleared first because the next call is additive and could otherwise
    // just add to it.
    SetSelectedEntry(nullptr, false, true);
    CCustomListBoxEntry* first = GetShownEntry(0);
    if (first != nullptr) {
        SetSelectedEntry(first, true, true);
    }
    return m_Selected != nullptr;
}

bool CCustomListBox::SelectFirstSelectableEntry()
{
    const uint32_t count = GetShownEntryCount();
    // The search starts at the scroll place, so rows scrolled past are not considered.
    for (uint32_t index = m_FirstShown; index < count; ++index) {
        CCustomListBoxEntry* row = GetShownEntry(index);
        if (row != nullptr && !row->IsDisabled() && row->IsSelectable()) {
            SetSelectedEntry(row, true, true);
            break;
        }
    }
    // Also true when no row qualified but an earlier selection is still there.
    return m_Selected != nullptr;
}

// Selects from the first selected row (the anchor) to the row with the given control id. One pass
// finds both and stops as soon as it has them; the target row itself is not taken as its own
// anchor.
void CCustomListBox::SelectEntryRange(uint16_t controlId)
{
    int32_t target = -1;
    int32_t anchor = -1;
    for (size_t index = 0; index < m_Rows.size() && (target < 0 || anchor < 0); ++index) {
        CCustomListBoxEntry* row = m_Rows[index];
        if (target < 0 && row->GetId() == controlId) {
            target = int32_t(index);
        } else if (anchor < 0 && row->IsSelected()) {
            anchor = int32_t(index);
        }
    }
    if (target < 0) {
        return;
    }
    CCustomListBoxEntry* targetRow = m_Rows[size_t(target)];
    if (anchor >= 0) {
        // The walk starts beside the anchor, which is already selected, and includes the target.
        // Anchor 2 and target 5 mark 3, 4 and 5; anchor 2 and target 0 mark 1 and 0.
        const int32_t step = target > anchor ? 1 : -1;
        for (int32_t index = anchor + step; index != target + step; index += step) {
            CCustomListBoxEntry* row = m_Rows[size_t(index)];
            row->SetSelectedFlag(true);
            row->SetImageState(IMAGE_PRESSED);
        }
        m_Selected = targetRow;
        SendToParent(MSG_RANGE_SELECTED, GetId(), 0, reinterpret_cast<uintptr_t>(targetRow));
        return;
    }
    // Without an anchor there is no range: only the target is selected, and the parent gets no
    // range message.
    m_Selected = targetRow;
    targetRow->SetSelectedFlag(true);
    targetRow->SetImageState(IMAGE_PRESSED);
}

void CCustomListBox::SetHotEntry(CCustomListBoxEntry* row, bool notify)
{
    // Mouse moves over one row arrive again and again; stopping here keeps NotifyHot to once per
    // row entered.
    if (row != nullptr && row == m_Hot) {
        return;
    }
    if (m_Hot != nullptr) {
        m_Hot->SetHotFlag(false);
        // A selected row keeps its pressed image, so leaving it must not reset the image, nor must
        // entering it below show the hover image.
        if (!m_Hot->IsSelected()) {
            m_Hot->SetImageState(IMAGE_NORMAL);
        }
        m_Hot = nullptr;
    }
    if (row == nullptr || !row->IsSelectable()) {
        return;
    }
    m_Hot = row;
    row->SetHotFlag(true);
    if (!row->IsSelected()) {
        row->SetImageState(IMAGE_MOUSE_OVER);
    }
    if (notify) {
        row->NotifyHot();
    }
}

// ---- Scrolling and layout ----

void CCustomListBox::SetRowSize(int32_t width, int32_t height)
{
    m_RowWidth = width;
    m_RowHeight = height;
    // The default size is taken from the first size set and then stays, unless one of its two
    // parts is still 0.
    if (m_DefaultRowWidth == 0 || m_DefaultRowHeight == 0) {
        m_DefaultRowWidth = width;
        m_DefaultRowHeight = height;
    }
    // Only the size along the scroll axis decides how many rows make a page.
    SetRowsPerPage(m_Horizontal ? width : height);
}

void CCustomListBox::SetDefaultRowSize(int32_t width, int32_t height)
{
    m_DefaultRowWidth = width;
    m_DefaultRowHeight = height;
}

void CCustomListBox::SetScrollIndex(uint32_t index)
{
    // An index past the rows is ignored. Nothing is laid out here, so the new place shows only
    // after the next layout, and RefreshLayout may still lower it to the maximum.
    if (index < m_RowCount) {
        m_FirstShown = index;
    }
}

// Moves the scroll place so that the row is in view. Moving up puts the row at the top; moving
// down, the page is then filled backwards so that no room is left empty below the last row.
void CCustomListBox::ScrollToEntry(CCustomListBoxEntry* row)
{
    const int32_t space0 = BoxExtent() - StartOnAxis();
    // First takes off the rows that follow, then pulls earlier rows in while they fit. With a box
    // of 100, ten rows of 20 and first at 8, rows 8 and 9 leave 60, so 7, 6 and 5 come in and
    // first becomes 5.
    auto backFill = [&](const std::vector<CCustomListBoxEntry*>& rows, uint32_t first) {
        int32_t space = space0 - RowExtent(rows[first]);
        for (size_t index = first + 1; index < rows.size(); ++index) {
            const int32_t extent = RowExtent(rows[index]);
            if (extent > space) {
                break;
            }
            space -= extent;
        }
        while (space > 0 && first > 0 && RowExtent(rows[first - 1]) <= space) {
            --first;
            space -= RowExtent(rows[first]);
        }
        m_FirstShown = first;
    };
    // m_FirstShown counts within the shown rows while a filter is active, so the row has to be
    // looked up there and not in m_Rows.
    if (IsFiltered()) {
        const auto found = std::find(m_ShownRows.begin(), m_ShownRows.end(), row);
        if (found != m_ShownRows.end()) {
            m_FirstShown = uint32_t(found - m_ShownRows.begin());
        }
        if (m_FirstShown < m_ShownRows.size()) {
            backFill(m_ShownRows, m_FirstShown);
        }
    } else {
        const int32_t index = IndexOfEntry(row);
        if (index >= 0) {
            const uint32_t old = m_FirstShown;
            m_FirstShown = uint32_t(index);
            if (m_FirstShown > old) {
                backFill(std::vector<CCustomListBoxEntry*>(m_Rows.begin(), m_Rows.end()), m_FirstShown);
            }
        }
    }
    RefreshLayout(true);
}

void CCustomListBox::SetScrollBar(ScrollBar* scrollBar)
{
    m_ScrollBar = scrollBar;
    if (scrollBar != nullptr) {
        // OnMessage knows the bar's messages by this id, so it must not be given to a linked
        // control.
        scrollBar->SetId(SCROLL_BAR_ID);
        scrollBar->SetOwner(this);
        scrollBar->SetLinkedWindow(this);
    }
    RefreshLayout(true);
}

void CCustomListBox::SetScrollBarPosition(int32_t value)
{
    if (m_ScrollBar != nullptr) {
        m_ScrollBar->SetScrollBarValue(value);
    }
}

// Without a scroll bar the answer is 0, even when the list is scrolled.
int32_t CCustomListBox::GetScrollBarPosition() const
{
    return m_ScrollBar != nullptr ? m_ScrollBar->GetValue() : 0;
}

// Takes the same coordinates as HitTest, and OnMessage converts to screen coordinates before
// calling. Only the visible stretch is tested, so the cost does not grow with the length of the
// list.
CCustomListBoxEntry* CCustomListBox::EntryAtPoint(int32_t x, int32_t y)
{
    const uint32_t count = GetShownEntryCount();
    const uint32_t end = std::min<uint32_t>(count, m_FirstShown + m_VisibleCount);
    for (uint32_t index = m_FirstShown; index < end; ++index) {
        CCustomListBoxEntry* row = GetShownEntry(index);
        if (row != nullptr && !row->IsHidden(false) && row->HitTest(x, y)) {
            return row;
        }
    }
    return nullptr;
}

// This and the next two helpers turn width or height into the size along the scroll axis, so the
// scrolling code is written once for both directions.
int32_t CCustomListBox::BoxExtent() const
{
    return m_Horizontal ? GetWidth() : GetHeight();
}

int32_t CCustomListBox::StartOnAxis() const
{
    return m_Horizontal ? m_StartX : m_StartY;
}

int32_t CCustomListBox::RowExtent(const MWin* row) const
{
    return m_Horizontal ? row->GetWidth() : row->GetHeight();
}

// Returned by value, so a walk over the result stays valid if the row containers change meanwhile;
// the price is a copy on every layout.
std::vector<CCustomListBoxEntry*> CCustomListBox::ParticipatingRows() const
{
    if (IsFiltered()) {
        return m_ShownRows;
    }
    return std::vector<CCustomListBoxEntry*>(m_Rows.begin(), m_Rows.end());
}

void CCustomListBox::ResetRowStatistics()
{
    m_SumWidth = 0;
    m_SumHeight = 0;
    m_MaxWidth = 0;
    m_MaxHeight = 0;
    m_MinWidth = 0;
    m_MinHeight = 0;
}

void CCustomListBox::AddToRowStatistics(const MWin* row)
{
    const int32_t width = row->GetWidth();
    const int32_t height = row->GetHeight();
    m_SumWidth += width;
    m_SumHeight += height;
    m_MaxWidth = std::max(m_MaxWidth, width);
    m_MaxHeight = std::max(m_MaxHeight, height);
    // A minimum of 0 means none recorded yet. Without that test the minimum would stay at its
    // reset value of 0 for ever.
    m_MinWidth = m_MinWidth == 0 ? width : std::min(m_MinWidth, width);
    m_MinHeight = m_MinHeight == 0 ? height : std::min(m_MinHeight, height);
}

// Show and Hide are called only on a real change, as each layout passes over all participating
// rows.
void CCustomListBox::SetRowShown(CCustomListBoxEntry* row, bool shown)
{
    if (shown) {
        if (row->IsHidden(false)) {
            row->Show();
        }
    } else if (!row->IsHidden(false)) {
        row->Hide();
    }
}

// Layout walks only the participating rows, so rows the filter has just shut out would stay on
// screen if they were not hidden here.
void CCustomListBox::HideFilteredOutRows()
{
    if (!IsFiltered()) {
        return;
    }
    // The filter's own rule, not a search of the shown rows: a long
    // filtered list is laid out on every scroll step.
    for (CCustomListBoxEntry* row : m_Rows) {
        const uint32_t key = row->GetFilterValue();
        const bool shown = IsKeyInFilter(key) || (m_IncludeUnkeyed && key == 0);
        if (!shown && !row->IsHidden(false)) {
            row->Hide();
        }
    }
}

// Places the rows from m_FirstShown on until the box is full and hides the others. m_FirstShown
// must already be clamped; RefreshLayout and ScrollBy see to that before they call.
void CCustomListBox::LayoutEntries()
{
    const std::vector<CCustomListBoxEntry*> rows = ParticipatingRows();
    m_VisibleCount = 0;
    ResetRowStatistics();
    int32_t x = m_StartX;
    int32_t y = m_StartY;
    // Fewer rows than a page are pushed toward the end of the box: with 3 rows, 5 per page and a
    // row height of 20, the first row starts 40 lower.
    if (m_AlignToEnd && int32_t(m_RowCount) < m_RowsPerPage) {
        const int16_t shift =
            int16_t((m_RowsPerPage - int32_t(m_RowCount)) * (m_Horizontal ? m_RowWidth : m_RowHeight));
        (m_Horizontal ? x : y) += shift;
    }
    // The start offset takes room away from the rows: a box of 100 with an offset of 10 has 90 to
    // fill.
    int32_t space = BoxExtent() - StartOnAxis();
    HideFilteredOutRows();
    for (size_t index = 0; index < rows.size(); ++index) {
        CCustomListBoxEntry* row = rows[index];
        AddToRowStatistics(row);
        const int32_t extent = RowExtent(row);
        if (index < m_FirstShown || space <= 0) {
            SetRowShown(row, false);
        } else if (extent > space) {
            SetRowShown(row, false);
            space = 0;
        } else {
            SetRowShown(row, true);
            row->SetPosition(x, y);
            (m_Horizontal ? x : y) += extent;
            space -= extent;
            ++m_VisibleCount;
        }
    }
    UpdateLinkedControls();
    SetNodeDirty();
}

// Finds the smallest first index from which the rest fits the box, dropping rows from the front
// whenever the running sum is too large. Five rows of 30 in 100: the fourth makes 120 and drops
// row 0, the fifth drops row 1, so the maximum is 2.
uint32_t CCustomListBox::CalcMaxScrollIndex()
{
    const std::vector<CCustomListBoxEntry*> rows = ParticipatingRows();
    const int32_t available = BoxExtent() - StartOnAxis();
    uint32_t maximum = 0;
    int32_t sum = 0;
    size_t front = 0;
    for (CCustomListBoxEntry* row : rows) {
        sum += RowExtent(row);
        while (sum > available && front < rows.size()) {
            ++maximum;
            sum -= RowExtent(rows[front]);
            ++front;
        }
    }
    m_MaxScrollIndex = maximum;
    return maximum;
}

void CCustomListBox::RefreshLayout(bool layout)
{
    // Comes first because everything below depends on it, and removing or filtering rows may have
    // left m_FirstShown beyond the new maximum.
    const uint32_t maximum = CalcMaxScrollIndex();
    const bool canScroll = maximum >= 1;
    if (!canScroll) {
        m_FirstShown = 0;
    } else if (m_FirstShown > maximum) {
        m_FirstShown = maximum;
    }
    if (m_ScrollBar != nullptr) {
        if (canScroll) {
            m_ScrollBar->Show();
        } else {
            m_ScrollBar->Hide();
        }
    }
    // A coarse switch for all linked controls; when layout is set, UpdateLinkedControls may then
    // hide the one whose end has been reached.
    for (MWin* control : m_LinkedControls) {
        if (canScroll) {
            control->Show();
        } else {
            control->Hide();
        }
    }
    if (m_ScrollBar != nullptr) {
        // The range is set before the value, so the value, already clamped to maximum, lies within
        // the bar's range when it arrives.
        m_ScrollBar->SetRange(int32_t(maximum), 0);
        m_ScrollBar->SetScrollBarValue(int32_t(m_FirstShown));
        if (Slider* slider = m_ScrollBar->GetSlider()) {
            slider->SetPageAmount(m_RowsPerPage);
            slider->SetLineAmount(1);
        }
    }
    if (layout) {
        LayoutEntries();
    }
    SetNodeDirty();
}

void CCustomListBox::UpdateLinkedControls()
{
    // With nothing to scroll, the controls stay as RefreshLayout left them, hidden.
    if (!m_AutoHideButtons || m_MaxScrollIndex == 0) {
        return;
    }
    for (size_t index = 0; index < m_LinkedControls.size(); ++index) {
        MWin* control = m_LinkedControls[index];
        const int32_t step = m_LinkedSteps[index];
        bool hide = false;
        // A control is hidden when its direction is used up. With 10 shown rows and 4 per page, a
        // forward control disappears from first index 6 on and a backward one at 0.
        if (step < 0) {
            hide = m_FirstShown == 0;
        } else {
            hide = int32_t(m_FirstShown) + m_RowsPerPage >= int32_t(GetShownEntryCount());
        }
        if (hide) {
            control->Hide();
        } else {
            control->Show();
        }
    }
}

// Relies on m_MaxScrollIndex from the last RefreshLayout. It tells the parent nothing itself,
// whereas SyncFromScrollBar sends MSG_SCROLLED.
uint32_t CCustomListBox::ScrollBy(int32_t delta)
{
    // Signed 64-bit arithmetic keeps a step before the start negative: 2 with a delta of -5 gives
    // -3, clamped to 0, where unsigned arithmetic would wrap to a huge index.
    const int64_t wanted = int64_t(m_FirstShown) + delta;
    m_FirstShown = uint32_t(std::clamp<int64_t>(wanted, 0, int64_t(m_MaxScrollIndex)));
    LayoutEntries();
    if (m_ScrollBar != nullptr) {
        m_ScrollBar->SetScrollBarValue(int32_t(m_FirstShown));
    }
    return m_FirstShown;
}

void CCustomListBox::OnMouseWheel(uint32_t message, uintptr_t param, uintptr_t data)
{
    // The scroll bar handles the wheel under its own id, and the list follows in SyncFromScrollBar
    // when the bar reports its new value.
    if (m_ScrollBar != nullptr) {
        m_ScrollBar->CallMessageCallback(MakeMWinMessage(GetMWinCode(message), m_ScrollBar->GetId()), param, data);
        return;
    }
    // Rolling away from the user moves toward the first row.
    ScrollBy(-CustomListWheelNotches(param));
}

void CCustomListBox::SyncFromScrollBar()
{
    // A negative bar value becomes 0 before the cast to unsigned, where it would turn into a huge
    // index.
    m_FirstShown = m_ScrollBar != nullptr ? uint32_t(std::max(0, m_ScrollBar->GetValue())) : 0u;
    m_FirstShown = std::min(m_FirstShown, m_MaxScrollIndex);
    LayoutEntries();
    SendToParent(MSG_SCROLLED, GetId(), 1, m_FirstShown);
}

void CCustomListBox::SetRowsPerPage(int32_t extent)
{
    // An extent of 0 would divide by zero, so the previous page size is kept. The division drops a
    // partly fitting row: 110 by 20 gives 5.
    if (extent != 0) {
        m_RowsPerPage = int32_t(int16_t(m_Horizontal ? GetWidth() : GetHeight())) / extent;
    }
}

// ---- Sorting and filtering ----

int CCustomListBox::SortEntries(CustomListCompareFn compare, int order)
{
    if (compare == nullptr || m_Rows.size() < 2) {
        return 0;
    }
    // Only 1 sorts ascending; any other order sorts descending. Both directions compare strictly,
    // as the sort requires, so equal rows count as less in neither.
    const bool ascending = order == 1;
    auto less = [&](CCustomListBoxEntry* a, CCustomListBoxEntry* b) {
        return ascending ? compare(a, b) < 0 : compare(a, b) > 0;
    };
    // Rows that compare equal keep their order (a ranking re-sorted after
    // one change must not shuffle its ties).
    std::stable_sort(m_Rows.begin(), m_Rows.end(), less);
    // The shown rows are a sequence of their own and need the same sort to match.
    if (IsFiltered()) {
        std::stable_sort(m_ShownRows.begin(), m_ShownRows.end(), less);
    }
    RefreshLayout(true);
    return 0;
}

int CCustomListBox::SortEntriesWith(ICustomListCompare* compare, int order)
{
    if (compare == nullptr || m_Rows.size() < 2) {
        return 0;
    }
    // Any order but 0 is ascending here, unlike in SortEntries. Rows that compare equal may also
    // change places, as std::sort does not keep their order.
    const bool ascending = order != 0;
    auto less = [&](CCustomListBoxEntry* a, CCustomListBoxEntry* b) {
        return ascending ? compare->Compare(a, b) < 0 : compare->Compare(a, b) > 0;
    };
    std::sort(m_Rows.begin(), m_Rows.end(), less);
    if (IsFiltered()) {
        std::sort(m_ShownRows.begin(), m_ShownRows.end(), less);
    }
    RefreshLayout(true);
    return 0;
}

bool CCustomListBox::IsKeyInFilter(uint32_t key) const
{
    return std::find(m_FilterKeys.begin(), m_FilterKeys.end(), key) != m_FilterKeys.end();
}

// Rebuilds the shown rows in the order of m_Rows, so an order that AddEntryAtTop or InsertEntry
// gave them apart from it is lost. Without a filter the sequence is left empty.
void CCustomListBox::RebuildShownRows()
{
    m_ShownRows.clear();
    if (!IsFiltered()) {
        return;
    }
    for (CCustomListBoxEntry* row : m_Rows) {
        const uint32_t key = row->GetFilterValue();
        if (IsKeyInFilter(key)) {
            m_ShownRows.push_back(row);
        }
        if (m_IncludeUnkeyed && key == 0) {
            m_ShownRows.push_back(row);
        }
    }
}

// Evaluates the current keys again, for use after SetFilterValues or after rows changed their
// keys. It does not lay out.
uint32_t CCustomListBox::ApplyFilter()
{
    if (IsFiltered()) {
        RebuildShownRows();
    }
    return uint32_t(m_ShownRows.size());
}

// Replaces all keys by one; key 0 leaves no key at all. The return value is the new maximum scroll
// index, not a number of rows.
uint32_t CCustomListBox::SetFilter(uint32_t key, bool includeUnkeyed)
{
    // Setting the filter that is already active returns early, so the user's scroll place is not
    // thrown back to the start.
    if ((m_FilterKeys.empty() && key == 0) || (m_FilterKeys.size() == 1 && m_FilterKeys[0] == key)) {
        return m_MaxScrollIndex;
    }
    m_IncludeUnkeyed = includeUnkeyed;
    m_FilterKeys.clear();
    if (key != 0) {
        m_FilterKeys.push_back(key);
    }
    RebuildShownRows();
    // The old index counted places in a different sequence and means nothing in the new one.
    m_FirstShown = 0;
    RefreshLayout(true);
    return m_MaxScrollIndex;
}

void CCustomListBox::AddFilterValue(uint32_t key, bool includeUnkeyed)
{
    // A key is kept once; adding it again changes nothing, not even the handling of unkeyed rows.
    if (IsKeyInFilter(key)) {
        return;
    }
    m_FilterKeys.push_back(key);
    m_IncludeUnkeyed = includeUnkeyed;
    RebuildShownRows();
    m_FirstShown = 0;
    RefreshLayout(true);
}

void CCustomListBox::RemoveFilterValue(uint32_t key, bool includeUnkeyed)
{
    const auto found = std::find(m_FilterKeys.begin(), m_FilterKeys.end(), key);
    // An unknown key leaves the filter, the handling of unkeyed rows and the scroll place
    // untouched.
    if (found == m_FilterKeys.end()) {
        return;
    }
    m_FilterKeys.erase(found);
    m_IncludeUnkeyed = includeUnkeyed;
    RebuildShownRows();
    m_FirstShown = 0;
    RefreshLayout(true);
}

void CCustomListBox::ClearFilter()
{
    m_FilterKeys.clear();
    RebuildShownRows();
    m_FirstShown = 0;
    RefreshLayout(true);
}

void CCustomListBox::SetFilterValues(const std::vector<uint32_t>& keys)
{
    // Only the keys are stored. The shown rows follow with ApplyFilter and their places with
    // RefreshLayout, so a caller needs both to see the effect.
    m_FilterKeys = keys;
}

uint32_t CCustomListBox::CountEntriesWithFilterKey(uint32_t key) const
{
    // Key 0 asks for the number of all rows.
    if (key == 0) {
        return m_RowCount;
    }
    if (IsKeyInFilter(key)) {
        return uint32_t(m_ShownRows.size());
    }
    return uint32_t(std::count_if(m_Rows.begin(), m_Rows.end(),
                                  [key](const CCustomListBoxEntry* row) { return row->GetFilterKey() == key; }));
}

// Takes effect at the next layout, where it moves the first row and shortens the room for rows
// along the axis.
void CCustomListBox::SetStartOffset(int32_t x, int32_t y)
{
    m_StartX = x;
    m_StartY = y;
}

// ---- Window slots ----

void CCustomListBox::SetDisabled(bool disabled, bool grey)
{
    MWin::SetDisabled(disabled, grey);
    if (m_ScrollBar != nullptr) {
        m_ScrollBar->SetDisabled(disabled, grey);
    }
    if (IsFiltered()) {
        for (CCustomListBoxEntry* row : m_ShownRows) {
            row->SetDisabled(disabled, grey);
        }
        return;
    }
    const uint32_t end = std::min<uint32_t>(m_RowCount, m_FirstShown + m_VisibleCount);
    for (uint32_t index = m_FirstShown; index < end; ++index) {
        m_Rows[index]->SetDisabled(disabled, grey);
    }
}

void CCustomListBox::RecalculateRects()
{
    // The order matters: the list's own rectangle first, then the layout that places rows in it,
    // and last the rows' screen rectangles, which depend on both.
    MWin::RecalculateRects();
    RefreshLayout(true);
    // Rows are no children: their screen places follow the list here.
    for (CCustomListBoxEntry* row : m_Rows) {
        row->RecalculateRects();
    }
}

// The non-throwing new gives null when memory runs out, so the caller gets a null node and no
// exception.
CMWinNode* CCustomListBox::MakeNode()
{
    return new (std::nothrow) CListBoxNode();
}

void CCustomListBox::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    // The list's own node first, its children after the rows: rows are
    // drawn above the list's image and below its scroll bar.
    if (IsClosing() && !force) {
        return;
    }
    // A forced update goes on even for a hidden list or without a parent node.
    if (!force && (parentNode == nullptr || IsHidden(true))) {
        return;
    }
    // Counted before the base call, so that a node it adds can be recognised: 3 children before
    // and 4 after mean the list's node is child 3. If none was added, the rows get a null parent
    // node.
    const uint32_t before = parentNode != nullptr ? parentNode->GetChildCount() : 0;
    MWin::UpdateNodeTree(parentNode, force);
    // The base hung the list's draw node last under the parent (the list's
    // children went below it); the rows go there too.
    CDrawManagerNode* ownNode = nullptr;
    if (parentNode != nullptr && parentNode->GetChildCount() > before) {
        ownNode = parentNode->GetChild(parentNode->GetChildCount() - 1);
    }
    if (IsFiltered()) {
        for (CCustomListBoxEntry* row : m_ShownRows) {
            row->UpdateNodeTree(ownNode, force);
        }
        return;
    }
    // Without a filter only the visible stretch is visited, which keeps the cost of a long list to
    // one page.
    const uint32_t end = std::min<uint32_t>(m_RowCount, m_FirstShown + m_VisibleCount);
    for (uint32_t index = m_FirstShown; index < end; ++index) {
        m_Rows[index]->UpdateNodeTree(ownNode, force);
    }
}

bool CCustomListBox::IsNodeTreeDirty() const
{
    if (MWin::IsNodeTreeDirty()) {
        return true;
    }
    if (IsClosing() || IsHidden(true)) {
        return false;
    }
    // Hidden rows are skipped, so a change in a row that is scrolled out does not make the list
    // redraw.
    for (const CCustomListBoxEntry* row : m_Rows) {
        if (!row->IsHidden(false) && row->IsNodeTreeDirty()) {
            return true;
        }
    }
    return false;
}

bool CCustomListBox::HitTest(int32_t x, int32_t y)
{
    if (!m_RowsOnlyHitTest) {
        return MWin::HitTest(x, y);
    }
    // With rows-only hit testing, the empty parts of the box are no hit, but a visible scroll bar
    // still has to be reachable.
    if (m_ScrollBar != nullptr && !m_ScrollBar->IsHidden(false) && m_ScrollBar->HitTest(x, y)) {
        return true;
    }
    return EntryAtPoint(x, y) != nullptr;
}

void CCustomListBox::SetTintColorRGB(int32_t r, int32_t g, int32_t b)
{
    MWin::SetTintColorRGB(r, g, b);
    SetEntriesTintColor(r, g, b);
}

void CCustomListBox::SetEntriesTintColor(int32_t r, int32_t g, int32_t b)
{
    // Rows follow the list's colour only when m_TintRows is set.
    if (!m_TintRows) {
        return;
    }
    for (CCustomListBoxEntry* row : m_Rows) {
        row->SetTintColorRGB(r, g, b);
    }
}

// The tool tip is shown by the nearest enclosing edit field window; without one the answer is 0.
int CCustomListBox::ShowEntryToolTip(MWin* control, int32_t x, int32_t y)
{
    for (MWin* window = GetParent(); window != nullptr; window = window->GetParent()) {
        // The control type is what makes the cast below valid, so no other class may use the same
        // type value.
        if (window->GetControlType() == classEditFieldWin::CONTROL_TYPE) {
            return static_cast<classEditFieldWin*>(window)->ShowToolTip(control, x, y);
        }
    }
    return 0;
}

void CCustomListBox::SendToParent(uint32_t code, uint16_t low, uintptr_t param, uintptr_t data)
{
    NotifyParent(this, MakeMWinMessage(code, low), param, data);
}

// Handles mouse input by position and everything else by code. The order of the mouse checks
// decides who gets a message: scroll bar, drop, click passing, disabled list, row, and last the
// empty area.
intptr_t CCustomListBox::OnMessage(uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const uint16_t low = uint16_t(message & 0xFFFFu);
    if (IsCustomListMouseMessage(code)) {
        // The point arrives in the list's own coordinates, while hit tests and rows work in screen
        // coordinates.
        int32_t x = GetGuiPointX(data);
        int32_t y = GetGuiPointY(data);
        LocalToScreen(x, y);
        if (m_ScrollBar != nullptr && !m_ScrollBar->IsHidden(false) && m_ScrollBar->HitTest(x, y) &&
            !m_ScrollBarPassesMouse) {
            // A point over the bar is answered here, so a row lying under the bar does not react
            // to it.
            return 1;
        }
        // Must come before the disabled check, which also covers the drag codes and would swallow
        // the drop.
        if (code == MWIN_DRAG_DROP) {
            NotifyOwner(this, MakeMWinMessage(MWIN_DRAG_DROP, GetId()), param, data);
            return 1;
        }
        // Only button messages are let through with 0; moves and the wheel go on to the rows, so
        // hover still works.
        if (m_PassesClicks && IsMouseButtonMessage(code)) {
            return 0;
        }
        if (IsDisabled() && IsMouseInputMessage(code)) {
            return 1;
        }
        CCustomListBoxEntry* row = m_RowCount != 0 ? EntryAtPoint(x, y) : nullptr;
        if (row != nullptr) {
            // A disabled row swallows mouse input but answers the wheel with 0, leaving it
            // unhandled.
            if (row->IsDisabled()) {
                return code == MWIN_WHEEL ? 0 : 1;
            }
            // The modifiers are kept only while the row handles the message, because
            // MSG_ROW_SELECTED comes back to this function without the click's param. A param of
            // 0x8001 keeps 0x8000, the Shift bit.
            m_ClickModifiers = uint32_t(param) & 0xC000u;
            const intptr_t handled =
                row->HandleListMessage(MakeMWinMessage(code, row->GetId()), param, PackGuiPoint(x, y));
            // Cleared at once, so a later selection made by code is not mistaken for a Shift
            // click.
            m_ClickModifiers = 0;
            if (code == MWIN_WHEEL) {
                // The row has the first chance at the wheel; the list scrolls only if the row did
                // not handle it.
                if (handled == 0 && GetUserValue() != 0) {
                    OnMouseWheel(message, param, data);
                    return 1;
                }
                return 0;
            }
            return code == MWIN_HOVER ? handled : 1;
        }
        if (m_RowsOnlyHitTest) {
            return 0;
        }
        if (code == MWIN_WHEEL) {
            if (GetUserValue() != 0) {
                OnMouseWheel(message, param, data);
                return 1;
            }
            return 0;
        }
        return code == MWIN_HOVER ? 0 : 1;
    }
    switch (code) {
    case MSG_ROW_CLICKED:
    case MSG_ROW_DOUBLE_CLICKED:
    case MSG_ROW_RIGHT_CLICKED:
        SendToParent(code, low, param, data);
        return 1;
    case MSG_ROW_SELECTED:
        // A message with the list's own id is not a row's report, so it is not sent up again.
        if (low == GetId()) {
            return 0;
        }
        // The Shift of the click, not a bit of the row's entry id, asks for
        // a range.
        if ((m_ClickModifiers & CUSTOM_LIST_SHIFT_BIT) != 0 && (m_SelectionFlags & SELECT_MULTIPLE) != 0) {
            // low is the control id of the clicked row, which SelectEntryRange looks up as the far
            // end of the range.
            SelectEntryRange(low);
            return 1;
        }
        // The row's id is replaced by the list's, so the parent can tell which list changed.
        SendToParent(MSG_ROW_SELECTED, GetId(), param, data);
        return 1;
    case MWIN_VALUE_CHANGED:
    case MWIN_SLIDER_PASSED_ON:
        // Only the list's own bar moves the rows; value changes of other controls are left
        // unhandled.
        if (low == SCROLL_BAR_ID) {
            SyncFromScrollBar();
            return 1;
        }
        return 0;
    case MWIN_MOUSE_LEAVE:
        if (m_ForwardMouseLeave) {
            // No row is under the mouse any more, so the hot row has to lose its hover look.
            SetHotEntry(nullptr, true);
            NotifyOwner(this, MakeMWinMessage(MWIN_MOUSE_LEAVE, GetId()), param, data);
            return 1;
        }
        return 0;
    case MWIN_BUTTON_CLICKED:
        for (size_t index = 0; index < m_LinkedControls.size(); ++index) {
            if (m_LinkedControls[index]->GetId() == low) {
                // The first linked control with the sender's id decides the step, so the ids of
                // linked controls should differ.
                ScrollBy(m_LinkedSteps[index]);
                return 1;
            }
        }
        return 0;
    default:
        // Codes in this range that the list does not handle go to the parent unchanged, with the
        // original sender's id.
        if (code >= 0x0400 && code <= 0x7FFF) {
            return NotifyParent(this, message, param, data);
        }
        return 0;
    }
}

// Static because the callback is a plain function; the cast holds as the constructor sets it on
// lists only.
intptr_t CCustomListBox::CustomListBoxCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    CCustomListBox* list = static_cast<CCustomListBox*>(window);
    return list != nullptr ? list->OnMessage(message, param, data) : 0;
}
