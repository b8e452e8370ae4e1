#pragma once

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
