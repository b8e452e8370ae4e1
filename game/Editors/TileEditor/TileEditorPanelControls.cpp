// What the tile editor's tool panels share: the view they write to and the
// panel's set-up; for the transform and emitter panels the scale and offset
// sliders.

#include "game/Editors/TileEditor/TileEditorPanelControls.h"

#include "engine/GUI/Slider.h"
#include "game/Editors/TileEditor/TileEditorViewWindow.h"

namespace
{
// Readies a tool panel once and turns slider moves into writes to the borrowed m_View.
// PollResources or SetView triggers Initialize, which runs the derived panel's SetupControls
// before the base window's own step. In slider panels BindSliders must find the sliders before
// they are used; HandleSliderMoved then leads to ApplyScale or ApplyOffset. This table gives the
// offset controls in axis order x, y, z.
constexpr uint32_t TILE_PANEL_OFFSET_CONTROLS[3] = {CTileEditorSliderPanel::CONTROL_OFFSET_X,
                                                    CTileEditorSliderPanel::CONTROL_OFFSET_Y,
                                                    CTileEditorSliderPanel::CONTROL_OFFSET_Z};
} // namespace

CTileEditorToolPanel::CTileEditorToolPanel(MWin* parent, const char* name, const char* layoutFile)
    : classEditFieldWin(parent)
{
    SetName(name);
    SetLayoutFile(layoutFile);
}

CTileEditorToolPanel::~CTileEditorToolPanel() = default;

void CTileEditorToolPanel::Initialize()
{
    // Polling and SetView may both ask for set-up; the test keeps the controls from being made and
    // reset twice.
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
}

int CTileEditorToolPanel::PollResources()
{
    // Polling waits until the layout is there, whereas SetView sets the panel up without that
    // test.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CTileEditorToolPanel::SetView(CTileEditorViewWindow* view)
{
    // A first showing must not reset a selection it is about to show: the
    // set-up runs before the view is held.
    if (view != nullptr && !IsInitialized()) {
        Initialize();
    }
    // Null is accepted and detaches the panel; it triggers no set-up.
    m_View = view;
}

void CTileEditorToolPanel::SetTitleTexts(const char* stringTable, std::span<const STileEditorPanelText> texts)
{
    for (const STileEditorPanelText& text : texts) {
        if (GetControl(text.control) != nullptr) {
            SetStaticText(text.control, GetTableString(stringTable, text.key, 0, 0));
        }
    }
}

CTileEditorSliderPanel::CTileEditorSliderPanel(MWin* parent, const char* name, const char* layoutFile)
    : CTileEditorToolPanel(parent, name, layoutFile)
{
}

CTileEditorSliderPanel::~CTileEditorSliderPanel() = default;

Slider* CTileEditorSliderPanel::GetOffsetSlider(uint32_t axis) const
{
    // The axis is unsigned, so this one comparison covers every value outside 0 to 2.
    return axis < 3 ? m_OffsetSliders[axis] : nullptr;
}

void CTileEditorSliderPanel::BindSliders()
{
    m_ScaleSlider = dynamic_cast<Slider*>(GetControl(CONTROL_SCALE));
    for (uint32_t axis = 0; axis < 3; ++axis) {
        // Axis 1 takes control 6, as a title sits between the sliders. A missing control or one of
        // another class leaves null.
        m_OffsetSliders[axis] = dynamic_cast<Slider*>(GetControl(TILE_PANEL_OFFSET_CONTROLS[axis]));
    }
}

void CTileEditorSliderPanel::CentreOffsetSliders()
{
    for (Slider* slider : m_OffsetSliders) {
        if (slider != nullptr) {
            slider->SetValue(OFFSET_SLIDER_CENTRE);
        }
    }
}

void CTileEditorSliderPanel::ApplyOffset()
{
    // The view takes the whole offset in one call, so moving one slider sends all three, and one
    // missing slider stops the write.
    if (!CanApplyToView() || m_OffsetSliders[0] == nullptr || m_OffsetSliders[1] == nullptr ||
        m_OffsetSliders[2] == nullptr) {
        return;
    }
    // A slider at 50 gives 0, at 65 gives 15 and at 0 gives -50.
    m_View->SetEffectOffset(float(m_OffsetSliders[0]->GetValue() - OFFSET_SLIDER_CENTRE),
                            float(m_OffsetSliders[1]->GetValue() - OFFSET_SLIDER_CENTRE),
                            float(m_OffsetSliders[2]->GetValue() - OFFSET_SLIDER_CENTRE));
}

intptr_t CTileEditorSliderPanel::HandleSliderMoved(uint32_t index)
{
    if (index == CONTROL_SCALE) {
        ApplyScale();
    } else if (index == CONTROL_OFFSET_X || index == CONTROL_OFFSET_Y || index == CONTROL_OFFSET_Z) {
        ApplyOffset();
    }
    // An index that is neither the scale nor an offset applies nothing and is answered with 1 as
    // well.
    return 1;
}
