#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/ICatmullRomSplineMotionPath.h"
#include "engine/Renderer/GFXMath.h"

#include <vector>

// The Catmull-Rom path behind ICatmullRomSplineMotionPath (see there). Each
// point keeps its key time as w.
class CCatmullRomSplineMotionPath : public CCoreUnknownImpl<ICatmullRomSplineMotionPath>
{
public:
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    void AddPoint(const GFXVector3& point, float keyTime) override;
    uint32_t GetPointCount() const override { return uint32_t(m_Points.size()); }
    void GetPoint(uint32_t index, GFXVector3* out) const override;
    void Evaluate(float time, GFXVector3* position, GFXVector3* direction) const override;
    float GetDuration() const override { return m_Duration; }
    void SetBlendEndDirections(int32_t blend) override { m_BlendEndDirections = blend; }

private:
    // The curve of segment i (2 <= i <= n - 2) at local t.
    GFXVector3 PointOfSegment(size_t segment, float t) const;

    std::vector<GFXVector4> m_Points;
    float m_Duration = 0.0f;
    int32_t m_BlendEndDirections = 0;
};
