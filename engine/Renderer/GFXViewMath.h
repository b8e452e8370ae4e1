#pragma once

#include "engine/Renderer/GFXMath.h"

// Vector and view maths of cameras and paths, with the results of the
// usual left-handed row-vector conventions: look-at views, perspective and
// orthographic projections, projecting through a viewport, planes meeting
// lines. Matrices here are GFXMatrix values (engine/Renderer/GFXMath.h).

struct GFXViewport;

GFXVector3 GFXVec3Add(const GFXVector3& a, const GFXVector3& b);
GFXVector3 GFXVec3Subtract(const GFXVector3& a, const GFXVector3& b);
GFXVector3 GFXVec3Scale(const GFXVector3& v, float s);
float GFXVec3Dot(const GFXVector3& a, const GFXVector3& b);
GFXVector3 GFXVec3Cross(const GFXVector3& a, const GFXVector3& b);
float GFXVec3Length(const GFXVector3& v);
// A zero vector stays zero.
GFXVector3 GFXVec3Normalize(const GFXVector3& v);
// The upper 3 x 3 only: directions.
GFXVector3 GFXVec3TransformNormal(const GFXVector3& v, const GFXMatrix& m);

// Looking from eye at target, up giving the roll.
GFXMatrix GFXMatrixLookAtLH(const GFXVector3& eye, const GFXVector3& target, const GFXVector3& up);
// Vertical field of view in radians; depth 0 at nearPlane, 1 at farPlane.
GFXMatrix GFXMatrixPerspectiveFovLH(float fieldOfView, float aspect, float nearPlane, float farPlane);
GFXMatrix GFXMatrixOrthoLH(float width, float height, float nearPlane, float farPlane);
GFXMatrix GFXMatrixRotationY(float radians);
GFXMatrix GFXMatrixRotationZ(float radians);

// The screen point (x, y in pixels, z the depth in the viewport's range)
// of a world point seen through view and projection.
GFXVector3 GFXVec3Project(const GFXVector3& point, const GFXViewport& viewport, const GFXMatrix& projection,
                          const GFXMatrix& view);
// The world point back from a screen point. False, out untouched, for a
// viewport without area or depth range or a singular view-projection.
bool GFXVec3Unproject(GFXVector3* out, const GFXVector3& screen, const GFXViewport& viewport,
                      const GFXMatrix& projection, const GFXMatrix& view);

// Where the line through a and b (not only the segment) meets the plane
// (x, y, z the normal, w the offset). False, out untouched, when the line
// runs parallel to it.
bool GFXPlaneIntersectLine(GFXVector3* out, const GFXVector4& plane, const GFXVector3& a, const GFXVector3& b);
