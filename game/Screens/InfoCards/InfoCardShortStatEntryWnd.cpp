/*
 * Shows an icon beside a value, colours the value against a remembered base and fits the row's
 * width to the text. The constructor saves the layout's text colour, which SetStat uses when value
 * and base are equal. A caller sets the base with one SetStat call and compares later values with
 * further calls.
 */
#include "game/Screens/InfoCards/InfoCardShortStatEntryWnd.h"

#include "engine/GUI/ToolTipData.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

#include <cstdlib>

namespace
{
// In the order of CONTROL_BACK, CONTROL_ICON and CONTROL_VALUE, which number the controls 0, 1 and
// 2.
constexpr const char* SHORT_STAT_CONTROLS[] = {
    "InfoCard_Stat_Entry_Back",
    "InfoCard_Stat_Entry_Icon",
    "InfoCard_Stat_Entry_Value",
};
} // namespace

CInfoCardShortStatEntryWnd::CInfoCardShortStatEntryWnd(CCustomListBox* list) : CInfoCardEntryWnd(list, ShortStat)
{
    BuildRow("InfoCardShortStatEntryWnd", LAYOUT, SHORT_STAT_CONTROLS, 3, nullptr, CONTROL_BACK);
    if (const MWin* value = GetControl(CONTROL_VALUE)) {
        // Must be read before the first SetStat, which overwrites the control's colour.
        m_EqualColour = value->GetTextColor();
    }
}

CInfoCardShortStatEntryWnd::~CInfoCardShortStatEntryWnd() = default;

void CInfoCardShortStatEntryWnd::SetStat(const char* icon, const char* valueText, bool makeBase)
{
    const char* text = valueText != nullptr ? valueText : "";
    // strtol reads the leading integer and gives 0 without one.
    const int32_t value = int32_t(std::strtol(text, nullptr, 10));
    // Done before the comparison, so a call that sets the base shows the equal colour. With a base
    // of 10, a later "12" gets the higher colour and "8" the lower.
    if (makeBase) {
        m_BaseValue = value;
    }
    MWin* valueControl = GetControl(CONTROL_VALUE);
    if (valueControl != nullptr) {
        const uint32_t colour =
            value > m_BaseValue ? HIGHER_COLOUR : (value < m_BaseValue ? LOWER_COLOUR : m_EqualColour);
        SetControlTextColor(CONTROL_VALUE, colour);
        // The icon's width cancels out: the row is the value's text wider
        // than the rest of it.
        const int32_t width = int32_t(GetWidth()) - int32_t(valueControl->GetWidth()) +
                              MeasureControlText(valueControl, text) + 2 * valueControl->GetTextOffsetX();
        // Laid out again: the value's control widens with the row.
        if (width > 0 && width != int32_t(GetWidth())) {
            // A row of 100 with a value control of 40, a text of 55 and an inset of 2 becomes 100
            // - 40 + 55 + 4 = 119. A width of 0 or less is ignored.
            SetRectAndRelayout(width, GetHeight(), GetX(), GetY());
        }
    }
    if (GetControl(CONTROL_ICON) != nullptr) {
        SetPictureFrame(CONTROL_ICON, icon != nullptr ? icon : "", true);
    }
    if (valueControl != nullptr) {
        SetStaticText(CONTROL_VALUE, text);
    }
}

void CInfoCardShortStatEntryWnd::SetValueColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    // Packed as alpha, red, green, blue from the top byte down: 255, 128, 0 with alpha 255 gives
    // 0xFFFF8000. The next SetStat replaces this colour.
    SetControlTextColor(CONTROL_VALUE,
                        (uint32_t(alpha) << 24) | (uint32_t(red) << 16) | (uint32_t(green) << 8) | uint32_t(blue));
}

void CInfoCardShortStatEntryWnd::SetToolTipText(const char* text)
{
    // Null and empty text both mean removal, so an empty tooltip is not set.
    const bool none = text == nullptr || text[0] == '\0';
    for (uint32_t index : {CONTROL_ICON, CONTROL_VALUE}) {
        if (GetControl(index) == nullptr) {
            continue;
        }
        if (none) {
            SetControlToolTip(index, nullptr);
        } else {
            SetControlToolTipText(index, text, TOOLTIP_WINDOW_BASIC);
        }
    }
}

void CInfoCardShortStatEntryWnd::SetToolTipData(CToolTipData* toolTip)
{
    for (uint32_t index : {CONTROL_ICON, CONTROL_VALUE}) {
        if (GetControl(index) != nullptr) {
            SetControlToolTip(index, toolTip);
        }
    }
}

void CInfoCardShortStatEntryWnd::Reset()
{
    // The text colour is not restored here, because SetStat picks it again.
    if (GetControl(CONTROL_ICON) != nullptr) {
        SetPictureFrame(CONTROL_ICON, "", true);
    }
    if (GetControl(CONTROL_VALUE) != nullptr) {
        SetStaticText(CONTROL_VALUE, "");
    }
}
