#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "game/hud/HUDYieldMap.h"

#include <cstdint>

class CCustomListBox;

// The badge over a map tile that shows its yields: one row, made anew at
// each fill, with grain and materials (and essence when the tile gives
// some). The window takes the size of its row, so the HUD manager requests
// the texture only after filling it.
//
// Threads: as CUnitHPHUDWnd.
class CTileYieldHUDWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_GRID = 1;

    explicit CTileYieldHUDWnd(MWin* parent);

    void Initialize() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // The two row layouts and the big-icon entry's, with their texture
    // packs, first, once.
    void LoadResources() override;
    // 0 until those three packs are loaded, then the base's answer.
    int PollResources() override;
    // The grid's rows go, then the base.
    void ReleaseResources() override;

    // Nothing without the grid; an empty map leaves the grid empty.
    void SetYields(const HUDYieldMap& yields);

    CCustomListBox* GetGrid() const { return m_Grid; }

private:
    CCustomListBox* m_Grid = nullptr;   // borrowed: a control of this window
    bool m_RowPacksQueued = false;
};
