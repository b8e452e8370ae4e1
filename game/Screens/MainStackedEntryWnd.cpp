/*
 * Builds a list row for one unit, showing its portrait, a tooltip and, when the unit leads others,
 * the size of the group on a badge. The constructor binds the control names to their indexes,
 * loads the layout and then hands the unit to SetUnit, which swaps the held reference and redraws
 * the row. SetUnit also runs when the layout fails to load, so PeekUnit answers either way.
 */
#include "game/Screens/MainStackedEntryWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/UnitToolTipData.h"

#include <cstdio>
#include <string>

namespace
{
constexpr const char* STACKED_ENTRY_LAYOUT = "screens//MainStackedEntryWnd.zudedo";
constexpr const char* STACKED_ENTRY_CONTROL_NAMES[CMainStackedEntryWnd::CONTROL_COUNT] = {
    "Main_Scrolllist_Entry_Back", "Main_Scrolllist_Entry_Image", "Main_Scrolllist_Entry_Title",
    "Main_Scrolllist_Entry_Value_Back"};
} // namespace

CMainStackedEntryWnd::CMainStackedEntryWnd(CCustomListBox* list, CUnit* unit) : CCustomListBoxEntry(list)
{
    SetName("MainStackedEntryWnd");
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(STACKED_ENTRY_CONTROL_NAMES[index], index);
    }
    // The layout index finds a layout by its bare name, so the doubled
    // slash of this archive name resolves as any other.
    if (SUCCEEDED(LoadRowLayout(STACKED_ENTRY_LAYOUT))) {
        WarnMissingControls("CMainStackedEntryWnd", STACKED_ENTRY_CONTROL_NAMES, CONTROL_COUNT);
        if (MWin* back = GetControl(CONTROL_BACK)) {
            SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
        }
        if (GetControl(CONTROL_IMAGE) != nullptr) {
            SetMultilayerPictureFrameNumLayers(CONTROL_IMAGE, 1);
        }
        SetControlMouseTransparent(CONTROL_TITLE, true, false);
        SetControlMouseTransparent(CONTROL_VALUE_BACK, true, false);
    }
    SetUnit(unit);
}

CMainStackedEntryWnd::~CMainStackedEntryWnd()
{
    if (m_Unit != nullptr) {
        m_Unit->Release();
    }
}

void CMainStackedEntryWnd::SetUnit(CUnit* unit)
{
    // The new reference is taken before the old one is dropped; with the same unit passed again,
    // the reverse order could free it in between.
    if (unit != nullptr) {
        unit->AddRef();
    }
    if (m_Unit != nullptr) {
        m_Unit->Release();
    }
    m_Unit = unit;
    if (unit == nullptr) {
        return;
    }
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        std::string portrait;
        unit->GetPortraitImage(portrait);
        SetMultilayerPictureFrame(CONTROL_IMAGE, 0, portrait.c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
    const uint32_t members = unit->GetArmyMemberCount();
    // The count leaves out the unit itself, hence the added one below: 3 members show as "4". Both
    // 0 and uint32_t(-1) stand for a lone unit, which gets an empty text and no badge.
    const bool army = members != 0 && members != uint32_t(-1);
    if (GetControl(CONTROL_TITLE) != nullptr) {
        char text[24] = "";
        if (army) {
            std::snprintf(text, sizeof(text), "%ld", long(members) + 1);
        }
        SetStaticText(CONTROL_TITLE, text);
    }
    HideControl(CONTROL_VALUE_BACK, !army, false);
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        SmartPtr<CUnitToolTipData> toolTip(new CUnitToolTipData(unit, 0));
        SetControlToolTip(CONTROL_IMAGE, toolTip.Get());
    }
}

const char* CMainStackedEntryWnd::GetCountText() const
{
    const char* text = GetControl(CONTROL_TITLE) != nullptr ? GetStaticText(CONTROL_TITLE) : nullptr;
    return text != nullptr ? text : "";
}
