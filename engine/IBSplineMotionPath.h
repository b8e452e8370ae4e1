#pragma once

#include "engine/Core/ICoreUnknown.h"

#include <cstdint>

struct GFXVector3;

namespace platform
{
class IGfxDevice;
}

constexpr uint32_t IID_BSPLINE_MOTION_PATH = 56;   // '8'

// A uniform cubic B-spline through control points, each carrying the
// duration in seconds of its stretch: the pedestrians' walks. Stretch s
// (2 <= s <= n - 2) is shaped by points s - 2 .. s + 1 and lasts point s's
// duration; the durations of the first two points and the last count in
// the total but have no stretch of their own (times there are taken to the
// nearest stretch).
//
// Reference counted (ICoreUnknown); answers 58 and 56. No locks: one
// thread fills a path, any number may then read it; Draw rebuilds the
// path's line vertices and belongs to the thread that draws.
class IBSplineMotionPath : public ICoreUnknown
{
public:
    virtual void AddPoint(const GFXVector3& point, float duration) = 0;
    // Removes the last min(count, point count) points and their durations.
    virtual void RemoveLastPoints(uint32_t count) = 0;
    virtual uint32_t GetPointCount() const = 0;
    // An index past the last point leaves out alone.
    virtual void GetPoint(uint32_t index, GFXVector3* out) const = 0;
    // Time in seconds from the path's start. Past the total duration the
    // position is the origin and the direction is untouched. direction may
    // be null (it comes out of unit length); without position nothing happens.
    virtual void Evaluate(float time, GFXVector3* position, GFXVector3* direction) const = 0;
    // The sum of every point's duration.
    virtual float GetDuration() const = 0;
    // Each point keeps its own duration.
    virtual void Reverse() = 0;
    // White line strip, ten samples a stretch, for paths of five or more
    // points. The caller has set the vertex format (position, colour word).
    virtual void Draw(platform::IGfxDevice* device) = 0;
};

// A new empty path with one reference for the caller; null when memory runs out.
IBSplineMotionPath* CreateBSplineMotionPath();
