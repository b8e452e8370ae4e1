/*
 * Checks how a dial turns points, clicks and wheel notches into an angle, and how its pointer
 * shape follows. Messages are sent through the dial's own callback, and what it reports to its
 * owner is gathered in a list shared by the tests in this group. Mouse points are relative to the
 * dial, so its centre is 50, 50, while pointer vertices are in screen coordinates, where the
 * centre is 100, 100.
 */
#include "engine/GUI/Dial.h"
#include "engine/GUI/MWinMessages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// A plain function is used as the callback, so what it hears has to be kept outside the fixture.
std::vector<uint32_t> s_DialHeard;

intptr_t DialOwnerCallback(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    s_DialHeard.push_back(GetMWinCode(message));
    return 1;
}

// A 100 x 100 dial at (50, 50): centre (100, 100) on the screen, radius 50.
struct SDialFixture
{
    SDialFixture() : dial(&owner)
    {
        owner.SetSize(400, 300);
        owner.SetMessageCallback(&DialOwnerCallback);
        dial.SetId(NextControlId());
        dial.SetPosition(50, 50);
        dial.SetSize(100, 100);
        dial.RecalculateRects();
        dial.Initialize();
        // Messages sent while the dial was set up are dropped, so a test sees only what its own
        // actions cause.
        s_DialHeard.clear();
    }
    // The body of the destructor runs before the members are destroyed, so the shared GUI state is
    // reset while both windows still exist.
    ~SDialFixture() { ResetGuiState(); }

    intptr_t Send(uint32_t code, int32_t x, int32_t y, uintptr_t param = 0)
    {
        return dial.CallMessageCallback(MakeMWinMessage(code, dial.GetId()), param, PackGuiPoint(x, y));
    }

    // Declared before the dial, which gets its address: the owner is constructed first and
    // destroyed last.
    MWin owner;
    CDial dial;
};
} // namespace

TEST(Dial, PointsTurnIntoSnappedAngles)
{
    struct SCase { const char* name; float snap; int32_t x; int32_t y; float degrees; };
    // Angles run clockwise from straight up. For 88, 18 the point lies 38 right and 32 up of the
    // centre, about 50 degrees; 50 / 90 rounds to 1, giving 90. For 45, 0 the angle is about 354,
    // which rounds to 4 steps and stays 360 instead of becoming 0.
    const SCase cases[] = {
        {"straight up",          0.0f,  50, 0,   0.0f},
        {"right",                0.0f,  100, 50, 90.0f},
        {"straight down",        0.0f,  50, 100, 180.0f},
        {"left",                 0.0f,  0, 50,   270.0f},
        {"up and right",         0.0f,  100, 0,  45.0f},
        {"50 degrees snaps to 90", 90.0f, 88, 18, 90.0f},
        {"near the top snaps to 360", 90.0f, 45, 0, 360.0f},
        {"snap 360 is no snap",  360.0f, 100, 0, 45.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SDialFixture f;
        f.dial.SetSnapAngle(c.snap);
        float degrees = -1.0f;
        ASSERT_TRUE(f.dial.AngleOfPoint(c.x, c.y, degrees));
        EXPECT_NEAR(degrees, c.degrees, 0.01f);
    }
    SDialFixture f;
    float degrees = 0.0f;
    // The centre has no direction, so there is no angle to give.
    EXPECT_FALSE(f.dial.AngleOfPoint(50, 50, degrees));
    f.dial.SetSnapAngle(-30.0f);
    // A negative snap is brought into the range of one turn: -30 + 360 = 330.
    EXPECT_FLOAT_EQ(f.dial.GetSnapAngle(), 330.0f);
    f.dial.SetSnapAngle(1e30f);   // normalised without looping
    EXPECT_LT(f.dial.GetSnapAngle(), 360.0f);
}

TEST(Dial, MouseTurnsAndReports)
{
    SDialFixture f;
    EXPECT_EQ(f.Send(MWIN_LEFT_DOWN, 100, 50), 1);
    EXPECT_FLOAT_EQ(f.dial.GetAngleDegrees(), 90.0f);
    // The press takes the focus lock, and holding it is what makes the following moves count as a
    // drag. The release turns the dial a last time and then gives the lock back.
    EXPECT_EQ(MWin::GetFocusLockWindow(), &f.dial);
    EXPECT_EQ(f.Send(MWIN_MOUSE_MOVE, 50, 100), 1);
    EXPECT_FLOAT_EQ(f.dial.GetAngleDegrees(), 180.0f);
    EXPECT_EQ(f.Send(MWIN_LEFT_UP, 0, 50), 1);
    EXPECT_FLOAT_EQ(f.dial.GetAngleDegrees(), 270.0f);
    EXPECT_EQ(MWin::GetFocusLockWindow(), nullptr);
    EXPECT_EQ(s_DialHeard, (std::vector<uint32_t>{CDial::MSG_ANGLE_CHANGED, CDial::MSG_ANGLE_CHANGED,
                                                  CDial::MSG_ANGLE_CHANGED}));
    // A move without the lock is not the dial's.
    EXPECT_EQ(f.Send(MWIN_MOUSE_MOVE, 100, 50), 0);

    // A press on the exact centre changes nothing.
    s_DialHeard.clear();
    // With no angle for the centre, the message is left unhandled and the owner hears nothing.
    EXPECT_EQ(f.Send(MWIN_LEFT_DOWN, 50, 50), 0);
    EXPECT_EQ(f.Send(MWIN_LEFT_CLICK, 50, 50), 0);
    EXPECT_FLOAT_EQ(f.dial.GetAngleDegrees(), 270.0f);
    EXPECT_TRUE(s_DialHeard.empty());

    // Right button: mirrored when asked, else the middle-button notice.
    EXPECT_EQ(f.Send(MWIN_RIGHT_CLICK, 0, 0), 1);
    EXPECT_EQ(s_DialHeard.back(), CDial::MSG_MIDDLE_BUTTON);
    f.dial.SetMirrorOnRightClick(1);
    EXPECT_EQ(f.Send(MWIN_RIGHT_CLICK, 0, 0), 1);
    EXPECT_FLOAT_EQ(f.dial.GetAngleDegrees(), 90.0f);
}

TEST(Dial, WheelTurnsBySnapOrDegree)
{
    struct SCase { const char* name; float snap; int16_t delta; float degrees; };
    // From 10 degrees, a delta of 240 is two notches of 120: 10 + 2 = 12 without a snap, 10 + 2 *
    // 90 = 190 with one. The wheel adds steps without rounding to a multiple of the snap and
    // without wrapping, so one notch back gives -80. Half a notch, 60, counts as none.
    const SCase cases[] = {
        {"no snap, a degree a notch",   0.0f, 240, 12.0f},
        {"snap 90, two notches",       90.0f, 240, 190.0f},
        {"snap 90, back a notch",      90.0f, -120, -80.0f},
        {"less than a notch",           0.0f, 60, 10.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SDialFixture f;
        f.dial.SetAngleDegrees(10.0f);
        f.dial.SetSnapAngle(c.snap);
        // The delta travels in the upper 16 bits. Going through uint16_t first keeps a negative
        // delta from filling the bits above them: -120 becomes 0xFF88 and then 0xFF880000.
        EXPECT_EQ(f.Send(MWIN_WHEEL, 50, 50, uintptr_t(uint16_t(c.delta)) << 16), 1);
        EXPECT_FLOAT_EQ(f.dial.GetAngleDegrees(), c.degrees);
    }
}

TEST(Dial, PointerIsAKiteTurnedAboutTheCentre)
{
    SDialFixture f;
    EXPECT_FLOAT_EQ(f.dial.GetRadius(), 50.0f);
    // The pointer is fetched once and read again after each change, so the dial has to update its
    // vertices in place.
    const TextureTileVertex* v = f.dial.GetPointerVertices();
    // Tip straight up, tail a third of the radius below, black.
    EXPECT_FLOAT_EQ(v[1].x, 100.0f);
    EXPECT_FLOAT_EQ(v[1].y, 50.0f);
    EXPECT_NEAR(v[3].y, 100.0f + 50.0f / 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(v[0].x, 95.0f);   // half of radius / 5 to the left
    EXPECT_FLOAT_EQ(v[1].a, 1.0f);
    EXPECT_FLOAT_EQ(v[1].r, 0.0f);

    f.dial.SetAngleDegrees(90.0f);
    // A quarter turn moves the tip from above the centre to its right: 100 + 50 = 150 in x, level
    // with the centre in y.
    EXPECT_NEAR(v[1].x, 150.0f, 1e-3f);
    EXPECT_NEAR(v[1].y, 100.0f, 1e-3f);
    f.dial.SetPointerColor(0xFF00FF00u);
    EXPECT_FLOAT_EQ(v[2].g, 1.0f);

    // Moved with its parent: the pointer follows on the next refresh.
    f.dial.SetPosition(150, 50);
    f.dial.RecalculateRects();
    f.dial.UpdateNodeTree(nullptr, false);
    // The dial moved by 100, so its centre is at x 200, and the pointer still at 90 degrees ends
    // at 200 + 50.
    EXPECT_NEAR(v[1].x, 250.0f, 1e-3f);
}
