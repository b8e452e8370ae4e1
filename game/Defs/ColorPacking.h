#pragma once

#include "game/Defs/DefValueTypes.h"

#include <cstdint>

// The 32-bit A8R8G8B8 value of a colour of four floats (0..1) for the draw
// managers: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7, each
// component times 255 truncated toward zero. Components outside 0..1 (data
// colours are not clamped when read) are clamped here, so one channel can
// never spill into its neighbour; NaN counts as 0.
uint32_t PackColorARGB(const SDefColor& color);
