#pragma once

#include <cstdint>

// The shell's lighting command (Ctrl+L among the cheat keys; shellplay's
// "lighting"): the lighting window's target becomes the first object of
// the world map's selection, of any kind, or none when nothing is
// selected, and popup kind 52 is queued, which opens the window over the
// world map (and over a popup showing).
//
// Threads: game thread only.

// 1 when the popup was queued; 0, with a "WARNING: " line, without a
// lighting window.
int32_t RunLightingCommand();
