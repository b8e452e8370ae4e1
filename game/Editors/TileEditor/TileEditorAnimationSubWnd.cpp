// The tile editor's animation panel: the turning speed of the view's
// selection.

#include "game/Editors/TileEditor/TileEditorAnimationSubWnd.h"

#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Slider.h"
#include "game/Editors/MapEditor/MapEditorControlNames.h"
#include "game/Editors/TileEditor/TileEditorViewWindow.h"
#include "game/TileDesigns/TileDesignObject.h"

namespace
{
// Translates between three slider positions and a turning speed per axis. A slider message leads
// through HandleMessage to ApplyRotationSpeed, which hands all three speeds to the view;
// RefreshFromObject goes the other way and sets the sliders from an object. SetupControls has to
// find the sliders first, since both directions do nothing while one of them is missing.
constexpr const char* TILE_ANIMATION_PANEL_CLASS = "CTileEditorAnimationSubWnd";

constexpr SMapEditorControlName TILE_ANIMATION_CONTROL_NAMES[] = {
    {"Tile_Edit_Animation_Sheet", CTileEditorAnimationSubWnd::CONTROL_SHEET},
    {"Tile_Edit_Animation_X_Title", CTileEditorAnimationSubWnd::CONTROL_X_TITLE},
    {"Tile_Edit_Animation_X_Slider", CTileEditorAnimationSubWnd::CONTROL_X},
    {"Tile_Edit_Animation_Y_Title", CTileEditorAnimationSubWnd::CONTROL_Y_TITLE},
    {"Tile_Edit_Animation_Y_Slider", CTileEditorAnimationSubWnd::CONTROL_Y},
    {"Tile_Edit_Animation_Z_Title", CTileEditorAnimationSubWnd::CONTROL_Z_TITLE},
    {"Tile_Edit_Animation_Z_Slider", CTileEditorAnimationSubWnd::CONTROL_Z},
};

// The order is x, y, z, and it fixes which entry of m_Sliders stands for which axis.
constexpr uint32_t TILE_ANIMATION_SLIDER_CONTROLS[3] = {CTileEditorAnimationSubWnd::CONTROL_X,
                                         CTileEditorAnimationSubWnd::CONTROL_Y,
                                         CTileEditorAnimationSubWnd::CONTROL_Z};
constexpr STileEditorPanelText TILE_ANIMATION_TEXTS[] = {
    {CTileEditorAnimationSubWnd::CONTROL_X_TITLE, "XAxisRotation"},
    {CTileEditorAnimationSubWnd::CONTROL_Y_TITLE, "YAxisRotation"},
    {CTileEditorAnimationSubWnd::CONTROL_Z_TITLE, "ZAxisRotation"},
};
} // namespace

CTileEditorAnimationSubWnd::CTileEditorAnimationSubWnd(MWin* parent)
    : CTileEditorToolPanel(parent, "TileEditAnimationSubWnd", "screens\\TileEditAnimationSubWnd.zudedo")
{
}

CTileEditorAnimationSubWnd::~CTileEditorAnimationSubWnd() = default;

// The low 16 bits of the message carry the control's number. A slider message returns 1 even when
// it comes from some other slider, and other messages return 0.
intptr_t CTileEditorAnimationSubWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                   uintptr_t /*data*/)
{
    if (GetMWinCode(message) != MWIN_SLIDER_PASSED_ON) {
        return 0;
    }
    const uint32_t index = message & 0xFFFFu;
    if (index == CONTROL_X || index == CONTROL_Y || index == CONTROL_Z) {
        ApplyRotationSpeed();
    }
    return 1;
}

// The centre position means speed 0, so this also stops the turning in the view, provided the view
// and all three sliders are there.
void CTileEditorAnimationSubWnd::ResetAnimationPanel()
{
    for (Slider* slider : m_Sliders) {
        if (slider != nullptr) {
            slider->SetValue(SLIDER_CENTRE);
        }
    }
    ApplyRotationSpeed();
}

void CTileEditorAnimationSubWnd::RefreshFromObject(CTileDesignObject* object)
{
    if (object == nullptr || m_Sliders[0] == nullptr || m_Sliders[1] == nullptr || m_Sliders[2] == nullptr) {
        return;
    }
    const SVector3& speed = object->GetRotationSpeed();
    m_Sliders[0]->SetValue(SliderFromSpeed(speed.x));
    m_Sliders[1]->SetValue(SliderFromSpeed(speed.y));
    m_Sliders[2]->SetValue(SliderFromSpeed(speed.z));
}

// Position 0 gives -MAX_SPEED, SLIDER_CENTRE gives 0 and twice SLIDER_CENTRE gives MAX_SPEED.
// Dividing as floats keeps the positions in between from collapsing to whole steps.
float CTileEditorAnimationSubWnd::SpeedFromSlider(int32_t value)
{
    return float(value - SLIDER_CENTRE) / float(SLIDER_CENTRE) * MAX_SPEED;
}

// The inverse of SpeedFromSlider: speed 0 lands on SLIDER_CENTRE. The cast drops the fraction, so
// 72.6 becomes 72.
int32_t CTileEditorAnimationSubWnd::SliderFromSpeed(float speed)
{
    return int32_t(speed / MAX_SPEED * float(SLIDER_CENTRE) + float(SLIDER_CENTRE));
}

Slider* CTileEditorAnimationSubWnd::GetSlider(uint32_t axis) const
{
    return axis < 3 ? m_Sliders[axis] : nullptr;
}

void CTileEditorAnimationSubWnd::SetupControls()
{
    MakeMapEditorControls(*this, TILE_ANIMATION_CONTROL_NAMES, TILE_ANIMATION_PANEL_CLASS);

    for (uint32_t axis = 0; axis < 3; ++axis) {
        // The cast leaves null when the control is missing or isn't a slider, which the other
        // methods test for.
        m_Sliders[axis] = dynamic_cast<Slider*>(GetControl(TILE_ANIMATION_SLIDER_CONTROLS[axis]));
    }
    // Must follow the lookup above, as it works on m_Sliders.
    ResetAnimationPanel();
    SetTitleTexts(STRING_TABLE, TILE_ANIMATION_TEXTS);
}

// Sends all three axes together, whichever slider moved, because the view takes them in one call.
void CTileEditorAnimationSubWnd::ApplyRotationSpeed()
{
    if (m_View == nullptr || m_Sliders[0] == nullptr || m_Sliders[1] == nullptr || m_Sliders[2] == nullptr) {
        return;
    }
    m_View->SetRotationSpeed(SpeedFromSlider(m_Sliders[0]->GetValue()), SpeedFromSlider(m_Sliders[1]->GetValue()),
                             SpeedFromSlider(m_Sliders[2]->GetValue()));
}
