#pragma once

#include "engine/Core/Vector3.h"

// 4 x 4 matrices of 16 floats, row-major, for row vectors (a point p is
// placed as p M), the way the scene's nodes take their world matrices. The
// second axis of the scene is the height.

void SetIdentityMatrix(float* m);
void SetRotationXMatrix(float* m, float radians);
void SetRotationYMatrix(float* m, float radians);
void SetRotationZMatrix(float* m, float radians);
void SetTranslationMatrix(float* m, float x, float y, float z);
// result = a b; result may be a or b.
void MultiplyMatrices(float* result, const float* a, const float* b);

// The world matrix of an object standing on the map: turned about z, then
// x, then y, then moved to (x, height, y) — the map's column x and row y in
// world units, with the height on the scene's second axis.
void BuildMapObjectMatrix(float* m, float rotationZ, float rotationX, float rotationY, float x, float height,
                          float y);

void SetScalingMatrix(float* m, float x, float y, float z);
// About an axis through the origin, turning as SetRotationXMatrix does about
// x; the axis need not be of unit length. A zero axis gives the identity.
void SetRotationAxisMatrix(float* m, const SVector3& axis, float radians);
// Roll about z, then pitch about x, then yaw about y.
void SetRotationYawPitchRollMatrix(float* m, float yaw, float pitch, float roll);
// result may be m.
void TransposeMatrix(float* result, const float* m);
// false for a singular matrix (or one with a NaN), and result is left as it
// was; result may be m.
bool InvertMatrix(float* result, const float* m);
// The point p M, divided by its w (a w of 0 leaves x, y, z undivided).
SVector3 TransformCoord(const float* m, const SVector3& p);
// The direction v M: the upper 3 x 3 only, no translation.
SVector3 TransformNormal(const float* m, const SVector3& v);
