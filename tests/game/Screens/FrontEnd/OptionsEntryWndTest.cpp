/*
 * Builds single option rows inside a real list on a root window and checks how a row, the
 * preferences file and the options screen stay in step. A test adds a row, names its preference
 * and id, then drives it by routed mouse clicks, by direct messages or by calls as the screen
 * makes them. What comes out is read in three places: the control's look, the stored preference,
 * and the pending flags of the screen that applies the option. Rows depend on global state (layout
 * index, string tables, preferences, presentation), so the fixture installs it before a row is
 * made and takes it down after the windows are gone. Selecting through code and clicking as the
 * player are kept apart throughout, because only the latter may ask for a restart.
 */
#include "game/Screens/FrontEnd/OptionsEntryWnd.h"

#include "engine/Core/Prefs.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/Slider.h"
#include "engine/GUI/Spinner.h"
#include "engine/GUI/StringTableManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/FrontEnd/OptionsWnd.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/TestPaths.h"
#include "tests/game/Screens/FrontEnd/RoutedClicks.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
constexpr uint16_t OPTIONS_TEST_LIST_ID = 4000;

// Whether the preferences file holds the key at all (a read through CPrefs
// would write its default and hide the answer).
bool OptionsEntryPrefsHaveKey(const std::string& text, const std::string& key)
{
    // The key must stand at the start of a line: "Scale=" is not found in a line "UnitScale=2".
    // The first search needs a line break before the key, so the second covers a key on the very
    // first line; rfind from position 0 can match only there.
    return text.find("\n" + key + "=") != std::string::npos || text.rfind(key + "=", 0) == 0;
}

// Counts over the whole recording, which is not emptied between the cases of a test, so callers
// take the count before their clicks and compare the difference.
int32_t CountOptionsEntryPaperClicks(const CRecordingPresentation& presentation)
{
    return int32_t(std::count_if(presentation.m_Calls.begin(), presentation.m_Calls.end(),
                                 [](const std::string& call) { return call.find("Click_Paper_") != std::string::npos; }));
}

// A null pointer or a window that is no PushButton gives false, the same answer as an unchecked
// box. A test that expects false needs another check to know that the box exists.
bool IsOptionsEntryBoxChecked(const MWin* box)
{
    const auto* button = dynamic_cast<const PushButton*>(box);
    return button != nullptr && button->IsCheckedOrHighlighted();
}
} // namespace

// The install's row layouts and the options table, preferences in a scratch
// folder, a real list on a 1024 x 768 root as the options screen's lists
// hold the rows, the options screen itself (not initialised: it has no rows
// of its own, so it applies an option without one) and a recording
// presentation for the sounds.
class OptionsEntryWndTest : public ::testing::Test
{
protected:
    // The layouts are indexed first because a row built without them has no controls. The
    // preferences and the presentation are in place before any window is made, and the screen
    // exists before the first row, since a row's change is applied through it.
    void SetUp() override
    {
        const std::string data = GetTestDataDir();
        ScanLayoutFolder((data + "/Screens").c_str(), 0);
        GetStringTableManager().LoadFile((data + "/Data/English/OptionsWnd.str").c_str());
        // An empty file, so that a key found in it later was written during the test.
        SetPrefs(std::make_unique<CPrefs>(m_User.Write("Prefs.ini", ""), 0));
        SetGamePresentation(&m_Presentation);
        m_Root.SetSize(1024, 768);
        m_Root.Show();
        m_Screen = new COptionsWnd(&m_Root);
        m_List = new CCustomListBox(&m_Root, OPTIONS_TEST_LIST_ID);
        m_List->SetPositionAndSize(320, 700, 20, 20, true);
        m_List->Show();
    }

    void TearDown() override
    {
        // The windows go first, while the presentation and the preferences still exist; deletion
        // is deferred, so the second call is what finishes it. The global presentation pointer
        // refers to a member of this fixture and has to be cleared before the fixture ends.
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        SetGamePresentation(nullptr);
        ClearPopupWindows();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        SetPrefs(nullptr);
    }

    // The row in the list, shown where the list lays it out.
    template <class TRow>
    TRow* Add(TRow* row)
    {
        // The row goes on the basic page and is laid out at once, as the clicks below are aimed at
        // the centre of a control and need its final position.
        m_List->AddEntry(row, COptionsWnd::PAGE_BASIC, true);
        m_List->LayoutRows();
        return row;
    }

    // A failed ASSERT leaves only this helper, not the test that called it. The visibility check
    // comes before the routing so that a hidden control is reported as such and not as a click
    // without effect.
    void Click(const MWin* control)
    {
        ASSERT_NE(control, nullptr);
        ASSERT_FALSE(control->IsHidden(true));
        RouteClickAtCentre(m_Root, *control, ERoutedClick::Left);
    }

    // The raw text of the file on disk, which shows what was really written without touching the
    // preferences object.
    std::string PrefsText() const { return m_User.Read("Prefs.ini"); }

    // Members are destroyed in reverse order, so the folder and the presentation outlive the root
    // window declared after them.
    CScratchFolder m_User;
    CRecordingPresentation m_Presentation;
    MWin m_Root;
    COptionsWnd* m_Screen = nullptr;   // the root's tree deletes it
    CCustomListBox* m_List = nullptr;  // the root's tree deletes it; the list owns its rows
};

TEST_F(OptionsEntryWndTest, EachKindBuildsFromItsLayoutAndTakesTheSizeOfItsBack)
{
    // One row of each kind, all in the same list, so that the loop below can hold them to the same
    // rules.
    auto* checkbox = Add(new CCheckboxOptionsEntryWnd(m_List));
    auto* multi = Add(new CMultiCheckboxOptionsEntryWnd(m_List));
    auto* slider = Add(new CSliderOptionsEntryWnd(m_List, nullptr));
    auto* spinner = Add(new CTextSpinnerOptionsEntryWnd(m_List, 1));
    struct SCase
    {
        const char* name;
        COptionsEntryWnd* row;
        uint32_t controls;   // every index below this has a control
        uint32_t back;
    };
    const SCase cases[] = {
        {"checkbox", checkbox, 3, CCheckboxOptionsEntryWnd::CONTROL_BACK},
        {"multi-checkbox", multi, 14, CMultiCheckboxOptionsEntryWnd::CONTROL_BACK},
        {"slider", slider, 7, CSliderOptionsEntryWnd::CONTROL_BACK},
        {"spinner", spinner, 6, CTextSpinnerOptionsEntryWnd::CONTROL_BACK},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Controls are numbered from 0 without gaps, so the loop names the exact index a changed
        // layout has lost.
        for (uint32_t index = 0; index < c.controls; ++index) {
            EXPECT_NE(c.row->GetControl(index), nullptr) << "control " << index;
        }
        const MWin* back = c.row->GetControl(c.back);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(c.row->GetWidth(), back->GetWidth());
        EXPECT_EQ(c.row->GetHeight(), back->GetHeight());
        // Three lists of rows side by side on a 1024-wide screen.
        EXPECT_GE(c.row->GetWidth(), 300);
        // Three rows of the upper bound take 990 of the 1024 pixels and leave 34 for everything
        // between them; a row of 342 would already be too wide for three.
        EXPECT_LE(c.row->GetWidth(), 330);
        EXPECT_NE(c.row->GetControl(), nullptr) << "the main control";
    }
    // The multi-checkbox has six boxes but one main control, which is its first box.
    EXPECT_EQ(multi->GetControl(), multi->GetBox(0));
    EXPECT_NE(dynamic_cast<Slider*>(slider->GetControl()), nullptr);
    ASSERT_NE(spinner->GetSpinner(), nullptr);
    // The arrows are the spinner's own step buttons.
    EXPECT_EQ(spinner->GetSpinner()->GetDecrementButton(),
              spinner->GetControl(CTextSpinnerOptionsEntryWnd::CONTROL_SPINNER_DOWN));
    EXPECT_EQ(spinner->GetSpinner()->GetIncrementButton(),
              spinner->GetControl(CTextSpinnerOptionsEntryWnd::CONTROL_SPINNER_UP));
}

TEST_F(OptionsEntryWndTest, WithoutItsLayoutARowStaysInertAndWritesNothing)
{
    // The fixture has already indexed the layouts, so both stores are emptied before the rows are
    // constructed.
    ClearLayoutCache();
    ClearLayoutFileIndex();
    // Opened just before the rows are made: the three errors counted below are one for each row.
    CTestLog log;
    auto* checkbox = Add(new CCheckboxOptionsEntryWnd(m_List));
    auto* slider = Add(new CSliderOptionsEntryWnd(m_List, nullptr));
    auto* spinner = Add(new CTextSpinnerOptionsEntryWnd(m_List, 1));
    EXPECT_EQ(log.Count("ERROR: "), 3u) << log.Read();
    // The casts give the braced list one element type; with three different pointer types the loop
    // could not deduce it.
    for (COptionsEntryWnd* row : {static_cast<COptionsEntryWnd*>(checkbox), static_cast<COptionsEntryWnd*>(slider),
                                  static_cast<COptionsEntryWnd*>(spinner)}) {
        // With a section, a key and an id set, the row has everything it needs to write, so the
        // missing controls are the only thing that holds it back.
        row->SetSectionAndKey("Display", "DrawGrid");
        row->SetId(15);
        EXPECT_EQ(row->GetControl(), nullptr);
        EXPECT_EQ(row->GetValue(), 0);
        row->SetChecked(1);
        // Each row gets the messages of all three kinds, its own and the foreign ones, and has to
        // survive both without a control behind them.
        row->HandleMessage(row, MakeMWinMessage(MWIN_BUTTON_CLICKED, 1), 0, 0);
        row->HandleMessage(row, MakeMWinMessage(MWIN_SLIDER_PASSED_ON, 2), 0, 0);
        row->HandleMessage(row, MakeMWinMessage(CSpinner::MSG_CHANGED, 2), 0, 0);
        row->Refresh();
    }
    slider->SetUp("Title", "Tip", 10, 100, 0);
    // Searched in the text because reading the key through the preferences would create it.
    EXPECT_FALSE(OptionsEntryPrefsHaveKey(PrefsText(), "DrawGrid"));
}

TEST_F(OptionsEntryWndTest, ACheckboxClickStoresTheInverseOfTheStoredValue)
{
    // Any value but 0 counts as on: a hand-edited 5 turns off first.
    struct SCase
    {
        const char* name;
        int32_t stored;
        int32_t afterFirst;
        int32_t afterSecond;
    };
    // The click stores the inverse of what is stored, as 0 or 1: 5 becomes 0 and then 1, and never
    // 5 again.
    const SCase cases[] = {
        {"stored 5", 5, 0, 1},
        {"stored 0", 0, 1, 0},
        {"stored 1", 1, 0, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The row of the case before goes, so that the new one stands alone at the top of the
        // list.
        m_List->RemoveAllEntries();
        GetPrefs()->SetInt("Display", "DrawGrid", c.stored);
        auto* row = Add(new CCheckboxOptionsEntryWnd(m_List));
        row->SetUp("Draw grid", "Lines between the tiles", c.stored);
        row->SetSectionAndKey("Display", "DrawGrid");
        row->SetId(15);
        MWin* box = row->GetControl();
        // Taken for each case, since the recording goes on across them.
        const int32_t clicksBefore = CountOptionsEntryPaperClicks(m_Presentation);

        Click(box);
        // The default of -1 is no valid result, so a key that was never stored cannot pass for a
        // 0.
        EXPECT_EQ(GetPrefs()->GetInt("Display", "DrawGrid", -1), c.afterFirst);
        EXPECT_EQ(IsOptionsEntryBoxChecked(box), c.afterFirst != 0);
        EXPECT_EQ(row->GetValue(), c.afterFirst);
        Click(box);
        EXPECT_EQ(GetPrefs()->GetInt("Display", "DrawGrid", -1), c.afterSecond);
        EXPECT_EQ(IsOptionsEntryBoxChecked(box), c.afterSecond != 0);
        // Two clicks on the box make two sounds, one for each.
        EXPECT_EQ(CountOptionsEntryPaperClicks(m_Presentation) - clicksBefore, 2);
    }
}

TEST_F(OptionsEntryWndTest, ACheckboxShowsTheStoredValueOnRefreshAndAppliesAsThePlayersChange)
{
    auto* row = Add(new CCheckboxOptionsEntryWnd(m_List));
    row->SetUp("Mods", "Load the mods folder", 0);
    row->SetSectionAndKey("GameOptions", "EnableMods");
    row->SetId(42);
    // Stored behind the row's back: the box still shows the 0 from SetUp until Refresh reads the
    // 3, which counts as on.
    GetPrefs()->SetInt("GameOptions", "EnableMods", 3);
    row->Refresh();
    EXPECT_TRUE(IsOptionsEntryBoxChecked(row->GetControl()));
    // Changes only the look of the box. The stored 3 stays, as the click at the end shows.
    row->SetChecked(0);
    EXPECT_FALSE(IsOptionsEntryBoxChecked(row->GetControl()));
    ASSERT_FALSE(m_Screen->IsRestartNeeded());
    // "EnableMods" asks for a restart only when the player made the change.
    Click(row->GetControl());
    EXPECT_TRUE(m_Screen->IsRestartNeeded());
    // The click inverts the stored 3 and gives 0. Had SetChecked stored its own 0, the click would
    // have given 1.
    EXPECT_EQ(GetPrefs()->GetInt("GameOptions", "EnableMods", -1), 0);
}

TEST_F(OptionsEntryWndTest, EachHudBoxTogglesItsOwnPreferenceOnly)
{
    const char* const sections[6] = {"Display", "Display", "Display", "Display", "Display", "Display"};
    const char* const keys[6] = {"DisplayHUD",    "ShowNPCHUDs",         "ShowGoodieHutHUDs",
                                 "ShowQuestHUDs", "ShowMonsterLairHUDs", "ShowResourceHUDs"};
    const int16_t ids[6] = {23, 26, 24, 27, 25, 28};
    const char* const tips[6] = {"Cities", "NPCs", "Huts", "Quests", "Lairs", "Resources"};
    // Four boxes start on and two off, so both directions of the toggle are covered.
    const int32_t checked[6] = {1, 1, 1, 1, 0, 0};
    for (int32_t i = 0; i < 6; ++i) {
        GetPrefs()->SetInt(sections[i], keys[i], checked[i]);
    }
    auto* row = Add(new CMultiCheckboxOptionsEntryWnd(m_List));
    row->SetUp("Map HUDs", checked, sections, keys, ids, tips);
    // The row as a whole answers with the id and the key of its first box.
    EXPECT_EQ(row->GetId(), 23);
    EXPECT_EQ(row->GetKey(), "DisplayHUD");
    for (int32_t box = 0; box < 6; ++box) {
        SCOPED_TRACE(keys[box]);
        EXPECT_EQ(row->GetBoxId(box), ids[box]);
        Click(row->GetBox(box));
        for (int32_t other = 0; other < 6; ++other) {
            // The boxes are clicked in order and stay as they are, so those up to the current one
            // are inverted and the later ones untouched. After box 2 the values are 0, 0, 0, 1, 0,
            // 0; a click that reached a neighbour would show at once.
            const int32_t expected = other <= box ? 1 - checked[other] : checked[other];
            EXPECT_EQ(GetPrefs()->GetInt(sections[other], keys[other], -1), expected) << keys[other];
            EXPECT_EQ(IsOptionsEntryBoxChecked(row->GetBox(other)), expected != 0) << keys[other];
        }
    }
    // A picture is no box; nor is anything outside the six.
    const std::string before = PrefsText();
    // One index below the six boxes, the first one above them, and two further up. The whole file
    // is compared afterwards, so a write under any key would be noticed.
    for (int32_t index : {-1, 6, 11, 13}) {
        row->ToggleBox(index);
    }
    EXPECT_EQ(PrefsText(), before);
    EXPECT_EQ(row->GetBox(6), nullptr);

    GetPrefs()->SetInt("Display", "ShowQuestHUDs", 0);
    // Any value but 0 counts as on here too, so the 7 shows a checked box.
    GetPrefs()->SetInt("Display", "ShowResourceHUDs", 7);
    row->Refresh();
    EXPECT_FALSE(IsOptionsEntryBoxChecked(row->GetBox(3)));
    EXPECT_TRUE(IsOptionsEntryBoxChecked(row->GetBox(5)));
}

TEST_F(OptionsEntryWndTest, ASliderChangeRelabelsStoresAndApplies)
{
    struct SCase
    {
        const char* name;
        FOptionsSliderLabel formatter;
        int32_t start;
        int32_t maximum;
        const char* startLabel;
        int32_t dragged;
        const char* draggedLabel;
    };
    // The formatter turns 500 into "0.500s" while the stored number stays 1250 for "1.250s". In
    // the last case the drag to 9 exceeds the maximum of 5, and both the label and the preference
    // get 5.
    const SCase cases[] = {
        {"plain number", nullptr, 40, 100, "40", 75, "75"},
        {"tooltip delay", &FormatToolTipDelayLabel, 500, 5000, "0.500s", 1250, "1.250s"},
        {"clamped to the range", nullptr, 3, 5, "3", 9, "5"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_List->RemoveAllEntries();
        auto* row = Add(new CSliderOptionsEntryWnd(m_List, c.formatter));
        row->SetSectionAndKey("Video", "HDRMinTone");
        row->SetId(68);
        row->SetUp("Minimum tone", "The darkest tone", c.start, c.maximum, 0);
        EXPECT_STREQ(row->GetStaticText(CSliderOptionsEntryWnd::CONTROL_VALUE), c.startLabel);
        EXPECT_EQ(row->GetValue(), std::min(c.start, c.maximum));

        auto* slider = dynamic_cast<Slider*>(row->GetControl());
        ASSERT_NE(slider, nullptr);
        // A drag reports as the slider does, through its windows up to the row.
        slider->NotifyValueChange(slider->GetId(), Slider::SUB_DRAGGED, Slider::STEP_SET, c.dragged);
        EXPECT_STREQ(row->GetStaticText(CSliderOptionsEntryWnd::CONTROL_VALUE), c.draggedLabel);
        EXPECT_EQ(GetPrefs()->GetInt("Video", "HDRMinTone", -1), std::min(c.dragged, c.maximum));
        // The HDR sliders mark the lighting for the screen's closing.
        EXPECT_TRUE(m_Screen->IsLightingChangePending());
    }
}

TEST_F(OptionsEntryWndTest, ASliderFollowsItsArrowsTrackAndThumbByThePointer)
{
    auto* row = Add(new CSliderOptionsEntryWnd(m_List, nullptr));
    row->SetSectionAndKey("Sound", "SFXVolume");
    row->SetId(33);
    row->SetUp("Effects", "The effects' volume", 50, 100, 0);
    auto* slider = dynamic_cast<Slider*>(row->GetControl());
    ASSERT_NE(slider, nullptr);

    // An arrow moves the thumb a twentieth of the range.
    Click(row->GetControl(CSliderOptionsEntryWnd::CONTROL_SLIDER_UP));
    EXPECT_EQ(GetPrefs()->GetInt("Sound", "SFXVolume", -1), 55);
    Click(row->GetControl(CSliderOptionsEntryWnd::CONTROL_SLIDER_DOWN));
    Click(row->GetControl(CSliderOptionsEntryWnd::CONTROL_SLIDER_DOWN));
    EXPECT_EQ(GetPrefs()->GetInt("Sound", "SFXVolume", -1), 45);
    EXPECT_STREQ(row->GetStaticText(CSliderOptionsEntryWnd::CONTROL_VALUE), "45");
    // A click on the track beside the thumb moves it a tenth.
    int32_t trackX = slider->GetWidth() - 2;
    int32_t trackY = slider->GetHeight() / 2;
    // Converts both coordinates in place, from the slider's own to the screen's, which the routed
    // messages use.
    slider->LocalToScreen(trackX, trackY);
    RouteClickMessage(m_Root, MWIN_MOUSE_MOVE, trackX, trackY);
    RouteClickMessage(m_Root, MWIN_LEFT_DOWN, trackX, trackY);
    RouteClickMessage(m_Root, MWIN_LEFT_UP, trackX, trackY);
    EXPECT_EQ(GetPrefs()->GetInt("Sound", "SFXVolume", -1), 55);

    // The thumb grabbed and pulled to the track's right end (a pointer that
    // leaves the slider lets the thumb go).
    const platform::RECT& thumb = slider->GetThumbRect();
    // The middle of the thumb: its position along the track, the offset of the track, and half way
    // between the edges of its rectangle.
    int32_t grabX = slider->GetThumbOffsetPosition() + slider->GetThumbOffsetX() + (thumb.left + thumb.right) / 2;
    int32_t y = slider->GetHeight() / 2;
    slider->LocalToScreen(grabX, y);
    int32_t endX = slider->GetWidth() - 2;
    // Only endX is wanted; the conversion needs a pair. The pointer keeps the height of the grab
    // for the whole drag.
    int32_t endY = 0;
    slider->LocalToScreen(endX, endY);
    RouteClickMessage(m_Root, MWIN_MOUSE_MOVE, grabX, y);
    RouteClickMessage(m_Root, MWIN_LEFT_DOWN, grabX, y);
    // A stop half way with the button still down, so that the next check sees a value stored
    // before the release.
    RouteClickMessage(m_Root, MWIN_MOUSE_MOVE, (grabX + endX) / 2, y);
    EXPECT_GT(GetPrefs()->GetInt("Sound", "SFXVolume", -1), 55) << "stored while dragging";
    RouteClickMessage(m_Root, MWIN_MOUSE_MOVE, endX, y);
    RouteClickMessage(m_Root, MWIN_LEFT_UP, endX, y);
    EXPECT_EQ(GetPrefs()->GetInt("Sound", "SFXVolume", -1), 100);
    EXPECT_STREQ(row->GetStaticText(CSliderOptionsEntryWnd::CONTROL_VALUE), "100");
}

TEST_F(OptionsEntryWndTest, TheEdgeScrollDelayShowsSecondsWithTheTablesUnit)
{
    // Looked up from the table and not written out here, so the test holds for whatever unit the
    // table names. The null check has to stop the test, because the string is appended below.
    const char* unit = classEditFieldWin::GetTableString("OptionsWnd", "SecondsUnit", 1, 0);
    ASSERT_NE(unit, nullptr) << "the options table names the unit";
    std::string label;
    // In thousandths of a second: 750 gives 0.75. This label has two decimals and the table's
    // unit, the tooltip's has three decimals and a fixed "s".
    FormatEdgeScrollDelayLabel(750, 1000, label);
    EXPECT_EQ(label, std::string("0.75 ") + unit);
    FormatEdgeScrollDelayLabel(0, 1000, label);
    EXPECT_EQ(label, std::string("0.00 ") + unit);
    FormatToolTipDelayLabel(5000, 5000, label);
    EXPECT_EQ(label, "5.000s");
}

TEST_F(OptionsEntryWndTest, ASpinnerAsksForARestartOnlyWhenStepped)
{
    // The resolution's index is never stored: the screen writes the mode.
    struct SCase
    {
        const char* name;
        const char* section;
        const char* key;
        int16_t id;
        bool stored;
        bool restarts;
    };
    // The two cases are opposites: one row asks for a restart and stores no index, the other
    // stores its index and asks for nothing.
    const SCase cases[] = {
        {"resolution", "Video", "Resolution", 21, false, true},
        {"screenshot format", "GameOptions", "ScreenShotFormat", 51, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_List->RemoveAllEntries();
        // The notice clears the flag an earlier case may have raised.
        m_Screen->ShowRestartNotice();
        auto* row = Add(new CTextSpinnerOptionsEntryWnd(m_List, 0));
        row->SetSectionAndKey(c.section, c.key);
        row->SetId(c.id);
        row->SetUp("Choice", "Pick one");
        CSpinner* spinner = row->GetSpinner();
        ASSERT_NE(spinner, nullptr);
        for (const char* text : {"First", "Second", "Third"}) {
            spinner->AddValue(text, true, nullptr);
        }

        // As the screen selects while it builds.
        spinner->SetSelectedIndex(2);
        EXPECT_FALSE(m_Screen->IsRestartNeeded());
        EXPECT_EQ(OptionsEntryPrefsHaveKey(PrefsText(), c.key), c.stored);
        if (c.stored) {
            EXPECT_EQ(GetPrefs()->GetInt(c.section, c.key, -1), 2);
        }

        // The player's arrow: the last choice wraps to the first.
        const int32_t clicksBefore = int32_t(m_Presentation.m_Calls.size());
        // From index 2 of three entries the step up wraps to 0, and the step down below wraps back
        // to 2.
        Click(row->GetControl(CTextSpinnerOptionsEntryWnd::CONTROL_SPINNER_UP));
        EXPECT_EQ(spinner->GetSelectedIndex(), 0u);
        EXPECT_STREQ(row->GetStaticText(CTextSpinnerOptionsEntryWnd::CONTROL_SPINNER_TITLE), "First");
        EXPECT_EQ(m_Screen->IsRestartNeeded(), c.restarts);
        EXPECT_GT(int32_t(m_Presentation.m_Calls.size()), clicksBefore) << "the arrow clicks";
        Click(row->GetControl(CTextSpinnerOptionsEntryWnd::CONTROL_SPINNER_DOWN));
        EXPECT_EQ(spinner->GetSelectedIndex(), 2u);
        // Checked again after real clicks: the resolution's index stays out of the file even when
        // the player steps.
        EXPECT_EQ(OptionsEntryPrefsHaveKey(PrefsText(), c.key), c.stored);
        if (c.stored) {
            EXPECT_EQ(GetPrefs()->GetInt(c.section, c.key, -1), 2);
        }
    }
}

TEST_F(OptionsEntryWndTest, ASpinnerRefreshSelectsTheStoredIndexWhenItShouldAndCan)
{
    struct SCase
    {
        const char* name;
        int32_t refreshFlag;
        int32_t stored;
        uint32_t selected;
    };
    // The spinner starts at index 1 of three entries. The stored 2 can be selected; 7 and -1 name
    // no entry and leave the 1 alone, as does a row made with the flag 0.
    const SCase cases[] = {
        {"stored index", 1, 2, 2},
        {"index past the list", 1, 7, 1},
        {"negative index", 1, -1, 1},
        {"no refresh", 0, 2, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_List->RemoveAllEntries();
        auto* row = Add(new CTextSpinnerOptionsEntryWnd(m_List, c.refreshFlag));
        row->SetSectionAndKey("Display", "UnitScale");
        row->SetId(66);
        CSpinner* spinner = row->GetSpinner();
        ASSERT_NE(spinner, nullptr);
        for (const char* text : {"Small", "Normal", "Large"}) {
            spinner->AddValue(text, true, nullptr);
        }
        spinner->SetSelectedIndex(1);
        // Stored after the selection, because selecting an entry stores its own index and would
        // overwrite the number under test.
        GetPrefs()->SetInt("Display", "UnitScale", c.stored);
        row->Refresh();
        EXPECT_EQ(spinner->GetSelectedIndex(), c.selected);
        EXPECT_EQ(row->GetValue(), int32_t(c.selected));
    }
}
