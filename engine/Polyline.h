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

// Makes a closed outline run counter-clockwise (x to the right, y up):
// reverses the points when their mean lies to the right of the first
// segment. Fewer than two points stay as they are.
void OrientPolyline(CPolyline& polyline);

// Treats the polyline as closed and replaces each corner by two points cut
// back along its two segments, each by half the shorter of the two segment
// lengths at most. Fewer than three points stay as they are.
void CutPolylineCorners(CPolyline& polyline);

// Distance from p to its foot on the segment a-b; -1 when the foot falls
// outside the segment. A segment of no length counts as the point a.
float PointToSegmentDistance2D(const SPolylinePoint& p, const SPolylinePoint& a, const SPolylinePoint& b);

// The closed outline moved sideways by distance along the right normal of
// each point's segment to the next (the last point's next is the first),
// one point per point, appended to out. join: the normal is averaged with
// the previous segment's. minimum > 0: the direction looks ahead to the
// first point at least sqrt(minimum) away (or, below 1, past zero-length
// segments); a ring with no such point logs a warning and keeps the
// direction found. Fewer than two points: out becomes a copy of in.
void OffsetPolyline(const CPolyline& in, CPolyline& out, float distance, bool join, float minimum);

// The open polyline moved sideways by distance along the mean of the right
// normals of each point's two segments (its one segment at the ends),
// appended to out. Fewer than two points: out becomes a copy of in.
void OffsetOpenPolyline(const CPolyline& in, CPolyline& out, float distance);

// Treats the polyline as closed and rounds every corner: from half-way
// along the shorter of its two sides (cut back as much on both) a Bezier
// arc pulled towards the corner, ten points a corner. Coincident
// neighbours give ten copies of the corner. Fewer than two points stay.
void RoundPolygonCorners(CPolyline& polyline);
