// The particle editor's screen as a window: construction, the controls and
// their texts, resources, showing and hiding, messages and the opening
// payloads. Opening, saving and cancelling live in
// ParticleEditorWndEffects.cpp, the emitter list and tabs in
// ParticleEditorWndEmitters.cpp, the preview in ParticleEditorWndPreview.cpp.

#include "game/Editors/ParticleEditor/ParticleEditorWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/EffectBlueprint.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/SceneViewWindow.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/Slider.h"
#include "engine/IEffectRenderer.h"
#include "game/Editors/MapEditor/MapEditorControlNames.h"
#include "game/Editors/ParticleEditor/ParticleEditorColorSubWnd.h"
#include "game/Editors/ParticleEditor/ParticleEditorEmitterEntryWnd.h"
#include "game/Editors/ParticleEditor/ParticleEditorKeyframesSubWnd.h"
#include "game/Editors/ParticleEditor/ParticleEditorKeys.h"
#include "game/Editors/ParticleEditor/ParticleEditorMessageData.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/FrontEnd/LoadWndMessages.h"
#include "game/SceneNodes/EditorGuidelinesGraphic.h"
#include "game/SceneNodes/EffectRenderNode.h"
#include "game/Shell/InterfaceSounds.h"

#include <new>
#include <string>

// Set by the first window constructed and cleared only by that same window's destructor. It is
// null before and after, so users such as the key callback have to test it.
CParticleEditorWnd* g_pParticleEditorWnd = nullptr;

namespace
{
constexpr const char* PARTICLE_EDITOR_WND_CLASS = "CParticleEditorWnd";
constexpr const char* PARTICLE_EDITOR_WND_NAME = "ParticleEditorWnd";
constexpr const char* PARTICLE_EDITOR_WND_LAYOUT = "screens\\ParticalEditorWnd.zudedo";
constexpr const char* PARTICLE_EDITOR_TEXT_TABLE = "ParticalEditorWnd";
constexpr const char* PARTICLE_EDITOR_BACKGROUND_WINDOW = "CBGBinkWnd";
constexpr int32_t PARTICLE_EDITOR_POPUP = 34;

// The time slider shows progress in percent; one page is the whole range.
constexpr int32_t PARTICLE_EDITOR_SLIDER_RANGE = 100;

// Each row's position must equal its id: CreateEditorControls reads the table by position and
// passes the same number to GetControl. A row inserted in the middle would make the warnings name
// the wrong control.
constexpr SMapEditorControlName PARTICLE_EDITOR_CONTROL_NAMES[CParticleEditorWnd::CONTROL_COUNT] = {
    {"Partical_Emitter_Window_Title", 0},
    {"Partical_Emitter_Add_Title", 1},
    {"Partical_Emitter_Name_Title", 2},
    {"Partical_Emitter_Name_Title2", 3},
    {"Partical_Emitter_Preview_Viewer", 4},
    {"Partical_Keyframes_Tab", 5},
    {"Partical_Colors_Tab", 6},
    {"Partical_New_Emitter_Button", 7},
    {"Partical_New_Beam_Button", 8},
    {"Partical_Next_Effect_Button", 9},
    {"Partical_New_Effect_Button", 10},
    {"Partical_Done_Button", 11},
    {"Partical_Clear_Button", 12},
    {"Partical_Controls_Stop_Button", 13},
    {"Partical_Controls_Stop_Image", 14},
    {"Partical_Controls_Play_Button", 15},
    {"Partical_Controls_Play_Image", 16},
    {"Partical_Cancel_Button", 17},
    {"Partical_Emitter_Details_Container", 18},
    {"Partical_Tab_Sheet", 19},
    {"Partical_Emitter_Preview_Container", 20},
    {"Partical_Emitter_List_Container", 21},
    {"Partical_Controls_Slider", 22},
    {"Partical_Emitter_List_Back", 23},
    {"Partical_Emitter_List_Scroll_Back", 24},
    {"Partical_Emitter_List_Button_Bottom", 25},
    {"Partical_Emitter_List_Button_Top", 26},
    {"Partical_Emitter_List_Scroll_Slider", 27},
};

// The emitter list's scroll bar (24) takes the layout's records of its
// arrows (25, 26) and its thumb (27) as parts of its own, so they are no
// controls of the window: a part is there when the bar has an arrow of its
// name, or a thumb.
bool HasEmitterListBarPart(const CParticleEditorWnd& window, const SMapEditorControlName& part)
{
    // The cast gives null both when control 24 is absent and when it is not a scroll bar. In
    // either case all three parts count as missing and each gets its own warning.
    const auto* bar = dynamic_cast<const ScrollBar*>(window.GetControl(CParticleEditorWnd::CONTROL_LIST_SCROLL_BACK));
    if (bar == nullptr) {
        return false;
    }
    if (part.id == CParticleEditorWnd::CONTROL_LIST_SCROLL_SLIDER) {
        const Slider* slider = bar->GetSlider();
        // A slider without a thumb reports size 0 and so counts as missing.
        return slider != nullptr && slider->GetThumbSize() > 0;
    }
    for (const PushButton* arrow : {bar->GetFirstArrow(), bar->GetSecondArrow()}) {
        if (arrow != nullptr && arrow->GetName() == part.name) {
            return true;
        }
    }
    return false;
}

// The static texts of table "ParticalEditorWnd" by control.
constexpr SMapEditorControlName PARTICLE_EDITOR_TEXTS[] = {
    {"ParticleEditorTitle", CParticleEditorWnd::CONTROL_WINDOW_TITLE},
    {"ParticleEditorAddEmitters", CParticleEditorWnd::CONTROL_ADD_TITLE},
    {"ParticleEditorEmitterName", CParticleEditorWnd::CONTROL_NAME_TITLE},
};

// The button labels of the same table.
constexpr SMapEditorControlName PARTICLE_EDITOR_BUTTON_LABELS[] = {
    {"ParticleEditorKeyframesTab", CParticleEditorWnd::CONTROL_KEYFRAMES_TAB},
    {"ParticleEditorColorsTab", CParticleEditorWnd::CONTROL_COLORS_TAB},
    {"ParticleEditorTopButton1", CParticleEditorWnd::CONTROL_NEW_EMITTER},
    {"ParticleEditorTopButton2", CParticleEditorWnd::CONTROL_NEW_BEAM},
    {"ParticleEditorTopButton3", CParticleEditorWnd::CONTROL_OPEN_EFFECT},
    {"ParticleEditorTopButton4", CParticleEditorWnd::CONTROL_NEW_EFFECT},
    {"ParticleEditorSaveButton", CParticleEditorWnd::CONTROL_SAVE},
    {"ParticleEditorClearButton", CParticleEditorWnd::CONTROL_REMOVE},
};

// The emitter list's rows wait for this layout's textures; a layout the
// index does not know would never load, so it is not waited for.
bool IsRowLayoutKnown()
{
    // Only the success of the lookup matters; the resolved path is thrown away.
    std::string path;
    return SUCCEEDED(ResolveFilePath(path, CParticleEditorEmitterEntryWnd::GetLayoutName()));
}

// Show calls this with false and HideEditor with true, so the two must stay paired or the
// background stays hidden after the editor closes. Does nothing when that popup window does not
// exist.
void SetBackgroundVideoShown(bool shown)
{
    MWin* background = FindPopupWindow(PARTICLE_EDITOR_BACKGROUND_WINDOW);
    if (background == nullptr) {
        return;
    }
    if (shown) {
        background->Show();
    } else {
        background->Hide(false);
    }
}
} // namespace

CParticleEditorWnd::CParticleEditorWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(PARTICLE_EDITOR_WND_NAME);
    SetLayoutFile(PARTICLE_EDITOR_WND_LAYOUT);
    ClearFlags(MWin::FLAG_SELF_CHANGING);
    RegisterPopupWindow(PARTICLE_EDITOR_WND_CLASS, this);
    // A second window made while the first still lives does not take the pointer over.
    if (g_pParticleEditorWnd == nullptr) {
        g_pParticleEditorWnd = this;
    }
    RebuildEffectNames();
}

CParticleEditorWnd::~CParticleEditorWnd()
{
    // First: the preview node's update must find no editor from here on.
    if (g_pParticleEditorWnd == this) {
        g_pParticleEditorWnd = nullptr;
    }
    UnregisterPopupWindow(PARTICLE_EDITOR_WND_CLASS, this);
    // Released here in a fixed order, before the base destructor runs. Left to the compiler, the
    // members would go in reverse order of declaration instead.
    m_PreviewRenderNode.Reset();
    m_GuideGrid.Reset();
    m_Blueprints.clear();
    m_EditedEffect.Reset();
    m_BackupEffect.Reset();
}

// Runs its work once, however often it is called: PollResources calls it when the layout is there,
// and SetMessageData calls it before it selects an effect. The current effect is loaded before the
// controls are made, since CreateEditorControls ends by enabling buttons according to whether an
// effect is being edited. The emitter list is filled after that, because its control pointer is
// only set there.
void CParticleEditorWnd::Initialize()
{
    if (m_EditorInitialized) {
        return;
    }
    // Set before the work starts, so a call that comes back here during the setup returns at once.
    m_EditorInitialized = true;
    // The window is made before the effect files are read: the names are
    // taken again now, at first use.
    RebuildEffectNames();
    m_CurrentEffect = 0;
    LoadCurrentEffect();
    CreateEditorControls();
    UseDefaultKeyMap(1);
    SetKeyMap(PARTICLE_EDITOR_KEY_SET_NAME, GetParticleEditorKeys(), &ParticleEditorKeyCallback);
    FillEmitterList();
    classEditFieldWin::Initialize();
}

void CParticleEditorWnd::CreateEditorControls()
{
    MakeMapEditorControls(*this, PARTICLE_EDITOR_CONTROL_NAMES, nullptr);
    const char* names[CONTROL_COUNT];
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        names[index] = PARTICLE_EDITOR_CONTROL_NAMES[index].name;
    }
    // The count 24 + 1 = 25 covers controls 0 to 24. Controls 25 to 27 are left to the loop below,
    // because the scroll bar may have taken them as its own parts, and a plain check would then
    // warn about controls that do exist.
    WarnMissingControls(PARTICLE_EDITOR_WND_CLASS, names, CONTROL_LIST_SCROLL_BACK + 1);
    for (uint32_t index = CONTROL_LIST_SCROLL_BACK + 1; index < CONTROL_COUNT; ++index) {
        if (GetControl(index) == nullptr && !HasEmitterListBarPart(*this, PARTICLE_EDITOR_CONTROL_NAMES[index])) {
            EchoDebugMessage("WARNING: %s: the layout has no control '%s'", PARTICLE_EDITOR_WND_CLASS, names[index]);
        }
    }

    // Stays null when the layout has no such control or one of another type; the methods here that
    // use the list test for that.
    m_EmitterList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_EMITTER_LIST));
    if (m_EmitterList != nullptr) {
        m_EmitterList->Show();
        // The list starts with its first row selected while the editor has
        // no selected item: a click on that row must still pick it.
        m_EmitterList->SetSelectionFlags(m_EmitterList->GetSelectionFlags() | CCustomListBox::SELECT_RESELECT);
        // Its arrows are the scroll bar's (24), which scrolls the list with
        // them: linked to the list as well they would step it twice.
    }

    m_TabSheet = GetControl(CONTROL_TAB_SHEET);
    if (m_TabSheet != nullptr) {
        m_TabSheet->Show();
        // Both tabs are made as children of the tab sheet, so without a sheet neither exists and
        // both pointers stay null. Allocation does not throw; a failed one also leaves null, which
        // is why each later use of a tab checks its pointer first.
        m_ColorSubWnd = new (std::nothrow) CParticleEditorColorSubWnd(m_TabSheet);
        m_KeyframesSubWnd = new (std::nothrow) CParticleEditorKeyframesSubWnd(m_TabSheet);
        for (classEditFieldWin* sub : {static_cast<classEditFieldWin*>(m_ColorSubWnd),
                                       static_cast<classEditFieldWin*>(m_KeyframesSubWnd)}) {
            if (sub == nullptr) {
                EchoDebugMessage("WARNING: CParticleEditorWnd: a tab could not be made; it stays empty");
                continue;
            }
            sub->SetPosition(0, 0);
            sub->LoadResources();
            // Polled straight after loading, so a tab whose layout is already there can set itself
            // up now. Otherwise the editor's own PollResources gives it further turns.
            sub->PollResources();
            // Tabs start hidden; picking a row in the emitter list is what brings up the colours
            // tab.
            sub->Hide(false);
        }
    }

    m_TimeSlider = dynamic_cast<Slider*>(GetControl(CONTROL_TIME_SLIDER));
    if (m_TimeSlider != nullptr) {
        m_TimeSlider->SetRange(PARTICLE_EDITOR_SLIDER_RANGE, PARTICLE_EDITOR_SLIDER_RANGE);
        m_TimeSlider->SetPageAmount(PARTICLE_EDITOR_SLIDER_RANGE);
    }
    m_PreviewViewer = dynamic_cast<CSceneViewWindow*>(GetControl(CONTROL_PREVIEW_VIEWER));

    for (const SMapEditorControlName& label : PARTICLE_EDITOR_BUTTON_LABELS) {
        if (GetControl(label.id) != nullptr) {
            SetButtonText(label.id, GetTableString(PARTICLE_EDITOR_TEXT_TABLE, label.name, 0, 0));
        }
    }
    for (const SMapEditorControlName& text : PARTICLE_EDITOR_TEXTS) {
        if (GetControl(text.id) != nullptr) {
            SetStaticText(text.id, GetTableString(PARTICLE_EDITOR_TEXT_TABLE, text.name, 0, 0));
        }
    }
    // With no emitter picked yet the tabs have nothing to show, so their buttons stay hidden until
    // OnEmitterListSelection finds a selected row.
    ShowTabButtons(false);
    UpdateControlsEnabled();
}

void CParticleEditorWnd::Show()
{
    classEditFieldWin::Show();
    SetBackgroundVideoShown(false);
}

void CParticleEditorWnd::LoadResources()
{
    // The flag records that the row layout has been queued. PollResources waits for that layout
    // only while the flag is set, and ReleaseResources clears it so that the next load queues the
    // layout again.
    QueueExtraLayouts(m_RowLayoutQueued, {CParticleEditorEmitterEntryWnd::GetLayoutName()});
    classEditFieldWin::LoadResources();
}

// Answers 0 while the row layout is still loading; after that the base class decides. Setup has to
// wait for the window's own layout, since the controls are made from it.
int CParticleEditorWnd::PollResources()
{
    if (!m_EditorInitialized && HasLayout()) {
        Initialize();
    }
    // The tabs get their turn to load; the editor does not wait for them
    // (a tab not ready stays hidden).
    for (classEditFieldWin* sub :
         {static_cast<classEditFieldWin*>(m_ColorSubWnd), static_cast<classEditFieldWin*>(m_KeyframesSubWnd)}) {
        if (sub != nullptr) {
            sub->PollResources();
        }
    }
    if (m_RowLayoutQueued && IsRowLayoutKnown() &&
        !AreExtraLayoutsReady({CParticleEditorEmitterEntryWnd::GetLayoutName()})) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

// Brings the shown state in line with the edited effect and restarts the preview. Without an
// effect manager and a renderer it returns before touching anything, so the controls keep their
// earlier state too.
void CParticleEditorWnd::Refresh()
{
    IEffectManager* effects = GetEffectManager();
    if (effects == nullptr || GetEffectRenderer() == nullptr) {
        return;
    }
    // After Cancel or the resources' release the current effect opens again.
    if (!m_EditedEffect && !m_EffectNames.empty()) {
        RebuildEffectNames();
        LoadCurrentEffect();
        m_NameCounter = 0;
        // -1 means no emitter is picked. The old index belonged to the previous list and could
        // point at a different item, or past the end, once the list is filled again.
        m_SelectedItem = -1;
        FillEmitterList();
        HideSubWindows();
    }
    UpdateControlsEnabled();
    // Must come before StartPreview; the other way round it would clear the preview just started.
    ClearRunningEffects();
    if (m_EditedEffect && m_PreviewViewer != nullptr) {
        StartPreview();
    }
    SetUpPreviewScene();
}

// Drops everything the editor holds for its effect and returns the selection state to its start.
// Since m_EditedEffect ends up null, the next Refresh loads an effect again, and with
// m_CurrentEffect at 0 that is the first name in the list.
void CParticleEditorWnd::ReleaseResources()
{
    if (m_EmitterList != nullptr) {
        m_EmitterList->RemoveAllEntries();
    }
    // Whatever was not saved is discarded, as Cancel would: the registered
    // effect never keeps edits the editor no longer holds.
    RestoreBackupEffect();
    m_CurrentEffect = 0;
    m_NameCounter = 0;
    m_PreviewHandle = EFFECT_HANDLE_NONE;
    m_SelectedItem = -1;
    m_PreviewRenderNode.Reset();
    m_GuideGrid.Reset();
    ForgetBlueprints();
    m_EditedEffect.Reset();
    m_BackupEffect.Reset();
    classEditFieldWin::ReleaseResources();
    m_RowLayoutQueued = false;
}

// Differs from ReleaseResources in that it also stops the running effects and empties the preview
// scene, while the base class's resources, the current effect index and the row layout flag are
// left as they are.
void CParticleEditorWnd::ReleaseForShutdown()
{
    ClearRunningEffects();
    if (m_PreviewViewer != nullptr) {
        m_PreviewViewer->ClearScene(false);
    }
    if (m_EmitterList != nullptr) {
        m_EmitterList->RemoveAllEntries();
    }
    RestoreBackupEffect();
    m_SelectedItem = -1;
    m_PreviewHandle = EFFECT_HANDLE_NONE;
    m_PreviewRenderNode.Reset();
    m_GuideGrid.Reset();
    ForgetBlueprints();
    m_EditedEffect.Reset();
    m_BackupEffect.Reset();
}

intptr_t CParticleEditorWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // The low 16 bits of a message hold the control id: a message ending in 0x0018 comes from
    // control 24. The rest is read through GetMWinCode.
    const uint32_t control = message & 0xFFFFu;
    switch (GetMWinCode(message)) {
    case CCustomListBox::MSG_ROW_SELECTED:
        OnEmitterListSelection();
        return 1;
    case MWIN_BUTTON_CLICKED:
        OnButton(control);
        return 1;
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
    case MWIN_MIDDLE_CLICK:
    case MWIN_VALUE_CHANGED:
    case 0x802C:
    case 0x8056:
    case 0x8057:
    // The slider only shows progress: moving it changes nothing.
    case MWIN_SLIDER_PASSED_ON:
        // Answering 1 ends the message here, so none of the codes above reaches the base class.
        return 1;
    default:
        return classEditFieldWin::HandleMessage(window, message, param, data);
    }
}

void CParticleEditorWnd::OnButton(uint32_t control)
{
    // Save and Cancel play their sound themselves.
    if (control != CONTROL_SAVE && control != CONTROL_CANCEL) {
        PlayButtonClickSound();
    }
    switch (control) {
    case CONTROL_KEYFRAMES_TAB:
    case CONTROL_COLORS_TAB:
        // The tab is named by its button's control id, passed on unchanged.
        SelectTab(int32_t(control));
        break;
    case CONTROL_NEW_EMITTER:
        AddNewEmitter();
        break;
    case CONTROL_NEW_BEAM:
        AddNewBeam();
        break;
    case CONTROL_OPEN_EFFECT:
        OpenAnotherEffect();
        break;
    case CONTROL_NEW_EFFECT:
        CreateNewEffect();
        break;
    case CONTROL_SAVE:
        OpenSaveEffect();
        break;
    case CONTROL_REMOVE:
        RemoveSelected();
        break;
    case CONTROL_PAUSE:
        TogglePause();
        break;
    case CONTROL_PLAY:
        PlayPreview();
        break;
    case CONTROL_CANCEL:
        CancelEditor();
        break;
    default:
        break;
    }
}

// Takes the item index stored in the picked row, not the row's position in the list. If the
// selected entry is missing or of another type, the earlier m_SelectedItem stays in force; if that
// is -1, the method stops after hiding both tabs.
void CParticleEditorWnd::OnEmitterListSelection()
{
    if (m_EmitterList == nullptr) {
        return;
    }
    if (const auto* row = dynamic_cast<const CParticleEditorEmitterEntryWnd*>(m_EmitterList->GetSelectedEntry())) {
        m_SelectedItem = row->GetIndex();
        ShowTabButtons(true);
    }
    ShowSelectedEmitter();
    HideSubWindows();
    if (m_SelectedItem < 0) {
        return;
    }
    // A pick opens the colours tab.
    SetControlSelected(CONTROL_COLORS_TAB, true);
    m_CurrentTab = TAB_COLORS;
    // A tab that is not ready yet stays hidden, although its button is already marked and
    // m_CurrentTab already set.
    if (m_ColorSubWnd != nullptr && m_ColorSubWnd->PollResources() != 0) {
        m_ColorSubWnd->Show();
    }
    ShowSelectedEmitter();
}

// Accepts two kinds of payload: the one that opens the editor, and the answer of the load window.
// Only the first changes the return target, so loading or saving in between does not alter where
// Cancel leads.
void CParticleEditorWnd::SetMessageData(CMessageData* data)
{
    if (data == nullptr) {
        return;
    }
    // Comes first because choosing an effect by name relies on the name list that Initialize
    // rebuilds.
    Initialize();
    if (const auto* open = dynamic_cast<const CParticleEditorMessageData*>(data)) {
        m_ReturnTarget = open->GetReturnTarget();
        SelectEffectByName(open->GetEffectName().c_str());
        return;
    }
    if (const auto* answer = dynamic_cast<const CLoadWndReturnMessage*>(data)) {
        switch (answer->GetAction()) {
        case CLoadWndReturnMessage::ACTION_LOAD:
            SelectEffectByName(answer->GetText().c_str());
            break;
        case CLoadWndReturnMessage::ACTION_SAVE:
            // The effect is saved only after the rename succeeds; an answer of 0 leaves the file
            // unwritten.
            if (RenameEffect(answer->GetText().c_str()) != 0) {
                SaveEffect();
            }
            break;
        default:
            // A delete answer: the editor deletes no effect file.
            break;
        }
    }
    // Any other payload (the workshop's plain one) keeps the effect shown
    // last and the return target.
}

// Takes the same path as the Cancel button and reports the command as handled.
int CParticleEditorWnd::OnCancel(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    CancelEditor();
    return 1;
}

// Reports the command as handled without acting on it, so accepting neither saves nor closes the
// editor.
int CParticleEditorWnd::OnAccept(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    return 1;
}

void CParticleEditorWnd::HideEditor()
{
    SetBackgroundVideoShown(true);
    Hide(true);
}

void CParticleEditorWnd::SetControlShown(uint32_t control, bool shown)
{
    if (GetControl(control) != nullptr) {
        // The helper takes "shown" while HideControl takes "hidden", hence the negation.
        HideControl(control, !shown, false);
    }
}

void CParticleEditorWnd::SetControlSelected(uint32_t control, bool selected)
{
    if (GetControl(control) != nullptr) {
        // The base class name is needed here: unqualified, the call would find this method again
        // and recurse without end.
        classEditFieldWin::SetControlSelected(control, selected);
    }
}

// Clears both button marks and hides both pages but leaves m_CurrentTab alone, so that field may
// name a tab that is not on screen.
void CParticleEditorWnd::HideSubWindows()
{
    SetControlSelected(CONTROL_KEYFRAMES_TAB, false);
    SetControlSelected(CONTROL_COLORS_TAB, false);
    if (m_ColorSubWnd != nullptr) {
        m_ColorSubWnd->Hide(false);
    }
    if (m_KeyframesSubWnd != nullptr) {
        m_KeyframesSubWnd->Hide(false);
    }
}

void CParticleEditorWnd::ShowTabButtons(bool shown)
{
    SetControlShown(CONTROL_KEYFRAMES_TAB, shown);
    SetControlShown(CONTROL_COLORS_TAB, shown);
}

void CParticleEditorWnd::UpdateControlsEnabled()
{
    // Only the controls that need an effect to work on are switched. Opening an effect, creating
    // one and Cancel are not in the list, so they stay usable when nothing is loaded.
    const bool disabled = !m_EditedEffect;
    for (uint32_t control : {CONTROL_NEW_EMITTER, CONTROL_NEW_BEAM, CONTROL_SAVE, CONTROL_REMOVE, CONTROL_PAUSE,
                             CONTROL_PLAY}) {
        if (GetControl(control) != nullptr) {
            SetControlDisabled(control, disabled, true);
        }
    }
}

const char* CParticleEditorWnd::GetCurrentEffectName() const
{
    // The bounds check also covers an empty list: with index 0 and size 0 the result is an empty
    // string. Otherwise the pointer refers to text inside m_EffectNames and lasts only until that
    // list is rebuilt.
    return m_CurrentEffect < m_EffectNames.size() ? m_EffectNames[m_CurrentEffect].c_str() : "";
}

// Queues the editor as a popup instead of showing it directly. Nothing happens when the popup
// manager does not exist or the payload cannot be allocated.
void OpenParticleEditor(int32_t returnTarget, const char* effectName)
{
    if (GetOrvanePopupManager() == nullptr) {
        return;
    }
    // This reference keeps the payload alive until it has been queued and is dropped when the
    // function returns.
    SmartPtr<CMessageData> data(new (std::nothrow) CParticleEditorMessageData(returnTarget, effectName));
    if (data.Get() == nullptr) {
        return;
    }
    QueueGamePopup(PARTICLE_EDITOR_POPUP, data.Get(), false);
}
