/*
 * Reshapes lists of 2D points: thins them, gives rings one winding, cuts or rounds corners, and
 * shifts lines sideways. The in-place operations that compute new points build a second list and
 * swap it in at the end, because each step still reads the unchanged neighbours. The two offset
 * functions append to the caller's list instead. Rings do not repeat their first point; the index
 * wraps from the last point to the first. Offsets move to the right of the direction of travel, so
 * on a ring that OrientPolyline has made counter-clockwise a positive distance points outwards.
 */
#include "engine/Polyline.h"

#include "engine/Core/CubicBezier.h"
#include "engine/Core/DebugLog.h"

#include <cmath>
#include <cstddef>

namespace
{
// The true distance from p to the segment a-b, ends included.
float DistanceToSegment(const SPolylinePoint& p, const SPolylinePoint& a, const SPolylinePoint& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    float t = 0.0f;
    if (lengthSquared > 0.0f) {
        // Clamping t to 0..1 moves a foot beyond either end back to that end. This is the
        // difference from PointToSegmentDistance2D, which reports such a point as -1.
        t = std::fmin(1.0f, std::fmax(0.0f, ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared));
    }
    return std::hypot(p.x - (a.x + dx * t), p.y - (a.y + dy * t));
}

// Tests only the points strictly between the two ends, so a run of two neighbours always holds.
bool RunHolds(const CPolyline& polyline, size_t from, size_t to, float tolerance)
{
    for (size_t i = from + 1; i < to; ++i) {
        // A point whose foot falls outside the run (-1) counts as within.
        if (PointToSegmentDistance2D(polyline[i], polyline[from], polyline[to]) > tolerance) {
            return false;
        }
    }
    return true;
}

SPolylinePoint PolylineAdd(const SPolylinePoint& a, const SPolylinePoint& b)
{
    return SPolylinePoint{a.x + b.x, a.y + b.y};
}

SPolylinePoint PolylineSubtract(const SPolylinePoint& a, const SPolylinePoint& b)
{
    return SPolylinePoint{a.x - b.x, a.y - b.y};
}

SPolylinePoint PolylineScale(const SPolylinePoint& v, float s)
{
    return SPolylinePoint{v.x * s, v.y * s};
}

float PolylineLengthSquared(const SPolylinePoint& v)
{
    return v.x * v.x + v.y * v.y;
}

// A zero vector stays zero.
SPolylinePoint PolylineNormalize(const SPolylinePoint& v)
{
    const float length = std::sqrt(PolylineLengthSquared(v));
    return length > 0.0f ? PolylineScale(v, 1.0f / length) : SPolylinePoint{};
}

SPolylinePoint PolylineRightNormal(const SPolylinePoint& v)
{
    // A quarter turn clockwise with y pointing up: (0, 1) becomes (1, 0).
    return SPolylinePoint{v.y, -v.x};
}

// The direction the closed offset takes at point i: to the next point, or,
// when that is nearer than minimum allows, to the first point far enough on.
SPolylinePoint OffsetDirection(const CPolyline& in, size_t i, float minimum)
{
    const size_t count = in.size();
    const SPolylinePoint& p = in[i];
    size_t q = (i + 1) % count;
    SPolylinePoint d = PolylineNormalize(PolylineSubtract(in[q], p));
    if (!(minimum > PolylineLengthSquared(d))) {
        return d;
    }
    int endsReached = 0;
    do {
        ++q;
        if (q == count) {
            q = 0;
            // Two passes over the end of the list mean that no point was far enough away, as when
            // all coincide. The loop then stops with the last difference it measured instead of
            // running forever.
            if (++endsReached == 2) {
                EchoDebugMessage("OffsetPolyline: WARNING: Looped through entire list of points while looking for a "
                                 "segment with length greater than zero.");
                break;
            }
        }
        d = PolylineSubtract(in[q], p);
    } while (PolylineLengthSquared(d) < minimum);
    return PolylineNormalize(d);
}

// The three-component point handed to CubicBezier; z stays zero.
struct SPolylineBezierPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

SPolylinePoint Towards(const SPolylinePoint& from, const SPolylinePoint& to, float distance, float length)
{
    // length is the distance between the two points, which callers already have. If they coincide,
    // the result is from itself rather than a division by zero.
    const float t = length > 0.0f ? distance / length : 0.0f;
    return SPolylinePoint{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}
} // namespace

// Stretches a straight run from the anchor for as long as the points it skips stay within
// tolerance. With tolerance 0.1, (0,0) (1,0) (2,0) (2,2) loses (1,0): the run to (2,0) holds, but
// the one to (2,2) passes (1,0) at about 0.71.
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
            // The run held up to the point before end, so that point is kept and starts the next
            // run. The loop's increment then puts end at anchor + 2 again.
            anchor = end - 1;
            kept.push_back(polyline[anchor]);
        }
    }
    // Treats the list as a ring: the last point is dropped when it lies on the closing line from
    // the last kept point to the first, which also removes a repeated first point.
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
    // Positive when the mean lies to the right of the first segment: a
    // clockwise ring.
    const float side = (b.y - a.y) * (cx - a.x) - (b.x - a.x) * (cy - a.y);
    // Zero, with the mean on the line of the first segment, leaves the order alone. Reversing
    // makes the former last point the first.
    if (side > 0.0f) {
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
        // Half of the shorter edge, so the cuts from both ends of an edge meet in its middle at
        // most. Edges of 4 and 10 give 2. In a square all cuts meet, and each edge's midpoint
        // appears twice.
        const float back = 0.5f * std::fmin(before, after);
        cut.push_back(Towards(corner, previous, back, before));
        cut.push_back(Towards(corner, next, back, after));
    }
    polyline.swap(cut);
}

float PointToSegmentDistance2D(const SPolylinePoint& p, const SPolylinePoint& a, const SPolylinePoint& b)
{
    const SPolylinePoint along = PolylineSubtract(b, a);
    const float lengthSquared = PolylineLengthSquared(along);
    if (!(lengthSquared > 0.0f)) {
        return std::sqrt(PolylineLengthSquared(PolylineSubtract(p, a)));
    }
    const float t = (along.x * (p.x - a.x) + along.y * (p.y - a.y)) / lengthSquared;
    // A foot outside the segment gives -1, which callers must tell from a distance. For the
    // segment (0,0) to (4,0), the point (1,1) has t = 0.25 and distance 1, while (5,1) has t =
    // 1.25 and gives -1.
    if (t < 0.0f || t > 1.0f) {
        return -1.0f;
    }
    return std::sqrt(PolylineLengthSquared(PolylineSubtract(p, PolylineAdd(a, PolylineScale(along, t)))));
}

void OffsetPolyline(const CPolyline& in, CPolyline& out, float distance, bool join, float minimum)
{
    const size_t count = in.size();
    if (count < 2) {
        out = in;
        return;
    }
    out.reserve(out.size() + count);
    for (size_t i = 0; i < count; ++i) {
        const SPolylinePoint& p = in[i];
        SPolylinePoint normal = PolylineRightNormal(OffsetDirection(in, i, minimum));
        if (join) {
            const SPolylinePoint back = i > 0 ? PolylineNormalize(PolylineSubtract(p, in[i - 1])) : SPolylinePoint{};
            // Normalising the mean makes the point move by exactly distance: normals (0,-1) and
            // (1,0) give about (0.71,-0.71). When the line turns straight back, the two cancel and
            // the point stays where it is.
            normal = PolylineNormalize(PolylineScale(PolylineAdd(PolylineRightNormal(back), normal), 0.5f));
        }
        out.push_back(PolylineAdd(p, PolylineScale(normal, distance)));
    }
}

void OffsetOpenPolyline(const CPolyline& in, CPolyline& out, float distance)
{
    const size_t count = in.size();
    if (count < 2) {
        out = in;
        return;
    }
    out.reserve(out.size() + count);
    for (size_t i = 0; i < count; ++i) {
        const SPolylinePoint& p = in[i];
        const SPolylinePoint back = i > 0 ? PolylineNormalize(PolylineSubtract(p, in[i - 1])) : SPolylinePoint{};
        // Nothing wraps here: the last point reuses the direction it was reached by, and the first
        // has only the one ahead, so both ends shift square to their own segment.
        const SPolylinePoint ahead = i + 1 < count ? PolylineNormalize(PolylineSubtract(in[i + 1], p)) : back;
        const SPolylinePoint normal = PolylineNormalize(PolylineScale(PolylineAdd(PolylineRightNormal(back), PolylineRightNormal(ahead)), 0.5f));
        out.push_back(PolylineAdd(p, PolylineScale(normal, distance)));
    }
}

void RoundPolygonCorners(CPolyline& polyline)
{
    const size_t count = polyline.size();
    if (count < 2) {
        return;
    }
    CPolyline rounded;
    // Each corner yields ten points: the start of the curve, eight inner ones and its end.
    rounded.reserve(count * 10);
    for (size_t j = 0; j < count; ++j) {
        const SPolylinePoint& corner = polyline[j];
        const SPolylinePoint fromPrevious = PolylineSubtract(corner, polyline[(j + count - 1) % count]);
        const SPolylinePoint fromNext = PolylineSubtract(corner, polyline[(j + 1) % count]);
        // Taking the smaller square first needs only one root. Half of the shorter edge keeps the
        // curves of neighbouring corners from overlapping.
        const float cut = 0.5f * std::sqrt(std::fmin(PolylineLengthSquared(fromPrevious), PolylineLengthSquared(fromNext)));
        const SPolylinePoint a = PolylineSubtract(corner, PolylineScale(PolylineNormalize(fromPrevious), cut));
        const SPolylinePoint b = PolylineSubtract(corner, PolylineScale(PolylineNormalize(fromNext), cut));
        rounded.push_back(a);
        const SPolylineBezierPoint start{a.x, a.y, 0.0f};
        const SPolylineBezierPoint pull{corner.x, corner.y, 0.0f};
        const SPolylineBezierPoint end{b.x, b.y, 0.0f};
        // Advanced by adding a tenth, as a float, while below 0.9: eight
        // inner points, 0.9 itself not among them.
        for (float t = 0.1f; t < 0.9f; t += 0.1f) {
            SPolylineBezierPoint point;
            // The corner serves as both inner control points, so the curve leaves a along the
            // incoming edge and reaches b along the outgoing one, without a kink at either end.
            CubicBezier(&point, t, &start, &pull, &pull, &end);
            rounded.push_back(SPolylinePoint{point.x, point.y});
        }
        rounded.push_back(b);
    }
    polyline.swap(rounded);
}
