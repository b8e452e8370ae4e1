#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class Slider;

// The map editor's options dialog (popup kind 31, "OptionsWnd"): the cloth
// map's zoom level, kept in the preferences ("Display"/"EditorMapZoom")
// and handed to the editor's view on Apply. Its four check boxes (cloth
// map, camera snap-back, random prop and tile rotation) only show; nothing
// reads them. Made hidden by the map editor window (its parent) and
// reached through g_pMapEditorOptionsWnd.
//
// Threads: main thread.
class CMapEditorOptionsWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_CLOTH_TITLE = 1;
    static constexpr uint32_t CONTROL_CLOTH = 2;
    static constexpr uint32_t CONTROL_ZOOM_TITLE = 3;
    static constexpr uint32_t CONTROL_ZOOM = 4;
    static constexpr uint32_t CONTROL_ZOOM_VALUE = 5;
    static constexpr uint32_t CONTROL_CAMERA_TITLE = 6;
    static constexpr uint32_t CONTROL_CAMERA = 7;
    static constexpr uint32_t CONTROL_PROP_TITLE = 8;
    static constexpr uint32_t CONTROL_PROP = 9;
    static constexpr uint32_t CONTROL_TILE_TITLE = 10;
    static constexpr uint32_t CONTROL_TILE = 11;
    static constexpr uint32_t CONTROL_CANCEL = 12;
    static constexpr uint32_t CONTROL_APPLY = 13;
    static constexpr int32_t DEFAULT_ZOOM = 25500;
    // The slider is in hundredths of the view's zoom range, as the zoom is
    // read (GetEditorMapZoom) and as the options screen's slider shows it;
    // the stored default 25500 stands for a half.
    static constexpr int32_t ZOOM_SLIDER_MAX = 100;
    static constexpr int32_t DEFAULT_ZOOM_SLIDER = 50;

    explicit CMapEditorOptionsWnd(MWin* parent);
    ~CMapEditorOptionsWnd() override;

    // Once: the controls, their texts, the slider at the stored zoom (the
    // default, 25500, stored on its first read and shown as a half; a
    // stored value past the slider's end shows at the end).
    void Initialize() override;
    // The first opening initialises the dialog.
    int PollResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Apply: the slider's value stored, the editor's view re-zoomed when it
    // exists; the dialog hides.
    void Apply();

    // Borrowed; null before the controls exist.
    Slider* GetZoomSlider() const { return m_ZoomSlider; }

private:
    void SetupControls();

    Slider* m_ZoomSlider = nullptr;   // control 4, a child of the layout
};

// Queues the options dialog (popup kind 31). 1 when queued; 0 without a
// popup manager or without the dialog (logged).
int OpenMapEditorOptionsDialog();

// The map editor's options dialog; null while none exists.
extern CMapEditorOptionsWnd* g_pMapEditorOptionsWnd;
