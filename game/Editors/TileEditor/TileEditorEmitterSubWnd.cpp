// The tile editor's emitter panel: scale and offset of the view's effect,
// and the way to the particle editor.

#include "game/Editors/TileEditor/TileEditorEmitterSubWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/Slider.h"
#include "game/Editors/MapEditor/MapEditorControlNames.h"
#include "game/Editors/ParticleEditor/ParticleEditorWnd.h"
#include "game/Editors/TileEditor/TileEditorViewWindow.h"
#include "game/OrvanePopupManager.h"
#include "game/Shell/InterfaceSounds.h"

#include <new>

namespace
{
constexpr const char* TILE_EMITTER_PANEL_CLASS = "CTileEditorEmitterSubWnd";

constexpr SMapEditorControlName TILE_EMITTER_CONTROL_NAMES[] = {
    {"Tile_Edit_Emitter_Sheet", CTileEditorEmitterSubWnd::CONTROL_SHEET},
    {"Tile_Edit_Emitter_Scale_Title", CTileEditorEmitterSubWnd::CONTROL_SCALE_TITLE},
    {"Tile_Edit_Emitter_Scale_Slider", CTileEditorEmitterSubWnd::CONTROL_SCALE},
    {"Tile_Edit_Emitter_ShiftX_Title", CTileEditorEmitterSubWnd::CONTROL_OFFSET_X_TITLE},
    {"Tile_Edit_Emitter_ShiftX_Slider", CTileEditorEmitterSubWnd::CONTROL_OFFSET_X},
    {"Tile_Edit_Emitter_ShiftY_Title", CTileEditorEmitterSubWnd::CONTROL_OFFSET_Y_TITLE},
    {"Tile_Edit_Emitter_ShiftY_Slider", CTileEditorEmitterSubWnd::CONTROL_OFFSET_Y},
    {"Tile_Edit_Emitter_ShiftZ_Title", CTileEditorEmitterSubWnd::CONTROL_OFFSET_Z_TITLE},
    {"Tile_Edit_Emitter_ShiftZ_Slider", CTileEditorEmitterSubWnd::CONTROL_OFFSET_Z},
    {"Tile_Edit_Emitter_Edit_Button_Title", CTileEditorEmitterSubWnd::CONTROL_EDIT_TITLE},
    {"Tile_Edit_Emitter_Edit_Button", CTileEditorEmitterSubWnd::CONTROL_EDIT},
    {"Tile_Edit_Emitter_New_Button_Title", CTileEditorEmitterSubWnd::CONTROL_NEW_TITLE},
    {"Tile_Edit_Emitter_New_Button", CTileEditorEmitterSubWnd::CONTROL_NEW},
};

constexpr STileEditorPanelText TILE_EMITTER_TEXTS[] = {
    {CTileEditorEmitterSubWnd::CONTROL_SCALE_TITLE, "Scale"},
    {CTileEditorEmitterSubWnd::CONTROL_OFFSET_X_TITLE, "OffsetX"},
    {CTileEditorEmitterSubWnd::CONTROL_OFFSET_Y_TITLE, "OffsetY"},
    {CTileEditorEmitterSubWnd::CONTROL_OFFSET_Z_TITLE, "OffsetZ"},
    {CTileEditorEmitterSubWnd::CONTROL_EDIT_TITLE, "EditEffect"},
    {CTileEditorEmitterSubWnd::CONTROL_NEW_TITLE, "CreateEffect"},
};
} // namespace

CTileEditorEmitterSubWnd::CTileEditorEmitterSubWnd(MWin* parent)
    : CTileEditorSliderPanel(parent, "TileEditEmitterSubWnd", "screens\\TileEditEmitterSubWnd.zudedo")
{
}

CTileEditorEmitterSubWnd::~CTileEditorEmitterSubWnd() = default;

intptr_t CTileEditorEmitterSubWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                 uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t index = message & 0xFFFFu;
    if (code == MWIN_BUTTON_CLICKED) {
        // Edit and New open the same editor on the same effect: a new
        // effect starts from the one picked.
        if (index == CONTROL_EDIT || index == CONTROL_NEW) {
            PlayButtonClickSound();
            OpenEffectInParticleEditor();
        }
        return 0;
    }
    if (code == MWIN_SLIDER_PASSED_ON) {
        return HandleSliderMoved(index);
    }
    return 0;
}

void CTileEditorEmitterSubWnd::ResetEmitterPanel()
{
    if (m_ScaleSlider != nullptr) {
        m_ScaleSlider->SetValue(SLIDER_CENTRE);
    }
    CentreOffsetSliders();
    ApplyScale();
    ApplyOffset();
}

void CTileEditorEmitterSubWnd::SetEffectName(const char* name)
{
    m_EffectName = name != nullptr ? name : "";
}

float CTileEditorEmitterSubWnd::ScaleFromSlider(int32_t value)
{
    // The rest to 100 is at least 1: the top of the slider gives 0.99, as
    // its last step below does, and never the full size.
    int32_t rest = 100 - value;
    if (rest < 1) {
        rest = 1;
    }
    return float(100 - rest) / 100.0f;
}

void CTileEditorEmitterSubWnd::SetupControls()
{
    MakeMapEditorControls(*this, TILE_EMITTER_CONTROL_NAMES, TILE_EMITTER_PANEL_CLASS);
    BindSliders();
    ResetEmitterPanel();
    SetTitleTexts(STRING_TABLE, TILE_EMITTER_TEXTS);
}

void CTileEditorEmitterSubWnd::ApplyScale()
{
    if (!IsEditingEffect() || m_ScaleSlider == nullptr) {
        return;
    }
    m_View->SetEffectScale(ScaleFromSlider(m_ScaleSlider->GetValue()));
}

bool CTileEditorEmitterSubWnd::IsEditingEffect() const
{
    // The view's scale and offset belong to whatever it holds: an object's
    // placement keeps what the transform panel gave it, though a palette
    // pick resets this panel after that one.
    if (m_View == nullptr) {
        return false;
    }
    const int32_t mode = m_View->GetMode();
    return mode == CTileEditorViewWindow::MODE_PLACING_EFFECT ||
           mode == CTileEditorViewWindow::MODE_EFFECT_SELECTED;
}

void CTileEditorEmitterSubWnd::OpenEffectInParticleEditor()
{
    // Cancel in the particle editor returns to the tile editor.
    OpenParticleEditor(RETURN_TO_TILE_EDITOR, m_EffectName.c_str());
}
