#include "engine/Shell/BasicGameShell.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include "platform/window/InputEvents.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/ToolTipWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
struct SGuiMessage
{
    uint32_t number;
    uint32_t first;
    uint32_t second;
};

std::vector<SGuiMessage> g_Sent;

intptr_t RecordMessage(MWin*, uint32_t message, uintptr_t param, uintptr_t data)
{
    g_Sent.push_back({message >> 16, uint32_t(param), uint32_t(data)});
    return 0;
}

// The engine shell with the game's operations left empty, its root window
// recording what the GUI receives.
class CTestShell : public CEmptyGameShell
{
public:
    CTestShell()
    {
        g_Sent.clear();
        GetRootWindow()->SetMessageCallback(&RecordMessage);
    }

    void SetTime(uint32_t hours, uint32_t minutes, float seconds)
    {
        m_TimeInGameHours = hours;
        m_TimeInGameMinutes = minutes;
        m_TimeInGameSeconds = seconds;
    }
};

intptr_t Position(int32_t x, int32_t y)
{
    return intptr_t((uint32_t(uint16_t(y)) << 16) | uint16_t(x));
}

std::vector<uint32_t> SentNumbers()
{
    std::vector<uint32_t> numbers;
    for (const SGuiMessage& message : g_Sent) {
        numbers.push_back(message.number);
    }
    return numbers;
}
} // namespace

TEST(BasicGameShell, TimeInGameCarriesSecondsAndMinutes)
{
    struct SCase
    {
        const char* name;
        uint32_t hours, minutes;
        float seconds, add;
        uint32_t wantHours, wantMinutes;
        float wantSeconds;
    };
    const SCase cases[] = {
        {"below a minute", 0, 0, 10.0f, 5.0f, 0, 0, 15.0f},
        {"fraction kept across the minute", 0, 0, 59.5f, 1.0f, 0, 1, 0.5f},
        {"minute carries into the hour", 2, 59, 59.0f, 1.0f, 3, 0, 0.0f},
        {"long frame spans minutes", 0, 0, 30.0f, 150.25f, 0, 3, 0.25f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestShell shell;
        shell.SetTime(c.hours, c.minutes, c.seconds);
        shell.AddTimeInGame(c.add);
        uint32_t hours = 0;
        uint32_t minutes = 0;
        float seconds = 0.0f;
        shell.GetTimeInGame(hours, minutes, seconds);
        EXPECT_EQ(hours, c.wantHours);
        EXPECT_EQ(minutes, c.wantMinutes);
        EXPECT_NEAR(seconds, c.wantSeconds, 1e-4f);
    }
}

TEST(BasicGameShell, FrameTimeIsZeroUntilTheTimerIsReset)
{
    CTestShell shell;
    EXPECT_EQ(shell.GetFrameTime(), 0.0f);
    shell.ResetTimer();
    shell.GetFrameTime();
    shell.SetTimeScale(0.0f);
    EXPECT_EQ(shell.GetFrameTime(), 0.0f);
}

TEST(BasicGameShell, FixedFrameTimeStepsEveryFrameAlike)
{
    CTestShell shell;
    shell.SetFixedFrameTime(0.02f);
    // Not before the timer runs, as the real frame time.
    EXPECT_EQ(shell.GetFrameTime(), 0.0f);
    shell.ResetTimer();
    EXPECT_EQ(shell.GetFrameTime(), 0.02f);
    EXPECT_EQ(shell.GetFrameTime(), 0.02f);
    shell.SetTimeScale(0.5f);
    EXPECT_EQ(shell.GetFrameTime(), 0.01f);
    // A negative time is none: the real time comes back.
    shell.SetFixedFrameTime(-1.0f);
    EXPECT_EQ(shell.GetFixedFrameTime(), 0.0f);
}

TEST(BasicGameShell, WheelSendsOnceANotchHasGathered)
{
    CTestShell shell;
    // A window hears the wheel itself only with a user value.
    shell.GetRootWindow()->SetUserValue(1);
    auto wheel = [&shell](int16_t amount) {
        shell.HandleWindowMessage(nullptr, platform::WM_MOUSEWHEEL, uintptr_t(uint16_t(amount)) << 16, 0);
    };
    wheel(40);
    wheel(40);
    EXPECT_TRUE(g_Sent.empty());
    wheel(40);
    ASSERT_EQ(g_Sent.size(), 1u);
    EXPECT_EQ(g_Sent[0].number, uint32_t(CBasicGameShell::GUI_WHEEL));
    EXPECT_EQ(int16_t(g_Sent[0].first >> 16), 120);

    // A turn the other way starts afresh instead of cancelling.
    g_Sent.clear();
    wheel(80);
    wheel(-40);
    EXPECT_TRUE(g_Sent.empty());
    EXPECT_EQ(shell.GetMouseWheelDelta(), -40);
}

TEST(BasicGameShell, ClickNeedsTheReleaseNearThePress)
{
    struct SCase
    {
        const char* name;
        int32_t releaseX, releaseY;
        std::vector<uint32_t> afterRelease;
    };
    const SCase cases[] = {
        {"within 5 pixels", 104, 96, {CBasicGameShell::GUI_LEFT_CLICK, CBasicGameShell::GUI_LEFT_UP,
                                      CBasicGameShell::GUI_MOUSE_MOVE}},
        {"5 pixels away", 105, 100, {CBasicGameShell::GUI_LEFT_UP, CBasicGameShell::GUI_MOUSE_MOVE}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestShell shell;
        shell.HandleWindowMessage(nullptr, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, Position(100, 100));
        EXPECT_EQ(SentNumbers(), (std::vector<uint32_t>{CBasicGameShell::GUI_LEFT_DOWN,
                                                         CBasicGameShell::GUI_MOUSE_MOVE}));
        g_Sent.clear();
        shell.HandleWindowMessage(nullptr, platform::WM_LBUTTONUP, 0, Position(c.releaseX, c.releaseY));
        EXPECT_EQ(SentNumbers(), c.afterRelease);
        ASSERT_FALSE(g_Sent.empty());
        EXPECT_EQ(g_Sent.back().second, uint32_t(Position(c.releaseX, c.releaseY)));
    }
}

TEST(BasicGameShell, MovesToTheSamePlaceAndInputWhileInactiveSendNothing)
{
    CTestShell shell;
    shell.HandleWindowMessage(nullptr, platform::WM_MOUSEMOVE, 0, Position(10, 20));
    ASSERT_EQ(SentNumbers(), (std::vector<uint32_t>{CBasicGameShell::GUI_MOUSE_MOVE}));
    shell.HandleWindowMessage(nullptr, platform::WM_MOUSEMOVE, 0, Position(10, 20));
    EXPECT_EQ(g_Sent.size(), 1u);

    g_Sent.clear();
    shell.HandleWindowMessage(nullptr, platform::WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(shell.HandleWindowMessage(nullptr, platform::WM_LBUTTONDOWN, 0, Position(1, 1)), 0);
    shell.HandleWindowMessage(nullptr, platform::WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(g_Sent.empty());
}

TEST(BasicGameShell, KeysTranslateAndApplicationMessagesPassThrough)
{
    struct SCase
    {
        uint32_t virtualKey;
        uint32_t key;
    };
    const SCase cases[] = {
        {platform::VK_BACK, 257}, {platform::VK_ESCAPE, 256}, {platform::VK_RETURN, 271},
        {platform::VK_F1, 272},   {platform::VK_F12, 283},    {platform::VK_DELETE, 270},
        {'A', CBasicGameShell::GUI_KEY_NONE},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CBasicGameShell::TranslateVirtualKey(c.virtualKey), c.key) << c.virtualKey;
    }

    CTestShell shell;
    shell.HandleWindowMessage(nullptr, platform::WM_KEYDOWN, 'A', 0);
    ASSERT_EQ(g_Sent.size(), 1u);
    EXPECT_EQ(g_Sent[0].number, uint32_t(CBasicGameShell::GUI_KEY_DOWN));
    EXPECT_EQ(g_Sent[0].first & 0xFFFF, uint32_t('A'));   // untranslated keys travel as themselves

    g_Sent.clear();
    shell.HandleWindowMessage(nullptr, platform::WM_USER + 5, 7, 9);
    ASSERT_EQ(g_Sent.size(), 1u);
    EXPECT_EQ(g_Sent[0].number, uint32_t(platform::WM_USER + 5));
    EXPECT_EQ(g_Sent[0].first, 7u);
    EXPECT_EQ(g_Sent[0].second, 9u);
}

// While input is blocked the window procedure drops mouse and keyboard
// messages and lets the others through.
TEST(BasicGameShell, ABlockedInputDropsMouseAndKeysOnly)
{
    CTestShell shell;
    shell.SetInputBlocked(1);
    EXPECT_EQ(shell.IsInputBlocked(), 1);
    shell.HandleWindowMessage(nullptr, platform::WM_MOUSEMOVE, 0, Position(3, 4));
    shell.HandleWindowMessage(nullptr, platform::WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(g_Sent.empty());
    shell.HandleWindowMessage(nullptr, platform::WM_USER + 5, 0, 0);
    EXPECT_EQ(g_Sent.size(), 1u);
    shell.SetInputBlocked(0);
    shell.HandleWindowMessage(nullptr, platform::WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(g_Sent.size(), 2u);
}

// A program may make a window without a parent before its shell (a
// script's hidden helper that receives a dialog's answer). The shell's root
// is the anchor all the same: the tooltip windows are made under the anchor,
// and under a hidden helper they would never be drawn.
TEST(BasicGameShell, TheRootIsTheAnchorWhateverWindowWasMadeFirst)
{
    MWin helper(nullptr);
    helper.Hide();
    {
        CTestShell shell;
        EXPECT_EQ(MWin::GetAnchorWindow(), shell.GetRootWindow());
        std::unique_ptr<classToolTipWin> generic(CreateGenericToolTipWindow(nullptr, ""));
        ASSERT_NE(generic, nullptr);
        EXPECT_EQ(generic->GetParent(), shell.GetRootWindow());
        generic->ShowToolTipWindow(true);
        EXPECT_FALSE(generic->IsHidden(true));
    }
    EXPECT_EQ(MWin::GetAnchorWindow(), nullptr) << "the deleted root leaves no anchor behind";
}

namespace
{
std::vector<uint32_t> g_Dispatched;

intptr_t RecordDispatch(platform::SWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    g_Dispatched.push_back(message);
    return platform::DefWindowProc(window, message, wParam, lParam);
}
} // namespace

// A pump inside a frame handles the messages before a close request and
// leaves the close for the message loop, which tears the game down only
// between frames.
TEST(BasicGameShell, APumpLeavesTheCloseRequestForTheLoop)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(platform::InitializeWindowSystem()) << platform::GetWindowSystemError();
    platform::SWindow* window = platform::CreateMainWindow("PumpTest", 0, 0, 64, 64, RecordDispatch);
    ASSERT_NE(window, nullptr) << platform::GetWindowSystemError();
    platform::SMessage message;
    while (platform::PeekMessage(message, true)) {
    }
    g_Dispatched.clear();
    {
        CTestShell shell;
        platform::PostMessage(window, platform::WM_USER + 1, 0, 0);
        platform::PostMessage(window, platform::WM_CLOSE, 0, 0);
        shell.PumpOneMessage();
        shell.PumpOneMessage();
        shell.PumpOneMessage();
        EXPECT_EQ(g_Dispatched, (std::vector<uint32_t>{platform::WM_USER + 1}));
        ASSERT_TRUE(platform::PeekMessage(message, false));
        EXPECT_EQ(message.message, platform::WM_CLOSE) << "still queued";
    }
    platform::ShutdownWindowSystem();
}

// A key message carries the Ctrl and Shift held, each as its own bit; the
// Ctrl and Shift keys themselves carry neither their own bit nor the other
// key's, so a binding of the Shift key alone matches it.
TEST(BasicGameShell, KeyMessagesCarryTheModifiersButNotTheirOwn)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(platform::InitializeWindowSystem()) << platform::GetWindowSystemError();
    platform::SWindow* window = platform::CreateMainWindow("modifiers", 0, 0, 64, 64, platform::DefWindowProc);
    ASSERT_NE(window, nullptr);
    CTestShell shell;
    // The key state follows the messages as they are taken.
    const auto press = [&](const char* key, bool down) {
        ASSERT_TRUE(platform::PushKey(window, key, down));
        platform::SMessage message;
        while (platform::PeekMessage(message, true)) {
        }
    };
    press("Left Shift", true);
    EXPECT_EQ(shell.GetModifierFlags(285), 0) << "the Shift key itself";
    EXPECT_EQ(shell.GetModifierFlags('D'), 0x8000);
    press("Left Ctrl", true);
    EXPECT_EQ(shell.GetModifierFlags(284), 0x8000) << "the Ctrl key: Shift only";
    EXPECT_EQ(shell.GetModifierFlags(285), 0x4000) << "the Shift key: Ctrl only";
    EXPECT_EQ(shell.GetModifierFlags('D'), 0xC000);
    press("Left Shift", false);
    press("Left Ctrl", false);
    EXPECT_EQ(shell.GetModifierFlags('D'), 0);
    platform::DestroyMainWindow(window);
    platform::ShutdownWindowSystem();
}
