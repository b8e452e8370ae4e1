#include "game/Shell/AnchorWindow.h"

#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/StaticText.h"
#include "engine/KeyMapManager.h"
#include "platform/window/WindowMessages.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
std::vector<std::pair<uint32_t, uintptr_t>> g_FocusHeard;
intptr_t g_FocusAnswer = 0;
std::vector<std::pair<int32_t, intptr_t>> g_Commands;

intptr_t FocusWindow(MWin*, uint32_t message, uintptr_t param, uintptr_t)
{
    g_FocusHeard.emplace_back(message, param);
    return g_FocusAnswer;
}

std::vector<std::string> g_ScreenHeard;

intptr_t ScreenHeard(MWin*, uint32_t message, uintptr_t, uintptr_t)
{
    g_ScreenHeard.push_back(std::to_string(GetMWinCode(message) - 0x8000) + "/" + std::to_string(message & 0xFFFF));
    return 1;
}

int KeyMapHeard(void*, int32_t command, intptr_t state)
{
    if (command >= 0) {
        g_Commands.emplace_back(command, state);
    }
    return 0;
}
} // namespace

// Keys go to the focus window first; one it does not answer with 1 goes to
// the key maps without the Control bit in the code; characters only to the
// focus window; without a focus window, straight to the key maps.
TEST(AnchorWindow, KeysReachTheFocusWindowThenTheKeyMaps)
{
    g_FocusHeard.clear();
    g_Commands.clear();
    CKeyMapManager keyMaps;
    SetKeyMapManager(&keyMaps);
    const SKeyBinding table[] = {{'S', 0x4000, 7, 1, 0}, {271, 0, 9, 1, 0}, {0, 0, 0, KEY_BINDING_END, 0}};
    keyMaps.CreateKeyMap("Screen", &KeyMapHeard, nullptr, table, 0);
    ASSERT_EQ(keyMaps.ActivateKeyMap("Screen", false), S_OK);

    MWin anchor;
    anchor.SetMessageCallback(&AnchorWindowCallback);
    MWin field(&anchor);
    field.SetId(5);
    field.SetMessageCallback(&FocusWindow);
    MWin::SetKeyboardFocus(&field);
    g_FocusHeard.clear();

    const uint32_t keyDown = MakeMWinMessage(MWIN_KEY_DOWN, 0);
    const uintptr_t controlS = (uintptr_t(0x4000) << 16) | 0x4000 | 'S';
    g_FocusAnswer = 1;
    EXPECT_EQ(anchor.CallMessageCallback(keyDown, controlS, 0x4000), 1);
    EXPECT_TRUE(g_Commands.empty()) << "the focus window took it";
    g_FocusAnswer = 0;
    EXPECT_EQ(anchor.CallMessageCallback(keyDown, controlS, 0x4000), 1);
    EXPECT_EQ(anchor.CallMessageCallback(MakeMWinMessage(MWIN_KEY_UP, 0), controlS, 0x4000), 1);
    EXPECT_EQ(anchor.CallMessageCallback(MakeMWinMessage(MWIN_CHAR, 0), 's', 0), 0);
    EXPECT_EQ(anchor.CallMessageCallback(keyDown, 'Q', 0), 0) << "no map binds it";
    EXPECT_EQ(g_Commands, (std::vector<std::pair<int32_t, intptr_t>>{{7, 1}, {7, 0}}));
    ASSERT_EQ(g_FocusHeard.size(), 5u);
    EXPECT_EQ(g_FocusHeard[0].first, MakeMWinMessage(MWIN_KEY_DOWN, 5));
    EXPECT_EQ(g_FocusHeard[3].first, MakeMWinMessage(MWIN_CHAR, 5));

    MWin::ClearKeyboardFocus();
    g_FocusHeard.clear();
    EXPECT_EQ(anchor.CallMessageCallback(keyDown, 271, 0), 1);
    EXPECT_EQ(anchor.CallMessageCallback(MakeMWinMessage(MWIN_CHAR, 0), 'x', 0), 0);
    EXPECT_TRUE(g_FocusHeard.empty());
    EXPECT_EQ(g_Commands.back(), (std::pair<int32_t, intptr_t>{9, 1}));
    SetKeyMapManager(nullptr);
}

// Arrow keys and Enter come from the shell's key translation as key downs
// (a character never carries them); they reach the focused control through
// the anchor, which moves the focus along the controls' navigation ids, and
// Enter on a button clicks it instead of reaching the dialog's key map.
// Keys a control has no use for still reach the key maps.
TEST(AnchorWindow, ArrowKeysAndEnterMoveTheFocusBetweenControls)
{
    g_Commands.clear();
    g_ScreenHeard.clear();
    CKeyMapManager keyMaps;
    SetKeyMapManager(&keyMaps);
    const SKeyBinding table[] = {{256, 0, 1, 1, 0}, {271, 0, 2, 1, 0}, {0, 0, 0, KEY_BINDING_END, 0}};
    keyMaps.CreateKeyMap("Dialog", &KeyMapHeard, nullptr, table, 0);
    ASSERT_EQ(keyMaps.ActivateKeyMap("Dialog", false), S_OK);
    {
        CEmptyGameShell shell;
        MWin* anchor = shell.GetRootWindow();
        anchor->SetMessageCallback(&AnchorWindowCallback);
        MWin screen(anchor);
        screen.SetMessageCallback(&ScreenHeard);
        // Left and right between the two buttons, down to the label, up
        // back to the first button; Enter on the first goes on to the second.
        PushButton first(&screen, 11);
        PushButton second(&screen, 12);
        StaticText label(&screen, nullptr, 13, 0);
        const uint16_t firstIds[5] = {0, 12, 0, 13, 12};
        const uint16_t secondIds[5] = {11, 0, 0, 13, 0};
        const uint16_t labelIds[5] = {0, 0, 11, 0, 0};
        first.SetNavigation(0, firstIds);
        second.SetNavigation(0, secondIds);
        label.SetNavigation(0, labelIds);
        for (MWin* control : {static_cast<MWin*>(&first), static_cast<MWin*>(&second), static_cast<MWin*>(&label)}) {
            control->SetFocusFlags(MWin::FOCUS_NAVIGABLE);
        }
        MWin::SetKeyboardFocus(&first);

        struct SStep { const char* name; uint32_t message; uint32_t key; MWin* focus; };
        const SStep steps[] = {
            {"right", platform::WM_KEYDOWN, platform::VK_RIGHT, &second},
            {"its release is nobody's", platform::WM_KEYUP, platform::VK_RIGHT, &second},
            {"left", platform::WM_KEYDOWN, platform::VK_LEFT, &first},
            {"down", platform::WM_KEYDOWN, platform::VK_DOWN, &label},
            {"Enter on the label: nowhere to go", platform::WM_KEYDOWN, platform::VK_RETURN, &label},
            {"up", platform::WM_KEYDOWN, platform::VK_UP, &first},
            {"Enter clicks and moves on", platform::WM_KEYDOWN, platform::VK_RETURN, &second},
            {"up: no such neighbour", platform::WM_KEYDOWN, platform::VK_UP, &second},
            {"Escape is the dialog's", platform::WM_KEYDOWN, platform::VK_ESCAPE, &second},
        };
        for (const SStep& step : steps) {
            SCOPED_TRACE(step.name);
            shell.HandleWindowMessage(nullptr, step.message, step.key, 0);
            EXPECT_EQ(MWin::GetKeyboardFocus(), step.focus);
        }
        // The label tells the screen of its focus (0x8038, 0x8039); one click, by the first button.
        EXPECT_EQ(g_ScreenHeard, (std::vector<std::string>{"56/13", "57/13", "32/11"}));
        EXPECT_EQ(g_Commands, (std::vector<std::pair<int32_t, intptr_t>>{{1, 1}}))
            << "Enter never reached the key map; Escape did";
        MWin::ClearKeyboardFocus();
    }
    ResetGuiState();
    SetKeyMapManager(nullptr);
}
