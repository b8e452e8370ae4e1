#pragma once

#include <cstdint>

class CCustomListBoxEntry;

// What the custom faction editor's ability and colour rows share: building
// from a row layout, handing a control's pointer messages to the row, the
// tick box's look, and selecting or hovering a row in its list.
//
// Threads: main thread.

// A click on a row's title as the title reports it.
constexpr uint32_t CUSTOMIZE_FACTION_ROW_TEXT_CLICKED = 0x8036;

// The control names (a null-ended table, index by position) bound, the
// layout loaded and the row sized to its back (control 0). 0 when the layout
// is missing (LoadRowLayout said why): the row stays empty.
int BuildCustomizeFactionRow(CCustomListBoxEntry& row, const char* layout, const char* const* controlNames);
// The control sends its messages to the row and takes mouse hits.
void HandCustomizeFactionRowControlToRow(CCustomListBoxEntry& row, uint32_t control);
// A tick box's checked look (a button keeps it under the pointer), else the
// image state: 2 ticked, 1 not.
void ShowCustomizeFactionTick(CCustomListBoxEntry& row, uint32_t control, bool ticked);

enum class ECustomizeFactionRowSelect
{
    NO_LIST,
    DESELECTED,
    SELECTED
};
// In a list of several selections a selected row is deselected; otherwise
// the row is selected, the list telling its owner.
ECustomizeFactionRowSelect SelectCustomizeFactionRow(CCustomListBoxEntry& row);
// The row becomes its list's hot row unless its window is disabled; 1 when
// it did (or would without a list), 0 for a disabled row.
intptr_t MakeCustomizeFactionRowHot(CCustomListBoxEntry& row);
