/*
 * Checks push buttons and static text by sending them window messages and comparing return values,
 * flags, image states, the pending state of their nodes and what the owner window hears.
 * OwnerCallback appends each code to the file-level s_Heard, so a test clears that list before the
 * messages it wants to compare. Focus lock, keyboard focus and the tooltip switch are shared by
 * all windows, so the tests put them back after use. The last tests cover the bounded text
 * buffers, the message classes and text that moves with its parent window.
 */
#include "engine/GUI/ControlText.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MWinNode.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/StaticText.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<uint32_t> s_Heard;   // codes the owner window heard

intptr_t OwnerCallback(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    // Only the code is kept, without the control id, so tests can compare against plain message
    // codes.
    s_Heard.push_back(GetMWinCode(message));
    return 1;
}

// An owner window with one 80 x 30 button that has all four images. The owner is declared before
// the button because the button is constructed with its address and must be destroyed first.
struct SButtonFixture
{
    SButtonFixture() : button(&owner, NextControlId())
    {
        owner.SetSize(400, 300);
        owner.SetMessageCallback(&OwnerCallback);
        button.SetPosition(10, 10);
        button.SetSize(80, 30);
        button.SetImageStates(MWin::HAS_IMAGE_NORMAL | MWin::HAS_IMAGE_PRESSED | MWin::HAS_IMAGE_MOUSE_OVER |
                              MWin::HAS_IMAGE_DISABLED);
        button.EnableHoverImage(true);
        // Comes last, so anything the setup sent to the owner is not counted.
        s_Heard.clear();
    }
    // Runs while both windows still exist; a press may have left the button with the focus lock or
    // the keyboard focus.
    ~SButtonFixture() { ResetGuiState(); }

    intptr_t Send(uint32_t code) { return button.CallMessageCallback(MakeMWinMessage(code, button.GetId()), 0, 0); }

    MWin owner;
    PushButton button;
};
} // namespace

// Replays message sequences and checks image state and flags after each step. The states seen here
// are 1 normal, 2 pressed, checked or highlighted, and 3 hovered. Image and flags are separate:
// after a click with the mouse still over the button the image is back at 1 while the hovered flag
// stays set, and after the mouse leaves a held button the image is 1 while the pressed flag stays
// set.
TEST(PushButton, MouseTranscriptsShowTheirStates)
{
    struct SStep { uint32_t code; int32_t state; bool pressed; bool hovered; };
    struct SCase { const char* name; bool highlighted; bool hoverImage; std::vector<SStep> steps; };
    const SCase cases[] = {
        {"hover and click", false, true,
         {{MWIN_MOUSE_ENTER, 3, false, true},
          {MWIN_LEFT_DOWN, 2, true, true},
          {MWIN_LEFT_UP, 1, false, true},
          {MWIN_MOUSE_LEAVE, 1, false, false}}},
        // The press takes the keyboard focus, which hovers a button too.
        {"pressed, left, lock released elsewhere", false, true,
         {{MWIN_LEFT_DOWN, 2, true, true},
          {MWIN_MOUSE_LEAVE, 1, true, false},
          {MWIN_FOCUS_LOCK_RELEASED, 1, false, false}}},
        {"up without a press changes nothing", false, true,
         {{MWIN_LEFT_UP, 1, false, false}}},
        {"highlighted keeps state 2", true, false,
         {{MWIN_MOUSE_ENTER, 2, false, true},
          {MWIN_LEFT_DOWN, 2, true, true},
          {MWIN_LEFT_UP, 2, false, true},
          {MWIN_MOUSE_LEAVE, 2, false, false}}},
        {"check box has no hover image", false, false,
         {{MWIN_MOUSE_ENTER, 1, false, true}}},
        // The screen checks the box on the click, which comes before the up.
        {"checked stays checked", false, false,
         {{MWIN_LEFT_DOWN, 2, true, false},
          {0, 2, true, false},
          {MWIN_LEFT_UP, 2, false, false},
          {MWIN_FOCUS_LOCK_RELEASED, 2, false, false}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so no flag, focus or lock carries over from the one before.
        SButtonFixture fixture;
        fixture.button.EnableHoverImage(c.hoverImage);
        fixture.button.SetHighlighted(c.highlighted);
        for (const SStep& step : c.steps) {
            SCOPED_TRACE(step.code);
            // Code 0 is not a message: it marks the step where the box is checked from outside,
            // between the press and the release.
            if (step.code == 0) {
                fixture.button.SetChecked(true);
            } else {
                EXPECT_EQ(fixture.Send(step.code), 1);
            }
            EXPECT_EQ(fixture.button.GetImageState(), step.state);
            EXPECT_EQ((fixture.button.GetFlags() & PushButton::FLAG_PRESSED) != 0, step.pressed);
            EXPECT_EQ((fixture.button.GetFlags() & PushButton::FLAG_HOVERED) != 0, step.hovered);
        }
    }
}

TEST(PushButton, PressHoldsTheFocusLockAndClicksTellTheOwner)
{
    SButtonFixture fixture;
    fixture.Send(MWIN_LEFT_DOWN);
    EXPECT_EQ(MWin::GetFocusLockWindow(), &fixture.button);
    EXPECT_EQ(MWin::GetKeyboardFocus(), &fixture.button);
    fixture.Send(MWIN_LEFT_UP);
    EXPECT_EQ(MWin::GetFocusLockWindow(), nullptr);

    // Drops what the press and release sent, so the list below holds the clicks alone.
    s_Heard.clear();
    fixture.Send(MWIN_LEFT_CLICK);
    fixture.Send(MWIN_LEFT_DOUBLE_CLICK);
    fixture.Send(MWIN_RIGHT_CLICK);
    // Enter clicks; another character is not the button's.
    EXPECT_EQ(fixture.button.CallMessageCallback(MakeMWinMessage(MWIN_CHAR, 0), 271, 0), 1);
    EXPECT_EQ(fixture.button.CallMessageCallback(MakeMWinMessage(MWIN_CHAR, 0), 'a', 0), 0);
    // In sending order: left click, double click, right click, then Enter, which sends the same
    // 0x8020 as a left click. The 'a' returned 0 and adds nothing.
    EXPECT_EQ(s_Heard, (std::vector<uint32_t>{0x8020, 0x8054, 0x8021, 0x8020}));
}

TEST(PushButton, DisabledSwallowsMouseInputButNotFocus)
{
    SButtonFixture fixture;
    fixture.button.SetDisabled(true, true);
    EXPECT_EQ(fixture.button.GetImageState(), 4);
    // While the button is disabled its image stays at 4, whatever state is asked for.
    fixture.button.SetImageState(3);
    EXPECT_EQ(fixture.button.GetImageState(), 4);
    // Swallowed means that the message returns 1 as handled, yet sets no pressed flag, takes no
    // focus lock and tells the owner nothing.
    EXPECT_EQ(fixture.Send(MWIN_LEFT_DOWN), 1);
    EXPECT_EQ(fixture.Send(MWIN_LEFT_CLICK), 1);
    EXPECT_EQ(fixture.button.GetFlags() & PushButton::FLAG_PRESSED, 0u);
    EXPECT_EQ(MWin::GetFocusLockWindow(), nullptr);
    EXPECT_TRUE(s_Heard.empty());
    // Focus still comes and is reported.
    EXPECT_EQ(fixture.Send(MWIN_FOCUS_GAINED), 0);
    EXPECT_EQ(s_Heard, (std::vector<uint32_t>{PushButton::MSG_FOCUS_NOTICE_GAINED}));
    EXPECT_EQ(ScaleColorAlpha(0xFF102030u, 0.3f), 0x4D102030u);
    EXPECT_EQ(ScaleColorAlpha(0x80FFFFFFu, 2.0f), 0xFFFFFFFFu);
}

TEST(StaticText, OffsetTextAndMessages)
{
    MWin owner;
    owner.SetSize(400, 300);
    owner.SetMessageCallback(&OwnerCallback);
    StaticText label(&owner, nullptr, NextControlId(), 0);
    EXPECT_EQ(label.GetTextOffsetY(), 4);
    // A vertical offset of 0 asks the next SetSize to work one out: 41 / 4 gives 10. From then on
    // it is no longer 0, so the height of 80 leaves it alone.
    label.SetTextOffset(4, 0);
    label.SetSize(100, 41);
    EXPECT_EQ(label.GetTextOffsetY(), 10);   // a quarter of the height
    label.SetSize(100, 80);
    EXPECT_EQ(label.GetTextOffsetY(), 10);   // only while it is 0

    label.SetText("Welcome");
    EXPECT_STREQ(label.GetText(), "Welcome");
    EXPECT_EQ(label.GetFullText(), "Welcome");   // no fonts here: shown whole
    label.SetText(nullptr);
    EXPECT_STREQ(label.GetText(), "");
    EXPECT_EQ(label.GetFullText(), "");

    s_Heard.clear();
    const uint32_t hover = MakeMWinMessage(MWIN_HOVER, label.GetId());
    // With tooltips off the label still answers 1, but the hover request does not reach the owner.
    SetGuiToolTipsEnabled(false);
    EXPECT_EQ(label.CallMessageCallback(hover, 0, 0), 1);
    EXPECT_TRUE(s_Heard.empty());
    SetGuiToolTipsEnabled(true);
    EXPECT_EQ(label.CallMessageCallback(hover, 0, 0), 1);
    EXPECT_EQ(label.CallMessageCallback(MakeMWinMessage(MWIN_LEFT_CLICK, 0), 0, 0), 1);
    EXPECT_EQ(s_Heard, (std::vector<uint32_t>{MWIN_HOVER, StaticText::MSG_CLICKED}));

    EXPECT_EQ(label.CallMessageCallback(MakeMWinMessage(MWIN_MOUSE_ENTER, 0), 0, 0), 1);
    EXPECT_TRUE(label.IsMouseOverText());
    label.SetDisabled(true, false);
    EXPECT_EQ(label.CallMessageCallback(MakeMWinMessage(MWIN_LEFT_CLICK, 0), 0, 0), 1);
    // Still the two codes from above: neither the mouse entering nor the click on the disabled
    // label reached the owner.
    EXPECT_EQ(s_Heard.size(), 2u);
}

TEST(StaticText, NodeDrawsTheFittedTextInTheHoverFont)
{
    MWin owner;
    owner.SetSize(400, 300);
    StaticText label(&owner, nullptr, NextControlId(), 0);
    label.SetSize(200, 20);
    label.SetFontName("Plain10");
    label.SetSecondaryFontName("Bold10");
    label.SetTextColor(0xFF204060u);
    label.SetHighlightColor(0x80FFC800u);
    label.SetText("Score");

    // Greyed halves the alpha of text and glow and leaves the colours: 0x80 becomes 0x40, and
    // 0x37, which is 55, becomes 27 or 0x1B. The mouse still selects the secondary font and the
    // highlight colour on a greyed label.
    struct SCase { const char* name; bool over; bool greyed; const char* font; uint32_t colour; uint32_t glow; };
    const SCase cases[] = {
        {"at rest",         false, false, "Plain10", 0xFF204060u, 0x37FFFFFFu},
        {"mouse over",      true,  false, "Bold10",  0x80FFC800u, 0x37FFFFFFu},
        {"greyed, over",    true,  true,  "Bold10",  0x40FFC800u, 0x1BFFFFFFu},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sends its own enter or leave, so the result does not depend on the case
        // before.
        label.CallMessageCallback(MakeMWinMessage(c.over ? MWIN_MOUSE_ENTER : MWIN_MOUSE_LEAVE, 0), 0, 0);
        label.SetGreyed(c.greyed);
        label.SetNodeDirty();
        label.UpdateNodeTree(nullptr, true);
        CMWinNode* node = label.GetNode();
        ASSERT_NE(node, nullptr);
        // The pending state is what UpdateNodeTree has just written, so the test can check it
        // without drawing anything.
        const SMWinNodeState& state = node->GetPendingState();
        EXPECT_EQ(state.text, "Score");
        EXPECT_EQ(state.fontKey, c.font);
        EXPECT_EQ(state.textColor, c.colour);
        EXPECT_EQ(state.fitWithEllipsis, 1u);
        EXPECT_EQ(state.firstGlowOffset, -1);
        EXPECT_EQ(state.firstGlowColor, c.glow);
        // Gives back the reference that GetNode added.
        node->Release();
    }
}

TEST(PushButton, DisabledTextIsDrawnDim)
{
    SButtonFixture fixture;
    fixture.button.SetTextColor(0xFFFFFFFFu);
    for (bool disabled : {false, true}) {
        fixture.button.SetDisabled(disabled, false);
        fixture.button.SetNodeDirty();
        fixture.button.UpdateNodeTree(nullptr, true);
        CMWinNode* node = fixture.button.GetNode();
        ASSERT_NE(node, nullptr);
        // The disabled text keeps its colour at 0.3 of its alpha: 0xFF becomes 0x4D.
        EXPECT_EQ(node->GetPendingState().textColor, disabled ? 0x4DFFFFFFu : 0xFFFFFFFFu);
        node->Release();
    }
}

TEST(ControlText, BoundedBuffersAndMessageClasses)
{
    char text[6] = "xxxxx";
    // The size counts the closing zero, so 6 leaves room for five characters of "1234-abc" and 4
    // for three of "Sundermoor".
    FormatIntoBuffer({text, 6}, "%d-%s", 1234, "abc");
    EXPECT_STREQ(text, "1234-");
    FormatIntoStream({text, 4}, "Sundermoor");
    EXPECT_STREQ(text, "Sun");
    // A size of 0 or below writes nothing, not even a closing zero, so "Sun" survives both calls.
    // A null text with room in the buffer empties it.
    FormatIntoStream({text, 0}, "no");
    FormatIntoBuffer({text, -1}, "%s", "no");
    EXPECT_STREQ(text, "Sun");
    FormatIntoStream({text, 6}, nullptr);
    EXPECT_STREQ(text, "");

    struct SCase { uint32_t code; bool mouse; bool drag; };
    // The codes sit on both sides of the range limits: 0x8004 and 0x801E are mouse input, while
    // 0x8003 and 0x801F are not. Drag codes such as 0x8100 and 0x8102 count as mouse input too.
    const SCase cases[] = {
        {0x8003, false, false}, {0x8004, true, false}, {0x801E, true, false}, {0x801F, false, false},
        {0x8100, true, true},   {0x8102, true, true},  {0x8103, false, false}, {0x8500, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(IsMouseInputMessage(c.code), c.mouse);
        EXPECT_EQ(IsDragMessage(c.code), c.drag);
    }
}

TEST(StaticText, TextFollowsItsWindowWhenAParentMoves)
{
    MWin top;
    top.SetSize(800, 600);
    MWin screen(&top);
    screen.SetSize(400, 300);
    StaticText label(&screen, nullptr, NextControlId(), 0);
    label.SetPosition(20, 30);
    label.SetSize(100, 20);
    label.SetText("Moves");
    // Taken before the move, so the check needs only the shift of 200 and not the label's absolute
    // position.
    const int32_t before = label.GetDrawRect().left;
    screen.SetPosition(200, 100);   // recalculates the subtree
    EXPECT_EQ(label.GetDrawRect().left, before + 200);
    // The text rectangle must follow its window's rectangle and keep the vertical text offset on
    // top of it.
    EXPECT_EQ(label.GetDrawRect().top, label.GetLayoutRect().top + label.GetTextOffsetY());
}
