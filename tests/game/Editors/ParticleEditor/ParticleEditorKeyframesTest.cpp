// The particle editor's keyframes tab on the install's layouts and texts,
// over an emitter and a beam of the test's own: each listed set edits the
// blueprint's set of its name, a set keeps its last keyframe, a new time
// moves its keyframe into order and selects the last keyframe of that time,
// a duplicate lands after its source, typed numbers are limited (directions
// to -1..1, times and variations never negative), add appends at the last
// time, and the bounds the effect system reads follow every edit. Then the
// editor's own tab: an accepted edit reaches the registered effect through a
// restarted preview; adding, duplicating and removing restart nothing.

#include "game/Editors/ParticleEditor/ParticleEditorKeyframesSubWnd.h"

#include "engine/BeamBlueprint.h"
#include "engine/Core/SmartPtr.h"
#include "engine/EffectKeyframeSet.h"
#include "engine/EmitterBlueprint.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StaticText.h"
#include "engine/ResourceManager.h"
#include "game/Editors/ParticleEditor/ParticleEditorKeyframesEntryWnd.h"
#include "game/Editors/ParticleEditor/ParticleEditorKeyframesScalarSubWnd.h"
#include "game/Editors/ParticleEditor/ParticleEditorKeyframesSetsEntryWnd.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/game/Editors/MapEditor/MapEditorScreenSetUp.h"
#include "tests/game/Editors/ParticleEditor/ParticleEditorTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using KeyframesTab = CParticleEditorKeyframesSubWnd;
using KeyframesPanel = CParticleEditorKeyframesScalarSubWnd;

// The list's sets in the order the player sees them, with the blueprint's
// set each stands for.
struct SKeyframesEmitterRow
{
    const char* shortName;
    EEmitterKeyframeSet set;
};
constexpr SKeyframesEmitterRow KEYFRAMES_EMITTER_ROWS[] = {
    {"DirX", EMITTER_SET_DIRECTION_X},         {"DirY", EMITTER_SET_DIRECTION_Y},
    {"DirZ", EMITTER_SET_DIRECTION_Z},         {"AccelX", EMITTER_SET_ACCELERATION_X},
    {"AccelY", EMITTER_SET_ACCELERATION_Y},    {"AccelZ", EMITTER_SET_ACCELERATION_Z},
    {"SpawnOffX", EMITTER_SET_OFFSET_X},       {"SpawnOffY", EMITTER_SET_OFFSET_Y},
    {"SpawnOffZ", EMITTER_SET_OFFSET_Z},       {"EmitterPosX", EMITTER_SET_POSITION_X},
    {"EmitterPosY", EMITTER_SET_POSITION_Y},   {"EmitterPosZ", EMITTER_SET_POSITION_Z},
    {"Speed", EMITTER_SET_SPEED},              {"StartScale", EMITTER_SET_START_SCALE},
    {"EndScale", EMITTER_SET_END_SCALE},       {"InitRot", EMITTER_SET_INIT_ROTATION},
    {"RotRate", EMITTER_SET_ROTATION_RATE},    {"PartLife", EMITTER_SET_PARTICLE_LIFETIME},
    {"SpawnRate", EMITTER_SET_SPAWN_RATE},
};
struct SKeyframesBeamRow
{
    const char* shortName;
    EBeamKeyframeSet set;
};
constexpr SKeyframesBeamRow KEYFRAMES_BEAM_ROWS[] = {
    {"OriginX", BEAM_SET_ORIGIN_OFFSET_X},        {"OriginY", BEAM_SET_ORIGIN_OFFSET_Y},
    {"OriginZ", BEAM_SET_ORIGIN_OFFSET_Z},        {"TargetX", BEAM_SET_TARGET_OFFSET_X},
    {"TargetY", BEAM_SET_TARGET_OFFSET_Y},        {"TargetZ", BEAM_SET_TARGET_OFFSET_Z},
    {"StartScale", BEAM_SET_START_SCALE},         {"EndScale", BEAM_SET_END_SCALE},
    {"PulseRate", BEAM_SET_PULSE_RATE},           {"MinPulseScale", BEAM_SET_MIN_PULSE_SCALE},
    {"MaxPulseScale", BEAM_SET_MAX_PULSE_SCALE},  {"TexScale", BEAM_SET_TEXTURE_SCALE},
    {"ScrollRate", BEAM_SET_SCROLL_RATE},         {"PartLife", BEAM_SET_PARTICLE_LIFETIME},
    {"SpawnRate", BEAM_SET_SPAWN_RATE},
};

constexpr uint32_t KEYFRAMES_DIR_X_ROW = 0;
constexpr uint32_t KEYFRAMES_DIR_Z_ROW = 2;
constexpr uint32_t KEYFRAMES_ACCEL_X_ROW = 3;
constexpr uint32_t KEYFRAMES_SPEED_ROW = 12;

std::string KeyframeSetText(const char* shortName, const char* suffix)
{
    const std::string key = std::string("ParticleEditor_KeyframeSets_") + shortName + suffix;
    return classEditFieldWin::GetTableString(KeyframesTab::STRING_TABLE, key.c_str(), 0, 0);
}

// The tab made as the editor makes it, under a 1024 x 768 root, pointed at
// a slot that holds a fresh emitter (every set one keyframe at 0) and
// filled: DirX and its first keyframe are selected.
class ParticleEditorKeyframesTest : public ::testing::Test
{
protected:
    ParticleEditorKeyframesTest()
    {
        m_MadeResources = SetUpMapEditorScreen(m_Shell, m_Root, {"ParticalEditorWnd", "General"});
        m_Emitter = MakeLoose<CEmitterBlueprint>();
        m_Emitter->AddDefaultKeyframes();
        m_Beam = MakeLoose<CBeamBlueprint>();
        m_Beam->AddDefaultKeyframes();
        m_Slot = m_Emitter.Get();

        m_Tab = new KeyframesTab(&m_Root);
        m_Tab->LoadResources();
        m_Tab->Initialize();
        Point(m_Slot);
    }

    ~ParticleEditorKeyframesTest() override
    {
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        if (m_MadeResources) {
            CResourceManager::ReleaseGlobal();
        }
        SetBasicGameShell(nullptr);
    }

    template <class T>
    static SmartPtr<T> MakeLoose()
    {
        T* object = new T();
        object->SetKeepAlive(0);
        return SmartPtr<T>(object);
    }

    // As the editor shows a blueprint.
    void Point(SmartPtr<CEffectBlueprint>& slot)
    {
        m_Tab->SetBlueprint(&slot);
        m_Tab->ResetSelection();
        m_Tab->FillSetList();
    }

    KeyframesPanel* GetPanel() const { return m_Tab->GetPanel(); }

    // A row chosen by the player: the list's selection, then its notice.
    void ChooseRow(CCustomListBox* list, uint32_t row)
    {
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->SelectEntryAt(row, false));
        m_Tab->HandleMessage(m_Tab, MakeMWinMessage(CCustomListBox::MSG_ROW_SELECTED, 0), 0, 0);
    }
    void ChooseSet(uint32_t row) { ChooseRow(m_Tab->GetSetList(), row); }
    void ChooseKeyframe(uint32_t row) { ChooseRow(m_Tab->GetKeyframeList(), row); }
    void Press(uint32_t control)
    {
        m_Tab->HandleMessage(m_Tab, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }
    // Typed into a panel entry and accepted with Enter.
    void Type(uint32_t control, const char* text)
    {
        auto* field = dynamic_cast<EntryField*>(GetPanel()->GetControl(control));
        ASSERT_NE(field, nullptr);
        field->SetText(text);
        const uint32_t enter = MakeMWinMessage(EntryField::MSG_ENTER, uint16_t(control));
        GetPanel()->HandleMessage(GetPanel(), enter, 0, 0);
    }
    std::string Shown(uint32_t control) const
    {
        const auto* field = dynamic_cast<const EntryField*>(GetPanel()->GetControl(control));
        return field != nullptr ? field->GetBuffer() : "(no entry)";
    }

    // The selected set's keyframes replaced by these (time, value), each
    // value naming its keyframe; then shown afresh with keyframe 0 chosen.
    void Fill(const std::vector<std::pair<float, float>>& keyframes)
    {
        CEffectKeyframeSet* set = m_Tab->GetSelectedSet();
        ASSERT_NE(set, nullptr);
        set->ClearKeyframes();
        for (const auto& [time, value] : keyframes) {
            SEffectKeyframe keyframe;
            keyframe.time = time;
            keyframe.value = value;
            set->AppendKeyframe(keyframe);
        }
        m_Tab->OnSetSelected(1);
    }
    std::vector<float> Times() const
    {
        std::vector<float> times;
        for (const SEffectKeyframe& keyframe : m_Tab->GetSelectedSet()->GetKeyframes()) {
            times.push_back(keyframe.time);
        }
        return times;
    }
    std::vector<float> Values() const
    {
        std::vector<float> values;
        for (const SEffectKeyframe& keyframe : m_Tab->GetSelectedSet()->GetKeyframes()) {
            values.push_back(keyframe.value);
        }
        return values;
    }
    // The keyframe list's rows by their numbers, and the chosen one (-1).
    std::vector<int32_t> RowNumbers() const
    {
        std::vector<int32_t> numbers;
        const CCustomListBox* list = m_Tab->GetKeyframeList();
        for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
            const auto* row = dynamic_cast<const CParticleEditorKeyframesEntryWnd*>(list->GetEntry(i));
            numbers.push_back(row != nullptr ? row->GetNumber() : -1);
        }
        return numbers;
    }
    int32_t ChosenRow() const
    {
        const CCustomListBoxEntry* chosen = m_Tab->GetKeyframeList()->GetSelectedEntry();
        const auto* row = dynamic_cast<const CParticleEditorKeyframesEntryWnd*>(chosen);
        return row != nullptr ? row->GetNumber() : -1;
    }
    std::string Description() const
    {
        const MWin* control = m_Tab->GetControl(KeyframesTab::CONTROL_DESCRIPTION);
        const auto* text = dynamic_cast<const StaticText*>(control);
        return text != nullptr ? text->GetText() : "(no text)";
    }

    CTestLog m_Log;
    CEmptyGameShell m_Shell;
    bool m_MadeResources = false;
    MWin m_Root;
    SmartPtr<CEmitterBlueprint> m_Emitter;
    SmartPtr<CBeamBlueprint> m_Beam;
    SmartPtr<CEffectBlueprint> m_Slot;   // the editor's entry the tab points at
    KeyframesTab* m_Tab = nullptr;                // the root's child
};

TEST_F(ParticleEditorKeyframesTest, TheLayoutsGiveEveryControlAndTheFirstSetAndKeyframeAreShown)
{
    EXPECT_EQ(m_Log.Count("WARNING: "), 0u) << m_Log.Read();
    EXPECT_EQ(m_Log.Count("ERROR: "), 0u) << m_Log.Read();
    ASSERT_NE(m_Tab->GetSetList(), nullptr);
    ASSERT_NE(m_Tab->GetKeyframeList(), nullptr);
    ASSERT_NE(GetPanel(), nullptr);
    EXPECT_EQ(GetPanel()->GetParentTab(), m_Tab);

    EXPECT_EQ(m_Tab->GetSelectedSetIndex(), 0u);
    EXPECT_EQ(m_Tab->GetShownSetIndex(), 0u);
    EXPECT_EQ(m_Tab->GetSelectedKeyframe(), 0u);
    EXPECT_EQ(RowNumbers(), (std::vector<int32_t>{0}));
    EXPECT_EQ(ChosenRow(), 0);
    EXPECT_EQ(Description(), KeyframeSetText("DirX", "Desc"));
    EXPECT_FALSE(GetPanel()->IsHidden(false));
    EXPECT_EQ(Shown(KeyframesPanel::CONTROL_TIME_ENTRY), "0.00");
    EXPECT_EQ(GetPanel()->IsClamped(), 1);

    // Reset before the editor shows another blueprint: nothing chosen,
    // nothing shown.
    m_Tab->ResetSelection();
    EXPECT_EQ(m_Tab->GetSelectedSetIndex(), KeyframesTab::NO_SET);
    EXPECT_EQ(m_Tab->GetSelectedSet(), nullptr);
    EXPECT_EQ(m_Tab->GetKeyframeList()->GetEntryCount(), 0u);
    EXPECT_TRUE(GetPanel()->IsHidden(false));
}

// The editor loads and polls its tabs; it never initialises them itself.
TEST_F(ParticleEditorKeyframesTest, LoadingAndPollingMakeTheTabsControls)
{
    auto* tab = new KeyframesTab(&m_Root);
    tab->LoadResources();
    EXPECT_EQ(tab->PollResources(), 1);
    EXPECT_TRUE(tab->IsInitialized());
    ASSERT_NE(tab->GetSetList(), nullptr);
    ASSERT_NE(tab->GetPanel(), nullptr);
    tab->SetBlueprint(&m_Slot);
    tab->ResetSelection();
    tab->FillSetList();
    EXPECT_EQ(tab->GetSetList()->GetEntryCount(), std::size(KEYFRAMES_EMITTER_ROWS));
    EXPECT_FALSE(tab->GetPanel()->IsHidden(false));
}

// Each row names its set from the table and edits the blueprint's set of
// that name, and no other.
TEST_F(ParticleEditorKeyframesTest, EachEmitterRowEditsItsOwnSet)
{
    CCustomListBox* list = m_Tab->GetSetList();
    ASSERT_EQ(list->GetEntryCount(), std::size(KEYFRAMES_EMITTER_ROWS));
    // Placed and shown (as far as the list has room).
    EXPECT_FALSE(list->GetEntry(0)->IsHidden(false));
    for (uint32_t row = 0; row < std::size(KEYFRAMES_EMITTER_ROWS); ++row) {
        SCOPED_TRACE(KEYFRAMES_EMITTER_ROWS[row].shortName);
        const auto* entry = dynamic_cast<const CParticleEditorKeyframesSetsEntryWnd*>(list->GetEntry(row));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetSetIndex(), int32_t(row));
        EXPECT_EQ(entry->GetRowText(), KeyframeSetText(KEYFRAMES_EMITTER_ROWS[row].shortName, "Name"));

        ChooseSet(row);
        EXPECT_EQ(Description(), KeyframeSetText(KEYFRAMES_EMITTER_ROWS[row].shortName, "Desc"));
        Press(KeyframesTab::CONTROL_ADD);
        for (const SKeyframesEmitterRow& other : KEYFRAMES_EMITTER_ROWS) {
            const size_t expected = other.set == KEYFRAMES_EMITTER_ROWS[row].set ? 2u : 1u;
            EXPECT_EQ(m_Emitter->GetKeyframeSet(other.set).GetCount(), expected) << other.shortName;
        }
        Press(KeyframesTab::CONTROL_REMOVE);
    }
}

TEST_F(ParticleEditorKeyframesTest, EachBeamRowEditsItsOwnSetAndNoneClamps)
{
    SmartPtr<CEffectBlueprint> beamSlot(m_Beam.Get());
    Point(beamSlot);
    CCustomListBox* list = m_Tab->GetSetList();
    ASSERT_EQ(list->GetEntryCount(), std::size(KEYFRAMES_BEAM_ROWS));
    for (uint32_t row = 0; row < std::size(KEYFRAMES_BEAM_ROWS); ++row) {
        SCOPED_TRACE(KEYFRAMES_BEAM_ROWS[row].shortName);
        const auto* entry = dynamic_cast<const CParticleEditorKeyframesSetsEntryWnd*>(list->GetEntry(row));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetRowText(), KeyframeSetText(KEYFRAMES_BEAM_ROWS[row].shortName, "Name"));
        ChooseSet(row);
        EXPECT_EQ(GetPanel()->IsClamped(), 0);
        Press(KeyframesTab::CONTROL_ADD);
        for (const SKeyframesBeamRow& other : KEYFRAMES_BEAM_ROWS) {
            const size_t expected = other.set == KEYFRAMES_BEAM_ROWS[row].set ? 2u : 1u;
            EXPECT_EQ(m_Beam->GetKeyframeSet(other.set).GetCount(), expected) << other.shortName;
        }
        Press(KeyframesTab::CONTROL_REMOVE);
    }
    // The beam's first three sets take 2 as it is typed.
    ChooseSet(0);
    Type(KeyframesPanel::CONTROL_VALUE_ENTRY, "2");
    EXPECT_EQ(m_Beam->GetKeyframeSet(BEAM_SET_ORIGIN_OFFSET_X).GetKeyframes()[0].value, 2.0f);
    m_Tab->ResetSelection();
}

// The player's way: the lists' own notices and the entries' Enter reach the
// tab and the panel through the window tree.
TEST_F(ParticleEditorKeyframesTest, TheListsAndEntriesReachTheTabThroughTheTree)
{
    CCustomListBox* sets = m_Tab->GetSetList();
    sets->SetSelectedEntry(sets->GetEntry(KEYFRAMES_SPEED_ROW), true, false);
    EXPECT_EQ(m_Tab->GetSelectedSetIndex(), KEYFRAMES_SPEED_ROW);
    EXPECT_EQ(Description(), KeyframeSetText("Speed", "Desc"));
    Fill({{0.0f, 10.0f}, {1.0f, 11.0f}});
    CCustomListBox* keyframes = m_Tab->GetKeyframeList();
    keyframes->SetSelectedEntry(keyframes->GetEntry(1), true, false);
    EXPECT_EQ(m_Tab->GetSelectedKeyframe(), 1u);
    EXPECT_EQ(Shown(KeyframesPanel::CONTROL_TIME_ENTRY), "1.00");

    auto* field = dynamic_cast<EntryField*>(GetPanel()->GetControl(KeyframesPanel::CONTROL_VALUE_ENTRY));
    ASSERT_NE(field, nullptr);
    field->SetText("7");
    field->HandleKey(271);   // Enter
    EXPECT_EQ(Values(), (std::vector<float>{10.0f, 7.0f}));
}

TEST_F(ParticleEditorKeyframesTest, RemoveKeepsASetsLastKeyframeAndTheOthersOrder)
{
    ChooseSet(KEYFRAMES_SPEED_ROW);
    Press(KeyframesTab::CONTROL_REMOVE);
    EXPECT_EQ(Values(), (std::vector<float>{0.0f}));

    Fill({{0.0f, 10.0f}, {1.0f, 11.0f}, {2.0f, 12.0f}});
    ChooseKeyframe(1);
    Press(KeyframesTab::CONTROL_REMOVE);
    EXPECT_EQ(Values(), (std::vector<float>{10.0f, 12.0f}));
    EXPECT_EQ(RowNumbers(), (std::vector<int32_t>{0, 1}));
    ChooseKeyframe(1);
    Press(KeyframesTab::CONTROL_REMOVE);
    Press(KeyframesTab::CONTROL_REMOVE);
    EXPECT_EQ(Values(), (std::vector<float>{10.0f}));
}

// A keyframe given a new time moves into time order; the last keyframe of
// that time ends selected (the moved one only when it is the last).
struct SKeyframeTimeCase
{
    const char* name;
    std::vector<std::pair<float, float>> keyframes;   // (time, value naming it)
    uint32_t chosen;
    const char* typed;
    std::vector<float> values;   // the order afterwards, by the values
    uint32_t selected;
};

TEST_F(ParticleEditorKeyframesTest, ANewTimeMovesTheKeyframeAndSelectsTheLastOfThatTime)
{
    const SKeyframeTimeCase cases[] = {
        {"before an earlier one", {{0.0f, 10.0f}, {1.0f, 11.0f}, {2.0f, 12.0f}}, 2, "0.5",
         {10.0f, 12.0f, 11.0f}, 1},
        {"after a later one", {{0.0f, 10.0f}, {1.0f, 11.0f}, {2.0f, 12.0f}}, 0, "1.5",
         {11.0f, 10.0f, 12.0f}, 1},
        {"onto a later time: it stays first of them", {{0.0f, 10.0f}, {1.0f, 11.0f}, {1.0f, 12.0f}}, 0, "1",
         {10.0f, 11.0f, 12.0f}, 2},
        {"onto an earlier time: after those", {{0.0f, 10.0f}, {1.0f, 11.0f}, {2.0f, 12.0f}}, 2, "1",
         {10.0f, 11.0f, 12.0f}, 2},
        {"negative as 0, before the first", {{0.5f, 10.0f}, {1.0f, 11.0f}}, 1, "-3", {11.0f, 10.0f}, 0},
    };
    ChooseSet(KEYFRAMES_SPEED_ROW);
    for (const SKeyframeTimeCase& test : cases) {
        SCOPED_TRACE(test.name);
        Fill(test.keyframes);
        ChooseKeyframe(test.chosen);
        Type(KeyframesPanel::CONTROL_TIME_ENTRY, test.typed);
        EXPECT_EQ(Values(), test.values);
        EXPECT_EQ(m_Tab->GetSelectedKeyframe(), test.selected);
        EXPECT_EQ(ChosenRow(), int32_t(test.selected));
        EXPECT_EQ(RowNumbers().size(), test.values.size());
        // The panel shows the keyframe now selected.
        const SEffectKeyframe& shown = m_Tab->GetSelectedSet()->GetKeyframes()[test.selected];
        EXPECT_EQ(GetPanel()->GetTime(), shown.time);
        EXPECT_EQ(GetPanel()->GetValue(), shown.value);
    }
    EXPECT_EQ(Times(), (std::vector<float>{0.0f, 0.5f}));
}

TEST_F(ParticleEditorKeyframesTest, ADuplicateOfAUniqueTimeFollowsItAndIsSelected)
{
    ChooseSet(KEYFRAMES_ACCEL_X_ROW);
    Fill({{0.0f, 10.0f}, {1.0f, 11.0f}, {2.0f, 12.0f}});
    ChooseKeyframe(1);
    Press(KeyframesTab::CONTROL_DUPLICATE);
    EXPECT_EQ(Times(), (std::vector<float>{0.0f, 1.0f, 1.0f, 2.0f}));
    EXPECT_EQ(Values(), (std::vector<float>{10.0f, 11.0f, 11.0f, 12.0f}));
    EXPECT_EQ(m_Tab->GetSelectedKeyframe(), 2u);
    EXPECT_EQ(ChosenRow(), 2);
    EXPECT_EQ(RowNumbers(), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(Shown(KeyframesPanel::CONTROL_VALUE_ENTRY), "11.00");
}

TEST_F(ParticleEditorKeyframesTest, AddAppendsAZeroKeyframeAtTheLastTimeAndSelectsIt)
{
    ChooseSet(KEYFRAMES_SPEED_ROW);
    Fill({{0.0f, 10.0f}, {1.5f, 11.0f}});
    Press(KeyframesTab::CONTROL_ADD);
    const std::vector<SEffectKeyframe>& keyframes = m_Tab->GetSelectedSet()->GetKeyframes();
    ASSERT_EQ(keyframes.size(), 3u);
    EXPECT_EQ(keyframes[2].time, 1.5f);
    EXPECT_EQ(keyframes[2].value, 0.0f);
    EXPECT_EQ(keyframes[2].randomRange, 0.0f);
    EXPECT_EQ(m_Tab->GetSelectedKeyframe(), 2u);
    EXPECT_EQ(ChosenRow(), 2);
    EXPECT_EQ(Shown(KeyframesPanel::CONTROL_TIME_ENTRY), "1.50");

    // A set read empty from a file: its first keyframe starts at 0, and
    // nothing is shown for it before.
    Fill({});
    EXPECT_TRUE(GetPanel()->IsHidden(false));
    Press(KeyframesTab::CONTROL_REMOVE);
    Press(KeyframesTab::CONTROL_DUPLICATE);
    EXPECT_EQ(m_Tab->GetSelectedSet()->GetCount(), 0u);
    Press(KeyframesTab::CONTROL_ADD);
    ASSERT_EQ(keyframes.size(), 1u);
    EXPECT_EQ(keyframes[0].time, 0.0f);
    EXPECT_EQ(m_Tab->GetSelectedKeyframe(), 0u);
    EXPECT_FALSE(GetPanel()->IsHidden(false));
}

// A long set: the new row is scrolled into view, and the list's arrows
// scroll it.
TEST_F(ParticleEditorKeyframesTest, AddScrollsTheNewRowIntoView)
{
    ChooseSet(KEYFRAMES_SPEED_ROW);
    std::vector<std::pair<float, float>> many;
    for (int i = 0; i < 30; ++i) {
        many.emplace_back(float(i), float(i));
    }
    Fill(many);
    CCustomListBox* list = m_Tab->GetKeyframeList();
    ASSERT_EQ(list->GetScrollIndex(), 0u);
    ASSERT_LT(list->GetVisibleCount(), 30u);
    Press(KeyframesTab::CONTROL_ADD);
    EXPECT_EQ(ChosenRow(), 30);
    EXPECT_FALSE(list->GetEntry(30)->IsHidden(false));
    EXPECT_TRUE(list->GetEntry(0)->IsHidden(false));

    const uint32_t scrolled = list->GetScrollIndex();
    MWin* previous = m_Tab->GetControl(KeyframesTab::CONTROL_LIST_PREVIOUS);
    ASSERT_NE(previous, nullptr);
    ASSERT_EQ(previous->GetOwner(), list);
    list->OnMessage(MakeMWinMessage(MWIN_BUTTON_CLICKED, previous->GetId()), 0, 0);
    EXPECT_EQ(list->GetScrollIndex(), scrolled - 1);
}

// Typed numbers as stored and shown: the three direction sets keep values
// and variations within their limits, the others take values as typed.
struct SKeyframeTypedCase
{
    uint32_t row;
    uint32_t control;
    const char* typed;
    float stored;
    const char* shown;
};

TEST_F(ParticleEditorKeyframesTest, TypedNumbersAreLimitedWhereTheSetAsks)
{
    const SKeyframeTypedCase cases[] = {
        {KEYFRAMES_DIR_X_ROW, KeyframesPanel::CONTROL_VALUE_ENTRY, "2", 1.0f, "1.00"},
        {KEYFRAMES_DIR_X_ROW, KeyframesPanel::CONTROL_VALUE_ENTRY, "-5", -1.0f, "-1.00"},
        {KEYFRAMES_DIR_Z_ROW, KeyframesPanel::CONTROL_VALUE_ENTRY, "0.25", 0.25f, "0.25"},
        {KEYFRAMES_DIR_Z_ROW, KeyframesPanel::CONTROL_VARIATION_ENTRY, "3", 1.0f, "1.00"},
        {KEYFRAMES_ACCEL_X_ROW, KeyframesPanel::CONTROL_VALUE_ENTRY, "2", 2.0f, "2.00"},
        {KEYFRAMES_SPEED_ROW, KeyframesPanel::CONTROL_VALUE_ENTRY, "-5", -5.0f, "-5.00"},
        {KEYFRAMES_SPEED_ROW, KeyframesPanel::CONTROL_VARIATION_ENTRY, "3", 3.0f, "3.00"},
        {KEYFRAMES_SPEED_ROW, KeyframesPanel::CONTROL_VARIATION_ENTRY, "-1", 0.0f, "0.00"},
        {KEYFRAMES_DIR_X_ROW, KeyframesPanel::CONTROL_VARIATION_ENTRY, "-1", 0.0f, "0.00"},
        {KEYFRAMES_SPEED_ROW, KeyframesPanel::CONTROL_VALUE_ENTRY, "text", 0.0f, "0.00"},
    };
    for (const SKeyframeTypedCase& test : cases) {
        SCOPED_TRACE(std::string(KEYFRAMES_EMITTER_ROWS[test.row].shortName) + " entry " +
                     std::to_string(test.control) + " typed " + test.typed);
        ChooseSet(test.row);
        // A value of 0.5 first, so that every case changes something.
        Type(test.control, "0.5");
        Type(test.control, test.typed);
        const CEffectKeyframeSet& set = m_Emitter->GetKeyframeSet(KEYFRAMES_EMITTER_ROWS[test.row].set);
        const SEffectKeyframe& keyframe = set.GetKeyframes()[0];
        const bool isValue = test.control == KeyframesPanel::CONTROL_VALUE_ENTRY;
        EXPECT_EQ(isValue ? keyframe.value : keyframe.randomRange, test.stored);
        EXPECT_EQ(Shown(test.control), test.shown);
    }
}

// The effect system reads a set's cached bounds: a typed value reaches them.
TEST_F(ParticleEditorKeyframesTest, EditsReachTheBoundsTheEffectSystemReads)
{
    ChooseSet(KEYFRAMES_SPEED_ROW);
    Type(KeyframesPanel::CONTROL_VALUE_ENTRY, "40");
    Type(KeyframesPanel::CONTROL_VARIATION_ENTRY, "6");
    const CEffectKeyframeSet& speed = m_Emitter->GetKeyframeSet(EMITTER_SET_SPEED);
    EXPECT_EQ(speed.GetMaximum().value, 40.0f);
    EXPECT_EQ(speed.GetMaximum().randomRange, 6.0f);
    Press(KeyframesTab::CONTROL_ADD);
    EXPECT_EQ(speed.GetMinimum().value, 0.0f);
}

TEST_F(ParticleEditorKeyframesTest, WithoutABlueprintNothingIsListedOrEdited)
{
    SmartPtr<CEffectBlueprint> empty;
    Point(empty);
    EXPECT_EQ(m_Tab->GetSelectedSet(), nullptr);
    Press(KeyframesTab::CONTROL_ADD);
    Press(KeyframesTab::CONTROL_DUPLICATE);
    Press(KeyframesTab::CONTROL_REMOVE);
    m_Tab->SetKeyframeTime(3.0f);
    m_Tab->ApplyKeyframe();
    m_Tab->OnSetSelected(1);
    EXPECT_EQ(m_Tab->GetKeyframeList()->GetEntryCount(), 0u);
    m_Tab->SetBlueprint(nullptr);
    m_Tab->FillSetList();
    EXPECT_EQ(m_Tab->GetSelectedSet(), nullptr);
    EXPECT_EQ(m_Emitter->GetKeyframeSet(EMITTER_SET_DIRECTION_X).GetCount(), 1u);
}

// The editor with "GoodieHut_Blue" open, its emitter "Glow" picked and the
// keyframes tab shown.
class ParticleEditorKeyframesInEditorTest : public ParticleEditorTest
{
protected:
    ParticleEditorKeyframesInEditorTest()
    {
        MakeEditor();
        PickRow(0);
    }

    void PickRow(uint32_t row)
    {
        CCustomListBox* list = m_Editor->GetEmitterList();
        if (list == nullptr || !list->SelectEntryAt(row, false)) {
            ADD_FAILURE() << "no emitter row " << row;
            return;
        }
        m_Editor->HandleMessage(m_Editor, MakeMWinMessage(CCustomListBox::MSG_ROW_SELECTED, 0), 0, 0);
        const uint32_t tabButton =
            MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(CParticleEditorWnd::CONTROL_KEYFRAMES_TAB));
        m_Editor->HandleMessage(m_Editor, tabButton, 0, 0);
    }

    // The emitter the registry plays under the effect's name.
    float RegisteredDirectionX() const
    {
        SmartPtr<CEffectSequencerBlueprint> effect;
        effect.Attach(FindEffectSequencer(BLUE));
        SmartPtr<CEffectBlueprint> found;
        if (effect) {
            found.Attach(effect->FindEffectBlueprint("Glow"));
        }
        const auto* glow = dynamic_cast<const CEmitterBlueprint*>(found.Get());
        if (glow == nullptr || glow->GetKeyframeSet(EMITTER_SET_DIRECTION_X).GetCount() == 0) {
            return -100.0f;
        }
        return glow->GetKeyframeSet(EMITTER_SET_DIRECTION_X).GetKeyframes().back().value;
    }
};

TEST_F(ParticleEditorKeyframesInEditorTest, AnAcceptedEditRestartsThePreviewWithItAndListEditsWait)
{
    KeyframesTab* tab = m_Editor->GetKeyframesSubWnd();
    ASSERT_NE(tab, nullptr);
    ASSERT_FALSE(tab->IsHidden(false));
    ASSERT_NE(tab->GetPanel(), nullptr);
    ASSERT_EQ(tab->GetSetList()->GetEntryCount(), std::size(KEYFRAMES_EMITTER_ROWS));
    ASSERT_EQ(tab->GetSelectedSetIndex(), KEYFRAMES_DIR_X_ROW);
    KeyframesPanel* panel = tab->GetPanel();
    const auto type = [panel](uint32_t control, const char* text) {
        panel->SetEntryField(control, text, 0);
        panel->HandleMessage(panel, MakeMWinMessage(EntryField::MSG_ENTER, uint16_t(control)), 0, 0);
    };
    const auto press = [tab](uint32_t control) {
        tab->HandleMessage(tab, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    };

    uint32_t restarts = m_Renderer.GetClearCount();
    type(KeyframesPanel::CONTROL_VALUE_ENTRY, "2");
    EXPECT_NE(m_Renderer.GetClearCount(), restarts);
    EXPECT_EQ(RegisteredDirectionX(), 1.0f);

    restarts = m_Renderer.GetClearCount();
    type(KeyframesPanel::CONTROL_VALUE_ENTRY, "1");
    press(KeyframesTab::CONTROL_ADD);
    press(KeyframesTab::CONTROL_DUPLICATE);
    press(KeyframesTab::CONTROL_REMOVE);
    EXPECT_EQ(m_Renderer.GetClearCount(), restarts);
    EXPECT_EQ(tab->GetSelectedSet()->GetCount(), 2u);

    // The editor's next row, a beam, lists the beam's sets.
    PickRow(1);
    EXPECT_EQ(tab->GetSetList()->GetEntryCount(), std::size(KEYFRAMES_BEAM_ROWS));
    EXPECT_EQ(tab->GetPanel()->IsClamped(), 0);
}
} // namespace
