#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class FormattedTextWin;

// The unit's backstory in the unit details stats list: a scrolling text
// row. While sections follow it takes at most 40 % of the list's free
// height; ExpandToFullHeight gives it its whole text (bounded by the free
// height at the time the text was set).
//
// Layout "screens/UnitDetailsTextEntryWnd.zudedo", the size of its back.
//
// Ownership: the details screen keeps and deletes its section rows.
// Threads: main thread.
class CUnitDetailsTextEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "UnitDetailsTextEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/UnitDetailsTextEntryWnd.zudedo";

    enum EControl : uint32_t
    {
        CONTROL_TEXT = 0,     // "Details_Text_Entry_Text"
        CONTROL_SCROLL = 1,   // "Details_Text_Entry_Scroll"
        CONTROL_COUNT = 2
    };

    static const char* const* GetControlNames();

    // list may be null (the row then keeps its whole text height).
    CUnitDetailsTextEntryWnd(CCustomListBox* list, const char* text);
    ~CUnitDetailsTextEntryWnd() override;

    // Into the text control; sizes the row to its lines (see the class).
    void SetText(const char* text) override;
    // The row and the text control take the remembered full height; with a
    // full height of 0 the scroll control is hidden.
    void ExpandToFullHeight();

    FormattedTextWin* GetTextControl() const;
    int32_t GetFullTextHeight() const { return m_FullTextHeight; }

private:
    // The row keeps its position and width and takes the height (clamped
    // to 0..32767; a height of 0 too), its controls laid out again.
    void TakeRowHeight(int32_t height);

    int32_t m_FullTextHeight = 0;
};
