/*
 * Fills one row of icon, title and value, either from a named unit stat or from plain texts.
 * SetStat looks the stat up and SetRow takes its texts as given; both end in SetTexts and
 * SetToolTips, so a reused row gets its icon, texts and tooltips replaced together. Null texts
 * become empty ones, and controls the layout lacks are skipped.
 */
#include "game/Screens/MainUnitVitalsEntryWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/ToolTipData.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"

namespace
{
constexpr const char* VITALS_ENTRY_LAYOUT = "screens/MainContextVitalsEntryWnd.zudedo";
constexpr const char* VITALS_ENTRY_CONTROL_NAMES[CMainUnitVitalsEntryWnd::CONTROL_COUNT] = {
    "Main_Context_Vitals_Entry_Back", "Main_Context_Vitals_Entry_Title", "Main_Context_Vitals_Entry_Value",
    "Main_Context_Vitals_Entry_Icon"};
} // namespace

CMainUnitVitalsEntryWnd::CMainUnitVitalsEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("MainUnitVitalsEntryWnd");
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(VITALS_ENTRY_CONTROL_NAMES[index], index);
    }
    // Without the layout the row stays usable but blank: the setters skip missing controls and the
    // getters return "".
    if (FAILED(LoadRowLayout(VITALS_ENTRY_LAYOUT))) {
        return;
    }
    WarnMissingControls("CMainUnitVitalsEntryWnd", VITALS_ENTRY_CONTROL_NAMES, CONTROL_COUNT);
    if (MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
}

void CMainUnitVitalsEntryWnd::SetTexts(const char* title, const char* value, const char* icon)
{
    if (GetControl(CONTROL_ICON) != nullptr) {
        SetPictureFrame(CONTROL_ICON, icon != nullptr ? icon : "", true);
    }
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, title != nullptr ? title : "");
    }
    if (GetControl(CONTROL_VALUE) != nullptr) {
        SetStaticText(CONTROL_VALUE, value != nullptr ? value : "");
    }
}

void CMainUnitVitalsEntryWnd::SetToolTips(const char* toolTip, CToolTipData* card)
{
    for (uint32_t index : {CONTROL_TITLE, CONTROL_VALUE, CONTROL_ICON}) {
        if (GetControl(index) == nullptr) {
            continue;
        }
        // One card is shared by the three controls; the text is used only when there is no card.
        if (card != nullptr) {
            SetControlToolTip(index, card);
        } else {
            SetControlToolTipText(index, toolTip != nullptr ? toolTip : "", TOOLTIP_WINDOW_BASIC);
        }
    }
}

void CMainUnitVitalsEntryWnd::SetStat(const char* statName, const char* value, const char* toolTip,
                                      CToolTipData* card, const char* icon)
{
    SmartPtr<CUnitStatType> stat;
    stat.Attach(FindUnitStatType(statName));
    // A reused row still shows its last stat, so an unknown name blanks it instead of just
    // returning.
    if (!stat) {
        SetTexts("", "", "");
        SetToolTips("", nullptr);
        return;
    }
    // An empty icon counts as none given: "" picks the stat's own icon, while a file name replaces
    // it.
    const char* shownIcon = icon != nullptr && icon[0] != '\0' ? icon : stat->GetIcon().c_str();
    SetTexts(stat->GetDisplayName().c_str(), value, shownIcon);
    SetToolTips(toolTip, card);
}

void CMainUnitVitalsEntryWnd::SetRow(const char* title, const char* value, const char* icon, const char* toolTip)
{
    SetTexts(title, value, icon);
    SetToolTips(toolTip, nullptr);
}

const char* CMainUnitVitalsEntryWnd::GetTitleText() const
{
    const char* text = GetControl(CONTROL_TITLE) != nullptr ? GetStaticText(CONTROL_TITLE) : nullptr;
    return text != nullptr ? text : "";
}

const char* CMainUnitVitalsEntryWnd::GetValueText() const
{
    const char* text = GetControl(CONTROL_VALUE) != nullptr ? GetStaticText(CONTROL_VALUE) : nullptr;
    return text != nullptr ? text : "";
}

const char* CMainUnitVitalsEntryWnd::GetToolTipText() const
{
    // SetToolTips gives the three controls the same tooltip, so the value control answers for the
    // row.
    MWin* value = GetControl(CONTROL_VALUE);
    CToolTipData* data = value != nullptr ? value->GetToolTipData() : nullptr;
    return data != nullptr ? data->GetText().c_str() : "";
}
