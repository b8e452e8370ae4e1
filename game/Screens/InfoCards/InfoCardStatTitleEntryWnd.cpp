/*
 * Shows one stat as an icon, a label and a value that can be coloured by the caller or by
 * comparison with a stored base. The constructor ties the control indices to the layout's names,
 * loads the layout and takes the row's size and default value colour from it. SetStat and
 * SetStatValue differ in how they choose the colour and both end in SetIconAndTexts. Tooltips go
 * to the back and the icon, because the texts let the pointer through.
 */
#include "game/Screens/InfoCards/InfoCardStatTitleEntryWnd.h"

#include "engine/GUI/ToolTipData.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"
#include "game/Screens/ScreenPictures.h"

#include <string>

namespace
{
// Indexed by the CONTROL_ constants, so the order here must follow them.
constexpr const char* STAT_TITLE_CONTROL_NAMES[CInfoCardStatTitleEntryWnd::CONTROL_COUNT] = {
    "InfoCard_Stat_Entry_Back",
    "InfoCard_Stat_Entry_Icon",
    // The layout's names are swapped against their roles: the label sits in
    // "..._Value" and the value in "..._Title".
    "InfoCard_Stat_Entry_Value",
    "InfoCard_Stat_Entry_Title",
};
} // namespace

CInfoCardStatTitleEntryWnd::CInfoCardStatTitleEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(STAT_TITLE_CONTROL_NAMES[index], index);
    }
    // A row whose layout is missing stays empty: LoadRowLayout has said why.
    if (FAILED(LoadRowLayout(LAYOUT))) {
        return;
    }
    // Set only after a successful load. SetStat and SetStatValue test it, so a row without a
    // layout ignores them.
    m_LayoutLoaded = true;
    if (const MWin* back = FindDescendantByName(STAT_TITLE_CONTROL_NAMES[CONTROL_BACK])) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // Read before any setter recolours the value; later the control can no longer tell its
    // original colour.
    if (const MWin* value = GetControl(CONTROL_VALUE)) {
        m_EqualColour = value->GetTextColor();
    }
    // The texts never take the pointer: the back and the icon carry the
    // tooltip and the row's clicks.
    for (uint32_t index : {CONTROL_LABEL, CONTROL_VALUE}) {
        if (GetControl(index) != nullptr) {
            SetControlMouseTransparent(index, true, true);
        }
    }
}

CInfoCardStatTitleEntryWnd::~CInfoCardStatTitleEntryWnd() = default;

void CInfoCardStatTitleEntryWnd::SetStat(const char* icon, const char* label, const char* valueText, int64_t colour)
{
    if (!m_LayoutLoaded) {
        return;
    }
    if (GetControl(CONTROL_VALUE) != nullptr) {
        // The colour is 64 bits wide so that -1 can't be mistaken for a colour: opaque white,
        // 0xFFFFFFFF, arrives as 4294967295.
        SetControlTextColor(CONTROL_VALUE, colour == DEFAULT_COLOUR ? m_EqualColour : uint32_t(colour));
    }
    SetIconAndTexts(icon, label, valueText);
}

void CInfoCardStatTitleEntryWnd::SetStatValue(const char* icon, const char* label, int32_t value, bool makeBase)
{
    // Stored before the layout test, so GetBaseValue is right even for a row that shows nothing.
    // It also precedes the comparison below, which is why a new base shows in the layout's colour.
    if (makeBase) {
        m_BaseValue = value;
    }
    if (!m_LayoutLoaded) {
        return;
    }
    if (GetControl(CONTROL_VALUE) != nullptr) {
        // With a base of 10, a value of 12 is green, 8 is red and 10 takes the layout's colour.
        SetControlTextColor(CONTROL_VALUE,
                            value > m_BaseValue ? HIGHER_COLOUR : (value < m_BaseValue ? LOWER_COLOUR : m_EqualColour));
    }
    const std::string text = std::to_string(value);
    SetIconAndTexts(icon, label, text.c_str());
}

void CInfoCardStatTitleEntryWnd::SetToolTipData(CToolTipData* toolTip)
{
    // Both controls get the tooltip so that it shows over the icon as well as over the rest of the
    // row.
    for (uint32_t index : {CONTROL_BACK, CONTROL_ICON}) {
        if (GetControl(index) != nullptr) {
            SetControlToolTip(index, toolTip);
        }
    }
}

void CInfoCardStatTitleEntryWnd::SetToolTipText(const char* text)
{
    if (text == nullptr || text[0] == '\0') {
        // Removal goes through the record setter with null, so both controls are cleared in one
        // place.
        SetToolTipData(nullptr);
        return;
    }
    for (uint32_t index : {CONTROL_BACK, CONTROL_ICON}) {
        if (GetControl(index) != nullptr) {
            SetControlToolTipText(index, text, TOOLTIP_WINDOW_BASIC);
        }
    }
}

void CInfoCardStatTitleEntryWnd::SetIconAndTexts(const char* icon, const char* label, const char* valueText)
{
    if (GetControl(CONTROL_ICON) != nullptr) {
        // The resolved name is held in a local string because SetPictureFrame is given a pointer
        // into it.
        const std::string picture = ResolveScreenPicture(WINDOW_NAME, icon != nullptr ? icon : "");
        SetPictureFrame(CONTROL_ICON, picture.c_str(), true);
    }
    if (GetControl(CONTROL_LABEL) != nullptr) {
        SetStaticText(CONTROL_LABEL, label != nullptr ? label : "");
    }
    if (GetControl(CONTROL_VALUE) != nullptr) {
        SetStaticText(CONTROL_VALUE, valueText != nullptr ? valueText : "");
    }
}

const char* GetInfoCardStatTitleEntryLayout()
{
    return CInfoCardStatTitleEntryWnd::LAYOUT;
}
