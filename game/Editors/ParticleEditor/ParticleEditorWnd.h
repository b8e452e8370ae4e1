#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/IEffectManager.h"

#include <cstdint>
#include <string>
#include <vector>

class CCustomListBox;
class CEditorGuidelinesGraphic;
class CEffectBlueprint;
class CEffectEditorRenderNode;
class CEffectSequencerBlueprint;
class CMessageData;
class CParticleEditorColorSubWnd;
class CParticleEditorEmitterEntryWnd;
class CParticleEditorKeyframesSubWnd;
class CSceneViewWindow;
class Slider;

// The particle editor's screen (popup 34, "ParticleEditorWnd"): one effect
// sequence at a time, its emitters and beams as rows of a list, the selected
// one edited in two tabs (colours and render settings, keyframed values),
// the whole effect played in a 3D preview and saved as an effect file in the
// user's effect folder. Made hidden by the shell with the other screens;
// reached through g_pParticleEditorWnd.
//
// The editor edits the registered effect itself, so that the effect manager
// plays the edits at once, and keeps an unregistered backup copy taken when
// the effect was opened: Cancel and the opening of another effect register
// that copy again, so the registered effect returns to the state it had when
// it was opened (a file saved meanwhile keeps the edits).
//
// Rows, blueprints and frames stay aligned: a frame whose blueprint the
// effect lacks is dropped on opening with a "WARNING: ". With no registered
// effect at all the editor opens empty: every edit then does nothing.
//
// Ownership: one reference on the edited effect, one on the backup copy and
// one on each blueprint (SmartPtr members); the preview render node and the
// guide grid are held the same way. All are let go in ReleaseResources and
// in the destructor. Every control and sub-window is borrowed from the
// window tree.
//
// Threads: main thread; UpdateTimeDisplay also from the preview node's
// update, which runs where the scene updates (the main thread's frame).
class CParticleEditorWnd : public classEditFieldWin
{
public:
    // The layout's controls by the index the window binds their names to.
    static constexpr uint32_t CONTROL_WINDOW_TITLE = 0;
    static constexpr uint32_t CONTROL_ADD_TITLE = 1;
    static constexpr uint32_t CONTROL_NAME_TITLE = 2;
    // The playback time text "elapsed / duration".
    static constexpr uint32_t CONTROL_TIME_TEXT = 3;
    static constexpr uint32_t CONTROL_PREVIEW_VIEWER = 4;
    static constexpr uint32_t CONTROL_KEYFRAMES_TAB = 5;
    static constexpr uint32_t CONTROL_COLORS_TAB = 6;
    static constexpr uint32_t CONTROL_NEW_EMITTER = 7;
    static constexpr uint32_t CONTROL_NEW_BEAM = 8;
    static constexpr uint32_t CONTROL_OPEN_EFFECT = 9;
    static constexpr uint32_t CONTROL_NEW_EFFECT = 10;
    static constexpr uint32_t CONTROL_SAVE = 11;
    static constexpr uint32_t CONTROL_REMOVE = 12;
    static constexpr uint32_t CONTROL_PAUSE = 13;
    static constexpr uint32_t CONTROL_PAUSE_IMAGE = 14;
    static constexpr uint32_t CONTROL_PLAY = 15;
    static constexpr uint32_t CONTROL_PLAY_IMAGE = 16;
    static constexpr uint32_t CONTROL_CANCEL = 17;
    static constexpr uint32_t CONTROL_DETAILS_CONTAINER = 18;
    static constexpr uint32_t CONTROL_TAB_SHEET = 19;
    static constexpr uint32_t CONTROL_PREVIEW_CONTAINER = 20;
    static constexpr uint32_t CONTROL_LIST_CONTAINER = 21;
    static constexpr uint32_t CONTROL_TIME_SLIDER = 22;
    static constexpr uint32_t CONTROL_EMITTER_LIST = 23;
    static constexpr uint32_t CONTROL_LIST_SCROLL_BACK = 24;
    static constexpr uint32_t CONTROL_LIST_BUTTON_BOTTOM = 25;
    static constexpr uint32_t CONTROL_LIST_BUTTON_TOP = 26;
    static constexpr uint32_t CONTROL_LIST_SCROLL_SLIDER = 27;
    static constexpr uint32_t CONTROL_COUNT = 28;

    // The tabs, named by their buttons' control indices.
    static constexpr int32_t TAB_KEYFRAMES = static_cast<int32_t>(CONTROL_KEYFRAMES_TAB);
    static constexpr int32_t TAB_COLORS = static_cast<int32_t>(CONTROL_COLORS_TAB);

    // Where Cancel returns to (the message data's return target).
    static constexpr int32_t RETURN_TO_TILE_EDITOR = 4;
    static constexpr int32_t RETURN_TO_WORKSHOP = 7;

    // The effect copied for a new effect; new effects are named
    // "ParticleEffect_%lu" from 1 up.
    static constexpr const char* TEMPLATE_EFFECT_NAME = "GoodieHut_Blue";

    // Sets g_pParticleEditorWnd; lists the registered effects' names.
    explicit CParticleEditorWnd(MWin* parent);
    // Lets go of every reference; clears g_pParticleEditorWnd.
    ~CParticleEditorWnd() override;

    // ---- Window, resources and messages (ParticleEditorWnd.cpp) ----

    // Once: the effect opened (effect names[current effect]), the controls,
    // the key set "ParticleEditorKeys", the emitter list filled.
    void Initialize() override;
    // The base's show, then the background video window hidden.
    void Show() override;
    // Once: the emitter row layout and its texture pack, then the base's.
    void LoadResources() override;
    // Not ready while the emitter row's texture pack is loading.
    int PollResources() override;
    // With the effect manager and renderer: every effect cleared, the
    // preview started again in the viewer, the preview scene set up.
    void Refresh() override;
    // Empties the list and lets go of every reference, then the base's.
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // A CParticleEditorMessageData opens its effect (and sets the return
    // target); the load dialog's answer 3 opens the chosen effect, 4 saves
    // under the chosen name; anything else changes nothing.
    void SetMessageData(CMessageData* data) override;
    // Escape leaves as Cancel does (the edits discarded), never by a bare
    // hide; Enter is the key set's pause, not a way out.
    int OnCancel(MWin* sender, int32_t command, int32_t phase) override;
    int OnAccept(MWin* sender, int32_t command, int32_t phase) override;

    // The background video window shown again, the editor hidden.
    virtual void HideEditor();
    // The program's end: the preview's scene nodes, the rows and every
    // effect reference go before the effect system and the device do.
    void ReleaseForShutdown();

    // ---- Effects (ParticleEditorWndEffects.cpp) ----

    // The first effect name equal to name (case counts) made current and
    // opened; 1 when found, else 0 with nothing changed.
    int32_t SelectEffectByName(const char* name);
    // The effect of effect names[current effect] made the edited effect,
    // with a fresh backup copy; its orphan frames dropped with a warning.
    void LoadCurrentEffect();
    // The blueprints of the edited effect's frames, in frame order.
    void CollectBlueprints();
    // With the effect manager and renderer: the shown effect restored, the
    // current one loaded, selection and name counter reset, preview and list
    // started again.
    void ReloadEffect();
    // The backup copy registered in place of the edited effect, then let go.
    void RestoreBackupEffect();
    // A new registered copy of the template under the first free
    // "ParticleEffect_%lu", opened; nothing without the template.
    void CreateNewEffect();
    // The load dialog (popup 19) over particle effects, to open or to save.
    void OpenAnotherEffect();
    void OpenSaveEffect();
    // The edited effect's registry, internal and display names; the name must
    // be a plain file name (no separators, no ".."), else nothing changes
    // (1 when renamed).
    int32_t RenameEffect(const char* name);
    // The edited effect written as "<user effect folder><name>.xml"; a failed
    // write is told (popup 61). 1 when written.
    int32_t SaveEffect();
    // RenameEffect, then SaveEffect (the load dialog's save answer). A write
    // that fails takes the rename back, so nothing unwritten stays
    // registered under the new name. 1 when saved.
    int32_t SaveEffectAs(const char* name);
    // The edits discarded (the backup registered again), the preview let go,
    // then back to the workshop (7) or the tile editor (4).
    void CancelEditor();

    // ---- Emitters and tabs (ParticleEditorWndEmitters.cpp) ----

    // One row per blueprint; the first row selected.
    void FillEmitterList();
    // The rows' names, durations and trigger times into the effect.
    void ApplyEmitterListValues();
    // The colour tab's values into the selected blueprint (colour tab only).
    void ApplyColorSettings();
    // The selected blueprint shown in both tabs.
    void ShowSelectedEmitter();
    // TAB_KEYFRAMES or TAB_COLORS; nothing shown without a selected item.
    void SelectTab(int32_t tab);
    // A new emitter or beam named "Emitter%d" / "Beam%d" by the first free
    // counter value, appended at time 0 and selected.
    void AddNewEmitter();
    void AddNewBeam();
    // A copy of the selected emitter or beam under the next free name,
    // starting at its source's time, appended and selected.
    void DuplicateSelected();
    // The selected frame and its blueprint removed; the preview and list are
    // refreshed also without a selection.
    void RemoveSelected();

    // ---- Preview (ParticleEditorWndPreview.cpp) ----

    // The tabs' and rows' values into the effect, the effect registered again
    // and played from time 0.
    void RestartPreview();
    // Once: the viewer's background, guide grid, render node and camera.
    void SetUpPreviewScene();
    // The slider and "%4.2f / %4.2f" from the preview's elapsed time (never
    // more than the duration) and duration.
    void UpdateTimeDisplay();
    // Restarts, or resumes a paused preview.
    void PlayPreview();
    void TogglePause();

    // ---- Getters (borrowed; null when missing) ----

    CEffectSequencerBlueprint* GetEditedEffect() const { return m_EditedEffect.Get(); }
    CEffectSequencerBlueprint* GetBackupEffect() const { return m_BackupEffect.Get(); }
    // One per row, in frame order.
    const std::vector<SmartPtr<CEffectBlueprint>>& GetBlueprints() const { return m_Blueprints; }
    // -1: none.
    int32_t GetSelectedItem() const { return m_SelectedItem; }
    int32_t GetNameCounter() const { return m_NameCounter; }
    int32_t GetReturnTarget() const { return m_ReturnTarget; }
    EffectHandle GetPreviewHandle() const { return m_PreviewHandle; }
    int32_t GetCurrentTab() const { return m_CurrentTab; }
    CCustomListBox* GetEmitterList() const { return m_EmitterList; }
    CParticleEditorColorSubWnd* GetColorSubWnd() const { return m_ColorSubWnd; }
    CParticleEditorKeyframesSubWnd* GetKeyframesSubWnd() const { return m_KeyframesSubWnd; }
    CSceneViewWindow* GetPreviewViewer() const { return m_PreviewViewer; }
    Slider* GetTimeSlider() const { return m_TimeSlider; }
    CEffectEditorRenderNode* GetPreviewRenderNode() const { return m_PreviewRenderNode.Get(); }
    const std::vector<std::string>& GetEffectNames() const { return m_EffectNames; }
    uint32_t GetCurrentEffectIndex() const { return m_CurrentEffect; }
    // The current effect's name; empty without any.
    const char* GetCurrentEffectName() const;
    // What the time text shows ("%4.2f / %4.2f"), also without the control.
    const std::string& GetTimeText() const { return m_TimeText; }
    bool IsEditorInitialized() const { return m_EditorInitialized; }

private:
    // ---- ParticleEditorWnd.cpp ----
    void CreateEditorControls();
    void OnButton(uint32_t control);
    void OnEmitterListSelection();
    void SetControlShown(uint32_t control, bool shown);
    void SetControlSelected(uint32_t control, bool selected);
    // Both tab buttons unselected and both sub-windows hidden.
    void HideSubWindows();
    void ShowTabButtons(bool shown);
    // The buttons that edit, save or play the effect are disabled while
    // the editor has none (no registered effect at all).
    void UpdateControlsEnabled();

    // ---- ParticleEditorWndEffects.cpp ----
    // The registered effects' names, sorted; the current effect keeps its
    // name (index 0 when it is gone).
    void RebuildEffectNames();
    // Every blueprint let go of; the keyframes tab, which reads the
    // editor's slot, forgets it first.
    void ForgetBlueprints();

    // ---- ParticleEditorWndEmitters.cpp ----
    // The first "<base><counter>" no frame of the edited effect uses; the
    // counter ends past it.
    std::string TakeFreeName(const char* base);
    // Register, collect, clear, preview without a scene, fill: the shared
    // end of adding, duplicating and removing.
    void RebuildAfterStructureChange();
    void AddNewBlueprint(bool beam);
    CParticleEditorEmitterEntryWnd* GetRow(int32_t index) const;
    // The row of that index selected without a notice (the first for -1).
    void SelectRow(int32_t index);

    // ---- ParticleEditorWndPreview.cpp ----
    // Clears every effect and resets the renderer.
    void ClearRunningEffects();
    // One instance of the edited effect, in the viewer's scene when there
    // is a viewer; the handle kept.
    void StartPreview();

    int32_t m_CurrentTab = TAB_COLORS;
    CCustomListBox* m_EmitterList = nullptr;            // control 23
    MWin* m_TabSheet = nullptr;                         // control 19
    Slider* m_TimeSlider = nullptr;                     // control 22
    CSceneViewWindow* m_PreviewViewer = nullptr;        // control 4
    int32_t m_SelectedItem = -1;
    int32_t m_ReturnTarget = RETURN_TO_WORKSHOP;
    CParticleEditorColorSubWnd* m_ColorSubWnd = nullptr;          // on the tab sheet
    CParticleEditorKeyframesSubWnd* m_KeyframesSubWnd = nullptr;  // on the tab sheet
    SmartPtr<CEffectEditorRenderNode> m_PreviewRenderNode;
    SmartPtr<CEditorGuidelinesGraphic> m_GuideGrid;
    std::vector<SmartPtr<CEffectBlueprint>> m_Blueprints;
    SmartPtr<CEffectSequencerBlueprint> m_EditedEffect;
    SmartPtr<CEffectSequencerBlueprint> m_BackupEffect;
    std::vector<std::string> m_EffectNames;
    uint32_t m_CurrentEffect = 0;
    int32_t m_NameCounter = 0;
    EffectHandle m_PreviewHandle = EFFECT_HANDLE_NONE;
    std::string m_TimeText;
    float m_PreviewZoom = -1.0f;   // the camera's distance after the first set-up; -1 before it
    // The blueprint whose values the colours tab holds (compared only): its
    // values are copied back only into that blueprint.
    const CEffectBlueprint* m_ColorTabShows = nullptr;
    bool m_EditorInitialized = false;
    bool m_RowLayoutQueued = false;
};

// The program's particle editor window; null while none exists.
extern CParticleEditorWnd* g_pParticleEditorWnd;

// Queues popup 34 with a CParticleEditorMessageData of the two values;
// nothing without the popup manager. 4 returns to the tile editor, 7 to the
// workshop.
void OpenParticleEditor(int32_t returnTarget, const char* effectName);
