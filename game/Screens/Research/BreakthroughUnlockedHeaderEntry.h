#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;

// A group title in item lists (the unit details screen's, the trade
// window's): white text over a back. A list that uses it follows it with
// an empty row one pixel high filling the rest of the line, so that the
// group starts on a line of its own.
//
// Layout "screens/BreakthroughUnlockedHeaderEntryWnd.zudedo", window name
// "BreakthroughWndHeaderEntry"; the row takes the size of its back
// ("Breakthrough_Unlock_Entry_Header_Back"), whose width is first fitted to
// the list's less the one pixel of the line's end, so that the title never
// reaches past the list whatever width the layout draws it.
// Threads: game (GUI) thread.
class CBreakthroughUnlockedHeaderEntry : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "BreakthroughWndHeaderEntry";
    static constexpr const char* LAYOUT_FILE = "screens/BreakthroughUnlockedHeaderEntryWnd.zudedo";
    static constexpr const char* BACK_NAME = "Breakthrough_Unlock_Entry_Header_Back";
    static constexpr uint32_t TEXT_COLOUR = 0xFFFFFFFFu;
    enum EControl : uint32_t
    {
        CONTROL_TITLE = 0,   // "Breakthrough_Unlock_Entry_Header_Title"
        CONTROL_COUNT = 1
    };

    // The width the empty row after the header keeps on the header's line.
    static constexpr int32_t LINE_END_WIDTH = 1;

    CBreakthroughUnlockedHeaderEntry(CCustomListBox* list, const char* text);
    ~CBreakthroughUnlockedHeaderEntry() override;

private:
    void FitBackToList(MWin& back, const CCustomListBox* list);
};
