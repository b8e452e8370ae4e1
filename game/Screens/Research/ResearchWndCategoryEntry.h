#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;

// A section header of the research tab's details list ("TechsRequired",
// "Unlocks"): one title over a back.
//
// Layout "screens/ResearchHeaderEntryWnd.zudedo", window name
// "ResearchWndCategoryEntry"; the row takes the size of its back
// ("Reaserch_Details_Hedder_Back").
// Threads: game (GUI) thread.
class CResearchWndCategoryEntry : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "ResearchWndCategoryEntry";
    static constexpr const char* LAYOUT_FILE = "screens/ResearchHeaderEntryWnd.zudedo";
    static constexpr const char* BACK_NAME = "Reaserch_Details_Hedder_Back";
    enum EControl : uint32_t
    {
        CONTROL_TITLE = 0,   // "Reaserch_Details_Hedder_Title"
        CONTROL_COUNT = 1
    };

    // The two trailing arguments are not used.
    CResearchWndCategoryEntry(CCustomListBox* list, const char* text, int32_t unused1 = 0, int32_t unused2 = 0);
    ~CResearchWndCategoryEntry() override;
};
