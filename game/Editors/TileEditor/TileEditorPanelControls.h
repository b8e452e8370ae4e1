#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <span>

class CTileEditorViewWindow;
class Slider;

// A title control and the key of its text in a panel's string table.
struct STileEditorPanelText
{
    uint32_t control;
    const char* key;
};

// What the tile editor's four tool panels share: the borrowed view their
// controls write to, the panel made ready on its first poll (a panel in the
// tools sheet is never opened by the popup manager) and its titles' texts.
//
// Threads: main thread.
class CTileEditorToolPanel : public classEditFieldWin
{
public:
    ~CTileEditorToolPanel() override;

    // Once: the panel's own SetupControls, then the window's.
    void Initialize() override;
    int PollResources() override;

    // Borrowed: the tile editor window's view, which outlives its panels.
    // A panel without its controls is set up first, so its neutral start is
    // written into no view.
    void SetView(CTileEditorViewWindow* view);
    CTileEditorViewWindow* GetView() const { return m_View; }

protected:
    // Names the panel and its layout; LoadResources or Initialize loads it.
    CTileEditorToolPanel(MWin* parent, const char* name, const char* layoutFile);

    // The panel's controls made and bound, its start written.
    virtual void SetupControls() = 0;
    // Each present title given its text from the table.
    void SetTitleTexts(const char* stringTable, std::span<const STileEditorPanelText> texts);

    CTileEditorViewWindow* m_View = nullptr;   // borrowed
};

// What the tile editor's transform and emitter panels share besides: a
// layout whose first controls are a sheet, a scale slider and three offset
// sliders (each after its title), all writing to the view. The offset
// sliders run 0..100 with 50 in the middle, which stands for no offset.
//
// Threads: main thread.
class CTileEditorSliderPanel : public CTileEditorToolPanel
{
public:
    static constexpr uint32_t CONTROL_SHEET = 0;
    static constexpr uint32_t CONTROL_SCALE_TITLE = 1;
    static constexpr uint32_t CONTROL_SCALE = 2;
    static constexpr uint32_t CONTROL_OFFSET_X_TITLE = 3;
    static constexpr uint32_t CONTROL_OFFSET_X = 4;
    static constexpr uint32_t CONTROL_OFFSET_Y_TITLE = 5;
    static constexpr uint32_t CONTROL_OFFSET_Y = 6;
    static constexpr uint32_t CONTROL_OFFSET_Z_TITLE = 7;
    static constexpr uint32_t CONTROL_OFFSET_Z = 8;

    static constexpr int32_t OFFSET_SLIDER_CENTRE = 50;

    ~CTileEditorSliderPanel() override;

    // Borrowed; null before the controls exist or when the layout lacks one.
    Slider* GetScaleSlider() const { return m_ScaleSlider; }
    // axis 0 x, 1 y, 2 z; null out of range.
    Slider* GetOffsetSlider(uint32_t axis) const;

protected:
    CTileEditorSliderPanel(MWin* parent, const char* name, const char* layoutFile);

    // The scale slider's value, written to the view.
    virtual void ApplyScale() = 0;
    // Whether the sliders write to the view: by default whenever it has one.
    virtual bool CanApplyToView() const { return m_View != nullptr; }

    // The scale slider and the offset sliders found among the made controls.
    void BindSliders();
    // Every present offset slider at the centre.
    void CentreOffsetSliders();
    // The three offsets from the centre, written to the view when it may
    // take them and every offset slider is there.
    void ApplyOffset();
    // A moved slider's message: the scale or the offset applied. Returns 1.
    intptr_t HandleSliderMoved(uint32_t index);

    Slider* m_ScaleSlider = nullptr;           // control 2; children of the layout
    Slider* m_OffsetSliders[3] = {nullptr, nullptr, nullptr};   // controls 4, 6, 8
};
