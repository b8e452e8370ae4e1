// The install's layouts and texts the particle editor builds on: every
// control its windows and rows bind, of the kind they take it as, placed on
// a 1024 x 768 screen inside its parent, the sub-windows and rows within the
// sheets and lists that hold them, and every text key the windows look up.

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/StringTableManager.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <string>
#include <vector>

namespace
{
// One control a layout must contain. The type is compared with the record's controlType, except
// for CHECK_BOX, which the test resolves through a flag.
struct SControl
{
    std::string name;
    int32_t type;
};

// A layout and the controls expected in it. In a layout whose name contains "EntryWnd" the order
// matters: the first control must be the layout's root record, because the row check compares the
// two names.
struct SLayout
{
    const char* name;
    std::vector<SControl> controls;
};

constexpr int32_t TEXT = LAYOUT_TYPE_STATIC_TEXT;
constexpr int32_t BUTTON = LAYOUT_TYPE_BUTTON;
constexpr int32_t FRAME = LAYOUT_TYPE_FRAME;
constexpr int32_t PICTURE = LAYOUT_TYPE_PICTURE_FRAME;
constexpr int32_t LIST = LAYOUT_TYPE_CUSTOM_LIST_BOX;
constexpr int32_t SPINNER = LAYOUT_TYPE_SPINNER;
constexpr int32_t FLOAT_ENTRY = LAYOUT_TYPE_FLOAT;
constexpr int32_t NUMBER_ENTRY = LAYOUT_TYPE_LONG;
constexpr int32_t TEXT_ENTRY = LAYOUT_TYPE_STRING;
// A check box is a button made from the "Checkbox" tag.
constexpr int32_t CHECK_BOX = -1;

// Lists 21 fixed controls and adds four parts for each of five numbered spinners, 41 in all. The
// spinner parts are generated so that a changed name stem is edited in one place.
std::vector<SControl> ColorControls()
{
    std::vector<SControl> controls = {
        {"Partical_Color_Setting_Title_1", TEXT},  {"Partical_Color_Setting_Title_2", TEXT},
        {"Partical_Color_Setting_Title_3", TEXT},  {"Partical_Color_Setting_Title_4", TEXT},
        {"Partical_Color_Setting_Title_5", TEXT},  {"Partical_Color_Custom_Title", TEXT},
        {"Partical_Color_In_Title", TEXT},         {"Partical_Color_In_Title2", TEXT},
        {"Partical_Color_DepthBias_Title", TEXT},  {"Partical_Color_DepthBias_Title2", TEXT},
        {"Partical_Color_DepthBias_Title3", TEXT}, {"Partical_Color_DepthBias_Title4", TEXT},
        {"Partical_Color_In_Swatch_Value", NUMBER_ENTRY}, {"Partical_Color_In_Swatch_Value2", NUMBER_ENTRY},
        {"Partical_Color_Custom_Checkbox", CHECK_BOX},    {"Partical_Color_DepthBias_Checkbox", CHECK_BOX},
        {"Partical_Color_DepthBias_Checkbox2", CHECK_BOX}, {"Partical_Color_DepthBias_Checkbox3", CHECK_BOX},
        {"Partical_Color_DepthBias_Checkbox4", CHECK_BOX}, {"Partical_Emitter_Picture", PICTURE},
        {"Partical_Emitter_Swatch_Picture", PICTURE},
    };
    // Spinner numbers start at 1, as in the layout. Spinner 3 adds "Partical_Color_Spinner_Back_3"
    // (the spinner itself), its "Next_Button_3" and "Back_Button_3" and its "Value_3" text.
    for (int spinner = 1; spinner <= 5; ++spinner) {
        const std::string n = std::to_string(spinner);
        for (const auto& [stem, type] : std::vector<std::pair<std::string, int32_t>>{
                 {"Partical_Color_Spinner_Back_", SPINNER},
                 {"Partical_Color_Spinner_Next_Button_", BUTTON},
                 {"Partical_Color_Spinner_Back_Button_", BUTTON},
                 {"Partical_Color_Spinner_Value_", TEXT}}) {
            controls.push_back({stem + n, type});
        }
    }
    return controls;
}

// The table that drives the tests, built on the first call and shared by reference afterwards. An
// entry added here is checked for presence, kind, size and position without further code. If its
// name contains "EntryWnd" it also enters the row check, which needs a root record.
const std::vector<SLayout>& Layouts()
{
    static const std::vector<SLayout> layouts = {
        {"ParticalEditorWnd",
         {{"Partical_Emitter_Window_Title", TEXT},
          {"Partical_Emitter_Add_Title", TEXT},
          {"Partical_Emitter_Name_Title", TEXT},
          {"Partical_Emitter_Name_Title2", TEXT},
          {"Partical_Emitter_Preview_Viewer", LAYOUT_TYPE_SCENE_VIEW_WINDOW},
          {"Partical_Keyframes_Tab", BUTTON},
          {"Partical_Colors_Tab", BUTTON},
          {"Partical_New_Emitter_Button", BUTTON},
          {"Partical_New_Beam_Button", BUTTON},
          {"Partical_Next_Effect_Button", BUTTON},
          {"Partical_New_Effect_Button", BUTTON},
          {"Partical_Done_Button", BUTTON},
          {"Partical_Clear_Button", BUTTON},
          {"Partical_Controls_Stop_Button", BUTTON},
          {"Partical_Controls_Stop_Image", FRAME},
          {"Partical_Controls_Play_Button", BUTTON},
          {"Partical_Controls_Play_Image", FRAME},
          {"Partical_Cancel_Button", BUTTON},
          {"Partical_Emitter_Details_Container", FRAME},
          {"Partical_Tab_Sheet", FRAME},
          {"Partical_Emitter_Preview_Container", FRAME},
          {"Partical_Emitter_List_Container", FRAME},
          {"Partical_Controls_Slider", LAYOUT_TYPE_SLIDER},
          {"Partical_Emitter_List_Back", LIST},
          {"Partical_Emitter_List_Scroll_Back", LAYOUT_TYPE_SCROLL_BAR},
          {"Partical_Emitter_List_Button_Bottom", BUTTON},
          {"Partical_Emitter_List_Button_Top", BUTTON},
          {"Partical_Emitter_List_Scroll_Slider", LAYOUT_TYPE_TAB}}},
        {"ParticalEditorColorSubWnd", ColorControls()},
        {"ParticalEditorKeyframesSubWnd",
         {{"Partical_Keyframe_Sets_List_Title", TEXT},
          {"Partical_Keyframe_Frames_Title", TEXT},
          {"Partical_Keyframe_Settings_Title", TEXT},
          {"Partical_Keyframe_Add_Button", BUTTON},
          {"Partical_Keyframe_Remove_Button", BUTTON},
          {"Partical_Keyframe_Duplicate_Button", BUTTON},
          {"Partical_Keyframe_List_Next_Button", BUTTON},
          {"Partical_Keyframe_List_Previous_Button", BUTTON},
          {"Partical_Keyframe_Sets_Back", LIST},
          {"Partical_Keyframe_Context_Scrolllist", LIST},
          {"Partical_Keyframe_Settings_Sheet", FRAME}}},
        {"ParticalEditorKeyframesScalarSubWnd",
         {{"Partical_Scalar_Time_Title", TEXT},
          {"Partical_Scalar_Value_Title", TEXT},
          {"Partical_Scalar_Variation_Title", TEXT},
          {"Partical_Scalar_Time_Entry_Text", FLOAT_ENTRY},
          {"Partical_Scalar_Value_Entry_Text", FLOAT_ENTRY},
          {"Partical_Scalar_Variation_Entry_Text", FLOAT_ENTRY}}},
        {"ParticalEditorEmitterEntryWnd",
         {{"Partical_Emitter_Entry_Back", FRAME},
          {"Partical_Emitter_Picture", PICTURE},
          {"Partical_Emitter_Swatch_Picture", PICTURE},
          {"Partical_Emitter_Title", TEXT_ENTRY},
          {"Partical_Emitter_Count_Title", TEXT},
          {"Partical_Trigger_Time_Entry", FLOAT_ENTRY},
          {"Partical_Emitter_Timeline_Title", TEXT},
          {"Partical_Duration_Entry", FLOAT_ENTRY}}},
        {"ParticalEditorKeyframesEntryWnd",
         {{"Partical_Keyframe_Frame_Entry", FRAME}, {"Partical_Keyframe_Frame_Title", TEXT}}},
        {"ParticalEditorKeyframesSetsEntryWnd",
         {{"Partical_Keyframe_Set_Entry", FRAME}, {"Partical_Keyframe_Set_Title", TEXT}}},
    };
    return layouts;
}

// A rectangle as corner and size. The default is empty at the origin, which is also what
// CLayoutView::RectOf gives for an unknown name.
struct SRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;

    // Shared edges count as inside. A 1024 wide screen holds a control at left 1000 with width 24,
    // since 1024 <= 1024, but not one with width 25. An empty rectangle within the bounds is held
    // too, so sizes need a check of their own.
    bool Holds(const SRect& inner) const
    {
        return inner.left >= left && inner.top >= top && inner.left + inner.width <= left + width &&
               inner.top + inner.height <= top + height;
    }
};

// One layout's records by name, with each record's rectangle on the screen.
class CLayoutView
{
public:
    // Indexes the cached records without copying them. The view keeps pointers into the vector
    // that LoadCachedLayout returns, so it must not be used once that vector is changed or
    // released.
    explicit CLayoutView(const char* name)
    {
        const std::vector<SLayoutRecord>* records = LoadCachedLayout(name);
        // A layout that can't be loaded leaves the map empty and the root null. Callers test
        // Loaded() before they use anything else.
        if (records == nullptr) {
            return;
        }
        for (const SLayoutRecord& record : *records) {
            // If two records share a name, the later one replaces the earlier in the map.
            m_Records[record.name] = &record;
            // A record that names no parent is a root. The first one is kept, even if further
            // parentless records follow.
            if (record.parentName.empty() && m_Root == nullptr) {
                m_Root = &record;
            }
        }
    }

    // False for a layout that wasn't loaded and also for one that holds no records.
    bool Loaded() const { return !m_Records.empty(); }
    // Returns null for a name the layout doesn't have. RectOf relies on this to end its walk up
    // the parents.
    const SLayoutRecord* Find(const std::string& name) const
    {
        const auto found = m_Records.find(name);
        return found != m_Records.end() ? found->second : nullptr;
    }
    // Null for a root, and also for a record whose parent name isn't found in this layout. Such a
    // record is then placed as if it were a root.
    const SLayoutRecord* Parent(const SLayoutRecord& record) const { return Find(record.parentName); }
    const SLayoutRecord* Root() const { return m_Root; }
    // A record's left and top are relative to its parent, so the offsets of the whole chain are
    // added up. A control at left 10 in a frame at left 200 in a window at left 100 lands at 310.
    // Width and height stay as they are. The walk stops only where no parent is found, so the
    // parent names must not form a ring.
    SRect RectOf(const SLayoutRecord& record) const
    {
        SRect rect{record.left, record.top, record.width, record.height};
        for (const SLayoutRecord* parent = Parent(record); parent != nullptr; parent = Parent(*parent)) {
            rect.left += parent->left;
            rect.top += parent->top;
        }
        return rect;
    }
    // An unknown name gives an empty rectangle at the origin instead of a failure. As a holder, it
    // fails the fit check for an inner layout of any positive size.
    SRect RectOf(const std::string& name) const
    {
        const SLayoutRecord* record = Find(name);
        return record != nullptr ? RectOf(*record) : SRect{};
    }

private:
    std::map<std::string, const SLayoutRecord*> m_Records;
    const SLayoutRecord* m_Root = nullptr;
};

// Gives each test its own shell and a freshly scanned layout index, and clears the shared layout
// state afterwards so that nothing carries over to the next test.
class ParticleEditorSampleLayouts : public ::testing::Test
{
protected:
    ParticleEditorSampleLayouts()
    {
        // The members are constructed before this body runs, so the global shell pointer refers to
        // a live object from the start.
        SetBasicGameShell(&m_Shell);
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
    }

    // The body runs before the members are destroyed. The global shell pointer is therefore reset
    // while m_Shell still exists and never points at a dead object.
    ~ParticleEditorSampleLayouts() override
    {
        ClearLayoutCache();
        ClearLayoutFileIndex();
        SetBasicGameShell(nullptr);
    }

    CEmptyGameShell m_Shell;   // a 1024 x 768 screen
    CTestLog m_Log;
};
} // namespace

// Walks the whole table. A missing layout or control ends the test at once, because the lines
// below dereference it. The other checks only record a failure, so one run reports every misplaced
// control up to that point.
TEST_F(ParticleEditorSampleLayouts, EveryControlIsThereOfItsKindInsideItsParentOnTheScreen)
{
    const SRect screen{0, 0, 1024, 768};
    for (const SLayout& layout : Layouts()) {
        const CLayoutView view(layout.name);
        ASSERT_TRUE(view.Loaded()) << layout.name;
        for (const SControl& control : layout.controls) {
            const SLayoutRecord* record = view.Find(control.name);
            ASSERT_NE(record, nullptr) << layout.name << " lacks " << control.name;
            // CHECK_BOX is a marker of this test and never a record's controlType. The record must
            // be a button and carry the check box flag as well.
            if (control.type == CHECK_BOX) {
                EXPECT_EQ(record->controlType, LAYOUT_TYPE_BUTTON) << control.name;
                EXPECT_NE(record->flags & LAYOUT_FLAG_CHECKBOX, 0u) << control.name << " is no check box";
            } else {
                EXPECT_EQ(record->controlType, control.type) << layout.name << ": " << control.name;
            }
            // Size is checked separately because an empty rectangle would pass the containment
            // checks below.
            EXPECT_GT(record->width, 0) << control.name;
            EXPECT_GT(record->height, 0) << control.name;
            const SRect rect = view.RectOf(*record);
            EXPECT_TRUE(screen.Holds(rect)) << control.name << " leaves the screen";
            // A font gives its children their text, not a place.
            const SLayoutRecord* parent = view.Parent(*record);
            // Both rectangles are in screen coordinates, so they can be compared directly. A root
            // has no parent and is held to the screen alone. A font parent is left out of this
            // comparison only: RectOf still adds its offsets.
            if (parent != nullptr && parent->controlType != LAYOUT_TYPE_FONT) {
                EXPECT_TRUE(view.RectOf(*parent).Holds(rect)) << control.name << " leaves " << parent->name;
            }
        }
    }
    // Read last, so that messages logged while the layouts were loaded are covered too.
    EXPECT_EQ(m_Log.Read().find("ERROR"), std::string::npos) << m_Log.Read();
}

// Measures the layouts against each other: a sub-window or row lives in its own layout, so the
// parent check of the test above can't see the holder it is put into.
TEST_F(ParticleEditorSampleLayouts, SubWindowsAndRowsFitTheSheetsAndListsThatHoldThem)
{
    const CLayoutView editor("ParticalEditorWnd");
    const CLayoutView colors("ParticalEditorColorSubWnd");
    const CLayoutView keyframes("ParticalEditorKeyframesSubWnd");
    const CLayoutView panel("ParticalEditorKeyframesScalarSubWnd");
    const CLayoutView emitterRow("ParticalEditorEmitterEntryWnd");
    const CLayoutView keyframeRow("ParticalEditorKeyframesEntryWnd");
    const CLayoutView setRow("ParticalEditorKeyframesSetsEntryWnd");
    // The helper below dereferences the root, so both checks are needed: a layout whose records
    // all name a parent is loaded but has no root.
    for (const CLayoutView* view : {&editor, &colors, &keyframes, &panel, &emitterRow, &keyframeRow, &setRow}) {
        ASSERT_TRUE(view->Loaded());
        ASSERT_NE(view->Root(), nullptr);
    }

    // A sub-window stands at its holder's corner: its whole layout lies
    // within the holder's size.
    const auto fits = [](const CLayoutView& inner, const SRect& holder, int32_t reserved) {
        // Only the root is measured, with its own offset included, and only the holder's size
        // counts, not its position. A root at left 10 with width 300 needs 310: a 330 wide holder
        // with 16 reserved leaves 314 and fits, with 24 reserved it leaves 306 and doesn't.
        // Nothing is reserved from the height.
        const SRect rect = inner.RectOf(*inner.Root());
        return rect.left >= 0 && rect.top >= 0 && rect.left + rect.width <= holder.width - reserved &&
               rect.top + rect.height <= holder.height;
    };
    const SRect sheet = editor.RectOf("Partical_Tab_Sheet");
    EXPECT_TRUE(fits(colors, sheet, 0)) << "the colours tab is larger than the tab sheet";
    EXPECT_TRUE(fits(keyframes, sheet, 0)) << "the keyframes tab is larger than the tab sheet";
    EXPECT_TRUE(fits(panel, keyframes.RectOf("Partical_Keyframe_Settings_Sheet"), 0))
        << "the keyframe panel is larger than its settings sheet";

    // Rows take their first window's size; the lists with a scroll bar keep
    // its width free.
    const int32_t emitterBar = editor.RectOf("Partical_Emitter_List_Scroll_Back").width;
    // A missing scroll bar would give width 0, and the row would then be measured against the full
    // list width. This check keeps that from passing unnoticed.
    EXPECT_GT(emitterBar, 0);
    EXPECT_TRUE(fits(emitterRow, editor.RectOf("Partical_Emitter_List_Back"), emitterBar));
    const int32_t setsBar = keyframes.RectOf("Partical_Keyframe_Sets_Scroll_Back").width;
    EXPECT_TRUE(fits(setRow, keyframes.RectOf("Partical_Keyframe_Sets_Back"), setsBar));
    EXPECT_TRUE(fits(keyframeRow, keyframes.RectOf("Partical_Keyframe_Context_Scrolllist"), 0));

    // Every control of a row lies on the row's back, which the list draws.
    for (const SLayout& layout : Layouts()) {
        // The name filter leaves the three row layouts. Their roots were checked at the top of the
        // test, so a further "EntryWnd" layout in the table needs the same check before the root
        // is dereferenced here.
        const CLayoutView row(layout.name);
        if (std::string(layout.name).find("EntryWnd") == std::string::npos) {
            continue;
        }
        // The first control in the table has to be the root, since its rectangle serves as the
        // row's back for the controls that follow.
        ASSERT_EQ(row.Root()->name, layout.controls.front().name) << layout.name;
        const SRect back = row.RectOf(*row.Root());
        for (const SControl& control : layout.controls) {
            EXPECT_TRUE(back.Holds(row.RectOf(control.name))) << control.name;
        }
    }

    // A spinner takes the button in its left half for back, the one in its
    // right half for next.
    for (int spinner = 1; spinner <= 5; ++spinner) {
        const std::string n = std::to_string(spinner);
        const SRect body = colors.RectOf("Partical_Color_Spinner_Back_" + n);
        const SRect back = colors.RectOf("Partical_Color_Spinner_Back_Button_" + n);
        const SRect next = colors.RectOf("Partical_Color_Spinner_Next_Button_" + n);
        // Rectangles are in screen coordinates, so the spinner's own left is subtracted first.
        // With a spinner at left 200 and width 90 the middle is 45: a button at 205 gives 5 and is
        // back, one at 270 gives 70 and is next. A button starting exactly at the middle counts as
        // next.
        EXPECT_LT(back.left - body.left, body.width / 2) << n;
        EXPECT_GE(next.left - body.left, body.width / 2) << n;
    }

    // The preview's view is the editor's largest picture, and the two tab
    // buttons sit over the sheet they switch.
    const SRect viewer = editor.RectOf("Partical_Emitter_Preview_Viewer");
    EXPECT_GE(viewer.width, 400);
    EXPECT_GE(viewer.height, 240);
    for (const char* tab : {"Partical_Keyframes_Tab", "Partical_Colors_Tab"}) {
        const SRect button = editor.RectOf(tab);
        // The button's bottom edge may touch the sheet but not overlap it: top 40 and height 24
        // give 64, which passes for a sheet at 64 or lower on the screen.
        EXPECT_LE(button.top + button.height, sheet.top) << tab;
        EXPECT_TRUE(editor.RectOf("Partical_Emitter_Details_Container").Holds(button)) << tab;
    }
}

// Needs no layouts or shell, only the string table. The load is asserted first, because without
// the table the lookups below would say nothing about single keys.
TEST(ParticleEditorSampleTexts, EveryKeyTheEditorLooksUpHasItsText)
{
    CTestLog log;
    ASSERT_EQ(GetStringTableManager().LoadFile(
                  (std::string(GetTestDataDir()) + "/Data/English/ParticalEditorWnd.str").c_str()),
              0);
    std::vector<std::string> keys = {
        "LoadParticleEffect", "SaveParticleEffect", "SaveFailedTitle", "SaveFailed", "ParticleEditorTitle",
        "ParticleEditorAddEmitters", "ParticleEditorEmitterName", "ParticleEditorKeyframesTab",
        "ParticleEditorColorsTab", "ParticleEditorTopButton1", "ParticleEditorTopButton2",
        "ParticleEditorTopButton3", "ParticleEditorTopButton4", "ParticleEditorSaveButton", "ParticleEditorClearButton",
        "ParticleEditor_ColorSubWnd_FPS", "ParticleEditor_ColorSubWnd_DepthBias",
        "ParticleEditor_ColorSubWnd_AnimatedStrip", "ParticleEditor_ColorSubWnd_AnimatedStripStartRandom",
        "ParticleEditor_ColorSubWnd_LocalParticles", "ParticleEditor_EmitterEntry_Time",
        "ParticleEditor_EmitterEntry_Duration", "ParticleEditor_KeyframesSubWnd_Sets",
        "ParticleEditor_KeyframesSubWnd_Keyframes", "ParticleEditor_KeyframesSubWnd_Add",
        "ParticleEditor_KeyframesSubWnd_Remove", "ParticleEditor_KeyframesSubWnd_Duplicate",
        "ParticleEditor_KeyframesScalarSubWnd_Time", "ParticleEditor_KeyframesScalarSubWnd_Value",
        "ParticleEditor_KeyframesScalarSubWnd_Variation"};
    // The settings are numbered from 1, so this adds "ParticleEditor_ColorSubWnd_Setting1" to
    // "ParticleEditor_ColorSubWnd_Setting7".
    for (int setting = 1; setting <= 7; ++setting) {
        keys.push_back("ParticleEditor_ColorSubWnd_Setting" + std::to_string(setting));
    }
    // Each keyframe set of an emitter and of a beam: its name, the name's
    // tooltip and its description.
    for (const char* set : {"DirX",      "DirY",      "DirZ",      "AccelX",      "AccelY",      "AccelZ",
                            "SpawnOffX", "SpawnOffY", "SpawnOffZ", "EmitterPosX", "EmitterPosY", "EmitterPosZ",
                            "Speed",     "StartScale", "EndScale", "InitRot",     "RotRate",     "PartLife",
                            "SpawnRate", "OriginX",   "OriginY",   "OriginZ",     "TargetX",     "TargetY",
                            "TargetZ",   "PulseRate", "MinPulseScale", "MaxPulseScale", "TexScale", "ScrollRate"}) {
        // The tooltip key extends the name key, while the description key replaces its ending.
        // "DirX" gives "ParticleEditor_KeyframeSets_DirXName", the same with "_Tooltip" appended,
        // and "ParticleEditor_KeyframeSets_DirXDesc". The 30 sets add 90 keys.
        const std::string name = std::string("ParticleEditor_KeyframeSets_") + set + "Name";
        keys.push_back(name);
        keys.push_back(name + "_Tooltip");
        keys.push_back(std::string("ParticleEditor_KeyframeSets_") + set + "Desc");
    }
    for (const std::string& key : keys) {
        // A text can be absent in three ways: null, empty, or the key itself handed back. Null is
        // asserted first because a std::string must not be built from it.
        const char* text = classEditFieldWin::GetTableString("ParticalEditorWnd", key.c_str(), 1, 0);
        ASSERT_NE(text, nullptr) << key;
        EXPECT_NE(std::string(text), "") << key;
        EXPECT_NE(std::string(text), key) << key;
    }
    EXPECT_EQ(log.Read().find("ERROR"), std::string::npos) << log.Read();
}
