#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

// The tactical battle's hit and miss text ("TacticalHudWnd"): a text and its
// shadow copy, rendered into the combat texts' textures. Never shown as a
// screen: the HUD manager makes it on the first combat text, under the
// shell's root, and each combat text's task fills it before drawing it into
// that text's texture. The first window made is the program-wide
// GetTacticalHudWnd until it is deleted.
//
// Threads: as the HUD windows (created on the main thread, filled in the
// draw manager's task pass).
class CTacticalHudWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_SHADOW = 1;
    static constexpr uint32_t CONTROL_TEXT = 2;
    // The window is this wide whatever its layout says, its back two pixels
    // narrower and the texts four: a long text ("Critical Hit!") fits on one
    // line, centred, at the top of the texts' rectangles.
    static constexpr int32_t WINDOW_WIDTH = 600;
    static constexpr int32_t BACK_WIDTH = 598;
    static constexpr int32_t TEXT_WIDTH = 596;
    static constexpr int32_t TEXT_FORMAT = 1;

    explicit CTacticalHudWnd(MWin* parent);
    // Clears the global when it is this window.
    ~CTacticalHudWnd() override;

    // Once: the controls from the layout, then the width rule above (the
    // height stays the back's), then the base.
    void Initialize() override;
    // The base's, unless already loaded.
    void LoadResources() override;
    int PollResources() override;
    // A payload initialises an uninitialised window; the window shows
    // nothing of it.
    void SetMessageData(CMessageData* data) override;
    void OnFirstShow() override;
    // Consumes the mouse and button messages; nothing else.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The text into the shadow, then the text control.
    void SetHitMissText(const char* text);
    // The same: the combat-text task's name for it.
    void SetCombatText(const char* text) { SetHitMissText(text); }
};

// The first tactical HUD window made, while it lives; else null.
CTacticalHudWnd* GetTacticalHudWnd();
