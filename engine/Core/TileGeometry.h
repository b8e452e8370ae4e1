#pragma once

#include <cstdint>

// Integer distances and area tests on the tile grid, shared by the map code,
// the object searches, the cities and the map generator. Coordinates are
// signed tile coordinates; no call overflows for any int32 input.

// Euclidean: sqrt(dx² + dy²) in float, truncated toward zero.
int32_t TileDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The larger of |dx| and |dy|.
int32_t TileDistanceChebyshev(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// r² ≥ dx² + dy², exactly in integers.
bool IsWithinRadius(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t radius);
// dx² / rx² + dy² / ry² < 2 with each quotient an integer division. A zero
// radius admits only the centre's line on that axis.
bool IsWithinEllipse(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t rx, int32_t ry);
