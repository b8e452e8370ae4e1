/*
 * Compares matrices entry by entry and hands products, transposes and inverses to the float-array
 * routines of SceneMatrix.
 */
#include "engine/Renderer/GFXMath.h"

#include "engine/Core/SceneMatrix.h"

#include <cmath>

bool operator==(const GFXMatrix& a, const GFXMatrix& b)
{
    for (int i = 0; i < 16; ++i) {
        // Exact comparison without tolerance: 0.0 equals -0.0, but a NaN entry makes a matrix
        // differ even from itself.
        if (a.m[i] != b.m[i]) {
            return false;
        }
    }
    return true;
}

GFXMatrix GFXMatrixMultiply(const GFXMatrix& a, const GFXMatrix& b)
{
    GFXMatrix result;
    MultiplyMatrices(result.m, a.m, b.m);
    return result;
}

GFXMatrix GFXMatrixTranspose(const GFXMatrix& m)
{
    GFXMatrix result;
    TransposeMatrix(result.m, m.m);
    return result;
}

bool GFXMatrixInverse(GFXMatrix* out, const GFXMatrix& matrix)
{
    return InvertMatrix(out->m, matrix.m);
}
