#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CCustomListBox;
class CEffectBlueprint;
class CEffectKeyframeSet;
class CParticleEditorKeyframesScalarSubWnd;

// The particle editor's keyframes tab ("ParticleEditorKeyframesContextWnd",
// layout ParticalEditorKeyframesSubWnd): the keyframe sets of the selected
// emitter or beam in a list, the keyframes of the chosen set in a second
// list, and a panel with the chosen keyframe's time, value and variation.
// It adds, duplicates and removes keyframes and keeps each set ordered by
// time. Edits go straight into the blueprint the editor points it at; an
// accepted panel edit asks the editor to restart the preview (adding,
// duplicating and removing leave that to the next accepted edit).
//
// The emitter's sets are listed DirX/Y/Z, AccelX/Y/Z, SpawnOffX/Y/Z,
// EmitterPosX/Y/Z, Speed, StartScale, EndScale, InitRot, RotRate, PartLife,
// SpawnRate; the beam's OriginX/Y/Z, TargetX/Y/Z, StartScale, EndScale,
// PulseRate, MinPulseScale, MaxPulseScale, TexScale, ScrollRate, PartLife,
// SpawnRate. Values of the three direction sets stay within -1..1.
//
// Ownership: made by the particle editor window on its tab sheet, which
// deletes it with its children. The blueprint slot is the editor's (an entry
// of its blueprint vector); the tab holds no reference of its own.
//
// Threads: main thread.
class CParticleEditorKeyframesSubWnd : public classEditFieldWin
{
public:
    static constexpr const char* STRING_TABLE = "ParticalEditorWnd";

    static constexpr uint32_t CONTROL_SETS_TITLE = 0;
    static constexpr uint32_t CONTROL_FRAMES_TITLE = 1;
    static constexpr uint32_t CONTROL_DESCRIPTION = 2;
    static constexpr uint32_t CONTROL_ADD = 3;
    static constexpr uint32_t CONTROL_REMOVE = 4;
    static constexpr uint32_t CONTROL_DUPLICATE = 5;
    static constexpr uint32_t CONTROL_LIST_NEXT = 6;
    static constexpr uint32_t CONTROL_LIST_PREVIOUS = 7;
    static constexpr uint32_t CONTROL_SET_LIST = 8;
    static constexpr uint32_t CONTROL_KEYFRAME_LIST = 9;
    static constexpr uint32_t CONTROL_SETTINGS_SHEET = 10;
    static constexpr uint32_t CONTROL_COUNT = 11;

    // The selected or shown set when there is none.
    static constexpr uint32_t NO_SET = 20;
    static constexpr uint32_t EMITTER_SET_COUNT = 19;
    static constexpr uint32_t BEAM_SET_COUNT = 15;

    explicit CParticleEditorKeyframesSubWnd(MWin* parent);
    ~CParticleEditorKeyframesSubWnd() override;

    // "screens\\ParticalEditorKeyframesSubWnd.zudedo".
    static const char* GetLayoutName();

    // Once: the controls, the keyframe list scrolled by buttons 6 and 7, the
    // panel made (hidden) on the settings sheet, the titles and labels.
    void Initialize() override;
    // The two row layouts besides the tab's own.
    void LoadResources() override;
    // Initialises the tab first once its layout is loaded; ready when the
    // row layouts are too.
    int PollResources() override;
    // Both lists emptied first.
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The editor's slot of the blueprint to edit (null: none). Read at
    // every operation, so the slot may change its blueprint in between.
    void SetBlueprint(SmartPtr<CEffectBlueprint>* slot);
    CEffectBlueprint* GetBlueprint() const;

    // No set selected or shown; the keyframe list and panel emptied.
    void ResetSelection();
    // One row per set of the blueprint's kind; the first selected and its
    // first keyframe shown. Nothing without a set list or a blueprint.
    void FillSetList();
    // The chosen set row (or, with force, any case) shows its keyframes
    // afresh; otherwise the chosen keyframe row is shown in the panel.
    void OnSetSelected(int32_t force);

    // The panel's value and variation into the selected keyframe, its time
    // through SetKeyframeTime, then the preview restarted.
    void ApplyKeyframe();
    // A keyframe at the end with the last one's time (0 in an empty set),
    // value and variation 0, selected.
    void AddKeyframe();
    // A copy of the selected keyframe, placed after it by time and selected.
    void DuplicateKeyframe();
    // The selected keyframe removed, unless it is the set's last one.
    void RemoveKeyframe();
    // The selected keyframe moved to time t (the set re-sorted, the last
    // keyframe of that time selected). Nothing when its time is t already.
    void SetKeyframeTime(float t);
    // Selects every keyframe of time t in turn: the last one stays selected.
    void SelectKeyframeByTime(float t);
    // Nothing for an index beyond the set.
    void SelectKeyframe(uint32_t index);

    // The selected set of the blueprint, or null (no blueprint, no set, an
    // index beyond its kind's sets).
    CEffectKeyframeSet* GetSelectedSet() const;
    // Whether values of the selected set are kept within -1..1.
    bool IsSelectedSetClamped() const;

    // The set's short name ("DirX", "OriginX", ...) for a kind
    // (CEffectBlueprint::EFFECT_TYPE_*) and list index; null beyond.
    static const char* GetSetShortName(int32_t kind, uint32_t index);
    // The number of sets listed for a kind; 0 for an unknown kind.
    static uint32_t GetSetCount(int32_t kind);

    uint32_t GetSelectedSetIndex() const { return m_SelectedSet; }
    uint32_t GetShownSetIndex() const { return m_ShownSet; }
    uint32_t GetSelectedKeyframe() const { return m_SelectedKeyframe; }
    CCustomListBox* GetSetList() const { return m_SetList; }
    CCustomListBox* GetKeyframeList() const { return m_KeyframeList; }
    CParticleEditorKeyframesScalarSubWnd* GetPanel() const { return m_Panel; }
    MWin* GetSettingsSheet() const { return m_SettingsSheet; }

private:
    void SetupControls();
    void FillKeyframeList();
    void ShowSelectedKeyframe();
    void ClearKeyframeView();
    void ScrollKeyframeListTo(uint32_t row);
    // The bounds the effect system reads, after every change of a set.
    void AfterSetChanged(CEffectKeyframeSet& set);

    MWin* m_SettingsSheet = nullptr;
    CCustomListBox* m_SetList = nullptr;
    CCustomListBox* m_KeyframeList = nullptr;
    CParticleEditorKeyframesScalarSubWnd* m_Panel = nullptr;
    uint32_t m_SelectedSet = NO_SET;
    uint32_t m_ShownSet = NO_SET;
    uint32_t m_SelectedKeyframe = 0;
    SmartPtr<CEffectBlueprint>* m_Blueprint = nullptr;
    bool m_RowLayoutsQueued = false;
};
