/*
 * Builds the view, projection and turn matrices by hand from a few vector helpers, without any
 * state. Each starts from a fresh GFXMatrix and writes only the elements that differ from the
 * identity, so all three rely on a new matrix being one.
 */
#include "tools/rendercheck/CheckCamera.h"

#include <cmath>

namespace
{
GFXVector3 Subtract(const GFXVector3& a, const GFXVector3& b)
{
    return GFXVector3{a.x - b.x, a.y - b.y, a.z - b.z};
}

GFXVector3 Cross(const GFXVector3& a, const GFXVector3& b)
{
    return GFXVector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const GFXVector3& a, const GFXVector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A zero vector comes back unchanged instead of being divided by zero.
GFXVector3 Normalize(const GFXVector3& v)
{
    const float length = std::sqrt(Dot(v, v));
    return length > 0.0f ? GFXVector3{v.x / length, v.y / length, v.z / length} : v;
}
} // namespace

GFXMatrix MakeCheckViewMatrix(const SCheckCamera& camera)
{
    // The camera's axes are the view's columns; the last row moves the eye
    // to the origin.
    const GFXVector3 forward = Normalize(Subtract(camera.target, camera.eye));
    // With forward along +z this gives +x, as a left-handed view needs. A camera looking straight
    // up or down would make the cross product zero, so forward must not be parallel to y.
    const GFXVector3 right = Normalize(Cross(GFXVector3{0.0f, 1.0f, 0.0f}, forward));
    // Already of length one, since forward and right are perpendicular unit vectors.
    const GFXVector3 up = Cross(forward, right);
    GFXMatrix view;
    view.m[0] = right.x;
    view.m[1] = up.x;
    view.m[2] = forward.x;
    view.m[4] = right.y;
    view.m[5] = up.y;
    view.m[6] = forward.y;
    view.m[8] = right.z;
    view.m[9] = up.z;
    view.m[10] = forward.z;
    view.m[12] = -Dot(right, camera.eye);
    view.m[13] = -Dot(up, camera.eye);
    view.m[14] = -Dot(forward, camera.eye);
    return view;
}

GFXMatrix MakeCheckProjectionMatrix(const SCheckCamera& camera, float aspect)
{
    const float yScale = 1.0f / std::tan(camera.fieldOfViewY * 0.5f);
    // With near 0.1 and far 50 this is about 1.002: z = 0.1 gives depth 0, and z = 50 gives 50 /
    // 50 = 1.
    const float depth = camera.farZ / (camera.farZ - camera.nearZ);
    GFXMatrix projection;
    projection.m[0] = yScale / aspect;
    projection.m[5] = yScale;
    projection.m[10] = depth;
    projection.m[11] = 1.0f;
    projection.m[14] = -camera.nearZ * depth;
    projection.m[15] = 0.0f;
    return projection;
}

GFXMatrix MakeRotationYMatrix(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    GFXMatrix rotation;
    rotation.m[0] = c;
    rotation.m[2] = -s;
    rotation.m[8] = s;
    rotation.m[10] = c;
    return rotation;
}
