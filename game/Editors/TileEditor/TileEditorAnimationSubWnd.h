#pragma once

#include "game/Editors/TileEditor/TileEditorPanelControls.h"

#include <cstdint>

class CTileDesignObject;
class Slider;

// The tile editor's animation panel ("TileEditAnimationSubWnd"): the
// turning speed of the placed or selected object about x, y and z, one
// slider each. A slider's 0..100 spans -4 pi to 4 pi radians per second,
// 50 standing still. Every change goes straight to the view.
//
// Made by the tile editor window without a parent, attached to its tools
// sheet, and given the view when the window has it.
//
// Threads: main thread.
class CTileEditorAnimationSubWnd : public CTileEditorToolPanel
{
public:
    // The panel's texts, its title ("WindowTitle") among them.
    static constexpr const char* STRING_TABLE = "TileEditAnimationSubWnd";

    static constexpr uint32_t CONTROL_SHEET = 0;
    static constexpr uint32_t CONTROL_X_TITLE = 1;
    static constexpr uint32_t CONTROL_X = 2;
    static constexpr uint32_t CONTROL_Y_TITLE = 3;
    static constexpr uint32_t CONTROL_Y = 4;
    static constexpr uint32_t CONTROL_Z_TITLE = 5;
    static constexpr uint32_t CONTROL_Z = 6;
    static constexpr uint32_t CONTROL_COUNT = 7;

    static constexpr int32_t SLIDER_CENTRE = 50;
    // Radians per second at either end of a slider (4 pi).
    static constexpr float MAX_SPEED = 12.566371f;

    // Names its layout; LoadResources or Initialize loads it.
    explicit CTileEditorAnimationSubWnd(MWin* parent);
    ~CTileEditorAnimationSubWnd() override;

    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The three sliders centred (still), then applied.
    void ResetAnimationPanel();
    // The sliders show the object's turning speed (null, or a missing
    // slider, does nothing).
    void RefreshFromObject(CTileDesignObject* object);

    // Radians per second of a slider value, and the (truncated) slider
    // value that shows a speed: 2 pi shows 75.
    static float SpeedFromSlider(int32_t value);
    static int32_t SliderFromSpeed(float speed);

    // axis 0 x, 1 y, 2 z; borrowed; null out of range or when missing.
    Slider* GetSlider(uint32_t axis) const;

private:
    // Once: the controls, a reset, the texts.
    void SetupControls() override;
    void ApplyRotationSpeed();

    Slider* m_Sliders[3] = {nullptr, nullptr, nullptr};   // controls 2, 4, 6; children of the layout
};
