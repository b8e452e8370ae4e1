/*
 * Fills one list row with what a battle did to a unit. The constructor names the controls, loads
 * the layout and sets the pictures that do not depend on the unit; SetUnit then writes the name
 * and numbers and chooses between the dead overlay and the experience. Controls are checked before
 * they are written, so a layout that lacks one loses only that field.
 */
#include "game/Screens/Popups/BattleResolutionXPEntryWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "game/Objects/Unit.h"
#include "game/Screens/MedallionBox.h"

#include <cstdio>

namespace
{
// A name's position is its control number, so the order must match EControl.
constexpr const char* XP_ROW_CONTROL_NAMES[CBattleResolutionXPEntryWnd::CONTROL_COUNT] = {
    "Battle_XP_Entry_Back",         "Battle_XP_Entry_Medallion_Entry", "Battle_XP_Entry_Medallion_Dead",
    "Battle_XP_Entry_Level_Title",  "Battle_HP_Entry_Status2",         "Battle_XP_Entry_Title",
    "Battle_HP_Image",              "Battle_HP_Status_Value",          "Battle_Damage_Image",
    "Battle_Damage_Entry_Value",    "Battle_XP_Image",                 "Battle_XP_Value",
};

constexpr const char* XP_ROW_HEALTH_ICON = "Gfx//Icons//Health_Icon.png";
constexpr const char* XP_ROW_DAMAGE_ICON = "Gfx//Icons//Icon_Sword.png";
constexpr const char* XP_ROW_EXPERIENCE_ICON = "Gfx//Icons//Crown_Icon.png";
constexpr const char* XP_ROW_DEAD_OVERLAY = "Gfx//ScreensMedallions//Medallion_Dead.png";

void SetXPRowNumber(CBattleResolutionXPEntryWnd& row, uint32_t control, int32_t value)
{
    if (row.GetControl(control) == nullptr) {
        return;
    }
    // Sixteen bytes hold any 32-bit number: the longest, -2147483648, takes 11 characters and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    row.SetStaticText(control, text);
}
} // namespace

CBattleResolutionXPEntryWnd::CBattleResolutionXPEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("BattleInitiationXPEntryWnd");
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(XP_ROW_CONTROL_NAMES[index], index);
    }
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CBattleResolutionXPEntryWnd", XP_ROW_CONTROL_NAMES, CONTROL_COUNT);
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEDALLION))) {
        medallion->Initialize();
    }
    if (GetControl(CONTROL_DEAD) != nullptr) {
        SetPictureFrame(CONTROL_DEAD, XP_ROW_DEAD_OVERLAY, true);
        // The overlay stays hidden until SetUnit finds the unit dead.
        HideControl(CONTROL_DEAD, true, false);
    }
    if (GetControl(CONTROL_HP_IMAGE) != nullptr) {
        SetPictureFrame(CONTROL_HP_IMAGE, XP_ROW_HEALTH_ICON, true);
    }
    if (GetControl(CONTROL_DAMAGE_IMAGE) != nullptr) {
        SetPictureFrame(CONTROL_DAMAGE_IMAGE, XP_ROW_DAMAGE_ICON, true);
    }
}

CBattleResolutionXPEntryWnd::~CBattleResolutionXPEntryWnd() = default;

void CBattleResolutionXPEntryWnd::SetUnit(CUnit* unit, int32_t startHitPoints, int32_t finalHitPoints,
                                          int32_t experience)
{
    if (unit == nullptr) {
        return;
    }
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetStaticText(CONTROL_NAME, unit->GetName().c_str());
    }
    SetXPRowNumber(*this, CONTROL_LEVEL, unit->GetLevel());
    // The change is signed: a start of 20 and an end of 14 show as -6, and healing beyond the
    // start shows as a positive number without a plus sign.
    SetXPRowNumber(*this, CONTROL_HP_VALUE, finalHitPoints - startHitPoints);
    SetXPRowNumber(*this, CONTROL_DAMAGE_VALUE, unit->GetBattleDamageDealt());
    // Below 1 is as dead as 0: a fallen unit earns nothing, whatever the
    // battle left in its counter.
    const bool dead = finalHitPoints <= 0;
    if (GetControl(CONTROL_DEAD) != nullptr) {
        HideControl(CONTROL_DEAD, !dead, false);
    }
    // The experience icon is set here and not in the constructor, so a fallen unit's row is given
    // neither icon nor number.
    if (!dead) {
        SetXPRowNumber(*this, CONTROL_XP_VALUE, experience);
        if (GetControl(CONTROL_XP_IMAGE) != nullptr) {
            SetPictureFrame(CONTROL_XP_IMAGE, XP_ROW_EXPERIENCE_ICON, true);
        }
    }
    // The cast gives null for a missing control or one of another type, and the portrait is then
    // skipped.
    if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEDALLION))) {
        medallion->SetUnit(unit);
    }
}
