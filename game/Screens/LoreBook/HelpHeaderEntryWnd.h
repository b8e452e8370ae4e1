#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;

// A section header of the help window's articles: one title. The wide
// header (over a details grid's section) takes its title afterwards through
// SetTitle; the short one (over a stat grid) at once.
//
// Layouts "screens/HelpHeaderEntryWnd.zudedo" and
// "screens/HelpHeaderShortEntryWnd.zudedo", the size of "Lorebook_Header_Entry".
//
// Ownership: the list owns the row. Threads: game thread.
class CHelpHeaderEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "HelpHeaderEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/HelpHeaderEntryWnd.zudedo";
    enum EControl : uint32_t
    {
        CONTROL_TITLE = 0,   // "Lorebook_Header_Title"
        CONTROL_COUNT = 1
    };

    explicit CHelpHeaderEntryWnd(CCustomListBox* list);
    ~CHelpHeaderEntryWnd() override;
    // Nothing for null.
    void SetTitle(const char* title);

protected:
    CHelpHeaderEntryWnd(CCustomListBox* list, const char* windowName, const char* layoutFile);
};

class CHelpHeaderShortEntryWnd : public CHelpHeaderEntryWnd
{
public:
    static constexpr const char* WINDOW_NAME = "HelpHeaderShortEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/HelpHeaderShortEntryWnd.zudedo";

    CHelpHeaderShortEntryWnd(CCustomListBox* list, const char* title);
};
