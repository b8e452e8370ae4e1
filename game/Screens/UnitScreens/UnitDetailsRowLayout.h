#pragma once

#include <cstdint>

class CCustomListBoxEntry;

// The construction the unit details rows share: the control names bound,
// the row layout loaded and its controls made, and the row given the size
// of the layout control named sizedFrom (found among the row's descendants;
// the row keeps its size without one). False when the layout did not load
// (the loader has logged why); a missing control is warned about.
bool LoadUnitDetailsRow(CCustomListBoxEntry& row, const char* owner, const char* layoutFile,
                        const char* const* controlNames, uint32_t controlCount, const char* sizedFrom);

class MWin;

// A row or control keeps its position and width and takes height, laid out
// again (a layout window relays its controls out). Heights are 16-bit
// sizes: a negative height or one above 32767 is clamped into 0..32767 (a
// window takes no height 0: it keeps its size then).
void SetUnitDetailsRowHeight(MWin& window, int32_t height);
