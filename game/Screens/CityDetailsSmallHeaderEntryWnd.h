#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

class CCustomListBox;

// A section header of the city details screen's statistics list: a back
// and a title.
//
// Layout "screens//CityDetailsSmallHeaderEntryWnd.zudedo", loaded ahead by
// the screen.
//
// Threads: main thread.
class CCityDetailsSmallHeaderEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens//CityDetailsSmallHeaderEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;

    // A null text leaves the layout's title.
    CCityDetailsSmallHeaderEntryWnd(CCustomListBox* list, const char* text);
};
