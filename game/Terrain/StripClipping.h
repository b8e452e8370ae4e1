#pragma once

#include <cstdint>
#include <vector>

// A vertex of a shore or river ribbon: position and three further
// attributes. Only x and z take part in clipping; y and the attributes are
// interpolated along cut edges.
struct SStripVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float a0 = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
};

// A rectangle of the map in x and z, bounds included.
struct SClipRect
{
    float minX = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;
};

// Most vertices one output list may hold: its indices are 16 bits.
constexpr uint32_t CLIPPED_STRIP_MAX_VERTICES = 65536;

// Appends the triangles of the ribbon between two rows of vertices (quad i
// spans left[i-1], right[i-1], right[i], left[i]) that lie in the
// rectangle: quads wholly inside as two triangles sharing their first edge
// with the quad before, quads partly inside cut to the rectangle and fanned.
// Rows of different lengths are walked as far as the shorter one goes (with
// a warning). 1 when the whole ribbon was added; 0 (logged) when it stopped
// because the output would pass CLIPPED_STRIP_MAX_VERTICES vertices, the
// triangles added until then kept.
int BuildClippedStripMesh(const std::vector<SStripVertex>& left, const std::vector<SStripVertex>& right,
                          std::vector<SStripVertex>& outVertices, std::vector<uint16_t>& outIndices,
                          int32_t& triangleCount, const SClipRect& rect);

// 0 when none of the four corners lies in the rectangle, 1 when all do, 2
// otherwise; 0 for a null quad.
int ClassifyQuadInRect(const SStripVertex* quad, const SClipRect& rect);

// Appends the polygon of the four corners cut to the rectangle
// (Sutherland-Hodgman, planes x <= max, z <= max, x >= min, z >= min) and
// returns its number of vertices; 0 for a null quad.
int ClipQuadToRect(const SStripVertex* quad, std::vector<SStripVertex>& outVertices, const SClipRect& rect);

// The point of the edge's line at x (z = a.z for an edge parallel to z),
// its y and attributes interpolated. Returns 1.
int ClipEdgeAtX(const SStripVertex& a, const SStripVertex& b, float x, SStripVertex& out);
// The point at z (x = a.x for an edge parallel to z). Returns 1.
int ClipEdgeAtZ(const SStripVertex& a, const SStripVertex& b, float z, SStripVertex& out);

// With t = |p - a| / |b - a| measured in x and z (0 when a and b coincide
// there), p's y and attributes become t * b + (1 - t) * a.
void InterpolateVertexAttributes(const SStripVertex& a, const SStripVertex& b, SStripVertex& p);
