/*
 * Fills and sizes the stat rows of the info cards. Each constructor gives BuildRow a layout and a
 * table of control names; rows that need the layout's colours or value column then read them
 * before a setter changes them. Setters write texts and pictures, and in the two-text rows the
 * texts are also measured, their widths stored, and the row divided between them by
 * LayStatRowTexts. GetContentWidth works from the same stored widths, so it describes the texts
 * only once the row is filled. A resize divides the row again from those widths without measuring.
 */
#include "game/Screens/InfoCards/InfoCardStatRows.h"

#include <algorithm>

namespace
{
// The position in each of these tables is the control's index and must agree with the CONTROL_
// constants of the class that uses it. Here "InfoCard_Stat_Entry_Value2" is last because
// CONTROL_VALUE2 is 3.
constexpr const char* SINGLE_STAT_CONTROLS[] = {
    "InfoCard_Stat_Entry_Icon",
    "InfoCard_Stat_Entry_Value",
    "InfoCard_Stat_Entry_Title",
    "InfoCard_Stat_Entry_Value2",
};
constexpr const char* UNIT_STAT_CONTROLS[] = {
    "InfoCard_Stat_Entry_Back",
    "InfoCard_Stat_Entry_Icon",
    "InfoCard_Stat_Entry_Value",
};
constexpr const char* SPELL_EFFECT_CONTROLS[] = {
    "InfoCard_Stat_Entry_Icon",
    "InfoCard_Stat_Entry_Value",
};
// This row has its own set of names with "Indented" in them, and its back is control 0, so the
// icon and the texts sit one index higher than in the single stat row.
constexpr const char* INDENTED_STAT_CONTROLS[] = {
    "InfoCard_Indented_Stat_Entry_Back",
    "InfoCard_Indented_Stat_Entry_Icon",
    "InfoCard_Indented_Stat_Entry_Value",
    "InfoCard_Indented_Stat_Entry_Title",
};
constexpr const char* DIVIDED_STAT_CONTROLS[] = {
    "InfoCard_Stat_Entry_Back",
    "InfoCard_Stat_Entry_Title",
};
// The first three entries have the same order as in SINGLE_STAT_CONTROLS. SetInfoCardRowTexts
// relies on icon, first text and second text being 0, 1 and 2.
constexpr const char* LARGE_STAT_CONTROLS[] = {
    "InfoCard_Stat_Entry_Icon",
    "InfoCard_Stat_Entry_Value",
    "InfoCard_Stat_Entry_Title",
    "InfoCard_Stat_Entry_Icon_Overlay",
};
constexpr const char* DIVIDED_LARGE_STAT_CONTROLS[] = {
    "InfoCard_Stat_Entry_Back",
    "InfoCard_Stat_Entry_Title",
    "InfoCard_Stat_Entry_Image",
};
// Passed to BuildRow by the rows that take their size from the back but have no control index for
// it. Rows with the back in their table pass null and CONTROL_BACK instead.
constexpr const char* STAT_ROW_BACK = "InfoCard_Stat_Entry_Back";
// The gap the stat rows keep after their texts, in pixels.
constexpr int32_t STAT_ROW_TEXT_PADDING = 15;

// Takes the table by reference so that its length is deduced at compile time. A name added to a
// table is counted without another edit, and a plain pointer does not compile here.
template <size_t N> constexpr uint32_t StatRowControlCount(const char* const (&)[N])
{
    return uint32_t(N);
}

// Widths are summed in 32 bits and stored in 16. Clamping before the cast keeps a large sum from
// wrapping to a negative width: 40000 becomes 32767, and -5 becomes 0.
int16_t StatRowClampWidth(int32_t width)
{
    return int16_t(std::clamp(width, 0, 0x7FFF));
}

// Callers pass the member that will receive the result as the fallback, so without the control the
// member keeps its initial value, opaque white.
uint32_t StatRowTextColour(const classEditFieldWin& row, uint32_t index, uint32_t fallback)
{
    const MWin* control = row.GetControl(index);
    return control != nullptr ? control->GetTextColor() : fallback;
}

// A missing control counts as x 0, so the content width is then made of the texts and the padding
// alone.
int32_t StatRowControlX(const classEditFieldWin& row, uint32_t index)
{
    const MWin* control = row.GetControl(index);
    return control != nullptr ? int32_t(control->GetX()) : 0;
}

// The setters of the base warn for a missing control; a row's layout may
// leave one out on purpose, so only present controls are touched.
void StatRowSetText(classEditFieldWin& row, uint32_t index, const char* text)
{
    if (row.GetControl(index) != nullptr) {
        row.SetStaticText(index, text != nullptr ? text : "");
    }
}

// A null file is passed on as an empty name, which empties the picture; the Reset methods clear
// their pictures this way.
void StatRowSetPicture(classEditFieldWin& row, uint32_t index, const char* file)
{
    if (row.GetControl(index) != nullptr) {
        row.SetPictureFrame(index, file != nullptr ? file : "", true);
    }
}

// The stat rows' width: both texts, the first text's offset and a gap.
int16_t StatRowContentWidth(int16_t firstWidth, int16_t secondWidth, int32_t firstX)
{
    return StatRowClampWidth(int32_t(secondWidth) + int32_t(firstWidth) + firstX + STAT_ROW_TEXT_PADDING);
}

// The short stat row's width rule: the value's text replaces the value
// control's width (the icon's width cancels out). Without the value control
// the width stays.
void StatRowFitToValue(CInfoCardEntryWnd& row, uint32_t valueIndex, int32_t measured)
{
    // Works on the difference between the row and its value control, so whatever else the row
    // holds keeps its share. The result depends on the control's current width, not on the one in
    // the layout.
    const MWin* value = row.GetControl(valueIndex);
    if (value == nullptr) {
        return;
    }
    // The text offset counts twice, once for each side of the text. A row 80 wide with a value
    // control 40 wide, a text measuring 25 and an offset of 2 becomes 80 - 40 + 25 + 4 = 69.
    const int32_t width =
        int32_t(row.GetWidth()) - int32_t(value->GetWidth()) + measured + 2 * int32_t(value->GetTextOffsetX());
    // Laid out again: the value's control widens with the row.
    if (width > 0 && width != int32_t(row.GetWidth())) {
        // Only the width changes; height and position are passed back as they are. An equal width
        // is left alone, which saves a layout pass, and a width of zero or less is never applied.
        row.SetRectAndRelayout(width, row.GetHeight(), row.GetX(), row.GetY());
    }
}
// The second text's column as the layout gives it; unknown without the
// control.
SInfoCardStatValueColumn ReadStatRowValueColumn(const classEditFieldWin& row, uint32_t secondIndex)
{
    // Must run before the first LayStatRowTexts on the row, because that moves and resizes the
    // same control and the layout's own numbers can't be read back afterwards.
    SInfoCardStatValueColumn column;
    const MWin* second = row.GetControl(secondIndex);
    if (second == nullptr) {
        return column;
    }
    // The control's x is taken as relative to its parent, which need not be the row itself. The
    // row's width stands in when there is no parent.
    const MWin* parent = second->GetParent();
    const int32_t parentWidth = parent != nullptr ? int32_t(parent->GetWidth()) : int32_t(row.GetWidth());
    column.known = true;
    column.layoutWidth = second->GetWidth();
    // In a parent 200 wide, a control at x 130 with width 60 leaves a gap of 10. A control
    // reaching past the parent's edge counts as gap 0, so later layouts bring it back to the edge.
    column.rightGap = std::max(0, parentWidth - (int32_t(second->GetX()) + int32_t(second->GetWidth())));
    return column;
}

// Shares the row's width between its two texts: the second at the right
// edge, as wide as it measures and up to its layout width while the first
// leaves room, the first from its x up to the second (cut only when the row
// is narrower than GetContentWidth). The gap between them is what the
// content width's padding leaves beside the right edge's gap.
void LayStatRowTexts(CInfoCardEntryWnd& row, const SInfoCardStatValueColumn& column, uint32_t firstIndex,
                     uint32_t secondIndex, int32_t firstMeasured, int32_t secondMeasured)
{
    // The first control may be missing, and the second is then placed alone. Without the second,
    // or before its column was read, nothing is moved, so a Relayout that comes during
    // construction does no harm.
    MWin* first = row.GetControl(firstIndex);
    MWin* second = row.GetControl(secondIndex);
    if (!column.known || second == nullptr) {
        return;
    }
    // The parent's width is read anew on each call because the row may have been resized since,
    // while the gap to its right edge stays the one from the layout.
    const MWin* parent = second->GetParent();
    const int32_t right =
        (parent != nullptr ? int32_t(parent->GetWidth()) : int32_t(row.GetWidth())) - column.rightGap;
    // Compared directly with the second text's right edge, so both texts are expected to share one
    // parent.
    const int32_t firstX = first != nullptr ? int32_t(first->GetX()) : 0;
    // Example: parent 200, right gap 5, layout width 60, first text at x 40 measuring 70, second
    // measuring 30. The right edge is 195, the first text ends at 110 and the gap is 10. The
    // second could take 75 but stops at its layout width 60, so it starts at 135.
    const int32_t firstEnd = first != nullptr ? firstX + firstMeasured : 0;
    // Without a value nothing needs keeping apart from the name.
    const int32_t gap = secondMeasured > 0 ? std::max(0, STAT_ROW_TEXT_PADDING - column.rightGap) : 0;
    // A window takes no size below one pixel: an empty value keeps one.
    const int32_t secondWidth =
        std::max({1, secondMeasured, std::min(column.layoutWidth, right - firstEnd - gap)});
    // SetSize fits a static text's words to its width again: a text set
    // while its control was narrower was wrapped at that width.
    second->SetPosition(right - secondWidth, second->GetY());
    second->SetSize(uint16_t(secondWidth), uint16_t(second->GetHeight()));
    if (first != nullptr) {
        // The first text gets the rest, in the example above 195 - 60 - 10 - 40 = 85. At the
        // content width of 155 the right edge is 150, the second text shrinks to its measured 30,
        // and the first gets exactly its 70. When the row is narrower still, this is the width
        // that gives way, down to one pixel.
        const int32_t firstWidth = std::max(1, right - secondWidth - gap - firstX);
        first->SetSize(uint16_t(firstWidth), uint16_t(first->GetHeight()));
    }
    // Done once, after both controls have their final sizes.
    row.RecalculateRects();
}
} // namespace

// ---- CInfoCardSingleStatEntryWnd ----

CInfoCardSingleStatEntryWnd::CInfoCardSingleStatEntryWnd(CCustomListBox* list)
    : CInfoCardEntryWnd(list, SingleStat)
{
    // The back is not among this row's controls, so its name is passed for the row's size.
    BuildRow("InfoCardSingleStatEntryWnd", "screens/InfoCardStatTitleEntryWnd.zudedo", SINGLE_STAT_CONTROLS,
             StatRowControlCount(SINGLE_STAT_CONTROLS), STAT_ROW_BACK, 0);
    // Read before any setter can recolour the controls; Reset puts these colours back when the row
    // is used again.
    m_ValueColour = StatRowTextColour(*this, CONTROL_VALUE, m_ValueColour);
    m_TitleColour = StatRowTextColour(*this, CONTROL_TITLE, m_TitleColour);
    // Needs the controls BuildRow has made. Until this line the column is unknown and Relayout
    // returns without touching the texts.
    m_ValueColumn = ReadStatRowValueColumn(*this, CONTROL_TITLE);
}

CInfoCardSingleStatEntryWnd::~CInfoCardSingleStatEntryWnd() = default;

void CInfoCardSingleStatEntryWnd::SetStat(const char* icon, const char* firstText, const char* secondText)
{
    // Null and an empty string both mean no icon. The choice is stored because colouring, content
    // width and layout all have to address the control that really holds the first text.
    const bool hasIcon = icon != nullptr && icon[0] != '\0';
    m_FirstTextControl = hasIcon ? CONTROL_VALUE : CONTROL_VALUE2;
    StatRowSetPicture(*this, CONTROL_ICON, icon);
    StatRowSetText(*this, m_FirstTextControl, firstText);
    StatRowSetText(*this, CONTROL_TITLE, secondText);
    // Measured in the control just chosen, since the two possible positions need not share a font.
    m_FirstTextWidth = StatRowClampWidth(MeasureControlText(GetControl(m_FirstTextControl), firstText));
    m_SecondTextWidth = 0;
    // A missing value has to measure 0 here, or a reused row would keep the width of its previous
    // value. With 0, LayStatRowTexts also drops the gap between the texts.
    if (secondText != nullptr) {
        m_SecondTextWidth = StatRowClampWidth(MeasureControlText(GetControl(CONTROL_TITLE), secondText));
    }
    // Must come last: it divides the row by the widths stored just above.
    Relayout();
}

// Call after SetStat, which decides the control that is coloured. Coloured earlier, the text may
// end up in the other position.
void CInfoCardSingleStatEntryWnd::SetValueColor(uint32_t argb)
{
    SetControlTextColor(m_FirstTextControl, argb);
}

// With the first text at x 40 measuring 70 and the second measuring 30, this gives 30 + 70 + 40 +
// 15 = 155. The x is that of the position in use, so the same texts can need another width without
// an icon.
int16_t CInfoCardSingleStatEntryWnd::GetContentWidth() const
{
    return StatRowContentWidth(m_FirstTextWidth, m_SecondTextWidth, StatRowControlX(*this, m_FirstTextControl));
}

void CInfoCardSingleStatEntryWnd::Relayout()
{
    LayStatRowTexts(*this, m_ValueColumn, m_FirstTextControl, CONTROL_TITLE, m_FirstTextWidth, m_SecondTextWidth);
}

void CInfoCardSingleStatEntryWnd::SetRectAndRelayout(int32_t width, int32_t height, int32_t x, int32_t y)
{
    // The base applies the new rect first, because the division reads the current widths of the
    // row and its parent.
    CInfoCardEntryWnd::SetRectAndRelayout(width, height, x, y);
    Relayout();
}

// Clears both positions of the first text, since SetStat writes only the one it chooses and a
// reused row may switch between them.
void CInfoCardSingleStatEntryWnd::Reset()
{
    StatRowSetPicture(*this, CONTROL_ICON, nullptr);
    StatRowSetText(*this, CONTROL_VALUE, nullptr);
    StatRowSetText(*this, CONTROL_VALUE2, nullptr);
    StatRowSetText(*this, CONTROL_TITLE, nullptr);
    // Either position may hold the first text next time: both take the
    // colour the first text had at construction.
    SetControlTextColor(CONTROL_TITLE, m_TitleColour);
    SetControlTextColor(CONTROL_VALUE, m_ValueColour);
    SetControlTextColor(CONTROL_VALUE2, m_ValueColour);
}

// ---- CInfoCardUnitStatEntryWnd ----

CInfoCardUnitStatEntryWnd::CInfoCardUnitStatEntryWnd(CCustomListBox* list) : CInfoCardEntryWnd(list, UnitStat)
{
    // The back is control 0 of this row, so the size is taken by index and no descendant name is
    // needed.
    BuildRow("InfoCardUnitStatEntryWnd", "screens/InfoCardUnitStatEntryWnd.zudedo", UNIT_STAT_CONTROLS,
             StatRowControlCount(UNIT_STAT_CONTROLS), nullptr, CONTROL_BACK);
}

CInfoCardUnitStatEntryWnd::~CInfoCardUnitStatEntryWnd() = default;

void CInfoCardUnitStatEntryWnd::SetStat(const char* icon, const char* valueText)
{
    // Null becomes an empty string before it is measured, so the row shrinks to what it needs
    // without a value.
    const char* text = valueText != nullptr ? valueText : "";
    // The row is fitted before the text is set, so the text is wrapped at the new width. In the
    // other order a long value would first be wrapped at the old, narrower one.
    StatRowFitToValue(*this, CONTROL_VALUE, MeasureControlText(GetControl(CONTROL_VALUE), text));
    StatRowSetPicture(*this, CONTROL_ICON, icon);
    StatRowSetText(*this, CONTROL_VALUE, text);
}

// Leaves the row's width as the last value made it. The next SetStat works from the current
// widths, so the layout's width need not be restored.
void CInfoCardUnitStatEntryWnd::Reset()
{
    StatRowSetPicture(*this, CONTROL_ICON, nullptr);
    StatRowSetText(*this, CONTROL_VALUE, nullptr);
}

// ---- CInfoCardSpellEffectEntryWnd ----

CInfoCardSpellEffectEntryWnd::CInfoCardSpellEffectEntryWnd(CCustomListBox* list)
    : CInfoCardEntryWnd(list, SpellEffect)
{
    BuildRow("InfoCardSpellEffectEntryWnd", "screens/InfoCardSpellEntryWnd.zudedo", SPELL_EFFECT_CONTROLS,
             StatRowControlCount(SPELL_EFFECT_CONTROLS), STAT_ROW_BACK, 0);
}

CInfoCardSpellEffectEntryWnd::~CInfoCardSpellEffectEntryWnd() = default;

void CInfoCardSpellEffectEntryWnd::SetEffect(const char* icon, const char* text)
{
    StatRowSetPicture(*this, CONTROL_ICON, icon);
    StatRowSetText(*this, CONTROL_VALUE, text);
    // Kept for GetContentWidth only. This row has a single text, so there is nothing to divide and
    // no Relayout.
    m_TextWidth = StatRowClampWidth(MeasureControlText(GetControl(CONTROL_VALUE), text));
}

int16_t CInfoCardSpellEffectEntryWnd::GetContentWidth() const
{
    // No padding is added, as no second text follows: a name measuring 90 at x 24 asks for 114.
    return StatRowClampWidth(int32_t(m_TextWidth) + StatRowControlX(*this, CONTROL_VALUE));
}

void CInfoCardSpellEffectEntryWnd::Reset()
{
    StatRowSetPicture(*this, CONTROL_ICON, nullptr);
    StatRowSetText(*this, CONTROL_VALUE, nullptr);
    // With the width back at 0, an emptied row asks for no more than the x of its text control.
    m_TextWidth = 0;
}

// ---- CInfoCardIndentedSingleStatEntryWnd ----

CInfoCardIndentedSingleStatEntryWnd::CInfoCardIndentedSingleStatEntryWnd(CCustomListBox* list)
    : CInfoCardEntryWnd(list, IndentedSingleStat)
{
    BuildRow("InfoCardIndentedSingleStatEntryWnd", "screens/InfoCardIndentedSingleStatEntryWnd.zudedo",
             INDENTED_STAT_CONTROLS, StatRowControlCount(INDENTED_STAT_CONTROLS), nullptr, CONTROL_BACK);
    // Control 3 holds the second text here, where the single and large rows have it at 2; the
    // constant has the same name in each class.
    m_ValueColumn = ReadStatRowValueColumn(*this, CONTROL_TITLE);
}

CInfoCardIndentedSingleStatEntryWnd::~CInfoCardIndentedSingleStatEntryWnd() = default;

void CInfoCardIndentedSingleStatEntryWnd::SetStat(const char* icon, const char* firstText, const char* secondText)
{
    StatRowSetPicture(*this, CONTROL_ICON, icon);
    StatRowSetText(*this, CONTROL_VALUE, firstText);
    StatRowSetText(*this, CONTROL_TITLE, secondText);
    m_FirstTextWidth = StatRowClampWidth(MeasureControlText(GetControl(CONTROL_VALUE), firstText));
    // When this is skipped the text is still cleared above, but the last measured value width goes
    // on counting in GetContentWidth and in the division. The single stat row sets it to 0
    // instead.
    if (secondText != nullptr && GetControl(CONTROL_TITLE) != nullptr) {
        m_SecondTextWidth = StatRowClampWidth(MeasureControlText(GetControl(CONTROL_TITLE), secondText));
    }
    Relayout();
}

int16_t CInfoCardIndentedSingleStatEntryWnd::GetContentWidth() const
{
    // The text's x already contains the indentation, so the indented row needs no extra term for
    // it.
    return StatRowContentWidth(m_FirstTextWidth, m_SecondTextWidth, StatRowControlX(*this, CONTROL_VALUE));
}

void CInfoCardIndentedSingleStatEntryWnd::Relayout()
{
    LayStatRowTexts(*this, m_ValueColumn, CONTROL_VALUE, CONTROL_TITLE, m_FirstTextWidth, m_SecondTextWidth);
}

void CInfoCardIndentedSingleStatEntryWnd::SetRectAndRelayout(int32_t width, int32_t height, int32_t x, int32_t y)
{
    // As in the other two-text rows, the rect has to be in place before the texts are divided.
    CInfoCardEntryWnd::SetRectAndRelayout(width, height, x, y);
    Relayout();
}

void CInfoCardIndentedSingleStatEntryWnd::Reset()
{
    StatRowSetPicture(*this, CONTROL_ICON, nullptr);
    StatRowSetText(*this, CONTROL_VALUE, nullptr);
    StatRowSetText(*this, CONTROL_TITLE, nullptr);
}

// ---- CInfoCardDividedSingleStatEntryWnd ----

CInfoCardDividedSingleStatEntryWnd::CInfoCardDividedSingleStatEntryWnd(CCustomListBox* list)
    : CInfoCardEntryWnd(list, DividedSingleStat)
{
    BuildRow("InfoCardDividedSingleStatEntryWnd", "screens/InfoCardDividedSingleStatEntryWnd.zudedo",
             DIVIDED_STAT_CONTROLS, StatRowControlCount(DIVIDED_STAT_CONTROLS), nullptr, CONTROL_BACK);
    // Kept so that Reset can undo SetTitleColor; otherwise a reused row would show its next title
    // in the previous title's colour.
    m_TitleColour = StatRowTextColour(*this, CONTROL_TITLE, m_TitleColour);
}

CInfoCardDividedSingleStatEntryWnd::~CInfoCardDividedSingleStatEntryWnd() = default;

void CInfoCardDividedSingleStatEntryWnd::SetTitle(const char* text)
{
    StatRowSetText(*this, CONTROL_TITLE, text);
}

void CInfoCardDividedSingleStatEntryWnd::SetTitleColor(uint32_t argb)
{
    SetControlTextColor(CONTROL_TITLE, argb);
}

void CInfoCardDividedSingleStatEntryWnd::Reset()
{
    StatRowSetText(*this, CONTROL_TITLE, nullptr);
    SetControlTextColor(CONTROL_TITLE, m_TitleColour);
}

// ---- CInfoCardLargeSingleStatEntryWnd ----

CInfoCardLargeSingleStatEntryWnd::CInfoCardLargeSingleStatEntryWnd(CCustomListBox* list)
    : CInfoCardEntryWnd(list, LargeSingleStat)
{
    // "Larbe": the window name the data knows the row by.
    BuildRow("InfoCardLarbeSingleStatEntryWnd", "screens/InfoCardLargeSingleStatEntryWnd.zudedo",
             LARGE_STAT_CONTROLS, StatRowControlCount(LARGE_STAT_CONTROLS), STAT_ROW_BACK, 0);
    m_TitleColour = StatRowTextColour(*this, CONTROL_TITLE, m_TitleColour);
    // The column is taken from the second text, control 2, although the layout calls that control
    // a title.
    m_ValueColumn = ReadStatRowValueColumn(*this, CONTROL_TITLE);
}

CInfoCardLargeSingleStatEntryWnd::~CInfoCardLargeSingleStatEntryWnd() = default;

// The overlay is independent of the texts: SetInfoCardRowTexts doesn't touch control 3, so an
// overlay stays through a new filling until it is replaced or Reset clears it.
void CInfoCardLargeSingleStatEntryWnd::SetIconOverlay(const char* image)
{
    StatRowSetPicture(*this, CONTROL_ICON_OVERLAY, image);
}

int16_t CInfoCardLargeSingleStatEntryWnd::GetContentWidth() const
{
    // Both widths are written by SetInfoCardRowTexts. Before its first call they are 0, and the
    // result is the first text's x plus 15.
    return StatRowContentWidth(m_FirstTextWidth, m_SecondTextWidth, StatRowControlX(*this, CONTROL_VALUE));
}

void CInfoCardLargeSingleStatEntryWnd::Relayout()
{
    LayStatRowTexts(*this, m_ValueColumn, CONTROL_VALUE, CONTROL_TITLE, m_FirstTextWidth, m_SecondTextWidth);
}

void CInfoCardLargeSingleStatEntryWnd::SetRectAndRelayout(int32_t width, int32_t height, int32_t x, int32_t y)
{
    CInfoCardEntryWnd::SetRectAndRelayout(width, height, x, y);
    Relayout();
}

// Clears the overlay together with the icon, so that a reused row doesn't show the old overlay
// over a new icon.
void CInfoCardLargeSingleStatEntryWnd::Reset()
{
    StatRowSetPicture(*this, CONTROL_ICON, nullptr);
    StatRowSetPicture(*this, CONTROL_ICON_OVERLAY, nullptr);
    StatRowSetText(*this, CONTROL_VALUE, nullptr);
    StatRowSetText(*this, CONTROL_TITLE, nullptr);
    // Only the second text's colour is kept by this row, so it is the only one restored.
    SetControlTextColor(CONTROL_TITLE, m_TitleColour);
}

// ---- CInfoCardDividedLargeSingleStatEntryWnd ----

CInfoCardDividedLargeSingleStatEntryWnd::CInfoCardDividedLargeSingleStatEntryWnd(CCustomListBox* list)
    : CInfoCardEntryWnd(list, DividedLargeSingleStat)
{
    BuildRow("InfoCardDividedLargeSingleStatEntryWnd", "screens/InfoCardDividedLargeSingleStatEntryWnd.zudedo",
             DIVIDED_LARGE_STAT_CONTROLS, StatRowControlCount(DIVIDED_LARGE_STAT_CONTROLS), nullptr, CONTROL_BACK);
    // The title is the only coloured text of this row; its layout colour serves Reset after
    // SetTitleColor.
    m_TitleColour = StatRowTextColour(*this, CONTROL_TITLE, m_TitleColour);
}

CInfoCardDividedLargeSingleStatEntryWnd::~CInfoCardDividedLargeSingleStatEntryWnd() = default;

// Title and image are set together, and a null for either one empties that control rather than
// keeping what it showed.
void CInfoCardDividedLargeSingleStatEntryWnd::SetTitleAndImage(const char* title, const char* image)
{
    StatRowSetText(*this, CONTROL_TITLE, title);
    StatRowSetPicture(*this, CONTROL_IMAGE, image);
}

void CInfoCardDividedLargeSingleStatEntryWnd::SetTitleColor(uint32_t argb)
{
    SetControlTextColor(CONTROL_TITLE, argb);
}

void CInfoCardDividedLargeSingleStatEntryWnd::Reset()
{
    StatRowSetText(*this, CONTROL_TITLE, nullptr);
    SetControlTextColor(CONTROL_TITLE, m_TitleColour);
}

// ---- SetInfoCardRowTexts ----

void SetInfoCardRowTexts(CInfoCardEntryWnd* row, const char* icon, const char* firstText, const char* secondText)
{
    if (row == nullptr) {
        return;
    }
    // The large row's indices are used whatever class the row has. Another class fits only where
    // controls 0, 1 and 2 have the same roles, as in CInfoCardSingleStatEntryWnd; in a row whose
    // back is control 0 they address other controls.
    constexpr uint32_t icon0 = CInfoCardLargeSingleStatEntryWnd::CONTROL_ICON;
    constexpr uint32_t first = CInfoCardLargeSingleStatEntryWnd::CONTROL_VALUE;
    constexpr uint32_t second = CInfoCardLargeSingleStatEntryWnd::CONTROL_TITLE;
    StatRowSetPicture(*row, icon0, icon);
    StatRowSetText(*row, first, firstText);
    StatRowSetText(*row, second, secondText);
    // Only the large row opens its width fields to this function, as a friend. Rows of other
    // classes are not measured or laid out here, so their GetContentWidth doesn't follow these
    // texts.
    auto* large = dynamic_cast<CInfoCardLargeSingleStatEntryWnd*>(row);
    if (large == nullptr) {
        return;
    }
    using Large = CInfoCardLargeSingleStatEntryWnd;
    large->m_FirstTextWidth = StatRowClampWidth(Large::MeasureControlText(row->GetControl(first), firstText));
    // Without a value or its control the earlier width stays in the sum, as in the indented row.
    if (secondText != nullptr && row->GetControl(second) != nullptr) {
        large->m_SecondTextWidth =
            StatRowClampWidth(Large::MeasureControlText(row->GetControl(second), secondText));
    }
    // Runs after both widths are stored. The row keeps its own width here; only the split between
    // the texts changes.
    large->Relayout();
}
