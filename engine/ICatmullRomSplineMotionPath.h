#pragma once

#include "engine/Core/ICoreUnknown.h"

#include <cstdint>

struct GFXVector3;

constexpr uint32_t IID_CATMULL_ROM_SPLINE_MOTION_PATH = 57;   // '9'

// A uniform Catmull-Rom spline through key points, each with an absolute
// key time in seconds: camera flights and projectiles follow it. The first
// and last points only shape the ends: the curve runs from the second point
// to the one before the last. Key times must not decrease along the list.
//
// Reference counted (ICoreUnknown); answers 58 and 57. No locks: one
// thread fills a path, any number may then read it.
class ICatmullRomSplineMotionPath : public ICoreUnknown
{
public:
    virtual void AddPoint(const GFXVector3& point, float keyTime) = 0;
    virtual uint32_t GetPointCount() const = 0;
    // An index past the last point leaves out alone.
    virtual void GetPoint(uint32_t index, GFXVector3* out) const = 0;
    // Times below 0.00001 are taken as 0.00001. Fewer than four points give
    // the origin and a zero direction; a time past the last key leaves the
    // position at the origin and the direction untouched. direction may be
    // null; without position nothing happens.
    virtual void Evaluate(float time, GFXVector3* position, GFXVector3* direction) const = 0;
    // The largest key time added.
    virtual float GetDuration() const = 0;
    // Nonzero: the direction turns evenly from the first end tangent to the
    // last over the duration instead of following the curve.
    virtual void SetBlendEndDirections(int32_t blend) = 0;
};

// A new empty path with one reference for the caller; null when memory runs out.
ICatmullRomSplineMotionPath* CreateCatmullRomSplineMotionPath();
