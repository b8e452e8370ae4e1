#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;

// The row of the main game screen's terrain window that tells what entering
// the tile under the pointer costs the selected unit: a picture, a title and
// a tooltip on the picture. The screen makes one row when it sets up its
// controls and later only changes its title (SetText).
//
// Threads: main thread.
class CTerrainWndEntry : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_IMAGE = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;

    // The row layout loaded at once; the row takes the size of its back. A
    // null image keeps the layout's picture; a null tooltip leaves the
    // picture without one. A row whose layout is missing stays empty (the
    // row loader has said why).
    CTerrainWndEntry(CCustomListBox* list, const char* title, const char* image, const char* toolTip);

    // The title only; the picture and its tooltip stay.
    void SetText(const char* text) override;
};
