#pragma once

// A point on a cubic Bezier curve, for any three-component vector with
// float members x, y and z. Returns null, leaving out untouched, when a
// pointer is null or t lies outside [0, 1]; otherwise fills and returns out.
// Computed in single precision, component by component.
template <class TVector>
TVector* CubicBezier(TVector* out, float t, const TVector* p0, const TVector* p1, const TVector* p2,
                     const TVector* p3)
{
    // Written so that a NaN t fails too.
    if (out == nullptr || p0 == nullptr || p1 == nullptr || p2 == nullptr || p3 == nullptr ||
        !(t >= 0.0f && t <= 1.0f)) {
        return nullptr;
    }
    const float s = 1.0f - t;
    const float w0 = s * s * s;
    const float w1 = 3.0f * t * s * s;
    const float w2 = 3.0f * t * t * s;
    const float w3 = t * t * t;
    out->x = w0 * p0->x + w1 * p1->x + w2 * p2->x + w3 * p3->x;
    out->y = w0 * p0->y + w1 * p1->y + w2 * p2->y + w3 * p3->y;
    out->z = w0 * p0->z + w1 * p1->z + w2 * p2->z + w3 * p3->z;
    return out;
}
