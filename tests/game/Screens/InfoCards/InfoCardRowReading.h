/*
 * Turns the rows of a card's grid into plain values that tests can compare without touching the
 * controls. ReadCardRows walks the grid and hands each entry to ReadCardRow, which picks the
 * controls to read by the row's class and fetches them through the small text, picture and colour
 * helpers. Nothing is written to the rows, and a missing grid, entry or control gives an empty
 * value instead of a failure.
 */
#pragma once

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EditFieldFrame.h"
#include "game/Screens/InfoCards/InfoCardEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardTextRows.h"

#include <cstdint>
#include <string>
#include <vector>

// What a card wrote into a grid, read back row by row for the card tests:
// the row's line type, its picture, its two texts and the second text's
// colour (the stat rows' value), or a text row's text. Rows of other types
// give their type only.
struct SCardRow
{
    // Stays -1 for an entry that is not a card row.
    int32_t type = -1;
    std::string icon;
    std::string first;
    std::string second;
    uint32_t secondColour = 0;
    // Filled for large stat rows only.
    std::string overlay;
};

inline std::string CardRowText(const classEditFieldWin& row, uint32_t control)
{
    // The control is looked up before its text is asked for, and a null text becomes "", since a
    // std::string must not be built from null.
    const char* text = row.GetControl(control) != nullptr ? row.GetStaticText(control) : nullptr;
    return text != nullptr ? text : "";
}

inline std::string CardRowPicture(const classEditFieldWin& row, uint32_t control)
{
    // The cast gives null both for a missing control and for one that isn't a frame, so either
    // reads as no picture.
    const auto* frame = dynamic_cast<const classEFFrame*>(row.GetControl(control));
    return frame != nullptr ? frame->GetPictureFile() : "";
}

inline uint32_t CardRowColour(const classEditFieldWin& row, uint32_t control)
{
    const MWin* window = row.GetControl(control);
    return window != nullptr ? window->GetTextColor() : 0;
}

inline SCardRow ReadCardRow(const CCustomListBoxEntry* entry)
{
    SCardRow read;
    const auto* row = dynamic_cast<const CInfoCardEntryWnd*>(entry);
    if (row == nullptr) {
        return read;
    }
    // Set before the class is examined, so a divider or spacer, which matches no branch below,
    // still reports its type.
    read.type = row->GetLineType();
    if (const auto* stat = dynamic_cast<const CInfoCardSingleStatEntryWnd*>(row)) {
        read.icon = CardRowPicture(*stat, CInfoCardSingleStatEntryWnd::CONTROL_ICON);
        // The row itself says which control holds its first text, so this one can't be a fixed
        // constant like the others.
        read.first = CardRowText(*stat, stat->GetFirstTextControl());
        read.second = CardRowText(*stat, CInfoCardSingleStatEntryWnd::CONTROL_TITLE);
        read.secondColour = CardRowColour(*stat, CInfoCardSingleStatEntryWnd::CONTROL_TITLE);
    } else if (const auto* large = dynamic_cast<const CInfoCardLargeSingleStatEntryWnd*>(row)) {
        read.icon = CardRowPicture(*large, CInfoCardLargeSingleStatEntryWnd::CONTROL_ICON);
        // The value control counts as the first text: the generic card's title "Gold" beside an
        // icon is read back from here.
        read.first = CardRowText(*large, CInfoCardLargeSingleStatEntryWnd::CONTROL_VALUE);
        read.second = CardRowText(*large, CInfoCardLargeSingleStatEntryWnd::CONTROL_TITLE);
        read.secondColour = CardRowColour(*large, CInfoCardLargeSingleStatEntryWnd::CONTROL_TITLE);
        read.overlay = CardRowPicture(*large, CInfoCardLargeSingleStatEntryWnd::CONTROL_ICON_OVERLAY);
    } else if (const auto* text = dynamic_cast<const CInfoCardWrappedTextEntryWnd*>(row)) {
        // Taken from the string the row stores, not from a control.
        read.first = text->GetStoredText();
    } else if (read.type == Title || read.type == Label || read.type == SingleLine) {
        read.first = CardRowText(*row, 0);
    }
    return read;
}

inline std::vector<SCardRow> ReadCardRows(const CCustomListBox* grid)
{
    std::vector<SCardRow> rows;
    for (uint32_t index = 0; grid != nullptr && index < grid->GetEntryCount(); ++index) {
        // Entries that aren't card rows are added too, so index i here is always entry i of the
        // grid.
        rows.push_back(ReadCardRow(grid->GetEntry(index)));
    }
    return rows;
}

// Lets a test check a card's layout in one comparison, such as {Title, DividerLine, Text}.
inline std::vector<int32_t> CardRowTypes(const std::vector<SCardRow>& rows)
{
    std::vector<int32_t> types;
    for (const SCardRow& row : rows) {
        types.push_back(row.type);
    }
    return types;
}
