// The tile editor's transform panel: scale, offset and rotation of the
// view's selection.

#include "game/Editors/TileEditor/TileEditorTransformSubWnd.h"

#include "engine/GUI/Dial.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Slider.h"
#include "game/Editors/MapEditor/MapEditorControlNames.h"
#include "game/Editors/TileEditor/TileEditorViewWindow.h"
#include "game/TileDesigns/TileDesignObject.h"

namespace
{
// Turns the panel's scale slider, offset sliders and rotation dials into calls on the tile editor
// view, and sets them from an object when one is shown. SetupControls makes, binds and resets the
// controls, so the other methods have nothing to act on until it has run. From then on
// HandleMessage sends a moved dial to ApplyRotation and a moved slider to the slider panel's
// HandleSliderMoved. Controls and view are checked for null before use, since a layout may lack a
// control and the view may be given later.
constexpr const char* TILE_TRANSFORM_PANEL_CLASS = "CTileEditorTransformSubWnd";

// Pairs the layout's control names with the indices used in code. SetupControls finds the dials
// again by these indices, so both have to come from the same header constants.
constexpr SMapEditorControlName TILE_TRANSFORM_CONTROL_NAMES[] = {
    {"Tile_Edit_Transform_Sheet", CTileEditorTransformSubWnd::CONTROL_SHEET},
    {"Tile_Edit_Transform_Scale_Title", CTileEditorTransformSubWnd::CONTROL_SCALE_TITLE},
    {"Tile_Edit_Transform_Scale_Slider", CTileEditorTransformSubWnd::CONTROL_SCALE},
    {"Tile_Edit_Transform_ShiftX_Title", CTileEditorTransformSubWnd::CONTROL_OFFSET_X_TITLE},
    {"Tile_Edit_Transform_ShiftX_Slider", CTileEditorTransformSubWnd::CONTROL_OFFSET_X},
    {"Tile_Edit_Transform_ShiftY_Title", CTileEditorTransformSubWnd::CONTROL_OFFSET_Y_TITLE},
    {"Tile_Edit_Transform_ShiftY_Slider", CTileEditorTransformSubWnd::CONTROL_OFFSET_Y},
    {"Tile_Edit_Transform_ShiftZ_Title", CTileEditorTransformSubWnd::CONTROL_OFFSET_Z_TITLE},
    {"Tile_Edit_Transform_ShiftZ_Slider", CTileEditorTransformSubWnd::CONTROL_OFFSET_Z},
    {"Tile_Edit_Transform_RotateX_Title_1", CTileEditorTransformSubWnd::CONTROL_ROTATE_X_TITLE},
    {"Tile_Edit_Transform_RotateX_Dial", CTileEditorTransformSubWnd::CONTROL_ROTATE_X},
    {"Tile_Edit_Transform_RotateY_Title_1", CTileEditorTransformSubWnd::CONTROL_ROTATE_Y_TITLE},
    {"Tile_Edit_Transform_RotateY_Dial", CTileEditorTransformSubWnd::CONTROL_ROTATE_Y},
    {"Tile_Edit_Transform_RotateZ_Title_1", CTileEditorTransformSubWnd::CONTROL_ROTATE_Z_TITLE},
    {"Tile_Edit_Transform_RotateZ_Dial", CTileEditorTransformSubWnd::CONTROL_ROTATE_Z},
};

// The title beside each slider and dial, by control index.
constexpr STileEditorPanelText TILE_TRANSFORM_TEXTS[] = {
    {CTileEditorTransformSubWnd::CONTROL_SCALE_TITLE, "Scale"},
    {CTileEditorTransformSubWnd::CONTROL_OFFSET_X_TITLE, "OffsetX"},
    {CTileEditorTransformSubWnd::CONTROL_OFFSET_Y_TITLE, "OffsetY"},
    {CTileEditorTransformSubWnd::CONTROL_OFFSET_Z_TITLE, "OffsetZ"},
    {CTileEditorTransformSubWnd::CONTROL_ROTATE_X_TITLE, "RotateX"},
    {CTileEditorTransformSubWnd::CONTROL_ROTATE_Y_TITLE, "RotateY"},
    {CTileEditorTransformSubWnd::CONTROL_ROTATE_Z_TITLE, "RotateZ"},
};

// Ordered x, y, z: the position here becomes the index into m_Dials, and RefreshFromObject and
// ApplyRotation rely on that order.
constexpr uint32_t TRANSFORM_DIAL_CONTROLS[3] = {CTileEditorTransformSubWnd::CONTROL_ROTATE_X,
                                       CTileEditorTransformSubWnd::CONTROL_ROTATE_Y,
                                       CTileEditorTransformSubWnd::CONTROL_ROTATE_Z};} // namespace

CTileEditorTransformSubWnd::CTileEditorTransformSubWnd(MWin* parent)
    : CTileEditorSliderPanel(parent, "TileEditTransformSubWnd", "screens\\TileEditTransformSubWnd.zudedo")
{
}

CTileEditorTransformSubWnd::~CTileEditorTransformSubWnd() = default;

intptr_t CTileEditorTransformSubWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                   uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    // The low 16 bits carry the control's index. Only the slider branch needs it, since a change
    // of any dial sends all three angles again.
    const uint32_t index = message & 0xFFFFu;
    if (code == CDial::MSG_ANGLE_CHANGED) {
        ApplyRotation();
        return 1;
    }
    if (code == MWIN_SLIDER_PASSED_ON) {
        return HandleSliderMoved(index);
    }
    return 0;
}

void CTileEditorTransformSubWnd::ResetTransformPanel()
{
    if (m_ScaleSlider != nullptr) {
        m_ScaleSlider->SetValue(SCALE_SLIDER_NEUTRAL);
    }
    CentreOffsetSliders();
    for (CDial* dial : m_Dials) {
        if (dial == nullptr) {
            continue;
        }
        dial->SetPointerColor(DIAL_POINTER_COLOR);
        // The options' snap stays in force through a reset.
        dial->SetSnapAngle(float(m_DialSnap));
        dial->SetAngleDegrees(0.0f);
        // A right click turns the angle into 360 - angle.
        dial->SetMirrorOnRightClick(1);
    }
    // Applied only once every control has its reset value: ApplyRotation reads the three dials
    // together, so a call inside the loop would send the old angles of dials not yet reached.
    ApplyScale();
    ApplyRotation();
    ApplyOffset();
}

void CTileEditorTransformSubWnd::RefreshFromObject(CTileDesignObject* object)
{
    if (object == nullptr) {
        return;
    }
    if (m_ScaleSlider != nullptr) {
        // No ApplyScale follows, because the slider is coarser than the object's scale: 1.3 shows
        // as 32, which would read back as 1.28.
        m_ScaleSlider->SetValue(SliderFromScale(object->GetScale()));
    }
    CentreOffsetSliders();
    const SVector3& rotation = object->GetRotation();
    const float angles[3] = {rotation.x, rotation.y, rotation.z};
    for (uint32_t axis = 0; axis < 3; ++axis) {
        if (m_Dials[axis] != nullptr) {
            m_Dials[axis]->SetAngleRadians(angles[axis]);
        }
    }
    // The centred sliders now stand for where the object is: the view's
    // offset starts again from zero.
    if (m_View != nullptr) {
        m_View->ResetOffset();
    }
}

void CTileEditorTransformSubWnd::SetDialSnap(uint32_t degrees)
{
    // Stored even while no dial exists; ResetTransformPanel, which SetupControls calls, hands it
    // to the dials later.
    m_DialSnap = degrees;
    for (CDial* dial : m_Dials) {
        if (dial != nullptr) {
            dial->SetSnapAngle(float(degrees));
        }
    }
}

float CTileEditorTransformSubWnd::ScaleFromSlider(int32_t value)
{
    // Slider 25 gives 25 * 0.01 * 4 = 1.0 and 100 gives 4.0. Sliders 0 and 1 would give 0 and
    // 0.04, so both come back as 0.05. Nothing is capped at the top here; the slider's range does
    // that.
    const float scale = float(double(value) * 0.01 * 4.0);
    return scale < MIN_SCALE ? MIN_SCALE : scale;
}

int32_t CTileEditorTransformSubWnd::SliderFromScale(float scale)
{
    // In float, as the slider has always shown it: 1.3 * 0.25 * 100 comes
    // out just under 32.5 and shows 32.
    const float quarter = float(scale * 0.25f);
    // The cast drops the fraction and nothing is clamped: 1.0 gives 25, and 0.05 gives 1.25, shown
    // as 1, which ScaleFromSlider raises back to 0.05.
    return int32_t(quarter * 100.0f);
}

CDial* CTileEditorTransformSubWnd::GetDial(uint32_t axis) const
{
    return axis < 3 ? m_Dials[axis] : nullptr;
}

void CTileEditorTransformSubWnd::SetupControls()
{
    MakeMapEditorControls(*this, TILE_TRANSFORM_CONTROL_NAMES, TILE_TRANSFORM_PANEL_CLASS);
    BindSliders();
    for (uint32_t axis = 0; axis < 3; ++axis) {
        // Null when the index has no control or the control is not a dial.
        m_Dials[axis] = dynamic_cast<CDial*>(GetControl(TRANSFORM_DIAL_CONTROLS[axis]));
    }
    // The scale slider's own range, whatever the layout gives: its quarter
    // is the model's size. The offset sliders keep the layout's.
    if (m_ScaleSlider != nullptr) {
        // Set before ResetTransformPanel, so that the neutral value 25 is placed in the final
        // range.
        m_ScaleSlider->SetRange(SCALE_SLIDER_MAX, 0);
    }
    ResetTransformPanel();
    SetTitleTexts(STRING_TABLE, TILE_TRANSFORM_TEXTS);
}

void CTileEditorTransformSubWnd::ApplyScale()
{
    if (m_View == nullptr || m_ScaleSlider == nullptr) {
        return;
    }
    m_View->SetEffectScale(ScaleFromSlider(m_ScaleSlider->GetValue()));
}

void CTileEditorTransformSubWnd::ApplyRotation()
{
    // One missing dial holds back the whole rotation, since SetObjectRotation takes the three
    // angles together.
    if (m_View == nullptr || m_Dials[0] == nullptr || m_Dials[1] == nullptr || m_Dials[2] == nullptr) {
        return;
    }
    m_View->SetObjectRotation(m_Dials[0]->GetAngleRadians(), m_Dials[1]->GetAngleRadians(),
                              m_Dials[2]->GetAngleRadians());
}
