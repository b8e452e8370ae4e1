#pragma once

// Blends two 4 x 4 matrices of 16 floats element by element:
// result = a + (b - a) * t. result may be a or b. Answers result.
float* LerpMatrix(float* result, const float* a, const float* b, float t);
