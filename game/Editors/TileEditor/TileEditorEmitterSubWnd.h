#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CTileEditorViewWindow;
class Slider;

// The tile editor's emitter panel ("TileEditEmitterSubWnd"): the scale and
// position offset of the effect the view is placing or has selected, and
// the way to the particle editor (Edit and New both open it on the effect
// last picked in the emitter palette). The sliders run 0..100 with 50 in
// the middle; the scale slider gives 0.0 to 0.99. They reach the view only
// while it places or holds an effect.
//
// Made by the tile editor window without a parent, attached to its tools
// sheet, and given the view when the window has it.
//
// Threads: main thread.
class CTileEditorEmitterSubWnd : public classEditFieldWin
{
public:
    // The panel's texts, its title ("WindowTitle") among them.
    static constexpr const char* STRING_TABLE = "TileEditEmitterSubWnd";

    static constexpr uint32_t CONTROL_SHEET = 0;
    static constexpr uint32_t CONTROL_SCALE_TITLE = 1;
    static constexpr uint32_t CONTROL_SCALE = 2;
    static constexpr uint32_t CONTROL_OFFSET_X_TITLE = 3;
    static constexpr uint32_t CONTROL_OFFSET_X = 4;
    static constexpr uint32_t CONTROL_OFFSET_Y_TITLE = 5;
    static constexpr uint32_t CONTROL_OFFSET_Y = 6;
    static constexpr uint32_t CONTROL_OFFSET_Z_TITLE = 7;
    static constexpr uint32_t CONTROL_OFFSET_Z = 8;
    static constexpr uint32_t CONTROL_EDIT_TITLE = 9;
    static constexpr uint32_t CONTROL_EDIT = 10;
    static constexpr uint32_t CONTROL_NEW_TITLE = 11;
    static constexpr uint32_t CONTROL_NEW = 12;
    static constexpr uint32_t CONTROL_COUNT = 13;

    static constexpr int32_t SLIDER_CENTRE = 50;
    // The particle editor's popup and the return target that brings the
    // user back to the tile editor when it closes.
    static constexpr int32_t PARTICLE_EDITOR_POPUP = 34;
    static constexpr int32_t RETURN_TO_TILE_EDITOR = 4;

    // Names its layout; LoadResources or Initialize loads it.
    explicit CTileEditorEmitterSubWnd(MWin* parent);
    ~CTileEditorEmitterSubWnd() override;

    // Once: the controls, a reset, the texts.
    void Initialize() override;
    // The panel is made ready on its first poll.
    int PollResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Borrowed: the tile editor window's view, which outlives its panels.
    // A panel without its controls is set up first, so its neutral start is
    // written into no view.
    void SetView(CTileEditorViewWindow* view);
    CTileEditorViewWindow* GetView() const { return m_View; }

    // The four sliders at 50 (scale 0.5, no offset), then applied (to an
    // effect only).
    void ResetEmitterPanel();
    // The effect Edit and New open; null is taken as "".
    void SetEffectName(const char* name);
    const std::string& GetEffectName() const { return m_EffectName; }

    // The scale a slider value stands for: (100 - max(100 - value, 1)) / 100,
    // so 0.0 at 0 and 0.99 at both 99 and 100.
    static float ScaleFromSlider(int32_t value);

    // Borrowed; null before the controls exist or when the layout lacks one.
    Slider* GetScaleSlider() const { return m_ScaleSlider; }
    // axis 0 x, 1 y, 2 z; null out of range.
    Slider* GetOffsetSlider(uint32_t axis) const;

private:
    void SetupControls();
    void ApplyScale();
    void ApplyOffset();
    // With a view placing or holding an effect (modes 3 and 4).
    bool IsEditingEffect() const;
    void OpenEffectInParticleEditor();

    CTileEditorViewWindow* m_View = nullptr;   // borrowed
    Slider* m_ScaleSlider = nullptr;           // control 2; children of the layout
    Slider* m_OffsetSliders[3] = {nullptr, nullptr, nullptr};   // controls 4, 6, 8
    std::string m_EffectName;
};
