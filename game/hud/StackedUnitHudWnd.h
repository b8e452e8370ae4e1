#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CMedallionBox;
class CPlayer;

// The badge over a stack of units (how many, on a crest in the owner's
// faction colour) and, with the same window, the badge over an immobilized
// unit (a medallion in place of count and crest). The HUD manager fills it
// with SetStack or SetImmobilized and renders it into the badge's texture.
//
// Threads: as CUnitHPHUDWnd.
class CStackedUnitHudWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_CONTAINER = 0;
    static constexpr uint32_t CONTROL_CREST_TINT = 1;
    static constexpr uint32_t CONTROL_TITLE = 2;
    static constexpr uint32_t CONTROL_MEDALLION = 3;
    // The crest of a stack without a player: (0.3, 0.3, 0.3, 1.0).
    static constexpr uint32_t NO_PLAYER_GREY = 0xFF4D4D4Du;

    explicit CStackedUnitHudWnd(MWin* parent);

    // Once: the controls from the layout (the medallion box a control type
    // of its own), the window sized from the container, then the base.
    void Initialize() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The count on the crest; a null player gives the grey crest.
    void SetStack(uint32_t count, const CPlayer* player);
    // "Imobleized.png" in its medallion frame; count and crest hidden.
    void SetImmobilized();

    // Null without the control.
    CMedallionBox* GetMedallionBox() const;
};
