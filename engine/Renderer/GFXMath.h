#pragma once

#include <cstdint>

// Vectors, quaternions and 4 x 4 matrices as the renderer's interfaces pass
// them. Matrices are row-major for row vectors (a point p is placed as p M),
// as in engine/Core/SceneMatrix.h, so a product A B applies A first.
struct GFXVector2
{
    float x = 0.0f;
    float y = 0.0f;
};

struct GFXVector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct GFXVector4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

// x, y, z the axis scaled by the sine of half the angle, w its cosine.
struct GFXQuaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// m[row * 4 + column]; identity by default.
struct GFXMatrix
{
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                   0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
};

bool operator==(const GFXMatrix& a, const GFXMatrix& b);

// a b.
GFXMatrix GFXMatrixMultiply(const GFXMatrix& a, const GFXMatrix& b);
GFXMatrix GFXMatrixTranspose(const GFXMatrix& m);
// The general inverse. False for a singular matrix (determinant 0 or not
// finite), and then out is left as it was.
bool GFXMatrixInverse(GFXMatrix* out, const GFXMatrix& m);
