/*
 * Implements text rows whose height follows the wrapped text. The shared base measures its margins
 * once, at construction; SetText and Relayout both hand the text to the control first and then let
 * ApplyAutoHeight fit the row to the resulting line count. The four concrete rows pass their line
 * type, layout and control names to that base and differ mainly in reported width and in how Reset
 * empties them.
 */
#include "game/Screens/InfoCards/InfoCardTextRows.h"

#include "engine/GUI/FormattedTextWin.h"

#include <algorithm>

// --- the shared wrapping rules ---------------------------------------------

CInfoCardWrappedTextEntryWnd::CInfoCardWrappedTextEntryWnd(CCustomListBox* list, int32_t lineType,
                                                           const char* windowName, const char* layoutFile,
                                                           const char* backName, const char* textName)
    : CInfoCardEntryWnd(list, lineType)
{
    const char* const names[] = {backName, textName};
    BuildRow(windowName, layoutFile, names, 2, nullptr, CONTROL_BACK);
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        // Taken before any text can resize the row, so SetAutoHeight can later return to the
        // layout's own height.
        m_BaseHeight = back->GetHeight();
    }
    if (GetControl(CONTROL_TEXT) != nullptr) {
        const MWin* text = GetControl(CONTROL_TEXT);
        // The subtraction is signed, so a text control larger than its row gives a negative margin
        // instead of wrapping round. A row 30 high with a text 24 high gives 6.
        m_VerticalMargin = int32_t(GetHeight()) - int32_t(text->GetHeight());
        m_HorizontalMargin = int32_t(GetWidth()) - int32_t(text->GetWidth());
        // The text never takes the mouse: the card window lets it through.
        SetControlMouseTransparent(CONTROL_TEXT, true, true);
    }
}

CInfoCardWrappedTextEntryWnd::~CInfoCardWrappedTextEntryWnd() = default;

FormattedTextWin* CInfoCardWrappedTextEntryWnd::GetTextControl() const
{
    // A missing control and one of another class both come back as null, so callers need a single
    // check.
    return dynamic_cast<FormattedTextWin*>(GetControl(CONTROL_TEXT));
}

void CInfoCardWrappedTextEntryWnd::SetText(const char* text)
{
    FormattedTextWin* control = GetTextControl();
    if (control == nullptr) {
        return;
    }
    // The copy is kept because Relayout has to set the same text again at a new width. When there
    // is no text control the early return leaves the stored text as it was.
    m_Text = text != nullptr ? text : "";
    control->SetText(m_Text.c_str());
    if (m_AutoHeight != 0) {
        ApplyAutoHeight();
    }
}

void CInfoCardWrappedTextEntryWnd::ApplyAutoHeight()
{
    FormattedTextWin* control = GetTextControl();
    if (control == nullptr) {
        return;
    }
    // The count is only meaningful once the control holds the current text at its current width,
    // so callers set both first. If it already matches the visible lines, the row keeps its
    // height.
    const int32_t lines = control->GetLineCount();
    if (lines == control->GetVisibleLines()) {
        return;
    }
    // With 3 lines of 18 the text needs 54, and a vertical margin of 6 makes the row 60 high.
    const int32_t height = std::max(0, lines * control->GetLineHeight());
    SetRectAndRelayout(GetWidth(), height + m_VerticalMargin, GetX(), GetY());
    // The layout may size the text control by the row; it must show every
    // line whatever the layout says.
    if (int32_t(control->GetHeight()) != height) {
        control->SetPositionAndSize(control->GetWidth(), height, control->GetX(), control->GetY(), true);
    }
}

void CInfoCardWrappedTextEntryWnd::Relayout()
{
    FormattedTextWin* control = GetTextControl();
    if (control == nullptr) {
        return;
    }
    // Reverses the constructor's margin sums: a row 200 wide with a margin of 12 leaves 188 for
    // the text. A row smaller than its margin gives 0, not a negative size.
    const int32_t width = std::max(0, int32_t(GetWidth()) - m_HorizontalMargin);
    const int32_t height = std::max(0, int32_t(GetHeight()) - m_VerticalMargin);
    // Recalculating the control's rectangles wraps its text to the new
    // width.
    control->SetPositionAndSize(width, height, control->GetX(), control->GetY(), true);
    // With no stored text the height fit is skipped too, so an empty row keeps the height it was
    // given.
    if (!m_Text.empty()) {
        control->SetText(m_Text.c_str());
        if (m_AutoHeight != 0) {
            ApplyAutoHeight();
        }
    }
}

// --- line type 3 -----------------------------------------------------------

CInfoCardTextEntryWnd::CInfoCardTextEntryWnd(CCustomListBox* list)
    : CInfoCardWrappedTextEntryWnd(list, InfoCardLineType::Text, "InfoCardTextEntryWnd", LAYOUT,
                                   "InfoCard_Text_Entry_Back", "InfoCard_Text_Entry_Title_1")
{
}

CInfoCardTextEntryWnd::~CInfoCardTextEntryWnd() = default;

void CInfoCardTextEntryWnd::SetAutoHeight(bool on)
{
    const bool wasOn = m_AutoHeight != 0;
    m_AutoHeight = on ? 1 : 0;
    // Only a change from on to off restores the height here. Turning it on just sets the flag; the
    // row is fitted at the next SetText, or at a Relayout with text stored.
    if (!wasOn || on || GetControl(CONTROL_BACK) == nullptr) {
        return;
    }
    const int32_t height = GetBaseHeight();
    SetRectAndRelayout(GetWidth(), height, GetX(), GetY());
    if (MWin* text = GetControl(CONTROL_TEXT)) {
        text->SetPositionAndSize(text->GetWidth(), height - GetVerticalMargin(), text->GetX(), text->GetY(), true);
    }
}

void CInfoCardTextEntryWnd::SetTextFormatFlags(int32_t flags)
{
    if (MWin* text = GetControl(CONTROL_TEXT)) {
        text->SetTextFormatFlags(flags);
    }
}

int16_t CInfoCardTextEntryWnd::GetContentWidth() const
{
    const MWin* text = GetControl(CONTROL_TEXT);
    return text != nullptr ? int16_t(text->GetWidth()) : int16_t(GetWidth());
}

void CInfoCardTextEntryWnd::Reset()
{
    if (MWin* text = GetControl(CONTROL_TEXT)) {
        text->SetText("");
    }
    // Undoes an earlier SetAutoHeight(false), so a reused row fits its next text. The row's
    // current height is not changed here.
    m_AutoHeight = 1;
    ForgetText();
}

// --- line type 29 ----------------------------------------------------------

CInfoCardSingleLineWrappableEntryWnd::CInfoCardSingleLineWrappableEntryWnd(CCustomListBox* list)
    : CInfoCardWrappedTextEntryWnd(list, InfoCardLineType::SingleLineWrappable, "InfoCardSingleLineWrappableEntryWnd",
                                   LAYOUT, "InfoCard_SingleLine_Entry_Back", "InfoCard_SingleLine_Entry_Value")
{
}

CInfoCardSingleLineWrappableEntryWnd::~CInfoCardSingleLineWrappableEntryWnd() = default;

int16_t CInfoCardSingleLineWrappableEntryWnd::GetContentWidth() const
{
    const MWin* text = GetControl(CONTROL_TEXT);
    return text != nullptr ? int16_t(text->GetWidth()) : int16_t(GetWidth());
}

void CInfoCardSingleLineWrappableEntryWnd::Reset()
{
    if (MWin* text = GetControl(CONTROL_TEXT)) {
        text->SetText("");
    }
    m_AutoHeight = 1;
    ForgetText();
}

// --- line type 17 ----------------------------------------------------------

CInfoCardTacticalTextEntryWnd::CInfoCardTacticalTextEntryWnd(CCustomListBox* list)
    : CInfoCardWrappedTextEntryWnd(list, InfoCardLineType::TacticalText, "InfoCardTacticalTextEntryWnd", LAYOUT,
                                   "InfoCard_Text_Entry_Back", "InfoCard_Text_Entry_Title_1")
{
}

CInfoCardTacticalTextEntryWnd::~CInfoCardTacticalTextEntryWnd() = default;

int16_t CInfoCardTacticalTextEntryWnd::GetContentWidth() const
{
    // The text's width is deliberately not reported, unlike in the two rows above.
    return 0;
}

void CInfoCardTacticalTextEntryWnd::Reset()
{
    if (GetTextControl() != nullptr) {
        SetFormattedText(CONTROL_TEXT, "");
    }
    // Without this, the next Relayout would put the old text back into the emptied control.
    ForgetText();
}

// --- line type 24 ----------------------------------------------------------

CInfoCardDividedTextEntry::CInfoCardDividedTextEntry(CCustomListBox* list)
    : CInfoCardWrappedTextEntryWnd(list, InfoCardLineType::DividedText, "InfoCardDividedTextEntryWnd", LAYOUT,
                                   "InfoCard_Text_Entry_Back", "InfoCard_Text_Entry_Title_1")
{
}

CInfoCardDividedTextEntry::~CInfoCardDividedTextEntry() = default;

void CInfoCardDividedTextEntry::Reset()
{
    // The formatted text is emptied only when control 1 really is a FormattedTextWin; the stored
    // copy is cleared either way.
    if (GetTextControl() != nullptr) {
        SetFormattedText(CONTROL_TEXT, "");
    }
    ForgetText();
}
