#include "engine/Renderer/GFXMath.h"

#include "engine/Core/SceneMatrix.h"

#include <cmath>

bool operator==(const GFXMatrix& a, const GFXMatrix& b)
{
    for (int i = 0; i < 16; ++i) {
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
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            result.m[column * 4 + row] = m.m[row * 4 + column];
        }
    }
    return result;
}

bool GFXMatrixInverse(GFXMatrix* out, const GFXMatrix& matrix)
{
    // Expansion by the 2 x 2 minors of the top two and bottom two rows, in
    // double precision: a projection's small and large entries keep their
    // digits, and the camera's inverses are taken only a few times a frame.
    const float* m = matrix.m;
    auto at = [m](int row, int column) { return double(m[row * 4 + column]); };
    const double s0 = at(0, 0) * at(1, 1) - at(1, 0) * at(0, 1);
    const double s1 = at(0, 0) * at(1, 2) - at(1, 0) * at(0, 2);
    const double s2 = at(0, 0) * at(1, 3) - at(1, 0) * at(0, 3);
    const double s3 = at(0, 1) * at(1, 2) - at(1, 1) * at(0, 2);
    const double s4 = at(0, 1) * at(1, 3) - at(1, 1) * at(0, 3);
    const double s5 = at(0, 2) * at(1, 3) - at(1, 2) * at(0, 3);
    const double c5 = at(2, 2) * at(3, 3) - at(3, 2) * at(2, 3);
    const double c4 = at(2, 1) * at(3, 3) - at(3, 1) * at(2, 3);
    const double c3 = at(2, 1) * at(3, 2) - at(3, 1) * at(2, 2);
    const double c2 = at(2, 0) * at(3, 3) - at(3, 0) * at(2, 3);
    const double c1 = at(2, 0) * at(3, 2) - at(3, 0) * at(2, 2);
    const double c0 = at(2, 0) * at(3, 1) - at(3, 0) * at(2, 1);
    const double determinant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (determinant == 0.0 || !std::isfinite(determinant)) {
        return false;
    }
    const double scale = 1.0 / determinant;
    const double inverse[16] = {
        (at(1, 1) * c5 - at(1, 2) * c4 + at(1, 3) * c3),
        (-at(0, 1) * c5 + at(0, 2) * c4 - at(0, 3) * c3),
        (at(3, 1) * s5 - at(3, 2) * s4 + at(3, 3) * s3),
        (-at(2, 1) * s5 + at(2, 2) * s4 - at(2, 3) * s3),
        (-at(1, 0) * c5 + at(1, 2) * c2 - at(1, 3) * c1),
        (at(0, 0) * c5 - at(0, 2) * c2 + at(0, 3) * c1),
        (-at(3, 0) * s5 + at(3, 2) * s2 - at(3, 3) * s1),
        (at(2, 0) * s5 - at(2, 2) * s2 + at(2, 3) * s1),
        (at(1, 0) * c4 - at(1, 1) * c2 + at(1, 3) * c0),
        (-at(0, 0) * c4 + at(0, 1) * c2 - at(0, 3) * c0),
        (at(3, 0) * s4 - at(3, 1) * s2 + at(3, 3) * s0),
        (-at(2, 0) * s4 + at(2, 1) * s2 - at(2, 3) * s0),
        (-at(1, 0) * c3 + at(1, 1) * c1 - at(1, 2) * c0),
        (at(0, 0) * c3 - at(0, 1) * c1 + at(0, 2) * c0),
        (-at(3, 0) * s3 + at(3, 1) * s1 - at(3, 2) * s0),
        (at(2, 0) * s3 - at(2, 1) * s1 + at(2, 2) * s0),
    };
    for (int i = 0; i < 16; ++i) {
        out->m[i] = float(inverse[i] * scale);
    }
    return true;
}
