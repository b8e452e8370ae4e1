#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CColorPaletteWnd;
class Slider;

// What a screen that opens the colour picker implements to hear the colour
// picked: red, green, blue and alpha in 0..1. Called on Apply with the
// mixed colour and on Cancel with the starting one, so a screen that
// followed the colour live gets it back.
// The custom faction editor's colour row (CCustomizeFactionColorEntryWnd)
// implements it: it places the picker beside its swatch, queues kind 9,
// becomes the target and gives its swatch's tint as current and new colour.
class IColorPickTarget
{
public:
    virtual void OnColorPicked(float red, float green, float blue, float alpha) = 0;

protected:
    ~IColorPickTarget() = default;
};

// The colour picker (popup kind 9, "ColorPickerWnd"): a small floating
// window in which the player mixes a colour on red, green and blue sliders
// or takes one of the palette's 48 swatches, sees it beside the colour he
// started from, and applies or cancels. There is one, made hidden by the
// shell under the root and registered as the kind's window; it has no
// message data: the opener queues kind 9, places it and sets the colours,
// the channel name and the target directly (OpenColorPicker).
//
// Colours are A8R8G8B8. Both start as opaque white and stay from one
// opening to the next until an opener sets them.
//
// Ownership: the controls are children (the tree deletes them); the slider
// and palette pointers borrow them. The target is borrowed: a screen that
// goes while it is the target clears it first (SetColorTarget(nullptr)).
//
// Threads: main thread.
class CColorPickerWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_MIXER_TITLE = 1;
    static constexpr uint32_t CONTROL_CURRENT_COLOR = 2;
    static constexpr uint32_t CONTROL_NEW_COLOR = 3;
    static constexpr uint32_t CONTROL_RED_BACK = 4;
    static constexpr uint32_t CONTROL_RED_VALUE = 5;
    static constexpr uint32_t CONTROL_BLUE_BACK = 6;
    static constexpr uint32_t CONTROL_BLUE_VALUE = 7;
    static constexpr uint32_t CONTROL_GREEN_BACK = 8;
    static constexpr uint32_t CONTROL_GREEN_VALUE = 9;
    static constexpr uint32_t CONTROL_PALETTE = 10;
    static constexpr uint32_t CONTROL_CANCEL = 11;
    static constexpr uint32_t CONTROL_APPLY = 12;
    // The background; gives the window its size.
    static constexpr uint32_t CONTROL_BACKGROUND = 13;
    // The sliders inside the backs, in the table so that their value
    // reports come as 0x8301 with an index, and the channels' labels.
    static constexpr uint32_t CONTROL_RED_SLIDER = 14;
    static constexpr uint32_t CONTROL_GREEN_SLIDER = 15;
    static constexpr uint32_t CONTROL_BLUE_SLIDER = 16;
    static constexpr uint32_t CONTROL_RED_LABEL = 17;
    static constexpr uint32_t CONTROL_GREEN_LABEL = 18;
    static constexpr uint32_t CONTROL_BLUE_LABEL = 19;

    static constexpr uint32_t OPAQUE_WHITE = 0xFFFFFFFFu;
    // A slider's value report as the window's table turns it.
    static constexpr uint32_t MSG_SLIDER_MOVED = 0x8301;

    // Registers as the popup kind's window and as the one picker.
    explicit CColorPickerWnd(MWin* parent);
    ~CColorPickerWnd() override;

    // Once: the controls from the layout; the window takes control 13's
    // size; sliders 0..255; the texts.
    void Initialize() override;
    // Shown from hidden: the palette too, both swatches tinted, the sliders
    // and numbers from the new colour.
    void Show() override;
    // The palette's readiness; 0 without a palette.
    int AreResourcesReady() override;
    // The picker's layout and textures, then OnResourcesLoaded once the
    // layout is there. A picker without a palette that can ever load gives
    // its layout up (logged once), so that the popup manager drops kind 9
    // instead of waiting for ever.
    void LoadResources() override;
    // Once: Initialize when needed; the palette asked to load.
    virtual void OnResourcesLoaded();
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // Escape cancels and Enter applies, as the buttons do.
    int OnCancel(MWin* sender, int32_t command, int32_t phase) override;
    int OnAccept(MWin* sender, int32_t command, int32_t phase) override;
    // Y and N mean nothing here (the base would hide the window bare,
    // keeping the target): not handled.
    int OnResult3(MWin* sender, int32_t command, int32_t phase) override;
    int OnResult4(MWin* sender, int32_t command, int32_t phase) override;
    // The target cleared, then the window hides. The colours and the
    // channel name stay. (MWin::Close deletes a window: not this.)
    virtual void ClosePicker();

    // Control 2 tinted with it.
    void SetCurrentColor(uint32_t colour);
    // Control 3 tinted with it.
    void SetNewColor(uint32_t colour);
    // The opener's name for the colour edited, handed back with it; null
    // is taken as "". (Not SetName: the window's name picks its texts.)
    void SetChannelName(const char* channel);
    void SetColorTarget(IColorPickTarget* target);
    // As the Cancel button: the starting colour delivered, then closed.
    void Cancel();
    // As the Apply button: the new colour delivered, then closed.
    void Apply();
    // The new colour (useNew) or the current one to the first that takes
    // it: the target; else the tile editor while shown; else, new colour
    // only, the sovereign creator's appearance page while shown.
    void DeliverColor(bool useNew);

    // Only with all three sliders: their values from the new colour, then
    // the numbers.
    void SetSlidersFromColor();
    // Only with all three sliders: the three numbers.
    void UpdateValueTexts();
    // Only with all three sliders: the new colour is opaque with the
    // sliders' values (low byte each); control 3 tinted with it.
    void ReadSliders();

    uint32_t GetCurrentColor() const { return m_CurrentColor; }
    uint32_t GetNewColor() const { return m_NewColor; }
    const std::string& GetChannelName() const { return m_ChannelName; }
    IColorPickTarget* GetColorTarget() const { return m_Target; }
    // Null before the controls, or when the layout lacks them.
    Slider* GetRedSlider() const { return m_RedSlider; }
    Slider* GetGreenSlider() const { return m_GreenSlider; }
    Slider* GetBlueSlider() const { return m_BlueSlider; }
    CColorPaletteWnd* GetPalette() const { return m_Palette; }

private:
    bool HasAllSliders() const;

    Slider* m_RedSlider = nullptr;     // inside control 4
    Slider* m_GreenSlider = nullptr;   // inside control 8
    Slider* m_BlueSlider = nullptr;    // inside control 6
    CColorPaletteWnd* m_Palette = nullptr;   // control 10
    uint32_t m_NewColor = OPAQUE_WHITE;
    uint32_t m_CurrentColor = OPAQUE_WHITE;
    std::string m_ChannelName;
    IColorPickTarget* m_Target = nullptr;
    bool m_ResourcesLoaded = false;
    bool m_PaletteMissingLogged = false;
};

// The one picker; null before the shell made it and once it is deleted.
CColorPickerWnd* GetColorPickerWnd();
