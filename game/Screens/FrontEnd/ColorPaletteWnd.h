#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWinHandle.h"

#include <array>
#include <cstdint>

class MemManager;

// The colour picker's grid of 48 ready-made swatches ("ColorPaletteWnd").
// Layouts place it by its control type "ColorPalette" (RegisterUserType
// makes the control factory know it). Its swatches are buttons named
// "ColorPicker_Swatch_Color_1" .. "_48" anywhere below it; swatch n is
// tinted with colour n of the palette table. A click on a swatch tells the
// parent 0x8053 with the palette's id in the low half and the swatch's tint
// (A8R8G8B8) as the parameter.
//
// Ownership: the swatches are children (the tree deletes them); the
// handles read null for one deleted on its own.
//
// Threads: main thread.
class CColorPaletteWnd : public classEditFieldWin
{
public:
    static constexpr const char* USER_TYPE_NAME = "ColorPalette";
    static constexpr uint32_t SWATCH_COUNT = 48;
    // To the parent: a swatch was picked (param: its tint).
    static constexpr uint32_t MSG_SWATCH_PICKED = 0x8053;

    explicit CColorPaletteWnd(MWin* parent);

    // The control factory's maker for the user type: a palette under the
    // parent with the given id.
    static MWin* Create(MWin* parent, MemManager* pool, uint16_t id);
    // S_OK when registered now; E_FAIL when the name is taken already
    // (the first registration stays).
    static HRESULT RegisterUserType();
    // The table colour of swatch 1..48 (opaque); all bits set outside.
    static uint32_t GetSwatchColor(uint32_t swatch);

    // Once: the controls from the layout, the swatches found and tinted.
    // A swatch the layout lacks keeps its colour but shows nowhere.
    void Initialize() override;
    // The base's loading, then Initialize once the layout is there.
    void LoadResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Swatch 1..48; null for a swatch the layout lacks or outside.
    MWin* GetSwatch(uint32_t swatch) const;

private:
    std::array<CMWinHandle, SWATCH_COUNT> m_Swatches;
};
