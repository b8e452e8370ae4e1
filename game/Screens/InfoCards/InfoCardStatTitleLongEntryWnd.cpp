/*
 * Shows one wide statistics row, an icon with a label and a value, plus a tooltip on the row's
 * back. The constructor names the controls, loads the layout and takes the row's size from the
 * back. SetStat then fills the three inner controls, while both tooltip setters work on the back.
 * Each control is looked up before it is used, so a layout lacking one still serves the rest.
 */
#include "game/Screens/InfoCards/InfoCardStatTitleLongEntryWnd.h"

#include "engine/GUI/ToolTipData.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"
#include "game/Screens/ScreenPictures.h"

#include <string>

namespace
{
// The order must follow the CONTROL_ constants, because the constructor uses the position as the
// control number: position 2 is the label and position 3 the value.
constexpr const char* LONG_STAT_CONTROL_NAMES[CInfoCardStatTitleLongEntryWnd::CONTROL_COUNT] = {
    "InfoCard_Stat_Entry_Back",
    "InfoCard_Stat_Entry_Icon",
    // As in the short stat-title row: the label sits in "..._Value" and the
    // value in "..._Title".
    "InfoCard_Stat_Entry_Value",
    "InfoCard_Stat_Entry_Title",
};
} // namespace

CInfoCardStatTitleLongEntryWnd::CInfoCardStatTitleLongEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(LONG_STAT_CONTROL_NAMES[index], index);
    }
    // A row whose layout is missing stays empty: LoadRowLayout has said why.
    if (FAILED(LoadRowLayout(LAYOUT))) {
        return;
    }
    m_LayoutLoaded = true;
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // The back carries the breakdown card over the whole row.
    for (uint32_t index : {CONTROL_ICON, CONTROL_LABEL, CONTROL_VALUE}) {
        if (GetControl(index) != nullptr) {
            SetControlMouseTransparent(index, true, true);
        }
    }
}

CInfoCardStatTitleLongEntryWnd::~CInfoCardStatTitleLongEntryWnd() = default;

void CInfoCardStatTitleLongEntryWnd::SetStat(const char* icon, const char* label, const char* valueText)
{
    if (!m_LayoutLoaded) {
        return;
    }
    if (GetControl(CONTROL_ICON) != nullptr) {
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

void CInfoCardStatTitleLongEntryWnd::SetToolTipData(CToolTipData* toolTip)
{
    if (GetControl(CONTROL_BACK) != nullptr) {
        SetControlToolTip(CONTROL_BACK, toolTip);
    }
}

void CInfoCardStatTitleLongEntryWnd::SetToolTipText(const char* text)
{
    // Removal goes through the record setter with null, so null and "" take the same path and no
    // empty tooltip text is ever set.
    if (text == nullptr || text[0] == '\0') {
        SetToolTipData(nullptr);
        return;
    }
    if (GetControl(CONTROL_BACK) != nullptr) {
        SetControlToolTipText(CONTROL_BACK, text, TOOLTIP_WINDOW_BASIC);
    }
}
