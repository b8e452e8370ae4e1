/*
 * Covers the plain slider's arithmetic and input handling, then the animated slider that glides to
 * its value. The plain tests send messages to a slider under an owner that records reports, and
 * compare the slider's value with the report, since a slider that is not self-applying may report
 * a change without making it. A drag also takes the window-wide focus lock, so the fixture resets
 * the GUI state when it goes. The animated tests supply elapsed time themselves and tell the
 * target from the value currently shown.
 */
#include "engine/GUI/AnimatedSlider.h"
#include "engine/GUI/GuiKeyCodes.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Slider.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct SSliderReport
{
    uint32_t code;
    uint16_t id;
    uintptr_t param;
    uintptr_t data;
};

std::vector<SSliderReport> s_SliderReports;   // what the owner heard

intptr_t SliderOwnerCallback(MWin* /*window*/, uint32_t message, uintptr_t param, uintptr_t data)
{
    s_SliderReports.push_back({GetMWinCode(message), uint16_t(message & 0xFFFFu), param, data});
    return 1;
}

// A slider under an owner that records what it hears; horizontal 200 x 20
// with a 20-pixel thumb unless a test resizes it.
struct SSliderFixture
{
    explicit SSliderFixture(uint32_t flags = Slider::FLAG_SELF_APPLYING) : slider(&owner, NextControlId())
    {
        owner.SetSize(400, 300);
        owner.SetMessageCallback(&SliderOwnerCallback);
        slider.SetFlags(flags);
        slider.SetSize(200, 20);
        slider.SetRange(100, 0);
        slider.RecalculateRects();
        s_SliderReports.clear();
    }
    ~SSliderFixture() { ResetGuiState(); }

    intptr_t Send(uint32_t code, uintptr_t param = 0, uintptr_t data = 0)
    {
        return slider.CallMessageCallback(MakeMWinMessage(code, slider.GetId()), param, data);
    }

    // Declared before the slider, which is constructed with its address and must be destroyed
    // before it.
    MWin owner;
    Slider slider;
};

uintptr_t WheelParam(int16_t delta)
{
    // The delta goes in the high word. Passing through 16 unsigned bits keeps a negative one from
    // spreading upwards: -120 becomes 0xFF88, then 0xFF880000.
    return uintptr_t(uint16_t(delta)) << 16;
}
} // namespace

TEST(Slider, SteppedValuesRoundTowardsTheChange)
{
    struct SCase { const char* name; int32_t maximum; int32_t steps; int32_t from; int32_t to; int32_t result; };
    // The step count includes both ends: 5 over 100 gives stops at 0, 25, 50, 75 and 100, a step
    // of 100 / (5 - 1). A value between stops moves on in the direction of change, so 60 becomes
    // 75 on the way up and 50 on the way down.
    const SCase cases[] = {
        {"60 from 0 goes up",          100, 5, 0,   60,  75},
        {"60 from 75 goes down",       100, 5, 75,  60,  50},
        {"80 from 100 goes down",      100, 5, 100, 80,  75},
        {"80 from 0 ends at the top",  100, 5, 0,   80,  100},
        {"a stop stays",               100, 5, 0,   25,  25},
        {"below one step is 0",        100, 5, 50,  10,  0},
        {"above the maximum clamps",   100, 5, 0,   500, 100},
        {"unstepped keeps the value",  100, 0, 0,   61,  61},
        // Three over ten steps would be a step of 0 and a remainder by 0.
        {"small maximum, many steps",  3,   10, 0,  2,   2},
        {"maximum 0 holds 0",          0,   5, 0,   50,  0},
        {"negative maximum is 0",      -5,  0, 0,   3,   0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SSliderFixture f;
        f.slider.SetRange(c.maximum, c.steps);
        f.slider.SetValue(c.from);
        f.slider.SetValue(c.to);
        EXPECT_EQ(f.slider.GetValue(), c.result);
        // The step is at least 1 even where the maximum is 0, so dividing by it is possible for
        // any range here.
        EXPECT_GE(f.slider.GetStep(), 1);
    }
}

TEST(Slider, PositionsFollowTheValue)
{
    SSliderFixture f;
    f.slider.SetThumbSize(20, 0);
    f.slider.SetValue(50);
    EXPECT_EQ(f.slider.GetTrackLength(), 200);
    EXPECT_EQ(f.slider.GetThumbOffsetPosition(), 90);   // (200 - 20) / 2
    // This position takes the value's share of the whole track, 200 * 50 / 100, while the offset
    // position above allows for the thumb's length and gives its near edge.
    EXPECT_EQ(f.slider.GetThumbPosition(), 100);

    // A negative thumb offset along the axis lengthens the track.
    f.slider.SetThumbOffset(-10, 0);
    EXPECT_EQ(f.slider.GetTrackLength(), 210);

    // An empty range would mean dividing by a maximum of 0; value and positions must all come out
    // as 0.
    f.slider.SetRange(0, 0);
    EXPECT_EQ(f.slider.GetValue(), 0);
    EXPECT_EQ(f.slider.GetThumbPosition(), 0);
    EXPECT_EQ(f.slider.GetThumbOffsetPosition(), 0);
}

TEST(Slider, PointerMapsToValues)
{
    struct SCase { const char* name; int32_t track; int32_t hit; int32_t steps; int32_t position; bool moving;
                   int32_t value; };
    // Half a thumb, 10 pixels, at either end maps to 0 or the maximum, and the stretch between is
    // scaled. With stops the scaled value goes to the nearest: 130 gives 120 * 100 / 180 = 66,
    // closer to 75 than to 50. On a 20-pixel track position 10 is already in the end half, hence
    // 100; on a 10-pixel track 5 is still in the start half, hence 0.
    const SCase cases[] = {
        {"start half",                    200, 20, 0, 9,   false, 0},
        {"end half",                      200, 20, 0, 191, false, 100},
        {"middle",                        200, 20, 0, 105, false, 52},   // (105 - 10) * 100 / 180
        // The centre of a thumb at rest is its value: a press keeps it.
        {"thumb centre at 0",             200, 20, 0, 10,  true,  0},
        {"negative position",             200, 20, 0, -40, false, 0},
        {"stepped: nearest stop below",   200, 20, 5, 105, true,  50},
        {"stepped: nearest stop above",   200, 20, 5, 130, false, 75},
        // A track no longer than the thumb has no middle: no division by 0.
        {"track as long as the thumb",    20,  20, 0, 10,  false, 100},
        {"track shorter than the thumb",  10,  20, 0, 5,   false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SSliderFixture f;
        f.slider.SetRange(100, c.steps);
        // The longer side sets the axis, so a height of 8 keeps even the 10-pixel track
        // horizontal.
        f.slider.SetSize(uint16_t(c.track), 8);
        f.slider.SetThumbSize(20, c.hit);
        EXPECT_EQ(f.slider.ValueFromPointer(c.position, c.moving), c.value);
    }
    // A horizontal slider without a thumb length maps a move linearly.
    SSliderFixture f;
    f.slider.SetThumbSize(0, 0);
    // No thumb means no end halves: 50 * 100 / 200 = 25.
    EXPECT_EQ(f.slider.ValueFromPointer(50, true), 25);
    f.slider.SetRange(0, 0);
    EXPECT_EQ(f.slider.ValueFromPointer(150, false), 0);
}

TEST(Slider, WheelTurnsAlongTheAxis)
{
    struct SCase { const char* name; uint16_t width; uint16_t height; int16_t delta; uint32_t flags; int32_t value; };
    // A notch of 120 is worth one value, and less than a notch is dropped. The sign is reversed on
    // a vertical slider. Unlike keys and page clicks, the wheel changes the value even without
    // FLAG_SELF_APPLYING.
    const SCase cases[] = {
        {"horizontal, up",            200, 20,  240, Slider::FLAG_SELF_APPLYING, 52},
        {"horizontal, down",          200, 20, -120, Slider::FLAG_SELF_APPLYING, 49},
        {"vertical, positive lowers", 20, 200,  120, Slider::FLAG_SELF_APPLYING, 49},
        {"vertical, negative raises", 20, 200, -360, Slider::FLAG_SELF_APPLYING, 53},
        {"less than a notch",         200, 20,   60, Slider::FLAG_SELF_APPLYING, 50},
        {"not self-applying still",   200, 20,  120, 0, 51},
        {"mouse-inert ignores it",    200, 20,  120, Slider::FLAG_MOUSE_INERT, 50},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SSliderFixture f(c.flags);
        f.slider.SetSize(c.width, c.height);
        f.slider.SetValue(50);
        // The answer is 1 in each case, including those where the value does not move.
        EXPECT_EQ(f.Send(MWIN_WHEEL, WheelParam(c.delta)), 1);
        EXPECT_EQ(f.slider.GetValue(), c.value);
    }
}

TEST(Slider, KeysAndPageClicksReportOrApply)
{
    struct SCase { const char* name; uint32_t flags; uint32_t code; uintptr_t param; uintptr_t point;
                   uint32_t subCode; int32_t value; };
    // At 40 the thumb runs from 72 to 92, (200 - 20) * 40 / 100 being its near edge, so clicks at
    // 5 and 190 fall on either side of it. A key moves by 1 and a page click by the page amount of
    // 10. Without FLAG_SELF_APPLYING the report carries the old 40, and only its sub-code says
    // what was asked for.
    const SCase cases[] = {
        {"right key applies a line",     Slider::FLAG_SELF_APPLYING, MWIN_CHAR, GUI_KEY_RIGHT, 0,
         Slider::SUB_KEY_RIGHT, 41},
        {"left key with Control",        Slider::FLAG_SELF_APPLYING, MWIN_KEY_DOWN,
         GUI_KEY_LEFT | GUI_KEY_CONTROL_BIT, 0, Slider::SUB_KEY_LEFT, 39},
        {"key only reports",             0, MWIN_CHAR, GUI_KEY_RIGHT, 0, Slider::SUB_KEY_RIGHT, 40},
        {"click left of the thumb",      Slider::FLAG_SELF_APPLYING, MWIN_LEFT_DOWN, 0, PackGuiPoint(5, 5),
         Slider::SUB_PAGE_LEFT, 30},
        {"click right of the thumb",     Slider::FLAG_SELF_APPLYING, MWIN_LEFT_DOWN, 0, PackGuiPoint(190, 5),
         Slider::SUB_PAGE_RIGHT, 50},
        {"page click only reports",      0, MWIN_LEFT_DOWN, 0, PackGuiPoint(190, 5), Slider::SUB_PAGE_RIGHT, 40},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SSliderFixture f(c.flags);
        f.slider.SetThumbSize(20, 0);
        f.slider.SetPageAmount(10);
        f.slider.SetValue(40);
        // Set-up may report as well, and the count below must cover the sent message alone.
        s_SliderReports.clear();
        EXPECT_EQ(f.Send(c.code, c.param, c.point), 1);
        EXPECT_EQ(f.slider.GetValue(), c.value);
        ASSERT_EQ(s_SliderReports.size(), 1u);
        EXPECT_EQ(s_SliderReports[0].code, Slider::MSG_VALUE_CHANGED);
        EXPECT_EQ(s_SliderReports[0].id, f.slider.GetId());
        EXPECT_EQ(s_SliderReports[0].param, c.subCode);
        EXPECT_EQ(s_SliderReports[0].data, uintptr_t(c.value));
    }
    // Keys across the axis and Enter do nothing, consumed.
    SSliderFixture f;
    EXPECT_EQ(f.Send(MWIN_CHAR, GUI_KEY_UP), 1);
    EXPECT_EQ(f.Send(MWIN_CHAR, GUI_KEY_ENTER), 1);
    // A key that means nothing to a slider is left unconsumed, unlike the arrow and Enter keys
    // above.
    EXPECT_EQ(f.Send(MWIN_CHAR, 'a'), 0);
    EXPECT_TRUE(s_SliderReports.empty());
}

TEST(Slider, ThumbDragHoldsTheLockUntilReleased)
{
    SSliderFixture f;
    f.slider.SetThumbSize(20, 0);
    f.slider.SetValue(0);
    // The thumb covers 0..20 at value 0.
    EXPECT_EQ(f.Send(MWIN_LEFT_DOWN, 0, PackGuiPoint(10, 5)), 1);
    EXPECT_EQ(MWin::GetFocusLockWindow(), &f.slider);
    EXPECT_NE(f.slider.GetFlags() & Slider::FLAG_DRAGGING, 0u);
    EXPECT_EQ(f.Send(MWIN_MOUSE_MOVE, 0, PackGuiPoint(105, 5)), 1);
    // The same mapping as for a pointer elsewhere: (105 - 10) * 100 / 180 = 52.
    EXPECT_EQ(f.slider.GetValue(), 52);
    // The same value again reports nothing.
    EXPECT_EQ(f.Send(MWIN_MOUSE_MOVE, 0, PackGuiPoint(105, 5)), 1);
    // The release applies its own position before ending the drag: 195 is in the end half, so the
    // value becomes 100.
    EXPECT_EQ(f.Send(MWIN_LEFT_UP, 0, PackGuiPoint(195, 5)), 1);
    EXPECT_EQ(f.slider.GetValue(), 100);
    EXPECT_EQ(MWin::GetFocusLockWindow(), nullptr);
    EXPECT_EQ(f.slider.GetFlags() & Slider::FLAG_DRAGGING, 0u);
    // Two reports from three messages after the press, because the repeated move stayed silent.
    ASSERT_EQ(s_SliderReports.size(), 2u);
    EXPECT_EQ(s_SliderReports[0].param, Slider::SUB_DRAGGED);
    EXPECT_EQ(s_SliderReports[1].param, Slider::SUB_DRAG_ENDED);

    // A click reports the value under the pointer without taking it.
    s_SliderReports.clear();
    EXPECT_EQ(f.Send(MWIN_LEFT_CLICK, 0, PackGuiPoint(9, 5)), 1);
    ASSERT_EQ(s_SliderReports.size(), 1u);
    EXPECT_EQ(s_SliderReports[0].code, Slider::MSG_CLICKED);
    // The parameter is the value the slider holds and the data the one under the pointer: 9 is in
    // the start half, so 0.
    EXPECT_EQ(s_SliderReports[0].param, 100u);
    EXPECT_EQ(s_SliderReports[0].data, 0u);
    EXPECT_EQ(f.slider.GetValue(), 100);

    // The dispatcher taking the lock away ends a drag where it stands.
    EXPECT_EQ(f.Send(MWIN_LEFT_DOWN, 0, PackGuiPoint(190, 5)), 1);
    EXPECT_NE(f.slider.GetFlags() & Slider::FLAG_DRAGGING, 0u);
    // The test plays the dispatcher: the lock is gone first, and only then is the slider told.
    MWin::UnlockFocus(&f.slider);
    EXPECT_EQ(f.Send(MWIN_FOCUS_LOCK_RELEASED), 1);
    EXPECT_EQ(f.slider.GetFlags() & Slider::FLAG_DRAGGING, 0u);
}

TEST(Slider, WithoutAThumbPressesGoElsewhere)
{
    SSliderFixture f;
    f.slider.ShowThumb(false);
    // The user value mirrors whether the thumb is shown, 0 for hidden and 1 for shown.
    EXPECT_EQ(f.slider.GetUserValue(), 0);
    EXPECT_EQ(f.Send(MWIN_LEFT_DOWN, 0, PackGuiPoint(10, 5)), 0);
    EXPECT_EQ(f.Send(MWIN_LEFT_UP, 0, PackGuiPoint(10, 5)), 0);
    EXPECT_EQ(f.Send(MWIN_LEFT_CLICK, 0, PackGuiPoint(10, 5)), 1);
    EXPECT_EQ(MWin::GetFocusLockWindow(), nullptr);
    f.slider.ShowThumb(true);
    EXPECT_EQ(f.slider.GetUserValue(), 1);

    // A disabled slider swallows the mouse.
    f.slider.SetDisabled(true, false);
    // Consumed with 1, where the slider without a thumb answered 0, but no drag starts and the
    // lock stays free.
    EXPECT_EQ(f.Send(MWIN_LEFT_DOWN, 0, PackGuiPoint(10, 5)), 1);
    EXPECT_EQ(MWin::GetFocusLockWindow(), nullptr);
}

TEST(Slider, LinkedWindowsHearReportsFirst)
{
    SSliderFixture f;
    MWin linked(&f.owner);
    // The linked window and the owner share one callback, so a single change leaves two entries in
    // the list while the link holds.
    linked.SetMessageCallback(&SliderOwnerCallback);
    f.slider.LinkWindow(&linked);
    // The id passed in, not the slider's own, is what listeners receive, so a containing control
    // can report under its id.
    f.slider.NotifyValueChange(77, Slider::SUB_KEY_RIGHT, Slider::STEP_SET, 30);
    ASSERT_EQ(s_SliderReports.size(), 2u);
    EXPECT_EQ(s_SliderReports[0].id, 77);
    EXPECT_EQ(s_SliderReports[1].data, 30u);
    // The linked window is destroyed before the fixture's slider, so the link is cut while both
    // still exist.
    f.slider.UnlinkWindow(&linked);
    s_SliderReports.clear();
    f.slider.NotifyValueChange(77, Slider::SUB_KEY_RIGHT, Slider::STEP_SET, 31);
    EXPECT_EQ(s_SliderReports.size(), 1u);
}

TEST(AnimatedSlider, GlidesTowardTheTarget)
{
    struct SCase { const char* name; std::vector<uint32_t> ticksMs; int32_t value; };
    // A tick covers elapsed time / 0.3 s of the distance left, so 50 ms gives 100 / 6, about 17. A
    // full second counts as 0.1 s and gives 33 as well. With a third covered per tick, 13 ticks
    // leave 100 * (2/3)^13, about 0.51, and the fourteenth leaves 0.34, close enough to snap to
    // 100.
    const SCase cases[] = {
        {"50 ms: a sixth",              {50}, 17},
        {"100 ms: a third",             {100}, 33},
        {"elapsed time capped at 0.1 s", {1000}, 33},
        {"snaps once within half",      {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}, 100},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        MWin owner;
        CAnimatedSlider slider(&owner, NextControlId(), true);
        slider.SetSize(200, 20);
        slider.SetRange(100, 0);
        EXPECT_TRUE(slider.IsRegisteredForUpdates());
        slider.SetValue(100);
        EXPECT_EQ(slider.GetValue(), 100);   // the target
        for (uint32_t ms : c.ticksMs) {
            EXPECT_EQ(slider.CallMessageCallback(MakeMWinMessage(MWIN_TICK, slider.GetId()), ms, 0), 1);
        }
        // The qualified call reads the base slider's value, the one shown during the glide; the
        // animated GetValue answers with the target.
        EXPECT_EQ(slider.Slider::GetValue(), c.value);
    }

    MWin owner;
    CAnimatedSlider slider(&owner, NextControlId(), true);
    slider.SetRange(100, 0);
    // With true the value jumps to 60 without a tick.
    slider.SetValueAnimated(60, true);
    EXPECT_EQ(slider.Slider::GetValue(), 60);
    slider.SetValue(90);
    slider.SetAnimating(false);   // the target shows at once
    EXPECT_FALSE(slider.IsRegisteredForUpdates());
    EXPECT_EQ(slider.GetValue(), 90);
    slider.SetValue(10);          // not animated: at once
    EXPECT_EQ(slider.GetValue(), 10);
}

TEST(AnimatedSlider, TheTargetStaysInRangeAndTheGlideSettles)
{
    // lowered: the maximum after the target was set (0 keeps the range).
    struct SCase { const char* name; int32_t steps; int32_t target; int32_t lowered; int32_t settled; };
    // Each case starts at 25. Targets outside 0 to 50 are clamped, and lowering the maximum to 20
    // pulls a target of 40 down with it. Six steps over 50 put the stops 10 apart, so 33,
    // approached from below, settles on 40.
    const SCase cases[] = {
        {"below 0",              0, -5, 0,  0},
        {"above the maximum",    0, 80, 0,  50},
        {"range lowered",        0, 40, 20, 20},
        // Steps of 10: a rise rounds up, as on a plain slider.
        {"stepped settles on a step", 6, 33, 0, 40},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        MWin owner;
        CAnimatedSlider slider(&owner, NextControlId(), true);
        slider.SetRange(50, c.steps);
        slider.SetValueAnimated(25, true);
        slider.SetValueAnimated(c.target, false);
        if (c.lowered != 0) {
            slider.SetRange(c.lowered, c.steps);
        }
        // Checked before any tick: the target itself must be within range at once, not just after
        // the glide.
        EXPECT_GE(slider.GetValue(), 0);
        EXPECT_LE(slider.GetValue(), slider.GetMaximum());
        // From 25 away, about ten of the largest steps come within half of the target, so 40 leave
        // plenty of room to settle.
        for (int tick = 0; tick < 40; ++tick) {
            slider.Advance(CAnimatedSlider::MAX_STEP_SECONDS);
        }
        EXPECT_EQ(slider.GetValue(), c.settled);
        EXPECT_EQ(slider.Slider::GetValue(), c.settled);
        // Exact equality of floats holds because the glide ends by snapping to the target; merely
        // approaching it would leave a remainder.
        EXPECT_EQ(slider.GetCurrentValue(), float(c.settled));
    }
}
