// The tile editor's four tool panels from the install's layouts on the null
// device, each writing into a real view: the transform panel's scale,
// offset and dials, the animation panel's turning speeds, the emitter
// panel's scale and its way to the particle editor, the misc panel's level
// of detail and height; each shown back from an object. Then the tile
// editor window's side: the buttons and panel each edit mode offers,
// Refresh by tool, and the options' settings reaching panels and view.

#include "game/Editors/TileEditor/TileEditorAnimationSubWnd.h"
#include "game/Editors/TileEditor/TileEditorEmitterSubWnd.h"
#include "game/Editors/TileEditor/TileEditorMiscSubWnd.h"
#include "game/Editors/TileEditor/TileEditorTransformSubWnd.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"

#include "engine/GUI/Dial.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/Slider.h"
#include "engine/GUI/Spinner.h"
#include "engine/GUI/StringTableManager.h"
#include "game/Editors/ParticleEditor/ParticleEditorMessageData.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Editors/TileEditor/TileEditorScreenTestFixture.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace
{
// One full turn in radians. The animation sliders count it as 25 steps from their middle, so it
// stands for slider 75 or, negated, 25.
constexpr float PANEL_TWO_PI = 2.0f * std::numbers::pi_v<float>;

// A slider moved by the user: the value set, then the notice the panel
// hears for it (a layout slider reports through its window as 0x8301).
template <class TPanel>
void MovePanelSlider(TPanel& panel, Slider* slider, uint32_t control, int32_t value)
{
    // An ASSERT returns from this helper alone, which is why the helper is void. The calling test
    // goes on after a null slider, with the failure already recorded.
    ASSERT_NE(slider, nullptr);
    slider->SetValue(value);
    // The value in the notice is read back from the slider, so the panel hears what the slider
    // really holds. The panel must answer 1, with or without a view.
    EXPECT_EQ(panel.HandleMessage(&panel, MakeMWinMessage(MWIN_SLIDER_PASSED_ON, uint16_t(control)), 0,
                                  uintptr_t(slider->GetValue())),
              1);
}

// The four panels made from their layouts under the root, each given the
// view (initialised, holding its placement object), with the panels'
// tables and a popup manager.
class TileEditorPanelsTest : public TileEditorScreenTest
{
protected:
    // The view is made first because MakePanel hands m_View to each panel as soon as it is built.
    TileEditorPanelsTest()
        : TileEditorScreenTest({CTileEditorTransformSubWnd::STRING_TABLE, CTileEditorAnimationSubWnd::STRING_TABLE,
                                CTileEditorEmitterSubWnd::STRING_TABLE, CTileEditorMiscSubWnd::STRING_TABLE})
    {
        MakeView();
        m_Transform = MakePanel<CTileEditorTransformSubWnd>();
        m_Animation = MakePanel<CTileEditorAnimationSubWnd>();
        m_Emitter = MakePanel<CTileEditorEmitterSubWnd>();
        m_Misc = MakePanel<CTileEditorMiscSubWnd>();
    }

    template <class TPanel>
    TPanel* MakePanel()
    {
        // The root owns the panel from here on, so no test may delete it. EXPECT is used below
        // because an ASSERT cannot stand in a function that returns a value.
        auto* panel = new TPanel(&m_Root);
        panel->SetView(m_View);
        EXPECT_TRUE(panel->IsInitialized());
        return panel;
    }

    // Dereferences without a check, so the view must already hold its placement object. That is
    // the same object the panels write into, which lets the tests read a panel's effect straight
    // from it.
    CTileDesignObject& Held() const { return *m_View->GetHeldObject(); }

    // The root's tree deletes them.
    CTileEditorTransformSubWnd* m_Transform = nullptr;
    CTileEditorAnimationSubWnd* m_Animation = nullptr;
    CTileEditorEmitterSubWnd* m_Emitter = nullptr;
    CTileEditorMiscSubWnd* m_Misc = nullptr;
};

// The tile editor window made and initialised from its layout under the
// root: its view, and its panels on the tools sheet holding that view.
class TileEditorToolsPanelTest : public TileEditorScreenTest
{
protected:
    TileEditorToolsPanelTest()
        : TileEditorScreenTest({"TileEditorWnd", "TileEditorOptionsWnd", "General",
                                CTileEditorTransformSubWnd::STRING_TABLE, CTileEditorAnimationSubWnd::STRING_TABLE,
                                CTileEditorEmitterSubWnd::STRING_TABLE, CTileEditorMiscSubWnd::STRING_TABLE})
    {
        // Gives the tests both m_Editor and the m_View they drive. The tests that need the view
        // assert it first, since a failed layout would leave them nothing to work on.
        MakeEditor();
    }

    // A control's own state: the editor itself is never shown here.
    bool Shown(uint32_t control) const
    {
        // A control that the layout lacks reads as not shown, so a false result covers both hidden
        // and absent. Tests that expect false for a control mostly see it shown at another step.
        const MWin* window = m_Editor->GetControl(control);
        return window != nullptr && !window->IsHidden(false);
    }
    // The same rule for a panel held by pointer, where null also counts as not shown.
    static bool Shown(const MWin* panel) { return panel != nullptr && !panel->IsHidden(false); }
    std::string ToolsTitle() const
    {
        // A null text becomes "(none)", which keeps std::string from being built on null and makes
        // a comparison with a real title fail readably.
        const char* text = m_Editor->GetStaticText(CTileEditorWnd::CONTROL_TOOLS_TITLE);
        return text != nullptr ? text : "(none)";
    }
    static std::string PanelTitle(const char* table)
    {
        // Looks the title up in the panel's own table, so the expected text follows the installed
        // strings and is not fixed in the tests.
        return classEditFieldWin::GetTableString(table, "WindowTitle", 0, 0);
    }
    // Which of transform, animation, emitter, misc shows: "TA.." style.
    std::string ShownPanels() const
    {
        // Each panel has a fixed place in the string, so one comparison also proves the others
        // hidden: "T..." fails if the misc panel is left showing beside the transform panel.
        std::string shown;
        shown += Shown(m_Editor->GetTransformPanel()) ? 'T' : '.';
        shown += Shown(m_Editor->GetAnimationPanel()) ? 'A' : '.';
        shown += Shown(m_Editor->GetEmitterPanel()) ? 'E' : '.';
        shown += Shown(m_Editor->GetMiscPanel()) ? 'M' : '.';
        return shown;
    }
    std::string CheckedButtons() const
    {
        // Reads the checked state alone, whether or not the button is shown. An effect hides the
        // third button, yet its place still appears here as '.'.
        std::string checked;
        for (uint32_t button : {CTileEditorWnd::CONTROL_TOOLS_BUTTON_1, CTileEditorWnd::CONTROL_TOOLS_BUTTON_2,
                                CTileEditorWnd::CONTROL_TOOLS_BUTTON_3}) {
            checked += m_Editor->IsControlChecked(button) ? 'x' : '.';
        }
        return checked;
    }
    void Click(uint32_t control)
    {
        // Sends the click through the window's message handling, so the step from control id to
        // handler is tested too. Tests that call OnToolsButton2 and the like directly start after
        // that step.
        m_Editor->HandleMessage(m_Editor, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }
};
} // namespace

TEST_F(TileEditorPanelsTest, EveryControlTheyNameIsInTheLayoutsAndTheyStartNeutral)
{
    // A control name missing from a layout is logged as a warning, so a count of zero shows that
    // the names in the four panels match their layouts.
    EXPECT_EQ(m_Log.Count("WARNING: "), 0u) << m_Log.Read();
    ASSERT_NE(m_Transform->GetScaleSlider(), nullptr);
    EXPECT_EQ(m_Transform->GetScaleSlider()->GetMaximum(), 100);
    // The transform slider runs at 25 steps to one model size, so 25 means scale 1.0 and the
    // maximum of 100 means 4.0.
    EXPECT_EQ(m_Transform->GetScaleSlider()->GetValue(), 25);
    for (uint32_t axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        ASSERT_NE(m_Transform->GetOffsetSlider(axis), nullptr);
        ASSERT_NE(m_Transform->GetDial(axis), nullptr);
        ASSERT_NE(m_Animation->GetSlider(axis), nullptr);
        ASSERT_NE(m_Emitter->GetOffsetSlider(axis), nullptr);
        // The layouts' ranges must reach past the middle the panels use.
        EXPECT_EQ(m_Transform->GetOffsetSlider(axis)->GetValue(), 50);
        EXPECT_EQ(m_Animation->GetSlider(axis)->GetValue(), 50);
        EXPECT_EQ(m_Emitter->GetOffsetSlider(axis)->GetValue(), 50);
        const CDial* dial = m_Transform->GetDial(axis);
        EXPECT_EQ(dial->GetPointerColor(), 0xFF830000u);
        // Five degrees is the snap the dials start with, before the options set another.
        EXPECT_FLOAT_EQ(dial->GetSnapAngle(), 5.0f);
        EXPECT_FLOAT_EQ(dial->GetAngleDegrees(), 0.0f);
    }
    ASSERT_NE(m_Emitter->GetScaleSlider(), nullptr);
    // The emitter slider counts in hundredths, so its neutral 50 means half scale, unlike the
    // transform slider's 25 for full size.
    EXPECT_EQ(m_Emitter->GetScaleSlider()->GetValue(), 50);
    ASSERT_NE(m_Misc->GetLODSpinner(), nullptr);
    ASSERT_NE(m_Misc->GetHeightSpinner(), nullptr);
    EXPECT_EQ(m_Misc->GetLODSpinner()->GetValueCount(), 8u);
    // Entry n stands for level 7 - n, so the starting entry 3 is level 4, the same level the panel
    // falls back on when it has no entries.
    EXPECT_EQ(m_Misc->GetLODSpinner()->GetSelectedIndex(), 3u);
    EXPECT_EQ(m_Misc->GetHeightSpinner()->GetValueCount(), 2u);
    EXPECT_EQ(m_Misc->GetHeightSpinner()->GetSelectedIndex(), 0u);
    // Set up before they held the view: the neutral start (the emitter's
    // half scale last) reached no placement.
    EXPECT_FLOAT_EQ(m_View->GetEffectScale(), 1.0f);
    EXPECT_FLOAT_EQ(Held().GetScale(), 1.0f);
    // The titles come from each panel's own table.
    const char* title = classEditFieldWin::GetTableString(CTileEditorTransformSubWnd::STRING_TABLE, "RotateY", 1, 0);
    // Both texts are checked for null before they are compared, since std::string may not be built
    // from a null pointer.
    ASSERT_NE(title, nullptr);
    ASSERT_NE(m_Transform->GetStaticText(CTileEditorTransformSubWnd::CONTROL_ROTATE_Y_TITLE), nullptr);
    EXPECT_EQ(std::string(m_Transform->GetStaticText(CTileEditorTransformSubWnd::CONTROL_ROTATE_Y_TITLE)), title);
}

TEST_F(TileEditorPanelsTest, TheScaleSlidersGiveTheViewItsScale)
{
    struct SCase
    {
        const char* name;
        bool emitter;
        int32_t slider;
        float scale;
    };
    // The transform scale is slider / 25 and no less than 0.05: 60 gives 2.4, while 1 would give
    // 0.04 and is raised. The emitter scale is slider / 100 and no more than 0.99, so 99 and 100
    // end at the same scale.
    const SCase cases[] = {
        {"transform 0 is held at the smallest", false, 0, 0.05f},
        {"transform 1 is below the smallest", false, 1, 0.05f},
        {"transform 25 is the model's size", false, 25, 1.0f},
        {"transform 60", false, 60, 2.4f},
        {"transform 100 is four times", false, 100, 4.0f},
        {"emitter 0 is nothing", true, 0, 0.0f},
        {"emitter 50 is half", true, 50, 0.5f},
        {"emitter 99", true, 99, 0.99f},
        {"emitter 100 stops short of the full size", true, 100, 0.99f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts a value in the view that no row expects. Neighbouring rows share a result (0.05
        // twice, 0.99 twice), so without this a slider that wrote nothing could pass on the
        // previous row's scale.
        m_View->SetEffectScale(-1.0f);
        if (c.emitter) {
            // The mode is set before the slider moves because the emitter panel's scale belongs to
            // an effect's placement; the next test shows its reset leaving the scale alone while
            // an object is placed.
            m_View->SetMode(CTileEditorViewWindow::MODE_PLACING_EFFECT);
            MovePanelSlider(*m_Emitter, m_Emitter->GetScaleSlider(), CTileEditorEmitterSubWnd::CONTROL_SCALE, c.slider);
        } else {
            m_View->SetMode(CTileEditorViewWindow::MODE_PLACING_OBJECT);
            MovePanelSlider(*m_Transform, m_Transform->GetScaleSlider(), CTileEditorTransformSubWnd::CONTROL_SCALE,
                            c.slider);
            // The transform scale must reach the held object as well as the view. The emitter rows
            // check the view alone.
            EXPECT_FLOAT_EQ(Held().GetScale(), c.scale);
        }
        EXPECT_FLOAT_EQ(m_View->GetEffectScale(), c.scale);
    }
}

TEST_F(TileEditorPanelsTest, AnObjectsPlacementKeepsTheTransformScaleThroughAnEmitterReset)
{
    // A palette pick resets the transform panel, then the emitter panel: the
    // object keeps its own size, the offset stays put.
    m_View->SetMode(CTileEditorViewWindow::MODE_PLACING_OBJECT);
    // A position away from zero on x and z makes an unwanted nudge or a reset to the origin
    // visible below.
    Held().SetPosition(SVector3{10.0f, 0.0f, 5.0f});
    m_Transform->ResetTransformPanel();
    // Moves an emitter offset off its middle just before the reset. If the reset let that offset
    // through to the object, x would no longer be 10 at the end.
    m_Emitter->GetOffsetSlider(0)->SetValue(20);
    m_Emitter->ResetEmitterPanel();
    EXPECT_FLOAT_EQ(m_View->GetEffectScale(), 1.0f);
    EXPECT_FLOAT_EQ(Held().GetScale(), 1.0f);
    // With an object being placed, the emitter's own offset slider must not move it: y stays 0
    // although the slider stands ten steps past its middle.
    MovePanelSlider(*m_Emitter, m_Emitter->GetOffsetSlider(1), CTileEditorEmitterSubWnd::CONTROL_OFFSET_Y, 60);
    EXPECT_FLOAT_EQ(Held().GetPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(Held().GetPosition().x, 10.0f);

    // Placing an effect, the same reset gives it half the scale.
    m_View->SetMode(CTileEditorViewWindow::MODE_PLACING_EFFECT);
    // Same order as above, transform panel first. The emitter's reset comes last and, in this
    // mode, its neutral slider 50 gives the view 0.5.
    m_Transform->ResetTransformPanel();
    m_Emitter->ResetEmitterPanel();
    EXPECT_FLOAT_EQ(m_View->GetEffectScale(), 0.5f);
}

TEST_F(TileEditorPanelsTest, TheOffsetSlidersNudgeTheHeldObjectFromWhereTheyWereCentred)
{
    // Set before any slider moves, so that this is the place the offsets are measured from.
    Held().SetPosition(SVector3{10.0f, 0.0f, 5.0f});
    // One step from the middle is one unit: 52 - 50 moves y from 0 to 2.
    MovePanelSlider(*m_Transform, m_Transform->GetOffsetSlider(1), CTileEditorTransformSubWnd::CONTROL_OFFSET_Y, 52);
    EXPECT_FLOAT_EQ(m_View->GetOffset().y, 2.0f);
    EXPECT_FLOAT_EQ(Held().GetPosition().y, 2.0f);
    // 47 - 50 is -3, so x goes from 10 to 7. The y nudge of 2 must survive, neither lost nor added
    // a second time when another axis moves.
    MovePanelSlider(*m_Transform, m_Transform->GetOffsetSlider(0), CTileEditorTransformSubWnd::CONTROL_OFFSET_X, 47);
    EXPECT_FLOAT_EQ(Held().GetPosition().x, 7.0f);
    EXPECT_FLOAT_EQ(Held().GetPosition().y, 2.0f);

    // Shown again from the object: the sliders centre on where it stands
    // now, and the view's offset starts from zero, so nothing moves.
    m_Transform->RefreshFromObject(&Held());
    EXPECT_EQ(m_Transform->GetOffsetSlider(0)->GetValue(), 50);
    EXPECT_EQ(m_Transform->GetOffsetSlider(1)->GetValue(), 50);
    EXPECT_FLOAT_EQ(m_View->GetOffset().x, 0.0f);
    // The object now stands at x 7, and z goes from 5 to 6. Had the refresh kept the old x offset
    // of -3, this move would apply it again and put x at 4.
    MovePanelSlider(*m_Transform, m_Transform->GetOffsetSlider(2), CTileEditorTransformSubWnd::CONTROL_OFFSET_Z, 51);
    EXPECT_FLOAT_EQ(Held().GetPosition().x, 7.0f);
    EXPECT_FLOAT_EQ(Held().GetPosition().z, 6.0f);
}

TEST_F(TileEditorPanelsTest, TheTransformPanelShowsAnObjectsScaleAndRotation)
{
    struct SCase
    {
        const char* name;
        float scale;
        int32_t slider;
    };
    // Truncated in float: 1.3 x 0.25 x 100 is just under 32.5.
    const SCase cases[] = {
        {"1.3 shows 32", 1.3f, 32},
        {"the model's size", 1.0f, 25},
        {"four times", 4.0f, 100},
        {"past the slider's end", 6.0f, 100},
        {"the smallest", 0.01f, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Held().SetScale(c.scale);
        m_Transform->RefreshFromObject(&Held());
        EXPECT_EQ(m_Transform->GetScaleSlider()->GetValue(), c.slider);
    }

    // The object keeps radians and the dials show degrees, so pi / 2 reads as 90 and pi as 180.
    // Three different angles also catch swapped axes.
    Held().SetRotation(SVector3{0.0f, std::numbers::pi_v<float> / 2.0f, std::numbers::pi_v<float>});
    m_Transform->RefreshFromObject(&Held());
    EXPECT_NEAR(m_Transform->GetDial(0)->GetAngleDegrees(), 0.0f, 1e-3f);
    EXPECT_NEAR(m_Transform->GetDial(1)->GetAngleDegrees(), 90.0f, 1e-3f);
    EXPECT_NEAR(m_Transform->GetDial(2)->GetAngleDegrees(), 180.0f, 1e-3f);
    // A dial turned hands all three angles to the view in radians.
    m_Transform->GetDial(0)->SetAngleDegrees(45.0f);
    EXPECT_EQ(m_Transform->HandleMessage(
                  m_Transform, MakeMWinMessage(CDial::MSG_ANGLE_CHANGED, CTileEditorTransformSubWnd::CONTROL_ROTATE_X),
                  0, 0),
              1);
    // 45 degrees arrives as pi / 4. The y and z angles come from dials that were not touched, so
    // they must pass through the trip to degrees and back unchanged.
    EXPECT_NEAR(m_View->GetRotation().x, std::numbers::pi_v<float> / 4.0f, 1e-5f);
    EXPECT_NEAR(m_View->GetRotation().y, std::numbers::pi_v<float> / 2.0f, 1e-5f);
    EXPECT_NEAR(Held().GetRotation().z, std::numbers::pi_v<float>, 1e-5f);

    // Null shows nothing and moves nothing.
    m_Transform->RefreshFromObject(nullptr);
    // The 45 just set is still there: null leaves the dials as they are and does not return them
    // to zero.
    EXPECT_NEAR(m_Transform->GetDial(0)->GetAngleDegrees(), 45.0f, 1e-3f);
}

TEST_F(TileEditorPanelsTest, TheOptionsSnapOutlastsAReset)
{
    // The snap is given in whole degrees and applies to all three dials.
    m_Transform->SetDialSnap(45);
    for (uint32_t axis = 0; axis < 3; ++axis) {
        EXPECT_FLOAT_EQ(m_Transform->GetDial(axis)->GetSnapAngle(), 45.0f);
    }
    // 90 is a multiple of the 45-degree snap, so the dial can stand there whether or not setting
    // an angle applies the snap.
    m_Transform->GetDial(1)->SetAngleDegrees(90.0f);
    m_Transform->ResetTransformPanel();
    for (uint32_t axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        // The reset must clear the angle but keep the snap. If it put back the starting values
        // wholesale, the snap would read 5 here.
        EXPECT_FLOAT_EQ(m_Transform->GetDial(axis)->GetSnapAngle(), 45.0f);
        EXPECT_FLOAT_EQ(m_Transform->GetDial(axis)->GetAngleDegrees(), 0.0f);
    }
    EXPECT_FLOAT_EQ(m_View->GetRotation().y, 0.0f);
    EXPECT_FLOAT_EQ(m_View->GetEffectScale(), 1.0f);
}

TEST_F(TileEditorPanelsTest, TheAnimationSlidersSpanFourPiEachWay)
{
    struct SCase
    {
        const char* name;
        float speed;
        int32_t slider;
    };
    // The slider shows 50 + 50 x speed / 4 pi, with the speed in radians: 2 pi is half of one
    // side's travel and gives 75, and -4 pi gives 0.
    const SCase cases[] = {
        {"still", 0.0f, 50},
        {"2 pi", PANEL_TWO_PI, 75},
        {"-2 pi", -PANEL_TWO_PI, 25},
        {"4 pi", 2.0f * PANEL_TWO_PI, 100},
        {"-4 pi", -2.0f * PANEL_TWO_PI, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Only y turns, so the outer sliders must stay at 50. A panel that mixed up its axes would
        // fail on the rows with a speed.
        Held().SetRotationSpeed(SVector3{0.0f, c.speed, 0.0f});
        m_Animation->RefreshFromObject(&Held());
        EXPECT_EQ(m_Animation->GetSlider(0)->GetValue(), 50);
        EXPECT_EQ(m_Animation->GetSlider(1)->GetValue(), c.slider);
        EXPECT_EQ(m_Animation->GetSlider(2)->GetValue(), 50);
    }

    // Moved by the user, a slider's value goes back to the view as speed.
    MovePanelSlider(*m_Animation, m_Animation->GetSlider(1), CTileEditorAnimationSubWnd::CONTROL_Y, 75);
    MovePanelSlider(*m_Animation, m_Animation->GetSlider(2), CTileEditorAnimationSubWnd::CONTROL_Z, 0);
    // Read after the z slider has moved, so it also shows that one axis's notice keeps the speed
    // set on another. One check reads the view and the other the held object, as the speed must
    // reach both.
    EXPECT_NEAR(m_View->GetRotationSpeedField().y, PANEL_TWO_PI, 1e-5f);
    EXPECT_NEAR(Held().GetRotationSpeed().z, -2.0f * PANEL_TWO_PI, 1e-5f);
    // Unlike RefreshFromObject, a reset writes to the object: the middle of the sliders means no
    // turning, so the speeds go to zero.
    m_Animation->ResetAnimationPanel();
    EXPECT_FLOAT_EQ(Held().GetRotationSpeed().y, 0.0f);
    EXPECT_FLOAT_EQ(Held().GetRotationSpeed().z, 0.0f);
}

TEST_F(TileEditorPanelsTest, TheMiscPanelShowsAnObjectsLevelAndHeight)
{
    CSpinner* lod = m_Misc->GetLODSpinner();
    CSpinner* height = m_Misc->GetHeightSpinner();
    ASSERT_NE(lod, nullptr);
    ASSERT_NE(height, nullptr);
    struct SCase
    {
        const char* name;
        int32_t level;
        int32_t ignoreTerrain;
        uint32_t entry;   // from entry 0
        uint32_t heightEntry;
    };
    // The entry is 7 - level for levels 0 to 7, so level 7 is entry 0 and level 0 is entry 7.
    // Level 9 has no entry and shows entry 3, the one for level 4, while -1 leaves the spinner
    // where it was. The height entry follows the ignore-terrain flag.
    const SCase cases[] = {
        {"the closest band", 7, 0, 0, 0},
        {"band 4", 4, 1, 3, 1},
        {"the farthest band", 0, 0, 7, 0},
        {"a band past the top", 9, 0, 3, 0},
        {"no band of its own keeps the spinner", -1, 1, 0, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The spinners are put back before the object's values are set. Changing a spinner sends a
        // notice that makes the panel write to the held object, so the other order could overwrite
        // the level under test.
        lod->SetSelectedIndex(0);
        height->SetSelectedIndex(0);
        Held().SetLOD(c.level);
        Held().SetIgnoreTerrain(c.ignoreTerrain);
        m_Misc->RefreshFromObject(&Held());
        EXPECT_EQ(lod->GetSelectedIndex(), c.entry);
        EXPECT_EQ(height->GetSelectedIndex(), c.heightEntry);
    }
    m_Misc->RefreshFromObject(nullptr);
    EXPECT_EQ(lod->GetSelectedIndex(), 0u);
}

TEST_F(TileEditorPanelsTest, TheMiscSpinnersSetTheHeldObjectsLevelAndHeight)
{
    CSpinner* lod = m_Misc->GetLODSpinner();
    ASSERT_NE(lod, nullptr);
    for (uint32_t entry = 0; entry < 8; ++entry) {
        SCOPED_TRACE(entry);
        lod->SetSelectedIndex(entry);
        // Each entry is turned into its level by 7 - entry: entry 0 gives 7 and entry 7 gives 0.
        EXPECT_EQ(m_Misc->GetLODValue(), 7 - int32_t(entry));
        // The spinner's own notice reaches the panel through its window.
        EXPECT_EQ(Held().GetLOD(), 7 - int32_t(entry));
    }
    // The same notice sent by hand, with entry 7 still chosen, writes level 0 again and so changes
    // nothing.
    m_Misc->HandleMessage(m_Misc, MakeMWinMessage(CSpinner::MSG_CHANGED, CTileEditorMiscSubWnd::CONTROL_LOD), 0, 0);
    EXPECT_EQ(Held().GetLOD(), 0);

    // The spinner has two entries and wraps round, so two increments go from 0 to 1 and back to 0,
    // with the object's flag following each time.
    m_Misc->GetHeightSpinner()->Increment();
    EXPECT_EQ(Held().GetIgnoreTerrain(), 1);
    m_Misc->GetHeightSpinner()->Increment();
    EXPECT_EQ(Held().GetIgnoreTerrain(), 0);

    // Without a view a spinner change is still taken, and changes nothing.
    m_Misc->SetView(nullptr);
    // Entry 3 would mean level 4. The object keeps the 0 it had, because the panel has no view to
    // write through.
    lod->SetSelectedIndex(3);
    EXPECT_EQ(Held().GetLOD(), 0);
    EXPECT_EQ(m_Misc->HandleMessage(m_Misc, MakeMWinMessage(CSpinner::MSG_CHANGED, CTileEditorMiscSubWnd::CONTROL_LOD),
                                    0, 0),
              1);
    // Without entries (or a spinner) the level is 4.
    lod->RemoveAllValues();
    EXPECT_EQ(m_Misc->GetLODValue(), 4);
    // Made without a parent, so no window tree owns it and it can live on the stack. It was never
    // given a view or set up, which covers the case of no spinner at all.
    CTileEditorMiscSubWnd bare(nullptr);
    EXPECT_EQ(bare.GetLODValue(), 4);
}

TEST_F(TileEditorPanelsTest, EditAndNewOpenTheParticleEditorOnTheSameEffect)
{
    const uint32_t buttons[] = {CTileEditorEmitterSubWnd::CONTROL_EDIT, CTileEditorEmitterSubWnd::CONTROL_NEW};
    // With no effect picked the name is empty.
    for (uint32_t button : buttons) {
        // The buttons' notice is answered with 0, where sliders, dials and spinners get 1. The
        // answer does not mean the click was ignored: both clicks queue a request.
        EXPECT_EQ(m_Emitter->HandleMessage(m_Emitter, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(button)), 0, 0), 0);
    }
    m_Emitter->SetEffectName("Fire");
    for (uint32_t button : buttons) {
        m_Emitter->HandleMessage(m_Emitter, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(button)), 0, 0);
    }
    // Two clicks before the name was set and two after give four requests; equal ones are not
    // merged. ASSERT is needed because the loop reads all four places.
    ASSERT_EQ(m_Manager.GetQueueLength(), 4u);
    const char* names[] = {"", "", "Fire", "Fire"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CPopupRequest& request = m_Manager.GetRequestAt(i);
        EXPECT_EQ(request.m_PopupId, CTileEditorEmitterSubWnd::PARTICLE_EDITOR_POPUP);
        // The request carries its data by base pointer, so the cast also proves that the record is
        // the particle editor's own kind.
        const auto* open = dynamic_cast<const CParticleEditorMessageData*>(request.GetMessageData());
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->GetEffectName(), names[i]);
        // Edit and New send the same record, including the target that leads back to the tile
        // editor.
        EXPECT_EQ(open->GetReturnTarget(), CTileEditorEmitterSubWnd::RETURN_TO_TILE_EDITOR);
    }
    // Without a popup manager nothing is asked for.
    SetOrvanePopupManager(nullptr);
    m_Emitter->HandleMessage(m_Emitter, MakeMWinMessage(MWIN_BUTTON_CLICKED, CTileEditorEmitterSubWnd::CONTROL_EDIT), 0,
                             0);
    // m_Manager itself still exists and can be read; it is just no longer the manager the panel
    // finds, so its queue stays at four.
    EXPECT_EQ(m_Manager.GetQueueLength(), 4u);
}

TEST_F(TileEditorPanelsTest, APanelWithoutAViewOrControlsChangesNothing)
{
    m_Transform->SetView(nullptr);
    m_Emitter->SetView(nullptr);
    m_Animation->SetView(nullptr);
    // Slider 10 would give 0.4 from the transform panel or 0.1 from the emitter panel, and a reset
    // would give 1.0, so 3.0 surviving rules out all of these writes.
    m_View->SetEffectScale(3.0f);
    // An effect is being placed, so the mode does not stand in the emitter panel's way and the
    // missing view is what must stop the write.
    m_View->SetMode(CTileEditorViewWindow::MODE_PLACING_EFFECT);
    MovePanelSlider(*m_Transform, m_Transform->GetScaleSlider(), CTileEditorTransformSubWnd::CONTROL_SCALE, 10);
    MovePanelSlider(*m_Emitter, m_Emitter->GetScaleSlider(), CTileEditorEmitterSubWnd::CONTROL_SCALE, 10);
    m_View->SetMode(CTileEditorViewWindow::MODE_PLACING_OBJECT);
    // With a view, slider 10 would set a speed of -3.2 pi on x. The helper still expects the panel
    // to answer 1.
    MovePanelSlider(*m_Animation, m_Animation->GetSlider(0), CTileEditorAnimationSubWnd::CONTROL_X, 10);
    m_Transform->ResetTransformPanel();
    EXPECT_FLOAT_EQ(m_View->GetEffectScale(), 3.0f);
    EXPECT_FLOAT_EQ(m_View->GetRotationSpeedField().x, 0.0f);

    // Panels whose layout is missing have no controls: each is told, and
    // every operation passes over them.
    CTileEditorTransformSubWnd transform(nullptr);
    CTileEditorAnimationSubWnd animation(nullptr);
    CTileEditorMiscSubWnd misc(nullptr);
    for (classEditFieldWin* panel : {static_cast<classEditFieldWin*>(&transform),
                                     static_cast<classEditFieldWin*>(&animation),
                                     static_cast<classEditFieldWin*>(&misc)}) {
        // The layout file is named before the view is handed over, so that the panels look for
        // their controls in a layout that does not exist.
        panel->SetLayoutFile("screens\\TileEditNoSuchSubWnd.zudedo");
    }
    transform.SetView(m_View);
    animation.SetView(m_View);
    misc.SetView(m_View);
    // Differs from the neutral 1.0 and from the view's 3.0, so a reset that reached the object or
    // copied the view's scale would show.
    Held().SetScale(2.0f);
    transform.RefreshFromObject(&Held());
    transform.ResetTransformPanel();
    transform.SetDialSnap(10);
    animation.RefreshFromObject(&Held());
    animation.ResetAnimationPanel();
    misc.RefreshFromObject(&Held());
    EXPECT_FLOAT_EQ(m_View->GetEffectScale(), 3.0f);
    EXPECT_FLOAT_EQ(Held().GetScale(), 2.0f);
    // Exactly one warning for this control, although the refresh, the reset and the snap all ran
    // after it was found missing: the later operations must not report it again.
    EXPECT_EQ(m_Log.Count("WARNING: CTileEditorTransformSubWnd: the layout has no control "
                          "'Tile_Edit_Transform_Scale_Slider'"),
              1u)
        << m_Log.Read();
    EXPECT_EQ(m_Log.Count("ERROR: "), 0u) << m_Log.Read();
}

TEST_F(TileEditorToolsPanelTest, TheViewsModeChoosesTheButtonsAndThePanel)
{
    ASSERT_NE(m_View, nullptr) << m_Log.Read();
    using W = CTileEditorWnd;
    // Rolled up at the start.
    EXPECT_FALSE(Shown(W::CONTROL_TOOLS_CONTAINER));
    // The container and the rollout back stand for the two states of the panel, so each is checked
    // together with the other, here and after the mode changes.
    EXPECT_TRUE(Shown(W::CONTROL_TOOLS_ROLLOUT_BACK));

    // Setting the mode on the view is all the test does; the window must hear of it and choose the
    // buttons and panel by itself.
    m_View->SetMode(CTileEditorViewWindow::MODE_PLACING_OBJECT);
    EXPECT_TRUE(Shown(W::CONTROL_TOOLS_BUTTON_1));
    EXPECT_TRUE(Shown(W::CONTROL_TOOLS_BUTTON_2));
    EXPECT_TRUE(Shown(W::CONTROL_TOOLS_BUTTON_3));
    EXPECT_EQ(CheckedButtons(), "x..");
    EXPECT_EQ(ShownPanels(), "T...");
    EXPECT_TRUE(Shown(W::CONTROL_TOOLS_CONTAINER));
    EXPECT_FALSE(Shown(W::CONTROL_TOOLS_ROLLOUT_BACK));
    EXPECT_EQ(ToolsTitle(), PanelTitle(CTileEditorTransformSubWnd::STRING_TABLE));

    // For an object the second button is the animation panel. For an effect, below, the same
    // button is the misc panel, so a button's meaning depends on the mode.
    Click(W::CONTROL_TOOLS_BUTTON_2);
    EXPECT_EQ(CheckedButtons(), ".x.");
    EXPECT_EQ(ShownPanels(), ".A..");
    EXPECT_EQ(ToolsTitle(), PanelTitle(CTileEditorAnimationSubWnd::STRING_TABLE));
    Click(W::CONTROL_TOOLS_BUTTON_3);
    EXPECT_EQ(CheckedButtons(), "..x");
    EXPECT_EQ(ShownPanels(), "...M");
    EXPECT_EQ(ToolsTitle(), PanelTitle(CTileEditorMiscSubWnd::STRING_TABLE));

    // An effect: two buttons, the emitter panel first, then misc.
    m_View->SetMode(CTileEditorViewWindow::MODE_PLACING_EFFECT);
    EXPECT_TRUE(Shown(W::CONTROL_TOOLS_BUTTON_2));
    EXPECT_FALSE(Shown(W::CONTROL_TOOLS_BUTTON_3));
    // The third button was checked before the mode changed. The choice must start over at the
    // first button, or a hidden button would stay checked.
    EXPECT_EQ(CheckedButtons(), "x..");
    EXPECT_EQ(ShownPanels(), "..E.");
    EXPECT_EQ(ToolsTitle(), PanelTitle(CTileEditorEmitterSubWnd::STRING_TABLE));
    m_Editor->OnToolsButton2();
    EXPECT_EQ(ShownPanels(), "...M");
    // The third button has no panel for an effect: the one showing stays.
    m_Editor->OnToolsButton3();
    EXPECT_EQ(ShownPanels(), "...M");

    // Back to idle: the buttons go, the value text empties, the panel rolls up.
    m_Editor->SetToolsValueText("Fire0");
    m_View->SetMode(CTileEditorViewWindow::MODE_IDLE);
    EXPECT_FALSE(Shown(W::CONTROL_TOOLS_BUTTON_1));
    EXPECT_FALSE(Shown(W::CONTROL_TOOLS_BUTTON_2));
    EXPECT_FALSE(Shown(W::CONTROL_TOOLS_BUTTON_3));
    ASSERT_NE(m_Editor->GetStaticText(W::CONTROL_TOOLS_VALUE), nullptr);
    EXPECT_STREQ(m_Editor->GetStaticText(W::CONTROL_TOOLS_VALUE), "");
    EXPECT_FALSE(Shown(W::CONTROL_TOOLS_CONTAINER));
    EXPECT_TRUE(Shown(W::CONTROL_TOOLS_ROLLOUT_BACK));
    EXPECT_EQ(m_Log.Count("ERROR: "), 0u) << m_Log.Read();
}

TEST_F(TileEditorToolsPanelTest, APanelShowingAlreadyIsLeftAsItIs)
{
    ASSERT_NE(m_View, nullptr);
    // Shown, so that only the tools panel can hide a panel.
    m_Editor->Show();
    // Passing true asks about the parents as well, so this makes sure that nothing above the
    // panels hides them.
    ASSERT_FALSE(m_Editor->IsHidden(true));
    m_View->SetMode(CTileEditorViewWindow::MODE_OBJECT_SELECTED);
    ASSERT_EQ(ShownPanels(), "T...");
    // Showing a panel writes its title. This marker survives only if the call below finds the
    // panel already showing and leaves it alone.
    m_Editor->SetStaticText(CTileEditorWnd::CONTROL_TOOLS_TITLE, "kept");
    m_Editor->ShowTransformPanel();
    EXPECT_EQ(ToolsTitle(), "kept");
    // Rolled up, the panel is hidden through the container: shown again.
    m_Editor->CollapseToolsPanel();
    m_Editor->ShowTransformPanel();
    EXPECT_TRUE(Shown(CTileEditorWnd::CONTROL_TOOLS_CONTAINER));
    EXPECT_EQ(ToolsTitle(), PanelTitle(CTileEditorTransformSubWnd::STRING_TABLE));
}

TEST_F(TileEditorToolsPanelTest, ShowingAPanelForASelectionKeepsTheSelectionsValues)
{
    ASSERT_NE(m_View, nullptr);
    CTileDesignObject* held = m_View->GetHeldObject();
    ASSERT_NE(held, nullptr);
    // None of these four values is neutral, so a panel that reset itself when shown would
    // overwrite at least one of them.
    held->SetScale(1.3f);
    held->SetRotation(SVector3{0.0f, 1.0f, 0.0f});
    held->SetRotationSpeed(SVector3{0.0f, PANEL_TWO_PI, 0.0f});
    held->SetLOD(6);
    // The panels take the object's values before the mode change shows the first of them, so what
    // they show already matches the selection.
    m_Editor->RefreshToolPanels(held);
    m_View->SetMode(CTileEditorViewWindow::MODE_OBJECT_SELECTED);
    m_Editor->OnToolsButton2();
    m_Editor->OnToolsButton3();
    // The slider shows 32, which stands for 1.28. The object keeping 1.3 proves that showing a
    // panel does not write its rounded value back.
    EXPECT_FLOAT_EQ(held->GetScale(), 1.3f);
    EXPECT_FLOAT_EQ(held->GetRotation().y, 1.0f);
    EXPECT_FLOAT_EQ(held->GetRotationSpeed().y, PANEL_TWO_PI);
    EXPECT_EQ(held->GetLOD(), 6);
    EXPECT_EQ(m_Editor->GetTransformPanel()->GetScaleSlider()->GetValue(), 32);
    // 2 pi shows as 75, and level 6 as entry 7 - 6 = 1 on the line below.
    EXPECT_EQ(m_Editor->GetAnimationPanel()->GetSlider(1)->GetValue(), 75);
    EXPECT_EQ(m_Editor->GetMiscPanel()->GetLODSpinner()->GetSelectedIndex(), 1u);
    // Null (a selection dropped) shows nothing new.
    m_Editor->RefreshToolPanels(nullptr);
    // Still the dropped object's 32 and not the neutral 25: null leaves the panels unchanged.
    EXPECT_EQ(m_Editor->GetTransformPanel()->GetScaleSlider()->GetValue(), 32);
}

TEST_F(TileEditorToolsPanelTest, RefreshResetsThePanelsOfTheCurrentTool)
{
    ASSERT_NE(m_View, nullptr);
    Slider* scale = m_Editor->GetTransformPanel()->GetScaleSlider();
    Slider* spin = m_Editor->GetAnimationPanel()->GetSlider(0);
    Slider* effect = m_Editor->GetEmitterPanel()->GetScaleSlider();
    ASSERT_NE(scale, nullptr);
    ASSERT_NE(spin, nullptr);
    ASSERT_NE(effect, nullptr);
    struct SCase
    {
        uint32_t tool;
        bool objects;
        bool emitter;
    };
    using W = CTileEditorWnd;
    // The object tools reset the transform and animation panels, the particle tool resets the
    // emitter panel, and the pointer and decals reset none of the three sliders watched here.
    const SCase cases[] = {
        {W::CONTROL_POINTER, false, false},    {W::CONTROL_STRUCTURE, true, false},
        {W::CONTROL_LANDSCAPE, true, false},   {W::CONTROL_PARTICLE, false, true},
        {W::CONTROL_PEDESTRIANS, true, false}, {W::CONTROL_PLACEHOLDERS, true, false},
        {W::CONTROL_TREES, true, false},       {W::CONTROL_DECALS, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.tool);
        // Every slider is moved off its neutral value again for each row, so a reset made for one
        // tool cannot carry over and pass for the next.
        scale->SetValue(80);
        spin->SetValue(10);
        effect->SetValue(10);
        m_Editor->SetCurrentTool(c.tool);
        Click(W::CONTROL_TOOLS_REFRESH);
        EXPECT_EQ(scale->GetValue(), c.objects ? 25 : 80);
        EXPECT_EQ(spin->GetValue(), c.objects ? 50 : 10);
        EXPECT_EQ(effect->GetValue(), c.emitter ? 50 : 10);
    }
    // The Trees' placement takes the neutral values too.
    m_Editor->SetCurrentTool(W::CONTROL_TREES);
    // The sliders alone would not show this: the reset must also write its neutral scale of 1.0
    // over the 3.0 held by the view.
    m_View->SetEffectScale(3.0f);
    m_Editor->ResetToolPanels();
    EXPECT_FLOAT_EQ(m_View->GetEffectScale(), 1.0f);
}

TEST_F(TileEditorToolsPanelTest, TheOptionsSettingsReachThePanelsAndTheView)
{
    ASSERT_NE(m_View, nullptr);
    m_Editor->SetRotationSnap(10);
    for (uint32_t axis = 0; axis < 3; ++axis) {
        ASSERT_NE(m_Editor->GetTransformPanel()->GetDial(axis), nullptr);
        EXPECT_FLOAT_EQ(m_Editor->GetTransformPanel()->GetDial(axis)->GetSnapAngle(), 10.0f);
    }
    struct SCase
    {
        int32_t choice;
        int32_t terrain;
    };
    // Choices 0 to 2 are passed on as the terrain and any other becomes 0, negative or beyond the
    // spinner's entries alike.
    const SCase cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {5, 0}, {-1, 0}, {40, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.choice);
        // 7 is no row's result, so a choice that left the view's terrain alone would fail even
        // where 0 is expected.
        m_View->SetTerrainIndex(7);
        m_Editor->SetEnvironmentDisplay(c.choice);
        EXPECT_EQ(m_View->GetTerrainIndex(), c.terrain);
    }
    // The frame is hidden and shown along with the stored state, so both are checked.
    m_Editor->SetComponentGridShown(0);
    EXPECT_EQ(m_Editor->IsComponentGridShown(), 0u);
    EXPECT_FALSE(Shown(CTileEditorWnd::CONTROL_COMPONENT_GRID_BACK));
    m_Editor->SetComponentGridShown(1);
    EXPECT_TRUE(Shown(CTileEditorWnd::CONTROL_COMPONENT_GRID_BACK));
}

TEST_F(TileEditorToolsPanelTest, WithoutAViewTheButtonsHideThePanels)
{
    // Created under the root, which deletes it with its tree; the reference must not be deleted
    // here.
    CTileEditorWnd& bare = *new CTileEditorWnd(&m_Root);
    // No layout and no view: nothing to show, nothing fails.
    bare.OnViewModeChanged(CTileEditorViewWindow::MODE_PLACING_OBJECT);
    bare.OnToolsButton1();
    bare.OnToolsButton2();
    bare.OnToolsButton3();
    bare.ResetToolPanels();
    bare.SetEnvironmentDisplay(1);
    // Either outcome is accepted, no panel at all or a hidden one, so the test does not depend on
    // when the window makes its panels.
    EXPECT_TRUE(bare.GetTransformPanel() == nullptr || bare.GetTransformPanel()->IsHidden(false));
    EXPECT_TRUE(bare.GetMiscPanel() == nullptr || bare.GetMiscPanel()->IsHidden(false));
    EXPECT_EQ(m_Log.Count("ERROR: "), 0u) << m_Log.Read();
}
