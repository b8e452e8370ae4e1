#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CTacticalUnit;

// The hit-point bar drawn over a unit in a tactical battle: a background, a
// frame and a status bar whose range is the unit's maximum hit points and
// whose fill its current ones, green for the local player's units and red
// for the others. The bar's width grows with the maximum (GetUnitHPBarWidth),
// so a tough unit shows a long bar.
//
// One window serves every unit: the HUD manager fills it for one unit and
// renders it into that unit's texture. It is never shown and swallows the
// mouse messages a shown window would get.
//
// Threads: filled where the draw manager runs its tasks (main or graphics
// thread); created on the main thread.
class CUnitHPHUDWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_FRAME = 1;
    static constexpr uint32_t CONTROL_STATUS = 2;

    explicit CUnitHPHUDWnd(MWin* parent);

    // Once: the controls from the layout, the window sized from the
    // background, then the base.
    void Initialize() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Null does nothing.
    void SetUnit(CTacticalUnit* unit);
    // GetUnitHPBarWidth by the current height, at 0, 0.
    void FitWidthToHitPoints(CTacticalUnit* unit);
};

// 40 + maximum x 140 / 300 in unsigned arithmetic, held to 40..180.
uint32_t GetUnitHPBarWidthForHitPoints(uint32_t maximumHitPoints);
// The same for the unit's maximum hit points; 40 for null.
uint32_t GetUnitHPBarWidth(const CTacticalUnit* unit);
