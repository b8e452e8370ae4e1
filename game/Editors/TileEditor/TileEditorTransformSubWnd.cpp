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
constexpr const char* TILE_TRANSFORM_PANEL_CLASS = "CTileEditorTransformSubWnd";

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
struct STileTransformText
{
    uint32_t control;
    const char* key;
};
constexpr STileTransformText TILE_TRANSFORM_TEXTS[] = {
    {CTileEditorTransformSubWnd::CONTROL_SCALE_TITLE, "Scale"},
    {CTileEditorTransformSubWnd::CONTROL_OFFSET_X_TITLE, "OffsetX"},
    {CTileEditorTransformSubWnd::CONTROL_OFFSET_Y_TITLE, "OffsetY"},
    {CTileEditorTransformSubWnd::CONTROL_OFFSET_Z_TITLE, "OffsetZ"},
    {CTileEditorTransformSubWnd::CONTROL_ROTATE_X_TITLE, "RotateX"},
    {CTileEditorTransformSubWnd::CONTROL_ROTATE_Y_TITLE, "RotateY"},
    {CTileEditorTransformSubWnd::CONTROL_ROTATE_Z_TITLE, "RotateZ"},
};

constexpr uint32_t TRANSFORM_DIAL_CONTROLS[3] = {CTileEditorTransformSubWnd::CONTROL_ROTATE_X,
                                       CTileEditorTransformSubWnd::CONTROL_ROTATE_Y,
                                       CTileEditorTransformSubWnd::CONTROL_ROTATE_Z};
constexpr uint32_t TRANSFORM_OFFSET_CONTROLS[3] = {CTileEditorTransformSubWnd::CONTROL_OFFSET_X,
                                         CTileEditorTransformSubWnd::CONTROL_OFFSET_Y,
                                         CTileEditorTransformSubWnd::CONTROL_OFFSET_Z};
} // namespace

CTileEditorTransformSubWnd::CTileEditorTransformSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("TileEditTransformSubWnd");
    SetLayoutFile("screens\\TileEditTransformSubWnd.zudedo");
}

CTileEditorTransformSubWnd::~CTileEditorTransformSubWnd() = default;

void CTileEditorTransformSubWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
}

int CTileEditorTransformSubWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

intptr_t CTileEditorTransformSubWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                   uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t index = message & 0xFFFFu;
    if (code == CDial::MSG_ANGLE_CHANGED) {
        ApplyRotation();
        return 1;
    }
    if (code == MWIN_SLIDER_PASSED_ON) {
        if (index == CONTROL_SCALE) {
            ApplyScale();
        } else if (index == CONTROL_OFFSET_X || index == CONTROL_OFFSET_Y || index == CONTROL_OFFSET_Z) {
            ApplyOffset();
        }
        return 1;
    }
    return 0;
}

void CTileEditorTransformSubWnd::SetView(CTileEditorViewWindow* view)
{
    // A first showing must not reset a selection it is about to show: the
    // set-up runs before the view is held.
    if (view != nullptr && !IsInitialized()) {
        Initialize();
    }
    m_View = view;
}

void CTileEditorTransformSubWnd::ResetTransformPanel()
{
    if (m_ScaleSlider != nullptr) {
        m_ScaleSlider->SetValue(SCALE_SLIDER_NEUTRAL);
    }
    for (Slider* slider : m_OffsetSliders) {
        if (slider != nullptr) {
            slider->SetValue(OFFSET_SLIDER_CENTRE);
        }
    }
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
        m_ScaleSlider->SetValue(SliderFromScale(object->GetScale()));
    }
    for (Slider* slider : m_OffsetSliders) {
        if (slider != nullptr) {
            slider->SetValue(OFFSET_SLIDER_CENTRE);
        }
    }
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
    m_DialSnap = degrees;
    for (CDial* dial : m_Dials) {
        if (dial != nullptr) {
            dial->SetSnapAngle(float(degrees));
        }
    }
}

float CTileEditorTransformSubWnd::ScaleFromSlider(int32_t value)
{
    const float scale = float(double(value) * 0.01 * 4.0);
    return scale < MIN_SCALE ? MIN_SCALE : scale;
}

int32_t CTileEditorTransformSubWnd::SliderFromScale(float scale)
{
    // In float, as the slider has always shown it: 1.3 * 0.25 * 100 comes
    // out just under 32.5 and shows 32.
    const float quarter = float(scale * 0.25f);
    return int32_t(quarter * 100.0f);
}

CDial* CTileEditorTransformSubWnd::GetDial(uint32_t axis) const
{
    return axis < 3 ? m_Dials[axis] : nullptr;
}

Slider* CTileEditorTransformSubWnd::GetOffsetSlider(uint32_t axis) const
{
    return axis < 3 ? m_OffsetSliders[axis] : nullptr;
}

void CTileEditorTransformSubWnd::SetupControls()
{
    MakeMapEditorControls(*this, TILE_TRANSFORM_CONTROL_NAMES, TILE_TRANSFORM_PANEL_CLASS);

    m_ScaleSlider = dynamic_cast<Slider*>(GetControl(CONTROL_SCALE));
    for (uint32_t axis = 0; axis < 3; ++axis) {
        m_Dials[axis] = dynamic_cast<CDial*>(GetControl(TRANSFORM_DIAL_CONTROLS[axis]));
        m_OffsetSliders[axis] = dynamic_cast<Slider*>(GetControl(TRANSFORM_OFFSET_CONTROLS[axis]));
    }
    // The scale slider's own range, whatever the layout gives: its quarter
    // is the model's size. The offset sliders keep the layout's.
    if (m_ScaleSlider != nullptr) {
        m_ScaleSlider->SetRange(SCALE_SLIDER_MAX, 0);
    }
    ResetTransformPanel();
    for (const STileTransformText& text : TILE_TRANSFORM_TEXTS) {
        if (GetControl(text.control) != nullptr) {
            SetStaticText(text.control, GetTableString(STRING_TABLE, text.key, 0, 0));
        }
    }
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
    if (m_View == nullptr || m_Dials[0] == nullptr || m_Dials[1] == nullptr || m_Dials[2] == nullptr) {
        return;
    }
    m_View->SetObjectRotation(m_Dials[0]->GetAngleRadians(), m_Dials[1]->GetAngleRadians(),
                              m_Dials[2]->GetAngleRadians());
}

void CTileEditorTransformSubWnd::ApplyOffset()
{
    if (m_View == nullptr || m_OffsetSliders[0] == nullptr || m_OffsetSliders[1] == nullptr ||
        m_OffsetSliders[2] == nullptr) {
        return;
    }
    m_View->SetEffectOffset(float(m_OffsetSliders[0]->GetValue() - OFFSET_SLIDER_CENTRE),
                            float(m_OffsetSliders[1]->GetValue() - OFFSET_SLIDER_CENTRE),
                            float(m_OffsetSliders[2]->GetValue() - OFFSET_SLIDER_CENTRE));
}
