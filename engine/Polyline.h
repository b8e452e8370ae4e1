#pragma once

#include <vector>

// A point of a 2D polyline in map units (territory borders, path lines).
struct SPolylinePoint
{
    float x = 0.0f;
    float y = 0.0f;
};

using CPolyline = std::vector<SPolylinePoint>;

// Drops the points that lie within tolerance of the straight runs between
// the points kept; the first point always stays. Fewer than three points
// stay as they are. A point whose foot falls outside the run's segment
// counts as within. The final point stays only when it lies farther than
// tolerance from the segment from the last kept point back to the first
// point, so a closed ring does not end on a point that repeats its start.
void SimplifyPolyline(CPolyline& polyline, float tolerance);

// Reverses the points when the centroid lies on the positive side of the
// first segment (2D cross product), so every closed outline runs the same
// way round. Fewer than two points stay as they are.
void OrientPolyline(CPolyline& polyline);

// Treats the polyline as closed and replaces each corner by two points cut
// back along its two segments, each by half the shorter of the two segment
// lengths at most. Fewer than three points stay as they are.
void CutPolylineCorners(CPolyline& polyline);
