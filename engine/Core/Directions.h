#pragma once

#include "engine/Core/Vector3.h"

#include <cstdint>

// The eight directions between neighbouring tiles as codes 0-7 with 8 for
// "none" (the same tile): 0 (0,-1), 1 (-1,-1), 2 (-1,0), 3 (-1,+1),
// 4 (0,+1), 5 (+1,+1), 6 (+1,0), 7 (+1,-1). The codes are saved with the
// objects that face them, so they must not be renumbered. The tables are
// constant; every call is safe on any thread.

constexpr int32_t DIRECTION_NONE = 8;

// (0, code x pi/4, 0) in radians about the graphic's vertical axis for
// codes 0-7; (0, 0, 0) for 8 and any other value.
SVector3 GetDirectionRotation(int32_t code);
// The unit step (dx, dy, 0) of codes 0-7; (0, 0, 0) for 8 and any other value.
SVector3 GetDirectionVector(int32_t code);
// The code by the signs of dx = x2 - x1 and dy = y2 - y1; 8 for the same tile.
int32_t GetDirectionToTile(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
