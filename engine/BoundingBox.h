#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXMath.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

class CEffectWrapper;
class CIndexBufferWrapper;
class CInputLayoutWrapper;
class CVertexBufferWrapper;
class IGFXEffectParameter;
class IGFXEffectTechnique;
class IRenderContext;

// The axis-aligned box every scene node carries around its geometry: it
// grows by points and boxes, follows a matrix as the box around the
// transformed box, answers ray tests and is what the frustum culls.
//
// Corners are numbered by bits of position (1 max x, 3 and 2 max y on the
// near face ...): 0 (min, min, min), 1 (max, min, min), 2 (max, max, min),
// 3 (min, max, min), 4..7 the same at max z.
//
// A value; the device objects of its debug lines (taken at the first
// Render) are shared by copies, one reference each.
//
// Threads: Render on the thread that renders; the rest on the caller's.
class CBoundingBox
{
public:
    // Empty, debug colour white, no device objects.
    CBoundingBox();
    // Copies every field, the debug lines' objects with a reference each.
    CBoundingBox(const CBoundingBox& other);
    CBoundingBox& operator=(const CBoundingBox& other);
    CBoundingBox& Assign(const CBoundingBox& other) { return *this = other; }
    // Releases the line objects: parameter, technique, effect, index
    // buffer, vertex buffer, input layout.
    ~CBoundingBox();

    void InitFromMinMax(const GFXVector3& min, const GFXVector3& max);
    // An empty box becomes the point; otherwise min and max widen to it.
    void AddPoint(const GFXVector3& point);
    // An empty other box changes nothing.
    void AddBox(const CBoundingBox& other);
    bool IsEmpty() const { return m_Empty; }
    // min and max are kept but meaningless until the next point.
    void SetEmpty() { m_Empty = true; }

    const GFXVector3& GetMin() const { return m_Min; }
    const GFXVector3& GetMax() const { return m_Max; }
    GFXVector3 GetCenter() const;
    // max - min on axis 0 (x), 1 (y) or 2 (z); 0 for any other axis.
    float GetExtent(int32_t axis) const;
    void GetCorners(GFXVector3 corners[8]) const;

    void SetDebugColor(float red, float green, float blue, float alpha);
    const float* GetDebugColor() const { return m_DebugColor; }

    // Keeps the centre, scales each half-size by the matching component.
    void ScaleAboutCenter(const GFXVector3& scale);
    void Translate(const GFXVector3& offset);
    // The box around the eight corners placed by the matrix; null: nothing.
    void Transform(const GFXMatrix* matrix);

    // A ray from origin along direction meets the box at a distance t >= 0.
    // A direction component of (nearly) zero meets the box only when the
    // origin lies inside that axis's slab; a box behind the origin is missed.
    bool IntersectsRay(const GFXVector3& origin, const GFXVector3& direction) const;
    // Appends the points where the ray (t >= 0) enters and leaves the box's
    // faces, nearer first, at most two distinct distances; true when points
    // holds any point afterwards (those it held before count).
    bool GetRayIntersections(const GFXVector3& origin, const GFXVector3& direction,
                             std::vector<GFXVector3>& points) const;

    // The twelve debug lines of the box, with the render states' world-
    // view-projection and "Gfx\\fx\\fxo\\BoundBox.fxo". The first call asks
    // for the device objects (deferred) and queues the uploads of the
    // vertices, made from the box and colour as they are then, and of the
    // indices; E_FAIL until all have loaded (a later call resumes),
    // E_OUTOFMEMORY when the vertices cannot be had; else the technique's
    // result.
    HRESULT Render(IRenderContext* context);

private:
    GFXVector3 m_Min;
    GFXVector3 m_Max;
    bool m_Empty = true;
    float m_DebugColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    SmartPtr<CInputLayoutWrapper> m_InputLayout;
    SmartPtr<CVertexBufferWrapper> m_VertexBuffer;
    SmartPtr<CIndexBufferWrapper> m_IndexBuffer;
    SmartPtr<CEffectWrapper> m_Effect;
    SmartPtr<IGFXEffectTechnique> m_Technique;
    SmartPtr<IGFXEffectParameter> m_Parameter;
};

// The view volume of a camera: eight corners and six planes facing inward
// (a point p is in front of plane (a, b, c, d) when a x + b y + c z + d >= 0).
// Corner i is the unit volume's point with x = -1/+1 (bit 0), y = -1/+1
// (bit 1), z = 0/1 (bit 2), carried into world space. Planes: 0 near, 1 far,
// 2 left, 3 right, 4 top, 5 bottom.
struct CFrustum
{
    // From the camera's view and projection matrices; a singular product
    // leaves the frustum as it was.
    void Build(const GFXMatrix& view, const GFXMatrix& projection);
    // True as soon as the point is behind one plane.
    bool IsPointOutside(const GFXVector3& point) const;
    // True only when all eight corners lie behind one same plane: a box
    // across several planes counts as inside (conservative). Callers skip
    // empty boxes.
    bool IsBoundingBoxOutsideFrustum(const CBoundingBox& box) const;
    // Corners 6, 4, 7, 5, 2, 0, 3, 1: far face, then near face, each as
    // top-left, bottom-left, top-right, bottom-right.
    void GetOutlineCorners(GFXVector3 out[8]) const;

    GFXVector3 corners[8];
    GFXVector4 planes[6];
};

// p M with the divide by w (a w of 0 leaves the point undivided).
GFXVector3 TransformCoord(const GFXVector3& point, const GFXMatrix& matrix);
// The plane through three points, its normal (b - a) x (c - a) made unit.
GFXVector4 PlaneFromPoints(const GFXVector3& a, const GFXVector3& b, const GFXVector3& c);
// The triangle hit by the ray at t >= 0: barycentric u, v and the distance.
bool IntersectTriangle(const GFXVector3& v0, const GFXVector3& v1, const GFXVector3& v2, const GFXVector3& origin,
                       const GFXVector3& direction, float& u, float& v, float& distance);

GFXVector3* Vec3Copy(GFXVector3* out, const GFXVector3& v);
// (x, z, y).
GFXVector3* SwapYZ(GFXVector3* out, const GFXVector3& v);
// t >= 0.9999 gives b exactly, t <= 0.0001 gives a exactly.
GFXVector3* Vec3LerpSnapped(GFXVector3* out, const GFXVector3& a, const GFXVector3& b, float t);

// A position and one packed ARGB colour: the debug lines of motion paths.
struct SColoredVertex
{
    GFXVector3 position;
    uint32_t color = 0;
};
// Each colour component 0..1 becomes 0..255 (rounded; out of range clamped).
void SetColoredVertex(SColoredVertex& vertex, const GFXVector3& position, float red, float green, float blue,
                      float alpha);
