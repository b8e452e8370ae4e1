#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class FormattedTextWin;

// A text section of the help window's articles (a description, a
// backstory): the row is as tall as its lines, but in a grid no taller
// than the room the grid's rows leave.
//
// Layout "screens/HelpTextEntryWnd.zudedo", the size of
// "LoreBook_Text_Entry_Back".
//
// Ownership: the list owns the row. Threads: game thread.
class CHelpTextEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "HelpTextEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/HelpTextEntryWnd.zudedo";
    enum EControl : uint32_t
    {
        CONTROL_TEXT = 0,   // "LoreBook_Text_Entry_Text"
        CONTROL_COUNT = 1
    };

    explicit CHelpTextEntryWnd(CCustomListBox* list);
    ~CHelpTextEntryWnd() override;
    // Into the text control; the row takes its lines' height (see the
    // class) unless the control already shows exactly that many lines.
    void SetText(const char* text) override;
    FormattedTextWin* GetTextControl() const;
};
