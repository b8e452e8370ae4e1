/*
 * Evaluates and draws a uniform cubic B-spline over a list of points whose w holds a duration.
 * Evaluate walks a time down those durations to a stretch and a fraction u, and Draw steps through
 * the same stretches at fixed fractions; both get their positions from PointOfStretch, so the
 * drawn line and the motion agree. A stretch blends four neighbouring points, so the curve needs
 * at least four and generally passes near them, not through them. The running total of durations
 * is kept in step as points are added and removed.
 */
#include "engine/BSplineMotionPath.h"

#include "engine/BoundingBox.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/SceneNode.h"
#include "platform/gfx/IGfxDevice.h"

#include <algorithm>
#include <new>

namespace
{
constexpr float BSPLINE_MIN_STRETCH_DURATION = 0.000001f;
constexpr float BSPLINE_DIRECTION_STEP = 0.1f;   // in u: the direction is the chord over the last tenth
constexpr size_t BSPLINE_FIRST_STRETCH = 2;
constexpr size_t BSPLINE_MIN_DRAWN_POINTS = 5;

GFXVector3 BSplinePointPosition(const GFXVector4& point)
{
    return GFXVector3{point.x, point.y, point.z};
}
} // namespace

// Returns null when the allocation fails; otherwise the path comes with a reference that the
// caller must release.
IBSplineMotionPath* CreateBSplineMotionPath()
{
    CBSplineMotionPath* path = new (std::nothrow) CBSplineMotionPath();
    if (path != nullptr) {
        path->AddRef();
    }
    return path;
}

CBSplineMotionPath::CBSplineMotionPath() = default;

CBSplineMotionPath::~CBSplineMotionPath() = default;

bool CBSplineMotionPath::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    *out = nullptr;
    if (interfaceId == IID_CORE_UNKNOWN) {
        *out = static_cast<ICoreUnknown*>(this);
    } else if (interfaceId == IID_BSPLINE_MOTION_PATH) {
        *out = static_cast<IBSplineMotionPath*>(this);
    } else {
        return false;
    }
    AddRef();
    return true;
}

void CBSplineMotionPath::AddPoint(const GFXVector3& point, float duration)
{
    m_Points.push_back(GFXVector4{point.x, point.y, point.z, duration});
    m_TotalDuration += duration;
}

void CBSplineMotionPath::RemoveLastPoints(uint32_t count)
{
    // Clamped to the size, so asking for more points than there are empties the path.
    const size_t removed = std::min(size_t(count), m_Points.size());
    for (size_t i = 0; i < removed; ++i) {
        m_TotalDuration -= m_Points.back().w;
        m_Points.pop_back();
    }
}

void CBSplineMotionPath::GetPoint(uint32_t index, GFXVector3* out) const
{
    if (out != nullptr && index < m_Points.size()) {
        *out = BSplinePointPosition(m_Points[index]);
    }
}

// The four weights sum to 1 for any u. At u = 0 they are 1/6, 4/6, 1/6, 0 and at u = 1 they are 0,
// 1/6, 4/6, 1/6, so the end of one stretch is exactly the start of the next. The caller keeps
// stretch in range: below 2 the unsigned index would wrap.
GFXVector3 CBSplineMotionPath::PointOfStretch(size_t stretch, float u) const
{
    const float v = 1.0f - u;
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float b0 = v * v * v / 6.0f;
    const float b1 = (3.0f * u3 - 6.0f * u2 + 4.0f) / 6.0f;
    const float b2 = (-3.0f * u3 + 3.0f * u2 + 3.0f * u + 1.0f) / 6.0f;
    const float b3 = u3 / 6.0f;
    const GFXVector4& p0 = m_Points[stretch - 2];
    const GFXVector4& p1 = m_Points[stretch - 1];
    const GFXVector4& p2 = m_Points[stretch];
    const GFXVector4& p3 = m_Points[stretch + 1];
    return GFXVector3{b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y,
                      b0 * p0.z + b1 * p1.z + b2 * p2.z + b3 * p3.z};
}

// With five points of duration 1, time 2.5 loses 1 twice and stops at stretch 2 with 0.5 left, so
// u = 0.5. Time 4.5 stops at index 4, the last, and gives the end of stretch 3. Past the total, or
// with fewer than four points, position is zero and direction is left unwritten.
void CBSplineMotionPath::Evaluate(float time, GFXVector3* position, GFXVector3* direction) const
{
    if (position == nullptr) {
        return;
    }
    *position = GFXVector3{};
    const size_t count = m_Points.size();
    size_t stretch = count;
    for (size_t i = 0; i < count; ++i) {
        // Inclusive, so a time equal to the duration is the end of this stretch (u = 1), not the
        // start of the next.
        if (time <= m_Points[i].w) {
            stretch = i;
            break;
        }
        time -= m_Points[i].w;
    }
    if (stretch == count || count < BSPLINE_FIRST_STRETCH + 2) {
        return;
    }
    float u = 0.0f;
    if (stretch < BSPLINE_FIRST_STRETCH) {
        // The first two durations lead in: the walk waits at the start of
        // the first stretch rather than read before the first point.
        stretch = BSPLINE_FIRST_STRETCH;
    } else if (stretch == count - 1) {
        // The last duration lingers at the end of the last stretch.
        stretch = count - 2;
        u = 1.0f;
    } else {
        const float duration = m_Points[stretch].w;
        // A duration near zero is not divided by; the remaining time, no larger than that
        // duration, serves as u.
        u = duration > BSPLINE_MIN_STRETCH_DURATION ? time / duration : time;
    }
    *position = PointOfStretch(stretch, u);
    if (direction == nullptr) {
        return;
    }
    GFXVector3 chord;
    if (u > 0.00001f) {
        // Both ends of the chord come from the same stretch's polynomials, so no neighbouring
        // stretch is looked up.
        chord = GFXVec3Subtract(*position, PointOfStretch(stretch, u - BSPLINE_DIRECTION_STEP));
    } else {
        // At the very start there is no travelled part to take a chord from, so the first two
        // points give the heading.
        chord = GFXVec3Subtract(BSplinePointPosition(m_Points[1]), BSplinePointPosition(m_Points[0]));
    }
    *direction = GFXVec3Normalize(chord);
}

void CBSplineMotionPath::Reverse()
{
    // Each duration moves with its point, so the total stays valid, but the two lead-in durations
    // are now those of the former last two points.
    std::reverse(m_Points.begin(), m_Points.end());
}

void CBSplineMotionPath::Draw(platform::IGfxDevice* device)
{
    const size_t count = m_Points.size();
    if (count >= BSPLINE_MIN_DRAWN_POINTS) {
        // More room than the samples need: five points give 40 slots, while their two stretches
        // write 20 vertices. Only the written count is drawn.
        m_LineVertices.assign(10 * count - 10, SColoredVertex{});
        uint32_t written = 0;
        for (size_t stretch = BSPLINE_FIRST_STRETCH; stretch + 2 <= count; ++stretch) {
            // Advanced by adding a tenth, as a float, while below 1: ten samples.
            for (float u = 0.0f; u < 1.0f && written < m_LineVertices.size(); u += 0.1f) {
                SetColoredVertex(m_LineVertices[written++], PointOfStretch(stretch, u), 1.0f, 1.0f, 1.0f, 1.0f);
            }
        }
        m_LineVertexCount = written;
    }
    // Checked after the rebuild, so a call without a device still refreshes the vertices and their
    // count.
    if (device == nullptr) {
        return;
    }
    device->SetProgram(nullptr);
    device->SetTexture(0, nullptr);
    if (m_LineVertices.empty() || m_LineVertexCount < 2) {
        return;
    }
    platform::D3DMATERIAL9 material;
    material.Diffuse = platform::D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
    material.Ambient = platform::D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
    device->SetMaterial(&material);
    // A strip of n vertices has n - 1 segments, hence the minimum of two vertices above.
    device->DrawPrimitiveUP(platform::D3DPT_LINESTRIP, m_LineVertexCount - 1, m_LineVertices.data(),
                            uint32_t(sizeof(SColoredVertex)));
}
