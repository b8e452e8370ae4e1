// The particle editor's keyframes tab: the selected emitter's or beam's
// keyframe sets, the chosen set's keyframes and the panel of the chosen
// keyframe; adding, duplicating, removing and re-timing keyframes.

#include "game/Editors/ParticleEditor/ParticleEditorKeyframesSubWnd.h"

#include "engine/BeamBlueprint.h"
#include "engine/EffectBlueprint.h"
#include "engine/EffectKeyframeSet.h"
#include "engine/EmitterBlueprint.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Editors/MapEditor/MapEditorControlNames.h"
#include "game/Editors/ParticleEditor/ParticleEditorKeyframesEntryWnd.h"
#include "game/Editors/ParticleEditor/ParticleEditorKeyframesScalarSubWnd.h"
#include "game/Editors/ParticleEditor/ParticleEditorKeyframesSetsEntryWnd.h"
#include "game/Editors/ParticleEditor/ParticleEditorWnd.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace
{
// Three indices drive the tab: m_SelectedSet is the chosen set, m_ShownSet the one whose keyframes
// are listed, and m_SelectedKeyframe the keyframe in the panel. FillSetList builds the set rows
// from the blueprint's kind, OnSetSelected turns a row choice into indices, and
// ShowSelectedKeyframe loads the panel. Edits come back through ApplyKeyframe or the buttons,
// which look the set up afresh with GetSelectedSet, change it, recalculate its bounds and then
// rebuild the keyframe rows where order or count may differ. The row layouts have to be loaded
// before rows are made, because a row loads its layout in its constructor.
constexpr const char* KEYFRAMES_TAB_CLASS = "CParticleEditorKeyframesSubWnd";

constexpr SMapEditorControlName KEYFRAMES_TAB_CONTROL_NAMES[] = {
    {"Partical_Keyframe_Sets_List_Title", CParticleEditorKeyframesSubWnd::CONTROL_SETS_TITLE},
    {"Partical_Keyframe_Frames_Title", CParticleEditorKeyframesSubWnd::CONTROL_FRAMES_TITLE},
    {"Partical_Keyframe_Settings_Title", CParticleEditorKeyframesSubWnd::CONTROL_DESCRIPTION},
    {"Partical_Keyframe_Add_Button", CParticleEditorKeyframesSubWnd::CONTROL_ADD},
    {"Partical_Keyframe_Remove_Button", CParticleEditorKeyframesSubWnd::CONTROL_REMOVE},
    {"Partical_Keyframe_Duplicate_Button", CParticleEditorKeyframesSubWnd::CONTROL_DUPLICATE},
    {"Partical_Keyframe_List_Next_Button", CParticleEditorKeyframesSubWnd::CONTROL_LIST_NEXT},
    {"Partical_Keyframe_List_Previous_Button", CParticleEditorKeyframesSubWnd::CONTROL_LIST_PREVIOUS},
    {"Partical_Keyframe_Sets_Back", CParticleEditorKeyframesSubWnd::CONTROL_SET_LIST},
    {"Partical_Keyframe_Context_Scrolllist", CParticleEditorKeyframesSubWnd::CONTROL_KEYFRAME_LIST},
    {"Partical_Keyframe_Settings_Sheet", CParticleEditorKeyframesSubWnd::CONTROL_SETTINGS_SHEET},
};

// Notices the tab takes without acting on them.
constexpr uint32_t KEYFRAMES_TAB_IGNORED_MESSAGES[] = {0x8004, 0x8006, 0x800A, 0x8017, 0x8023,
                                                       0x8050, 0x8056, 0x8057, 0x8301, 0x8400};

// A listed set: its short name (the string keys') and the blueprint's set.
struct SKeyframesTabEmitterSet
{
    const char* shortName;
    EEmitterKeyframeSet set;
};
struct SKeyframesTabBeamSet
{
    const char* shortName;
    EBeamKeyframeSet set;
};

// The list's order, which is not the blueprints' own: directions first.
constexpr SKeyframesTabEmitterSet
    KEYFRAMES_TAB_EMITTER_SETS[CParticleEditorKeyframesSubWnd::EMITTER_SET_COUNT] = {
    {"DirX", EMITTER_SET_DIRECTION_X},
    {"DirY", EMITTER_SET_DIRECTION_Y},
    {"DirZ", EMITTER_SET_DIRECTION_Z},
    {"AccelX", EMITTER_SET_ACCELERATION_X},
    {"AccelY", EMITTER_SET_ACCELERATION_Y},
    {"AccelZ", EMITTER_SET_ACCELERATION_Z},
    {"SpawnOffX", EMITTER_SET_OFFSET_X},
    {"SpawnOffY", EMITTER_SET_OFFSET_Y},
    {"SpawnOffZ", EMITTER_SET_OFFSET_Z},
    {"EmitterPosX", EMITTER_SET_POSITION_X},
    {"EmitterPosY", EMITTER_SET_POSITION_Y},
    {"EmitterPosZ", EMITTER_SET_POSITION_Z},
    {"Speed", EMITTER_SET_SPEED},
    {"StartScale", EMITTER_SET_START_SCALE},
    {"EndScale", EMITTER_SET_END_SCALE},
    {"InitRot", EMITTER_SET_INIT_ROTATION},
    {"RotRate", EMITTER_SET_ROTATION_RATE},
    {"PartLife", EMITTER_SET_PARTICLE_LIFETIME},
    {"SpawnRate", EMITTER_SET_SPAWN_RATE},
};

// A set's position here is the index its row carries and m_SelectedSet holds. The same index means
// different sets for the two kinds: 6 is StartScale for a beam but SpawnOffX for an emitter, so an
// index is only meaningful together with the blueprint's effect type.
constexpr SKeyframesTabBeamSet KEYFRAMES_TAB_BEAM_SETS[CParticleEditorKeyframesSubWnd::BEAM_SET_COUNT] = {
    {"OriginX", BEAM_SET_ORIGIN_OFFSET_X},
    {"OriginY", BEAM_SET_ORIGIN_OFFSET_Y},
    {"OriginZ", BEAM_SET_ORIGIN_OFFSET_Z},
    {"TargetX", BEAM_SET_TARGET_OFFSET_X},
    {"TargetY", BEAM_SET_TARGET_OFFSET_Y},
    {"TargetZ", BEAM_SET_TARGET_OFFSET_Z},
    {"StartScale", BEAM_SET_START_SCALE},
    {"EndScale", BEAM_SET_END_SCALE},
    {"PulseRate", BEAM_SET_PULSE_RATE},
    {"MinPulseScale", BEAM_SET_MIN_PULSE_SCALE},
    {"MaxPulseScale", BEAM_SET_MAX_PULSE_SCALE},
    {"TexScale", BEAM_SET_TEXTURE_SCALE},
    {"ScrollRate", BEAM_SET_SCROLL_RATE},
    {"PartLife", BEAM_SET_PARTICLE_LIFETIME},
    {"SpawnRate", BEAM_SET_SPAWN_RATE},
};

// The emitter's direction sets (list indices 0 to 2) keep values in -1..1.
constexpr uint32_t KEYFRAMES_TAB_CLAMPED_SETS = 3;

constexpr const char* KEYFRAMES_TAB_KEY_PREFIX = "ParticleEditor_KeyframeSets_";

// A set's string key: the prefix, the short name and the suffix.
std::string MakeKeyframesTabSetKey(const char* shortName, const char* suffix)
{
    char key[128];
    // "DirX" with "Name" gives "ParticleEditor_KeyframeSets_DirXName", and with "Desc" the key of
    // the description. The short name must not be null; callers pass only indices GetSetShortName
    // knows for the kind. Text beyond 127 characters would be cut.
    std::snprintf(key, sizeof(key), "%s%s%s", KEYFRAMES_TAB_KEY_PREFIX, shortName, suffix);
    return key;
}

std::string MakeKeyframesTabToolTipKey(const std::string& nameKey)
{
    char key[160];
    // Built on the finished name key, so the first emitter set's tooltip is found under
    // "ParticleEditor_KeyframeSets_DirXName_Tooltip".
    std::snprintf(key, sizeof(key), "%s_Tooltip", nameKey.c_str());
    return key;
}

const char* LookUpKeyframesTabText(const std::string& key)
{
    return classEditFieldWin::GetTableString(CParticleEditorKeyframesSubWnd::STRING_TABLE, key.c_str(), 0, 0);
}
} // namespace

CParticleEditorKeyframesSubWnd::CParticleEditorKeyframesSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("ParticleEditorKeyframesContextWnd");
    SetLayoutFile(GetLayoutName());
}

CParticleEditorKeyframesSubWnd::~CParticleEditorKeyframesSubWnd() = default;

const char* CParticleEditorKeyframesSubWnd::GetLayoutName()
{
    static const std::string name = "screens\\ParticalEditorKeyframesSubWnd.zudedo";
    return name.c_str();
}

void CParticleEditorKeyframesSubWnd::Initialize()
{
    // Initialize can be reached from PollResources as well as from outside. A second pass would
    // create another panel on the settings sheet and link the scroll buttons again.
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
}

void CParticleEditorKeyframesSubWnd::LoadResources()
{
    // The tab's own layout does not cover its rows, so the two row layouts are queued here, ahead
    // of the first row that needs them.
    QueueExtraLayouts(m_RowLayoutsQueued, {CParticleEditorKeyframesSetsEntryWnd::GetLayoutName(),
                                           CParticleEditorKeyframesEntryWnd::GetLayoutName()});
    classEditFieldWin::LoadResources();
}

int CParticleEditorKeyframesSubWnd::PollResources()
{
    // The editor loads and polls its tabs without initialising them: the
    // controls are made once the layout is there.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    if (!AreExtraLayoutsReady({CParticleEditorKeyframesSetsEntryWnd::GetLayoutName(),
                               CParticleEditorKeyframesEntryWnd::GetLayoutName()})) {
        // Reporting "not ready" until both row layouts are in keeps a caller that waits for this
        // poll from filling the lists with rows that could not load their controls.
        return 0;
    }
    return classEditFieldWin::PollResources();
}

void CParticleEditorKeyframesSubWnd::ReleaseResources()
{
    // The rows are dropped before the base class releases its resources. Either list may be null
    // when the controls were not made or the layout lacks them.
    if (m_SetList != nullptr) {
        m_SetList->RemoveAllEntries();
    }
    if (m_KeyframeList != nullptr) {
        m_KeyframeList->RemoveAllEntries();
    }
    classEditFieldWin::ReleaseResources();
}

intptr_t CParticleEditorKeyframesSubWnd::HandleMessage(MWin* /*window*/, uint32_t message,
                                                       uintptr_t /*param*/, uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t index = message & 0xFFFFu;
    // Both lists tell a chosen row so; OnSetSelected reads which one moved.
    if (code == CCustomListBox::MSG_ROW_SELECTED) {
        OnSetSelected(0);
        return 1;
    }
    if (code == MWIN_BUTTON_CLICKED) {
        // Other buttons, such as the list's previous and next, fall through all three cases and
        // are still reported as handled.
        if (index == CONTROL_ADD) {
            AddKeyframe();
        } else if (index == CONTROL_REMOVE) {
            RemoveKeyframe();
        } else if (index == CONTROL_DUPLICATE) {
            DuplicateKeyframe();
        }
        return 1;
    }
    for (uint32_t ignored : KEYFRAMES_TAB_IGNORED_MESSAGES) {
        if (code == ignored) {
            return 1;
        }
    }
    return 0;
}

void CParticleEditorKeyframesSubWnd::SetBlueprint(SmartPtr<CEffectBlueprint>* slot)
{
    // Only the address of the slot is kept, so the slot must outlive its use here. Setting it
    // refreshes nothing; the lists change when FillSetList or ResetSelection is called.
    m_Blueprint = slot;
}

CEffectBlueprint* CParticleEditorKeyframesSubWnd::GetBlueprint() const
{
    // Read through the slot on each call, so a blueprint exchanged in the slot is seen at once and
    // no stale pointer is held between calls.
    return m_Blueprint != nullptr ? m_Blueprint->Get() : nullptr;
}

void CParticleEditorKeyframesSubWnd::ResetSelection()
{
    // m_ShownSet is reset along with the selection, so the next set chosen differs from it and its
    // keyframes are listed, even if it is the set that was shown before.
    m_SelectedSet = NO_SET;
    m_ShownSet = NO_SET;
    if (m_SetList != nullptr) {
        m_SetList->DeselectCurrentEntry();
    }
    ClearKeyframeView();
}

void CParticleEditorKeyframesSubWnd::FillSetList()
{
    const CEffectBlueprint* blueprint = GetBlueprint();
    // Without a blueprint the old rows stay as they are; this method clears the list only when it
    // can fill it again.
    if (m_SetList == nullptr || blueprint == nullptr) {
        return;
    }
    m_SetList->Show();
    m_SetList->RemoveAllEntries();
    const int32_t kind = blueprint->GetEffectType();
    // The count is 0 for a kind that is neither emitter nor beam, which leaves the list empty and
    // keeps GetSetShortName from returning null inside the loop.
    for (uint32_t set = 0, count = GetSetCount(kind); set < count; ++set) {
        const std::string nameKey = MakeKeyframesTabSetKey(GetSetShortName(kind, set), "Name");
        const char* name = LookUpKeyframesTabText(nameKey);
        auto* row = new (std::nothrow) CParticleEditorKeyframesSetsEntryWnd(m_SetList);
        if (row == nullptr) {
            break;
        }
        // The row carries the table index, and OnSetSelected reads it back from the row, so the
        // choice does not depend on the row's text.
        row->SetSetIndex(int32_t(set));
        row->SetText(name);
        row->SetName(name);
        if (row->GetControl(CParticleEditorKeyframesSetsEntryWnd::CONTROL_BACK) != nullptr) {
            const char* toolTip = LookUpKeyframesTabText(MakeKeyframesTabToolTipKey(nameKey));
            row->SetControlToolTipText(CParticleEditorKeyframesSetsEntryWnd::CONTROL_BACK, toolTip,
                                       TOOLTIP_WINDOW_BASIC);
        }
        m_SetList->AddEntry(row, 0, false);
    }
    // Rows added without a refresh are placed (and shown) here.
    m_SetList->LayoutRows();
    m_SetList->SelectEntryAt(0, false);
    // The row was selected without a notice, so the handler is called directly. It is forced
    // because the first set may already be the shown one: going from one emitter to another leaves
    // both indices at 0, and without force the old emitter's keyframes would stay listed.
    OnSetSelected(1);
    m_SetList->RefreshAllEntries();
    RecalculateRects();
}

void CParticleEditorKeyframesSubWnd::OnSetSelected(int32_t force)
{
    // Hidden first, and shown again only by ShowSelectedKeyframe once there is a keyframe to edit.
    if (m_Panel != nullptr) {
        m_Panel->Hide();
    }
    if (m_SetList != nullptr) {
        if (const auto* row = dynamic_cast<const CParticleEditorKeyframesSetsEntryWnd*>(
                m_SetList->GetSelectedEntry())) {
            // With no set row selected, m_SelectedSet keeps its earlier value.
            m_SelectedSet = uint32_t(row->GetSetIndex());
        }
    }
    // A changed set index means the set list moved; an unchanged one means the keyframe list did.
    // With set 4 shown, choosing keyframe row 2 leaves both set indices at 4 and takes the else
    // branch, which sets m_SelectedKeyframe to 2. Choosing set 5 refills the list and starts at
    // keyframe 0.
    if (m_SelectedSet != m_ShownSet || force != 0) {
        if (m_KeyframeList != nullptr) {
            m_KeyframeList->DeselectCurrentEntry();
            m_KeyframeList->RemoveAllEntries();
        }
        if (GetControl(CONTROL_DESCRIPTION) != nullptr) {
            SetStaticText(CONTROL_DESCRIPTION, "");
        }
        m_ShownSet = m_SelectedSet;
        FillKeyframeList();
        if (m_KeyframeList != nullptr) {
            m_KeyframeList->SelectEntryAt(0, false);
        }
        m_SelectedKeyframe = 0;
    } else {
        const auto* row = m_KeyframeList != nullptr ? dynamic_cast<const CParticleEditorKeyframesEntryWnd*>(
                                                          m_KeyframeList->GetSelectedEntry())
                                                    : nullptr;
        if (row == nullptr) {
            // No keyframe row is selected, so the panel hidden above stays hidden and
            // m_SelectedKeyframe is left alone.
            return;
        }
        m_SelectedKeyframe = uint32_t(row->GetNumber());
    }
    ShowSelectedKeyframe();
}

void CParticleEditorKeyframesSubWnd::ApplyKeyframe()
{
    CEffectKeyframeSet* set = GetSelectedSet();
    if (set != nullptr && m_Panel != nullptr) {
        if (SEffectKeyframe* keyframe = set->GetKeyframe(m_SelectedKeyframe)) {
            // Value and variation are written before the time, while m_SelectedKeyframe still
            // points at the edited keyframe. SetKeyframeTime may sort the set and change that
            // index.
            keyframe->value = m_Panel->GetValue();
            keyframe->randomRange = m_Panel->GetVariation();
            AfterSetChanged(*set);
        }
        // The time is passed by value, which matters because re-timing reloads the panel. When the
        // time is unchanged the call returns at once, and the bounds were already recalculated
        // above.
        SetKeyframeTime(m_Panel->GetTime());
    }
    // Comes last so that the restarted preview runs with the new numbers. It is asked for even
    // when no set is selected.
    if (g_pParticleEditorWnd != nullptr) {
        g_pParticleEditorWnd->RestartPreview();
    }
}

void CParticleEditorKeyframesSubWnd::AddKeyframe()
{
    CEffectKeyframeSet* set = GetSelectedSet();
    if (set == nullptr) {
        return;
    }
    // The old count is also the index of the keyframe about to be appended: with 3 keyframes the
    // new one is number 3, which is then selected and scrolled to.
    const uint32_t oldCount = uint32_t(set->GetCount());
    SEffectKeyframe keyframe;
    // A set read empty from a file has no last keyframe: its first one
    // starts at 0.
    keyframe.time = oldCount != 0 ? set->GetKeyframes().back().time : 0.0f;
    // Taking the last keyframe's time keeps a set that is in time order sorted, so no SortByTime
    // is needed here.
    set->AppendKeyframe(keyframe);
    AfterSetChanged(*set);
    ClearKeyframeView();
    FillKeyframeList();
    SelectKeyframe(oldCount);
    ScrollKeyframeListTo(oldCount);
}

void CParticleEditorKeyframesSubWnd::DuplicateKeyframe()
{
    CEffectKeyframeSet* set = GetSelectedSet();
    if (set == nullptr || m_SelectedKeyframe >= set->GetCount()) {
        return;
    }
    // A copy first: appending may move the vector's storage.
    const SEffectKeyframe copy = set->GetKeyframes()[m_SelectedKeyframe];
    set->AppendKeyframe(copy);
    // The copy is appended at the end and the stable sort moves it behind the keyframe it came
    // from. With times 0, 1, 2 and number 1 selected, the set becomes 0, 1, 2, 1 and then 0, 1, 1,
    // 2, and the copy is number 2, one past the selected one.
    set->SortByTime();
    AfterSetChanged(*set);
    ClearKeyframeView();
    FillKeyframeList();
    // ClearKeyframeView leaves m_SelectedKeyframe alone, so it still holds the number of the
    // source keyframe here.
    const uint32_t copyIndex = m_SelectedKeyframe + 1;
    SelectKeyframe(copyIndex);
    ScrollKeyframeListTo(copyIndex);
}

void CParticleEditorKeyframesSubWnd::RemoveKeyframe()
{
    CEffectKeyframeSet* set = GetSelectedSet();
    // A set keeps one keyframe at least: the effect system reads its value.
    if (set == nullptr || m_SelectedKeyframe >= set->GetCount() || set->GetCount() < 2) {
        return;
    }
    set->RemoveKeyframeAt(m_SelectedKeyframe);
    AfterSetChanged(*set);
    // After a removal the panel is hidden and the refilled list has no selected row.
    // m_SelectedKeyframe keeps its number and may equal the new count: removing number 2 of 3
    // leaves a count of 2. The range checks against GetCount in the other methods cover that case.
    ClearKeyframeView();
    FillKeyframeList();
}

void CParticleEditorKeyframesSubWnd::SetKeyframeTime(float t)
{
    CEffectKeyframeSet* set = GetSelectedSet();
    // GetKeyframe's result is checked for null, so a selected number the set does not have ends
    // the call without a change.
    SEffectKeyframe* keyframe = set != nullptr ? set->GetKeyframe(m_SelectedKeyframe) : nullptr;
    if (keyframe == nullptr || keyframe->time == t) {
        return;
    }
    keyframe->time = t;
    // Stable: keyframes of one time keep their order.
    set->SortByTime();
    // From the sort on, the keyframe pointer may address a different keyframe, so it is not used
    // again. With times 0, 1, 2, moving number 1 to time 3 gives 0, 2, 3, and the edited keyframe
    // is found again by its time, as number 2.
    AfterSetChanged(*set);
    ClearKeyframeView();
    FillKeyframeList();
    SelectKeyframeByTime(t);
}

void CParticleEditorKeyframesSubWnd::SelectKeyframeByTime(float t)
{
    const CEffectKeyframeSet* set = GetSelectedSet();
    if (set == nullptr) {
        return;
    }
    // Each keyframe of that time in turn would end on the last of them.
    const std::vector<SEffectKeyframe>& keyframes = set->GetKeyframes();
    // Searching from the back finds the last match directly: times 0, 1, 1, 2 and t = 1 select
    // number 2. The test is exact, which works because SetKeyframeTime passes the very number it
    // stored.
    for (size_t index = keyframes.size(); index-- > 0;) {
        if (keyframes[index].time == t) {
            SelectKeyframe(uint32_t(index));
            return;
        }
    }
}

void CParticleEditorKeyframesSubWnd::SelectKeyframe(uint32_t index)
{
    const CEffectKeyframeSet* set = GetSelectedSet();
    if (set == nullptr || index >= set->GetCount()) {
        return;
    }
    // The index has to be set before ShowSelectedKeyframe, which reads it to pick the keyframe it
    // loads.
    m_SelectedKeyframe = index;
    ShowSelectedKeyframe();
    if (m_KeyframeList != nullptr) {
        // No notice: the tab itself chose the row.
        m_KeyframeList->SelectEntryAt(index, false);
    }
}

CEffectKeyframeSet* CParticleEditorKeyframesSubWnd::GetSelectedSet() const
{
    CEffectBlueprint* blueprint = GetBlueprint();
    if (blueprint == nullptr) {
        return nullptr;
    }
    const int32_t kind = blueprint->GetEffectType();
    // The range test guards the table lookup below: m_SelectedSet may be NO_SET, a row's -1 turned
    // into the largest unsigned number, or an index left over from a blueprint with more sets,
    // such as emitter index 18 with a beam.
    if (kind == CEffectBlueprint::EFFECT_TYPE_EMITTER && m_SelectedSet < EMITTER_SET_COUNT) {
        if (auto* emitter = dynamic_cast<CEmitterBlueprint*>(blueprint)) {
            return &emitter->GetKeyframeSet(KEYFRAMES_TAB_EMITTER_SETS[m_SelectedSet].set);
        }
    } else if (kind == CEffectBlueprint::EFFECT_TYPE_BEAM && m_SelectedSet < BEAM_SET_COUNT) {
        if (auto* beam = dynamic_cast<CBeamBlueprint*>(blueprint)) {
            return &beam->GetKeyframeSet(KEYFRAMES_TAB_BEAM_SETS[m_SelectedSet].set);
        }
    }
    return nullptr;
}

bool CParticleEditorKeyframesSubWnd::IsSelectedSetClamped() const
{
    const CEffectBlueprint* blueprint = GetBlueprint();
    // The kind is tested too, because a beam's indices 0 to 2 are its origin offsets, which are
    // not limited.
    return blueprint != nullptr && blueprint->GetEffectType() == CEffectBlueprint::EFFECT_TYPE_EMITTER &&
           m_SelectedSet < KEYFRAMES_TAB_CLAMPED_SETS;
}

const char* CParticleEditorKeyframesSubWnd::GetSetShortName(int32_t kind, uint32_t index)
{
    if (kind == CEffectBlueprint::EFFECT_TYPE_EMITTER && index < EMITTER_SET_COUNT) {
        return KEYFRAMES_TAB_EMITTER_SETS[index].shortName;
    }
    if (kind == CEffectBlueprint::EFFECT_TYPE_BEAM && index < BEAM_SET_COUNT) {
        return KEYFRAMES_TAB_BEAM_SETS[index].shortName;
    }
    // Null for an unknown kind or an index past that kind's table. Callers stay within GetSetCount
    // or have a set from GetSelectedSet, which applies the same bounds.
    return nullptr;
}

uint32_t CParticleEditorKeyframesSubWnd::GetSetCount(int32_t kind)
{
    if (kind == CEffectBlueprint::EFFECT_TYPE_EMITTER) {
        return EMITTER_SET_COUNT;
    }
    return kind == CEffectBlueprint::EFFECT_TYPE_BEAM ? BEAM_SET_COUNT : 0;
}

void CParticleEditorKeyframesSubWnd::SetupControls()
{
    MakeMapEditorControls(*this, KEYFRAMES_TAB_CONTROL_NAMES, KEYFRAMES_TAB_CLASS);
    // Each pointer stays null when the layout lacks the control or it has another type, so later
    // uses test it first.
    m_SetList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_SET_LIST));
    m_KeyframeList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_KEYFRAME_LIST));
    m_SettingsSheet = GetControl(CONTROL_SETTINGS_SHEET);

    if (m_KeyframeList != nullptr) {
        m_KeyframeList->Show();
        // The step is the sign of the direction: -1 for the previous button, 1 for the next one.
        m_KeyframeList->AddLinkedControl(GetControl(CONTROL_LIST_PREVIOUS), -1);
        m_KeyframeList->AddLinkedControl(GetControl(CONTROL_LIST_NEXT), 1);
    }
    if (m_SettingsSheet != nullptr) {
        m_SettingsSheet->Show();
        // Without a settings sheet m_Panel stays null and the tab only lists keyframes. The panel
        // is created hidden from view, since no keyframe is chosen yet, and needs the parent tab
        // to hand accepted entries back.
        m_Panel = new (std::nothrow) CParticleEditorKeyframesScalarSubWnd(m_SettingsSheet);
        if (m_Panel != nullptr) {
            m_Panel->LoadResources();
            m_Panel->Initialize();
            m_Panel->Hide();
            m_Panel->SetParentTab(this);
        }
    }

    const SMapEditorControlName texts[] = {
        {"ParticleEditor_KeyframesSubWnd_Sets", CONTROL_SETS_TITLE},
        {"ParticleEditor_KeyframesSubWnd_Keyframes", CONTROL_FRAMES_TITLE},
    };
    for (const SMapEditorControlName& text : texts) {
        if (GetControl(text.id) != nullptr) {
            SetStaticText(text.id, GetTableString(STRING_TABLE, text.name, 0, 0));
        }
    }
    const SMapEditorControlName labels[] = {
        {"ParticleEditor_KeyframesSubWnd_Add", CONTROL_ADD},
        {"ParticleEditor_KeyframesSubWnd_Remove", CONTROL_REMOVE},
        {"ParticleEditor_KeyframesSubWnd_Duplicate", CONTROL_DUPLICATE},
    };
    for (const SMapEditorControlName& label : labels) {
        if (GetControl(label.id) != nullptr) {
            SetButtonText(label.id, GetTableString(STRING_TABLE, label.name, 0, 0));
        }
    }
    if (GetControl(CONTROL_DESCRIPTION) != nullptr) {
        SetStaticText(CONTROL_DESCRIPTION, "");
    }
}

void CParticleEditorKeyframesSubWnd::FillKeyframeList()
{
    const CEffectKeyframeSet* set = GetSelectedSet();
    if (m_KeyframeList == nullptr || set == nullptr) {
        return;
    }
    // Rows are only appended, so callers must have emptied the list, or the numbers would start
    // again at 0 behind the old rows. Nothing is selected here either; that is left to the caller.
    for (uint32_t number = 0, count = uint32_t(set->GetCount()); number < count; ++number) {
        auto* row = new (std::nothrow) CParticleEditorKeyframesEntryWnd(m_KeyframeList);
        if (row == nullptr) {
            break;
        }
        row->SetNumber(int32_t(number));
        m_KeyframeList->AddEntry(row, 0, false);
    }
    m_KeyframeList->LayoutRows();
    m_KeyframeList->RefreshAllEntries();
}

void CParticleEditorKeyframesSubWnd::ShowSelectedKeyframe()
{
    const CEffectKeyframeSet* set = GetSelectedSet();
    if (set == nullptr) {
        return;
    }
    const CEffectBlueprint* blueprint = GetBlueprint();
    // GetSelectedSet returned a set, so the blueprint is not null and the index is within its
    // kind's table: neither the call nor the name needs a test.
    const char* shortName = GetSetShortName(blueprint->GetEffectType(), m_SelectedSet);
    if (GetControl(CONTROL_DESCRIPTION) != nullptr) {
        SetStaticText(CONTROL_DESCRIPTION, LookUpKeyframesTabText(MakeKeyframesTabSetKey(shortName, "Desc")));
    }
    // The panel edits a keyframe that is there: an empty set shows none.
    if (m_Panel == nullptr || m_SelectedKeyframe >= set->GetCount() || m_Panel->PollResources() == 0) {
        return;
    }
    const SEffectKeyframe& keyframe = set->GetKeyframes()[m_SelectedKeyframe];
    m_Panel->Show();
    m_Panel->ShowTime(keyframe.time);
    m_Panel->ShowValue(keyframe.value);
    m_Panel->ShowVariation(keyframe.randomRange);
    // The flag affects only numbers typed later. The keyframe is loaded as it is, so a direction
    // value of 2.5 shows as "2.50" until that entry is accepted with another number.
    m_Panel->SetClamped(IsSelectedSetClamped() ? 1 : 0);
}

void CParticleEditorKeyframesSubWnd::ClearKeyframeView()
{
    // Before initialisation there are no lists or panel to clear. Only the view is cleared: the
    // selected set and keyframe numbers survive, and callers rely on that to refill the list and
    // select again.
    if (!IsInitialized()) {
        return;
    }
    if (m_Panel != nullptr) {
        m_Panel->Hide();
    }
    if (m_KeyframeList != nullptr) {
        m_KeyframeList->DeselectCurrentEntry();
        m_KeyframeList->RemoveAllEntries();
    }
    if (GetControl(CONTROL_DESCRIPTION) != nullptr) {
        SetStaticText(CONTROL_DESCRIPTION, " ");
    }
}

void CParticleEditorKeyframesSubWnd::ScrollKeyframeListTo(uint32_t row)
{
    if (m_KeyframeList != nullptr) {
        // The list may hold fewer rows than the set has keyframes if making a row failed, so the
        // entry is tested before scrolling.
        if (CCustomListBoxEntry* entry = m_KeyframeList->GetEntry(row)) {
            m_KeyframeList->ScrollToEntry(entry);
        }
    }
}

void CParticleEditorKeyframesSubWnd::AfterSetChanged(CEffectKeyframeSet& set)
{
    // The keyframe edits in this tab all pass through here after changing a set, so the bounds are
    // refreshed before the rows are rebuilt or the preview restarts. A new kind of edit has to
    // call it too.
    set.RecalculateBounds();
}
