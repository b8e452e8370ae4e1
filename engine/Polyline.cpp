#include "engine/Polyline.h"

#include <cmath>
#include <cstddef>

namespace
{
// Distance from p to the segment a-b; 0 when the foot of p falls outside
// the segment, which the simplification counts as within the run.
float DistanceToRun(const SPolylinePoint& p, const SPolylinePoint& a, const SPolylinePoint& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    if (lengthSquared <= 0.0f) {
        return std::hypot(p.x - a.x, p.y - a.y);
    }
    const float t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared;
    if (t < 0.0f || t > 1.0f) {
        return 0.0f;
    }
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::sqrt(lengthSquared);
}

// The true distance from p to the segment a-b, ends included.
float DistanceToSegment(const SPolylinePoint& p, const SPolylinePoint& a, const SPolylinePoint& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    float t = 0.0f;
    if (lengthSquared > 0.0f) {
        t = std::fmin(1.0f, std::fmax(0.0f, ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared));
    }
    return std::hypot(p.x - (a.x + dx * t), p.y - (a.y + dy * t));
}

bool RunHolds(const CPolyline& polyline, size_t from, size_t to, float tolerance)
{
    for (size_t i = from + 1; i < to; ++i) {
        if (DistanceToRun(polyline[i], polyline[from], polyline[to]) > tolerance) {
            return false;
        }
    }
    return true;
}

SPolylinePoint Towards(const SPolylinePoint& from, const SPolylinePoint& to, float distance, float length)
{
    const float t = length > 0.0f ? distance / length : 0.0f;
    return SPolylinePoint{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}
} // namespace

void SimplifyPolyline(CPolyline& polyline, float tolerance)
{
    if (polyline.size() < 3) {
        return;
    }
    CPolyline kept;
    kept.push_back(polyline.front());
    size_t anchor = 0;
    const size_t last = polyline.size() - 1;
    for (size_t end = anchor + 2; end <= last; ++end) {
        if (!RunHolds(polyline, anchor, end, tolerance)) {
            anchor = end - 1;
            kept.push_back(polyline[anchor]);
        }
    }
    if (DistanceToSegment(polyline[last], kept.back(), polyline.front()) > tolerance) {
        kept.push_back(polyline[last]);
    }
    polyline.swap(kept);
}

void OrientPolyline(CPolyline& polyline)
{
    if (polyline.size() < 2) {
        return;
    }
    float cx = 0.0f;
    float cy = 0.0f;
    for (const SPolylinePoint& p : polyline) {
        cx += p.x;
        cy += p.y;
    }
    cx /= float(polyline.size());
    cy /= float(polyline.size());
    const SPolylinePoint& a = polyline[0];
    const SPolylinePoint& b = polyline[1];
    const float cross = (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
    if (cross > 0.0f) {
        std::vector<SPolylinePoint> reversed(polyline.rbegin(), polyline.rend());
        polyline.swap(reversed);
    }
}

void CutPolylineCorners(CPolyline& polyline)
{
    const size_t count = polyline.size();
    if (count < 3) {
        return;
    }
    CPolyline cut;
    cut.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        const SPolylinePoint& previous = polyline[(i + count - 1) % count];
        const SPolylinePoint& corner = polyline[i];
        const SPolylinePoint& next = polyline[(i + 1) % count];
        const float before = std::hypot(corner.x - previous.x, corner.y - previous.y);
        const float after = std::hypot(next.x - corner.x, next.y - corner.y);
        const float back = 0.5f * std::fmin(before, after);
        cut.push_back(Towards(corner, previous, back, before));
        cut.push_back(Towards(corner, next, back, after));
    }
    polyline.swap(cut);
}
