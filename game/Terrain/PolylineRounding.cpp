/*
 * Rebuilds a polyline with its interior corners replaced by short curves, while its two end points
 * stay where they were. Repeated points are removed first, then the new line is gathered in a
 * separate list and swapped in, so each corner is computed from the original neighbours.
 */
#include "game/Terrain/PolylineRounding.h"

#include <algorithm>
#include <cmath>

namespace
{
SPolylinePoint RoundingBezierPoint(const SPolylinePoint& a, const SPolylinePoint& c, const SPolylinePoint& b, float t)
{
    // The curve A, C, C, B: both inner control points at the corner.
    const float s = 1.0f - t;
    const float w0 = s * s * s;
    // The weights of both middle control points added up, as they coincide. At t = 0.5 the three
    // weights are 0.125, 0.75 and 0.125.
    const float wc = 3.0f * t * s * s + 3.0f * t * t * s;
    const float w3 = t * t * t;
    return SPolylinePoint{w0 * a.x + wc * c.x + w3 * b.x, w0 * a.y + wc * c.y + w3 * b.y};
}
} // namespace

void RoundPolylineCorners(CPolyline& points, int segments)
{
    CPolyline distinct;
    distinct.reserve(points.size());
    for (const SPolylinePoint& point : points) {
        if (distinct.empty() || point.x != distinct.back().x || point.y != distinct.back().y) {
            distinct.push_back(point);
        }
    }
    if (distinct.size() < 3) {
        points.swap(distinct);
        return;
    }
    const int steps = segments > 0 ? segments : 0;
    CPolyline rounded;
    rounded.push_back(distinct.front());
    for (size_t i = 1; i + 1 < distinct.size(); ++i) {
        const SPolylinePoint& p = distinct[i - 1];
        const SPolylinePoint& c = distinct[i];
        const SPolylinePoint& n = distinct[i + 1];
        const float d1 = std::hypot(c.x - p.x, c.y - p.y);
        const float d2 = std::hypot(c.x - n.x, c.y - n.y);
        // Half the shorter side keeps cuts at neighbouring corners from overlapping. For P (0,0),
        // C (10,0), N (10,4), r is 2, A is (8,0) and B is (10,2).
        const float r = std::min(d1, d2) * 0.5f;
        const SPolylinePoint a{c.x - r * (c.x - p.x) / d1, c.y - r * (c.y - p.y) / d1};
        const SPolylinePoint b{c.x - r * (c.x - n.x) / d2, c.y - r * (c.y - n.y) / d2};
        rounded.push_back(a);
        for (int k = 1; k <= steps; ++k) {
            // Dividing by steps + 1 leaves out t = 0 and t = 1, which are A and B themselves;
            // three steps give 0.25, 0.5 and 0.75.
            rounded.push_back(RoundingBezierPoint(a, c, b, float(k) / float(steps + 1)));
        }
        rounded.push_back(b);
    }
    rounded.push_back(distinct.back());
    points.swap(rounded);
}
