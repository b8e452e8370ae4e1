/*
 * Keeps a linked list of items, each one pool block with its column data behind the header, and
 * shows a page of it from m_FirstShown on. Adding, clearing or remeasuring items updates the
 * counts and then the scroll range; movements of the scroll bar come back through
 * SyncFromScrollBar. Mouse and key messages enter at ListBoxCallback, which finds the item and
 * lets ApplySelectionMessage change the state and tell the owner. Changes mark the node dirty, and
 * UpdateNodeTree rebuilds the rows from the items. Column count and kinds have to be set before
 * the first item is added.
 */
#include "engine/GUI/ListBox.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Hash.h"
#include "engine/Core/MemManager.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/ControlText.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/FontWrapper.h"
#include "engine/GUI/GuiKeyCodes.h"
#include "engine/GUI/ListBoxItemNode.h"
#include "engine/GUI/ListBoxNode.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/Renderer/GFXTypes.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <strings.h>

namespace
{
constexpr int LISTBOX_SOURCE_LINE = 1375;

// Null while there is no draw manager; callers must test for it.
CFontManager* ListBoxFonts()
{
    CDrawManager* drawManager = GetDrawManager();
    return drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
}

GFXRect ListBoxGfxRect(const platform::RECT& rect)
{
    GFXRect out;
    out.left = rect.left;
    out.top = rect.top;
    out.right = rect.right;
    out.bottom = rect.bottom;
    return out;
}

// The range test relies on the four arrow codes lying between GUI_KEY_LEFT and GUI_KEY_DOWN. A key
// refused here is reported as not handled and never reaches OnKey.
bool IsListBoxKey(uint32_t key)
{
    return (key >= GUI_KEY_LEFT && key <= GUI_KEY_DOWN) || key == GUI_KEY_ENTER;
}
} // namespace

ListBox::ListBox(MWin* parent, MemManager* pool, uint16_t controlId) : MWin(parent), m_Pool(pool)
{
    SetName("ListBox");
    SetId(controlId);
    for (uint32_t column = 0; column < 10; ++column) {
        m_ColumnWidths[column] = -1;
        m_ColumnKinds[column] = COLUMN_TEXT;
    }
    SetUserValue(1);
    SetMessageCallback(&ListBox::ListBoxCallback);
    RecomputeLinesPerPage();
}

ListBox::~ListBox()
{
    // A scroll bar that is the list's child is deleted before the list
    // (children go first): it must not be told of the emptying.
    m_ScrollBar = nullptr;
    // Gives the item blocks back to m_Pool, so the pool must outlive the list.
    RemoveAllItems();
    SetEntryPainter(nullptr);
}

// ---- Items ----

int32_t ListBox::AddItem(const char* text, int32_t value, uint32_t placement, uint32_t itemFlags, int32_t position)
{
    const char* columns[1] = {text};
    return AddItemColumns(columns, 1, value, placement, itemFlags, position);
}

// Works in two passes over the column kinds, one to add up the bytes and one to write them; both
// must agree on the layout. Returns the new item's index, hidden items counted, or E_FAIL.
int32_t ListBox::AddItemColumns(const char* const* columns, uint32_t count, int32_t value, uint32_t placement,
                                uint32_t itemFlags, int32_t position, const uint32_t* dataSizes)
{
    if (m_Pool == nullptr) {
        DebugMessage("ERROR: ListBox %s: no memory pool, item not added", GetName().c_str());
        return E_FAIL;
    }
    // Each column takes its own entry of the counted list: a missing one is
    // empty, never the bytes after another column's text.
    auto columnAt = [&](uint32_t column) -> const char* {
        return (columns != nullptr && column < count) ? columns[column] : nullptr;
    };
    size_t dataSize = 0;
    const char* firstText = nullptr;
    // Runs over the list's columns, not the caller's count: surplus entries are ignored and
    // missing ones stored empty. For kinds text, data, text with "abc", a block and null the sum
    // is 4 + DATA_COLUMN_BYTES + 1.
    for (uint32_t column = 0; column < m_ColumnCount; ++column) {
        if (m_ColumnKinds[column] == COLUMN_TEXT) {
            const char* text = columnAt(column);
            dataSize += (text != nullptr ? std::strlen(text) : 0) + 1;
            if (firstText == nullptr) {
                firstText = text != nullptr ? text : "";
            }
        } else if (m_ColumnKinds[column] == COLUMN_DATA) {
            dataSize += DATA_COLUMN_BYTES;
        }
    }
    if (firstText == nullptr) {
        firstText = "";
    }
    SListBoxItem* item = nullptr;
    // Header and columns share one block, so a single Free releases both. Nothing is linked yet,
    // so a failure leaves the list as it was.
    if (FAILED(m_Pool->Allocate(&item, sizeof(SListBoxItem) + dataSize, "ListBox", LISTBOX_SOURCE_LINE)) ||
        item == nullptr) {
        return E_FAIL;
    }
    char* out = item->GetData();
    for (uint32_t column = 0; column < m_ColumnCount; ++column) {
        const char* source = columnAt(column);
        if (m_ColumnKinds[column] == COLUMN_TEXT) {
            const size_t length = source != nullptr ? std::strlen(source) : 0;
            if (length != 0) {
                std::memcpy(out, source, length);
            }
            out[length] = '\0';
            out += length + 1;
        } else if (m_ColumnKinds[column] == COLUMN_DATA) {
            // A shorter entry is never read past its given length.
            const size_t length =
                source == nullptr ? 0
                : dataSizes != nullptr ? std::min<size_t>(dataSizes[column], DATA_COLUMN_BYTES)
                                       : DATA_COLUMN_BYTES;
            // The whole cell is cleared first, so a short entry is padded with zeros. Without
            // dataSizes the source must hold DATA_COLUMN_BYTES bytes.
            std::memset(out, 0, DATA_COLUMN_BYTES);
            if (length != 0) {
                std::memcpy(out, source, length);
            }
            out += DATA_COLUMN_BYTES;
        }
    }
    // LinkItem counts on both links being null: insertFront does not set previous, and the first
    // item of a list must have neither.
    item->next = nullptr;
    item->previous = nullptr;
    item->flags = itemFlags;
    item->value = value;
    item->reserved[0] = 0xFFFF;
    item->reserved[1] = 0xFFFF;
    item->nameHash = HashName(firstText);
    item->heightPixels = m_LineHeight;
    item->heightLines = 1;
    // With uniform lines an item takes one line whatever its text; otherwise the first text column
    // decides.
    if (!m_UniformLines) {
        item->heightLines = MeasureLines(firstText, item->heightPixels);
    }
    m_LineCount += uint32_t(item->heightLines);

    int32_t placed = 0;
    LinkItem(item, placement, position, placed);
    // Whatever the placement was, a null next means that the item ended up at the tail. The quick
    // append in LinkItem depends on m_LastItem being right.
    if (item->next == nullptr) {
        m_LastItem = item;
    }
    ++m_ItemCount;
    // Comes after both counts are raised, since the range is worked out from m_LineCount and the
    // position is limited by m_ItemCount.
    RefreshScrollRange();
    SetNodeDirty();
    OnStateChanged();
    return placed;
}

// Returns the lines an item covers, rounded up, and its height in pixels. With a line height of
// 16, a text measured at 40 pixels gives 3 lines and one of 32 gives 2.
int32_t ListBox::MeasureLines(const char* text, int32_t& heightPixels) const
{
    heightPixels = m_LineHeight;
    CFontManager* fonts = ListBoxFonts();
    if (fonts == nullptr || m_LineHeight <= 0) {
        return 1;
    }
    CFontWrapper* font = fonts->FindFont(GetFontName());
    if (font == nullptr) {
        // Not made yet: measured again once it is (UpdateNodeTree).
        m_WaitingForFont = true;
        return 1;
    }
    // Only the presence of the font mattered: the measuring below finds it again by name, so the
    // reference is given back at once.
    font->Release();
    GFXRect rect;
    rect.left = GetTextOffsetX();
    rect.top = 0;
    // The text breaks before a visible scroll bar, so the number of lines can depend on whether
    // the bar is shown.
    rect.right = TextRight();
    rect.bottom = m_LineHeight;
    const int32_t measured =
        fonts->CalcTextRectNoVCenter(GetFontName(), text, rect, uint32_t(GetTextFormatFlags()));
    if (measured <= 0) {
        // Without the font (or for an empty text) the item keeps one line.
        return 1;
    }
    heightPixels = measured;
    return measured / m_LineHeight + (measured % m_LineHeight != 0 ? 1 : 0);
}

int32_t ListBox::TextRight() const
{
    int32_t right = GetWidth();
    if (m_ScrollBar == nullptr || m_ScrollBar->IsHidden(false)) {
        return right;
    }
    // The bar may be the list's child or a sibling: compare screen places
    // once both are known.
    const platform::RECT& bar = m_ScrollBar->GetScreenRect();
    const platform::RECT& own = GetScreenRect();
    // A rectangle with no width counts as not yet known. With the list at screen x 100, width 200
    // and the bar at 280, the text ends at 180; a bar at 320 lies outside and leaves 200.
    if (bar.right > bar.left && own.right > own.left) {
        right = std::min<int32_t>(right, bar.left - own.left);
    } else if (m_ScrollBar->GetParent() == this) {
        // A child's x is already relative to the list, so it serves before the first layout. For a
        // sibling bar there is nothing to compare yet, and the full width stands.
        right = std::min<int32_t>(right, m_ScrollBar->GetX());
    }
    return right;
}

// The placement bits are tried in a fixed order: end (also for 0), sorted, after, and front for
// anything else. outPosition gets the index among all items, hidden ones included.
void ListBox::LinkItem(SListBoxItem* item, uint32_t placement, int32_t position, int32_t& outPosition)
{
    auto insertFront = [&]() {
        item->next = m_Items;
        if (m_Items != nullptr) {
            m_Items->previous = item;
        }
        m_Items = item;
        outPosition = 0;
    };
    auto insertAfter = [&](SListBoxItem* before, int32_t index) {
        item->previous = before;
        item->next = before->next;
        if (before->next != nullptr) {
            before->next->previous = item;
        }
        before->next = item;
        outPosition = index + 1;
    };
    auto insertBefore = [&](SListBoxItem* after, int32_t index) {
        if (after->previous == nullptr) {
            insertFront();
            return;
        }
        // Inserting before index 3 is inserting after index 2, which reports 3 again.
        insertAfter(after->previous, index - 1);
    };
    // The list keeps its last item: filling a list end by end stays linear.
    auto lastItem = [&](int32_t& index) {
        // The new item is not counted yet: with 5 items the last index is 4, and insertAfter then
        // reports 5.
        index = int32_t(m_ItemCount) - 1;
        return m_LastItem;
    };

    if (m_Items == nullptr) {
        insertFront();
        return;
    }
    if ((placement & PLACE_END) != 0 || placement == 0) {
        int32_t index = 0;
        SListBoxItem* last = lastItem(index);
        insertAfter(last, index);
        return;
    }
    if ((placement & PLACE_SORTED) != 0) {
        const char* text = GetItemText(item, 0);
        int32_t index = 0;
        for (SListBoxItem* at = m_Items; at != nullptr; at = at->next, ++index) {
            // Stops at the first item that is not less, ignoring case, so an equal text goes in
            // front of the present one. The place is right only if the items are already in order.
            if (strcasecmp(GetItemText(at, 0), text) >= 0) {
                insertBefore(at, index);
                return;
            }
        }
        // Every item sorts before the new one: it goes last, so that items
        // added in order stay in order.
        SListBoxItem* last = lastItem(index);
        insertAfter(last, index);
        return;
    }
    if ((placement & PLACE_AFTER) != 0) {
        SListBoxItem* at = m_Items;
        int32_t index = 0;
        // Stops at the last item when the position lies beyond it: with 3 items, position 10 ends
        // at index 2 and the new item becomes index 3. Position 0 puts it after the first item.
        while (at->next != nullptr && index < position) {
            at = at->next;
            ++index;
        }
        if (position < 0) {
            insertFront();
            return;
        }
        insertAfter(at, index);
        return;
    }
    insertFront();
}

void ListBox::RemoveAllItems()
{
    SListBoxItem* item = m_Items;
    while (item != nullptr) {
        // Read before Free, because the link lies inside the block being released.
        SListBoxItem* next = item->next;
        if (m_Pool != nullptr) {
            m_Pool->Free(&item);
        }
        item = next;
    }
    m_Items = nullptr;
    m_LastItem = nullptr;
    m_ItemCount = 0;
    m_LineCount = 0;
    // The scroll place and the current item refer to the released items and must be reset before
    // RefreshScrollRange walks the empty list.
    m_FirstShown = 0;
    m_FirstShownLine = 0;
    m_Current = nullptr;
    RefreshScrollRange();
    SetNodeDirty();
}

// Counts hidden items too, as IndexOfItem does. A position past the end gives null.
SListBoxItem* ListBox::GetItemAt(int32_t position) const
{
    if (position < 0) {
        return nullptr;
    }
    SListBoxItem* item = m_Items;
    for (int32_t index = 0; item != nullptr && index < position; ++index) {
        item = item->next;
    }
    return item;
}

// With several items of the same value the first one wins.
SListBoxItem* ListBox::FindItemByValue(int32_t value) const
{
    for (SListBoxItem* item = m_Items; item != nullptr; item = item->next) {
        if (item->value == value) {
            return item;
        }
    }
    return nullptr;
}

// Finds a column by stepping over the ones before it, in the layout AddItemColumns wrote. The
// result points into the item's block, so it is good only while the item exists. A wrong column or
// kind gives "", not null.
const char* ListBox::GetItemText(const SListBoxItem* item, uint32_t column) const
{
    if (item == nullptr || column >= m_ColumnCount || m_ColumnKinds[column] != COLUMN_TEXT) {
        return "";
    }
    const char* at = item->GetData();
    for (uint32_t index = 0; index < column; ++index) {
        if (m_ColumnKinds[index] == COLUMN_TEXT) {
            at += std::strlen(at) + 1;
        } else if (m_ColumnKinds[index] == COLUMN_DATA) {
            at += DATA_COLUMN_BYTES;
        }
    }
    return at;
}

// The counterpart of GetItemText for data columns, with the same walk. A column of another kind
// gives null.
const uint8_t* ListBox::GetItemData(const SListBoxItem* item, uint32_t column) const
{
    if (item == nullptr || column >= m_ColumnCount || m_ColumnKinds[column] != COLUMN_DATA) {
        return nullptr;
    }
    const char* at = item->GetData();
    for (uint32_t index = 0; index < column; ++index) {
        if (m_ColumnKinds[index] == COLUMN_TEXT) {
            at += std::strlen(at) + 1;
        } else if (m_ColumnKinds[index] == COLUMN_DATA) {
            at += DATA_COLUMN_BYTES;
        }
    }
    return reinterpret_cast<const uint8_t*>(at);
}

int32_t ListBox::IndexOfItem(const SListBoxItem* item) const
{
    int32_t index = 0;
    for (const SListBoxItem* at = m_Items; at != nullptr; at = at->next, ++index) {
        if (at == item) {
            return index;
        }
    }
    return -1;
}

// Null in gives null out, so loops can pass the result straight back in.
SListBoxItem* ListBox::NextVisible(SListBoxItem* item)
{
    SListBoxItem* next = item != nullptr ? item->next : nullptr;
    while (next != nullptr && next->IsHidden()) {
        next = next->next;
    }
    return next;
}

SListBoxItem* ListBox::PreviousVisible(SListBoxItem* item)
{
    SListBoxItem* previous = item != nullptr ? item->previous : nullptr;
    while (previous != nullptr && previous->IsHidden()) {
        previous = previous->previous;
    }
    return previous;
}

// m_FirstShown counts visible items here: with item 0 hidden and m_FirstShown 1, the walk starts
// at item 1 and returns item 2.
SListBoxItem* ListBox::FirstShownItem() const
{
    SListBoxItem* item = m_Items;
    while (item != nullptr && item->IsHidden()) {
        item = item->next;
    }
    for (int32_t index = 0; item != nullptr && index < m_FirstShown; ++index) {
        item = NextVisible(item);
    }
    return item;
}

// ---- Current item and selection ----

void ListBox::ClearSelectedBits()
{
    for (SListBoxItem* item = m_Items; item != nullptr; item = item->next) {
        item->flags &= ~SListBoxItem::FLAG_SELECTED;
    }
}

void ListBox::SelectItem(SListBoxItem* item)
{
    if (item == nullptr) {
        return;
    }
    // Both callers clear the bits first unless FLAG_MULTIPLE_SELECTION is set, so an item is
    // toggled off only in multiple selection. The current item then stays what it was.
    if (item->IsSelected() && (GetFlags() & FLAG_TOGGLE) != 0) {
        item->flags &= ~SListBoxItem::FLAG_SELECTED;
        return;
    }
    // With FLAG_NEVER_SELECTED the item still becomes the current one, just without the selected
    // bit.
    if ((GetFlags() & FLAG_NEVER_SELECTED) == 0) {
        item->flags |= SListBoxItem::FLAG_SELECTED;
    }
    m_Current = item;
}

void ListBox::Notify(uint32_t code, SListBoxItem* item)
{
    // The value is widened with its sign, so -1 comes back as -1 on the other side. The item
    // pointer is borrowed and ends with the item.
    NotifyOwner(this, MakeMWinMessage(code, GetId()), uintptr_t(intptr_t(item != nullptr ? item->value : 0)),
                reinterpret_cast<uintptr_t>(item));
}

// The common end of mouse and key input; item is null when the point or line holds none. Right
// selection changes the state just as left selection does and differs only in the code sent.
void ListBox::ApplySelectionMessage(SListBoxItem* item, uint32_t message)
{
    SetNodeDirty();
    if (message == MSG_SELECTED || message == MSG_RIGHT_SELECTED) {
        // A click on empty space keeps a selection of at most one item when FLAG_KEEP_SELECTION is
        // set. Otherwise, in single selection, the click clears it.
        if (item == nullptr && (GetFlags() & FLAG_KEEP_SELECTION) != 0 && GetSelectedCount() < 2) {
            return;
        }
        if ((GetFlags() & FLAG_MULTIPLE_SELECTION) == 0) {
            ClearSelectedBits();
        }
        SelectItem(item);
    } else if (message == MSG_CURRENT_CHANGED && item != nullptr) {
        m_Current = item;
    }
    // Sent last, so the owner's handler finds the new state in place, and this method does not
    // touch the item afterwards.
    if (item != nullptr) {
        Notify(message, item);
    }
}

int ListBox::SelectItemByValue(int32_t value, bool notify)
{
    return SelectFoundItem(FindItemByValue(value), notify);
}

int ListBox::SelectItemAt(int32_t position, bool notify)
{
    return SelectFoundItem(GetItemAt(position), notify);
}

// The selection made by code rather than by input: it returns 1 or 0 for found or not, makes
// telling the owner optional, and calls OnStateChanged as its last step.
int ListBox::SelectFoundItem(SListBoxItem* item, bool notify)
{
    if (item == nullptr) {
        return 0;
    }
    if ((GetFlags() & FLAG_MULTIPLE_SELECTION) == 0) {
        ClearSelectedBits();
    }
    SelectItem(item);
    SetNodeDirty();
    if (notify) {
        Notify(MSG_SELECTED, item);
    }
    OnStateChanged();
    return 1;
}

// Moves only the current item; the selected bits stay as they are.
void ListBox::SetCurrent(SListBoxItem* item, uint32_t message, bool notify)
{
    m_Current = item;
    SetNodeDirty();
    if (notify && item != nullptr) {
        Notify(message, item);
    }
}

int ListBox::SetCurrentItemByValue(int32_t value, bool notify)
{
    SListBoxItem* item = FindItemByValue(value);
    if (item == nullptr) {
        return 0;
    }
    SetCurrent(item, MSG_CURRENT_CHANGED, notify);
    return 1;
}

int ListBox::SetCurrentItemAtLine(int32_t line, bool notify)
{
    // The line counts from the top of what is shown, not from the start of the list.
    SListBoxItem* item = ItemAtLine(line);
    if (item == nullptr) {
        return 0;
    }
    SetCurrent(item, MSG_CURRENT_CHANGED, notify);
    return 1;
}

void ListBox::SelectFirstItem()
{
    SListBoxItem* first = m_Items;
    while (first != nullptr && first->IsHidden()) {
        first = first->next;
    }
    if (first != nullptr) {
        // Goes by index because SelectItemAt counts hidden items, and IndexOfItem counts them the
        // same way. The owner is not told.
        SelectItemAt(IndexOfItem(first), false);
    }
}

void ListBox::ClearSelection()
{
    // m_Current stays, so the arrow keys go on from the same item.
    ClearSelectedBits();
    SetNodeDirty();
}

SListBoxItem* ListBox::GetFirstSelectedItem() const
{
    for (SListBoxItem* item = m_Items; item != nullptr; item = item->next) {
        if (item->IsSelected()) {
            return item;
        }
    }
    return nullptr;
}

int32_t ListBox::GetSelectedValue() const
{
    const SListBoxItem* item = GetFirstSelectedItem();
    // An item may itself carry the value -1; GetSelectedIndex tells that apart from no selection.
    return item != nullptr ? item->value : -1;
}

int32_t ListBox::GetSelectedIndex() const
{
    const SListBoxItem* item = GetFirstSelectedItem();
    return item != nullptr ? IndexOfItem(item) : -1;
}

uint32_t ListBox::GetSelectedCount() const
{
    uint32_t count = 0;
    for (const SListBoxItem* item = m_Items; item != nullptr; item = item->next) {
        count += item->IsSelected() ? 1 : 0;
    }
    return count;
}

SListBoxItem* ListBox::ItemAtLine(int32_t line) const
{
    if (line < 0) {
        return nullptr;
    }
    SListBoxItem* item = FirstShownItem();
    if (m_UniformLines) {
        for (int32_t index = 0; item != nullptr && index < line; ++index) {
            item = NextVisible(item);
        }
        return item;
    }
    int32_t lines = 0;
    for (; item != nullptr; item = NextVisible(item)) {
        lines += item->heightLines;
        if (lines > line) {
            return item;
        }
    }
    return nullptr;
}

SListBoxItem* ListBox::ItemAtLocalY(int32_t y) const
{
    // Every use of the line height divides by it: a list without one hits nothing.
    if (m_LineHeight <= 0) {
        return nullptr;
    }
    const int32_t offset = y - GetTextOffsetY();
    if (offset < 0) {
        return nullptr;
    }
    return ItemAtLine(offset / m_LineHeight);
}

SListBoxItem* ListBox::ItemAtMessagePoint(uintptr_t data) const
{
    return ItemAtLocalY(GetGuiPointY(data));
}

// ---- Lines, columns, scrolling ----

void ListBox::SetLineHeight(int32_t height)
{
    if (height <= 0) {
        DebugMessage("WARNING: ListBox %s: line height %d refused, keeping %d", GetName().c_str(), int(height),
                     int(m_LineHeight));
        return;
    }
    m_LineHeight = height;
    // The page size has to be new before the scroll range is worked out from it.
    RecomputeLinesPerPage();
    RefreshScrollRange();
    SetNodeDirty();
}

void ListBox::RecomputeLinesPerPage()
{
    // Counts whole lines only: a height of 100 with lines of 16 gives 6.
    m_LinesPerPage = m_LineHeight > 0 ? GetHeight() / m_LineHeight : 0;
}

void ListBox::SetColumnCount(uint32_t count)
{
    const uint32_t clamped = std::clamp<uint32_t>(count, 1, MAX_COLUMNS);
    // Each item's block holds the columns in force when it was added: read
    // with another count, the texts would be looked for past its end.
    if (m_ItemCount != 0 && clamped != m_ColumnCount) {
        DebugMessage("WARNING: ListBox %s: column count %u refused while it holds %u items", GetName().c_str(),
                     count, m_ItemCount);
        return;
    }
    m_ColumnCount = clamped;
}

void ListBox::SetColumnWidth(uint32_t column, int32_t width)
{
    if (column < 10) {
        // The limits fit the width into int16_t; anything below -1 becomes -1.
        m_ColumnWidths[column] = int16_t(std::clamp<int32_t>(width, -1, 32767));
    }
}

void ListBox::SetColumnKind(uint32_t column, int32_t kind)
{
    // Items already made were laid out with the old kinds.
    if (column < 10 && m_ItemCount == 0) {
        m_ColumnKinds[column] = kind;
    }
}

// Takes an item index and limits it to the items there are; an empty list gives 0.
void ListBox::SetFirstShown(int32_t index)
{
    if (m_ItemCount == 0 || index < 0) {
        index = 0;
    } else if (uint32_t(index) >= m_ItemCount) {
        index = int32_t(m_ItemCount) - 1;
    }
    m_FirstShown = index;
    m_FirstShownLine = CalcFirstShownLine();
    if (m_ScrollBar != nullptr) {
        // The bar works in lines, not items: with items of 2, 1 and 3 lines, index 2 sets it to 3.
        m_ScrollBar->SetScrollBarValue(m_FirstShownLine);
    }
    UpdateScrollButtons();
    SetNodeDirty();
}

void ListBox::SetScrollBar(ScrollBar* scrollBar)
{
    m_ScrollBar = scrollBar;
    if (scrollBar != nullptr) {
        // Makes the list the bar's owner, so that the bar's changes can reach SyncFromScrollBar.
        scrollBar->SetOwner(this);
        scrollBar->SetLinkedWindow(this);
    }
    RefreshScrollRange();
}

// Turns the first shown item into the line it starts on by adding up the visible items before it;
// with uniform lines both numbers are the same.
int32_t ListBox::CalcFirstShownLine() const
{
    if (m_UniformLines) {
        return m_FirstShown;
    }
    int32_t lines = 0;
    SListBoxItem* item = m_Items;
    while (item != nullptr && item->IsHidden()) {
        item = item->next;
    }
    for (int32_t index = 0; item != nullptr && index < m_FirstShown; ++index) {
        lines += item->heightLines;
        item = NextVisible(item);
    }
    return lines;
}

void ListBox::RefreshScrollRange()
{
    if (m_LinesPerPage < int32_t(m_LineCount)) {
        if (m_ScrollBar != nullptr) {
            m_ScrollBar->Show();
        }
        m_MaxFirstLine = int32_t(m_LineCount) - m_LinesPerPage;
    } else {
        m_MaxFirstLine = 0;
        if (m_ScrollBar != nullptr) {
            m_ScrollBar->Hide();
        }
        m_FirstShown = 0;
    }
    // Keeps the place inside a list that has become shorter.
    if (m_ItemCount != 0 && uint32_t(m_FirstShown) >= m_ItemCount) {
        m_FirstShown = int32_t(m_ItemCount) - 1;
    }
    m_FirstShownLine = CalcFirstShownLine();
    if (m_ScrollBar != nullptr) {
        m_ScrollBar->SetRange(m_MaxFirstLine, 0);
        m_ScrollBar->SetScrollBarValue(m_FirstShownLine);
        UpdateScrollButtons();
    }
}

void ListBox::UpdateScrollButtons()
{
    if (!m_AutoHideArrows || m_ScrollBar == nullptr || m_ScrollBar->IsHidden(false)) {
        return;
    }
    if (MWin* first = m_ScrollBar->GetFirstArrow()) {
        if (m_FirstShown == 0) {
            first->Hide();
        } else {
            first->Show();
        }
    }
    if (MWin* second = m_ScrollBar->GetSecondArrow()) {
        if (m_FirstShownLine + m_LinesPerPage >= int32_t(m_LineCount)) {
            second->Hide();
        } else {
            second->Show();
        }
    }
}

// The reverse of CalcFirstShownLine: the bar's line becomes an item index. The value is not
// written back to the bar, which is the source here.
void ListBox::SyncFromScrollBar()
{
    const int32_t position = m_ScrollBar != nullptr ? m_ScrollBar->GetValue() : 0;
    if (m_UniformLines) {
        m_FirstShown = std::max(0, position);
    } else {
        // The first item shown is the one that covers the scroll position.
        int32_t items = 0;
        int32_t lines = 0;
        SListBoxItem* item = m_Items;
        while (item != nullptr && item->IsHidden()) {
            item = item->next;
        }
        for (; item != nullptr; item = NextVisible(item)) {
            lines += item->heightLines;
            // For items of 2, 1 and 3 lines, position 4 stops at the third item, because 2 and 3
            // do not exceed 4 but 6 does; two items are passed.
            if (lines > position) {
                break;
            }
            ++items;
        }
        m_FirstShown = items;
    }
    if (m_ItemCount != 0 && uint32_t(m_FirstShown) >= m_ItemCount) {
        m_FirstShown = int32_t(m_ItemCount) - 1;
    }
    m_FirstShownLine = CalcFirstShownLine();
    UpdateScrollButtons();
    OnVisibilityChanged(false);
    SetNodeDirty();
}

// ---- Settings ----

void ListBox::SetUniformLines(bool on)
{
    m_UniformLines = on;
}

void ListBox::SetEntryPainter(CTexturePainter* painter)
{
    // The new reference is taken before the old one is released, so setting the same painter again
    // cannot destroy it in between.
    if (painter != nullptr) {
        painter->AddRef();
    }
    if (m_EntryPainter != nullptr) {
        m_EntryPainter->Release();
    }
    m_EntryPainter = painter;
    SetNodeDirty();
}

// ---- Window slots ----

void ListBox::SetSize(uint16_t width, uint16_t height)
{
    MWin::SetSize(width, height);
    // The page size follows the new height and must be known before the range.
    RecomputeLinesPerPage();
    RefreshScrollRange();
}

void ListBox::RecalculateRects()
{
    MWin::RecalculateRects();
    if (m_EntryPainter != nullptr) {
        // The entry painter belongs to the list and not to MWin, so its rectangle has to follow
        // the window here.
        m_EntryPainter->SetRect(ListBoxGfxRect(GetScreenRect()));
    }
    SetNodeDirty();
}

// UpdateNodeTree and BuildItemNode cast the node to this type. Null when memory runs out.
CMWinNode* ListBox::MakeNode()
{
    return new (std::nothrow) CListBoxNode();
}

void ListBox::RemeasureItems()
{
    // Cleared before measuring, because MeasureLines sets it again if the font is still not there.
    m_WaitingForFont = false;
    if (m_UniformLines) {
        return;
    }
    uint32_t lines = 0;
    for (SListBoxItem* item = m_Items; item != nullptr; item = item->next) {
        item->heightLines = MeasureLines(GetItemText(item, 0), item->heightPixels);
        lines += uint32_t(item->heightLines);
    }
    // Replaces the total with a fresh sum, so the one-line guesses made without the font drop out.
    m_LineCount = lines;
    RefreshScrollRange();
    SetNodeDirty();
}

void ListBox::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    // A font made on the graphics thread may come after the items were
    // measured without it: they are measured again once it is there.
    if (m_WaitingForFont) {
        CFontManager* fonts = ListBoxFonts();
        CFontWrapper* font = fonts != nullptr ? fonts->FindFont(GetFontName()) : nullptr;
        if (font != nullptr) {
            font->Release();
            // Marks the node dirty, so it has to come before the dirty test below for the rows to
            // be rebuilt in this same pass.
            RemeasureItems();
        }
    }
    // Read before the base class updates the node, as that may clear the mark.
    const bool rebuild = IsNodeDirty();
    MWin::UpdateNodeTree(parentNode, force);
    if (!rebuild) {
        return;
    }
    SmartPtr<CMWinNode> held;
    held.Attach(GetNode());
    CListBoxNode* listNode = dynamic_cast<CListBoxNode*>(held.Get());
    if (listNode == nullptr) {
        return;
    }
    // Done before the test for a hidden list, so that hiding also removes the old rows.
    listNode->ClearItems();
    if (m_LineHeight <= 0 || IsHidden(true)) {
        return;
    }
    const platform::RECT& screen = GetLayoutRect();
    const int32_t right = TextRight();
    int32_t y = 0;
    int32_t linesLeft = m_LinesPerPage;
    for (SListBoxItem* item = FirstShownItem(); item != nullptr && linesLeft > 0; item = NextVisible(item)) {
        // A measured item shorter than a line still takes a full line.
        const int32_t height = m_UniformLines ? m_LineHeight : std::max(item->heightPixels, m_LineHeight);
        // A row that does not fit whole is left out, and so are all after it.
        if (y + height > GetHeight()) {
            break;
        }
        platform::RECT rect;
        rect.left = screen.left;
        rect.right = screen.left + right;
        rect.top = screen.top + y;
        rect.bottom = screen.top + y + height;
        BuildItemNode(listNode, item, rect);
        y += height;
        // Lines and pixels are counted apart: an item of 40 pixels with lines of 16 uses up 3
        // lines but moves y by 40, not 48.
        linesLeft -= m_UniformLines ? 1 : item->heightLines;
    }
}

void ListBox::BuildItemNode(CMWinNode* listNode, SListBoxItem* item, const platform::RECT& itemRect)
{
    SmartPtr<CListBoxItemNode> node(new (std::nothrow) CListBoxItemNode());
    if (!node) {
        return;
    }
    node->SetName(GetName().c_str());
    const GFXRect rect = ListBoxGfxRect(itemRect);
    if (m_EntryPainter != nullptr) {
        // Selected comes before current, so an item that is both gets state 2. State 0 means no
        // highlight.
        const uint32_t state = item->IsSelected() ? 2u : (item == m_Current ? 3u : 0u);
        if (state != 0) {
            SmartPtr<CTextureStateData> data;
            data.Attach(m_EntryPainter->GetStateData(state));
            if (data) {
                node->SetHighlight(data.Get(), rect);
            }
        }
    }
    node->SetScreenRect(&rect);
    CSpriteWrapper* sprite = GetEffectiveFont();
    // Without a font the row is still added with its highlight, but has no text.
    if (sprite != nullptr && GetFontName()[0] != '\0') {
        GFXRect textRect = rect;
        textRect.left += GetTextOffsetX();
        // The offset is taken off on both sides, which keeps the text centred if it is drawn so.
        textRect.right -= GetTextOffsetX();
        node->SetText(GetItemText(item, 0));
        node->SetTextSprite(sprite);
        node->SetDrawProperties(GetFontName(), &textRect, uint32_t(GetTextFormatFlags()), GetTextColor(),
                                GetTextShadowOffset(), GetTextShadowColor(), HasTextShadow() ? 1 : 0,
                                IsFontAntialiased() ? 1 : 0, 0, -1, 0);
    }
    // The cast holds because UpdateNodeTree, which calls this, passes only a node it has checked
    // to be a CListBoxNode.
    static_cast<CListBoxNode*>(listNode)->AddRowNode(node.Get());
}

void ListBox::SetTintColorRGB(int32_t r, int32_t g, int32_t b)
{
    MWin::SetTintColorRGB(r, g, b);
    // MWin does not know the entry painter, so the tint is passed on here, and only while tinting
    // is on.
    if (m_EntryPainter != nullptr && IsTintEnabled()) {
        m_EntryPainter->SetTintRGB(uint32_t(r), uint32_t(g), uint32_t(b));
    }
    SetNodeDirty();
}

void ListBox::SetTintColor(uint32_t argb, bool rgbOnly)
{
    MWin::SetTintColor(argb, rgbOnly);
    if (m_EntryPainter != nullptr && IsTintEnabled()) {
        m_EntryPainter->SetTint(argb, rgbOnly);
    }
    SetNodeDirty();
}

void ListBox::SetTextOffset(int16_t x, int16_t y)
{
    MWin::SetTextOffset(x, y);
    SetNodeDirty();
}

// ---- Input ----

void ListBox::OnKey(uint32_t key)
{
    // The control bit is masked out, so a key acts the same with or without it.
    switch (key & ~GUI_KEY_CONTROL_BIT) {
    case GUI_KEY_LEFT:
        MWin::FocusNavigate(this, 0);
        return;
    case GUI_KEY_RIGHT:
        MWin::FocusNavigate(this, 1);
        return;
    case GUI_KEY_UP:
    case GUI_KEY_DOWN: {
        const bool up = (key & ~GUI_KEY_CONTROL_BIT) == GUI_KEY_UP;
        // Without a current item the first press only makes the top shown item current; moving
        // starts with the next press.
        if (m_Current == nullptr) {
            ApplySelectionMessage(ItemAtLine(0), MSG_CURRENT_CHANGED);
            return;
        }
        SListBoxItem* next = up ? PreviousVisible(m_Current) : NextVisible(m_Current);
        // No visible item is left in that direction, so the focus leaves the list and the current
        // item stays.
        if (next == nullptr) {
            MWin::FocusNavigate(this, up ? 2 : 3);
            return;
        }
        ApplySelectionMessage(next, MSG_CURRENT_CHANGED);
        return;
    }
    case GUI_KEY_ENTER:
        if (m_Current != nullptr) {
            ApplySelectionMessage(m_Current, MSG_SELECTED);
        }
        // Runs with or without a current item; the selection is made and reported before the focus
        // moves on.
        MWin::FocusNavigate(this, 4);
        return;
    default:
        return;
    }
}

intptr_t ListBox::ListBoxCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // The constructor installs this callback on the list itself, so the window is a ListBox.
    ListBox* list = static_cast<ListBox*>(window);
    if (list == nullptr) {
        return 0;
    }
    const uint32_t code = GetMWinCode(message);
    // Answering 1 swallows the mouse input. Keys, focus changes and scroll bar messages still get
    // through to a disabled list.
    if ((list->IsDisabled() || list->m_MouseBlocked) && IsMouseInputMessage(code)) {
        return 1;
    }
    if (code < 0x8001 || code > 0x8031) {
        return 0;
    }
    switch (code) {
    case MWIN_MOUSE_ENTER:
        return 1;
    case MWIN_MOUSE_LEAVE:
        if ((list->GetFlags() & FLAG_KEEP_SELECTION) == 0) {
            list->ClearSelection();
        }
        return 1;
    case MWIN_MOUSE_MOVE:
        if ((list->GetFlags() & FLAG_HOVER_SETS_CURRENT) != 0) {
            SListBoxItem* item = list->ItemAtMessagePoint(data);
            // Acts only when the item changes, so moving the mouse within one item does not tell
            // the owner again and again.
            if (item != nullptr && item != list->m_Current) {
                list->ApplySelectionMessage(item, MSG_CURRENT_CHANGED);
            }
        }
        return 1;
    case MWIN_LEFT_CLICK: {
        if (list->m_LineHeight <= 0) {
            return 1;
        }
        SListBoxItem* item = list->ItemAtMessagePoint(data);
        const bool selects = (list->GetFlags() & (FLAG_HOVER_SETS_CURRENT | FLAG_CLICK_SELECTS)) != 0;
        // The item may be null here: a selecting click on empty space can clear the selection,
        // while a mere change of the current item then does nothing.
        list->ApplySelectionMessage(item, selects ? MSG_SELECTED : MSG_CURRENT_CHANGED);
        return 1;
    }
    case MWIN_LEFT_DOUBLE_CLICK:
        MWin::SetKeyboardFocus(list);
        list->ApplySelectionMessage(list->ItemAtMessagePoint(data), MSG_SELECTED);
        return 1;
    case MWIN_RIGHT_CLICK:
        list->ApplySelectionMessage(list->ItemAtMessagePoint(data), MSG_RIGHT_SELECTED);
        return 1;
    case MWIN_LEFT_DOWN:
        MWin::SetKeyboardFocus(list);
        return 1;
    case MWIN_WHEEL: {
        ScrollBar* bar = list->m_ScrollBar;
        if (bar == nullptr || bar->IsHidden(false)) {
            return 0;
        }
        int32_t x = GetGuiPointX(data);
        int32_t y = GetGuiPointY(data);
        // The message carries a point local to the list, while the bar is tested in screen
        // coordinates.
        list->LocalToScreen(x, y);
        if (bar->HitTest(x, y)) {
            return 0;
        }
        // The wheel moves the bar and not the list directly; the list follows when the bar reports
        // its new value.
        return bar->CallMessageCallback(MakeMWinMessage(MWIN_WHEEL, bar->GetId()), param, data);
    }
    case MWIN_CHAR: {
        // The key is in the low 16 bits; the control bit goes before the test, or a key pressed
        // with it would be refused.
        const uint32_t key = uint32_t(param & 0xFFFFu) & ~GUI_KEY_CONTROL_BIT;
        if (!IsListBoxKey(key)) {
            return 0;
        }
        list->OnKey(key);
        return 1;
    }
    case MWIN_VALUE_CHANGED:
        list->SyncFromScrollBar();
        return 1;
    case MWIN_FOCUS_GAINED:
        // Gives the arrow keys a place to start from, but leaves a current item from an earlier
        // focus alone.
        if (list->m_Current == nullptr) {
            list->ApplySelectionMessage(list->ItemAtLine(0), MSG_CURRENT_CHANGED);
        }
        NotifyParent(list, MakeMWinMessage(MSG_FOCUS_GAINED_NOTICE, list->GetId()), 0, 0);
        return 0;
    case MWIN_FOCUS_LOST:
        NotifyParent(list, MakeMWinMessage(MSG_FOCUS_LOST_NOTICE, list->GetId()), 0, 0);
        return 0;
    default:
        return 0;
    }
}
