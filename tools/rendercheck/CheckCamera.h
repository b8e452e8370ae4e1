#pragma once

#include "engine/Renderer/GFXMath.h"

// The fixed cameras of the check pictures, in the renderer's left-handed,
// row-vector convention (a point p lands at p World View Projection; depth
// 0 at the near plane, 1 at the far one).
struct SCheckCamera
{
    GFXVector3 eye;
    GFXVector3 target;
    float fieldOfViewY = 0.785398f;   // radians
    float nearZ = 0.1f;
    float farZ = 50.0f;
};

// Looks from eye at target with +y up. eye and target must differ.
GFXMatrix MakeCheckViewMatrix(const SCheckCamera& camera);
// aspect: width over height.
GFXMatrix MakeCheckProjectionMatrix(const SCheckCamera& camera, float aspect);
// A turn of radians about the y axis: +x turns toward -z.
GFXMatrix MakeRotationYMatrix(float radians);
