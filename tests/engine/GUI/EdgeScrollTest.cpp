/*
 * Checks the thin strips along the screen's edges that scroll the view while the mouse moves over
 * them. A strip works out its direction once, from its shape and place, and a mouse move turns
 * that direction and the program-wide speed into a velocity. Other messages set the velocity back
 * to zero. The last test makes a strip from a layout record through the registry of user types.
 */
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/EdgeScroll.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MWinMessages.h"

#include <gtest/gtest.h>

#include <memory>

TEST(EdgeScroll, DirectionPointsOutAcrossItsEdge)
{
    struct SCase { const char* name; int32_t x; int32_t y; uint16_t width; uint16_t height; float dx; float dy; };
    // Positive y points up. A tall strip scrolls sideways, a wide one up or down, and a square
    // corner both ways. The strip need not touch the screen's edge: the bottom one ends at 600 of
    // 768 and still points down.
    const SCase cases[] = {
        {"left strip",    0,    0,   4,   600, -1.0f, 0.0f},
        {"right strip",   1020, 0,   4,   600, 1.0f,  0.0f},
        {"top strip",     0,    0,   800, 4,   0.0f,  1.0f},
        {"bottom strip",  0,    596, 800, 4,   0.0f,  -1.0f},
        {"top-left corner", 0,  0,   4,   4,   -1.0f, 1.0f},
        {"bottom-right corner", 1020, 764, 4, 4, 1.0f, -1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        MWin screen;
        screen.SetSize(1024, 768);
        CEdgeScroll strip(&screen, NextControlId());
        strip.SetPosition(c.x, c.y);
        strip.SetSize(c.width, c.height);
        strip.Initialize();
        // At 0, 0 the right strip would count as a left one, so an unchanged direction shows that
        // the second Initialize does not work it out again.
        strip.SetPosition(0, 0);
        strip.Initialize();   // once only
        EXPECT_FLOAT_EQ(strip.GetDirection().x, c.dx);
        EXPECT_FLOAT_EQ(strip.GetDirection().y, c.dy);
        EXPECT_FLOAT_EQ(strip.GetDirection().z, 0.0f);
    }
}

TEST(EdgeScroll, MovesSetTheVelocityAndAnythingElseStopsIt)
{
    // The speed is shared by the whole program. It is put back on the last line, and no ASSERT in
    // between can return before that.
    const float savedSpeed = GetEdgeScrollSpeed();
    SetEdgeScrollSpeed(100.0f);
    MWin screen;
    screen.SetSize(1024, 768);
    CEdgeScroll strip(&screen, NextControlId());
    strip.SetSize(4, 600);
    const uint16_t id = strip.GetId();
    // Not yet drawn: the first move still knows the edge.
    EXPECT_EQ(strip.CallMessageCallback(MakeMWinMessage(MWIN_MOUSE_MOVE, id), 0, 0), 1);
    // The velocity is direction times speed times 10: -1 * 100 * 10 = -1000.
    EXPECT_FLOAT_EQ(strip.GetVelocity().x, -1000.0f);
    EXPECT_FLOAT_EQ(strip.GetVelocity().y, 0.0f);
    // A hover stops the scrolling but is reported as not handled, while the mouse leaving, further
    // down, stops it and returns 1.
    EXPECT_EQ(strip.CallMessageCallback(MakeMWinMessage(MWIN_HOVER, id), 0, 0), 0);
    EXPECT_FLOAT_EQ(strip.GetVelocity().x, 0.0f);

    SetEdgeScrollSpeed(50.0f);
    // The speed is read again at the move, so a changed setting takes effect without making the
    // strip anew: 50 gives -500.
    strip.CallMessageCallback(MakeMWinMessage(MWIN_MOUSE_MOVE, id), 0, 0);
    EXPECT_FLOAT_EQ(strip.GetVelocity().x, -500.0f);
    EXPECT_EQ(strip.CallMessageCallback(MakeMWinMessage(MWIN_MOUSE_LEAVE, id), 0, 0), 1);
    EXPECT_FLOAT_EQ(strip.GetVelocity().x, 0.0f);
    SetEdgeScrollSpeed(savedSpeed);
}

TEST(EdgeScroll, LayoutsMakeItAsAUserType)
{
    ClearEFUserTypes();
    // The registry was just cleared, so this first type gets number 48, which the made control
    // later reports as its type.
    ASSERT_EQ(RegisterEFUserType("EdgeScroll", &CreateEdgeScroll), S_OK);
    MWin screen;
    screen.SetSize(1024, 768);
    SLayoutRecord record;
    record.SetType(LAYOUT_TYPE_UNKNOWN, "EdgeScroll");
    record.name = "BottomEdge";
    // 760 + 8 = 768 puts the strip at the very bottom of the screen, hence a direction that points
    // down.
    record.top = 760;
    record.width = 1024;
    record.height = 8;
    // The caller owns the control. It is declared after its parent, so it is deleted while the
    // screen still exists.
    std::unique_ptr<MWin> control(CreateControlFromLayout(&screen, nullptr, record, 0));
    CEdgeScroll* strip = dynamic_cast<CEdgeScroll*>(control.get());
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetName(), "BottomEdge");
    EXPECT_EQ(strip->GetControlType(), 48u);
    strip->Initialize();
    EXPECT_FLOAT_EQ(strip->GetDirection().y, -1.0f);
    ClearEFUserTypes();
}
