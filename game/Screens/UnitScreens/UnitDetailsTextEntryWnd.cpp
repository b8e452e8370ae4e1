/*
 * Shows a block of text in a list row and picks the row's height from the number of lines. SetText
 * measures the text, stores the full height in m_FullTextHeight and gives the row only a share of
 * the list's free space. ExpandToFullHeight later applies the stored height without measuring
 * again, so it depends on an earlier SetText. Both go through TakeRowHeight and then size the text
 * control to match.
 */
#include "game/Screens/UnitScreens/UnitDetailsTextEntryWnd.h"

#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/FormattedTextWin.h"
#include "game/Screens/UnitScreens/UnitDetailsRowLayout.h"

namespace
{
constexpr const char* UNIT_DETAILS_TEXT_CONTROL_NAMES[CUnitDetailsTextEntryWnd::CONTROL_COUNT] = {
    "Details_Text_Entry_Text", "Details_Text_Entry_Scroll"};
} // namespace

const char* const* CUnitDetailsTextEntryWnd::GetControlNames()
{
    return UNIT_DETAILS_TEXT_CONTROL_NAMES;
}

CUnitDetailsTextEntryWnd::CUnitDetailsTextEntryWnd(CCustomListBox* list, const char* text) : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    // Without its layout the row has no text control to measure, so the text is dropped and the
    // stored full height stays 0.
    if (!LoadUnitDetailsRow(*this, "CUnitDetailsTextEntryWnd", LAYOUT_FILE, UNIT_DETAILS_TEXT_CONTROL_NAMES,
                            CONTROL_COUNT, "Details_Text_Entry_Back")) {
        return;
    }
    SetText(text);
}

CUnitDetailsTextEntryWnd::~CUnitDetailsTextEntryWnd() = default;

FormattedTextWin* CUnitDetailsTextEntryWnd::GetTextControl() const
{
    return dynamic_cast<FormattedTextWin*>(GetControl(CONTROL_TEXT));
}

void CUnitDetailsTextEntryWnd::SetText(const char* text)
{
    FormattedTextWin* control = GetTextControl();
    if (control == nullptr) {
        return;
    }
    control->SetText(text != nullptr ? text : "");
    const int32_t lines = control->GetLineCount();
    const int32_t lineHeight = control->GetLineHeight();
    // The number of whole lines the control holds at its present height; a line height of 0 would
    // otherwise divide by zero.
    const int32_t fitting = lineHeight > 0 ? control->GetHeight() / lineHeight : 0;
    // An empty text, or one that fills the control exactly, keeps the present size.
    if (lines < 1 || lines == fitting) {
        return;
    }
    m_FullTextHeight = lines * lineHeight;
    int32_t rowHeight = m_FullTextHeight;
    if (auto* list = dynamic_cast<CCustomListGrid*>(GetParent())) {
        // Compared unsigned: rows already taller than the list (a negative
        // free height) bound nothing, and the row shows its whole text.
        const uint32_t freeHeight = uint32_t(int32_t(list->GetHeight()) - list->GetContentHeight());
        if (uint32_t(m_FullTextHeight) > freeHeight) {
            m_FullTextHeight = int32_t(freeHeight);
        }
        // Two fifths of the free height, multiplied in 64 bits because a wrapped negative free
        // height would overflow 32. For example, 20 lines of 16 make 320; with 300 free the full
        // height becomes 300 and the row takes 120.
        const uint32_t shareOfFree = uint32_t(uint64_t(freeHeight) * 2u / 5u);
        if (uint32_t(rowHeight) > shareOfFree) {
            rowHeight = int32_t(shareOfFree);
        }
    }
    TakeRowHeight(rowHeight);
    SetUnitDetailsControlHeight(*control, rowHeight);
}

void CUnitDetailsTextEntryWnd::ExpandToFullHeight()
{
    FormattedTextWin* control = GetTextControl();
    if (control == nullptr) {
        return;
    }
    // The height is the one bounded when the text was set; rows added to the list since then are
    // not taken into account.
    TakeRowHeight(m_FullTextHeight);
    SetUnitDetailsControlHeight(*control, m_FullTextHeight);
    if (m_FullTextHeight == 0) {
        if (MWin* scroll = GetControl(CONTROL_SCROLL)) {
            scroll->Hide();
        }
    }
}

void CUnitDetailsTextEntryWnd::TakeRowHeight(int32_t height)
{
    const int32_t clamped = ClampUnitDetailsRowHeight(height);
    if (clamped > 0) {
        SetRectAndRelayout(GetWidth(), clamped, GetX(), GetY());
        return;
    }
    // The size setters refuse a zero side; the row still takes it, so the
    // list gives it no room.
    SetSignedSize(GetWidth(), 0);
    RecalculateRects();
}
