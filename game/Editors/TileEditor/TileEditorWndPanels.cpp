// The tile editor window's side of its tool panels: the three buttons above
// the tools panel, which panel shows for the view's mode, the Refresh
// button and the settings of the options window.

#include "game/Editors/TileEditor/TileEditorWnd.h"

#include "game/Editors/TileEditor/TileEditorAnimationSubWnd.h"
#include "game/Editors/TileEditor/TileEditorEmitterSubWnd.h"
#include "game/Editors/TileEditor/TileEditorMiscSubWnd.h"
#include "game/Editors/TileEditor/TileEditorTransformSubWnd.h"
#include "game/Editors/TileEditor/TileEditorViewWindow.h"

namespace
{
constexpr const char* TOOLS_LOCATION_ICON = "Gfx\\Screens\\TileEditor\\Location_Icon.png";
constexpr const char* TOOLS_ANIMATION_ICON = "Gfx\\Screens\\TileEditor\\Animation_Icon.png";
constexpr const char* TOOLS_LABEL_ICON = "Gfx\\Screens\\TileEditor\\Label_Icon.png";

// Placing and selected count as one case, so the buttons and panels stay the same when a placed
// object becomes the selected one.
bool IsTileEditorObjectMode(int32_t mode)
{
    return mode == CTileEditorViewWindow::MODE_PLACING_OBJECT ||
           mode == CTileEditorViewWindow::MODE_OBJECT_SELECTED;
}

bool IsTileEditorEffectMode(int32_t mode)
{
    return mode == CTileEditorViewWindow::MODE_PLACING_EFFECT ||
           mode == CTileEditorViewWindow::MODE_EFFECT_SELECTED;
}

// The panel shows in the tools panel with its title, unless it shows
// already; the window's other panels go first.
template <class TPanel>
void ShowTileEditorToolPanel(CTileEditorWnd& window, TPanel* panel)
{
    // A null panel is skipped, and one already showing is left alone, so a repeated click on its
    // button neither hides nor retitles it.
    if (panel == nullptr || !panel->IsHidden(true)) {
        return;
    }
    // HideToolPanels blanks the title and hides this panel with the rest, so the title text and
    // Show have to come after it.
    window.HideToolPanels();
    window.SetToolsPanelOpen(true);
    if (window.GetControl(CTileEditorWnd::CONTROL_TOOLS_TITLE) != nullptr) {
        // The string table comes from TPanel, so the callers pass each panel by its own class and
        // not as a classEditFieldWin pointer.
        window.SetStaticText(CTileEditorWnd::CONTROL_TOOLS_TITLE,
                             classEditFieldWin::GetTableString(TPanel::STRING_TABLE, "WindowTitle", 0, 0));
    }
    // A panel is made on its first showing when no poll has made it.
    if (!panel->IsInitialized()) {
        panel->Initialize();
    }
    panel->Show();
}
} // namespace

// Lays out the buttons for the mode and then opens the first one's panel. OnToolsButton1 asks
// m_View for its mode and not this parameter, so the view must already report the new mode when
// this is called.
void CTileEditorWnd::OnViewModeChanged(int32_t mode)
{
    if (IsTileEditorObjectMode(mode)) {
        ShowObjectToolButtons();
    } else if (IsTileEditorEffectMode(mode)) {
        ShowEffectToolButtons();
    } else {
        // Any mode that is neither object nor effect takes the buttons away and closes the tools
        // area, and the return keeps OnToolsButton1 from selecting a button.
        ClearTools();
        return;
    }
    OnToolsButton1();
}

void CTileEditorWnd::ShowObjectToolButtons()
{
    SetControlShown(CONTROL_TOOLS_BUTTON_1, true);
    SetControlShown(CONTROL_TOOLS_BUTTON_2, true);
    SetControlShown(CONTROL_TOOLS_BUTTON_3, true);
    const uint32_t images[] = {CONTROL_TOOLS_BUTTON_IMAGE_1, CONTROL_TOOLS_BUTTON_IMAGE_2,
                               CONTROL_TOOLS_BUTTON_IMAGE_3};
    // Paired by index with images, and in the order of the panels the buttons open for an object:
    // location for transform, animation for animation, label for misc.
    const char* icons[] = {TOOLS_LOCATION_ICON, TOOLS_ANIMATION_ICON, TOOLS_LABEL_ICON};
    for (size_t button = 0; button < 3; ++button) {
        if (GetControl(images[button]) != nullptr) {
            SetPictureFrame(images[button], icons[button], false);
        }
    }
}

void CTileEditorWnd::ShowEffectToolButtons()
{
    SetControlShown(CONTROL_TOOLS_BUTTON_1, true);
    SetControlShown(CONTROL_TOOLS_BUTTON_2, true);
    // Hidden explicitly, because an object mode before this one may have left the third button
    // showing.
    SetControlShown(CONTROL_TOOLS_BUTTON_3, false);
    if (GetControl(CONTROL_TOOLS_BUTTON_IMAGE_1) != nullptr) {
        SetPictureFrame(CONTROL_TOOLS_BUTTON_IMAGE_1, TOOLS_LOCATION_ICON, false);
    }
    if (GetControl(CONTROL_TOOLS_BUTTON_IMAGE_2) != nullptr) {
        // The second button opens the misc panel for an effect, so it carries the label icon that
        // the third button has for an object.
        SetPictureFrame(CONTROL_TOOLS_BUTTON_IMAGE_2, TOOLS_LABEL_ICON, false);
    }
}

void CTileEditorWnd::OnToolsButton1()
{
    OpenToolsButton(CONTROL_TOOLS_BUTTON_1, &CTileEditorWnd::ShowTransformPanel, &CTileEditorWnd::ShowEmitterPanel);
}

void CTileEditorWnd::OnToolsButton2()
{
    OpenToolsButton(CONTROL_TOOLS_BUTTON_2, &CTileEditorWnd::ShowAnimationPanel, &CTileEditorWnd::ShowMiscPanel);
}

void CTileEditorWnd::OnToolsButton3()
{
    // An effect has two panels: the third button opens none for it.
    OpenToolsButton(CONTROL_TOOLS_BUTTON_3, &CTileEditorWnd::ShowMiscPanel, nullptr);
}

// Selects the clicked button, then picks one of the two member functions by the view's current
// mode. For example, the second button passes ShowAnimationPanel and ShowMiscPanel: with
// MODE_EFFECT_SELECTED the misc panel opens.
void CTileEditorWnd::OpenToolsButton(uint32_t button, void (CTileEditorWnd::*showObjectPanel)(),
                                     void (CTileEditorWnd::*showEffectPanel)())
{
    // The three buttons act as a radio group: the one equal to button is selected and the other
    // two are cleared.
    for (uint32_t control : {CONTROL_TOOLS_BUTTON_1, CONTROL_TOOLS_BUTTON_2, CONTROL_TOOLS_BUTTON_3}) {
        SetControlSelected(control, control == button);
    }
    // Without a view there is no mode to choose by, so the panels are hidden while the button
    // stays selected.
    if (m_View == nullptr) {
        HideToolPanels();
        return;
    }
    const int32_t mode = m_View->GetMode();
    void (CTileEditorWnd::*showPanel)() = IsTileEditorObjectMode(mode)   ? showObjectPanel
                                          : IsTileEditorEffectMode(mode) ? showEffectPanel
                                                                         : nullptr;
    // Null for a mode of neither kind, or for the third button on an effect; the panel showing at
    // that moment then stays.
    if (showPanel != nullptr) {
        (this->*showPanel)();
    }
}

void CTileEditorWnd::ShowTransformPanel()
{
    ShowTileEditorToolPanel(*this, m_TransformPanel);
}

void CTileEditorWnd::ShowAnimationPanel()
{
    ShowTileEditorToolPanel(*this, m_AnimationPanel);
}

void CTileEditorWnd::ShowEmitterPanel()
{
    ShowTileEditorToolPanel(*this, m_EmitterPanel);
}

// Shared by both kinds: the third button opens it for an object, the second for an effect.
void CTileEditorWnd::ShowMiscPanel()
{
    ShowTileEditorToolPanel(*this, m_MiscPanel);
}

void CTileEditorWnd::HideToolPanels()
{
    // Held as base pointers so one loop can hide all four; any of them may be null.
    classEditFieldWin* panels[] = {m_TransformPanel, m_AnimationPanel, m_EmitterPanel, m_MiscPanel};
    bool anyPanel = false;
    for (classEditFieldWin* panel : panels) {
        anyPanel = anyPanel || panel != nullptr;
    }
    // With no panel made at all, the title is left as it is.
    if (!anyPanel) {
        return;
    }
    if (GetControl(CONTROL_TOOLS_TITLE) != nullptr) {
        SetStaticText(CONTROL_TOOLS_TITLE, "");
    }
    for (classEditFieldWin* panel : panels) {
        if (panel != nullptr) {
            panel->Hide();
        }
    }
}

void CTileEditorWnd::SetToolsPanelOpen(bool open)
{
    // The two controls are kept opposite, so when either is missing neither is touched; otherwise
    // the tools area could close with nothing shown in its place.
    if (GetControl(CONTROL_TOOLS_CONTAINER) == nullptr || GetControl(CONTROL_TOOLS_ROLLOUT_BACK) == nullptr) {
        return;
    }
    SetControlShown(CONTROL_TOOLS_CONTAINER, open);
    SetControlShown(CONTROL_TOOLS_ROLLOUT_BACK, !open);
}

void CTileEditorWnd::CollapseToolsPanel()
{
    SetToolsPanelOpen(false);
}

void CTileEditorWnd::ClearTools()
{
    SetControlShown(CONTROL_TOOLS_BUTTON_1, false);
    SetControlShown(CONTROL_TOOLS_BUTTON_2, false);
    SetControlShown(CONTROL_TOOLS_BUTTON_3, false);
    if (GetControl(CONTROL_TOOLS_VALUE) != nullptr) {
        SetStaticText(CONTROL_TOOLS_VALUE, "");
    }
    // Only the container closes here: the panels inside it are not hidden one by one.
    SetToolsPanelOpen(false);
}

void CTileEditorWnd::ResetToolPanels()
{
    // Both panels must exist before any reset, whichever one the current tool needs; the animation
    // panel is optional and checked on its own.
    if (m_TransformPanel == nullptr || m_EmitterPanel == nullptr) {
        return;
    }
    // The chosen palette tool decides what is reset, not the view's mode that OpenToolsButton goes
    // by.
    switch (m_CurrentTool) {
    case CONTROL_STRUCTURE:
    case CONTROL_LANDSCAPE:
    case CONTROL_PEDESTRIANS:
    case CONTROL_PLACEHOLDERS:
    // The Trees palette places objects as the others do: Refresh gives its
    // placement the same neutral values a pick gives it.
    case CONTROL_TREES:
        if (m_AnimationPanel != nullptr) {
            m_AnimationPanel->ResetAnimationPanel();
        }
        m_TransformPanel->ResetTransformPanel();
        break;
    case CONTROL_PARTICLE:
        m_EmitterPanel->ResetEmitterPanel();
        break;
    default:
        // The pointer and the decals have nothing in the panels to reset.
        break;
    }
}

// Passes the object to the three panels that serve objects, and the emitter panel takes no part.
// The pointer is not checked here, so a null object reaches each panel's RefreshFromObject.
void CTileEditorWnd::RefreshToolPanels(CTileDesignObject* object)
{
    if (m_TransformPanel != nullptr) {
        m_TransformPanel->RefreshFromObject(object);
    }
    if (m_AnimationPanel != nullptr) {
        m_AnimationPanel->RefreshFromObject(object);
    }
    if (m_MiscPanel != nullptr) {
        m_MiscPanel->RefreshFromObject(object);
    }
}

void CTileEditorWnd::SetRotationSnap(uint32_t degrees)
{
    // The snap is not stored in the window: without a transform panel the value is dropped.
    if (m_TransformPanel != nullptr) {
        m_TransformPanel->SetDialSnap(degrees);
    }
}

void CTileEditorWnd::SetEnvironmentDisplay(int32_t choice)
{
    // The choice is not remembered either, so one made before the view exists has no effect later.
    if (m_View == nullptr) {
        return;
    }
    // Choices 1 and 2 are terrain indices; the others show terrain 0.
    m_View->SetTerrainIndex(choice == 1 || choice == 2 ? choice : 0);
}

void CTileEditorWnd::SetComponentGridShown(uint8_t shown)
{
    // Stored as exactly 0 or 1: a shown of 5 becomes 1.
    m_ComponentGridShown = shown != 0 ? 1 : 0;
    SetControlShown(CONTROL_COMPONENT_GRID_BACK, m_ComponentGridShown != 0);
}
