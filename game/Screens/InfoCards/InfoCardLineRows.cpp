/*
 * Implements rows that show a single text, from plain lines and headers to labels and titles. The
 * measured ones capture margin, colour and format flags from the layout in their constructors,
 * then record a width with each text so that GetContentWidth can say how much room the row needs.
 * Labels and titles may also resize themselves when their text is set. Reset empties the text and,
 * on measured rows, restores captured defaults, but it leaves the row's size alone;
 * RestoreDefaultSize deals with that.
 */
#include "game/Screens/InfoCards/InfoCardLineRows.h"

#include "engine/GUI/StaticText.h"

#include <algorithm>

namespace
{
uint32_t ColourOr(int64_t colour, uint32_t own)
{
    return colour == INFO_CARD_DEFAULT_COLOUR ? own : uint32_t(colour);
}

const char* TextOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// A plain cast would wrap: 40000 would turn into -25536, while here it becomes 32767.
int16_t ClampToInt16(int32_t value)
{
    return int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}
} // namespace

// --- the measured lines ----------------------------------------------------

int16_t CInfoCardMeasuredLineEntryWnd::GetContentWidth() const
{
    return ClampToInt16(int32_t(m_Margin) + m_TextWidth);
}

// Must follow BuildRow, which makes the control and sets the row's size. With a row of 200 and a
// value control of 180 the margin is 20, so a single line measured at 95 gives a content width of
// 115.
void CInfoCardMeasuredLineEntryWnd::CaptureLineDefaults(bool flagsOfStaticTextOnly)
{
    const MWin* value = GetControl(CONTROL_VALUE);
    if (value == nullptr) {
        return;
    }
    m_TextColour = value->GetTextColor();
    m_Margin = ClampToInt16(int32_t(GetWidth()) - int32_t(value->GetWidth()));
    // With the argument on, a control that is not a StaticText leaves m_FormatFlags as it was.
    if (!flagsOfStaticTextOnly || dynamic_cast<const StaticText*>(value) != nullptr) {
        m_FormatFlags = value->GetTextFormatFlags();
    }
}

void CInfoCardMeasuredLineEntryWnd::ResetLine(bool restoreColour)
{
    // Cleared before the control check, so a row lacking its control still falls back to the
    // margin alone as its content width.
    m_TextWidth = 0;
    MWin* value = GetControl(CONTROL_VALUE);
    if (value == nullptr) {
        return;
    }
    value->SetText("");
    // Undoes flags a card may have set through SetTextFormatFlags; -1 means there are none to
    // restore.
    if (m_FormatFlags != -1) {
        value->SetTextFormatFlags(m_FormatFlags);
    }
    // The label row passes false; SetLabelText sets a colour along with each text.
    if (restoreColour) {
        SetControlTextColor(CONTROL_VALUE, m_TextColour);
    }
}

// --- line type 0 -----------------------------------------------------------

CInfoCardSingleLineEntryWnd::CInfoCardSingleLineEntryWnd(CCustomListBox* list)
    : CInfoCardMeasuredLineEntryWnd(list, InfoCardLineType::SingleLine)
{
    static constexpr const char* NAMES[] = {"InfoCard_SingleLine_Entry_Value"};
    BuildRow("InfoCardSingleItemEntryWnd", LAYOUT, NAMES, 1, "InfoCard_SingleLine_Entry_Back", 0);
    CaptureLineDefaults(false);
}

CInfoCardSingleLineEntryWnd::~CInfoCardSingleLineEntryWnd() = default;

void CInfoCardSingleLineEntryWnd::SetText(const char* text)
{
    MWin* value = GetControl(CONTROL_VALUE);
    if (value == nullptr) {
        return;
    }
    value->SetText(TextOrEmpty(text));
    m_TextWidth = ClampToInt16(MeasureControlText(value, text));
}

void CInfoCardSingleLineEntryWnd::Reset()
{
    ResetLine(true);
}

// --- line type 1 -----------------------------------------------------------

CInfoCardSingleLineHeaderEntryWnd::CInfoCardSingleLineHeaderEntryWnd(CCustomListBox* list)
    : CInfoCardEntryWnd(list, InfoCardLineType::SingleLineHeader)
{
    static constexpr const char* NAMES[] = {"InfoCard_SingleLine_Header_Entry_Value"};
    BuildRow("InfoCardSingleLineHeaderEntryWnd", LAYOUT, NAMES, 1, "InfoCard_SingleLine_Header_Entry_Back", 0);
}

CInfoCardSingleLineHeaderEntryWnd::~CInfoCardSingleLineHeaderEntryWnd() = default;

void CInfoCardSingleLineHeaderEntryWnd::SetText(const char* text)
{
    if (MWin* value = GetControl(CONTROL_VALUE)) {
        value->SetText(TextOrEmpty(text));
    }
}

void CInfoCardSingleLineHeaderEntryWnd::Reset()
{
    if (MWin* value = GetControl(CONTROL_VALUE)) {
        value->SetText("");
    }
}

// --- line type 6 -----------------------------------------------------------

CInfoCardLabelEntryWnd::CInfoCardLabelEntryWnd(CCustomListBox* list)
    : CInfoCardMeasuredLineEntryWnd(list, InfoCardLineType::Label)
{
    static constexpr const char* NAMES[] = {"InfoCard_Description_Entry_Value"};
    BuildRow("InfoCardLabelEntryWnd", LAYOUT, NAMES, 1, "InfoCard_Description_Entry_Back", 0);
    CaptureLineDefaults(false);
}

CInfoCardLabelEntryWnd::~CInfoCardLabelEntryWnd() = default;

void CInfoCardLabelEntryWnd::SetLabelText(const char* text, int32_t maxWidth, int64_t colour)
{
    auto* value = dynamic_cast<StaticText*>(GetControl(CONTROL_VALUE));
    if (value == nullptr) {
        return;
    }
    const int32_t controlWidth = value->GetWidth();
    // The width check guards the division below. Null or empty text skips the sizing and leaves
    // m_TextWidth from before, which is 0 after a Reset.
    if (text != nullptr && text[0] != '\0' && controlWidth > 0) {
        const int32_t measured = MeasureControlText(value, text);
        // Scales the text's width by the ratio of row to control and adds 10: with a row of 200, a
        // control of 180 and a text of 270 this gives 270 * 200 / 180 + 10 = 310, or 250 under a
        // maxWidth of 250. Multiplying first matters, since 200 / 180 in integers is 1.
        int32_t width = measured * int32_t(GetWidth()) / controlWidth + 10;
        if (maxWidth != -1) {
            width = std::min(width, maxWidth);
        }
        m_TextWidth = ClampToInt16(width);
        // Only a text wider than its control resizes the row; a shorter one just has its width
        // recorded.
        if (uint32_t(controlWidth) < uint32_t(measured) && width != int32_t(GetWidth())) {
            SetRectAndRelayout(width, GetHeight(), 0, 0);
        }
    }
    value->SetText(TextOrEmpty(text));
    SetControlTextColor(CONTROL_VALUE, ColourOr(colour, m_TextColour));
}

void CInfoCardLabelEntryWnd::Reset()
{
    ResetLine(false);
}

// --- line type 7 -----------------------------------------------------------

CInfoCardTitleEntryWnd::CInfoCardTitleEntryWnd(CCustomListBox* list)
    : CInfoCardMeasuredLineEntryWnd(list, InfoCardLineType::Title)
{
    static constexpr const char* NAMES[] = {"InfoCard_Title_Entry_Value"};
    BuildRow("InfoCardTitleEntryWnd", LAYOUT, NAMES, 1, "InfoCard_Title_Entry_Back", 0);
    CaptureLineDefaults(true);
}

CInfoCardTitleEntryWnd::~CInfoCardTitleEntryWnd() = default;

void CInfoCardTitleEntryWnd::SetFittedText(const char* text, int32_t maxWidth, int64_t colour)
{
    auto* value = dynamic_cast<StaticText*>(GetControl(CONTROL_VALUE));
    if (value == nullptr) {
        return;
    }
    const int32_t controlWidth = value->GetWidth();
    if (text != nullptr && text[0] != '\0') {
        const bool limited = maxWidth != -1;
        // The text offset is counted on both sides: a text of 260 with an offset of 5 needs 270.
        const int32_t needed = MeasureControlText(value, text) + 2 * value->GetTextOffsetX();
        m_TextWidth = ClampToInt16(needed);
        // A control of no width cannot say how the row scales with it.
        if (controlWidth > 0 && (controlWidth < needed || (limited && controlWidth > maxWidth))) {
            // Reached when the text overflows its control or the control itself exceeds the limit.
            // With a row of 200, a control of 180, 270 needed and maxWidth 240, width is 240 and
            // the row works out at 276, then is cut to 240. With 100 needed and maxWidth 150,
            // width is 100 and the row shrinks to 121.
            const int32_t width = limited && maxWidth < needed ? maxWidth : needed;
            m_TextWidth = ClampToInt16(width);
            int32_t rowWidth = width * int32_t(GetWidth()) / controlWidth + 10;
            if (limited) {
                rowWidth = std::min(rowWidth, maxWidth);
            }
            if (rowWidth != int32_t(GetWidth())) {
                // The grid places the row anyway.
                SetRectAndRelayout(rowWidth, GetHeight(), 0, 0);
            }
        }
    }
    value->SetText(TextOrEmpty(text));
    SetControlTextColor(CONTROL_VALUE, ColourOr(colour, m_TextColour));
}

void CInfoCardTitleEntryWnd::Reset()
{
    ResetLine(true);
}

// --- line type 10 ----------------------------------------------------------

CInfoCardNumberEntryWnd::CInfoCardNumberEntryWnd(CCustomListBox* list)
    : CInfoCardEntryWnd(list, InfoCardLineType::Number)
{
    static constexpr const char* NAMES[] = {"InfoCard_Number_Entry_Value"};
    BuildRow("InfoCardNumberEntryWnd", LAYOUT, NAMES, 1, "InfoCard_Number_Entry_Back", 0);
}

CInfoCardNumberEntryWnd::~CInfoCardNumberEntryWnd() = default;

void CInfoCardNumberEntryWnd::Reset()
{
    if (MWin* value = GetControl(CONTROL_VALUE)) {
        value->SetText("");
    }
}

// --- line type 15 ----------------------------------------------------------

CInfoCardSpellEffectHeaderEntryWnd::CInfoCardSpellEffectHeaderEntryWnd(CCustomListBox* list)
    : CInfoCardEntryWnd(list, InfoCardLineType::SpellEffectHeader)
{
    static constexpr const char* NAMES[] = {"InfoCard_Title_Entry_Value"};
    BuildRow("InfoCardSpellEffectHeaderEntryWnd", LAYOUT, NAMES, 1, "InfoCard_Title_Entry_Back", 0);
}

CInfoCardSpellEffectHeaderEntryWnd::~CInfoCardSpellEffectHeaderEntryWnd() = default;

void CInfoCardSpellEffectHeaderEntryWnd::SetText(const char* text)
{
    // Writes only to a StaticText, while Reset empties whatever control is there.
    if (auto* value = dynamic_cast<StaticText*>(GetControl(CONTROL_VALUE))) {
        value->SetText(TextOrEmpty(text));
    }
}

void CInfoCardSpellEffectHeaderEntryWnd::Reset()
{
    if (MWin* value = GetControl(CONTROL_VALUE)) {
        value->SetText("");
    }
}
