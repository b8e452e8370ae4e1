#pragma once

#include "game/Editors/TileEditor/TileEditorPanelControls.h"

#include <cstdint>

class CDial;
class CTileDesignObject;

// The tile editor's transform panel ("TileEditTransformSubWnd"): the scale,
// the position offset and the three rotation angles of the object the view
// is placing or has selected. Every change goes straight to the view, which
// applies it to its selection. The sliders run 0..100 with 50 in the
// middle; the scale slider's 100 is 4 times the model's size, 25 its own.
// The dials hold degrees and are read and written in radians.
//
// Made by the tile editor window without a parent, attached to its tools
// sheet, and given the view when the window has it.
//
// Threads: main thread.
class CTileEditorTransformSubWnd : public CTileEditorSliderPanel
{
public:
    // The panel's texts, its title ("WindowTitle") among them.
    static constexpr const char* STRING_TABLE = "TileEditorTransformSubWnd";

    // Controls 0 to 8 (sheet, scale, offsets) are the slider panel's.
    static constexpr uint32_t CONTROL_ROTATE_X_TITLE = 9;
    static constexpr uint32_t CONTROL_ROTATE_X = 10;
    static constexpr uint32_t CONTROL_ROTATE_Y_TITLE = 11;
    static constexpr uint32_t CONTROL_ROTATE_Y = 12;
    static constexpr uint32_t CONTROL_ROTATE_Z_TITLE = 13;
    static constexpr uint32_t CONTROL_ROTATE_Z = 14;
    static constexpr uint32_t CONTROL_COUNT = 15;

    static constexpr int32_t SCALE_SLIDER_MAX = 100;
    // The slider value of the model's own size (scale 1.0).
    static constexpr int32_t SCALE_SLIDER_NEUTRAL = 25;
    static constexpr float MIN_SCALE = 0.05f;
    // The dials' snap before the options choose one, in degrees.
    static constexpr uint32_t DEFAULT_DIAL_SNAP = 5;
    // The dials' pointer: opaque dark red (ARGB).
    static constexpr uint32_t DIAL_POINTER_COLOR = 0xFF830000u;

    // Names its layout; LoadResources or Initialize loads it.
    explicit CTileEditorTransformSubWnd(MWin* parent);
    ~CTileEditorTransformSubWnd() override;

    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Scale slider 25, offsets 50, every dial at 0 with its pointer colour,
    // the snap last set (5 degrees before any) and the right-click mirror;
    // then all three applied.
    void ResetTransformPanel();
    // The panel shows the object (null does nothing): its scale, its
    // rotation, the offsets centred; the view's offset is reset so the
    // centred sliders stand for where the object is now.
    void RefreshFromObject(CTileDesignObject* object);
    // Every present dial snaps to multiples of degrees (0: no snapping);
    // kept for the dials' later resets.
    void SetDialSnap(uint32_t degrees);
    uint32_t GetDialSnap() const { return m_DialSnap; }

    // The scale a slider value stands for: value / 100 * 4, at least 0.05.
    static float ScaleFromSlider(int32_t value);
    // The slider value that shows a scale: truncated, as the view's scale
    // is shown (1.3 shows 32).
    static int32_t SliderFromScale(float scale);
    // The limits of the view's wheel scaling.
    static float GetScaleMinimum() { return 0.01f; }
    static float GetScaleMaximum() { return 4.0f; }

    // Borrowed; null before the controls exist or when the layout lacks one.
    // axis 0 x, 1 y, 2 z; null out of range.
    CDial* GetDial(uint32_t axis) const;

private:
    // Once: the controls, the scale slider's range, a reset (which the view
    // hears when it is already given), the texts.
    void SetupControls() override;
    void ApplyScale() override;
    void ApplyRotation();

    CDial* m_Dials[3] = {nullptr, nullptr, nullptr};   // controls 10, 12, 14; children of the layout
    uint32_t m_DialSnap = DEFAULT_DIAL_SNAP;   // degrees
};
