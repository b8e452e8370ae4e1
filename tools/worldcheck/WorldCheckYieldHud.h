#pragma once

#include <string>

// The HUD the tile-yield markers draw from: the city-site markers name the
// HUD's total-yield textures, which its tile-yield badge window renders. As
// the shell starts them, worldcheck starts what that window draws with (the
// install's fonts, its layouts, the strip engine, the deferred text and the
// root window's text sprite) and the HUD's shared badge windows. Each frame the windows' half of the
// texture tasks runs before the task pass (PrepareWindowTextures).
//
// Threads: the game thread.

// False, with an "ERROR: " line, when the strip engine or the deferred text
// renderer cannot be made; missing fonts are only warned of (the badges
// then draw without their numbers).
bool StartWorldCheckYieldHud(const std::string& installFolder);
// The HUD's records and windows, then the renderers, let go. Nothing when
// it was not started.
void StopWorldCheckYieldHud();
