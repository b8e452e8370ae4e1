#include "game/Shell/AnchorWindow.h"

#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/KeyMapManager.h"

#include <gtest/gtest.h>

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
