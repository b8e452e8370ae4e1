#pragma once

#include "engine/GUI/MWin.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <deque>
#include <vector>

class CCustomListBoxEntry;
class ScrollBar;

// Orders two rows: negative puts a before b in ascending order.
using CustomListCompareFn = int (*)(CCustomListBoxEntry* a, CCustomListBoxEntry* b);

// A comparison with state of its own, for SortEntriesWith.
class ICustomListCompare
{
public:
    virtual int Compare(CCustomListBoxEntry* a, CCustomListBoxEntry* b) = 0;

protected:
    ~ICustomListCompare() = default;
};

// The general list control: a line of rows (CCustomListBoxEntry, small
// edit-field windows of their own) stacked top to bottom or left to right.
// It owns the order of the rows, scrolls one row at a time (wheel, scroll
// bar with control id 1, linked scroll buttons), keeps a selection (single
// or multiple) and a hot row, can show only the rows whose filter key is in
// a filter set, and sorts with a caller's comparison.
//
// Rows are not children in the window tree: each row's parent pointer is
// the list, which draws, disables, tints and hit-tests them itself. A row
// that does not fit whole is never shown.
//
// Messages to the parent: 0x8400 / 0x8401 / 0x8402 left click, double
// click, right click on a row (row's id; modifiers 0x8000 Shift, 0x4000
// Ctrl; the row); 0x8403 Shift-click range (list's id; 0; the row); 0x8404
// first shown index from the scroll bar (list's id; 1; the index); 0x8405
// selected and 0x8406 hot (row's id; its entry id; the row).
//
// Ownership: with owns rows (on at construction) removal closes a row and
// the list's destruction deletes its rows; otherwise rows are borrowed. The
// scroll bar and the linked controls are borrowed (children of the screen).
//
// Threads: main thread.
class CCustomListBox : public MWin
{
public:
    static constexpr uint32_t CONTROL_TYPE = 24;
    static constexpr uint32_t SCROLL_BAR_ID = 1;

    // Selection flag bits (SetSelectionFlags).
    static constexpr uint32_t SELECT_MULTIPLE = 0x4;
    static constexpr uint32_t SELECT_RESELECT = 0x8;
    static constexpr uint32_t SELECT_TOGGLE = 0x10;
    static constexpr uint32_t SELECT_MULTIPLE_ADDITIVE = 0x20;   // multiple only with additive

    static constexpr uint32_t MSG_ROW_CLICKED = 0x8400;
    static constexpr uint32_t MSG_ROW_DOUBLE_CLICKED = 0x8401;
    static constexpr uint32_t MSG_ROW_RIGHT_CLICKED = 0x8402;
    static constexpr uint32_t MSG_RANGE_SELECTED = 0x8403;
    static constexpr uint32_t MSG_SCROLLED = 0x8404;
    static constexpr uint32_t MSG_ROW_SELECTED = 0x8405;
    static constexpr uint32_t MSG_ROW_HOT = 0x8406;

    CCustomListBox(MWin* parent, uint16_t controlId);
    // Every row's parent becomes null; owned rows are deleted.
    ~CCustomListBox() override;

    // ---- Rows ----
    // The row count; a null row changes nothing.
    virtual uint32_t AddEntry(CCustomListBoxEntry* row, uint32_t filterKey, bool refresh);
    virtual uint32_t AddEntryAtTop(CCustomListBoxEntry* row, uint32_t filterKey, bool refresh);
    // index 0..row count (larger is taken as the end).
    virtual void InsertEntry(CCustomListBoxEntry* row, uint32_t index, uint32_t filterKey, bool refresh);
    virtual void RemoveEntry(CCustomListBoxEntry* row);
    // 0, or E_FAIL for an index not below the row count.
    virtual HRESULT RemoveEntryAt(uint32_t index);
    virtual void RemoveSelectedEntries();
    virtual void RemoveAllEntries();
    // Out of the list as RemoveEntry, but never closed: a row being dragged.
    void DetachEntry(CCustomListBoxEntry* row);
    // Every pointer to a row being deleted goes; the row is not touched.
    void ForgetEntry(CCustomListBoxEntry* row);
    // Null beyond the end.
    CCustomListBoxEntry* GetEntry(uint32_t index) const;
    // -1 when absent or null.
    int32_t IndexOfEntry(const CCustomListBoxEntry* row) const;
    CCustomListBoxEntry* FindEntryById(int32_t entryId) const;
    // A window below the list with that id, else the first row with it.
    virtual MWin* FindChildById(uint16_t controlId);
    // The list, a window below it, else a window of a row (in row order):
    // one the player can see first, so that a row's hidden control or a row
    // scrolled out of view is taken only when no shown window has the name.
    MWin* FindDescendantByName(const char* name) override;
    uint32_t GetEntryCount() const { return m_RowCount; }
    // The shown count while filtered, else the row count.
    uint32_t GetShownEntryCount() const;
    CCustomListBoxEntry* GetShownEntry(uint32_t index) const;
    CCustomListBoxEntry* GetFirstSelectedEntry() const;
    void RefreshAllEntries();
    // Ignored for null or a step of 0; a scroll button's step is signed
    // (negative toward the first row).
    void AddLinkedControl(MWin* control, int32_t step);

    // ---- Selection and hover ----
    void SetSelectedEntry(CCustomListBoxEntry* row, bool notify, bool additive);
    void DeselectEntry(CCustomListBoxEntry* row);
    void DeselectCurrentEntry();
    void ClearSelection();
    // Whether a row exists at the index (past the end the selection is cleared).
    bool SelectEntryAt(uint32_t index, bool notify);
    int SelectEntryById(int32_t entryId, bool notify);
    bool SelectFirstEntry();
    bool SelectFirstSelectableEntry();
    void SelectEntryRange(uint16_t controlId);
    void SetHotEntry(CCustomListBoxEntry* row, bool notify);
    CCustomListBoxEntry* GetSelectedEntry() const { return m_Selected; }
    CCustomListBoxEntry* GetHotEntry() const { return m_Hot; }

    // ---- Scrolling and layout ----
    // Lays the rows out now; their extent then reads GetRowsWidth and
    // GetRowsHeight: summed along the list's axis, the largest across it.
    void LayoutRows() { RefreshLayout(true); }
    int32_t GetRowsWidth() const { return m_Horizontal ? m_SumWidth : m_MaxWidth; }
    int32_t GetRowsHeight() const { return m_Horizontal ? m_MaxHeight : m_SumHeight; }
    // The widths of all rows added up by the last layout, whatever the
    // list's axis (a strip sized to its rows reads it).
    int32_t GetSummedRowWidth() const { return m_SumWidth; }
    void SetRowSize(int32_t width, int32_t height);
    void SetDefaultRowSize(int32_t width, int32_t height);
    int32_t GetRowWidth() const { return m_RowWidth; }
    int32_t GetRowHeight() const { return m_RowHeight; }
    // Stored only when below the row count; no relayout.
    void SetScrollIndex(uint32_t index);
    uint32_t GetScrollIndex() const { return m_FirstShown; }
    uint32_t GetMaxScrollIndex() const { return m_MaxScrollIndex; }
    uint32_t GetVisibleCount() const { return m_VisibleCount; }
    int32_t GetRowsPerPage() const { return m_RowsPerPage; }
    void ScrollToEntry(CCustomListBoxEntry* row);
    // Gives the bar control id 1 and becomes its owner; null detaches.
    void SetScrollBar(ScrollBar* scrollBar);
    ScrollBar* GetScrollBar() const { return m_ScrollBar; }
    void SetScrollBarPosition(int32_t value);
    // 0 without a scroll bar.
    int32_t GetScrollBarPosition() const;
    void SetHitTestRowsOnly(bool on) { m_RowsOnlyHitTest = on; }
    // The first visible row whose hit test takes the screen point; null.
    CCustomListBoxEntry* EntryAtPoint(int32_t x, int32_t y);

    // ---- Sorting and filtering ----
    // order 1 ascending, else descending. 0 always.
    int SortEntries(CustomListCompareFn compare, int order);
    // Non-zero order ascending.
    int SortEntriesWith(ICustomListCompare* compare, int order);
    // The maximum scroll index.
    uint32_t SetFilter(uint32_t key, bool includeUnkeyed);
    void AddFilterValue(uint32_t key, bool includeUnkeyed);
    void RemoveFilterValue(uint32_t key, bool includeUnkeyed);
    void ClearFilter();
    // Copied; the shown rows are not rebuilt.
    void SetFilterValues(const std::vector<uint32_t>& keys);
    // The shown count; nothing while the filter is empty.
    uint32_t ApplyFilter();
    uint32_t CountEntriesWithFilterKey(uint32_t key) const;
    bool IsFiltered() const { return !m_FilterKeys.empty(); }
    const std::vector<uint32_t>& GetFilterValues() const { return m_FilterKeys; }

    // ---- Settings ----
    void SetHorizontal(bool on) { m_Horizontal = on; }
    bool IsHorizontal() const { return m_Horizontal; }
    void SetStartOffset(int32_t x, int32_t y);
    int32_t GetStartOffsetX() const { return m_StartX; }
    int32_t GetStartOffsetY() const { return m_StartY; }
    void SetAlignToEnd(bool on) { m_AlignToEnd = on; }
    void SetHoverTracking(bool on) { m_HoverTracking = on; }
    bool HasHoverTracking() const { return m_HoverTracking; }
    void SetSelectionFlags(uint32_t flags) { m_SelectionFlags = flags; }
    uint32_t GetSelectionFlags() const { return m_SelectionFlags; }
    void SetOwnsEntries(bool on) { m_OwnsRows = on; }
    bool OwnsEntries() const { return m_OwnsRows; }
    void SetTintEntries(bool on) { m_TintRows = on; }
    void SetAutoHideScrollButtons(bool on) { m_AutoHideButtons = on; }
    void SetForwardMouseLeave(bool on) { m_ForwardMouseLeave = on; }
    void SetScrollBarPassesMouse(bool on) { m_ScrollBarPassesMouse = on; }
    // For a list whose entries only show things (icons with their cards)
    // inside a window that takes clicks, such as a row's small grid: the
    // mouse buttons' presses and clicks are left to that window (answered
    // 0); the pointer's moves, hover cards and the wheel stay the list's.
    void SetPassesClicks(bool on) { m_PassesClicks = on; }
    // Multi-selection applies to this call (flags 0x4 and 0x20).
    bool IsMultiSelect(bool additive) const;

    // ---- Window slots ----
    void SetDisabled(bool disabled, bool grey) override;
    void RecalculateRects() override;
    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;
    // The rows count too: they are no children.
    bool IsNodeTreeDirty() const override;
    bool HitTest(int32_t x, int32_t y) override;
    void SetTintColorRGB(int32_t r, int32_t g, int32_t b) override;
    virtual void SetEntriesTintColor(int32_t r, int32_t g, int32_t b);
    virtual void UpdateLinkedControls();
    virtual uint32_t CalcMaxScrollIndex();
    virtual void RefreshLayout(bool layout);
    virtual void LayoutEntries();
    virtual uint32_t ScrollBy(int32_t delta);
    virtual void OnMouseWheel(uint32_t message, uintptr_t param, uintptr_t data);
    virtual void SyncFromScrollBar();
    virtual void SetRowsPerPage(int32_t extent);
    virtual intptr_t OnMessage(uint32_t message, uintptr_t param, uintptr_t data);
    // The owner edit-field window's tooltip for a child of a row.
    virtual int ShowEntryToolTip(MWin* control, int32_t x, int32_t y);

    static intptr_t CustomListBoxCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

protected:
    CMWinNode* MakeNode() override;
    // The rows taking part in layout: the shown rows while filtered, else all.
    std::vector<CCustomListBoxEntry*> ParticipatingRows() const;
    void ResetRowStatistics();
    void AddToRowStatistics(const MWin* row);
    // Detaches or closes one row that leaves the list.
    void ReleaseRow(CCustomListBoxEntry* row);
    int32_t BoxExtent() const;
    int32_t StartOnAxis() const;
    int32_t RowExtent(const MWin* row) const;
    void SetRowShown(CCustomListBoxEntry* row, bool shown);
    // Rows the filter leaves out are neither drawn nor hit; hidden too, so
    // that nothing else takes them for shown.
    void HideFilteredOutRows();
    bool IsKeyInFilter(uint32_t key) const;
    void RebuildShownRows();
    void SendToParent(uint32_t code, uint16_t low, uintptr_t param, uintptr_t data);
    void RemoveRow(CCustomListBoxEntry* row, bool close);
    // Puts a row into the sequence at index (its end at most). A fresh row
    // (added, not put back) loses its selected mark and takes the list's
    // tint; shownFirst puts it first among the shown rows.
    void PlaceRow(CCustomListBoxEntry* row, size_t index, uint32_t filterKey, bool fresh, bool shownFirst,
                  bool refresh);

    friend class CCustomListBoxEntry;

    std::deque<CCustomListBoxEntry*> m_Rows;   // display order; see ownership
    uint32_t m_RowCount = 0;
    CCustomListBoxEntry* m_Hot = nullptr;
    CCustomListBoxEntry* m_Selected = nullptr;
    uint32_t m_FirstShown = 0;
    int32_t m_RowsPerPage = 0;
    uint32_t m_MaxScrollIndex = 0;
    uint32_t m_VisibleCount = 0;
    int32_t m_RowWidth = 0;
    int32_t m_RowHeight = 0;
    int32_t m_DefaultRowWidth = 0;
    int32_t m_DefaultRowHeight = 0;
    // Row-size statistics of the last layout, for the owner code.
    int32_t m_SumWidth = 0;
    int32_t m_SumHeight = 0;
    int32_t m_MaxWidth = 0;
    int32_t m_MaxHeight = 0;
    int32_t m_MinWidth = 0;
    int32_t m_MinHeight = 0;
    ScrollBar* m_ScrollBar = nullptr;              // borrowed
    std::vector<MWin*> m_LinkedControls;           // borrowed
    std::vector<int32_t> m_LinkedSteps;
    std::vector<uint32_t> m_FilterKeys;
    std::vector<CCustomListBoxEntry*> m_ShownRows;
    bool m_IncludeUnkeyed = false;
    bool m_Horizontal = false;
    int32_t m_StartX = 0;
    int32_t m_StartY = 0;
    bool m_AlignToEnd = false;
    bool m_HoverTracking = false;
    uint32_t m_SelectionFlags = 0;
    bool m_OwnsRows = true;
    bool m_TintRows = true;
    bool m_AutoHideButtons = true;
    bool m_RowsOnlyHitTest = false;
    bool m_ForwardMouseLeave = false;
    bool m_ScrollBarPassesMouse = false;
    bool m_PassesClicks = false;
    // The modifiers of the row click being handled: a Shift-click selects
    // a range.
    uint32_t m_ClickModifiers = 0;
};
