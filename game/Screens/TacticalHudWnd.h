#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

// The tactical battle's hit and miss text ("TacticalHudWnd"): a text and its
// shadow copy, rendered into the combat texts' textures. Only the part the
// combat texts use is here: the layout and the text setter.
//
// Threads: as the HUD windows (created on the main thread, filled in the
// draw manager's task pass).
class CTacticalHudWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_SHADOW = 1;
    static constexpr uint32_t CONTROL_TEXT = 2;

    explicit CTacticalHudWnd(MWin* parent);

    // Once: the controls from the layout, the window sized from its
    // background, then the base.
    void Initialize() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The text into static texts 2 and 1.
    void SetCombatText(const char* text);
};
