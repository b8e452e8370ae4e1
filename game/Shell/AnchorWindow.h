#pragma once

#include <cstdint>

class MWin;

// The callback of the shell's anchor window, the top of the window tree.
// Characters and key messages (which the shell hands to it directly) go to
// the keyboard-focus window first; a key it does not answer with 1 goes to
// the key maps (code without the Control bit, the modifier bits, event mask
// 1, state 1 for down and 0 for up) and counts as handled when a map took
// it. A released key meets the root's own keys first (RootWindowKeys.h). A
// hover that no window took hides the tooltip shown. A movie's end or skip
// (0x0400, 0x0401) hides the full-screen movie window; 0x0403 has a draw
// manager without a graphics thread take its queued tasks. While the
// application is not the active one, mouse codes 0x8004 to 0x801E and keys
// are answered 1 and do nothing.
//
// Main thread only.
intptr_t AnchorWindowCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);
