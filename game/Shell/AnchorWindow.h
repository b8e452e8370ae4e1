#pragma once

#include <cstdint>

class MWin;

// The callback of the shell's anchor window, the top of the window tree.
// Characters and key messages (which the shell hands to it directly) go to
// the keyboard-focus window first; a key it does not answer with 1 goes to
// the key maps (code without the Control bit, the modifier bits, event mask
// 1, state 1 for down and 0 for up) and counts as handled when a map took
// it. A hover that no window took hides the tooltip shown. A movie's end or
// skip (0x0400, 0x0401) hides the full-screen movie window.
//
// Main thread only.
intptr_t AnchorWindowCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);
