#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/IBSplineMotionPath.h"
#include "engine/Renderer/GFXMath.h"

#include <vector>

struct SColoredVertex;

// The B-spline path behind IBSplineMotionPath (see there). Each point keeps
// its stretch duration as w.
class CBSplineMotionPath : public CCoreUnknownImpl<IBSplineMotionPath>
{
public:
    CBSplineMotionPath();
    ~CBSplineMotionPath() override;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    void AddPoint(const GFXVector3& point, float duration) override;
    void RemoveLastPoints(uint32_t count) override;
    uint32_t GetPointCount() const override { return uint32_t(m_Points.size()); }
    void GetPoint(uint32_t index, GFXVector3* out) const override;
    void Evaluate(float time, GFXVector3* position, GFXVector3* direction) const override;
    float GetDuration() const override { return m_TotalDuration; }
    void Reverse() override;
    void Draw(platform::IGfxDevice* device) override;

    // Vertices written by the last Draw that rebuilt them.
    uint32_t GetLineVertexCount() const { return m_LineVertexCount; }

private:
    // The point of stretch s (2 <= s <= n - 2) at u.
    GFXVector3 PointOfStretch(size_t stretch, float u) const;

    std::vector<GFXVector4> m_Points;
    float m_TotalDuration = 0.0f;
    std::vector<SColoredVertex> m_LineVertices;
    uint32_t m_LineVertexCount = 0;
};
