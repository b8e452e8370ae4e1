#pragma once

#include "engine/GUI/MWin.h"
#include "platform/os/HResult.h"

#include <cstdint>

class CMWinNode;
class MemManager;
class ScrollBar;

// One item of a ListBox: a block of the list's memory pool, this header
// followed by the column data (each text column as a NUL-terminated text,
// each data column as six bytes).
struct SListBoxItem
{
    static constexpr uint32_t FLAG_HIDDEN = 0x1;     // skipped everywhere
    static constexpr uint32_t FLAG_SELECTED = 0x2;   // other bits are the caller's

    SListBoxItem* next;
    SListBoxItem* previous;
    uint32_t flags;
    int32_t value;
    uint32_t reserved[2];   // 0xFFFF each
    uint32_t nameHash;      // HashName of the first text
    int32_t heightPixels;
    int32_t heightLines;

    // The column data follows the header.
    char* GetData() { return reinterpret_cast<char*>(this + 1); }
    const char* GetData() const { return reinterpret_cast<const char*>(this + 1); }
    bool IsHidden() const { return (flags & FLAG_HIDDEN) != 0; }
    bool IsSelected() const { return (flags & FLAG_SELECTED) != 0; }
};

// The text list box: items with one or more text columns and an integer
// value, one line each (uniform lines) or as many lines as the first text
// needs in the box's width. It keeps a current item (the hovered or keyed
// one) and a selection (single or multiple), steps through the items with
// the arrow keys and scrolls by lines through an optional scroll bar. The
// combo box uses it as its drop-down list.
//
// Behaviour bits of the flag word are the FLAG_ constants below. Messages
// to the owner carry the list's id, the item's value as param and the item
// as data: 0x802E the current item changed, 0x802F an item was selected,
// 0x8041 selected by a right click; 0x8038 / 0x8039 to the parent when the
// list gains / loses the keyboard focus.
//
// Ownership: items are blocks of the pool given at construction (the
// process-wide "EditFields" pool, which outlives every window); the list
// frees them. The scroll bar is borrowed (a child of the list or of its
// screen) and the highlight painter is held by one reference.
//
// Threads: main thread.
class ListBox : public MWin
{
public:
    static constexpr uint32_t FLAG_HOVER_SETS_CURRENT = 0x40000;
    static constexpr uint32_t FLAG_KEEP_SELECTION = 0x100000;   // the mouse never empties the selection
    static constexpr uint32_t FLAG_MULTIPLE_SELECTION = 0x200000;
    static constexpr uint32_t FLAG_NEVER_SELECTED = 0x400000;   // items become current, never selected
    static constexpr uint32_t FLAG_CLICK_SELECTS = 0x800000;
    static constexpr uint32_t FLAG_TOGGLE = 0x1000000;

    // AddItem placement bits.
    static constexpr uint32_t PLACE_FRONT = 0x1;
    static constexpr uint32_t PLACE_END = 0x2;
    static constexpr uint32_t PLACE_SORTED = 0x4;
    static constexpr uint32_t PLACE_AFTER = 0x8;

    // Column kinds.
    static constexpr int32_t COLUMN_TEXT = 0;
    static constexpr int32_t COLUMN_DATA = 1;   // six bytes
    static constexpr uint32_t MAX_COLUMNS = 9;
    static constexpr uint32_t DATA_COLUMN_BYTES = 6;

    static constexpr uint32_t MSG_CURRENT_CHANGED = 0x802E;
    static constexpr uint32_t MSG_SELECTED = 0x802F;
    static constexpr uint32_t MSG_RIGHT_SELECTED = 0x8041;
    static constexpr uint32_t MSG_FOCUS_GAINED_NOTICE = 0x8038;
    static constexpr uint32_t MSG_FOCUS_LOST_NOTICE = 0x8039;

    // The pool is borrowed; a null pool makes a list that refuses items.
    ListBox(MWin* parent, MemManager* pool, uint16_t controlId);
    ~ListBox() override;

    // ---- Items ----
    // One text column: the text (null is taken as ""). The position of the
    // new item (items before it), or E_FAIL when the pool cannot give the
    // block (nothing changes then).
    int32_t AddItem(const char* text, int32_t value, uint32_t placement, uint32_t itemFlags, int32_t position);
    // One entry per column, in column order: a text for a text column, the
    // bytes for a data column; columns beyond count (or null entries) are
    // empty. dataSizes (count entries, or null) gives each data entry's
    // length: a data column copies at most that many bytes (six at most) and
    // zeroes the rest. Without it a data entry must hold six bytes. The
    // first text column's text measures, sorts and hashes.
    int32_t AddItemColumns(const char* const* columns, uint32_t count, int32_t value, uint32_t placement,
                           uint32_t itemFlags, int32_t position, const uint32_t* dataSizes = nullptr);
    void RemoveAllItems();
    uint32_t GetItemCount() const { return m_ItemCount; }
    // Counting hidden items too; null beyond the end.
    SListBoxItem* GetItemAt(int32_t position) const;
    SListBoxItem* GetFirstItem() const { return m_Items; }
    SListBoxItem* FindItemByValue(int32_t value) const;
    // The text of a text column ("" for another kind or beyond the columns).
    const char* GetItemText(const SListBoxItem* item, uint32_t column = 0) const;
    // Six bytes of a data column; null for another kind.
    const uint8_t* GetItemData(const SListBoxItem* item, uint32_t column) const;

    // ---- Current item and selection ----
    // 1 when found, else 0 (also for position -1 or an empty list). The
    // other selections are cleared first unless multiple selection is on;
    // with notify the owner hears 0x802F.
    int SelectItemByValue(int32_t value, bool notify);
    int SelectItemAt(int32_t position, bool notify);
    // The item becomes current; with notify 0x802E. 0 when none matches.
    int SetCurrentItemByValue(int32_t value, bool notify);
    int SetCurrentItemAtLine(int32_t line, bool notify);
    void SelectFirstItem();
    void ClearSelection();
    SListBoxItem* GetCurrentItem() const { return m_Current; }
    SListBoxItem* GetFirstSelectedItem() const;
    // -1 when none is selected.
    int32_t GetSelectedValue() const;
    // Counting hidden items too; -1 when none is selected.
    int32_t GetSelectedIndex() const;
    uint32_t GetSelectedCount() const;
    // The visible item that covers the line counted from the first shown
    // item; null past the last.
    SListBoxItem* ItemAtLine(int32_t line) const;

    // ---- Lines, columns, scrolling ----
    // A height of 0 (or below) is refused with a warning: every line
    // computation divides by it.
    void SetLineHeight(int32_t height);
    int32_t GetLineHeight() const { return m_LineHeight; }
    int32_t GetLinesPerPage() const { return m_LinesPerPage; }
    uint32_t GetLineCount() const { return m_LineCount; }
    // Above 9 becomes 9, 0 becomes 1. Refused (a warning) while the list
    // holds items: each item was laid out for the count it was made with.
    void SetColumnCount(uint32_t count);
    uint32_t GetColumnCount() const { return m_ColumnCount; }
    // -1 leaves the width unset; indexes 0..9.
    void SetColumnWidth(uint32_t column, int32_t width);
    void SetColumnKind(uint32_t column, int32_t kind);
    // The first shown item among the visible items; kept below the item count.
    void SetFirstShown(int32_t index);
    int32_t GetFirstShown() const { return m_FirstShown; }
    int32_t GetFirstShownLine() const { return m_FirstShownLine; }
    int32_t GetMaxFirstLine() const { return m_MaxFirstLine; }
    // Borrowed; null detaches. Its range and position follow the list.
    void SetScrollBar(ScrollBar* scrollBar);
    ScrollBar* GetScrollBar() const { return m_ScrollBar; }
    void SyncFromScrollBar();
    void RefreshScrollRange();
    void UpdateScrollButtons();

    // ---- Settings ----
    // Off: each item is as many lines high as its measured first text.
    void SetUniformLines(bool on);
    bool HasUniformLines() const { return m_UniformLines; }
    void SetAutoHideArrows(bool on) { m_AutoHideArrows = on; }
    // While set, mouse messages are swallowed.
    void SetMouseBlocked(bool on) { m_MouseBlocked = on; }
    bool IsMouseBlocked() const { return m_MouseBlocked; }
    // The painter whose states 2 (selected) and 3 (current) are drawn under
    // the items; one reference is kept, null drops it.
    void SetEntryPainter(CTexturePainter* painter);
    CTexturePainter* GetEntryPainter() const { return m_EntryPainter; }

    // ---- Window slots ----
    void SetSize(uint16_t width, uint16_t height) override;
    void RecalculateRects() override;
    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;
    void SetTintColorRGB(int32_t r, int32_t g, int32_t b) override;
    void SetTintColor(uint32_t argb, bool rgbOnly) override;
    void SetTextOffset(int16_t x, int16_t y) override;

    // Mouse, keys, wheel, focus and the scroll bar's reports (see the class comment).
    static intptr_t ListBoxCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);
    // Key codes 265..268 and 271 (the Control bit ignored).
    void OnKey(uint32_t key);
    // 0x802E, 0x802F or 0x8041 for the item (null: nothing under the mouse).
    void ApplySelectionMessage(SListBoxItem* item, uint32_t message);

protected:
    CMWinNode* MakeNode() override;

private:
    int32_t CalcFirstShownLine() const;
    // The item under a point of the window (local y), null without lines.
    SListBoxItem* ItemAtLocalY(int32_t y) const;
    SListBoxItem* ItemAtMessagePoint(uintptr_t data) const;
    void SelectItem(SListBoxItem* item);
    // Selects a found item (alone unless several may be), tells the owner
    // when asked; 0 for none.
    int SelectFoundItem(SListBoxItem* item, bool notify);
    void SetCurrent(SListBoxItem* item, uint32_t message, bool notify);
    void Notify(uint32_t code, SListBoxItem* item);
    void ClearSelectedBits();
    void LinkItem(SListBoxItem* item, uint32_t placement, int32_t position, int32_t& outPosition);
    int32_t MeasureLines(const char* text, int32_t& heightPixels) const;
    // Every item's lines again, with the font made since they were measured.
    void RemeasureItems();
    int32_t TextRight() const;
    void RecomputeLinesPerPage();
    int32_t IndexOfItem(const SListBoxItem* item) const;
    SListBoxItem* FirstShownItem() const;
    static SListBoxItem* NextVisible(SListBoxItem* item);
    static SListBoxItem* PreviousVisible(SListBoxItem* item);
    void BuildItemNode(CMWinNode* listNode, SListBoxItem* item, const platform::RECT& itemRect);

    MemManager* m_Pool;                    // borrowed: the pool outlives the list
    int32_t m_LineHeight = 14;
    mutable bool m_WaitingForFont = false;   // an item was measured before its font was made
    int32_t m_LinesPerPage = 0;
    uint32_t m_ItemCount = 0;
    int32_t m_FirstShown = 0;              // among the visible items
    uint32_t m_LineCount = 0;
    int32_t m_FirstShownLine = 0;
    SListBoxItem* m_Items = nullptr;       // head of the list; pool blocks
    SListBoxItem* m_LastItem = nullptr;    // its tail
    SListBoxItem* m_Current = nullptr;
    ScrollBar* m_ScrollBar = nullptr;      // borrowed
    int32_t m_MaxFirstLine = 0;
    uint32_t m_ColumnCount = 1;
    int16_t m_ColumnWidths[10];
    int32_t m_ColumnKinds[10];
    bool m_AutoHideArrows = false;
    bool m_UniformLines = true;
    bool m_MouseBlocked = false;
    CTexturePainter* m_EntryPainter = nullptr;   // one reference
};
