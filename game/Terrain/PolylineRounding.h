#pragma once

#include "engine/Polyline.h"

// Smooths a 2-D polyline: each interior corner C (between P and N) is cut
// back along both segments by half the shorter one, to A and B, and the cut
// is bridged by the cubic Bezier curve A, C, C, B sampled at segments
// points. Points that repeat the point before them are dropped first, so a
// zero-length segment never divides; a line of fewer than three distinct
// points is left at its distinct points. A negative segment count is taken as 0.
void RoundPolylineCorners(CPolyline& points, int segments);
