/*
 * Builds view and projection matrices and carries points between world and screen. The vector
 * helpers feed the look-at matrix and the plane test. Projecting and unprojecting share one
 * convention, view times projection and then a viewport mapping with y flipped, so a change to one
 * must be mirrored in the other. No state is kept between calls.
 */
#include "engine/Renderer/GFXViewMath.h"

#include "engine/Core/SceneMatrix.h"
#include "engine/Renderer/GFXTypes.h"

#include <cmath>

GFXVector3 GFXVec3Add(const GFXVector3& a, const GFXVector3& b)
{
    return GFXVector3{a.x + b.x, a.y + b.y, a.z + b.z};
}

GFXVector3 GFXVec3Subtract(const GFXVector3& a, const GFXVector3& b)
{
    return GFXVector3{a.x - b.x, a.y - b.y, a.z - b.z};
}

GFXVector3 GFXVec3Scale(const GFXVector3& v, float s)
{
    return GFXVector3{v.x * s, v.y * s, v.z * s};
}

float GFXVec3Dot(const GFXVector3& a, const GFXVector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

GFXVector3 GFXVec3Cross(const GFXVector3& a, const GFXVector3& b)
{
    return GFXVector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float GFXVec3Length(const GFXVector3& v)
{
    return std::sqrt(GFXVec3Dot(v, v));
}

GFXVector3 GFXVec3Normalize(const GFXVector3& v)
{
    const float length = GFXVec3Length(v);
    // The negated test also catches a NaN length, which a plain length <= 0 would let through to
    // the division.
    if (!(length > 0.0f)) {
        return GFXVector3{};
    }
    return GFXVec3Scale(v, 1.0f / length);
}

GFXVector3 GFXVec3TransformNormal(const GFXVector3& v, const GFXMatrix& m)
{
    const SVector3 turned = TransformNormal(m.m, SVector3{v.x, v.y, v.z});
    return GFXVector3{turned.x, turned.y, turned.z};
}

GFXMatrix GFXMatrixLookAtLH(const GFXVector3& eye, const GFXVector3& target, const GFXVector3& up)
{
    // Needs eye and target apart and up not parallel to the view direction; otherwise an axis
    // comes out zero and the matrix has no inverse.
    const GFXVector3 zAxis = GFXVec3Normalize(GFXVec3Subtract(target, eye));
    const GFXVector3 xAxis = GFXVec3Normalize(GFXVec3Cross(up, zAxis));
    // The cross product of two perpendicular unit vectors already has length 1, so this axis needs
    // no normalising.
    const GFXVector3 yAxis = GFXVec3Cross(zAxis, xAxis);
    GFXMatrix m;
    m.m[0] = xAxis.x;
    m.m[1] = yAxis.x;
    m.m[2] = zAxis.x;
    m.m[4] = xAxis.y;
    m.m[5] = yAxis.y;
    m.m[6] = zAxis.y;
    m.m[8] = xAxis.z;
    m.m[9] = yAxis.z;
    m.m[10] = zAxis.z;
    // The bottom row brings eye to the origin. With eye (0, 0, -5) looking along +z, m[14] is 5,
    // so the world origin gets view depth 5.
    m.m[12] = -GFXVec3Dot(xAxis, eye);
    m.m[13] = -GFXVec3Dot(yAxis, eye);
    m.m[14] = -GFXVec3Dot(zAxis, eye);
    return m;
}

GFXMatrix GFXMatrixPerspectiveFovLH(float fieldOfView, float aspect, float nearPlane, float farPlane)
{
    const float yScale = 1.0f / std::tan(fieldOfView * 0.5f);
    const float xScale = yScale / aspect;
    // With planes 1 and 101, depth is 1.01 and m[14] is -1.01: z = 1 gives 0, and z = 101 gives
    // 101, which divided by w = 101 is 1.
    const float depth = farPlane / (farPlane - nearPlane);
    GFXMatrix m;
    m.m[0] = xScale;
    m.m[5] = yScale;
    m.m[10] = depth;
    m.m[11] = 1.0f;
    m.m[14] = -nearPlane * depth;
    // GFXMatrix starts as identity, so this 1 must be cleared for w to be the view z alone.
    m.m[15] = 0.0f;
    return m;
}

GFXMatrix GFXMatrixOrthoLH(float width, float height, float nearPlane, float farPlane)
{
    GFXMatrix m;
    m.m[0] = 2.0f / width;
    m.m[5] = 2.0f / height;
    // Planes 1 and 5 give 0.25 here and -0.25 in m[14], so z = 1 maps to 0 and z = 5 to 1; w stays
    // 1.
    m.m[10] = 1.0f / (farPlane - nearPlane);
    m.m[14] = nearPlane / (nearPlane - farPlane);
    return m;
}

GFXMatrix GFXMatrixRotationY(float radians)
{
    GFXMatrix m;
    SetRotationYMatrix(m.m, radians);
    return m;
}

GFXMatrix GFXMatrixRotationZ(float radians)
{
    GFXMatrix m;
    SetRotationZMatrix(m.m, radians);
    return m;
}

GFXVector3 GFXVec3Project(const GFXVector3& point, const GFXViewport& viewport, const GFXMatrix& projection,
                          const GFXMatrix& view)
{
    const GFXMatrix viewProjection = GFXMatrixMultiply(view, projection);
    const SVector3 clip = TransformCoord(viewProjection.m, SVector3{point.x, point.y, point.z});
    // Clip y points up and screen y down, hence 1 - y. In an 800 x 600 viewport at (0, 0), clip
    // (0, 0) lands on pixel (400, 300).
    return GFXVector3{float(viewport.x) + (1.0f + clip.x) * float(viewport.width) * 0.5f,
                      float(viewport.y) + (1.0f - clip.y) * float(viewport.height) * 0.5f,
                      viewport.minZ + clip.z * (viewport.maxZ - viewport.minZ)};
}

bool GFXVec3Unproject(GFXVector3* out, const GFXVector3& screen, const GFXViewport& viewport,
                      const GFXMatrix& projection, const GFXMatrix& view)
{
    const float depthRange = viewport.maxZ - viewport.minZ;
    // Width, height and depth range are divisors below, so a zero in one of them is refused first.
    if (out == nullptr || viewport.width == 0 || viewport.height == 0 || depthRange == 0.0f) {
        return false;
    }
    GFXMatrix inverse;
    if (!GFXMatrixInverse(&inverse, GFXMatrixMultiply(view, projection))) {
        return false;
    }
    // Undoes the viewport step of GFXVec3Project: x = 600 in a viewport 800 wide from 0 gives 2 *
    // 600 / 800 - 1 = 0.5.
    const SVector3 clip{2.0f * (screen.x - float(viewport.x)) / float(viewport.width) - 1.0f,
                        1.0f - 2.0f * (screen.y - float(viewport.y)) / float(viewport.height),
                        (screen.z - viewport.minZ) / depthRange};
    const SVector3 world = TransformCoord(inverse.m, clip);
    *out = GFXVector3{world.x, world.y, world.z};
    return true;
}

bool GFXPlaneIntersectLine(GFXVector3* out, const GFXVector4& plane, const GFXVector3& a, const GFXVector3& b)
{
    const GFXVector3 normal{plane.x, plane.y, plane.z};
    const GFXVector3 direction = GFXVec3Subtract(b, a);
    const float along = GFXVec3Dot(normal, direction);
    // Also zero when a and b coincide, as they then name no line.
    if (out == nullptr || along == 0.0f) {
        return false;
    }
    // For the plane y = 0 with a at height 4 and b at 2, t is -4 / -2 = 2: the meeting point lies
    // beyond b.
    const float t = -(GFXVec3Dot(normal, a) + plane.w) / along;
    *out = GFXVec3Add(a, GFXVec3Scale(direction, t));
    return true;
}
