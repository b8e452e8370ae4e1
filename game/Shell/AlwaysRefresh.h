#pragma once

#include <cstdint>

// The process-wide always-refresh flag: while it is set (as it is at
// start), the sector graphics that rebuild from the map (cliffs, chasm
// edges, water) rebuild on every update instead of waiting for the
// terrain's change marks. The map editor clears it; the main game window
// sets it and clears it around one message it sends.
//
// Threads: any; the flag is atomic.
int32_t GetAlwaysRefreshFlag();
void SetAlwaysRefreshFlag(int32_t flag);
