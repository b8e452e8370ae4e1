#pragma once

#include <cstdint>

class CCustomListBoxEntry;
class MWin;

// What the unit details rows share.
//
// Threads: main thread.

// The construction: the control names bound, the row layout loaded and its
// controls made, and the row given the size of the layout control named
// sizedFrom (found among the row's descendants; the row keeps its size
// without one). False when the layout did not load (the loader has logged
// why); a missing control is warned about.
bool LoadUnitDetailsRow(CCustomListBoxEntry& row, const char* owner, const char* layoutFile,
                        const char* const* controlNames, uint32_t controlCount, const char* sizedFrom);

// Heights are 16-bit sizes: a negative height, or one above 32767, is
// clamped into 0..32767.
int32_t ClampUnitDetailsRowHeight(int32_t height);

// A row's control keeps its position and width and takes the height
// (clamped), its rectangles recomputed. A window takes no height 0: the
// control is hidden then, and shown again when it next gets a height.
void SetUnitDetailsControlHeight(MWin& control, int32_t height);
