#include "game/Shell/GameSettings.h"

#include "engine/Core/Prefs.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>

// The turn timer comes from [GameOptions]: "TurnTimer" seconds above ten,
// in milliseconds, and "EnableTurnTimer"; without preferences the built-in
// ten seconds, on. A reset reads them again.
TEST(GameSettingsPrefsTest, TheTurnTimerComesFromTheGameOptions)
{
    struct SCase
    {
        const char* prefs;   // null: no preferences store
        int32_t timer;
        int32_t on;
    };
    const SCase cases[] = {
        {nullptr, 10000, 1},
        {"", 20000, 1},
        {"[GameOptions]\nTurnTimer=5\n", 15000, 1},
        {"[GameOptions]\nTurnTimer=0\nEnableTurnTimer=0\n", 10000, 0},
    };
    CScratchFolder folder;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.prefs != nullptr ? c.prefs : "(no preferences)");
        SetPrefs(nullptr);
        if (c.prefs != nullptr) {
            SetPrefs(std::make_unique<CPrefs>(folder.Write("Prefs.ini", c.prefs), 0));
        }
        CGameSettings settings;
        EXPECT_EQ(settings.GetTurnTimer(), c.timer);
        EXPECT_EQ(settings.IsTurnTimerOn(), c.on);
        if (c.prefs != nullptr) {
            settings.SetTurnTimer(1, 1 - c.on);
            settings.Reset();
            EXPECT_EQ(settings.GetTurnTimer(), c.timer) << "a reset reads the preferences again";
            EXPECT_EQ(settings.IsTurnTimerOn(), c.on);
        }
    }
    SetPrefs(nullptr);
}
