#pragma once

#include "game/Editors/TileEditor/TileEditorPanelControls.h"

#include <cstdint>
#include <string>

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
class CTileEditorEmitterSubWnd : public CTileEditorSliderPanel
{
public:
    // The panel's texts, its title ("WindowTitle") among them.
    static constexpr const char* STRING_TABLE = "TileEditEmitterSubWnd";

    // Controls 0 to 8 (sheet, scale, offsets) are the slider panel's.
    static constexpr uint32_t CONTROL_EDIT_TITLE = 9;
    static constexpr uint32_t CONTROL_EDIT = 10;
    static constexpr uint32_t CONTROL_NEW_TITLE = 11;
    static constexpr uint32_t CONTROL_NEW = 12;
    static constexpr uint32_t CONTROL_COUNT = 13;

    // The scale slider's middle, as the offsets'.
    static constexpr int32_t SLIDER_CENTRE = OFFSET_SLIDER_CENTRE;
    // The particle editor's popup and the return target that brings the
    // user back to the tile editor when it closes.
    static constexpr int32_t PARTICLE_EDITOR_POPUP = 34;
    static constexpr int32_t RETURN_TO_TILE_EDITOR = 4;

    // Names its layout; LoadResources or Initialize loads it.
    explicit CTileEditorEmitterSubWnd(MWin* parent);
    ~CTileEditorEmitterSubWnd() override;

    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The four sliders at 50 (scale 0.5, no offset), then applied (to an
    // effect only).
    void ResetEmitterPanel();
    // The effect Edit and New open; null is taken as "".
    void SetEffectName(const char* name);
    const std::string& GetEffectName() const { return m_EffectName; }

    // The scale a slider value stands for: (100 - max(100 - value, 1)) / 100,
    // so 0.0 at 0 and 0.99 at both 99 and 100.
    static float ScaleFromSlider(int32_t value);

private:
    // Once: the controls, a reset, the texts.
    void SetupControls() override;
    void ApplyScale() override;
    // The sliders write to an effect only.
    bool CanApplyToView() const override { return IsEditingEffect(); }
    // With a view placing or holding an effect (modes 3 and 4).
    bool IsEditingEffect() const;
    void OpenEffectInParticleEditor();

    std::string m_EffectName;
};
