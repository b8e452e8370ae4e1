#pragma once

#include <cstdint>

class CCustomListBox;

// The last step of most cards: every row of the grid given one width, the
// largest of minimumWidth and every row's content width (16-bit, signed),
// at its own height and position, laid out again; then the grid laid out.
// Rows that are not card rows keep their width. Nothing for a null grid.
void EqualiseInfoCardRowWidths(CCustomListBox* grid, int16_t minimumWidth);
