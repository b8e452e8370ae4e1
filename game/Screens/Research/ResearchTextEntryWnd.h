#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;

// The row that closes a section of the research tab's details list: an
// empty line. Its formatted text fits its text, at most the list's height.
//
// Layout "screens/ResearchTextEntryWnd.zudedo", window name
// "ResearchTextEntryWnd"; the row takes its back's size.
// Threads: game (GUI) thread.
class CResearchTextEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "ResearchTextEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/ResearchTextEntryWnd.zudedo";
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,   // "Research_Text_Entry_Back"
        CONTROL_TEXT = 1,   // "Research_Text_Entry_Text"
        CONTROL_COUNT = 2
    };

    explicit CResearchTextEntryWnd(CCustomListBox* list);
    ~CResearchTextEntryWnd() override;
};
