#pragma once

#include "engine/BoundingBox.h"
#include "engine/Renderer/GFXMath.h"

// Shapes the scene-graph tests share: a unit box, translations and a
// camera's view volume.

inline CBoundingBox MakeTestBox(GFXVector3 min, GFXVector3 max)
{
    CBoundingBox box;
    box.InitFromMinMax(min, max);
    return box;
}

// (-1, -1, -1) to (1, 1, 1).
inline CBoundingBox MakeUnitTestBox()
{
    return MakeTestBox({-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f});
}

inline GFXMatrix MakeTestTranslation(float x, float y, float z)
{
    GFXMatrix matrix;
    matrix.m[12] = x;
    matrix.m[13] = y;
    matrix.m[14] = z;
    return matrix;
}

// Looking down +z from the origin, 90 degrees wide and high, depth 1 to 100.
inline CFrustum MakeForwardTestFrustum()
{
    GFXMatrix projection;
    projection.m[0] = 1.0f;
    projection.m[5] = 1.0f;
    projection.m[10] = 100.0f / 99.0f;
    projection.m[11] = 1.0f;
    projection.m[14] = -100.0f / 99.0f;
    projection.m[15] = 0.0f;
    CFrustum frustum;
    frustum.Build(GFXMatrix(), projection);
    return frustum;
}
