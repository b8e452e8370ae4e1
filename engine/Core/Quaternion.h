#pragma once

#include "engine/Core/Vector3.h"

// A rotation as a unit quaternion (x, y, z the vector part, w the scalar),
// turning the same way as the row-vector matrices of SceneMatrix.h: the
// matrix of a quaternion made about an axis equals SetRotationAxisMatrix's.
struct SQuaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

SQuaternion QuaternionRotationAxis(const SVector3& axis, float radians);
// A zero quaternion (or one with a NaN) gives the identity.
SQuaternion NormalizeQuaternion(const SQuaternion& q);
float QuaternionDot(const SQuaternion& a, const SQuaternion& b);
// Along the shorter arc: q and -q are the same rotation, and blending
// towards the farther one would spin the long way round. t = 0 gives a,
// t = 1 b (or -b); nearly equal rotations are blended linearly.
SQuaternion SlerpQuaternion(const SQuaternion& a, const SQuaternion& b, float t);

void SetRotationQuaternionMatrix(float* m, const SQuaternion& q);
// Scaled, then rotated, then moved: m = S R T for row vectors.
void BuildTransformationMatrix(float* m, const SVector3& scale, const SQuaternion& rotation,
                               const SVector3& translation);
// The inverse of BuildTransformationMatrix for a matrix without shear or
// projection; a mirror shows as a negative x scale. false when a scale is 0
// (the rotation cannot be told), with identity rotation and the scales found.
bool DecomposeMatrix(const float* m, SVector3& scale, SQuaternion& rotation, SVector3& translation);
