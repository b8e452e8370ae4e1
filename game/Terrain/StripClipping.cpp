/*
 * Builds an indexed triangle list from a ribbon, limited to a rectangle in x and z.
 * BuildClippedStripMesh walks the quads in order and classifies each one: whole quads are joined
 * to the one before where possible, partly covered ones go through ClipQuadToRect, and the rest
 * are skipped. Clipping works one plane at a time, and each cut edge gets a new vertex whose
 * height and attributes are interpolated. Results are appended to the caller's lists, so indices
 * count from what the vertex list already holds.
 */
#include "game/Terrain/StripClipping.h"

#include "engine/Core/DebugLog.h"

#include <algorithm>
#include <cmath>

namespace
{
// A quad cut by four planes has at most eight corners.
constexpr size_t CLIPPED_QUAD_MAX_VERTICES = 8;

bool IsStripVertexInRect(const SStripVertex& v, const SClipRect& rect)
{
    return v.x >= rect.minX && v.x <= rect.maxX && v.z >= rect.minZ && v.z <= rect.maxZ;
}

enum EStripClipPlane
{
    STRIP_CLIP_MAX_X,
    STRIP_CLIP_MAX_Z,
    STRIP_CLIP_MIN_X,
    STRIP_CLIP_MIN_Z,
};

bool IsInsideStripPlane(const SStripVertex& v, EStripClipPlane plane, const SClipRect& rect)
{
    switch (plane) {
    case STRIP_CLIP_MAX_X:
        return v.x <= rect.maxX;
    case STRIP_CLIP_MAX_Z:
        return v.z <= rect.maxZ;
    case STRIP_CLIP_MIN_X:
        return v.x >= rect.minX;
    case STRIP_CLIP_MIN_Z:
        return v.z >= rect.minZ;
    }
    return false;
}

// Called for an edge with one end inside the plane and one outside, so the two ends differ in the
// clipped coordinate and the division in the edge functions has a non-zero divisor.
SStripVertex CrossStripPlane(const SStripVertex& from, const SStripVertex& to, EStripClipPlane plane,
                             const SClipRect& rect)
{
    SStripVertex point;
    switch (plane) {
    case STRIP_CLIP_MAX_X:
        ClipEdgeAtX(from, to, rect.maxX, point);
        break;
    case STRIP_CLIP_MAX_Z:
        ClipEdgeAtZ(from, to, rect.maxZ, point);
        break;
    case STRIP_CLIP_MIN_X:
        ClipEdgeAtX(from, to, rect.minX, point);
        break;
    case STRIP_CLIP_MIN_Z:
        ClipEdgeAtZ(from, to, rect.minZ, point);
        break;
    }
    return point;
}

void ReportStripLimit()
{
    EchoDebugMessage("ERROR: BuildClippedStripMesh: the strip would pass %u vertices, more than 16-bit indices "
                     "reach; the rest of the strip is left out",
                     CLIPPED_STRIP_MAX_VERTICES);
}
} // namespace

static_assert(sizeof(SStripVertex) == 24, "a strip vertex is six floats");

int BuildClippedStripMesh(const std::vector<SStripVertex>& left, const std::vector<SStripVertex>& right,
                          std::vector<SStripVertex>& outVertices, std::vector<uint16_t>& outIndices,
                          int32_t& triangleCount, const SClipRect& rect)
{
    if (left.size() != right.size()) {
        EchoDebugMessage("WARNING: BuildClippedStripMesh: rows of %zu and %zu vertices; the shorter one is used",
                         left.size(), right.size());
    }
    const size_t count = std::min(left.size(), right.size());
    // True while there is no whole quad directly before this one whose last edge could be shared.
    bool restart = true;
    for (size_t i = 1; i < count; ++i) {
        const SStripVertex quad[4] = {left[i - 1], right[i - 1], right[i], left[i]};
        const int kind = ClassifyQuadInRect(quad, rect);
        if (kind == 1) {
            const size_t added = restart ? 4 : 2;
            // Checked before anything is appended, so a stop leaves vertices, indices and
            // triangleCount in step. At exactly 65536 vertices the highest index is 65535, which
            // still fits.
            if (outVertices.size() + added > CLIPPED_STRIP_MAX_VERTICES) {
                ReportStripLimit();
                return 0;
            }
            size_t base = outVertices.size();
            if (restart) {
                outVertices.insert(outVertices.end(), {left[i - 1], right[i - 1], left[i], right[i]});
            } else {
                // The previous quad's last two vertices are this quad's first edge.
                outVertices.insert(outVertices.end(), {left[i], right[i]});
                // Steps back to the shared edge. If the list held 4 vertices, the two new ones are
                // 4 and 5, base becomes 2, and the triangles are 2, 3, 5 and 2, 4, 5.
                base -= 2;
            }
            const uint16_t b = uint16_t(base);
            outIndices.insert(outIndices.end(), {b, uint16_t(b + 1), uint16_t(b + 3), b, uint16_t(b + 2),
                                                 uint16_t(b + 3)});
            triangleCount += 2;
            restart = false;
        } else if (kind == 2) {
            // The number of corners is known only after the cut, so room for the largest possible
            // polygon is required, even if fewer vertices would be added.
            if (outVertices.size() + CLIPPED_QUAD_MAX_VERTICES > CLIPPED_STRIP_MAX_VERTICES) {
                ReportStripLimit();
                return 0;
            }
            const size_t base = outVertices.size();
            const int corners = ClipQuadToRect(quad, outVertices, rect);
            // A fan around the polygon's first vertex, which works because a cut convex quad stays
            // convex. Five corners from base 10 give 10, 11, 12, then 10, 12, 13, then 10, 13, 14.
            for (int j = 1; j + 1 < corners; ++j) {
                outIndices.insert(outIndices.end(), {uint16_t(base), uint16_t(base + j), uint16_t(base + j + 1)});
            }
            // Without this test an empty polygon would take 2 off the count.
            if (corners >= 3) {
                triangleCount += corners - 2;
            }
            // The cut polygon does not end in the left and right pair that a following whole quad
            // would share, so that quad must add all four vertices.
            restart = true;
        } else {
            restart = true;
        }
    }
    return 1;
}

int ClassifyQuadInRect(const SStripVertex* quad, const SClipRect& rect)
{
    if (quad == nullptr) {
        return 0;
    }
    int inside = 0;
    for (int i = 0; i < 4; ++i) {
        if (IsStripVertexInRect(quad[i], rect)) {
            ++inside;
        }
    }
    return inside == 0 ? 0 : (inside == 4 ? 1 : 2);
}

int ClipQuadToRect(const SStripVertex* quad, std::vector<SStripVertex>& outVertices, const SClipRect& rect)
{
    if (quad == nullptr) {
        return 0;
    }
    std::vector<SStripVertex> polygon(quad, quad + 4);
    std::vector<SStripVertex> next;
    // Each plane cuts what the plane before it left. Once the polygon is empty the inner loop does
    // not run, so the modulo by count is never reached with zero.
    for (EStripClipPlane plane : {STRIP_CLIP_MAX_X, STRIP_CLIP_MAX_Z, STRIP_CLIP_MIN_X, STRIP_CLIP_MIN_Z}) {
        next.clear();
        const size_t count = polygon.size();
        for (size_t f = 0; f < count; ++f) {
            const size_t g = (f + 1) % count;
            const bool fInside = IsInsideStripPlane(polygon[f], plane, rect);
            // Vertex 0 is written here at the start and skipped when the last edge returns to it,
            // so it appears once and stays first. If only vertex 2 of four is outside, the output
            // is 0, 1, the crossing of 1-2, the crossing of 2-3, then 3.
            if (fInside && f == 0) {
                next.push_back(polygon[0]);
            }
            if (IsInsideStripPlane(polygon[g], plane, rect)) {
                if (!fInside) {
                    next.push_back(CrossStripPlane(polygon[f], polygon[g], plane, rect));
                }
                if (g != 0) {
                    next.push_back(polygon[g]);
                }
            } else if (fInside) {
                next.push_back(CrossStripPlane(polygon[f], polygon[g], plane, rect));
            }
        }
        polygon.swap(next);
    }
    outVertices.insert(outVertices.end(), polygon.begin(), polygon.end());
    return int(polygon.size());
}

// x and z are set before the interpolation, which measures how far the point lies along the edge.
// For an edge from (0, 0) to (10, 20) in x and z, x = 4 gives z = 8 and t = 0.4. The output must
// not be a or b itself, because it is written while both are still read.
int ClipEdgeAtX(const SStripVertex& a, const SStripVertex& b, float x, SStripVertex& out)
{
    out.x = x;
    out.z = a.x == b.x ? a.z : a.z + (x - a.x) / (b.x - a.x) * (b.z - a.z);
    InterpolateVertexAttributes(a, b, out);
    return 1;
}

int ClipEdgeAtZ(const SStripVertex& a, const SStripVertex& b, float z, SStripVertex& out)
{
    out.z = z;
    // An edge parallel to z keeps its x; any other crosses z at its line's x.
    out.x = a.x == b.x || a.z == b.z ? a.x : a.x + (z - a.z) / (b.z - a.z) * (b.x - a.x);
    InterpolateVertexAttributes(a, b, out);
    return 1;
}

void InterpolateVertexAttributes(const SStripVertex& a, const SStripVertex& b, SStripVertex& p)
{
    // Length in the x-z plane only, so a steep edge gets the same t as a flat one. The caller must
    // have set p.x and p.z already.
    const float whole = std::hypot(b.x - a.x, b.z - a.z);
    const float t = whole > 0.0f ? std::hypot(p.x - a.x, p.z - a.z) / whole : 0.0f;
    p.y = t * b.y + (1.0f - t) * a.y;
    p.a0 = t * b.a0 + (1.0f - t) * a.a0;
    p.a1 = t * b.a1 + (1.0f - t) * a.a1;
    p.a2 = t * b.a2 + (1.0f - t) * a.a2;
}
