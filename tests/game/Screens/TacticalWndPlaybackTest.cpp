/*
 * Drives the battle screen's playback controls and camera: the speed and grid buttons, auto-play,
 * pause, scrolling at the screen's edges and the framing of all units. The button tests press
 * through the screen's own methods, then read the battle, the option table or the shell, and for
 * most buttons the picture shown. Edge scrolling is a static calculation and needs no world. The
 * expected numbers are worked out here, so a changed factor has to be changed here too.
 */
#include "game/Screens/TacticalWnd.h"

#include "engine/Core/PrefsOptionTable.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/EdgeScroll.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Screens/TacticalMapViewWindow.h"
#include "engine/ICamera.h"
#include "engine/SectorMapper.h"
#include "tests/game/Screens/TacticalScreenTestWorld.h"
#include "tests/game/World/SmallSpellWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
class TacticalWndPlaybackTest : public CTacticalScreenTestWorld
{
protected:
    // The picture a frame control shows, without its folder.
    std::string PictureOf(uint32_t control) const
    {
        const auto* frame = dynamic_cast<const classEFFrame*>(Screen().GetControl(control));
        if (frame == nullptr) {
            return "(no frame)";
        }
        const std::string& path = frame->GetPictureFile();
        const size_t slash = path.find_last_of("/\\");
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }
};

// The tactical constant at a value of the test's, put back afterwards.
class CPlaybackConstant
{
public:
    // The old value is saved before the change and restored by the destructor, also when an ASSERT
    // leaves the test early.
    explicit CPlaybackConstant(float value) : m_Defs(GetGlobalDefs())
    {
        if (m_Defs != nullptr) {
            m_Saved = m_Defs->PlaybackSpeedModifierTactical_All;
            m_Defs->PlaybackSpeedModifierTactical_All = value;
        }
    }
    ~CPlaybackConstant()
    {
        if (m_Defs != nullptr) {
            m_Defs->PlaybackSpeedModifierTactical_All = m_Saved;
        }
    }
    bool IsSet() const { return m_Defs != nullptr; }

private:
    COrvaneDefs* m_Defs;
    float m_Saved = 1.0f;
};
} // namespace

TEST_F(TacticalWndPlaybackTest, TheSpeedButtonCyclesThroughThreeSpeeds)
{
    ASSERT_EQ(Screen().GetSpeedIndex(), 1);
    EXPECT_EQ(PictureOf(CTacticalWnd::CONTROL_SPEED_TOGGLE_IMAGE), "Tactical_Speed_2.png");
    // From the middle speed the presses go 1, 2, 0, 1, so the wrap after the fastest is covered.
    // Picture numbers are one above the index.
    const struct
    {
        int32_t index;
        const char* picture;
    } presses[] = {{2, "Tactical_Speed_3.png"}, {0, "Tactical_Speed_1.png"}, {1, "Tactical_Speed_2.png"}};
    for (const auto& press : presses) {
        Screen().NextSpeed();
        EXPECT_EQ(Screen().GetSpeedIndex(), press.index);
        EXPECT_EQ(PictureOf(CTacticalWnd::CONTROL_SPEED_TOGGLE_IMAGE), press.picture);
        // The option follows at once (the screen's Hide writes it out).
        EXPECT_EQ(GetPrefsOptionTable()->GetIntOption(OPTION_BATTLE_ANIM_SPEED), press.index);
    }
}

TEST_F(TacticalWndPlaybackTest, AutoPlayRunsAtThreeQuartersOfTheFastestSpeed)
{
    CPlaybackConstant constant(0.8f);
    ASSERT_TRUE(constant.IsSet());
    // The constant times 1, 2 and 5. Auto-play uses 3.75, three quarters of 5, so 0.8 gives 3.0
    // whatever speed is chosen.
    const float bySpeed[] = {0.8f, 1.6f, 4.0f};
    // The loop index only counts passes; the speed runs 1, 2, 0 through NextSpeed at the end of
    // each pass.
    for (int32_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        EXPECT_FLOAT_EQ(Screen().GetPlaybackSpeedFactor(), bySpeed[Screen().GetSpeedIndex()]);
        Screen().ToggleAutoPlay();
        ASSERT_EQ(m_Battle->IsAutoPlay(), 1);
        EXPECT_FLOAT_EQ(Screen().GetPlaybackSpeedFactor(), 3.75f * 0.8f);
        EXPECT_EQ(PictureOf(CTacticalWnd::CONTROL_RESOLVE_BACK_BUTTON_TITLE2), "PauseButton_Icon.png");
        Screen().ToggleAutoPlay();
        EXPECT_EQ(PictureOf(CTacticalWnd::CONTROL_RESOLVE_BACK_BUTTON_TITLE2), "PlayButton_Icon.png");
        Screen().NextSpeed();
    }
}

TEST_F(TacticalWndPlaybackTest, TheGridButtonFlipsTheOptionForTheRun)
{
    ASSERT_EQ(GetPrefsOptionTable()->GetBoolOption(OPTION_DRAW_GRID), 0);
    EXPECT_EQ(PictureOf(CTacticalWnd::CONTROL_GRID_TOGGLE_IMAGE), "Tactical_Grid_On.png");
    Screen().ToggleGrid();
    EXPECT_EQ(GetPrefsOptionTable()->GetBoolOption(OPTION_DRAW_GRID), 1);
    // The picture names what the next press does: Grid_Off while the grid is drawn, Grid_On while
    // it is not.
    EXPECT_EQ(PictureOf(CTacticalWnd::CONTROL_GRID_TOGGLE_IMAGE), "Tactical_Grid_Off.png");
    Screen().ToggleGrid();
    EXPECT_EQ(PictureOf(CTacticalWnd::CONTROL_GRID_TOGGLE_IMAGE), "Tactical_Grid_On.png");
}

// The battle and the shell's processes pause and go on together, even when
// one of them was switched elsewhere in between.
TEST_F(TacticalWndPlaybackTest, PauseSetsEveryFlagFromOneState)
{
    std::unique_ptr<CSmallWorldShell> shell;
    if (GetBasicGameShell() == nullptr) {
        shell = std::make_unique<CSmallWorldShell>();
    }
    CBasicGameShell& running = *GetBasicGameShell();
    ASSERT_NE(running.GetProcessManager(), nullptr);
    running.SetProcessesPaused(0);

    CTacticalMapViewWindow* view = Screen().GetMapView();
    ASSERT_NE(view, nullptr);
    Screen().TogglePause();
    EXPECT_EQ(m_Battle->IsPaused(), 1);
    EXPECT_TRUE(running.AreProcessesPaused());
    EXPECT_TRUE(view->IsPaused());

    // The shell alone goes on while the battle stays paused. Flipping each flag by itself would
    // now pause the shell; setting them all from one state lets everything run.
    running.SetProcessesPaused(0);
    Screen().TogglePause();
    EXPECT_EQ(m_Battle->IsPaused(), 0);
    EXPECT_FALSE(running.AreProcessesPaused());
    EXPECT_FALSE(view->IsPaused());

    // The other way round: the shell is paused and the battle runs, so the toggle must pause the
    // battle and leave the shell paused.
    running.SetProcessesPaused(1);
    Screen().TogglePause();
    EXPECT_EQ(m_Battle->IsPaused(), 1);
    EXPECT_TRUE(running.AreProcessesPaused());
    Screen().TogglePause();
    EXPECT_FALSE(running.AreProcessesPaused());
}

TEST(TacticalWndPlayback, TheScreenEdgesScroll)
{
    const float speed = 100.0f;
    const float step = speed * CEdgeScroll::SPEED_SCALE;
    struct SCase
    {
        const char* name;
        int32_t x, y;
        float dx, dy;
    };
    // On 1024 by 768 the last pixels are 1023 and 767. A single edge is one pixel wide but a
    // corner two: (1, 500) stays still while (1, 1) scrolls both ways. The top edge gives a
    // positive dy.
    const SCase cases[] = {
        {"inside", 500, 400, 0.0f, 0.0f},
        {"one pixel in from the left edge", 1, 500, 0.0f, 0.0f},
        {"left edge", 0, 500, -step, 0.0f},
        {"right edge", 1023, 500, step, 0.0f},
        {"one pixel in from the right edge", 1022, 500, 0.0f, 0.0f},
        {"top edge", 500, 0, 0.0f, step},
        {"bottom edge", 500, 767, 0.0f, -step},
        {"top right corner", 1023, 0, step, step},
        {"top left corner, two pixels wide", 1, 1, -step, step},
        {"bottom left corner", 0, 767, -step, -step},
        {"bottom right corner", 1023, 767, step, -step},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both outputs start at a nonzero value, so the cases that expect 0 also show that the
        // function writes them.
        float dx = -1.0f;
        float dy = -1.0f;
        CTacticalWnd::ComputeEdgeScroll(c.x, c.y, 1024, 768, speed, &dx, &dy);
        EXPECT_FLOAT_EQ(dx, c.dx);
        EXPECT_FLOAT_EQ(dy, c.dy);
    }
}

// Every unit on one tile: the camera looks at the tile's middle from the
// distance that shows the tile turned by the start yaw, 250 further out.
TEST_F(TacticalWndPlaybackTest, TheCameraFramesAllUnits)
{
    CTacticalMapViewWindow* view = Screen().GetMapView();
    ASSERT_NE(view, nullptr);
    ICamera* camera = view->GetCamera();
    ASSERT_NE(camera, nullptr);
    // A far zoom range, so that the distance is not clamped.
    camera->SetZoomRange(1.0f, 100000.0f);
    camera->SetZoomLimits(1.0f, 100000.0f);
    Place(A(), 4, 6);
    Place(E(), 4, 6);
    const CSectorMapper& mapper = *GetTacticalSectorMapper();
    const float x0 = float(mapper.TileXToWorld(4, false));
    const float side = float(mapper.TileXToWorld(5, false)) - x0;
    const float z0 = float(mapper.TileYToWorld(6, false));
    ASSERT_GT(side, 0.0f);

    Screen().FrameAllUnits();
    EXPECT_NEAR(camera->GetTargetX(), x0 + side / 2.0f, 0.01f);
    EXPECT_NEAR(camera->GetTargetY(), z0 + side / 2.0f, 0.01f);
    // Half the width of a square turned by 5.618 radians: cos is about 0.787 and sin -0.617, so
    // (0.787 + 0.617) / 2 gives 0.702 of the side.
    const float extent = side * (std::fabs(std::cos(5.618f)) + std::fabs(std::sin(5.618f))) / 2.0f;
    EXPECT_NEAR(extent / side, 0.702f, 0.001f);
    // Half the extent across, over the tangent of half the view angle, is the distance at which
    // the turned tile just fills the view. The field of view is multiplied by the aspect ratio to
    // get the angle used.
    const float distance =
        250.0f + extent / std::tan(camera->GetFieldOfView() * camera->GetAspectRatio() * 0.5f);
    EXPECT_NEAR(camera->GetZoom(), distance, 0.5f);
}
