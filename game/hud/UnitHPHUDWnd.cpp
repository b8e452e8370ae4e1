/*
 * Shows a unit's hit points as a bar whose fill follows the current points, whose tint tells the
 * local player's units from others, and whose width grows with the maximum. SetUnit applies all of
 * this at once. The width comes from free functions that need no window, so it can be worked out
 * before one is filled.
 */
#include "game/hud/UnitHPHUDWnd.h"

#include "engine/GUI/LayoutCache.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Shell/GameGlobals.h"
#include "game/hud/HUDWndSupport.h"

#include <algorithm>

namespace
{
constexpr uint32_t HP_BAR_MIN_WIDTH = 40;
constexpr uint32_t HP_BAR_MAX_WIDTH = 180;
constexpr uint32_t HP_BAR_LOCAL_GREEN = 0xFF2DCB10u;   // 45, 203, 16
constexpr uint32_t HP_BAR_OTHER_RED = 0xFFDC2813u;     // 220, 40, 19

uint32_t HPBarMaximumHitPoints(const CTacticalUnit& unit)
{
    // A negative maximum counts as 0; cast directly, -1 would become 4294967295 and give the
    // widest bar.
    return uint32_t(std::max(unit.GetMaxHitPoints(), 0));
}
} // namespace

CUnitHPHUDWnd::CUnitHPHUDWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("UnitHPHUDWnd");
    SetLayoutFile("screens/TacticalHPHUDWnd.zudedo");
}

void CUnitHPHUDWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetControlName("Tactical_HP_Hud_Back", CONTROL_BACK);
    SetControlName("Tactical_HP_Hud_Frame", CONTROL_FRAME);
    SetControlName("Tactical_HP_Hud_Status", CONTROL_STATUS);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    // Without this control the window keeps the size it had.
    if (MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    classEditFieldWin::Initialize();
}

intptr_t CUnitHPHUDWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    return HUDWndHandleMessage(message);
}

void CUnitHPHUDWnd::SetUnit(CTacticalUnit* unit)
{
    // A null unit leaves the bar showing what it did before.
    if (unit == nullptr) {
        return;
    }
    SetControlRange(CONTROL_STATUS, int32_t(HPBarMaximumHitPoints(*unit)), 0);
    SetControlValue(CONTROL_STATUS, unit->GetHitPoints());
    EnableTint(true);
    SetControlTintColor(CONTROL_STATUS, IsLocalPlayer(unit->GetOwner()) ? HP_BAR_LOCAL_GREEN : HP_BAR_OTHER_RED,
                        false);
    FitWidthToHitPoints(unit);
}

void CUnitHPHUDWnd::FitWidthToHitPoints(CTacticalUnit* unit)
{
    // Only the width changes with the unit: the height is kept and the position is set to 0, 0.
    SetRectAndRelayout(int32_t(GetUnitHPBarWidth(unit)), GetHeight(), 0, 0);
}

// The minimum of 40 plus 140 for every 300 hit points, rounded down and capped at 180. A maximum
// of 100 gives 40 + 14000 / 300 = 86; 300 reaches 180, and larger ones stay there.
uint32_t GetUnitHPBarWidthForHitPoints(uint32_t maximumHitPoints)
{
    // 64 bits, so that no maximum wraps round to a short bar.
    const uint64_t width = HP_BAR_MIN_WIDTH + (uint64_t(maximumHitPoints) * 140u) / 300u;
    return uint32_t(std::min<uint64_t>(width, HP_BAR_MAX_WIDTH));
}

uint32_t GetUnitHPBarWidth(const CTacticalUnit* unit)
{
    // No unit gives 40, the same as a maximum of 0.
    return unit != nullptr ? GetUnitHPBarWidthForHitPoints(HPBarMaximumHitPoints(*unit)) : HP_BAR_MIN_WIDTH;
}
