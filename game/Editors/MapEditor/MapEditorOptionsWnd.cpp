// The map editor's options dialog: the cloth map's zoom level kept in the
// preferences and handed to the editor's view.

#include "game/Editors/MapEditor/MapEditorOptionsWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Slider.h"
#include "game/Editors/MapEditor/MapEditorControlNames.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/MapViewUpdates.h"

#include <algorithm>
#include <iterator>

CMapEditorOptionsWnd* g_pMapEditorOptionsWnd = nullptr;

namespace
{
constexpr const char* OPTIONS_WND_CLASS = "CMapEditorOptionsWnd";
// The dialog's texts: a table of its own; its window name ("OptionsWnd")
// is the options screen's table.
constexpr const char* OPTIONS_TABLE = "MapEditorOptionsWnd";
constexpr int32_t OPTIONS_POPUP_KIND = 31;
constexpr const char* OPTIONS_ZOOM_SECTION = "Display";
constexpr const char* OPTIONS_ZOOM_KEY = "EditorMapZoom";
// Notices the dialog takes without acting on them: the slider's moves and
// clicks among them (Apply reads the slider).
constexpr uint32_t OPTIONS_IGNORED_MESSAGES[] = {0x8023, 0x8036, 0x8045, 0x8056, 0x8057, 0x8301};


constexpr SMapEditorControlName OPTIONS_CONTROL_NAMES[] = {
    {"New_Edit_Option_Title", CMapEditorOptionsWnd::CONTROL_TITLE},
    {"New_Edit_Option_Cloth_Title", CMapEditorOptionsWnd::CONTROL_CLOTH_TITLE},
    {"New_Edit_Option_Cloth_Checkbox", CMapEditorOptionsWnd::CONTROL_CLOTH},
    {"New_Edit_Option_Zoom_Title", CMapEditorOptionsWnd::CONTROL_ZOOM_TITLE},
    {"New_Edit_Option_Zoom_Slider", CMapEditorOptionsWnd::CONTROL_ZOOM},
    {"New_Edit_Option_Zoom_Value", CMapEditorOptionsWnd::CONTROL_ZOOM_VALUE},
    {"New_Edit_Option_Camera_Title", CMapEditorOptionsWnd::CONTROL_CAMERA_TITLE},
    {"New_Edit_Option_Camera_Checkbox", CMapEditorOptionsWnd::CONTROL_CAMERA},
    {"New_Edit_Option_Prop_Title", CMapEditorOptionsWnd::CONTROL_PROP_TITLE},
    {"New_Edit_Option_Prop_Checkbox", CMapEditorOptionsWnd::CONTROL_PROP},
    {"New_Edit_Option_Tile_Title", CMapEditorOptionsWnd::CONTROL_TILE_TITLE},
    {"New_Edit_Option_Tile_Checkbox", CMapEditorOptionsWnd::CONTROL_TILE},
    {"New_Map_Cancel_Button", CMapEditorOptionsWnd::CONTROL_CANCEL},
    {"New_Edit_Option_Apply_Button", CMapEditorOptionsWnd::CONTROL_APPLY},
};
} // namespace

CMapEditorOptionsWnd::CMapEditorOptionsWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("OptionsWnd");
    SetLayoutFile("screens\\MapEditOptionsWnd.zudedo");
    RegisterPopupWindow(OPTIONS_WND_CLASS, this);
}

CMapEditorOptionsWnd::~CMapEditorOptionsWnd()
{
    UnregisterPopupWindow(OPTIONS_WND_CLASS, this);
    if (g_pMapEditorOptionsWnd == this) {
        g_pMapEditorOptionsWnd = nullptr;
    }
}

void CMapEditorOptionsWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
}

int CMapEditorOptionsWnd::PollResources()
{
    // The popup manager shows a window once its resources are ready, which
    // takes the controls: the first opening makes them.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

intptr_t CMapEditorOptionsWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                             uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t index = message & 0xFFFFu;
    if (code == MWIN_BUTTON_CLICKED) {
        if (index == CONTROL_CANCEL) {
            PlayButtonClickSound();
            Hide(true);
        } else if (index == CONTROL_APPLY) {
            PlayButtonClickSound();
            Apply();
        } else if (index == CONTROL_CLOTH || index == CONTROL_CAMERA || index == CONTROL_PROP ||
                   index == CONTROL_TILE) {
            PlaySmallButtonSound();
        }
        return 0;
    }
    for (uint32_t ignored : OPTIONS_IGNORED_MESSAGES) {
        if (code == ignored) {
            return 1;
        }
    }
    return 0;
}

void CMapEditorOptionsWnd::Apply()
{
    if (m_ZoomSlider != nullptr) {
        if (CPrefs* prefs = GetPrefs()) {
            prefs->SetInt(OPTIONS_ZOOM_SECTION, OPTIONS_ZOOM_KEY, m_ZoomSlider->GetValue());
        }
    }
    // Nothing without the editor's view: a view made later reads the
    // stored zoom itself.
    ApplyEditorZoom();
    Hide(true);
}

void CMapEditorOptionsWnd::SetupControls()
{
    MakeMapEditorControls(*this, OPTIONS_CONTROL_NAMES, OPTIONS_WND_CLASS);

    SetStaticText(CONTROL_TITLE, GetTableString(OPTIONS_TABLE, "WindowTitle", 0, 0));
    SetStaticText(CONTROL_CLOTH_TITLE, GetTableString(OPTIONS_TABLE, "ClothMapEnabled", 0, 0));
    SetStaticText(CONTROL_ZOOM_TITLE, GetTableString(OPTIONS_TABLE, "ClothMapZoomLevel", 0, 0));
    SetStaticText(CONTROL_ZOOM_VALUE, GetTableString(OPTIONS_TABLE, "ZoomPercentage", 0, 0));
    SetStaticText(CONTROL_CAMERA_TITLE, GetTableString(OPTIONS_TABLE, "CameraSnapBack", 0, 0));
    SetStaticText(CONTROL_PROP_TITLE, GetTableString(OPTIONS_TABLE, "RandomizePropRotation", 0, 0));
    SetStaticText(CONTROL_TILE_TITLE, GetTableString(OPTIONS_TABLE, "RandomizeTileRotation", 0, 0));
    SetButtonText(CONTROL_CANCEL, GetTableString("General", "Cancel", 0, 0));
    SetButtonText(CONTROL_APPLY, GetTableString("General", "Apply", 0, 0));

    m_ZoomSlider = dynamic_cast<Slider*>(GetControl(CONTROL_ZOOM));
    if (m_ZoomSlider == nullptr) {
        return;
    }
    // The first read stores the default, so the file holds what the slider
    // shows from the start.
    CPrefs* prefs = GetPrefs();
    const int32_t zoom = prefs != nullptr ? prefs->GetInt(OPTIONS_ZOOM_SECTION, OPTIONS_ZOOM_KEY, DEFAULT_ZOOM)
                                          : DEFAULT_ZOOM;
    // Read as the view reads it: 25500 is the half the default stands for.
    m_ZoomSlider->SetRange(ZOOM_SLIDER_MAX, 0);
    m_ZoomSlider->SetValue(zoom == DEFAULT_ZOOM ? DEFAULT_ZOOM_SLIDER : std::clamp(zoom, 0, ZOOM_SLIDER_MAX));
}

int OpenMapEditorOptionsDialog()
{
    if (g_pMapEditorOptionsWnd == nullptr) {
        EchoDebugMessage("WARNING: OpenMapEditorOptionsDialog: there is no options dialog; it is not opened");
        return 0;
    }
    if (GetOrvanePopupManager() == nullptr) {
        return 0;
    }
    // The dialog takes no record: it reads the stored zoom when it is made.
    QueueGamePopup(OPTIONS_POPUP_KIND, nullptr, false);
    return 1;
}
