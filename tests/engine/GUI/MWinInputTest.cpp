#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinMessages.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include "platform/window/WindowMessages.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// What one window answers: by code, else the default.
struct SScript
{
    std::string name;
    std::map<uint32_t, intptr_t> answers;
    intptr_t otherwise = 0;
    uintptr_t lastParam = 0;
    uintptr_t lastData = 0;
};

std::map<const MWin*, SScript> g_Scripts;
std::vector<std::string> g_Transcript;

// "name code low-half" for each message a window's callback receives.
intptr_t RecordAndAnswer(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    SScript& script = g_Scripts[window];
    char line[96];
    std::snprintf(line, sizeof(line), "%s %04x %u", script.name.c_str(), unsigned(message >> 16),
                  unsigned(message & 0xFFFF));
    g_Transcript.push_back(line);
    script.lastParam = param;
    script.lastData = data;
    const auto found = script.answers.find(message >> 16);
    return found != script.answers.end() ? found->second : script.otherwise;
}

intptr_t Point(int32_t x, int32_t y)
{
    return intptr_t((uint32_t(uint16_t(y)) << 16) | uint16_t(x));
}

// An 800 x 600 screen: the shell's anchor window with
//   E (0,0 70x50, under A), A (10,10 50x20), B (100,10), C (200,10),
//   P (300,100 200x200) holding the mouse-transparent T (10,10 100x100)
//   holding K (10,10 20x20), and Q (550,350 200x200) holding the
//   draggable D (50,50 50x50).
// A answers everything; B takes the move but not enter or hover; C, K and
// T answer nothing; P, E, Q and D answer everything.
struct SScreen
{
    CEmptyGameShell shell;
    MWin* anchor = nullptr;
    std::unique_ptr<MWin> e, a, b, c, p, t, k, q, d;

    SScreen()
    {
        ResetGuiState();
        g_Scripts.clear();
        g_Transcript.clear();
        anchor = shell.GetRootWindow();
        anchor->SetSize(800, 600);
        Script(anchor, "anchor", 0, {}, 0);
        e = Make(anchor, "E", 30, 0, 0, 70, 50, {}, 1);
        a = Make(anchor, "A", 11, 10, 10, 50, 20, {}, 1);
        b = Make(anchor, "B", 12, 100, 10, 50, 20, {{0x8001, 0}, {0x8500, 0}}, 1);
        c = Make(anchor, "C", 13, 200, 10, 50, 20, {}, 0);
        p = Make(anchor, "P", 20, 300, 100, 200, 200, {}, 1);
        t = Make(p.get(), "T", 21, 10, 10, 100, 100, {}, 0);
        t->SetMouseTransparent(true);
        k = Make(t.get(), "K", 22, 10, 10, 20, 20, {}, 0);
        q = Make(anchor, "Q", 40, 550, 350, 200, 200, {}, 1);
        d = Make(q.get(), "D", 41, 50, 50, 50, 50, {}, 1);
        d->SetDraggable(true);
    }

    ~SScreen()
    {
        // Children before their parents; the shell deletes the anchor.
        k.reset();
        t.reset();
        d.reset();
    }

    static void Script(MWin* window, const char* name, uint16_t id, std::map<uint32_t, intptr_t> answers,
                       intptr_t otherwise)
    {
        window->SetName(name);
        window->SetId(id);
        window->SetMessageCallback(&RecordAndAnswer);
        g_Scripts[window] = {name, std::move(answers), otherwise, 0, 0};
    }

    static std::unique_ptr<MWin> Make(MWin* parent, const char* name, uint16_t id, int32_t x, int32_t y,
                                      uint16_t width, uint16_t height, std::map<uint32_t, intptr_t> answers,
                                      intptr_t otherwise)
    {
        auto window = std::make_unique<MWin>(parent);
        window->SetPosition(x, y);
        window->SetSize(width, height);
        Script(window.get(), name, id, std::move(answers), otherwise);
        return window;
    }

    void Move(int32_t x, int32_t y, uintptr_t keys = 0)
    {
        shell.HandleWindowMessage(nullptr, platform::WM_MOUSEMOVE, keys, Point(x, y));
    }
    void LeftDown(int32_t x, int32_t y)
    {
        shell.HandleWindowMessage(nullptr, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, Point(x, y));
    }
    void LeftUp(int32_t x, int32_t y) { shell.HandleWindowMessage(nullptr, platform::WM_LBUTTONUP, 0, Point(x, y)); }

    // The transcript since the last call, keeping only the given codes (all without).
    static std::vector<std::string> Take(const std::vector<std::string>& codes = {})
    {
        std::vector<std::string> kept;
        for (const std::string& line : g_Transcript) {
            const std::string code = line.substr(line.find(' ') + 1, 4);
            if (codes.empty() || std::find(codes.begin(), codes.end(), code) != codes.end()) {
                kept.push_back(line);
            }
        }
        g_Transcript.clear();
        return kept;
    }
};

using SLines = std::vector<std::string>;
} // namespace

// The hover walk: enter, hover and the move itself climb from the window
// under the mouse until one answers; the old hover window is told it was
// left; a window that answers nothing never becomes the hover window; a
// mouse-transparent window is never found and never gets the move itself.
TEST(MWinInput, MouseMovesTellEnterLeaveAndHoverUpTheTree)
{
    SScreen screen;
    struct SStep { const char* name; int32_t x, y; SLines lines; MWin* hover; };
    const SStep steps[] = {
        {"onto A, which takes enter and hover", 20, 15,
         {"A 8001 11", "A 8500 11"}, screen.a.get()},
        {"A to B: A left, B entered, B takes only the move", 110, 15,
         {"A 8002 11", "B 8001 12", "B 8500 12", "B 8004 0", "anchor 8500 0"}, screen.b.get()},
        {"within B: no second enter", 111, 15,
         {"B 8500 12", "B 8004 0", "anchor 8500 0"}, screen.b.get()},
        {"onto C, which answers nothing: the climb runs off the top", 210, 15,
         {"B 8002 12", "C 8001 13", "C 8500 13", "C 8004 0", "anchor 8001 0", "anchor 8500 0", "anchor 8004 0",
          "anchor 8500 0", "anchor 8004 0"}, nullptr},
        {"within C: entered again", 211, 15,
         {"C 8001 13", "C 8500 13", "C 8004 0", "anchor 8001 0", "anchor 8500 0", "anchor 8004 0",
          "anchor 8500 0", "anchor 8004 0"}, nullptr},
        {"onto K inside the transparent T: T gets no move, P takes it", 325, 125,
         {"K 8001 22", "K 8500 22", "K 8004 0", "T 8001 21", "T 8500 21", "P 8001 20", "P 8500 20"},
         screen.p.get()},
        {"onto T beside K: T is never found, P is", 350, 150,
         {"P 8500 20", "P 8004 0"}, screen.p.get()},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        screen.Move(step.x, step.y);
        EXPECT_EQ(SScreen::Take(), step.lines);
        EXPECT_EQ(MWin::GetHoverWindow(), step.hover);
    }
    // Each window gets its enter with the point in its own coordinates, and
    // its leave with the address of its local rectangle.
    EXPECT_EQ(g_Scripts[screen.p.get()].lastData, uintptr_t(Point(50, 50)));
    screen.Move(20, 15);
    EXPECT_EQ(g_Scripts[screen.p.get()].lastParam, reinterpret_cast<uintptr_t>(&screen.p->GetLocalRect()));
}

// The click needs the release within 4 pixels of the press on both axes;
// the window under the mouse gets the click and the up in its coordinates.
TEST(MWinInput, AClickNeedsTheReleaseWithinFourPixels)
{
    struct SCase { const char* name; int32_t upX, upY; SLines lines; };
    const SCase cases[] = {
        {"4 pixels right", 24, 15, {"A 8012 0", "A 8006 0", "A 800e 0"}},
        {"4 pixels up and left", 16, 11, {"A 8012 0", "A 8006 0", "A 800e 0"}},
        {"5 pixels right", 25, 15, {"A 8012 0", "A 800e 0"}},
        {"5 pixels down", 20, 20, {"A 8012 0", "A 800e 0"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SScreen screen;
        screen.LeftDown(20, 15);
        screen.LeftUp(c.upX, c.upY);
        EXPECT_EQ(SScreen::Take({"8012", "8006", "800e"}), c.lines);
        EXPECT_EQ(g_Scripts[screen.a.get()].lastData, uintptr_t(Point(c.upX - 10, c.upY - 10)));
    }
}

// With a focus lock, input outside the lock window tells it 0x8040 with the
// incoming arguments, releases the lock and is then routed as usual; input
// inside is routed within the lock window. A hidden window takes no lock.
TEST(MWinInput, AFocusLockKeepsInputInsideUntilAClickOutside)
{
    SScreen screen;
    ASSERT_EQ(MWin::LockFocus(screen.a.get()), nullptr);
    EXPECT_EQ(MWin::FindFocusLockWindow(screen.anchor), screen.a.get());
    EXPECT_NE(screen.anchor->GetStateFlags() & MWin::STATE_FOCUS_LOCK_CHAIN, 0u);

    screen.LeftDown(110, 15);
    EXPECT_EQ(SScreen::Take({"8040", "8012"}), (SLines{"A 8040 0", "B 8012 0"}));
    EXPECT_EQ(g_Scripts[screen.a.get()].lastData, uintptr_t(Point(110, 15)));
    EXPECT_EQ(MWin::GetFocusLockWindow(), nullptr);
    EXPECT_EQ(screen.anchor->GetStateFlags() & MWin::STATE_FOCUS_LOCK_CHAIN, 0u);
    screen.LeftUp(110, 15);

    // Inside: the walk starts at the lock window and K, under the mouse, hears first.
    MWin::LockFocus(screen.p.get());
    SScreen::Take();
    screen.LeftDown(325, 125);
    EXPECT_EQ(SScreen::Take({"8040", "8012"}), (SLines{"K 8012 0", "P 8012 0"}));
    EXPECT_EQ(MWin::GetFocusLockWindow(), screen.p.get());
    EXPECT_EQ(g_Scripts[screen.k.get()].lastData, uintptr_t(Point(5, 5)));
    screen.LeftUp(325, 125);

    CTestLog log;
    screen.c->Hide();
    EXPECT_EQ(MWin::LockFocus(screen.c.get()), nullptr);
    EXPECT_EQ(MWin::GetFocusLockWindow(), screen.p.get());
    EXPECT_NE(log.Read().find("Unable to lock focus for hidden windows."), std::string::npos);

    // Hiding the lock window, or a window above it, lets the lock go.
    screen.p->Hide();
    EXPECT_EQ(MWin::GetFocusLockWindow(), nullptr);
    EXPECT_EQ(screen.anchor->GetStateFlags() & MWin::STATE_FOCUS_LOCK_CHAIN, 0u);
}

// Moving with the button held over a draggable window starts its drag (its
// owner is told), the drag moves keep the grab point under the cursor, and
// the drop tells the window under it which window was dropped and sends the
// dragged one home.
TEST(MWinInput, DragAndDropThroughTheShell)
{
    SScreen screen;
    screen.Move(610, 410);
    screen.LeftDown(610, 410);
    screen.Move(620, 420, platform::MK_LBUTTON);
    ASSERT_EQ(MWin::GetDraggedWindow(), screen.d.get());
    EXPECT_EQ(screen.d->GetParent(), screen.anchor);
    EXPECT_EQ(screen.d->GetX(), 600);   // the grab point stays under the cursor

    screen.Move(650, 430, platform::MK_LBUTTON);
    EXPECT_EQ(screen.d->GetX(), 630);
    EXPECT_EQ(screen.d->GetY(), 410);
    screen.LeftUp(650, 430);
    EXPECT_EQ(SScreen::Take({"8100", "8101", "8102"}), (SLines{"D 8100 0", "Q 8100 41", "Q 8102 41"}));
    EXPECT_EQ(MWin::GetDraggedWindow(), nullptr);
    EXPECT_EQ(screen.d->GetParent(), screen.q.get());
    EXPECT_EQ(screen.d->GetX(), 50);
    EXPECT_EQ(screen.d->GetY(), 50);
}

// Hiding the window under the cursor tells it it was left and sends a fresh
// move, so the window now under the cursor is entered.
TEST(MWinInput, HidingTheWindowUnderTheCursorEntersTheOneBelow)
{
    SScreen screen;
    screen.Move(20, 15);
    SScreen::Take();
    screen.a->Hide();
    EXPECT_EQ(SScreen::Take(), (SLines{"A 8002 11", "A 8002 11", "E 8001 30", "E 8500 30"}));
    EXPECT_EQ(MWin::GetHoverWindow(), screen.e.get());
    // The fresh move carries the anchor's rectangle as its param.
    EXPECT_EQ(g_Scripts[screen.e.get()].lastParam, reinterpret_cast<uintptr_t>(&screen.anchor->GetLocalRect()));
}

// Under a hover hold (windows hidden only for a picture of the screen) the
// hiding sends no fresh move: the window under the cursor stays hovered.
TEST(MWinInput, AHoverHoldKeepsTheHoverWhenTheWindowUnderTheCursorHides)
{
    SScreen screen;
    screen.Move(20, 15);
    SScreen::Take();
    {
        const MWin::CHoverRefreshHold hold;
        screen.a->Hide();
    }
    const SLines lines = SScreen::Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("E 8001 30")), 0) << lines.size();
    EXPECT_EQ(MWin::GetHoverWindow(), screen.a.get());
}

// A capture window takes the mouse in its own coordinates before the tree;
// the wheel reaches a window itself only with a user value; a busy shell
// routes nothing.
TEST(MWinInput, CaptureWheelAndBusyShell)
{
    SScreen screen;
    EXPECT_EQ(MWin::SetMouseCaptureWindow(screen.c.get()), nullptr);
    screen.Move(500, 500);
    EXPECT_EQ(SScreen::Take(), (SLines{"C 8004 13"}));
    EXPECT_EQ(g_Scripts[screen.c.get()].lastData, uintptr_t(Point(300, 490)));
    EXPECT_TRUE(MWin::ReleaseMouseCapture());
    EXPECT_FALSE(MWin::ReleaseMouseCapture());

    const uint32_t wheel = MakeMWinMessage(MWIN_WHEEL, 0);
    EXPECT_EQ(RouteMessage(screen.c.get(), wheel, 120u << 16, uintptr_t(Point(5, 5))), 0);
    EXPECT_TRUE(SScreen::Take().empty());
    screen.c->SetUserValue(1);
    RouteMessage(screen.c.get(), wheel, 120u << 16, uintptr_t(Point(5, 5)));
    EXPECT_EQ(SScreen::Take(), (SLines{"C 8016 13"}));

    SetBasicGameShell(&screen.shell);
    screen.shell.SetBusy(true);
    EXPECT_EQ(RouteMessage(screen.anchor, MakeMWinMessage(MWIN_MOUSE_MOVE, 0), 0, uintptr_t(Point(20, 15))), 0);
    EXPECT_TRUE(SScreen::Take().empty());
    screen.shell.SetBusy(false);
    SetBasicGameShell(nullptr);
}

// Application messages reach the tree with the message number as code and
// both words whole: they may carry addresses. A broadcast reaches the listed
// windows that are shown and not closing.
TEST(MWinInput, ApplicationMessagesCarryAddressesWhole)
{
    SScreen screen;
    int payload = 0;
    const uintptr_t address = reinterpret_cast<uintptr_t>(&payload);
    screen.shell.HandleWindowMessage(nullptr, platform::WM_USER + 3, address, intptr_t(address + 8));
    // Unanswered by the anchor, it is offered to the tree, the last child
    // first and depth first, until D answers.
    EXPECT_EQ(SScreen::Take(), (SLines{"anchor 0403 0", "D 0403 41"}));
    EXPECT_EQ(g_Scripts[screen.anchor].lastParam, address);
    EXPECT_EQ(g_Scripts[screen.anchor].lastData, address + 8);

    screen.Move(700, 50);   // away from T: its hiding sends nothing
    screen.t->Hide();
    SScreen::Take();
    MWinList first(screen.a.get());
    MWinList second(screen.k.get());   // under the hidden T
    MWinList third(screen.c.get());
    KVLinkedList* head = nullptr;
    for (MWinList* node : {&first, &second, &third}) {
        node->AppendTo(&head);
    }
    BroadcastToList(&first, MakeMWinMessage(0x8023, 7), 1, 2);
    EXPECT_EQ(SScreen::Take(), (SLines{"A 8023 7", "C 8023 7"}));
}
