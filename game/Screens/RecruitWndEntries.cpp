/*
 * Builds the list rows that show a recruit's equipment and perks. Item and improvement rows share
 * one layout loader and one display function, so they look alike and differ only in where picture,
 * name and description come from; they are built empty and filled by their setters, which may be
 * called again. The perk row instead receives its option in the constructor and is completed
 * there, with an information card as its tooltip.
 */
#include "game/Screens/RecruitWndEntries.h"

#include "engine/Core/DebugLog.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ImprovementType.h"
#include "game/Screens/InfoCards/AbilityBonusOptionInfoCard.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/ScreenPictures.h"

#include <new>
#include <string>

namespace
{
constexpr const char* RECRUIT_EQUIPMENT_ROW_LAYOUT = "screens/RecruitEquipmentEntryWnd.zudedo";

// Serves both equipment row classes while using the item row's control numbers. The improvement
// row declares the same values (0, 1 and 2), and the two sets must stay equal.
void LoadRecruitEquipmentRow(CCustomListBoxEntry& row)
{
    row.SetControlName("Recruit_Equipment_Entry_Back", CRecruitWndItemEntry::CONTROL_BACK);
    row.SetControlName("Recruit_Equipment_Entry_Image", CRecruitWndItemEntry::CONTROL_PICTURE);
    row.SetControlName("Recruit_Equipment_Entry_Name", CRecruitWndItemEntry::CONTROL_NAME);
    // On failure the row keeps its previous size, as there is no back to measure.
    if (FAILED(row.LoadRowLayout(RECRUIT_EQUIPMENT_ROW_LAYOUT))) {
        return;
    }
    if (const MWin* back = row.GetControl(CRecruitWndItemEntry::CONTROL_BACK)) {
        row.SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
}

void ShowRecruitEquipment(CCustomListBoxEntry& row, const char* what, const std::string& picture,
                          const std::string& name, const std::string& description)
{
    const std::string resolved = ResolveScreenPicture(what, picture);
    row.SetPictureFrame(CRecruitWndItemEntry::CONTROL_PICTURE, resolved.c_str(), true);
    row.SetStaticText(CRecruitWndItemEntry::CONTROL_NAME, name.c_str());
    // Back and picture get the same tooltip, so it appears over either. An empty description falls
    // back to the name; in an emptied row both are empty, which overwrites the former tooltip
    // text.
    for (uint32_t control : {CRecruitWndItemEntry::CONTROL_BACK, CRecruitWndItemEntry::CONTROL_PICTURE}) {
        row.SetControlToolTipText(control, !description.empty() ? description.c_str() : name.c_str(), TOOLTIP_WINDOW_BASIC);
    }
}
} // namespace

CRecruitWndItemEntry::CRecruitWndItemEntry(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("RecruitWndItemEntry");
    LoadRecruitEquipmentRow(*this);
}

void CRecruitWndItemEntry::SetItemType(CGameItemType* item)
{
    m_Item = item;
    if (item == nullptr) {
        // Emptying goes through the same function as filling, so picture, name and tooltip of the
        // previous item are all replaced.
        ShowRecruitEquipment(*this, "RecruitWndItemEntry", std::string(), std::string(), std::string());
        return;
    }
    const char* icon = item->GetIconFile(nullptr);
    // A null icon becomes an empty string first, because a std::string must not be built from a
    // null pointer.
    ShowRecruitEquipment(*this, "RecruitWndItemEntry", icon != nullptr ? icon : "", item->GetDisplayName(),
                         item->GetDescription());
}

CRecruitWndImprovementEntry::CRecruitWndImprovementEntry(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("RecruitWndImprovementEntry");
    LoadRecruitEquipmentRow(*this);
}

void CRecruitWndImprovementEntry::SetImprovementType(CImprovementType* improvement, const CFactionConfig* faction)
{
    m_Improvement = improvement;
    if (improvement == nullptr) {
        ShowRecruitEquipment(*this, "RecruitWndImprovementEntry", std::string(), std::string(), std::string());
        return;
    }
    // Without a faction the style is null, and the improvement type picks its icon from that.
    const char* style = faction != nullptr ? faction->GetBuildingStyle() : nullptr;
    ShowRecruitEquipment(*this, "RecruitWndImprovementEntry", improvement->GetDrawnIcon(style),
                         improvement->GetDisplayName(), improvement->GetDescription());
}

CRecruitWndAbilityEntry::CRecruitWndAbilityEntry(CCustomListBox* list, CAbilityBonusOption* option, CUnit* unit)
    : CCustomListBoxEntry(list)
{
    // A name's position is its control number: index 0 is CONTROL_BACK and index 1 is
    // CONTROL_ICON. A new control needs its name at the matching place.
    static constexpr const char* CONTROL_NAMES[CONTROL_COUNT] = {"Recruit_Abilities_Entry_Back",
                                                                 "Recruit_Abilities_Entry_Icon"};
    SetName(WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(CONTROL_NAMES[index], index);
    }
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CRecruitWndAbilityEntry", CONTROL_NAMES, CONTROL_COUNT);
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // Tested only after the size is set, so a row without an option still takes up its normal
    // space in the list.
    if (option == nullptr) {
        return;
    }
    if (GetControl(CONTROL_ICON) != nullptr) {
        SetPictureFrame(CONTROL_ICON, ResolveScreenPicture(WINDOW_NAME, option->GetIcon()).c_str(), true);
    }
    // One card serves both controls. If its allocation fails, the non-throwing new gives null and
    // the row keeps its picture but has no tooltip. The local pointer drops its reference when the
    // constructor ends, and the row stores none.
    SmartPtr<CAbilityBonusOptionInfoCard> card(new (std::nothrow) CAbilityBonusOptionInfoCard(option, unit));
    if (!card) {
        return;
    }
    for (uint32_t control : {CONTROL_BACK, CONTROL_ICON}) {
        if (GetControl(control) != nullptr) {
            SetControlToolTip(control, card.Get());
        }
    }
}

CRecruitWndAbilityEntry::~CRecruitWndAbilityEntry() = default;
