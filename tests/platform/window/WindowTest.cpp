#include "platform/window/Window.h"

#include "platform/window/MessageParams.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowNative.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace platform;

namespace
{
struct SReceived
{
    uint32_t message;
    uintptr_t wParam;
};

std::vector<SReceived> s_Received;
intptr_t s_CreateAnswer = 0;

intptr_t RecordingProc(SWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    s_Received.push_back({message, wParam});
    if (message == WM_CREATE) {
        return s_CreateAnswer;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Runs without a display: SDL's dummy driver makes windows without drawing,
// and synthetic events stand for the user's input.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(InitializeWindowSystem()) << GetWindowSystemError();
        s_Received.clear();
        s_CreateAnswer = 0;
        m_Window = CreateMainWindow("WindowTest", 100, 50, 640, 480, RecordingProc);
        ASSERT_NE(m_Window, nullptr) << GetWindowSystemError();
        TakeAll();
        s_Received.clear();
    }

    void TearDown() override { ShutdownWindowSystem(); }

    std::vector<SMessage> TakeAll()
    {
        std::vector<SMessage> taken;
        SMessage message;
        while (taken.size() < 1000 && PeekMessage(message, true)) {
            taken.push_back(message);
        }
        return taken;
    }

    SDL_Event MakeEvent(uint32_t type)
    {
        SDL_Event event;
        std::memset(&event, 0, sizeof(event));
        event.type = type;
        return event;
    }

    uint32_t GetWindowId() { return SDL_GetWindowID(GetNativeWindow(m_Window)); }

    void PushMotion(int32_t x, int32_t y, uint32_t buttons = 0)
    {
        SDL_Event event = MakeEvent(SDL_MOUSEMOTION);
        event.motion.windowID = GetWindowId();
        event.motion.x = x;
        event.motion.y = y;
        event.motion.state = buttons;
        SDL_PushEvent(&event);
    }

    void PushButton(uint8_t button, bool pressed, uint8_t clicks, int32_t x, int32_t y)
    {
        SDL_Event event = MakeEvent(pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
        event.button.windowID = GetWindowId();
        event.button.button = button;
        event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = clicks;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    void PushKey(SDL_Keycode keycode, SDL_Scancode scancode, bool pressed, uint16_t modifiers, uint8_t repeat = 0)
    {
        SDL_Event event = MakeEvent(pressed ? SDL_KEYDOWN : SDL_KEYUP);
        event.key.windowID = GetWindowId();
        event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.sym = keycode;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    }

    void PushWindowEvent(uint8_t windowEvent)
    {
        SDL_Event event = MakeEvent(SDL_WINDOWEVENT);
        event.window.windowID = GetWindowId();
        event.window.event = windowEvent;
        SDL_PushEvent(&event);
    }

    SWindow* m_Window = nullptr;
};
} // namespace

TEST_F(WindowTest, CreationAndDestructionReachTheWindowProcedure)
{
    s_Received.clear();
    SWindow* second = CreateMainWindow("second", 0, 0, 320, 200, RecordingProc);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(s_Received.size(), 1u);
    EXPECT_EQ(s_Received[0].message, WM_CREATE);   // before CreateMainWindow returned

    PostMessage(second, WM_USER + 1, 0, 0);
    DestroyMainWindow(second);
    ASSERT_EQ(s_Received.size(), 2u);
    EXPECT_EQ(s_Received[1].message, WM_DESTROY);
    EXPECT_FALSE(IsWindowAlive(second));
    // Its queued message went with it, and a late one is dropped unheard.
    EXPECT_TRUE(TakeAll().empty());
    SMessage stale;
    stale.window = second;
    stale.message = WM_USER + 2;
    EXPECT_EQ(DispatchMessage(stale), 0);
    EXPECT_EQ(s_Received.size(), 2u);
    DestroyMainWindow(second);   // a second destroy does nothing
    EXPECT_EQ(s_Received.size(), 2u);
}

TEST_F(WindowTest, RefusedCreateGivesNoWindow)
{
    s_CreateAnswer = -1;
    EXPECT_EQ(CreateMainWindow("refused", 0, 0, 320, 200, RecordingProc), nullptr);
    EXPECT_FALSE(GetWindowSystemError().empty());
    EXPECT_EQ(CreateMainWindow("no size", 0, 0, 0, 200, RecordingProc), nullptr);
}

TEST_F(WindowTest, CloseThroughTheDefaultProcedureDestroysTheWindow)
{
    PostMessage(m_Window, WM_CLOSE, 0, 0);
    for (const SMessage& message : TakeAll()) {
        DispatchMessage(message);
    }
    ASSERT_EQ(s_Received.size(), 2u);
    EXPECT_EQ(s_Received[0].message, WM_CLOSE);
    EXPECT_EQ(s_Received[1].message, WM_DESTROY);
    EXPECT_FALSE(IsWindowAlive(m_Window));
}

TEST_F(WindowTest, QuitComesAfterTheQueueIsDrainedAndOnlyOnce)
{
    PostMessage(m_Window, WM_USER + 1, 0, 0);
    PostQuitMessage(3);
    PostMessage(m_Window, WM_USER + 2, 0, 0);

    SMessage message;
    ASSERT_TRUE(PeekMessage(message, false));
    EXPECT_EQ(message.message, WM_USER + 1);   // looking does not take it
    const std::vector<SMessage> taken = TakeAll();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].message, WM_USER + 1);
    EXPECT_EQ(taken[1].message, WM_USER + 2);
    EXPECT_EQ(taken[2].message, WM_QUIT);
    EXPECT_EQ(taken[2].wParam, 3u);
    EXPECT_EQ(taken[2].window, nullptr);
    EXPECT_FALSE(PeekMessage(message, true));
}

TEST_F(WindowTest, MouseInputArrivesAsMouseMessages)
{
    PushMotion(10, 20);
    PushMotion(11, 21);                 // still waiting moves merge into one
    PushMotion(-3, 5);                  // captured pointers leave the window
    PushButton(SDL_BUTTON_LEFT, true, 1, 30, 40);
    PushButton(SDL_BUTTON_LEFT, false, 1, 30, 40);
    PushButton(SDL_BUTTON_LEFT, true, 2, 30, 40);
    PushButton(SDL_BUTTON_LEFT, false, 2, 30, 40);
    PushButton(SDL_BUTTON_RIGHT, true, 1, 1, 2);

    const std::vector<SMessage> taken = TakeAll();
    struct SExpected { uint32_t message; uintptr_t wParam; int16_t x; int16_t y; };
    const SExpected expected[] = {
        {WM_MOUSEMOVE,     0,          -3, 5},
        {WM_LBUTTONDOWN,   MK_LBUTTON, 30, 40},
        {WM_LBUTTONUP,     0,          30, 40},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, 30, 40},
        {WM_LBUTTONUP,     0,          30, 40},
        {WM_RBUTTONDOWN,   MK_RBUTTON, 1,  2},
    };
    ASSERT_EQ(taken.size(), std::size(expected));
    for (size_t i = 0; i < taken.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(taken[i].window, m_Window);
        EXPECT_EQ(taken[i].message, expected[i].message);
        EXPECT_EQ(taken[i].wParam, expected[i].wParam);
        EXPECT_EQ(GetXLParam(taken[i].lParam), expected[i].x);
        EXPECT_EQ(GetYLParam(taken[i].lParam), expected[i].y);
    }
}

TEST_F(WindowTest, WheelTurnsInTwentiethsOfANotchAtTheScreenPosition)
{
    struct SCase { const char* name; int32_t y; float preciseY; uint32_t direction; int16_t delta; };
    const SCase cases[] = {
        {"one notch away",   1,  1.0f,  SDL_MOUSEWHEEL_NORMAL,  120},
        {"one notch back",   -1, -1.0f, SDL_MOUSEWHEEL_NORMAL,  -120},
        {"flipped",          1,  1.0f,  SDL_MOUSEWHEEL_FLIPPED, -120},
        {"half a notch",     0,  0.5f,  SDL_MOUSEWHEEL_NORMAL,  60},
        {"two notches",      2,  2.0f,  SDL_MOUSEWHEEL_NORMAL,  240},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Event event = MakeEvent(SDL_MOUSEWHEEL);
        event.wheel.windowID = GetWindowId();
        event.wheel.y = c.y;
        event.wheel.preciseY = c.preciseY;
        event.wheel.direction = c.direction;
        event.wheel.mouseX = 10;
        event.wheel.mouseY = 20;
        SDL_PushEvent(&event);
        const std::vector<SMessage> taken = TakeAll();
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].message, WM_MOUSEWHEEL);
        EXPECT_EQ(GetWheelDeltaWParam(taken[0].wParam), c.delta);
        // The window's corner is at (100, 50) on the screen.
        EXPECT_EQ(GetXLParam(taken[0].lParam), 110);
        EXPECT_EQ(GetYLParam(taken[0].lParam), 70);
    }
}

TEST_F(WindowTest, KeysArriveWithTheCharactersTheyType)
{
    PushKey(SDLK_LCTRL, SDL_SCANCODE_LCTRL, true, KMOD_LCTRL);
    PushKey(SDLK_a, SDL_SCANCODE_A, true, KMOD_LCTRL);
    PushKey(SDLK_a, SDL_SCANCODE_A, false, KMOD_LCTRL);
    PushKey(SDLK_LCTRL, SDL_SCANCODE_LCTRL, false, KMOD_NONE);
    PushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, true, KMOD_NONE);
    PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, true, KMOD_LALT);
    PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, false, KMOD_LALT);

    const std::vector<SMessage> taken = TakeAll();
    struct SExpected { uint32_t message; uintptr_t wParam; };
    const SExpected expected[] = {
        {WM_KEYDOWN,    VK_CONTROL},
        {WM_KEYDOWN,    'A'},
        {WM_CHAR,       0x01},        // Ctrl+A types the control character
        {WM_KEYUP,      'A'},
        {WM_KEYUP,      VK_CONTROL},
        {WM_KEYDOWN,    VK_BACK},
        {WM_CHAR,       0x08},
        {WM_SYSKEYDOWN, VK_RETURN},   // Alt+Enter types nothing
        {WM_SYSKEYUP,   VK_RETURN},
    };
    ASSERT_EQ(taken.size(), std::size(expected));
    for (size_t i = 0; i < taken.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(taken[i].message, expected[i].message);
        EXPECT_EQ(taken[i].wParam, expected[i].wParam);
    }
    const uint32_t upBits = uint32_t(taken[3].lParam);
    EXPECT_NE(upBits & KF_UP_BIT, 0u);
    EXPECT_NE(upBits & KF_REPEAT_BIT, 0u);
    EXPECT_NE(uint32_t(taken[7].lParam) & KF_ALTDOWN_BIT, 0u);
}

TEST_F(WindowTest, KeyStateFollowsTheMessagesTaken)
{
    PushKey(SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, true, KMOD_RSHIFT);
    PushKey(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, true, KMOD_SHIFT);
    PushKey(SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, false, KMOD_LSHIFT);

    SMessage message;
    EXPECT_FALSE(IsKeyDown(VK_SHIFT));
    ASSERT_TRUE(PeekMessage(message, false));
    EXPECT_FALSE(IsKeyDown(VK_SHIFT));   // only looked at, not taken
    ASSERT_TRUE(PeekMessage(message, true));
    EXPECT_TRUE(IsKeyDown(VK_SHIFT));
    ASSERT_TRUE(PeekMessage(message, true));
    ASSERT_TRUE(PeekMessage(message, true));
    // The left shift is still held after the right one came up.
    EXPECT_TRUE(IsKeyDown(VK_SHIFT));
    EXPECT_TRUE(IsKeyDown(VK_LSHIFT));
    EXPECT_FALSE(IsKeyDown(VK_RSHIFT));

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    const std::vector<SMessage> taken = TakeAll();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].message, WM_ACTIVATEAPP);
    EXPECT_EQ(taken[0].wParam, 0u);
    EXPECT_EQ(taken[1].message, WM_KILLFOCUS);
    // Keys let go in another program never come back up here.
    EXPECT_FALSE(IsKeyDown(VK_SHIFT));
}

TEST_F(WindowTest, TextBecomesLatin1Characters)
{
    SDL_Event event = MakeEvent(SDL_TEXTINPUT);
    event.text.windowID = GetWindowId();
    // 'a', e acute, the euro sign (outside Latin-1), a broken sequence, 'b'.
    std::strcpy(event.text.text, "a\xC3\xA9\xE2\x82\xAC\xC3" "b");
    SDL_PushEvent(&event);
    const std::vector<SMessage> taken = TakeAll();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].message, WM_CHAR);
    EXPECT_EQ(taken[0].wParam, uintptr_t('a'));
    EXPECT_EQ(taken[1].wParam, 0xE9u);
    EXPECT_EQ(taken[2].wParam, uintptr_t('b'));
}

TEST_F(WindowTest, CloseRequestsBecomeOneCloseMessage)
{
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit = MakeEvent(SDL_QUIT);
    SDL_PushEvent(&quit);
    const std::vector<SMessage> taken = TakeAll();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, WM_CLOSE);
    EXPECT_EQ(taken[0].window, m_Window);
}

TEST(Monitors, PointFindsItsMonitorOrTheNearest)
{
    std::vector<SMonitor> monitors(2);
    monitors[0].area = {0, 0, 1920, 1080};
    monitors[1].area = {1920, 0, 3200, 1024};
    struct SCase { const char* name; int32_t x; int32_t y; bool nearest; int expected; };
    const SCase cases[] = {
        {"first",                  5,    5,    false, 0},
        {"second's corner",        1920, 0,    false, 1},
        {"right edge is outside",  3200, 10,   false, -1},
        {"below the second",       3000, 1100, false, -1},
        {"below, nearest",         3000, 1100, true,  1},
        {"left of all, nearest",   -50,  100,  true,  0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SMonitor* found = MonitorFromPoint(monitors, c.x, c.y, c.nearest);
        if (c.expected < 0) {
            EXPECT_EQ(found, nullptr);
        } else {
            EXPECT_EQ(found, &monitors[size_t(c.expected)]);
        }
    }
    EXPECT_EQ(MonitorFromPoint({}, 0, 0, true), nullptr);
}
