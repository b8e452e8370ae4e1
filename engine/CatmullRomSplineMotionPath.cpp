/*
 * Keeps a list of timed points and answers the position and direction along them at a given time.
 * Evaluate finds the segment that the time falls in, turns the time into a local t, and has
 * PointOfSegment blend the four points around it. The first and last points only shape the curve
 * and the end directions; the curve itself runs from the second point to the last but one. Points
 * must be added in order of key time, since nothing sorts them.
 */
#include "engine/CatmullRomSplineMotionPath.h"

#include "engine/Renderer/GFXViewMath.h"
#include "engine/SceneNode.h"

#include <algorithm>
#include <new>

namespace
{
constexpr float CATMULL_ROM_MIN_TIME = 0.00001f;
constexpr float CATMULL_ROM_DIRECTION_STEP = 0.001f;   // in local t: the direction is the chord over it
constexpr size_t CATMULL_ROM_MIN_POINTS = 4;

GFXVector3 CatmullRomPointPosition(const GFXVector4& point)
{
    return GFXVector3{point.x, point.y, point.z};
}
} // namespace

// The caller receives one reference to release; the result is null when allocation fails.
ICatmullRomSplineMotionPath* CreateCatmullRomSplineMotionPath()
{
    CCatmullRomSplineMotionPath* path = new (std::nothrow) CCatmullRomSplineMotionPath();
    if (path != nullptr) {
        path->AddRef();
    }
    return path;
}

bool CCatmullRomSplineMotionPath::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    *out = nullptr;
    if (interfaceId == IID_CORE_UNKNOWN) {
        *out = static_cast<ICoreUnknown*>(this);
    } else if (interfaceId == IID_CATMULL_ROM_SPLINE_MOTION_PATH) {
        *out = static_cast<ICatmullRomSplineMotionPath*>(this);
    } else {
        return false;
    }
    AddRef();
    return true;
}

void CCatmullRomSplineMotionPath::AddPoint(const GFXVector3& point, float keyTime)
{
    m_Points.push_back(GFXVector4{point.x, point.y, point.z, keyTime});
    m_Duration = std::max(m_Duration, keyTime);
}

void CCatmullRomSplineMotionPath::GetPoint(uint32_t index, GFXVector3* out) const
{
    if (out != nullptr && index < m_Points.size()) {
        *out = CatmullRomPointPosition(m_Points[index]);
    }
}

GFXVector3 CCatmullRomSplineMotionPath::PointOfSegment(size_t segment, float t) const
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Gives p1 at t = 0 and p2 at t = 1, so adjoining segments meet. Values 0, 0, 1, 1 at t = 0.5
    // give 0.5 * (0.5 + 0.75 - 0.25) = 0.5.
    const auto blend = [t, t2, t3](float p0, float p1, float p2, float p3) {
        return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                       (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
    };
    const GFXVector4& p0 = m_Points[segment - 2];
    const GFXVector4& p1 = m_Points[segment - 1];
    const GFXVector4& p2 = m_Points[segment];
    const GFXVector4& p3 = m_Points[segment + 1];
    return GFXVector3{blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y), blend(p0.z, p1.z, p2.z, p3.z)};
}

void CCatmullRomSplineMotionPath::Evaluate(float time, GFXVector3* position, GFXVector3* direction) const
{
    time = std::max(time, CATMULL_ROM_MIN_TIME);
    if (position == nullptr) {
        return;
    }
    *position = GFXVector3{};
    const size_t count = m_Points.size();
    if (count < CATMULL_ROM_MIN_POINTS) {
        if (direction != nullptr) {
            *direction = GFXVector3{};
        }
        return;
    }
    size_t segment = 0;
    // The first key time at or after the wanted time ends the segment: with key times 0, 0, 2, 4,
    // 4 and time 3, i = 3 is chosen, start is 2, span is 2 and t is 0.5.
    for (size_t i = 2; i + 2 <= count; ++i) {
        if (time <= m_Points[i].w) {
            segment = i;
            break;
        }
    }
    if (segment == 0) {
        return;
    }
    const float start = m_Points[segment - 1].w;
    const float span = m_Points[segment].w - start;
    // A segment of no length in time is already at its end.
    const float t = span > 0.0f ? (time - start) / span : 1.0f;
    *position = PointOfSegment(segment, t);
    if (direction == nullptr) {
        return;
    }
    const GFXVector3 leadIn = GFXVec3Subtract(CatmullRomPointPosition(m_Points[1]), CatmullRomPointPosition(m_Points[0]));
    const GFXVector3 leadOut = GFXVec3Subtract(CatmullRomPointPosition(m_Points[count - 1]), CatmullRomPointPosition(m_Points[count - 2]));
    // Blending goes from the first leg to the last by share of the duration, whatever the curve
    // does. Otherwise the chord from a slightly earlier t is used, and t must exceed the step so
    // that this sample stays within the segment.
    if (m_BlendEndDirections != 0) {
        const float share = m_Duration > 0.0f ? time / m_Duration : 1.0f;
        *direction = GFXVec3Normalize(GFXVec3Add(leadIn, GFXVec3Scale(GFXVec3Subtract(leadOut, leadIn), share)));
    } else if (time == m_Duration) {
        *direction = GFXVec3Normalize(leadOut);
    } else if (t > CATMULL_ROM_DIRECTION_STEP) {
        *direction = GFXVec3Normalize(GFXVec3Subtract(*position, PointOfSegment(segment, t - CATMULL_ROM_DIRECTION_STEP)));
    } else {
        *direction = GFXVec3Normalize(leadIn);
    }
}
