/*
 * Shows a block of formatted text as a list row that cannot be selected. SetText writes the text
 * first, since the line count depends on it, then fits the row and its control to that count.
 */
#include "game/Screens/LoreBook/HelpTextEntryWnd.h"

#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/FormattedTextWin.h"
#include "game/Screens/UnitScreens/UnitDetailsRowLayout.h"

namespace
{
constexpr const char* HELP_TEXT_NAMES[CHelpTextEntryWnd::CONTROL_COUNT] = {"LoreBook_Text_Entry_Text"};
} // namespace

CHelpTextEntryWnd::CHelpTextEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    LoadUnitDetailsRow(*this, "CHelpTextEntryWnd", LAYOUT_FILE, HELP_TEXT_NAMES, CONTROL_COUNT,
                       "LoreBook_Text_Entry_Back");
    SetSelectable(false);
}

CHelpTextEntryWnd::~CHelpTextEntryWnd() = default;

FormattedTextWin* CHelpTextEntryWnd::GetTextControl() const
{
    return dynamic_cast<FormattedTextWin*>(GetControl(CONTROL_TEXT));
}

void CHelpTextEntryWnd::SetText(const char* text)
{
    FormattedTextWin* control = GetTextControl();
    if (control == nullptr) {
        return;
    }
    control->SetText(text != nullptr ? text : "");
    const int32_t lines = control->GetLineCount();
    const int32_t lineHeight = control->GetLineHeight();
    // Whole lines the control holds now: a height of 160 with lines of 16 gives 10, so 10 lines
    // change nothing, while 12 ask for 192. A line height of 0 counts as none fitting and avoids
    // dividing by zero.
    const int32_t fitting = lineHeight > 0 ? control->GetHeight() / lineHeight : 0;
    if (lines == fitting) {
        return;
    }
    int32_t height = lines * lineHeight;
    if (auto* grid = dynamic_cast<CCustomListGrid*>(GetParent())) {
        grid->LayoutRows();
        // Rows already past the grid leave no room at all (never a
        // negative height).
        const int32_t room = int32_t(grid->GetHeight()) - grid->GetContentHeight();
        if (height > room) {
            height = room > 0 ? room : 0;
        }
    }
    // Row and control take the same clamped height; zero goes through the separate sizing path
    // below.
    const int32_t clamped = ClampUnitDetailsRowHeight(height);
    if (clamped > 0) {
        SetRectAndRelayout(GetWidth(), clamped, GetX(), GetY());
    } else {
        SetSignedSize(GetWidth(), 0);
        RecalculateRects();
    }
    SetUnitDetailsControlHeight(*control, clamped);
}
