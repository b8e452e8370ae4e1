/*
 * Makes the rows of lore book sections and decides which of the page's lists they land on.
 * Placement measures before it adds: row widths are summed into lines, a line ends when the next
 * row would pass the list's width, and the summed line heights are compared with the room left.
 * CountLoreBookRowsThatFit follows the same line rules as CalcSectionRowsHeight, so the two must
 * be changed together.
 */
#include "game/Screens/LoreBook/LoreBookSections.h"

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "game/Screens/SpellBook/SpellBookCategoryEntry.h"
#include "game/Screens/SpellBook/SpellBookEffectEntry.h"
#include "game/Screens/SpellBook/SpellBookLongDetailEntry.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{
void DeleteLoreBookSectionRows(const std::vector<CCustomListBoxEntry*>& rows, size_t first)
{
    for (size_t index = first; index < rows.size(); ++index) {
        delete rows[index];
    }
}

void AppendLoreBookSectionRows(const std::vector<CCustomListBoxEntry*>& rows, size_t first, size_t end,
                               CCustomListBox* list)
{
    for (size_t index = first; index < end && index < rows.size(); ++index) {
        if (rows[index] != nullptr) {
            list->AddEntry(rows[index], 0, false);
        }
    }
}

// Copies the pointers only; the list keeps its rows.
std::vector<CCustomListBoxEntry*> LoreBookListRows(const CCustomListBox& list)
{
    std::vector<CCustomListBoxEntry*> rows;
    rows.reserve(list.GetEntryCount());
    for (uint32_t index = 0; index < list.GetEntryCount(); ++index) {
        rows.push_back(list.GetEntry(index));
    }
    return rows;
}

// How many leading rows fit in the room when laid out in lines of the width:
// a line counts only whole.
size_t CountLoreBookRowsThatFit(const std::vector<CCustomListBoxEntry*>& rows, int32_t listWidth, int32_t room)
{
    int32_t lineWidth = 0;
    int32_t lineHeight = 0;
    int32_t total = 0;
    size_t lineStart = 0;
    // Example: width 100, room 30 and five rows of 50 by 20. Rows 0 and 1 fill the first line, and
    // row 2 closes it at a total of 20. Row 4 closes the second line at 40, past the room, so the
    // result is 2, the index where that line began.
    for (size_t index = 0; index < rows.size(); ++index) {
        const CCustomListBoxEntry* row = rows[index];
        if (row == nullptr) {
            continue;
        }
        lineWidth += row->GetWidth();
        if (lineHeight == 0) {
            lineHeight = row->GetHeight();
        }
        if (lineWidth > listWidth) {
            total += lineHeight;
            if (total > room) {
                return lineStart;
            }
            lineStart = index;
            lineHeight = row->GetHeight();
            lineWidth = row->GetWidth();
        } else if (row->GetHeight() > lineHeight) {
            lineHeight = row->GetHeight();
        }
    }
    // The loop closes a line only when another row follows, so the last line is tested here. If it
    // does not fit, all its rows run on together.
    if (lineWidth != 0 && total + lineHeight > room) {
        return lineStart;
    }
    return rows.size();
}

bool HasLoreBookSectionRows(const std::vector<CCustomListBoxEntry*>& rows)
{
    for (const CCustomListBoxEntry* row : rows) {
        if (row != nullptr) {
            return true;
        }
    }
    return false;
}
} // namespace

void FormatPercent(std::string& text, float value)
{
    char buffer[64];
    // The plus sign is chosen before rounding: 0.004 prints "+0%", while 0 prints "0%". Negative
    // values bring their own minus, so -0.1 prints "-10%".
    std::snprintf(buffer, sizeof(buffer), value > 0.0f ? "+%.0f%%" : "%.0f%%", double(value) * 100.0);
    text = buffer;
}

std::string FormatLoreBookNumber(float value)
{
    std::string text;
    FormatNumber(text, value, 1, false);
    return text;
}

CSpellBookEffectEntryTemplate* MakeLoreBookValueRow(CCustomListBox* list, const char* picture, const char* title,
                                                    const char* value, const char* toolTip)
{
    // The length is in bytes and a null title counts as 0. A title of 19 takes the normal row, one
    // of 20 the long row.
    const size_t length = title != nullptr ? std::strlen(title) : 0;
    if (length >= LORE_BOOK_LONG_TITLE_LENGTH) {
        return new (std::nothrow) CSpellBookLongDetailEntry(list, picture, title, value, toolTip, 0);
    }
    return new (std::nothrow) CSpellBookEffectEntry(list, picture, title, value, toolTip, 0);
}

CSpellBookCategoryEntry* MakeLoreBookHeaderRow(CCustomListBox* list, const char* title, bool longTitle)
{
    return new (std::nothrow) CSpellBookCategoryEntry(list, title, longTitle);
}

CSpellBookEffectEntryTemplate* MakeLoreBookDetailRow(const char* title, const char* picture, float amount,
                                                     CCoreRefCount* object)
{
    const std::string value = FormatLoreBookNumber(amount);
    // Made without a parent list, because the placement routines decide only later where the row
    // goes.
    CSpellBookEffectEntryTemplate* row = MakeLoreBookValueRow(nullptr, picture, title, value.c_str(), nullptr);
    if (row != nullptr && object != nullptr) {
        row->SetLink(object, CSpellBookEffectEntryTemplate::LINK_KIND_OBJECT);
    }
    return row;
}

int32_t CalcSectionRowsHeight(const std::vector<CCustomListBoxEntry*>& rows, int32_t listWidth)
{
    int32_t lineWidth = 0;
    int32_t lineHeight = 0;
    int32_t total = 0;
    for (const CCustomListBoxEntry* row : rows) {
        if (row == nullptr) {
            continue;
        }
        lineWidth += row->GetWidth();
        if (lineHeight == 0) {
            lineHeight = row->GetHeight();
        }
        // A line filled exactly stays open. Example: width 100 and rows of 60 by 20, 40 by 30 and
        // 50 by 10. The first two make a line of height 30, the third starts one of height 10, and
        // the result is 40.
        if (lineWidth > listWidth) {
            total += lineHeight;
            lineHeight = row->GetHeight();
            lineWidth = row->GetWidth();
        } else if (row->GetHeight() > lineHeight) {
            lineHeight = row->GetHeight();
        }
    }
    if (lineWidth != 0) {
        total += lineHeight;
    }
    return total;
}

// The result is negative when the list already holds more than its height.
int32_t GetSectionRoomLeft(CCustomListBox* list)
{
    if (list == nullptr) {
        return 0;
    }
    // Measured the same way as the rows to come, so a section that fits by
    // this count also fits when the grid lays it out.
    return list->GetHeight() - CalcSectionRowsHeight(LoreBookListRows(*list), list->GetWidth());
}

void PlaceSectionRows(const std::vector<CCustomListBoxEntry*>& rows, CCustomListBox* list, CCustomListBox* overflow)
{
    if (rows.empty()) {
        return;
    }
    // Once the page ran on, it stays on the overflow list: sections keep
    // their order.
    if (overflow != nullptr && overflow->GetEntryCount() > 0) {
        AppendLoreBookSectionRows(rows, 0, rows.size(), overflow);
        return;
    }
    if (list == nullptr) {
        DeleteLoreBookSectionRows(rows, 0);
        return;
    }
    // An exact fit stays: with 40 left, a section of height 40 goes to the list and one of 41 to
    // the overflow list. The overflow list is not measured, so it can take more than its own
    // height.
    if (CalcSectionRowsHeight(rows, list->GetWidth()) <= GetSectionRoomLeft(list)) {
        AppendLoreBookSectionRows(rows, 0, rows.size(), list);
    } else if (overflow != nullptr) {
        AppendLoreBookSectionRows(rows, 0, rows.size(), overflow);
    } else {
        DeleteLoreBookSectionRows(rows, 0);
    }
}

void PlaceSectionRowsMovingPage(const std::vector<CCustomListBoxEntry*>& rows, CCustomListBox* list,
                                CCustomListBox* overflow)
{
    if (rows.empty()) {
        return;
    }
    const bool overflowEmpty = overflow != nullptr && overflow->GetEntryCount() == 0;
    if (list != nullptr && overflowEmpty &&
        CalcSectionRowsHeight(rows, list->GetWidth()) > GetSectionRoomLeft(list)) {
        // The page so far goes over first, last row first to the top, so it
        // keeps its order; detached, not closed.
        const bool owns = list->OwnsEntries();
        // Ownership is off during the move, so that taking rows out does not delete objects the
        // overflow list now holds. The saved flag is put back afterwards.
        list->SetOwnsEntries(false);
        // Going from the last row down keeps the indexes valid while the list shrinks. With rows
        // A, B, C, first C goes to the top, then B, then A, which gives A, B, C again.
        for (uint32_t count = list->GetEntryCount(); count > 0; --count) {
            CCustomListBoxEntry* row = list->GetEntry(count - 1);
            list->DetachEntry(row);
            overflow->AddEntryAtTop(row, 0, false);
        }
        list->RemoveAllEntries();
        list->SetOwnsEntries(owns);
        AppendLoreBookSectionRows(rows, 0, rows.size(), overflow);
        return;
    }
    // Reached when the section fits, when there is no list or no overflow list, or when the
    // overflow list is already in use.
    PlaceSectionRows(rows, list, overflow);
}

void SplitSectionRows(const std::vector<CCustomListBoxEntry*>& rows, CCustomListBox* list, CCustomListBox* overflow,
                      CCustomListBox* third)
{
    if (rows.empty()) {
        return;
    }
    if (list == nullptr) {
        DeleteLoreBookSectionRows(rows, 0);
        return;
    }
    // The count includes null entries, so it serves directly as an index into the vector. It is 0
    // when not even the first line fits, and then the whole section runs on.
    const size_t fit = CountLoreBookRowsThatFit(rows, list->GetWidth(), GetSectionRoomLeft(list));
    AppendLoreBookSectionRows(rows, 0, fit, list);
    if (fit >= rows.size()) {
        return;
    }
    const std::vector<CCustomListBoxEntry*> rest(rows.begin() + std::ptrdiff_t(fit), rows.end());
    if (third != nullptr) {
        // A rest of nulls has height 0, which still exceeds a negative room; without this test it
        // could move the page with nothing to add.
        if (HasLoreBookSectionRows(rest)) {
            // One step further along: the overflow list is now the page being filled, and the
            // third list takes what does not fit there.
            PlaceSectionRowsMovingPage(rest, overflow, third);
        }
        return;
    }
    if (overflow != nullptr) {
        AppendLoreBookSectionRows(rest, 0, rest.size(), overflow);
    } else {
        DeleteLoreBookSectionRows(rest, 0);
    }
}
