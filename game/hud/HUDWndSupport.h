#pragma once

#include <cstdint>

// What the HUD windows share. They are filled and rendered into textures,
// never shown, so they take no input of their own; their colours come from
// definitions as floats and go to the GUI as 32-bit ARGB.

// 1 for the mouse and button messages a HUD window swallows (codes 0x8004,
// 0x8006, 0x800A and 0x8020 in the high 16 bits), 0 for every other.
intptr_t HUDWndHandleMessage(uint32_t message);

// A float colour as ARGB: each channel 255 at 1 or more, 0 at 0 or less,
// else channel x 255 + 0.5 truncated.
uint32_t HUDColourToARGB(float red, float green, float blue, float alpha);
uint32_t HUDColourToARGB(const float* rgba);
