#pragma once

#include <cstdint>

// The developer's list of unit animations (the decree popup, kind 46, at
// the end of the queue), opened by a cheat key of the world map. A game
// started without -CHEAT, or a networked one, opens nothing and says so in
// one "WARNING: " line.
//
// Threads: the game thread.

// Mode 0 (the animations) when the main game window has a unit selected,
// else mode 1 (an empty list). 1 when queued.
int32_t OpenDebugAnimationList();
// The given mode (CDecreeWnd::MODE_ANIMATIONS or MODE_EMPTY). 1 when queued.
int32_t OpenDebugAnimationList(int32_t mode);
