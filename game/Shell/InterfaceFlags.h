#pragma once

#include <cstdint>

// The small marks the game model and the screens leave for each other
// without either holding the other: the main game window's rebuild at its
// next update, the graphics' forced refresh, the world's notices flag and
// the shell's debug text. None needs a window to exist.
//
// Threads: the game thread.

// The main game window rebuilds its panels at its next update.
void RequestMainScreenRefresh();
// Whether a rebuild was asked for; clears the request. The main game window
// calls it in its update.
bool TakeMainScreenRefreshRequest();

// Set around the full rebuild the main game screen asks of the world-map
// view; the terrain, water and tile-design graphics treat their content as
// changed while it is set.
void SetForceGraphicsRefresh(bool force);
bool IsForceGraphicsRefresh();

// The world's notices flag (CWorld::NoticesPending); nothing without a world.
void SetWorldValue(int32_t value);

// The shell's debug text (COrvaneShell::SetDebugText); nothing without the
// shell.
void SetShellDebugText(const char* text);
