/*
 * Builds one paragraph row from its layout file and keeps the row as tall as its text. The
 * constructor loads the layout and caps the text's height at the list's; SetText then fills the
 * text control and derives the heights of the row and its back from it. SetFitHeight changes the
 * cap but does not resize the row, so it belongs before SetText. When the layout has no text
 * control, the setters leave the text alone and GetText gives an empty string.
 */
#include "game/Screens/LoreBook/LoreBookTextEntryWnd.h"

#include "engine/GUI/CustomListBox.h"

namespace
{
constexpr const char* TEXT_ROW_NAMES[] = {"LoreBook_Text_Entry_Back", "LoreBook_Text_Entry_Text"};
} // namespace

CLoreBookTextEntryWnd::CLoreBookTextEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("LoreBookTextEntryWnd");
    SetControlName(TEXT_ROW_NAMES[0], CONTROL_BACK);
    SetControlName(TEXT_ROW_NAMES[1], CONTROL_TEXT);
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CLoreBookTextEntryWnd", TEXT_ROW_NAMES, 2);
    // The row takes the back's size before the fit height is set, because SetFitHeight falls back
    // to the row's own height when there is no list.
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // At most as tall as the grid was when first sized: a paragraph never
    // runs past its page.
    SetFitHeight(list != nullptr ? list->GetHeight() : 0);
}

CLoreBookTextEntryWnd::~CLoreBookTextEntryWnd() = default;

void CLoreBookTextEntryWnd::SetText(const char* text)
{
    MWin* control = GetControl(CONTROL_TEXT);
    if (control == nullptr) {
        return;
    }
    SetFormattedText(CONTROL_TEXT, text != nullptr ? text : "");
    // The row takes the text's height plus the margins the layout gives it.
    const int32_t margin = control->GetY();
    // The control's top offset serves as the bottom margin too: a text at y 5 that is 40 high
    // gives a row of 5 + 40 + 5 = 50.
    const int32_t height = control->GetY() + control->GetHeight() + margin;
    SetPositionAndSize(GetWidth(), height > 0 ? height : GetHeight(), GetX(), GetY(), true);
    // The back is stretched last, since it copies the height the row has just been given.
    if (MWin* back = GetControl(CONTROL_BACK)) {
        back->SetPositionAndSize(back->GetWidth(), GetHeight(), back->GetX(), back->GetY(), true);
    }
}

void CLoreBookTextEntryWnd::SetFitHeight(int32_t height)
{
    m_FitHeight = height < 1 ? GetHeight() : height;
    if (GetControl(CONTROL_TEXT) != nullptr) {
        SetFormattedTextSizetoFit(CONTROL_TEXT, true, m_FitHeight);
    }
}

void CLoreBookTextEntryWnd::SetItalic(bool italic)
{
    if (italic == m_Italic) {
        return;
    }
    m_Italic = italic;
    if (GetControl(CONTROL_TEXT) != nullptr) {
        SetControlItalic(CONTROL_TEXT, italic);
    }
}

void CLoreBookTextEntryWnd::SetCentered()
{
    if (MWin* control = GetControl(CONTROL_TEXT)) {
        // The flag is added to those already set, so the layout's other format flags stay.
        control->SetTextFormatFlags(control->GetTextFormatFlags() | 1);
    }
}

const char* CLoreBookTextEntryWnd::GetText() const
{
    const MWin* control = GetControl(CONTROL_TEXT);
    return control != nullptr ? control->GetText() : "";
}
